// RenderInitTest.cpp -- device creation for the start mode, its fallbacks and the start-up failures.
#include <gtest/gtest.h>

#include "HXRender/ShadingPath.h"
#include "HXRender/rmeshdraw.h"
#include "HXRender/rmode.h"
#include "HXRender/rmode_display.h"
#include "HXRender/rmode_settings.h"
#include "HXRender/rmode_states.h"
#include "HXRender/rmode_textures.h"
#include "core/CallbackLists.h"
#include "core/WinEntry.h"
#include "platform/win32/Win32Window.h"
#include "tests/HXRender/RenderTestSupport.h"

namespace {

using test::RenderNullTest;

// Runs start-up against a configurable null Direct3D and inspects the resulting device, video
// mode, error text and object counts. A test first sets the adapter and the engine settings, then
// calls RenderInit, because the adapter is read when the Direct3D object is made. RenderInit
// returns at once while such an object exists, so tests that start several times call
// RenderShutdown between the rounds. Later tests cover the window style callbacks, the safe-mode
// defaults, the choice of shading path and the supersampling depth buffer.
class RenderInitTest : public RenderNullTest {
 protected:
  // Asks the device itself for its flags, so the tests see what it was created with and not what
  // the renderer believes. It needs a live g_pD3DDevice.
  static D3DDEVICE_CREATION_PARAMETERS Creation() {
    D3DDEVICE_CREATION_PARAMETERS creation = {};
    EXPECT_EQ(g_pD3DDevice->GetCreationParameters(&creation), D3D_OK);
    return creation;
  }
};

TEST_F(RenderInitTest, PresetModeMakesAFullScreenHardwareDevice) {
  RenderSetPresetMode({1280, 1024, 0});
  ASSERT_TRUE(RenderInit());
  ASSERT_NE(g_pD3DDevice, nullptr);
  const D3DPRESENT_PARAMETERS& pp = RenderGetPresentParameters();
  EXPECT_EQ(pp.BackBufferWidth, 1280u);
  EXPECT_EQ(pp.BackBufferHeight, 1024u);
  EXPECT_EQ(pp.BackBufferFormat, D3DFMT_X8R8G8B8);  // the desktop's format
  EXPECT_EQ(pp.BackBufferCount, 2u);
  EXPECT_EQ(pp.SwapEffect, D3DSWAPEFFECT_DISCARD);
  EXPECT_EQ(pp.Windowed, FALSE);
  EXPECT_EQ(pp.EnableAutoDepthStencil, TRUE);
  EXPECT_EQ(pp.AutoDepthStencilFormat, D3DFMT_D24S8);
  EXPECT_EQ(pp.Flags, 0u);
  EXPECT_EQ(pp.PresentationInterval, D3DPRESENT_INTERVAL_IMMEDIATE);
  EXPECT_EQ(pp.MultiSampleType, D3DMULTISAMPLE_NONE);
  EXPECT_EQ(pp.hDeviceWindow, g_hWnd);
  // The software cases further down get 0x22 instead, together with a false
  // RenderHasHardwareVertexProcessing.
  EXPECT_EQ(Creation().BehaviorFlags, 0x52u);
  EXPECT_TRUE(RenderHasHardwareVertexProcessing());
  EXPECT_TRUE(RenderHasPixelShaders());
  ASSERT_NE(RenderGetVideoMode(), nullptr);
  EXPECT_EQ(RenderGetVideoMode()->m_iWidth, 1280);
  EXPECT_STREQ(RenderGetErrorText(), "0");
  // A second call finds Direct3D and does nothing.
  IDirect3DDevice9* device = g_pD3DDevice;
  EXPECT_TRUE(RenderInit());
  EXPECT_EQ(g_pD3DDevice, device);
}

// The setting is an index into the usable modes sorted by size, and start-up writes the index it
// settled on back into the setting.
TEST_F(RenderInitTest, ScreenResolutionIndexesTheSortedModes) {
  struct Case {
    int setting;
    int width, height;
    int settingAfter;
  } cases[] = {
      {-1, 1024, 768, 0},   // the 1024 x 768 record
      {2, 1280, 1024, 2},   // 1024x768, 1152x864, 1280x1024, 1600x1200, 1920x1080 (1280x720 is too low)
      {99, 1920, 1080, 4},  // lowered to the last index
  };
  for (const Case& c : cases) {
    // Set again in each round because the previous start may have changed it.
    g_EngineSettings.m_iRScreenResolution = c.setting;
    ASSERT_TRUE(RenderInit());
    EXPECT_EQ(RenderGetVideoMode()->m_iWidth, c.width) << c.setting;
    EXPECT_EQ(RenderGetVideoMode()->m_iHeight, c.height) << c.setting;
    EXPECT_EQ(g_EngineSettings.m_iRScreenResolution, c.settingAfter);
    // Without this the next RenderInit would find Direct3D, do nothing and leave the old mode in
    // place.
    RenderShutdown();
  }
}

TEST_F(RenderInitTest, NoListedModeFallsBackToTheDesktop) {
  // Settings that name no record of the sorted array.
  D3D9NullConfig().modes = {{800, 600, 60, D3DFMT_X8R8G8B8}, {640, 480, 60, D3DFMT_X8R8G8B8}};
  // The two smaller sizes are left out of the sorted array, so this is its single entry and index
  // 0.
  D3D9NullConfig().modes.push_back({1280, 1024, 60, D3DFMT_X8R8G8B8});
  // The desktop differs from the one usable mode, so 800 x 600 in the result can be told apart
  // from a pick out of the array.
  D3D9NullConfig().desktop = {800, 600, 60, D3DFMT_X8R8G8B8};
  // 1280 x 1024 is the one usable mode, and not 1024 x 768: -1 stays -1.
  for (int setting : {-1, -7}) {
    g_EngineSettings.m_iRScreenResolution = setting;
    ASSERT_TRUE(RenderInit()) << setting << RenderGetErrorText();
    EXPECT_EQ(RenderGetVideoMode()->m_iWidth, 800) << setting;
    EXPECT_EQ(RenderGetVideoMode()->m_iHeight, 600) << setting;
    RenderShutdown();
  }
}

TEST_F(RenderInitTest, CardWithoutVertexShadersGetsSoftwareProcessing) {
  D3D9NullConfig().caps = D3D9CapsForShaderModel(0, D3DPS_VERSION(1, 4));
  D3D9NullConfig().caps.VertexShaderVersion = 0;
  ASSERT_FALSE(RenderInit());  // no vertex shaders: no shading path
  EXPECT_STREQ(RenderGetErrorText(), "Video card does not support shaders.");
  // The shading path is checked after the device is made, so a failed start still leaves a device
  // whose flags can be read.
  ASSERT_NE(g_pD3DDevice, nullptr);
  EXPECT_EQ(Creation().BehaviorFlags, 0x22u);
  EXPECT_FALSE(RenderHasHardwareVertexProcessing());
  EXPECT_FALSE(RenderHasPixelShaders());
}

TEST_F(RenderInitTest, FailedHardwareCreationFallsBackToSoftware) {
  // Only the next CreateDevice call fails: that uses up the hardware attempt, and the software
  // attempt after it succeeds.
  D3D9FailNext(D3D9CALL_CreateDevice, D3DERR_NOTAVAILABLE);
  ASSERT_TRUE(RenderInit());
  EXPECT_EQ(Creation().BehaviorFlags, 0x22u);
  EXPECT_FALSE(RenderHasHardwareVertexProcessing());
}

TEST_F(RenderInitTest, StartFailuresLeaveTheirTexts) {
  D3D9FailNext(D3D9CALL_Direct3DCreate9, E_FAIL);
  EXPECT_FALSE(RenderInit());
  EXPECT_STREQ(RenderGetErrorText(), "Can't create D3D9. Install DirectX 9.0c.");
  EXPECT_EQ(g_pD3D, nullptr);
  // Needed even after a failed start, so that the next case begins from nothing.
  RenderShutdown();

  RenderSetErrorText(nullptr);
  // Two failures are needed here, one for the hardware attempt and one for the software attempt.
  // With a single failure the start would succeed, as the test above shows.
  D3D9FailNext(D3D9CALL_CreateDevice, E_FAIL, 2);
  EXPECT_FALSE(RenderInit());
  EXPECT_STREQ(RenderGetErrorText(), "Failed to set default video mode (1024x768, format=22, windowed=0).");
  EXPECT_EQ(g_pD3DDevice, nullptr);
  RenderShutdown();

  // A card that wants power-of-two textures: the device is released again.
  D3D9NullConfig().caps.TextureCaps |= D3DPTEXTURECAPS_POW2;
  EXPECT_FALSE(RenderInit());
  EXPECT_EQ(g_pD3DDevice, nullptr);
  EXPECT_STREQ(RenderGetErrorText(), "Failed to set default video mode (1024x768, format=22, windowed=0).");
  RenderShutdown();
  // The power-of-two flag is still set; together the two flags mean that other sizes work under
  // conditions, and that is enough for the start to succeed.
  D3D9NullConfig().caps.TextureCaps |= D3DPTEXTURECAPS_NONPOW2CONDITIONAL;
  EXPECT_TRUE(RenderInit());

  // The text is cut at 255 characters.
  std::string longText(300, 'x');
  RenderSetErrorText(longText.c_str());
  EXPECT_EQ(std::string(RenderGetErrorText()), std::string(255, 'x'));
}

// The preference is D24S8, D24X8, D32, D16, whatever order the adapter lists them in. Formats of
// the reference device are considered too.
TEST_F(RenderInitTest, DepthFormatsArePreferredInOrderAndTheReferenceDeviceCounts) {
  ASSERT_TRUE(RenderInit());
  EXPECT_EQ(RenderGetPresentParameters().AutoDepthStencilFormat, D3DFMT_D24S8);
  // A copy of the whole configuration, because the loop below overwrites both format lists.
  D3D9NullConfig_s original = D3D9NullConfig();
  struct Case {
    std::vector<D3DFORMAT> hal, ref;
    D3DFORMAT chosen;
  } cases[] = {
      {{D3DFMT_D16, D3DFMT_D32, D3DFMT_D24X8, D3DFMT_D24S8}, {}, D3DFMT_D24S8},
      {{D3DFMT_D16, D3DFMT_D32, D3DFMT_D24X8}, {}, D3DFMT_D24X8},
      {{D3DFMT_D16, D3DFMT_D32}, {}, D3DFMT_D32},
      {{D3DFMT_D16}, {D3DFMT_D32}, D3DFMT_D32},
      {{}, {D3DFMT_D16}, D3DFMT_D16},
      {{}, {}, D3DFMT_UNKNOWN},
  };
  // Ends the first start before the loop puts Direct3D objects of its own into g_pD3D.
  RenderShutdown();
  for (const Case& c : cases) {
    // A Direct3D object reads the adapter when it is made.
    D3D9NullConfig().depthFormats = c.hal;
    // In the fourth case the hardware has just D16 and the reference device D32. D32 is chosen, so
    // the order of formats counts for more than the device that offers them.
    D3D9NullConfig().refDepthFormats = c.ref;
    g_pD3D = Direct3DCreate9(D3D_SDK_VERSION);
    ASSERT_NE(g_pD3D, nullptr);
    EXPECT_EQ(RenderChooseDepthFormat(D3DFMT_X8R8G8B8), c.chosen);
    g_pD3D->Release();
    // The pointer must be null again, or the RenderInit after the loop would take Direct3D as
    // already started and make no device.
    g_pD3D = nullptr;
  }
  // The device is made with the format chosen for the desktop.
  D3D9NullConfig() = original;
  D3D9NullConfig().depthFormats = {D3DFMT_D16, D3DFMT_D32};
  ASSERT_TRUE(RenderInit());
  EXPECT_EQ(RenderGetPresentParameters().AutoDepthStencilFormat, D3DFMT_D32);
}

TEST_F(RenderInitTest, NoDepthFormatIsFatal) {
  D3D9NullConfig().depthFormats.clear();
  D3D9NullConfig().refDepthFormats.clear();
  // The statement runs in a child process, so its exit does not end the test program. The text is
  // a regular expression, hence the escaped brackets and full stop.
  EXPECT_EXIT(RenderInit(), testing::ExitedWithCode(1),
              "No valid depth/stencil format found in RenderInit\\(\\)\\.");
}

TEST_F(RenderInitTest, MultisamplingOnlyWhereTheAdapterHasIt) {
  // The value 2 asks for four samples. It stays set for the second start, where the adapter lacks
  // them and the device is made without multisampling.
  g_EngineSettings.m_iRFsaa = 2;
  ASSERT_TRUE(RenderInit());
  EXPECT_EQ(RenderGetPresentParameters().MultiSampleType, D3DMULTISAMPLE_4_SAMPLES);
  RenderShutdown();
  D3D9NullConfig().bMultisample4 = false;
  ASSERT_TRUE(RenderInit());
  EXPECT_EQ(RenderGetPresentParameters().MultiSampleType, D3DMULTISAMPLE_NONE);
}

TEST_F(RenderInitTest, PresentParametersFollowVsyncAndRefreshRate) {
  g_EngineSettings.m_bRVsync = 1;
  g_EngineSettings.m_iRRefreshrate = 60;
  ASSERT_TRUE(RenderInit());
  EXPECT_EQ(RenderGetPresentParameters().PresentationInterval, D3DPRESENT_INTERVAL_DEFAULT);
  EXPECT_EQ(RenderGetPresentParameters().FullScreen_RefreshRateInHz, 60u);
  RenderShutdown();
  // The refresh rate setting is still 60 at this point, so the 0 below comes from the windowed
  // mode alone.
  g_EngineSettings.m_bRFullscreen = 0;  // a window ignores the refresh rate
  ASSERT_TRUE(RenderInit());
  EXPECT_EQ(RenderGetPresentParameters().Windowed, TRUE);
  EXPECT_EQ(RenderGetPresentParameters().FullScreen_RefreshRateInHz, 0u);
}

// The callback is a plain function without a context pointer, so its record has to be global. Two
// tests share it, and both clear it before they add the callback.
std::vector<MessageData_s> g_StyleCalls;
void RecordStyle(MessageData_s mode) { g_StyleCalls.push_back(mode); }

TEST_F(RenderInitTest, FullScreenStartRunsTheWindowStyleListBeforeAndAfterTheDevice) {
  g_StyleCalls.clear();
  g_VideoModeCallbacks.Add(RecordStyle);
  ASSERT_TRUE(RenderInit());
  ASSERT_EQ(g_StyleCalls.size(), 2u);
  // The message fields carry the mode: m_uMessage is 1 for windowed and 0 for full-screen,
  // m_wParam is the width and m_lParam the height.
  for (const MessageData_s& call : g_StyleCalls) {
    EXPECT_EQ(call.m_uMessage, 0u);  // full-screen
    EXPECT_EQ(call.m_wParam, 1024u);
    EXPECT_EQ(call.m_lParam, 768);
  }
  // A later full-screen mode keeps the flag: no further style change.
  RenderVideoMode_t mode = *RenderGetVideoMode();
  // The mode is a copy of the current one with a new size, so its windowed flag is unchanged and
  // the style list is not run a third time.
  mode.m_iWidth = 1280;
  mode.m_iHeight = 1024;
  ASSERT_TRUE(RenderSetVideoMode(&mode));
  EXPECT_EQ(g_StyleCalls.size(), 2u);
}

TEST_F(RenderInitTest, WindowedStartSizesTheMainWindowToTheMode) {
  g_EngineSettings.m_bRFullscreen = 0;
  RenderSetPresetMode({800, 600, 1});
  g_StyleCalls.clear();
  g_VideoModeCallbacks.Add(RecordStyle);
  ASSERT_TRUE(RenderInit());
  RECT client = {};
  // The client area is measured, not the outer window, because it has to match the back buffer.
  GetClientRect(g_hWnd, &client);
  EXPECT_EQ(client.right, 800);
  EXPECT_EQ(client.bottom, 600);
  EXPECT_EQ(RenderGetVideoMode()->m_iWidth, 800);
  EXPECT_EQ(RenderGetPresentParameters().BackBufferWidth, 800u);
  EXPECT_EQ(GetWindowLongA(g_hWnd, GWL_EXSTYLE), static_cast<LONG>(WS_EX_WINDOWEDGE));
  // Windowed from the start: the style list runs once, before the device, and the flag never changes.
  ASSERT_EQ(g_StyleCalls.size(), 1u);
  EXPECT_EQ(g_StyleCalls[0].m_uMessage, 1u);
}

TEST_F(RenderInitTest, SafeModeAppliesItsDefaults) {
  // These starting values differ from the defaults checked below, so a setting that was left
  // untouched would be noticed.
  g_EngineSettings.m_iRFsaa = 2;
  g_EngineSettings.m_iRPicmip = 0;
  g_EngineSettings.m_iRScreenResolution = 4;
  g_EngineSettings.m_bRFullscreen = 0;
  g_bRenderLowMem = 1;
  RenderApplySafeModeDefaults();
  EXPECT_EQ(g_EngineSettings.m_iRScreenResolution, 0);
  EXPECT_EQ(g_EngineSettings.m_iRShadowmapSize, 0);
  EXPECT_EQ(g_EngineSettings.m_bRShadowmap, 0);
  EXPECT_EQ(g_EngineSettings.m_bRShadowmap4sample, 0);
  EXPECT_EQ(g_EngineSettings.m_bRShadowmapLandscape, 0);
  EXPECT_EQ(g_EngineSettings.m_fRGamma, 1.0f);
  // The one quality setting that goes up, from 0 to 2.
  EXPECT_EQ(g_EngineSettings.m_iRPicmip, 2);
  EXPECT_EQ(g_EngineSettings.m_bRClouds, 0);
  EXPECT_STREQ(g_EngineSettings.m_szRPath, "ps11");
  EXPECT_EQ(g_EngineSettings.m_iRFsaa, 0);
  EXPECT_EQ(g_EngineSettings.m_iRWater, 0);
  EXPECT_EQ(g_bRenderLowMem, 0);
  // The preset is 1024 x 768 full-screen, whatever r_fullscreen says.
  ASSERT_TRUE(RenderInit());
  EXPECT_EQ(RenderGetVideoMode()->m_iWidth, 1024);
  EXPECT_EQ(RenderGetVideoMode()->m_bWindowed, 0);
}

TEST_F(RenderInitTest, InitBuildsTheFixedObjectsAndShutdownReleasesThemInOrder) {
  // Taken before the start, so the sum below counts just what RenderInit adds.
  const int before = RenderGetObjectCount();
  ASSERT_TRUE(RenderInit());
  // The two default buffers, the 16 built-in vertex formats, the 28 built-in vertex shaders, the 30
  // built-in pixel shaders of shading path 4, the material system's three global textures and the
  // three mesh-drawing materials, and the shaders of the kinds' variant tables.
  EXPECT_EQ(RenderGetObjectCount(), before + 2 + 16 + 28 + 30 + 3 + 3 + test::VariantShaderObjects());
  EXPECT_NE(MeshDrawGetMaterial(0), nullptr);
  EXPECT_EQ(g_ResizeCallbacks.Count(), 1);
  RenderTarget_c* color = RenderGetDefaultColorBuffer();
  ASSERT_NE(color, nullptr);
  EXPECT_EQ(color->GetWidth(), 1024);
  EXPECT_EQ(RenderGetColorTarget(), color);
  // The getter handed out a reference. It is given back before shutdown, which destroys the
  // objects and would leave this pointer dangling.
  color->Release();
  // Mesh drawing lets its materials go before every object is destroyed (ASan sees a double release).
  RenderShutdown();
  EXPECT_EQ(RenderGetObjectCount(), 0);
  EXPECT_EQ(MeshDrawGetMaterial(0), nullptr);
  EXPECT_EQ(g_pD3D, nullptr);
  EXPECT_EQ(g_pD3DDevice, nullptr);
  EXPECT_EQ(RenderGetVideoMode(), nullptr);
}

// The large scale needs both conditions: shading path 0 and a driver build below 4200. Build 4199
// gets it and 4200 does not; the third case has an older build still, but a higher path, and keeps
// 1.
TEST_F(RenderInitTest, ShadowDepthScaleFollowsPathZeroAndOldDrivers) {
  struct Case {
    DWORD vs, ps;
    DWORD build;
    float scale;
  } cases[] = {
      {D3DVS_VERSION(1, 1), D3DPS_VERSION(1, 1), 4199, 16777215.0f},
      {D3DVS_VERSION(1, 1), D3DPS_VERSION(1, 1), 4200, 1.0f},
      {D3DVS_VERSION(2, 0), D3DPS_VERSION(2, 0), 100, 1.0f},
  };
  for (const Case& c : cases) {
    D3D9NullConfig().caps = D3D9CapsForShaderModel(c.vs, c.ps);
    // The build number is the lowest 16 bits of the 64-bit driver version, so it can be combined
    // with the top part by a plain OR.
    D3D9NullConfig().identifier.DriverVersion.QuadPart = (6ll << 48) | c.build;
    ASSERT_TRUE(RenderInit());
    // An exact comparison works because 16777215 is 2^24 - 1, which a float holds without
    // rounding.
    EXPECT_EQ(RenderShadowDepthScale, c.scale) << c.build;
    RenderShutdown();
  }
}

TEST_F(RenderInitTest, ShadingPathFollowsTheShaderVersions) {
  struct Case {
    DWORD vs, ps;
    int path;
  } cases[] = {
      {D3DVS_VERSION(1, 1), D3DPS_VERSION(1, 1), 0}, {D3DVS_VERSION(1, 1), D3DPS_VERSION(1, 4), 1},
      {D3DVS_VERSION(1, 1), D3DPS_VERSION(2, 0), 1}, {D3DVS_VERSION(2, 0), D3DPS_VERSION(2, 0), 2},
      {D3DVS_VERSION(3, 0), D3DPS_VERSION(3, 0), 4}, {D3DVS_VERSION(3, 0), D3DPS_VERSION(1, 0), -1},
  };
  for (const Case& c : cases) {
    D3D9NullConfig().caps = D3D9CapsForShaderModel(c.vs, c.ps);
    // Path -1 must go with a failed start, and paths from 0 up with a successful one.
    EXPECT_EQ(RenderInit(), c.path >= 0);
    EXPECT_EQ(RenderGetShadingPath(), c.path) << std::hex << c.vs << " " << c.ps;
    EXPECT_EQ(RenderGetBestShadingPath(), c.path);
    RenderShutdown();
  }
  D3D9NullConfig().caps = D3D9CapsForShaderModel(D3DVS_VERSION(3, 0), D3DPS_VERSION(3, 0));
  // The vendor number alone decides RenderIsGeForce here; the shader versions are those of the
  // path 4 case.
  D3D9NullConfig().identifier.VendorId = 0x10DE;
  ASSERT_TRUE(RenderInit());
  EXPECT_TRUE(RenderIsGeForce());
  EXPECT_EQ(RenderGetDriverBuild(), 4200);
}

TEST_F(RenderInitTest, FrameCallsBeforeInitDoNothing) {
  RenderBeginFrame();
  RenderPresent(nullptr);
  // No sleep was recorded, so neither call got as far as waiting for a frame.
  EXPECT_TRUE(Sleeps().empty());
  EXPECT_EQ(g_pD3D, nullptr);
  EXPECT_EQ(g_pD3DDevice, nullptr);
}

TEST_F(RenderInitTest, SupersamplingDepthBufferFollowsTheMode) {
  g_EngineSettings.m_iRFsaa = 1;
  g_EngineSettings.m_fRFsaaHSample = 2.0f;
  g_EngineSettings.m_fRFsaaVSample = 1.5f;
  ASSERT_TRUE(RenderInit());
  RenderTarget_c* depth = RenderGetFSAAZBuffer();
  ASSERT_NE(depth, nullptr);
  // The width by the horizontal factor, the height by the smaller of the two.
  EXPECT_EQ(depth->GetWidth(), 2048);
  // The factors are 2.0 and 1.5: the width becomes 1024 * 2 = 2048 and the height 768 * 1.5 =
  // 1152.
  EXPECT_EQ(depth->GetHeight(), 1152);
  EXPECT_EQ(depth->GetFormat(), D3DFMT_D24S8);
  ASSERT_NE(depth->GetSurface(), nullptr);
  depth->Release();
  // The mode change gives the depth buffer a new size, so it is fetched again afterwards: 1280 * 2
  // = 2560 by 1024 * 1.5 = 1536.
  ASSERT_TRUE(RenderChangeVideoMode(1280, 1024, false));
  depth = RenderGetFSAAZBuffer();
  ASSERT_NE(depth, nullptr);
  EXPECT_EQ(depth->GetWidth(), 2560);
  EXPECT_EQ(depth->GetHeight(), 1536);
  // Off frees the surface and keeps the object; it reports that no surface is left, and on
  // again reports the surface it made.
  EXPECT_FALSE(RenderUpdateFSAAZBuffer(false));
  EXPECT_EQ(depth->GetSurface(), nullptr);
  // This call takes a second reference to the same object. The next line gives it back, and the
  // first one keeps depth valid until the last Release.
  EXPECT_EQ(RenderGetFSAAZBuffer(), depth);
  depth->Release();
  EXPECT_TRUE(RenderUpdateFSAAZBuffer(true));
  EXPECT_NE(depth->GetSurface(), nullptr);
  // Turned off again before the final Release, so the surface is already gone when the test lets
  // go of the object.
  EXPECT_FALSE(RenderUpdateFSAAZBuffer(false));
  depth->Release();
  // Without supersampling there is none.
  RenderShutdown();
  g_EngineSettings.m_iRFsaa = 0;
  ASSERT_TRUE(RenderInit());
  EXPECT_EQ(RenderGetFSAAZBuffer(), nullptr);
}

}  // namespace
