// LandscapeGLTest.cpp -- the landscape kinds on the OpenGL device: a small terrain patch with a hill
// draws itself into the shadow map with the landscapeshadow shaders, then with the landscape
// shaders blends two layers across the patch, lit by the sun, fogged, and shadowed behind the hill;
// once with the registers and stages set by hand, once through the two kinds' materials.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "HXRender/FXGlobals.h"
#include "HXRender/FXMaterialKinds.h"
#include "HXRender/rmode.h"
#include "HXRender/rmode_states.h"
#include "HXRender/rmode_textures.h"
#include "shadervariants/Shaders/fxv_landscape.h"
#include "shadervariants/Shaders/fxv_landscapeshadow.h"
#include "tests/shadervariants/VariantDeviceSupport.h"

namespace {

// The terrain vertex of vertex format 12: cell x, height in sixteenths, cell z; the ground normal
// packed into 0..1; the weights of layers 0-2 and 3-5 as colours (x in red).
struct TerrainVertex_t {
  int16_t x, height, z, w;
  uint32_t normal;
  uint32_t weights0;
  uint32_t weights1;
};

uint32_t Color(float r, float g, float b) {
  auto byte = [](float v) {
    return static_cast<uint32_t>(std::lround(std::fmin(std::fmax(v, 0.0f), 1.0f) * 255.0f));
  };
  return 0xFF000000u | byte(r) << 16 | byte(g) << 8 | byte(b);
}

constexpr int kCells = 8;

float HillHeight(float x, float z) {
  const float r2 = (x - 3.5f) * (x - 3.5f) + (z - 4.0f) * (z - 4.0f);
  return r2 < 6.25f ? 2.4f * (1.0f - r2 / 6.25f) : 0.0f;
}

struct Patch_t {
  std::vector<TerrainVertex_t> vertices;
  std::vector<uint16_t> indices;
};

// A 9 x 9 vertex patch; layer 0 on the left fades into layer 1 on the right.
Patch_t MakePatch() {
  Patch_t patch;
  for (int z = 0; z <= kCells; ++z) {
    for (int x = 0; x <= kCells; ++x) {
      const float dx =
          HillHeight(x + 0.5f, static_cast<float>(z)) - HillHeight(x - 0.5f, static_cast<float>(z));
      const float dz =
          HillHeight(static_cast<float>(x), z + 0.5f) - HillHeight(static_cast<float>(x), z - 0.5f);
      D3DXVECTOR3 n(-dx, 1.0f, -dz);
      D3DXVec3Normalize(&n, &n);
      const float t = static_cast<float>(x) / kCells;
      TerrainVertex_t v;
      v.x = static_cast<int16_t>(x);
      v.z = static_cast<int16_t>(z);
      v.height =
          static_cast<int16_t>(std::lround(HillHeight(static_cast<float>(x), static_cast<float>(z)) * 16.0f));
      v.w = 1;
      v.normal = Color(0.5f + 0.5f * n.x, 0.5f + 0.5f * n.y, 0.5f + 0.5f * n.z);
      v.weights0 = Color(1.0f - t, t, 0.0f);
      v.weights1 = Color(0.0f, 0.0f, 0.0f);
      patch.vertices.push_back(v);
    }
  }
  for (int z = 0; z < kCells; ++z) {
    for (int x = 0; x < kCells; ++x) {
      const uint16_t a = static_cast<uint16_t>(z * (kCells + 1) + x), b = a + 1, c = a + kCells + 1,
                     d = c + 1;
      for (uint16_t i : {a, c, b, b, c, d}) patch.indices.push_back(i);
    }
  }
  return patch;
}

void Draw(const Patch_t& patch) { test::DrawTriangles(12, patch.vertices, patch.indices); }

class LandscapeGLTest : public test::VariantGLTest {
 protected:
  // Draws the patch and compares it with its reference. By hand: the plans' shaders from tables of
  // the test's own, the kinds' registers and stages set one by one. Through the kinds: their
  // materials apply each pass from the kinds' tables, with the same values as parameters.
  void DrawPatch(bool throughKinds);
};

TEST_F(LandscapeGLTest, PatchWithTwoBlendedLayersAndAShadow) { DrawPatch(false); }

TEST_F(LandscapeGLTest, PatchDrawnThroughTheLandscapeKinds) { DrawPatch(true); }

void LandscapeGLTest::DrawPatch(bool throughKinds) {
  StartOnPath(2);
  test::VariantTables_t land(g_FXVariants_Landscape), landShadow(g_FXVariants_LandscapeShadow);
  land.Build();
  landShadow.Build();
  const Patch_t patch = MakePatch();
  FXApplyParams_t params = {};
  params.m_iAlpha = 255;

  // The sun travels down towards +x; the shadow map looks along it over the patch.
  D3DXVECTOR3 sun(1.0f, -0.55f, 0.25f);
  D3DXVec3Normalize(&sun, &sun);
  const D3DXVECTOR3 centre(4.0f, 0.0f, 4.0f);
  const D3DXVECTOR3 lightEye = centre - sun * 20.0f;
  const D3DXVECTOR3 up(0.0f, 1.0f, 0.0f);
  D3DXMATRIX lightView, lightProjection, lightViewProjection;
  D3DXMatrixLookAtLH(&lightView, &lightEye, &centre, &up);
  D3DXMatrixOrthoLH(&lightProjection, 14.0f, 14.0f, 1.0f, 40.0f);
  D3DXMatrixMultiply(&lightViewProjection, &lightView, &lightProjection);
  // The shadow depth plane: the distance along the sun from its eye, in fortieths.
  const float plane[4] = {sun.x / 40.0f, sun.y / 40.0f, sun.z / 40.0f,
                          -(sun.x * lightEye.x + sun.y * lightEye.y + sun.z * lightEye.z) / 40.0f};

  RenderTarget_c* shadowMap = RenderCreateRenderTarget(64, 64, D3DFMT_R32F, false, false);
  RenderTarget_c* shadowDepth = RenderCreateRenderTarget(64, 64, D3DFMT_D24S8, true, false);
  RenderTexture_c* soil = test::CheckTexture(Color(0.55f, 0.4f, 0.25f), Color(0.45f, 0.3f, 0.2f), 4);
  RenderTexture_c* grass = test::CheckTexture(Color(0.3f, 0.65f, 0.25f), Color(0.2f, 0.5f, 0.2f), 2);
  RenderTarget_c* screen = RenderGetDefaultColorBuffer();
  RenderTarget_c* screenDepth = RenderGetDefaultZBuffer();

  // The materials as the terrain renderer sets them: the sun's and the ambient colours from the
  // light, the two layers' transforms, the shadow strength; the layers point-filtered.
  const float sunColour[4] = {0.95f, 0.85f, 0.7f, 1.0f}, ambient[4] = {0.22f, 0.22f, 0.28f, 1.0f};
  const float direction[4] = {sun.x, sun.y, sun.z, 0.0f};
  FXSetLight(direction, sunColour, ambient, 1.0f);
  FXSetShadowMap(shadowMap, nullptr);
  FXMaterial_c* landMaterial = FXMaterialNew(12);
  FXMaterial_c* shadowMaterial = FXMaterialNew(13);
  landMaterial->SetFloat("fHeightScale", 16.0f);
  shadowMaterial->SetFloat("fHeightScale", 16.0f);
  const float tex0[4] = {0.25f, 0.25f, 0.0f, 0.0f}, tex1[4] = {0.5f, 0.5f, 0.0f, 0.0f};
  landMaterial->SetVector("vTex0", tex0);
  landMaterial->SetVector("vTex1", tex1);
  landMaterial->SetFloat("fShadowTransp", 0.75f);
  landMaterial->SetTexture("texLayer0", soil);
  landMaterial->SetTexture("texLayer1", grass);
  landMaterial->SetFlags(FX_FLAG_POINT_FILTER);
  // What the materials' render states change that the drawing here keeps.
  auto keepStates = [] {
    RenderSetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    RenderSetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
  };

  RenderBeginFrame();
  RenderBeginScene();
  RenderSetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  RenderSetRenderState(D3DRS_ZENABLE, TRUE);
  RenderSetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);

  // The shadow pass: the landscapeshadow shaders write the plane distance.
  RenderSetRenderTarget(shadowMap, shadowDepth);
  RenderSetViewport(nullptr);
  RenderClear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFFFFFFFF, 1.0f, 0);
  test::UploadMatrix(0, lightViewProjection);
  test::UploadVertex(14, plane[0], plane[1], plane[2], plane[3]);
  if (throughKinds) {
    ASSERT_TRUE(shadowMaterial->Apply(0, 0x1FFF, params));
    keepStates();
  } else {
    ASSERT_TRUE(landShadow.Bind(0, 0x1FFF)) << "every key selects the path's pair";
    test::UploadVertex(23, 0.0f, 1.0f, 2.0f, 1.0f / 16.0f);
  }
  Draw(patch);

  // The landscape pass on the screen.
  auto drawLandscape = [&](uint32_t key) {
    RenderSetRenderTarget(screen, screenDepth);
    RenderSetViewport(nullptr);
    RenderClear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF6080A0, 1.0f, 0);
    const D3DXVECTOR3 eye(4.0f, 7.5f, -4.5f), at(4.0f, 0.0f, 4.5f);
    D3DXMATRIX view, projection, viewProjection;
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    D3DXMatrixPerspectiveFovLH(&projection, 1.0f, 1.0f, 0.5f, 40.0f);
    D3DXMatrixMultiply(&viewProjection, &view, &projection);
    test::UploadMatrix(0, viewProjection);
    // c4-c7: the shadow map's texture coordinates, the plane distance (less a bias) and w.
    D3DXMATRIX t;
    D3DXMatrixTranspose(&t, &lightViewProjection);
    const float* column = &t.m[0][0];  // row i of the transpose: the clip coordinate i
    const float bias = 0.008f;
    float shadow[16];
    for (int i = 0; i < 4; ++i) {
      shadow[i] = 0.5f * column[i] + 0.5f * column[12 + i];
      shadow[4 + i] = -0.5f * column[4 + i] + 0.5f * column[12 + i];
      shadow[8 + i] = plane[i] - (i == 3 ? bias : 0.0f);
      shadow[12 + i] = column[12 + i];
    }
    RenderSetVertexShaderConstants(4, shadow, 4);
    test::UploadVertex(9, sun.x, sun.y, sun.z, 0.5f);
    test::UploadVertex(11, eye.x, eye.y, eye.z, 1.0f / 2048.0f);
    test::UploadVertex(12, -1.0f / 300.0f, 1.25f, 0.0f, 0.0f);  // squared-distance fog
    test::UploadVertex(13, -1.0f / 900.0f, 1.0f, 1.0f, 1.0f);
    if (throughKinds) {
      ASSERT_TRUE(landMaterial->Apply(0, key, params));
      keepStates();
    } else {
      // The kind's registers of path 2, pass 0.
      const float zero[4] = {0.0f, 0.0f, 0.0f, 0.0f};
      for (int r = 23; r <= 35; ++r) RenderSetVertexShaderConstants(r, zero, 1);
      test::UploadVertex(24, 0.5f, 0.5f, 0.0f, 0.0f);          // vTex1
      test::UploadVertex(25, 0.22f, 0.22f, 0.28f, 9.869605f);  // ambient, pi^2
      test::UploadVertex(27, 0.0f, 1.0f, 2.0f, 1.0f / 16.0f);  // K
      test::UploadVertex(28, 0.95f, 0.85f, 0.7f, 1.0f);        // sun colour
      test::UploadVertex(30, 0.25f, 0.25f, 0.0f, 0.0f);        // vTex0
      test::UploadPixel(0, 0.75f, 0.25f, 0.0f, 0.0f);          // fShadowTransp, 1 - it, clouds
      soil->Bind(0);
      grass->Bind(1);
      for (DWORD stage = 2; stage <= 6; ++stage) soil->Bind(stage);
      shadowMap->Bind(7);
      for (DWORD stage = 0; stage <= 7; ++stage) {
        RenderSetSamplerState(stage, D3DSAMP_ADDRESSU, stage == 7 ? D3DTADDRESS_CLAMP : D3DTADDRESS_WRAP);
        RenderSetSamplerState(stage, D3DSAMP_ADDRESSV, stage == 7 ? D3DTADDRESS_CLAMP : D3DTADDRESS_WRAP);
        RenderSetPointFilter(stage);
      }
    }
    RenderSetRenderState(D3DRS_FOGENABLE, TRUE);
    RenderSetRenderState(D3DRS_FOGCOLOR, 0xFF8090A0);
    RenderSetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_NONE);
    RenderSetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_NONE);
    if (!throughKinds) {
      ASSERT_TRUE(land.Bind(0, key));
    }
    Draw(patch);
    RenderSetRenderState(D3DRS_FOGENABLE, FALSE);
  };
  // Fog field 1, the shadow bit, no clouds, no omni lights, no geomorph.
  drawLandscape(1u << 6 | 1u << 11);
  const std::vector<uint32_t> pixels = test::ReadBackBuffer();
  test::ExpectReference("landscape_patch", pixels, test::kGLSize, test::kGLSize, 3);
  // Without the shadow bit the patch is the same but for the shadow, which only darkens.
  drawLandscape(1u << 6);
  const std::vector<uint32_t> unshadowed = test::ReadBackBuffer();
  RenderEndScene();
  int darker = 0;
  for (size_t i = 0; i < pixels.size(); ++i) {
    for (int shift = 0; shift <= 16; shift += 8) {
      EXPECT_LE(int(pixels[i] >> shift & 0xFF), int(unshadowed[i] >> shift & 0xFF) + 1) << "pixel " << i;
    }
    darker += (pixels[i] & 0xFF00) + 0x0800 < (unshadowed[i] & 0xFF00);
  }
  EXPECT_GT(darker, 60) << "the hill shadows the ground behind it";
  EXPECT_LT(darker, 1200);

  FXSetShadowMap(nullptr, nullptr);
  landMaterial->Release();
  shadowMaterial->Release();
  for (RenderObject_c* object :
       {static_cast<RenderObject_c*>(shadowMap), static_cast<RenderObject_c*>(shadowDepth),
        static_cast<RenderObject_c*>(soil), static_cast<RenderObject_c*>(grass),
        static_cast<RenderObject_c*>(screen), static_cast<RenderObject_c*>(screenDepth)})
    object->Release();
}

}  // namespace
