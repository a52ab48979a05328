// MeshVertexFormat.cpp -- the vertex format table, the conversions between file bits and engine
// formats, and the vertex accessors.
#include "scene/MeshVertexFormat.h"

#include <cstring>

#include "core/Report.h"
#include "core/String.h"

namespace {

// Translates a mesh file's format bits into a row number of the format table and back, and decodes
// single vertices by the offsets and decoder in that row. The accessors fetch their row through
// vfmtGet, whose range check yields null, and each turns that null into its own neutral result,
// such as a zero stride. The two conversions between bits and formats stop with a fatal error
// instead.
constexpr int kNone = -1;

// Strides, type codes and offsets of the engine formats; each layout is the render layer's
// built-in declaration of the same number.
constexpr MeshVertexFormat_t kFormats[MESH_ENGINE_FORMATS] = {
    {16, 0x200, 8, kNone, kNone, 12, kNone, MESH_POSITION_STATIC_PACKED},
    {24, 0x300, 8, kNone, kNone, 20, kNone, MESH_POSITION_STATIC_PACKED},
    {24, 0x300, 8, kNone, kNone, 20, kNone, MESH_POSITION_STATIC_PACKED},
    {12, 0x2, 0, kNone, kNone, 8, kNone, MESH_POSITION_STATIC_PACKED},
    {20, 0x202, 8, kNone, kNone, 12, 16, MESH_POSITION_STATIC_PACKED},
    {24, 0x300, 8, 16, 20, 12, kNone, MESH_POSITION_SKINNED_PACKED},
    {32, 0x400, 8, 24, 28, 20, kNone, MESH_POSITION_SKINNED_PACKED},
    {28, 0x202, 8, 16, 20, 12, 24, MESH_POSITION_SKINNED_PACKED},
    {20, 0x102, 0, 16, 12, 8, kNone, MESH_POSITION_SKINNED_PACKED},
    {20, 0x202, 12, kNone, kNone, 16, kNone, MESH_POSITION_FLOATS},
    {24, 0x300, 12, kNone, kNone, 16, 20, MESH_POSITION_FLOATS},
};

MeshVertexFormat_t g_aFormats[MESH_ENGINE_FORMATS] = {
    kFormats[0], kFormats[1], kFormats[2], kFormats[3], kFormats[4],  kFormats[5],
    kFormats[6], kFormats[7], kFormats[8], kFormats[9], kFormats[10],
};

// Indexed by bit number, so the order must follow MeshFileFormatBit_e: index 3 is the name of the
// bit with value 8.
constexpr const char* kBitNames[] = {"PACKPOS", "BONES", "BUMP", "COLOR", "UV2"};

}  // namespace

void vfmtInit() { std::memcpy(g_aFormats, kFormats, sizeof(g_aFormats)); }

// Each case is a sum of file bits: 11 is PACKPOS + BONES + COLOR (1 + 2 + 8) and gives format 7.
// Without PACKPOS only 0 and 8 are accepted, and they give the float formats 9 and 10.
int vfmtToEngine(uint32_t meshFlags, uint32_t fileBits) {
  switch (fileBits) {
    case 0:
      return 9;
    case 1:
      return 0;
    case 3:
      return 5;
    case 5:
      return 1;
    case 7:
      return 6;
    case 8:
      return 10;
    case 9:
      return 4;
    case 11:
      return 7;
    default:
      break;
  }
  String256_c names;
  // Builds the list for the message: bits 6 read "BONES,BUMP". Higher bits have no name here and
  // show only in the printed number.
  for (int bit = 0; bit < 5; ++bit) {
    if (!(fileBits & (1u << bit))) continue;
    if (!names.IsEmpty()) names.Append(",");
    names.Append(kBitNames[bit]);
  }
  FatalError("Unknown vertex format '%d' (known flags: %s) in vfmtToEngine.", static_cast<int>(fileBits),
             names.GetBuffer());
}

uint32_t vfmtToFile(uint32_t meshFlags, int engineFormat) {
  uint32_t bits;
  // A static format and its skinned partner share a case because the bone bit comes from the mesh
  // flags below. Format 5 with flag 0x1 gives 1 | 2 = 3, which vfmtToEngine turns back into 5;
  // without the flag it gives 1, which is format 0.
  switch (engineFormat) {
    case 0:
    case 5:
      bits = MESH_VFMT_PACKPOS;
      break;
    case 1:
    case 6:
      bits = MESH_VFMT_PACKPOS | MESH_VFMT_BUMP;
      break;
    case 4:
    case 7:
      bits = MESH_VFMT_PACKPOS | MESH_VFMT_COLOR;
      break;
    case 9:
      bits = 0;
      break;
    case 10:
      bits = MESH_VFMT_COLOR;
      break;
    default:
      FatalError("INTERNAL ERROR: Unsupported format '%d' in vfmtToFile.", engineFormat);
  }
  if (meshFlags & 0x1) bits |= MESH_VFMT_BONES;
  return bits;
}

const MeshVertexFormat_t* vfmtGet(int engineFormat) {
  return engineFormat >= 0 && engineFormat < MESH_ENGINE_FORMATS ? &g_aFormats[engineFormat] : nullptr;
}

int vfmtStride(int engineFormat) {
  const MeshVertexFormat_t* format = vfmtGet(engineFormat);
  return format ? format->m_iStride : 0;
}

int vfmtDeclaration(int engineFormat) { return vfmtGet(engineFormat) ? engineFormat : -1; }

D3DXVECTOR4 vfmtPosition(int engineFormat, const uint8_t* vertex, float scale) {
  const MeshVertexFormat_t* format = vfmtGet(engineFormat);
  D3DXVECTOR4 p(0.0f, 0.0f, 0.0f, 1.0f);
  if (!format) return p;
  if (format->m_iDecoder == MESH_POSITION_FLOATS) {
    // Copies x, y and z only, so w keeps its 1.
    std::memcpy(&p.x, vertex, 12);
    return p;
  }
  int16_t q[3];
  std::memcpy(q, vertex, sizeof(q));
  float c[3];
  for (int i = 0; i < 3; ++i) {
    float v = static_cast<float>(q[i]);
    // With a scale of 1000, a stored 750 becomes 2 * 750 / 1000 - 1 = 0.5 in a static format and
    // 0.75 in a skinned one. The scale must not be zero.
    c[i] = format->m_iDecoder == MESH_POSITION_STATIC_PACKED ? 2.0f * v / scale - 1.0f : v / scale;
  }
  return D3DXVECTOR4(c[0], c[1], c[2], 1.0f);
}

D3DXVECTOR4 vfmtNormal(int engineFormat, const uint8_t* vertex) {
  const MeshVertexFormat_t* format = vfmtGet(engineFormat);
  if (!format) return D3DXVECTOR4(0.0f, 0.0f, 0.0f, 0.0f);
  const uint8_t* n = vertex + format->m_iNormal;
  // Byte 0 gives -1 and 255 gives 1; no byte gives exactly 0, as 127 and 128 land just either side
  // of it.
  auto unit = [](uint8_t b) { return static_cast<float>(b) / 255.0f * 2.0f - 1.0f; };
  return D3DXVECTOR4(unit(n[2]), unit(n[1]), unit(n[0]), 0.0f);
}

bool vfmtBoneIndices(int engineFormat, const uint8_t* vertex, uint8_t* slots) {
  const MeshVertexFormat_t* format = vfmtGet(engineFormat);
  if (!format || format->m_iBoneIndices < 0) return false;
  // A stored byte of 6 means slot 2, and the highest possible slot is 85. The caller's array needs
  // room for four entries and is left untouched when the result is false.
  for (int i = 0; i < 4; ++i) slots[i] = static_cast<uint8_t>(vertex[format->m_iBoneIndices + i] / 3);
  return true;
}

const uint8_t* vfmtBoneWeights(int engineFormat, const uint8_t* vertex) {
  const MeshVertexFormat_t* format = vfmtGet(engineFormat);
  if (!format || format->m_iBoneWeights < 0) return nullptr;
  return vertex + format->m_iBoneWeights;
}
