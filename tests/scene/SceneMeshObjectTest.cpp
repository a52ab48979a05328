// SceneMeshObjectTest.cpp -- mesh objects: creation, placement, fades, attachments, animations,
// collision meshes, the navigation grid and the VRML export.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "scene/ColMesh.h"
#include "scene/ColMeshClass.h"
#include "scene/MeshInstance.h"
#include "scene/SceneMeshList.h"
#include "tests/scene/ColWorldTestSupport.h"
#include "tests/scene/MeshObjectFixture.h"
#include "tools/CollisionMeshes.h"

namespace {

// Mesh objects are created from small meshes that the base fixture supplies, then moved, faded,
// attached to each other, animated and given collision meshes, with the results read back from the
// objects. SetTransform is the centre of most paths: it refreshes the box, carries attached
// objects along and moves the collision proxy. Objects are reference counted, and several tests
// end by checking that no mesh instance is left alive. Collision and navigation tests also use
// state outside the objects, namely the registered collision classes and the g_SceneMeshLinks
// callbacks, so the order of setup and clearing matters there.
class SceneMeshObject : public test::MeshObjectTest {};

TEST_F(SceneMeshObject, CreationPicksTheKindByTheMeshsBones) {
  // The list must be read before the meshes are created, since it decides the render flags: the
  // crate is named in it, while the figure is not and gets the unlisted flag.
  WriteText("meshes.sub", "crate.msh\n");
  SceneMeshListRead();
  SceneStaticMesh_c* crate = SceneMeshCreate("crate.msh", 0, nullptr);
  SceneStaticMesh_c* figure = SceneMeshCreate("figure.msh", 0, nullptr);
  SceneAnimMesh_c* animatedCrate = SceneAnimMeshCreate("crate.msh", 0, nullptr);
  ASSERT_TRUE(crate && figure && animatedCrate);
  EXPECT_EQ(dynamic_cast<SceneAnimMesh_c*>(crate), nullptr);
  EXPECT_STREQ(crate->GetClass()->GetName(), "staticmesh");
  EXPECT_EQ(crate->m_uRenderFlags, SCENE_MESH_RENDER_STATIC) << "listed in meshes.sub";
  EXPECT_EQ(crate->m_uFlags & SCENE_OBJECT_ALWAYS_UPDATED, 0u);
  // SceneMeshCreate returns the static type for both kinds, so only a cast tells that the figure,
  // which has bones, became an animated mesh.
  ASSERT_NE(dynamic_cast<SceneAnimMesh_c*>(figure), nullptr);
  EXPECT_STREQ(figure->GetClass()->GetName(), "mesh");
  EXPECT_EQ(figure->m_uRenderFlags, SCENE_MESH_RENDER_ANIMATED | SCENE_MESH_RENDER_UNLISTED);
  EXPECT_NE(figure->m_uFlags & SCENE_OBJECT_ALWAYS_UPDATED, 0u);
  // Asking for an animated mesh by hand fixes the type, but the flag for constant updating still
  // depends on the mesh having bones.
  EXPECT_EQ(animatedCrate->m_uFlags & SCENE_OBJECT_ALWAYS_UPDATED, 0u) << "no bones";
  EXPECT_EQ(crate->m_pBox, &crate->GetBox());
  EXPECT_NEAR(crate->GetBox().max.y, 1.0f, 0.002f) << "the mesh's own box";
  EXPECT_EQ(SceneMeshCreate("missing.msh", 0, nullptr), nullptr);
  SceneObjectClass_c* other = g_SceneObjectClasses.GetClass("mesh");
  // A class passed in overrides the choice by bones: the boneless crate would otherwise get
  // "staticmesh".
  SceneStaticMesh_c* classed = SceneMeshCreate("crate.msh", 0, other);
  EXPECT_EQ(classed->GetClass(), other);
  for (SceneObject_c* object :
       {static_cast<SceneObject_c*>(crate), static_cast<SceneObject_c*>(figure),
        static_cast<SceneObject_c*>(animatedCrate), static_cast<SceneObject_c*>(classed)})
    object->Release();
  EXPECT_EQ(MeshInstanceGetLiveCount(), 0);
  SceneMeshListClear();
}

TEST_F(SceneMeshObject, TheDrawnMatrixGrowsWithOpacityOrFollowsTheScaleMotion) {
  SceneStaticMesh_c* crate = SceneMeshCreate("crate.msh", 0, nullptr);
  crate->SetTransform(Translation(5, 0, 0));
  EXPECT_NEAR(crate->GetBox().min.x, 4.5f, 0.002f);
  // Half the diagonal of a unit cube, the square root of 3 * 0.25, about 0.866; moving the object
  // does not change it.
  EXPECT_NEAR(crate->GetRadius(), std::sqrt(0.75f), 0.002f);
  D3DXVECTOR4 centre;
  crate->GetCenter(&centre);
  EXPECT_NEAR(centre.y, 0.5f, 0.002f);

  crate->m_bGrowWithOpacity = 1;
  // A fade of zero seconds sets the opacity at once, but the box is worked out when the transform
  // is set, so SetTransform has to follow.
  crate->FadeTo(0.0f, 0.0);
  crate->SetTransform(Translation(5, 0, 0));
  EXPECT_NEAR(crate->GetBox().max.x - crate->GetBox().min.x, 0.0f, 1e-5f) << "no width";
  EXPECT_NEAR(crate->GetBox().max.z - crate->GetBox().min.z, 0.0f, 1e-5f) << "no depth";
  EXPECT_NEAR(crate->GetBox().max.y, 1.0f, 0.002f) << "full height";

  crate->m_bGrowWithOpacity = 0;
  crate->StartScaleMotion(D3DXVECTOR4(3, 1, 1, 1), 0.0);
  EXPECT_NE(crate->m_uFlags & SCENE_OBJECT_SCALING, 0u);
  crate->SetTransform(Translation(0, 0, 0));
  // The opacity is still 0 from the fade above, so this width comes from the motion's x factor: 3
  // * 0.5 = 1.5.
  EXPECT_NEAR(crate->GetBox().max.x, 1.5f, 0.004f);
  crate->Release();
}

TEST_F(SceneMeshObject, FadesRunTowardTheirTargets) {
  SceneStaticMesh_c* crate = SceneMeshCreate("crate.msh", 0, nullptr);
  crate->FadeTo(0.5f, 2.0);
  // A new mesh starts fully opaque, so the rate is -0.25 a second. After half a second the opacity
  // is 0.875 and 1.5 seconds remain.
  crate->UpdateFade(0.5);
  const float rate = crate->m_fOpacityRate;
  // The same target with a time the running fade ends within: kept, however long the new time.
  for (double seconds : {2.0, 1.5, 3.0}) {
    // Asking again for the same target must not stretch a running fade, or a caller repeating the
    // request would keep it from ending. The 1.5 case shows that a time equal to the remainder
    // also leaves it alone.
    crate->FadeTo(0.5f, seconds);
    EXPECT_EQ(crate->m_dFadeTimeLeft, 1.5) << seconds;
    EXPECT_EQ(crate->m_fOpacityRate, rate) << seconds;
  }
  crate->FadeTo(0.5f, 1.0);  // sooner than the running fade would end: restarted
  EXPECT_EQ(crate->m_dFadeTimeLeft, 1.0);
  // The restart begins from the present opacity: 0.5 - 0.875 = -0.375 a second.
  EXPECT_NEAR(crate->m_fOpacityRate, (0.5f - crate->m_fOpacity) / 1.0f, 1e-6f);
  crate->FadeTo(0.75f, 1.0);  // another target: restarted
  EXPECT_NEAR(crate->m_fOpacityRate, 0.75f - crate->m_fOpacity, 1e-6f);
  crate->FadeTo(0.25f, 0.0);
  EXPECT_EQ(crate->m_fOpacity, 0.25f);
  // 0.25 * 255 = 63.75 is cut down to 63, not rounded to 64.
  EXPECT_EQ(crate->GetInstance()->GetOpacity(), 63u) << "told at once";
  crate->FadeBetween(1.0f, 0.0f, 1.0);
  // The result tells whether the fade is still running. The next step of 1.0 is longer than the
  // 0.75 seconds left, and the opacity must stop at the target instead of passing it.
  EXPECT_TRUE(crate->UpdateFade(0.25));
  EXPECT_FLOAT_EQ(crate->m_fOpacity, 0.75f);
  EXPECT_FALSE(crate->UpdateFade(1.0));
  EXPECT_EQ(crate->m_fOpacity, 0.0f);
  crate->Release();

  // An animated mesh keeps the fading flag after a fade down and loses it back at exactly 1.
  auto* figure = static_cast<SceneAnimMesh_c*>(SceneMeshCreate("figure.msh", 0, nullptr));
  // Set by hand, so that the checks below show whether Update leaves the flag or clears it.
  figure->m_uFlags |= SCENE_OBJECT_FADING;
  figure->FadeTo(0.3f, 0.5);
  figure->Update(1.0);
  EXPECT_FLOAT_EQ(figure->m_fOpacity, 0.3f);
  EXPECT_NE(figure->m_uFlags & SCENE_OBJECT_FADING, 0u);
  figure->FadeTo(1.0f, 0.5);
  figure->Update(0.25);
  EXPECT_NE(figure->m_uFlags & SCENE_OBJECT_FADING, 0u) << "still running";
  // The second quarter second uses up the fade, and the opacity must land on 1 exactly for the
  // flag to go; a value just short of it would leave the flag set.
  figure->Update(0.25);
  EXPECT_EQ(figure->m_uFlags & SCENE_OBJECT_FADING, 0u);
  EXPECT_EQ(figure->GetInstance()->GetOpacity(), 255u);
  figure->Release();
}

TEST_F(SceneMeshObject, AttachedObjectsFollowTheirPointsAndFormNoLoops) {
  SceneStaticMesh_c* crate = SceneMeshCreate("crate.msh", 0, nullptr);
  SceneStaticMesh_c* lid = SceneMeshCreate("crate.msh", 0, nullptr);
  SceneStaticMesh_c* top = SceneMeshCreate("crate.msh", 0, nullptr);
  crate->SetTransform(Translation(2, 0, 0));
  ASSERT_TRUE(crate->AttachObject(0, lid));
  // One reference is the test's, the other is held by the crate for as long as the lid is
  // attached.
  EXPECT_EQ(lid->GetRefCount(), 2u);
  EXPECT_FLOAT_EQ(lid->GetTransform()._41, 2.0f);
  // The attachment point is on top of the crate, one unit up, so the lid stands at (2, 1, 0).
  EXPECT_FLOAT_EQ(lid->GetTransform()._42, 1.0f);
  EXPECT_FALSE(crate->AttachObject(0, top)) << "taken";
  EXPECT_FALSE(crate->AttachObject(1, top)) << "no bone at point 1";
  EXPECT_FALSE(crate->AttachObject(9, top));
  EXPECT_FALSE(crate->AttachObject(-1, top));
  EXPECT_FALSE(crate->AttachObject(0, crate));
  ASSERT_TRUE(lid->AttachObject(0, top));
  // Transforms and fades are passed down the attachments, so a loop would send them round without
  // end. The check therefore has to look through the lid and not just at the top's own points.
  EXPECT_FALSE(top->AttachObject(0, crate)) << "the crate holds the top through the lid";
  EXPECT_TRUE(crate->HoldsAttached(top));

  crate->SetTransform(Translation(0, 0, 7));
  EXPECT_FLOAT_EQ(top->GetTransform()._43, 7.0f) << "moves follow down the attachments";
  // Two crates high: the lid stands at 1 and the top one unit above it.
  EXPECT_FLOAT_EQ(top->GetTransform()._42, 2.0f);
  crate->FadeTo(0.0f, 1.0);
  lid->FadeTo(0.0f, 1.0);
  top->FadeTo(0.0f, 1.0);
  // Only the crate is stepped. The three fades were started separately, but the step of 0.5
  // seconds reaches the lid and the top as well.
  crate->UpdateFade(0.5);
  EXPECT_FLOAT_EQ(top->m_fOpacity, 0.5f) << "fades step down the attachments";

  EXPECT_EQ(crate->GetAttached(0), lid);
  // Detaching looks at the crate's own points only; the top hangs on the lid, so it is not found.
  EXPECT_FALSE(crate->DetachObject(top));
  EXPECT_TRUE(crate->DetachObject(lid));
  EXPECT_EQ(lid->GetRefCount(), 1u);
  // Attached again, so that the crate's final Release has a chain to let go. The test's references
  // to the top and the lid are dropped first, leaving each with the object that holds it.
  ASSERT_TRUE(crate->AttachObject(0, lid));
  top->Release();
  lid->Release();
  crate->Release();  // drops the lid, which drops the top
  EXPECT_EQ(MeshInstanceGetLiveCount(), 0);
}

TEST_F(SceneMeshObject, AnimationsOfTheMeshsBoneCountAreKept) {
  int destroyed = 0;
  auto* figure = static_cast<SceneAnimMesh_c*>(SceneMeshCreate("figure.msh", 0, nullptr));
  auto* walk = new test::CountingAnimation_c(5, &destroyed);
  // Starts in the other mode, so the switch to looping made by SetAnimation can be seen.
  walk->SetPlaybackMode(ANIM_PLAY_ONCE);
  ASSERT_TRUE(figure->SetAnimation(walk, 12.0f, false));
  EXPECT_EQ(figure->GetAnimation(), walk);
  EXPECT_EQ(walk->GetPlaybackMode(), ANIM_PLAY_LOOP);
  EXPECT_EQ(walk->GetFPS(), 12.0f);
  auto* other = new test::CountingAnimation_c(4, &destroyed);
  // SetAnimation takes over the reference even when it refuses. The bone count does not match, so
  // the new animation is destroyed along with the one in place, and the caller must not touch
  // either pointer afterwards.
  EXPECT_FALSE(figure->SetAnimation(other, 30.0f, false)) << "four bones for five";
  EXPECT_EQ(destroyed, 2) << "the old one and the refused one";
  EXPECT_EQ(figure->GetAnimation(), nullptr);

  auto* kept = new test::CountingAnimation_c(5, &destroyed);
  kept->SetFPS(7.0f);
  // With true as the last argument the animation keeps its own rate of 7, and the 30 passed in is
  // ignored.
  ASSERT_TRUE(figure->SetAnimation(kept, 30.0f, true));
  EXPECT_EQ(kept->GetFPS(), 7.0f);
  // The current animation given again, now of another bone count: refused, and the field no
  // longer keeps it.
  kept->m_iBones = 6;
  // The pointer passed in is the one already held, so it must be given up once: the count goes
  // from 2 to 3, and a second release would reach a destroyed object.
  EXPECT_FALSE(figure->SetAnimation(kept, 30.0f, true));
  EXPECT_EQ(figure->GetAnimation(), nullptr);
  EXPECT_EQ(destroyed, 3);

  auto* advanced = new test::CountingAnimation_c(5, &destroyed);
  ASSERT_TRUE(figure->SetAnimation(advanced, 30.0f, false));
  figure->Update(0.25);
  EXPECT_EQ(advanced->m_dAdvanced, 0.25);
  // Null removes the current animation and destroys it, yet the result is false, because no
  // animation is set afterwards.
  EXPECT_FALSE(figure->SetAnimation(nullptr, 30.0f, false));
  EXPECT_EQ(destroyed, 4);
  figure->Release();
}

TEST_F(SceneMeshObject, CollisionMeshesLoadByNameOrFromTheMeshsFile) {
  const auto box = CollisionSoupBox(D3DXVECTOR3(-0.5f, 0, -0.5f), D3DXVECTOR3(0.5f, 1, 0.5f));
  // rock.cms is asked for by name further down; the other file serves as the crate mesh's default.
  for (const char* name : {"collision_crate.cms", "rock.cms"}) {
    ASSERT_TRUE(CollisionMeshWrite(m_sMedia + "/" + name, CollisionMeshBuild(kColMeshVersion, {{0, box}})));
    ASSERT_TRUE(FileRegister((m_sMedia + "/" + name).c_str()));
  }
  WriteMesh("crate.msh", test::Box());  // again, now that its collision file exists
  SceneStaticMesh_c* crate = SceneMeshCreate("crate.msh", 0, nullptr);
  crate->BindDefaultCollisionMesh(false);
  ColMesh_t* bound = crate->GetCollisionMesh();
  ASSERT_NE(bound, nullptr);
  // The object points at the collision mesh held by its mesh and makes no copy of its own.
  EXPECT_EQ(bound, crate->GetInstance()->GetMesh()->GetDefaultCollisionMesh());
  crate->SetCollisionMesh("missing.cms", false);
  EXPECT_EQ(crate->GetCollisionMesh(), bound) << "a name that does not load changes nothing";
  crate->SetCollisionMesh("rock.cms", false);
  EXPECT_STREQ(crate->GetCollisionMesh()->name, "rock.cms");
  crate->ClearCollisionMesh();
  EXPECT_EQ(crate->GetCollisionMesh(), nullptr);
  crate->Release();

  SceneStaticMesh_c* bush = SceneMeshCreate("bush.msh", 0, nullptr);
  bush->BindDefaultCollisionMesh(false);
  EXPECT_EQ(bush->GetCollisionMesh(), nullptr) << "no collision file";
  bush->Release();
}

TEST_F(SceneMeshObject, ACollisionMeshIsQueriedThroughItsProxyWhereTheObjectStands) {
  const auto box = CollisionSoupBox(D3DXVECTOR3(-0.5f, 0, -0.5f), D3DXVECTOR3(0.5f, 1, 0.5f));
  ASSERT_TRUE(CollisionMeshWrite(m_sMedia + "/rock.cms", CollisionMeshBuild(kColMeshVersion, {{0, box}})));
  ASSERT_TRUE(FileRegister((m_sMedia + "/rock.cms").c_str()));
  {
    // The inner block ends the collision world before the collision classes are cleared below; the
    // proxy made in it belongs to one of those classes.
    coltest::CurrentColWorld_c world;
    SceneStaticMesh_c* crate = SceneMeshCreate("crate.msh", 0, nullptr);
    crate->SetTransform(Translation(4, 0, 4));
    crate->SetCollisionMesh("rock.cms", true);
    EXPECT_EQ(crate->m_pCollisionProxy, nullptr) << "no collision class for \"staticmesh\"";
    // The second name is the scene class that this collision class serves. It is how an object of
    // class "staticmesh" finds it.
    new ColObjectClass_Mesh_c("staticcolmesh", "staticmesh");
    crate->ClearCollisionMesh();
    // Now the other half is missing: the class is there but the collision mesh is not. A proxy
    // needs both.
    crate->AddCollision();
    EXPECT_EQ(crate->m_pCollisionProxy, nullptr) << "no collision mesh";

    // The mark has to be set before the collision mesh, since the proxy takes its flags when it is
    // made.
    crate->m_uFlags |= SCENE_OBJECT_BUILDER_MARK;
    crate->SetCollisionMesh("rock.cms", true);
    auto* proxy = dynamic_cast<ColMeshObject_c*>(crate->m_pCollisionProxy);
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(proxy->m_pColMesh, crate->GetCollisionMesh());
    EXPECT_EQ(proxy->m_uColFlags, crate->m_uRenderFlags | COL_FLAG_PLACEMENT) << "the builder's mark";
    EXPECT_EQ(proxy->GetRefCount(), 2u) << "the object's and the world's";

    const ColFilter_t filter = {0xFFFFFFFFu, 0xFFFFFFFFu, nullptr, 0, SCENE_MESH_RENDER_STATIC, 0};
    auto castDown = [&](float x, float z, ColHit_t* hit) {
      // The ray runs from height 5 down to -1, so it meets the top of the unit-high box at 1.
      const D3DXVECTOR4 start(x, 5, z, 1), end(x, -1, z, 1);
      return ColRayCast(world.Get(), hit, &filter, &start, &end);
    };
    ColHit_t hit;
    ASSERT_TRUE(castDown(4, 4, &hit));
    EXPECT_EQ(hit.owner, crate);
    EXPECT_NEAR(hit.point.y, 1.0f, 1e-4f);
    crate->SetTransform(Translation(10, 0, 10));
    EXPECT_FALSE(castDown(4, 4, &hit)) << "the proxy moves with the object";
    EXPECT_TRUE(castDown(10, 10, &hit));
    crate->ClearCollisionMesh();
    EXPECT_EQ(crate->m_pCollisionProxy, nullptr);
    // The same ray hit a moment ago, so clearing must have taken the proxy out of the world and
    // not just emptied the object's pointer.
    EXPECT_FALSE(castDown(10, 10, &hit));
    crate->Release();
  }
  g_ColObjectClasses.Clear();
}

// One entry is filled by two callbacks: adding the mesh creates it with layer, height and base,
// then rebuilding the region writes x, z and half into the newest entry. A rebuild that came first
// would find no entry to write to.
struct NavCall_t {
  uint32_t layer;
  float height, base;
  int32_t x, z, half;
};
std::vector<NavCall_t> g_NavCalls;
// What the building callback answers. True means the building has taken the object, and the grid
// callbacks are then not called. It is shared state, so the test sets it back to false.
bool g_bInBuilding = false;
std::vector<int> g_BuildingModes;

TEST_F(SceneMeshObject, TheNavigationGridTakesTheCollisionMeshOrTheBuilding) {
  g_NavCalls.clear();
  g_BuildingModes.clear();
  g_SceneMeshLinks.m_pfnNavGridAddMesh = [](const ColMesh_t*, const D3DXMATRIX&, float height, float base,
                                            uint32_t layer) {
    g_NavCalls.push_back({layer, height, base, 0, 0, 0});
  };
  g_SceneMeshLinks.m_pfnNavGridRebuildRegion = [](int32_t x, int32_t z, int32_t half) {
    g_NavCalls.back().x = x;
    g_NavCalls.back().z = z;
    g_NavCalls.back().half = half;
  };
  g_SceneMeshLinks.m_pfnBuildingNavGridAdd = [](SceneObject_c*, int mode) {
    if (g_bInBuilding) g_BuildingModes.push_back(mode);
    return g_bInBuilding;
  };
  SceneStaticMesh_c* crate = SceneMeshCreate("crate.msh", 0, nullptr);
  crate->SetTransform(Translation(3, 0, 5));
  EXPECT_FALSE(crate->AddToNavGridLayer4(false)) << "no collision mesh: no triangles to add";
  EXPECT_TRUE(g_NavCalls.empty());

  const auto box = CollisionSoupBox(D3DXVECTOR3(-0.5f, 0, -0.5f), D3DXVECTOR3(0.5f, 1, 0.5f));
  ASSERT_TRUE(CollisionMeshWrite(m_sMedia + "/rock.cms", CollisionMeshBuild(kColMeshVersion, {{0, box}})));
  ASSERT_TRUE(FileRegister((m_sMedia + "/rock.cms").c_str()));
  crate->SetCollisionMesh("rock.cms", false);
  ASSERT_TRUE(crate->AddToNavGridLayer4(true));
  ASSERT_TRUE(crate->AddToNavGridLayer8(false));
  ASSERT_EQ(g_NavCalls.size(), 2u);
  const float radius = crate->GetRadius();
  EXPECT_EQ(g_NavCalls[0].layer, 4u);
  EXPECT_FLOAT_EQ(g_NavCalls[0].height, 0.4f);
  EXPECT_EQ(g_NavCalls[0].base, 0.0f);
  // Four grid cells to a unit: 3 * 4 = 12 here and 5 * 4 = 20 for z.
  EXPECT_EQ(g_NavCalls[0].x, 12);
  EXPECT_EQ(g_NavCalls[0].z, 20);
  // With a radius of about 0.866, this is 4 + 3.46 rounded to 7; the second call, without the
  // extra 4 cells, gives 3.
  EXPECT_EQ(g_NavCalls[0].half, static_cast<int32_t>(std::round(4.0f + 4.0f * radius)));
  EXPECT_EQ(g_NavCalls[1].layer, 8u);
  EXPECT_EQ(g_NavCalls[1].half, static_cast<int32_t>(std::round(4.0f * radius)));
  g_bInBuilding = true;
  EXPECT_TRUE(crate->AddToNavGridLayer8(true));
  EXPECT_EQ(g_BuildingModes, std::vector<int>{1});
  EXPECT_EQ(g_NavCalls.size(), 2u) << "the building adds it";
  g_bInBuilding = false;

  // A position no grid holds, or not a number, gives the out-of-range cell, not an undefined cast.
  for (float x : {1e30f, -1e30f, NAN}) {
    SCOPED_TRACE(x);
    D3DXMATRIX far = Translation(x, 0, 5);
    crate->SetTransform(far);
    ASSERT_TRUE(crate->AddToNavGridLayer8(false));
    EXPECT_EQ(g_NavCalls.back().x, INT32_MIN);
    EXPECT_EQ(g_NavCalls.back().z, 20);
  }
  crate->Release();
}

TEST_F(SceneMeshObject, VrmlNamesEachVertexOnceAndEachTriangle) {
  // Two triangles over four vertices, of which vertex 3 is named by no index.
  MeshSource_t quad;
  quad.m_iFormat = 9;
  quad.m_Materials.push_back({"quad", ""});
  for (const auto& p :
       {D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(1, 0, 0), D3DXVECTOR3(1, 1, 0), D3DXVECTOR3(5, 5, 5)}) {
    MeshSourceVertex_t v;
    v.m_vPosition = p;
    quad.m_Vertices.push_back(v);
  }
  // The second triangle names the same vertices in reverse, so vertices 0 to 2 are each used twice
  // but must be written once.
  quad.m_Indices = {0, 1, 2, 2, 1, 0};
  quad.m_Fragments.push_back({0, 0, 6});
  WriteMesh("quad.msh", quad);
  SceneStaticMesh_c* object = SceneMeshCreate("quad.msh", 0, nullptr);
  // The export puts the placement into the points and leaves the node's translation at zero.
  // Points are scaled by 100 and z is negated: vertex 0 becomes (0 + 1) * 100 = 100 and -(0.5 *
  // 100) = -50.
  object->SetTransform(Translation(1, 0, 0.5f));
  const std::string path = m_sMedia + "/quad.wrl";
  FILE* file = std::fopen(path.c_str(), "w");
  ASSERT_TRUE(object->ExportVRML(file, nullptr, false));
  // Closed before the comparison, so that buffered text has reached the file when it is read back.
  std::fclose(file);

  char id[32];
  // The node's name is the mesh name followed by the object's address in hex, so the expected text
  // can only be put together at run time.
  std::snprintf(id, sizeof(id), "quad.msh%" PRIxPTR, reinterpret_cast<uintptr_t>(object));
  // Vertex 3 is used by no triangle, yet it keeps its place as a zero point, so the indices still
  // match the positions in the list. Its z prints as -0.000000 because the zero is negated too.
  const std::string expected =
      std::string("DEF ") + id +
      " Transform\n{\n\ttranslation 0 0 0\n\tchildren\n\t[\n\t\tShape\n\t\t{\n\t\t\tappearance Appearance\n"
      "\t\t\t{\n\t\t\t\tmaterial Material\n\t\t\t\t{\n\t\t\t\t\tdiffuseColor 0.8902 0.5961 "
      "0.5961\n\t\t\t\t}\n"
      "\t\t\t}\n\t\t\tgeometry DEF " +
      id + "-FACES IndexedFaceSet\n\t\t\t{\n\t\t\t\tccw FALSE\n\t\t\t\tsolid TRUE\n\t\t\t\tcoord DEF " + id +
      "-COORD Coordinate\n\t\t\t\t{\n\t\t\t\t\tpoint\n\t\t\t\t\t[\n"
      "\t\t\t\t\t\t100.000000 0.000000 -50.000000,\n"
      "\t\t\t\t\t\t200.000000 0.000000 -50.000000,\n"
      "\t\t\t\t\t\t200.000000 100.000000 -50.000000,\n"
      "\t\t\t\t\t\t0.000000 0.000000 -0.000000 \n"
      "\t\t\t\t\t]\n\t\t\t\t}\n\t\t\t\tcoordIndex\n\t\t\t\t[\n"
      "\t\t\t\t\t0, 1, 2, -1,\n"
      "\t\t\t\t\t2, 1, 0, -1 \n"
      "\t\t\t\t]\n\t\t\t}\n\t\t}\n\t]\n}\n\n";
  EXPECT_EQ(ReadMedia("quad.wrl"), expected);

  // Restricted to another object, nothing is written.
  SceneStaticMesh_c* other = SceneMeshCreate("crate.msh", 0, nullptr);
  file = std::fopen(path.c_str(), "w");
  // Skipping an object counts as success. Opening with "w" has already emptied the file, so the
  // empty text below shows that nothing was written this time.
  EXPECT_TRUE(object->ExportVRML(file, other, true));
  std::fclose(file);
  EXPECT_EQ(ReadMedia("quad.wrl"), "");
  other->Release();
  object->Release();
}

}  // namespace
