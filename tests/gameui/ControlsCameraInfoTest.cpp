// ControlsCameraInfoTest.cpp -- the camera information the controls send to the game server: the
// view times the projection and the projection's height term, once for a view, again only when the
// view's position, direction or height term changes, and nothing without the player camera.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "HXWorld/WorldView.h"
#include "characters/PlayerCamera.h"
#include "gameui/ControlsInput.h"
#include "gameui/GameControls.h"
#include "net/GameNetClientStateMessages.h"
#include "scene/CameraRegistry.h"
#include "tests/net/handlers/ClientHandlersTestSupport.h"

namespace {
class ControlsCameraInfoTest : public ClientHandlersTest {
 protected:
  void SetUp() override {
    ClientHandlersTest::SetUp();
    // Another test's player camera may still stand.
    CameraClearAll();
    WorldViewReset();
    ControlsCameraInfoForget();
    Sent();
  }
  void TearDown() override {
    CameraClearAll();
    WorldViewReset();
    ControlsCameraInfoForget();
    ClientHandlersTest::TearDown();
  }
  // A view from the point looking along +z, and a projection of the height term.
  static void View(float x, float y, float z, float heightTerm, float turn = 0.0f) {
    D3DXMATRIX view;
    D3DXMatrixIdentity(&view);
    view.m[0][0] = view.m[2][2] = std::cos(turn);
    view.m[0][2] = -std::sin(turn);
    view.m[2][0] = std::sin(turn);
    D3DXMATRIX camera;
    D3DXMatrixIdentity(&camera);
    camera._41 = x, camera._42 = y, camera._43 = z;
    D3DXMATRIX inverse;
    D3DXMatrixInverse(&inverse, nullptr, &camera);
    D3DXMatrixMultiply(&view, &inverse, &view);
    WorldViewSetView(view);
    D3DXMATRIX projection;
    D3DXMatrixIdentity(&projection);
    projection.m[1][1] = heightTerm;
    projection.m[2][3] = 1.0f;
    WorldViewSetProjection(projection);
  }
  static NetMsgCameraInfo_t Expected() {
    NetMsgCameraInfo_t info = {};
    info.m_uId = NET_MSG_CAMERA_INFO;
    info.m_iValueCount = kNetMsgCameraValues;
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) {
        float sum = 0.0f;
        for (int k = 0; k < 4; ++k) sum += g_mWorldView.m[r][k] * g_mWorldProjection.m[k][c];
        info.m_afValues[r * 4 + c] = sum;
      }
    info.m_fLast = g_mWorldProjection.m[1][1];
    return info;
  }
};

TEST_F(ControlsCameraInfoTest, WithoutThePlayerCameraNothingIsSent) {
  View(1.0f, 2.0f, 3.0f, 1.5f);
  ControlsCameraInfoUpdate();
  EXPECT_TRUE(Sent().empty());
}

TEST_F(ControlsCameraInfoTest, AViewIsSentOnceAndAgainOnlyWhenItChanges) {
  EnsurePlayerCamera();
  View(1.0f, 2.0f, 3.0f, 1.5f);
  ControlsCameraInfoUpdate();
  EXPECT_EQ(Sent(), (std::vector<Bytes>{Packed(Expected())}));
  ControlsCameraInfoUpdate();
  EXPECT_TRUE(Sent().empty()) << "the same view is not sent twice";

  const struct {
    const char* m_pWhat;
    float m_fX, m_fY, m_fZ, m_fHeightTerm, m_fTurn;
    bool m_bSent;
  } cases[] = {
      {"the same view", 1.0f, 2.0f, 3.0f, 1.5f, 0.0f, false},
      {"a moved position", 1.0f, 2.0f, 4.0f, 1.5f, 0.0f, true},
      {"a turned direction", 1.0f, 2.0f, 4.0f, 1.5f, 0.5f, true},
      {"another height term", 1.0f, 2.0f, 4.0f, 1.2f, 0.5f, true},
      {"that view again", 1.0f, 2.0f, 4.0f, 1.2f, 0.5f, false},
  };
  for (const auto& c : cases) {
    View(c.m_fX, c.m_fY, c.m_fZ, c.m_fHeightTerm, c.m_fTurn);
    ControlsCameraInfoUpdate();
    if (c.m_bSent)
      EXPECT_EQ(Sent(), (std::vector<Bytes>{Packed(Expected())})) << c.m_pWhat;
    else
      EXPECT_TRUE(Sent().empty()) << c.m_pWhat;
  }
  // The controls' reset (the key bindings loaded again) sends the view anew.
  ControlsReset(true);
  ControlsCameraInfoUpdate();
  EXPECT_EQ(Sent(), (std::vector<Bytes>{Packed(Expected())}));
}
}  // namespace
