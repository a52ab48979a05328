// CamCtlLookAtPlayerTest.cpp -- the player camera controller: placement, zoom by the wheel and
// the keys, the pitch bounds, the obstruction turn and its holds, and activation from a view.
#include <gtest/gtest.h>

#include <cmath>

#include "core/ModuleQrnConfig.h"
#include "scene/CamCtlLookAtPlayer.h"
#include "scene/Camera.h"
#include "scene/CameraRegistry.h"
#include "tests/scene/CameraTestSupport.h"

namespace {

// Runs the player camera controller through Update and compares its distance, yaw and pitch with
// values worked out by hand. A test sets a starting state with zero-length fades, feeds input
// frames where it needs them, and then updates with a chosen time step. The controller reads the
// global engine settings, which the fixture replaces for each test and puts back afterwards. Input
// has to be fed before the Update that should see it.
constexpr int kMiddle = 4;

// The camera is handed over by CameraAdd and the controller by SetController. The fixture deletes
// neither, and its pointers must not be used after CameraClearAll.
class CamCtlLookAtPlayerTest : public testing::Test {
 protected:
  void SetUp() override {
    // The whole record is saved, so settings changed inside a test, such as the inverted wheel,
    // are restored as well.
    m_Saved = g_EngineSettings;
    // With the three senses at 0 nothing is smoothed, and a single Update reaches the final values
    // that the tests compare.
    g_EngineSettings.m_fClCameraSenseEye = 0.0f;
    g_EngineSettings.m_fClCameraSenseDist = 0.0f;
    g_EngineSettings.m_fClCameraSenseRot = 0.0f;
    g_EngineSettings.m_fClCameraDistMax = 20.0f;
    g_EngineSettings.m_fClMouseSens = 1.0f;
    g_EngineSettings.m_fClWheelSens = 1.0f;
    g_EngineSettings.m_bClCameraInvertWheel = 0;
    CameraClearAll();
    m_pCamera = new Camera_c("player");
    ASSERT_TRUE(CameraAdd(m_pCamera));
    ASSERT_TRUE(CameraSwitchTo("player", 0.0));
    m_pControl = new CamCtl_LookAtPlayer_c();
    m_pControl->SetDistanceLimits(5.0f, 20.0f);
    m_pControl->m_fPitchMax = m_pControl->GetMaxPitch();
    m_pControl->SetTargetPointImmediate(D3DXVECTOR4(10, 0, 10, 1));
    m_pCamera->SetController(m_pControl);
  }
  void TearDown() override {
    CameraClearAll();
    g_EngineSettings = m_Saved;
  }
  // A fade of length 0 puts the value in place at once and replaces a fade still running.
  void SetDistance(float d) { FadeValueStart(&m_pControl->m_Distance, d, 0.0); }
  void SetPitch(float p) { FadeValueStart(&m_pControl->m_Pitch, p, 0.0); }

  EngineSettings_t m_Saved;
  Camera_c* m_pCamera = nullptr;
  CamCtl_LookAtPlayer_c* m_pControl = nullptr;
};

TEST_F(CamCtlLookAtPlayerTest, WithoutSmoothingTheCameraLandsOnTheEyeAtOnce) {
  FadeValueStart(&m_pControl->m_Yaw, 0.5f, 0.0);
  SetPitch(0.6f);
  m_pControl->Update(0.016);  // no mouse device: the camera just follows
  D3DXMATRIX r;
  D3DXMatrixRotationYawPitchRoll(&r, 0.5f, 0.6f, 0.0f);
  const D3DXVECTOR4& eye = m_pCamera->GetPosition();
  // The third row of the matrix is the view direction, and the eye lies 20 units against it from
  // the target (10, 0, 10). At pitch 0.6 the direction's y is -sin 0.6, about -0.565, so the eye
  // is about 11.3 high.
  EXPECT_NEAR(eye.x, 10.0f - 20.0f * r._31, 1e-4f);
  EXPECT_NEAR(eye.y, -20.0f * r._32, 1e-4f);
  EXPECT_NEAR(eye.z, 10.0f - 20.0f * r._33, 1e-4f);
  EXPECT_NEAR(m_pCamera->GetDirection().y, r._32, 1e-5f);
  EXPECT_EQ(m_pCamera->GetZoom(), 20.0f);
  float target[3];
  ASSERT_TRUE(m_pControl->GetTargetPoint(target));
  EXPECT_EQ(target[0], 10.0f);
}

TEST_F(CamCtlLookAtPlayerTest, TheWheelMovesByTheZoomFactorAndStopsAtTheLimits) {
  test::CameraPipeInput input;
  // A negative wheel value moves the camera away. One notch of 120 gives 120 x 0.15 x 0.01 = 0.18
  // at distance 5, but 1.2 at distance 20. In the last case the setting of 20 stops the camera
  // before the controller's own limit of 40.
  struct Case {
    const char* what;
    float distMax, start, wheel, expected;
  } cases[] = {
      {"a notch out at the smallest distance: 0.15", 20.0f, 5.0f, -120.0f, 5.0f + 120.0f * 0.15f * 0.01f},
      {"a notch in at the largest distance: 1.0", 20.0f, 20.0f, 120.0f, 20.0f - 120.0f * 0.01f},
      {"in past the smallest distance", 20.0f, 5.0f, 120.0f, 5.0f},
      {"out past cl_camera_dist_max with a larger limit", 40.0f, 19.0f, -12000.0f, 20.0f},
  };
  for (const Case& c : cases) {
    m_pControl->SetDistanceLimits(5.0f, c.distMax);
    SetDistance(c.start);
    input.Frame(0, 0, c.wheel, 0);
    m_pControl->Update(0.01);
    EXPECT_NEAR(m_pControl->m_Distance.m_fValue, c.expected, 1e-4f) << c.what;
    // Update uses the wheel input up, so a notch is not applied again in the next one.
    EXPECT_EQ(m_pControl->m_fWheelInput, 0.0f) << c.what;
  }
  // The wheel turned the other way round.
  g_EngineSettings.m_bClCameraInvertWheel = 1;
  m_pControl->SetDistanceLimits(5.0f, 20.0f);
  SetDistance(5.0f);
  input.Frame(0, 0, 120.0f, 0);
  m_pControl->Update(0.01);
  EXPECT_GT(m_pControl->m_Distance.m_fValue, 5.0f);
}

TEST_F(CamCtlLookAtPlayerTest, ZoomingDragsAWantedPitchAtItsBoundAlong) {
  test::CameraPipeInput input;
  SetDistance(5.0f);
  // SetDistance changes only the distance, so the stored bound is brought in line with it by hand.
  m_pControl->m_fPitchMin = m_pControl->GetMinPitch(5.0f);        // pi/8
  m_pControl->m_fPitchWanted = m_pControl->m_fPitchMin * 1.005f;  // within one percent
  input.Frame(0, 0, -12000.0f, 0);
  m_pControl->Update(0.01);
  EXPECT_FLOAT_EQ(m_pControl->m_fPitchWanted, m_pControl->GetMinPitch(20.0f));
  EXPECT_FLOAT_EQ(m_pControl->m_Pitch.m_fValue, m_pControl->GetMinPitch(20.0f));

  SetDistance(5.0f);
  m_pControl->m_fPitchMin = m_pControl->GetMinPitch(5.0f);
  // Far above the bound of about 0.39, so this wanted pitch is a free choice and zooming must
  // leave it alone.
  m_pControl->m_fPitchWanted = 1.0f;
  input.Frame(0, 0, -12000.0f, 0);
  m_pControl->Update(0.01);
  EXPECT_EQ(m_pControl->m_fPitchWanted, 1.0f);
  EXPECT_EQ(m_pControl->m_Pitch.m_fValue, 1.0f);

  // Equal limits: the share of the distance is 0, never a division by zero.
  m_pControl->SetDistanceLimits(0.0f, 0.0f);
  EXPECT_EQ(m_pControl->GetMinPitch(3.0f), m_pControl->m_fPitchNear);
  EXPECT_EQ(m_pControl->ZoomFactor(3.0f), 0.15f);
}

TEST_F(CamCtlLookAtPlayerTest, RotationStopsAtThePitchBoundsAndYawIsNotWrapped) {
  test::CameraPipeInput input;
  SetPitch(0.8f);
  input.Frame(0, 0, 0, kMiddle);
  // The movement counts times the 0.1 of the Update: 10 gives a pitch of 0.8 + 1.0 = 1.8, cut to
  // the bound, and 1000 gives a yaw of 100, many full turns that are kept.
  input.Frame(1000.0f, 10.0f, 0, kMiddle);  // the pitch by 1.0: past the largest
  m_pControl->Update(0.1);
  EXPECT_FLOAT_EQ(m_pControl->m_Pitch.m_fValue, 1.134464f);
  EXPECT_FLOAT_EQ(m_pControl->m_fPitchWanted, 1.134464f);
  EXPECT_NEAR(m_pControl->m_Yaw.m_fValue, 100.0f, 1e-3f);
  input.Frame(0, -10.0f, 0, kMiddle);  // back by 1.0: below the smallest
  m_pControl->Update(0.1);
  EXPECT_FLOAT_EQ(m_pControl->m_Pitch.m_fValue, m_pControl->GetMinPitch(20.0f));

  // The arrow keys: Up raises the pitch by 4 x the time held.
  SetPitch(0.8f);
  input.Frame(0, 0, 0, 0, {0xC8});
  m_pControl->Update(0.01);
  EXPECT_NEAR(m_pControl->m_Pitch.m_fValue, 0.8f + 4.0f * 0.01f, 1e-5f);
  // With both keys held only Left acts, so the yaw drops by 4 x 0.01 instead of staying where it
  // is.
  input.Frame(0, 0, 0, 0, {0xCB, 0xCD});  // Left before Right
  m_pControl->Update(0.01);
  EXPECT_NEAR(m_pControl->m_Yaw.m_fValue, 100.0f - 0.04f, 1e-3f);
}

TEST_F(CamCtlLookAtPlayerTest, TheObstructionTurnRestsAfterInputAndDuringADistanceFade) {
  // Reports an obstruction on each query. The yaw target then turns by 1 radian a second: three
  // updates of 0.1 give 0.3.
  m_pControl->SetCallback([](void*, Camera_c*, int32_t* direction) {
    *direction = 1;
    return true;
  });
  for (int i = 0; i < 3; ++i) m_pControl->Update(0.1);
  EXPECT_NEAR(m_pControl->m_Yaw.m_fTarget, 0.3f, 1e-5f);

  {
    test::CameraPipeInput input;
    input.Frame(0, 0, 0, kMiddle);
    input.Frame(5.0f, 0, 0, kMiddle);
    m_pControl->Update(0.25);
    EXPECT_EQ(m_pControl->m_dInputHold, 1.0);
    const float yaw = m_pControl->m_Yaw.m_fTarget;
    // Releases the button, so the hold of one second can run out. Four updates of 0.25 use it up,
    // and the fifth turns by 0.25.
    input.Frame(0, 0, 0, 0);
    for (int i = 0; i < 4; ++i) m_pControl->Update(0.25);
    EXPECT_FLOAT_EQ(m_pControl->m_Yaw.m_fTarget, yaw);  // held for a second
    m_pControl->Update(0.25);
    EXPECT_NEAR(m_pControl->m_Yaw.m_fTarget, yaw + 0.25f, 1e-5f);
  }

  const float yaw = m_pControl->m_Yaw.m_fTarget;
  // Two seconds long, so the fade is still running after the update of 0.1 and keeps the turn
  // waiting.
  FadeValueStart(&m_pControl->m_Distance, 10.0f, 2.0);
  m_pControl->Update(0.1);
  EXPECT_EQ(m_pControl->m_Yaw.m_fTarget, yaw);

  // The game's query answers without a direction: no turn.
  m_pControl->SetCallback([](void*, Camera_c*, int32_t*) { return true; });
  // The direction stays in the controller between updates, so the 1 from the earlier callback is
  // cleared.
  m_pControl->m_iObstructionDir = 0;
  // Ends the two-second fade; otherwise that fade, and not the absent direction, could be what
  // keeps the yaw still.
  SetDistance(10.0f);
  m_pControl->Update(0.1);
  EXPECT_EQ(m_pControl->m_Yaw.m_fTarget, yaw);
}

TEST_F(CamCtlLookAtPlayerTest, ActivateTakesTheViewOfTheCamera) {
  m_pCamera->SetFov(0.6f, 0.0);
  m_pCamera->SetPosition(D3DXVECTOR4(10, 10, 0, 1), 0.0);
  m_pCamera->SetDirection(D3DXVECTOR4(0, -1, 1, 1), 0.0);
  // The target lies at (0, -10, 10) from the camera, which gives the distance of sqrt(200), about
  // 14.14, a yaw of 0 and a pitch of 45 degrees. The expected far and near pitches are 1.1 and 0.5
  // times the field of view of 0.6.
  m_pControl->Activate();
  EXPECT_NEAR(m_pControl->m_Distance.m_fValue, std::sqrt(200.0f), 1e-4f);
  EXPECT_NEAR(m_pControl->m_Yaw.m_fValue, 0.0f, 1e-5f);
  EXPECT_NEAR(m_pControl->m_Pitch.m_fValue, 0.7853982f, 1e-4f);
  EXPECT_FLOAT_EQ(m_pControl->m_fPitchFar, 0.66f);
  EXPECT_FLOAT_EQ(m_pControl->m_fPitchNear, 0.3f);
  EXPECT_FLOAT_EQ(m_pControl->m_fPitchWanted, m_pControl->m_Pitch.m_fValue);
  EXPECT_EQ(m_pControl->m_dInputHold, 0.0);

  // From farther than the limits allow: the distance comes back to the largest.
  m_pCamera->SetPosition(D3DXVECTOR4(10, 30, -20, 1), 0.0);
  // The camera is now sqrt(1800), about 42.4, from the target, so both the distance and the reset
  // distance are cut to 20.
  m_pControl->Activate();
  EXPECT_EQ(m_pControl->m_Distance.m_fValue, 20.0f);
  EXPECT_EQ(m_pControl->m_fResetDistance, 20.0f);
}

}  // namespace
