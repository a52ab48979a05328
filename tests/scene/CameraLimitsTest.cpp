// CameraLimitsTest.cpp -- the sphere and game limits on view matrices, and stored cameras read
// back with their controllers and limits.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "core/Serialize.h"
#include "core/Serializer.h"
#include "scene/CamCtlLookAtPlayer.h"
#include "scene/CamCtlTools.h"
#include "scene/Camera.h"
#include "scene/CameraLimits.h"
#include "tests/TestSupport.h"
#include "tools/CameraTracks.h"

namespace {

// Exercises limits that correct a view matrix in place, and then the reading of cameras that carry
// such limits from a stream. The limit tests build a view matrix, call Apply, and judge the result
// either by its translation row or by its inverse, which holds the eye in row 4 and the look
// direction in row 3. One test goes through Camera_c, whose ComputeViewMatrix runs the attached
// limits. The stream test writes the fixture file, reads it in the order it was written and checks
// controllers, running moves and limits.
D3DXMATRIX LookAt(D3DXVECTOR3 eye, D3DXVECTOR3 direction, D3DXVECTOR3 up = D3DXVECTOR3(0, 1, 0)) {
  D3DXMATRIX m;
  const D3DXVECTOR3 at(eye.x + direction.x, eye.y + direction.y, eye.z + direction.z);
  D3DXMatrixLookAtLH(&m, &eye, &at, &up);
  return m;
}

// The limit works on the length of the translation row, which for a rigid view matrix equals the
// eye's distance from the origin. A row of length 12 is scaled to 10 and one of length 2 to 5. A
// zero row has no direction to scale along and stays as it is, although it is below the minimum.
TEST(CameraLimitsTest, TheSphereKeepsTheRowWithinItsShell) {
  CameraLimits_Sphere_c sphere;
  sphere.m_fMinRadius = 5.0f;
  sphere.m_fMaxRadius = 10.0f;
  struct Case {
    D3DXVECTOR3 row;
    float length;  // after
    bool changed;
  } cases[] = {{{12, 0, 0}, 10, true}, {{0, 7, 0}, 7, false}, {{0, 0, 2}, 5, true}, {{0, 0, 0}, 0, false}};
  for (const Case& c : cases) {
    D3DXMATRIX m;
    D3DXMatrixTranslation(&m, c.row.x, c.row.y, c.row.z);
    const D3DXMATRIX before = m;
    sphere.Apply(&m);
    EXPECT_NEAR(std::sqrt(m._41 * m._41 + m._42 * m._42 + m._43 * m._43), c.length, 1e-5f);
    // Compared byte for byte: a row already inside the shell must leave the matrix untouched,
    // without even a rounding difference.
    EXPECT_EQ(std::memcmp(&m, &before, sizeof m) != 0, c.changed);
  }
}

// With the ground at 10 everywhere, the height limits of 4 and 20 above it allow eyes from 14 to
// 30.
float Ground(float, float) { return 10.0f; }

TEST(CameraLimitsTest, TheGameLimitPressesTheViewDownAndHoldsTheEyesHeight) {
  CameraLimits_Game_c game;
  game.m_fPitch = 0.5f;
  game.m_fMinHeight = 4.0f;
  game.m_fMaxHeight = 20.0f;
  game.m_pfnGround = Ground;
  // The pitch of 0.5 is a lower bound on how far the view looks down: a steeper view, such as the
  // 45 degrees of the second case, keeps its own. The third case needs another up vector, because
  // a look-at matrix is undefined when up and direction are parallel.
  struct Case {
    D3DXVECTOR3 eye, direction, up;
    float eyeY;   // after
    float pitch;  // of the look direction, downward
  } cases[] = {
      {{0, 20, 0}, {1, 0, 0}, {0, 1, 0}, 20.0f, 0.5f},         // horizontal: down to the pitch, same heading
      {{0, 12, 0}, {0, -1, 1}, {0, 1, 0}, 14.0f, 0.7853982f},  // 2 above the ground: lifted to 4, pitch kept
      {{0, 50, 0}, {0, -1, 0}, {0, 0, 1}, 30.0f, 1.5707964f},  // straight down: the direction stays
      {{0, 20, 0}, {0, 1, 1}, {0, 1, 0}, 20.0f, 0.5f},         // looking up: pressed down
  };
  for (const Case& c : cases) {
    D3DXMATRIX m = LookAt(c.eye, c.direction, c.up);
    game.Apply(&m);
    EXPECT_FALSE(std::isnan(m._11));
    D3DXMATRIX w;
    D3DXMatrixInverse(&w, nullptr, &m);
    EXPECT_NEAR(w._42, c.eyeY, 1e-4f);
    // Row 3 of the inverse is the unit look direction, so the arcsine of its negated y is the
    // downward angle.
    EXPECT_NEAR(std::asin(-w._32), c.pitch, 1e-4f);
    // A vertical direction has no heading to compare, so the straight-down case is left out.
    if (c.direction.x != 0.0f || c.direction.z != 0.0f) {
      EXPECT_NEAR(std::atan2(w._31, w._33), std::atan2(c.direction.x, c.direction.z), 1e-4f);
    }
  }
  // Without a ground function the height is not held.
  game.m_pfnGround = nullptr;
  // Over the ground at 10 this eye would be lifted from 1 to 14; here it must stay at 1.
  D3DXMATRIX m = LookAt({0, 1, 0}, {1, 0, 0});
  game.Apply(&m);
  D3DXMATRIX w;
  D3DXMatrixInverse(&w, nullptr, &m);
  EXPECT_NEAR(w._42, 1.0f, 1e-5f);
}

TEST(CameraLimitsTest, ACameraAppliesItsLimitsFromTheHead) {
  Camera_c camera("limited");
  camera.SetPosition(D3DXVECTOR4(0, 0, -30, 1), 0.0);
  auto* sphere = new CameraLimits_Sphere_c();
  sphere->m_fMinRadius = 0.0f;
  sphere->m_fMaxRadius = 10.0f;
  camera.AddLimits(sphere);
  D3DXMATRIX view;
  camera.ComputeViewMatrix(&view);
  // Unlimited, the row would hold 30, the eye's distance along the view axis; the sphere cuts it
  // to 10.
  EXPECT_NEAR(view._43, 10.0f, 1e-4f);
}

TEST(CameraStreamTest, StoredCamerasComeBackWithTheirControllersAndLimitsReversed) {
  // The fixture's registration comes before both the writing and the reading.
  CameraFixtureRegister();
  const std::string path = test::ScratchDir() + "/cameras.bin";
  ASSERT_TRUE(WriteCameraFixtures(path));
  FileSystemClear();
  ASSERT_TRUE(FileAddSearchPath(test::ScratchDir().c_str(), false, false));
  Readable_c in(FileOpen("cameras.bin"), kCameraStreamVersion);
  ASSERT_TRUE(in.Open());
  // The reads follow the order of the stream: the class registry, then the count, then the
  // cameras. Taking them in another order would misread all that follows.
  SerializerTransferRegistry(in, true);
  uint32_t count = 0;
  in.TransferValue(count);
  ASSERT_EQ(count, 8u);
  std::vector<Camera_c*> cameras;
  for (uint32_t i = 0; i < count; ++i) {
    Camera_c* camera = nullptr;
    EXPECT_TRUE(SerializerReadObject(in, camera));
    ASSERT_NE(camera, nullptr);
    cameras.push_back(camera);
  }
  EXPECT_FALSE(in.HasError());
  in.Close();
  // Both tables run parallel to the order in which the fixture wrote its cameras.
  const char* names[] = {"player", "free", "utility", "turntable", "lookat", "behind", "maya", "max"};
  const char* classes[] = {
      "CamCtl_LookAtPlayer_c", "CamCtl_FreeCamera_c",   "CamCtl_Utility_c", "CamCtl_Auto_Presentation_c",
      "CamCtl_LookAt_c",       "CamCtl_LookAtObject_c", "CamCtl_Maya_c",    "CamCtl_Max_c"};
  for (size_t i = 0; i < cameras.size(); ++i) {
    EXPECT_STREQ(cameras[i]->GetName(), names[i]);
    ASSERT_NE(cameras[i]->GetController(), nullptr);
    // The link from the controller back to its camera must point at the newly read object.
    EXPECT_EQ(cameras[i]->GetController()->GetCamera(), cameras[i]);
    EXPECT_STREQ(cameras[i]->GetController()->GetSerializer()->GetClassName(), classes[i]);
    EXPECT_FLOAT_EQ(cameras[i]->m_fNear, 0.5f);
    EXPECT_FLOAT_EQ(cameras[i]->m_fFar, 90.0f);
    EXPECT_FLOAT_EQ(cameras[i]->m_Direction.m_vTarget.y, -0.3f);
    // A move under way is stored with its target and remaining time, so it can go on after
    // loading.
    EXPECT_DOUBLE_EQ(cameras[i]->m_Fov.m_dTimeLeft, 0.25);
  }
  auto* player = static_cast<CamCtl_LookAtPlayer_c*>(cameras[0]->GetController());
  EXPECT_EQ(player->m_fDistMax, 20.0f);
  EXPECT_EQ(player->m_Target.m_vCurrent.z, 3.0f);
  // Written game limit first (the head), sphere second: read back the other way round.
  const CameraLimitsNode_t* node = cameras[0]->GetLimits();
  ASSERT_NE(node, nullptr);
  ASSERT_NE(node->m_pNext, nullptr);
  // The casts give null for a limit of another class, so they check the order of the list as well
  // as its contents.
  auto* sphere = dynamic_cast<CameraLimits_Sphere_c*>(node->m_pLimits);
  ASSERT_NE(sphere, nullptr);
  EXPECT_EQ(sphere->m_fMaxRadius, 10.0f);
  auto* game = dynamic_cast<CameraLimits_Game_c*>(node->m_pNext->m_pLimits);
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->m_pfnGround, &CameraFixtureGround);
  EXPECT_EQ(game->m_fPitch, 0.5f);
  // These cameras were never added to the registry, so the test has to delete them.
  for (Camera_c* camera : cameras) delete camera;
  FileSystemClear();
}

}  // namespace
