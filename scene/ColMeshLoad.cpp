// ColMeshLoad.cpp -- reading ".cms" files into collision meshes: counts bounded by the bytes left
// before anything is sized by them, indices and links checked before they become pointers, the
// triangle groups built; the mesh's cache entry.
#include <cstring>
#include <initializer_list>

#include "core/FileSystem.h"
#include "core/Serialize.h"
#include "scene/ColMesh.h"
#include "scene/ModuleGeom.h"

namespace {

template <typename T>
T* AllocArray(uint64_t count) {
  if (count == 0) return nullptr;
  auto* items = static_cast<T*>(MemAlloc(sizeof(T) * count));
  std::memset(static_cast<void*>(items), 0, sizeof(T) * count);
  return items;
}

// The stored links of a node until they are checked and turned into pointers.
struct NodeLinks_t {
  uint32_t front, back, middle, first;
};

// What the reader keeps of a part while the file is read.
struct PartRead_t {
  NodeLinks_t* links = nullptr;
  ColMeshTriangle_t* ownTriangles = nullptr;  // version 2.0, until the parts are joined
  bool complete = false;                      // every record of the part was read
};

class ColMeshReader_c {
 public:
  explicit ColMeshReader_c(Serializeable_c& stream) : m_Stream(stream), m_uVersion(stream.GetVersion()) {}
  ~ColMeshReader_c() {
    for (PartRead_t& read : m_aRead) {
      MemFree(read.links);
      MemFree(read.ownTriangles);
    }
    if (m_pMesh) m_pMesh->Release();
  }
  ColMeshReader_c(const ColMeshReader_c&) = delete;
  ColMeshReader_c& operator=(const ColMeshReader_c&) = delete;

  // The mesh, or null when its records are not a valid mesh.
  ColMesh_t* Read() {
    m_pMesh = new ColMesh_t;
    m_Stream.TransferLabel(kColMeshLabel);
    if (m_uVersion >= kColMeshVersion2_1) {
      uint32_t total = m_Stream.ReadU32();
      if (m_Stream.CheckCount(total, sizeof(ColMeshTriangle_t))) {
        m_pMesh->triangles = AllocArray<ColMeshTriangle_t>(total);
        m_pMesh->triangleCount = total;
      }
    }
    uint32_t partCount = m_Stream.ReadU32();
    if (!m_Stream.HasError() && partCount > kColMeshPartCount) return nullptr;
    for (uint32_t i = 0; i < partCount && !m_Stream.HasError(); ++i)
      if (!ReadPart()) return nullptr;
    if (m_uVersion < kColMeshVersion2_1) {
      JoinParts();
    } else if (!m_Stream.HasError()) {
      uint8_t hasData = 0;
      m_Stream.TransferValue(hasData);
      if (hasData && m_Stream.CheckCount(m_pMesh->triangleCount, 8)) {
        m_pMesh->triangleData = AllocArray<uint8_t>(uint64_t(8) * m_pMesh->triangleCount);
        m_Stream.Transfer(m_pMesh->triangleData, 8 * m_pMesh->triangleCount);
      }
    }
    if (m_uVersion >= kColMeshVersion2_2 && !m_Stream.HasError()) m_Stream.Transfer(m_pMesh->vectors, 32);
    for (int index = 0; index < kColMeshPartCount; ++index) {
      ColMeshPart_t* part = m_pMesh->parts[index];
      if (!part || !m_aRead[index].complete) continue;
      if (!LinkPart(part, m_aRead[index].links)) return nullptr;
      BuildGroups(part);
    }
    ColMesh_t* mesh = m_pMesh;
    m_pMesh = nullptr;
    return mesh;
  }

 private:
  // False for records that are not a valid mesh; a part the file ends in stays incomplete.
  bool ReadPart() {
    ColMeshPartHeader_t header;
    if (!ColMeshTransferPartHeader(m_Stream, header)) return true;
    if (header.m_uIndex >= kColMeshPartCount || m_pMesh->parts[header.m_uIndex]) return false;
    auto* part = AllocArray<ColMeshPart_t>(1);
    m_pMesh->parts[header.m_uIndex] = part;
    m_auOrder[m_uPartsRead++] = header.m_uIndex;
    PartRead_t& read = m_aRead[header.m_uIndex];

    const uint32_t t = header.m_uTriangleCount;
    if (m_uVersion >= kColMeshVersion2_1) {
      if (t > m_pMesh->triangleCount - m_uUsed) return false;  // more than the total
      part->triangles = m_pMesh->triangles + m_uUsed;
      m_uUsed += t;
    } else {
      if (!m_Stream.CheckCount(t, sizeof(ColMeshTriangle_t))) return true;
      part->triangles = read.ownTriangles = AllocArray<ColMeshTriangle_t>(t);
    }
    part->triangleCount = t;
    if (t && !m_Stream.Transfer(part->triangles, t * sizeof(ColMeshTriangle_t))) return true;

    const uint32_t k = header.m_uNodeCount;
    if (!m_Stream.CheckCount(k, ColMeshNodeRecordSize(m_uVersion))) return true;
    part->nodes = AllocArray<ColMeshNode_t>(k);
    read.links = AllocArray<NodeLinks_t>(k);
    part->nodeCount = k;
    for (uint32_t i = 0; i < k; ++i) {
      ColMeshNode_t& node = part->nodes[i];
      node.sphere = BoundingSphere_t();
      ColMeshNodeRecord_t record{};
      if (!ColMeshTransferNode(m_Stream, record)) return true;
      node.plane = D3DXVECTOR4(record.m_afPlane);
      node.sphere = BoundingSphere_t(
          D3DXVECTOR4(record.m_afCentre[0], record.m_afCentre[1], record.m_afCentre[2], 1.0f),
          record.m_fRadius);
      for (int b = 0; b < 6; ++b) node.bounds[b] = D3DXVECTOR4(record.m_aafBounds[b]);
      read.links[i] = {record.m_uFront, record.m_uBack, record.m_uMiddle, record.m_uFirst};
    }

    const uint32_t v = header.m_uVertexCount;
    if (!m_Stream.CheckCount(v, 12)) return true;
    // Version 2.0 vertex arrays hold one vertex more than the count.
    part->vertices = AllocArray<float[3]>(uint64_t(v) + (m_uVersion < kColMeshVersion2_1 ? 1 : 0));
    part->vertexCount = v;
    if (v && !m_Stream.Transfer(part->vertices, v * 12)) return true;
    read.complete = true;
    return true;
  }

  // Version 2.0: the parts' triangles become one array in file order.
  void JoinParts() {
    uint64_t total = 0;
    for (uint32_t i = 0; i < m_uPartsRead; ++i) total += m_pMesh->parts[m_auOrder[i]]->triangleCount;
    m_pMesh->triangles = AllocArray<ColMeshTriangle_t>(total);
    m_pMesh->triangleCount = static_cast<uint32_t>(total);
    uint32_t used = 0;
    for (uint32_t i = 0; i < m_uPartsRead; ++i) {
      ColMeshPart_t* part = m_pMesh->parts[m_auOrder[i]];
      PartRead_t& read = m_aRead[m_auOrder[i]];
      if (part->triangleCount)
        std::memcpy(m_pMesh->triangles + used, part->triangles,
                    part->triangleCount * sizeof(ColMeshTriangle_t));
      part->triangles = m_pMesh->triangles + used;
      used += part->triangleCount;
      MemFree(read.ownTriangles);
      read.ownTriangles = nullptr;
    }
  }

  // The stored links become pointers when they are indices within the part, every node has at
  // most one parent and the root none (so the tree has no cycle), no path is deeper than
  // kColMeshMaxDepth, and every run lies within the triangles with its corners within the
  // vertices.
  static bool LinkPart(ColMeshPart_t* part, const NodeLinks_t* links) {
    const uint32_t k = part->nodeCount;
    if (k == 0) return true;
    uint8_t* hasParent = AllocArray<uint8_t>(k);
    bool valid = true;
    for (uint32_t i = 0; i < k && valid; ++i) {
      const NodeLinks_t& l = links[i];
      for (uint32_t child : {l.front, l.back, l.middle}) {
        if (child == kColMeshNone) continue;
        if (child >= k || child == 0 || hasParent[child])
          valid = false;
        else
          hasParent[child] = 1;
      }
      if (l.first != kColMeshNone && !RunValid(part, l.first)) valid = false;
    }
    MemFree(hasParent);
    if (!valid || !DepthWithin(links, k)) return false;
    auto node = [&](uint32_t index) { return index == kColMeshNone ? nullptr : &part->nodes[index]; };
    for (uint32_t i = 0; i < k; ++i) {
      ColMeshNode_t& n = part->nodes[i];
      n.front = node(links[i].front);
      n.back = node(links[i].back);
      n.middle = node(links[i].middle);
      n.first = links[i].first == kColMeshNone ? nullptr : &part->triangles[links[i].first];
    }
    return true;
  }

  static bool RunValid(const ColMeshPart_t* part, uint32_t first) {
    if (first >= part->triangleCount) return false;
    const uint32_t length = part->triangles[first].m_uLast + 1u;
    if (length > part->triangleCount - first) return false;
    for (uint32_t i = first; i < first + length; ++i) {
      const ColMeshTriangle_t& t = part->triangles[i];
      if (t.m_uA >= part->vertexCount || t.m_uB >= part->vertexCount || t.m_uC >= part->vertexCount)
        return false;
    }
    return true;
  }

  // A walk of the tree from the root with an explicit stack (a tree of k nodes pushes at most k).
  static bool DepthWithin(const NodeLinks_t* links, uint32_t k) {
    struct Entry_t {
      uint32_t node, depth;
    };
    Entry_t* stack = AllocArray<Entry_t>(k);
    uint32_t top = 0;
    stack[top++] = {0, 1};
    bool within = true;
    while (top && within) {
      const Entry_t e = stack[--top];
      if (e.depth > kColMeshMaxDepth) within = false;
      for (uint32_t child : {links[e.node].front, links[e.node].back, links[e.node].middle})
        if (child != kColMeshNone) stack[top++] = {child, e.depth + 1};
    }
    MemFree(stack);
    return within;
  }

  // Per node, the run cut into groups of 8 with the corners and edges an earlier triangle of the
  // same group has, and each group's bounding sphere.
  static void BuildGroups(ColMeshPart_t* part) {
    for (uint32_t n = 0; n < part->nodeCount; ++n) {
      ColMeshNode_t& node = part->nodes[n];
      if (!node.first) continue;
      const uint32_t length = node.first->m_uLast + 1u;
      const uint32_t count = (length - 1) / kColMeshGroupSize + 1;
      node.groups = AllocArray<ColMeshGroup_t>(count);
      for (uint32_t g = 0; g < count; ++g) {
        ColMeshGroup_t& group = node.groups[g];
        const ColMeshTriangle_t* triangles = node.first + g * kColMeshGroupSize;
        const uint32_t size = length - g * kColMeshGroupSize < kColMeshGroupSize
                                  ? length - g * kColMeshGroupSize
                                  : kColMeshGroupSize;
        uint16_t corners[3 * kColMeshGroupSize];
        uint16_t edges[3 * kColMeshGroupSize][2];
        int cornerCount = 0, edgeCount = 0;
        D3DXVECTOR3 positions[3 * kColMeshGroupSize];
        for (uint32_t t = 0; t < size; ++t) {
          const uint16_t v[3] = {triangles[t].m_uA, triangles[t].m_uB, triangles[t].m_uC};
          for (int c = 0; c < 3; ++c) {
            bool seen = false;
            for (int i = 0; i < cornerCount; ++i) seen = seen || corners[i] == v[c];
            if (seen)
              group.sharedCorners |= 1u << (3 * t + c);
            else
              corners[cornerCount++] = v[c];
            positions[3 * t + c] = D3DXVECTOR3(part->vertices[v[c]]);
          }
          for (int e = 0; e < 3; ++e) {
            const uint16_t a = v[e], b = v[(e + 1) % 3];
            bool seen = false;
            for (int i = 0; i < edgeCount; ++i)
              seen = seen || (edges[i][0] == a && edges[i][1] == b) || (edges[i][0] == b && edges[i][1] == a);
            if (seen) {
              group.sharedEdges |= 1u << (3 * t + e);
            } else {
              edges[edgeCount][0] = a;
              edges[edgeCount++][1] = b;
            }
          }
        }
        D3DXVECTOR3 centre;
        float radius;
        D3DXComputeBoundingSphere(positions, 3 * size, sizeof(D3DXVECTOR3), &centre, &radius);
        group.sphere = BoundingSphere_t(D3DXVECTOR4(centre, 1.0f), radius);
      }
    }
  }

  Serializeable_c& m_Stream;
  uint32_t m_uVersion;
  ColMesh_t* m_pMesh = nullptr;
  PartRead_t m_aRead[kColMeshPartCount];
  uint32_t m_auOrder[kColMeshPartCount] = {};  // part indices in file order
  uint32_t m_uPartsRead = 0;
  uint32_t m_uUsed = 0;  // triangles of the mesh's array given to parts
};

}  // namespace

ColMesh_t::~ColMesh_t() {
  ColMeshCache_t& cache = ColMeshGetCache();
  ColMeshCache_t::Entry_t* entry = cache.Find(name);
  if (entry && entry->m_pValue == this) cache.Remove(entry);
  for (ColMeshPart_t* part : parts) {
    if (!part) continue;
    for (uint32_t i = 0; i < part->nodeCount; ++i) MemFree(part->nodes[i].groups);
    MemFree(part->nodes);
    MemFree(part->vertices);
    MemFree(part);
  }
  MemFree(triangles);
  MemFree(triangleData);
}

ColMesh_t* ColMeshRead(Serializeable_c& stream) { return ColMeshReader_c(stream).Read(); }

ColMesh_t* ColMeshLoad(const char* name) {
  if (!name) return new ColMesh_t;
  if (!*name) return nullptr;
  ColMeshCache_t& cache = ColMeshGetCache();
  if (ColMesh_t* cached = cache.Get(name)) {
    cached->AddRef();
    return cached;
  }
  File_c* file = FileOpen(name);
  if (!file) return nullptr;
  Readable_c stream(file, kColMeshVersion);
  if (!stream.Open()) return nullptr;
  ColMesh_t* mesh = ColMeshRead(stream);
  stream.Close();
  if (!mesh) return nullptr;
  mesh->name = name;
  cache.Insert(mesh, mesh->name);
  return mesh;
}
