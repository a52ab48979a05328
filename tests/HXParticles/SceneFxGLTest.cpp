// SceneFxGLTest.cpp -- scene effects drawn on the OpenGL device (Mesa, off-screen) and compared
// with small reference images: an effect's light on a wall at two times of its envelopes, and an
// effect's billboard mesh turned to an oblique camera.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HXParticles/SfxLight.h"
#include "HXRender/FXGlobals.h"
#include "HXRender/rdraw.h"
#include "HXRender/rdrawqueue.h"
#include "HXRender/rmeshdraw.h"
#include "HXRender/rmode.h"
#include "HXRender/rmode_states.h"
#include "HXRender/rmode_textures.h"
#include "HXRender/rscreen.h"
#include "platform/d3d9/D3D9Control.h"
#include "scene/ModuleScene.h"
#include "scene/SceneFrame.h"
#include "scene/SceneObjectLights.h"
#include "tests/HXParticles/SceneFxTestSupport.h"
#include "tests/scene/MeshGLTestSupport.h"
#include "tests/TestSupport.h"

namespace {

constexpr int kEdge = 64;
// Rasterisation and interpolation may differ a little between GL drivers: 4 of 255 per channel.
constexpr int kTolerance = 4;

// Keeps an effect alive to look at it.
struct Held {
  explicit Held(SceneFx_c* fx) : m_pFx(fx) {
    if (fx) fx->AddRef();
  }
  ~Held() {
    if (m_pFx) m_pFx->Release();
  }
  SceneFx_c* operator->() const { return m_pFx; }
  SceneFx_c* m_pFx;
};

class SceneFxGL : public fxtest::SceneFxTest {
 protected:
  void SetUp() override {
    fxtest::SceneFxTest::SetUp();
    DrawInit();
    ScreenInit();
    ScreenBeginFrame();
    // A square plate of side 2 standing on y = 0 across the x axis, facing -z.
    WriteMesh("plate.msh",
              MeshFilesBox(D3DXVECTOR3(0, 1, 0), D3DXVECTOR3(1, 1, 0.02f), "plate", "checker.tga"));
    // A dim sun straight into the plate, so the effect light shows.
    const float sun[4] = {0.0f, 0.0f, 1.0f, 0.0f};
    const float light[3] = {0.15f, 0.15f, 0.15f};
    const float ambient[3] = {0.1f, 0.1f, 0.1f};
    FXSetLight(sun, light, ambient, 0.0f);
    // The lit and light class masks of the classes the fixture made, as the scene module's start
    // takes them, so that the world links the effect's light to the meshes it reaches.
    GetModuleScene()->AfterAllStarted();
  }
  void TearDown() override {
    GetModuleScene()->m_uLitClassMask = GetModuleScene()->m_uLightClassMask = 0;
    ScreenEndFrame();
    ScreenSetBuffers(0);
    ScreenShutdown();
    DrawShutdown();
    fxtest::SceneFxTest::TearDown();
    D3D9SetBackend(D3D9_BACKEND_NULL);
  }
  // The device is the OpenGL one of the edge, chosen before the fixture starts the render layer.
  void FillMedia() override {
    fxtest::SceneFxTest::FillMedia();
    D3D9SetBackend(D3D9_BACKEND_GL);
    RenderSetPresetMode({kEdge, kEdge, 1});
  }

  // A camera at the eye looking at the point, orthographic over the width; its view and
  // projection go to the meshes' shaders.
  static SceneCameraInfo_t Camera(const D3DXVECTOR3& eye, const D3DXVECTOR3& at, float width) {
    D3DXMATRIX view, projection, viewProjection;
    const D3DXVECTOR3 up(0, 1, 0);
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    D3DXMatrixOrthoLH(&projection, width, width, 0.1f, 20.0f);
    D3DXMatrixMultiply(&viewProjection, &view, &projection);
    FXSetViewProjMatrix(viewProjection);
    FXSetCameraPosition(eye.x, eye.y, eye.z);
    SceneCameraInfo_t camera;
    camera.Set(0, projection, view);
    return camera;
  }
  static void ExpectReference(const char* name) {
    EXPECT_TRUE(test::MatchesReferenceImage(std::string("HXParticles/reference/") + name,
                                            test::ReadRenderTarget(RenderDefaultColorBufferObject()), kEdge,
                                            kTolerance));
  }
};

// An orange light half a unit in front of the plate: at 0.5 s its range (3) and brightness (1) are
// at their peaks; at 2 s both have decayed to their sustain levels (1.5 and 0.5), so the lit spot is
// smaller and darker.
TEST_F(SceneFxGL, EffectLightOnAMeshAtTwoEnvelopeTimes) {
  Describe(
      "fx_new glow\nfx_light_color 1 0.6 0.2 0 0 0\nfx_light_range 3 1.5 0.5 0.5 4 1\n"
      "fx_light_brightness 1 0.5 0.5 0.5 4 1");
  SceneAnimMesh_c* plate = SceneAnimMeshCreate("plate.msh", 0, g_SceneObjectClasses.GetClass("mesh"));
  ASSERT_NE(plate, nullptr);
  D3DXMATRIX at;
  plate->SetTransform(*D3DXMatrixTranslation(&at, 10, 0, 10));
  m_pWorld->AddObject(plate);
  Held fx(SceneFxNew("glow", D3DXVECTOR4(9.6f, 1.4f, 9.5f, 1), 0.0, nullptr, 0));
  ASSERT_NE(fx.m_pFx, nullptr);
  Camera(D3DXVECTOR3(10, 1, 4), D3DXVECTOR3(10, 1, 10), 2.4f);

  fx->Update(0.5);
  ASSERT_NE(fx->GetFxLight(), nullptr);
  EXPECT_FLOAT_EQ(fx->GetFxLight()->GetRange(), 3.0f);
  SceneObjectApplyLights(plate);
  test::DrawMeshInstances({plate->GetInstance()});
  ExpectReference("scenefx_light_peak.ppm");

  fx->Update(1.5);
  ASSERT_NE(fx->GetFxLight(), nullptr);
  EXPECT_FLOAT_EQ(fx->GetFxLight()->GetRange(), 1.5f);
  SceneObjectApplyLights(plate);
  test::DrawMeshInstances({plate->GetInstance()});
  ExpectReference("scenefx_light_sustain.ppm");
}

// The plate as an effect's billboard mesh seen from above and to the side: the effects' class turns
// it to face the camera, so it shows as a whole square (at the half scale of its envelope).
TEST_F(SceneFxGL, BillboardMeshFacesAnObliqueCamera) {
  Describe("fx_new card\nfx_animmesh \"plate.msh\" \"\" 0\nfx_billboard\nfx_anim_scale 0.5 0.5 0 0 100 0");
  Held fx(SceneFxNew("card", D3DXVECTOR4(10, 1, 10, 1), 0.0, nullptr, 0));
  ASSERT_NE(fx.m_pFx, nullptr);
  fx->Update(0.1);
  SceneAnimMesh_c* mesh = fx->GetMesh();
  ASSERT_NE(mesh, nullptr);
  // The plate stands 1 unit above its origin: the camera looks at its middle at half scale.
  SceneCameraInfo_t camera = Camera(D3DXVECTOR3(14, 5, 6), D3DXVECTOR3(10, 1.5f, 10), 2.4f);
  SceneObject_c* effects[] = {fx.m_pFx};
  g_SceneObjectClasses.GetClass("hx_scenefx")->DrawArray(1, &camera, effects, 1);
  test::DrawMeshInstances({mesh->GetInstance()});
  ExpectReference("scenefx_billboard.ppm");
}

}  // namespace
