// BumpKindsGLTest.cpp -- the bump-mapped kinds drawn through the material system on the OpenGL
// device: a rigid quad of the bumpspecular kind lit by the sun through a normal map with a masked
// highlight, against its reference image and against the same quad on the flat default normal;
// the two-pass kinds' first pass drawing as bumpspecular and their second adding the reflection.
#include <gtest/gtest.h>

#include <algorithm>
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
#include "tests/shadervariants/VariantMeshSupport.h"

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

using test::Bytes;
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
  test::GridIndices(n, indices);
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

int Channel(uint32_t p, int shift) { return static_cast<int>(p >> shift & 0xFF); }
int Luma(uint32_t p) { return Channel(p, 16) + Channel(p, 8) + Channel(p, 0); }

class BumpKindsGLTest : public test::VariantGLTest {
 protected:
  // The scene on path 2: a camera at (0, 0, -3) looking at the origin, the sun from the upper
  // left behind the camera, no fog and no shadow map; the quad and its maps.
  void Start() {
    StartOnPath(2);
    test::Camera();
    const float sun[4] = {0.5f, -0.45f, 1.0f, 0.0f}, sunColour[4] = {0.9f, 0.85f, 0.7f, 1.0f},
                ambient[4] = {0.1f, 0.1f, 0.15f, 1.0f};
    FXSetLight(sun, sunColour, ambient, 1.0f);
    FXSetFog(nullptr);
    FXEnableShadowMap(0);
    Quad(4, &m_Vertices, &m_Indices);
    D3DXMatrixIdentity(&m_World);
    m_Instance.m_iKeyWord = 0x400;  // packed positions
    m_Instance.m_fMeshScale = kScale;
    m_Instance.m_pMatrices = &m_World;
    m_Instance.m_iMatrixCount = 1;
    m_pChecks = test::CheckTexture(0xFFC8B090, 0xFF6080A0, 8);
    m_pDomes = DomeMap();
  }
  void TearDown() override {
    if (m_pChecks) m_pChecks->Release();
    if (m_pDomes) m_pDomes->Release();
    test::VariantGLTest::TearDown();
  }

  // A material of the kind with the scene's colours and diffuse map, drawn from both sides.
  FXMaterial_c* Material(int kind) {
    FXMaterial_c* material = FXMaterialNew(kind);
    EXPECT_NE(material, nullptr);
    const float diffuse[4] = {0.9f, 0.9f, 0.9f, 1.0f}, luminosity[4] = {0.05f, 0.05f, 0.05f, 1.0f},
                specular[4] = {0.8f, 0.8f, 0.8f, 1.0f};
    material->SetTexture("texDiffuse", m_pChecks);
    material->SetColor("cDiffuse", diffuse);
    material->SetColor("cLuminosity", luminosity);
    material->SetColor("cSpecular", specular);
    material->SetFlags(material->GetFlags() | FX_FLAG_TWO_SIDED);
    return material;
  }

  // The quad drawn with the material's first `passes` passes.
  std::vector<uint32_t> Draw(FXMaterial_c* material, int passes) {
    RenderBeginFrame();
    RenderBeginScene();
    RenderClear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF203040, 1.0f, 0);
    FXSetGlobalConstants();
    FXBeginDraw(false);
    FXSetObjectConstants(m_Instance, false);
    const uint32_t key = material->GetShaderKey(m_Instance);
    EXPECT_EQ(key & 0xF07u, 0x400u) << "rigid, packed, no point lights, unshadowed";
    for (int pass = 0; pass < passes; ++pass) {
      EXPECT_TRUE(material->Apply(pass, key, test::White())) << "pass " << pass;
      test::DrawTriangles(1, m_Vertices, m_Indices);
    }
    RenderEndScene();
    return test::ReadBackBuffer();
  }

  std::vector<BumpVertex_t> m_Vertices;
  std::vector<uint16_t> m_Indices;
  D3DXMATRIX m_World;
  FXMeshInstanceInfo_t m_Instance = {};
  RenderTexture_c* m_pChecks = nullptr;
  RenderTexture_c* m_pDomes = nullptr;
};

using test::MaxDifference;

TEST_F(BumpKindsGLTest, BumpSpecularQuadLitThroughANormalMap) {
  Start();
  FXMaterial_c* material = Material(0);
  // After construction the combined map is the flat default normal with a full mask.
  const std::vector<uint32_t> flat = Draw(material, 1);
  material->SetTexture("texMixed", m_pDomes);
  const std::vector<uint32_t> pixels = Draw(material, 1);
  test::ExpectReference("bumpspecular_quad", pixels, test::kGLSize, test::kGLSize, 3);

  // The domes shade each cell from light to dark where the flat normal shades evenly: along a row
  // through the quad's upper half, the bumpy image changes direction far more often.
  auto turns = [&](const std::vector<uint32_t>& image, int y) {
    int count = 0, last = 0;
    for (int x = 8; x < 56; ++x) {
      const int step = Luma(image[y * test::kGLSize + x + 1]) - Luma(image[y * test::kGLSize + x]);
      if (std::abs(step) < 6) continue;
      const int sign = step > 0 ? 1 : -1;
      if (last != 0 && sign != last) ++count;
      last = sign;
    }
    return count;
  };
  EXPECT_GE(turns(pixels, 20), turns(flat, 20) + 4);
  // The flat map's full mask and upright normal give more light than the domes over most of the quad.
  int brighterFlat = 0;
  for (int y = 12; y < 52; ++y)
    for (int x = 8; x < 56; ++x) brighterFlat += Luma(flat[y * 64 + x]) > Luma(pixels[y * 64 + x]);
  EXPECT_GT(brighterFlat, 200);
  // The source slots are never drawn.
  material->SetTexture("texBump", m_pChecks);
  material->SetTexture("texSpecular", m_pChecks);
  EXPECT_LE(MaxDifference(Draw(material, 1), pixels), 1);
  material->Release();
}

TEST_F(BumpKindsGLTest, TwoPassKindsAddTheirReflectionsToTheBumpLighting) {
  Start();
  // The quad turned away to the side, so that the reflections leave it sideways.
  D3DXMatrixRotationY(&m_World, 1.0f);
  FXMaterial_c* bump = Material(0);
  bump->SetTexture("texMixed", m_pDomes);
  const std::vector<uint32_t> plain = Draw(bump, 1);
  RenderCubeMap_c* cube = new RenderCubeMap_c(16);                           // 0.5 + 0.5 of the direction
  RenderTexture_c* stripes = test::CheckTexture(0xFFFFFFFF, 0xFF000000, 8);  // mask: checks

  // bumpspecularenvmask: the first pass is bumpspecular's; the second adds the cube map's colour
  // of the view direction reflected about the vertex normal, times cEnv, where the mask lets it.
  FXMaterial_c* envmask = Material(2);
  EXPECT_EQ(envmask->GetPassCount(), 2);
  envmask->SetTexture("texMixed", m_pDomes);
  envmask->SetTexture("texEnv", cube);
  envmask->SetTexture("texEnvmask", stripes);
  EXPECT_LE(MaxDifference(Draw(envmask, 1), plain), 1);
  const float grey[4] = {0.25f, 0.25f, 0.25f, 1.0f};
  envmask->SetColor("cEnv", grey);
  const std::vector<uint32_t> masked = Draw(envmask, 2);
  int gained = 0, kept = 0;
  for (size_t i = 0; i < masked.size(); ++i) {
    for (int shift = 0; shift <= 16; shift += 8)
      EXPECT_GE(Channel(masked[i], shift), Channel(plain[i], shift) - 1);
    // The reflections leave the turned quad towards -x: the cube map's colour there is little red,
    // half green and, for the alpha that weights it, the blue of a direction a little towards +z.
    const int green = Channel(masked[i], 8) - Channel(plain[i], 8);
    if (green >= 8) {
      ++gained;
      EXPECT_LE(Channel(masked[i], 16) - Channel(plain[i], 16), 6);
      EXPECT_GE(Channel(masked[i], 0) - Channel(plain[i], 0), green - 2);
    }
    kept += masked[i] == plain[i];
  }
  EXPECT_GT(gained, 300);
  EXPECT_GT(kept, 3000) << "the mask's black squares and the background add nothing";

  // bumpspecularenvbump: the first pass again; the second reflects about the combined map's
  // normal, at full strength or, with the option, weighted by the highlight mask (a quarter on the
  // maps' right halves).
  FXMaterial_c* envbump = Material(1);
  envbump->SetTexture("texMixed", m_pDomes);
  envbump->SetTexture("texEnv", cube);
  EXPECT_LE(MaxDifference(Draw(envbump, 1), plain), 1);
  envbump->SetColor("cEnv", grey);
  const std::vector<uint32_t> full = Draw(envbump, 2);
  envbump->SetFlags(envbump->GetFlags() | FX_FLAG_OPTION);
  const std::vector<uint32_t> weighted = Draw(envbump, 2);
  int brighter = 0, dimmed = 0;
  for (size_t i = 0; i < full.size(); ++i) {
    brighter += Luma(full[i]) > Luma(plain[i]) + 30;
    dimmed += Luma(weighted[i]) + 20 < Luma(full[i]);
    EXPECT_GE(Luma(full[i]) + 3, Luma(weighted[i]));
    EXPECT_GE(Luma(weighted[i]) + 3, Luma(plain[i]));
  }
  EXPECT_GT(brighter, 1000) << "the reflection covers the quad";
  EXPECT_GT(dimmed, 300) << "the masked halves reflect a quarter";
  EXPECT_LT(dimmed, brighter);

  for (RenderObject_c* object : {static_cast<RenderObject_c*>(bump), static_cast<RenderObject_c*>(envmask),
                                 static_cast<RenderObject_c*>(envbump), static_cast<RenderObject_c*>(cube),
                                 static_cast<RenderObject_c*>(stripes)})
    object->Release();
}

}  // namespace
