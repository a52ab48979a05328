// SenseCacheTest.cpp -- the AI context's sense questions over a small world of characters and
// items: the actor list and its player block, counts and means, hostility both ways, targets and
// their ties, corpses, heal thresholds, the item list reused for smaller ranges, the stored
// target, and the references that the cache holds and lets go of.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "characters/CharacterBrain.h"
#include "characters/CharacterClasses.h"
#include "characters/NPC.h"
#include "characters/Party.h"
#include "characters/SenseCache.h"
#include "core/ModuleQrnConfig.h"
#include "rpg/rpgCharacterInfo.h"
#include "scene/SceneMeshObject.h"
#include "tests/HXWorld/WorldTestSupport.h"
#include "tests/ai/TestBrain.h"

namespace {
enum : int32_t { GOOD = 0, EVIL = 1, NEUTRAL = 2, CHATTER = 3 };

// The rules data the senses read, set by the test.
class SenseRpg_c : public rpgCharacterInfo_c {
 public:
  bool IsRaised() const override { return m_bRaised; }
  int32_t GetRpgClass() const override { return m_iClass; }
  int32_t GetStrategy() const override { return m_iStrategy; }
  bool IsPartyMember() const override { return m_bParty; }
  float GetVisionRange(bool night) const override { return m_fVision; }
  bool m_bRaised = false;
  int32_t m_iClass = 0;
  int32_t m_iStrategy = 0;
  bool m_bParty = false;
  float m_fVision = 20.0f;
};

// A character whose bounds follow it, so the world files it where it stands.
template <typename Base_t>
class Sensed_T : public Base_t {
 public:
  Sensed_T(uint32_t id, const char* name) : Base_t(id, name) {
    this->m_pSphere = &m_Sphere;
    this->m_pRpgData = new SenseRpg_c;
    this->m_bOnMinimap = 1;
    this->m_iAlignment = NEUTRAL;
  }
  void OnTransformChanged() override { m_Sphere = BoundingSphere_t(this->GetScenePosition(), 0.5f); }
  BoundingSphere_t m_Sphere{D3DXVECTOR4(0.0f, 0.0f, 0.0f, 1.0f), 0.5f};
};

// An item lying in the world, of the class "hx_item".
class Item_c : public SceneObject_c {
 public:
  Item_c(SceneObjectClass_c* objectClass, float x, int32_t owner)
      : SceneObject_c(objectClass), m_iOwner(owner) {
    m_pSphere = &m_Sphere;
    PlaceAt(D3DXVECTOR4(x, 0.0f, 8.0f, 1.0f));
  }
  void OnTransformChanged() override {
    const D3DXMATRIX& m = GetTransform();
    m_Sphere = BoundingSphere_t(D3DXVECTOR4(m._41, m._42, m._43, 1.0f), 0.2f);
  }
  BoundingSphere_t m_Sphere;
  int32_t m_iOwner;
};

class SenseCacheTest : public worldtest::WorldTest {
 protected:
  void SetUp() override {
    m_pWorld = new TesselWorld_c(4, 4);
    SetCurrentTesselWorld(m_pWorld, false);
    m_pActors = new SceneObjectClass_Mesh_c("actor", 24, &g_SceneObjectClasses);
    m_pItems = new SceneObjectClass_Mesh_c("hx_item", 25, &g_SceneObjectClasses);
    g_CharacterBrainLinks.m_pfnItemOwnerId = [](SceneObject_c* item) {
      return static_cast<Item_c*>(item)->m_iOwner;
    };
    m_pOwner = Add(NEUTRAL, 8.0f);
  }
  void TearDown() override {
    while (PartyCount()) PartyRemove(PartyMember(0));
    for (NPC_c* character : m_Characters) character->m_AIContext.SenseReset();
    SetCurrentTesselWorld(nullptr, false);
    m_pWorld->Release();
    for (NPC_c* character : m_Characters) character->Release();
    for (Item_c* item : m_ItemObjects) item->Release();
    delete m_pActors;
    delete m_pItems;
    g_CharacterBrainLinks.m_pfnItemOwnerId = nullptr;
    WorldTest::TearDown();
  }
  // A character in the world at (x, 0, 8) with the alignment; the test keeps a reference.
  NPC_c* Add(int32_t alignment, float x, bool player = false) {
    const uint32_t id = uint32_t(m_Characters.size() + 1);
    NPC_c* character = player ? static_cast<NPC_c*>(new Sensed_T<Player_c>(id, "p"))
                              : static_cast<NPC_c*>(new Sensed_T<NPC_c>(id, "n"));
    character->m_iAlignment = alignment;
    EXPECT_TRUE(character->SetClass(m_pActors));
    character->PlaceAt(D3DXVECTOR4(x, 0.0f, 8.0f, 1.0f));
    EXPECT_TRUE(character->EnterWorld());
    m_Characters.push_back(character);
    return character;
  }
  Item_c* AddItem(float x, int32_t owner = -1) {
    Item_c* item = new Item_c(m_pItems, x, owner);
    item->AddRef();
    m_pWorld->AddObject(item);
    m_ItemObjects.push_back(item);
    return item;
  }
  static SenseRpg_c* Rpg(NPC_c* character) { return static_cast<SenseRpg_c*>(character->m_pRpgData); }
  AIContext& Context() { return m_pOwner->m_AIContext; }

  TesselWorld_c* m_pWorld = nullptr;
  SceneObjectClass_c* m_pActors = nullptr;
  SceneObjectClass_c* m_pItems = nullptr;
  NPC_c* m_pOwner = nullptr;
  std::vector<NPC_c*> m_Characters;
  std::vector<Item_c*> m_ItemObjects;
};

TEST_F(SenseCacheTest, FortyActorsAreAllCountedButThirtyTwoListedWithPlayersInFront) {
  // Tiles are 16 units wide and met in order: the first tile's player comes first.
  NPC_c* firstPlayer = Add(NEUTRAL, 15.0f, true);
  for (int i = 0; i < 36; ++i) Add(i % 2 ? GOOD : NEUTRAL, 9.0f + 0.1f * float(i));
  NPC_c* evilPlayer = Add(EVIL, 21.0f, true);
  for (int i = 0; i < 2; ++i) Add(NEUTRAL, 22.0f + float(i));
  // Out of range, and the owner itself, are neither listed nor counted.
  Add(GOOD, 40.0f);
  AIContext& context = Context();
  context.SenseGatherActors();
  EXPECT_EQ(context.m_iActorCount, 32);
  EXPECT_EQ(context.m_iFriendCount + context.m_iHostileCount, 40);
  EXPECT_EQ(context.m_iHostileCount, 0);  // a neutral owner is nobody's enemy
  EXPECT_EQ(context.m_apActors[0], firstPlayer);
  EXPECT_EQ(context.m_apActors[1], evilPlayer);
  for (int32_t i = 2; i < 32; ++i) EXPECT_FALSE(CharacterIsPlayer(context.m_apActors[i])) << i;
  for (int32_t i = 0; i < 32; ++i) EXPECT_NE(context.m_apActors[i], m_pOwner);
  EXPECT_EQ(context.m_pFriendlyPlayer, firstPlayer);
  EXPECT_EQ(context.m_pEnemyPlayer, nullptr);
  EXPECT_GT(context.m_fFriendsWeight, 0.0f);
  EXPECT_EQ(context.m_Computed & SENSE_ACTORS, SENSE_ACTORS);
  EXPECT_EQ(context.m_Computed2 & SENSE2_ACTORS, SENSE2_ACTORS);
  // The cache holds a reference for each place it keeps an actor in (the list and the friendly
  // player field here), all given back by the reset.
  const uint32_t held = firstPlayer->GetRefCount();
  context.SenseReset();
  EXPECT_EQ(firstPlayer->GetRefCount(), held - 2);
  EXPECT_EQ(context.m_iActorCount, 0);
  EXPECT_EQ(context.m_pFriendlyPlayer, nullptr);
}

TEST_F(SenseCacheTest, HiddenActorsCorpsesAndTheMeansOfNobody) {
  NPC_c* hidden = Add(GOOD, 9.0f);
  hidden->m_bOnMinimap = 0;
  NPC_c* corpse = Add(GOOD, 10.0f);
  NPC_c* laterCorpse = Add(GOOD, 20.0f);  // in the tile visited after the first one
  NPC_c* raised = Add(GOOD, 12.0f);
  NPC_c* summoned = Add(GOOD, 13.0f);
  NPC_c* deadPlayer = Add(GOOD, 14.0f, true);
  for (NPC_c* dead : {corpse, laterCorpse, raised, summoned, deadPlayer}) Rpg(dead)->m_fHealth = 0.0f;
  corpse->m_bOnMinimap = 0;  // a hidden corpse is still a body
  Rpg(raised)->m_bRaised = true;
  summoned->m_iParentId = 77;
  AIContext& context = Context();
  context.SenseGatherActors();
  EXPECT_EQ(context.m_iActorCount, 0);
  EXPECT_EQ(context.m_iFriendCount + context.m_iHostileCount, 0);
  EXPECT_EQ(context.m_pDeadBody, laterCorpse);
  EXPECT_EQ(context.m_fFriendsWeight, 0.0f);
  EXPECT_EQ(context.m_fStrategyWeight, 0.0f);
}

TEST_F(SenseCacheTest, HostilityRunsBothWaysAndEqualScoresKeepTheFirst) {
  struct Case_t {
    int32_t m_iOwner, m_iActor;
    int32_t m_iHostileCount;
    bool m_bEnemy;
  };
  const Case_t cases[] = {
      {EVIL, CHATTER, 1, false},  // a chatter counts as hostile to an evil owner, who never targets it
      {CHATTER, EVIL, 0, true},   // a chatter owner targets evil
      {GOOD, EVIL, 1, true},
      {NEUTRAL, EVIL, 0, false},
  };
  for (const Case_t& each : cases) {
    m_pOwner->m_iAlignment = each.m_iOwner;
    NPC_c* actor = Add(each.m_iActor, 10.0f);
    AIContext& context = Context();
    context.SenseFindTargets();
    EXPECT_EQ(context.m_iHostileCount, each.m_iHostileCount) << each.m_iOwner << " " << each.m_iActor;
    EXPECT_EQ(context.m_pEnemy, each.m_bEnemy ? actor : nullptr) << each.m_iOwner << " " << each.m_iActor;
    context.SenseReset();
    actor->m_bOnMinimap = 0;
  }
  // Two enemies as near as each other (on both sides of the owner): the earlier listed wins, and
  // a summoned undead fills its own fields.
  m_pOwner->m_iAlignment = GOOD;
  NPC_c* left = Add(EVIL, 5.0f);
  NPC_c* right = Add(EVIL, 11.0f);
  Rpg(right)->m_iClass = 5;
  right->m_iParentId = 3;
  AIContext& context = Context();
  context.SenseFindTargets();
  ASSERT_EQ(context.m_iActorCount, 2);
  EXPECT_EQ(context.m_pEnemy, context.m_apActors[0]);
  EXPECT_EQ(context.m_pEnemyUndead, right);
  EXPECT_EQ(context.m_pEnemySummon, right);
  EXPECT_EQ(context.m_pFriendlySummon, nullptr);
  (void)left;
}

TEST_F(SenseCacheTest, HealAnswersAreKeptPerThresholdAndItemsPerRange) {
  NPC_c* wounded = Add(GOOD, 9.0f);
  NPC_c* scratched = Add(GOOD, 10.0f);
  for (NPC_c* member : {wounded, scratched}) Rpg(member)->m_bParty = true;
  Rpg(wounded)->m_fHealth = 20.0f;
  Rpg(scratched)->m_fHealth = 40.0f;
  AIContext& context = Context();
  context.SenseFindPartyMemberForHeal(50.0f);
  EXPECT_EQ(context.m_pPartyMemberForHeal, wounded);
  // The same threshold reads the stored answer; another computes again.
  Rpg(scratched)->m_fHealth = 10.0f;
  context.SenseFindPartyMemberForHeal(50.0f);
  EXPECT_EQ(context.m_pPartyMemberForHeal, wounded);
  context.SenseFindPartyMemberForHeal(30.0f);
  EXPECT_EQ(context.m_pPartyMemberForHeal, scratched);
  EXPECT_EQ(context.m_fHealThreshold, 30.0f);
  context.SenseFindWeakestPartyMember();
  EXPECT_EQ(context.m_pWeakestPartyMember, scratched);

  // Items: free ones, nearest first; the list of range 10 serves range 5 without a new scan.
  Item_c* far = AddItem(15.0f);
  AddItem(8.5f, 3);  // held by a character
  context.SenseFindItemInRange(10.0f);
  EXPECT_EQ(context.m_iItemCount, 1);
  EXPECT_EQ(context.m_pNearestItem, far);
  Item_c* near = AddItem(9.0f);
  context.SenseFindItemInRange(5.0f);
  EXPECT_EQ(context.m_iItemCount, 1);  // gathered once
  EXPECT_EQ(context.m_pNearestItem, nullptr);
  context.SenseGatherItems(12.0f);  // a larger range scans again
  EXPECT_EQ(context.m_iItemCount, 2);
  EXPECT_EQ(context.m_apItems[0], near);
  EXPECT_EQ(context.SenseItemCloser(near, far), 1);
  EXPECT_EQ(context.SenseItemCloser(far, near), -1);
  EXPECT_EQ(context.SenseItemCloser(far, far), 0);
}

TEST_F(SenseCacheTest, TheFirstNonNullTargetStaysUntilItsFlagIsCleared) {
  NPC_c* first = Add(GOOD, 9.0f);
  NPC_c* second = Add(GOOD, 10.0f);
  AIContext& context = Context();
  context.SenseSetTarget(nullptr);
  context.SenseSetTarget(first);
  context.SenseSetTarget(second);
  EXPECT_EQ(context.m_pCustom, first);
  context.m_Computed2 &= uint8_t(~SENSE2_CUSTOM);
  context.SenseSetTarget(second);
  EXPECT_EQ(context.m_pCustom, second);
  const uint32_t held = first->GetRefCount();
  context.SenseReset();
  EXPECT_EQ(context.m_pCustom, nullptr);
  EXPECT_EQ(first->GetRefCount(), held);
}

TEST_F(SenseCacheTest, ACryReachesTheBrainOfEveryActorInRange) {
  auto log = std::make_shared<test::BrainLog_t>();
  test::TestBrain_c prototype("ear", 9700, log, true, false);
  CharacterBrain_i* const set[] = {&prototype};
  NPC_c* near = Add(GOOD, 10.0f);
  NPC_c* far = Add(GOOD, 40.0f);
  for (NPC_c* character : {m_pOwner, near, far}) {
    character->SetBrains(set, 1, false, false);
    character->ActivateTopBrain();
  }
  log->m_Lines.clear();
  m_pOwner->AlertCry(near);
  // The crier senses at once, the one in range hears, and the crier's behaviour is told.
  EXPECT_EQ(log->m_Lines,
            (std::vector<std::string>{"sense ear", "notice " + std::to_string(BRAIN_EVENT_ALERT_CRY) + " ear",
                                      "behaviour " + std::to_string(BEHAVIOR_EVENT_ALERT_CRY) + " ear"}));
  EXPECT_EQ(m_pOwner->m_iCries, 1);
}

TEST_F(SenseCacheTest, ALeverUseAndAContainerBreakReachTheBrainOfEveryActorInRange) {
  auto log = std::make_shared<test::BrainLog_t>();
  test::TestBrain_c prototype("eye", 9701, log, true, false);
  CharacterBrain_i* const set[] = {&prototype};
  NPC_c* near = Add(GOOD, 10.0f);
  NPC_c* far = Add(GOOD, 40.0f);
  for (NPC_c* character : {m_pOwner, near, far}) {
    character->SetBrains(set, 1, false, false);
    character->ActivateTopBrain();
  }
  struct Case_t {
    const char* m_pszWhat;
    CharacterBrainEvent_t m_eEvent;
  };
  for (const Case_t& c : {Case_t{"lever", BRAIN_EVENT_LEVER_USED}, Case_t{"container", BRAIN_EVENT_CONTAINER_DESTROYED}}) {
    SCOPED_TRACE(c.m_pszWhat);
    log->m_Lines.clear();
    if (c.m_eEvent == BRAIN_EVENT_LEVER_USED)
      m_pOwner->OnLeverUsed(far);
    else
      m_pOwner->OnContainerBroken(far);
    // The user senses at once and the one in range hears; the user's own brain is not told.
    EXPECT_EQ(log->m_Lines, (std::vector<std::string>{"sense eye", "notice " + std::to_string(c.m_eEvent) + " eye"}));
  }
  EXPECT_EQ(m_pOwner->m_iContainersBroken, 1);
}

TEST(SenseCacheReleaseTest, TwoCharactersCachingEachOtherBothGo) {
  // No world: each stores the other as its target (a reference each way), then both are released
  // by their owners; the release's sense reset breaks the cycle and both are deleted (the leak
  // check of the test program would report them otherwise).
  NPC_c* a = new NPC_c(1, "a");
  NPC_c* b = new NPC_c(2, "b");
  a->m_AIContext.SenseSetTarget(b);
  b->m_AIContext.SenseSetTarget(a);
  EXPECT_EQ(a->GetRefCount(), 2u);
  a->ReleaseBrainsAndSenses();
  b->ReleaseBrainsAndSenses();
  EXPECT_EQ(a->GetRefCount(), 1u);
  a->Release();
  b->Release();
}
}  // namespace
