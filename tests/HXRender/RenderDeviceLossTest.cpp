// RenderDeviceLossTest.cpp -- a lost device is released and created anew, and every render object rebuilt.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "HXRender/rmode.h"
#include "HXRender/rmode_settings.h"
#include "HXRender/rmode_objects.h"
#include "HXRender/rmode_textures.h"
#include "HXRender/rmode_states.h"
#include "core/CallbackLists.h"
#include "core/Clock.h"
#include "core/Report.h"
#include "core/WinEntry.h"
#include "platform/win32/Win32Time.h"
#include "platform/win32/Win32Window.h"
#include "tests/HXRender/RenderTestSupport.h"

namespace {

using test::LoggingRenderObject_c;
using test::RenderLog;

class RenderDeviceLossTest : public test::RenderNullTest {
 protected:
  void SetUp() override {
    RenderNullTest::SetUp();
    ASSERT_TRUE(RenderInit());
    m_pTexture = new LoggingRenderObject_c("texture");
    m_pTarget = new LoggingRenderObject_c("target", -1);
    m_pMesh = new LoggingRenderObject_c("mesh");
    RenderLog().clear();
  }
  void TearDown() override {
    ReleaseHeld();
    // RenderShutdown destroys the objects with every other one.
    RenderNullTest::TearDown();
  }

  // Keeps the current device alive, so a new device cannot take its address.
  IDirect3DDevice9* HoldDevice() {
    m_pHeld = g_pD3DDevice;
    m_pHeld->AddRef();
    return m_pHeld;
  }
  void ReleaseHeld() {
    if (m_pHeld) m_pHeld->Release();
    m_pHeld = nullptr;
  }

  IDirect3DDevice9* m_pHeld = nullptr;

  LoggingRenderObject_c* m_pTexture = nullptr;
  LoggingRenderObject_c* m_pTarget = nullptr;
  LoggingRenderObject_c* m_pMesh = nullptr;
};

std::vector<std::string> Filter(const std::vector<std::string>& log, const char* prefix) {
  std::vector<std::string> out;
  for (const std::string& entry : log)
    if (entry.rfind(prefix, 0) == 0) out.push_back(entry);
  return out;
}

TEST_F(RenderDeviceLossTest, LossReleasesEverythingAndRebuildsTargetsFirst) {
  IDirect3DDevice9* lost = HoldDevice();
  D3D9LoseDevice(lost, 3);  // lost three times, then ready to be reset
  RenderBeginFrame();
  ASSERT_NE(g_pD3DDevice, nullptr);
  EXPECT_NE(g_pD3DDevice, lost);
  // Tested every 200 ms while lost; then re-created from scratch, never reset in place.
  EXPECT_EQ(Sleeps(), std::vector<DWORD>({200, 200, 200}));
  EXPECT_EQ(Count(D3D9CALL_TestCooperativeLevel), 1);  // the new device, tested once and usable
  std::vector<std::string> lostLog = Filter(RenderLog(), "lost:");
  EXPECT_EQ(lostLog, std::vector<std::string>({"lost:mesh", "lost:target", "lost:texture"}));
  // Targets first, then the rest; newest first within each.
  std::vector<std::string> foundLog = Filter(RenderLog(), "found:");
  EXPECT_EQ(foundLog, std::vector<std::string>({"found:target", "found:mesh", "found:texture"}));
  // Every lost happens before any found.
  EXPECT_LT(std::find(RenderLog().begin(), RenderLog().end(), "lost:texture"),
            std::find(RenderLog().begin(), RenderLog().end(), "found:target"));
  // The default buffers are current again, on the new device's surfaces.
  ASSERT_NE(RenderGetColorTarget(), nullptr);
  IDirect3DSurface9* backBuffer = nullptr;
  ASSERT_EQ(g_pD3DDevice->GetRenderTarget(0, &backBuffer), D3D_OK);
  EXPECT_EQ(RenderGetColorTarget()->GetSurface(), backBuffer);
  backBuffer->Release();
}

// A clock for the bars: each reading a frame and a bit after the last, or one that stands still.
uint64_t g_uClockNs = 0;
uint64_t g_uClockStepNs = 0;
ULONGLONG SteppedClock() { return g_uClockNs += g_uClockStepNs; }

class RenderProgressTest : public RenderDeviceLossTest {
 protected:
  void TearDown() override {
    Win32SetClockHook(nullptr);
    g_uClockNs = g_uClockStepNs = 0;
    RenderDeviceLossTest::TearDown();
  }
  // A restore of every object (its device's recording new) under a clock that starts a second
  // after the last one's and moves `stepNs` at each reading.
  void RestoreWithClock(uint64_t stepNs) {
    g_uClockNs += 1000000000ull;
    g_uClockStepNs = stepNs;
    Win32SetClockHook(SteppedClock);
    D3D9LoseDevice(g_pD3DDevice, 0);
    RenderBeginFrame();
  }
};

TEST_F(RenderProgressTest, ProgressBarCountsEveryRestoredObjectAFrameApart) {
  RestoreWithClock(20000000);  // 20 ms between readings: every step is a frame after the last bar
  const int objects = RenderGetObjectCount();
  // One bar per restored object whose width is not 0: with more objects than the screen's 1024
  // pixels the first steps draw none.
  std::vector<int> steps;
  for (int step = 1; step <= objects; ++step)
    if (1024 * step / objects > 0) steps.push_back(step);
  const size_t bars = steps.size();
  EXPECT_EQ(Count(D3D9CALL_Present), static_cast<int>(bars));
  std::vector<D3D9CallRecord_t> clears = Recording().Calls(D3D9CALL_Clear);
  ASSERT_EQ(clears.size(), bars * 4);
  for (size_t i = 0; i < bars; ++i) {
    const D3D9CallRecord_t* bar = &clears[i * 4];
    EXPECT_EQ(bar[0].a, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER);
    EXPECT_EQ(bar[0].b, 0xFF000000u);
    EXPECT_EQ(bar[1].a, D3DCLEAR_TARGET);
    EXPECT_EQ(bar[1].b, 0xFFFFAF00u);
    EXPECT_EQ(bar[1].d, 0u | (768u - 10) << 16);
    EXPECT_EQ(bar[2].b, 0xFFC87800u);
    EXPECT_EQ(bar[2].d, 0u | (768u - 9) << 16);
    EXPECT_EQ(bar[3].b, 0xFF965500u);
    EXPECT_EQ(bar[3].d, 0u | (768u - 6) << 16);
  }
  // The bars' viewports: full, three bars of the step's width at the bottom, full again.
  std::vector<D3D9CallRecord_t> viewports = Recording().Calls(D3D9CALL_SetViewport);
  ASSERT_EQ(viewports.size(), bars * 5);
  for (size_t i = 0; i < bars; ++i) {
    const D3D9CallRecord_t* v = &viewports[i * 5];
    const uint64_t width = 1024 * steps[i] / objects;
    EXPECT_EQ(v[0].c, 1024u);
    EXPECT_EQ(v[0].d, 768u);
    EXPECT_EQ(v[1].b, 758u);
    EXPECT_EQ(v[1].c, width);
    EXPECT_EQ(v[1].d, 1u);
    EXPECT_EQ(v[2].b, 759u);
    EXPECT_EQ(v[2].d, 3u);
    EXPECT_EQ(v[3].b, 762u);
    EXPECT_EQ(v[3].d, 1u);
    EXPECT_EQ(v[4].c, 1024u);
  }
}

TEST_F(RenderDeviceLossTest, ProgressBarIsThrottledWithAndWithoutVsync) {
  for (uint8_t vsync : {1, 0}) {
    SCOPED_TRACE(vsync);
    g_EngineSettings.m_bRVsync = vsync;
    const double start = TimeGetSeconds();
    D3D9LoseDevice(g_pD3DDevice, 0);
    RenderBeginFrame();
    const double seconds = TimeGetSeconds() - start;
    // At most one bar per 1/60 s of the restore (and one for the first step that found the clock old).
    EXPECT_LE(Count(D3D9CALL_Present), static_cast<int>(seconds * 60.0) + 1);
  }
}

TEST_F(RenderProgressTest, ARestoreWithinOneFrameDrawsOneBar) {
  // The clock stands still: the first step with a width draws, no later one does; r_vsync changes
  // nothing.
  for (uint8_t vsync : {0, 1}) {
    SCOPED_TRACE(vsync);
    g_EngineSettings.m_bRVsync = vsync;
    RestoreWithClock(0);
    EXPECT_EQ(Count(D3D9CALL_Present), 1);
    ASSERT_EQ(Recording().Calls(D3D9CALL_Clear).size(), 4u);
    EXPECT_EQ(Recording().Calls(D3D9CALL_Clear)[1].b, 0xFFFFAF00u);
  }
}

TEST_F(RenderDeviceLossTest, DeviceThatStaysLostIsReleasedAfterTwentyFiveWaits) {
  IDirect3DDevice9* lost = HoldDevice();
  D3D9LoseDevice(lost, -1);  // never comes back
  RenderAcquireDevice();
  EXPECT_EQ(Sleeps().size(), 26u);
  EXPECT_NE(g_pD3DDevice, lost);
  EXPECT_EQ(g_pD3DDevice->TestCooperativeLevel(), D3D_OK);
  EXPECT_EQ(m_pTexture->m_iFound, 1);
}

TEST_F(RenderDeviceLossTest, FailedRecreationIsTriedAgainEvery200Ms) {
  D3D9LoseDevice(g_pD3DDevice, -1);
  // The first three re-creations find no device (hardware and software creation both fail).
  D3D9FailNext(D3D9CALL_CreateDevice, E_FAIL, 6);
  RenderAcquireDevice();
  EXPECT_EQ(Sleeps().size(), 29u);
  EXPECT_NE(g_pD3DDevice, nullptr);
  // Every object was told of the loss once and rebuilt once on the device that worked.
  EXPECT_EQ(m_pMesh->m_iLost, 1);
  EXPECT_EQ(m_pMesh->m_iFound, 1);
}

TEST_F(RenderDeviceLossTest, LossSeenAtPresentRecreatesAtOnce) {
  IDirect3DDevice9* before = HoldDevice();
  D3D9LoseAtPresent(before, -1);
  RenderPresent(nullptr);
  EXPECT_TRUE(Sleeps().empty());
  EXPECT_NE(g_pD3DDevice, before);
  EXPECT_EQ(m_pTexture->m_iFound, 1);
  RenderBeginFrame();
  EXPECT_TRUE(Sleeps().empty());
}

TEST_F(RenderDeviceLossTest, UnexpectedCooperativeLevelIsFatal) {
  D3D9FailNext(D3D9CALL_TestCooperativeLevel, E_FAIL);
  EXPECT_EXIT(RenderAcquireDevice(), testing::ExitedWithCode(1),
              "INTERNAL ERROR: RenderAcquireDevice\\(\\): unexpected status code 0x80004005");
}

TEST_F(RenderDeviceLossTest, StateCacheIsSentInFullToTheNewDevice) {
  RenderSetRenderState(D3DRS_ZENABLE, 1);
  RenderSetTextureStageState(2, D3DTSS_COLOROP, D3DTOP_MODULATE);
  D3D9LoseDevice(g_pD3DDevice, 0);
  RenderBeginFrame();
  bool zenable = false, colorop = false;
  for (const D3D9CallRecord_t& call : Recording().Calls(D3D9CALL_SetRenderState))
    if (call.a == D3DRS_ZENABLE && call.b == 1) zenable = true;
  for (const D3D9CallRecord_t& call : Recording().Calls(D3D9CALL_SetTextureStageState))
    if (call.a == 2 && call.b == D3DTSS_COLOROP && call.c == D3DTOP_MODULATE) colorop = true;
  EXPECT_TRUE(zenable);
  EXPECT_TRUE(colorop);
}

TEST_F(RenderDeviceLossTest, PendingModeChangeIsAppliedAtTheNextFrame) {
  RenderShutdown();
  g_EngineSettings.m_bRFullscreen = 0;
  RenderSetPresetMode({800, 600, 1});
  ASSERT_TRUE(RenderInit());
  IDirect3DDevice9* before = HoldDevice();
  // The player drags the window to 900 x 700.
  SetWindowPos(g_hWnd, nullptr, 0, 0, 900, 700, SWP_NOMOVE | SWP_NOZORDER);
  g_ResizeCallbacks.Run();
  EXPECT_EQ(g_pD3DDevice, before);
  RenderBeginFrame();
  EXPECT_NE(g_pD3DDevice, before);
  EXPECT_EQ(RenderGetVideoMode()->m_iWidth, 900);
  EXPECT_EQ(RenderGetPresentParameters().BackBufferHeight, 700u);
}

}  // namespace
