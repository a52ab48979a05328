// CollisionMeshes.cpp -- triangle soups, their plane-partition trees and the ".cms" writer.
#include "tools/CollisionMeshes.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>

#include "core/FileSystem.h"
#include "core/Serialize.h"
#include "scene/ColMesh.h"

namespace {

// Returns the index of an equal vertex already in the soup, or appends the point. The search is
// linear, so building costs the square of the vertex count. Indices are 16 bits wide, so a soup
// can address at most 65536 vertices.
uint16_t AddVertex(CollisionSoup_t& soup, const D3DXVECTOR3& p) {
  for (size_t i = 0; i < soup.vertices.size(); ++i)
    if (soup.vertices[i] == p) return static_cast<uint16_t>(i);
  soup.vertices.push_back(p);
  return static_cast<uint16_t>(soup.vertices.size() - 1);
}

// The quad corner, corner + u, corner + u + v, corner + v as two triangles facing u x v.
void AddQuad(CollisionSoup_t& soup, const D3DXVECTOR3& corner, const D3DXVECTOR3& u, const D3DXVECTOR3& v) {
  // The declarators run left to right, so new corners are stored in the order a, b, c, d. Both
  // triangles start at a and share the diagonal a-c; (b - a) x (c - a) and (c - a) x (d - a) both
  // reduce to u x v, so they face the same way.
  uint16_t a = AddVertex(soup, corner), b = AddVertex(soup, corner + u), c = AddVertex(soup, corner + u + v),
           d = AddVertex(soup, corner + v);
  soup.triangles.push_back({a, b, c});
  soup.triangles.push_back({a, c, d});
}

// Needs lo below hi on each axis: reversing one axis turns all six faces around. Faces share
// corners through AddVertex where lo + (hi - lo) gives hi exactly, as for a box from 0 to 1, which
// ends with 8 vertices; rounding can leave near-duplicates.
CollisionSoup_t BoxFaces(const D3DXVECTOR3& lo, const D3DXVECTOR3& hi, bool inward) {
  D3DXVECTOR3 sx(hi.x - lo.x, 0, 0), sy(0, hi.y - lo.y, 0), sz(0, 0, hi.z - lo.z);
  struct Face_t {
    D3DXVECTOR3 corner, u, v;  // u x v points out of the box
  } faces[6] = {
      {D3DXVECTOR3(hi.x, lo.y, lo.z), sy, sz}, {lo, sz, sy},
      {D3DXVECTOR3(lo.x, hi.y, lo.z), sz, sx}, {lo, sx, sz},
      {D3DXVECTOR3(lo.x, lo.y, hi.z), sx, sy}, {lo, sy, sx},
  };
  CollisionSoup_t soup;
  for (const Face_t& f : faces) {
    // Swapping the edges negates u x v, which turns the face inward without moving its corners.
    if (inward)
      AddQuad(soup, f.corner, f.v, f.u);
    else
      AddQuad(soup, f.corner, f.u, f.v);
  }
  return soup;
}

struct Bounds_t {
  // Starts inside out, so the first point added sets both corners. Without points the box stays
  // inverted.
  D3DXVECTOR3 lo{FLT_MAX, FLT_MAX, FLT_MAX}, hi{-FLT_MAX, -FLT_MAX, -FLT_MAX};
  void Add(const D3DXVECTOR3& p) {
    lo = D3DXVECTOR3(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
    hi = D3DXVECTOR3(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
  }
};

// Builds one part's tree by recursion over lists of triangle indices, appending nodes and
// triangles to the part. It keeps references to the soup and the part, so both must outlive it.
class TreeBuilder_c {
 public:
  TreeBuilder_c(const CollisionSoup_t& soup, uint32_t version, int leafSize, CollisionMeshFilePart_t& part)
      : m_Soup(soup), m_uVersion(version), m_iLeafSize(leafSize), m_Part(part) {}

  // Returns the index of the new subtree's root. The node is appended before its children, so the
  // first call makes node 0 the root. Each triangle of the set ends in exactly one run: this
  // node's or that of a descendant.
  uint32_t Build(const std::vector<uint32_t>& set, int depth) {
    uint32_t index = static_cast<uint32_t>(m_Part.nodes.size());
    ColMeshNodeRecord_t node{};
    node.m_uFront = node.m_uBack = node.m_uMiddle = node.m_uFirst = kColMeshNone;
    Enclose(set, node);
    m_Part.nodes.push_back(node);

    std::vector<uint32_t> on, front, back, middle;
    int axis = -1;
    float value = 0.0f;
    if (static_cast<int>(set.size()) > m_iLeafSize && depth < kMaxDepth)
      axis = ChooseSplit(set, value, on, front, back, middle);
    // No split was tried or none helped. The node becomes a leaf with a zero plane and no
    // children, and it may hold more than m_iLeafSize triangles if the depth limit or ChooseSplit
    // stopped it.
    if (axis < 0) {
      EmitRun(index, set);
      return index;
    }
    // The plane is the unit axis with -value as its distance, so a point's signed distance is its
    // coordinate minus value. With value 3 on x, a point at x = 5 gives 2, the front side.
    m_Part.nodes[index].m_afPlane[axis] = 1.0f;
    m_Part.nodes[index].m_afPlane[3] = -value;
    if (!on.empty()) EmitRun(index, on);
    // The recursion grows the node vector and may move it, so child indices are kept in locals and
    // the node is looked up again by index; a reference held across these calls would dangle.
    uint32_t backNode = back.empty() ? kColMeshNone : Build(back, depth + 1);
    uint32_t frontNode = front.empty() ? kColMeshNone : Build(front, depth + 1);
    uint32_t middleNode = middle.empty() ? kColMeshNone : Build(middle, depth + 1);
    m_Part.nodes[index].m_uBack = backNode;
    m_Part.nodes[index].m_uFront = frontNode;
    m_Part.nodes[index].m_uMiddle = middleNode;
    return index;
  }

 private:
  static constexpr int kMaxDepth = 64;

  const D3DXVECTOR3& Corner(uint32_t triangle, int k) const {
    return m_Soup.vertices[m_Soup.triangles[triangle][k]];
  }

  // The node sphere around the subtree's box and, in 2.2, the box's faces as outward planes.
  void Enclose(const std::vector<uint32_t>& set, ColMeshNodeRecord_t& node) const {
    Bounds_t bounds;
    for (uint32_t t : set)
      for (int k = 0; k < 3; ++k) bounds.Add(Corner(t, k));
    // The sphere is centred on the box, but its radius is the distance to the farthest real
    // corner, which is never more than half the box's diagonal.
    D3DXVECTOR3 centre = (bounds.lo + bounds.hi) * 0.5f;
    float radius = 0.0f;
    for (uint32_t t : set)
      for (int k = 0; k < 3; ++k) {
        D3DXVECTOR3 d = Corner(t, k) - centre;
        radius = std::max(radius, D3DXVec3Length(&d));
      }
    std::memcpy(node.m_afCentre, &centre.x, sizeof(node.m_afCentre));
    node.m_fRadius = radius + kCollisionMeshBoundsMargin;
    // For older versions the planes keep the zeros the node was created with.
    if (m_uVersion < kColMeshVersion2_2) return;
    const float m = kCollisionMeshBoundsMargin;
    // Points inside give a negative value on all six planes. With lo.x = 0 and a margin of 0.01
    // the first plane is (-1, 0, 0, -0.01): x = 0 gives -0.01, x = -1 gives 0.99, outside.
    const float planes[6][4] = {{-1, 0, 0, bounds.lo.x - m}, {1, 0, 0, -(bounds.hi.x + m)},
                                {0, -1, 0, bounds.lo.y - m}, {0, 1, 0, -(bounds.hi.y + m)},
                                {0, 0, -1, bounds.lo.z - m}, {0, 0, 1, -(bounds.hi.z + m)}};
    std::memcpy(node.m_aafBounds, planes, sizeof(planes));
  }

  // The axis of the largest spread of centroids whose median plane divides the set; -1 when no
  // axis makes every subset smaller than the set.
  int ChooseSplit(const std::vector<uint32_t>& set, float& value, std::vector<uint32_t>& on,
                  std::vector<uint32_t>& front, std::vector<uint32_t>& back,
                  std::vector<uint32_t>& middle) const {
    Bounds_t spread;
    for (uint32_t t : set) spread.Add((Corner(t, 0) + Corner(t, 1) + Corner(t, 2)) / 3.0f);
    D3DXVECTOR3 extent = spread.hi - spread.lo;
    int axes[3] = {0, 1, 2};
    std::sort(axes, axes + 3, [&](int a, int b) { return extent[a] > extent[b]; });
    for (int axis : axes) {
      std::vector<float> centroids;
      for (uint32_t t : set)
        centroids.push_back((Corner(t, 0)[axis] + Corner(t, 1)[axis] + Corner(t, 2)[axis]) / 3.0f);
      // Only the middle element needs its sorted place. For an even count this is the upper
      // median: centroids 1, 2, 5, 9 give 5.
      std::nth_element(centroids.begin(), centroids.begin() + centroids.size() / 2, centroids.end());
      value = centroids[centroids.size() / 2];
      on.clear(), front.clear(), back.clear(), middle.clear();
      for (uint32_t t : set) {
        float d[3];
        for (int k = 0; k < 3; ++k) d[k] = Corner(t, k)[axis] - value;
        // The order of the tests matters little, but all three corners must agree. With value 5,
        // corners at 5, 5.5 and 6 go to the middle, because the corner on the plane is not a full
        // band in front of it.
        if (std::fabs(d[0]) < 0.0001f && std::fabs(d[1]) < 0.0001f && std::fabs(d[2]) < 0.0001f)
          on.push_back(t);
        else if (d[0] >= kCollisionMeshSplitBand && d[1] >= kCollisionMeshSplitBand &&
                 d[2] >= kCollisionMeshSplitBand)
          front.push_back(t);
        else if (d[0] <= -kCollisionMeshSplitBand && d[1] <= -kCollisionMeshSplitBand &&
                 d[2] <= -kCollisionMeshSplitBand)
          back.push_back(t);
        else
          middle.push_back(t);
      }
      // Each recursive set must shrink, or Build would repeat the same set down to the depth
      // limit. The on list needs no test, since it goes into a run and is not split again. After
      // -1 the output lists hold the last axis's attempt and must be ignored.
      if (front.size() < set.size() && back.size() < set.size() && middle.size() < set.size()) return axis;
    }
    return -1;
  }

  // The run's triangles in order; each one's `last` counts the triangles after it in the run.
  void EmitRun(uint32_t node, const std::vector<uint32_t>& run) {
    if (run.empty()) return;
    // The first triangle stores the run's size minus one in 16 bits. 65536 triangles give 65535,
    // which fits; one more would wrap to 0 and end the run at its first triangle.
    if (run.size() > 65536) {
      std::fprintf(stderr, "CollisionMeshes: a run of %zu triangles does not fit its first triangle\n",
                   run.size());
      std::abort();
    }
    m_Part.nodes[node].m_uFirst = static_cast<uint32_t>(m_Part.triangles.size());
    for (size_t i = 0; i < run.size(); ++i) {
      const auto& t = m_Soup.triangles[run[i]];
      // A run of three gets 2, 1, 0, so a reader starting at m_uFirst knows where to stop without
      // a stored count.
      m_Part.triangles.push_back({t[0], t[1], t[2], static_cast<uint16_t>(run.size() - 1 - i)});
    }
  }

  const CollisionSoup_t& m_Soup;
  uint32_t m_uVersion;
  int m_iLeafSize;
  CollisionMeshFilePart_t& m_Part;
};

}  // namespace

void CollisionSoup_t::Append(const CollisionSoup_t& other) {
  // Taken before the insertion, as the offset for the new indices: with 8 vertices present,
  // triangle {0, 1, 2} becomes {8, 9, 10}. Equal vertices are not merged, and the combined count
  // must still fit 16-bit indices. The other soup must be a different object, since the loop grows
  // this one's triangles.
  size_t base = vertices.size();
  vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
  for (const auto& t : other.triangles)
    triangles.push_back({static_cast<uint16_t>(t[0] + base), static_cast<uint16_t>(t[1] + base),
                         static_cast<uint16_t>(t[2] + base)});
}

CollisionSoup_t CollisionSoupBox(const D3DXVECTOR3& min, const D3DXVECTOR3& max) {
  return BoxFaces(min, max, false);
}

CollisionSoup_t CollisionSoupRoom(const D3DXVECTOR3& min, const D3DXVECTOR3& max) {
  return BoxFaces(min, max, true);
}

// u x v has the y component (z1 - z0) * (x1 - x0), so the slope faces up only with x0 < x1 and z0
// < z1; y1 may lie below y0.
CollisionSoup_t CollisionSoupRamp(float x0, float x1, float y0, float y1, float z0, float z1) {
  CollisionSoup_t soup;
  AddQuad(soup, D3DXVECTOR3(x0, y0, z0), D3DXVECTOR3(0, 0, z1 - z0), D3DXVECTOR3(x1 - x0, y1 - y0, 0));
  return soup;
}

// z is the middle of the thickness: z = 5 with thickness 0.2 spans 4.9 to 5.1.
CollisionSoup_t CollisionSoupWall(float x0, float x1, float z, float y0, float y1, float thickness) {
  return CollisionSoupBox(D3DXVECTOR3(x0, y0, z - thickness * 0.5f),
                          D3DXVECTOR3(x1, y1, z + thickness * 0.5f));
}

CollisionSoup_t CollisionSoupTerrain(int cellsX, int cellsZ, uint32_t seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> phase(0.0f, 6.2831853f);
  // The braces fix the order of the four draws, so each wave gets its own phase from the seed.
  float p[4] = {phase(random), phase(random), phase(random), phase(random)};
  CollisionSoup_t soup;
  for (int z = 0; z <= cellsZ; ++z)
    for (int x = 0; x <= cellsX; ++x) {
      // The amplitudes add up to 4.25, so heights stay within about -4.25 to 4.25.
      float h = 2.0f * std::sin(x * 0.11f + p[0]) + 1.5f * std::cos(z * 0.07f + p[1]) +
                0.5f * std::sin((x + z) * 0.31f + p[2]) + 0.25f * std::cos((x - z) * 0.53f + p[3]);
      soup.vertices.emplace_back(static_cast<float>(x), h, static_cast<float>(z));
    }
  // Vertices lie row by row along x, cellsX + 1 to a row: with cellsX = 4, at(1, 2) is 11. The
  // grid may have at most 65536 vertices, for example 255 x 255 cells.
  auto at = [&](int x, int z) { return static_cast<uint16_t>(z * (cellsX + 1) + x); };
  for (int z = 0; z < cellsZ; ++z)
    for (int x = 0; x < cellsX; ++x) {
      soup.triangles.push_back({at(x, z), at(x, z + 1), at(x + 1, z + 1)});
      soup.triangles.push_back({at(x, z), at(x + 1, z + 1), at(x + 1, z)});
    }
  return soup;
}

CollisionSoup_t CollisionSoupRandom(int count, float extent, float size, uint32_t seed) {
  std::mt19937 random(seed);
  // Offsets are bounded per axis, so a corner can reach past the cube by half of size: extent 10
  // and size 2 allow coordinates up to 11.
  std::uniform_real_distribution<float> place(-extent, extent), offset(-size * 0.5f, size * 0.5f);
  CollisionSoup_t soup;
  for (int i = 0; i < count; ++i) {
    D3DXVECTOR3 centre(place(random), place(random), place(random));
    for (int k = 0; k < 3; ++k)
      soup.vertices.push_back(centre + D3DXVECTOR3(offset(random), offset(random), offset(random)));
    // Triangles share no vertices, so three are used for each, and 16-bit indices limit count to
    // 21845.
    uint16_t base = static_cast<uint16_t>(3 * i);
    soup.triangles.push_back({base, static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 2)});
  }
  return soup;
}

CollisionMeshFilePart_t CollisionMeshBuildPart(uint32_t partIndex, const CollisionSoup_t& soup,
                                               uint32_t version, int leafSize) {
  CollisionMeshFilePart_t part{};
  std::vector<uint32_t> all(soup.triangles.size());
  for (size_t i = 0; i < all.size(); ++i) all[i] = static_cast<uint32_t>(i);
  // An empty soup gets no nodes at all, not an empty root.
  if (!all.empty()) TreeBuilder_c(soup, version, leafSize, part).Build(all, 0);
  // Vertices keep the soup's order because the triangles, though reordered into runs, still carry
  // the soup's indices.
  for (const D3DXVECTOR3& v : soup.vertices) part.vertices.push_back({v.x, v.y, v.z});
  // Filled last, because the builder decides the node count.
  part.header = {partIndex, static_cast<uint32_t>(part.triangles.size()),
                 static_cast<uint32_t>(part.nodes.size()), static_cast<uint32_t>(part.vertices.size())};
  return part;
}

CollisionMeshFile_t CollisionMeshBuild(uint32_t version,
                                       const std::vector<std::pair<uint32_t, CollisionSoup_t>>& parts,
                                       bool triangleData) {
  CollisionMeshFile_t file;
  file.version = version;
  Bounds_t bounds;
  for (const auto& [index, soup] : parts) {
    file.parts.push_back(CollisionMeshBuildPart(index, soup, version));
    file.triangleCount += file.parts.back().header.m_uTriangleCount;
    // Takes in all vertices of the soups, including those no triangle uses.
    for (const D3DXVECTOR3& v : soup.vertices) bounds.Add(v);
  }
  if (triangleData && version >= kColMeshVersion2_1) {
    file.hasTriangleData = 1;
    // The first word of each record counts through the whole file, not per part, and follows the
    // written run order. The bytes are in the host's order.
    for (uint32_t t = 0; t < file.triangleCount; ++t) {
      uint32_t record[2] = {t, 0xC0111DEu};
      const auto* bytes = reinterpret_cast<const uint8_t*>(record);
      file.triangleData.insert(file.triangleData.end(), bytes, bytes + 8);
    }
  }
  // Filled for all versions, though CollisionMeshWrite stores them only from 2.2. Without vertices
  // they hold the inverted starting box.
  const float vectors[2][4] = {{bounds.lo.x, bounds.lo.y, bounds.lo.z, 1},
                               {bounds.hi.x, bounds.hi.y, bounds.hi.z, 1}};
  std::memcpy(file.vectors, vectors, sizeof(vectors));
  return file;
}

// The order of the transfers is the file's layout. Array lengths come from the vectors while the
// part headers go out unchanged, so a caller can make the two disagree on purpose.
bool CollisionMeshWrite(const std::string& path, const CollisionMeshFile_t& source) {
  CollisionMeshFile_t file = source;  // the stream moves bytes through non-const buffers
  Writeable_c stream(path.c_str(), file.version);
  stream.Open();
  stream.TransferLabel(kColMeshLabel);
  if (file.version >= kColMeshVersion2_1) stream.TransferValue(file.triangleCount);
  uint32_t partCount = static_cast<uint32_t>(file.parts.size());
  stream.TransferValue(partCount);
  for (CollisionMeshFilePart_t& part : file.parts) {
    ColMeshTransferPartHeader(stream, part.header);
    stream.Transfer(part.triangles.data(),
                    static_cast<uint32_t>(part.triangles.size() * sizeof(ColMeshTriangle_t)));
    for (ColMeshNodeRecord_t& node : part.nodes) ColMeshTransferNode(stream, node);
    // Each vertex is three packed floats, 12 bytes.
    stream.Transfer(part.vertices.data(), static_cast<uint32_t>(part.vertices.size() * 12));
  }
  if (file.version >= kColMeshVersion2_1) {
    stream.TransferValue(file.hasTriangleData);
    if (file.hasTriangleData)
      stream.Transfer(file.triangleData.data(), static_cast<uint32_t>(file.triangleData.size()));
  }
  if (file.version >= kColMeshVersion2_2) stream.Transfer(file.vectors, sizeof(file.vectors));
  return stream.Close();
}

ColMesh_t* CollisionMeshReadBack(const std::string& path, const CollisionMeshFile_t& file) {
  if (!CollisionMeshWrite(path, file)) return nullptr;
  Readable_c stream(FileOpenPath(path.c_str()), kColMeshVersion);
  // The reader runs only on a stream that opened; otherwise the result is null.
  ColMesh_t* mesh = stream.Open() ? ColMeshRead(stream) : nullptr;
  stream.Close();
  // Done after the stream is closed, since Windows may refuse to delete an open file, and also
  // when reading failed.
  std::filesystem::remove(path);
  return mesh;
}
