// ServerWorldCharactersTest.cpp -- server characters as objects of their server world over the
// in-process link: the class update ticks them and survives one that removes itself or the next
// one, the behaviour replicate of the class list (nothing for an empty world), the spawn place a
// party character enters on (tutorial, initial portal, random without flag 512, any, none, an
// index past the array or a hole), what a joining client hears of a character in order (its
// owner also of the party's portals and changed locks, its marks and its journal), the world's
// answer to its generated map when new, revisited and loaded (with the interface state the client
// left), the oldest summons' end and the spells a record names.
#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "characters/PortalTable.h"
#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "core/ModuleQrnConfig.h"
#include "core/NamedRandomGenerators.h"
#include "net/GameNetBrainsMessage.h"
#include "net/GameNetCharacterMessages.h"
#include "net/GameNetClientStateMessages.h"
#include "net/GameNetItemMessages.h"
#include "net/GameNetMapMessages.h"
#include "net/GameNetOrderMessages.h"
#include "net/GameNetScriptMessages.h"
#include "net/GameNetSpellMessages.h"
#include "net/GameNetWorldObjectMessages.h"
#include "net/GameSave.h"
#include "net/ProfileLinks.h"
#include "objects/ServerMapObjects.h"
#include "objects/ServerObjectClasses.h"
#include "objects/ServerWorld.h"
#include "core/Serializer.h"
#include "rpg/CharacterQuestTable.h"
#include "rpg/QuestTables.h"
#include "rpg/RpgSpellLinks.h"
#include "rpg/rpgCharacter.h"
#include "rpg/rpgCharacterSpawn.h"
#include "rpg/rpgCharacterTable.h"
#include "rpg/rpgContainer.h"
#include "rpg/rpgGroundItems.h"
#include "rpg/rpgItemTable.h"
#include "rpg/rpgServerItem.h"
#include "tests/TestSupport.h"
#include "tests/net/GameServerTestSupport.h"
#include "tests/rpg/StoryStreamSupport.h"

namespace {
constexpr char kCharacters[] =
    "@head;Class;level;StatPoints1;StatPoints99;Spells;Spells_value;Life1;Life99\n"
    "hero_ann;HERO;50;10;108;;;100;100\n"
    "wolf;INSECT;3;0;0;;;100;100\n"
    "shaman;INSECT;3;0;0;fire_ball unknown_name water_kiss;2 1 3;100;100\n";

const float kBoxMin[3] = {-1.0f, 0.0f, -2.0f};
const float kBoxMax[3] = {3.0f, 2.0f, 2.0f};

// A character whose frame first removes another character of its world.
class Remover_c : public rpgCharacter_c {
 public:
  Remover_c() : rpgCharacter_c(0xFFFFFFFFu, "wolf") {}
  bool Tick(double dt) override {
    if (m_pVictim) m_pVictim->Delete(m_pServer);
    m_pVictim = nullptr;
    return rpgCharacter_c::Tick(dt);
  }
  rpgCharacter_c* m_pVictim = nullptr;
};

bool g_bTutorial = true;

class ServerWorldCharactersTest : public GameServerTest {
 protected:
  void SetUp() override {
    ServerObjectClassesRegister();
    ServerWorldInstallFactory();
    GameServerTest::SetUp();
    ASSERT_TRUE(RpgCharacterTableLoadMemory(kCharacters, sizeof(kCharacters) - 1));
    m_SavedProfile = g_ProfileLinks;
    g_bTutorial = true;
    g_ProfileLinks.m_pfnTutorial = [] { return g_bTutorial; };
    g_GameServerHooks.m_pfnFireEvent = [](GameServer_c*, const char* event, GameServerCharacter_i*, int32_t,
                                          int32_t slot, GameServerCharacter_i*) {
      Events().push_back(std::string(event) + "@" + std::to_string(slot));
    };
    ASSERT_TRUE(StartGame());
    GenerateMap();
    m_pWorld = dynamic_cast<ServerWorld_c*>(Game()->GetWorld(0));
    ASSERT_NE(m_pWorld, nullptr);
    ToClient();
    TakeLines();
    Events().clear();
  }
  void TearDown() override {
    RpgSpellLinksReset();
    g_ProfileLinks = m_SavedProfile;
    // The item classes the tests register live on their stacks: none outlives its test.
    rpgItemClassesClear();
    RpgCharacterTableFree();
    GameServerTest::TearDown();
    GameServerSetWorldFactory(nullptr);
    PortalTableFree();
    // A test's portal table folder goes with it: a later table read must not find it first.
    FileSystemClear();
  }
  static rpgCharacter_c* Hero() { return static_cast<rpgCharacter_c*>(Game()->GetGameClient().m_Party[0]); }
  static rpgCharacter_c* Spawn(const char* name, float lifetime = kRpgTimerStopped) {
    return SpawnServerCharacter(Game(), 0, name, D3DXVECTOR4(4.0f, 1.0f, 6.0f, 1.0f), nullptr, false, 0.0f,
                                lifetime);
  }
  // The characters of the world's class list, in list order.
  std::vector<rpgCharacter_c*> Listed() const {
    std::vector<rpgCharacter_c*> listed;
    for (QLink_T<0>* link = m_pWorld->m_apClassLists[SERVER_CLASS_CHARACTER]; link; link = link->m_pNext)
      listed.push_back(
          dynamic_cast<rpgCharacter_c*>(static_cast<ServerObject_c*>(SceneObjectFromClassLink(link))));
    return listed;
  }
  static bool Listed(const std::vector<rpgCharacter_c*>& listed, const rpgCharacter_c* character) {
    return std::find(listed.begin(), listed.end(), character) != listed.end();
  }
  ServerSpawnplace_c* AddSpawnplace(int32_t number, int32_t flags, const char* name) {
    const float at[3] = {10.0f * static_cast<float>(number), 0.0f, 5.0f};
    auto* place = new ServerSpawnplace_c(number, kBoxMin, kBoxMax, at, 0.0f, flags, name);
    m_pWorld->AddObject(static_cast<GameServerWorldObject_i*>(place));
    return place;
  }

  ServerWorld_c* m_pWorld = nullptr;
  ProfileLinks_t m_SavedProfile;
};

TEST_F(ServerWorldCharactersTest, TheClassUpdateTicksEachCharacterAndSkipsOneRemovedBeforeItsTurn) {
  // Listed newest first: the remover, its victim, then the one spawned first.
  rpgCharacter_c* first = Spawn("wolf");
  rpgCharacter_c* victim = Spawn("wolf");
  auto* remover = new Remover_c;
  remover->m_pServer = Game();
  ASSERT_TRUE(remover->SetUpFromRecord(RpgCharacterRecordFind("wolf")));
  ASSERT_NE(Game()->KeepCharacter(remover), kGameServerNoId);
  remover->SetWorld(0);
  remover->m_pVictim = victim;
  for (rpgCharacter_c* character : {first, victim, static_cast<rpgCharacter_c*>(remover)}) {
    character->m_iOwner = 0;
    character->m_fHealth = 50.0f;
    character->m_fSurvivalTimer = 2.0f;
  }
  // The remover's lifetime also runs out in its own frame.
  remover->m_fLifetime = 0.5f;
  std::vector<rpgCharacter_c*> listed = Listed();
  ASSERT_GE(listed.size(), 3u);
  ASSERT_EQ(listed[0], remover);
  ASSERT_EQ(listed[1], victim);

  m_pWorld->Update(Game(), 1.0);
  EXPECT_TRUE(remover->m_bDeleted);
  EXPECT_TRUE(victim->m_bDeleted);
  EXPECT_EQ(victim->m_fSurvivalTimer, 2.0f) << "removed before its turn: not ticked";
  EXPECT_EQ(first->m_fSurvivalTimer, 1.0f) << "the walk goes on past the removed ones";
  listed = Listed();
  EXPECT_FALSE(Listed(listed, remover));
  EXPECT_FALSE(Listed(listed, victim));
  EXPECT_TRUE(Listed(listed, first));
  const std::vector<int> ids = MessageIds(ToClient());
  EXPECT_EQ(std::count(ids.begin(), ids.end(), NET_MSG_CHARACTER_REMOVE), 1);
  EXPECT_EQ(std::count(ids.begin(), ids.end(), NET_MSG_CHARACTER_TIMEOUT), 1);

  // The next frame walks the one left.
  m_pWorld->Update(Game(), 0.5);
  EXPECT_EQ(first->m_fSurvivalTimer, 0.5f);
}

TEST_F(ServerWorldCharactersTest, ACharacterMovesBetweenTheClassListsOfItsWorlds) {
  rpgCharacter_c* wolf = Spawn("wolf");
  EXPECT_EQ(wolf->m_pWorld, m_pWorld);
  EXPECT_TRUE(Listed(Listed(), wolf));
  wolf->SetWorld(7);  // no such world: in no class list
  EXPECT_EQ(wolf->m_pWorld, nullptr);
  EXPECT_EQ(wolf->GetWorld(), 7);
  EXPECT_FALSE(Listed(Listed(), wolf));
  wolf->SetWorld(0);
  EXPECT_TRUE(Listed(Listed(), wolf));
  wolf->HideCorpse(Game());
  EXPECT_FALSE(Listed(Listed(), wolf));
  EXPECT_EQ(wolf->m_pWorld, nullptr);
}

TEST_F(ServerWorldCharactersTest, TheBehaviourReplicateGoesToTheWorldsClientsAndAnEmptyWorldSendsNothing) {
  // A world of the game server without characters.
  GameServerWorld_c* made = GameServerCreateWorld("loc02", 1, 0, -1);
  auto* empty = dynamic_cast<ServerWorld_c*>(made);
  ASSERT_NE(empty, nullptr);
  empty->BindToServer(Game(), 0);
  const ReplicateBrainsRef_t none = empty->SendBrains();
  EXPECT_EQ(none.m_iSerial, 0);
  EXPECT_EQ(none.m_iLength, 0);
  EXPECT_TRUE(MessageIds(ToClient()).empty());
  delete made;

  Spawn("wolf");
  ToClient();
  const ReplicateBrainsRef_t sent = m_pWorld->SendBrains();
  EXPECT_NE(sent.m_iSerial, 0);
  NetMsgBrains_t brains;
  ASSERT_TRUE(Unpack(ToClient(), NET_MSG_BRAINS, &brains));
  EXPECT_EQ(brains.m_iSerial, sent.m_iSerial);
  EXPECT_EQ(brains.m_iLength, sent.m_iLength);
}

TEST_F(ServerWorldCharactersTest, AnEnteringCharacterTakesTheSpawnPlaceOfTheRules) {
  FileSystemClear();
  const std::string root = test::ScratchDir() + "/srvportals";
  ASSERT_TRUE(test::WriteFile(root + "/portals.csv",
                              "@head,PortalName,MapName,IsLocked,IsPortal,IsInitial\n"
                              "gate_east,East,loc01,0,1,0\n"
                              "gate_start,Start,loc01,0,1,1\n"));
  ASSERT_TRUE(FileAddSearchPath(root.c_str(), false, false));
  PortalTableLoad();
  struct Place_t {
    int32_t flags;
    const char* name;
  };
  struct Case_t {
    const char* what;
    bool tutorial;
    std::vector<Place_t> places;  // numbered from 0; flags -1 leaves a hole
    int32_t expected;             // the place it stands on; -1 none
  } cases[] = {
      {"tutorial over the initial portal", true, {{1, "gate_start"}, {1, "spawnplace_for_tutorial"}}, 1},
      {"the initial portal", false, {{1, "gate_east"}, {1, "gate_start"}, {1, "spawnplace_for_tutorial"}}, 1},
      {"random without 512", false, {{513, "a"}, {0, "b"}, {2, "c"}, {0x400, "d"}}, 2},
      {"random of any", false, {{512, "a"}, {0, "b"}}, 0},
      {"a tutorial without its place", true, {{-1, ""}, {4, "gate_start"}}, 1},
      {"none", false, {{0, "a"}, {0x400, "b"}}, -1},
  };
  for (const Case_t& c : cases) {
    SCOPED_TRACE(c.what);
    g_bTutorial = c.tutorial;
    std::vector<ServerSpawnplace_c*> places;
    for (size_t i = 0; i < c.places.size(); ++i)
      if (c.places[i].flags >= 0)
        places.push_back(AddSpawnplace(static_cast<int32_t>(i), c.places[i].flags, c.places[i].name));
    rpgCharacter_c* wolf = Spawn("wolf");
    const D3DXVECTOR4 before = wolf->GetPosition();
    m_pWorld->PlaceEnteringCharacter(wolf);
    EXPECT_EQ(wolf->m_iSpawnplace, kSpawnplacePlaced);
    if (c.expected < 0) {
      EXPECT_EQ(wolf->GetPosition(), before);
    } else {
      // The centre of the box (-1..3, 0..2, -2..2) about the place's position.
      EXPECT_EQ(wolf->GetPosition(),
                D3DXVECTOR4(10.0f * static_cast<float>(c.expected) + 1.0f, 1.0f, 5.0f, 1.0f));
    }
    for (ServerSpawnplace_c* place : places) m_pWorld->RemoveServerObject(place);
  }

  // The draw is ((x' >> 8) mod n) of the game server's generator over the candidates.
  ServerSpawnplace_c* drawn[5];
  for (int32_t i = 0; i < 5; ++i) drawn[i] = AddSpawnplace(i, 1, "x");
  for (uint32_t seed : {0u, 1u, 77u, 123456789u}) {
    g_ServerRandom.SetSeed(seed);
    const uint32_t next = seed * 1664525u + 1013904223u;
    EXPECT_EQ(m_pWorld->PickRandomSpawnplace(0), static_cast<int32_t>((next >> 8) % 5u)) << seed;
  }
  EXPECT_EQ(m_pWorld->PickRandomSpawnplace(1), -1);

  // A chosen index past the array, or of a place gone, places nothing and marks it placed.
  m_pWorld->RemoveServerObject(drawn[3]);
  for (int32_t index : {4096, 9, 3}) {
    rpgCharacter_c* wolf = Spawn("wolf");
    const D3DXVECTOR4 before = wolf->GetPosition();
    wolf->m_iSpawnplace = index;
    m_pWorld->PlaceEnteringCharacter(wolf);
    EXPECT_EQ(wolf->GetPosition(), before) << index;
    EXPECT_EQ(wolf->m_iSpawnplace, kSpawnplacePlaced);
  }
}

TEST_F(ServerWorldCharactersTest, AJoiningClientHearsOfACharacterInItsOrder) {
  rpgCharacter_c* wolf = Spawn("wolf");
  wolf->m_aiVariations[0] = 3;
  wolf->m_iVariationCount = 1;
  wolf->CreateSpellBook();
  *wolf->m_SpellBook.FindPoints(2) = 3;  // unspent spell points
  wolf->SetSpellDelay(0, 1, 2.0f, 4.0f);
  wolf->m_SeenItems.Resize(8);
  wolf->m_SeenItems.Set(5, true);
  wolf->m_SeenCharacters.Resize(8);
  wolf->m_SeenCharacters.Set(2, true);
  wolf->m_iAuxiliary2 = 40;
  ToClient();
  TakeLines();
  m_pWorld->SendCharacterInfo(0, wolf);
  const std::vector<Bytes> packets = ToClient();
  // A spell book comes after the replicate, with its unspent points; it brings its ten quick
  // slots and the selected attack.
  std::vector<int> expected = {NET_MSG_CHARACTER_CREATE,     NET_MSG_SPELLBOOK_SKILLSPELLPERK_POINTS,
                               NET_MSG_CHARACTER_VARIATIONS, NET_MSG_CHARACTER_DELAYS,
                               NET_MSG_SEE_ITEM,             NET_MSG_SEE_CHARACTER};
  expected.insert(expected.end(), 10, NET_MSG_SPELL_COMBO_SET);
  expected.insert(expected.end(), {NET_MSG_SELECT_SPELL, NET_MSG_CHARACTER_SCORE, NET_MSG_CHARACTER_GROUP});
  EXPECT_EQ(MessageIds(packets), expected);
  // The replicate comes right after the creation record.
  ASSERT_GE(packets.size(), 2u);
  EXPECT_EQ(packets[0][0], kGameNetMessageTag);
  EXPECT_NE(packets[1][0], kGameNetMessageTag);
  NetMsgCharacterCreate_t create;
  ASSERT_TRUE(Unpack(packets, NET_MSG_CHARACTER_CREATE, &create));
  EXPECT_EQ(create.m_iCharacter, static_cast<int32_t>(wolf->GetNetworkId()));
  EXPECT_EQ(create.m_bUnused, 1);
  EXPECT_EQ(create.m_bReplicate, 0);
  NetMsgSee_t see;
  ASSERT_TRUE(Unpack(packets, NET_MSG_SEE_ITEM, &see));
  EXPECT_EQ(see.m_iRecord, 5);
  const std::string line = "Sending object 'wolf'=" + std::to_string(wolf->GetNetworkId()) +
                           " info to client 0, belong to client " + std::to_string(wolf->GetOwner());
  const std::vector<std::string> lines = TakeLines();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&line](const std::string& logged) {
    return logged.find(line) != std::string::npos;
  }));
}

// A client joining the running world hears, after the characters, of each item lying in it (an
// owned one comes with its bearer), then of the trigger zones and last of each broken container.
TEST_F(ServerWorldCharactersTest, AJoiningClientHearsOfTheItemsOnTheGroundAndTheBrokenContainers) {
  static rpgItemClass_t stone;
  stone.m_szName = "joining_stone";
  stone.m_bStackable = 1;
  rpgServerItem_c* lying = CreateServerItem(Game(), &stone, 0, 2);
  rpgServerItem_c* carried = CreateServerItem(Game(), &stone, 0, 1);
  ASSERT_NE(lying, nullptr);
  ASSERT_NE(carried, nullptr);
  ASSERT_TRUE(PlaceGeneratedItem(lying, m_pWorld, D3DXVECTOR4(3.0f, 0.0f, 4.0f, 1.0f), 1, nullptr));
  ASSERT_TRUE(Hero()->AddToInventory(carried));
  carried->SetOwner(Hero());
  const float none[3] = {};
  auto* whole = new rpgContainer_c(4, none, none, "", "");
  auto* broken = new rpgContainer_c(7, none, none, "", "");
  broken->m_bAlive = 0;
  for (rpgContainer_c* container : {whole, broken}) m_pWorld->AddObject(static_cast<ServerObject_c*>(container));
  ToClient();

  m_pWorld->SendWorldInfo(0);
  const std::vector<Bytes> packets = ToClient();
  const std::vector<int> ids = MessageIds(packets);
  EXPECT_EQ(std::count(ids.begin(), ids.end(), NET_MSG_ITEM_CREATE), 1);
  EXPECT_EQ(std::count(ids.begin(), ids.end(), NET_MSG_ITEM_CREATE_INVENTORY), 1);
  ASSERT_FALSE(ids.empty());
  EXPECT_EQ(ids.back(), NET_MSG_CONTAINER_DESTROY_SILENT);
  EXPECT_EQ(std::count(ids.begin(), ids.end(), NET_MSG_CONTAINER_DESTROY_SILENT), 1);
  NetMsgItemCreate_t ground;
  ASSERT_TRUE(Unpack(packets, NET_MSG_ITEM_CREATE, &ground));
  EXPECT_EQ(ground.m_iItem, lying->m_iItemId);
  EXPECT_EQ(ground.m_iCount, 2);
  NetMsgContainerDestroySilent_t silent;
  ASSERT_TRUE(Unpack(packets, NET_MSG_CONTAINER_DESTROY_SILENT, &silent));
  EXPECT_EQ(silent.m_iContainer, 7);
  const auto created = std::find(ids.begin(), ids.end(), NET_MSG_CHARACTER_CREATE);
  const auto item = std::find(ids.begin(), ids.end(), NET_MSG_ITEM_CREATE);
  EXPECT_LT(created - ids.begin(), item - ids.begin());
}

TEST_F(ServerWorldCharactersTest, ItsOwnerHearsThePortalsThePartyVisitedAndTheLocksItChanged) {
  const std::string root = test::ScratchDir() + "/world_portals";
  ASSERT_TRUE(test::WriteFile(root + "/portals.csv",
                              "@head,PortalName,MapName,IsLocked,IsPortal,IsInitial\n"
                              "home,Home,loc01,0,1,1\n"
                              "cave,Cave,loc02,0,1,0\n"
                              "gate,Gate,loc03,1,1,0\n"));
  ASSERT_TRUE(FileAddSearchPath(root.c_str(), false, false));
  PortalTableLoad();
  rpgCharacter_c* hero = Hero();
  // Home visited as it was; the cave locked by the party, never visited; the gate visited, locked
  // as the table has it; the lock of a portal the table lost is passed over.
  hero->m_PortalStates.Push(PortalState_t{0, 1, 0});
  hero->m_PortalStates.Push(PortalState_t{1, 0, 1});
  hero->m_PortalStates.Push(PortalState_t{2, 1, 1});
  hero->m_PortalStates.Push(PortalState_t{40, 1, 1});
  ToClient();
  m_pWorld->SendCharacterInfo(0, hero);
  std::vector<std::pair<int, int>> portals;
  for (const Bytes& packet : ToClient()) {
    const std::vector<Bytes> one = {packet};
    NetMsgPortalVisit_t visit;
    NetMsgPortalSetLock_t lock;
    if (Unpack(one, NET_MSG_PORTAL_VISIT, &visit))
      portals.emplace_back(NET_MSG_PORTAL_VISIT, visit.m_iPortal);
    if (Unpack(one, NET_MSG_PORTAL_SET_LOCK, &lock)) {
      portals.emplace_back(NET_MSG_PORTAL_SET_LOCK, lock.m_iPortal);
      EXPECT_EQ(lock.m_bLocked, 1);
      EXPECT_EQ(lock.m_bAnnounce, 0);
    }
  }
  EXPECT_EQ(portals, (std::vector<std::pair<int, int>>{{NET_MSG_PORTAL_VISIT, 0},
                                                       {NET_MSG_PORTAL_VISIT, 2},
                                                       {NET_MSG_PORTAL_VISIT, 40},
                                                       {NET_MSG_PORTAL_SET_LOCK, 1}}));
  // Another client hears none of the hero's portals.
  hero->m_iOwner = 1;
  m_pWorld->SendCharacterInfo(0, hero);
  for (int id : MessageIds(ToClient()))
    EXPECT_TRUE(id != NET_MSG_PORTAL_VISIT && id != NET_MSG_PORTAL_SET_LOCK);
  hero->m_iOwner = 0;
}

TEST_F(ServerWorldCharactersTest, ItsOwnerHearsTheMarksAndTheJournalOfItsPartyCharacter) {
  // What a loaded game's client starts without: the story the scripts told it before the save.
  const std::string root = test::ScratchDir() + "/world_story";
  ASSERT_TRUE(test::WriteFile(root + "/character_quest.csv", "@head,CharacterLiteraryName\nold_smith,Brom\n"));
  ASSERT_TRUE(FileAddSearchPath(root.c_str(), false, false));
  CharacterQuestTableLoad();
  QuestNameAdd({4, String64_c("lost_ring"), false, {}});
  QuestNameAdd({5, String64_c("old_debt"), true, {}});
  QuestDescriptionAdd({9, String64_c("desc_9"), {}, {}, String_T<1024>("Find the ring.")});
  QuestDescriptionAdd({10, String64_c("desc_10"), {}, {}, String_T<1024>("Ask the smith.")});
  rpgCharacter_c* hero = Hero();
  hero->AllocLookupTables();
  CharacterMarksSetExclamation(hero->m_pMarks.get(), 2, "old_smith");
  CharacterMarksAdd("old_smith", hero->m_pMarks.get())->m_uColour = 0xFF00FF00u;
  CharacterMarksSetExclamation(hero->m_pMarks.get(), 1, "stranger");  // no row: passed over
  PlaceMarkSet(hero->m_pMarks.get(), "old_mill", 0xFF0000FFu);
  PlaceMarkSet(hero->m_pMarks.get(), "well", 0xFF00FFFFu);
  PlaceMarksRemove(hero->m_pMarks.get(), "well");  // unmarked: not told
  hero->m_pJournal = std::make_unique<QuestJournal_c>();
  QuestJournal_c* journal = hero->m_pJournal.get();
  QuestJournalOpenQuest("lost_ring", journal, 3.0);
  QuestJournalAddDesc("lost_ring", "desc_9", 4.0, journal);
  QuestJournalAddDesc("lost_ring", "desc_10", 5.0, journal);
  QuestJournalOpenQuest("old_debt", journal, 6.0);
  QuestJournalSetState("old_debt", 2, 7.0, journal);
  journal->m_Entries.Push(new QuestJournalEntry_t{40, 1, {}, 8.0});  // a quest the tables lost
  ToClient();
  m_pWorld->SendCharacterInfo(0, hero);

  const int32_t id = static_cast<int32_t>(hero->GetNetworkId());
  std::vector<std::string> told;
  for (const Bytes& packet : ToClient()) {
    const std::vector<Bytes> one = {packet};
    NetMsgCharacterMark_t mark;
    NetMsgMarkPlace_t place;
    NetMsgQuestJournal_t open;
    NetMsgQuestJournalState_t state;
    NetMsgQuestJournalDesc_t desc;
    if (Unpack(one, NET_MSG_SET_EXCLAMATION, &mark) || Unpack(one, NET_MSG_MARK_CHARACTER, &mark)) {
      EXPECT_EQ(mark.m_iPlayer, id);
      told.push_back(std::to_string(mark.m_uId) + " row " + std::to_string(mark.m_iUniqueName) + " " +
                     std::to_string(static_cast<uint32_t>(mark.m_iValue)));
    } else if (Unpack(one, NET_MSG_MARK_PLACE, &place)) {
      told.push_back(std::string("place ") + place.m_szPlace + " " +
                     std::to_string(static_cast<uint32_t>(place.m_iValue)) + " effect " +
                     std::to_string(place.m_bEffect));
    } else if (Unpack(one, NET_MSG_QUEST_JOURNAL_OPEN, &open)) {
      EXPECT_EQ(open.m_iCharacter, id);
      told.push_back("open " + std::to_string(open.m_iQuest) + " at " + std::to_string(open.m_dTime));
    } else if (Unpack(one, NET_MSG_QUEST_JOURNAL_STATE, &state)) {
      told.push_back("state " + std::to_string(state.m_iQuest) + " " + std::to_string(state.m_iState));
    } else if (Unpack(one, NET_MSG_QUEST_JOURNAL_DESC, &desc)) {
      told.push_back("desc " + std::to_string(desc.m_iQuest) + " " + std::to_string(desc.m_iDescription) +
                     (desc.m_bAdd ? " added" : " set"));
    }
  }
  const std::vector<std::string> expected = {
      std::to_string(NET_MSG_SET_EXCLAMATION) + " row 0 2",
      std::to_string(NET_MSG_MARK_CHARACTER) + " row 0 " + std::to_string(0xFF00FF00u),
      "place old_mill " + std::to_string(0xFF0000FFu) + " effect 1",
      "open 4 at " + std::to_string(5.0),
      "desc 4 9 set",
      "desc 4 10 added",
      "open 5 at " + std::to_string(7.0),
      "state 5 2",
  };
  EXPECT_EQ(told, expected);

  // Another client's character keeps its story to itself.
  hero->m_iOwner = 1;
  m_pWorld->SendCharacterInfo(0, hero);
  for (int message : MessageIds(ToClient()))
    EXPECT_TRUE(message != NET_MSG_QUEST_JOURNAL_OPEN && message != NET_MSG_MARK_PLACE &&
                message != NET_MSG_SET_EXCLAMATION);
  hero->m_iOwner = 0;
  QuestTablesFree();
  CharacterQuestTableFree();
}

TEST_F(ServerWorldCharactersTest, AGeneratedMapWakesTheWorldsCharactersByHowTheWorldCame) {
  rpgCharacter_c* hero = Hero();
  ASSERT_TRUE(Listed(Listed(), hero)) << "the party entered the world's class list";
  rpgCharacter_c* wolf = Spawn("wolf");
  hero->m_uSelection = 6;
  const auto heroId = static_cast<int32_t>(hero->GetNetworkId());
  const auto wolfId = static_cast<int32_t>(wolf->GetNetworkId());
  // In list order: the wolf (newest) first.
  ASSERT_EQ(Listed()[0], wolf);
  // A mover of the world in its second state, and one of another world.
  for (const int32_t world : {0, 3}) {
    const uint32_t moverId = Game()->m_Movers.m_uNextId++;
    auto* mover = new rpgMover_c(moverId, kBoxMin, kBoxMax);
    mover->m_iWorld = world;
    ASSERT_TRUE(mover->SetState(1));
    ASSERT_EQ(Game()->m_Movers.m_Table.Insert(moverId, mover), HASH_INSERTED);
  }
  const std::string enter = "loc01_enter@0";
  struct Case_t {
    const char* what;
    bool created, loaded;
    std::vector<int> messages;
    std::vector<std::string> events;
  } cases[] = {
      {"new",
       true,
       false,
       {NET_MSG_CHARACTER_BRAIN_ACTIVATE},
       {"wolf_init@0", std::string(hero->m_szName.Get()) + "_init@0", enter}},
      {"revisited",
       false,
       false,
       {NET_MSG_CHARACTER_BRAIN_ACTIVATE, NET_MSG_CHARACTER_BRAIN_ACTIVATE, NET_MSG_MOVER_STATE,
        NET_MSG_CLIENT_UI_STATE, NET_MSG_CLIENT_VARIABLES, NET_MSG_BRAINS},
       {enter}},
      {"loaded",
       false,
       true,
       {NET_MSG_CHARACTER_BRAIN_ACTIVATE, NET_MSG_CHARACTER_BRAIN_ACTIVATE, NET_MSG_CHARACTER_SELECTION,
        NET_MSG_MOVER_STATE, NET_MSG_CLIENT_UI_STATE, NET_MSG_CLIENT_VARIABLES, NET_MSG_PLAYER_UI_STATE,
        NET_MSG_PLAYER_UI_STATE, NET_MSG_PLAYER_UI_STATE, NET_MSG_PLAYER_UI_STATE, NET_MSG_PLAYER_UI_STATE,
        NET_MSG_PLAYER_UI_STATE, NET_MSG_PLAYER_UI_STATE, NET_MSG_PLAYER_UI_STATE, NET_MSG_BRAINS},
       {}},
  };
  // The interface state the client left: one named variable, the tracked quest, a camera and the
  // hero's portrait and member state.
  GameClient_t& client = Game()->GetGameClient();
  std::snprintf(client.m_aVariables[3].m_szName, sizeof(client.m_aVariables[3].m_szName), "lamp");
  client.m_aVariables[3].m_fValue = 2.5f;
  client.m_UiState.m_abFlags[1] = 1;
  client.m_UiState.m_iTrackedQuest = 7;
  client.m_UiState.m_afCameraTarget[2] = 9.0f;
  client.m_aiUiIds[0] = heroId;
  client.m_aPlayerUiStates[0].m_iCharacter = heroId;
  client.m_aPlayerUiStates[0].m_aiValues[1] = 4;
  for (const Case_t& c : cases) {
    SCOPED_TRACE(c.what);
    m_pWorld->m_bNewlyCreated = c.created ? 1 : 0;
    m_pWorld->m_bLoaded = c.loaded ? 1 : 0;
    ToClient();
    Events().clear();
    m_pWorld->OnMapGenerated(0);
    const std::vector<Bytes> packets = ToClient();
    EXPECT_EQ(MessageIds(packets), c.messages);
    EXPECT_EQ(Events(), c.events);
    NetMsgObject_t activate;
    ASSERT_TRUE(Unpack(packets, NET_MSG_CHARACTER_BRAIN_ACTIVATE, &activate));
    EXPECT_EQ(activate.m_iObject, wolfId);
    NetMsgCharacterSelection_t selection;
    NetMsgMoverState_t state;
    if (!c.created) {
      ASSERT_TRUE(Unpack(packets, NET_MSG_MOVER_STATE, &state));
      EXPECT_EQ(state.m_iState, 1);
    }
    if (!c.created) {
      // The camera and portraits come back with a loaded game only.
      NetMsgClientUiState_t ui;
      ASSERT_TRUE(Unpack(packets, NET_MSG_CLIENT_UI_STATE, &ui));
      EXPECT_EQ(ui.m_bFirstFlag, 0);
      EXPECT_EQ(ui.m_bSecondFlag, 1);
      EXPECT_EQ(ui.m_iTrackedQuest, 7);
      EXPECT_EQ(ui.m_afCameraTarget[2], c.loaded ? 9.0f : 0.0f);
      EXPECT_EQ(ui.m_iPortraitCount, c.loaded ? kNetMsgPortraits : 0);
      EXPECT_EQ(ui.m_aiPortraits[0], c.loaded ? heroId : 0);
      NetMsgClientVariables_t variable;
      ASSERT_TRUE(Unpack(packets, NET_MSG_CLIENT_VARIABLES, &variable));
      EXPECT_STREQ(variable.m_szName, "lamp");
      EXPECT_EQ(variable.m_fValue, 2.5f);
    }
    if (c.loaded) {
      NetMsgPlayerUiState_t member;
      ASSERT_TRUE(Unpack(packets, NET_MSG_PLAYER_UI_STATE, &member));
      EXPECT_EQ(member.m_iCharacter, heroId);
      EXPECT_EQ(member.m_iSecond, 4);
      ASSERT_TRUE(Unpack(packets, NET_MSG_CHARACTER_SELECTION, &selection));
      EXPECT_EQ(selection.m_iCharacter, heroId);
      EXPECT_EQ(selection.m_uFlags, 6u);
    }
    EXPECT_EQ(m_pWorld->m_bNewlyCreated, 0);
    EXPECT_EQ(m_pWorld->m_bLoaded, 0);
  }
}

TEST_F(ServerWorldCharactersTest, TheSummonsWithTheLeastLifetimeLeftDieFirst) {
  rpgCharacter_c* hero = Hero();
  const float lifetimes[] = {5.0f, 1.0f, kRpgTimerStopped, 3.0f};
  std::vector<rpgCharacter_c*> summons;
  for (float lifetime : lifetimes) {
    rpgCharacter_c* summon = Spawn("wolf", lifetime);
    summon->m_uSummoner = hero->GetNetworkId();
    summon->m_fHealth = 10.0f;
    summons.push_back(summon);
  }
  rpgCharacter_c* stranger = Spawn("wolf", 0.5f);
  stranger->m_fHealth = 10.0f;
  // They die the rules' death.
  g_RpgSpellLinks.m_pfnDie = [](rpgCharacter_c* victim) { victim->Die(); };
  EXPECT_FALSE(m_pWorld->KillOldestSummons(nullptr, 1));
  EXPECT_FALSE(m_pWorld->KillOldestSummons(hero, 0));
  const int32_t corpses = m_pWorld->GetCorpseCount();
  EXPECT_TRUE(m_pWorld->KillOldestSummons(hero, 2));
  EXPECT_EQ(m_pWorld->GetCorpseCount(), corpses + 2);
  const bool alive[] = {true, false, true, false};
  for (size_t i = 0; i < summons.size(); ++i) EXPECT_EQ(summons[i]->IsAlive(), alive[i]) << i;
  EXPECT_TRUE(stranger->IsAlive());
  // More than there are: the rest of them, the stopped timer last.
  EXPECT_TRUE(m_pWorld->KillOldestSummons(hero, 10));
  for (rpgCharacter_c* summon : summons) EXPECT_FALSE(summon->IsAlive());
  RpgSpellLinksReset();
}

TEST_F(ServerWorldCharactersTest, TheRecordsSpellsAreFoundByNameAndGrantedAtTheirLevels) {
  // Two names carry spells; the third carries none and gives nothing.
  g_RpgSpellLinks.m_pfnFindByName = [](const char* name) -> const rpgSpellInfo_c* {
    static const char kFire = 'f', kWater = 'w';
    if (std::string(name) == "fire_ball") return reinterpret_cast<const rpgSpellInfo_c*>(&kFire);
    if (std::string(name) == "water_kiss") return reinterpret_cast<const rpgSpellInfo_c*>(&kWater);
    return nullptr;
  };
  g_RpgSpellLinks.m_pfnPlace = [](const rpgSpellInfo_c* info, int32_t* page, int32_t* index) {
    const char kind = *reinterpret_cast<const char*>(info);
    *page = kind == 'f' ? 4 : 1;
    *index = kind == 'f' ? 2 : 3;
  };
  rpgCharacter_c* shaman = Spawn("shaman");
  ASSERT_NE(shaman, nullptr);
  EXPECT_EQ(shaman->m_SpellBook.Level(4, 2), 2.0f);
  EXPECT_EQ(shaman->m_SpellBook.Level(1, 3), 3.0f);
  // Its set-up's recompute saw every change flag: the display refresh, the requirement check and
  // the learnable marks ran (its starting goods refresh the display and check again).
  EXPECT_GE(shaman->m_iEquipmentRefreshes, 1);
  EXPECT_GE(shaman->m_iRequirementChecks, 1);
  EXPECT_EQ(shaman->m_iLearnableRefreshes, 1);
  rpgCharacter_c* wolf = Spawn("wolf");
  EXPECT_EQ(wolf->m_SpellBook.Level(4, 2), 0.0f);
}
}  // namespace

namespace {
TEST_F(ServerWorldCharactersTest, TheSavedFormCarriesTheInventoryAndRefusesLinksAndEffectsItCannotMake) {
  rpgItemClass_t sword;
  sword.m_szName = "demo_sword";
  sword.m_bStackable = 1;  // so that its count is kept
  ASSERT_TRUE(rpgItemClassRegister(&sword));
  rpgCharacter_c* wolf = Spawn("wolf");
  while (rpgServerItem_c* held = wolf->m_apInventory[0]) wolf->DestroyItem(Game(), held);
  rpgServerItem_c* item = CreateServerItem(Game(), &sword, 0, 1);
  ASSERT_NE(item, nullptr);
  item->m_iCount = 3;
  ASSERT_TRUE(wolf->AddToInventory(item));
  wolf->m_auEquipBits[0] = kRpgEquipRing;
  wolf->m_aiPlace[0] = 1;
  const std::string bytes = test::StoryBytes([&](Serializeable_c* s) { return wolf->TransferCharacter(*s); });
  SerializerTableClear();
  ASSERT_FALSE(bytes.empty());

  auto* back = new rpgCharacter_c(0xFFFFFFFFu, "");
  back->m_pServer = Game();
  ASSERT_TRUE(test::ReadStory(bytes, [&](Serializeable_c* s) { return back->TransferCharacter(*s); }));
  SerializerTableClear();
  ASSERT_NE(back->m_apInventory[0], nullptr);
  EXPECT_NE(back->m_apInventory[0], item) << "made anew";
  EXPECT_EQ(back->m_apInventory[0]->m_pClass, &sword);
  EXPECT_EQ(back->m_apInventory[0]->m_iCount, 3);
  EXPECT_EQ(back->m_auEquipBits[0], kRpgEquipRing);
  EXPECT_EQ(back->m_aiPlace[0], 1);
  EXPECT_EQ(back->GetCount(), 1);
  EXPECT_EQ(FindById(Game()->m_Items, back->m_apInventory[0]->GetNetworkId()),
            static_cast<void*>(back->m_apInventory[0]))
      << "filed for the game server under an id of its own";
  EXPECT_EQ(test::StoryBytes([&](Serializeable_c* s) { return back->TransferCharacter(*s); }).size(),
            bytes.size());
  SerializerTableClear();
  back->ClearInventoryAndMoney(Game());
  back->Release();

  // Where the numbers stand, from the end: the behaviour state's count and the transform behind
  // the label, the two links before them; before the box and the flags and timers the effect
  // records, which follow the 200 inventory slots.
  const size_t links = bytes.size() - 4 - 64 - 4 - 8;
  const size_t effects = links - (4 + sizeof(BoundingBox_t) + 1 + 6 * 4 + 8 + 1 + 4 + 1);
  ASSERT_EQ(bytes.substr(links, 8), std::string(8, '\xFF')) << "two empty links";
  ASSERT_EQ(bytes.substr(effects, 4), test::U32Bytes(0)) << "no effect records";
  const size_t factory = bytes.find("rpgItem_c");
  ASSERT_NE(factory, std::string::npos);
  struct Case_t {
    const char* what;
    size_t at;
    std::string value;
  } cases[] = {
      {"an item of a class without a factory", factory, "rpgItemXc"},
      {"an attached-effect record", effects, test::U32Bytes(1)},
      {"a trigger-zone link", links, test::U32Bytes(5)},
      {"a generator", links + 4, test::U32Bytes(0)},
  };
  for (const Case_t& c : cases) {
    std::string damaged = bytes;
    damaged.replace(c.at, c.value.size(), c.value);
    auto* refused = new rpgCharacter_c(0xFFFFFFFFu, "");
    refused->m_pServer = Game();
    EXPECT_FALSE(test::ReadStory(damaged, [&](Serializeable_c* s) { return refused->TransferCharacter(*s); }))
        << c.what;
    SerializerTableClear();
    refused->ClearInventoryAndMoney(Game());
    refused->Release();
  }
  wolf->ClearInventoryAndMoney(Game());
  rpgItemClassesClear();
}
}  // namespace

namespace {
// The party a client brings to its first world, new or loaded, enters it on a spawn place with its
// items, and the client hears of each member as a party character of its own, once.
TEST_F(ServerWorldCharactersTest, ThePartyAClientBringsEntersTheWorldAndTheClientIsToldOfIt) {
  // The hero entered as the map's start handed the client its world.
  EXPECT_TRUE(Listed(Listed(), Hero()));
  EXPECT_EQ(Hero()->GetWorld(), 0);
  EXPECT_EQ(Hero()->m_iSpawnplace, kSpawnplacePlaced);

  // A second member in no world yet, holding an item in none either.
  AddSpawnplace(0, 1, "a");
  rpgItemClass_t ring;
  ring.m_szName = "party_ring";
  ring.m_bStackable = 1;
  ASSERT_TRUE(rpgItemClassRegister(&ring));
  auto* ann = new rpgCharacter_c(kGameServerNoId, "hero_ann");
  ann->m_pServer = Game();
  ann->SetUpFromRecord(RpgCharacterRecordFind("hero_ann"));
  ann->m_bPartyCharacter = 1;
  ann->m_iOwner = 0;
  ASSERT_NE(Game()->KeepCharacter(ann), kGameServerNoId);
  rpgServerItem_c* item = CreateServerItem(Game(), &ring, 0, 1);
  ASSERT_NE(item, nullptr);
  ASSERT_TRUE(ann->AddToInventory(item));
  ASSERT_EQ(ann->GetWorld(), -1);
  Game()->AppendClientObject(0, ann->GetNetworkId());
  ToClient();

  EXPECT_TRUE(m_pWorld->TakePendingObjects(0));
  EXPECT_EQ(ann->GetWorld(), 0);
  EXPECT_TRUE(Listed(Listed(), ann));
  EXPECT_EQ(ann->m_iSpawnplace, kSpawnplacePlaced);
  EXPECT_EQ(ann->GetPosition(), D3DXVECTOR4(1.0f, 1.0f, 5.0f, 1.0f));
  EXPECT_EQ(item->m_iOwnerId, static_cast<int32_t>(ann->GetNetworkId()));
  EXPECT_EQ(item->m_pWorld, m_pWorld);
  EXPECT_TRUE(Game()->IsClientCharacter(0, ann->GetNetworkId()));
  const std::vector<Bytes> packets = ToClient();
  NetMsgCharacterCreate_t create;
  ASSERT_TRUE(Unpack(packets, NET_MSG_CHARACTER_CREATE, &create));
  EXPECT_EQ(create.m_iCharacter, static_cast<int32_t>(ann->GetNetworkId()));
  EXPECT_EQ(create.m_bPartyMember, 1);
  EXPECT_EQ(create.m_bOwnedElsewhere, 0);
  // Only the one that was in no world: nothing is pending any more.
  const std::vector<int> ids = MessageIds(packets);
  EXPECT_EQ(std::count(ids.begin(), ids.end(), static_cast<int>(NET_MSG_CHARACTER_CREATE)), 1);
  EXPECT_FALSE(m_pWorld->TakePendingObjects(0));
  EXPECT_TRUE(MessageIds(ToClient()).empty());
}

TEST_F(ServerWorldCharactersTest, ThePlayersCharacterTakesTheMainHerosRowAndKeepsThePlayersName) {
  // Each case: the table's rows, the main hero's setting, and the row the character gets ("" for
  // none: without the hero's row and "default" it plays on the server only).
  struct Case_t {
    const char* m_pRows;
    const char* m_pHero;
    const char* m_pRow;
  };
  const Case_t cases[] = {
      {"default;CIVIL;1\nvictor;HERO;1\ntel;HUMANOID;2\n", "victor", "victor"},
      {"default;CIVIL;1\nvictor;HERO;1\ntel;HUMANOID;2\n", "tel", "tel"},
      {"default;CIVIL;1\n", "victor", "default"},
      {"wolf;INSECT;3\n", "victor", ""},
  };
  char saved[sizeof(g_EngineSettings.m_szClCharacter)];
  std::memcpy(saved, g_EngineSettings.m_szClCharacter, sizeof(saved));
  for (const Case_t& c : cases) {
    const std::string table = std::string("@head;Class;level\n") + c.m_pRows;
    ASSERT_TRUE(RpgCharacterTableLoadMemory(table.data(), static_cast<uint32_t>(table.size())));
    std::snprintf(g_EngineSettings.m_szClCharacter, sizeof(saved), "%s", c.m_pHero);
    auto* player = dynamic_cast<rpgCharacter_c*>(g_GameServerHooks.m_pfnCreatePlayerCharacter(Game(), "Ann"));
    ASSERT_NE(player, nullptr) << c.m_pHero;
    EXPECT_STREQ(player->m_szName.Get(), "Ann") << c.m_pHero;
    const RpgCharacterRecord_t* record = player->m_pCharacterRecord;
    EXPECT_STREQ(record ? record->m_szTechName.Get() : "", c.m_pRow) << c.m_pHero;
    EXPECT_EQ(player->m_iRecord, c.m_pRow[0] ? RpgCharacterRecordFind(c.m_pRow) : -1) << c.m_pHero;
    EXPECT_EQ(player->m_bPartyCharacter, 1);
    EXPECT_EQ(player->m_iOwner, 0);
    EXPECT_NE(player->m_pMarks, nullptr) << "a party character's lookup tables";
    player->Release();
  }
  std::memcpy(g_EngineSettings.m_szClCharacter, saved, sizeof(saved));
}

TEST_F(ServerWorldCharactersTest, ASavedBodyKeepsItsCharactersNameAndAnOlderOneTakesItsRows) {
  rpgCharacter_c* ann = Spawn("hero_ann");
  ASSERT_NE(ann, nullptr);
  ann->m_szName = "Ann";
  // Each case: the version the body is written with and the name it reads back with.
  const struct {
    uint32_t m_uVersion;
    const char* m_pName;
  } cases[] = {{kSavedGameVersion, "Ann"}, {0x00010001, "hero_ann"}};
  for (const auto& c : cases) {
    const std::string path = test::ScratchDir() + "/named_body.bin";
    {
      Writeable_c out(path.c_str(), c.m_uVersion);
      ASSERT_TRUE(out.Open());
      ASSERT_TRUE(ann->TransferCharacter(out));
      ASSERT_TRUE(out.Close());
    }
    auto* back = new rpgCharacter_c(kGameServerNoId, "");
    {
      Readable_c in(FileOpenPath(path.c_str()), kSavedGameVersion);
      in.SetRefusesDamage();
      ASSERT_TRUE(in.Open());
      EXPECT_TRUE(back->TransferCharacter(in));
      EXPECT_FALSE(in.HasError());
    }
    EXPECT_STREQ(back->m_szName.Get(), c.m_pName) << std::hex << c.m_uVersion;
    EXPECT_EQ(back->m_iRecord, RpgCharacterRecordFind("hero_ann"));
    back->Release();
  }
}

TEST_F(ServerWorldCharactersTest, AnItemReadWithAnIdTheServerDoesNotHoldIsFiledWhenItsBearerEnters) {
  // The items' class: only its record is used here, whether or not a table registered its name.
  static rpgItemClass_t ring;
  ring.m_szName = "entering_ring";
  ring.m_bStackable = 1;
  // Each case: how the stored id stands in the server's table (free, another item's, past the
  // next id) and whether the item keeps it.
  enum Stored_t { FREE, TAKEN, PAST };
  const struct {
    Stored_t m_eStored;
    bool m_bKept;
  } cases[] = {{FREE, true}, {TAKEN, false}, {PAST, false}};
  for (const auto& c : cases) {
    auto* ann = new rpgCharacter_c(kGameServerNoId, "hero_ann");
    ann->m_pServer = Game();
    ann->SetUpFromRecord(RpgCharacterRecordFind("hero_ann"));
    ann->m_bPartyCharacter = 1;
    ann->m_iOwner = 0;
    ASSERT_NE(Game()->KeepCharacter(ann), kGameServerNoId);
    rpgServerItem_c* item = CreateServerItem(Game(), &ring, 0, 1);
    rpgServerItem_c* other = CreateServerItem(Game(), &ring, 0, 1);
    ASSERT_NE(item, nullptr);
    ASSERT_NE(other, nullptr);
    ASSERT_TRUE(ann->AddToInventory(item));
    // As a body read before its server was known leaves it: an id of its own, filed nowhere.
    Game()->m_Items.m_Table.Remove(item->GetNetworkId());
    item->m_pServer = nullptr;
    if (c.m_eStored == TAKEN) item->m_iItemId = other->m_iItemId;
    if (c.m_eStored == PAST) item->m_iItemId = static_cast<int32_t>(Game()->m_Items.m_uNextId + 5);
    const int32_t stored = item->m_iItemId;
    Game()->AppendClientObject(0, ann->GetNetworkId());
    ASSERT_TRUE(m_pWorld->TakePendingObjects(0));
    EXPECT_EQ(item->m_iItemId == stored, c.m_bKept) << c.m_eStored;
    EXPECT_GE(item->m_iItemId, 0) << c.m_eStored;
    EXPECT_EQ(FindById(Game()->m_Items, item->GetNetworkId()), item) << c.m_eStored;
    EXPECT_EQ(FindById(Game()->m_Items, other->GetNetworkId()), other) << c.m_eStored;
    EXPECT_EQ(item->m_pServer, Game());
    ToClient();
  }
}
}  // namespace
