// VariantDeviceSupport.cpp -- the render layer on a chosen path, a kind's tables and read-backs for the
// tests.
#include "tests/shadervariants/VariantDeviceSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "HXRender/FXMaterialKinds.h"
#include "HXRender/ShadingPath.h"
#include "HXRender/rmode.h"
#include "HXRender/rmode_capture.h"
#include "HXRender/rmode_settings.h"
#include "shadervariants/FXVariantBuilder.h"
#include "tests/TestSupport.h"

namespace test {

// Puts the render layer on a chosen shading path and gives the tests shader tables, constant
// uploads, draws and frame comparisons to use there. A VariantTables_t keeps private tables sized
// from its plan: Build fills them, Bind looks up a pair for the path in force, and the destructor
// clears them. VariantTablesOfKind hands out the material classes' own static tables instead.
// StartOnPath comes before binding and drawing, since Bind reads the current path and
// DrawTriangles uses the global device.
VariantTables_t::VariantTables_t(const FXVariantPlan_t& p)
    : plan(p),
      kind(),
      vertex(p.aLayout[FX_VARIANT_VERTEX].iEntries, nullptr),
      pixel(p.aLayout[FX_VARIANT_PIXEL].iEntries, nullptr) {
  kind.name = p.pName;
  kind.kind = p.iKind;
}

VariantTables_t::~VariantTables_t() {
  // The clear has to run in the destructor body, while the vectors still hold their entries;
  // destroying a vector of raw pointers releases no shader.
  FXClearVariantTables(&kind, vertex.data(), static_cast<int>(vertex.size()), pixel.data(),
                       static_cast<int>(pixel.size()));
}

void VariantTables_t::Build() {
  FXBuildVariantTables(plan, &kind, vertex.data(), static_cast<int>(vertex.size()), pixel.data(),
                       static_cast<int>(pixel.size()));
}

// The pair points straight into the static arrays, so it shows whatever the latest build stored
// and the caller must not free it. A kind number outside 0 to 21 gives two null pointers, which
// callers test through ppVertex.
VariantKindTables_t VariantTablesOfKind(const FXVariantPlan_t& plan) {
  switch (plan.iKind) {
    case 0:
      return {FXMaterial_BumpSpecular_c::s_apVertexShaders, FXMaterial_BumpSpecular_c::s_apPixelShaders};
    case 1:
      return {FXMaterial_BumpSpecularEnvbump_c::s_apVertexShaders,
              FXMaterial_BumpSpecularEnvbump_c::s_apPixelShaders};
    case 2:
      return {FXMaterial_BumpSpecularEnvmask_c::s_apVertexShaders,
              FXMaterial_BumpSpecularEnvmask_c::s_apPixelShaders};
    case 3:
      return {FXMaterial_depth_c::s_apVertexShaders, FXMaterial_depth_c::s_apPixelShaders};
    case 4:
      return {FXMaterial_Diffuse_c::s_apVertexShaders, FXMaterial_Diffuse_c::s_apPixelShaders};
    case 5:
      return {FXMaterial_DiffuseColor_c::s_apVertexShaders, FXMaterial_DiffuseColor_c::s_apPixelShaders};
    case 6:
      return {FXMaterial_DiffuseColorEnvmask_c::s_apVertexShaders,
              FXMaterial_DiffuseColorEnvmask_c::s_apPixelShaders};
    case 7:
      return {FXMaterial_DiffuseDetail_c::s_apVertexShaders, FXMaterial_DiffuseDetail_c::s_apPixelShaders};
    case 8:
      return {FXMaterial_DiffuseEnv_c::s_apVertexShaders, FXMaterial_DiffuseEnv_c::s_apPixelShaders};
    case 9:
      return {FXMaterial_DiffuseEnvbump_c::s_apVertexShaders, FXMaterial_DiffuseEnvbump_c::s_apPixelShaders};
    case 10:
      return {FXMaterial_DiffuseEnvmask_c::s_apVertexShaders, FXMaterial_DiffuseEnvmask_c::s_apPixelShaders};
    case 11:
      return {FXMaterial_Freeze_c::s_apVertexShaders, FXMaterial_Freeze_c::s_apPixelShaders};
    case 12:
      return {FXMaterial_Landscape_c::s_apVertexShaders, FXMaterial_Landscape_c::s_apPixelShaders};
    case 13:
      return {FXMaterial_LandscapeShadow_c::s_apVertexShaders,
              FXMaterial_LandscapeShadow_c::s_apPixelShaders};
    case 14:
      return {FXMaterial_Scroll_c::s_apVertexShaders, FXMaterial_Scroll_c::s_apPixelShaders};
    case 15:
      return {FXMaterial_ScrollComposite_c::s_apVertexShaders,
              FXMaterial_ScrollComposite_c::s_apPixelShaders};
    case 16:
      return {FXMaterial_ScrollMask_c::s_apVertexShaders, FXMaterial_ScrollMask_c::s_apPixelShaders};
    case 17:
      return {FXMaterial_Shadow_c::s_apVertexShaders, FXMaterial_Shadow_c::s_apPixelShaders};
    case 18:
      return {FXMaterial_Solid_c::s_apVertexShaders, FXMaterial_Solid_c::s_apPixelShaders};
    case 19:
      return {FXMaterial_Specular_c::s_apVertexShaders, FXMaterial_Specular_c::s_apPixelShaders};
    case 20:
      return {FXMaterial_SpecularEnv_c::s_apVertexShaders, FXMaterial_SpecularEnv_c::s_apPixelShaders};
    case 21:
      return {FXMaterial_SpecularEnvmask_c::s_apVertexShaders,
              FXMaterial_SpecularEnvmask_c::s_apPixelShaders};
    default:
      return {nullptr, nullptr};
  }
}

// The two stages have separate layouts, so one pass and key may give different indices. Both
// entries are checked before either is bound: on false the earlier bindings stay untouched.
bool VariantTables_t::Bind(int pass, uint32_t key) const {
  const int path = RenderGetShadingPath();
  const int v = FXVariantIndex(plan.aLayout[FX_VARIANT_VERTEX], path, pass, key);
  const int p = FXVariantIndex(plan.aLayout[FX_VARIANT_PIXEL], path, pass, key);
  // The sign tests must come first, because a negative index would turn into a huge unsigned
  // subscript.
  if (v < 0 || p < 0 || !vertex[v] || !pixel[p]) return false;
  vertex[v]->Bind();
  pixel[p]->Bind();
  return true;
}

void VariantDeviceTest::SetUp() {
  RenderNullTest::SetUp();
  // The backend and the preset mode are chosen before StartOnPath creates the device.
  if (m_bGL) {
    D3D9SetBackend(D3D9_BACKEND_GL);
    g_EngineSettings.m_bRFullscreen = 0;
    RenderSetPresetMode({kGLSize, kGLSize, 1});
  }
}

// May be called repeatedly in one test: the device is created only the first time, and later calls
// just set the mode again. A failed ASSERT leaves this function only, not the calling test.
void VariantDeviceTest::StartOnPath(int path) {
  if (!g_pD3DDevice) {
    ASSERT_TRUE(RenderInit()) << RenderGetErrorText();
  }
  // The path name goes into the settings before the mode is set; the last assertion then checks
  // the path that results.
  std::strcpy(g_EngineSettings.m_szRPath, RenderShadingPathName(path));
  RenderVideoMode_t mode = *RenderGetVideoMode();
  ASSERT_TRUE(RenderSetVideoMode(&mode));
  ASSERT_EQ(RenderGetShadingPath(), path);
}

// Fills the four registers from reg on. The transpose puts a column of the D3DX row-vector matrix
// in each register, so a translation of 5 in x, stored in the fourth row, lands in the w of the
// first register.
void UploadMatrix(int reg, const D3DXMATRIX& m) {
  D3DXMATRIX t;
  D3DXMatrixTranspose(&t, &m);
  RenderSetVertexShaderConstants(reg, &t.m[0][0], 4);
}

void UploadVertex(int reg, float x, float y, float z, float w) {
  const float v[4] = {x, y, z, w};
  RenderSetVertexShaderConstants(reg, v, 1);
}

void UploadPixel(int reg, float x, float y, float z, float w) {
  const float v[4] = {x, y, z, w};
  RenderSetPixelShaderConstants(reg, v, 1);
}

// With check 4, texel (5, 2) gives 1 + 0, odd, so b; texel (5, 6) gives 1 + 1, even, so a. Equal
// colours make a plain texture, and check must not be 0. The caller releases the texture.
RenderTexture_c* CheckTexture(uint32_t a, uint32_t b, int check) {
  std::vector<uint32_t> pixels(16 * 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) pixels[y * 16 + x] = ((x / check + y / check) & 1) ? b : a;
  return RenderCreateTexture(16, 16, D3DFMT_A8R8G8B8, pixels.data(), D3DPOOL_MANAGED, 3, 1);
}

// Vertices and indices are read from the caller's memory, so no buffers are needed. vertexSize
// must be the stride of the given format; six indices make two triangles.
void DrawTriangles(int format, const void* vertices, size_t vertexCount, size_t vertexSize,
                   const std::vector<uint16_t>& indices) {
  RenderSetVertexFormat(format);
  EXPECT_EQ(g_pD3DDevice->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, static_cast<UINT>(vertexCount),
                                                 static_cast<UINT>(indices.size() / 3), indices.data(),
                                                 D3DFMT_INDEX16, vertices, static_cast<UINT>(vertexSize)),
            D3D_OK);
}

std::vector<uint32_t> ReadBackBuffer() {
  std::vector<uint32_t> pixels(kGLSize * kGLSize);
  EXPECT_TRUE(RenderCopyBackBuffer(pixels.data(), kGLSize, kGLSize));
  // Alpha is forced to 255 so that pixels compare equal to opaque colours whatever alpha the draw
  // left behind.
  for (uint32_t& p : pixels) p |= 0xFF000000u;
  return pixels;
}

void ExpectReference(const std::string& name, const std::vector<uint32_t>& pixels, int width, int height,
                     int tolerance) {
  std::string message;
  // The condition is evaluated before the message is streamed, so the text filled in by
  // MatchReference is there when a failure prints it.
  EXPECT_TRUE(
      MatchReference("shadervariants/reference/" + name + ".ppm", pixels, width, height, tolerance, &message))
      << message;
}

// Largest difference in a single colour channel, alpha ignored: 0xFF102030 against 0xFF10182F
// differs by 0, 8 and 1, giving 8. b must be at least as long as a; an empty a gives 0.
int MaxDifference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  int most = 0;
  for (size_t i = 0; i < a.size(); ++i)
    for (int shift = 0; shift <= 16; shift += 8) {
      // The channels become signed before the subtraction, which would otherwise wrap when y is
      // larger.
      const int x = static_cast<int>(a[i] >> shift & 0xFF), y = static_cast<int>(b[i] >> shift & 0xFF);
      most = std::max(most, std::abs(x - y));
    }
  return most;
}

}  // namespace test
