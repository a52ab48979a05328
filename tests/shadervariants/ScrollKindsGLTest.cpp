// ScrollKindsGLTest.cpp -- the scrolling kinds and the freeze shell drawn through the material
// system on the OpenGL device: a scrolling texture at two times, whose colour moves while its
// alpha holes stay; height fog alone; the alpha map and the composite's layers; a freeze shell
// pushed out along the normals of a bent quad.
#include <gtest/gtest.h>

#include <vector>

#include "HXRender/FXGlobals.h"
#include "HXRender/FXMaterial.h"
#include "HXRender/FXMaterialKinds.h"
#include "HXRender/FXStartup.h"
#include "HXRender/FogParams.h"
#include "HXRender/rmode.h"
#include "HXRender/rmode_states.h"
#include "HXRender/rmode_textures.h"
#include "tests/shadervariants/VariantDeviceSupport.h"
#include "tests/shadervariants/VariantMeshSupport.h"

namespace {

constexpr uint32_t kBackground = 0xFF203040;

// A 16 x 16 texture of vertical stripes four texels wide in red, green, blue and yellow, whose
// alpha is `alpha` in checks of eight texels (the other checks opaque).
RenderTexture_c* StripeTexture(uint32_t alpha) {
  const uint32_t stripes[4] = {0xE02020, 0x20C020, 0x2040E0, 0xE0E020};
  std::vector<uint32_t> pixels(16 * 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      pixels[y * 16 + x] = stripes[x / 4] | (((x / 8 + y / 8) & 1) ? alpha : 0xFFu) << 24;
  return RenderCreateTexture(16, 16, D3DFMT_A8R8G8B8, pixels.data(), D3DPOOL_MANAGED, 3, 1);
}

class ScrollKindsGLTest : public test::VariantGLTest {
 protected:
  // The path, the camera, no fog and no shadow map.
  void StartUnfogged(int path) {
    StartOnPath(path);
    test::Camera();
    FXSetFog(nullptr);
    FXEnableShadowMap(0);
  }
  // One skinned quad facing the camera drawn with the material and key bits; the frame read back.
  static std::vector<uint32_t> Draw(FXMaterial_c* material, uint32_t key, const test::Mesh_t& mesh,
                                    const std::vector<D3DXMATRIX>& bones, uint32_t alpha = 255) {
    RenderBeginFrame();
    RenderBeginScene();
    RenderClear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBackground, 1.0f, 0);
    FXSetGlobalConstants();
    FXBeginDraw(false);
    test::ObjectConstants(false);
    FXApplyParams_t params = test::White();
    params.m_iAlpha = alpha;
    EXPECT_TRUE(material->Apply(0, key, params));
    EXPECT_EQ(g_iFXBoneRegister, 48);
    EXPECT_EQ(g_iFXOmniRegister, -1) << "the kind takes no point lights";
    test::UploadBones(bones);
    test::DrawMesh(mesh);
    RenderEndScene();
    return test::ReadBackBuffer();
  }
  static std::vector<D3DXMATRIX> OneBone() {
    std::vector<D3DXMATRIX> bones(1);
    D3DXMatrixIdentity(&bones[0]);
    return bones;
  }
};

int Channel(uint32_t p, int shift) { return static_cast<int>(p >> shift & 0xFF); }

TEST_F(ScrollKindsGLTest, ScrollingTextureAtTwoTimesMovesItsColourAndKeepsItsAlpha) {
  StartUnfogged(0);
  FXMaterial_c* material = FXMaterialNew(14);
  ASSERT_NE(material, nullptr);
  auto* scroll = static_cast<FXMaterial_Scroll_c*>(material);
  RenderTexture_c* stripes = StripeTexture(0x00);
  material->SetTexture("texDiffuse", stripes);
  const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  material->SetColor("cDiffuse", white);
  // Point sampling and blending by the output alpha: the holes of alpha 0 show the background.
  material->SetFlags(material->GetFlags() | FX_FLAG_TWO_SIDED | FX_FLAG_TEXGEN_ANIM | FX_FLAG_POINT_FILTER);
  material->m_iBlend = 3;
  // A quarter of the texture a second.
  scroll->tgDiffuse.m_fSpeedU = 0.25f;
  const test::Mesh_t quad = test::Grid(4, -1.0f, 1.0f, -0.9f, 0.9f, 0.0f, 1);
  const std::vector<D3DXMATRIX> bones = OneBone();
  const uint32_t key = 1 | (FXGetGlobalKeyWord() & 0xC0u);

  material->Update(0.5f);  // the rows of time 0, then the time moves on to 0.5 s
  const std::vector<uint32_t> early = Draw(material, key, quad, bones);
  material->Update(0.5f);  // the rows of 0.5 s: an eighth of the texture, half a stripe
  const std::vector<uint32_t> late = Draw(material, key, quad, bones);
  test::ExpectReference("scroll_t0", early, test::kGLSize, test::kGLSize, 3);
  test::ExpectReference("scroll_t1", late, test::kGLSize, test::kGLSize, 3);

  // The holes of the alpha map stay where they were; the colour between them moved.
  int holes = 0, moved = 0;
  for (size_t i = 0; i < early.size(); ++i) {
    const bool hole = early[i] == kBackground;
    EXPECT_EQ(hole, late[i] == kBackground) << "pixel " << i;
    holes += hole;
    moved += !hole && early[i] != late[i];
  }
  EXPECT_GT(holes, 400);
  EXPECT_GT(moved, 250);

  // A scale of 2 repeats the colour twice as often; the alpha holes do not change.
  material->SetFloat("fTexScale", 2.0f);
  const std::vector<uint32_t> dense = Draw(material, key, quad, bones);
  int changed = 0;
  for (size_t i = 0; i < early.size(); ++i) {
    EXPECT_EQ(dense[i] == kBackground, late[i] == kBackground);
    changed += dense[i] != late[i];
  }
  EXPECT_GT(changed, 250);

  // Opacity 0 in the draw item: alpha 0 everywhere, whatever the texture holds.
  const std::vector<uint32_t> none = Draw(material, key, quad, bones, 0);
  for (uint32_t p : none) EXPECT_EQ(p, kBackground);

  material->Release();
  stripes->Release();
}

TEST_F(ScrollKindsGLTest, HeightFogAloneFogsAFloorEvenlyAtEveryDistance) {
  StartUnfogged(0);
  // Fog mode 4 is fog field 0: below the plane y = 0 the height term (f - 1) / e^2 h^2 + 1.
  FogParams_t fog;
  FogParamsReset(&fog);
  fog.m_uMode = 4;
  fog.m_uColour = 0xFFFF0000;
  fog.m_fStart = 0.0f;
  fog.m_fEnd = 1.0f;
  fog.m_fEndFactor = 0.0f;
  FXSetFog(&fog);
  ASSERT_EQ(FXGetGlobalKeyWord() & 0xC0u, 0u);
  FXMaterial_c* material = FXMaterialNew(14);
  ASSERT_NE(material, nullptr);
  RenderTexture_c* white = test::CheckTexture(0xFFFFFFFF, 0xFFFFFFFF, 4);
  material->SetTexture("texDiffuse", white);
  const float one[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  material->SetColor("cDiffuse", one);
  material->SetFlags(material->GetFlags() | FX_FLAG_TWO_SIDED);
  // The grid turned flat: its y becomes the depth, its z the height, a floor at y = -0.5 from
  // just before the camera to far behind the origin.
  std::vector<D3DXMATRIX> bones(1);
  D3DXMatrixRotationX(&bones[0], 1.5707964f);
  const test::Mesh_t floor = test::Grid(4, -3.0f, 3.0f, -2.0f, 12.0f, 0.5f, 1);
  // h = 0.5: a fog factor of 0.75 everywhere on the floor, however far.
  const std::vector<uint32_t> pixels = Draw(material, 1, floor, bones);
  int fogged = 0;
  for (uint32_t p : pixels) {
    if (p == kBackground) continue;
    ++fogged;
    EXPECT_EQ(Channel(p, 16), 255);
    EXPECT_NEAR(Channel(p, 8), 191, 2);
    EXPECT_NEAR(Channel(p, 0), 191, 2);
  }
  EXPECT_GT(fogged, 800);

  // At the plane's height and above (h = 0) the fog is max(c12.y, c12.z) = 1: no fog.
  const test::Mesh_t above = test::Grid(4, -3.0f, 3.0f, -2.0f, 12.0f, -0.1f, 1);
  int clear = 0;
  for (uint32_t p : Draw(material, 1, above, bones)) {
    EXPECT_TRUE(p == kBackground || p == 0xFFFFFFFFu) << p;
    clear += p == 0xFFFFFFFFu;
  }
  EXPECT_GT(clear, 100);

  FXSetFog(nullptr);
  material->Release();
  white->Release();
}

TEST_F(ScrollKindsGLTest, ScrollMaskTakesItsAlphaFromTheBlueOfTheAlphaMap) {
  StartUnfogged(1);
  FXMaterial_c* material = FXMaterialNew(16);
  ASSERT_NE(material, nullptr);
  // The diffuse map opaque; the alpha map's alpha is 0 but its blue is 255 in half the checks.
  RenderTexture_c* diffuse = test::CheckTexture(0xFFC08040, 0xFFC08040, 4);
  RenderTexture_c* mask = test::CheckTexture(0x000000FF, 0x00FFFF00, 8);
  material->SetTexture("texDiffuse", diffuse);
  material->SetTexture("texAlpha", mask);
  const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  material->SetColor("cDiffuse", white);
  // Point sampling and blending by the output alpha: it shows as diffuse or background.
  material->SetFlags(material->GetFlags() | FX_FLAG_TWO_SIDED | FX_FLAG_POINT_FILTER);
  material->m_iBlend = 3;
  const test::Mesh_t quad = test::Grid(4, -1.0f, 1.0f, -0.9f, 0.9f, 0.0f, 1);
  const std::vector<D3DXMATRIX> bones = OneBone();
  const std::vector<uint32_t> pixels = Draw(material, 1, quad, bones);
  int shown = 0, hidden = 0;
  for (uint32_t p : pixels) {
    if (p == kBackground) {
      ++hidden;
    } else {
      ++shown;
      EXPECT_NEAR(Channel(p, 16), 0xC0, 2);
      EXPECT_NEAR(Channel(p, 8), 0x80, 2);
      EXPECT_NEAR(Channel(p, 0), 0x40, 2);
    }
  }
  EXPECT_GT(shown, 500);
  EXPECT_GT(hidden, 2400);
  material->Release();
  diffuse->Release();
  mask->Release();
}

TEST_F(ScrollKindsGLTest, ScrollCompositeShowsTheScrollLayerWhereTheDiffuseAlphaIsOne) {
  StartUnfogged(2);
  FXMaterial_c* material = FXMaterialNew(15);
  ASSERT_NE(material, nullptr);
  RenderTexture_c* scroll = test::CheckTexture(0xFF00FF00, 0xFF00FF00, 4);
  RenderTexture_c* black = test::CheckTexture(0x00000000, 0x00000000, 4);
  RenderTexture_c* opaque = test::CheckTexture(0xFF0000FF, 0xFF0000FF, 4);
  RenderTexture_c* clear = test::CheckTexture(0x000000FF, 0x000000FF, 4);
  RenderCubeMap_c* env = RenderGetNormalizationMap(16);
  ASSERT_NE(env, nullptr);
  material->SetTexture("texScroll", scroll);
  material->SetTexture("texEnv", env);
  const float one[4] = {1.0f, 1.0f, 1.0f, 1.0f}, none[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  material->SetColor("cScroll", one);
  material->SetColor("cDiffuse", one);
  material->SetFlags(material->GetFlags() | FX_FLAG_TWO_SIDED);
  const test::Mesh_t quad = test::Grid(4, -1.0f, 1.0f, -0.9f, 0.9f, 0.0f, 1);
  const std::vector<D3DXMATRIX> bones = OneBone();
  auto centre = [&](RenderTexture_c* diffuse, const float* envColour) {
    material->SetTexture("texDiffuse", diffuse);
    material->SetColor("cEnv", envColour);
    return Draw(material, 1, quad, bones)[32 * test::kGLSize + 32];
  };
  // Alpha 1: the green scroll layer; alpha 0: the blue diffuse map; black diffuse alpha 0: nothing
  // but the environment term, the reflected view direction (0, 0, -1) read as 0.5 + 0.5 n.
  EXPECT_EQ(centre(opaque, none), 0xFF00FF00u);
  EXPECT_EQ(centre(clear, none), 0xFF0000FFu);
  const uint32_t reflected = centre(black, one);
  EXPECT_NEAR(Channel(reflected, 16), 128, 8);
  EXPECT_NEAR(Channel(reflected, 8), 128, 8);
  EXPECT_LE(Channel(reflected, 0), 8);

  material->Release();
  for (RenderObject_c* object : {static_cast<RenderObject_c*>(scroll), static_cast<RenderObject_c*>(black),
                                 static_cast<RenderObject_c*>(opaque), static_cast<RenderObject_c*>(clear),
                                 static_cast<RenderObject_c*>(env)})
    object->Release();
}

TEST_F(ScrollKindsGLTest, FreezeShellPushedOutAlongTheNormals) {
  StartUnfogged(2);
  const float sun[4] = {0.3f, -0.4f, 1.0f, 0.0f}, sunColour[4] = {0.9f, 0.9f, 0.8f, 1.0f},
              ambient[4] = {0.1f, 0.1f, 0.15f, 1.0f};
  FXSetLight(sun, sunColour, ambient, 1.0f);
  FXMaterial_c* material = FXMaterialNew(11);
  ASSERT_NE(material, nullptr);
  RenderTexture_c* base = test::CheckTexture(0xFFC0D0E0, 0xFF6080A0, 4);
  RenderTexture_c* gloss = test::CheckTexture(0xFFFFFFFF, 0xFF000000, 8);
  RenderCubeMap_c* env = RenderGetNormalizationMap(16);
  ASSERT_NE(env, nullptr);
  material->SetTexture("texBase", base);
  material->SetTexture("texGloss", gloss);
  material->SetTexture("texEnv", env);
  const float luminosity[4] = {0.05f, 0.05f, 0.05f, 1.0f}, diffuse[4] = {0.8f, 0.8f, 0.8f, 1.0f},
              specular[4] = {0.5f, 0.45f, 0.4f, 1.0f}, envColour[4] = {0.2f, 0.25f, 0.3f, 1.0f};
  material->SetColor("cLuminosity", luminosity);
  material->SetColor("cDiffuse", diffuse);
  material->SetColor("cSpecular", specular);
  material->SetColor("cEnv", envColour);
  material->SetFlags(material->GetFlags() | FX_FLAG_TWO_SIDED);

  // Two bones: the right edge turned towards the camera, so the normals fan out across the quad.
  std::vector<D3DXMATRIX> bones(2);
  D3DXMatrixIdentity(&bones[0]);
  D3DXMatrixRotationY(&bones[1], 0.8f);
  const test::Mesh_t quad = test::Grid(8, -0.8f, 0.8f, -0.7f, 0.7f, 0.0f, 2);
  const uint32_t key = 2 | (FXGetGlobalKeyWord() & 0xC0u);

  material->SetFloat("fExtrude", 0.1f);
  const std::vector<uint32_t> shell = Draw(material, key, quad, bones);
  test::ExpectReference("freeze_shell", shell, test::kGLSize, test::kGLSize, 3);

  // A flat quad facing the camera: pushed towards it the shell covers more of the frame than the
  // surface does, pulled inwards no more.
  const test::Mesh_t flat = test::Grid(4, -0.8f, 0.8f, -0.7f, 0.7f, 0.0f, 1);
  auto covered = [&](float extrude) {
    material->SetFloat("fExtrude", extrude);
    int n = 0;
    for (uint32_t p : Draw(material, key, flat, bones)) n += p != kBackground;
    return n;
  };
  const int out = covered(0.1f), surface = covered(0.0f), in = covered(-0.02f);
  EXPECT_GT(out, surface + 20);
  EXPECT_LE(in, surface);

  // The highlight rides on the gloss map: a black gloss map leaves only the diffuse light and
  // the environment, never brighter.
  RenderTexture_c* dull = test::CheckTexture(0xFF000000, 0xFF000000, 8);
  material->SetTexture("texGloss", dull);
  material->SetFloat("fExtrude", 0.1f);
  const std::vector<uint32_t> matte = Draw(material, key, quad, bones);
  int darker = 0;
  for (size_t i = 0; i < shell.size(); ++i) {
    for (int shift = 0; shift <= 16; shift += 8)
      EXPECT_LE(Channel(matte[i], shift), Channel(shell[i], shift) + 1);
    darker += Channel(matte[i], 8) + 8 < Channel(shell[i], 8);
  }
  EXPECT_GT(darker, 20);

  material->Release();
  for (RenderObject_c* object : {static_cast<RenderObject_c*>(base), static_cast<RenderObject_c*>(gloss),
                                 static_cast<RenderObject_c*>(dull), static_cast<RenderObject_c*>(env)})
    object->Release();
}

}  // namespace
