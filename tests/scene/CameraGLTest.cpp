// CameraGLTest.cpp -- a scene of three boxes on the OpenGL device (Mesa, off-screen) seen through
// the frame's camera record: halfway through a blend of two cameras, through an orthographic
// camera, and at a sample of a camera track. Each frame is compared with a small reference image.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HXRender/rdraw.h"
#include "HXRender/rmode.h"
#include "HXRender/rmode_buffers.h"
#include "HXRender/rmode_states.h"
#include "HXRender/rmode_textures.h"
#include "HXRender/rscreen.h"
#include "core/MatrixMath.h"
#include "platform/d3d9/D3D9Control.h"
#include "scene/Camera.h"
#include "scene/CameraRegistry.h"
#include "scene/CameraTrack.h"
#include "tests/HXRender/RenderTestSupport.h"
#include "tests/TestSupport.h"

namespace {

// Renders a fixed scene through a CameraView_t and holds the pixels against stored pictures.
// Cameras made by Add go into the registry, a switch picks them, and CameraComputeView turns the
// slots into the record that Draw loads as view and projection transforms. The track test goes
// round the registry and fills such a record itself. The registry is shared by the whole process,
// so it is emptied before and after a test. The cameras take an aspect of 1 to suit the square
// picture of this edge length.
constexpr int kEdge = 64;

class CameraGL : public test::RenderGLDrawTest {
 protected:
  void SetUp() override {
    test::RenderGLDrawTest::SetUp();
    CameraClearAll();
    // While the record is frozen, CameraComputeView hands out the frozen one, so a freeze left by
    // another test would replace the view under test.
    CameraFreezeReset();
  }
  void TearDown() override {
    CameraClearAll();
    test::RenderGLDrawTest::TearDown();
  }
  // The times of 0 make every value jump to its target, so later updates move the blend weights
  // and not the cameras themselves.
  static Camera_c* Add(const char* name, D3DXVECTOR4 eye, D3DXVECTOR4 direction) {
    auto* camera = new Camera_c(name);
    camera->SetPosition(eye, 0.0);
    camera->SetDirection(direction, 0.0);
    camera->SetFov(1.0f, 0.0);
    camera->SetClipPlanes(0.5f, 100.0f);
    camera->m_fAspect = 1.0f;
    EXPECT_TRUE(CameraAdd(camera));
    return camera;
  }
  // A box, each face its colour darkened by the face's own share, so edges show.
  static void Box(D3DXVECTOR3 lo, D3DXVECTOR3 hi, uint32_t rgb) {
    // Corners 0 to 3 lie at lo.z and 4 to 7 at hi.z, in the same order round the box; the face
    // table depends on this numbering.
    const D3DXVECTOR3 c[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z},
                              {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
    const int faces[6][4] = {{0, 1, 2, 3}, {5, 4, 7, 6}, {4, 0, 3, 7},
                             {1, 5, 6, 2}, {3, 2, 6, 7}, {4, 5, 1, 0}};
    // The shares run in the order of the face table: near, far, left, right, top, bottom. The red
    // 0xD0 (208) on the far face becomes 208 * 150 / 255 = 122.
    const int shade[6] = {255, 150, 200, 170, 230, 110};
    DrawPrimBegin(D3DPT_TRIANGLELIST);
    for (int f = 0; f < 6; ++f) {
      const uint8_t r = ((rgb >> 16) & 0xFF) * shade[f] / 255, g = ((rgb >> 8) & 0xFF) * shade[f] / 255,
                    b = (rgb & 0xFF) * shade[f] / 255;
      DrawColorARGB(0xFF, r, g, b);
      // Two triangles share the diagonal from the face's first corner to its third. Their winding
      // need not be uniform, because Draw turns culling off.
      for (int i : {0, 1, 2, 0, 2, 3}) DrawVertex3(c[faces[f][i]].x, c[faces[f][i]].y, c[faces[f][i]].z);
    }
    DrawPrimEnd();
  }
  // The three boxes through the record, read back.
  static std::vector<uint32_t> Draw(const CameraView_t& view) {
    RenderSetRenderTarget(RenderDefaultColorBufferObject(), RenderDefaultZBufferObject());
    RenderClear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF203040u, 1.0f, 0);
    DrawBegin();
    // The defaults come first, since the states set below must override them.
    DrawSetDefaults();
    DrawSetZFunc(D3DCMP_LESSEQUAL);
    DrawSetZWrite(true);
    DrawSetCullMode(D3DCULL_NONE);
    DrawSetBlendFunc(D3DBLEND_ONE, D3DBLEND_ZERO);
    DrawSetTransform(D3DTS_VIEW, &view.m_View);
    DrawSetTransform(D3DTS_PROJECTION, &view.m_Projection);
    Box({-1, 0, -1}, {1, 2, 1}, 0xD04030);
    Box({2, 0, 1}, {3, 3, 2}, 0x40C050);
    Box({-3, 0, 2}, {-2, 1, 4}, 0x4060E0);
    Box({-6, -0.2f, -6}, {6, 0, 6}, 0x909090);
    DrawEnd();
    return test::ReadRenderTarget(RenderDefaultColorBufferObject());
  }
  static void ExpectReference(const std::vector<uint32_t>& pixels, const char* name) {
    EXPECT_TRUE(test::MatchesReferenceImage(std::string("scene/reference/") + name, pixels, kEdge));
  }
};

TEST_F(CameraGL, HalfwayThroughABlend) {
  Add("front", {0, 3, -8, 1}, {0, -0.3f, 1, 1});
  Add("side", {8, 3, 0, 1}, {-1, -0.3f, 0, 1});
  ASSERT_TRUE(CameraSwitchTo("front", 0.0));
  ASSERT_TRUE(CameraSwitchTo("side", 0.5));
  // Ten steps of 0.025 s make 0.25 s, half of the 0.5 s blend, so both cameras weigh 0.5.
  for (int i = 0; i < 10; ++i) CamerasUpdate(0.025);
  const CameraView_t* view = CameraComputeView();
  ASSERT_NE(view, nullptr);
  ExpectReference(Draw(*view), "camera_blend_half.ppm");
}

TEST_F(CameraGL, Orthographic) {
  Camera_c* top = Add("top", {0, 10, -6, 1}, {0, -1, 0.6f, 1});
  top->m_bOrthographic = 1;
  // The zoom is the width of the orthographic view in world units; with an aspect of 1 the picture
  // covers 12 by 12.
  top->SetZoom(12.0f, 0.0);
  ASSERT_TRUE(CameraSwitchTo("top", 0.0));
  ExpectReference(Draw(*CameraComputeView()), "camera_orthographic.ppm");
}

TEST_F(CameraGL, ATrackSample) {
  // Two keys: from the left looking right, to behind looking forward; sampled a quarter of the way.
  std::string bytes;
  auto u32 = [&bytes](uint32_t v) { bytes.append(reinterpret_cast<const char*>(&v), 4); };
  u32(kCameraTrackVersion11);
  u32(4);
  u32(2);
  D3DXQUATERNION qa, qb;
  D3DXQuaternionRotationYawPitchRoll(&qa, 1.5707964f, 0.3f, 0.0f);
  D3DXQuaternionRotationYawPitchRoll(&qb, 0.0f, 0.3f, 0.0f);
  // A key is eight floats: the rotation quaternion, the position and the field of view. The array
  // is appended to the stream as raw bytes, so the order and size must match what the parser
  // reads.
  const float keys[2][8] = {{qa.x, qa.y, qa.z, qa.w, -8, 3, 0, 1.0f},
                            {qb.x, qb.y, qb.z, qb.w, 0, 3, -8, 0.8f}};
  bytes.append(reinterpret_cast<const char*>(keys), sizeof(keys));
  CameraTrackRecord_t* record =
      CameraTrackParse("flight.ct", reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  ASSERT_NE(record, nullptr);
  CameraTrack_c player;
  player.m_pTrack = record;
  player.m_fFps = 4.0f;
  player.m_bHasFov = 1;
  // At 4 frames a second, 0.0625 s is frame 0.25, a quarter of the way from the first key to the
  // second.
  player.m_dTime = 0.0625;
  CameraView_t view;
  ASSERT_TRUE(player.Sample(&view.m_Camera, &view.m_Projection));
  // Sample gives the camera's placement in the world, while Draw needs the opposite mapping, from
  // world to camera.
  MatrixInverse(&view.m_View, &view.m_Camera);
  ExpectReference(Draw(view), "camera_track_sample.ppm");
  // The test frees the record itself, so the player must let go of it first.
  player.m_pTrack = nullptr;
  CameraTrackRecordFree(record);
}

}  // namespace
