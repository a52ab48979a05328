// SceneMeshObjectVRML.cpp -- a mesh object written as VRML97 geometry.
#include <charconv>
#include <cinttypes>
#include <cstdio>
#include <vector>

#include "HXRender/rmode_buffers.h"
#include "scene/Mesh.h"
#include "scene/MeshInstance.h"
#include "scene/MeshVertexFormat.h"
#include "scene/SceneMeshObject.h"

namespace {

// "%f" in the C locale whatever the process's locale.
char* WriteFixed(char* out, double value) {
  // Writes no terminating zero: the returned end is where the caller puts the next character. A
  // float times 100 has at most 41 digits before the point, so with sign, point and six decimals a
  // number takes at most 49 of the 64 characters.
  return std::to_chars(out, out + 64, value, std::chars_format::fixed, 6).ptr;
}

}  // namespace

bool SceneStaticMesh_c::ExportVRML(FILE* file, SceneObject_c* reference, bool restrict) {
  // With restrict set, only the reference itself and the objects it owns are written. A skipped
  // object still returns true, as does one without a mesh.
  if (restrict && reference && reference != this && m_pOwner != reference) return true;
  Mesh_c* mesh = m_pInstance ? m_pInstance->GetMesh() : nullptr;
  if (!mesh) return true;
  // Each vertex an index names, once, in world space (or the reference's space); the others stay 0.
  const bool tiled = (mesh->m_iFlags & MESH_FLAG_TILED) != 0;
  // A point's place in the array is its vertex number, so an unused vertex keeps its entry. A
  // negative count gives an empty list.
  std::vector<D3DXVECTOR4> points(static_cast<size_t>(mesh->m_iVertexCount > 0 ? mesh->m_iVertexCount : 0),
                                  D3DXVECTOR4(0, 0, 0, 0));
  std::vector<bool> done(points.size(), false);
  D3DXMATRIX toSpace = *m_pInstance->GetBoneMatrix(0);
  // The instance's matrix comes first and the reference's inverse second, taking a vertex from
  // mesh to world to reference space.
  if (reference) D3DXMatrixMultiply(&toSpace, &toSpace, &reference->GetInverseTransform());
  for (int f = 0; f < mesh->m_iFragmentCount; ++f) {
    const MeshFragment_t& fragment = mesh->m_pFragments[f];
    for (int k = 0; k < fragment.m_iIndexCount; ++k) {
      const int index = mesh->GetIndex(fragment.m_iIndexOffset + k);
      // A tiled fragment's indices count from its block's first vertex, which is its base vertex.
      const int number = fragment.m_iBaseVertex + index;
      // With base vertex 100 and index 5 the point is number 105 either way, but GetVertex is
      // given 5 for a tiled mesh and 105 for any other.
      const int local = tiled ? index : number;
      // Triangles share vertices, so done spares a second transform; a number outside the array is
      // passed over.
      if (number < 0 || static_cast<size_t>(number) >= points.size() || done[number]) continue;
      const uint8_t* vertex = mesh->GetVertex(fragment, local);
      if (!vertex) continue;
      D3DXVECTOR4 p = vfmtPosition(fragment.m_iVertexFormat, vertex, mesh->m_fScale);
      D3DXVec4Transform(&points[number], &p, &toSpace);
      done[number] = true;
    }
  }
  const char* name = mesh->GetName();
  // The address keeps the DEF names of two objects with the same mesh apart.
  const uintptr_t id = reinterpret_cast<uintptr_t>(this);
  std::fprintf(file,
               "DEF %s%" PRIxPTR
               " Transform\n{\n\ttranslation 0 0 0\n\tchildren\n\t[\n\t\tShape\n\t\t{\n"
               "\t\t\tappearance Appearance\n\t\t\t{\n\t\t\t\tmaterial Material\n\t\t\t\t{\n"
               "\t\t\t\t\tdiffuseColor 0.8902 0.5961 0.5961\n\t\t\t\t}\n\t\t\t}\n"
               "\t\t\tgeometry DEF %s%" PRIxPTR
               "-FACES IndexedFaceSet\n\t\t\t{\n\t\t\t\tccw FALSE\n"
               "\t\t\t\tsolid TRUE\n\t\t\t\tcoord DEF %s%" PRIxPTR
               "-COORD Coordinate\n\t\t\t\t{\n"
               "\t\t\t\t\tpoint\n\t\t\t\t\t[\n",
               name, id, name, id, name, id);
  // Coordinates are scaled by 100 and z changes sign: (1, 2, 3) becomes "100.000000 200.000000
  // -300.000000". The last point has a blank in place of the comma.
  for (size_t i = 0; i < points.size(); ++i) {
    char line[256] = "\t\t\t\t\t\t";
    char* out = line + 6;
    out = WriteFixed(out, 100.0 * points[i].x);
    *out++ = ' ';
    out = WriteFixed(out, 100.0 * points[i].y);
    *out++ = ' ';
    out = WriteFixed(out, -100.0 * points[i].z);
    *out++ = i + 1 < points.size() ? ',' : ' ';
    *out++ = '\n';
    std::fwrite(line, 1, static_cast<size_t>(out - line), file);
  }
  std::fputs("\t\t\t\t\t]\n\t\t\t\t}\n\t\t\t\tcoordIndex\n\t\t\t\t[\n", file);
  // Indices left over after the last full three are dropped: 8 give 2 triangles. Without an index
  // buffer the list is empty.
  const int triangles = mesh->m_pIndexBuffer ? mesh->m_pIndexBuffer->GetItemCount() / 3 : 0;
  for (int t = 0; t < triangles; ++t)
    std::fprintf(file, "\t\t\t\t\t%i, %i, %i, -1%c\n", mesh->GetIndex(3 * t), mesh->GetIndex(3 * t + 1),
                 mesh->GetIndex(3 * t + 2), t + 1 < triangles ? ',' : ' ');
  std::fputs("\t\t\t\t]\n\t\t\t}\n\t\t}\n\t]\n}\n\n", file);
  return true;
}
