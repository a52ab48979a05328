// WindowGLSupport.h -- a game window drawn on the OpenGL device (Mesa, off-screen) on a square
// screen of a few pixels: layouts written object by object at pixel corners, a scratch media
// folder with a white picture and the block font, and the window's frames drawn and compared with
// a reference image. The frame list's windows go at the end of each test.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "HXRender/rdraw.h"
#include "HXRender/rmode_states.h"
#include "HXRender/rmode_textures.h"
#include "core/ConsoleCoreCommands.h"
#include "core/FileSystem.h"
#include "tests/HXRender/RenderTestSupport.h"
#include "tests/TestSupport.h"
#include "tools/FontMedia.h"
#include "ui/FrameDescription.h"
#include "ui/FrameEngine.h"
#include "ui/ModuleFont.h"

namespace test {

inline const std::string kWhitePicture = "frame_object_picture white.tga\n";
inline const std::string kBlockFont = "frame_object_font block 0 0 0 0\n";

// One object of a layout from pixel (x0, y0) to (x1, y1) of a square screen of the edge.
inline std::string LayoutPiece(int edge, const char* kind, const std::string& name, int x0, int y0, int x1, int y1,
                               const char* colour, const std::string& extra = "") {
  const float p = 1.0f / static_cast<float>(edge);
  char buffer[256];
  std::snprintf(buffer, sizeof(buffer), "frame_object_begin %s\nframe_object_name %s\nframe_object_position %g %g %g %g\n",
                kind, name.c_str(), x0 * p, y0 * p, x1 * p, y1 * p);
  return buffer + extra + "frame_object_color " + colour + "\nframe_object_end\n";
}

// A picture of two colours the media of a window test holds besides white.tga.
struct WindowPicture_t {
  const char* m_pszName;
  TexturePattern_e m_ePattern;
  uint32_t m_uColourA, m_uColourB;
};

class WindowGLTest : public RenderGLDrawTest {
 protected:
  explicit WindowGLTest(int edge) : RenderGLDrawTest(edge) {}
  // The layouts (name, text) and the pictures in the scratch folder of the name with white.tga and
  // the block font, the frame engine on a screen of the edge.
  void SetUpWindowMedia(const char* folder, const std::vector<std::pair<std::string, std::string>>& layouts,
                        const std::vector<WindowPicture_t>& pictures = {}) {
    m_sMedia = ScratchDir() + "/" + folder;
    for (const auto& [name, text] : layouts) ASSERT_TRUE(WriteFile(m_sMedia + "/" + name, text));
    WritePicture(m_sMedia + "/white.tga", TEXPATTERN_SOLID, 0xFFFFFFFFu, 0xFFFFFFFFu);
    for (const WindowPicture_t& picture : pictures)
      WritePicture(m_sMedia + "/" + picture.m_pszName, picture.m_ePattern, picture.m_uColourA, picture.m_uColourB);
    ASSERT_TRUE(FontMediaWrite(FontMediaBlockSpec(m_iEdge), m_sMedia));
    FileSystemClear();
    ASSERT_TRUE(FileAddSearchPath(m_sMedia.c_str(), true, false));
    ASSERT_TRUE(GetModuleFont()->Init());
    ConsoleRegisterCoreCommands();
    FrameDescriptionRegister();
    FramesSetScreenSize(m_iEdge, m_iEdge);
    FramesInitProjection();
  }
  void TearDownWindows() {
    while (FrameListNode_t* head = FramesGetListHead()) delete head->m_pFrame;
    FrameDescriptionReset();
    GetModuleFont()->Shutdown();
    FileSystemClear();
  }
  // The shown frames drawn twice (the second pass after their updates), then compared with the
  // reference of the path under tests/ within the tolerance.
  void ExpectPicture(const char* reference, int tolerance) {
    for (int pass = 0; pass < 2; ++pass) {
      RenderSetRenderTarget(RenderDefaultColorBufferObject(), RenderDefaultZBufferObject());
      RenderClear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
      FramesUpdate(0.5);
    }
    const std::vector<uint32_t> pixels = ReadRenderTarget(RenderDefaultColorBufferObject());
    ASSERT_EQ(pixels.size(), size_t(m_iEdge) * size_t(m_iEdge));
    std::string message;
    EXPECT_TRUE(MatchReference(reference, pixels, m_iEdge, m_iEdge, tolerance, &message)) << message;
  }

  std::string m_sMedia;
};

}  // namespace test
