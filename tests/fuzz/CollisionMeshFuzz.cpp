// CollisionMeshFuzz.cpp -- fuzz target: the ".cms" reader on any bytes, then the tree queries (a
// turned box too) on what it made. The input is a collision-mesh file; inputs of another major
// version or without the label are skipped, since the stream layer answers those with its fatal
// errors.
// Whatever the reader keeps must be safe to query: every link, run and index it left in place is
// checked here against its arrays.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "core/Serialize.h"
#include "scene/ColMesh.h"
#include "tests/fuzz/FuzzInputFile.h"

namespace {

void CheckPart(const ColMesh_t& mesh, const ColMeshPart_t& part) {
  if (part.triangleCount && (part.triangles < mesh.triangles ||
                             part.triangles + part.triangleCount > mesh.triangles + mesh.triangleCount))
    std::abort();
  for (uint32_t i = 0; i < part.nodeCount; ++i) {
    const ColMeshNode_t& node = part.nodes[i];
    for (const ColMeshNode_t* child : {node.front, node.back, node.middle})
      if (child && (child < part.nodes || child >= part.nodes + part.nodeCount || child == part.nodes))
        std::abort();
    if (!node.first) continue;
    const uint32_t start = static_cast<uint32_t>(node.first - part.triangles);
    if (node.first < part.triangles || start + node.first->m_uLast + 1u > part.triangleCount || !node.groups)
      std::abort();
    for (uint32_t t = 0; t <= node.first->m_uLast; ++t) {
      const ColMeshTriangle_t& tri = node.first[t];
      if (tri.m_uA >= part.vertexCount || tri.m_uB >= part.vertexCount || tri.m_uC >= part.vertexCount)
        std::abort();
    }
  }
}

void Query(const ColMesh_t& mesh, const uint8_t* data, size_t size) {
  // Queries placed from the input's own bytes, so they meet what it describes.
  float values[16] = {};
  std::memcpy(values, data, size < sizeof(values) ? size : sizeof(values));
  for (float& v : values)
    if (!(v > -1e4f && v < 1e4f)) v = 0.0f;
  const D3DXVECTOR4 a(values[4], values[5], values[6], 1.0f), b(values[8], values[9], values[10], 0.0f);
  ColMeshCandidate_t candidate;
  GeomRay_t ray{a, D3DXVECTOR4(0.0f, -1.0f, 0.0f, 0.0f)};
  ColMeshRayCast(&candidate, &ray, &mesh, 0x7F);
  ray.direction = D3DXVECTOR4(0.6f, 0.0f, 0.8f, 0.0f);
  ColMeshRayCast(&candidate, &ray, &mesh, 0x7F);
  BoundingSphere_t sphere(a, 0.5f + (values[12] > 0.0f && values[12] < 10.0f ? values[12] : 0.0f));
  ColMeshSweepSphere(&candidate, &sphere, &b, &mesh, 0x7F);
  D3DXVECTOR4 push;
  ColMeshTestSphere(&sphere, &mesh, 0x7F, &push);
  ColMeshTestSphere(&sphere, &mesh, 0x7F, nullptr);
  BoundingBox_t box(a - D3DXVECTOR4(1, 1, 1, 0), a + D3DXVECTOR4(1, 1, 1, 0));
  ColMeshTestBox(&box, &mesh, 0x7F);
  // The same box in a frame of its own, turned by an angle of the input about y and x.
  D3DXMATRIX yaw, pitch, toMesh, toBox;
  D3DXMatrixRotationY(&yaw, values[13] > -10.0f && values[13] < 10.0f ? values[13] : 0.0f);
  D3DXMatrixRotationX(&pitch, values[14] > -10.0f && values[14] < 10.0f ? values[14] : 0.0f);
  toMesh = yaw * pitch;
  toMesh._41 = a.x, toMesh._42 = a.y, toMesh._43 = a.z;
  D3DXMatrixInverse(&toBox, nullptr, &toMesh);
  const BoundingBox_t own(D3DXVECTOR4(-1, -1, -1, 1), D3DXVECTOR4(1, 1, 1, 1));
  ColMeshTestTurnedBox(&own, &toMesh, &toBox, &mesh, 0x7F);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 8) return 0;
  uint32_t version, label;
  std::memcpy(&version, data, 4);
  std::memcpy(&label, data + 4, 4);
  if ((version >> 16) != 2 || label != LabelHash(kColMeshLabel)) return 0;
  auto* file = new FuzzInputFile_c("fuzz.cms", data, size);
  {
    Readable_c stream(file, kColMeshVersion);
    if (stream.Open()) {
      if (ColMesh_t* mesh = ColMeshRead(stream)) {
        for (const ColMeshPart_t* part : mesh->parts)
          if (part) CheckPart(*mesh, *part);
        Query(*mesh, data + 8, size - 8);
        mesh->Release();
      }
    }
  }
  delete file;  // the stream has given its reference back
  return 0;
}
