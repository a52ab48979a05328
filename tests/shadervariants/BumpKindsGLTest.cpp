// BumpKindsGLTest.cpp -- the bump-mapped kinds drawn through the material system on the OpenGL
// device: a rigid quad of the bumpspecular kind lit by the sun through a normal map with a masked
// highlight, against its reference image and against the same quad on the flat default normal.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "HXRender/FXGlobals.h"
#include "HXRender/FXMaterial.h"
#include "HXRender/FXMaterialKinds.h"
#include "HXRender/FXStartup.h"
#include "HXRender/rmode.h"
#include "HXRender/rmode_states.h"
#include "HXRender/rmode_textures.h"
#include "tests/shadervariants/VariantDeviceSupport.h"

namespace {

// Vertex format 1: a rigid bump-mapped vertex. Packed positions are stored as (p + 1) / 2 times
// kScale (the rigid object rows unpack them), normal, tangent and binormal as colours 0.5 + 0.5 n,
// texture coordinates times 2048.
struct BumpVertex_t {
  int16_t x, y, z, w;
  uint32_t normal, tangent, binormal;
  int16_t u, v;
};
constexpr float kScale = 1024.0f;

uint32_t Bytes(int a, int r, int g, int b) {
  return static_cast<uint32_t>(a) << 24 | static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 |
         static_cast<uint32_t>(b);
}
int Unit(float v) { return static_cast<int>(std::lround((0.5f + 0.5f * v) * 255.0f)); }
uint32_t Direction(float x, float y, float z) { return Bytes(255, Unit(x), Unit(y), Unit(z)); }
int16_t Packed(float p) { return static_cast<int16_t>(std::lround((p + 1.0f) * 0.5f * kScale)); }

// A quad of n x n cells over [-1, 1] x [-0.9, 0.9] at depth 0, facing the camera (-z); the tangent
// follows u (+x), the binormal v (-y); the maps repeat twice across it.
void Quad(int n, std::vector<BumpVertex_t>* vertices, std::vector<uint16_t>* indices) {
  for (int j = 0; j <= n; ++j) {
    for (int i = 0; i <= n; ++i) {
      const float s = static_cast<float>(i) / n, t = static_cast<float>(j) / n;
      BumpVertex_t v;
      v.x = Packed(-1.0f + 2.0f * s);
      v.y = Packed(-0.9f + 1.8f * t);
      v.z = Packed(0.0f);
      v.w = 1;
      v.normal = Direction(0.0f, 0.0f, -1.0f);
      v.tangent = Direction(1.0f, 0.0f, 0.0f);
      v.binormal = Direction(0.0f, -1.0f, 0.0f);
      v.u = static_cast<int16_t>(std::lround(2.0f * s * 2048.0f));
      v.v = static_cast<int16_t>(std::lround(2.0f * (1.0f - t) * 2048.0f));
      vertices->push_back(v);
    }
  }
  for (int j = 0; j < n; ++j) {
    for (int i = 0; i < n; ++i) {
      const uint16_t a = static_cast<uint16_t>(j * (n + 1) + i), b = a + 1, c = a + n + 1, d = c + 1;
      for (uint16_t k : {a, c, b, b, c, d}) indices->push_back(k);
    }
  }
}

// A 16 x 16 combined map of four domes: tangent-space normals tilting out from each dome's centre
// in rgb, the highlight mask full on the left half and a quarter on the right half in alpha.
RenderTexture_c* DomeMap() {
  std::vector<uint32_t> pixels(16 * 16);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      const float dx = (x % 8 - 3.5f) * 0.18f, dy = (y % 8 - 3.5f) * 0.18f;
      const float length = std::sqrt(dx * dx + dy * dy + 1.0f);
      const int mask = x < 8 ? 255 : 64;
      pixels[y * 16 + x] = Bytes(mask, Unit(dx / length), Unit(dy / length), Unit(1.0f / length));
    }
  }
  return RenderCreateTexture(16, 16, D3DFMT_A8R8G8B8, pixels.data(), D3DPOOL_MANAGED, 3, 1);
}

FXApplyParams_t White() {
  FXApplyParams_t params = {};
  for (float& c : params.m_vColor) c = 1.0f;
  params.m_iAlpha = 255;
  return params;
}

class BumpKindsGLTest : public test::VariantGLTest {};

TEST_F(BumpKindsGLTest, BumpSpecularQuadLitThroughANormalMap) {
  StartOnPath(2);
  const D3DXVECTOR3 eye(0.0f, 0.0f, -3.0f), at(0.0f, 0.0f, 0.0f), up(0.0f, 1.0f, 0.0f);
  D3DXMATRIX view, projection;
  D3DXMatrixLookAtLH(&view, &eye, &at, &up);
  D3DXMatrixPerspectiveFovLH(&projection, 0.9f, 1.0f, 0.5f, 20.0f);
  FXSetViewMatrix(view);
  FXSetProjectionMatrix(projection);
  FXSetCameraPosition(eye.x, eye.y, eye.z);
  // The sun from the upper left, behind the camera.
  const float sun[4] = {0.5f, -0.45f, 1.0f, 0.0f}, sunColour[4] = {0.9f, 0.85f, 0.7f, 1.0f},
              ambient[4] = {0.1f, 0.1f, 0.15f, 1.0f};
  FXSetLight(sun, sunColour, ambient, 1.0f);
  FXSetFog(nullptr);
  FXEnableShadowMap(0);

  FXMaterial_c* material = FXMaterialNew(0);
  ASSERT_NE(material, nullptr);
  RenderTexture_c* checks = test::CheckTexture(0xFFC8B090, 0xFF6080A0, 8);
  RenderTexture_c* domes = DomeMap();
  const float diffuse[4] = {0.9f, 0.9f, 0.9f, 1.0f}, luminosity[4] = {0.05f, 0.05f, 0.05f, 1.0f},
              specular[4] = {0.8f, 0.8f, 0.8f, 1.0f};
  material->SetTexture("texDiffuse", checks);
  material->SetColor("cDiffuse", diffuse);
  material->SetColor("cLuminosity", luminosity);
  material->SetColor("cSpecular", specular);
  material->SetFlags(material->GetFlags() | FX_FLAG_TWO_SIDED);
  std::vector<BumpVertex_t> vertices;
  std::vector<uint16_t> indices;
  Quad(4, &vertices, &indices);

  D3DXMATRIX world;
  D3DXMatrixIdentity(&world);
  FXMeshInstanceInfo_t instance = {};
  instance.m_iKeyWord = 0x400;  // packed positions
  instance.m_fMeshScale = kScale;
  instance.m_pMatrices = &world;
  instance.m_iMatrixCount = 1;
  auto draw = [&]() {
    RenderBeginFrame();
    RenderBeginScene();
    RenderClear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF203040, 1.0f, 0);
    FXSetGlobalConstants();
    FXBeginDraw(false);
    FXSetObjectConstants(instance, false);
    const uint32_t key = material->GetShaderKey(instance);
    EXPECT_EQ(key & 0xF07u, 0x400u) << "rigid, packed, no point lights, unshadowed";
    EXPECT_TRUE(material->Apply(0, key, White()));
    test::DrawTriangles(1, vertices, indices);
    RenderEndScene();
    return test::ReadBackBuffer();
  };

  // After construction the combined map is the flat default normal with a full mask.
  const std::vector<uint32_t> flat = draw();
  material->SetTexture("texMixed", domes);
  const std::vector<uint32_t> pixels = draw();
  test::ExpectReference("bumpspecular_quad", pixels, test::kGLSize, test::kGLSize, 3);

  auto channel = [](uint32_t p, int shift) { return static_cast<int>(p >> shift & 0xFF); };
  auto luma = [&](uint32_t p) { return channel(p, 16) + channel(p, 8) + channel(p, 0); };
  // The domes shade each cell from light to dark where the flat normal shades evenly: along a row
  // through the quad's upper half, the bumpy image changes direction far more often.
  auto turns = [&](const std::vector<uint32_t>& image, int y) {
    int count = 0, last = 0;
    for (int x = 8; x < 56; ++x) {
      const int step = luma(image[y * test::kGLSize + x + 1]) - luma(image[y * test::kGLSize + x]);
      if (std::abs(step) < 6) continue;
      const int sign = step > 0 ? 1 : -1;
      if (last != 0 && sign != last) ++count;
      last = sign;
    }
    return count;
  };
  EXPECT_GE(turns(pixels, 20), turns(flat, 20) + 4);
  // The highlight mask: the left half of each map repeat shines, the right half a quarter as much.
  // The flat map's full mask gives more highlight than the domes' map on the masked halves.
  int brighterFlat = 0;
  for (int y = 12; y < 52; ++y)
    for (int x = 8; x < 56; ++x) brighterFlat += luma(flat[y * 64 + x]) > luma(pixels[y * 64 + x]);
  EXPECT_GT(brighterFlat, 200);

  material->Release();
  checks->Release();
  domes->Release();
}

}  // namespace
