// DecalsGLTest.cpp -- decal batches drawn on the OpenGL device (Mesa, off-screen) and compared with
// a small reference image: a checker mark under the three blends, one of them in fog, and a glow
// batch drawn after the others (this device has no glow buffer, so it lands in the picture).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HXRender/rdraw.h"
#include "HXRender/rmode.h"
#include "HXRender/rmode_states.h"
#include "HXRender/rmode_texload.h"
#include "HXRender/rmode_textures.h"
#include "HXRender/rscreen.h"
#include "core/ConsoleCoreCommands.h"
#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "scene/Decals.h"
#include "scene/LandLighting.h"
#include "scene/SceneFrame.h"
#include "tests/HXRender/RenderTestSupport.h"
#include "tests/TestSupport.h"

namespace {

constexpr int kEdge = 64;

FogParams_t* Fog(FogParams_t* out) {
  *out = FogParams_t{1, 0xFF2040C0u, 0.0f, 80.0f, 0.0f, 50.0f};
  return out;
}

class DecalsGL : public test::RenderGLDrawTest {
 protected:
  void SetUp() override {
    FileSystemClear();
    RenderTextureInfoClear();
    m_sMedia = test::ScratchDir() + "/decalsgl";
    ASSERT_NO_FATAL_FAILURE(
        test::WritePicture(m_sMedia + "/mark.tga", TEXPATTERN_CHECKER, 0xFFF0E0D0u, 0x80302010u));
    ASSERT_TRUE(test::WriteFile(
        m_sMedia + "/decals.vfx",
        "decal {\n name = \"alpha\"\n texture = \"mark.tga\"\n}\n"
        "decal {\n name = \"add\"\n texture = \"mark.tga\"\n blend = 1\n color = { 1 0.5 0.25 }\n}\n"
        "decal {\n name = \"dark\"\n texture = \"mark.tga\"\n blend = 2\n}\n"
        "decal {\n name = \"glowing\"\n texture = \"mark.tga\"\n blend = 1\n glow = 1\n}\n"));
    ASSERT_TRUE(FileAddSearchPath(m_sMedia.c_str(), false, false));
    test::RenderGLDrawTest::SetUp();
    ConsoleRegisterCoreCommands();
    m_pClass = new SceneObjectClass_DecalBatch_c(9, &g_SceneObjectClasses);
    SceneDecalParse();
    ASSERT_EQ(DecalPresetCount(), 4);
  }
  void TearDown() override {
    g_pfnWorldFogQuery = nullptr;
    for (DecalBatch_c* batch : m_Batches) batch->Release();
    SceneDecalShutdown();
    delete m_pClass;
    test::RenderGLDrawTest::TearDown();
    FileSystemClear();
    RenderTextureInfoClear();
  }

  // A batch of one square decal of the side centred at (x, y) in the plane z = 0.5.
  DecalBatch_c* Square(const char* preset, float x, float y, float side, int alpha) {
    const float h = side / 2;
    const DecalVertex_t v[6] = {{{x - h, y - h, 0.5f, 1}, 0, 1, {}}, {{x + h, y - h, 0.5f, 1}, 1, 1, {}},
                                {{x + h, y + h, 0.5f, 1}, 1, 0, {}}, {{x - h, y - h, 0.5f, 1}, 0, 1, {}},
                                {{x + h, y + h, 0.5f, 1}, 1, 0, {}}, {{x - h, y + h, 0.5f, 1}, 0, 0, {}}};
    DecalBatch_c* batch = DecalBatchCreate(preset);
    EXPECT_GE(batch->AddDecal(v, 2, D3DXVECTOR4(x, y, 0.5f, 1), alpha, 1.0f), 0);
    m_Batches.push_back(batch);
    return batch;
  }

  std::string m_sMedia;
  SceneObjectClass_DecalBatch_c* m_pClass = nullptr;
  std::vector<DecalBatch_c*> m_Batches;
};

TEST_F(DecalsGL, ThreeBlendsFogAndGlow) {
  RenderSetRenderTarget(RenderDefaultColorBufferObject(), RenderDefaultZBufferObject());
  RenderClear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF808080u, 1.0f, 0);
  SceneCameraInfo_t view;
  D3DXMATRIX identity;
  D3DXMatrixIdentity(&identity);
  D3DXMATRIX projection;
  D3DXMatrixOrthoOffCenterLH(&projection, 0.0f, kEdge, 0.0f, kEdge, 0.0f, 1.0f);
  view.Set(0, projection, identity);
  std::vector<SceneObject_c*> objects = {Square("alpha", 16, 48, 24, 255), Square("add", 48, 48, 24, 255),
                                         Square("dark", 16, 16, 24, 255), Square("glowing", 48, 16, 24, 255)};
  m_pClass->DrawArray(1, &view, objects.data(), static_cast<int>(objects.size()));
  // The alpha-blended mark again, far from the eye, in the fog, over the glow batch.
  g_pfnWorldFogQuery = Fog;
  RenderSetRenderTarget(RenderDefaultColorBufferObject(), RenderDefaultZBufferObject());
  SceneObject_c* fogged[] = {Square("alpha", 52, 12, 12, 255)};
  m_pClass->DrawArray(1, &view, fogged, 1);
  RenderSetRenderTarget(RenderDefaultColorBufferObject(), RenderDefaultZBufferObject());
  EXPECT_TRUE(test::MatchesReferenceImage("scene/reference/decals_blends_fog_glow.ppm",
                                          test::ReadRenderTarget(RenderDefaultColorBufferObject()), kEdge));
}

}  // namespace
