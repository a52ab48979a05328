// LandGravityObjectTest.cpp -- gravity objects of a level: the resting place with and without the
// sweep, a place not found, the set's counts and its copies resting on the land or on an object,
// the handlers that release them, and the slope angles' sine lookup.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "HXWorld/ColLand.h"
#include "core/EventManager.h"
#include "core/NamedRandomGenerators.h"
#include "core/SinCosTable.h"
#include "level/GameEventHandlers.h"
#include "level/LandGravityObject.h"
#include "level/LandMesh.h"
#include "level/LandSettings.h"
#include "scene/ColMeshClass.h"
#include "scene/SceneGravityObject.h"
#include "scene/SceneScatters.h"
#include "tests/level/BuildingScriptFixture.h"
#include "tools/CollisionMeshes.h"

namespace {

class LandGravity : public test::BuildingScriptTest {
 protected:
  void SetUp() override {
    BuildingScriptTest::SetUp();
    new SceneObjectClass_Gravity_c(9, &g_SceneObjectClasses);
    new SceneObjectClass_Scatter_c(13, &g_SceneObjectClasses);
    RegisterCollisionMeshClasses();
    new ColObjectClass_Land_c();
    SceneGravityObjectsCreate();
    SinCosTableInit();
    LandNoiseTablesBuild();
    // A new world, now that the land and the meshes have collision classes.
    ASSERT_TRUE(ConsoleExecuteLine("landscape_main 64 64 4 4 \"\""));
    SetHeights([](int32_t, int32_t) { return 1040.0f; });
    // The ball's sphere is centred on its origin: radius sqrt(3) / 2.
    WriteMesh("ball.msh",
              MeshFilesBox(D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0.5f, 0.5f, 0.5f), "crate", "checker.tga"));
    const auto box = CollisionSoupBox(D3DXVECTOR3(-0.5f, 0, -0.5f), D3DXVECTOR3(0.5f, 1, 0.5f));
    ASSERT_TRUE(CollisionMeshWrite(m_sMedia + "/collision_crate.cms",
                                   CollisionMeshBuild(kColMeshVersion, {{0, box}})));
    ASSERT_TRUE(FileRegister((m_sMedia + "/collision_crate.cms").c_str()));
    WriteMesh("crate.msh", test::Box());
    g_LandRegion.m_iCentreX = g_LandRegion.m_iCentreZ = 32;
    g_LandRegion.m_iHalfX = g_LandRegion.m_iHalfZ = 8;
    g_LandRandom.SetSeed(11);
  }
  void TearDown() override {
    Events()->Clear();
    LandEffectListClear();
    if (g_pTesselWorld) g_pTesselWorld->RemoveCollisionEntries();
    if (g_pCurrentColWorld) g_pCurrentColWorld->RemoveAllObjects();
    SetCurrentTesselWorld(nullptr, false);
    LandGravityMeshListClear();
    BuildingScriptTest::TearDown();
    SceneGravityObjectsFree();
    g_ColObjectClasses.Clear();
  }
  static constexpr float kRadius = 0.8660254f;

  // "landscape_gravity_object" with the arguments after the name, run at once.
  static LandGravityObject_c* Single(const std::string& mesh, const std::string& rest) {
    const std::string line = "landscape_gravity_object \"" + mesh + "\" " + rest;
    EXPECT_TRUE(ConsoleExecuteLine(line.c_str())) << line;
    auto* effect = dynamic_cast<LandGravityObject_c*>(g_pLastLandEffect);
    if (effect) effect->Exec();
    return effect;
  }
  // "landscape_gravity_object_set" of the ball: the shared arguments, then count, scale spread,
  // mode and the noise band.
  static LandGravityObjectSet_c* Set(int count, int mode, int sweep = 0, float lower = 0.0f,
                                     float upper = 100.0f, const char* motion = "0 0 0",
                                     float offset = 0.0f) {
    const std::string line = "landscape_gravity_object_set \"ball.msh\" 0 0 " + std::to_string(offset) +
                             " 1 0.35 0.3 " + std::to_string(sweep) + " 1 \"fall\" " + motion + " " +
                             std::to_string(count) + " 0.05 0.05 0 " + std::to_string(lower) + " 0 90 " +
                             std::to_string(mode) + " " + std::to_string(upper) + " 0 0";
    EXPECT_TRUE(ConsoleExecuteLine(line.c_str())) << line;
    auto* effect = dynamic_cast<LandGravityObjectSet_c*>(g_pLastLandEffect);
    if (effect) effect->Exec();
    return effect;
  }
  // A crate of the size at the region's centre, with its collision box: on the land, or with its
  // bottom the height above it.
  static void Obstacle(float scale, float height = -1.0f) {
    if (height >= 0.0f) g_LandMeshPending.m_fCustomHeight = 16.0f + height;
    std::string line = std::string("landscape_mesh \"crate.msh\" 1 ") + (height >= 0.0f ? "4" : "0");
    for (int i = 3; i < 20; ++i) line += " 0";
    line += " 0 0 " + std::to_string(scale) + " 0 0 0 0";
    ASSERT_TRUE(ConsoleExecuteLine(line.c_str()));
    g_pLastLandEffect->Exec();
    SceneStaticMesh_c* crate = dynamic_cast<LandMesh_c*>(g_pLastLandEffect)->m_pSpawned;
    ASSERT_NE(crate, nullptr);
    ASSERT_NE(crate->m_pCollisionProxy, nullptr);
  }
  std::vector<GameEventHandlers::GravityHandler_c*> Handlers() const {
    std::vector<GameEventHandlers::GravityHandler_c*> found;
    for (int i = 0; i < Events()->GetCount(); ++i)
      if (auto* handler = dynamic_cast<GameEventHandlers::GravityHandler_c*>(Events()->GetHandler(i)))
        found.push_back(handler);
    return found;
  }
  static int GravityObjectsInWorld() {
    int count = 0;
    for (SceneObject_c* object : WorldObjects()) count += dynamic_cast<SceneGravityObject_c*>(object) ? 1 : 0;
    return count;
  }
};

TEST_F(LandGravity, WithoutTheSweepTheObjectRisesOutOfTheLandAndTheEventReleasesIt) {
  const std::string event(40, 'e');
  LandGravityObject_c* effect = Single("ball.msh", "2 -3 0 1.5 0.5 0.25 0 1 \"" + event + "\" 1 2 3");
  ASSERT_NE(effect->m_pSpawned, nullptr);
  const D3DXMATRIX& at = effect->m_pSpawned->GetTransform();
  EXPECT_FLOAT_EQ(at._41, 34.0f);
  // At scale 1.5 the radius is 1.3: the ground and 1 above it overlap, 2 above is free.
  EXPECT_FLOAT_EQ(at._42, 1042.0f);
  EXPECT_FLOAT_EQ(at._43, 29.0f);
  EXPECT_FLOAT_EQ(at._11, 1.5f) << "the scale";
  EXPECT_FLOAT_EQ(effect->m_pSpawned->m_fBounce, 0.5f);
  EXPECT_FLOAT_EQ(effect->m_pSpawned->m_fSpin, 0.25f);
  EXPECT_FLOAT_EQ(effect->m_pSpawned->GetVelocity().y, 2.0f) << "the motion vector";
  EXPECT_EQ(effect->m_pSpawned->m_uFlags & kLandMeshObjectMark, 0u);
  EXPECT_EQ(effect->m_pSpawned->m_bCollisionDisabled, 0) << "the hold ends with the placement";
  EXPECT_EQ(effect->m_pSpawned->m_bFrozen, 1) << "the creation flag holds it";
  // Its handler carries the event's first 31 characters; firing it releases the object.
  const auto handlers = Handlers();
  ASSERT_EQ(handlers.size(), 1u);
  EXPECT_EQ(handlers[0]->m_pObject, effect->m_pSpawned);
  EXPECT_EQ(std::string(handlers[0]->GetName()), std::string(31, 'e'));
  EXPECT_TRUE(Events()->Dispatch(ScriptEventMake(event.c_str(), kScriptEventKind), nullptr));
  EXPECT_EQ(effect->m_pSpawned->m_bFrozen, 0);

  // A height offset raises the first test: at 4 above the ground the first sphere is free.
  LandGravityObject_c* raised = Single("ball.msh", "0 0 4 1 0.35 0.3 0 0 \"up\" 0 0 0");
  EXPECT_FLOAT_EQ(raised->m_pSpawned->GetTransform()._42, 1044.0f);
}

TEST_F(LandGravity, TheSweepIgnoresTheHeightOffsetAndRestsOnTheContact) {
  LandGravityObject_c* effect = Single("ball.msh", "0 0 25 1 0.35 0.3 1 0 \"drop\" 0 0 0");
  ASSERT_NE(effect->m_pSpawned, nullptr);
  EXPECT_NEAR(effect->m_pSpawned->GetTransform()._42, 1040.0f + kRadius + 0.01f, 1e-3f);
  EXPECT_EQ(Handlers().size(), 1u);
}

TEST_F(LandGravity, NoRestingPlaceDeletesTheObjectWithoutAHandler) {
  // Crates stacked over the centre: each of the ten tests rising by 1 meets one of their faces.
  for (int k = 0; k < 10; ++k) Obstacle(1.0f, static_cast<float>(k));
  LandGravityObject_c* buried = Single("ball.msh", "0 0 0 1 0.35 0.3 0 0 \"a\" 0 0 0");
  EXPECT_EQ(buried->m_pSpawned, nullptr) << "the effect forgets the deleted object";
  // Off the map the sweep meets nothing.
  LandGravityObject_c* outside = Single("ball.msh", "500 500 0 1 0.35 0.3 1 0 \"b\" 0 0 0");
  EXPECT_EQ(outside->m_pSpawned, nullptr);
  EXPECT_TRUE(Handlers().empty());
  EXPECT_EQ(GravityObjectsInWorld(), 0);
  // An empty name places nothing and says nothing; a missing mesh says so.
  Warnings().clear();
  EXPECT_EQ(Single("", "0 0 0 1 0.35 0.3 0 0 \"c\" 0 0 0")->m_pSpawned, nullptr);
  EXPECT_TRUE(Warnings().empty());
  EXPECT_EQ(Single("nothing.msh", "0 0 0 1 0.35 0.3 0 0 \"c\" 0 0 0")->m_pSpawned, nullptr);
  ASSERT_FALSE(Warnings().empty());
  EXPECT_EQ(Warnings().back(),
            "Landscape error: can't spawn mesh: 'nothing.msh' [LandGravityObject_c::MeshSpawn]");
}

TEST_F(LandGravity, ASetMakesItsCountOfRestingCopiesWithOneMotionVector) {
  for (int count : {0, -3}) {
    Set(count, 2);
    EXPECT_EQ(GravityObjectsInWorld(), 0) << count;
  }
  EXPECT_TRUE(Handlers().empty());
  LandGravityObjectSet_c* set = Set(3, 2, 0, 0.0f, 100.0f, "1.3 0 2.1");
  EXPECT_EQ(GravityObjectsInWorld(), 3);
  const auto handlers = Handlers();
  ASSERT_EQ(handlers.size(), 3u);
  const D3DXVECTOR4 first = handlers[0]->m_pObject->GetVelocity();
  EXPECT_NE(first.x, 1.3f) << "the noise lengthens the vector along itself";
  EXPECT_NEAR(first.x / first.z, 1.3f / 2.1f, 1e-4f);
  for (auto* handler : handlers) {
    SceneGravityObject_c* object = handler->m_pObject;
    EXPECT_EQ(object->GetVelocity(), first) << "the same vector for every copy";
    // Each rests on the land with the sphere's margin, within the region.
    EXPECT_NEAR(object->GetTransform()._42, 1040.0f + kRadius * 1.01f + 0.01f, 1e-3f);
    EXPECT_LE(std::fabs(object->GetTransform()._41 - 32.0f), 8.0f);
    EXPECT_EQ(object->m_bCollisionDisabled, 0);
  }
  EXPECT_EQ(set->m_pSpawned, handlers[2]->m_pObject) << "the set keeps its latest copy";
  // With the sweep each copy is dropped onto the land, raised by its radius.
  Set(1, 2, 1);
  EXPECT_NEAR(Handlers().back()->m_pObject->GetTransform()._42, 1040.0f + kRadius + 0.01f, 1e-3f);
}

TEST_F(LandGravity, ACopyRestingOnAnObjectIsMovedAndTriedAgain) {
  // The region has no size, so every random step leaves the copy over the crate at its centre.
  g_LandRegion.m_iHalfX = g_LandRegion.m_iHalfZ = 0;
  Obstacle(4.0f);
  // Started above the crate and resting in its column it lies on the crate's top.
  Set(1, 2, 0, 0.0f, 100.0f, "0 0 0", 10.0f);
  ASSERT_EQ(Handlers().size(), 1u);
  EXPECT_NEAR(Handlers()[0]->m_pObject->GetTransform()._42, 1044.0f + kRadius * 1.01f + 0.01f, 1e-3f);
  // By noise or slope it must lie on the land: every try stays on the crate and the copy goes.
  for (int mode : {0, 1}) {
    Set(1, mode, 0, 0.0f, 100.0f, "0 0 0", 10.0f);
    EXPECT_EQ(Handlers().size(), 1u) << mode;
  }
  EXPECT_EQ(GravityObjectsInWorld(), 1);
}

TEST_F(LandGravity, ASetOnFlatLandFindsItsBandOrNot) {
  // Slope: flat land gives w = 0, inside [sin 0, sin 90]; a band from 10 degrees refuses it.
  Set(2, 1);
  EXPECT_EQ(Handlers().size(), 2u);
  // Noise: an empty band [50, 50) accepts nothing; an upper bound below the lower one means 100.
  Set(2, 0, 0, 50.0f, 50.0f);
  EXPECT_EQ(Handlers().size(), 2u);
  Set(2, 0, 0, 0.0f, -1.0f);
  EXPECT_EQ(Handlers().size(), 4u);
}

TEST_F(LandGravity, DroppingOntoNothingLeavesTheObjectWhereItIs) {
  ASSERT_TRUE(ConsoleExecuteLine(
      "landscape_gravity_object_set \"ball.msh\" 0 0 0 1 0.35 0.3 1 0 \"x\" 0 0 0 0 0 0 0 0 0 90 2 100 0 0"));
  auto* set = dynamic_cast<LandGravityObjectSet_c*>(g_pLastLandEffect);
  ASSERT_NE(set, nullptr);
  SceneGravityObject_c* object = set->Create();
  ASSERT_NE(object, nullptr);
  D3DXMATRIX at;
  D3DXMatrixTranslation(&at, 500.0f, 1050.0f, 500.0f);
  object->SetTransform(at);
  set->AddToWorld(object);
  set->DropOntoGround(object);
  EXPECT_FLOAT_EQ(object->GetTransform()._41, 500.0f);
  EXPECT_FLOAT_EQ(object->GetTransform()._42, 1050.0f);
  // Over the land it comes down onto it.
  D3DXMatrixTranslation(&at, 20.0f, 1050.0f, 20.0f);
  object->SetTransform(at);
  set->DropOntoGround(object);
  EXPECT_NEAR(object->GetTransform()._42, 1040.0f + kRadius + 0.01f, 1e-3f);
}

TEST(LandSlopeSine, AnglesInDegreesReadTheTableAndNegativeOnesWrap) {
  SinCosTableInit();
  const struct {
    float m_fDegrees, m_fSine;
  } cases[] = {{0.0f, 0.0f},    {30.0f, 0.5f},  {90.0f, 1.0f},         {-30.0f, -0.5f},
               {-90.0f, -1.0f}, {390.0f, 0.5f}, {-400.0f, -0.6427876f}};
  for (const auto& each : cases)
    EXPECT_NEAR(LandSlopeSine(each.m_fDegrees), each.m_fSine, 2e-3f) << each.m_fDegrees;
}

}  // namespace
