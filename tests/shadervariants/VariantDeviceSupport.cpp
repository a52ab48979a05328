// VariantDeviceSupport.cpp -- the render layer on a chosen path, a kind's tables and read-backs for the
// tests.
#include "tests/shadervariants/VariantDeviceSupport.h"

#include <gtest/gtest.h>

#include <cstring>

#include "HXRender/ShadingPath.h"
#include "HXRender/rmode.h"
#include "HXRender/rmode_capture.h"
#include "HXRender/rmode_settings.h"
#include "shadervariants/FXVariantBuilder.h"
#include "tests/TestSupport.h"

namespace test {

VariantTables_t::VariantTables_t(const FXVariantPlan_t& p)
    : plan(p),
      vertex(p.aLayout[FX_VARIANT_VERTEX].iEntries, nullptr),
      pixel(p.aLayout[FX_VARIANT_PIXEL].iEntries, nullptr) {}

VariantTables_t::~VariantTables_t() {
  FXReleaseVariantTables(vertex.data(), static_cast<int>(vertex.size()), pixel.data(),
                         static_cast<int>(pixel.size()));
}

void VariantTables_t::Build() {
  FXBuildVariantTables(plan, plan.pName, plan.iKind, vertex.data(), static_cast<int>(vertex.size()),
                       pixel.data(), static_cast<int>(pixel.size()));
}

RenderShader_c* VariantTables_t::At(int table, int entry) const {
  return table == FX_VARIANT_VERTEX ? static_cast<RenderShader_c*>(vertex[entry]) : pixel[entry];
}

bool VariantTables_t::Bind(int pass, uint32_t key) const {
  const int path = RenderGetShadingPath();
  const int v = FXVariantIndex(plan.aLayout[FX_VARIANT_VERTEX], path, pass, key);
  const int p = FXVariantIndex(plan.aLayout[FX_VARIANT_PIXEL], path, pass, key);
  if (v < 0 || p < 0 || !vertex[v] || !pixel[p]) return false;
  vertex[v]->Bind();
  pixel[p]->Bind();
  return true;
}

void VariantDeviceTest::SetUp() {
  RenderNullTest::SetUp();
  if (m_bGL) {
    D3D9SetBackend(D3D9_BACKEND_GL);
    g_EngineSettings.m_bRFullscreen = 0;
    RenderSetPresetMode({kGLSize, kGLSize, 1});
  }
}

void VariantDeviceTest::StartOnPath(int path) {
  if (!g_pD3DDevice) {
    ASSERT_TRUE(RenderInit()) << RenderGetErrorText();
  }
  std::strcpy(g_EngineSettings.m_szRPath, RenderShadingPathName(path));
  RenderVideoMode_t mode = *RenderGetVideoMode();
  ASSERT_TRUE(RenderSetVideoMode(&mode));
  ASSERT_EQ(RenderGetShadingPath(), path);
}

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

std::vector<uint32_t> ReadBackBuffer() {
  std::vector<uint32_t> pixels(kGLSize * kGLSize);
  EXPECT_TRUE(RenderCopyBackBuffer(pixels.data(), kGLSize, kGLSize));
  for (uint32_t& p : pixels) p |= 0xFF000000u;
  return pixels;
}

void ExpectReference(const std::string& name, const std::vector<uint32_t>& pixels, int width, int height,
                     int tolerance) {
  std::string message;
  EXPECT_TRUE(
      MatchReference("shadervariants/reference/" + name + ".ppm", pixels, width, height, tolerance, &message))
      << message;
}

}  // namespace test
