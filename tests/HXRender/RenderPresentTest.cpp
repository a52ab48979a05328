// RenderPresentTest.cpp -- the present and its frame limiter, which lets the processor run r_query frames
// ahead.
#include <gtest/gtest.h>

#include "HXRender/rmode.h"
#include "HXRender/rmode_settings.h"
#include "HXRender/rmode_states.h"
#include "tests/HXRender/RenderTestSupport.h"

namespace {

class RenderPresentTest : public test::RenderNullTest {
 protected:
  void SetUp() override {
    RenderNullTest::SetUp();
    ASSERT_TRUE(RenderInit());
    Recording().Reset();
  }
  static int Slots() {
    int used = 0;
    for (IDirect3DQuery9* query : g_pQuery) used += query != nullptr;
    return used;
  }
};

TEST_F(RenderPresentTest, ThirdPresentWaitsForTheQueryOfTwoFramesBefore) {
  g_EngineSettings.m_iRQuery = 2;
  D3D9NullConfig().iQueryLatency = 3;  // the card answers "not yet" three times per query
  RenderPresent(nullptr);
  RenderPresent(nullptr);
  EXPECT_EQ(Count(D3D9CALL_QueryGetData), 0);
  EXPECT_EQ(Count(D3D9CALL_CreateQuery), 2);
  EXPECT_EQ(Count(D3D9CALL_QueryIssue), 2);
  RenderPresent(nullptr);
  // Polled with the flush flag until done, then that slot gets a new query.
  std::vector<D3D9CallRecord_t> polls = Recording().Calls(D3D9CALL_QueryGetData);
  ASSERT_EQ(polls.size(), 4u);
  for (const D3D9CallRecord_t& poll : polls) EXPECT_EQ(poll.b, D3DGETDATA_FLUSH);
  EXPECT_EQ(Count(D3D9CALL_CreateQuery), 3);
  EXPECT_EQ(g_iQuery, 1);
  EXPECT_EQ(Slots(), 2);
  EXPECT_EQ(Count(D3D9CALL_Present), 3);
}

TEST_F(RenderPresentTest, ZeroSwitchesTheLimiterOff) {
  for (int i = 0; i < 3; ++i) RenderPresent(nullptr);
  EXPECT_EQ(Count(D3D9CALL_CreateQuery), 0);
  EXPECT_EQ(Slots(), 0);
}

TEST_F(RenderPresentTest, SettingIsClampedAndTheRingRebuiltWhenItChanges) {
  g_EngineSettings.m_iRQuery = 12;
  for (int i = 0; i < 10; ++i) RenderPresent(nullptr);
  EXPECT_EQ(g_EngineSettings.m_iRQuery, 8);
  EXPECT_EQ(Slots(), 8);
  EXPECT_EQ(g_iQuery, 10 % 8);
  g_EngineSettings.m_iRQuery = 3;
  RenderPresent(nullptr);  // the old ring goes; the new one starts at slot 0
  EXPECT_EQ(Slots(), 1);
  EXPECT_EQ(g_iQuery, 1);
  g_EngineSettings.m_iRQuery = -4;
  RenderPresent(nullptr);
  EXPECT_EQ(g_EngineSettings.m_iRQuery, 0);
  EXPECT_EQ(Slots(), 0);
  EXPECT_EQ(g_iQuery, 0);
}

TEST_F(RenderPresentTest, LostDeviceWhileWaitingFreesTheRing) {
  g_EngineSettings.m_iRQuery = 1;
  D3D9NullConfig().iQueryLatency = 1000;
  RenderPresent(nullptr);
  D3D9FailNext(D3D9CALL_QueryGetData, D3DERR_DEVICELOST, 1, 2);  // lost on the third poll
  RenderPresent(nullptr);
  EXPECT_EQ(Count(D3D9CALL_QueryGetData), 3);
  // The wait ended; a fresh query went into the slot.
  EXPECT_EQ(Slots(), 1);
  EXPECT_EQ(Count(D3D9CALL_CreateQuery), 2);
}

TEST_F(RenderPresentTest, PresentClearsTheStateCache) {
  RenderSetRenderState(D3DRS_FOGENABLE, 1);
  RenderPresent(nullptr);
  RenderSetRenderState(D3DRS_FOGENABLE, 1);
  EXPECT_EQ(Count(D3D9CALL_SetRenderState), 2);
}

}  // namespace
