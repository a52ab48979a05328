// RenderTestSupport.h -- a headless main window and a null Direct3D device for the render tests.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "HXRender/rmode_objects.h"
#include "platform/d3d9/D3D9Control.h"
#include "platform/win32/Win32Types.h"
#include "tools/TextureMedia.h"

class RenderTarget_c;

namespace test {

// What render objects of the tests did, in order ("lost:name", "found:name", "unload:name",
// "destroy:name").
std::vector<std::string>& RenderLog();

// A render object that writes its calls to RenderLog.
class LoggingRenderObject_c : public RenderObject_c {
 public:
  explicit LoggingRenderObject_c(const char* name, int priority = 0);
  ~LoggingRenderObject_c() override;
  void DeviceLost() override;
  void DeviceFound() override;
  void Unload() override;

  std::string m_sName;
  int m_iFound = 0;
  int m_iLost = 0;
};

// Each test starts with a fresh headless window system, a main window (g_hWnd) of 640 x 480 at
// (0, 0), the null backend with its default adapter, the render settings at their defaults and
// a sleep that only counts. TearDown shuts the render layer down.
class RenderNullTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The recording of the current device.
  static D3D9Recording_c& Recording();
  static int Count(D3D9Call_e call) { return Recording().Count(call); }

 public:
  // Milliseconds of every Sleep call since SetUp.
  static std::vector<DWORD>& Sleeps();
};

// The OpenGL device (Mesa, off-screen) in a square window of the edge, with the immediate-mode
// drawing and the screen layer started and a frame begun; TearDown ends them and goes back to the
// null backend.
class RenderGLDrawTest : public RenderNullTest {
 protected:
  explicit RenderGLDrawTest(int edge = 64) : m_iEdge(edge) {}
  void SetUp() override;
  void TearDown() override;

  int m_iEdge;
};

// The null device over a scratch media folder: SetUp empties the file table and the texture list,
// makes the folder `folder` under the scratch folder (with `mediaRoot` also the media root, searched
// with its subfolders), lets FillMedia write the test's files into it, adds it to the search paths,
// starts the render layer and keeps every warning from then on in Warnings(). TearDown shuts the
// render layer down and empties the file table and the texture list again.
class RenderMediaTest : public RenderNullTest {
 protected:
  RenderMediaTest(const char* folder, bool mediaRoot) : m_pszFolder(folder), m_bMediaRoot(mediaRoot) {}
  void SetUp() override;
  void TearDown() override;

  // Writes the test's files into m_sMedia before the folder is searched.
  virtual void FillMedia() {}
  // A 4 x 4 checker picture of the name in the media folder.
  void Picture(const char* name);
  // The warnings since SetUp, in order.
  static std::vector<std::string>& Warnings();

  std::string m_sMedia;

 private:
  const char* m_pszFolder;
  bool m_bMediaRoot;
};

// The render settings at their defaults.
void ResetRenderSettings();

// Writes a 4 x 4 A8R8G8B8 picture of the pattern in colours A and B to the path, whose ending
// (".tga" or ".dds") picks the format.
void WritePicture(const std::string& path, TexturePattern_e pattern, uint32_t colourA, uint32_t colourB);

// Whether the edge x edge pixels match the reference image under tests/ within the tolerance per
// channel: rasterisation and interpolation may differ a little between GL drivers.
testing::AssertionResult MatchesReferenceImage(const std::string& reference,
                                               const std::vector<uint32_t>& pixels, int edge,
                                               int tolerance = 4);

// The target's pixels (A8R8G8B8 or X8R8G8B8), top row first, through a system-memory copy of its
// format; empty when the copy cannot be read.
std::vector<uint32_t> ReadRenderTarget(RenderTarget_c* target);

// The shader objects that the material kinds' variant tables hold, each counted once: vertex
// shaders (0), pixel shaders (1) or both (-1).
int VariantShaderObjects(int table = -1);

}  // namespace test
