// ClientCharacterHandlersTest.cpp -- the client's character and order handlers through the
// dispatcher on a small character table (a trader, a hero and a wolf): creation's placement,
// fades, registration and transformation; life events, groups and team scores; clicks, damage,
// misses, knock-backs, brains and alerts. A removed character stays registered and a later
// message with its id touches nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "characters/CharacterLinks.h"
#include "characters/CharacterClasses.h"
#include "tests/ai/TestBrain.h"
#include "characters/Party.h"
#include "characters/UniqueNames.h"
#include "core/LuaMetaTable.h"
#include "core/LuaStateMachine.h"
#include "core/ModuleQrnConfig.h"
#include "characters/ObjectIdTables.h"
#include "HXWorld/LandGrid.h"
#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "HXWorld/TesselWorld.h"
#include "gameui/FloatingText.h"
#include "gameui/PlayScreen.h"
#include "net/GameNetScriptMessages.h"
#include "net/GameClient.h"
#include "net/GameNetCharacterMessages.h"
#include "net/GameNetOrderMessages.h"
#include "net/GameNetSpellMessages.h"
#include "net/ModuleGameNet.h"
#include "net/NetLink.h"
#include "net/NetLog.h"
#include "net/NetPacket.h"
#include "net/handlers/ClientCharacterHandlers.h"
#include "net/handlers/ClientCharacters.h"
#include "net/handlers/ClientMessageHandlers.h"
#include "tests/TestSupport.h"
#include "tests/gameui/KeyTextsSupport.h"
#include "tests/net/handlers/ClientHandlersTestSupport.h"
#include "rpg/CharacterQuestTable.h"
#include "rpg/rpgCharacterInfo.h"
#include "rpg/rpgCharacterSpells.h"
#include "rpg/rpgCharacterTable.h"
#include "rpg/hxCharacterInfo.h"
#include "scene/TesselActorClass.h"
#include "scripting/ClientScriptSystem.h"
#include "tools/WorldFixtures.h"

namespace {
// Row order matters: the four constants after the table are the zero-based indices of these rows,
// and creation messages name a record by that index. Put a new row at the end, or renumber the
// constants; a row slipped in before "wolf" would turn the wolves of these tests into another
// kind.
constexpr char kCharacters[] =
    "@head;Class;level;StatPoints1;StatPoints99\n"
    "trader_jon;TRADER;5;0;0\n"
    "hero_ann;HERO;50;10;108\n"
    "wolf;INSECT;3;0;0\n"
    "ghost;INSECT;1;0;0\n";
constexpr int32_t kTrader = 0, kHero = 1, kWolf = 2, kGhost = 3;

// Counters for the two placement hooks. They stand at namespace scope because the hooks are
// lambdas without captures and can reach no local or member of the test.
int g_iZoneCasts = 0, g_iRandomSearches = 0;

// Shared ground for the client handler tests. A test builds a message, sends it with Dispatch and
// then looks at three things: the character found by its id, the lines logged and the packets
// returned by Sent(). Sent() hands over what has gathered since the last call and empties it, so a
// bare Sent() discards the words of the preparation.
class ClientCharacterHandlersTest : public ClientHandlersTest {
 protected:
  void SetUp() override {
    g_iZoneCasts = g_iRandomSearches = 0;
    ClientHandlersTest::SetUp();
    ClientGroupsReset();
    FloatingTextReset();
    ASSERT_TRUE(RpgCharacterTableLoadMemory(kCharacters, sizeof(kCharacters) - 1));
    // The characters the messages make get the client's role-playing data.
    g_CharacterLinks.m_pfnCreateRpgData = hxCharacterInfoCreate;
    // Stands in for the lookup of a character's definition: each tech name has one except "ghost".
    // The ghost thus has a table record and no definition, which
    // AMissingRecordOrDefinitionMakesNoCharacter needs to tell the two failures apart.
    SetCharacterDefinitionTest([](const char* tech) { return std::strcmp(tech, "ghost") != 0; });
    // The hooks are global, so the present set is kept for TearDown before it is emptied. With the
    // empty set a creation uses the places in its message, unless the test installs hooks of its
    // own.
    m_SavedHooks = g_ClientCreationHooks;
    g_ClientCreationHooks = {};
  }
  // The party is emptied before the base class ends the client, since a member carries a reference
  // of the party's beside the client's. Taking member 0 until the count is zero needs no index
  // into a list that shrinks.
  void TearDown() override {
    while (PartyCount() > 0) PartyRemove(PartyMember(0));
    UniqueNamesClear();
    ClientHandlersTest::TearDown();
    // Runs after each test of this fixture and of the world fixture derived from it: whatever the
    // test did with its characters, the client must keep none once the handlers are stopped.
    EXPECT_EQ(ClientCharactersKept(), 0);
    g_CharacterLinks.m_pfnCreateRpgData = nullptr;
    SetCharacterDefinitionTest(nullptr);
    g_ClientCreationHooks = m_SavedHooks;
    // Freed after the characters have gone, because their role-playing data points at records
    // inside this table, as the test of the talk schemes shows by comparing m_pCharacterRecord
    // with RpgCharacterRecordAt.
    RpgCharacterTableFree();
  }
  // A plain creation that each test changes where it needs to. Everything starts at zero, so the
  // flags for death, search, transformation and party membership are off. The indices that may be
  // absent are set to -1, since zero can be a real index. The spawn point (10, 0, 20) and the
  // position (1, 2, 3) differ on purpose, so that a check can tell which of them a field was taken
  // from.
  static NetMsgCharacterCreate_t Create(int32_t id, int32_t record) {
    NetMsgCharacterCreate_t r = {};
    r.m_uId = NET_MSG_CHARACTER_CREATE;
    r.m_iCharacter = id;
    r.m_iParent = -1;
    r.m_iGroup = -1;
    r.m_iRecord = record;
    r.m_iUniqueName = -1;
    r.m_afSpawnPoint[0] = 10.0f;
    r.m_afSpawnPoint[2] = 20.0f;
    r.m_afPosition[0] = 1.0f;
    r.m_afPosition[1] = 2.0f;
    r.m_afPosition[2] = 3.0f;
    r.m_iSpellSlot = -1;
    return r;
  }
  // Reads the translation from the fourth row of the matrix, where Direct3D's row-vector
  // convention keeps it, and sets w to 1 so that the result compares equal to a point.
  static D3DXVECTOR4 At(const NPC_c* character) {
    const D3DXMATRIX& m = character->GetTransform();
    return D3DXVECTOR4(m._41, m._42, m._43, 1.0f);
  }
  // The selection word the client tells the server.
  static Bytes Selection(int32_t id, uint32_t flags) {
    // Builds the bytes expected on the wire, to be compared whole with an entry of Sent(). The
    // flags add up: 2 is selected, 4 active and 8 focused, so 10 is selected with focus and 14 is
    // all three.
    return Packed(NetMsgCharacterSelection_t{NET_MSG_CHARACTER_SELECTION, id, flags});
  }
  // Looks the id up at the time of the call and gives null when nobody is registered under it. The
  // pointer comes without a reference: a test that looks at a character after the client has let
  // it go must call AddRef first.
  static NPC_c* Made(int32_t id) { return static_cast<NPC_c*>(ObjectIdFind(OBJECT_IDS_CHARACTERS, id)); }
  // Creates the character and returns whoever holds the id afterwards. The result is null when the
  // creation was refused, so tests that go on to use it check it first where that matters.
  static NPC_c* Spawn(int32_t id, int32_t record = kWolf) {
    Dispatch(Create(id, record));
    return Made(id);
  }

  // The creation hooks as they were before SetUp emptied them; TearDown puts them back so that no
  // lambda of one test is called in the next.
  ClientCreationHooks_t m_SavedHooks = {};
};

// Covers the three kinds in turn: a wolf with group, alignment and foreign ownership, a trader,
// and a hero who joins the party. The wolf must be a walker but no player, and creating it must
// send nothing.
TEST_F(ClientCharacterHandlersTest, CreationPlacesFadesAndRegistersTheCharacter) {
  NetMsgCharacterCreate_t r = Create(5, kWolf);
  r.m_iGroup = 3;
  r.m_iAlignment = 2;
  r.m_bOnMinimap = 1;
  // The message says it the other way round from the character: owned elsewhere 1 becomes
  // m_bOwnedHere 0.
  r.m_bOwnedElsewhere = 1;
  Dispatch(r);
  NPC_c* wolf = Made(5);
  ASSERT_NE(wolf, nullptr);
  EXPECT_NE(dynamic_cast<NPC_Walker_c*>(wolf), nullptr);
  EXPECT_EQ(dynamic_cast<Player_c*>(wolf), nullptr);
  EXPECT_EQ(wolf->GetNetworkId(), 5u);
  EXPECT_EQ(wolf->m_iGroup, 3);
  EXPECT_EQ(ClientGroup(3)->m_iMembers, 1);
  EXPECT_EQ(wolf->m_iAlignment, 2);
  EXPECT_EQ(wolf->m_bOwnedHere, 0);
  // The home comes from the message's position, while m_Appeared further down comes from its spawn
  // point, whose height Create leaves at 0.
  EXPECT_EQ(wolf->m_Home, D3DXVECTOR4(1.0f, 2.0f, 3.0f, 1.0f));
  EXPECT_EQ(wolf->m_iFades, 1);
  EXPECT_EQ(wolf->m_fFadeSeconds, 1.0f);
  EXPECT_FALSE(wolf->m_bDead);
  EXPECT_STREQ(wolf->m_szAttachedEffect.Get(), "");
  EXPECT_EQ(wolf->m_iAppearances, 1);
  EXPECT_EQ(wolf->m_Appeared, D3DXVECTOR4(10.0f, 0.0f, 20.0f, 1.0f));
  EXPECT_TRUE(Logged("\tobject wolf, id=5 created and belong to network"));
  EXPECT_TRUE(Sent().empty());

  // A trader wears its effect; a hero of the party joins it.
  EXPECT_STREQ(Spawn(6, kTrader)->m_szAttachedEffect.Get(), "TRADER_FX");
  NetMsgCharacterCreate_t hero = Create(7, kHero);
  hero.m_bPartyMember = 1;
  hero.m_iSpellSlot = 2;
  hero.m_bReplicate = 1;
  Dispatch(hero);
  auto* ann = dynamic_cast<Player_c*>(Made(7));
  ASSERT_NE(ann, nullptr);
  EXPECT_EQ(PartyIndexOf(ann), 0);
  EXPECT_EQ(ann->m_iCurrentSpellSlot, 2);
  EXPECT_TRUE(Logged("\tplayer created"));
  // The first member joins selected, focused and active, each word told, then the replicate.
  EXPECT_EQ(ann->m_uPartyFlags, NPC_PARTY_SELECTED | NPC_PARTY_FOCUS | NPC_PARTY_ACTIVE);
  // Kept in a variable because Sent() empties its list and the packets are looked at three times.
  // The first three are compared byte for byte; of the fourth just the leading packet kind is
  // checked, as the replicate's content is not this test's concern.
  const std::vector<Bytes> sent = Sent();
  ASSERT_EQ(sent.size(), 4u);
  EXPECT_EQ(std::vector<Bytes>(sent.begin(), sent.begin() + 3),
            (std::vector<Bytes>{Selection(7, 2), Selection(7, 10), Selection(7, 14)}));
  EXPECT_EQ(sent[3][0], NET_PACKET_CHARACTER_REPLICATE);
}

TEST_F(ClientCharacterHandlersTest, TheSearchCastsForAZoneOnlyWithAParentAndFacesAtRandom) {
  // Reports success with a place far from both places in the message, so a home of (50, 5, 50) can
  // have come from nowhere but this hook.
  g_ClientCreationHooks.m_pfnFindZonePoint = [](NPC_c*, const D3DXVECTOR4&, D3DXVECTOR4* point) {
    ++g_iZoneCasts;
    *point = D3DXVECTOR4(50.0f, 5.0f, 50.0f, 1.0f);
    return true;
  };
  // Counts the call and reports that no place was found, leaving the output point unwritten. This
  // forces the fallback that the first half of the test checks.
  g_ClientCreationHooks.m_pfnFindRandomPosition = [](NPC_c*, float, float, float, float, float,
                                                     D3DXVECTOR4*) {
    ++g_iRandomSearches;
    return false;
  };
  g_ClientCreationHooks.m_pfnLandHeight = [](float, float) { return 7.5f; };
  // Without a parent the zone is not asked at all and the random search runs once. As it fails,
  // the home takes x 10 and z 20 from the spawn point and its height 7.5 from the land hook, not
  // the 0 in the message.
  NetMsgCharacterCreate_t alone = Create(5, kWolf);
  alone.m_bSearch = 1;
  Dispatch(alone);
  EXPECT_EQ(g_iZoneCasts, 0);
  EXPECT_EQ(g_iRandomSearches, 1);
  NPC_c* wolf = Made(5);
  // No free place: the spawn point at the land's height.
  EXPECT_EQ(wolf->m_Home, D3DXVECTOR4(10.0f, 7.5f, 20.0f, 1.0f));
  EXPECT_EQ(wolf->m_Appeared, wolf->m_Home);
  // The facing is random, so no direction can be expected; what holds is that its x and z parts
  // make a vector of length 1, within the tolerance.
  EXPECT_NEAR(wolf->m_Facing.x * wolf->m_Facing.x + wolf->m_Facing.z * wolf->m_Facing.z, 1.0f, 1e-5f);

  // With wolf 5 as parent the zone hook is asked and succeeds, so the random search is not tried:
  // its counter is still at 1 from the first creation.
  NetMsgCharacterCreate_t child = Create(6, kWolf);
  child.m_bSearch = 1;
  child.m_iParent = 5;
  Dispatch(child);
  EXPECT_EQ(g_iZoneCasts, 1);
  EXPECT_EQ(g_iRandomSearches, 1);
  EXPECT_EQ(Made(6)->m_Home, D3DXVECTOR4(50.0f, 5.0f, 50.0f, 1.0f));
  EXPECT_EQ(wolf->m_iChildrenCreated, 1);
}

// The count on the summoner must follow the creatures that are present, not the messages that
// arrive. Ids 2 and 3 bring it to 2; telling of 2 again takes one off for the replaced creature
// and adds one for the new, so it stays at 2.
TEST_F(ClientCharacterHandlersTest, ASummonersCreaturesCountOnceEachAsTheyArriveAndLeave) {
  NPC_c* summoner = Spawn(1);
  // Set by hand as though the summoner had asked for a creature; the first arrival has to clear
  // it.
  summoner->m_bProduceRequested = 1;
  const auto arrive = [](int32_t id, int32_t parent) {
    NetMsgCharacterCreate_t r = Create(id, kWolf);
    r.m_iParent = parent;
    Dispatch(r);
  };
  arrive(2, 1);
  EXPECT_EQ(summoner->m_iSummonCount, 1);
  EXPECT_EQ(summoner->m_bProduceRequested, 0) << "the creature answers the request";
  arrive(3, 1);
  EXPECT_EQ(summoner->m_iSummonCount, 2);
  // The server tells of creature 2 again: the new one stands for the old, which counts no more.
  arrive(2, 1);
  EXPECT_EQ(summoner->m_iSummonCount, 2);
  // A summoner this client does not know counts nothing; nor does a character of nobody.
  arrive(4, 99);
  arrive(5, -1);
  EXPECT_EQ(summoner->m_iSummonCount, 2);
}

// The two fades are independent and add up. A living character brings one of 1.0 second, a parent
// one of 0.5, and the parent's is applied last. So a living child counts 2 with 0.5 remaining as
// the last length, and a dead child counts 1, the parent's alone.
TEST_F(ClientCharacterHandlersTest, TheDeadAppearWithoutAFadeAndAParentAddsItsOwn) {
  struct {
    bool m_bDead, m_bParent;
    int32_t m_iFades;
    float m_fLastFade;
  } cases[] = {
      {false, false, 1, 1.0f}, {true, false, 0, 0.0f}, {false, true, 2, 0.5f}, {true, true, 1, 0.5f}};
  // The parent that the cases with m_bParent refer to by id 1; it has to exist before the loop
  // starts.
  Spawn(1);
  int32_t id = 10;
  for (const auto& each : cases) {
    SCOPED_TRACE(id);
    NetMsgCharacterCreate_t r = Create(id, kWolf);
    r.m_bDead = each.m_bDead;
    r.m_iParent = each.m_bParent ? 1 : -1;
    Dispatch(r);
    NPC_c* made = Made(id++);
    EXPECT_EQ(made->m_iFades, each.m_iFades);
    EXPECT_EQ(made->m_fFadeSeconds, each.m_fLastFade);
    EXPECT_EQ(made->m_bDead, each.m_bDead ? 1 : 0);
    // Compares two truth values, so it also fails when a living character is put into the dead
    // state.
    EXPECT_EQ(made->m_iAnimationState == NPC_ANIMATION_DEAD, each.m_bDead);
  }
}

TEST_F(ClientCharacterHandlersTest, AnIdTakenAgainDropsTheOldHolderAndATransformationHandsOver) {
  NPC_c* first = Spawn(5);
  // Keeps the first character in existence after the client drops it. Without this reference the
  // count read below would be read from a freed object.
  first->AddRef();
  Dispatch(Create(5, kWolf));
  NPC_c* second = Made(5);
  EXPECT_NE(second, first);
  EXPECT_EQ(first->GetRefCount(), 1u);  // only the test's
  EXPECT_EQ(ClientCharactersKept(), 1);
  first->Release();

  // A mark to recognise the hand-over by: a newly made trader would not have 4 children, so
  // finding 4 on it shows that the state came from the wolf it replaces.
  second->m_iChildCount = 4;
  NetMsgCharacterCreate_t transform = Create(5, kTrader);
  transform.m_bTransform = 1;
  Dispatch(transform);
  NPC_c* trader = Made(5);
  ASSERT_NE(trader, second);
  EXPECT_STREQ(trader->m_szName.Get(), "trader_jon");
  EXPECT_EQ(trader->m_iChildCount, 4);
  EXPECT_EQ(ClientCharactersKept(), 1);

  // Without a previous character the new one stays unregistered.
  NetMsgCharacterCreate_t lonely = Create(9, kWolf);
  lonely.m_bTransform = 1;
  Dispatch(lonely);
  EXPECT_TRUE(Logged("\tcharacter self transforming failed, no prev npc"));
  EXPECT_EQ(Made(9), nullptr);
  EXPECT_EQ(ClientCharactersKept(), 2);
}

// Releasing the characters has to clear their ids as well. The table hands out plain pointers, so
// an entry left behind would outlive its character.
TEST_F(ClientCharacterHandlersTest, CharactersReleasedWithTheHandlersLeaveTheIdTable) {
  ASSERT_NE(Spawn(7), nullptr);
  ASSERT_NE(Spawn(8), nullptr);
  ClientCharactersReleaseAll();
  EXPECT_EQ(Made(7), nullptr) << "a later message of the id would reach a freed character";
  EXPECT_EQ(Made(8), nullptr);
  EXPECT_EQ(ClientCharactersKept(), 0);
}

// The counterpart of ClientCharactersReleaseAll for leaving a game: of the three characters the
// hero is spared because she is in the party, and she stays registered under her id, so one
// character is still kept.
TEST_F(ClientCharacterHandlersTest, AGameLeftReleasesTheCharactersItMadeButThePartysMembers) {
  ASSERT_NE(Spawn(7), nullptr);
  ASSERT_NE(Spawn(8), nullptr);
  NetMsgCharacterCreate_t hero = Create(9, kHero);
  hero.m_bPartyMember = 1;
  Dispatch(hero);
  NPC_c* ann = Made(9);
  ASSERT_NE(ann, nullptr);
  ASSERT_EQ(PartyIndexOf(ann), 0);
  ClientCharactersReleaseOthers();
  EXPECT_EQ(Made(7), nullptr) << "a loaded game's message of the id would reach the old character";
  EXPECT_EQ(Made(8), nullptr);
  // The member goes with the party's dismissal.
  EXPECT_EQ(Made(9), ann);
  EXPECT_EQ(ClientCharactersKept(), 1);
}

// An id keeps the first name it was given: the second name for 40 is accepted without an error and
// yet "Grim" is what the character gets. The id -1 stands for no name and is refused.
TEST_F(ClientCharacterHandlersTest, ACreationTakesTheCustomNameOfItsUniqueNameId) {
  ASSERT_TRUE(UniqueNameAdd(40, "Grim"));
  ASSERT_TRUE(UniqueNameAdd(40, "Grim the Second"));
  ASSERT_TRUE(UniqueNameAdd(41, "a name longer than thirty-one characters"));
  EXPECT_FALSE(UniqueNameAdd(-1, "Nobody"));
  const struct {
    int32_t unique;
    // Id 41 shows the cut: 31 characters of the name are kept, up to the "c" of "characters". Id
    // 42 was not added and -1 means none, and both leave the custom name empty.
    const char* name;
  } cases[] = {{40, "Grim"}, {41, "a name longer than thirty-one c"}, {42, ""}, {-1, ""}};
  int32_t id = 10;
  for (const auto& c : cases) {
    NetMsgCharacterCreate_t r = Create(id, kWolf);
    r.m_iUniqueName = c.unique;
    Dispatch(r);
    ASSERT_NE(Made(id), nullptr);
    EXPECT_STREQ(Made(id)->m_szCustomName.Get(), c.name) << c.unique;
    ++id;
  }
  // A cleared table must answer null for an id that had a name a moment ago.
  UniqueNamesClear();
  EXPECT_EQ(UniqueNameFind(40), nullptr);
}

// What the talk schemes read of a new character: its kind's record, the message's alignment and
// the story's entry under its custom name, else under its kind's tech name, else none.
TEST_F(ClientCharacterHandlersTest, ACreationGivesTheRulesTheRecordTheAlignmentAndTheStorysEntry) {
  // The story table is read through the file system, so the test writes its own file to a scratch
  // directory and adds that as a search path before loading. The names must also be registered
  // before the creations, which look them up as they run.
  const std::string media = test::ScratchDir() + "/story_entries";
  ASSERT_TRUE(
      test::WriteFile(media + "/character_quest.csv", "@head,CharacterLiteraryName\ngrim,Grim\nwolf,Wolf\n"));
  ASSERT_TRUE(FileAddSearchPath(media.c_str(), false, false));
  CharacterQuestTableLoad();
  ASSERT_TRUE(UniqueNameAdd(40, "Grim"));
  ASSERT_TRUE(UniqueNameAdd(41, "Nobody"));
  const struct {
    int32_t unique;
    int32_t record;
    // A custom name without an entry does not fall back on the kind: the wolf called "Nobody" gets
    // none, although a wolf without a custom name finds "wolf". The hero has neither a custom name
    // nor a row for "hero_ann".
    const char* entry;  // null: none
  } cases[] = {{40, kWolf, "grim"}, {-1, kWolf, "wolf"}, {41, kWolf, nullptr}, {-1, kHero, nullptr}};
  int32_t id = 10;
  for (const auto& c : cases) {
    SCOPED_TRACE(id);
    NetMsgCharacterCreate_t r = Create(id, c.record);
    r.m_iUniqueName = c.unique;
    r.m_iAlignment = 3;
    Dispatch(r);
    ASSERT_NE(Made(id), nullptr);
    auto* rules = static_cast<rpgCharacterInfo_c*>(Made(id)->m_pRpgData);
    ASSERT_NE(rules, nullptr);
    EXPECT_EQ(rules->m_pCharacterRecord, RpgCharacterRecordAt(c.record));
    EXPECT_EQ(rules->m_iAlignment, 3);
    EXPECT_EQ(rules->m_pQuestRecord, c.entry ? CharacterQuestFind(c.entry) : nullptr);
    ++id;
  }
  // The table and the search path are global and the fixture's TearDown does not name them, so the
  // test undoes both itself.
  CharacterQuestTableFree();
  FileSystemClear();
}

TEST_F(ClientCharacterHandlersTest,
       ACreatedCharacterMovesFromWhereItStandsAndShowsTheActiveMembersMarksOfIt) {
  // A party member gets a marks record; its own state starts at its place.
  NetMsgCharacterCreate_t hero = Create(7, kHero);
  hero.m_bPartyMember = 1;
  Dispatch(hero);
  auto* ann = dynamic_cast<Player_c*>(Made(7));
  ASSERT_NE(ann, nullptr);
  ASSERT_NE(ClientCharacterRpg(ann)->m_pMarks, nullptr);
  EXPECT_EQ(ann->m_afPosition[0], 1.0f);
  EXPECT_EQ(ann->m_afPosition[1], 2.0f);
  EXPECT_EQ(ann->m_afPosition[2], 3.0f);
  // A hero outside the party and a wolf get none.
  EXPECT_EQ(ClientCharacterRpg(Spawn(8, kHero))->m_pMarks, nullptr);
  EXPECT_EQ(ClientCharacterRpg(Spawn(9))->m_pMarks, nullptr);

  PartySetActive(ann);
  ASSERT_EQ(PartyGetActiveCharacter(), ann);
  CharacterMarks_c* marks = ClientCharacterRpg(ann)->m_pMarks.get();
  // Two separate marks, one under the wolf's tech name and one under a custom name, each with its
  // own value (2 and 5), so the cases can tell which name was used. Where nothing applies, the
  // exclamation is -1 and the quest mark 0.
  CharacterMarksSetExclamation(marks, 2, "wolf");
  CharacterMarksAdd("Fenrir", marks)->m_uColour = 5;
  ASSERT_TRUE(UniqueNameAdd(30, "Fenrir"));
  const struct {
    int32_t m_iRecord, m_iUniqueName, m_iExclamation, m_iMark;
  } cases[] = {
      {kWolf, -1, 2, 0},     // by its tech name
      {kWolf, 30, -1, 5},    // by its custom name, not its tech name
      {kTrader, -1, -1, 0},  // not marked
  };
  int32_t id = 20;
  for (const auto& c : cases) {
    SCOPED_TRACE(id);
    NetMsgCharacterCreate_t r = Create(id, c.m_iRecord);
    r.m_iUniqueName = c.m_iUniqueName;
    Dispatch(r);
    ASSERT_NE(Made(id), nullptr);
    EXPECT_EQ(Made(id)->m_iShownExclamation, c.m_iExclamation);
    EXPECT_EQ(Made(id)->m_iShownQuestMark, c.m_iMark);
    ++id;
  }
  // Without an active member nothing is shown.
  PartyRemove(ann);
  EXPECT_EQ(Spawn(30)->m_iShownExclamation, -1);
}

TEST_F(ClientCharacterHandlersTest, ALevelUpRestoresHealthAndManaAndTellsTheGameGuideOfAPlayersLevel) {
  // A global setting that the loop changes; it is put back on the last line so that other tests
  // find it as it was.
  const uint8_t guide = g_EngineSettings.m_bClGameGuide;
  if (!g_pGameClient->m_pScripts) g_pGameClient->m_pScripts = ClientScriptSystemCreate();
  // The cast yields null if the script system is of another class, and the script is loaded
  // through it at once, so the client's own system is required here.
  LuaStateMachine_c* lua = dynamic_cast<ClientScriptSystem_c*>(g_pGameClient->m_pScripts)->GetStateMachine();
  // The client's event goes up to the game server, which runs it and tells it back: none of it
  // runs here.
  const std::string script = "told = 0\nfunction player_levelup(who, level) told = told + 1 end";
  ASSERT_TRUE(lua->LoadBuffer(script.data(), script.size(), "=test") && lua->Run());
  auto global = [lua](const char* name) {
    // Starts at -1, which a counter set to 0 by the script cannot have, so a global that is
    // missing is not mistaken for one that was not counted up.
    int32_t value = -1;
    lua->GetGlobals()->GetInt(name, &value);
    return value;
  };
  auto* ann = dynamic_cast<Player_c*>(Spawn(7, kHero));
  NPC_c* wolf = Spawn(8);
  ASSERT_NE(ann, nullptr);
  rpgCharacterInfo_c* rpg = ClientCharacterRpg(ann);
  // Health and mana are set low, so that finding them at their maximum in the end proves that the
  // level-up restored them.
  rpg->m_fLevel = 12.0f;
  rpg->m_fHealth = 3.0f;
  rpg->m_fMana = 1.0f;
  const struct {
    bool m_bGuide;
    // An event is told when the guide is on and the character is a player: the first case lacks
    // the guide, the second is the wolf, and the third has both. Hero 7 is in two of the three
    // cases, hence her 2 level-ups at the end against the wolf's 1.
    int32_t m_iCharacter, m_iTold;
  } cases[] = {{false, 7, 0}, {true, 8, 0}, {true, 7, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.m_iCharacter);
    g_EngineSettings.m_bClGameGuide = c.m_bGuide;
    Sent();
    Dispatch(NetMsgCharacter_t{NET_MSG_CHARACTER_LEVELUP, c.m_iCharacter});
    int32_t events = 0;
    // A packet starts with its kind and a game message follows with its id in the second byte; the
    // size is tested first so that a one-byte packet is not read past its end.
    for (const Bytes& packet : Sent())
      if (packet.size() > 1 && packet[0] == NET_PACKET_GAME_MESSAGE && packet[1] == NET_MSG_EVENT) ++events;
    EXPECT_EQ(events, c.m_iTold);
    EXPECT_EQ(global("told"), 0);
  }
  EXPECT_EQ(rpg->m_fHealth, rpg->GetMaxHealth());
  EXPECT_EQ(rpg->m_fMana, rpg->GetMaxMana());
  EXPECT_EQ(ann->m_iLevelUps, 2);
  EXPECT_EQ(wolf->m_iLevelUps, 1);
  EXPECT_TRUE(Logged("\tcharacter hero_ann, id=7 received levelup"));
  g_EngineSettings.m_bClGameGuide = guide;
}

// The two ways a creation fails before anything is made: record 99 lies past the four rows, and
// the ghost has a row but no definition. Neither may leave a registered id or a kept character
// behind.
TEST_F(ClientCharacterHandlersTest, AMissingRecordOrDefinitionMakesNoCharacter) {
  Dispatch(Create(5, 99));
  Dispatch(Create(6, kGhost));
  EXPECT_TRUE(Logged("\tper for character ghost not found"));
  EXPECT_EQ(Made(5), nullptr);
  EXPECT_EQ(Made(6), nullptr);
  EXPECT_EQ(ClientCharactersKept(), 0);
}

TEST_F(ClientCharacterHandlersTest, LifeEventsChangeTheCharacterAndItsGroup) {
  NetMsgCharacterCreate_t r = Create(5, kWolf);
  r.m_iGroup = 2;
  Dispatch(r);
  NPC_c* wolf = Made(5);
  NPC_c* killer = Spawn(6);
  // The last value of the message is the killer's id. Dying sets health to 0 and takes the wolf
  // out of its group, yet resurrection clears just the death here and records who did it.
  NetMsgCharacterValue_t die = {NET_MSG_CHARACTER_DIE, 5, 6};
  Dispatch(die);
  EXPECT_TRUE(Logged("\tcharacter wolf, id=5 dead from character 6"));
  EXPECT_TRUE(wolf->m_bDead);
  EXPECT_EQ(wolf->m_iKillerId, 6);
  EXPECT_EQ(ClientCharacterRpg(wolf)->m_fHealth, 0.0f);
  EXPECT_EQ(wolf->m_iGroup, -1);
  EXPECT_EQ(ClientGroup(2)->m_iMembers, 1);  // the count stays
  NetMsgCharacterValue_t resurrect = {NET_MSG_CHARACTER_RESURRECT, 5, 6};
  Dispatch(resurrect);
  EXPECT_FALSE(wolf->m_bDead);
  EXPECT_EQ(wolf->m_iResurrectorId, 6);

  NetMsgCharacter_t timeout = {NET_MSG_CHARACTER_TIMEOUT, 6};
  Dispatch(timeout);
  EXPECT_TRUE(killer->m_bTimedOut);
  EXPECT_EQ(killer->m_fFadeSeconds, 0.5f);
  EXPECT_EQ(killer->m_fOpacity, 0.0f);

  wolf->m_fScaryPoints = 3.0f;
  // Starting from 3 points, a message of -5 must end at 0, neither at -2 nor at -5: the points do
  // not go negative.
  NetMsgCharacterFloat_t scary = {NET_MSG_CHARACTER_SCARYPOINTS, 5, -5.0f};
  Dispatch(scary);
  EXPECT_EQ(wolf->m_fScaryPoints, 0.0f);
  // Page 15 is the last one taken, as the refusal of page 16 below shows. The message carries a
  // second delay of 0, and still both tables hold 2.0 afterwards.
  NetMsgCharacterDelays_t delays = {NET_MSG_CHARACTER_DELAYS, 5, 15, 31, 2.0f, 0.0f};
  Dispatch(delays);
  EXPECT_EQ(wolf->m_aafSpellDelays[0][15][31], 2.0f);
  EXPECT_EQ(wolf->m_aafSpellDelays[1][15][31], 2.0f);
  NetMsgCharacterDelays_t outside = {NET_MSG_CHARACTER_DELAYS, 5, 16, 0, 2.0f, 1.0f};
  Dispatch(outside);
  EXPECT_TRUE(Logged("\tspell 0 of page 16 refused"));

  // Groups: joining takes the index, the last member leaving gives it back.
  NetMsgCharacterValue_t group = {NET_MSG_CHARACTER_GROUP, 6, 9};
  Dispatch(group);
  EXPECT_EQ(ClientGroup(9)->m_iMembers, 1);
  // -1 is no group, so this is a departure. Killer 6 was the sole member of group 9, and with it
  // gone the group itself is gone: the lookup gives null, not a group of 0 members.
  group.m_iValue = -1;
  Dispatch(group);
  EXPECT_EQ(ClientGroup(9), nullptr);
  // The index past the groups is refused before anything changes, so the character is still
  // without a group.
  group.m_iValue = 64;
  Dispatch(group);
  EXPECT_TRUE(Logged("\tgroup 64 refused"));
  EXPECT_EQ(killer->m_iGroup, -1);

  // The first score ties team 1 to group 4 with 10 points. The second names group 7 for the same
  // team, but the tie holds: group 4 goes to 20 and group 7 is not made. There are teams 0 and 1,
  // so team 2 is refused.
  NetMsgTeamScore_t team = {NET_MSG_TEAM_SCORE, 1, 4, 10};
  Dispatch(team);
  team.m_iEntry = 7;
  Dispatch(team);
  EXPECT_EQ(ClientTeamGroup(1), 4);
  EXPECT_EQ(ClientGroup(4)->m_iValue, 20);
  EXPECT_EQ(ClientGroup(7), nullptr);
  team.m_iTeam = 2;
  Dispatch(team);
  EXPECT_TRUE(Logged("\tteam 2 of group 7 refused"));

  // A child leaves only the parent it has.
  NPC_c* other = Spawn(8);
  NetMsgSetChild_t attach = {NET_MSG_SET_CHILD, 5, 6, 1};
  Dispatch(attach);
  EXPECT_EQ(wolf->m_iParentId, 6);
  EXPECT_EQ(killer->m_iChildCount, 1);
  // Wolf 5 belongs to parent 6, and this message asks it to leave 8. Obeying it would take a child
  // from a parent that has none, so both sides must stay as they are until the message names 6.
  NetMsgSetChild_t leave = {NET_MSG_SET_CHILD, 5, 8, 0};
  Dispatch(leave);
  EXPECT_EQ(wolf->m_iParentId, 6);
  EXPECT_EQ(other->m_iChildCount, 0);
  leave.m_iParent = 6;
  Dispatch(leave);
  EXPECT_EQ(wolf->m_iParentId, -1);
  EXPECT_EQ(killer->m_iChildCount, 0);
}

TEST_F(ClientCharacterHandlersTest, AVariationTakesOnlyAPlayersPartSlotThatHasVariants) {
  auto* ann = dynamic_cast<Player_c*>(Spawn(7, kHero));
  ASSERT_NE(ann, nullptr);
  ASSERT_NE(Spawn(5), nullptr);
  // Three variants for part 2 make 0 to 2 valid; the other parts are left without. The first case
  // puts variant 1 in place, and each later case must leave it there.
  ann->m_aiPartVariantCounts[2] = 3;
  struct Case {
    const char* what;
    int32_t character, slot, variant;
    const char* line;  // the refusal, if any
    int32_t variant2;  // part 2's variant afterwards
  } const cases[] = {
      {"a part with variants", 7, 2, 1, nullptr, 1},
      {"a part without variants", 7, 3, 1, nullptr, 1},
      {"a variant past the part's count", 7, 2, 3, nullptr, 1},
      {"a negative variant", 7, 2, -1, nullptr, 1},
      {"the slot past the parts", 7, kCharacterParts, 2, "\tpart slot 20 refused", 1},
      {"a slot before the first", 7, -1, 2, "\tpart slot -1 refused", 1},
      {"a slot far off", 7, 1 << 30, 2, "\tpart slot 1073741824 refused", 1},
      {"no player", 5, 2, 2, nullptr, 1},
      {"no character", 99, 2, 2, "\tno such character", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The final 6 is the extra value that goes along with the variant. It may show up under part 2
    // alone; the inner loop looks through the other parts for a stray write.
    Dispatch(NetMsgCharacterVariations_t{NET_MSG_CHARACTER_VARIATIONS, c.character, c.slot, c.variant, 6});
    EXPECT_EQ(ann->m_aiPartVariants[2], c.variant2);
    if (c.line) {
      EXPECT_TRUE(Logged(c.line));
    }
    for (int32_t part = 0; part < kCharacterParts; ++part)
      if (part != 2) {
        EXPECT_EQ(ann->m_aaiPendingVariations[part][2], -1) << "part " << part << " waits for nothing";
      }
  }
  EXPECT_EQ(ann->m_aaiPendingVariations[2][2], 6) << "the extra value waits with its part";
}

// Registration and presence are different things here: the id still leads to the character, and
// m_bRemoved is what makes later handlers treat it as not found. That includes a second removal
// and an attempt to bring her back into the party.
TEST_F(ClientCharacterHandlersTest, ARemovedCharacterStaysRegisteredAndLaterMessagesTouchNothing) {
  NetMsgCharacterCreate_t hero = Create(7, kHero);
  hero.m_bPartyMember = 1;
  Dispatch(hero);
  NPC_c* ann = Made(7);
  NetMsgCharacter_t remove = {NET_MSG_CHARACTER_REMOVE, 7};
  Dispatch(remove);
  EXPECT_TRUE(Logged("\tremoving character hero_ann, id=7"));
  EXPECT_EQ(PartyCount(), 0);
  EXPECT_EQ(Made(7), ann);  // still registered
  EXPECT_TRUE(ann->m_bRemoved);
  // Empties the log so that the "npc not found" expected below can come from nothing but the
  // messages sent after the removal.
  Lines().clear();
  const NetMsgCharacter_t later[] = {
      remove, {NET_MSG_CHARACTER_MAP_GOAWAY, 7}, {NET_MSG_DISSOLVE, 7}, {NET_MSG_CHARACTER_PARTY_ADD, 7}};
  for (const NetMsgCharacter_t& each : later) Dispatch(each);
  EXPECT_TRUE(Logged("\tnpc not found"));
  EXPECT_FALSE(ann->m_bDissolved);
  EXPECT_EQ(PartyCount(), 0);

  NPC_c* wolf = Spawn(5);
  NetMsgCharacter_t away = {NET_MSG_CHARACTER_MAP_GOAWAY, 5};
  Dispatch(away);
  EXPECT_TRUE(Logged("\tcharacter wolf, id=5 goes away to another map"));
  EXPECT_TRUE(wolf->m_bMapChange);
  EXPECT_TRUE(wolf->m_bRemoved);
}

TEST_F(ClientCharacterHandlersTest, ARemovedCharacterTakesOffWhatItWearsFromItsFirstEntries) {
  // The least a scene object needs to be carried: the override is empty because these items have
  // no shape to move.
  struct Item_c : SceneObject_c {
    Item_c() : SceneObject_c(nullptr) {}
    void OnTransformChanged() override {}
  };
  NPC_c* wolf = Spawn(5);
  Item_c* items[3] = {new Item_c, new Item_c, new Item_c};
  for (Item_c* item : items) ASSERT_GE(wolf->AddToInventory(item), 0);
  // Leaves items at entries 0 and 2 with a count of 2. The removal walks as many entries as the
  // count says, so it reaches 0 and 1 and takes off the first item, while entry 2 lies beyond the
  // walk and keeps its value 4.
  wolf->RemoveFromInventory(items[1], 1);  // a gap after the first entry
  wolf->Equip(0, 3);
  wolf->Equip(2, 4);
  NetMsgCharacter_t remove = {NET_MSG_CHARACTER_REMOVE, 5};
  Dispatch(remove);
  EXPECT_EQ(wolf->m_aInventory[0].m_iValue, -1);
  EXPECT_EQ(wolf->m_aInventory[2].m_iValue, 4) << "past the count";
  // Gives back the test's own references, the ones the items were created with.
  for (Item_c* item : items) item->Release();
}

// With a current world and the class "actor": the world lists each character it is given, holding
// one reference, and lets it go when the character is removed, dug in or the world goes, in any
// order, never twice.
class ClientCharacterWorldTest : public ClientCharacterHandlersTest {
 protected:
  static constexpr int kActorClassIndex = 20;

  void SetUp() override {
    ClientCharacterHandlersTest::SetUp();
    // The order counts: the registry is emptied before the fixture's classes are added, so that
    // nothing left from earlier is in the way, and the actor class is present before a character
    // is made, because a character gets its class on creation.
    g_SceneObjectClasses.Clear();
    WorldFixtureRegisterClasses();
    m_pActors = new TesselObjectClass_Actor_c(kActorClassIndex, &g_SceneObjectClasses);
    m_pWorld = new TesselWorld_c(2, 2);
    SetCurrentTesselWorld(m_pWorld, false);
  }
  // The world goes first, while the characters in it and their class still exist; the class
  // registry is emptied last, after the base fixture has released the characters.
  void TearDown() override {
    DropWorld();
    ClientCharacterHandlersTest::TearDown();
    g_SceneObjectClasses.Clear();
  }
  void DropWorld() {
    // Makes a second call harmless. Tests drop the world in the middle and TearDown drops it
    // again.
    if (!m_pWorld) return;
    // The world stops being the current one before its reference is given up, so nothing that runs
    // during the release can find it through the global.
    SetCurrentTesselWorld(nullptr, false);
    m_pWorld->Release();
    m_pWorld = nullptr;
  }
  // Walks the world's list for the actor class and compares each object with the character. It
  // needs both the world and the class: after DropWorld, or once the class is deleted, the tests
  // ask IsInWorld instead.
  bool Listed(const NPC_c* character) const {
    for (QLink_T<0>* link = m_pWorld->m_apClassLists[m_pActors->m_iIndex]; link; link = link->m_pNext)
      if (SceneObjectFromClassLink(link) == character) return true;
    return false;
  }

  TesselObjectClass_Actor_c* m_pActors = nullptr;
  TesselWorld_c* m_pWorld = nullptr;
};

// The reference counts are the measure. The wolf goes from 2 to 1 on removal and stays there when
// removed again; the bear goes from 2 to 1 with the world, and its later removal must not take the
// client's own reference as well.
TEST_F(ClientCharacterWorldTest, TheWorldListsEachCharacterAndLetsItGoOnce) {
  // The client's reference and the world's.
  NPC_c* wolf = Spawn(5);
  ASSERT_NE(wolf, nullptr);
  EXPECT_EQ(wolf->GetClass(), m_pActors);
  EXPECT_TRUE(Listed(wolf));
  EXPECT_EQ(wolf->GetRefCount(), 2u);
  // Removed: the world's reference goes; a second removal touches nothing.
  NetMsgCharacter_t remove = {NET_MSG_CHARACTER_REMOVE, 5};
  Dispatch(remove);
  Dispatch(remove);
  EXPECT_FALSE(Listed(wolf));
  EXPECT_FALSE(wolf->IsInWorld());
  EXPECT_EQ(wolf->GetRefCount(), 1u);

  // A character still in the world when it goes is let go by the world; removing it later
  // touches nothing either.
  NPC_c* bear = Spawn(6);
  NetMsgCharacterCreate_t hero = Create(7, kHero);
  hero.m_bPartyMember = 1;
  Dispatch(hero);
  auto* ann = dynamic_cast<Player_c*>(Made(7));
  ASSERT_NE(ann, nullptr);
  EXPECT_EQ(ann->GetRefCount(), 4u) << "the client's, the world's, the party's and the tracked objects'";
  DropWorld();
  EXPECT_EQ(bear->GetRefCount(), 1u);
  EXPECT_EQ(ann->GetRefCount(), 3u);
  remove.m_iCharacter = 6;
  Dispatch(remove);
  EXPECT_EQ(bear->GetRefCount(), 1u);
}

// Digging in swaps one reference for another: the world's goes and one held by the character
// itself takes its place, so the total does not move. Digging out swaps them back.
TEST_F(ClientCharacterWorldTest, ADugInMemberHoldsItsOwnReferenceUntilItIsBackInTheWorld) {
  NetMsgCharacterCreate_t hero = Create(7, kHero);
  hero.m_bPartyMember = 1;
  Dispatch(hero);
  auto* ann = dynamic_cast<Player_c*>(Made(7));
  ASSERT_NE(ann, nullptr);
  ann->m_uPartyFlags = NPC_PARTY_SELECTED;
  // The later counts are compared with this one and not with a number, so the test does not depend
  // on how many others hold the hero.
  const uint32_t held = ann->GetRefCount();
  ann->Dig();
  EXPECT_FALSE(Listed(ann));
  EXPECT_TRUE(ann->m_bDugReference);
  EXPECT_EQ(ann->GetRefCount(), held);
  ann->DigOut(D3DXVECTOR4(1.0f, 2.0f, 3.0f, 1.0f));
  EXPECT_TRUE(Listed(ann));
  EXPECT_FALSE(ann->m_bDugReference);
  EXPECT_EQ(ann->GetRefCount(), held);

  // Dug in when its world goes: back in play there is no world to take it, and nothing leaks.
  ann->Dig();
  DropWorld();
  ann->DigOut(D3DXVECTOR4(1.0f, 2.0f, 3.0f, 1.0f));
  EXPECT_FALSE(ann->IsInWorld());
  // One less than before: her own reference is given back on digging out, and with no current
  // world there is none to replace it.
  EXPECT_EQ(ann->GetRefCount(), held - 1);
}

TEST_F(ClientCharacterWorldTest, WithoutTheActorClassTheWorldIsGivenNoCharacter) {
  // Deleting the class takes it out of use, so the wolf is made without one and the world does not
  // list it. The pointer is cleared because it would otherwise refer to freed memory.
  delete m_pActors;
  m_pActors = nullptr;
  NPC_c* wolf = Spawn(5);
  ASSERT_NE(wolf, nullptr);
  EXPECT_EQ(wolf->GetClass(), nullptr);
  EXPECT_FALSE(wolf->IsInWorld());
  EXPECT_EQ(wolf->GetRefCount(), 1u);
}

TEST_F(ClientCharacterHandlersTest, ThePartyTakesAndGivesBackPlayersAndTheirSelection) {
  NPC_c* wolf = Spawn(5);
  auto* ann = dynamic_cast<Player_c*>(Spawn(7, kHero));
  // Running and dug in beforehand, so that joining has something to undo: she must come out
  // walking and back in play. The wolf's attempt further down is ignored since it is no player.
  ann->m_bRunning = 1;
  ann->m_bDugIn = 1;
  NetMsgCharacter_t add = {NET_MSG_CHARACTER_PARTY_ADD, 7};
  Dispatch(add);
  EXPECT_EQ(PartyIndexOf(ann), 0);
  EXPECT_TRUE(ann->m_bPartyCharacter);
  EXPECT_EQ(ann->m_iAnimationState, NPC_ANIMATION_WALK);
  EXPECT_FALSE(ann->m_bDugIn);
  add.m_iCharacter = 5;
  Dispatch(add);
  EXPECT_EQ(PartyIndexOf(wolf), -1);

  // Joining while dug in told the server nothing, so the four words expected below belong to the
  // two selection messages. The first gives 2 and then 6, selected and then active; the second
  // gives 4 and then 12, deselected and then focused.
  NetMsgCharacterSelection_t select = {NET_MSG_CHARACTER_SELECTION, 7,
                                       NET_SELECTION_SELECTED | NET_SELECTION_ACTIVE};
  Dispatch(select);
  EXPECT_EQ(ann->m_uPartyFlags, NPC_PARTY_SELECTED | NPC_PARTY_ACTIVE);
  // Without the selected bit it is deselected (the only member stays active); the focus is told
  // whatever it was. Each change of the word goes back to the server.
  select.m_uFlags = NET_SELECTION_FOCUS;
  Dispatch(select);
  EXPECT_EQ(ann->m_uPartyFlags, NPC_PARTY_ACTIVE | NPC_PARTY_FOCUS);
  EXPECT_EQ(Sent(),
            (std::vector<Bytes>{Selection(7, 2), Selection(7, 6), Selection(7, 4), Selection(7, 12)}));

  NetMsgCharacter_t remove = {NET_MSG_CHARACTER_PARTY_REMOVE, 7};
  Dispatch(remove);
  EXPECT_EQ(PartyCount(), 0);
}

TEST_F(ClientCharacterHandlersTest, AShownMemberTakesWhatNoMemberHasAndTheServerHearsOfEachChange) {
  Player_c* members[3] = {};
  for (int32_t i = 0; i < 3; ++i) {
    NetMsgCharacterCreate_t hero = Create(7 + i, kHero);
    hero.m_bPartyMember = 1;
    Dispatch(hero);
    members[i] = dynamic_cast<Player_c*>(Made(7 + i));
    ASSERT_NE(members[i], nullptr);
  }
  // Each joins shown: the first is selected, focused and active (three words), the others only
  // selected. Shown again, nothing changes and nothing is told.
  Player_c* ann = members[0];
  EXPECT_EQ(ann->m_uPartyFlags, NPC_PARTY_SELECTED | NPC_PARTY_FOCUS | NPC_PARTY_ACTIVE);
  EXPECT_EQ(members[2]->m_uPartyFlags, NPC_PARTY_SELECTED);
  EXPECT_EQ(Sent(), (std::vector<Bytes>{Selection(7, 2), Selection(7, 10), Selection(7, 14), Selection(8, 2),
                                        Selection(9, 2)}));
  for (Player_c* member : members) PartyShowMember(member);
  EXPECT_EQ(members[1]->m_uPartyFlags, NPC_PARTY_SELECTED);
  EXPECT_TRUE(Sent().empty());

  // Deselecting the active member hands the active bit on: the last selected one in party order
  // keeps it. The last selected member stays selected when asked to keep it.
  PartyDeselect(ann, false);
  EXPECT_EQ(ann->m_uPartyFlags, NPC_PARTY_FOCUS);
  EXPECT_EQ(PartyGetActiveCharacter(), members[2]);
  PartyDeselect(members[1], true);
  PartyDeselect(members[2], true);
  EXPECT_EQ(members[2]->m_uPartyFlags & NPC_PARTY_SELECTED, NPC_PARTY_SELECTED);
  Sent();
  // An unchanged word is not sent again; an exclusive selection deselects the others.
  PartySetFlags(members[2], NPC_PARTY_SELECTED);
  EXPECT_TRUE(Sent().empty());
  PartySelect(ann, true);
  EXPECT_EQ(ann->m_uPartyFlags & NPC_PARTY_SELECTED, NPC_PARTY_SELECTED);
  EXPECT_EQ(members[2]->m_uPartyFlags & NPC_PARTY_SELECTED, 0);
}

TEST_F(ClientCharacterHandlersTest, APlayerSelectsTheSpellOfItsBeltSlotOnJoiningAndOnASlotChange) {
  auto* ann = dynamic_cast<Player_c*>(Spawn(7, kHero));
  ASSERT_NE(ann, nullptr);
  rpgCharacterInfo_c* rpg = ClientCharacterRpg(ann);
  // A belt slot begins with the page and the spell: slot 2 holds spell 4 of page 3, slot 5 spell 1
  // of page 5. These pairs come back in the messages expected below.
  const int32_t fire[kSpellBeltValues] = {3, 4, -1, 0}, attack[kSpellBeltValues] = {5, 1, -1, -1};
  ASSERT_TRUE(rpg->SetSpellComboSlot(2, fire));
  ASSERT_TRUE(rpg->SetSpellComboSlot(5, attack));
  // The slot is chosen before she joins, because it is the joining that selects the spell of the
  // current slot.
  ann->m_iCurrentSpellSlot = 2;
  NetMsgCharacter_t add = {NET_MSG_CHARACTER_PARTY_ADD, 7};
  Dispatch(add);
  EXPECT_EQ(rpg->m_iSelectedPage, 3);
  EXPECT_EQ(rpg->m_iSelectedSpell, 4);
  EXPECT_EQ(Sent(), (std::vector<Bytes>{Selection(7, 2), Selection(7, 10), Selection(7, 14),
                                        Packed(NetMsgSpellFlag_t{NET_MSG_SELECT_SPELL, 7, 3, 4, 1})}));
  // The spell already selected is applied again without a word to the server.
  Dispatch(add);
  EXPECT_TRUE(Sent().empty());
  // A new slot: the old spell off, the new one on; an equal slot or one off the belt, nothing.
  const struct {
    int32_t slot;
    std::vector<Bytes> sent;
  } changes[] = {
      {5,
       {Packed(NetMsgSpellFlag_t{NET_MSG_SELECT_SPELL, 7, 3, 4, 0}),
        Packed(NetMsgSpellFlag_t{NET_MSG_SELECT_SPELL, 7, 5, 1, 1})}},
      {5, {}},
      {10, {}},
  };
  for (const auto& change : changes) {
    // The spell is applied again just when the setter reports a change. For slot 5 a second time
    // and for slot 10 nothing must reach the server, and the selected page stays 5.
    if (ann->SetCurrentSpellSlot(change.slot)) ClientReapplyCurrentSpell(ann);
    EXPECT_EQ(Sent(), change.sent) << change.slot;
  }
  EXPECT_EQ(rpg->m_iSelectedPage, 5);
}

TEST_F(ClientCharacterHandlersTest, ScriptsDigAMemberOutOfPlayByNameAndBackAndTheServerHearsOfIt) {
  ASSERT_TRUE(UniqueNameAdd(1, "Ann"));
  ASSERT_TRUE(UniqueNameAdd(2, "Bob"));
  Player_c* members[2] = {};
  for (int32_t i = 0; i < 2; ++i) {
    NetMsgCharacterCreate_t r = Create(7 + i, kHero);
    r.m_iUniqueName = 1 + i;
    r.m_bPartyMember = 1;
    Dispatch(r);
    members[i] = dynamic_cast<Player_c*>(Made(7 + i));
    ASSERT_NE(members[i], nullptr);
  }
  Player_c* ann = members[0];
  Player_c* bob = members[1];
  EXPECT_EQ(PartyFindByName("hero_ann"), nullptr) << "a custom name hides the record's";
  // Written straight into the fields, which tells the server nothing; the words from joining are
  // then thrown away, so the list below holds the dig alone.
  ann->m_uPartyFlags = NPC_PARTY_SELECTED | NPC_PARTY_ACTIVE | NPC_PARTY_FOCUS;
  bob->m_uPartyFlags = 0;
  Sent();

  // Out of play: the flags go to the other member; a second dig, or an unknown name, does nothing.
  g_GameClientHooks.m_pfnDigCharacter("Ann");
  g_GameClientHooks.m_pfnDigCharacter("Ann");
  g_GameClientHooks.m_pfnDigCharacter("Nobody");
  EXPECT_TRUE(ann->m_bDugIn);
  EXPECT_EQ(ann->m_iDugId, 7);
  EXPECT_EQ(ann->m_uPartyFlags, 0);
  EXPECT_EQ(bob->m_uPartyFlags, NPC_PARTY_SELECTED | NPC_PARTY_ACTIVE | NPC_PARTY_FOCUS);
  // The focus, the active bit and the selection move, each change told, then the dig.
  EXPECT_EQ(Sent(), (std::vector<Bytes>{Selection(7, 6), Selection(8, 8), Selection(7, 2), Selection(8, 12),
                                        Selection(8, 14), Selection(7, 0),
                                        Packed(NetMsgObject_t{NET_MSG_CHARACTER_DIG, 7})}));
  // Without a living member selected nobody is dug in.
  bob->m_uPartyFlags = NPC_PARTY_ACTIVE;
  g_GameClientHooks.m_pfnDigCharacter("Bob");
  EXPECT_FALSE(bob->m_bDugIn);

  // Back in play at the place, or 2.0 above the ground at the world's centre; shown selected,
  // active only while no member is.
  const float place[3] = {3.0f, 4.0f, 5.0f};
  // Bob was not dug in, so this call is ignored: the packets below are Ann's alone. She gets 2 and
  // then 10, but not 14, since Bob still has the active bit.
  g_GameClientHooks.m_pfnDigOutCharacter("Bob", place);
  g_GameClientHooks.m_pfnDigOutCharacter("Ann", place);
  EXPECT_FALSE(ann->m_bDugIn);
  EXPECT_EQ(At(ann), D3DXVECTOR4(3.0f, 4.0f, 5.0f, 1.0f));
  EXPECT_EQ(ann->m_uPartyFlags, NPC_PARTY_SELECTED | NPC_PARTY_FOCUS);
  EXPECT_EQ(Sent(), (std::vector<Bytes>{Selection(7, 2), Selection(7, 10),
                                        Packed(NetMsgObject_t{NET_MSG_CHARACTER_DIGUP, 7})}));
  // A place of all zeros asks for the default place, so the world's origin itself cannot be asked
  // for this way.
  const float zero[3] = {};
  bob->m_uPartyFlags = NPC_PARTY_SELECTED;
  g_GameClientHooks.m_pfnDigCharacter("Bob");
  g_GameClientHooks.m_pfnDigOutCharacter("Bob", zero);
  D3DXVECTOR4 centre = LandGetCentreHeight();
  centre.y += 2.0f;
  EXPECT_EQ(At(bob), D3DXVECTOR4(centre.x, centre.y, centre.z, 1.0f));

  // A member that joins the party again while dug in is back in play, its portrait shown.
  const UIPlayersIcons_c& row = PlayScreenCreate()->m_PlayersIcons;
  ASSERT_EQ(row.Count(), 2);
  g_GameClientHooks.m_pfnDigCharacter("Ann");
  ASSERT_TRUE(ann->m_bDugIn);
  EXPECT_EQ(row.PlaceOf(ann), -1);
  NetMsgCharacter_t add = {NET_MSG_CHARACTER_PARTY_ADD, 7};
  Dispatch(add);
  EXPECT_FALSE(ann->m_bDugIn);
  // Both members had a portrait before the dig. Coming back she is placed after Bob, at index 1,
  // and does not return to the front.
  EXPECT_EQ(row.PlaceOf(ann), 1);
  PlayScreenDestroy();
}

TEST_F(ClientCharacterHandlersTest, ClicksDamageMissesAndKnockBacks) {
  // The captions of misses are looked up as texts by key, so the two used here must be loaded
  // before the messages are sent.
  test::KeyTexts_c texts({"miss", "absorption"});
  ASSERT_TRUE(texts.Loaded());
  NPC_c* wolf = Spawn(5);
  auto* ann = dynamic_cast<Player_c*>(Spawn(7, kHero));
  PartyAdd(ann);
  PartySetActive(ann);
  test::GiveBrains(wolf, {"wolf_brain"});
  wolf->ActivateTopBrain();

  // A missing clicker is logged and the click still reaches the brain.
  NetMsgObjectPair_t click = {NET_MSG_CHARACTER_CLICK, 99, 5};
  Dispatch(click);
  EXPECT_TRUE(Logged("\tclicker id=99 is invalid"));
  EXPECT_EQ(wolf->m_iClicks, 1);
  EXPECT_EQ(wolf->m_iLastClicker, -1);
  click.m_iSecond = 98;
  Dispatch(click);
  EXPECT_TRUE(Logged("\tclicked id=98 is invalid"));

  // The second approval names another target, 7, and must not replace the first one, 5, which is
  // still waiting.
  NetMsgObjectPair_t approve = {NET_MSG_CHARACTER_CLICK_APPROVE, 7, 5};
  Dispatch(approve);
  approve.m_iSecond = 7;
  Dispatch(approve);
  EXPECT_EQ(ann->m_iApprovedTarget, 5);  // the first stays
  EXPECT_TRUE(ann->m_bApprovedClick);

  rpgCharacterInfo_c* health = ClientCharacterRpg(wolf);
  health->m_fHealth = 100.0f;  // as the server's replicate says
  // 1000 points against 100 do not bring health to 0: it stops at the smallest normal float, just
  // above. Zero health belongs to the die message, as the life event test shows. Source 99 is
  // unknown, which does not prevent the damage.
  NetMsgDamageInstant_t damage = {NET_MSG_DAMAGE_INSTANT, 5, 99, 3, 1000.0f, 1, 0};
  Dispatch(damage);
  EXPECT_EQ(health->m_fHealth, 1.1754944e-38f);
  EXPECT_EQ(wolf->m_iDamageTaken, 1);
  EXPECT_TRUE(Logged("\tinstant damage to 5"));
  // A refused kind must change nothing on either side, so the wolf's count stays at 1 and the
  // hero's at 0. The valid hit after it takes 0.5 from 10 and is the first one credited to her.
  damage.m_iKind = 7;
  damage.m_iSource = 7;
  Dispatch(damage);
  EXPECT_TRUE(Logged("\tdamage kind 7 refused"));
  EXPECT_EQ(wolf->m_iDamageTaken, 1);
  EXPECT_EQ(ann->m_iDamageDealt, 0);
  damage.m_iKind = 0;
  damage.m_fAmount = 0.5f;
  health->m_fHealth = 10.0f;
  Dispatch(damage);
  EXPECT_EQ(health->m_fHealth, 9.5f);
  EXPECT_EQ(ann->m_iDamageDealt, 1);

  const bool boxes = g_EngineSettings.m_bClLifeBoxes;
  g_EngineSettings.m_bClLifeBoxes = 1;
  const struct {
    int32_t m_iResult;
    // The running total of texts, not the number added by the row: results 1 and 2 add one each,
    // while 0 and 3 add none, so the last row still expects 2. A colour of 0 marks the rows with
    // no new text to examine.
    int32_t m_iShown;
    uint32_t m_uColour;
    const char* m_pText;
  } misses[] = {{0, 0, 0, ""}, {1, 1, 0xFFB9B9B9u, "miss"}, {2, 2, 0xFFFF8000u, "absorption"}, {3, 2, 0, ""}};
  for (const auto& each : misses) {
    NetMsgObjectPair_t miss = {NET_MSG_SHOW_MISS, 5, each.m_iResult};
    Dispatch(miss);
    EXPECT_EQ(FloatingTextCount(), each.m_iShown) << each.m_iResult;
    if (each.m_uColour) {
      EXPECT_EQ(LastFloatingText().m_uColour, each.m_uColour);
      EXPECT_STREQ(LastFloatingText().m_szText, each.m_pText);
      EXPECT_EQ(LastFloatingText().m_fSpeed, -0.04f);
      EXPECT_EQ(LastFloatingText().m_iOwnerId, 5);
    }
  }
  EXPECT_TRUE(Logged("\trpgDamage_c::DAMAGE_HIT in NET_MSG_SHOW_MISS =("));
  g_EngineSettings.m_bClLifeBoxes = 0;
  Lines().clear();
  // With the life boxes off the message is dropped before the character is looked for, so even the
  // unknown id 99 leaves no line in the log.
  NetMsgObjectPair_t missing = {NET_MSG_SHOW_MISS, 99, 1};
  Dispatch(missing);
  EXPECT_FALSE(Logged("\tcharacter id=99 error"));
  g_EngineSettings.m_bClLifeBoxes = boxes;

  // A knock-back knocks the walker back with the push; a second one while it flies sets the push
  // again without entering the state twice.
  auto* walker = static_cast<NPC_Walker_c*>(wolf);
  NetMsgKnockback_t push = {NET_MSG_KNOCKBACK, 5, {1.0f, 0.0f, 2.0f}};
  Dispatch(push);
  EXPECT_EQ(walker->m_MainState, WALKER_STATE_KNOCKED_BACK);
  EXPECT_EQ(walker->m_vKnockback, D3DXVECTOR4(1.0f, 0.0f, 2.0f, 0.0f));
  // Taken while the wolf is already flying from the first push. Entering the state again would
  // block movement a second time, and the block might then outlast the flight; an equal count
  // afterwards rules that out.
  const int32_t moveBlocks = walker->m_aBlockCounters[NPC_BLOCK_MOVE];
  push.m_afPush[0] = 9.0f;
  Dispatch(push);
  EXPECT_EQ(walker->m_vKnockback, D3DXVECTOR4(9.0f, 0.0f, 2.0f, 0.0f));
  EXPECT_EQ(walker->m_aBlockCounters[NPC_BLOCK_MOVE], moveBlocks);
}

TEST_F(ClientCharacterHandlersTest, BrainsAnimationsAndAlerts) {
  NPC_c* wolf = Spawn(5);
  NPC_c* other = Spawn(6);
  test::GiveBrains(wolf, {"base", "a", "b", "c"});
  // The depth counts the brains above the base, so three pushes bring it to 3. Pushing does not
  // start a brain; the activation message below does that for the one on top.
  NetMsgPushBrain_t push = {NET_MSG_CHARACTER_PUSHBRAIN, 5, ""};
  for (const char* name : {"a", "b", "c"}) {
    std::strcpy(push.m_szBrain, name);
    Dispatch(push);
  }
  // A name of no brain of the list pushes nothing.
  std::memset(push.m_szBrain, 'x', 255);
  Dispatch(push);
  EXPECT_EQ(wolf->m_iBrainDepth, 3);
  NetMsgObject_t activate = {NET_MSG_CHARACTER_BRAIN_ACTIVATE, 5};
  Dispatch(activate);
  EXPECT_STREQ(ActiveBrainName(wolf), "c");
  // Pops one: the depth goes from 3 to 2, and "b" is active at once without another activation
  // message.
  NetMsgObjectPair_t pop = {NET_MSG_CHARACTER_POPBRAIN, 5, 1};
  Dispatch(pop);
  EXPECT_EQ(wolf->m_iBrainDepth, 2);
  EXPECT_STREQ(ActiveBrainName(wolf), "b");
  pop.m_iSecond = -1;  // the depth plus one: down to the base, which starts again
  Dispatch(pop);
  EXPECT_EQ(wolf->m_iBrainDepth, 0);
  EXPECT_STREQ(ActiveBrainName(wolf), "base");
  // Popping at the base again must leave the depth at 0 and not take it below.
  Dispatch(pop);
  EXPECT_EQ(wolf->m_iBrainDepth, 0);
  pop.m_iFirst = 99;
  Dispatch(pop);
  EXPECT_TRUE(Logged("\tno initiator id=99"));

  NetMsgPlayAnimation_t animation = {NET_MSG_PLAY_ANIMATION, 5, 0x6B6C6177, 0, 1, 2.0f};
  Dispatch(animation);
  EXPECT_EQ(wolf->m_uAnimation, 0x6B6C6177u);
  EXPECT_EQ(wolf->m_abAnimationFlags[1], 1);

  // The alert reaches only an active brain.
  wolf->ClearBrains();
  NetMsgAlertGenerator_t alert = {NET_MSG_ALERT_GENERATOR, 6, 5, -1};
  Dispatch(alert);
  EXPECT_EQ(wolf->m_iGeneratorAlerts, 0);
  // The same alert as before, now with a brain that has been activated. The count going from 0 to
  // 1 shows that the earlier one was dropped and not kept for later.
  test::GiveBrains(wolf, {"guard"});
  wolf->ActivateTopBrain();
  Dispatch(alert);
  EXPECT_EQ(wolf->m_iGeneratorAlerts, 1);
  EXPECT_EQ(wolf->m_iLastAlertInitiator, 6);
  alert.m_iCharacter = 99;
  Dispatch(alert);
  EXPECT_TRUE(Logged("\tno character id=99"));
  NetMsgObjectPair_t cry = {NET_MSG_ALERT_CRY, 6, -1};
  Dispatch(cry);
  EXPECT_EQ(other->m_iCries, 1);
  EXPECT_EQ(other->m_iLastCryTarget, -1);
  // Id 5 exists, but it is the wolf: the refusal shows that the handler looks for a player and not
  // just for a character.
  NetMsgObject_t behaviour = {NET_MSG_BEHAVIOR_EVENT, 5};
  Dispatch(behaviour);
  EXPECT_TRUE(Logged("\tno such player"));
}
}  // namespace
