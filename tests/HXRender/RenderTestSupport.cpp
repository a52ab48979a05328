// RenderTestSupport.cpp -- the headless main window and null device of the render tests.
#include "tests/HXRender/RenderTestSupport.h"

#include <cstring>
#include <filesystem>
#include <set>

#include "HXRender/FXMaterialKinds.h"
#include "HXRender/rdraw.h"
#include "HXRender/rmode.h"
#include "HXRender/rscreen.h"
#include "HXRender/rmode_texload.h"
#include "HXRender/rmode_settings.h"
#include "HXRender/rmode_textures.h"
#include "core/CallbackLists.h"
#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "core/WinEntry.h"
#include "platform/dxdiag/DxDiagControl.h"
#include "platform/win32/Win32Headless.h"
#include "platform/win32/Win32Thread.h"
#include "platform/win32/Win32Window.h"
#include "tests/TestSupport.h"
#include "tools/TextureMedia.h"

namespace test {

// Builds the surroundings a render test runs in and takes them down again: window, backend,
// settings, and for some tests a drawing frame or a media folder. The fixtures are layered: the
// null fixture prepares everything short of starting the render layer, and the GL and media
// fixtures run it first, adjust the backend, preset or files, and then call RenderInit. Nearly all
// the state involved is process-wide, such as engine settings, callback lists and the static logs
// here, so it is cleared between tests. The remaining helpers write pictures, read render targets
// back, compare them with references and count shader objects.
std::vector<std::string>& RenderLog() {
  static std::vector<std::string> log;
  return log;
}

LoggingRenderObject_c::LoggingRenderObject_c(const char* name, int priority) : m_sName(name) {
  // Assigned in the body because the member belongs to the base class, which an initializer list
  // cannot set.
  m_iRestorePriority = priority;
}
// The entry is a string of its own, so the log stays readable after the object and its name are
// gone.
LoggingRenderObject_c::~LoggingRenderObject_c() { RenderLog().push_back("destroy:" + m_sName); }
void LoggingRenderObject_c::DeviceLost() {
  ++m_iLost;
  RenderLog().push_back("lost:" + m_sName);
}
void LoggingRenderObject_c::DeviceFound() {
  ++m_iFound;
  RenderLog().push_back("found:" + m_sName);
}
void LoggingRenderObject_c::Unload() { RenderLog().push_back("unload:" + m_sName); }

std::vector<DWORD>& RenderNullTest::Sleeps() {
  static std::vector<DWORD> sleeps;
  return sleeps;
}

namespace {
// Records the time and returns at once, so waits in the render code cost a test no real time.
void CountSleep(DWORD milliseconds) { RenderNullTest::Sleeps().push_back(milliseconds); }
LRESULT MainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}
}  // namespace

void ResetRenderSettings() {
  EngineSettings_t& s = g_EngineSettings;
  s.m_bRFullscreen = 1;
  s.m_iRScreenResolution = -1;
  s.m_bRVsync = 0;
  s.m_iRRefreshrate = 0;
  s.m_iRFsaa = 0;
  s.m_iRQuery = 0;
  s.m_fRGamma = 1.0f;
  s.m_fRGammar = s.m_fRGammag = s.m_fRGammab = 0.0f;
  s.m_fRFsaaHSample = s.m_fRFsaaVSample = 1.5f;
  s.m_iRShadowmapSize = 1;
  s.m_bRShadowmap = s.m_bRShadowmap4sample = s.m_bRShadowmapLandscape = 1;
  s.m_iRPicmip = 0;
  s.m_bRClouds = 1;
  s.m_iRWater = 1;
  s.m_iRFilter = 1;
  std::strcpy(s.m_szRPath, "auto");
  g_CommandLineSwitches = {};
  // The preset mode is kept apart from g_EngineSettings and has to be reset separately.
  RenderPresetMode_t preset;
  RenderPresetModeInit(&preset);
  RenderSetPresetMode(preset);
}

std::vector<uint32_t> ReadRenderTarget(RenderTarget_c* target) {
  target->AcquireSurface();
  // GetRenderTargetData needs a destination of the same size and format as the target, and a
  // render target itself cannot simply be locked for reading.
  RenderOffscreenSurface_c* copy =
      RenderCreateOffscreenSurface(target->GetWidth(), target->GetHeight(), target->GetFormat());
  std::vector<uint32_t> pixels;
  if (g_pD3DDevice->GetRenderTargetData(target->GetSurface(), copy->GetSurface()) == D3D_OK) {
    D3DLOCKED_RECT locked;
    if (copy->GetSurface()->LockRect(&locked, nullptr, D3DLOCK_READONLY) == D3D_OK) {
      // Pitch counts bytes and may exceed the visible row, so it is divided by the 4 bytes of a
      // pixel: with a pitch of 256, row 2 starts at pixel 128. Only 32-bit formats fit this.
      for (int y = 0; y < target->GetHeight(); ++y)
        for (int x = 0; x < target->GetWidth(); ++x)
          pixels.push_back(static_cast<const uint32_t*>(locked.pBits)[y * locked.Pitch / 4 + x]);
      copy->GetSurface()->UnlockRect();
    }
  }
  // Reached on failure too, when pixels is still empty.
  copy->Release();
  return pixels;
}

// Leaves RenderInit to the derived fixture or the test, so that backend, preset, capabilities and
// files can still be changed before the device is created.
void RenderNullTest::SetUp() {
  Win32HeadlessReset();
  D3D9SetBackend(D3D9_BACKEND_NULL);
  D3D9NullResetConfig();
  D3D9ClearFailures();
  DxDiagResetDisplayProperties();
  ResetRenderSettings();
  RenderLog().clear();
  Sleeps().clear();
  Win32SetSleepHook(CountSleep);
  WNDCLASSA windowClass = {};
  windowClass.lpfnWndProc = MainProc;
  windowClass.lpszClassName = "render_Wnd";
  ASSERT_NE(RegisterClassA(&windowClass), 0);
  g_hWnd = CreateWindowExA(0, "render_Wnd", "render", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480, nullptr, nullptr,
                           nullptr, nullptr);
  ASSERT_NE(g_hWnd, nullptr);
}

void RenderNullTest::TearDown() {
  // A test that began a screen frame leaves the screen's quads behind; they go with the device.
  ScreenShutdown();
  // Runs while the window and the callbacks still exist; they are dropped only afterwards.
  RenderShutdown();
  // These lists outlive the test, and a callback left in them would be called during later ones.
  g_VideoModeCallbacks.Clear();
  g_ResizeCallbacks.Clear();
  g_FrameCallbacks.Clear();
  g_WarningCallbacks.Clear();
  Win32SetSleepHook(nullptr);
  D3D9ClearFailures();
  g_hWnd = nullptr;
  Win32HeadlessReset();
}

void RenderGLDrawTest::SetUp() {
  RenderNullTest::SetUp();
  // The base has just chosen the null backend and the default preset. Both are replaced before
  // RenderInit, which creates the device from them.
  D3D9SetBackend(D3D9_BACKEND_GL);
  RenderSetPresetMode({m_iEdge, m_iEdge, 1});
  ASSERT_TRUE(RenderInit()) << RenderGetErrorText();
  DrawInit();
  ScreenInit();
  ScreenBeginFrame();
}

// Undoes SetUp in reverse. The base then calls ScreenShutdown a second time, so that function has
// to accept a screen layer that is already down. The backend changes only after the base has
// released the device.
void RenderGLDrawTest::TearDown() {
  ScreenEndFrame();
  ScreenSetBuffers(0);
  ScreenShutdown();
  DrawShutdown();
  RenderNullTest::TearDown();
  D3D9SetBackend(D3D9_BACKEND_NULL);
}

std::vector<std::string>& RenderMediaTest::Warnings() {
  static std::vector<std::string> warnings;
  return warnings;
}

void RenderMediaTest::SetUp() {
  RenderNullTest::SetUp();
  FileSystemClear();
  RenderTextureInfoClear();
  Warnings().clear();
  m_sMedia = ScratchDir() + "/" + m_pszFolder;
  // The folder is the process's: what an earlier test wrote there would be found first.
  std::error_code ec;
  // With an error code nothing is thrown, and a folder that does not exist yet is no error.
  std::filesystem::remove_all(m_sMedia, ec);
  std::filesystem::create_directories(m_sMedia, ec);
  if (m_bMediaRoot) SetMediaRootOverride(m_sMedia.c_str());
  // An ASSERT inside FillMedia leaves only FillMedia; this wrapper makes SetUp stop as well.
  ASSERT_NO_FATAL_FAILURE(FillMedia());
  ASSERT_TRUE(FileAddSearchPath(m_sMedia.c_str(), m_bMediaRoot, false));
  ASSERT_TRUE(RenderInit());
  // Added after RenderInit, so warnings given during start-up are not kept. The base's TearDown
  // removes it.
  g_WarningCallbacks.Add([](const char* text) { Warnings().push_back(text); });
}

// The render layer goes first, before the file table and texture list are emptied. The null
// override is set whether or not the fixture had set one.
void RenderMediaTest::TearDown() {
  RenderNullTest::TearDown();
  FileSystemClear();
  RenderTextureInfoClear();
  SetMediaRootOverride(nullptr);
}

void RenderMediaTest::Picture(const char* name) {
  WritePicture(m_sMedia + "/" + name, TEXPATTERN_CHECKER, 0xFFFFFFFFu, 0xFF000000u);
}

// Returns void because the ASSERT macros need that; a caller notices a failure through the test's
// state.
void WritePicture(const std::string& path, TexturePattern_e pattern, uint32_t colourA, uint32_t colourB) {
  TextureMediaSpec_t spec;
  // Only points into path, which outlives the spec.
  spec.pszName = path.c_str();
  spec.ePattern = pattern;
  spec.uColourA = colourA;
  spec.uColourB = colourB;
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(TextureMediaBuild(spec, &bytes)) << path;
  // The string is built from a range, so zero bytes in the picture do not cut it short.
  ASSERT_TRUE(WriteFile(path, std::string(bytes.begin(), bytes.end()))) << path;
}

testing::AssertionResult MatchesReferenceImage(const std::string& reference,
                                               const std::vector<uint32_t>& pixels, int edge, int tolerance) {
  // Checked first because the comparison is told only the edge. For an edge of 64 it wants 4096
  // pixels; a failed read-back arrives as 0 and is reported as such.
  if (pixels.size() != static_cast<size_t>(edge) * static_cast<size_t>(edge))
    return testing::AssertionFailure() << pixels.size() << " pixels read for an edge of " << edge;
  std::string message;
  if (MatchReference(reference, pixels, edge, edge, tolerance, &message)) return testing::AssertionSuccess();
  return testing::AssertionFailure() << message;
}

namespace {
// Table 0 skips the pixel shaders, 1 skips the vertex shaders, and another value such as -1 takes
// both. Empty slots are passed over.
template <typename Kind_t>
void CollectVariants(int table, std::set<const void*>* objects) {
  if (table != 1)
    for (RenderVertexShader_c* shader : Kind_t::s_apVertexShaders)
      if (shader) objects->insert(shader);
  if (table != 0)
    for (RenderPixelShader_c* shader : Kind_t::s_apPixelShaders)
      if (shader) objects->insert(shader);
}
}  // namespace

int VariantShaderObjects(int table) {
  // Holding addresses lets one set take both shader types and counts a shader shared by several
  // variants or kinds once. A material kind has to be listed below to be counted.
  std::set<const void*> objects;
  CollectVariants<FXMaterial_BumpSpecular_c>(table, &objects);
  CollectVariants<FXMaterial_BumpSpecularEnvbump_c>(table, &objects);
  CollectVariants<FXMaterial_BumpSpecularEnvmask_c>(table, &objects);
  CollectVariants<FXMaterial_depth_c>(table, &objects);
  CollectVariants<FXMaterial_Diffuse_c>(table, &objects);
  CollectVariants<FXMaterial_DiffuseColor_c>(table, &objects);
  CollectVariants<FXMaterial_DiffuseColorEnvmask_c>(table, &objects);
  CollectVariants<FXMaterial_DiffuseDetail_c>(table, &objects);
  CollectVariants<FXMaterial_DiffuseEnv_c>(table, &objects);
  CollectVariants<FXMaterial_DiffuseEnvbump_c>(table, &objects);
  CollectVariants<FXMaterial_DiffuseEnvmask_c>(table, &objects);
  CollectVariants<FXMaterial_Freeze_c>(table, &objects);
  CollectVariants<FXMaterial_Landscape_c>(table, &objects);
  CollectVariants<FXMaterial_LandscapeShadow_c>(table, &objects);
  CollectVariants<FXMaterial_Scroll_c>(table, &objects);
  CollectVariants<FXMaterial_ScrollComposite_c>(table, &objects);
  CollectVariants<FXMaterial_ScrollMask_c>(table, &objects);
  CollectVariants<FXMaterial_Shadow_c>(table, &objects);
  CollectVariants<FXMaterial_Solid_c>(table, &objects);
  CollectVariants<FXMaterial_Specular_c>(table, &objects);
  CollectVariants<FXMaterial_SpecularEnv_c>(table, &objects);
  CollectVariants<FXMaterial_SpecularEnvmask_c>(table, &objects);
  return static_cast<int>(objects.size());
}

// Looks the device up at each call, so after a shutdown and a new RenderInit it gives the new
// device's recording. It needs a live device.
D3D9Recording_c& RenderNullTest::Recording() { return D3D9GetRecording(g_pD3DDevice); }

}  // namespace test
