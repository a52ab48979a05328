// MeshVertexFormat.h -- the vertex formats of meshes: the file's format bits, the engine's eleven
// formats, and the accessors that decode a vertex of either.
//
// A mesh file names its vertex layout by bits ("PACKPOS", "BONES", "BUMP", "COLOR", "UV2"); the
// program works with engine formats 0-10, each the number of the render layer's built-in vertex
// declaration of the same layout. vfmtInit fills the table once at the mesh system's start (the
// table is also constant-initialised, so readers work before it). Positions are four i16 decoded
// by the mesh's position scale, or three floats; normals four bytes; bone indices four bytes kept
// in memory as three times the palette slot. Main thread only.
#pragma once
#include <cstdint>

#include "platform/d3dx/D3DXMath.h"

// The file's format bits.
enum MeshFileFormatBit_e : uint32_t {
  MESH_VFMT_PACKPOS = 1,
  MESH_VFMT_BONES = 2,
  MESH_VFMT_BUMP = 4,
  MESH_VFMT_COLOR = 8,
  MESH_VFMT_UV2 = 16,
};

constexpr int MESH_ENGINE_FORMATS = 11;
constexpr int MESH_SHADOW_FORMAT = 3;

enum MeshPositionDecoder_e : int32_t {
  MESH_POSITION_STATIC_PACKED = 0,   // 2 q / s - 1
  MESH_POSITION_SKINNED_PACKED = 1,  // q / s
  MESH_POSITION_FLOATS = 2,          // three f32
};

struct MeshVertexFormat_t {
  int32_t m_iStride;
  uint32_t m_uTypeCode;  // handed to the render layer with each vertex buffer
  int32_t m_iNormal;
  int32_t m_iBoneIndices;  // -1: none
  int32_t m_iBoneWeights;  // -1: none
  int32_t m_iTexCoord;
  int32_t m_iColour;  // -1: none
  int32_t m_iDecoder;
};

// Fills the format table.
void vfmtInit();
// The engine format of the file's bits; any other value is fatal ("Unknown vertex format ...").
int vfmtToEngine(uint32_t meshFlags, uint32_t fileBits);
// The file bits of an engine format, with "BONES" for skinned meshes; fatal for formats 2, 3 and 8.
uint32_t vfmtToFile(uint32_t meshFlags, int engineFormat);
// The table row, or null for a format outside 0-10.
const MeshVertexFormat_t* vfmtGet(int engineFormat);
int vfmtStride(int engineFormat);
// The built-in declaration of the format (its own number), -1 outside the table.
int vfmtDeclaration(int engineFormat);

// The vertex's position (w = 1) by the format's decoder and the mesh's position scale.
D3DXVECTOR4 vfmtPosition(int engineFormat, const uint8_t* vertex, float scale);
// The vertex's normal (w = 0): x from byte 2, y from byte 1, z from byte 0, each b / 255 x 2 - 1.
D3DXVECTOR4 vfmtNormal(int engineFormat, const uint8_t* vertex);
// The four palette slots of a vertex (the stored bytes divided by 3); false for a format without
// bones.
bool vfmtBoneIndices(int engineFormat, const uint8_t* vertex, uint8_t* slots);
// The address of the vertex's four weight bytes, or null for a format without bones.
const uint8_t* vfmtBoneWeights(int engineFormat, const uint8_t* vertex);
