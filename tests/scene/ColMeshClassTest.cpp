// ColMeshClassTest.cpp -- the collision objects of meshes in a collision world: segment casts,
// sweeps, box tests and sphere tests against a scaled and turned collision mesh, world and
// own-frame boxes, attack and receive spheres and plain instances; the flags that choose between
// them, categories, part masks from the mesh, surface tables; the class registration; the first
// hit of a ray on a sphere and the sight test.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "HXRender/FXGlobals.h"
#include "collision/GeomVector.h"
#include "scene/ColGravityClass.h"
#include "scene/ColMesh.h"
#include "scene/ColMeshClass.h"
#include "scene/ColSurfaceSettings.h"
#include "scene/ModuleGeom.h"
#include "scene/MeshParts.h"
#include "scene/SceneCategory.h"
#include "tests/scene/ColWorldTestSupport.h"
#include "tests/scene/MeshFixture.h"
#include "tools/CollisionMeshes.h"

using namespace coltest;

namespace {

// Five mesh collision objects stand in one collision world, far enough apart that a query aimed at
// one stretch of x meets one object. The tests are tables of queries: a row gives the shape, the
// filter bits and the object expected, and the loop runs it through the world and compares object,
// owner, point, normal or push. What answers a query, whether box, collision mesh or spheres,
// depends on the object's flags together with the filter's include bits. The fixture builds the
// meshes and objects anew for each test and checks at the end that no collision mesh is still
// cached. Two tests without the fixture cover the registration of the classes and the sight test.
constexpr float kHalfDiagonal = 0.70710678f;

// A scene object with a box of its own, which its collision object copies.
class BoxedSource_c : public SceneObject_c {
 public:
  BoxedSource_c(SceneObjectClass_c* objectClass, const BoundingBox_t& box) : SceneObject_c(objectClass) {
    m_Box = box;
    // The pointer aims at the object's own member, so a test can move the box by writing m_Box.
    m_pBox = &m_Box;
  }
  void OnTransformChanged() override {}
  BoundingBox_t m_Box;
};

// D3DX multiplies row vectors, so the point is scaled first, then turned, then moved. With scale
// 2, a quarter turn and (10, 0, 10), the wall's end (2, 0, 0) goes to (4, 0, 0), then (0, 0, -4),
// then (10, 0, 6). Turning after the move would swing the object about the world's origin.
D3DXMATRIX Place(float scale, float yaw, float x, float y, float z) {
  D3DXMATRIX s, r, t;
  D3DXMatrixScaling(&s, scale, scale, scale);
  D3DXMatrixRotationY(&r, yaw);
  D3DXMatrixTranslation(&t, x, y, z);
  return s * r * t;
}

// The default mask lacks bits 5 and 6 but holds parts 0 and 2, which the walls here use. With
// partsFromMesh at 1 the parts of the object's own mesh take the mask's place.
ColFilter_t Filter(uint32_t include, uint32_t partMask = 0xFFFFFF9Fu, uint8_t partsFromMesh = 0) {
  return ColFilter_t{0xFFFFFFFFu, partMask, nullptr, partsFromMesh, include, 0x1000};
}

// Bits 5 to 14 are clear, so 0x40, 0x80, 0x2000 and 0x4000 are off until a case adds them.
constexpr uint32_t kEverything = 0xFFFF801Fu;

// The values index the array in Object(), so both must keep the same order. kNone is no index and
// has to be sorted out before the lookup.
enum { kNone = -1, kWall, kDiamond, kSpheres, kPlain, kBoxedWall };

void ExpectNear(const D3DXVECTOR4& actual, const D3DXVECTOR4& expected, float tolerance, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// Objects along z = 10, each in its own stretch of x:
//   wall   a wall of collision mesh (x -2..2 at z 0, 0.2 thick, y 0..3) scaled by 2 and turned a
//          quarter about y at (10, 0, 10): world faces x = 9.8 and 10.2, z 6..14, y 0..6; its
//          instance is the crate (world box 9..11, 0..2, 9..11); flags 1.
//   diamond  the crate turned an eighth at (30, 0, 10), no collision mesh; flags 0x41.
//   spheres  "cover.hxc" at (50, 0, 10): one attack sphere (0, 0.5, 0) r 0.5 inside the box and
//          one receive sphere (2, 0.5, 0) r 0.3 outside it, filed by a box holding both (tiles
//          are bounded by their objects' boxes); flags 0x6001.
//   plain  the crate at (70, 0, 10); flags 1.
//   boxed wall  the wall's mesh and instance again at (110, 0, 10) (faces x = 109.8 and 110.2,
//          world box 109..111), a box object: flags 0x41.
class ColMeshClassTest : public test::MeshMediaTest {
 protected:
  ColMeshClassTest() : test::MeshMediaTest("colmeshclass") {}

  void SetUp() override {
    test::MeshMediaTest::SetUp();
    // The crate is written first because cover.hxc names it as its parent.
    WriteMesh("crate.msh", test::Box());
    // The sphere lines give a centre and a radius: "2 0.5 0 0.3" is the receive sphere at (2, 0.5,
    // 0) with radius 0.3.
    WriteText("cover.hxc",
              "clone_parent crate.msh\n"
              "patch_static_cs_count 1 0 1\n"
              "patch_static_cs 0 0.5 0 0.5\n"
              "patch_static_cs 2 0.5 0 0.3\n");
    // The same wall twice, as part 0 and as part 2; the second file is for the part mask test.
    WriteColMesh("wall.cms", 0);
    WriteColMesh("wall2.cms", 2);
    m_pSceneClass = new SceneObjectClass_c("mesh", 4, &g_SceneObjectClasses);
    m_pClass = new ColObjectClass_Mesh_c("colmesh", "mesh");
    m_pWallMesh = ColMeshLoad("wall.cms");
    ASSERT_NE(m_pWallMesh, nullptr);

    // The box is given by hand because the scaled wall reaches far beyond the crate's world box,
    // which ends at y 2. Filed by the crate's box, the wall could be passed over by a cast at y 5.
    // The numbers are the wall's own, doubled and turned: 0.4 thick in x, 8 long in z, 6 high.
    m_pWall =
        Add(m_pWallMesh, "crate.msh", Place(2, 1.5707963f, 10, 0, 10), 1, Box(9.8f, 0, 6, 10.2f, 6, 14));
    m_pDiamond = Add(nullptr, "crate.msh", Place(1, 0.7853982f, 30, 0, 10), 0x41);
    // The box runs to 52.5 to take in the receive sphere, which ends at 50 + 2 + 0.3 = 52.3.
    m_pSpheres =
        Add(nullptr, "cover.hxc", Place(1, 0, 50, 0, 10), 0x6001, Box(49.5f, 0, 9.5f, 52.5f, 1, 10.5f));
    m_pPlain = Add(nullptr, "crate.msh", Place(1, 0, 70, 0, 10), 1);
    // The same mesh with flag 0x40 added, so a filter can choose between the mesh and the crate's
    // world box, whose face is at x 109 instead of 109.8.
    m_pBoxedWall =
        Add(m_pWallMesh, "crate.msh", Place(2, 1.5707963f, 110, 0, 10), 0x41, Box(109, 0, 6, 111, 6, 14));
  }
  void TearDown() override {
    // The collision objects refer to the sources, the instances and the mesh, so they go first.
    m_World->RemoveAllObjects();
    for (SceneObject_c* source : m_Sources) source->Release();
    for (MeshInstance_c* instance : m_Instances) RenderObjectRelease(instance);
    m_pWallMesh->Release();
    delete m_pClass;
    delete m_pSceneClass;
    // An empty cache shows that the objects gave back the references they held on their meshes.
    EXPECT_EQ(ColMeshGetCache().First(), nullptr);
    test::MeshMediaTest::TearDown();
  }

  // The file is registered by its full path so that ColMeshLoad finds it by its bare name.
  void WriteColMesh(const std::string& name, uint32_t part) {
    const std::string path = m_sMedia + "/" + name;
    ASSERT_TRUE(CollisionMeshWrite(
        path, CollisionMeshBuild(kColMeshVersion, {{part, CollisionSoupWall(-2, 2, 0, 0, 3, 0.2f)}})));
    ASSERT_TRUE(FileRegister(path.c_str()));
  }

  // A collision object for an instance of the mesh placed by the matrix, filed by the source's
  // box (the instance's world box unless given).
  ColMeshObject_c* Add(ColMesh_t* colMesh, const char* meshName, const D3DXMATRIX& place, uint32_t flags,
                       const BoundingBox_t* box = nullptr) {
    MeshInstance_c* instance = MeshInstanceCreate(meshName, 0);
    EXPECT_NE(instance, nullptr) << meshName;
    if (!instance) return nullptr;
    // The transform comes before GetBounds, which is read below as the world box for this place.
    instance->SetTransform(&place);
    m_Instances.push_back(instance);
    auto* source = new BoxedSource_c(m_pSceneClass, box ? *box : instance->GetBounds());
    m_Sources.push_back(source);
    auto* object = new ColMeshObject_c(source, colMesh, instance, flags);
    // SetTransform copies the source's box into the object, and the world files the object by that
    // box, so it has to happen before AddObject.
    object->SetTransform(place);
    m_World->AddObject(object);
    return object;
  }
  // Taking a reference lets a caller pass a temporary box; it lives through the call, and the
  // source keeps a copy.
  ColMeshObject_c* Add(ColMesh_t* colMesh, const char* meshName, const D3DXMATRIX& place, uint32_t flags,
                       const BoundingBox_t& box) {
    return Add(colMesh, meshName, place, flags, &box);
  }

  ColMeshObject_c* Object(int i) const {
    ColMeshObject_c* const objects[] = {m_pWall, m_pDiamond, m_pSpheres, m_pPlain, m_pBoxedWall};
    return objects[i];
  }

  CurrentColWorld_c m_World;
  SceneObjectClass_c* m_pSceneClass = nullptr;
  ColObjectClass_Mesh_c* m_pClass = nullptr;
  ColMesh_t* m_pWallMesh = nullptr;
  ColMeshObject_c* m_pWall = nullptr;
  ColMeshObject_c* m_pDiamond = nullptr;
  ColMeshObject_c* m_pSpheres = nullptr;
  ColMeshObject_c* m_pPlain = nullptr;
  ColMeshObject_c* m_pBoxedWall = nullptr;
  // These lists keep what Add creates beside the collision objects, for TearDown to release; the
  // objects themselves are reached through the world.
  std::vector<SceneObject_c*> m_Sources;
  std::vector<MeshInstance_c*> m_Instances;
};

TEST_F(ColMeshClassTest, SegmentCastsTestTheBoxTheMeshOrTheSpheres) {
  struct Case {
    const char* what;
    D3DXVECTOR4 start, end;
    uint32_t include;
    int object;  // kNone: no hit
    D3DXVECTOR4 point, normal;
  };
  // The crate turned an eighth is a diamond whose sides satisfy |x| + |z| = 0.7071 about its
  // centre. The ray runs at z 10.6, 0.6 off the centre, so it meets the side 0.1071 before x 30,
  // at 29.893. The world box of the same crate is met at 29.293.
  const float diamondX = 30.0f - (kHalfDiagonal - 0.6f);
  // The rules the rows pin down: 0x40 picks the world box when both object and filter have it, and
  // 0x80 added to that picks the box in the object's own frame. Without them a mesh answers, or
  // else the spheres. 0x2000 swaps the attack spheres for the receive spheres, and adding 0x4000
  // drops the test of the instance's box that otherwise comes first. The receive sphere at x 52
  // lies outside the crate's 49.5 to 50.5, so the cast finds it with both bits and not with 0x2000
  // alone.
  const Case cases[] = {
      {"the mesh, scaled and turned", P(0, 1, 10), P(20, 1, 10), kEverything, kWall, P(9.8f, 1, 10),
       D(-1, 0, 0)},
      {"the far face from behind", P(20, 1, 10), P(0, 1, 10), kEverything, kWall, P(10.2f, 1, 10),
       D(1, 0, 0)},
      {"the mesh above its instance's box", P(0, 5, 12), P(20, 5, 12), kEverything, kWall, P(9.8f, 5, 12),
       D(-1, 0, 0)},
      {"0x40 in the filter alone", P(0, 1, 10), P(20, 1, 10), kEverything | 0x40, kWall, P(9.8f, 1, 10),
       D(-1, 0, 0)},
      {"the world box of the turned crate", P(20, 0.5f, 10.6f), P(40, 0.5f, 10.6f), kEverything | 0x40,
       kDiamond, P(30 - kHalfDiagonal, 0.5f, 10.6f), D(-1, 0, 0)},
      {"its own-frame box with 0x80", P(20, 0.5f, 10.6f), P(40, 0.5f, 10.6f), kEverything | 0xC0, kDiamond,
       P(diamondX, 0.5f, 10.6f), D(-kHalfDiagonal, 0, kHalfDiagonal)},
      {"a box object's mesh without 0x40", P(100, 1, 10), P(120, 1, 10), kEverything, kBoxedWall,
       P(109.8f, 1, 10), D(-1, 0, 0)},
      {"its world box with 0x40", P(100, 1, 10), P(120, 1, 10), kEverything | 0x40, kBoxedWall, P(109, 1, 10),
       D(-1, 0, 0)},
      {"a box object without 0x40 and without mesh or spheres",
       P(20, 0.5f, 10.6f),
       P(40, 0.5f, 10.6f),
       kEverything,
       kNone,
       {},
       {}},
      {"an attack sphere", P(50, 0.5f, 0), P(50, 0.5f, 20), kEverything, kSpheres, P(50, 0.5f, 9.5f),
       D(0, 0, -1)},
      {"a segment ending short of the sphere", P(50, 0.5f, 0), P(50, 0.5f, 9.4f), kEverything, kNone, {}, {}},
      {"the receive sphere outside the box",
       P(52, 0.5f, 0),
       P(52, 0.5f, 20),
       kEverything | 0x2000,
       kNone,
       {},
       {}},
      {"the receive sphere without the box test", P(52, 0.5f, 0), P(52, 0.5f, 20), kEverything | 0x6000,
       kSpheres, P(52, 0.5f, 9.7f), D(0, 0, -1)},
      {"0x4000 alone keeps the attack spheres",
       P(52, 0.5f, 0),
       P(52, 0.5f, 20),
       kEverything | 0x4000,
       kNone,
       {},
       {}},
      {"an instance without mesh or spheres", P(70, 0.5f, 0), P(70, 0.5f, 20), kEverything, kNone, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ColFilter_t filter = Filter(c.include);
    ColHit_t hit;
    // A point no case expects, so that a miss which writes to the record is noticed.
    hit.point = P(-1, -1, -1);
    const bool found = ColRayCast(m_World.Get(), &hit, &filter, &c.start, &c.end);
    ASSERT_EQ(found, c.object != kNone);
    if (!found) {
      ExpectNear(hit.point, P(-1, -1, -1), 0, "a miss keeps the point");
      continue;
    }
    ColMeshObject_c* expected = Object(c.object);
    EXPECT_EQ(hit.object, expected);
    EXPECT_EQ(hit.owner, expected->m_pSource);
    ExpectNear(hit.point, c.point, 2e-4f, "point");
    ExpectNear(hit.normal, c.normal, 2e-4f, "normal");
    // The mesh is reported unless the bit 0x40 is in the object and the filter alike. With 0x40 in
    // the filter, the wall (flags 1) still names its mesh and a triangle, while the boxed wall
    // (0x41) names neither.
    const bool meshHit = expected->m_pColMesh && !(expected->m_uColFlags & c.include & 0x40);
    EXPECT_EQ(hit.mesh, meshHit ? m_pWallMesh : nullptr);
    if (meshHit) {
      EXPECT_LT(hit.triangle, m_pWallMesh->triangleCount);
    } else
      EXPECT_EQ(hit.triangle, kColMeshNoTriangle);
  }
}

TEST_F(ColMeshClassTest, SweepsMeetTheMeshInItsFrameOrTheSpheres) {
  struct Case {
    const char* what;
    BoundingSphere_t sphere;
    D3DXVECTOR4 motion;
    uint32_t include;
    int object;
    D3DXVECTOR4 point, normal;
  };
  // The reported point lies on the surface, not at the moving centre. Against the wall's face at
  // 9.8 a sphere of 0.5 stops with its centre at 9.3, so a motion of 9.2 falls 0.1 short. In the
  // frame of the wall, which is scaled by 2, the same sphere has radius 0.25. Unlike a cast, a
  // sweep finds the receive sphere with 0x2000 alone, since the instance's box does not hold it
  // back, and 0x40 with 0x80 does not bring in the box.
  const Case cases[] = {
      {"into the scaled wall",
       {P(0, 1, 10), 0.5f},
       D(20, 0, 0),
       kEverything,
       kWall,
       P(9.8f, 1, 10),
       D(-1, 0, 0)},
      {"stopping short of it", {P(0, 1, 10), 0.5f}, D(9.2f, 0, 0), kEverything, kNone, {}, {}},
      {"into the attack sphere",
       {P(50, 0.5f, 0), 0.25f},
       D(0, 0, 20),
       kEverything,
       kSpheres,
       P(50, 0.5f, 9.5f),
       D(0, 0, -1)},
      {"past it on the receive spheres",
       {P(50, 0.5f, 0), 0.25f},
       D(0, 0, 20),
       kEverything | 0x2000,
       kNone,
       {},
       {}},
      {"into the receive sphere",
       {P(52, 0.5f, 0), 0.25f},
       D(0, 0, 20),
       kEverything | 0x2000,
       kSpheres,
       P(52, 0.5f, 9.7f),
       D(0, 0, -1)},
      {"no box form: the turned crate",
       {P(20, 0.5f, 10), 0.25f},
       D(20, 0, 0),
       kEverything | 0xC0,
       kNone,
       {},
       {}},
      {"an instance without mesh or spheres",
       {P(70, 0.5f, 0), 0.25f},
       D(0, 0, 20),
       kEverything,
       kNone,
       {},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ColFilter_t filter = Filter(c.include);
    ColHit_t hit;
    const bool found = ColSweepSphere(m_World.Get(), &hit, &filter, &c.sphere, &c.motion);
    ASSERT_EQ(found, c.object != kNone);
    if (!found) continue;
    EXPECT_EQ(hit.object, Object(c.object));
    ExpectNear(hit.point, c.point, 2e-3f, "point");
    ExpectNear(hit.normal, c.normal, 2e-4f, "normal");
    // For the object with spheres both sides are null.
    EXPECT_EQ(hit.mesh, Object(c.object)->m_pColMesh);
  }
}

TEST_F(ColMeshClassTest, BoxTestsByBoxMeshSpheresOrInstanceAndCategories) {
  // The category below goes by mesh name, so the plain object's instance must carry exactly this
  // one.
  ASSERT_STREQ(m_pPlain->m_pInstance->GetMeshName(), "crate.msh");
  WriteText("crates.ctg", "scene_category_mesh crate.msh\n");
  // The category file has to exist before this call reads it, and the matching stop at the end
  // keeps the category from the next test.
  SceneCategoriesStart();
  struct Case {
    const char* what;
    BoundingBox_t box;
    const char* name;
    int object;
  };
  // The box test chooses differently from the casts. The diamond's world box answers on the
  // object's own 0x40 although the filter lacks the bit, and the plain instance, which casts pass
  // through, answers with its world box. A mesh counts by its triangles, so a box between the two
  // faces at 9.8 and 10.2 touches nothing. The box near (50.4, 0.9, 10.4) is 0.4 x 1.732 = 0.69
  // from the attack sphere's centre, beyond its radius of 0.5.
  const Case cases[] = {
      {"across the wall's face", Box(9.7f, 1, 10, 9.9f, 1.1f, 10.1f), nullptr, kWall},
      {"inside the wall, between its faces", Box(9.85f, 1, 10, 9.95f, 1.1f, 10.1f), nullptr, kNone},
      {"in its instance's box, off the mesh", Box(9.0f, 1, 10, 9.7f, 1.1f, 10.1f), nullptr, kNone},
      {"the turned crate's own box, whatever the filter", Box(29.2f, 0.4f, 9.9f, 29.4f, 0.6f, 10.1f), nullptr,
       kDiamond},
      {"the attack sphere", Box(49.9f, 0.4f, 9.4f, 50.1f, 0.6f, 9.6f), nullptr, kSpheres},
      {"the receive sphere is not tested", Box(51.9f, 0.4f, 9.9f, 52.1f, 0.6f, 10.1f), nullptr, kNone},
      {"in the box, off the attack sphere", Box(50.4f, 0.9f, 10.4f, 50.45f, 0.95f, 10.45f), nullptr, kNone},
      {"an instance by its world box", Box(70.4f, 0.9f, 10.4f, 70.45f, 0.95f, 10.45f), nullptr, kPlain},
      {"a name in no category", Box(70.4f, 0.9f, 10.4f, 70.45f, 0.95f, 10.45f), "barrel.msh", kPlain},
      {"skipped by its category", Box(70.4f, 0.9f, 10.4f, 70.45f, 0.95f, 10.45f), "crate.msh", kNone},
      {"the category of another mesh", Box(49.9f, 0.4f, 9.4f, 50.1f, 0.6f, 9.6f), "crate.msh", kSpheres},
  };
  const ColFilter_t filter = Filter(kEverything);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Preset to a real source, so the null expected after a miss must have been written by the
    // call.
    SceneObject_c* owner = m_pPlain;
    // The name excludes objects whose mesh shares a category with it: "crate.msh" skips the plain
    // crate but not the spheres, whose mesh is cover.hxc. "barrel.msh" is in no category and skips
    // nothing.
    const bool found = ColTestBox(&owner, &filter, &c.box, c.name);
    ASSERT_EQ(found, c.object != kNone);
    EXPECT_EQ(owner, found ? Object(c.object)->m_pSource : nullptr);
  }
  SceneCategoriesStop();
}

// Turned boxes near corners and ends: each world box meets the object where the turned box does
// not, and the same box turned otherwise meets it.
TEST_F(ColMeshClassTest, TurnedBoxesMeetWhatTheirTurnedSidesReach) {
  struct Case {
    const char* what;
    BoundingBox_t box;  // in its own frame
    float yaw, x, y, z;
    int object;
    bool worldBoxMeets;  // what ColTestBox says of the turned box's world box
  };
  // Turned an eighth, the square reaches 0.707 along x and z and the small box 0.424.
  const BoundingBox_t square = Box(-0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f);
  const BoundingBox_t small = Box(-0.3f, -0.3f, -0.3f, 0.3f, 0.3f, 0.3f);
  const BoundingBox_t stick = Box(-1, -0.05f, -0.05f, 1, 0.05f, 0.05f);
  const float eighth = 0.7853982f, quarter = 1.5707963f;
  // A diamond touches a corner when the gaps in x and z together do not exceed its reach. By the
  // wall's corner (9.8, 14) they are 0.5 + 0.5 = 1.0 against 0.707, a miss, then 0.2 + 0.2 = 0.4,
  // a hit. By the crate's corner (29.293, 9.293) they are 0.586 against 0.424, then 0.386. The
  // stick at z 11.2 ends at 11.15 lying along x, clear of the sphere's edge at 10.5, and reaches
  // 10.2 when turned.
  const Case cases[] = {
      // The wall's end: faces x = 9.8, 10.2, z up to 14. A diamond of reach 0.7071 at (9.3, 14.5) is
      // 0.5 + 0.5 from the end's corner.
      {"a diamond beside the wall's end", square, eighth, 9.3f, 1, 14.5f, kNone, true},
      {"a diamond over the wall's end", square, eighth, 9.6f, 1, 14.2f, kWall, true},
      {"a stick across the wall", stick, 0, 9.5f, 1, 10, kWall, true},
      {"the stick turned along the wall", stick, quarter, 9.5f, 1, 10, kNone, false},
      // The turned crate's world box (29.29 .. 30.71) by its corner.
      {"a small diamond off the box's corner", small, eighth, 29.0f, 0.5f, 9.0f, kNone, true},
      {"a small diamond on the box's corner", small, eighth, 29.1f, 0.5f, 9.1f, kDiamond, true},
      // The attack sphere (50, 0.5, 10), r 0.5.
      {"a stick passing the sphere", stick, 0, 50, 0.5f, 11.2f, kNone, false},
      {"the stick turned into the sphere", stick, quarter, 50, 0.5f, 11.2f, kSpheres, true},
      // The plain crate's world box 69.5 .. 70.5.
      {"a small diamond off the instance's corner", small, eighth, 69.2f, 0.5f, 9.2f, kNone, true},
      {"a small diamond at the instance's side", small, eighth, 69.3f, 0.5f, 10.0f, kPlain, true},
  };
  const ColFilter_t filter = Filter(kEverything);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ColTurnedBox_t turned;
    ASSERT_TRUE(ColTurnedBoxSet(&turned, c.box, Place(1, c.yaw, c.x, c.y, c.z)));
    SceneObject_c* owner = m_pPlain;
    const bool found = ColTestTurnedBox(&owner, &filter, &turned);
    ASSERT_EQ(found, c.object != kNone);
    EXPECT_EQ(owner, found ? Object(c.object)->m_pSource : nullptr);
    // Asked with the upright bounds, the world gives the other answer in the near misses, which
    // shows that the turned sides decided them. The owner may be null when just the answer is
    // wanted.
    EXPECT_EQ(ColTestBox(nullptr, &filter, &turned.bounds, nullptr), c.worldBoxMeets);
  }
  // A turn without an inverse or a box that is no number sets nothing.
  ColTurnedBox_t turned;
  // Scale 0 squeezes the box to a point, and that matrix cannot be inverted.
  EXPECT_FALSE(ColTurnedBoxSet(&turned, square, Place(0, 0, 10, 1, 10)));
  EXPECT_FALSE(ColTurnedBoxSet(&turned, Box(0, std::nanf(""), 0, 1, 1, 1), Place(1, 0, 10, 1, 10)));
}

TEST_F(ColMeshClassTest, SphereTestsPushOutInWorldSpace) {
  const ColFilter_t filter = Filter(kEverything);
  struct Case {
    const char* what;
    BoundingSphere_t sphere;
    int object;
    D3DXVECTOR4 push;
  };
  // The push is the overlap along the shortest way out. The wall's face is 0.2 from the centre at
  // 9.6, so a radius of 0.5 needs 0.3 towards -x. In the wall's own frame that is 0.15 along
  // another axis, so it has to be scaled and turned back. Near the attack sphere the centres are
  // 0.8 apart and the radii add up to 1, which leaves 0.2.
  const Case cases[] = {
      {"out of the scaled, turned wall", {P(9.6f, 1, 10), 0.5f}, kWall, D(-0.3f, 0, 0)},
      {"clear of the wall", {P(9.2f, 1, 10), 0.5f}, kNone, {}},
      {"out of the attack sphere", {P(50, 0.5f, 9.2f), 0.5f}, kSpheres, D(0, 0, -0.2f)},
      {"an instance without mesh or spheres", {P(70, 0.5f, 10), 0.5f}, kNone, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ColPush_t push;
    push.push = D(9, 9, 9);
    const bool found = ColWorld_c::OverlapSphere(m_World.Get(), &push, &filter, &c.sphere);
    // Asking without a push record must not change the answer here.
    EXPECT_EQ(ColWorld_c::OverlapSphere(m_World.Get(), nullptr, &filter, &c.sphere), found);
    ASSERT_EQ(found, c.object != kNone);
    if (!found) continue;
    ExpectNear(push.push, c.push, 2e-4f, "push");
    // Pushes from mesh objects name the object, which those from the gravity class do not.
    EXPECT_EQ(push.object, Object(c.object));
  }

  // Spheres that only touch overlap, but with a push of length 0, which a push record refuses.
  const BoundingSphere_t touching{P(50, 0.5f, 9.0f), 0.5f};
  ColPush_t push;
  EXPECT_TRUE(ColWorld_c::OverlapSphere(m_World.Get(), nullptr, &filter, &touching));
  EXPECT_FALSE(ColWorld_c::OverlapSphere(m_World.Get(), &push, &filter, &touching));
}

TEST_F(ColMeshClassTest, PartsFromTheMeshAndSurfaceTables) {
  // The crate's one part is "default", whose collision kinds are parts 2 and 4.
  ASSERT_EQ(MeshPartCollisionFlags(m_pWall->m_pInstance->GetPartMask()), 0x14u);
  ColMesh_t* part2 = ColMeshLoad("wall2.cms");
  ASSERT_NE(part2, nullptr);
  ColMeshObject_c* other =
      Add(part2, "crate.msh", Place(2, 1.5707963f, 90, 0, 10), 1, Box(89.8f, 0, 6, 90.2f, 6, 14));
  // The new object holds its own reference to the mesh, so the local one can go while the object
  // is still in use.
  part2->Release();

  struct Case {
    const char* what;
    float x;
    ColFilter_t filter;
    bool found;
  };
  // With the last argument at 1 the filter's 0x1 is set aside for the crate's 0x14: the part 0
  // wall drops out and the part 2 wall comes in, the reverse of what 0x1 gives by itself.
  const Case cases[] = {
      {"part 0 by the filter's mask", 0, Filter(kEverything, 0x1), true},
      {"part 0 left out of the mask", 0, Filter(kEverything, 0x1E), false},
      {"part 0 is not among the mesh's parts", 0, Filter(kEverything, 0x1, 1), false},
      {"part 2 by the mesh's parts", 80, Filter(kEverything, 0x1, 1), true},
      {"part 2 left out of the mask", 80, Filter(kEverything, 0x1), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // 20 units reach one wall and no more: x 0 to 20 holds the wall at 10, x 80 to 100 the one at
    // 90.
    const D3DXVECTOR4 start = P(c.x, 1, 10), end = P(c.x + 20, 1, 10);
    ColHit_t hit;
    EXPECT_EQ(ColRayCast(m_World.Get(), &hit, &c.filter, &start, &end), c.found);
  }

  // The surface table follows the collision mesh: objects that have one use the mesh table, the
  // plain instance the default one.
  EXPECT_EQ(m_pWall->GetSurfaceSettings(2), ColSurfaceSelect(g_aColSurfaceMesh, 2));
  EXPECT_EQ(other->GetSurfaceSettings(1), ColSurfaceSelect(g_aColSurfaceMesh, 1));
  EXPECT_EQ(m_pPlain->GetSurfaceSettings(2), ColSurfaceSelect(g_aColSurfaceDefault, 2));

  // The box follows the source's when it moves.
  auto* source = static_cast<BoxedSource_c*>(m_pPlain->m_pSource);
  source->m_Box = Box(1, 2, 3, 4, 5, 6);
  // The matrix is the one the object already has, so the box must be copied again even when the
  // placing does not change.
  m_pPlain->SetTransform(Place(1, 0, 70, 0, 10));
  ExpectNear(m_pPlain->m_pBox->max, P(4, 5, 6), 0, "the copied box");
}

TEST(ColMeshClassRegistration, TheFourClassesTakeTheirSceneClassesIndices) {
  const char* names[] = {"mesh", "staticmesh", "scatter", "gravitymesh"};
  std::vector<SceneObjectClass_c*> sceneClasses;
  // The indices run 9, 7, 5, 3, so a class that took its place by order of registration instead of
  // its scene class's index would be caught.
  for (int i = 0; i < 4; ++i)
    sceneClasses.push_back(new SceneObjectClass_c(names[i], 9 - 2 * i, &g_SceneObjectClasses));
  sceneClasses.push_back(new SceneObjectClass_c("landobject", 12, &g_SceneObjectClasses));
  // The pointer is not kept, as creating the class enters it in g_ColObjectClasses. It stands for
  // an earlier registration at index 12.
  new ColObjectClass_Gravity_c("collandobject", "landobject");

  RegisterCollisionMeshClasses();
  EXPECT_EQ(g_ColObjectClasses.GetClassByIndex(12), nullptr) << "the registry was emptied first";
  const char* colNames[] = {"colmesh", "staticcolmesh", "colscatter", "colgravitymesh"};
  for (int i = 0; i < 4; ++i) {
    SceneObjectClass_c* c = g_ColObjectClasses.GetClassByIndex(9 - 2 * i);
    ASSERT_NE(c, nullptr) << colNames[i];
    EXPECT_STREQ(c->GetName(), colNames[i]);
    // The gravity class serves "gravitymesh"; the other three names share the mesh class.
    EXPECT_EQ(dynamic_cast<ColObjectClass_Gravity_c*>(c) != nullptr, i == 3) << colNames[i];
    EXPECT_EQ(dynamic_cast<ColObjectClass_Mesh_c*>(c) != nullptr, i != 3) << colNames[i];
  }
  // The collision classes were set up from the scene classes, so their registry is emptied before
  // those are deleted, and the next test starts without them.
  g_ColObjectClasses.Clear();
  for (SceneObjectClass_c* c : sceneClasses) delete c;
}

TEST(ColMeshClassSight, RaySphereFirstHitAndBlockedSight) {
  const BoundingSphere_t sphere{P(0, 0, 10), 2};
  struct RayCase {
    const char* what;
    D3DXVECTOR4 origin, direction;
    bool found;
    float z;
  };
  // The line meets the sphere at z 8 and z 12, and the first meeting not behind the origin counts.
  // From z 9 the distances are -1 and 3, so the answer is 12; from z 8 a distance of 0 still
  // counts; from z 13 both are negative. At x 2.5 the line passes outside the radius of 2.
  const RayCase rays[] = {
      {"from outside: the nearer root", P(0, 0, 0), D(0, 0, 1), true, 8},
      {"from inside: the farther root", P(0, 0, 9), D(0, 0, 1), true, 12},
      {"from the surface", P(0, 0, 8), D(0, 0, 1), true, 8},
      {"behind the origin", P(0, 0, 13), D(0, 0, 1), false, 0},
      {"beside it", P(2.5f, 0, 0), D(0, 0, 1), false, 0},
  };
  for (const RayCase& c : rays) {
    SCOPED_TRACE(c.what);
    const GeomRay_t ray{c.origin, c.direction};
    D3DXVECTOR4 point = P(7, 7, 7);
    ASSERT_EQ(RaySphereFirstHit(&point, &sphere, &ray), c.found);
    // A miss leaves the point at its preset (7, 7, 7).
    ExpectNear(point, c.found ? P(c.origin.x, 0, c.z) : P(7, 7, 7), 1e-5f, "point");
  }

  // The line of sight starts at the camera, which is global state, so the test puts it at the
  // origin.
  FXSetCameraPosition(0, 0, 0);
  // Declared before the target, so that it is destroyed after the object that uses it.
  SceneObjectClass_c sceneClass("sighttest", 20, &g_SceneObjectClasses);
  BoxedSource_c target(&sceneClass, Box(-0.5f, -0.5f, 19.5f, 0.5f, 0.5f, 20.5f));  // centre (0, 0, 20)
  struct SightCase {
    const char* what;
    BoundingSphere_t sphere;
    bool blocks;
  };
  // A sphere blocks when the line from the eye meets it before the centre at z 20. The sphere at z
  // 10 is met at 8. The one holding the centre is met at 20.5 - 0.866 = 19.63, the one behind it
  // at 21, too late. Around the eye the way out at z 1 counts.
  const SightCase sights[] = {
      {"between the eye and the centre", {P(0, 0, 10), 2}, true},
      {"holding the centre", {P(0, 0.5f, 20.5f), 1}, true},
      {"behind the centre", {P(0, 0, 23), 2}, false},
      {"beside the line of sight", {P(3, 0, 10), 2}, false},
      {"around the eye", {P(0, 0, 0), 1}, true},
  };
  for (const SightCase& c : sights) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(SphereBlocksSight(&target, &c.sphere), c.blocks);
  }
}

}  // namespace
