// EnvKindsGLTest.cpp -- the environment kinds drawn through the material system on the OpenGL
// device: a rigid, lit diffuseenvmask quad whose bent normals reflect the view into the
// normalisation cube map, weighted by a mask of white and red-only checks; diffuseenv and
// diffusedetail against their neighbours; diffuseenvbump's reflection about the combined map's
// normal through the tangent frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "HXRender/FXGlobals.h"
#include "HXRender/FXMaterial.h"
#include "HXRender/FXMaterialKinds.h"
#include "HXRender/FXStartup.h"
#include "HXRender/rmode.h"
#include "HXRender/rmode_states.h"
#include "HXRender/rmode_textures.h"
#include "tests/shadervariants/VariantDeviceSupport.h"
#include "tests/shadervariants/VariantMeshSupport.h"

namespace {

// Vertex format 1: a rigid mesh vertex with its tangent frame. Positions are unit-cube
// coordinates stored times kScale (the object matrix maps [0, 1] to [-1, 1]), normal, tangent and
// binormal colours of 0.5 + 0.5 n, texture coordinates times 2048. Format 0 is the same without
// the tangent and binormal.
struct TangentVertex_t {
  int16_t x, y, z, w;
  uint32_t normal, tangent, binormal;
  int16_t u, v;
};
struct RigidVertex_t {
  int16_t x, y, z, w;
  uint32_t normal;
  int16_t u, v;
};
constexpr float kScale = 256.0f;
constexpr uint32_t kBackground = 0xFF203040u;

int16_t Stored(float v) { return static_cast<int16_t>(std::lround(v)); }
uint32_t Byte(float unit) { return static_cast<uint32_t>(std::lround((0.5f + 0.5f * unit) * 255.0f)); }
uint32_t Packed(float x, float y, float z) {
  const float length = std::sqrt(x * x + y * y + z * z);
  return 0xFF000000u | Byte(x / length) << 16 | Byte(y / length) << 8 | Byte(z / length);
}

struct Quad_t {
  std::vector<TangentVertex_t> vertices;
  std::vector<uint16_t> indices;
};

// A quad of n x n cells over [-1, 1] x [-0.9, 0.9] in the plane z = 0, facing -z, its normals
// bent outwards towards the edges as a bulge's would be; tangent +x, binormal +y; the texture
// repeats twice across.
Quad_t Quad(int n) {
  Quad_t quad;
  for (int j = 0; j <= n; ++j) {
    for (int i = 0; i <= n; ++i) {
      const float s = static_cast<float>(i) / n, t = static_cast<float>(j) / n;
      const float x = -1.0f + 2.0f * s, y = -0.9f + 1.8f * t;
      TangentVertex_t v;
      v.x = Stored((x + 1.0f) * 0.5f * kScale);
      v.y = Stored((y + 1.0f) * 0.5f * kScale);
      v.z = Stored(0.5f * kScale);
      v.w = 1;
      v.normal = Packed(0.6f * x, 0.6f * y, -1.0f);
      v.tangent = Packed(1.0f, 0.0f, 0.0f);
      v.binormal = Packed(0.0f, 1.0f, 0.0f);
      v.u = Stored(2.0f * s * 2048.0f);
      v.v = Stored(2.0f * (1.0f - t) * 2048.0f);
      quad.vertices.push_back(v);
    }
  }
  test::GridIndices(n, &quad.indices);
  return quad;
}

using test::Camera;

int Channel(uint32_t p, int shift) { return static_cast<int>(p >> shift & 0xFF); }

// The pixels where two frames differ by more than `tolerance` in a channel.
int Differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int tolerance) {
  int differing = 0;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
    bool apart = false;
    for (int shift : {0, 8, 16})
      apart = apart || std::abs(Channel(a[i], shift) - Channel(b[i], shift)) > tolerance;
    differing += apart;
  }
  return differing;
}

class EnvKindsGLTest : public test::VariantGLTest {
 protected:
  // The path started, the camera, the sun, no fog and no shadow map.
  void Scene(int path) {
    StartOnPath(path);
    Camera();
    const float sun[4] = {0.2f, -0.3f, 1.0f, 0.0f}, sunColour[4] = {0.8f, 0.8f, 0.7f, 1.0f},
                ambient[4] = {0.15f, 0.15f, 0.2f, 1.0f};
    FXSetLight(sun, sunColour, ambient, 1.0f);
    FXSetFog(nullptr);
    FXEnableShadowMap(0);
  }

  // Draws the quad, rigid with packed positions, with the material (in format 1 with the tangent
  // frame, else in format 0) and reads the frame back. The material is released.
  static std::vector<uint32_t> DrawQuad(FXMaterial_c* material, bool tangents) {
    material->SetFlags(material->GetFlags() | FX_FLAG_TWO_SIDED);
    RenderBeginFrame();
    RenderBeginScene();
    RenderClear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBackground, 1.0f, 0);
    FXSetGlobalConstants();
    FXBeginDraw(false);
    D3DXMATRIX world;
    D3DXMatrixIdentity(&world);
    FXMeshInstanceInfo_t instance = {};
    instance.m_iKeyWord = 1u << 10;  // packed positions
    instance.m_fMeshScale = kScale;
    instance.m_pMatrices = &world;
    instance.m_iMatrixCount = 1;
    FXSetObjectConstants(instance, false);
    const uint32_t key = material->GetShaderKey(instance);
    EXPECT_EQ(key & 0xF07u, 1u << 10) << "rigid, packed, no point lights, no shadow";
    EXPECT_TRUE(material->Apply(0, key, test::White()));
    const Quad_t quad = Quad(8);
    if (tangents) {
      test::DrawTriangles(1, quad.vertices, quad.indices);
    } else {
      std::vector<RigidVertex_t> rigid;
      for (const TangentVertex_t& v : quad.vertices)
        rigid.push_back({v.x, v.y, v.z, v.w, v.normal, v.u, v.v});
      test::DrawTriangles(0, rigid, quad.indices);
    }
    RenderEndScene();
    material->Release();
    return test::ReadBackBuffer();
  }

  // A material of the diffuse family (diffuse 4, diffusedetail 7, diffuseenv 8, diffuseenvmask 10):
  // the diffuse map, the normalisation cube map as the environment, the mask or detail map and the
  // environment colour `env`, lit by the sun.
  static FXMaterial_c* LitMaterial(int kind, RenderTexture_c* diffuse, RenderTexture_c* mask, float env) {
    FXMaterial_c* material = FXMaterialNew(kind);
    EXPECT_NE(material, nullptr);
    const float cDiffuse[4] = {0.8f, 0.8f, 0.8f, 1.0f}, cLuminosity[4] = {0.05f, 0.05f, 0.05f, 1.0f},
                cEnv[4] = {env, env, env, 1.0f};
    material->SetTexture("texDiffuse", diffuse);
    material->SetColor("cDiffuse", cDiffuse);
    material->SetColor("cLuminosity", cLuminosity);
    if (kind == 8 || kind == 10) {
      material->SetTexture("texEnv", FXGetNormalizationMap());
      material->SetColor("cEnv", cEnv);
    }
    if (kind == 10) material->SetTexture("texEnvmask", mask);
    if (kind == 7) material->SetTexture("texDetail", mask);
    return material;
  }

  // The lit quad: grey checks in the diffuse map, white and red-only checks in the mask.
  std::vector<uint32_t> DrawLit(int path, int kind, float env) {
    Scene(path);
    RenderTexture_c* diffuse = test::CheckTexture(0xFFC0C0C0, 0xFF707070, 4);
    RenderTexture_c* mask = test::CheckTexture(0xFFFFFFFF, 0xFFFF0000, 8);
    std::vector<uint32_t> pixels = DrawQuad(LitMaterial(kind, diffuse, mask, env), false);
    diffuse->Release();
    mask->Release();
    return pixels;
  }
};

TEST_F(EnvKindsGLTest, DiffuseEnvmaskAddsTheMaskedReflection) {
  const std::vector<uint32_t> masked = DrawLit(2, 10, 0.8f);
  ASSERT_EQ(masked.size(), static_cast<size_t>(test::kGLSize * test::kGLSize));
  test::ExpectReference("diffuseenvmask_quad", masked, test::kGLSize, test::kGLSize, 3);

  // Unshadowed, path 0's programs compute what those of path 2 do.
  EXPECT_EQ(Differing(masked, DrawLit(0, 10, 0.8f), 2), 0);

  // With a black environment colour the kind draws as the diffuse kind does.
  const std::vector<uint32_t> black = DrawLit(2, 10, 0.0f);
  EXPECT_EQ(Differing(black, DrawLit(2, 4, 0.0f), 1), 0);

  // The reflection adds to every channel under the white checks of the mask and to red alone
  // under the red-only ones.
  int white = 0, redOnly = 0;
  for (size_t i = 0; i < masked.size(); ++i) {
    if (masked[i] == kBackground) continue;
    const int r = Channel(masked[i], 16) - Channel(black[i], 16),
              g = Channel(masked[i], 8) - Channel(black[i], 8),
              b = Channel(masked[i], 0) - Channel(black[i], 0);
    EXPECT_GE(std::min(r, std::min(g, b)), -1) << "the reflection only adds";
    if (r > 20 && g > 20 && b > 20) ++white;
    if (r > 20 && g <= 1 && b <= 1) ++redOnly;
  }
  EXPECT_GT(white, 400);
  EXPECT_GT(redOnly, 400);
}

TEST_F(EnvKindsGLTest, DiffuseEnvAndDiffuseDetailDrawAsTheirNeighbours) {
  Scene(2);
  RenderTexture_c* checks = test::CheckTexture(0xFFC0C0C0, 0xFF707070, 4);
  RenderTexture_c* white = test::CheckTexture(0xFFFFFFFF, 0xFFFFFFFF, 1);
  // A detail map of alpha 0 leaves the diffuse map; one of alpha 1 replaces it under the same light.
  RenderTexture_c* clear = test::CheckTexture(0x00FF0000, 0x0000FF00, 2);
  RenderTexture_c* opaque = test::CheckTexture(0xFFFF8000, 0xFF0080FF, 2);
  const std::vector<uint32_t> diffuse = DrawQuad(LitMaterial(4, checks, nullptr, 0.0f), false);
  const std::vector<uint32_t> detailClear = DrawQuad(LitMaterial(7, checks, clear, 0.0f), false);
  EXPECT_EQ(Differing(detailClear, diffuse, 1), 0);
  const std::vector<uint32_t> detailOpaque = DrawQuad(LitMaterial(7, checks, opaque, 0.0f), false);
  const std::vector<uint32_t> diffuseOfDetail = DrawQuad(LitMaterial(4, opaque, nullptr, 0.0f), false);
  EXPECT_EQ(Differing(detailOpaque, diffuseOfDetail, 1), 0);
  EXPECT_GT(Differing(detailOpaque, diffuse, 8), 1000);

  // diffuseenv: a black environment colour draws the diffuse kind's picture, another one the
  // picture of diffuseenvmask under a white mask.
  EXPECT_EQ(Differing(DrawQuad(LitMaterial(8, checks, nullptr, 0.0f), false), diffuse, 1), 0);
  const std::vector<uint32_t> env = DrawQuad(LitMaterial(8, checks, nullptr, 0.6f), false);
  EXPECT_EQ(Differing(env, DrawQuad(LitMaterial(10, checks, white, 0.6f), false), 1), 0);
  EXPECT_GT(Differing(env, diffuse, 8), 1000);
  for (RenderTexture_c* texture : {checks, white, clear, opaque}) texture->Release();
}

TEST_F(EnvKindsGLTest, DiffuseEnvbumpReflectsAboutTheCombinedMapsNormal) {
  Scene(2);
  // The default combined map holds the flat normal: the reflection follows the vertex frame, as
  // diffuseenvmask's does under a white mask over a black diffuse map, and the diffuse level is 1.
  FXMaterial_c* bump = FXMaterialNew(9);
  ASSERT_NE(bump, nullptr);
  const float none[4] = {0.0f, 0.0f, 0.0f, 1.0f}, env[4] = {0.8f, 0.8f, 0.8f, 1.0f};
  bump->SetTexture("texEnv", FXGetNormalizationMap());
  bump->SetColor("cDiffuse", none);
  bump->SetColor("cEnv", env);
  FXMaterial_c* again = bump->Clone();
  const std::vector<uint32_t> reflected = DrawQuad(bump, true);

  RenderTexture_c* black = test::CheckTexture(0xFF000000, 0xFF000000, 1);
  RenderTexture_c* white = test::CheckTexture(0xFFFFFFFF, 0xFFFFFFFF, 1);
  const std::vector<uint32_t> masked = DrawQuad(LitMaterial(10, black, white, 0.8f), false);
  int covered = 0;
  for (uint32_t p : reflected) covered += p != kBackground;
  EXPECT_GT(covered, 1500);
  // The one reflects per pixel, the other per vertex: a few pixels of the steepest slopes part.
  EXPECT_LT(Differing(reflected, masked, 3), 20);
  EXPECT_EQ(Differing(reflected, masked, 6), 0);

  // Without the reflection the quad shows cDiffuse times the draw colour, whatever the light.
  const float diffuse[4] = {0.5f, 0.25f, 0.75f, 1.0f};
  again->SetColor("cDiffuse", diffuse);
  again->SetColor("cEnv", none);
  const std::vector<uint32_t> level = DrawQuad(again, true);
  for (uint32_t p : level) {
    if (p == kBackground) continue;
    EXPECT_NEAR(Channel(p, 16), 128, 1);
    EXPECT_NEAR(Channel(p, 8), 64, 1);
    EXPECT_NEAR(Channel(p, 0), 191, 1);
  }
  black->Release();
  white->Release();
}

}  // namespace
