// BehaviorTeleportTest.cpp -- the teleports: the words' lists, the destinations (next to the enemy
// on the line to the character, behind its back, beside the summoner on the ground, at random round
// a character or round itself), an enemy on the spot, the skill not castable or not in the table,
// the turn after the teleport and the end at the update after it, no building to teleport in, and
// a building whose nodes are all blocked.
#include <gtest/gtest.h>

#include <cmath>

#include "HXWorld/LandGrid.h"
#include "HXWorld/TesselBuildingInfo.h"
#include "ai/BehaviorMoves.h"
#include "rpg/rpgCharacterInfo.h"
#include "spells/SpellRegistry.h"
#include "spells/hxSpell.h"
#include "tests/ai/BehaviorPlacedSupport.h"
#include "tests/ai/BehaviorTestSupport.h"

namespace {
using behaviortest::P;
using Errors_t = std::vector<std::string>;

float Flat(const D3DXVECTOR4& a, const D3DXVECTOR4& b) { return std::hypot(a.x - b.x, a.z - b.z); }

class BehaviorTeleportWords : public behaviortest::BehaviorTest {};

TEST_F(BehaviorTeleportWords, EachWordTakesExactlyItsArguments) {
  const struct {
    const char* m_pszCall;
    const char* m_pszResult;
    const char* m_pszError;
    const char* m_pszName;
  } kCases[] = {
      {"TeleportToEnemy(2)", "true", "", "TeleportToEnemy"},
      {"TeleportToEnemy()", "false", "Behavior_TeleportToEnemy error", ""},
      {"TeleportToEnemyBack(3)", "true", "", "TeleportToEnemyBack"},
      {"TeleportToEnemyBack(3, 4)", "false", "Behavior_TeleportToEnemyBack error", ""},
      {"TeleportToParent(2)", "true", "", "TeleportToParent"},
      {"TeleportToParent('x')", "false", "Behavior_TeleportToParent error", ""},
      {"TeleportToCharacterRandom(5)", "true", "", "TeleportToCharacterRandom"},
      {"TeleportRandom(0)", "true", "", "TeleportRandom"},
      {"TeleportRandom()", "false", "Behavior_TeleportRandom error", ""},
      {"TeleportOnRandomNode()", "true", "", "TeleportOnNode"},
      {"TeleportOnRandomNode(1)", "false", "Behavior_TeleportOnRandomNode error", ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.m_pszCall);
    EXPECT_EQ(Run(std::string("result = Behavior.") + c.m_pszCall), c.m_pszResult);
    EXPECT_EQ(Errors(), *c.m_pszError ? Errors_t{c.m_pszError} : Errors_t{});
    ai::Behavior_c* made = Made<ai::Behavior_c>();
    if (!*c.m_pszName) {
      EXPECT_EQ(made, nullptr);
      continue;
    }
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->m_szName.Get(), std::string(c.m_pszName));
    EXPECT_EQ(made->m_iWalkState, -1) << "the walk flag is left alone";
  }
}

class BehaviorTeleport : public behaviortest::PlacedTest {};

TEST_F(BehaviorTeleport, TheDestinationsLieWhereTheirKindsSay) {
  NPC_c* mage = Made(1, P(100, kLandY, 100));
  NPC_c* enemy = Made(2, P(110, kLandY, 100), "hero");
  AIContext* context = &mage->m_AIContext;
  SetEnemy(mage, enemy);
  D3DXVECTOR4 at;
  ai::BehaviorTeleportToEnemy_c toEnemy(2.0f);
  ASSERT_TRUE(toEnemy.Destination(context, enemy, &at));
  EXPECT_LE(Flat(at, P(108, 0, 100)), 1.5f + 1e-3f) << "2 west of the enemy 10 east";
  // Behind the enemy's back (it faces +x), whichever side the character came from.
  ai::BehaviorTeleportToEnemyBack_c back(3.0f);
  for (const D3DXVECTOR4& from : {P(100, kLandY, 100), P(120, kLandY, 100)}) {
    mage->PlaceAt(from);
    ASSERT_TRUE(back.Destination(context, enemy, &at));
    EXPECT_LE(Flat(at, P(107, 0, 100)), 1.5f + 1e-3f);
  }
  // An enemy on the spot: the point lies +x of it, never NaN.
  mage->PlaceAt(P(110, kLandY, 100));
  ASSERT_TRUE(toEnemy.Destination(context, enemy, &at));
  EXPECT_FALSE(std::isnan(at.x));
  EXPECT_LE(Flat(at, P(112, 0, 100)), 1.5f + 1e-3f);
  // Round a character at the distance, within 0.1 (and the free point's search).
  mage->PlaceAt(P(100, kLandY, 100));
  ai::BehaviorTeleportToCharacterRandom_c around(5.0f);
  ASSERT_TRUE(around.Destination(context, enemy, &at));
  EXPECT_NEAR(Flat(at, *enemy->GetPosition()), 5.0f, 1.2f);
  // Round itself with distance 0: the own place.
  ai::BehaviorTeleportRandom_c still(0.0f);
  ASSERT_TRUE(still.Destination(context, mage, &at));
  EXPECT_LE(Flat(at, *mage->GetPosition()), 1.0f);
}

TEST_F(BehaviorTeleport, NextToTheSummonerIsOnTheGroundThere) {
  SetLand([](int32_t cx, int32_t) { return 0.1f * static_cast<float>(cx); });
  NPC_c* imp = Made(1, P(100, 10, 100));
  NPC_c* summoner = Made(2, P(110, 14, 100), "hero");
  AIContext* context = &imp->m_AIContext;
  ai::BehaviorTeleportToParent_c home(2.0f);
  EXPECT_TRUE(home.Update(0.1, context)) << "no summoner: finished at once";
  SetParent(imp, summoner);
  D3DXVECTOR4 at;
  ASSERT_TRUE(home.Destination(context, summoner, &at));
  // 2 from the summoner along the 3D unit towards the imp (which stands 4 lower).
  EXPECT_NEAR(at.x, 110.0f - 2.0f * 10.0f / std::sqrt(116.0f), 1e-3f);
  EXPECT_NEAR(at.z, 100.0f, 1e-3f);
  EXPECT_NEAR(at.y, LandGetHeight(at.x, at.z), 1e-4f) << "the ground's height, not the summoner's";
  EXPECT_LT(at.y, 11.0f);
}

TEST_F(BehaviorTeleport, TheSkillGatesTheCastAndTheTeleportEndsTheBehaviour) {
  NPC_c* mage = Made(1, P(100, kLandY, 100));
  NPC_c* enemy = Made(2, P(110, kLandY, 100), "hero");
  AIContext* context = &mage->m_AIContext;
  SetEnemy(mage, enemy);
  ai::BehaviorTeleportToEnemy_c toEnemy(2.0f);
  ASSERT_TRUE(toEnemy.Start(context));
  EXPECT_FALSE(ai::CanTeleportNow(mage)) << "no spell table: no teleport skill";
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(toEnemy.Update(0.1, context)) << "it waits";
  SpellTableInitPages();
  SpellRegisterAll(nullptr);
  RpgSpellLinksInstall();
  ASSERT_NE(SpellGetInfo(0, 0), nullptr);
  EXPECT_FALSE(ai::CanTeleportNow(mage)) << "the skill not learnt";
  auto* rpg = dynamic_cast<rpgCharacterInfo_c*>(mage->m_pRpgData);
  ASSERT_NE(rpg, nullptr);
  rpg->CreateSpellBook();
  rpg->m_SpellBook.Change(0, 0, 1.0f);
  EXPECT_TRUE(ai::CanTeleportNow(mage)) << "learnt";
  EXPECT_FALSE(toEnemy.Update(0.1, context)) << "cast, then waiting for the teleport";
  EXPECT_EQ(mage->m_aiSelectedSpell[0], 0) << "the skill is the selected spell it casts";
  EXPECT_EQ(mage->m_aiSelectedSpell[1], 0);
  // The teleport arrives: the character turns to the kept target over 0.3 s, flat, and the next
  // update finishes.
  toEnemy.m_pTarget = enemy;
  enemy->AddRef();
  const D3DXVECTOR4 arrived(108, kLandY + 3.0f, 104, 1);
  CharacterBrainNotice_t notice;
  notice.m_pRecord = &arrived;
  mage->PlaceAt(arrived);
  mage->TurnTo(D3DXVECTOR4(-1, 0, 0, 0), 0.0);
  toEnemy.OnTeleported(context, notice);
  mage->TesselActor_c::Update(0.3);
  D3DXVECTOR4 facing;
  mage->GetDirection(&facing);
  EXPECT_NEAR(facing.y, 0.0f, 1e-4f);
  EXPECT_GT((facing.x * 2.0f + facing.z * -4.0f) / std::hypot(2.0f, 4.0f), 0.99f) << "facing the enemy";
  EXPECT_TRUE(toEnemy.Update(0.1, context));
  ASSERT_TRUE(toEnemy.Start(context));
  EXPECT_FALSE(toEnemy.m_bTeleported) << "a new start begins afresh";
  SetEnemy(mage, nullptr);
  EXPECT_TRUE(toEnemy.Update(0.1, context)) << "the enemy gone: finished, no cast";
  SpellDestroyAll();
}

TEST_F(BehaviorTeleport, NoBuildingUnderTheCharacterRefusesTheNodeTeleport) {
  NPC_c* mage = Made(1, P(100, kLandY, 100));
  ai::BehaviorTeleportOnRandomNode_c node;
  EXPECT_EQ(ai::CharacterGroundObject(nullptr), nullptr);
  EXPECT_FALSE(node.Start(&mage->m_AIContext)) << "on the open land";
  EXPECT_FALSE(node.Start(nullptr));
}

// The land patch the character stands on belongs to a building of three nodes round it (the
// fourth, the last, is never drawn): with every node blocked by the characters standing on them the
// teleport refuses to start; once one is free again it is the one the teleport goes to.
TEST_F(BehaviorTeleport, ABuildingWhoseNodesAreAllBlockedRefusesTheNodeTeleport) {
  NPC_c* mage = Made(1, P(100, kLandY, 100));
  new TesselObjectClass_BuildingInfo_c(14, &g_SceneObjectClasses);
  auto* house = new TesselBuildingInfo_c(BoundingBox_t(P(96, -10, 96), P(112, 10, 112)));
  const D3DXVECTOR4 nodes[] = {P(98.5f, kLandY, 100.5f), P(101.5f, kLandY, 100.5f), P(100.5f, kLandY, 103.5f),
                               P(111.5f, kLandY, 111.5f)};
  ASSERT_TRUE(house->StartWays(4));
  house->SetWaysBox(P(96, -10, 96), P(112, 10, 112));
  D3DXMATRIX identity;
  D3DXMatrixIdentity(&identity);
  // The nodes go in by their cells, one unit square each.
  for (int32_t cell = 0; cell < 256; ++cell) {
    ASSERT_TRUE(house->SetWaysGroup(cell));
    for (int32_t i = 0; i < 3; ++i)
      if (int32_t(nodes[i].z - 96) * 16 + int32_t(nodes[i].x - 96) == cell) {
        ASSERT_TRUE(house->AddWaypoint(nodes[i], 0, identity));
      }
  }
  ASSERT_TRUE(house->AddWaypoint(nodes[3], 0, identity));
  TesselLandObject_c* patch = m_pWorld->GetLandObjectAt(100 / 16, 100 / 16);
  ASSERT_NE(patch, nullptr);
  patch->m_pBuilding = house;
  ASSERT_EQ(GetObjectBuilding(ai::CharacterGroundObject(mage)), house) << "it stands in the building";

  for (int32_t i = 0; i < 3; ++i) house->BlockWaypointsBySphere(nodes[i], 0.1f, 0);
  ai::BehaviorTeleportOnRandomNode_c node;
  EXPECT_FALSE(node.Start(&mage->m_AIContext)) << "every node blocked";
  house->BlockWaypointsBySphere(nodes[2], 0.1f, 1);
  ASSERT_TRUE(node.Start(&mage->m_AIContext)) << "one node free";
  D3DXVECTOR4 at;
  ASSERT_TRUE(node.Destination(&mage->m_AIContext, mage, &at));
  EXPECT_EQ(Flat(at, nodes[2]), 0.0f);

  patch->m_pBuilding = nullptr;
  m_pWorld->ReleaseLandObject(patch, false);
  house->Release();
}
}  // namespace
