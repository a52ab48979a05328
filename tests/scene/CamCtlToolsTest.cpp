// CamCtlToolsTest.cpp -- the tool and presentation controllers: which button or key wins, the
// speed factors, the distance floors, the swing back behind an object, and Alt for the tumble
// camera.
#include <gtest/gtest.h>

#include <cmath>

#include "core/ModuleQrnConfig.h"
#include "scene/CamCtlTools.h"
#include "scene/Camera.h"
#include "scene/CameraRegistry.h"
#include "tests/scene/CameraTestSupport.h"

namespace {

constexpr int kShift = 0x2A, kCtrl = 0x1D, kAlt = 0x38, kW = 0x11, kRight = 0xCD;

class CamCtlToolsTest : public testing::Test {
 protected:
  void SetUp() override {
    m_fSens = g_EngineSettings.m_fClMouseSens;
    g_EngineSettings.m_fClMouseSens = 1.0f;
    CameraClearAll();
    m_pCamera = new Camera_c("tool");
    ASSERT_TRUE(CameraAdd(m_pCamera));
    ASSERT_TRUE(CameraSwitchTo("tool", 0.0));
  }
  void TearDown() override {
    CameraClearAll();
    g_EngineSettings.m_fClMouseSens = m_fSens;
  }
  template <typename T>
  T* Use(T* controller) {
    m_pCamera->SetController(controller);
    return controller;
  }
  float m_fSens = 1.0f;
  Camera_c* m_pCamera = nullptr;
  test::CameraPipeInput m_Input;
};

TEST_F(CamCtlToolsTest, TheFreeCameraFliesForwardWithBothFlyingButtons) {
  auto* free = Use(new CamCtl_FreeCamera_c());
  m_Input.Frame(0, 0, 0, 2 | 4);
  free->Update(0.5);
  EXPECT_FLOAT_EQ(free->m_vPos.z, 0.5f);  // speed 1 along +z
  m_Input.Frame(0, 0, 0, 4);
  free->Update(0.5);
  EXPECT_FLOAT_EQ(free->m_vPos.z, 0.0f);
  m_Input.Frame(10.0f, 0, 0, 1);  // the left button turns
  free->Update(0.1);
  EXPECT_FLOAT_EQ(free->m_fYaw, 1.0f);
  // The camera follows over 0.1 s.
  EXPECT_DOUBLE_EQ(m_pCamera->m_Eye.m_dTimeLeft, static_cast<double>(0.1f));
}

TEST_F(CamCtlToolsTest, UtilityKeysTakeShiftOverCtrlAndAltSlowsOnlyTurning) {
  struct Case {
    std::initializer_list<int> keys;
    float z, yaw;
  } cases[] = {
      {{kW}, 1.0f, 0.0f},       {{kW, kShift, kCtrl}, 4.0f, 0.0f}, {{kW, kCtrl}, 0.1f, 0.0f},
      {{kW, kAlt}, 1.0f, 0.0f}, {{kRight, kAlt}, 0.0f, 0.15f},     {{kRight, kShift}, 0.0f, 4.0f},
  };
  for (const Case& c : cases) {
    auto* utility = Use(new CamCtl_Utility_c());
    m_Input.Frame(0, 0, 0, 0, c.keys);
    utility->Update(1.0);
    EXPECT_NEAR(utility->m_vPos.z, c.z, 1e-5f);
    EXPECT_NEAR(utility->m_fYaw, c.yaw, 1e-5f);
  }
  // Looking straight down, the flat forward has no length: the arrows move nothing.
  auto* utility = Use(new CamCtl_Utility_c());
  utility->m_fPitch = 1.5707964f;
  m_Input.Frame(0, 0, 0, 0, {0xC8});
  utility->Update(1.0);
  EXPECT_EQ(utility->m_vPos.x, 0.0f);
  EXPECT_EQ(utility->m_vPos.z, 0.0f);
  EXPECT_FALSE(std::isnan(utility->m_vPos.x));
}

TEST_F(CamCtlToolsTest, TheOrbitDistanceStaysAtLeastOne) {
  auto* orbit = Use(new CamCtl_LookAt_c(D3DXVECTOR4(0, 0, 0, 1), 3.0f));
  EXPECT_EQ(m_pCamera->GetZoom(), 3.0f);  // set with the camera
  m_Input.Frame(0, 0, 0, 2);
  m_Input.Frame(0, 100.0f, 0, 2);
  orbit->Update(0.1);
  EXPECT_EQ(orbit->m_fDistance, 1.0f);
  m_pCamera->SetPosition(D3DXVECTOR4(0, 0, -7, 1), 0.0);
  orbit->Activate();
  EXPECT_FLOAT_EQ(orbit->m_fDistance, 7.0f);
}

TEST_F(CamCtlToolsTest, ASwingAsideReturnsBehindTheObjectFiveSecondsLater) {
  auto* behind = Use(new CamCtl_LookAtObject_c());
  behind->m_fDistMin = 2.0f;
  behind->m_fDistMax = 10.0f;
  m_Input.Frame(0, 0, 0, 2);
  m_Input.Frame(0.4f, 0, 0, 2);  // 0.04 radians: too small
  behind->Update(0.1);
  EXPECT_EQ(behind->m_YawOffset.m_fValue, 0.0f);
  EXPECT_EQ(behind->m_dReturnTime, 0.0);
  m_Input.Frame(2.0f, 0, 0, 2);  // 0.2 radians
  behind->Update(0.1);
  EXPECT_FLOAT_EQ(behind->m_YawOffset.m_fValue, 0.2f);
  EXPECT_EQ(behind->m_dReturnTime, 5.0);
  m_Input.Frame(0, 0, 0, 0);
  for (int i = 0; i < 49; ++i) behind->Update(0.1);
  EXPECT_FLOAT_EQ(behind->m_YawOffset.m_fValue, 0.2f);
  behind->Update(0.11);  // the five seconds are over: back over half a second
  EXPECT_EQ(behind->m_dReturnTime, 0.0);
  EXPECT_FLOAT_EQ(behind->m_YawOffset.m_fRate, -0.4f);
  for (int i = 0; i < 5; ++i) behind->Update(0.1);
  EXPECT_NEAR(behind->m_YawOffset.m_fValue, 0.0f, 1e-6f);
  // The pitch stays between 11/12 of the fov and 60 degrees, the distance within its limits.
  EXPECT_FLOAT_EQ(behind->m_fPitch, m_pCamera->GetFov() * 11.0f / 12.0f);
  EXPECT_EQ(behind->m_fDistance, 2.0f);
}

TEST_F(CamCtlToolsTest, TheTumbleCameraNeedsAltAndTakesTheExactButtons) {
  auto* maya = Use(new CamCtl_Maya_c());
  m_Input.Frame(0, 0, 0, 1);
  m_Input.Frame(10.0f, 0, 0, 1);  // without Alt: nothing
  maya->Update(0.1);
  EXPECT_EQ(maya->m_fOrbitYaw, 0.0f);
  m_Input.Frame(10.0f, 0, 0, 1, {kAlt});  // tumble
  maya->Update(0.1);
  EXPECT_FLOAT_EQ(maya->m_fOrbitYaw, 0.5f);
  m_Input.Frame(10.0f, 0, 120.0f, 3, {kAlt});  // left and right: the wheel, slowed to 0.2
  maya->Update(0.1);
  EXPECT_FLOAT_EQ(maya->m_fOrbitYaw, 0.5f);
  EXPECT_FLOAT_EQ(maya->m_fDistance, 1.0f + 120.0f * 0.1f * 0.2f);
  // The eye stands back from the pivot by the distance.
  const D3DXVECTOR4& eye = m_pCamera->GetPosition();
  EXPECT_NEAR(std::sqrt(eye.x * eye.x + eye.y * eye.y + eye.z * eye.z), maya->m_fDistance, 1e-4f);
}

}  // namespace
