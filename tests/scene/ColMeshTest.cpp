// ColMeshTest.cpp -- collision meshes from writer-made ".cms" files of every version: loading and
// the cache, the four tree queries against brute force over the same triangles, the tree's edge
// cases, and damaged files (bad indices, links that are not a tree, counts past the bytes left,
// truncation) refused or kept safely.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "collision/GeomVector.h"
#include "core/CallbackLists.h"
#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "input/ScreenPick.h"
#include "scene/ColMesh.h"
#include "scene/ModuleGeom.h"
#include "tests/TestSupport.h"
#include "tests/collision/GeomReference.h"
#include "tools/CollisionMeshes.h"

namespace {

using test::D;
using test::P;

// The fixture owns one reference for each entry of m_Meshes and gives them back in TearDown. A
// test that calls ColMeshLoad itself must either push the result there or release it, or the cache
// check at the end fails.
class ColMeshTest : public testing::Test {
 protected:
  void SetUp() override {
    m_root = test::ScratchDir() + "/colmesh";
    std::filesystem::create_directories(m_root);
  }
  void TearDown() override {
    // Releasing must come before the cache check: a mesh stays listed in the cache for as long as
    // a reference is held.
    for (ColMesh_t* mesh : m_Meshes) mesh->Release();
    EXPECT_EQ(ColMeshGetCache().First(), nullptr) << "every mesh left the cache";
    FileSystemClear();
  }

  // Writes the files, makes the folder the file table and loads the first one.
  ColMesh_t* Load(const std::string& name, const CollisionMeshFile_t& file) {
    EXPECT_TRUE(CollisionMeshWrite(m_root + "/" + name, file));
    return LoadWritten(name);
  }
  ColMesh_t* LoadWritten(const std::string& name) {
    // Clearing first keeps m_root as the sole search path, however often a test loads.
    FileSystemClear();
    EXPECT_TRUE(FileAddSearchPath(m_root.c_str(), false, false));
    ColMesh_t* mesh = ColMeshLoad(name.c_str());
    // A refused load gives null and is not stored, so TearDown can call Release on each entry
    // without a check.
    if (mesh) m_Meshes.push_back(mesh);
    return mesh;
  }
  std::string Path(const std::string& name) const { return m_root + "/" + name; }

  std::string m_root;
  std::vector<ColMesh_t*> m_Meshes;
};

// The versions build on each other: 2.0 has neither triangle data nor node bounds, 2.1 adds the
// triangle data, and 2.2 adds the node bounds and the two mesh vectors.
const uint32_t kVersions[] = {kColMeshVersion2_0, kColMeshVersion2_1, kColMeshVersion2_2};

// Random triangles plus a room from -8 to 8 on each axis. The seed is the only input, so a given
// scene can be built again exactly, and two parts with different seeds get different triangles.
CollisionSoup_t Scene(uint32_t seed) {
  CollisionSoup_t soup = CollisionSoupRandom(400, 6.0f, 1.5f, seed);
  soup.Append(CollisionSoupRoom(D3DXVECTOR3(-8, -8, -8), D3DXVECTOR3(8, 8, 8)));
  return soup;
}

// Triangle indices count within the part's own vertex array, so a triangle must be read with the
// part it belongs to.
void Corners(const ColMeshPart_t& part, const ColMeshTriangle_t& t, D3DXVECTOR4* out) {
  const uint16_t v[3] = {t.m_uA, t.m_uB, t.m_uC};
  for (int k = 0; k < 3; ++k)
    out[k] = P(part.vertices[v[k]][0], part.vertices[v[k]][1], part.vertices[v[k]][2]);
}

// Every triangle of the selected parts, in the mesh's triangle order.
template <typename Visit_t>
void EachTriangle(const ColMesh_t& mesh, uint32_t partMask, Visit_t visit) {
  for (int p = 0; p < kColMeshPartCount; ++p) {
    const ColMeshPart_t* part = mesh.parts[p];
    // Bit p of the mask selects part p. A selected part that the mesh does not have is passed
    // over, not treated as an error.
    if (!part || !(partMask & (1u << p))) continue;
    for (uint32_t i = 0; i < part->triangleCount; ++i) {
      D3DXVECTOR4 tri[3];
      Corners(*part, part->triangles[i], tri);
      // The index counts from the start of the mesh's array, not the part's, to match what the
      // queries report. If part 3 comes first in the file with 12 triangles, the first triangle of
      // part 1 is number 12, although part 1 is visited earlier.
      visit(tri, static_cast<uint32_t>(&part->triangles[i] - mesh.triangles));
    }
  }
}

// Nearest hit by testing each selected triangle. The direction must have unit length for the limit
// to be 1000 units. The index is narrowed to 16 bits, so results can be compared only on meshes
// with fewer than 65536 triangles.
bool BruteRay(const ColMesh_t& mesh, uint32_t partMask, const GeomRay_t& ray, ColMeshCandidate_t* out) {
  D3DXVECTOR4 end = ray.origin + ray.direction * 1000.0f;
  bool found = false;
  float best = 1000.0f;
  EachTriangle(mesh, partMask, [&](const D3DXVECTOR4* tri, uint32_t index) {
    GeomContact_t c;
    if (!SegmentTriangleHit(&c, &ray.origin, &end, tri, nullptr)) return;
    float distance = Length3(c.point - ray.origin);
    // The first hit may lie at exactly 1000 units, while later ones must be strictly nearer, so of
    // two hits at equal distance the one visited first stays. Writing the tests negated also drops
    // a distance that is not a number.
    if (found ? !(distance < best) : !(distance <= best)) return;
    // The lambda holds the segment end by reference, so pulling it back to the hit makes the
    // remaining triangles face a shorter segment.
    found = true, best = distance, end = c.point;
    *out = {c.point, c.normal, static_cast<uint16_t>(index)};
  });
  return found;
}

// Every group of every node, in node order, without the tree: the same group sweeps with their
// shared corners and edges, none culled.
bool BruteSweep(const ColMesh_t& mesh, uint32_t partMask, const BoundingSphere_t& sphere,
                const D3DXVECTOR4& motion, GeomContact_t* out) {
  bool found = false;
  // The motion still open to the sphere. Each hit shortens it, so a later group can only report a
  // contact within what is left.
  D3DXVECTOR4 current = motion;
  for (int p = 0; p < kColMeshPartCount; ++p) {
    const ColMeshPart_t* part = mesh.parts[p];
    if (!part || !(partMask & (1u << p))) continue;
    for (uint32_t n = 0; n < part->nodeCount; ++n) {
      const ColMeshNode_t& node = part->nodes[n];
      // A node without triangles of its own has a null first pointer and would crash the next
      // line.
      if (!node.first) continue;
      // The first triangle of a run stores the offset of the last one, so 0 means one triangle and
      // 18 means nineteen.
      const uint32_t length = node.first->m_uLast + 1u;
      // Runs are cut into groups of eight, each with its own shared masks: nineteen triangles give
      // groups of 8, 8 and 3. The loop condition keeps 8 * g below the length, so the unsigned
      // subtraction for the group size cannot wrap.
      for (uint32_t g = 0; g * 8 < length; ++g) {
        // The run is handed over in place through a cast, which relies on ColMeshTriangle_t and
        // SweepTriangle_t having the same layout.
        SweepGroup_t group{node.groups[g].sharedCorners, node.groups[g].sharedEdges, part->vertices,
                           static_cast<int32_t>(std::min(8u, length - 8 * g)),
                           reinterpret_cast<const SweepTriangle_t*>(node.first + 8 * g)};
        // A negative result means no contact, and the motion is then left as it was.
        if (SweepSphereTriangleGroup(out, &group, &sphere, &current) < 0) continue;
        found = true;
        // The centre at contact lies one radius from the point along the normal; taking away the
        // start centre leaves the shortened motion. With radius 1 at the origin, a contact at z =
        // 5 and normal (0, 0, -1) give a motion of 4 along z.
        current = out->point + out->normal * sphere.radius - sphere.centre;
      }
    }
  }
  return found;
}

// Only whether something overlaps matters, so after the first hit the remaining triangles are
// walked but no longer tested.
bool BruteBox(const ColMesh_t& mesh, uint32_t partMask, const BoundingBox_t& box) {
  bool found = false;
  EachTriangle(mesh, partMask,
               [&](const D3DXVECTOR4* tri, uint32_t) { found = found || TriangleOverlapsBox(&box, tri); });
  return found;
}

// The longest push that a single triangle asks for, not a sum of them. It is 0 when nothing
// overlaps, so callers read "greater than 0" as a hit.
float BrutePush(const ColMesh_t& mesh, uint32_t partMask, const BoundingSphere_t& sphere) {
  float longest = 0;
  EachTriangle(mesh, partMask, [&](const D3DXVECTOR4* tri, uint32_t) {
    D3DXVECTOR4 push;
    if (SphereTrianglePush(&sphere, tri, &push)) longest = std::fmax(longest, Length3(push));
  });
  return longest;
}

TEST_F(ColMeshTest, EveryVersionLoadsItsParts) {
  for (uint32_t version : kVersions) {
    SCOPED_TRACE(version);
    CollisionSoup_t box = CollisionSoupBox(D3DXVECTOR3(-1, 0, -1), D3DXVECTOR3(1, 2, 1));
    CollisionSoup_t ramp = CollisionSoupRamp(0, 4, 0, 1, -1, 1);
    // Part 3 is listed before part 1 on purpose of the checks below: file order and part index
    // order differ, so mixing them up shows.
    CollisionMeshFile_t file = CollisionMeshBuild(version, {{3, box}, {1, ramp}}, true);
    // The low half of the version gives each file its own name. A name that is still in the cache
    // would return the mesh already loaded.
    std::string name = "mesh_" + std::to_string(version & 0xFFFF) + ".cms";
    ColMesh_t* mesh = Load(name, file);
    ASSERT_NE(mesh, nullptr);
    EXPECT_STREQ(mesh->name, name.c_str());
    // Twelve triangles from the box and two from the ramp.
    EXPECT_EQ(mesh->triangleCount, 14u);
    for (int p = 0; p < kColMeshPartCount; ++p) EXPECT_EQ(mesh->parts[p] != nullptr, p == 1 || p == 3) << p;
    // Parts follow each other in the triangle array in file order.
    EXPECT_EQ(mesh->parts[3]->triangles, mesh->triangles);
    EXPECT_EQ(mesh->parts[1]->triangles, mesh->triangles + 12);
    EXPECT_EQ(mesh->parts[3]->vertexCount, 8u);
    // The file's list is in written order, so its entry 0 is the mesh's part 3.
    EXPECT_EQ(mesh->parts[3]->nodeCount, file.parts[0].nodes.size());
    if (version == kColMeshVersion2_0) {
      EXPECT_EQ(mesh->triangleData, nullptr);
      EXPECT_EQ(mesh->parts[3]->vertices[8][0], 0.0f) << "one vertex more than the count";
    } else {
      ASSERT_NE(mesh->triangleData, nullptr);
      EXPECT_EQ(std::memcmp(mesh->triangleData, file.triangleData.data(), file.triangleData.size()), 0);
    }
    if (version == kColMeshVersion2_2) {
      // The low and high corners around both parts: the box spans (-1, 0, -1) to (1, 2, 1) and the
      // ramp (0, 0, -1) to (4, 1, 1), which together give (-1, 0, -1) and (4, 2, 1).
      EXPECT_EQ(mesh->vectors[0], D3DXVECTOR4(-1, 0, -1, 1));
      EXPECT_EQ(mesh->vectors[1], D3DXVECTOR4(4, 2, 1, 1));
      EXPECT_NE(mesh->parts[3]->nodes[0].bounds[0].x, 0.0f);
    } else {
      EXPECT_EQ(mesh->parts[3]->nodes[0].bounds[0], D3DXVECTOR4(0, 0, 0, 0));
    }
    // The ramp's quad is one leaf: its second triangle (a, c, d) has corners a and c and the edge
    // a-c of the first (a, b, c).
    const ColMeshNode_t& leaf = mesh->parts[1]->nodes[0];
    ASSERT_NE(leaf.first, nullptr);
    EXPECT_EQ(leaf.first->m_uLast + 1u, 2u);
    // Each triangle takes three bits, so the second one owns bits 3 to 5. Its corners 0 and 1 (a
    // and c) are shared, giving 0x08 | 0x10 = 0x18; its edge 0 (a-c) is shared, giving 0x08.
    EXPECT_EQ(leaf.groups[0].sharedCorners, 0x18u);
    EXPECT_EQ(leaf.groups[0].sharedEdges, 0x8u);
    // Shared corners count twice. The six x values are three times 0 and three times 4, so the
    // mean is 12 / 6 = 2.
    EXPECT_NEAR(leaf.groups[0].sphere.centre.x, 2.0f, 1e-5f) << "the mean of the six corners";
  }
}

TEST_F(ColMeshTest, CacheNamesAndMissingFiles) {
  CollisionMeshFile_t file = CollisionMeshBuild(kColMeshVersion, {{0, CollisionSoupRamp(0, 1, 0, 1, 0, 1)}});
  ASSERT_TRUE(CollisionMeshWrite(Path("ramp.cms"), file));
  CollisionMeshFile_t newer = file;
  newer.version = 0x00020003;
  ASSERT_TRUE(CollisionMeshWrite(Path("newer.cms"), newer));
  ColMesh_t* first = LoadWritten("ramp.cms");
  ASSERT_NE(first, nullptr);
  // Loading a cached name returns the same mesh with one more reference, so each load needs its
  // own Release.
  ColMesh_t* second = ColMeshLoad("ramp.cms");
  EXPECT_EQ(second, first);
  EXPECT_EQ(first->GetRefCount(), 2u);
  EXPECT_EQ(ColMeshGetCache().Get("ramp.cms"), first);
  second->Release();
  // An empty name and a null name differ: the empty one finds nothing and gives null, while null
  // creates a mesh with no parts and no name.
  EXPECT_EQ(ColMeshLoad(""), nullptr);
  EXPECT_EQ(ColMeshLoad("missing.cms"), nullptr);
  EXPECT_EQ(ColMeshLoad("newer.cms"), nullptr) << "a newer minor version";
  ColMesh_t* empty = ColMeshLoad(nullptr);
  ASSERT_NE(empty, nullptr);
  for (ColMeshPart_t* part : empty->parts) EXPECT_EQ(part, nullptr);
  EXPECT_EQ(empty->name[0], 0);
  empty->Release();
  EXPECT_EQ(ColMeshGetCache().Get("ramp.cms"), first) << "an unnamed mesh leaves the cache alone";
}

TEST_F(ColMeshTest, TheDemoMediaMeshesLoad) {
  FileSystemClear();
  ASSERT_TRUE(FileAddSearchPath(MORQUIST_SOURCE_DIR "/media", true, false));
  for (const char* name : {"box.cms", "ramp.cms", "wall.cms", "room.cms"}) {
    ColMesh_t* mesh = ColMeshLoad(name);
    ASSERT_NE(mesh, nullptr) << name;
    // Stored before the remaining checks, so a failed assertion still leaves the mesh to TearDown.
    m_Meshes.push_back(mesh);
    ASSERT_NE(mesh->parts[0], nullptr) << name;
    EXPECT_NE(mesh->parts[0]->nodes[0].bounds[0].x, 0.0f) << name << " is of version 2.2";
  }
  // A ray down onto the box's top from above.
  GeomRay_t down{P(0, 5, 0), D(0, -1, 0)};
  ColMeshCandidate_t candidate{};
  // Entry 0 is box.cms, the first name in the list above, and mask 1 selects its part 0.
  ASSERT_TRUE(ColMeshRayCast(&candidate, &down, m_Meshes[0], 1));
  EXPECT_NEAR(candidate.point.y, 1.0f, 1e-5f);
}

TEST_F(ColMeshTest, AnotherMajorVersionIsFatal) {
  CollisionMeshFile_t file = CollisionMeshBuild(kColMeshVersion, {{0, CollisionSoupRamp(0, 1, 0, 1, 0, 1)}});
  // The high half of the version is the major number and the low half the minor, hence 3.0. A
  // newer minor version only makes the load return null, but another major one ends the process.
  file.version = 0x00030000;
  ASSERT_TRUE(CollisionMeshWrite(Path("major.cms"), file));
  FileSystemClear();
  ASSERT_TRUE(FileAddSearchPath(m_root.c_str(), false, false));
  // The load runs in a child process, so its exit does not stop the tests and no mesh enters this
  // process's cache. The text is a pattern matched against the error output.
  EXPECT_EXIT(ColMeshLoad("major.cms"), testing::ExitedWithCode(1), "v.3.0");
}

// Tells whether a function is registered, by comparing function pointers along the list; an empty
// list gives false.
bool OnResizeList(void (*function)()) {
  for (auto* node = g_ResizeCallbacks.GetHead(); node; node = node->m_pNext)
    if (node->m_pFunction == function) return true;
  return false;
}

TEST_F(ColMeshTest, CacheShutdownReleasesWhatIsLeft) {
  ASSERT_TRUE(GetModuleGeom()->Init());
  EXPECT_TRUE(OnResizeList(UpdatePickScreenSize)) << "the pick screen size follows the client size";
  CollisionMeshFile_t file = CollisionMeshBuild(kColMeshVersion, {{0, CollisionSoupRamp(0, 1, 0, 1, 0, 1)}});
  ASSERT_TRUE(CollisionMeshWrite(Path("left.cms"), file));
  ColMesh_t* mesh = LoadWritten("left.cms");
  ASSERT_NE(mesh, nullptr);
  // Drops the pointer without releasing it, because the module's shutdown gives this reference
  // back. Left in the list, it would be released a second time in TearDown.
  m_Meshes.clear();
  // The count goes from 1 to 2 here, back to 1 in the shutdown, and to 0 at the Release further
  // down.
  mesh->AddRef();  // a holder that outlives the module
  GetModuleGeom()->Shutdown();
  EXPECT_FALSE(OnResizeList(UpdatePickScreenSize));
  EXPECT_EQ(ColMeshGetCache().First(), nullptr);
  EXPECT_EQ(mesh->GetRefCount(), 1u);
  ColMesh_t* again = ColMeshLoad("left.cms");
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again, mesh) << "a fresh mesh under the old name";
  // Both meshes carry the same name at this moment, so removing the cache entry by name alone
  // would take out the wrong one.
  mesh->Release();  // its destructor must not take the new mesh's entry
  EXPECT_EQ(ColMeshGetCache().Get("left.cms"), again);
  m_Meshes.push_back(again);
}

TEST_F(ColMeshTest, QueriesAgreeWithBruteForce) {
  for (uint32_t version : kVersions) {
    SCOPED_TRACE(version);
    CollisionMeshFile_t file =
        CollisionMeshBuild(version, {{0, Scene(1)}, {2, Scene(2)}, {5, CollisionSoupTerrain(30, 30, 3)}});
    ColMesh_t* mesh = Load("scene.cms", file);
    ASSERT_NE(mesh, nullptr);
    test::Random random(41);
    // All seven parts, part 0 alone, parts 2 and 5 together, and part 5 alone. The bits of 0x7F
    // for absent parts must change nothing.
    const uint32_t masks[] = {0x7F, 1u << 0, 1u << 2 | 1u << 5, 1u << 5};
    int rays = 0, sweeps = 0, boxes = 0, pushes = 0;
    for (int i = 0; i < 500; ++i) {
      const uint32_t mask = masks[i % 4];
      GeomRay_t ray{random.Point(7), random.Direction()};
      ColMeshCandidate_t tree{}, brute{};
      bool hit = ColMeshRayCast(&tree, &ray, mesh, mask);
      ASSERT_EQ(hit, BruteRay(*mesh, mask, ray, &brute)) << "ray " << i;
      if (hit) {
        ++rays;
        ASSERT_NEAR(Length3(tree.point - brute.point), 0.0f, 1e-4f) << "ray " << i;
        // Comparing the index as well as the point requires the tree to settle equal distances as
        // the plain loop does.
        ASSERT_EQ(tree.triangle, brute.triangle) << "ray " << i;
      }

      BoundingSphere_t sphere(random.Point(6), random.Uniform(0.1f, 0.8f));
      D3DXVECTOR4 motion = random.Direction() * random.Uniform(0.5f, 6.0f);
      GeomContact_t bruteContact;
      hit = ColMeshSweepSphere(&tree, &sphere, &motion, mesh, mask);
      bool bruteHit = BruteSweep(*mesh, mask, sphere, motion, &bruteContact);
      ASSERT_EQ(hit, bruteHit) << "sweep " << i;
      if (hit) {
        ++sweeps;
        ASSERT_NEAR(Length3(tree.point - bruteContact.point), 0.0f, 1e-3f) << "sweep " << i;
      }

      D3DXVECTOR4 c = random.Point(7),
                  h = D(random.Uniform(0.05f, 1), random.Uniform(0.05f, 1), random.Uniform(0.05f, 1));
      BoundingBox_t box(c - h, c + h);
      hit = ColMeshTestBox(&box, mesh, mask);
      ASSERT_EQ(hit, BruteBox(*mesh, mask, box)) << "box " << i;
      boxes += hit;

      // The nines mark the output as untouched: a miss must not write to it, which the else branch
      // below checks.
      D3DXVECTOR4 push(9, 9, 9, 9);
      float longest = BrutePush(*mesh, mask, sphere);
      hit = ColMeshTestSphere(&sphere, mesh, mask, &push);
      ASSERT_EQ(hit, longest > 0) << "sphere " << i;
      // The push output is optional, and leaving it out must not change the answer.
      ASSERT_EQ(ColMeshTestSphere(&sphere, mesh, mask, nullptr), longest > 0) << "sphere " << i;
      if (hit) {
        ++pushes;
        ASSERT_NEAR(Length3(push), longest, 1e-6f) << "sphere " << i;
      } else {
        ASSERT_EQ(push.x, 9.0f);
      }
    }
    // Two searches that both find nothing would also agree, so a minimum number of hits out of the
    // 500 rounds is required for each query.
    EXPECT_GT(rays, 120);
    EXPECT_GT(sweeps, 40);
    EXPECT_GT(boxes, 40);
    EXPECT_GT(pushes, 40);
  }
}

TEST_F(ColMeshTest, PartMasksAndTheRayLength) {
  // The two walls lie half a unit either side of the 1000 unit ray length, in different parts, so
  // the mask decides which of them the ray can meet.
  CollisionSoup_t wall = CollisionSoupWall(-5, 5, 1000.5f, -5, 5, 0.0f);
  CollisionSoup_t nearWall = CollisionSoupWall(-5, 5, 999.5f, -5, 5, 0.0f);
  ColMesh_t* mesh = Load("far.cms", CollisionMeshBuild(kColMeshVersion, {{1, wall}, {4, nearWall}}));
  ASSERT_NE(mesh, nullptr);
  GeomRay_t ray{P(0, 0, 0), D(0, 0, 1)};
  ColMeshCandidate_t candidate{};
  EXPECT_FALSE(ColMeshRayCast(&candidate, &ray, mesh, 1u << 1)) << "beyond 1000 units";
  ASSERT_TRUE(ColMeshRayCast(&candidate, &ray, mesh, 0x7F));
  EXPECT_NEAR(candidate.point.z, 999.5f, 1e-3f);
  EXPECT_FALSE(ColMeshRayCast(&candidate, &ray, mesh, 1u << 0 | 1u << 2 | 1u << 6)) << "no present part";
  BoundingBox_t box(P(-1, -1, 999), P(1, 1, 1001));
  // The box reaches from z = 999 to 1001 and so touches both walls; only the empty mask makes this
  // a miss.
  EXPECT_FALSE(ColMeshTestBox(&box, mesh, 0));
  EXPECT_TRUE(ColMeshTestBox(&box, mesh, 1u << 4));
}

// A file of hand-made records: part 0's root splits at z = 0 and holds the triangle lying in the
// plane; its front child holds a standing triangle that reaches down to z = 0.00002.
CollisionMeshFile_t HandTree() {
  CollisionMeshFile_t file;
  // Version 2.1 carries no node bounds, so the records below need none.
  file.version = kColMeshVersion2_1;
  CollisionMeshFilePart_t part{};
  part.vertices = {{-1, -1, 0}, {1, -1, 0}, {0, 1, 0}, {-1, 0, 0.00002f}, {1, 0, 0.00002f}, {0, 0, 1}};
  // The fourth number is the offset of the run's last triangle; 0 makes each triangle a run of its
  // own.
  part.triangles = {{0, 1, 2, 0}, {3, 4, 5, 0}};
  // Plane z = 0, front child at node 1, no other children, and a run that starts at triangle 0.
  ColMeshNodeRecord_t root{{0, 0, 1, 0}, {0, 0, 0}, 5, 1, kColMeshNone, kColMeshNone, 0};
  // A leaf with the plane z = 0.5 (normal (0, 0, 1), offset -0.5) and a run that starts at
  // triangle 1.
  ColMeshNodeRecord_t front{{0, 0, 1, -0.5f}, {0, 0, 0.5f}, 2, kColMeshNone, kColMeshNone, kColMeshNone, 1};
  part.nodes = {root, front};
  // Part index 0, then the counts, which must match the arrays above: two triangles, two nodes,
  // six vertices.
  part.header = {0, 2, 2, 6};
  file.parts = {part};
  file.triangleCount = 2;
  return file;
}

TEST_F(ColMeshTest, BranchesLeavesAndTheOnPlaneBand) {
  ColMesh_t* mesh = Load("hand.cms", HandTree());
  ASSERT_NE(mesh, nullptr);
  // A flat box within 0.0001 of the root's plane counts as on it: only the root's own run.
  BoundingBox_t onPlane(P(-0.2f, -0.2f, -0.00005f), P(0.2f, 0.2f, 0.00005f));
  EXPECT_TRUE(ColMeshTestBox(&onPlane, mesh, 1));
  BoundingBox_t above(P(-0.2f, -0.05f, 0.0002f), P(0.2f, 0.05f, 0.0002f));
  EXPECT_TRUE(ColMeshTestBox(&above, mesh, 1))
      << "above the band the front child's standing triangle is tested";
  // Off the lying triangle, across the standing one's foot.
  BoundingBox_t inBand(P(0.8f, -0.05f, -0.00005f), P(0.9f, 0.05f, 0.00005f));
  EXPECT_FALSE(ColMeshTestBox(&inBand, mesh, 1)) << "within the band the front child is not visited";

  // A branch without a run only leads to its children; a leaf without a run finds nothing.
  CollisionMeshFile_t file = HandTree();
  file.parts[0].nodes[0].m_uFirst = kColMeshNone;
  mesh = Load("branch.cms", file);
  ASSERT_NE(mesh, nullptr);
  // The ray down passes through the lying triangle but not the standing one, which is in the plane
  // y = 0; the ray across meets only the standing one. Each ray therefore tests one node's run.
  GeomRay_t down{P(0.3f, -0.5f, 2), D(0, 0, -1)}, across{P(0, -2, 0.5f), D(0, 1, 0)};
  ColMeshCandidate_t candidate{};
  EXPECT_FALSE(ColMeshRayCast(&candidate, &down, mesh, 1)) << "the root holds no run";
  ASSERT_TRUE(ColMeshRayCast(&candidate, &across, mesh, 1));
  EXPECT_EQ(candidate.triangle, 1) << "the front child's triangle";
  file.parts[0].nodes.resize(1);
  // The link has to go along with the node, since a child index past the nodes gets the whole file
  // refused.
  file.parts[0].nodes[0].m_uFront = kColMeshNone;
  file.parts[0].header.m_uNodeCount = 1;
  mesh = Load("leaf.cms", file);
  ASSERT_NE(mesh, nullptr);
  EXPECT_FALSE(ColMeshRayCast(&candidate, &across, mesh, 1));
}

TEST_F(ColMeshTest, BadRecordsAreRefused) {
  struct Case {
    const char* what;
    void (*change)(CollisionMeshFile_t&);
  } cases[] = {
      {"part index 7", [](CollisionMeshFile_t& f) { f.parts[1].header.m_uIndex = 7; }},
      {"a repeated part index",
       [](CollisionMeshFile_t& f) { f.parts[1].header.m_uIndex = f.parts[0].header.m_uIndex; }},
      {"more than seven parts", [](CollisionMeshFile_t& f) { f.parts.resize(8, f.parts[0]); }},
      {"part triangles past the total", [](CollisionMeshFile_t& f) { f.triangleCount -= 1; }},
      {"a child past the nodes", [](CollisionMeshFile_t& f) { f.parts[0].nodes[0].m_uFront = 999; }},
      {"the root as a child", [](CollisionMeshFile_t& f) { f.parts[0].nodes[1].m_uMiddle = 0; }},
      {"a node with two parents",
       [](CollisionMeshFile_t& f) {
         auto& n = f.parts[0].nodes;
         // Gives the root's back child to other nodes as their middle child too. The root already
         // links to it, so it ends up with more than one parent.
         for (auto& node : n)
           if (&node != &n[0] && node.m_uMiddle == kColMeshNone) node.m_uMiddle = n[0].m_uBack;
       }},
      {"a first triangle past the triangles",
       [](CollisionMeshFile_t& f) { f.parts[0].nodes[0].m_uFirst = 4000; }},
      {"a run past the triangles",
       [](CollisionMeshFile_t& f) {
         // Only the first triangle of a run tells where the run ends, so the damage goes there.
         for (auto& node : f.parts[0].nodes)
           if (node.m_uFirst != kColMeshNone) f.parts[0].triangles[node.m_uFirst].m_uLast = 60000;
       }},
      {"a vertex index past the vertices",
       [](CollisionMeshFile_t& f) { f.parts[0].triangles[0].m_uB = 60000; }},
      {"a chain of 300 nodes",
       [](CollisionMeshFile_t& f) {
         auto& part = f.parts[1];
         ColMeshNodeRecord_t link{};
         link.m_uFront = link.m_uBack = link.m_uMiddle = link.m_uFirst = kColMeshNone;
         part.nodes.assign(300, link);
         // Each node leads to the next and the last one to nothing. Every link is in range and no
         // node has two parents, so the depth is what gets this chain refused.
         for (uint32_t i = 0; i + 1 < 300; ++i) part.nodes[i].m_uFront = i + 1;
         part.header.m_uNodeCount = 300;
       }},
  };
  for (const Case& c : cases) {
    CollisionMeshFile_t file =
        CollisionMeshBuild(kColMeshVersion, {{0, Scene(5)}, {3, CollisionSoupTerrain(4, 4, 1)}});
    // Each case starts from a newly built file, so one change never carries over into the next. A
    // refused mesh does not stay in the cache, which lets all cases share one name.
    c.change(file);
    EXPECT_TRUE(CollisionMeshWrite(Path("bad.cms"), file));
    EXPECT_EQ(LoadWritten("bad.cms"), nullptr) << c.what;
  }
}

TEST_F(ColMeshTest, CountsPastTheBytesLeftAndTruncatedFiles) {
  for (uint32_t version : kVersions) {
    SCOPED_TRACE(version);
    CollisionMeshFile_t file =
        CollisionMeshBuild(version, {{0, Scene(7)}, {2, CollisionSoupTerrain(6, 6, 2)}});
    // A count that the file cannot hold allocates nothing: the part stays empty.
    for (int field = 0; field < 3; ++field) {
      CollisionMeshFile_t huge = file;
      uint32_t* counts[3] = {&huge.parts[1].header.m_uTriangleCount, &huge.parts[1].header.m_uNodeCount,
                             &huge.parts[1].header.m_uVertexCount};
      *counts[field] = 0x7FFFFFFF;
      // The file's total is raised too, as a part with more triangles than the total is refused
      // outright and the count check would not be reached.
      if (field == 0) huge.triangleCount = 0x90000000u;
      EXPECT_TRUE(CollisionMeshWrite(Path("huge.cms"), huge));
      ColMesh_t* mesh = LoadWritten("huge.cms");
      ASSERT_NE(mesh, nullptr) << field;
      ASSERT_NE(mesh->parts[2], nullptr);
      EXPECT_EQ(mesh->parts[2]->nodes == nullptr || mesh->parts[2]->nodes[0].front == nullptr, true);
      GeomRay_t ray{P(3, 10, 3), D(0, -1, 0)};
      ColMeshCandidate_t candidate;
      EXPECT_FALSE(ColMeshRayCast(&candidate, &ray, mesh, 1u << 2)) << "an incomplete part answers nothing";
    }

    // Cut the file anywhere: never a read outside it; what was whole still answers.
    ASSERT_TRUE(CollisionMeshWrite(Path("whole.cms"), file));
    std::string bytes = test::ReadFile(Path("whole.cms"));
    ColMesh_t* whole = LoadWritten("whole.cms");
    ASSERT_NE(whole, nullptr);
    // Spreads at most 97 cuts over the file; adding 1 keeps the step above zero for very small
    // files. For 9700 bytes the step is 101, which gives 96 cuts.
    const size_t step = bytes.size() / 97 + 1;
    for (size_t cut = 8; cut < bytes.size(); cut += step) {
      ASSERT_TRUE(test::WriteFile(Path("cut.cms"), bytes.substr(0, cut)));
      ColMesh_t* mesh = LoadWritten("cut.cms");
      ASSERT_NE(mesh, nullptr) << cut;
      test::Random random{static_cast<uint32_t>(cut)};
      for (int i = 0; i < 20; ++i) {
        GeomRay_t ray{random.Point(7), random.Direction()};
        ColMeshCandidate_t a{}, b{};
        bool hit = ColMeshRayCast(&a, &ray, mesh, 0x7F);
        // Answers are compared only where part 0 has a linked root. In other cases the queries
        // just have to return.
        if (mesh->parts[0] && mesh->parts[0]->nodes && mesh->parts[0]->nodes[0].front) {
          ASSERT_EQ(ColMeshRayCast(&a, &ray, mesh, 1), ColMeshRayCast(&b, &ray, whole, 1)) << cut;
        }
        BoundingSphere_t sphere(random.Point(6), 0.5f);
        D3DXVECTOR4 motion = random.Direction() * 3.0f, push;
        ColMeshSweepSphere(&a, &sphere, &motion, mesh, 0x7F);
        ColMeshTestSphere(&sphere, mesh, 0x7F, &push);
        (void)hit;
      }
    }
  }
}

TEST_F(ColMeshTest, TrianglesPastTheIndexRangeReportNone) {
  // 256 by 128 cells of two triangles make 65536, so the wall in part 1 starts at the first index
  // that 16 bits cannot hold; cut down, it would read as 0.
  CollisionSoup_t far = CollisionSoupTerrain(256, 128, 4);
  // Lowers the terrain well out of the way, so the level ray along z meets the wall first.
  for (D3DXVECTOR3& v : far.vertices) v.y -= 100.0f;
  ColMesh_t* mesh = Load(
      "big.cms", CollisionMeshBuild(kColMeshVersion, {{0, far}, {1, CollisionSoupWall(-5, 5, 3, -5, 5, 0)}}));
  ASSERT_NE(mesh, nullptr);
  ASSERT_EQ(mesh->parts[1]->triangles - mesh->triangles, 65536);
  GeomRay_t ray{P(0, 0, 0), D(0, 0, 1)};
  ColMeshCandidate_t candidate{};
  ASSERT_TRUE(ColMeshRayCast(&candidate, &ray, mesh, 0x7F));
  EXPECT_EQ(candidate.triangle, kColMeshNoTriangle) << "never a wrapped index";
  GeomRay_t down{P(10.3f, 0, 20.6f), D(0, -1, 0)};
  ASSERT_TRUE(ColMeshRayCast(&candidate, &down, mesh, 0x7F));
  // The terrain fills the indices below 65536, so a hit on it still reports a real triangle in the
  // same mesh.
  EXPECT_LT(candidate.triangle, kColMeshNoTriangle);
}

}  // namespace
