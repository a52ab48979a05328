// MeshTestSupport.h -- meshes, instances and materials made in memory for the drawing tests.
#pragma once
#include <memory>
#include <vector>

#include "HXRender/FXMaterial.h"
#include "HXRender/RenderMesh.h"
#include "platform/d3d9/D3D9Control.h"

class RenderTexture_c;

namespace test {

// Vertex format 9: float position, packed normal, texture coordinates times 2048.
struct MeshVertex9_t {
  float x, y, z;
  uint32_t normal;
  int16_t u, v;
};
static_assert(sizeof(MeshVertex9_t) == 20, "the layout of vertex format 9");

// A mesh of its own buffers: fragments are added one by one, each with its own index range (so a
// draw tells by its first index which fragment it was) and by default one triangle of a unit quad.
class TestMesh_c {
 public:
  // The buffers hold `vertices` vertices of format 9 (a unit quad at z 0, repeated) and `indices`
  // 16-bit indices (0, 1, 2 ... in fragments' ranges).
  explicit TestMesh_c(uint32_t meshId = 1, int vertices = 256, int indices = 4096);
  ~TestMesh_c();
  TestMesh_c(const TestMesh_c&) = delete;
  TestMesh_c& operator=(const TestMesh_c&) = delete;

  // Appends a material (one reference is taken) and returns its index.
  int AddMaterial(FXMaterial_c* material);
  // Appends a fragment of the material with `indices` indices and returns the fragment's index;
  // its first index is unique to it.
  int AddFragment(int material, int indices = 3);
  MeshFragment_t& Fragment(int i) { return m_Fragments[static_cast<size_t>(i)]; }
  // Makes the mesh point at its arrays again after fragments or materials were added.
  RenderMesh_c* Mesh();
  // The first index of fragment i.
  int FirstIndex(int i) const { return m_Fragments[static_cast<size_t>(i)].m_iIndexOffset; }

  RenderMesh_c m_Mesh;
  std::vector<MeshFragment_t> m_Fragments;
  std::vector<FXMaterial_c*> m_Materials;
  RenderVertexBuffer_c* m_pVertexBuffer = nullptr;
  RenderIndexBuffer_c* m_pIndexBuffer = nullptr;
  int m_iNextIndex = 0;
};

// An instance with its own matrices (identity, or translated by x, y, z).
class TestInstance_c {
 public:
  TestInstance_c(TestMesh_c& mesh, int matrices = 1);
  ~TestInstance_c();
  void Translate(float x, float y, float z, int matrix = 0);

  RenderMeshInstance_c* m_pInstance;
  std::vector<D3DXMATRIX> m_Matrices;
};

// The value of the render state at the moment of each indexed draw of the recording (~0 before the
// state was first set).
std::vector<uint64_t> StateAtDraws(const D3D9Recording_c& recording, D3DRENDERSTATETYPE state);

// A material of the kind with its main texture (null for none), one reference.
FXMaterial_c* NewMaterial(int kind, RenderTextureObject_c* texture);
// A 2 x 2 texture of one colour, one reference.
RenderTexture_c* NewTexture(uint32_t argb);

}  // namespace test
