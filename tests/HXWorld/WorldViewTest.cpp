// WorldViewTest.cpp -- the world view's matrices and camera, and the end of a frame.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "HXWorld/ModuleTessel.h"
#include "HXWorld/WorldView.h"
#include "core/ModuleQrnConfig.h"
#include "platform/win32/Win32Thread.h"

namespace {

// Two independent tests work through the engine's global state: one resets the view and reads the
// camera back from a view matrix, the other ends a frame under three sleep settings and compares
// the sleeps a hook recorded here.
std::vector<DWORD> g_Sleeps;

TEST(WorldView, ResetAndTheCameraOfTheView) {
  // The leftover entry gives the count check its meaning: the reset has to drop it.
  g_aVisibleObjects.Push(nullptr);
  WorldViewReset();
  EXPECT_EQ(g_aVisibleObjects.Count(), 0);
  EXPECT_GE(g_aVisibleObjects.Capacity(), 1024);
  D3DXMATRIX identity;
  D3DXMatrixIdentity(&identity);
  EXPECT_EQ(std::memcmp(&g_mWorldView, &identity, sizeof identity), 0);

  // A camera at (1, 2, 3) looking along +x.
  D3DXMATRIX view;
  // From eye to target is (4, 0, 0), which normalizes to the direction (1, 0, 0) expected below.
  const D3DXVECTOR3 eye(1, 2, 3), at(5, 2, 3), up(0, 1, 0);
  D3DXMatrixLookAtLH(&view, &eye, &at, &up);
  WorldViewSetView(view);
  const D3DXVECTOR4& pos = WorldViewGetCameraPos();
  const D3DXVECTOR4& dir = WorldViewGetCameraDir();
  EXPECT_NEAR(pos.x, 1.0f, 1e-5f);
  EXPECT_NEAR(pos.y, 2.0f, 1e-5f);
  EXPECT_NEAR(pos.z, 3.0f, 1e-5f);
  EXPECT_EQ(pos.w, 0.0f);
  EXPECT_NEAR(dir.x, 1.0f, 1e-5f);
  EXPECT_NEAR(dir.z, 0.0f, 1e-5f);
  EXPECT_EQ(dir.w, 0.0f);
  g_aVisibleObjects.Free();
}

TEST(WorldView, FrameEndSleepsForTheSetting) {
  Win32SetSleepHook([](DWORD ms) { g_Sleeps.push_back(ms); });
  const int32_t saved = g_EngineSettings.m_iClSleep;
  for (int32_t setting : {-1, 0, 15}) {
    g_EngineSettings.m_iClSleep = setting;
    WorldFrameEnd();
  }
  // The setting -1 leaves no entry, while 0 still makes a sleep call.
  EXPECT_EQ(g_Sleeps, (std::vector<DWORD>{0, 15}));
  g_EngineSettings.m_iClSleep = saved;
  Win32SetSleepHook(nullptr);
}

}  // namespace
