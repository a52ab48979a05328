// PlayerCerebellumTest.cpp -- the party member's control state machine: the state each member
// decides on for an order, the order list it steps through, the input blocks it pairs, who may
// talk, the trader that ends the others' talk, the owner's hooks, a bash whose target goes, and a
// member walking up to a standing enemy to attack it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "HXWorld/TesselLandObject.h"
#include "HXWorld/TesselWorld.h"
#include "characters/CharacterLinks.h"
#include "characters/MoveController.h"
#include "characters/MoveTargets.h"
#include "characters/NavGrid.h"
#include "characters/ObjectClassMasks.h"
#include "characters/NPC.h"
#include "characters/ObjectIdTables.h"
#include "characters/Party.h"
#include "characters/Player.h"
#include "core/CurrentWorld.h"
#include "core/ModuleQrnConfig.h"
#include "core/NamedRandomGenerators.h"
#include "core/Serializer.h"
#include "gameui/PlayerCerebellum.h"
#include "objects/hxContainer.h"
#include "objects/hxItem.h"
#include "objects/hxLever.h"
#include "objects/hxMover.h"
#include "rpg/rpgCharacterInfo.h"
#include "rpg/rpgVocabulary.h"
#include "scene/ColMeshClass.h"
#include "scene/SceneMeshObject.h"
#include "net/GameNetSpellMessages.h"
#include "tests/HXWorld/WorldTestSupport.h"
#include "tests/ai/TestBrain.h"
#include "tests/characters/CharacterTestSupport.h"
#include "tests/net/handlers/ClientDispatchSupport.h"

namespace {
enum : int32_t { GOOD = RPG_ALIGNMENT_GOOD, EVIL = RPG_ALIGNMENT_EVIL, NEUTRAL = RPG_ALIGNMENT_NEUTRAL };

// The rules data the machine reads, set by the test.
class CerebellumRpg_c : public rpgCharacterInfo_c {
 public:
  // The class is a plain member so that one type serves humanoids, traders and story heroes;
  // Other() sets it after Make has built the character with the default.
  int32_t GetRpgClass() const override { return m_iClass; }
  bool CheckAmmo(int32_t, float) override { return m_bAmmo; }
  int32_t m_iClass = RPG_CLASS_HUMANOID;
  bool m_bAmmo = true;
};

// A brain that logs the input blocks its character is told of ("block", "unblock").
class BlockBrain_c : public test::TestBrain_c {
 public:
  using TestBrain_c::TestBrain_c;
  // A clone has to be a BlockBrain_c again, as a copy of the base class would come without the
  // Notify below. The copy keeps the log of its prototype, so the brains of different members
  // write into one list.
  ai::Brain_c* CloneKind() const override { return new BlockBrain_c(*this); }
  // Other events are dropped without a line, so a count over the log is a count of input blocks. A
  // nonzero first value means the block is taken, zero that it is given back.
  void Notify(CharacterBrainEvent_t event, AIContext*, const CharacterBrainNotice_t& notice) override {
    if (event == BRAIN_EVENT_INPUT_BLOCK)
      m_pLog->m_Lines.push_back(notice.m_aiValues[0] ? "block" : "unblock");
  }
};

// What the fake spell table holds: every spell there, of this kind.
bool g_bSpellThere = true;
// The link functions set in SetUp capture nothing, so what they answer sits at namespace scope.
// SetUp puts both variables back to "there, kind 0", since a test may leave them changed.
int32_t g_iSpellKind = 0;

// The cast is unchecked and holds because the fixtures install CreatePlayerCerebellum before they
// make a player. Use it on party members, not on characters from Other(), which are no Player_c.
const PlayerCerebellum_c* Machine(Player_c* player) {
  return static_cast<const PlayerCerebellum_c*>(player->m_pCerebellum);
}
PlayerCerebellum_c* MachineOf(Player_c* player) {
  return static_cast<PlayerCerebellum_c*>(player->m_pCerebellum);
}

// Characters stand on the line z = 8 and differ in x, so the distance between two of them is the
// difference of the x values given to Member and Other. Nothing moves by itself: a test drives a
// machine through Run, Update, Finish or a hook and then reads its state, the order and the block
// log.
class PlayerCerebellumTest : public worldtest::WorldTest {
 protected:
  void SetUp() override {
    // The links and the hero's name are shared by the whole process, so they are kept before the
    // first overwrite. The name is copied into a string because its buffer is written over further
    // down.
    m_SavedLinks = g_CharacterLinks;
    m_sSavedHero = g_EngineSettings.m_szClCharacter;
    // This must be in place before the first Player_c is made: Member() expects a new player to
    // have its machine already.
    g_CharacterLinks.m_pfnCreatePlayerCerebellum = CreatePlayerCerebellum;
    g_CharacterLinks.m_pfnSpellTableGet = [](int32_t, int32_t, int32_t* kind, uint32_t* flags) {
      // Either output pointer may be null, when the caller wants just one of the values or merely
      // asks whether the spell exists.
      if (kind) *kind = g_iSpellKind;
      if (flags) *flags = 0;
      return g_bSpellThere;
    };
    // Every spell is an attack: it takes enemies as targets.
    g_CharacterLinks.m_pfnRpgIsValidTarget = [](NPC_c* caster, int32_t, int32_t, NPC_c* target) {
      // Only EVIL against not EVIL counts as hostile. GOOD on EVIL gives false != true, a valid
      // target; GOOD on NEUTRAL gives false != false, so a neutral trader is no target for a
      // member's spell. A null target is refused before its alignment is read.
      return target && (caster->m_iAlignment == EVIL) != (target->m_iAlignment == EVIL);
    };
    g_CharacterLinks.m_pfnRpgIsEnemy = [](int32_t a, int32_t b) { return (a == EVIL) != (b == EVIL); };
    // Every spell reaches 2 units past contact.
    g_CharacterLinks.m_pfnSpellRange = [](NPC_c*, int32_t, int32_t) { return 2.0f; };
    g_bSpellThere = true;
    g_iSpellKind = 0;
    // The main hero is found by this name. Only a test that makes a member called "victor" has him
    // in its party; the others run without a main hero, which changes who may talk to friends.
    std::snprintf(g_EngineSettings.m_szClCharacter, sizeof(g_EngineSettings.m_szClCharacter), "%s", "victor");
    ResetObjectIdTables();
    m_pWorld = new TesselWorld_c(4, 4);
    SetCurrentTesselWorld(m_pWorld, false);
    int32_t index = 20;
    // The order of the names fixes the indices tests hand to Object(): 0 is the actor class used
    // by Make, 1 the item, 2 the container, 3 the lever, 4 the mover. Insert new names at the end,
    // or those calls pick another class.
    for (const char* name : {"actor", "hx_item", "hx_container", "hx_lever", "hx_mover"})
      m_Classes.push_back(new SceneObjectClass_Mesh_c(name, index++, &g_SceneObjectClasses));
    m_pLog = std::make_shared<test::BrainLog_t>();
    m_pBrain = std::make_unique<BlockBrain_c>("blocks", 9100, m_pLog, true, false);
  }
  void TearDown() override {
    while (PartyCount()) PartyRemove(PartyMember(0));
    // The controllers go in a pass of their own, while the characters and the world still exist.
    // After that the world is let go, then the references to characters and objects, and the
    // classes last, since the objects were given them. A test that takes a character out of
    // m_Characters has to do its share of these steps itself.
    for (NPC_c* character : m_Characters) MoveCtlRelease(&character->m_MoveCtl);
    SetCurrentTesselWorld(nullptr, false);
    m_pWorld->Release();
    for (NPC_c* character : m_Characters) character->Release();
    for (SceneObject_c* object : m_Objects) object->Release();
    for (SceneObjectClass_c* objectClass : m_Classes) delete objectClass;
    ResetObjectIdTables();
    std::snprintf(g_EngineSettings.m_szClCharacter, sizeof(g_EngineSettings.m_szClCharacter), "%s",
                  m_sSavedHero.c_str());
    g_CharacterLinks = m_SavedLinks;
    WorldTest::TearDown();
  }

  template <typename Character_t>
  Character_t* Make(const char* name, int32_t alignment, float x) {
    // Ids run from 1 in the order of creation: the first character gets 1, the third 3. The id
    // comes from the size of the list, so a test that erases an entry must not make another
    // character afterwards, or an id could be given twice.
    const uint32_t id = static_cast<uint32_t>(m_Characters.size() + 1);
    auto* character = new Character_t(id, name);
    // The rules data that came with the character is replaced, so Rpg() may cast to
    // CerebellumRpg_c for whatever Make returns. Health of 10 makes the character a living one; a
    // test sets 0 for a dead one.
    delete character->m_pRpgData;
    auto* rpg = new CerebellumRpg_c;
    rpg->SetHealthValue(10.0f);
    character->m_pRpgData = rpg;
    character->m_iAlignment = alignment;
    EXPECT_TRUE(character->SetClass(m_Classes[0]));
    character->PlaceAt(D3DXVECTOR4(x, 0.0f, 8.0f, 1.0f));
    EXPECT_TRUE(character->EnterWorld());
    EXPECT_TRUE(IdTableAddCharacter(character, id));
    MoveCtlInit(&character->m_MoveCtl, character);
    m_Characters.push_back(character);
    return character;
  }
  // A party member with the selected spell (0, 0) and the block-counting brain.
  Player_c* Member(const char* name, float x) {
    // The member joins the party here, but who is active is left to the test, which calls
    // PartySetActive itself: the decisions and the talk rule depend on it.
    Player_c* player = Make<Player_c>(name, GOOD, x);
    EXPECT_NE(player->m_pCerebellum, nullptr);
    player->m_aiSelectedSpell[0] = player->m_aiSelectedSpell[1] = 0;
    CharacterBrain_i* prototypes[] = {m_pBrain.get()};
    player->SetBrains(prototypes, 1, true, false);
    PartyAdd(player);
    return player;
  }
  NPC_c* Other(int32_t alignment, float x, int32_t rpgClass = RPG_CLASS_HUMANOID) {
    NPC_c* character = Make<NPC_c>("other", alignment, x);
    Rpg(character)->m_iClass = rpgClass;
    return character;
  }
  template <typename Object_t>
  Object_t* Object(int classIndex, float x) {
    // The object gets a class and a place but neither enters the world nor receives an id. A test
    // that checks an id registers one itself, as the break test does with 44.
    auto* object = new Object_t(nullptr);
    object->SetClass(m_Classes[classIndex]);
    object->PlaceAt(D3DXVECTOR4(x, 0.0f, 8.0f, 1.0f));
    m_Objects.push_back(object);
    return object;
  }
  static CerebellumRpg_c* Rpg(NPC_c* character) {
    return static_cast<CerebellumRpg_c*>(character->m_pRpgData);
  }
  // The input blocks the member's brain was told of, less the unblocks.
  int32_t Blocks() const { return m_pLog->Count("block") - m_pLog->Count("unblock"); }
  static void Order(Player_c* player, SceneObject_c* character, SceneObject_c* object, bool position) {
    // The old order is cleared first, then the new pointers are stored raw, each with a reference
    // of its own that the order gives back when it is cleared. Without the AddRef, clearing would
    // release the fixture's reference. Nothing is decided here: the caller still has to call Run,
    // RunCerebellum or Decide.
    player->m_Order.Clear();
    if (character) character->AddRef();
    if (object) object->AddRef();
    player->m_Order.m_pCharacter = character;
    player->m_Order.m_pObject = object;
    if (position) player->m_Order.m_vPosition = D3DXVECTOR4(2.0f, 0.0f, 3.0f, 1.0f);
  }

  TesselWorld_c* m_pWorld = nullptr;
  std::vector<SceneObjectClass_c*> m_Classes;
  std::vector<NPC_c*> m_Characters;
  std::vector<SceneObject_c*> m_Objects;
  std::shared_ptr<test::BrainLog_t> m_pLog;
  std::unique_ptr<BlockBrain_c> m_pBrain;
  CharacterLinks_t m_SavedLinks = {};
  std::string m_sSavedHero;
};
}  // namespace

TEST_F(PlayerCerebellumTest, TheActiveMemberDecidesOnEveryStateAndTheOthersOnlyBashTalkAndWalk) {
  Player_c* active = Member("active", 8.0f);
  Player_c* other = Member("other", 9.0f);
  PartySetActive(active);
  NPC_c* enemy = Other(EVIL, 10.0f);
  NPC_c* friendly = Other(GOOD, 11.0f);
  hxItem_c* item = Object<hxItem_c>(1, 12.0f);
  hxContainer_c* container = Object<hxContainer_c>(2, 13.0f);
  hxLever_c* lever = Object<hxLever_c>(3, 14.0f);
  hxMover_c* mover = Object<hxMover_c>(4, 15.0f);
  // The rows show what comes first. For an item together with a point the active member picks the
  // item, while the other, which may not pick, falls through to the point and walks. A container
  // with spell kind 3 is broken by the active member; with kind 4 it is passed over, and the point
  // in the same order makes both walk.
  struct Case_t {
    const char* what;
    NPC_c* character;
    SceneObject_c* object;
    bool position;
    bool spell;
    int32_t spellKind;
    int32_t activeKind, otherKind;  // the state each member enters; idle: none entered
  } const kCases[] = {
      {"an enemy and a spell", enemy, nullptr, false, true, 0, PLAYER_STATE_BASH, PLAYER_STATE_BASH},
      {"an enemy without a spell", enemy, nullptr, false, false, 0, PLAYER_STATE_IDLE, PLAYER_STATE_IDLE},
      {"a friend", friendly, nullptr, false, true, 0, PLAYER_STATE_TALK, PLAYER_STATE_TALK},
      {"an item", nullptr, item, false, true, 0, PLAYER_STATE_PICK_ITEMS, PLAYER_STATE_IDLE},
      {"an item and a point", nullptr, item, true, true, 0, PLAYER_STATE_PICK_ITEMS, PLAYER_STATE_WALK},
      {"a container", nullptr, container, false, true, 3, PLAYER_STATE_BREAK_CONTAINERS, PLAYER_STATE_IDLE},
      {"a container, spell kind 4", nullptr, container, true, true, 4, PLAYER_STATE_WALK, PLAYER_STATE_WALK},
      {"a container, no spell", nullptr, container, false, false, 0, PLAYER_STATE_IDLE, PLAYER_STATE_IDLE},
      {"a lever", nullptr, lever, false, true, 0, PLAYER_STATE_CLICK_LEVER, PLAYER_STATE_IDLE},
      {"a mover", nullptr, mover, false, true, 0, PLAYER_STATE_CLICK_MOVER, PLAYER_STATE_IDLE},
      {"a point", nullptr, nullptr, true, true, 0, PLAYER_STATE_WALK, PLAYER_STATE_WALK},
      {"nothing", nullptr, nullptr, false, true, 0, PLAYER_STATE_IDLE, PLAYER_STATE_IDLE},
  };
  for (const Case_t& c : kCases) {
    SCOPED_TRACE(c.what);
    g_bSpellThere = c.spell;
    g_iSpellKind = c.spellKind;
    for (Player_c* member : {active, other}) {
      PlayerCerebellum_c* machine = MachineOf(member);
      // Finishing takes the machine back to idle and clears the single order, so it has to come
      // before the next order is written; the other way round it would wipe the order under test.
      machine->Finish(true);
      Order(member, c.character, c.object, c.position);
      const int32_t expected = member == active ? c.activeKind : c.otherKind;
      // The return value and the state must agree: Decide reports true when it entered a state and
      // false when the member stays idle.
      EXPECT_EQ(machine->Decide(), expected != PLAYER_STATE_IDLE) << member->m_szName.Get();
      EXPECT_EQ(machine->GetStateKind(), expected) << member->m_szName.Get();
    }
  }
}

TEST_F(PlayerCerebellumTest, EveryEnteredStateIsPairedWithOneUnblockAndASecondRunKeepsTheBash) {
  Player_c* hero = Member("hero", 8.0f);
  PartySetActive(hero);
  NPC_c* enemy = Other(EVIL, 8.5f);
  PlayerCerebellum_c* machine = MachineOf(hero);
  EXPECT_EQ(machine->GetStateKind(), PLAYER_STATE_IDLE);
  EXPECT_STREQ(machine->GetStateName().Get(), "idle") << "a machine without a state is idle";
  EXPECT_STREQ(PlayerCerebellum_c::StateName(PLAYER_STATE_CLICK_MOVER), "click_mover");
  // A number that names no state gives an empty string, not a null pointer, on which EXPECT_STREQ
  // would fail.
  EXPECT_STREQ(PlayerCerebellum_c::StateName(8), "");
  EXPECT_STREQ(PlayerCerebellum_c::StateName(-1), "");
  EXPECT_STREQ(machine->GetSerializer()->GetClassName(), "PlayerCerebellum_c");

  Order(hero, enemy, nullptr, false);
  machine->Run();
  ASSERT_EQ(machine->GetStateKind(), PLAYER_STATE_BASH);
  EXPECT_EQ(Blocks(), 1);
  EXPECT_EQ(machine->m_iPlaceTargetId, static_cast<int32_t>(enemy->m_uNetworkId)) << "a place was reserved";
  // Within reach and facing the enemy: the bash casts and remembers its target and spell.
  hero->TurnTo(D3DXVECTOR4(1, 0, 0, 0), 0.0);
  // The enemy stands 0.5 away along +x, well inside the reach, so the turn was all that was needed
  // and a single step casts. The remembered target is what the Run below compares with.
  machine->Update(0.05);
  EXPECT_EQ(machine->m_iBashTargetId, static_cast<int32_t>(enemy->m_uNetworkId));
  machine->Run();
  EXPECT_EQ(machine->GetStateKind(), PLAYER_STATE_BASH) << "the same target and spell: not entered again";
  EXPECT_EQ(Blocks(), 1);

  // Another order: leaving the bash gives its block back before the walk takes one.
  Order(hero, nullptr, nullptr, true);
  machine->Run();
  EXPECT_EQ(machine->GetStateKind(), PLAYER_STATE_WALK);
  EXPECT_EQ(machine->m_iPlaceTargetId, -1) << "the place went back";
  // Two blocks in all, one for the bash and one for the walk. Had the second Run entered the bash
  // again there would be three, which Blocks() cannot show: leaving and re-entering adds one block
  // and one unblock and keeps the difference at 1.
  EXPECT_EQ(m_pLog->Count("block"), 2);
  EXPECT_EQ(Blocks(), 1);
  machine->Finish(true);
  EXPECT_EQ(Blocks(), 0);
  EXPECT_FALSE(hero->m_Order.HasPosition()) << "finishing clears the single order";
  EXPECT_STREQ(machine->GetStateName().Get(), "idle");
}

TEST_F(PlayerCerebellumTest, ARunningListIsWalkedInOrderOnePerFinishAndClearedAfterItsLast) {
  Player_c* hero = Member("hero", 8.0f);
  PartySetActive(hero);
  PlayerCerebellum_c* machine = MachineOf(hero);
  // The entries have x = 1, 2 and 3, so the position of the current order tells which entry the
  // machine is working on.
  for (int32_t i = 0; i < 3; ++i) hero->m_aOrderList[i].m_vPosition = D3DXVECTOR4(1.0f + i, 0.0f, 2.0f, 1.0f);
  hero->m_iOrderCount = 3;
  hero->m_iOrderListMode = PLAYER_ORDERS_RUNNING;
  machine->Run();
  for (int32_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(machine->GetStateKind(), PLAYER_STATE_WALK);
    EXPECT_EQ(hero->m_iOrderIndex, i);
    EXPECT_EQ(hero->CurrentOrder().m_vPosition.x, 1.0f + i);
    // Finishing ends the walk but does not step the list; the next Update, run from idle, does.
    // With i = 1 the machine goes idle here and Update starts entry 2; with i = 2 there is no next
    // entry, and Update clears the list, its index and its mode.
    machine->Finish(true);  // arrived
    EXPECT_EQ(hero->m_aOrderList[i].m_vPosition.x, 1.0f + i) << "the list entry stays";
    machine->Update(0.05);  // the idle state moves on
  }
  EXPECT_EQ(machine->GetStateKind(), PLAYER_STATE_IDLE);
  EXPECT_EQ(hero->m_iOrderCount, 0);
  EXPECT_EQ(hero->m_iOrderIndex, 0);
  EXPECT_EQ(hero->m_iOrderListMode, PLAYER_ORDERS_NONE);
  EXPECT_FALSE(hero->m_aOrderList[0].HasPosition());
  EXPECT_EQ(Blocks(), 0);
}

TEST_F(PlayerCerebellumTest, TheMainHeroAloneTalksToFriendsWhileSelectedAndTheActiveMemberToOthers) {
  Player_c* victor = Member("victor", 8.0f);
  Player_c* other = Member("other", 8.5f);
  NPC_c* good = Other(GOOD, 9.0f);
  NPC_c* evil = Other(EVIL, 9.5f);
  NPC_c* trader = Other(NEUTRAL, 10.0f, RPG_CLASS_TRADER);
  NPC_c* deadHero = Other(EVIL, 10.5f, RPG_CLASS_STORYHERO);
  // The dead hero is EVIL, yet the row below expects the same answer as for a friend: being a dead
  // story hero outweighs the alignment.
  Rpg(deadHero)->SetHealthValue(0.0f);
  struct Case_t {
    const char* what;
    NPC_c* target;
    bool heroSelected;
    Player_c* activeMember;
    bool victorMay, otherMay;
  } const kCases[] = {
      {"a friend, the hero selected", good, true, other, true, false},
      {"a friend, the hero not selected", good, false, other, false, true},
      {"a friend, the hero not selected, it active", good, false, victor, true, false},
      {"an enemy", evil, true, other, false, true},
      {"a trader", trader, true, other, false, true},
      {"a dead hero", deadHero, true, other, true, false},
  };
  for (const Case_t& c : kCases) {
    SCOPED_TRACE(c.what);
    // The active member and the selection are set anew for every row, as both carry over from the
    // row before. Flag 2 is the selection; cleared, the main hero loses his claim to friends
    // unless he is the active member himself, as the second and third rows show.
    PartySetActive(c.activeMember);
    if (c.heroSelected)
      PartySetFlags(victor, 2);
    else
      PartyClearFlags(victor, 2);
    EXPECT_EQ(Machine(victor)->TalkRuleAllows(c.target), c.victorMay);
    EXPECT_EQ(Machine(other)->TalkRuleAllows(c.target), c.otherMay);
  }
  // Without the main hero in the party the active member talks to friends.
  std::snprintf(g_EngineSettings.m_szClCharacter, sizeof(g_EngineSettings.m_szClCharacter), "%s", "nobody");
  // Only the setting changed: the member called "victor" is still in the party but is no longer
  // the main hero, so his name gives him nothing. TearDown puts the setting back.
  PartySetActive(other);
  EXPECT_TRUE(Machine(other)->TalkRuleAllows(good));
  EXPECT_FALSE(Machine(victor)->TalkRuleAllows(good));
}

TEST_F(PlayerCerebellumTest, TalkingToATraderEndsTheTalkOfEveryOtherMember) {
  Player_c* first = Member("first", 8.0f);
  Player_c* second = Member("second", 20.0f);
  Player_c* third = Member("third", 30.0f);
  PartySetActive(first);
  NPC_c* trader = Other(NEUTRAL, 8.5f, RPG_CLASS_TRADER);
  NPC_c* farAway = Other(GOOD, 45.0f);
  // Both have the same trader at x = 8.5 as target. The first is 0.5 away and can talk at once;
  // the second is 11.5 away, so its talk is still running when the first one clicks. The third
  // talks to somebody else, to show that the target of the other talks does not matter.
  for (Player_c* member : {first, second}) {
    Order(member, trader, nullptr, false);
    member->RunCerebellum();
  }
  Order(third, farAway, nullptr, true);
  third->RunCerebellum();
  ASSERT_EQ(Machine(second)->GetStateKind(), PLAYER_STATE_TALK);
  ASSERT_EQ(Machine(third)->GetStateKind(), PLAYER_STATE_TALK);
  first->TurnTo(D3DXVECTOR4(1, 0, 0, 0), 0.0);
  // Only the first member's machine is stepped. The others can have become idle through its click
  // alone, not through an Update of their own.
  first->m_pCerebellum->Update(0.05);  // in reach: the click, and the others' talk ends
  EXPECT_EQ(Machine(first)->GetStateKind(), PLAYER_STATE_IDLE);
  EXPECT_EQ(Machine(second)->GetStateKind(), PLAYER_STATE_IDLE);
  EXPECT_EQ(Machine(third)->GetStateKind(), PLAYER_STATE_IDLE);
  EXPECT_EQ(second->m_Order.m_pCharacter, nullptr) << "its order went with its talk";
  EXPECT_EQ(third->m_Order.m_pCharacter, nullptr);
  EXPECT_EQ(Blocks(), 0) << "three talks entered, three given back";
}

TEST_F(PlayerCerebellumTest, TheAttackHitAndTheEndOfTheActionEndABreakAndTheBashStepsTheList) {
  Player_c* hero = Member("hero", 8.0f);
  PartySetActive(hero);
  hxContainer_c* container = Object<hxContainer_c>(2, 9.0f);
  // The machine keeps the container by its id, so the container must be in the table before the
  // order runs; the check below expects this 44.
  ASSERT_TRUE(ObjectIdRegister(OBJECT_IDS_CONTAINERS, 44, container));
  PlayerCerebellum_c* machine = MachineOf(hero);
  struct Case_t {
    const char* what;
    void (PlayerCerebellum_c::*hook)();
  } const kHooks[] = {{"attack hit", &PlayerCerebellum_c::OnAttackHit},
                      {"action over", &PlayerCerebellum_c::OnActionAnimationOver}};
  // The second round also shows that an ended break leaves nothing behind: the same container can
  // be ordered and entered again, and the reference dropped with the first order was not the last
  // one.
  for (const Case_t& c : kHooks) {
    SCOPED_TRACE(c.what);
    Order(hero, nullptr, container, false);
    machine->Run();
    ASSERT_EQ(machine->GetStateKind(), PLAYER_STATE_BREAK_CONTAINERS);
    EXPECT_EQ(machine->m_iContainerId, 44);
    (machine->*c.hook)();
    EXPECT_EQ(machine->GetStateKind(), PLAYER_STATE_IDLE);
    EXPECT_EQ(machine->m_iContainerId, -1);
    EXPECT_EQ(hero->m_Order.m_pObject, nullptr);
  }
  // The end of an action in a running list's bash moves on to the next entry.
  NPC_c* enemy = Other(EVIL, 8.5f);
  // The list is filled by hand, so its entry needs a reference of its own, next to the one the
  // fixture holds.
  enemy->AddRef();
  hero->m_aOrderList[0].m_pCharacter = enemy;
  hero->m_aOrderList[1].m_vPosition = D3DXVECTOR4(3.0f, 0.0f, 3.0f, 1.0f);
  hero->m_iOrderCount = 2;
  hero->m_iOrderListMode = PLAYER_ORDERS_RUNNING;
  machine->Run();
  ASSERT_EQ(machine->GetStateKind(), PLAYER_STATE_BASH);
  machine->OnAttackHit();
  EXPECT_EQ(machine->GetStateKind(), PLAYER_STATE_BASH) << "a hit ends only a break";
  // This hook reaches the next entry by itself: the walk has begun without an Update in between,
  // unlike after Finish in the list test above.
  machine->OnActionAnimationOver();
  EXPECT_EQ(machine->GetStateKind(), PLAYER_STATE_WALK);
  EXPECT_EQ(hero->m_iOrderIndex, 1);
  machine->Finish(true);
  EXPECT_EQ(Blocks(), 0);
}

TEST_F(PlayerCerebellumTest, ABashWhoseTargetIsRemovedEndsWithoutTouchingIt) {
  Player_c* hero = Member("hero", 8.0f);
  PartySetActive(hero);
  NPC_c* enemy = Other(EVIL, 9.0f);
  PlayerCerebellum_c* machine = MachineOf(hero);
  Order(hero, enemy, nullptr, false);
  machine->Run();
  ASSERT_EQ(machine->GetStateKind(), PLAYER_STATE_BASH);
  ASSERT_NE(machine->m_iPlaceRing, -1);
  // The target leaves the world and its table, and the test's reference goes: the order holds the
  // last one.
  WorldDeleteObject(enemy);
  IdTableRemoveCharacter(enemy->m_uNetworkId);
  // TearDown must not release this character a second time, so it leaves the list before the test
  // gives up its reference. Its controller is released here for the same reason: TearDown will no
  // longer see it.
  m_Characters.erase(std::find(m_Characters.begin(), m_Characters.end(), enemy));
  MoveCtlRelease(&enemy->m_MoveCtl);
  enemy->Release();
  // The step notices that the target is gone, gives the reserved place back and clears the order,
  // and with it the last reference. From here on the pointer to the enemy is dead, and the checks
  // read the machine and the order only.
  machine->Update(0.05);
  EXPECT_EQ(machine->GetStateKind(), PLAYER_STATE_IDLE);
  EXPECT_EQ(machine->m_iPlaceRing, -1);
  EXPECT_EQ(hero->m_Order.m_pCharacter, nullptr) << "the order let the target go";
  EXPECT_EQ(Blocks(), 0);
}

namespace {
// Members that walk: the test pers on an open land of 16 x 16 units with its navigation grid, and
// a logged-in game client whose requests the test reads.
class PlayerCerebellumWalkTest : public chartest::CharacterTest {
 protected:
  void SetUp() override {
    CharacterTest::SetUp();
    ASSERT_TRUE(test::StartLoggedInClient());
    m_sSavedHero = g_EngineSettings.m_szClCharacter;
    g_CharacterLinks.m_pfnCreatePlayerCerebellum = CreatePlayerCerebellum;
    g_CharacterLinks.m_pfnSpellTableGet = [](int32_t, int32_t, int32_t* kind, uint32_t* flags) {
      if (kind) *kind = 0;
      if (flags) *flags = 0;
      return true;
    };
    g_CharacterLinks.m_pfnRpgIsValidTarget = [](NPC_c* caster, int32_t, int32_t, NPC_c* target) {
      return target && (caster->m_iAlignment == EVIL) != (target->m_iAlignment == EVIL);
    };
    g_CharacterLinks.m_pfnRpgIsEnemy = [](int32_t a, int32_t b) { return (a == EVIL) != (b == EVIL); };
    // The weapon reaches 1.4 past contact: with the two bodies' 0.45 each, 2.4 from the enemy.
    g_CharacterLinks.m_pfnSpellRange = [](NPC_c*, int32_t, int32_t) { return 1.4f; };
    // The scene classes belong to the registry, which the fixture's end clears.
    new TesselObjectClass_LandObject_c(0, &g_SceneObjectClasses);
    new SceneObjectClass_c("mesh", 7, &g_SceneObjectClasses);
    m_pWorld = new TesselWorld_c(1, 1);
    SetCurrentTesselWorld(m_pWorld, false);
    m_pColClass = new ColObjectClass_Mesh_c("colmesh", "mesh");
    // The masks are computed after the land, mesh and collision classes have been made, so that
    // these are there to be counted in.
    ObjectClassMasksCompute();
    NavGridCreate(16, 16);
    // The grid settings outlive the test, so the old minimum is kept for TearDown. The new one is
    // set before the grid is regrown and its regions are made, which would otherwise still work
    // with the old value.
    m_iSavedMinimum = g_NavGridSettings.m_iRegionMinimum;
    g_NavGridSettings.m_iRegionMinimum = 1;
    NavGridRegrowRect(0, 0, NavGridWidth(), NavGridHeight());
    for (int32_t layer = 0; layer < kNavLayerCount; ++layer) RegionMake(layer);
    // A fixed seed gives the path code the same random numbers in every run, so the number of
    // frames a walk takes can be repeated.
    g_PathRand.SetSeed(7);
  }
  void TearDown() override {
    while (PartyCount()) PartyRemove(PartyMember(0));
    for (NPC_c* character : m_Made) {
      MoveCtlRelease(&character->m_MoveCtl);
      IdTableRemoveCharacter(character->m_uNetworkId);
      character->Release();
    }
    SetCurrentTesselWorld(nullptr, false);
    m_pWorld->Release();
    delete m_pColClass;
    NavGridFree();
    g_NavGridSettings.m_iRegionMinimum = m_iSavedMinimum;
    std::snprintf(g_EngineSettings.m_szClCharacter, sizeof(g_EngineSettings.m_szClCharacter), "%s",
                  m_sSavedHero.c_str());
    test::StopLoggedInClient();
    CharacterTest::TearDown();
  }
  // A living character of the pers at the point, facing +x, in the world and under the id.
  NPC_c* Made(uint32_t id, const char* pers, int32_t characterClass, int32_t alignment, float x) {
    NPC_c* character = CreateCharacter(pers, "", characterClass, 0.0f, false);
    EXPECT_NE(character, nullptr);
    character->m_pRpgData->SetHealthValue(10.0f);
    character->m_iAlignment = alignment;
    character->PlaceAt(D3DXVECTOR4(x, 0.0f, 8.0f, 1.0f));
    character->TurnTo(D3DXVECTOR4(1, 0, 0, 0), 0.0);
    // The qualified call runs the actor's step alone, not an override of the character's class,
    // and with zero seconds no time passes.
    character->TesselActor_c::Update(0.0);
    character->m_AnimCaps |= NPC_ANIM_CAN_MOVE;
    EXPECT_TRUE(character->EnterWorld());
    EXPECT_TRUE(IdTableAddCharacter(character, id));
    MoveCtlInit(&character->m_MoveCtl, character);
    m_Made.push_back(character);
    return character;
  }
  // One frame of the member: its machine, the AI movement step, the controller, and the walking
  // step's move by the motion and its turn to a requested direction.
  static void Frame(Player_c* member, double dt) {
    // The order matters: the machine decides where to go, the replan finds the way, the controller
    // turns it into a motion, and only then is the member moved. The motion is a speed per second,
    // so at dt = 0.05 a motion of 2 along x moves it by 0.1.
    member->m_pCerebellum->Update(dt);
    MoveCtlReplan(&member->m_MoveCtl);
    MoveCtlUpdate(&member->m_MoveCtl, dt);
    const D3DXVECTOR4& at = *member->GetPosition();
    const float t = static_cast<float>(dt);
    member->PlaceAt(D3DXVECTOR4(at.x + member->m_vMotion.x * t, at.y, at.z + member->m_vMotion.z * t, 1.0f));
    // A turn is carried out at once and the request cleared, so that it is not repeated in later
    // frames.
    if (member->m_bTurnRequested) {
      member->TurnTo(member->m_vTurnDirection, 0.0);
      member->m_bTurnRequested = 0;
    }
    // Again the actor's step alone: the machine and the controller were already stepped above.
    member->TesselActor_c::Update(dt);
  }
  // The cast requests the client sent since the last call.
  static int32_t SentCasts() {
    // The loop empties the queue: messages of other kinds are read and dropped too. It ends when
    // Receive returns zero or less, and the length is checked before the second byte, which holds
    // the kind, is read.
    int32_t count = 0;
    uint8_t buffer[12000];
    for (int32_t n; (n = g_pNetServer->Receive(0, buffer, sizeof(buffer))) > 0;)
      if (n > 1 && buffer[1] == NET_MSG_REQUEST_CAST) ++count;
    return count;
  }

  TesselWorld_c* m_pWorld = nullptr;
  ColObjectClass_Mesh_c* m_pColClass = nullptr;
  std::vector<NPC_c*> m_Made;
  std::string m_sSavedHero;
  int32_t m_iSavedMinimum = -1;
};
}  // namespace

TEST_F(PlayerCerebellumWalkTest, AMemberOrderedAtAStandingEnemyOutOfReachWalksUpToItsReachAndAttacks) {
  // CreateCharacter returns an NPC_c, so the cast also checks that this pers and class really made
  // a player. Only a player has the machine that the test drives.
  auto* hero = dynamic_cast<Player_c*>(Made(1, "hero", 9, GOOD, 4.5f));
  ASSERT_NE(hero, nullptr);
  NPC_c* enemy = Made(2, "villager", 2, EVIL, 8.0f);
  PartyAdd(hero);
  PartySetActive(hero);
  MoveCtlRegister(&hero->m_MoveCtl);
  hero->m_aiSelectedSpell[0] = hero->m_aiSelectedSpell[1] = 0;
  auto* machine = static_cast<PlayerCerebellum_c*>(hero->m_pCerebellum);
  const float reach = AttackReach(-1, -1, hero, enemy);
  ASSERT_NEAR(reach, 2.4f, 0.01f) << "a villager is up to 5 % smaller or larger";
  hero->m_Order.Clear();
  enemy->AddRef();
  hero->m_Order.m_pCharacter = enemy;
  machine->Run();
  ASSERT_EQ(machine->GetStateKind(), PLAYER_STATE_BASH);
  ASSERT_NE(machine->m_iPlaceRing, -1) << "a place at its reach is reserved around the enemy";
  // The count is thrown away: the call empties the queue, so that the check at the end sees only
  // requests sent during the approach.
  SentCasts();
  // 3.5 away: the member walks up to the enemy and stops once within its reach, however far the
  // reserved place lies inside it.
  int32_t frames = 0;
  // The loop ends with the first cast, when the machine remembers its target. The limit of 300
  // frames at 0.05 is 15 seconds of game time; a member that never arrives fails the next check
  // with "after 300" instead of hanging the test.
  for (; frames < 300 && machine->m_iBashTargetId == -1; ++frames) Frame(hero, 0.05);
  // The enemy gets no frames and stays at (8, 8). With a reach of 2.4 the member passes if it
  // stops between 1.9 and about 2.4 away, so of the 3.5 at the start it has walked between 1.1 and
  // 1.6.
  const float d = std::hypot(hero->GetPosition()->x - 8.0f, hero->GetPosition()->z - 8.0f);
  EXPECT_EQ(machine->m_iBashTargetId, static_cast<int32_t>(enemy->m_uNetworkId)) << "after " << frames;
  EXPECT_LE(d, reach + 1e-3f);
  EXPECT_GT(d, reach - 0.5f) << "it stops at the edge of its reach, not on the reserved place";
  EXPECT_EQ(SentCasts(), 1) << "the attack starts: one cast request at the enemy";
  EXPECT_EQ(machine->GetStateKind(), PLAYER_STATE_BASH);
}
