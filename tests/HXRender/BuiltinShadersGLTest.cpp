// BuiltinShadersGLTest.cpp -- the built-in shaders on the OpenGL device (Mesa, off-screen): every one
// compiles and links, and the texture pass, the blur and a landscape vertex shader with its constant
// registers draw known primitives whose pixels match small reference images.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "HXRender/ShadingPath.h"
#include "HXRender/rmode.h"
#include "HXRender/rmode_states.h"
#include "HXRender/rmode_textures.h"
#include "HXRender/rshaders.h"
#include "HXRender/rshaders_builtin.h"
#include "platform/d3d9/D3D9Control.h"
#include "tests/HXRender/RenderTestSupport.h"
#include "tests/TestSupport.h"

namespace {

constexpr int kEdge = 32;
// Rasterisation and interpolation may differ a little between GL drivers.
constexpr int kTolerance = 4;

// A pre-transformed vertex with four coordinate pairs (fixed-function format 0x404).
struct ScreenVertex_t {
  float x, y, z, rhw;
  float uv[4][2];
};

// The landscape vertex (built-in format 12).
struct LandVertex_t {
  int16_t x, height, z, w;
  D3DCOLOR normal, weights0, weights1;
};

class BuiltinShadersGLTest : public test::RenderNullTest {
 protected:
  void SetUp() override {
    test::RenderNullTest::SetUp();
    D3D9SetBackend(D3D9_BACKEND_GL);
    RenderSetPresetMode({64, 64, 1});
    ASSERT_TRUE(RenderInit()) << RenderGetErrorText();
    m_pTarget = RenderCreateRenderTarget(kEdge, kEdge, D3DFMT_A8R8G8B8, false, false);
    ASSERT_NE(m_pTarget, nullptr);
  }
  void TearDown() override {
    RenderObjectRelease(m_pTarget);
    test::RenderNullTest::TearDown();
    D3D9SetBackend(D3D9_BACKEND_NULL);
  }

  // The target made current and cleared, with the states every draw here shares.
  void Begin() {
    RenderSetRenderTarget(m_pTarget, nullptr);
    D3DVIEWPORT9 viewport = {0, 0, kEdge, kEdge, 0.0f, 1.0f};
    RenderSetViewport(&viewport);
    RenderBeginScene();
    RenderClear(D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    RenderSetRenderState(D3DRS_ZENABLE, FALSE);
    RenderSetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    RenderSetRenderState(D3DRS_LIGHTING, FALSE);
    RenderSetRenderState(D3DRS_FOGENABLE, FALSE);
    RenderSetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    RenderSetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    for (DWORD stage = 0; stage < 4; ++stage) {
      RenderSetSamplerState(stage, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
      RenderSetSamplerState(stage, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
    }
  }

  std::vector<uint32_t> EndAndRead() {
    RenderEndScene();
    std::vector<uint32_t> pixels = test::ReadRenderTarget(m_pTarget);
    RenderSetRenderTarget(RenderDefaultColorBufferObject(), nullptr);
    return pixels;
  }

  // A quad over the whole target, its four coordinate pairs each moved by offsets[i] texels of a
  // texture of `texels` a side.
  static void DrawScreenQuad(const float (*offsets)[2], float texels) {
    ScreenVertex_t quad[4];
    const float corners[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (int v = 0; v < 4; ++v) {
      quad[v] = {corners[v][0] * kEdge - 0.5f, corners[v][1] * kEdge - 0.5f, 0.5f, 1.0f, {}};
      for (int set = 0; set < 4; ++set) {
        quad[v].uv[set][0] = corners[v][0] + (offsets ? offsets[set][0] / texels : 0.0f);
        quad[v].uv[set][1] = corners[v][1] + (offsets ? offsets[set][1] / texels : 0.0f);
      }
    }
    RenderSetFVF(D3DFVF_XYZRHW | D3DFVF_TEX4);
    ASSERT_EQ(g_pD3DDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(ScreenVertex_t)), D3D_OK);
  }

  void ExpectReference(const std::vector<uint32_t>& pixels, const char* name) {
    std::string message;
    EXPECT_TRUE(test::MatchReference(std::string("HXRender/reference/") + name, pixels, kEdge, kEdge,
                                     kTolerance, &message))
        << message;
  }

  RenderTarget_c* m_pTarget = nullptr;
};

uint32_t At(const std::vector<uint32_t>& pixels, int x, int y) { return pixels[y * kEdge + x] & 0xFFFFFF; }

// 4 x 4 texels of distinct colours.
std::vector<uint32_t> Palette() {
  std::vector<uint32_t> texels;
  for (uint32_t y = 0; y < 4; ++y)
    for (uint32_t x = 0; x < 4; ++x)
      texels.push_back(0xFF000000u | (x * 80) << 16 | (y * 80) << 8 | (x + y) * 30);
  return texels;
}

TEST_F(BuiltinShadersGLTest, EveryBuiltinShaderCompilesAndLinks) {
  ASSERT_EQ(RenderGetShadingPath(), 4);
  std::string log;
  for (int i = 1; i < RENDER_BUILTIN_VERTEX_SHADERS; ++i) {
    RenderVertexShader_c* shader = RenderGetBuiltinVertexShader(i);
    ASSERT_NE(shader, nullptr) << i;
    EXPECT_TRUE(D3D9CompileShader(shader->GetShader(), &log))
        << g_aRenderBuiltinVertexShaders[i].pName << "\n"
        << log;
  }
  for (int i = 1; i <= 30; ++i) {
    RenderPixelShader_c* shader = RenderGetBuiltinPixelShader(i);
    ASSERT_NE(shader, nullptr) << i;
    EXPECT_TRUE(D3D9CompileShader(shader->GetShader(), &log)) << g_aRenderBuiltinPixelShaders[i].pName << "\n"
                                                              << log;
  }
}

TEST_F(BuiltinShadersGLTest, TexturePassCopiesItsTexture) {
  std::vector<uint32_t> palette = Palette();
  RenderTexture_c* texture =
      RenderCreateTexture(4, 4, D3DFMT_A8R8G8B8, palette.data(), D3DPOOL_MANAGED, 3, 1);
  Begin();
  RenderSetPointFilter(0);
  texture->Bind(0);
  RenderBindBuiltinPixelShader(4);
  DrawScreenQuad(nullptr, 4.0f);
  std::vector<uint32_t> pixels = EndAndRead();
  ASSERT_EQ(pixels.size(), static_cast<size_t>(kEdge * kEdge));
  // Each texel covers 8 x 8 pixels.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      EXPECT_EQ(At(pixels, x * 8 + 3, y * 8 + 4), palette[y * 4 + x] & 0xFFFFFF) << x << y;
  ExpectReference(pixels, "builtin_texture.ppm");
  texture->Release();
}

TEST_F(BuiltinShadersGLTest, BlurWeighsFourTaps) {
  // A white texel on black, sampled at the four diagonal neighbours with bilinear filtering.
  std::vector<uint32_t> dot(8 * 8, 0xFF000000u);
  dot[3 * 8 + 3] = 0xFFFFFFFFu;
  RenderTexture_c* texture = RenderCreateTexture(8, 8, D3DFMT_A8R8G8B8, dot.data(), D3DPOOL_MANAGED, 3, 1);
  Begin();
  for (DWORD stage = 0; stage < 4; ++stage) {
    texture->Bind(stage);
    RenderSetSamplerState(stage, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    RenderSetSamplerState(stage, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    RenderSetSamplerState(stage, D3DSAMP_MIPFILTER, D3DTEXF_POINT);
  }
  // The weights of the glow composite's first row, to tell the taps apart.
  const float weights[4][4] = {{0.2f, 0.2f, 0.2f, 0.2f},
                               {0.36f, 0.36f, 0.36f, 0.36f},
                               {0.4f, 0.4f, 0.4f, 0.4f},
                               {0.3f, 0.3f, 0.3f, 0.3f}};
  ASSERT_TRUE(RenderSetPixelShaderConstants(0, &weights[0][0], 4));
  RenderBindBuiltinPixelShader(2);
  const float offsets[4][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
  DrawScreenQuad(offsets, 8.0f);
  std::vector<uint32_t> pixels = EndAndRead();
  ASSERT_EQ(pixels.size(), static_cast<size_t>(kEdge * kEdge));
  // The dot's centre lies between pixels 13 and 14; each tap shows it one texel (4 pixels) away,
  // bilinearly spread: a pixel half a pixel off the centre on both axes gets 0.875 x 0.875 of it,
  // times the tap's weight.
  auto grey = [&](int x, int y) { return static_cast<int>(At(pixels, x, y) & 0xFF); };
  EXPECT_NEAR(grey(18, 18), 39, 2) << "tap 0, weight 0.2";
  EXPECT_NEAR(grey(18, 10), 70, 2) << "tap 1, weight 0.36";
  EXPECT_NEAR(grey(10, 18), 78, 2) << "tap 2, weight 0.4";
  EXPECT_NEAR(grey(10, 10), 59, 2) << "tap 3, weight 0.3";
  EXPECT_LE(grey(14, 14), 2) << "between the taps";
  EXPECT_EQ(grey(0, 31), 0);
  ExpectReference(pixels, "builtin_blur.ppm");
  texture->Release();
}

TEST_F(BuiltinShadersGLTest, LandscapeFogSheetUsesItsConstantRegisters) {
  // Two layer textures: a 2 x 2 of greys, and white with full alpha.
  const uint32_t greys[4] = {0xFFFFFFFF, 0xFFC0C0C0, 0xFF808080, 0xFFE0E0E0};
  const uint32_t white = 0xFFFFFFFF;
  RenderTexture_c* layer0 = RenderCreateTexture(2, 2, D3DFMT_A8R8G8B8, greys, D3DPOOL_MANAGED, 3, 1);
  RenderTexture_c* layer1 = RenderCreateTexture(1, 1, D3DFMT_A8R8G8B8, &white, D3DPOOL_MANAGED, 3, 1);
  // A patch of 3 x 3 vertices over cells 0..2, rising from height 0 to 1 (16 sixteenths).
  LandVertex_t vertices[9];
  for (int z = 0; z < 3; ++z)
    for (int x = 0; x < 3; ++x)
      vertices[z * 3 + x] = {static_cast<int16_t>(x),
                             static_cast<int16_t>((x + z) * 4),
                             static_cast<int16_t>(z),
                             1,
                             0xFF80FF80,
                             0xFFFF0000,
                             0xFF000000};
  uint16_t indices[24];
  int n = 0;
  for (int z = 0; z < 2; ++z)
    for (int x = 0; x < 2; ++x) {
      const uint16_t a = static_cast<uint16_t>(z * 3 + x);
      for (uint16_t i :
           {a, static_cast<uint16_t>(a + 1), static_cast<uint16_t>(a + 3), static_cast<uint16_t>(a + 1),
            static_cast<uint16_t>(a + 4), static_cast<uint16_t>(a + 3)})
        indices[n++] = i;
    }
  const float vs[24][4] = {
      {1.0f, 1.0f / 16.0f, 1.0f, 1.0f},  // c0 g_LandScale: cells and sixteenths
      {0.5f, 0.0f, 0.0f, 0.0f},          // c1 g_Levels: the sheet at height 0.5
      {0.5f, 0.5f, 0.0f, 0.0f},          // c2 g_TexMatrix1: one texel a cell
      {0.25f, 0.25f, 0.0f, 0.0f},        // c3 g_TexMatrix2
      {0, 0, 0, 0},                      // c4 g_TexMatrix3
      {0, 0, 0, 0},                      // c5 g_TexMatrix4
      {0.25f, 0.0f, 0.0f, 0.0f},         // c6 g_FogAmplitudes
      {1.5f, 0.0f, 0.0f, 0.0f},          // c7 g_FogFrequences
      {0.0f, 0.0f, 0.0f, 0.0f},          // c8 g_FogPhases
      {0.5f, 0.0f, 0.0f, 0.0f},          // c9 g_FogLengths
      {0.25f, 0.0f, 0.0f, 0.0f},         // c10 g_FogEdgeLengths
      {1.0f, 0.0f, 0.0f, -1.0f},         // c11-c14 g_ViewProj: the patch seen from above
      {0.0f, 0.0f, -1.0f, 1.0f},
      {0.0f, 0.0f, 0.0f, 0.5f},
      {0.0f, 0.0f, 0.0f, 1.0f},
      {0, 0, 0, 0},  // c15-c18 unused by this shader
      {0, 0, 0, 0},
      {0, 0, 0, 0},
      {0, 0, 0, 0},
      {1.0f, 5.0f, 1.0f, 0.0f},  // c19 g_vCameraPos
      {0.0f, 0.0f, 0.0f, 0.0f},  // c20 g_vVScale: no drift
      {1.0f, 1.0f, 0.0f, 0.0f},  // c21 g_vViewport
      {1.0f, 0.0f, 0.0f, 0.0f},  // c22 g_fHeightScale
      {0.0f, 0.0f, 1.0f, 0.0f},  // c23 g_SceneFog: none
  };
  const float ps[3][4] = {
      {0.2f, 0.4f, 1.0f, 1.0f},  // c0 g_FogTargetColor
      {1.0f, 0.8f, 0.2f, 1.0f},  // c1 g_FogSourceColor
      {1.0f, 1.0f, 0.0f, 0.0f},  // c2 g_FogLevels
  };
  Begin();
  RenderSetPointFilter(0);
  RenderSetPointFilter(1);
  layer0->Bind(0);
  layer1->Bind(1);
  ASSERT_TRUE(RenderSetVertexShaderConstants(0, &vs[0][0], 24));
  ASSERT_TRUE(RenderSetPixelShaderConstants(0, &ps[0][0], 3));
  RenderSetVertexFormat(12);
  RenderBindBuiltinVertexShader(19);
  RenderBindBuiltinPixelShader(14);
  ASSERT_EQ(g_pD3DDevice->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 9, 8, indices, D3DFMT_INDEX16,
                                                 vertices, sizeof(LandVertex_t)),
            D3D_OK);
  std::vector<uint32_t> pixels = EndAndRead();
  ASSERT_EQ(pixels.size(), static_cast<size_t>(kEdge * kEdge));
  // Low ground in the top left lies deep in the sheet: the target colour; high ground in the bottom
  // right is above it: the source colour, on the darker texels of layer 0.
  EXPECT_NEAR(static_cast<int>(At(pixels, 1, 1) >> 16), 51, 8);
  EXPECT_NEAR(static_cast<int>(At(pixels, 1, 1) & 0xFF), 255, 8);
  EXPECT_NEAR(static_cast<int>(At(pixels, 30, 30) >> 16), 224, 8);
  EXPECT_NEAR(static_cast<int>(At(pixels, 30, 30) & 0xFF), 45, 8);
  ExpectReference(pixels, "builtin_landscape_fog.ppm");
  layer0->Release();
  layer1->Release();
}

}  // namespace
