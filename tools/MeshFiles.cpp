// MeshFiles.cpp -- mesh sources, their meshes and files, the shapes and the demo set.
#include "tools/MeshFiles.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "HXRender/FXMaterial.h"
#include "HXRender/rmode_buffers.h"
#include "core/FileSystem.h"
#include "core/Serialize.h"
#include "scene/MeshVertexFormat.h"
#include "scene/PackedAnimation.h"
#include "scene/Skeleton.h"
#include "tools/CollisionMeshes.h"

namespace {

// Rounds halves away from zero and clamps to the int16_t range, so 40000 gives 32767. The negated
// test below matters: a NaN fails every comparison, so it becomes -32768 instead of reaching the
// cast, where the result would be undefined.
int16_t Quantise(float value) {
  float q = std::round(value);
  if (!(q > -32768.0f)) q = -32768.0f;
  if (q > 32767.0f) q = 32767.0f;
  return static_cast<int16_t>(q);
}

// Maps -1..1 onto 0..255 and clamps what lies outside: -1 gives 0, 1 gives 255, and 0 gives 127.5,
// which rounds to 128.
uint8_t UnitByte(float v) {
  float b = std::round((v + 1.0f) * 0.5f * 255.0f);
  return static_cast<uint8_t>(b < 0.0f ? 0.0f : b > 255.0f ? 255.0f : b);
}

// The fourth byte is 1.0: the rigid shaders unpack the normal through a matrix row that takes it.
void PutNormal(uint8_t* at, const D3DXVECTOR3& n) {
  // The order is z, y, x, so that in a little-endian D3DCOLOR the x lands in the red byte. The
  // normal (0, 0, -1) becomes the bytes 0, 128, 128, 255.
  at[0] = UnitByte(n.z);
  at[1] = UnitByte(n.y);
  at[2] = UnitByte(n.x);
  at[3] = 255;
}

// Copies by memcpy, so the target needs no alignment. The caller must leave two bytes of room for
// each value.
void PutShorts(uint8_t* at, std::initializer_list<int16_t> values) {
  for (int16_t v : values) {
    std::memcpy(at, &v, 2);
    at += 2;
  }
}

// The in-memory vertex (bone slots times 3, the scale in the fourth i16 of unskinned packed
// positions), which the mesh's writer turns into the file's.
std::vector<uint8_t> MemoryVertex(int format, const MeshSourceVertex_t& v, float scale, bool skinnedMesh) {
  // The encoder returns an empty vector for an unknown format, but the format is read again just
  // below, so callers must pass one that vfmtGet knows.
  std::vector<uint8_t> bytes = MeshFilesEncodeVertex(format, v, scale);
  const MeshVertexFormat_t* f = vfmtGet(format);
  // The tripling needs both a bone field in the format and a skinned mesh; otherwise the slots
  // stay as encoded. The result has to fit a byte, so 85 is the highest usable slot (85 * 3 =
  // 255).
  if (f->m_iBoneIndices >= 0 && skinnedMesh)
    for (int i = 0; i < 4; ++i)
      bytes[f->m_iBoneIndices + i] = static_cast<uint8_t>(bytes[f->m_iBoneIndices + i] * 3);
  return bytes;
}

// Encodes vertices first to first + count - 1 of the source into a new buffer. The range must lie
// inside m_Vertices, as it is not checked here. Tiled meshes call this once for each block, other
// meshes once for everything.
RenderVertexBuffer_c* VertexBuffer(const MeshSource_t& source, int first, int count, bool skinned) {
  const MeshVertexFormat_t* format = vfmtGet(source.m_iFormat);
  RenderVertexBuffer_c* buffer =
      RenderCreateVertexBuffer(count, format->m_iStride, format->m_uTypeCode, false, false);
  auto* data = static_cast<uint8_t*>(buffer->Lock(0, count, 0));
  for (int i = 0; i < count; ++i) {
    std::vector<uint8_t> bytes =
        MemoryVertex(source.m_iFormat, source.m_Vertices[first + i], source.m_fScale, skinned);
    // Each encoded vertex is exactly one stride long, so the vertices lie end to end; the widening
    // to size_t makes the offset multiply in that type and not in int.
    std::memcpy(data + static_cast<size_t>(i) * format->m_iStride, bytes.data(), bytes.size());
  }
  buffer->Unlock();
  return buffer;
}

// An empty list still yields a buffer, holding a single zero index, so that no buffer of length
// zero is created or locked. The mesh is told the true index count separately.
RenderIndexBuffer_c* IndexBuffer(const std::vector<uint16_t>& indices) {
  const int count = indices.empty() ? 1 : static_cast<int>(indices.size());
  RenderIndexBuffer_c* buffer = RenderCreateIndexBuffer(count, false);
  auto* data = static_cast<uint16_t*>(buffer->Lock(0, count, 0));
  std::memset(data, 0, sizeof(uint16_t) * count);
  if (!indices.empty()) std::memcpy(data, indices.data(), sizeof(uint16_t) * indices.size());
  buffer->Unlock();
  return buffer;
}

// Returns null when FXMaterialNew makes nothing for the kind, and MeshFilesBuild passes that on as
// the material of the slot. A name longer than the material's array is cut short but stays
// terminated.
FXMaterial_c* Material(const MeshSourceMaterial_t& source) {
  FXMaterial_c* material = FXMaterialNew(source.m_iKind);
  if (!material) return nullptr;
  std::snprintf(material->m_szName, sizeof(material->m_szName), "%s", source.m_sName.c_str());
  material->m_iBlend = source.m_uBlend;
  const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  const float none[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  material->SetColor("cDiffuse", white);
  material->SetColor("cLuminosity", none);
  // The texture is looked up by name while the mesh is being built. An empty name, or a material
  // without a main texture, skips the lookup and leaves the slot as created.
  if (FXMap_t* slot = material->GetMainTexture(); slot && !source.m_sTexture.empty())
    slot->m_pFile = FileFind(source.m_sTexture.c_str());
  return material;
}

// Face k of a box: its normal and two axes along it.
struct BoxFace_t {
  D3DXVECTOR3 normal, u, v;
};
// In each row the cross product of u and v is the opposite of the normal. The single index pattern
// in AddBox relies on this to wind all six faces alike, so a new or changed row must keep it.
const BoxFace_t kFaces[6] = {
    {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
    {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
    {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},   {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
};

// Appends 24 vertices and 36 indices. Corners are not shared between faces, because each face
// needs its own normal and texture coordinates. The vertices are tied to one bone through the
// first bone slot.
void AddBox(MeshSource_t* s, const D3DXVECTOR3& centre, const D3DXVECTOR3& half, uint8_t bone) {
  for (const BoxFace_t& face : kFaces) {
    const uint16_t base = static_cast<uint16_t>(s->m_Vertices.size());
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const auto& c : corners) {
      MeshSourceVertex_t v;
      // This is a corner of the cube from -1 to 1, which the next line stretches by half and moves
      // to centre. On the top face, corner (-1, -1) is (-1, 1, -1); with centre (0, 0.5, 0) and
      // half 0.5 it ends at (-0.5, 1, -0.5).
      D3DXVECTOR3 p = face.normal + face.u * c[0] + face.v * c[1];
      v.m_vPosition = D3DXVECTOR3(centre.x + p.x * half.x, centre.y + p.y * half.y, centre.z + p.z * half.z);
      v.m_vNormal = face.normal;
      v.m_fU = c[0] > 0 ? 1.0f : 0.0f;
      // V runs downwards in the texture, so the end of the face at +v gets 0, the top row of the
      // image.
      v.m_fV = c[1] > 0 ? 0.0f : 1.0f;
      v.m_aBones[0] = bone;
      s->m_Vertices.push_back(v);
    }
    // Counter-clockwise seen from outside: the drawing culls clockwise faces.
    const uint16_t quad[6] = {0, 1, 2, 0, 2, 3};
    // Indices count from the vertices already present, so a second box starts at 24 and gives 24,
    // 25, 26, 24, 26, 27. They are 16 bits wide, which limits one source to 65536 vertices.
    for (uint16_t q : quad) s->m_Indices.push_back(static_cast<uint16_t>(base + q));
  }
}

// Null names become empty strings, and an empty texture name means no texture. Kind and blend keep
// the defaults of MeshSourceMaterial_t until a caller changes them.
MeshSource_t OneMaterial(const char* material, const char* texture, int format) {
  MeshSource_t s;
  s.m_iFormat = format;
  s.m_Materials.push_back({material ? material : "", texture ? texture : ""});
  return s;
}

// Must run after the last index is added, since it takes the count as it stands at that moment;
// indices added later would belong to no fragment.
void WholeFragment(MeshSource_t* s) {
  MeshSourceFragment_t f;
  f.m_iIndexCount = static_cast<int>(s->m_Indices.size());
  s->m_Fragments.push_back(f);
}

bool WriteText(const std::string& path, const char* text) {
  // Binary mode keeps the line ends as single newlines on Windows too.
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  bool ok = std::fputs(text, file) >= 0;
  // fclose stands first so that it runs even when fputs failed. Its own result counts as well,
  // because buffered text may only reach the disk at this point.
  return std::fclose(file) == 0 && ok;
}

}  // namespace

std::vector<uint8_t> MeshFilesEncodeVertex(int format, const MeshSourceVertex_t& v, float scale) {
  const MeshVertexFormat_t* f = vfmtGet(format);
  // The bytes start as zeros, so a part of the format that is not filled in below is written as
  // zero. An unknown format gives an empty vector.
  std::vector<uint8_t> bytes(f ? static_cast<size_t>(f->m_iStride) : 0, 0);
  if (!f) return bytes;
  uint8_t* at = bytes.data();
  const D3DXVECTOR3& p = v.m_vPosition;
  if (f->m_iDecoder == MESH_POSITION_FLOATS) {
    std::memcpy(at, &p.x, 12);
  } else {
    const bool skinned = f->m_iDecoder == MESH_POSITION_SKINNED_PACKED;
    // Skinned positions are stored as c * scale, unskinned ones with -1..1 moved to 0..scale. With
    // a scale of 1000, 0.5 becomes 500 when skinned and 750 when not. Products beyond the int16_t
    // range are clamped by Quantise, which would flatten the shape.
    auto q = [&](float c) { return Quantise(skinned ? c * scale : (c + 1.0f) * scale * 0.5f); };
    PutShorts(at, {q(p.x), q(p.y), q(p.z), Quantise(scale)});
  }
  PutNormal(at + f->m_iNormal, v.m_vNormal);
  // The bump formats carry two more directions after the normal.
  if (f->m_iTexCoord - f->m_iNormal == 12) {
    // A gap of 12 bytes between normal and texture coordinates holds three packed directions of
    // four bytes each. The two extra ones are the fixed x and y axes for every vertex, whatever
    // its normal.
    PutNormal(at + f->m_iNormal + 4, D3DXVECTOR3(1, 0, 0));
    PutNormal(at + f->m_iNormal + 8, D3DXVECTOR3(0, 1, 0));
  }
  // Texture coordinates are fixed point with 2048 steps to one repeat: 1.0 is stored as 2048. From
  // 16 upwards they would clamp at 32767, so tiling shapes must stay below that.
  PutShorts(at + f->m_iTexCoord, {Quantise(v.m_fU * 2048.0f), Quantise(v.m_fV * 2048.0f)});
  // A negative offset means that the format has no such field. The bone slots are stored here
  // untripled; MemoryVertex does that for the in-memory form.
  if (f->m_iBoneIndices >= 0) std::memcpy(at + f->m_iBoneIndices, v.m_aBones, 4);
  if (f->m_iBoneWeights >= 0) std::memcpy(at + f->m_iBoneWeights, v.m_aWeights, 4);
  if (f->m_iColour >= 0) std::memcpy(at + f->m_iColour, &v.m_uColour, 4);
  return bytes;
}

// Turns a source into a live mesh: skeleton and materials first, then fragments and buffers, then
// the optional parts. The caller owns the returned mesh and must Release it, as MeshFilesWrite
// does.
Mesh_c* MeshFilesBuild(const MeshSource_t& source) {
  auto* mesh = new Mesh_c();
  // The instanced flag is held back and set again at the end only if the instances could be built,
  // so a mesh never carries it without them. Other flags pass through unchanged.
  const uint32_t instanced = source.m_uFlags & MESH_FLAG_INSTANCED;
  mesh->m_iFlags = source.m_uFlags & ~instanced;
  mesh->m_fScale = source.m_fScale;
  const bool skinned = (source.m_uFlags & MESH_FLAG_SKINNED) != 0;
  const bool tiled = (source.m_uFlags & MESH_FLAG_TILED) != 0;
  if (skinned) {
    auto* skeleton = new Skeleton_c();
    AnimationFilesBuildSkeleton(skeleton, source.m_Bones);
    mesh->SetSkeleton(skeleton);
  }
  // The slots are sized before they are filled. Fragments refer to materials by these positions,
  // so the order of m_Materials has to be kept.
  mesh->SetMaterialCount(static_cast<int>(source.m_Materials.size()));
  for (size_t i = 0; i < source.m_Materials.size(); ++i) {
    FXMaterial_c* material = Material(source.m_Materials[i]);
    mesh->SetMaterial(static_cast<int>(i), material);
    // Drops the reference held here, once the mesh has been given the material.
    RenderObjectRelease(material);
  }

  const int vertexCount = static_cast<int>(source.m_Vertices.size());
  std::vector<MeshFragment_t> fragments;
  for (const MeshSourceFragment_t& s : source.m_Fragments) {
    MeshFragment_t f = {};
    f.m_iMaterial = s.m_iMaterial;
    f.m_iVertexFormat = source.m_iFormat;
    f.m_iIndexOffset = s.m_iFirstIndex;
    f.m_iIndexCount = s.m_iIndexCount;
    // Each fragment first claims all vertices; for tiled meshes the loop further down narrows this
    // to the fragment's own block.
    f.m_iNumVerts = vertexCount;
    f.m_iBaseVertex = s.m_iBaseVertex;
    f.m_iSkinVariant = s.m_iPaletteSize;
    std::memcpy(f.m_aPalette, s.m_aPalette, sizeof(f.m_aPalette));
    Mesh_c::SetFragmentTileValue(f, s.m_uTileValue);
    if (tiled) {
      // A fragment with the same base vertex as the one before shares its vertex buffer, and a
      // different base opens the next. Bases 0, 24, 24, 48 give buffers 0, 1, 1, 2. Only
      // neighbours are compared, so fragments must be sorted by base vertex.
      f.m_iVertexBuffer = fragments.empty() ? 0
                          : fragments.back().m_iBaseVertex != f.m_iBaseVertex
                              ? fragments.back().m_iVertexBuffer + 1
                              : fragments.back().m_iVertexBuffer;
    }
    fragments.push_back(f);
  }
  if (tiled) {
    // A block runs to the next block's first vertex.
    for (size_t i = 0; i < fragments.size(); ++i) {
      // The last block has no successor and runs to the end of the vertices. With 72 vertices and
      // bases 0, 24 and 48, the ends are 24, 48 and 72, which makes 24 vertices for each block.
      int end = vertexCount;
      for (size_t j = i + 1; j < fragments.size(); ++j)
        if (fragments[j].m_iVertexBuffer != fragments[i].m_iVertexBuffer) {
          end = fragments[j].m_iBaseVertex;
          break;
        }
      fragments[i].m_iNumVerts = end - fragments[i].m_iBaseVertex;
      // Only the first fragment of a block adds a buffer. As blocks are visited in order, the
      // buffers are added in the order of the m_iVertexBuffer numbers given above.
      if (i == 0 || fragments[i - 1].m_iVertexBuffer != fragments[i].m_iVertexBuffer)
        mesh->AddTileBuffer(
            VertexBuffer(source, fragments[i].m_iBaseVertex, fragments[i].m_iNumVerts, skinned));
    }
    std::memcpy(mesh->m_auTileHeader, source.m_auTileHeader, sizeof(mesh->m_auTileHeader));
    // A tiled mesh has no common vertex buffer, as its vertices live in the tile buffers, but all
    // blocks share one index buffer.
    mesh->SetBuffers(nullptr, vertexCount, IndexBuffer(source.m_Indices),
                     static_cast<int>(source.m_Indices.size()));
  } else {
    // A source without vertices gets a null vertex buffer. Its index buffer still exists, holding
    // one zero, while the count passed beside it is the true one.
    mesh->SetBuffers(vertexCount ? VertexBuffer(source, 0, vertexCount, skinned) : nullptr, vertexCount,
                     IndexBuffer(source.m_Indices), static_cast<int>(source.m_Indices.size()));
  }
  mesh->SetFragments(fragments.data(), static_cast<int>(fragments.size()));

  // Attach points beyond MESH_ATTACH_POINTS are dropped without an error.
  for (size_t i = 0; i < source.m_Attach.size() && i < MESH_ATTACH_POINTS; ++i)
    mesh->SetAttachPoint(static_cast<int>(i), source.m_Attach[i]);
  if (!source.m_Spheres.empty()) {
    // The counts go in before the spheres, which are then numbered straight through the three
    // groups. The sources here keep the sum of the counts equal to the number of spheres: the
    // party's figure has 1 + 1 + 0 for two.
    mesh->SetStaticSphereCounts(source.m_aSphereCounts[0], source.m_aSphereCounts[1],
                                source.m_aSphereCounts[2]);
    for (size_t i = 0; i < source.m_Spheres.size(); ++i)
      mesh->SetStaticSphere(static_cast<int>(i), source.m_Spheres[i]);
  }
  if (!source.m_CoveringBoxes.empty()) {
    std::vector<uint32_t> counts;
    std::vector<BoundingBox_t> boxes;
    // The nested lists are flattened into one array of boxes with a count for each part: parts of
    // two boxes and one box give counts {2, 1} and three boxes in a row.
    for (const auto& part : source.m_CoveringBoxes) {
      counts.push_back(static_cast<uint32_t>(part.size()));
      boxes.insert(boxes.end(), part.begin(), part.end());
    }
    mesh->SetCoveringBoxes(static_cast<int>(counts.size()), counts.data(), boxes.data());
  }
  if (source.m_iBoneBoxes > 0) {
    std::vector<MeshBoneBox_t> boxes(static_cast<size_t>(source.m_iBoneBoxes));
    for (size_t i = 0; i < boxes.size(); ++i) {
      // The contents are a byte pattern and not real bounds. Box 0 starts 0, 1, 2 and box 1 starts
      // 7, 8, 9, so the boxes differ from each other and come out the same on every run.
      for (size_t b = 0; b < sizeof(boxes[i].m_aData); ++b)
        boxes[i].m_aData[b] = static_cast<uint8_t>(i * 7 + b);
      boxes[i].m_uValue = static_cast<uint32_t>(i + 1);
    }
    mesh->SetBoneBoxes(boxes.data(), source.m_iBoneBoxes);
  }
  // Shadow geometry is made only for plain meshes; the request is ignored for skinned and tiled
  // ones. The copy differs just in its vertex format and keeps the vertex order, so the same
  // indices and fragment ranges fit it.
  if (source.m_bShadow && !skinned && !tiled) {
    MeshSource_t shadow = source;
    shadow.m_iFormat = MESH_SHADOW_FORMAT;
    BoundingBox_t box;
    for (const MeshSourceVertex_t& v : source.m_Vertices)
      BoxAddPoint(&box, v.m_vPosition.x, v.m_vPosition.y, v.m_vPosition.z);
    std::vector<MeshFragment_t> shadowFragments = fragments;
    for (MeshFragment_t& f : shadowFragments) {
      f.m_iVertexFormat = MESH_SHADOW_FORMAT;
      // Every shadow fragment gets the box of the whole mesh, not one fitted to its own triangles.
      std::memcpy(f.m_vBoxMin, &box.min, sizeof(f.m_vBoxMin));
      std::memcpy(f.m_vBoxMax, &box.max, sizeof(f.m_vBoxMax));
    }
    mesh->SetShadowGeometry(VertexBuffer(shadow, 0, vertexCount, false), IndexBuffer(source.m_Indices),
                            shadowFragments.data(), static_cast<int>(shadowFragments.size()));
  }
  // Comes after geometry, fragments and shadow are in place. If the first call fails, the mesh is
  // still returned, as an ordinary one without the flag.
  if (instanced && mesh->BuildInstances(false)) {
    mesh->BuildInstances(true);
    mesh->m_iFlags |= MESH_FLAG_INSTANCED;
  }
  return mesh;
}

// Builds, writes and frees the mesh in one go, and returns false if opening, serialising or
// closing fails.
bool MeshFilesWrite(const std::string& path, uint32_t version, const MeshSource_t& source,
                    const MeshWriteSections_t* sections) {
  std::error_code error;
  // This overload reports errors through its argument instead of throwing. The error is not looked
  // at, since a missing folder makes Open fail anyway.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
  Mesh_c* mesh = MeshFilesBuild(source);
  Writeable_c out(path.c_str(), version);
  bool ok = out.Open() && mesh->Serialize(out, nullptr, sections);
  // Close stands before ok so that it runs after a failed write too, and its own failure also
  // turns the result false.
  ok = out.Close() && ok;
  mesh->Release();
  return ok;
}

// ---- Shapes --------------------------------------------------------------------------------------

MeshSource_t MeshFilesBox(const D3DXVECTOR3& centre, const D3DXVECTOR3& half, const char* material,
                          const char* texture, int format) {
  MeshSource_t s = OneMaterial(material, texture, format);
  // The box hangs on bone 0, which matters only if a caller gives it a format with bone fields.
  AddBox(&s, centre, half, 0);
  WholeFragment(&s);
  return s;
}

// Stands on y = 0 around the y axis. It makes 2 * (segments + 1) side vertices and two cap
// centres: 12 segments give 28 vertices and 144 indices. The segment count must be above zero, as
// it is divided by.
MeshSource_t MeshFilesCylinder(float radius, float height, int segments, const char* material,
                               const char* texture) {
  MeshSource_t s = OneMaterial(material, texture, 0);
  // The loop runs one step past the last segment: the final column repeats the first position with
  // u = 1 instead of 0, so the texture closes at the seam rather than running backwards across one
  // segment.
  for (int i = 0; i <= segments; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(segments);
    // The angle starts at -z and turns towards +x. The winding of the sides and of the caps
    // depends on this direction.
    const D3DXVECTOR3 n(std::sin(a), 0.0f, -std::cos(a));
    for (int level = 0; level < 2; ++level) {
      MeshSourceVertex_t v;
      v.m_vPosition = D3DXVECTOR3(n.x * radius, level * height, n.z * radius);
      v.m_vNormal = n;
      v.m_fU = static_cast<float>(i) / static_cast<float>(segments);
      v.m_fV = level ? 0.0f : 1.0f;
      s.m_Vertices.push_back(v);
    }
  }
  for (int i = 0; i < segments; ++i) {
    // Column i holds vertex 2i at the bottom and 2i + 1 at the top, so the first segment gives 0,
    // 3, 1 and 0, 2, 3, counter-clockwise from outside.
    const uint16_t a = static_cast<uint16_t>(2 * i);
    const uint16_t quad[6] = {a, static_cast<uint16_t>(a + 3), static_cast<uint16_t>(a + 1),
                              a, static_cast<uint16_t>(a + 2), static_cast<uint16_t>(a + 3)};
    s.m_Indices.insert(s.m_Indices.end(), quad, quad + 6);
  }
  // Each cap is a fan around a new centre vertex that reuses the rim of the sides. Only the centre
  // has a vertical normal; the rim keeps its outward ones, so lighting blends across the cap.
  for (int level = 0; level < 2; ++level) {
    const uint16_t centre = static_cast<uint16_t>(s.m_Vertices.size());
    MeshSourceVertex_t c;
    c.m_vPosition = D3DXVECTOR3(0, level * height, 0);
    c.m_vNormal = D3DXVECTOR3(0, level ? 1.0f : -1.0f, 0);
    c.m_fU = c.m_fV = 0.5f;
    s.m_Vertices.push_back(c);
    for (int i = 0; i < segments; ++i) {
      const uint16_t a = static_cast<uint16_t>(2 * i + level), b = static_cast<uint16_t>(2 * (i + 1) + level);
      // The bottom is seen from below, where the same order would turn clockwise, so its two rim
      // vertices are swapped.
      if (level)
        s.m_Indices.insert(s.m_Indices.end(), {centre, a, b});
      else
        s.m_Indices.insert(s.m_Indices.end(), {centre, b, a});
    }
  }
  WholeFragment(&s);
  return s;
}

// Builds an upright sheet in triangle strip order, facing -z and centred on x = 0. Two quads give
// six vertices and the indices 0 to 5. The stripped flag must go with it, as these indices are no
// triangle list. The number of quads must be above zero.
MeshSource_t MeshFilesStrip(int quads, float width, float height, const char* material, const char* texture) {
  MeshSource_t s = OneMaterial(material, texture, 0);
  s.m_uFlags = MESH_FLAG_STRIPPED;
  for (int i = 0; i <= quads; ++i) {
    // Top before bottom in each column makes the first triangle top left, bottom left, top right,
    // which is counter-clockwise from the side the normal points to.
    for (int level = 1; level >= 0; --level) {
      MeshSourceVertex_t v;
      v.m_vPosition = D3DXVECTOR3(width * static_cast<float>(i) / static_cast<float>(quads) - width * 0.5f,
                                  level * height, 0.0f);
      v.m_vNormal = D3DXVECTOR3(0, 0, -1);
      // U grows by one per quad, so the texture repeats on each of them rather than stretching
      // over the whole sheet.
      v.m_fU = static_cast<float>(i);
      v.m_fV = level ? 0.0f : 1.0f;
      // The index is taken before the vertex is added, so the current size is the number that
      // vertex will get.
      s.m_Indices.push_back(static_cast<uint16_t>(s.m_Vertices.size()));
      s.m_Vertices.push_back(v);
    }
  }
  WholeFragment(&s);
  return s;
}

MeshSource_t MeshFilesTiled(const char* material, const char* texture, int blocks) {
  // Float positions: the drawing does not unpack the positions of tiled meshes.
  MeshSource_t s = OneMaterial(material, texture, 9);
  s.m_uFlags = MESH_FLAG_TILED;
  s.m_auTileHeader[0] = static_cast<uint32_t>(blocks);
  s.m_auTileHeader[1] = 1;
  s.m_auTileHeader[2] = 16;
  for (int block = 0; block < blocks; ++block) {
    // Centres the row on x = 0 with two units between blocks: three blocks stand at -2, 0 and 2,
    // and being one unit wide they leave gaps of one unit.
    const float x = 2.0f * static_cast<float>(block) - static_cast<float>(blocks - 1);
    // Only the vertices and indices of this box are used. They are still plain floats, so the
    // format it was made with does not matter.
    MeshSource_t box =
        MeshFilesBox(D3DXVECTOR3(x, 0.5f, 0.0f), D3DXVECTOR3(0.5f, 0.5f, 0.5f), material, texture);
    MeshSourceFragment_t f;
    f.m_iFirstIndex = static_cast<int>(s.m_Indices.size());
    f.m_iIndexCount = static_cast<int>(box.m_Indices.size());
    // Unlike in MeshFilesAppend, the copied indices are not shifted: they stay 0 to 23 in every
    // block, and the base vertex selects the block. Block 1 has first index 36 and base vertex 24.
    // The rising bases give each block its own buffer in MeshFilesBuild.
    f.m_iBaseVertex = static_cast<int>(s.m_Vertices.size());
    f.m_uTileValue = static_cast<uint32_t>(block + 1);
    s.m_Fragments.push_back(f);
    s.m_Vertices.insert(s.m_Vertices.end(), box.m_Vertices.begin(), box.m_Vertices.end());
    s.m_Indices.insert(s.m_Indices.end(), box.m_Indices.begin(), box.m_Indices.end());
  }
  return s;
}

// Four boxes placed in model space, each bound wholly to one of the bones 1 to 4; bone 0 moves no
// vertices of its own. They share one fragment of 96 vertices and 144 indices.
MeshSource_t MeshFilesFigure(const char* material, const char* texture) {
  MeshSource_t s = OneMaterial(material, texture, 5);
  s.m_uFlags = MESH_FLAG_SKINNED;
  s.m_Bones = AnimationFilesFigureBones();
  struct Piece_t {
    D3DXVECTOR3 centre, half;
    uint8_t bone;
  };
  const Piece_t pieces[] = {
      {{0.0f, 1.0f, 0.0f}, {0.25f, 0.12f, 0.15f}, 1},
      {{0.0f, 1.46f, 0.0f}, {0.22f, 0.34f, 0.13f}, 2},
      {{0.0f, 2.0f, 0.0f}, {0.14f, 0.16f, 0.14f}, 3},
      {{0.2f, 0.5f, 0.0f}, {0.08f, 0.4f, 0.08f}, 4},
  };
  for (const Piece_t& piece : pieces) AddBox(&s, piece.centre, piece.half, piece.bone);
  MeshSourceFragment_t f;
  f.m_iIndexCount = static_cast<int>(s.m_Indices.size());
  // The palette maps each slot to the bone of the same number, so the bone numbers that AddBox
  // stored in the vertices can serve as palette slots. A changed palette would need changed
  // vertices.
  for (uint8_t b = 0; b < 5; ++b) f.m_aPalette[b] = b;
  s.m_Fragments.push_back(f);
  s.m_iBoneBoxes = 2;
  return s;
}

void MeshFilesAppend(MeshSource_t* to, const MeshSource_t& from) {
  // All three bases are taken before anything is inserted, as the sizes change below. The two
  // sources must be different objects, since a vector cannot insert its own range into itself.
  const uint16_t vertexBase = static_cast<uint16_t>(to->m_Vertices.size());
  const int indexBase = static_cast<int>(to->m_Indices.size());
  const int materialBase = static_cast<int>(to->m_Materials.size());
  to->m_Vertices.insert(to->m_Vertices.end(), from.m_Vertices.begin(), from.m_Vertices.end());
  // The indices themselves are shifted, so the fragments keep their base vertex. Appending a box
  // to a box turns index 0 into 24, first index 0 into 36 and material 0 into 1.
  for (uint16_t index : from.m_Indices) to->m_Indices.push_back(static_cast<uint16_t>(index + vertexBase));
  to->m_Materials.insert(to->m_Materials.end(), from.m_Materials.begin(), from.m_Materials.end());
  // Only vertices, indices, materials and fragments are taken over. Flags, format, bones and
  // spheres stay those of the target, so a strip must not be appended to a triangle list.
  for (MeshSourceFragment_t f : from.m_Fragments) {
    f.m_iFirstIndex += indexBase;
    f.m_iMaterial += materialBase;
    to->m_Fragments.push_back(f);
  }
}

// ---- Seeds ---------------------------------------------------------------------------------------

bool MeshFilesWriteSeeds(const std::string& folder) {
  const D3DXVECTOR3 half(0.5f, 0.5f, 0.5f);
  MeshSource_t box = MeshFilesBox(D3DXVECTOR3(0, 0.5f, 0), half, "box", "");
  // One box with a shadow, an attach point, a sphere and a covering box, so that each of the four
  // sections listed below has something to write.
  MeshSource_t shadowed = box;
  shadowed.m_bShadow = true;
  shadowed.m_Attach.push_back({1, {0, 1, 0}, {0, 0, 0}, 1});
  shadowed.m_Spheres = {BoundingSphere_t(D3DXVECTOR4(0, 0.5f, 0, 1), 0.7f)};
  shadowed.m_aSphereCounts[1] = 1;
  shadowed.m_CoveringBoxes = {{BoundingBox_t(D3DXVECTOR4(-1, 0, -1, 1), D3DXVECTOR4(1, 1, 1, 1))}};
  MeshSource_t instanced = box;
  // This flag is only carried into the file, whereas MESH_FLAG_INSTANCED below makes
  // MeshFilesBuild create the instances.
  instanced.m_uFlags = MESH_FLAG_WANTS_INSTANCING;
  MeshSource_t copies = box;
  copies.m_uFlags = MESH_FLAG_INSTANCED;
  const MeshWriteSections_t all = {
      {MESH_SECTION_SHADOW, MESH_SECTION_ATTACH, MESH_SECTION_SPHERES, MESH_SECTION_COVERING}, 4};
  // Covering boxes come before attach points here, the reverse of the list above, and shadow and
  // spheres are not listed. The number after the names is the count of entries and must match
  // them.
  const MeshWriteSections_t reversed = {{MESH_SECTION_COVERING, MESH_SECTION_ATTACH}, 2};
  bool ok = true;
  // The non-short-circuit &= means each file is attempted even after one has failed; the result is
  // true only if all were written.
  ok &= MeshFilesWrite(folder + "/box_4_8.msh", kMeshFileVersion, box);
  // The high half of the version is the major number and the low half the minor, so this is 4.6
  // and the next 4.2. The geometry is the same box in each.
  ok &= MeshFilesWrite(folder + "/box_4_6.msh", 0x00040006, box);
  ok &= MeshFilesWrite(folder + "/box_4_2.msh", 0x00040002, box);
  ok &= MeshFilesWrite(folder + "/sections.msh", kMeshFileVersion, shadowed, &all);
  ok &= MeshFilesWrite(folder + "/sections_out_of_order.msh", kMeshFileVersion, shadowed, &reversed);
  ok &= MeshFilesWrite(folder + "/instancing.msh", kMeshFileVersion, instanced);
  ok &= MeshFilesWrite(folder + "/copies.msh", kMeshFileVersion, copies);
  ok &= MeshFilesWrite(folder + "/strip.msh", kMeshFileVersion, MeshFilesStrip(2, 1.0f, 1.0f, "strip", ""));
  ok &= MeshFilesWrite(folder + "/tiled.msh", kMeshFileVersion, MeshFilesTiled("tiled", ""));
  ok &= MeshFilesWrite(folder + "/figure.msh", kMeshFileVersion, MeshFilesFigure("figure", ""));
  ok &= MeshFilesWrite(folder + "/figure_4_2.msh", 0x00040002, MeshFilesFigure("figure", ""));
  return ok;
}

// ---- The demo set --------------------------------------------------------------------------------

bool MeshFilesWriteMedia(const std::string& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  const D3DXVECTOR3 half(0.5f, 0.5f, 0.5f);
  // Meshes with collision spheres write them after their attach points.
  const MeshWriteSections_t withSpheres = {{MESH_SECTION_ATTACH, MESH_SECTION_SPHERES}, 2};
  bool ok = true;

  MeshSource_t crate = MeshFilesBox(D3DXVECTOR3(0, 0.5f, 0), half, "crate", "checker.dds");
  crate.m_bShadow = true;
  crate.m_Attach.resize(1);
  crate.m_Attach[0] = {1, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 1.0f};  // on the lid
  ok &= MeshFilesWrite(folder + "/crate.msh", kMeshFileVersion, crate);
  // The collision box runs from -0.5 to 0.5 in x and z and from 0 to 1 in y, the same space as the
  // crate mesh with its centre at 0.5. Resize both together.
  ok &= CollisionMeshWrite(
      folder + "/collision_crate.cms",
      CollisionMeshBuild(kColMeshVersion,
                         {{0, CollisionSoupBox(D3DXVECTOR3(-0.5f, 0, -0.5f), D3DXVECTOR3(0.5f, 1, 0.5f))}}));
  ok &= MeshFilesWrite(folder + "/barrel.msh", kMeshFileVersion,
                       MeshFilesCylinder(0.4f, 1.0f, 12, "barrel", "gradient.dds"));
  // The breakable containers: the intact barrel and crate, and the low heaps of staves and boards
  // they break into.
  ok &= MeshFilesWrite(folder + "/barrel.hxs", kMeshFileVersion,
                       MeshFilesCylinder(0.4f, 1.0f, 12, "barrel", "gradient.dds"));
  // Wider and much lower than the barrel, 0.55 by 0.15 against 0.4 by 1.0, and standing on the
  // same ground level.
  ok &= MeshFilesWrite(folder + "/barrel_crack.hxa", kMeshFileVersion,
                       MeshFilesCylinder(0.55f, 0.15f, 12, "barrel_staves", "gradient.dds"));
  ok &= MeshFilesWrite(folder + "/crate.hxs", kMeshFileVersion, crate);
  // Centre and half height are both 0.1, so the heap rests on y = 0 and is 0.2 high. The ground
  // items below are placed by the same rule.
  ok &= MeshFilesWrite(
      folder + "/crate_crack.hxa", kMeshFileVersion,
      MeshFilesBox(D3DXVECTOR3(0, 0.1f, 0), D3DXVECTOR3(0.7f, 0.1f, 0.7f), "crate_boards", "checker.dds"));
  ok &= MeshFilesWrite(folder + "/fence.msh", kMeshFileVersion,
                       MeshFilesStrip(4, 3.0f, 1.0f, "fence", "grey.tga"));
  ok &= MeshFilesWrite(folder + "/tower.msh", kMeshFileVersion, MeshFilesTiled("tower_wall", "grey.tga"));
  // The bars that lock a portal's respawn place: a thin grate the portal finds by this file name.
  ok &= MeshFilesWrite(folder + "/lock_respawn_plase.hxa", kMeshFileVersion,
                       MeshFilesStrip(3, 2.0f, 2.0f, "lock_bars", "grey.tga"));
  // The items that lie on the ground: a sword, a potion and a heap of coins.
  ok &= MeshFilesWrite(
      folder + "/sword.msh", kMeshFileVersion,
      MeshFilesBox(D3DXVECTOR3(0, 0.03f, 0), D3DXVECTOR3(0.05f, 0.03f, 0.45f), "sword", "grey.tga"));
  ok &= MeshFilesWrite(folder + "/potion.msh", kMeshFileVersion,
                       MeshFilesCylinder(0.08f, 0.25f, 8, "potion", "gradient.dds"));
  ok &= MeshFilesWrite(folder + "/coins.msh", kMeshFileVersion,
                       MeshFilesCylinder(0.15f, 0.05f, 10, "coins", "checker.dds"));

  MeshSource_t bush =
      MeshFilesBox(D3DXVECTOR3(0, 0.3f, 0), D3DXVECTOR3(0.3f, 0.3f, 0.3f), "bush", "white.tga");
  // The bush merely asks for instancing; no instances are built into its file.
  bush.m_uFlags = MESH_FLAG_WANTS_INSTANCING;
  ok &= MeshFilesWrite(folder + "/bush.msh", kMeshFileVersion, bush);

  // The party's figure, with a collision sphere at its hips and its head as the villager has: they
  // are the body a party member stands, walks and is clicked by.
  MeshSource_t figureMesh = MeshFilesFigure("figure", "checker.dds");
  figureMesh.m_Spheres = {BoundingSphere_t(D3DXVECTOR4(0, 0.7f, 0, 1), 0.4f),
                          BoundingSphere_t(D3DXVECTOR4(0, 1.75f, 0, 1), 0.35f)};
  figureMesh.m_aSphereCounts[0] = 1;
  figureMesh.m_aSphereCounts[1] = 1;
  ok &= MeshFilesWrite(folder + "/figure.msh", kMeshFileVersion, figureMesh, &withSpheres);
  // The hen that wanders the green as a scatter: a white figure of the same bones, so that the
  // figure's walk moves it.
  ok &= MeshFilesWrite(folder + "/hen.msh", kMeshFileVersion, MeshFilesFigure("hen", "white.tga"));

  // The play screen's flat plates: a quick slot's cooldown shade shows the upper half of its
  // texture (v 0 to 0.5), which its widget moves down as the delay runs out, unlit and blended by
  // the texture's alpha; the selected slot's frame; a panel button's mark.
  const D3DXVECTOR3 plate(0.5f, 0.5f, 0.01f);
  MeshSource_t shade = MeshFilesBox(D3DXVECTOR3(0, 0, 0), plate, "hud_cooldown", "hud_cooldown.tga");
  // The box gives v as 0 or 1, so halving makes it 0 or 0.5. This has to happen before the write,
  // while the vertices are still floats.
  for (MeshSourceVertex_t& vertex : shade.m_Vertices) vertex.m_fV *= 0.5f;
  shade.m_Materials[0].m_iKind = 5;  // diffusecolor
  shade.m_Materials[0].m_uBlend = 3;
  ok &= MeshFilesWrite(folder + "/hud_cooldown.msh", kMeshFileVersion, shade);
  ok &= MeshFilesWrite(folder + "/hud_select.msh", kMeshFileVersion,
                       MeshFilesBox(D3DXVECTOR3(0, 0, 0), plate, "hud_select", "white.tga"));
  ok &= MeshFilesWrite(folder + "/hud_mark.msh", kMeshFileVersion,
                       MeshFilesBox(D3DXVECTOR3(0, 0, 0), plate, "hud_mark", "white.tga"));
  AnimInitializeUnpacker();
  AnimationFigure_t figure;
  AnimationFilesMakeFigure(&figure);
  const AnimSkinSource_t skin = figure.Skin();
  // The walk is packed with the skin of the figure made just above, and the reference to it is
  // released once the file is written.
  AnimationData_i* walk = AnimationFilesMakePacked(AnimationFilesFigureWalk(40), AnimKey56_t::kType, &skin);
  ok &= AnimationFilesWrite(folder + "/figure_walk.bca", 0x00020002, walk);
  walk->Release();

  // A house of the parts a building shows by its roof state: outer walls, a roof and a door of
  // two variants that belongs to the rooms.
  MeshSource_t house =
      MeshFilesBox(D3DXVECTOR3(0, 1.0f, 0), D3DXVECTOR3(1.5f, 1.0f, 1.0f), "outdoor_plaster", "grey.tga");
  // The walls end at y = 2.0 and the roof spans 2.0 to 2.4, so it sits on them, standing out by
  // 0.2 on each side. Each appended box keeps its own material and fragment, so the parts can be
  // told apart.
  MeshFilesAppend(&house, MeshFilesBox(D3DXVECTOR3(0, 2.2f, 0), D3DXVECTOR3(1.7f, 0.2f, 1.2f), "roof_tiles",
                                       "checker.dds"));
  // Both door variants fill the same space, from z = -1.1 to -1.0, right in front of the wall, and
  // differ only in material name and texture. Showing both at once would draw them over each
  // other.
  MeshFilesAppend(&house, MeshFilesBox(D3DXVECTOR3(0, 0.7f, -1.05f), D3DXVECTOR3(0.4f, 0.7f, 0.05f),
                                       "indoor_door_a", "gradient.dds"));
  MeshFilesAppend(&house, MeshFilesBox(D3DXVECTOR3(0, 0.7f, -1.05f), D3DXVECTOR3(0.4f, 0.7f, 0.05f),
                                       "indoor_door_b", "checker.dds"));
  ok &= MeshFilesWrite(folder + "/house.msh", kMeshFileVersion, house);

  // A villager of a tunic of two variants, with a collision sphere at its hips and its eyes.
  MeshSource_t villager =
      MeshFilesBox(D3DXVECTOR3(0, 0.9f, 0), D3DXVECTOR3(0.25f, 0.9f, 0.2f), "villager_body", "grey.tga");
  // The tunic is wider and deeper than the body (0.32 and 0.25 against 0.25 and 0.2) and covers it
  // from y = 0.6 to 1.4. Its two variants share the same space, as the doors do.
  MeshFilesAppend(&villager, MeshFilesBox(D3DXVECTOR3(0, 1.0f, 0), D3DXVECTOR3(0.32f, 0.4f, 0.25f), "tunic_a",
                                          "white.tga"));
  MeshFilesAppend(&villager, MeshFilesBox(D3DXVECTOR3(0, 1.0f, 0), D3DXVECTOR3(0.32f, 0.4f, 0.25f), "tunic_b",
                                          "checker.dds"));
  villager.m_Spheres = {BoundingSphere_t(D3DXVECTOR4(0, 0.6f, 0, 1), 0.4f),
                        BoundingSphere_t(D3DXVECTOR4(0, 1.6f, 0, 1), 0.3f)};
  // One sphere in each of the first two groups, in the order of the list: the hips at 0.6 go to
  // the first and the eyes at 1.6 to the second.
  villager.m_aSphereCounts[0] = 1;
  villager.m_aSphereCounts[1] = 1;
  ok &= MeshFilesWrite(folder + "/villager.msh", kMeshFileVersion, villager, &withSpheres);

  // The names in the first column match the beginnings of the material names used above, such as
  // roof_tiles and tunic_a, so both must be changed together. The quotes keep a value that
  // contains a comma in one column.
  ok &= WriteText(folder + "/meshparts.rpg",
                  "@head,colparts\n"
                  "outdoor,\"outdoor,floor_outdoor\"\n"
                  "roof,roof\n"
                  "indoor,indoor\n"
                  "tunic,outdoor\n");
  // The crate with a collision sphere (which hides what stands behind it) and its lid's attach point.
  ok &= WriteText(folder + "/crate_cover.hxc",
                  "clone_parent crate.msh\n"
                  "patch_static_cs_count 0 1 0\n"
                  "patch_static_cs 0 0.5 0 0.8\n"
                  "patch_attach 0 \"\" 0 1 0 0 0 0 1\n");
  return ok;
}
