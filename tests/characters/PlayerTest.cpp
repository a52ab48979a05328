// PlayerTest.cpp -- a party member's frame: who drives it (its orders or a brain's behaviour), the
// pause for a hostile character seen once, the automatic pauses of damage, death, kills, mana and
// ammunition, the level notices, the equipment parts with the hidden helmet, its script events,
// and its leaving play and coming back.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "characters/AIScheduler.h"
#include "characters/CharacterClasses.h"
#include "characters/CharacterDebugText.h"
#include "characters/CharacterLinks.h"
#include "characters/Party.h"
#include "characters/Player.h"
#include "characters/PlayerCerebellum.h"
#include "characters/MoveController.h"
#include "characters/ObjectIdTables.h"
#include "characters/PlayerOrders.h"
#include "characters/PlayerSeenEnemies.h"
#include "core/FileSystem.h"
#include "core/LuaFuncArgs.h"
#include "core/ModuleQrnConfig.h"
#include "net/ProfileLinks.h"
#include "rpg/hxCharacterInfo.h"
#include "rpg/rpgVocabulary.h"
#include "scene/MeshParts.h"
#include "scene/SceneMeshObject.h"
#include "tests/HXWorld/WorldTestSupport.h"
#include "tests/TestSupport.h"
#include "tests/ai/TestBrain.h"

namespace {
// Alignments as the fixture's enemy rule reads them: GOOD and EVIL are hostile to each other in
// both directions, NEUTRAL to nobody.
enum : int32_t { GOOD = 0, EVIL = 1, NEUTRAL = 2 };

// What the test's machine was asked.
struct MachineLog_t {
  // The counters are shared by the machines of all members in a test, so a test either zeroes one
  // or reads it just before the step it checks and compares the difference.
  int32_t m_iRuns = 0;
  int32_t m_iUpdates = 0;
  int32_t m_iAttackHits = 0;
  int32_t m_iActionOvers = 0;
  int32_t m_iDeleted = 0;
  int32_t m_iPartyMarks = 0;
};
// A global, since the machines are made inside a plain function pointer and a test never holds
// one. It also outlives them, which lets the destructor be counted.
MachineLog_t g_Machine;

class TestCerebellum_c : public PlayerCerebellum_i {
 public:
  ~TestCerebellum_c() override { ++g_Machine.m_iDeleted; }
  void Run() override { ++g_Machine.m_iRuns; }
  void Update(double) override { ++g_Machine.m_iUpdates; }
  int32_t GetStateKind() const override { return PLAYER_STATE_IDLE; }
  String_T<256> GetStateName() const override { return String_T<256>("idle"); }
  void OnAttackHit() override { ++g_Machine.m_iAttackHits; }
  void OnActionAnimationOver() override { ++g_Machine.m_iActionOvers; }
  void RestorePartyMark() override { ++g_Machine.m_iPartyMarks; }
};

// Filled by the hooks that SetUp installs and emptied there. The hooks are lambdas without
// captures, as function pointers demand, so they can reach only globals like these.
std::vector<int32_t> g_Pauses;
std::vector<std::string> g_Events;

// A character whose bounds follow it, so the world files it where it stands, with rules data of
// full health.
template <typename Base_t>
class Placed_T : public Base_t {
 public:
  // Health is 100 of 100 and mana 50 of 50, so a test can work out fractions by eye: 40 health is
  // 0.4 and 10 mana is 0.2.
  Placed_T(uint32_t id, const char* name) : Base_t(id, name) {
    // Points into this same object, so the sphere lives exactly as long as the character;
    // OnTransformChanged changes it in place and the pointer stays good.
    this->m_pSphere = &m_Sphere;
    this->m_bOnMinimap = 1;  // the senses skip characters off the map
    auto* rpg = static_cast<rpgCharacterInfo_c*>(hxCharacterInfoCreate());
    rpg->m_afCharacteristics[RPG_MAX_HP] = 100.0f;
    rpg->m_fHealth = 100.0f;
    rpg->m_afCharacteristics[RPG_MAX_MP] = 50.0f;
    rpg->m_fMana = 50.0f;
    this->m_pRpgData = rpg;
  }
  // Without this the sphere would stay at the origin, where it is initialised, whatever position
  // PlaceAt gives the character.
  void OnTransformChanged() override { m_Sphere = BoundingSphere_t(this->GetScenePosition(), 0.5f); }
  // The cast rests on the constructor having stored an rpgCharacterInfo_c here; a test that puts
  // other rules data in its place must not call this.
  rpgCharacterInfo_c* Rpg() { return static_cast<rpgCharacterInfo_c*>(this->m_pRpgData); }
  BoundingSphere_t m_Sphere{D3DXVECTOR4(0.0f, 0.0f, 0.0f, 1.0f), 0.5f};
};
using TestPlayer_c = Placed_T<Player_c>;
using TestNpc_c = Placed_T<NPC_c>;

// Gives a test a small world, recording hooks and helpers that add characters. The links, settings
// and profile hooks are global, so they are copied first and put back last; a test may change them
// freely in between. Other globals, such as the mesh part tables or the portrait hooks, are the
// test's own to restore.
class PlayerTest : public worldtest::WorldTest {
 protected:
  void SetUp() override {
    m_SavedLinks = g_CharacterLinks;
    m_SavedSettings = g_EngineSettings;
    m_SavedProfile = g_ProfileLinks;
    g_Machine = {};
    g_Pauses.clear();
    g_Events.clear();
    PlayerSeenEnemiesClear();
    // Installed before a test makes its first member. The new machine passes to that member, which
    // deletes it, as the test of the machine's end checks.
    g_CharacterLinks.m_pfnCreatePlayerCerebellum = [](Player_c*) -> PlayerCerebellum_i* {
      return new TestCerebellum_c;
    };
    g_CharacterLinks.m_pfnGameAutoPause = [](int32_t reason, NPC_c*) { g_Pauses.push_back(reason); };
    g_CharacterLinks.m_pfnRpgIsEnemy = [](int32_t a, int32_t b) {
      return (a == GOOD && b == EVIL) || (a == EVIL && b == GOOD);
    };
    g_CharacterLinks.m_pfnClientRaiseEvent = [](const char* name, const LuaFuncArgs_c*) {
      g_Events.push_back(name);
    };
    // Off by default, so the frames of other tests raise no script events; the events test
    // switches it on halfway.
    g_ProfileLinks.m_pfnScriptEvents = [] { return false; };
    // At 16 units a tile this is 64 x 64 units, so the places used here, x from 8 to 30 with z at
    // 8, lie inside it.
    m_pWorld = new TesselWorld_c(4, 4);
    SetCurrentTesselWorld(m_pWorld, false);
    m_pActors = new SceneObjectClass_Mesh_c("actor", 24, &g_SceneObjectClasses);
  }
  // The order matters: the party lets go of its members and the senses are reset while the
  // characters still exist, then the world goes, then the characters, and last the class they were
  // given.
  void TearDown() override {
    // The frames queued the characters for the AI's steps.
    AISchedulerClear();
    while (PartyCount()) PartyRemove(PartyMember(0));
    // A loop of its own, so that the senses of all the characters are reset before the first one
    // is released.
    for (NPC_c* character : m_Characters) character->m_AIContext.SenseReset();
    SetCurrentTesselWorld(nullptr, false);
    m_pWorld->Release();
    // Gives back the reference that came from new in Add. A test that releases a character itself
    // has to take it out of this list first.
    for (NPC_c* character : m_Characters) character->Release();
    delete m_pActors;
    PlayerSeenEnemiesClear();
    g_CharacterLinks = m_SavedLinks;
    g_EngineSettings = m_SavedSettings;
    g_ProfileLinks = m_SavedProfile;
    WorldTest::TearDown();
  }
  // Ids follow the count, so the first character of a test is 1 and the second 2. It is given its
  // class and its place before it enters the world. The list keeps the reference, so the pointer
  // handed out is borrowed until TearDown.
  template <typename Character_t>
  Character_t* Add(int32_t alignment, float x) {
    auto* character = new Character_t(uint32_t(m_Characters.size() + 1), "c");
    character->m_iAlignment = alignment;
    EXPECT_TRUE(character->SetClass(m_pActors));
    character->PlaceAt(D3DXVECTOR4(x, 0.0f, 8.0f, 1.0f));
    EXPECT_TRUE(character->EnterWorld());
    m_Characters.push_back(character);
    return character;
  }
  // A member of the party, selected and active.
  TestPlayer_c* Member(float x = 8.0f) {
    TestPlayer_c* player = Add<TestPlayer_c>(GOOD, x);
    PartyAdd(player);
    PartySelect(player, false);
    PartySetActive(player);
    return player;
  }

  CharacterLinks_t m_SavedLinks = {};
  EngineSettings_t m_SavedSettings = {};
  ProfileLinks_t m_SavedProfile = {};
  TesselWorld_c* m_pWorld = nullptr;
  SceneObjectClass_c* m_pActors = nullptr;
  std::vector<NPC_c*> m_Characters;
};

// The machine is updated for a living party member simulated here whose brain is absent, idle or
// running exactly UserCommand. The rows start from a case that passes and change one condition at
// a time, so a failing row names the condition that broke.
TEST_F(PlayerTest, TheOrdersDriveAMemberUnlessItsBrainRunsABehaviourOtherThanUserCommand) {
  struct Case_t {
    const char* name;
    const char* behavior;  // null: no brain at all; "": a brain running no behaviour
    bool member;
    bool alive;
    bool managedElsewhere;
    int32_t updates;
  };
  const Case_t cases[] = {
      {"no brain", nullptr, true, true, false, 1},
      {"a brain running nothing", "", true, true, false, 1},
      {"a brain running UserCommand", "UserCommand", true, true, false, 1},
      {"a brain running its own behaviour", "Patrol", true, true, false, 0},
      {"a case of the name that differs", "usercommand", true, true, false, 0},
      {"not in the party", nullptr, false, true, false, 0},
      {"dead", nullptr, true, false, false, 0},
      {"simulated by another client", nullptr, true, true, true, 0},
  };
  auto log = std::make_shared<test::BrainLog_t>();
  for (const Case_t& c : cases) {
    SCOPED_TRACE(c.name);
    TestPlayer_c* player = c.member ? Member() : Add<TestPlayer_c>(GOOD, 8.0f);
    // Declared inside the loop so that it lasts until the end of the pass, after ClearBrains has
    // made the player let go of its brains.
    std::unique_ptr<test::TestBrain_c> prototype;
    if (c.behavior) {
      prototype = std::make_unique<test::TestBrain_c>("base", 9100, log);
      prototype->m_sBehavior = c.behavior;
      // The set is a local array of one, passed with its count; the brain in it still belongs to
      // the prototype pointer.
      CharacterBrain_i* set[] = {prototype.get()};
      player->SetBrains(set, 1, true, false);
      player->ActivateTopBrain();
    }
    if (!c.alive) player->Rpg()->m_fHealth = 0.0f;
    player->m_bNetworkManaged = c.managedElsewhere ? 1 : 0;
    // Zeroed right before the frame, so nothing from the set-up above can be taken for an update.
    g_Machine.m_iUpdates = 0;
    player->Update(0.02);
    EXPECT_EQ(g_Machine.m_iUpdates, c.updates);
    // The party outlives the pass, so without this the members of earlier rows would still be in
    // it for the later ones.
    if (c.member) PartyRemove(player);
    player->ClearBrains();
  }
}

TEST_F(PlayerTest, AHostileCharacterPausesTheGameOnceUntilTheActivityIsCleared) {
  g_EngineSettings.m_bClPauseSeetarget = 1;
  TestPlayer_c* player = Member();
  Add<TestNpc_c>(NEUTRAL, 9.0f);                   // not hostile
  TestNpc_c* corpse = Add<TestNpc_c>(EVIL, 9.5f);  // hostile but dead
  corpse->Rpg()->m_fHealth = 0.0f;
  TestNpc_c* wolf = Add<TestNpc_c>(EVIL, 10.0f);
  // Two frames with the wolf 2 units away: the first remembers its id and pauses, the second finds
  // the id and stays quiet.
  player->Update(0.02);
  player->Update(0.02);
  // The whole list is compared, so a pause for the neutral character or the corpse would fail here
  // too.
  EXPECT_EQ(g_Pauses, std::vector<int32_t>{PLAYER_PAUSE_HOSTILE_SEEN});
  EXPECT_TRUE(PlayerSeenEnemyHas(static_cast<uint32_t>(NPC_c::IdOf(wolf))));
  // Those two must not be remembered either; a corpse in the set would raise the count to 2.
  EXPECT_EQ(PlayerSeenEnemyCount(), 1);

  player->ClearActivity();
  EXPECT_EQ(PlayerSeenEnemyCount(), 0);
  player->Update(0.02);
  EXPECT_EQ(g_Pauses.size(), 2u) << "seen anew after the activity was cleared";

  g_EngineSettings.m_bClPauseSeetarget = 0;
  // Emptied first, so the wolf counts as new again and only the switch can keep the pause away.
  PlayerSeenEnemiesClear();
  player->Update(0.02);
  EXPECT_EQ(g_Pauses.size(), 2u) << "the switch is off";
}

// The set is global and works without a world, so no fixture is needed; the test empties it at
// both ends to neither inherit ids nor leave any behind.
TEST(PlayerSeenEnemiesTest, AFullSetTakesNoMoreIdsAndSoPausesForNoNewEnemy) {
  PlayerSeenEnemiesClear();
  int32_t taken = 0;
  // Stops at the first id that is refused, so taken is the number of ids accepted in a row, 4096
  // at most.
  for (uint32_t id = 1; id <= 4096 && PlayerSeenEnemyAdd(id); ++id) ++taken;
  // The bound comes to 1365. Where the first refusal falls depends on how the ids spread over the
  // table, so a range is checked and not an exact count.
  EXPECT_GE(taken, 2730 / 2) << "the probes reach a good part of the table";
  EXPECT_LE(taken, 4096);
  // Id 1 was the first one taken, so it is in the set. The same call succeeds after the clear,
  // which shows that the clear really forgets it.
  EXPECT_FALSE(PlayerSeenEnemyAdd(1)) << "a seen id";
  PlayerSeenEnemiesClear();
  EXPECT_TRUE(PlayerSeenEnemyAdd(1));
  PlayerSeenEnemiesClear();
}

// Each row is played twice on fresh members, with its switch off and then on. Off must give no
// pause at all, on exactly the listed ones in order.
TEST_F(PlayerTest, DamageHealthManaAmmunitionDeathAndKillsPauseByTheirSwitches) {
  struct Case_t {
    const char* name;
    // A pointer to a member of the settings, so a row can name its own switch. Null marks the row
    // that no switch governs and that has to pause in both passes.
    uint8_t EngineSettings_t::*setting;
    std::vector<int32_t> pauses;
    // A plain function pointer, which the lambdas in the table convert to because they capture
    // nothing.
    void (*act)(TestPlayer_c* player, NPC_c* other);
  };
  const Case_t cases[] = {
      {"a member damaged",
       &EngineSettings_t::m_bClPausePersdamaged,
       {PLAYER_PAUSE_MEMBER_DAMAGED},
       [](TestPlayer_c* p, NPC_c*) {
         // Health is set by hand and the damage is empty, so the pause does not depend on working
         // out an amount of damage.
         p->Rpg()->m_fHealth = 90.0f;
         p->TakeDamage(CharacterDamage_t{}, nullptr);
       }},
      {"low health once, then damaged",
       &EngineSettings_t::m_bClPauseNeedhelphp,
       {PLAYER_PAUSE_LOW_HEALTH},
       [](TestPlayer_c* p, NPC_c*) {
         // With the threshold at 0.5, 40 of 100 is 0.4 and gives the notice; 30 of 100 is lower
         // still but the notice is already out.
         p->Rpg()->m_fHealth = 40.0f;
         p->TakeDamage(CharacterDamage_t{}, nullptr);
         p->Rpg()->m_fHealth = 30.0f;
         p->TakeDamage(CharacterDamage_t{}, nullptr);  // given already: no second pause
       }},
      {"low health again after healing",
       &EngineSettings_t::m_bClPauseNeedhelphp,
       {PLAYER_PAUSE_LOW_HEALTH, PLAYER_PAUSE_LOW_HEALTH},
       [](TestPlayer_c* p, NPC_c*) {
         p->Rpg()->m_fHealth = 40.0f;
         p->TakeDamage(CharacterDamage_t{}, nullptr);
         // 80 of 100 is above the threshold of 0.5, so the damage taken at this health arms the
         // notice again and the next drop to 40 pauses a second time.
         p->Rpg()->m_fHealth = 80.0f;
         p->TakeDamage(CharacterDamage_t{}, nullptr);
         p->Rpg()->m_fHealth = 40.0f;
         p->TakeDamage(CharacterDamage_t{}, nullptr);
       }},
      {"marked damage pauses whatever the switches",
       nullptr,
       {PLAYER_PAUSE_MARKED_DAMAGE},
       [](TestPlayer_c* p, NPC_c*) {
         CharacterDamage_t marked = {};
         // The mark on a single one of the damage's parts is enough; the others stay zero.
         marked.m_aParts[3].m_uFlags = 2;
         p->TakeDamage(marked, nullptr);
       }},
      {"low mana once",
       &EngineSettings_t::m_bClPauseNeedhelpmp,
       {PLAYER_PAUSE_LOW_MANA},
       [](TestPlayer_c* p, NPC_c*) {
         // 10 of 50 is 0.2, below the threshold of 0.3. Mana stays low through both paid casts,
         // yet one notice is all that is given.
         p->Rpg()->m_fMana = 10.0f;
         p->OnManaSpent(0.0f);  // a free cast never pauses
         p->OnManaSpent(5.0f);
         p->OnManaSpent(5.0f);
       }},
      {"no mana to speak of",
       &EngineSettings_t::m_bClPauseNeedhelpmp,
       {},
       [](TestPlayer_c* p, NPC_c*) {
         // With a maximum of 0 there is no fraction to compare, and a character without mana must
         // not be reported as running low.
         p->Rpg()->m_afCharacteristics[RPG_MAX_MP] = 0.0f;
         p->Rpg()->m_fMana = 0.0f;
         p->OnManaSpent(5.0f);
       }},
      {"out of ammunition once",
       &EngineSettings_t::m_bClPauseOutofammo,
       {PLAYER_PAUSE_OUT_OF_AMMO},
       [](TestPlayer_c* p, NPC_c*) {
         p->OnOutOfAmmo();
         p->OnOutOfAmmo();
       }},
      {"a kill",
       &EngineSettings_t::m_bClPauseTargetdone,
       {PLAYER_PAUSE_TARGET_KILLED},
       [](TestPlayer_c* p, NPC_c* other) { p->OnKilledCharacter(other); }},
      {"a member died",
       &EngineSettings_t::m_bClPausePersdie,
       {PLAYER_PAUSE_MEMBER_DIED},
       [](TestPlayer_c* p, NPC_c*) {
         p->Rpg()->m_fHealth = 0.0f;
         p->Die(nullptr);
       }},
  };
  for (const Case_t& c : cases) {
    SCOPED_TRACE(c.name);
    for (bool on : {false, true}) {
      // All six switches are cleared in every pass, so one left on by the row before cannot add
      // its pause to this one.
      g_EngineSettings.m_bClPausePersdamaged = g_EngineSettings.m_bClPauseNeedhelphp = 0;
      g_EngineSettings.m_bClPauseNeedhelpmp = g_EngineSettings.m_bClPauseOutofammo = 0;
      g_EngineSettings.m_bClPauseTargetdone = g_EngineSettings.m_bClPausePersdie = 0;
      g_EngineSettings.m_fClPauseHelphpThreshold = 0.5f;
      g_EngineSettings.m_fClPauseHelpmpThreshold = 0.3f;
      if (c.setting && on) g_EngineSettings.*c.setting = 1;
      // A new member each pass, because the notices given once are remembered and would silence
      // the next pass. The old one stays in the world until TearDown but is out of the party.
      TestPlayer_c* player = Member();
      NPC_c* other = Add<TestNpc_c>(EVIL, 30.0f);
      // After the set-up, so only what the act itself causes is compared.
      g_Pauses.clear();
      c.act(player, other);
      // The condition groups as (on or no switch): the row without a switch expects its pause even
      // in the pass where the switch is off.
      EXPECT_EQ(g_Pauses, on || !c.setting ? c.pauses : std::vector<int32_t>{}) << "switch " << on;
      PartyRemove(player);
    }
  }
}

TEST_F(PlayerTest, ADeadMemberCountsDownAndHandsTheActivityToTheNextLivingMember) {
  TestPlayer_c* first = Member();
  TestPlayer_c* second = Add<TestPlayer_c>(GOOD, 9.0f);
  PartyAdd(second);
  first->m_Order.m_vPosition = D3DXVECTOR4(1.0f, 0.0f, 1.0f, 1.0f);
  second->m_Order.m_pCharacter = first;
  // An order owns a reference to its character. The pointer was stored by hand above, so its
  // reference is added by hand too; forgetting the target gives it back.
  first->AddRef();
  const int32_t runs = g_Machine.m_iRuns;
  first->Rpg()->m_fHealth = 0.0f;
  first->Die(nullptr);
  EXPECT_FLOAT_EQ(first->m_fDeathCountdown, kPlayerDeathCountdown);
  EXPECT_TRUE(second->m_uPartyFlags & NPC_PARTY_ACTIVE);
  EXPECT_TRUE(second->m_uPartyFlags & NPC_PARTY_SELECTED);
  EXPECT_FALSE(first->m_uPartyFlags & (NPC_PARTY_ACTIVE | NPC_PARTY_SELECTED));
  EXPECT_FALSE(first->m_Order.HasPosition());
  EXPECT_EQ(second->m_Order.m_pCharacter, nullptr) << "the others forget it as their target";
  // The machines share one counter, so this asks for at least two further runs without saying
  // which member's machine made them.
  EXPECT_GE(g_Machine.m_iRuns, runs + 2);
  first->Update(15.0);
  EXPECT_FLOAT_EQ(first->m_fDeathCountdown, kPlayerDeathCountdown - 15.0f);
  // The countdown has less than 30 left after the first 15, or exactly that, and must stop at zero
  // instead of going below it.
  first->Update(30.0);
  EXPECT_EQ(first->m_fDeathCountdown, 0.0f);
}

TEST_F(PlayerTest, ALevelSetsTheNoticesAndTheStatPointsOnlyWhileNoPerkPointWaits) {
  // With 0 perk points the notice for stat points is set; with 2 waiting it is held back. The
  // other two notices and the level count come either way.
  for (int32_t perks : {0, 2}) {
    TestPlayer_c* player = Member();
    player->Rpg()->m_SpellBook.m_aiPoints[2] = perks;
    player->OnLevelUp();
    EXPECT_EQ(player->m_bNewItems, 1);
    EXPECT_EQ(player->m_bLevelUpNotice, 1);
    EXPECT_EQ(player->m_bNewStatPoints, perks == 0 ? 1 : 0) << perks << " perk points";
    EXPECT_EQ(player->m_iLevelUps, 1);
    PartyRemove(player);
  }
}

TEST_F(PlayerTest, TheMachineHearsOfHitsAndEndedActionsAndDiesWithItsMember) {
  TestPlayer_c* player = Add<TestPlayer_c>(GOOD, 8.0f);
  player->OnAttackHit();
  player->OnActionAnimationOver();
  EXPECT_EQ(g_Machine.m_iAttackHits, 1);
  EXPECT_EQ(g_Machine.m_iActionOvers, 1);
  // From here on new members get no machine, while the one made above keeps its own.
  g_CharacterLinks.m_pfnCreatePlayerCerebellum = nullptr;
  // Never placed in the world or the fixture's list, so the single Release below ends it.
  Player_c* without = new Player_c(90, "alone");
  without->OnAttackHit();  // no machine: nothing to tell
  without->RunCerebellum();
  without->Release();
  // The member without a machine had none to delete, and the first member is still alive.
  EXPECT_EQ(g_Machine.m_iDeleted, 0);
  // The test releases this member itself, so TearDown must not find it and release it again.
  m_Characters.erase(std::find(m_Characters.begin(), m_Characters.end(), player));
  player->m_AIContext.SenseReset();
  // The world has to let go before the release; if anything still held the member, its machine
  // would not be deleted and the last check would fail.
  m_pWorld->RemoveObject(player);
  player->Release();
  EXPECT_EQ(g_Machine.m_iDeleted, 1);
}

TEST_F(PlayerTest, TheOrderListRunsItsEntriesAndClearingDropsEveryReference) {
  TestPlayer_c* player = Member();
  TestNpc_c* target = Add<TestNpc_c>(EVIL, 12.0f);
  // Taken before the list gets the character, so the count after ClearOrders must match it
  // exactly: three references added, three given back.
  const uint32_t refs = target->GetRefCount();
  for (int32_t i = 0; i < 3; ++i) {
    // One reference for each entry, as the list owns them separately even when they name the same
    // character.
    target->AddRef();
    player->m_aOrderList[i].m_pCharacter = target;
  }
  player->m_iOrderCount = 3;
  player->m_iOrderIndex = 1;
  EXPECT_EQ(&player->CurrentOrder(), &player->m_Order) << "the list runs only in its mode 2";
  player->m_iOrderListMode = PLAYER_ORDERS_RUNNING;
  EXPECT_EQ(&player->CurrentOrder(), &player->m_aOrderList[1]);
  // Three orders have the indices 0 to 2, so 3 is the first one outside and the single order
  // answers, although the list is still marked as running.
  player->m_iOrderIndex = 3;
  EXPECT_EQ(&player->CurrentOrder(), &player->m_Order) << "an index past the count";
  player->ClearOrders();
  EXPECT_EQ(target->GetRefCount(), refs);
  EXPECT_EQ(player->m_iOrderCount, 0);
  EXPECT_EQ(player->m_iOrderListMode, PLAYER_ORDERS_NONE);
}

TEST_F(PlayerTest, TheScriptEventsTellChangesOfViewAndSelectionWhileTheProfileAsks) {
  TestPlayer_c* player = Member();
  player->Update(0.02);
  EXPECT_TRUE(g_Events.empty()) << "the profile's switch is off";
  // The frame with the switch off must not have used up the changes: both are still reported in
  // the first frame after it is on.
  g_ProfileLinks.m_pfnScriptEvents = [] { return true; };
  player->Update(0.02);
  EXPECT_EQ(g_Events, (std::vector<std::string>{"player_frustum", "player_select"}));
  player->Update(0.02);
  EXPECT_EQ(g_Events.size(), 2u) << "nothing changed";
  PartyDeselect(player, false);
  // The deselection and this flag fall in the same frame, which brings one more event of each
  // kind, the view's again before the selection's. The list keeps the earlier two, hence four.
  player->m_uFlags |= SCENE_OBJECT_NOTIFY_NOW;
  player->Update(0.02);
  EXPECT_EQ(g_Events,
            (std::vector<std::string>{"player_frustum", "player_select", "player_frustum", "player_select"}));
}

TEST_F(PlayerTest, EquipmentPartsTakeKnownVariantsAndTheHelmetHidesWhenAsked) {
  TestPlayer_c* player = Member();
  // Three variants make 0, 1 and 2 the known ones for every part.
  for (int32_t& count : player->m_aiPartVariantCounts) count = 3;
  struct Case_t {
    const char* name;
    int32_t part;
    int32_t variant;
    int32_t item;
    bool result;
    int32_t shown;    // the part's variant after the call
    int32_t pending;  // the item waiting at the part, -1 for none
  };
  // The rows share one player, so the second and third rely on the first: part 2 was set to 2, and
  // the unknown variants 3 and -1 must leave it so. The call still returns true for them; false is
  // kept for a part that does not exist.
  const Case_t cases[] = {
      {"a known variant", 2, 2, -1, true, 2, -1},
      {"past the count", 2, 3, -1, true, 2, -1},
      {"a negative variant", 2, -1, -1, true, 2, -1},
      {"the last part", kCharacterParts - 1, 1, -1, true, 1, -1},
      {"an item the client does not hold yet waits", 4, 1, 77, true, 1, 77},
  };
  for (const Case_t& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(player->SetEquipPartVariant(c.part, c.variant, c.item), c.result);
    EXPECT_EQ(player->m_aiPartVariants[c.part], c.shown);
    // A waiting entry holds the part, the variant and the item id, in this order; -1 as the item
    // means that nothing waits.
    EXPECT_EQ(player->m_aaiPendingVariations[c.part][2], c.pending);
  }
  // The two nearest wrong parts, one below the first and one past the last; both are refused
  // instead of reaching outside the arrays.
  for (int32_t part : {-1, kCharacterParts})
    EXPECT_FALSE(player->SetEquipPartVariant(part, 0, -1)) << "part " << part;
  EXPECT_EQ(player->m_aaiPendingVariations[kPlayerPendingAttach - 1][0], -1) << "nothing waits there";
}

TEST_F(PlayerTest, WithTheHelmetHiddenTheHeadShowsItsFirstVariant) {
  // The equipment parts follow "lhand" in the part table: "head" is the second of them here.
  const std::string folder = test::ScratchDir() + "/player-parts";
  ASSERT_TRUE(test::WriteFile(folder + "/meshparts.rpg", "@head,colparts\nlhand,outdoor\nhead,outdoor\n"));
  ASSERT_TRUE(FileRegister((folder + "/meshparts.rpg").c_str()));
  MeshPartTableLoad();
  // Parts are counted from lhand, so this makes part 0 the left hand and part 1 the head in the
  // calls below.
  ASSERT_EQ(MeshPartFindIndex("head"), MeshPartFindIndex("lhand") + 1);
  TestPlayer_c* player = Member();
  for (int32_t& count : player->m_aiPartVariantCounts) count = 3;
  player->SetEquipPartVariant(1, 2, -1);
  EXPECT_EQ(player->m_aiPartVariants[1], 2);
  g_EngineSettings.m_bClHideHelmet = 1;
  // The same request as before the switch: now the head shows variant 0, yet the 2 that was asked
  // for is remembered, and the refresh further down brings it back.
  player->SetEquipPartVariant(1, 2, -1);
  EXPECT_EQ(player->m_aiPartVariants[1], 0);
  player->SetEquipPartVariant(0, 2, -1);
  EXPECT_EQ(player->m_aiPartVariants[0], 2) << "only the head";
  // A change of the switch refreshes the parts: the helmet the equipment asked for comes back.
  g_EngineSettings.m_bClHideHelmet = 0;
  player->RefreshEquipmentParts();
  EXPECT_EQ(player->m_aiPartVariants[1], 2);
  EXPECT_EQ(player->m_aiPartVariants[0], 2);
  g_EngineSettings.m_bClHideHelmet = 1;
  // The refresh works in both directions: it hides a helmet already shown without a new call for
  // the part.
  player->RefreshEquipmentParts();
  EXPECT_EQ(player->m_aiPartVariants[1], 0);
  g_EngineSettings.m_bClHideHelmet = 0;
  // The fixture restores the settings but not the part table or the registered file, so both are
  // dropped here before another test can meet them.
  MeshPartTablesFree();
  FileForgetFolder((folder + "/").c_str());
}

// A refresh gives four parts the worn item of their bits (the gloves the left hand, the armour the
// body, the boots the feet, the helm the head; the first worn entry), which wears the part once the
// client holds it and it is not being deleted; an item not worn, or of other bits, wears nothing.
TEST_F(PlayerTest, ARefreshGivesTheHandsBodyFeetAndHeadTheirWornItems) {
  // The order of the rows decides the numbers used below: from lhand on, part 0 is the hand, 1 the
  // body, 2 the foot and 3 the head.
  const std::string folder = test::ScratchDir() + "/player-worn-parts";
  ASSERT_TRUE(test::WriteFile(folder + "/meshparts.rpg",
                              "@head,colparts\nlhand,outdoor\nbody,outdoor\nfoot,outdoor\nhead,outdoor\n"));
  ASSERT_TRUE(FileRegister((folder + "/meshparts.rpg").c_str()));
  MeshPartTableLoad();
  TestPlayer_c* player = Member();
  for (int32_t& count : player->m_aiPartVariantCounts) count = 3;
  // Static so that the lambda, which may not capture, can read it. It outlives the test and holds
  // bare pointers, so it is emptied at the end.
  static std::vector<std::pair<const SceneObject_c*, uint32_t>> s_bits;
  g_CharacterLinks.m_pfnItemEquipSlots = [](SceneObject_c* item) {
    for (const auto& [object, bits] : s_bits)
      if (object == item) return bits;
    return 0u;
  };
  struct Item_t {
    uint32_t m_uBits;
    int32_t m_iWorn;  // the inventory value: -1 not worn
    uint32_t m_uId;
  };
  // Two rows check the choice: the armour 61 is skipped for 62 because it is not worn, and the
  // helm 65 wins over 66 because it stands earlier in the inventory.
  const Item_t kit[] = {
      {0x200, 0, 60},   // a ring: no part
      {0x8, -1, 61},    // armour in the bag
      {0x8, 3, 62},     // the worn armour
      {0x40, 6, 63},    // gloves
      {0x10, 4, 64},    // boots
      {0x4, 2, 65},     // the helm
      {0x4, 2, 66},     // a second helm worn later in the list
  };
  int32_t slot = 0;
  for (const Item_t& item : kit) {
    auto* object = new worldtest::BoxObject_c(&m_BoxClass);
    // Deleted by its world: nothing wears it yet, so it waits.
    object->m_uFlags |= SCENE_OBJECT_REMOVED;
    s_bits.emplace_back(object, item.m_uBits);
    ASSERT_TRUE(ObjectIdRegister(OBJECT_IDS_ITEMS, item.m_uId, object));
    player->m_aInventory[slot].m_pItem = object;
    // The slot moves on only here, after both fields of the same entry are filled; its final value
    // is the number of entries to empty later.
    player->m_aInventory[slot++].m_iValue = item.m_iWorn;
  }
  // Asks the head for variant 1 with no item, so that the refresh has a variant other than 0 to
  // pass on to the waiting helm.
  player->SetEquipPartVariant(3, 1, -1);
  player->RefreshEquipmentParts();
  struct Part_t {
    int32_t m_iPart;
    int32_t m_iWaiting;  // the item waiting at the part, -1 none
  };
  // Each part expects the id of its item from the kit. Part 4 is beyond the four that take worn
  // items, so nothing waits there.
  for (const Part_t& part : {Part_t{0, 63}, Part_t{1, 62}, Part_t{2, 64}, Part_t{3, 65}, Part_t{4, -1}}) {
    SCOPED_TRACE("part " + std::to_string(part.m_iPart));
    EXPECT_EQ(player->m_aaiPendingVariations[part.m_iPart][2], part.m_iWaiting);
    if (part.m_iWaiting != -1) {
      EXPECT_EQ(player->m_aaiPendingVariations[part.m_iPart][0], part.m_iPart);
    }
  }
  EXPECT_EQ(player->m_aaiPendingVariations[3][1], 1) << "the head waits with the variant asked of it";
  EXPECT_EQ(player->m_aiPartVariants[3], 1);

  // Held and not deleted, the items wear their parts: nothing waits again.
  for (auto& [object, bits] : s_bits) const_cast<SceneObject_c*>(object)->m_uFlags &= ~SCENE_OBJECT_REMOVED;
  // The entries of the first refresh are wiped by hand, so an id found afterwards can only come
  // from the second one.
  for (auto& waiting : player->m_aaiPendingVariations) waiting[0] = waiting[1] = waiting[2] = -1;
  player->RefreshEquipmentParts();
  for (int32_t part = 0; part < 4; ++part) EXPECT_EQ(player->m_aaiPendingVariations[part][2], -1) << part;

  for (int32_t i = 0; i < slot; ++i) {
    SceneObject_c* object = player->m_aInventory[i].m_pItem;
    // The entry is emptied before the object is released, so the player is not left pointing at it
    // when TearDown comes.
    player->m_aInventory[i] = CharacterInventoryEntry_t{};
    object->Release();
  }
  for (const Item_t& item : kit) ObjectIdUnregister(OBJECT_IDS_ITEMS, item.m_uId);
  s_bits.clear();
  MeshPartTablesFree();
  FileForgetFolder((folder + "/").c_str());
}

TEST_F(PlayerTest, TheOrderListTakesTwentyOrdersAndEachContainerOnce) {
  TestPlayer_c* player = Member();
  TestNpc_c* target = Add<TestNpc_c>(EVIL, 12.0f);
  // What makes an object a container here is its class: the chest gets this one, the crate the
  // plain box class. It is a local, so the chest must be gone before the test returns.
  SceneSpotlitClass_c containers("hx_container", 26, &g_SceneObjectClasses);
  auto* chest = new worldtest::BoxObject_c(&containers);
  auto* crate = new worldtest::BoxObject_c(&m_BoxClass);
  const D3DXVECTOR4 point(3.0f, 0.0f, 4.0f, 1.0f);
  EXPECT_TRUE(AppendHoveredOrder(player, target, chest, point));
  // Refused for the chest alone, although the first order also had a character and this one has
  // none.
  EXPECT_FALSE(AppendHoveredOrder(player, nullptr, chest, point)) << "a container the list holds";
  EXPECT_TRUE(AppendHoveredOrder(player, nullptr, crate, point));
  EXPECT_TRUE(AppendHoveredOrder(player, nullptr, crate, point)) << "only containers are taken once";
  // The two crates and the chest make three entries; the loop fills the rest. It asserts, because
  // a refused order would leave the count unchanged and the loop would never end.
  while (player->m_iOrderCount < kPlayerOrderList)
    ASSERT_TRUE(AppendHoveredOrder(player, target, nullptr, point));
  EXPECT_FALSE(AppendHoveredOrder(player, target, nullptr, point)) << "a full list";
  EXPECT_EQ(player->m_aOrderList[0].m_pCharacter, target);
  EXPECT_EQ(player->m_aOrderList[0].m_vPosition, point);

  // The result tells whether there was a character to take. Null gives false and also drops the
  // character set before, as checked below.
  EXPECT_TRUE(SetOrderCharacterFromHover(player, target));
  SetOrderObjectFromHover(player, crate);
  EXPECT_EQ(player->m_Order.m_pObject, crate);
  EXPECT_FALSE(SetOrderCharacterFromHover(player, nullptr));
  EXPECT_EQ(player->m_Order.m_pCharacter, nullptr);
  // The chest stands at 2, the test's own reference and one list entry. The crate stands at 4: the
  // test's, two list entries and the single order.
  const uint32_t chestRefs = chest->GetRefCount(), crateRefs = crate->GetRefCount();
  player->ClearOrders();
  EXPECT_EQ(chest->GetRefCount(), chestRefs - 1);
  // The list and the single order are both emptied, so the crate loses 2 + 1 references and the
  // chest only 1, which leaves each with the test's own.
  EXPECT_EQ(crate->GetRefCount(), crateRefs - 3);
  EXPECT_EQ(chest->GetRefCount(), 1u);
  EXPECT_EQ(crate->GetRefCount(), 1u);
  chest->Release();
  crate->Release();
}

TEST_F(PlayerTest, TheDebugLinesNameTheMachinesState) {
  TestPlayer_c* player = Member();
  CharacterDebugLine_t lines[kCharacterDebugLinesMax];
  const int32_t count = CharacterDebugLines(player, lines, kCharacterDebugLinesMax);
  ASSERT_GT(count, 0);
  // The machine's line comes last, so it is found from the count whatever number of lines stands
  // before it.
  EXPECT_STREQ(lines[count - 1].m_szText, "Cerebellum: idle");
  EXPECT_EQ(lines[count - 1].m_uColour, 0xFFFF8000u);
  TestNpc_c* other = Add<TestNpc_c>(EVIL, 12.0f);
  const int32_t others = CharacterDebugLines(other, lines, kCharacterDebugLinesMax);
  EXPECT_STRNE(lines[others - 1].m_szText, "Cerebellum: idle") << "only a member has a machine";
}
}  // namespace

namespace {
// An event as the scripts hear it: its name, its character argument and its flag (-1 without).
struct HeardEvent_t {
  std::string m_sName;
  NPC_c* m_pCharacter;
  int32_t m_iFlag;
  // Compares all three fields, the character by its address, which lets a whole vector of events
  // be checked at once.
  bool operator==(const HeardEvent_t&) const = default;
};
// SetUp does not know this list, so the test that uses it empties it first.
std::vector<HeardEvent_t> g_Heard;

TEST_F(PlayerTest, ThePickAndBrainEventsNameTheirCharactersAndTheWalkGaitComesBack) {
  g_Heard.clear();
  // Replaces the fixture's hook, so events go to g_Heard and not to g_Events. An argument that is
  // missing or of another type fails its cast, and the field keeps its null or -1.
  g_CharacterLinks.m_pfnClientRaiseEvent = [](const char* name, const LuaFuncArgs_c* arguments) {
    HeardEvent_t heard = {name, nullptr, -1};
    if (auto* character = dynamic_cast<ElementTyped_t<NPC_c*>*>(arguments->GetElement(0)))
      heard.m_pCharacter = character->m_Value;
    if (auto* flag = dynamic_cast<ElementTyped_t<bool>*>(arguments->GetElement(1))) heard.m_iFlag = flag->m_Value;
    g_Heard.push_back(heard);
  };
  TestPlayer_c* active = Member();
  TestPlayer_c* other = Add<TestPlayer_c>(GOOD, 9.0f);
  PartyAdd(other);
  other->m_Order.m_vPosition = D3DXVECTOR4(3.0f, 0.0f, 4.0f, 1.0f);
  // Gives the brain event its flag of 1; the active member is left as it is and reports 0.
  other->m_bBrainControl = 1;

  const int32_t runs = g_Machine.m_iRuns;
  // Two members are involved: the orders dropped and the machine run are those of the member
  // passed in, while the event names the active one.
  PickItemsEvent(other);
  EXPECT_FALSE(other->m_Order.HasPosition()) << "the single order is dropped";
  EXPECT_EQ(g_Machine.m_iRuns, runs + 1) << "and the machine decides anew";
  RaiseBrainControlEvent(other);
  RaiseBrainControlEvent(active);
  // The two events treat null differently: the brain event is not raised at all, the pick event
  // still is, with the active member. So five calls give four events.
  RaiseBrainControlEvent(nullptr);
  PickItemsEvent(nullptr);
  EXPECT_EQ(g_Heard, (std::vector<HeardEvent_t>{{"pick_items", active, -1},
                                                {"brain_control", other, 1},
                                                {"brain_control", active, 0},
                                                {"pick_items", active, -1}}));

  MoveCtlSetPartyMember(&other->m_MoveCtl, true);
  const int32_t marks = g_Machine.m_iPartyMarks;
  RestoreWalkGait(other);
  // The real walk state would mark the member again when asked; the test's machine only counts the
  // request, so the cleared mark stays visible.
  EXPECT_FALSE(other->m_MoveCtl.IsPartyMember());
  EXPECT_EQ(g_Machine.m_iPartyMarks, marks + 1) << "the walk state marks it again";
  RestoreWalkGait(nullptr);
}
}  // namespace

namespace {
// Pairs of a character's id and the state its portrait was given, in the order of the calls.
std::vector<std::pair<uint32_t, int32_t>> g_PortraitStates;

TEST_F(PlayerTest, PortraitsShowAMemberDeadRaisedAndLoadedDead) {
  // The fixture does not save the portrait hooks, so the test keeps a copy and puts it back on its
  // last line.
  const PartyPortraitHooks_t kept = g_PartyPortraitHooks;
  g_PortraitStates.clear();
  g_PartyPortraitHooks.m_pfnSetState = [](NPC_c* character, int32_t state) {
    g_PortraitStates.emplace_back(NPC_c::IdOf(character), state);
  };
  TestPlayer_c* ann = Member(8.0f);
  TestPlayer_c* bob = Member(9.0f);
  // Making bob moved the activity to him; ann has to be active for her death to hand it over.
  PartySetActive(ann);
  TestPlayer_c* stranger = Add<TestPlayer_c>(GOOD, 10.0f);
  using States_t = std::vector<std::pair<uint32_t, int32_t>>;
  const uint32_t a = NPC_c::IdOf(ann), b = NPC_c::IdOf(bob);

  ann->Die(nullptr);
  EXPECT_EQ(g_PortraitStates, (States_t{{a, kPortraitStateDead}}));
  ASSERT_TRUE(PartyIsActive(bob));
  // Raised while another is active: the pose is left alone; raised while active: taken anew.
  ann->m_bResetPose = 0;
  ann->Resurrect(nullptr);
  EXPECT_EQ(g_PortraitStates.back(), std::make_pair(a, kPortraitStateRaised));
  EXPECT_EQ(ann->m_bResetPose, 0);
  bob->m_bResetPose = 0;
  bob->Resurrect(nullptr);
  EXPECT_EQ(bob->m_bResetPose, 1);

  // A member loaded dead shows dead and is no longer selected; a stranger's portrait is nobody's.
  PartySelect(ann, false);
  // Drops the dead and raised states from above, so the list holds just what the two loads report.
  g_PortraitStates.clear();
  bob->OnAfterLoad();
  stranger->OnAfterLoad();
  // One entry for two loads: the stranger is not in the party, so its call must leave no trace.
  EXPECT_EQ(g_PortraitStates, (States_t{{b, kPortraitStateDead}}));
  EXPECT_FALSE(PartyIsSelected(bob));
  g_PartyPortraitHooks = kept;
}

TEST_F(PlayerTest, AnObjectOrderReplacesTheOrdersAndACharacterLeavingIsLetGo) {
  TestPlayer_c* player = Member();
  TestNpc_c* wolf = Add<TestNpc_c>(EVIL, 10.0f);
  TestNpc_c* crow = Add<TestNpc_c>(EVIL, 11.0f);
  TestNpc_c* lever = Add<TestNpc_c>(NEUTRAL, 12.0f);  // any object serves
  wolf->AddRef();
  player->m_aOrderList[0].m_pCharacter = wolf;
  player->m_iOrderCount = 1;
  // Read after the set-up, so the runs caused by joining the party are not counted.
  const int32_t runs = g_Machine.m_iRuns;
  const uint32_t held = lever->GetRefCount();
  // One call does the whole exchange: the list's orders are dropped with their references, the
  // object is stored with a reference of its own, and the machine runs once to decide on it.
  player->OrderObject(lever);
  EXPECT_EQ(player->m_Order.m_pObject, lever);
  EXPECT_EQ(lever->GetRefCount(), held + 1);
  EXPECT_EQ(player->m_iOrderCount, 0);
  // The entry itself is emptied too, not just hidden behind a count of 0.
  EXPECT_EQ(player->m_aOrderList[0].m_pCharacter, nullptr);
  EXPECT_EQ(g_Machine.m_iRuns, runs + 1);

  // The single order's character leaving is let go; another leaving changes nothing.
  wolf->AddRef();
  player->m_Order.m_pCharacter = wolf;
  // Read after the order's reference was added, so the count must fall by exactly one when the
  // order lets the wolf go.
  const uint32_t wolfHeld = wolf->GetRefCount();
  player->OnCharacterRemoved(crow);
  EXPECT_EQ(player->m_Order.m_pCharacter, wolf);
  player->OnCharacterRemoved(wolf);
  EXPECT_EQ(player->m_Order.m_pCharacter, nullptr);
  EXPECT_EQ(wolf->GetRefCount(), wolfHeld - 1);
  EXPECT_EQ(player->m_Order.m_pObject, lever) << "the object stays";
  player->ClearOrders();
  // Back to the count from before the order, so the object's reference was held once and given
  // back once.
  EXPECT_EQ(lever->GetRefCount(), held);
}
}  // namespace
