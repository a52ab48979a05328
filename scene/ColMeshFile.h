// ColMeshFile.h -- the records of the ".cms" collision-mesh file, as the reader (ColMeshLoad.cpp)
// and the tools' writer transfer them.
//
// A ".cms" file is a stream (Serialize.h) of version 2.0, 2.1 or 2.2, in order: the label
// "ColMesh_t"; from 2.1 the triangle count of all parts; the part count; that many parts (a part
// header, its triangles, its nodes and its vertices); from 2.1 a byte telling whether 8 bytes of
// data per triangle follow, and that data; in 2.2 two 4-float vectors. Indices are per part;
// kColMeshNone marks a missing node or triangle.
#pragma once
#include <cstdint>

class Serializeable_c;

constexpr uint32_t kColMeshVersion2_0 = 0x00020000;
constexpr uint32_t kColMeshVersion2_1 = 0x00020001;
constexpr uint32_t kColMeshVersion2_2 = 0x00020002;
constexpr uint32_t kColMeshVersion = kColMeshVersion2_2;
constexpr const char* kColMeshLabel = "ColMesh_t";
constexpr int kColMeshPartCount = 7;  // part indices 0-6
constexpr uint32_t kColMeshNone = 0xFFFFFFFFu;

// A triangle, the same in the file and in memory: three vertex indices of its part and, in the
// first triangle of a node's run, the run length minus one.
struct ColMeshTriangle_t {
  uint16_t m_uA;
  uint16_t m_uB;
  uint16_t m_uC;
  uint16_t m_uLast;
};
static_assert(sizeof(ColMeshTriangle_t) == 8);

struct ColMeshPartHeader_t {
  uint32_t m_uIndex;
  uint32_t m_uTriangleCount;
  uint32_t m_uNodeCount;
  uint32_t m_uVertexCount;
};

// A node as stored: 48 bytes up to 2.1, all 212 in 2.2.
struct ColMeshNodeRecord_t {
  float m_afPlane[4];  // normal x, y, z and d
  float m_afCentre[3];
  float m_fRadius;
  uint32_t m_uFront;
  uint32_t m_uBack;
  uint32_t m_uMiddle;
  uint32_t m_uFirst;  // the node's first triangle
  // Version 2.2 only.
  uint32_t m_auReserved[2];
  float m_afReserved[15];
  float m_aafBounds[6][4];  // six planes; all zero when the file has none
};
static_assert(sizeof(ColMeshNodeRecord_t) == 212);

// The stored size of a node of the version.
constexpr uint32_t ColMeshNodeRecordSize(uint32_t version) {
  return version >= kColMeshVersion2_2 ? 212 : 48;
}

// Each moves one record in the stream's direction, sized by the stream's version; false once the
// stream has failed.
bool ColMeshTransferPartHeader(Serializeable_c& stream, ColMeshPartHeader_t& header);
bool ColMeshTransferNode(Serializeable_c& stream, ColMeshNodeRecord_t& node);
