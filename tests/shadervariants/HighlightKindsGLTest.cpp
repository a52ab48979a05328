// HighlightKindsGLTest.cpp -- the specular kinds drawn through the material system on the OpenGL
// device: a skinned quad lit by the sun and a point light with its highlight through the specular
// map; the same pixels from the ps11 and ps20 shaders, from specularenv without its reflection and
// from the lit pass of specularenvmask; the reflection of specularenv added on top, and the masked
// reflection pass of specularenvmask blended over its lit pass.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "HXRender/FXGlobals.h"
#include "HXRender/FXMaterial.h"
#include "HXRender/FXMaterialKinds.h"
#include "HXRender/rmode.h"
#include "HXRender/rmode_states.h"
#include "HXRender/rmode_textures.h"
#include "tests/shadervariants/VariantDeviceSupport.h"
#include "tests/shadervariants/VariantMeshSupport.h"

namespace {

int Channel(uint32_t p, int shift) { return static_cast<int>(p >> shift & 0xFF); }

class HighlightKindsGLTest : public test::VariantGLTest {
 protected:
  // Starts the render layer on the path and makes the scene's maps.
  void Start(int path) {
    StartOnPath(path);
    if (m_pDiffuse) return;
    m_pDiffuse = test::CheckTexture(0xFFD0C0A0, 0xFF606878, 4);
    m_pSpecular = test::CheckTexture(0xFFFFFFFF, 0xFF404040, 8);
    // A flat quad of 8 x 8 cells at z = 0, facing the camera, on bone 0.
    m_Quad = test::Grid(8, -1.0f, 1.0f, -0.9f, 0.9f, 0.0f, 1);
  }
  void TearDown() override {
    if (m_pDiffuse) m_pDiffuse->Release();
    if (m_pSpecular) m_pSpecular->Release();
    VariantGLTest::TearDown();
  }

  // A material of the kind with the scene's parameters.
  FXMaterial_c* Material(int kind) const {
    FXMaterial_c* material = FXMaterialNew(kind);
    material->SetTexture("texDiffuse", m_pDiffuse);
    material->SetTexture("texSpecular", m_pSpecular);
    const float diffuse[4] = {0.8f, 0.8f, 0.8f, 1.0f}, luminosity[4] = {0.05f, 0.05f, 0.05f, 1.0f},
                specular[4] = {0.9f, 0.85f, 0.6f, 1.0f};
    material->SetColor("cDiffuse", diffuse);
    material->SetColor("cLuminosity", luminosity);
    material->SetColor("cSpecular", specular);
    material->SetFlags(material->GetFlags() | FX_FLAG_TWO_SIDED);
    return material;
  }

  // Draws the quad with the material's passes from `first` to `last` (one bone, squared-distance
  // fog field without fog, the point-light field `lights`) and reads the frame back.
  std::vector<uint32_t> Draw(FXMaterial_c* material, uint32_t lights, int first = 0, int last = 0) const {
    test::Camera();
    // The sun shines from the left, a little from behind the camera: the highlight, seen from the
    // camera, fades from the left edge to the right one.
    const float sun[4] = {1.0f, -0.2f, 0.35f, 0.0f}, sunColour[4] = {0.7f, 0.7f, 0.65f, 1.0f},
                ambient[4] = {0.1f, 0.1f, 0.15f, 1.0f};
    FXSetLight(sun, sunColour, ambient, 1.0f);
    FXSetFog(nullptr);
    FXEnableShadowMap(0);

    RenderBeginFrame();
    RenderBeginScene();
    RenderClear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF203040, 1.0f, 0);
    FXSetGlobalConstants();
    FXBeginDraw(false);
    test::ObjectConstants(false);
    const FXApplyParams_t white = test::White();
    const uint32_t key = 1 | (FXGetGlobalKeyWord() & 0xC0u) | lights << 8;
    for (int pass = first; pass <= last; ++pass) {
      EXPECT_TRUE(material->Apply(pass, key, white)) << "pass " << pass;
      EXPECT_EQ(g_iFXBoneRegister, 48);
      EXPECT_EQ(g_iFXOmniRegister, 30);
      DrawQuad();
    }
    RenderEndScene();
    return test::ReadBackBuffer();
  }

  // The quad on bone 0 with the point lights as the mesh drawer uploads them.
  void DrawQuad() const {
    // Bone 0 the identity.
    std::vector<D3DXMATRIX> bones(1);
    D3DXMatrixIdentity(&bones[0]);
    test::UploadBones(bones);
    // A reddish point light before the lower right of the quad, reaching 0.8 far; the other slots
    // empty as the mesh drawer leaves them.
    for (int i = 0; i < 8; ++i) {
      const float p[4] = {i ? 0.0f : 0.5f, i ? 0.0f : -0.45f, i ? 0.0f : -0.3f, 0.0f};
      const float c[4] = {i ? 0.0f : 1.2f, i ? 0.0f : 0.3f, i ? 0.0f : 0.1f, i ? 1.0f : 0.0f};
      RenderSetVertexShaderConstants(30 + 2 * i, p, 1);
      RenderSetVertexShaderConstants(31 + 2 * i, c, 1);
    }
    const float ranges[8] = {1.0f / (0.8f * 0.8f), 1, 1, 1, 1, 1, 1, 1};
    RenderSetVertexShaderConstants(46, ranges, 2);
    test::DrawMesh(m_Quad);
  }

  RenderTexture_c* m_pDiffuse = nullptr;
  RenderTexture_c* m_pSpecular = nullptr;
  test::Mesh_t m_Quad;
};

using test::MaxDifference;

TEST_F(HighlightKindsGLTest, HighlightAndPointLightThroughTheSpecularMap) {
  Start(2);
  FXMaterial_c* specular = Material(19);
  const std::vector<uint32_t> pixels = Draw(specular, 1);
  test::ExpectReference("highlight_quad", pixels, test::kGLSize, test::kGLSize, 3);

  // The highlight: without the highlight colour the left strip of the quad loses more than twice
  // as much as the right one; it follows the specular map's checks (white and dark grey), so within
  // a strip the loss varies by more than half.
  const float black[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  specular->SetColor("cSpecular", black);
  const std::vector<uint32_t> dull = Draw(specular, 1);
  int left = 0, right = 0, leftMost = 0, leftLeast = 255;
  for (int y = 0; y < test::kGLSize; ++y) {
    for (int x = 0; x < test::kGLSize; ++x) {
      const int i = y * test::kGLSize + x;
      const int gain = Channel(pixels[i], 8) - Channel(dull[i], 8);
      EXPECT_GE(gain, 0) << x << ", " << y;
      if (y < 14 || y >= 50) continue;
      if (x >= 12 && x < 20) {
        left += gain;
        leftMost = std::max(leftMost, gain);
        leftLeast = std::min(leftLeast, gain);
      }
      if (x >= 44 && x < 52) right += gain;
    }
  }
  EXPECT_GT(left, 2 * right);
  EXPECT_GT(leftMost, 60);
  EXPECT_LT(leftLeast, leftMost / 2);

  // The point light adds red to the lower right only.
  specular->SetColor("cSpecular", black);
  const std::vector<uint32_t> unlit = Draw(specular, 0);
  int redder = 0;
  for (int y = 0; y < test::kGLSize; ++y) {
    for (int x = 0; x < test::kGLSize; ++x) {
      const int i = y * test::kGLSize + x;
      const int red = Channel(dull[i], 16) - Channel(unlit[i], 16);
      EXPECT_GE(red, 0);
      if (red > 8) {
        ++redder;
        EXPECT_TRUE(x >= 24 && y >= 24) << x << ", " << y;
      }
    }
  }
  EXPECT_GT(redder, 100);
  specular->Release();
}

TEST_F(HighlightKindsGLTest, Ps11AndPs20ShadersDrawTheSame) {
  Start(0);
  FXMaterial_c* specular = Material(19);
  const std::vector<uint32_t> ps11 = Draw(specular, 2);
  Start(2);
  EXPECT_LE(MaxDifference(ps11, Draw(specular, 2)), 1);
  specular->Release();
}

TEST_F(HighlightKindsGLTest, EnvironmentKindsDrawTheLightingOfSpecular) {
  Start(2);
  FXMaterial_c* specular = Material(19);
  const std::vector<uint32_t> plain = Draw(specular, 2);

  // specularenv without its reflection draws as specular.
  FXMaterial_c* env = Material(20);
  const float none[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  env->SetColor("cEnv", none);
  RenderCubeMap_c* cube = new RenderCubeMap_c(16);
  env->SetTexture("texEnv", cube);
  EXPECT_LE(MaxDifference(Draw(env, 2), plain), 1);

  // Its reflection adds the cube map (0.5 + 0.5 of the reflected view direction) times cEnv. The
  // view ray of the centre comes straight back as (0, 0, -1): blue gains nothing there, red and
  // green an eighth (0.5 x 0.25).
  const float grey[4] = {0.25f, 0.25f, 0.25f, 1.0f};
  env->SetColor("cEnv", grey);
  const std::vector<uint32_t> reflected = Draw(env, 2);
  for (size_t i = 0; i < reflected.size(); ++i)
    for (int shift = 0; shift <= 16; shift += 8)
      EXPECT_GE(Channel(reflected[i], shift), Channel(plain[i], shift));
  const int centre = 32 * test::kGLSize + 32;
  EXPECT_NEAR(Channel(reflected[centre], 0), Channel(plain[centre], 0), 2);
  EXPECT_NEAR(Channel(reflected[centre], 8), std::min(255, Channel(plain[centre], 8) + 32), 3);
  EXPECT_NEAR(Channel(reflected[centre], 16), std::min(255, Channel(plain[centre], 16) + 32), 3);

  // The lit pass of specularenvmask draws as specular.
  FXMaterial_c* envmask = Material(21);
  EXPECT_EQ(envmask->GetPassCount(), 2);
  EXPECT_LE(MaxDifference(Draw(envmask, 2, 0), plain), 1);

  specular->Release();
  env->Release();
  envmask->Release();
  cube->Release();
}

TEST_F(HighlightKindsGLTest, MaskedReflectionPassAddsOnTopOfTheLitPass) {
  Start(2);
  // Normals up: the view rays reflect away from the camera, where the cube map's alpha (its z,
  // packed) is near 1.
  for (test::SkinnedVertex_t& v : m_Quad.vertices) v.normal = 0xFF80FF80u;
  FXMaterial_c* envmask = Material(21);
  RenderCubeMap_c* cube = new RenderCubeMap_c(16);
  RenderTexture_c* mask = test::CheckTexture(0xFFFFFFFF, 0xFF000000, 4);
  envmask->SetTexture("texEnv", cube);
  envmask->SetTexture("texEnvmask", mask);
  const float half[4] = {0.5f, 0.5f, 0.5f, 1.0f};
  envmask->SetColor("cEnv", half);
  const std::vector<uint32_t> lit = Draw(envmask, 1);
  const std::vector<uint32_t> both = Draw(envmask, 1, 0, 1);

  // Added with source alpha and one where pass 0 drew: the cube map times cEnv under the white
  // checks of the mask, nothing under the black ones (and a part between, where the mask is
  // filtered). Near the centre the view ray reflects to about (0, 0, 1), whose texel is (0.5, 0.5,
  // 1) with alpha 1: red and green gain about a quarter (more or less as the ray turns), blue
  // about half.
  int white = 0, black = 0, most = 0;
  for (int y = 24; y < 40; ++y) {
    for (int x = 24; x < 40; ++x) {
      const int i = y * test::kGLSize + x;
      const int red = Channel(both[i], 16) - Channel(lit[i], 16);
      const int green = Channel(both[i], 8) - Channel(lit[i], 8);
      const int blue = Channel(both[i], 0) - Channel(lit[i], 0);
      ASSERT_LT(Channel(lit[i], 0), 128) << "no channel saturates";
      EXPECT_GE(blue + 4, red) << x << ", " << y;
      most = std::max(most, red);
      if (red > 56) {
        ++white;
        EXPECT_NEAR(green, red, 16) << x << ", " << y;
        EXPECT_GT(blue, red + 24) << x << ", " << y;
      }
      black += red + green + blue <= 1;
    }
  }
  EXPECT_NEAR(most, 64, 8);
  EXPECT_GT(white, 40);
  EXPECT_GT(black, 40);
  for (size_t i = 0; i < both.size(); ++i)
    if (lit[i] == 0xFF203040u) {
      EXPECT_EQ(both[i], lit[i]) << "the background keeps its colour";
    }

  // A cEnv of alpha 0 adds nothing: the source alpha is 0.
  const float clear[4] = {0.5f, 0.5f, 0.5f, 0.0f};
  envmask->SetColor("cEnv", clear);
  EXPECT_LE(MaxDifference(Draw(envmask, 1, 0, 1), lit), 1);

  envmask->Release();
  cube->Release();
  mask->Release();
}

}  // namespace
