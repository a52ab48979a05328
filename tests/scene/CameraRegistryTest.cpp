// CameraRegistryTest.cpp -- the movers, the registry, switching and blending into the frame's
// camera record, shakes and the freeze.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "core/ModuleQrnConfig.h"
#include "platform/win32/Win32Time.h"
#include "scene/Camera.h"
#include "scene/CameraRegistry.h"
#include "scene/TimedMove.h"

namespace {

// Drives the camera registry by hand-fed time and checks the slots, weights and view that come
// out. CameraSwitchTo gives a camera a slot with a weight and a rate, CamerasUpdate moves both the
// weights and the cameras, and CameraComputeView mixes the slots into one record. Registry, slots,
// freeze and engine settings are shared by the process, so the fixture resets them around a test.
// The clock is replaced by this counter, which makes shakes and self-timed steps exact. The movers
// underneath are tested first and on their own.
ULONGLONG g_uNow = 0;
ULONGLONG Now() { return g_uNow; }
// The hook counts in nanoseconds: 100.5 s is stored as 100500000000.
void SetClock(double seconds) { g_uNow = static_cast<ULONGLONG>(seconds * 1e9); }

class CameraRegistryTest : public testing::Test {
 protected:
  void SetUp() override {
    Win32SetClockHook(Now);
    SetClock(100.0);
    CameraClearAll();
    CameraFreezeReset();
    m_fFovamp = g_EngineSettings.m_fRFovamp;
    // This setting widens perspective views, so it is put to 0 to let projections be compared with
    // plain formulas.
    g_EngineSettings.m_fRFovamp = 0.0f;
  }
  void TearDown() override {
    CameraClearAll();
    CameraFreezeReset();
    g_EngineSettings.m_fRFovamp = m_fFovamp;
    Win32SetClockHook(nullptr);
  }
  // A camera at the eye looking along the direction, added to the registry.
  static Camera_c* Add(const char* name, D3DXVECTOR4 eye, D3DXVECTOR4 direction) {
    auto* camera = new Camera_c(name);
    camera->SetPosition(eye, 0.0);
    camera->SetDirection(direction, 0.0);
    EXPECT_TRUE(CameraAdd(camera));
    return camera;
  }
  // Null means that the camera holds no slot, which is how the tests see that it has faded out or
  // been displaced.
  static const CameraSlot_t* SlotOf(const Camera_c* camera) {
    for (int i = 0; i < kCameraSlots; ++i)
      if (CameraGetSlots()[i].m_pCamera == camera) return &CameraGetSlots()[i];
    return nullptr;
  }
  static int UsedSlots() {
    int used = 0;
    for (int i = 0; i < kCameraSlots; ++i) used += CameraGetSlots()[i].m_pCamera != nullptr;
    return used;
  }
  float m_fFovamp = 0.0f;
};

// A start sets the rate to the distance over the time: 4 units in 2 s give y a rate of 2. A step
// as long as the time left, or longer, lands on the target itself, so rounding does not build up,
// and returns false. A time of 0 or less jumps there at once.
TEST(TimedMoveTest, MoversJumpOrHeadForTheirTargets) {
  TimedMove_t move;
  TimedMoveReset(&move, D3DXVECTOR4(0, 0, 0, 1));
  TimedMoveStart(&move, D3DXVECTOR4(2, 4, 6, 1), 2.0);
  EXPECT_EQ(move.m_vRate.y, 2.0f);
  EXPECT_TRUE(TimedMoveStep(&move, 0.5));
  EXPECT_FLOAT_EQ(move.m_vCurrent.x, 0.5f);
  EXPECT_FALSE(TimedMoveStep(&move, 1.5));  // the step reaches the time left: exactly the target
  EXPECT_EQ(move.m_vCurrent.z, 6.0f);
  TimedMoveStart(&move, D3DXVECTOR4(9, 9, 9, 9), -1.0);
  EXPECT_EQ(move.m_vCurrent.x, 9.0f);
  EXPECT_EQ(move.m_dTimeLeft, 0.0);

  // A scalar set at once keeps the time it was given as its time left.
  FadeValue fov{1.0f, 0.0f, 1.0f, 0.0};
  CameraScalarSet(&fov, 2.0f, -0.5);
  EXPECT_EQ(fov.m_fValue, 2.0f);
  EXPECT_EQ(fov.m_dTimeLeft, -0.5);
  // From 2 to 3 in 0.5 s is a rate of 2, so 0.25 s later the value is 2.5. The next step of 1 s
  // exceeds the 0.25 s left and must stop at 3 instead of running on to 4.5.
  CameraScalarSet(&fov, 3.0f, 0.5);
  EXPECT_EQ(fov.m_fRate, 2.0f);
  CameraScalarStep(&fov, 0.25);
  EXPECT_EQ(fov.m_fValue, 2.5f);
  CameraScalarStep(&fov, 1.0);
  EXPECT_EQ(fov.m_fValue, 3.0f);
}

// Retargeting can be repeated while a move runs. If the same target restarted the move with its
// full time on every call, the rate would keep falling and the move would drag on. So it starts
// afresh only when the target differs or the given time is strictly shorter than the time left.
TEST(TimedMoveTest, ARetargetRestartsOnlyForANewTargetOrAShorterTime) {
  const D3DXVECTOR4 end(4, 0, 0, 1);
  struct Case {
    D3DXVECTOR4 target;
    double time;
    bool restarts;
  };
  const Case cases[] = {
      {end, 2.0, false},                     // the same target, the same time: the pace is kept
      {end, 5.0, false},                     // the same target, longer: kept
      {end, 1.0, true},                      // the same target, sooner: restarted
      {D3DXVECTOR4(8, 0, 0, 1), 5.0, true},  // another target
      {end, 0.0, true},                      // a time of 0 is shorter: it jumps there
  };
  for (const Case& c : cases) {
    TimedMove_t move;
    TimedMoveReset(&move, D3DXVECTOR4(0, 0, 0, 1));
    TimedMoveStart(&move, end, 4.0);
    TimedMoveStep(&move, 1.0);  // at 1, three seconds left at 1 a second
    TimedMoveStart(&move, end, 2.0);
    const float rate = move.m_vRate.x;  // 1.5 a second from 1 to 4 in 2 s
    TimedMoveRetarget(&move, c.target, c.time);
    SCOPED_TRACE(c.time);
    if (!c.restarts) {
      EXPECT_EQ(move.m_vRate.x, rate);
      EXPECT_EQ(move.m_dTimeLeft, 2.0);
    } else if (c.time > 0.0) {
      // The new rate counts from the present position, 1: to 4 in 1 s it is 3, and to 8 in 5 s it
      // is 1.4.
      EXPECT_FLOAT_EQ(move.m_vRate.x, (c.target.x - 1.0f) / float(c.time));
      EXPECT_EQ(move.m_dTimeLeft, c.time);
    } else {
      EXPECT_EQ(move.m_vCurrent.x, c.target.x);
      EXPECT_FALSE(TimedMoveStep(&move, 0.1)) << "a move that jumped has ended";
    }
    EXPECT_EQ(move.m_vTarget.x, c.target.x);
  }
}

TEST(CameraViewTest, TheScreenAspectNeedsAReportedAspect) {
  // This test runs without the fixture, so it saves and restores the settings itself.
  const EngineSettings_t saved = g_EngineSettings;
  // The reported aspect counts only in fullscreen and only when it is above 0; otherwise 4:3 is
  // used.
  const struct {
    uint8_t fullscreen;
    float aspect, expected;
  } cases[] = {{1, 1.6f, 1.6f}, {0, 1.6f, 4.0f / 3.0f}, {1, 0.0f, 4.0f / 3.0f}, {1, -2.0f, 4.0f / 3.0f}};
  for (const auto& c : cases) {
    g_EngineSettings.m_bRFullscreen = c.fullscreen;
    g_EngineSettings.m_fRAspect = c.aspect;
    EXPECT_FLOAT_EQ(CameraScreenAspect(), c.expected);
    CameraView_t view;
    CameraViewReset(&view);
    // The horizontal scale is the vertical one divided by the aspect, so multiplying it back must
    // give equal numbers.
    EXPECT_FLOAT_EQ(view.m_Projection._11 * CameraScreenAspect(), view.m_Projection._22);
    EXPECT_NEAR(view.m_Projection._22, 1.0f / std::tan(0.5235988f), 1e-5f);  // 60 degrees
  }
  g_EngineSettings = saved;
}

TEST_F(CameraRegistryTest, NamesAreUniqueAndLocksCount) {
  Camera_c* a = Add("a", {0, 0, 0, 1}, {0, 0, 1, 1});
  // CameraAdd takes ownership even when it refuses a camera, so the caller must not use the
  // pointer after a false result.
  EXPECT_FALSE(CameraAdd(new Camera_c("a")));  // deleted at once; the first stays
  EXPECT_EQ(CameraLock("a"), a);
  EXPECT_EQ(a->m_iLockCount, 1);
  EXPECT_EQ(CameraUnlock(a), a);
  EXPECT_EQ(a->m_iLockCount, 0);
  EXPECT_EQ(CameraUnlock(nullptr), nullptr);
  EXPECT_EQ(CameraLock("b"), nullptr);
  EXPECT_FALSE(CameraSwitchTo("b", 0.0));
  EXPECT_FALSE(CameraSwitchTo(nullptr, 0.0));
  Camera_c named(nullptr);
  EXPECT_STREQ(named.GetName(), "");
  // A longer name is cut to 31 characters, which with the terminator fill the 32 bytes that
  // CameraGetDominantName is given below.
  Camera_c longName("a_name_of_forty_characters_is_cut_at_31__");
  EXPECT_EQ(std::strlen(longName.GetName()), 31u);
}

TEST_F(CameraRegistryTest, SwitchesCutAndBlend) {
  Camera_c* a = Add("a", {0, 0, 0, 1}, {0, 0, 1, 1});
  Camera_c* b = Add("b", {10, 0, 0, 1}, {1, 0, 0, 1});
  EXPECT_EQ(CameraComputeView(), nullptr);  // no slot yet

  // A time of 0 is a cut: the camera gets full weight at once and a rate of 0.
  ASSERT_TRUE(CameraSwitchTo("a", 0.0));
  EXPECT_EQ(UsedSlots(), 1);
  EXPECT_EQ(CameraGetSlots()[0].m_pCamera, a);
  EXPECT_EQ(CameraGetSlots()[0].m_fWeight, 1.0f);
  EXPECT_EQ(CameraGetSlots()[0].m_fRate, 0.0f);

  ASSERT_TRUE(CameraSwitchTo("b", 0.5));
  EXPECT_EQ(CameraGetCurrent(), b);
  // The rates are one over the blend time, 1 / 0.5 = 2, falling for the old camera and rising for
  // the new one. The new camera starts from weight 0.
  EXPECT_EQ(SlotOf(a)->m_fRate, -2.0f);
  EXPECT_EQ(SlotOf(b)->m_fWeight, 0.0f);
  EXPECT_EQ(SlotOf(b)->m_fRate, 2.0f);
  // 0.25 s at a rate of 2 moves both weights by 0.5.
  for (int i = 0; i < 10; ++i) CamerasUpdate(0.025);
  EXPECT_NEAR(SlotOf(a)->m_fWeight, 0.5f, 1e-5f);
  EXPECT_NEAR(SlotOf(b)->m_fWeight, 0.5f, 1e-5f);
  const CameraView_t* view = CameraComputeView();
  ASSERT_NE(view, nullptr);
  const D3DXVECTOR4 eye = CameraViewGetPosition(view);
  // Equal weights put the eye midway between x = 0 and x = 10.
  EXPECT_NEAR(eye.x, 5.0f, 1e-3f);
  // Halfway between looking along +z and along +x: the direction bisects them.
  const D3DXVECTOR4 dir = CameraViewGetDirection(view);
  EXPECT_NEAR(dir.x, std::sqrt(0.5f), 1e-3f);
  EXPECT_NEAR(dir.z, std::sqrt(0.5f), 1e-3f);

  // Back to a while it fades: its own slot, its rate raised to at least 1 / time.
  ASSERT_TRUE(CameraSwitchTo("a", 1.0));
  // Camera a still has its slot, so no third one is taken. Its weight goes on from 0.5 with the
  // rate turned from -2 to 1, which avoids a jump in the picture.
  EXPECT_EQ(UsedSlots(), 2);
  EXPECT_EQ(SlotOf(a)->m_fRate, 1.0f);
  EXPECT_EQ(SlotOf(b)->m_fRate, -1.0f);

  // Weights cap at 1 and a slot below 0 is freed.
  for (int i = 0; i < 40; ++i) CamerasUpdate(0.025);
  // Over this one second a would rise from 0.5 to 1.5 and is held at 1, while b falls through 0
  // and loses its slot.
  EXPECT_EQ(SlotOf(a)->m_fWeight, 1.0f);
  EXPECT_EQ(SlotOf(b), nullptr);
  EXPECT_EQ(CameraGetDominant(), a);
  char name[32];
  CameraGetDominantName(name);
  EXPECT_STREQ(name, "a");
}

// A slot of weight 0.001 or less is skipped when the view is mixed. After 1/30 s at 0.001 a
// second, b weighs about 0.00003. Its camera must still be stepped, or its moves would lag behind
// when it comes into view.
TEST_F(CameraRegistryTest, LightSlotsStayOutOfTheViewButTheirCamerasUpdate) {
  Camera_c* a = Add("a", {0, 0, 0, 1}, {0, 0, 1, 1});
  Camera_c* b = Add("b", {10, 0, 0, 1}, {0, 0, 1, 1});
  ASSERT_TRUE(CameraSwitchTo("a", 0.0));
  ASSERT_TRUE(CameraSwitchTo("b", 1000.0));  // b rises at 0.001 a second
  b->SetPosition(D3DXVECTOR4(20, 0, 0, 1), 1.0);
  CamerasUpdate(1.0 / 30.0);
  EXPECT_GT(SlotOf(b)->m_fWeight, 0.0f);
  EXPECT_LE(SlotOf(b)->m_fWeight, 0.001f);
  EXPECT_NEAR(b->GetPosition().x, 10.0f + 10.0f / 30.0f, 1e-4f);  // updated all the same
  // Even so small a share of b, at x above 10, would shift the eye by about 0.0003, more than the
  // tolerance, so this does detect a slot that was mixed in.
  EXPECT_NEAR(CameraViewGetPosition(CameraComputeView()).x, 0.0f, 1e-5f);
  (void)a;
}

TEST_F(CameraRegistryTest, AFullSetOfSlotsGivesTheLightestOneUp) {
  const char* names[] = {"c0", "c1", "c2", "c3", "c4", "c5", "c6", "c7", "c8"};
  for (const char* name : names) Add(name, {0, 0, 0, 1}, {0, 0, 1, 1});
  ASSERT_TRUE(CameraSwitchTo("c0", 0.0));
  // No update runs between the switches, so the weights stay as they were set: 1 for c0 and 0 for
  // the others.
  for (int i = 1; i < 8; ++i) ASSERT_TRUE(CameraSwitchTo(names[i], 0.5));
  EXPECT_EQ(UsedSlots(), 8);
  // Slots 1 to 7 weigh 0 alike: the first of them gives its place to the ninth camera.
  ASSERT_TRUE(CameraSwitchTo("c8", 0.5));
  EXPECT_EQ(UsedSlots(), 8);
  // Only the slot is lost; c1 itself remains in the registry and can still be found by name.
  EXPECT_EQ(SlotOf(CameraFind("c1")), nullptr);
  EXPECT_EQ(CameraGetSlots()[1].m_pCamera, CameraFind("c8"));
  EXPECT_EQ(CameraGetSlots()[1].m_fWeight, 0.0f);
  EXPECT_EQ(CameraGetSlots()[1].m_fRate, 2.0f);
}

// A step of exactly -1 asks the registry to measure the time from the clock. The camera covers 30
// units a second, so the first step, clamped to 1/30 s, brings it to 1, and the 0.01 s that the
// clock then advances add 0.3. Other negative steps are not measured and move nothing.
TEST_F(CameraRegistryTest, TheSelfTimedStepStartsWithOneSecondClamped) {
  Camera_c* a = Add("a", {0, 0, 0, 1}, {0, 0, 1, 1});
  a->SetPosition(D3DXVECTOR4(30, 0, 0, 1), 1.0);
  CamerasUpdate(-1.0);  // one second, clamped to 1/30
  EXPECT_NEAR(a->GetPosition().x, 1.0f, 1e-5f);
  SetClock(100.01);
  CamerasUpdate(-1.0);
  EXPECT_NEAR(a->GetPosition().x, 1.3f, 1e-4f);
  CamerasUpdate(-5.0);  // below 0: no step
  EXPECT_NEAR(a->GetPosition().x, 1.3f, 1e-4f);
}

TEST_F(CameraRegistryTest, ProjectionsAreOrthographicOrWidened) {
  Camera_c* a = Add("a", {0, 0, 0, 1}, {0, 0, 1, 1});
  ASSERT_TRUE(CameraSwitchTo("a", 0.0));
  a->m_fAspect = 2.0f;
  a->m_bOrthographic = 1;
  a->SetZoom(0.25f, 0.0);
  const CameraView_t* view = CameraComputeView();
  // The zoom of 0.25 is raised to the least width of 1, which gives 2 / 1 = 2. The height is the
  // width over the aspect, 0.5, which gives 2 / 0.5 = 4.
  EXPECT_FLOAT_EQ(view->m_Projection._11, 2.0f);  // width 1, not 0.25
  EXPECT_FLOAT_EQ(view->m_Projection._22, 4.0f);
  // The depth scale is one over the distance between the clip planes, here 120.
  EXPECT_FLOAT_EQ(view->m_Projection._33, 1.0f / 120.0f);

  a->m_bOrthographic = 0;
  a->SetFov(1.5707964f, 0.0);
  // A field of view of 90 degrees has a half angle of 45, whose tangent is 1.
  EXPECT_NEAR(CameraComputeView()->m_Projection._22, 1.0f, 1e-6f);
  g_EngineSettings.m_fRFovamp = 1.0f;  // the half angle widens by 7.5 degrees
  EXPECT_NEAR(CameraComputeView()->m_Projection._22, 1.0f / std::tan(0.7853982f + 0.1308997f), 1e-5f);
  g_EngineSettings.m_fRFovamp = 0.0f;
  a->SetScreenOffset(0.5f, -0.25f);
  // The offset sits in the row that is multiplied by the view depth. The perspective divide takes
  // the depth out again, so the picture shifts by the same amount at all distances.
  EXPECT_FLOAT_EQ(CameraComputeView()->m_Projection._31, 0.5f);
  EXPECT_FLOAT_EQ(CameraComputeView()->m_Projection._32, -0.25f);
}

// The lock keeps a running shake from being replaced by a later one. It is released when the view
// matrix is computed after the shake's end, so time passing on the clock is not enough by itself.
TEST_F(CameraRegistryTest, AShakeTiltsTheViewAndItsEndClearsTheLock) {
  Camera_c* a = Add("a", {0, 0, 0, 1}, {0, 0, 1, 1});
  a->StartShake(1.0f, 1.0f);
  a->LockShake();
  a->StartShake(5.0f, 9.0f);  // locked: no change
  EXPECT_EQ(a->m_fShakeDuration, 1.0f);
  SetClock(100.5);
  D3DXMATRIX view;
  a->ComputeViewMatrix(&view);
  // delta = cos(20 g) / 80 * (r / duration) * a with g = 1 + 1 / (2.5 + 1).
  const float g = 1.0f + 1.0f / 3.5f;
  // Half a second of the one-second shake remains, hence the factor 0.5. The cosine is about
  // 0.836, so the tilt is near 0.0052 radians.
  const float tilt = std::cos(20.0f * g) / 80.0f * 0.5f;
  // The unshaken view is level, so its forward axis is 90 degrees from up. The tilt is added to
  // that angle, and _23 is the y part of the forward axis.
  EXPECT_NEAR(view._23, std::cos(std::acos(0.0f) + tilt), 1e-5f);
  EXPECT_EQ(a->m_bShakeLocked, 1);
  // At 1.5 s after its start the one-second shake is over, and this call clears the lock.
  SetClock(101.5);
  a->ComputeViewMatrix(&view);
  EXPECT_EQ(a->m_bShakeLocked, 0);
  a->StartShake(2.0f, 1.0f);
  EXPECT_EQ(a->m_fShakeDuration, 2.0f);
}

// The pointer that CameraFreeze returns serves as the key: a second freeze gets null, and only the
// same pointer ends the freeze, once. Until then CameraComputeView returns that record, into which
// the holder may write its own view.
TEST_F(CameraRegistryTest, TheFrozenRecordHasOneHolder) {
  Add("a", {0, 0, 0, 1}, {0, 0, 1, 1});
  ASSERT_TRUE(CameraSwitchTo("a", 0.0));
  CameraView_t* frozen = CameraFreeze();
  ASSERT_NE(frozen, nullptr);
  EXPECT_EQ(CameraFreeze(), nullptr);
  D3DXMatrixTranslation(&frozen->m_View, 1, 2, 3);
  EXPECT_EQ(CameraComputeView(), frozen);
  CameraView_t other;
  EXPECT_FALSE(CameraUnfreeze(&other));
  EXPECT_TRUE(CameraUnfreeze(frozen));
  EXPECT_FALSE(CameraUnfreeze(frozen));
  EXPECT_NE(CameraComputeView(), frozen);
}

TEST_F(CameraRegistryTest, ClearAllEmptiesEverything) {
  Add("a", {0, 0, 0, 1}, {0, 0, 1, 1});
  ASSERT_TRUE(CameraSwitchTo("a", 0.0));
  CameraClearAll();
  EXPECT_EQ(CameraGetCurrent(), nullptr);
  EXPECT_EQ(CameraFind("a"), nullptr);
  EXPECT_EQ(UsedSlots(), 0);
  // The name can be taken again, so the old entry is really gone and not just hidden.
  EXPECT_TRUE(CameraAdd(new Camera_c("a")));
}

}  // namespace
