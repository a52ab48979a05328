// MeshTestSupport.cpp -- meshes, instances and materials made in memory for the drawing tests.
#include "tests/HXRender/MeshTestSupport.h"

#include <cstring>

#include "HXRender/rmode_buffers.h"
#include "HXRender/rmode_textures.h"

namespace test {

// Fills small meshes, instances, materials and textures in memory for drawing code to work on.
// TestMesh_c fills its two buffers once, then grows through AddMaterial and AddFragment, which
// both end in Mesh() because a push_back can move a vector's storage and leave m_Mesh pointing at
// the old one. TestInstance_c ties such a mesh to matrices of its own, and StateAtDraws reads a
// recording afterwards to tell which state was set at the draws.
TestMesh_c::TestMesh_c(uint32_t meshId, int vertices, int indices) {
  m_Mesh.m_iMeshId = meshId;
  for (int i = 0; i < 3; ++i) {
    m_Mesh.m_vBoundsMin[i] = -1.0f;
    m_Mesh.m_vBoundsMax[i] = 1.0f;
  }
  m_pVertexBuffer = RenderCreateVertexBuffer(vertices, sizeof(MeshVertex9_t), 0, false, false);
  auto* v = static_cast<MeshVertex9_t*>(m_pVertexBuffer->Lock(0, vertices, 0));
  const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  for (int i = 0; i < vertices; ++i) {
    const float* c = corners[i % 4];
    // Texture v runs against y: vertex 6 takes corner 2 at (1, 1) and gets u 2048, v 0, the top
    // right of the texture.
    v[i] = {c[0],
            c[1],
            0.0f,
            0x00FF8080u,
            static_cast<int16_t>(c[0] > 0 ? 2048 : 0),
            static_cast<int16_t>(c[1] > 0 ? 0 : 2048)};
  }
  m_pVertexBuffer->Unlock();
  m_pIndexBuffer = RenderCreateIndexBuffer(indices, false);
  auto* index = static_cast<uint16_t*>(m_pIndexBuffer->Lock(0, indices, 0));
  const uint16_t quad[6] = {0, 1, 2, 0, 2, 3};
  // The pattern names vertices 0 to 3 alone, so the mesh needs at least four vertices however many
  // indices it has.
  for (int i = 0; i < indices; ++i) index[i] = quad[i % 6];
  m_pIndexBuffer->Unlock();
  m_Mesh.m_pVertexBuffer = m_pVertexBuffer;
  m_Mesh.m_pIndexBuffer = m_pIndexBuffer;
}

TestMesh_c::~TestMesh_c() {
  for (FXMaterial_c* material : m_Materials) RenderObjectRelease(material);
  RenderObjectRelease(m_pVertexBuffer);
  RenderObjectRelease(m_pIndexBuffer);
}

int TestMesh_c::AddMaterial(FXMaterial_c* material) {
  if (material) material->AddRef();
  m_Materials.push_back(material);
  Mesh();
  return static_cast<int>(m_Materials.size()) - 1;
}

int TestMesh_c::AddFragment(int material, int indices) {
  MeshFragment_t f = {};
  f.m_iMaterial = material;
  f.m_iVertexFormat = 9;
  f.m_iIndexOffset = m_iNextIndex;
  // With the default 3 indices, fragments start at 0, 6, 12; a count of 7 would take up 12. A
  // count of 0 takes up none, and the next fragment would then share its first index.
  f.m_iIndexCount = indices;
  f.m_iNumVerts = 4;
  for (int i = 0; i < 3; ++i) {
    f.m_vBoxMin[i] = -1.0f;
    f.m_vBoxMax[i] = 1.0f;
  }
  // Ranges start on whole quads, so every range begins with the same triangle.
  m_iNextIndex += (indices + 5) / 6 * 6;
  m_Fragments.push_back(f);
  Mesh();
  return static_cast<int>(m_Fragments.size()) - 1;
}

RenderMesh_c* TestMesh_c::Mesh() {
  m_Mesh.m_iFragmentCount = static_cast<int32_t>(m_Fragments.size());
  m_Mesh.m_pFragments = m_Fragments.data();
  m_Mesh.m_iMaterialCount = static_cast<int32_t>(m_Materials.size());
  m_Mesh.m_ppMaterials = m_Materials.data();
  return &m_Mesh;
}

TestInstance_c::TestInstance_c(TestMesh_c& mesh, int matrices) : m_Matrices(static_cast<size_t>(matrices)) {
  m_pInstance = new RenderMeshInstance_c(mesh.Mesh());
  for (D3DXMATRIX& m : m_Matrices) D3DXMatrixIdentity(&m);
  // The instance points into the vector, so m_Matrices must keep its size from here on.
  m_pInstance->m_pMatrices = m_Matrices.data();
  m_pInstance->m_iMatrixCount = matrices;
}

TestInstance_c::~TestInstance_c() { RenderObjectRelease(m_pInstance); }

void TestInstance_c::Translate(float x, float y, float z, int matrix) {
  D3DXMATRIX& m = m_Matrices[static_cast<size_t>(matrix)];
  // Sets the translation row outright, so a second call replaces the first.
  m._41 = x;
  m._42 = y;
  m._43 = z;
}

std::vector<uint64_t> StateAtDraws(const D3D9Recording_c& recording, D3DRENDERSTATETYPE state) {
  std::vector<uint64_t> values;
  uint64_t current = ~0ull;
  for (const D3D9CallRecord_t& r : recording.Log()) {
    if (r.eCall == D3D9CALL_SetRenderState && r.a == static_cast<uint64_t>(state)) current = r.b;
    // Set 1, draw, draw, set 0, draw gives 1, 1, 0.
    if (r.eCall == D3D9CALL_DrawIndexedPrimitive) values.push_back(current);
  }
  return values;
}

FXMaterial_c* NewMaterial(int kind, RenderTextureObject_c* texture) {
  FXMaterial_c* material = FXMaterialNew(kind);
  if (material) material->SetTextureAt(material->GetMainTextureIndex(), texture);
  return material;
}

RenderTexture_c* NewTexture(uint32_t argb) {
  const uint32_t pixels[4] = {argb, argb, argb, argb};
  return RenderCreateTexture(2, 2, D3DFMT_A8R8G8B8, pixels, D3DPOOL_MANAGED, 3, 1);
}

}  // namespace test
