// VariantDeviceSupport.h -- drawing with the kinds' variants on the OpenGL device in the tests: the
// render layer started off-screen on a chosen shading path, tables built from a plan, registers
// uploaded by number and the frame read back.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "HXRender/FXMaterial.h"
#include "HXRender/rmode_textures.h"
#include "HXRender/rshaders.h"
#include "platform/d3dx/D3DXMath.h"
#include "shadervariants/FXVariantPlan.h"
#include "tests/HXRender/RenderTestSupport.h"

namespace test {

// Two tables of a kind's size, built from its plan for the current path by the kind's builder
// operation and emptied at the end: tables of a test's own, apart from the kind's.
struct VariantTables_t {
  explicit VariantTables_t(const FXVariantPlan_t& plan);
  ~VariantTables_t();
  void Build();
  // Binds the vertex and pixel shader the key selects on the current path; false when either
  // entry is empty.
  bool Bind(int pass, uint32_t key) const;

  const FXVariantPlan_t& plan;
  FXKindInfo_t kind;  // the name and number of the plan's kind
  std::vector<RenderVertexShader_c*> vertex;
  std::vector<RenderPixelShader_c*> pixel;
};

// The tables a plan fills: its kind class's static tables, or none for a plan without a class.
struct VariantKindTables_t {
  RenderVertexShader_c** ppVertex;
  RenderPixelShader_c** ppPixel;
};
VariantKindTables_t VariantTablesOfKind(const FXVariantPlan_t& plan);

// The render layer on the null device (RenderNullTest), or with `gl` on the OpenGL device
// off-screen, windowed at 64 x 64.
class VariantDeviceTest : public RenderNullTest {
 protected:
  explicit VariantDeviceTest(bool gl = false) : m_bGL(gl) {}
  void SetUp() override;
  // Starts the render layer when it is not running and moves it to the path as a new video
  // mode does.
  void StartOnPath(int path);

  bool m_bGL;
};

class VariantGLTest : public VariantDeviceTest {
 protected:
  VariantGLTest() : VariantDeviceTest(true) {}
};

constexpr int kGLSize = 64;

// Vertex registers from a matrix as the shaders read it: its columns as rows (oPos = m4x4(P, c0)).
void UploadMatrix(int reg, const D3DXMATRIX& m);
void UploadVertex(int reg, float x, float y, float z, float w);
void UploadPixel(int reg, float x, float y, float z, float w);

// A 16 x 16 texture of two A8R8G8B8 colours in checks of `check` texels, with one reference.
RenderTexture_c* CheckTexture(uint32_t a, uint32_t b, int check);

// Draws an indexed triangle list of vertices in built-in vertex format `format`.
void DrawTriangles(int format, const void* vertices, size_t vertexCount, size_t vertexSize,
                   const std::vector<uint16_t>& indices);
template <typename Vertex_t>
void DrawTriangles(int format, const std::vector<Vertex_t>& vertices, const std::vector<uint16_t>& indices) {
  DrawTriangles(format, vertices.data(), vertices.size(), sizeof(Vertex_t), indices);
}

// The back buffer, A8R8G8B8 rows from the top (alpha forced to 255).
std::vector<uint32_t> ReadBackBuffer();
// Compares with tests/shadervariants/reference/<name>.ppm; each channel may differ by `tolerance`.
void ExpectReference(const std::string& name, const std::vector<uint32_t>& pixels, int width, int height,
                     int tolerance);
// The largest difference of a red, green or blue channel between two frames of one size.
int MaxDifference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b);

}  // namespace test
