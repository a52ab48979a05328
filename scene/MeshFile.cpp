// MeshFile.cpp -- the mesh file body, in both directions, and the checks that make a damaged file a
// failed load; the bounds, shadow check, variants and instancing that follow reading.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "HXRender/FXMaterialStream.h"
#include "HXRender/FXPatchRecord.h"
#include "HXRender/rmode_buffers.h"
#include "core/File.h"
#include "core/FileSystem.h"
#include "core/FloatToInt.h"
#include "core/Serialize.h"
#include "scene/Mesh.h"
#include "scene/MeshVertexFormat.h"
#include "scene/ScenePvs.h"
#include "scene/Skeleton.h"

namespace {

// Versions keep the major number in the high half and the minor in the low, so a plain compare
// orders them. From 4.3 skinned meshes store bone boxes, from 4.5 a writer's own rule may store
// shadow geometry, from 4.7 untiled fragments store a base vertex.
constexpr uint32_t kVersion4_3 = 0x00040003;
constexpr uint32_t kVersion4_5 = 0x00040005;
constexpr uint32_t kVersion4_7 = 0x00040007;

// The fewest bytes a stored material takes (a kind name or the first text of an old record).
constexpr uint32_t kMinMaterialBytes = 5;
// A stored fragment's fewest bytes: format, material, first index, index count.
constexpr uint32_t kMinFragmentBytes = 16;
constexpr uint32_t kShadowFragmentBytes = 96;
constexpr uint32_t kBoneBoxBytes = 68;
// Sizes the counts array on the stack in TransferCoveringBoxes, so a file's part count is held
// against it before any count is read.
constexpr int kMaxParts = 32;

// Indexed by MeshSection_e, whose order is also the order a reader accepts. A reader recognises a
// section by the hash of its label, so changing a text here makes existing files lose that
// section.
const char* const kOptionalLabels[MESH_SECTION_COUNT] = {"ShadowGeometry", "AttachPoints", "StaticSpheres",
                                                         "CoveringBoxes"};

// Skinned wins over tiled: a mesh with both flags uses the skinned label, though its data still
// follows the tiled layout.
const char* SectionLabel(uint32_t flags, const char* skinned, const char* tiled, const char* plain) {
  if (flags & MESH_FLAG_SKINNED) return skinned;
  if (flags & MESH_FLAG_TILED) return tiled;
  return plain;
}

// Vertex and index counts in the mesh and its file are per copy; buffers and stream hold this many
// times as much.
int Copies(uint32_t flags) { return (flags & MESH_FLAG_INSTANCED) ? MESH_MAX_COPIES : 1; }

// Whether a count of items, copies times, fits what the stream has left (and an int).
bool CheckItems(Serializeable_c& stream, uint32_t count, int copies, uint32_t bytesEach) {
  // The product is formed in 64 bits because 32 could wrap: 400,000,000 items in 12 copies are
  // 4,800,000,000, refused here, but would wrap to 505,032,704.
  uint64_t total = static_cast<uint64_t>(count) * static_cast<uint64_t>(copies);
  if (total > 0x7FFFFFFFu || !stream.CheckCount(static_cast<uint32_t>(total), bytesEach)) {
    stream.SetError();
    return false;
  }
  return true;
}

// The in-memory forms of a vertex just read: bone slots times 3 for skinned formats, and for
// unskinned, uninstanced packed vertices the position scale in the fourth i16.
void FixReadVertex(uint8_t* vertex, const MeshVertexFormat_t& format, uint32_t flags, float scale) {
  // A file's slot 5 becomes 15 in memory. UnfixVertex is the inverse, so a change to the factor
  // belongs in both.
  if (format.m_iBoneIndices >= 0 && (flags & MESH_FLAG_SKINNED)) {
    for (int i = 0; i < 4; ++i)
      vertex[format.m_iBoneIndices + i] = static_cast<uint8_t>(vertex[format.m_iBoneIndices + i] * 3);
  } else if (!(flags & (MESH_FLAG_SKINNED | MESH_FLAG_INSTANCED)) &&
             format.m_iDecoder != MESH_POSITION_FLOATS) {
    // The fourth 16-bit value occupies bytes 6 and 7, right after the three packed coordinates.
    // Instanced vertices keep what the file stored there.
    int16_t w = static_cast<int16_t>(FloatToInt(scale));
    std::memcpy(vertex + 6, &w, 2);
  }
}

// The file form of an in-memory vertex: bone slots divided by 3.
void UnfixVertex(uint8_t* vertex, const MeshVertexFormat_t& format, uint32_t flags) {
  if (format.m_iBoneIndices >= 0 && (flags & MESH_FLAG_SKINNED))
    for (int i = 0; i < 4; ++i)
      vertex[format.m_iBoneIndices + i] = static_cast<uint8_t>(vertex[format.m_iBoneIndices + i] / 3);
}

// n vertices of the format between the stream and a buffer (null: skipped when reading, zeros
// when writing).
bool TransferVertexRun(Serializeable_c& stream, uint8_t* data, int n, const MeshVertexFormat_t& format,
                       uint32_t flags, float scale) {
  // Moves one vertex at a time, as each needs its conversion between file and memory form. A count
  // of zero or less moves nothing and succeeds, which the tiled caller relies on for empty gaps.
  const int stride = format.m_iStride;
  uint8_t vertex[64];
  for (int i = 0; i < n; ++i) {
    uint8_t* at = data ? data + static_cast<size_t>(i) * stride : nullptr;
    if (stream.IsReading()) {
      if (!stream.Transfer(at, static_cast<uint32_t>(stride))) return false;
      if (at) FixReadVertex(at, format, flags, scale);
    } else {
      // Writing goes through a local copy so that the division of bone slots never touches the
      // live buffer. The copy has 64 bytes, so no format's stride may exceed that.
      std::memset(vertex, 0, sizeof(vertex));
      if (at) {
        std::memcpy(vertex, at, static_cast<size_t>(stride));
        UnfixVertex(vertex, format, flags);
      }
      if (!stream.Transfer(vertex, static_cast<uint32_t>(stride))) return false;
    }
  }
  return true;
}

// A shadow fragment's 96-byte file record.
struct ShadowRecord_t {
  // The field order is the file layout, and the brace list in TransferShadowGeometry fills the
  // fields by position: a reordered field changes both. The skipped bytes are written as zeros and
  // ignored when read.
  uint32_t m_uMaterial, m_uFormat, m_uFirst, m_uCount, m_uVertices;
  uint8_t m_aSkipped[12];
  float m_vMin[4], m_vMax[4];
  uint32_t m_uBase, m_uBuffer, m_uTile, m_uPaletteSize;
  uint8_t m_aPalette[16];
};
static_assert(sizeof(ShadowRecord_t) == kShadowFragmentBytes, "shadow fragment records are 96 bytes");

// The limit itself is allowed, which suits counts and end positions; an index needs the strict
// test that CheckFragmentIndices makes.
bool InsideUnsigned(int32_t value, int64_t limit) { return value >= 0 && value <= limit; }

// Whether a fragment's index range and every vertex it names lie inside the buffers.
bool CheckFragmentIndices(const MeshFragment_t& f, const RenderIndexBuffer_c* indices, int64_t vertexLimit,
                          bool tiled, int copies) {
  const int64_t indexCount = indices ? indices->GetItemCount() : 0;
  if (f.m_iIndexOffset < 0 || f.m_iIndexCount < 0) return false;
  // The range covers the copies too, which follow one another from the offset: offset 30 with 12
  // indices in 12 copies ends at 30 + 144 = 174. The 64-bit sum cannot overflow.
  const int64_t last =
      static_cast<int64_t>(f.m_iIndexOffset) + static_cast<int64_t>(f.m_iIndexCount) * copies;
  if (last > indexCount) return false;
  // An empty fragment names no vertex. Without an index buffer the count above is 0, so only an
  // empty fragment gets this far and the buffer is not touched below.
  if (f.m_iIndexCount == 0) return true;
  // A tiled fragment's indices count from its block's start, which its base vertex names.
  const int64_t base = tiled ? 0 : f.m_iBaseVertex;
  if (!tiled && !InsideUnsigned(f.m_iBaseVertex, vertexLimit)) return false;
  const uint8_t* data = indices->GetSystemCopy();
  for (int64_t i = f.m_iIndexOffset; i < last; ++i) {
    uint16_t index;
    std::memcpy(&index, data + 2 * i, 2);
    // The base is added before the test, since the draw adds it too: base 100 and index 50 name
    // vertex 150, which a buffer of 150 vertices does not have.
    if (base + index >= vertexLimit) return false;
  }
  return true;
}

}  // namespace

// The sections depend on those before them: the header's flags choose the layout of the rest, the
// skeleton bounds the palettes, the material count bounds the fragments' materials, and the
// fragments give the vertex format and the tile blocks. The steps after reading derive what the
// file does not store and run only for a reader.
bool Mesh_c::Serialize(Serializeable_c& stream, File_c* file, const MeshWriteSections_t* sections) {
  const bool reading = stream.IsReading();
  if (reading) {
    // The record has to be in place first, because the collision file's name is built from the
    // mesh's own name.
    m_pFile = file;
    String256_c collision;
    m_bCollisionFile = FileExists(GetCollisionFileName(collision)) ? 1 : 0;
  }
  if (!TransferHeader(stream) || !TransferMaterials(stream) || !TransferFragments(stream) ||
      !TransferVertices(stream) || !TransferIndices(stream) || !TransferBoneBoxes(stream))
    return false;
  // Needs both buffers and, for a tiled mesh, the block sizes that TransferVertices works out. It
  // comes before the optional sections and before ComputeBounds walks the indices.
  if (reading && !CheckIndices()) return false;
  if (!TransferOptionalSections(stream, sections) || stream.HasError()) return false;
  if (!reading) return true;

  // A strip of n indices makes n - 2 triangles, and each fragment is a strip of its own: 30
  // indices in 2 fragments give 26 triangles as strips, 10 as a list.
  m_iTriangleCount = IsStripped() ? m_iIndexCount - 2 * m_iFragmentCount : m_iIndexCount / 3;
  ComputeBounds();
  // The shadow boxes come from the file while the mesh's box was just computed from its vertices.
  // One shadow fragment that sticks out on any axis drops the whole shadow geometry; the load goes
  // on without it. A box that only touches the limit stays.
  if (m_pOwnShadowFragments) {
    for (int i = 0; i < m_iShadowFragmentCount; ++i) {
      const MeshFragment_t& f = m_pOwnShadowFragments[i];
      bool outside = false;
      for (int axis = 0; axis < 3; ++axis)
        outside |= f.m_vBoxMin[axis] < m_Box.min[axis] || f.m_vBoxMax[axis] > m_Box.max[axis];
      if (outside) {
        DropShadowGeometry();
        break;
      }
    }
  }
  AssignPartVariants();
  // The visibility script of a tiled mesh is named after the mesh's base name.
  String256_c base;
  ScenePvsLoad(&m_TileVisibility, GetBaseName(base), m_iFlags);
  // Copies are made for plain meshes only. A file already marked as instanced brings its 12 copies
  // along.
  if ((m_iFlags & MESH_FLAG_WANTS_INSTANCING) &&
      !(m_iFlags & (MESH_FLAG_INSTANCED | MESH_FLAG_TILED | MESH_FLAG_SKINNED))) {
    // The flag is set only once the main buffers hold the copies, because Copies multiplies by it
    // from then on. When they cannot be built, for example above 5461 vertices, the mesh stays a
    // plain one and still loads. The shadow result is not needed: a mesh may have no shadow
    // buffers to copy.
    if (BuildInstances(false)) {
      BuildInstances(true);
      m_iFlags |= MESH_FLAG_INSTANCED;
    }
  }
  BuildCoveringBoxes();
  return true;
}

bool Mesh_c::TransferHeader(Serializeable_c& stream) {
  stream.TransferLabel("MeshHeader");
  // A writer leaves the computed bits out as well, so a clone's sharing flags do not reach a file.
  uint32_t flags = m_iFlags & ~MESH_FLAGS_COMPUTED;
  if (!stream.TransferValue(flags)) return false;
  // What a mesh computes itself (sharing with a parent above all) never comes from a file.
  if (stream.IsReading()) m_iFlags = flags & ~MESH_FLAGS_COMPUTED;
  // The scale is stored only under its flag; otherwise the mesh keeps the value it has. It is read
  // before the vertices, whose packed positions need it.
  if (m_iFlags & MESH_FLAG_HAS_SCALE) stream.TransferValue(m_fScale);
  if (m_iFlags & MESH_FLAG_SKINNED) {
    // The bone count comes from the skeleton just read, and TransferFragments checks the palettes
    // against it. When writing, a skinned mesh without a skeleton is an error, as the reader would
    // expect one after the flag.
    if (stream.IsReading()) {
      delete m_pSkeleton;
      m_pSkeleton = new Skeleton_c();
      if (!m_pSkeleton->Serialize(stream)) return false;
      m_iBoneCount = m_pSkeleton->GetBoneCount();
    } else if (!m_pSkeleton || !m_pSkeleton->Serialize(stream)) {
      stream.SetError();
      return false;
    }
  }
  return !stream.HasError();
}

bool Mesh_c::TransferMaterials(Serializeable_c& stream) {
  stream.TransferLabel("MeshMaterials");
  uint32_t count = static_cast<uint32_t>(m_iMaterialCount);
  if (!stream.TransferValue(count)) return false;
  if (stream.IsReading()) {
    // The fewest bytes a material can take bound the count before slots are allocated for it: with
    // 50 bytes left, no more than 10 materials pass.
    if (!CheckItems(stream, count, 1, kMinMaterialBytes)) return false;
    SetMaterialCount(static_cast<int>(count));
  }
  for (int i = 0; i < m_iMaterialCount; ++i) {
    // This branch is for writers only. An empty slot still writes a record, so the number of
    // records matches the count, and names too long for the record are cut.
    if (!stream.IsReading() && stream.GetVersion() < kFXStreamVersion4_6) {
      // Old streams store patch records; a writer of one keeps the name and the main texture.
      FXPatchRecord_t record;
      FXMaterial_c* material = m_ppMaterials[i];
      if (material) {
        std::snprintf(record.m_szName, sizeof(record.m_szName), "%s", material->m_szName);
        FXMap_t* main = material->GetMainTexture();
        if (main)
          std::snprintf(record.m_szDiffuseTex, sizeof(record.m_szDiffuseTex), "%s", main->GetFileName());
      }
      // This function and FXMaterialTransfer report failure with a nonzero result, the reverse of
      // the Transfer methods here.
      if (FXPatchRecordWriteLegacy(stream, record)) return false;
      continue;
    }
    if (FXMaterialTransfer(stream, m_ppMaterials[i])) return false;
  }
  return !stream.HasError();
}

bool Mesh_c::TransferFragments(Serializeable_c& stream) {
  const bool reading = stream.IsReading();
  const bool skinned = (m_iFlags & MESH_FLAG_SKINNED) != 0;
  const bool tiled = (m_iFlags & MESH_FLAG_TILED) != 0;
  stream.TransferLabel(
      SectionLabel(m_iFlags, "MeshFragmentsSkinned", "MeshFragmentsTiled", "MeshFragmentsStatic"));
  uint32_t count = static_cast<uint32_t>(m_iFragmentCount);
  if (!stream.TransferValue(count)) return false;
  if (reading) {
    if (!CheckItems(stream, count, 1, kMinFragmentBytes)) return false;
    SetFragmentCount(static_cast<int>(count));
  }
  // The three words of the tile header stand once, between the count and the first fragment.
  if (tiled)
    for (uint32_t& value : m_auTileHeader) stream.TransferValue(value);
  for (int i = 0; i < m_iFragmentCount && !stream.HasError(); ++i) {
    MeshFragment_t& f = m_pOwnFragments[i];
    // Files and memory number vertex formats differently, and the conversion depends on the mesh
    // flags, so the header must have been read by now.
    uint32_t bits = reading ? 0 : vfmtToFile(m_iFlags, f.m_iVertexFormat);
    if (!stream.TransferValue(bits)) return false;
    if (reading) f.m_iVertexFormat = vfmtToEngine(m_iFlags, bits);
    stream.TransferValue(f.m_iMaterial);
    stream.TransferValue(f.m_iIndexOffset);
    stream.TransferValue(f.m_iIndexCount);
    // A tiled fragment stores its base vertex further down, in every version, so it is left out
    // here to keep it from being read twice.
    if (stream.GetVersion() >= kVersion4_7 && !tiled) stream.TransferValue(f.m_iBaseVertex);
    if (skinned) {
      stream.TransferValue(f.m_iSkinVariant);
      stream.Transfer(f.m_aPalette, sizeof(f.m_aPalette));
    }
    if (tiled) {
      stream.TransferValue(f.m_iBaseVertex);
      // The tile value lives in the fragment's reserved bytes and has no field to hand to the
      // stream, so it passes through a local. A writer puts the same value back.
      uint32_t tile = GetFragmentTileValue(f);
      if (stream.TransferValue(tile)) SetFragmentTileValue(f, tile);
    }
    if (!reading || stream.HasError()) continue;

    // Filled in later: TransferVertices sets a tiled fragment's count to its block's size,
    // ComputeBounds sets the others to the mesh's vertex count.
    f.m_iNumVerts = 0;
    if (tiled) {
      // Fragments of one vertex block follow each other; a block's first vertex is above the last.
      const MeshFragment_t* previous = i > 0 ? &m_pOwnFragments[i - 1] : nullptr;
      if (previous && static_cast<uint32_t>(f.m_iBaseVertex) < static_cast<uint32_t>(previous->m_iBaseVertex))
        return false;
      // A new block starts whenever the base vertex changes: bases 0, 0, 300, 500 give the buffers
      // 0, 0, 1, 2. The refusal of falling bases above makes this numbering complete, with no
      // block coming up twice.
      f.m_iVertexBuffer = !previous                                    ? 0
                          : f.m_iBaseVertex != previous->m_iBaseVertex ? previous->m_iVertexBuffer + 1
                                                                       : previous->m_iVertexBuffer;
    } else {
      f.m_iVertexBuffer = 0;
      SetFragmentTileValue(f, 0);
    }
    if (skinned) {
      if (!tiled) {
        // 0xFF marks an unused entry. It becomes 0 before the check below, which would otherwise
        // refuse it as a bone past the skeleton's count.
        for (uint8_t& entry : f.m_aPalette)
          if (entry == 0xFF) entry = 0;
        if (f.m_iSkinVariant < 0 || f.m_iSkinVariant > MESH_PALETTE_SIZE) return false;
      }
      // Entry 0 passes even for a skeleton without bones, since it also stands for unused entries.
      for (uint8_t entry : f.m_aPalette)
        if (entry != 0 && entry >= m_iBoneCount) return false;
    }
    if (!skinned || tiled) f.m_iSkinVariant = 1;
    // One vertex format for all: the buffer's stride is the first fragment's.
    if (i > 0 && f.m_iVertexFormat != m_pOwnFragments[0].m_iVertexFormat) return false;
    if (f.m_iMaterial < 0 || f.m_iMaterial >= m_iMaterialCount) return false;
  }
  // With no fragments the format is -1, and TransferVertices then accepts a vertex count of 0
  // only.
  if (reading) m_iVertexFormat = m_iFragmentCount > 0 ? m_pOwnFragments[0].m_iVertexFormat : -1;
  return !stream.HasError();
}

bool Mesh_c::TransferVertices(Serializeable_c& stream) {
  const bool reading = stream.IsReading();
  const bool tiled = (m_iFlags & MESH_FLAG_TILED) != 0;
  const int copies = Copies(m_iFlags);
  stream.TransferLabel(
      SectionLabel(m_iFlags, "MeshVerticesSkinned", "MeshVerticesTiled", "MeshVerticesStatic"));
  uint32_t count = static_cast<uint32_t>(m_iVertexCount);
  if (!stream.TransferValue(count)) return false;
  const MeshVertexFormat_t* format = vfmtGet(m_iVertexFormat);
  // Comes before the format test, so that a mesh without fragments and vertices is sound. A
  // fragment that has indices but no vertices fails later in CheckIndices.
  if (count == 0) {
    m_iVertexCount = 0;
    return true;
  }
  // Vertices without a fragment have no format to be read by.
  if (!format) {
    stream.SetError();
    return false;
  }
  if (reading) {
    // Covers the copies and the full stride, so the total below fits an int and the buffer is no
    // larger than the data that fills it.
    if (!CheckItems(stream, count, copies, static_cast<uint32_t>(format->m_iStride))) return false;
    m_iVertexCount = static_cast<int>(count);
  }
  const int total = m_iVertexCount * copies;
  if (!tiled) {
    if (reading) {
      RenderObjectRelease(m_pVertexBuffer);
      m_pVertexBuffer = RenderCreateVertexBuffer(total, format->m_iStride, format->m_uTypeCode, false, false);
    }
    // For a writer this makes sure the buffer holds the vertices the count promises, in the stride
    // of the format that was written with the fragments.
    if (!m_pVertexBuffer || m_pVertexBuffer->GetItemCount() < total ||
        m_pVertexBuffer->GetItemSize() != format->m_iStride) {
      stream.SetError();
      return false;
    }
    uint8_t* data = reading ? static_cast<uint8_t*>(m_pVertexBuffer->Lock(0, total, 0))
                            : const_cast<uint8_t*>(m_pVertexBuffer->GetSystemCopy());
    // The result is kept until after the unlock, so a read that fails halfway does not leave the
    // buffer locked.
    bool ok = TransferVertexRun(stream, data, total, *format, m_iFlags, m_fScale);
    if (reading) m_pVertexBuffer->Unlock();
    return ok;
  }

  // Tiled: blocks start at their fragments' first vertices, each runs to the next block's first
  // vertex (the last to the vertex count); vertices no block holds are not kept.
  if (m_iFragmentCount == 0) {
    stream.SetError();
    return false;
  }
  // Blocks are numbered from 0 without gaps in fragment order, so the last fragment names the
  // highest one.
  int blocks = m_pOwnFragments[m_iFragmentCount - 1].m_iVertexBuffer + 1;
  if (reading) {
    int next = m_iVertexCount;
    // Goes backwards because a block's end is the start of the next. Bases 0, 0, 300, 500 with 620
    // vertices give, from the last fragment to the first, 120, 200, 300 and 300: fragments of one
    // block get the same size, as the end moves only where the buffer number changes.
    for (int i = m_iFragmentCount - 1; i >= 0; --i) {
      MeshFragment_t& f = m_pOwnFragments[i];
      if (i < m_iFragmentCount - 1 && m_pOwnFragments[i + 1].m_iVertexBuffer != f.m_iVertexBuffer)
        next = m_pOwnFragments[i + 1].m_iBaseVertex;
      // Also refuses a base at or past the vertex count, so each block holds at least one vertex.
      if (f.m_iBaseVertex < 0 || f.m_iBaseVertex >= next) {
        stream.SetError();
        return false;
      }
      f.m_iNumVerts = next - f.m_iBaseVertex;
    }
    for (int i = 0; i < m_TileBuffers.Count(); ++i) RenderObjectRelease(m_TileBuffers[i]);
    m_TileBuffers.Free();
    for (int i = 0; i < m_iFragmentCount; ++i) {
      const MeshFragment_t& f = m_pOwnFragments[i];
      // Fragments of a block share its buffer, which is created at the first of them. The buffers
      // therefore stand in the order of their block numbers.
      if (i > 0 && m_pOwnFragments[i - 1].m_iVertexBuffer == f.m_iVertexBuffer) continue;
      m_TileBuffers.Push(
          RenderCreateVertexBuffer(f.m_iNumVerts, format->m_iStride, format->m_uTypeCode, false, false));
    }
    // Taken only after the last push, because the array may move its storage while it grows. Any
    // later push needs this pointer set again.
    m_ppSplitBuffers = m_TileBuffers.Data();
    m_iSplitBufferCount = m_TileBuffers.Count();
  }
  if (m_TileBuffers.Count() != blocks) {
    stream.SetError();
    return false;
  }
  // Counts the vertices passed so far. Those before the first block are skipped when reading and
  // written as zeros, so the stream stays in step: with a first base of 10, ten vertices go by
  // before the first buffer is filled.
  int at = m_pOwnFragments[0].m_iBaseVertex;
  bool ok = TransferVertexRun(stream, nullptr, at, *format, m_iFlags, m_fScale);
  for (int b = 0; b < blocks && ok; ++b) {
    RenderVertexBuffer_c* buffer = m_TileBuffers[b];
    if (!buffer || buffer->GetItemSize() != format->m_iStride) {
      stream.SetError();
      return false;
    }
    int n = buffer->GetItemCount();
    uint8_t* data = reading ? static_cast<uint8_t*>(buffer->Lock(0, n, 0))
                            : const_cast<uint8_t*>(buffer->GetSystemCopy());
    ok = TransferVertexRun(stream, data, n, *format, m_iFlags, m_fScale);
    if (reading) buffer->Unlock();
    at += n;
  }
  // Whatever the vertex count promises beyond the last block goes by in the same way, so that the
  // index section starts where it should.
  return ok && TransferVertexRun(stream, nullptr, total - at, *format, m_iFlags, m_fScale);
}

bool Mesh_c::TransferIndices(Serializeable_c& stream) {
  const bool reading = stream.IsReading();
  const int copies = Copies(m_iFlags);
  stream.TransferLabel("MeshIndices");
  uint32_t count = static_cast<uint32_t>(m_iIndexCount);
  if (!stream.TransferValue(count)) return false;
  if (reading) {
    // Each index takes 2 bytes, and the check includes the copies, so the byte count below cannot
    // overflow.
    if (!CheckItems(stream, count, copies, 2)) return false;
    m_iIndexCount = static_cast<int>(count);
    RenderObjectRelease(m_pIndexBuffer);
    // A mesh without indices gets no buffer, and the zero byte count below ends the transfer
    // before a buffer is asked for.
    m_pIndexBuffer = count > 0 ? RenderCreateIndexBuffer(m_iIndexCount * copies, false) : nullptr;
  }
  const uint32_t bytes = static_cast<uint32_t>(m_iIndexCount) * copies * 2;
  if (bytes == 0) return true;
  if (!m_pIndexBuffer || m_pIndexBuffer->GetItemCount() * 2 < static_cast<int64_t>(bytes)) {
    stream.SetError();
    return false;
  }
  if (!reading) return stream.Transfer(const_cast<uint8_t*>(m_pIndexBuffer->GetSystemCopy()), bytes);
  void* data = m_pIndexBuffer->Lock(0, m_iIndexCount * copies, 0);
  bool ok = stream.Transfer(data, bytes);
  m_pIndexBuffer->Unlock();
  return ok;
}

bool Mesh_c::TransferBoneBoxes(Serializeable_c& stream) {
  // Nothing is read or written here, not even the label, when the version or the mesh kind has no
  // such section; both directions must decide this alike.
  if (stream.GetVersion() < kVersion4_3 || !(m_iFlags & MESH_FLAG_SKINNED)) return true;
  stream.TransferLabel("MeshBoneBoxes");
  uint32_t count = static_cast<uint32_t>(m_iBoneBoxCount);
  if (!stream.TransferValue(count)) return false;
  if (stream.IsReading()) {
    if (!CheckItems(stream, count, 1, kBoneBoxBytes)) return false;
    // Only an array of the mesh's own is freed, as a clone's may belong to its parent. From here
    // on the mesh owns the new one, unless the count is 0.
    if (m_bOwnsBoneBoxes) MemFree(m_pBoneBoxes);
    m_iBoneBoxCount = static_cast<int>(count);
    m_pBoneBoxes = count ? static_cast<MeshBoneBox_t*>(MemAlloc(sizeof(MeshBoneBox_t) * count)) : nullptr;
    m_bOwnsBoneBoxes = m_pBoneBoxes != nullptr;
  }
  for (int i = 0; i < m_iBoneBoxCount; ++i) {
    stream.Transfer(m_pBoneBoxes[i].m_aData, sizeof(m_pBoneBoxes[i].m_aData));
    stream.TransferValue(m_pBoneBoxes[i].m_uValue);
  }
  return !stream.HasError();
}

bool Mesh_c::TransferOptionalSections(Serializeable_c& stream, const MeshWriteSections_t* sections) {
  if (!stream.IsReading()) {
    MeshWriteSections_t rule = {{}, 0};
    if (!sections) {
      // Both buffers are required, because TransferShadowGeometry uses them without a test when it
      // writes.
      if (!(m_iFlags & MESH_FLAG_SKINNED) && stream.GetVersion() >= kVersion4_5 && m_pShadowVertexBuffer &&
          m_pShadowIndexBuffer)
        rule.m_aiOrder[rule.m_iCount++] = MESH_SECTION_SHADOW;
      rule.m_aiOrder[rule.m_iCount++] = MESH_SECTION_ATTACH;
      if (m_iCoveringPartCount > 0) rule.m_aiOrder[rule.m_iCount++] = MESH_SECTION_COVERING;
      sections = &rule;
    }
    // A writer keeps the order of its list, while a reader accepts sections in enum order only.
    // Attach points written after covering boxes would be left unread.
    for (int i = 0; i < sections->m_iCount; ++i) {
      int section = sections->m_aiOrder[i];
      if (section < 0 || section >= MESH_SECTION_COUNT) continue;
      stream.TransferLabel(kOptionalLabels[section]);
      if (!TransferSection(stream, section)) return false;
    }
    return !stream.HasError();
  }
  // Each section may be absent; those present come in this order. The end of the data, or a value
  // that names none of the sections still to come, ends the file.
  int next = 0;
  while (next < MESH_SECTION_COUNT && stream.BytesLeft() >= 4) {
    uint32_t label = stream.ReadU32();
    int match = -1;
    // The search starts at the first section still to come, so none can repeat or go back. A file
    // with attach points and covering boxes takes next from 0 to 2 to 4, passing over the shadow
    // and sphere sections it lacks.
    for (int k = next; k < MESH_SECTION_COUNT && match < 0; ++k)
      if (label == LabelHash(kOptionalLabels[k])) match = k;
    // Not an error: what was read so far stands, and the mesh loads without the remaining
    // sections. A section that is recognised but damaged does fail the load.
    if (match < 0) break;
    if (!TransferSection(stream, match)) return false;
    next = match + 1;
  }
  return !stream.HasError();
}

bool Mesh_c::TransferSection(Serializeable_c& stream, int section) {
  switch (section) {
    case MESH_SECTION_SHADOW:
      return TransferShadowGeometry(stream);
    case MESH_SECTION_ATTACH:
      return TransferAttachPoints(stream);
    case MESH_SECTION_SPHERES:
      return TransferStaticSpheres(stream);
    // Both callers keep the section inside the enum, so only the covering boxes arrive here.
    default:
      return TransferCoveringBoxes(stream);
  }
}

bool Mesh_c::TransferShadowGeometry(Serializeable_c& stream) {
  const bool reading = stream.IsReading();
  // Releases what the mesh held before new buffers take the same pointers, and sets the counts to
  // zero.
  if (reading) DropShadowGeometry();
  stream.TransferLabel("ShadowIndexBuffer");
  uint32_t indices = static_cast<uint32_t>(m_iShadowIndexCount);
  if (!stream.TransferValue(indices)) return false;
  if (reading) {
    if (!CheckItems(stream, indices, 1, 2)) return false;
    m_iShadowIndexCount = static_cast<int>(indices);
    m_pShadowIndexBuffer = RenderCreateIndexBuffer(m_iShadowIndexCount, false);
    void* data = m_pShadowIndexBuffer->Lock(0, m_iShadowIndexCount, 0);
    // A failure here is not acted on at once; the stream keeps its error, and the final test
    // before CheckShadowGeometry turns it into a failed load.
    stream.Transfer(data, indices * 2);
    m_pShadowIndexBuffer->Unlock();
  } else {
    stream.Transfer(const_cast<uint8_t*>(m_pShadowIndexBuffer->GetSystemCopy()), indices * 2);
  }

  stream.TransferLabel("ShadowVertexBuffer");
  // Shadow vertices have one fixed format, whatever the mesh's own is. The fragments that name it
  // follow later, and CheckShadowGeometry refuses one that names another.
  const MeshVertexFormat_t& format = *vfmtGet(MESH_SHADOW_FORMAT);
  uint32_t vertices = static_cast<uint32_t>(m_iShadowVertexCount);
  if (!stream.TransferValue(vertices)) return false;
  if (reading) {
    if (!CheckItems(stream, vertices, 1, static_cast<uint32_t>(format.m_iStride))) return false;
    m_iShadowVertexCount = static_cast<int>(vertices);
    m_pShadowVertexBuffer =
        RenderCreateVertexBuffer(m_iShadowVertexCount, format.m_iStride, format.m_uTypeCode, false, false);
    uint8_t* data = static_cast<uint8_t*>(m_pShadowVertexBuffer->Lock(0, m_iShadowVertexCount, 0));
    TransferVertexRun(stream, data, m_iShadowVertexCount, format, m_iFlags, m_fScale);
    m_pShadowVertexBuffer->Unlock();
  } else {
    TransferVertexRun(stream, const_cast<uint8_t*>(m_pShadowVertexBuffer->GetSystemCopy()),
                      m_iShadowVertexCount, format, m_iFlags, m_fScale);
  }

  stream.TransferLabel("ShadowFragments");
  uint32_t count = static_cast<uint32_t>(m_iShadowFragmentCount);
  if (!stream.TransferValue(count)) return false;
  if (reading) {
    if (!CheckItems(stream, count, 1, kShadowFragmentBytes)) return false;
    m_pOwnShadowFragments =
        count ? static_cast<MeshFragment_t*>(MemAlloc(sizeof(MeshFragment_t) * count)) : nullptr;
    // When a read stops halfway, the fragments not reached stay zero.
    if (count) std::memset(m_pOwnShadowFragments, 0, sizeof(MeshFragment_t) * count);
    m_pShadowFragments = m_pOwnShadowFragments;
    m_iShadowFragmentCount = static_cast<int>(count);
  }
  for (int i = 0; i < m_iShadowFragmentCount; ++i) {
    MeshFragment_t& f = m_pOwnShadowFragments[i];
    ShadowRecord_t r = {};
    if (!reading) {
      // Boxes and palette are left empty in this list and copied just below, as arrays cannot be
      // initialised from the fragment's arrays.
      r = {static_cast<uint32_t>(f.m_iMaterial),
           static_cast<uint32_t>(f.m_iVertexFormat),
           static_cast<uint32_t>(f.m_iIndexOffset),
           static_cast<uint32_t>(f.m_iIndexCount),
           static_cast<uint32_t>(f.m_iNumVerts),
           {},
           {},
           {},
           static_cast<uint32_t>(f.m_iBaseVertex),
           static_cast<uint32_t>(f.m_iVertexBuffer),
           GetFragmentTileValue(f),
           static_cast<uint32_t>(f.m_iSkinVariant),
           {}};
      std::memcpy(r.m_vMin, f.m_vBoxMin, sizeof(r.m_vMin));
      std::memcpy(r.m_vMax, f.m_vBoxMax, sizeof(r.m_vMax));
      std::memcpy(r.m_aPalette, f.m_aPalette, sizeof(r.m_aPalette));
    }
    if (!stream.TransferValue(r)) return false;
    if (!reading) continue;
    f.m_iMaterial = static_cast<int32_t>(r.m_uMaterial);
    f.m_iVertexFormat = static_cast<int32_t>(r.m_uFormat);
    f.m_iIndexOffset = static_cast<int32_t>(r.m_uFirst);
    f.m_iIndexCount = static_cast<int32_t>(r.m_uCount);
    f.m_iNumVerts = static_cast<int32_t>(r.m_uVertices);
    std::memcpy(f.m_vBoxMin, r.m_vMin, sizeof(r.m_vMin));
    std::memcpy(f.m_vBoxMax, r.m_vMax, sizeof(r.m_vMax));
    f.m_iBaseVertex = static_cast<int32_t>(r.m_uBase);
    f.m_iVertexBuffer = static_cast<int32_t>(r.m_uBuffer);
    SetFragmentTileValue(f, r.m_uTile);
    // The record's palette size is kept in the fragment's skin variant, in both directions.
    f.m_iSkinVariant = static_cast<int32_t>(r.m_uPaletteSize);
    std::memcpy(f.m_aPalette, r.m_aPalette, sizeof(r.m_aPalette));
  }
  if (!reading) return !stream.HasError();
  m_bHasShadowFragments = m_iShadowFragmentCount > 0 ? 1 : 0;
  // The records were stored unchecked; their formats, vertex counts and index ranges are tested
  // now, against the buffers read before them.
  return !stream.HasError() && CheckShadowGeometry();
}

bool Mesh_c::TransferAttachPoints(Serializeable_c& stream) {
  // A writer stores nine. A reader takes the file's count: with 12, the last three records are
  // read past, and with fewer than nine the remaining points keep the values they had.
  uint32_t count = MESH_ATTACH_POINTS;
  if (!stream.TransferValue(count)) return false;
  if (stream.IsReading() && !CheckItems(stream, count, 1, sizeof(MeshAttachPoint_t))) return false;
  // The mesh holds nine records; further ones are passed over.
  for (uint32_t i = 0; i < count; ++i) {
    void* record = i < MESH_ATTACH_POINTS ? &m_aAttach[i] : nullptr;
    if (!stream.Transfer(record, sizeof(MeshAttachPoint_t))) return false;
  }
  return true;
}

bool Mesh_c::TransferStaticSpheres(Serializeable_c& stream) {
  uint32_t kinds = 3;
  stream.TransferValue(kinds);
  uint8_t counts[4];
  // A copy takes the transfer, so a failed or contradictory read leaves the mesh's own counts
  // matching its sphere array.
  std::memcpy(counts, m_aSphereCounts, sizeof(counts));
  if (!stream.Transfer(counts, sizeof(counts))) return false;
  if (stream.IsReading()) {
    // The sum is formed as an int, so it cannot wrap to match the total byte: 100 + 100 + 100 is
    // 300, which no byte equals.
    if (counts[0] + counts[1] + counts[2] != counts[3] ||
        !CheckItems(stream, counts[3], 1, sizeof(BoundingSphere_t)))
      return false;
    // Allocates the array for exactly the total the loop below fills, and sets the counts that
    // loop runs by.
    if (!SetStaticSphereCounts(counts[0], counts[1], counts[2])) return false;
  }
  for (int i = 0; i < m_aSphereCounts[3]; ++i)
    stream.Transfer(&m_pStaticSpheres[i], sizeof(BoundingSphere_t));
  return !stream.HasError();
}

bool Mesh_c::TransferCoveringBoxes(Serializeable_c& stream) {
  uint32_t parts = static_cast<uint32_t>(m_iCoveringPartCount);
  uint32_t total = 0;
  // Only a writer's total counts here; a reader replaces it with the file's and holds the sum of
  // the parts against it.
  for (int i = 0; i < m_iCoveringPartCount; ++i) total += m_pCoveringCounts[i];
  stream.TransferValue(parts);
  if (!stream.TransferValue(total)) return false;
  if (stream.IsReading()) {
    if (parts > static_cast<uint32_t>(kMaxParts) || !CheckItems(stream, parts, 1, 4)) return false;
    uint32_t counts[kMaxParts] = {};
    // Summed in 64 bits: two counts of 0x80000000 would wrap to 0 in 32 bits and agree with a
    // total of 0.
    uint64_t sum = 0;
    for (uint32_t i = 0; i < parts; ++i) {
      stream.TransferValue(counts[i]);
      sum += counts[i];
    }
    if (stream.HasError() || sum != total || !CheckItems(stream, total, 1, sizeof(BoundingBox_t)))
      return false;
    // Sets up the counts and the storage without boxes; the stream then fills the storage in one
    // go. The sum must equal the total by now, as the storage is sized by the counts and filled by
    // the total.
    SetCoveringBoxes(static_cast<int>(parts), counts, nullptr);
    if (total) stream.Transfer(m_pCoveringStorage, total * sizeof(BoundingBox_t));
    return !stream.HasError();
  }
  for (uint32_t i = 0; i < parts; ++i) stream.TransferValue(m_pCoveringCounts[i]);
  if (total) stream.Transfer(m_pCoveringStorage, total * sizeof(BoundingBox_t));
  return !stream.HasError();
}

bool Mesh_c::CheckIndices() const {
  const bool tiled = (m_iFlags & MESH_FLAG_TILED) != 0;
  const int copies = Copies(m_iFlags);
  for (int i = 0; i < m_iFragmentCount; ++i) {
    const MeshFragment_t& f = m_pFragments[i];
    // Indices of a tiled mesh count inside their block, so the block's size limits them. For other
    // meshes the limit is the whole buffer with its copies.
    const int64_t limit = tiled ? f.m_iNumVerts : static_cast<int64_t>(m_iVertexCount) * copies;
    if (!CheckFragmentIndices(f, m_pIndexBuffer, limit, tiled, copies)) return false;
  }
  return true;
}

bool Mesh_c::CheckShadowGeometry() const {
  for (int i = 0; i < m_iShadowFragmentCount; ++i) {
    const MeshFragment_t& f = m_pShadowFragments[i];
    // The shadow buffers hold one format; the draw reads its vertices up to the fragment's count.
    if (f.m_iVertexFormat != MESH_SHADOW_FORMAT || !InsideUnsigned(f.m_iNumVerts, m_iShadowVertexCount))
      return false;
    // The limit is the fragment's own vertex count, not the buffer's, and that count was just
    // found to lie inside the buffer. Shadow geometry counts as one copy here.
    if (!CheckFragmentIndices(f, m_pShadowIndexBuffer, f.m_iNumVerts, false, 1)) return false;
  }
  return true;
}

void Mesh_c::ComputeBounds() {
  BoxSetEmpty(&m_Box);
  const bool tiled = (m_iFlags & MESH_FLAG_TILED) != 0;
  for (int i = 0; i < m_iFragmentCount; ++i) {
    MeshFragment_t& f = m_pOwnFragments[i];
    if (!tiled) f.m_iNumVerts = m_iVertexCount;
    BoundingBox_t box;
    // Only vertices that an index names widen the box, so unused ones do not count. The index
    // count is per copy, so for an instanced mesh the first copy alone gives the bounds.
    for (int k = 0; k < f.m_iIndexCount; ++k) {
      int index = GetIndex(f.m_iIndexOffset + k);
      // A tiled fragment's vertex is numbered from its block's start, which is where its buffer
      // starts; the base vertex must not be added again.
      const uint8_t* vertex = GetVertex(f, tiled ? index : f.m_iBaseVertex + index);
      if (!vertex) continue;
      D3DXVECTOR4 p = vfmtPosition(f.m_iVertexFormat, vertex, m_fScale);
      BoxAddPoint(&box, p.x, p.y, p.z);
    }
    std::memcpy(f.m_vBoxMin, &box.min, sizeof(f.m_vBoxMin));
    std::memcpy(f.m_vBoxMax, &box.max, sizeof(f.m_vBoxMax));
    BoxMerge(&m_Box, &box);
  }
  UpdateSphereFromBox();
}

void Mesh_c::UpdateSphereFromBox() {
  std::memcpy(m_vBoundsMin, &m_Box.min, sizeof(m_vBoundsMin));
  std::memcpy(m_vBoundsMax, &m_Box.max, sizeof(m_vBoundsMax));
  // The sphere surrounds the box, not the vertices: a box from (0, 0, 0) to (2, 4, 4) gives the
  // centre (1, 2, 2) and the radius 3, half its diagonal.
  D3DXVECTOR4 centre = (m_Box.min + m_Box.max) * 0.5f;
  D3DXVECTOR4 half = (m_Box.max - m_Box.min) * 0.5f;
  centre.w = 1.0f;
  m_Sphere = BoundingSphere_t(centre, std::sqrt(half.x * half.x + half.y * half.y + half.z * half.z));
  // Height does not count, and an extent of exactly 2.0 is no longer small.
  if (m_Box.max.x - m_Box.min.x < 2.0f && m_Box.max.z - m_Box.min.z < 2.0f)
    m_iFlags |= MESH_FLAG_SMALL;
  else
    m_iFlags &= ~MESH_FLAG_SMALL;
}

void Mesh_c::DropShadowGeometry() {
  RenderObjectRelease(m_pShadowVertexBuffer);
  RenderObjectRelease(m_pShadowIndexBuffer);
  m_pShadowVertexBuffer = nullptr;
  m_pShadowIndexBuffer = nullptr;
  m_iShadowVertexCount = 0;
  m_iShadowIndexCount = 0;
  // Frees the mesh's own fragments only. The pointer the draw uses is just cleared, because it can
  // name an array that is not this mesh's.
  MemFree(m_pOwnShadowFragments);
  m_pOwnShadowFragments = nullptr;
  m_pShadowFragments = nullptr;
  m_iShadowFragmentCount = 0;
  m_bHasShadowFragments = 0;
}
