// ServerWorldTest.cpp -- the game server's world of a map over the in-process link: the trigger
// queue of 64 runs a frame longest waiting first, the one zone generator a frame, the corpse list
// (the 41st and the 101st, the twelve hours, a corpse the client lists), the fog the party
// uncovers by steps and hours, a creator on another world or none, the replication timer, the
// tile pool and grid, and what a world lets go of when it goes.
#include <gtest/gtest.h>

#include "core/Profiler.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "net/GameNetCharacterMessages.h"
#include "net/MapInfoTable.h"
#include "net/handlers/ServerHandler.h"
#include "objects/ObjectLinks.h"
#include "objects/ServerMapObjects.h"
#include "rpg/rpgContainer.h"
#include "objects/ServerObjectClasses.h"
#include "objects/PlaceTags.h"
#include "objects/ServerTrigger.h"
#include "objects/ServerWorld.h"
#include "core/FileSystem.h"
#include "core/Serialize.h"
#include "core/Serializer.h"
#include "rpg/rpgCharacter.h"
#include "rpg/rpgCharacterTable.h"
#include "scripting/ServerScriptSystem.h"
#include "tests/TestSupport.h"
#include "tests/net/GameServerTestSupport.h"

namespace {
// What ran from a queue: the object's number and the time it waited.
struct Run_t {
  int32_t m_iNumber;
  double m_dWaited;
};
// Zones and generators write to this one list, so the order between a zone's run and its
// generator's run can be checked too. Frame() empties it first, so it holds the runs of the last
// frame alone.
std::vector<Run_t> g_Runs;
// Zone_c, Generator_c and Corpse_c count themselves up when made and down when destroyed. Zero at
// the end of a test means that no reference to any of them was left over.
int32_t g_iLiving = 0;

const float kOrigin[3] = {0.0f, 0.0f, 0.0f};
const float kBoxMin[3] = {-1.0f, 0.0f, -1.0f};
const float kBoxMax[3] = {1.0f, 2.0f, 1.0f};

// A zone that notes its runs and, when it has one, queues its generator with the time it ran.
class Zone_c : public ServerTrigger_c {
 public:
  // The generator is kept as a bare pointer with no reference taken. Whoever made it must hold a
  // reference for as long as this zone may still run.
  explicit Zone_c(int32_t number, ServerQueuedObject_c* generator = nullptr)
      : ServerTrigger_c(ServerObjectBox(kBoxMin, kBoxMax), nullptr),
        m_iNumber(number),
        m_pGenerator(generator) {
    ++g_iLiving;
  }
  ~Zone_c() override { --g_iLiving; }
  // The run is noted before the generator is queued, so a zone stands ahead of its generator in
  // g_Runs. The waited time is handed on as it came, which lets a test predict what the generator
  // adds to its own.
  void RunQueued(double waited) override {
    g_Runs.push_back({m_iNumber, waited});
    if (m_pGenerator && m_pWorld) m_pWorld->QueueGenerator(m_pGenerator, waited);
  }
  int32_t m_iNumber;
  ServerQueuedObject_c* m_pGenerator;
};

// Needs no place in a class list: the tests hand it to QueueGenerator, either through a Zone_c or
// directly.
class Generator_c : public ServerQueuedObject_c {
 public:
  explicit Generator_c(int32_t number) : ServerQueuedObject_c(SERVER_CLASS_TRIGGER), m_iNumber(number) {
    ++g_iLiving;
  }
  ~Generator_c() override { --g_iLiving; }
  void RunQueued(double waited) override { g_Runs.push_back({m_iNumber, waited}); }
  int32_t m_iNumber;
};

// A character whose leaving the game is counted.
class Corpse_c : public rpgCharacter_c {
 public:
  explicit Corpse_c(uint32_t id) : rpgCharacter_c(id, "corpse") { ++g_iLiving; }
  ~Corpse_c() override { --g_iLiving; }
  // Counts the call and does nothing else, so the corpse can still be looked at after the world
  // has dropped it from its list.
  void Delete(GameServer_c*) override { ++m_iDeleted; }
  int32_t m_iDeleted = 0;
};

// Each test gets a started game whose world 0 is a running ServerWorld_c. Most tests drive that
// world directly through Frame() or its own methods, so only the steps they ask for take place.
class ServerWorldTest : public GameServerTest {
 protected:
  void SetUp() override {
    g_Runs.clear();
    g_iLiving = 0;
    // The classes and the world factory have to be in place before StartGame(), because the worlds
    // the game makes come from the factory. Without it the cast to ServerWorld_c below would give
    // null.
    ServerObjectClassesRegister();
    ServerWorldInstallFactory();
    GameServerTest::SetUp();
    ASSERT_TRUE(StartGame());
    GenerateMap();
    m_pWorld = dynamic_cast<ServerWorld_c*>(Game()->GetWorld(0));
    ASSERT_NE(m_pWorld, nullptr);
    ASSERT_EQ(m_pWorld->m_iState, SERVER_WORLD_RUNNING);
    // Takes what the start sent to the client, so that a test reading packets later finds only its
    // own.
    ToClient();
  }
  void TearDown() override {
    // The game goes first, and its worlds with it. Only then can the living count be expected to
    // be zero, since until that point the worlds still hold their objects.
    GameServerTest::TearDown();
    GameServerSetWorldFactory(nullptr);
    EXPECT_EQ(g_iLiving, 0) << "every object and corpse the worlds held is gone";
  }
  // Numbers of the runs of the last frame, in their order.
  static std::vector<int32_t> RunNumbers() {
    std::vector<int32_t> numbers;
    for (const Run_t& run : g_Runs) numbers.push_back(run.m_iNumber);
    return numbers;
  }
  // Calls the world's Update directly. A zone queued in one frame runs in the next, so a test
  // needs two frames to see a newly added zone run.
  void Frame(double seconds) {
    g_Runs.clear();
    m_pWorld->Update(Game(), seconds);
  }

  ServerWorld_c* m_pWorld = nullptr;
};
}  // namespace

TEST_F(ServerWorldTest, SeventyTriggersRunSixtyFourAFrameLongestWaitingFirst) {
  for (int32_t i = 0; i < 70; ++i) m_pWorld->AddObject(new Zone_c(i));
  const ProfilerSection_t* profile = ProfilerGetSection(PROFILER_CURRENT_SECTION);
  ASSERT_NE(profile, nullptr);
  // The total only grows, so it is read before the first frame and compared after it.
  const uint64_t timed = profile->m_auTotals[3];
  Frame(1.0);  // all queue: six are dropped, each with its second of waiting
  EXPECT_TRUE(g_Runs.empty());
  EXPECT_EQ(m_pWorld->GetQueuedTriggers(), 64);
  EXPECT_GT(profile->m_auTotals[3], timed) << "the class update is timed in its own sample";
  // Runs the 64 queued by the first frame, then all 70 queue again: the six left out now with 2.0
  // seconds, the others with 1.0.
  Frame(1.0);
  ASSERT_EQ(g_Runs.size(), 64u);
  for (const Run_t& run : g_Runs) EXPECT_EQ(run.m_dWaited, 1.0);
  std::vector<int32_t> ran = RunNumbers();
  // The order among zones that waited equally long is not part of the test, and binary_search
  // below needs sorted numbers.
  std::sort(ran.begin(), ran.end());
  std::vector<int32_t> left;
  for (int32_t i = 0; i < 70; ++i)
    if (!std::binary_search(ran.begin(), ran.end(), i)) left.push_back(i);
  ASSERT_EQ(left.size(), 6u);
  // The six that waited run first in the next frame, with both seconds.
  Frame(1.0);
  ASSERT_EQ(g_Runs.size(), 64u);
  std::vector<int32_t> first(6);
  for (int32_t i = 0; i < 6; ++i) {
    first[static_cast<size_t>(i)] = g_Runs[static_cast<size_t>(i)].m_iNumber;
    EXPECT_EQ(g_Runs[static_cast<size_t>(i)].m_dWaited, 2.0);
  }
  std::sort(first.begin(), first.end());
  EXPECT_EQ(first, left);
  // The 64 places of this frame went to the six with 2.0 seconds and to 58 of those with 1.0.
  for (size_t i = 6; i < g_Runs.size(); ++i) EXPECT_EQ(g_Runs[i].m_dWaited, 1.0);
}

// Queuing adds the zone's waited time to what the generator had already gathered. Here that makes
// 5.0 + 0.5 = 5.5 against 1.0 + 0.5 = 1.5, and the larger one runs. All these values are exact in
// binary, so they can be compared with EXPECT_EQ.
TEST_F(ServerWorldTest, OfTwoReadyGeneratorsOnlyTheLongerWaitingRunsAndTheOtherKeepsItsTime) {
  auto* longer = new Generator_c(100);
  auto* shorter = new Generator_c(200);
  longer->m_dGeneratorWaited = 5.0;
  shorter->m_dGeneratorWaited = 1.0;
  m_pWorld->AddObject(new Zone_c(1, shorter));
  m_pWorld->AddObject(new Zone_c(2, longer));
  Frame(0.5);  // the zones queue
  Frame(0.5);  // the zones run, each queues its generator; one runs
  const std::vector<int32_t> ran = RunNumbers();
  // Two zones and one generator. The generator comes last because both zones must have run before
  // the choice between their generators is made.
  ASSERT_EQ(ran.size(), 3u);
  EXPECT_EQ(ran.back(), 100);
  EXPECT_EQ(g_Runs.back().m_dWaited, 5.5);
  // Running uses up the gathered time, while the generator that lost keeps its 1.5 for the next
  // time it is queued.
  EXPECT_EQ(longer->m_dGeneratorWaited, 0.0);
  EXPECT_EQ(shorter->m_dGeneratorWaited, 1.5);
  // The queue is emptied although one generator did not run. That one has to be queued again by
  // its zone to get another chance.
  EXPECT_EQ(m_pWorld->GetQueuedGenerators(), 0);
  // Gives up the test's own references. No frame may follow, since the two zones still point at
  // the generators.
  longer->Release();
  shorter->Release();
}

TEST_F(ServerWorldTest, AWorldWhoseClientIsElsewhereOrStoppedStandsStill) {
  m_pWorld->AddObject(new Zone_c(1));
  GameClient_t& client = Game()->GetGameClient();
  const struct {
    const char* m_szName;
    int32_t m_iClientWorld;
    int32_t m_iFlags;
    int32_t m_iState;
    bool m_bQueues;
  } cases[] = {
      {"playing here", 0, GAME_CLIENT_PLAYING, SERVER_WORLD_RUNNING, true},
      {"playing another world", 1, GAME_CLIENT_PLAYING, SERVER_WORLD_RUNNING, false},
      {"stopped here", 0, GAME_CLIENT_PAUSED, SERVER_WORLD_RUNNING, false},
      {"generating here", 0, GAME_CLIENT_GENERATING, SERVER_WORLD_RUNNING, false},
      {"world starting", 0, GAME_CLIENT_PLAYING, SERVER_WORLD_STARTING, false},
  };
  // The client belongs to the game, which still has to be torn down, so its world and flags are
  // put back after the cases.
  const int32_t world = client.m_iWorld, flags = client.m_iFlags;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.m_szName);
    client.m_iWorld = c.m_iClientWorld;
    client.m_iFlags = c.m_iFlags;
    m_pWorld->m_iState = c.m_iState;
    // The first frame would queue the zone and the second would run it. The playing case leaves
    // the zone queued again, so the cases after it also show that a zone already in the queue is
    // not run.
    Frame(0.25);
    Frame(0.25);
    EXPECT_EQ(!g_Runs.empty(), c.m_bQueues);
  }
  client.m_iWorld = world;
  client.m_iFlags = flags;
  m_pWorld->m_iState = SERVER_WORLD_RUNNING;
}

TEST_F(ServerWorldTest, AnUnknownCreatorMakesNoWorld) {
  // Compared after the call as well, so a world that was added to the game but not returned would
  // be noticed.
  const int32_t worlds = Game()->GetWorldCount();
  TakeLines();
  EXPECT_EQ(Game()->StartMapForClient(3, "loc02"), nullptr);
  EXPECT_EQ(Game()->GetWorldCount(), worlds);
  EXPECT_TRUE(Logged(std::string(Game()->GetName()) + ": Can't find map creator ID=3"));
}

TEST_F(ServerWorldTest, CorpsesBeyondFortyGoOneAFrameAndAFullListTakesNoNewcomer) {
  std::vector<Corpse_c*> corpses;
  // 41 go in at the start, 61 more fill the list from 39 to 100, and the last one is the newcomer:
  // 103 in all.
  for (uint32_t i = 0; i < 103; ++i) corpses.push_back(new Corpse_c(1000 + i));
  Corpse_c* newcomer = corpses.back();
  // The 41st corpse: one goes a frame until forty are left.
  for (int32_t i = 0; i < 41; ++i) m_pWorld->AddCorpse(corpses[static_cast<size_t>(i)]);
  Frame(0.1);
  EXPECT_EQ(m_pWorld->GetCorpseCount(), 40);
  // Corpses leave from the front of the list, oldest first, so corpses[1] moves to place 0.
  EXPECT_EQ(corpses[0]->m_iDeleted, 1);
  EXPECT_EQ(m_pWorld->GetCorpse(0).m_pCharacter, corpses[1]);
  Frame(0.1);
  EXPECT_EQ(m_pWorld->GetCorpseCount(), 40);
  // Twelve hours on, the oldest goes each frame, one at a time.
  Frame(12.0 * 3600.0 + 1.0);
  // The list was already down to forty, so it is the age alone that takes this one.
  EXPECT_EQ(m_pWorld->GetCorpseCount(), 39);
  EXPECT_EQ(corpses[1]->m_iDeleted, 1);
  // Fill to 100: the 101st deletes the oldest and is not listed itself.
  for (size_t i = 41; m_pWorld->GetCorpseCount() < 100; ++i) m_pWorld->AddCorpse(corpses[i]);
  ASSERT_EQ(m_pWorld->GetCorpseCount(), 100);
  // Read before the newcomer arrives, because the oldest corpse is no longer in the list
  // afterwards. The cast holds as every corpse added here is a Corpse_c.
  Corpse_c* oldest = static_cast<Corpse_c*>(m_pWorld->GetCorpse(0).m_pCharacter);
  const int32_t serial = m_pWorld->GetCorpse(99).m_iSerial;
  m_pWorld->AddCorpse(newcomer);
  // One goes and none comes in, so a full list shrinks from 100 to 99.
  EXPECT_EQ(m_pWorld->GetCorpseCount(), 99);
  EXPECT_EQ(oldest->m_iDeleted, 1);
  for (int32_t i = 0; i < m_pWorld->GetCorpseCount(); ++i)
    EXPECT_NE(m_pWorld->GetCorpse(i).m_pCharacter, newcomer);
  // Serials count every death, listed or not.
  EXPECT_EQ(m_pWorld->m_iDeathCounter, serial + 2);
  // A resurrected character leaves the list, the gap closed.
  Corpse_c* risen = static_cast<Corpse_c*>(m_pWorld->GetCorpse(5).m_pCharacter);
  EXPECT_TRUE(m_pWorld->RemoveCorpse(risen));
  // The second call finds nothing to remove and says so, leaving the list at 98.
  EXPECT_FALSE(m_pWorld->RemoveCorpse(risen));
  EXPECT_EQ(m_pWorld->GetCorpseCount(), 98);
  for (Corpse_c* corpse : corpses) corpse->Release();
}

TEST_F(ServerWorldTest, ACorpseTheClientStillListsIsHiddenNotDeleted) {
  // A single corpse added 41 times is enough to pass the limit of forty, since the list does not
  // look for duplicates. Its owner is client 0, and that client's object list holds its id, which
  // is what turns the deletion into a hide message.
  auto* corpse = new Corpse_c(4321);
  corpse->m_iOwner = 0;
  Game()->AppendClientObject(0, corpse->GetNetworkId());
  for (int32_t i = 0; i < 41; ++i) m_pWorld->AddCorpse(corpse);
  // Empties the link so that the message unpacked below can only come from the frame.
  ToClient();
  Frame(0.1);
  EXPECT_EQ(corpse->m_iDeleted, 0);
  NetMsgCharacter_t hidden = {};
  EXPECT_TRUE(Unpack(ToClient(), NET_MSG_CHARACTER_HIDECORPSE, &hidden));
  EXPECT_EQ(hidden.m_iCharacter, 4321);
  Game()->RemoveClientObject(0, corpse->GetNetworkId());
  corpse->Release();
}

TEST_F(ServerWorldTest, APartyCharacterUncoversFogByUnitStepsAndByTheHoursRadius) {
  const ObjectLinks_t saved = g_ObjectLinks;
  g_ObjectLinks.m_pfnSightRadius = [](GameServerCharacter_i*, bool day) { return day ? 8.0f : 3.0f; };
  auto* hero = new rpgCharacter_c(77, "hero");
  hero->m_bPartyCharacter = 1;
  auto explored = [&] {
    int32_t bits = 0;
    for (uint8_t byte : m_pWorld->m_WarFog.m_Bits) bits += __builtin_popcount(byte);
    return bits;
  };
  // Clears the uncovered cells but not the place where the world last uncovered fog. A step that
  // is too short therefore leaves the map empty instead of drawing the same disc again.
  auto clear = [&] { std::fill(m_pWorld->m_WarFog.m_Bits.begin(), m_pWorld->m_WarFog.m_Bits.end(), 0); };
  // The rows depend on their order, as each is measured from the last place that uncovered
  // something. The step to 100.5 is half a unit from 100 and does nothing; the step to 101 is a
  // full unit from 100, not half a unit from 100.5, and counts.
  const struct {
    const char* m_szName;
    float m_afAt[3];
    double m_dHour;
    bool m_bReveals;
    float m_fRadius;
  } steps[] = {
      {"at the origin", {0.0f, 0.0f, 0.0f}, 12.0, false, 0.0f},
      {"placed", {100.0f, 0.0f, 100.0f}, 12.0, true, 8.0f},
      {"half a unit on", {100.5f, 0.0f, 100.0f}, 12.0, false, 0.0f},
      {"a unit from where it last saw", {101.0f, 0.0f, 100.0f}, 12.0, true, 8.0f},
      {"at 05:59", {103.0f, 0.0f, 100.0f}, 5.99, true, 3.0f},
      {"at 06:00", {105.0f, 0.0f, 100.0f}, 6.0, true, 8.0f},
      {"at 18:59", {107.0f, 0.0f, 100.0f}, 18.99, true, 8.0f},
      {"at 19:00", {109.0f, 0.0f, 100.0f}, 19.0, true, 3.0f},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.m_szName);
    clear();
    // The clock runs in seconds: 5.99 hours are 21564 seconds, or 05:59:24, just short of the
    // change to the day radius.
    Game()->m_Clock.m_dTime = step.m_dHour * 3600.0;
    hero->SetPosition(D3DXVECTOR4(step.m_afAt[0], step.m_afAt[1], step.m_afAt[2], 1.0f));
    m_pWorld->RevealFog(hero);
    if (!step.m_bReveals) {
      EXPECT_EQ(explored(), 0);
      continue;
    }
    // A disc of the radius: between the inscribed and the circumscribed square of its cells.
    const float r = step.m_fRadius;
    // For radius 8 the count must lie above 128 and at most 324, for radius 3 above 18 and at most
    // 64. The ranges do not meet, so using the wrong radius for the hour fails.
    EXPECT_GT(explored(), static_cast<int32_t>(2.0f * r * r));
    EXPECT_LE(explored(), static_cast<int32_t>(4.0f * (r + 1.0f) * (r + 1.0f)));
    // One cell is one unit wide, with x giving the column and z the row. The leftmost cell of a
    // byte is its highest bit: column 100 is byte 12, bit 0x08.
    const int32_t column = static_cast<int32_t>(step.m_afAt[0]), row = static_cast<int32_t>(step.m_afAt[2]);
    EXPECT_TRUE(
        m_pWorld->m_WarFog.m_Bits[static_cast<size_t>(row * m_pWorld->m_WarFog.RowBytes() + column / 8)] &
        (0x80u >> (column % 8)));
  }
  // A replicate its client sent places it: the fog follows.
  clear();
  Game()->m_Clock.m_dTime = 12.0 * 3600.0;
  // UpdatePlacement is given only the character, so the character itself has to name the world
  // whose fog is to change.
  hero->SetWorld(0);
  hero->SetPosition(D3DXVECTOR4(300.0f, 0.0f, 300.0f, 1.0f));
  ServerCharacters_c(Game(), 0, 0).UpdatePlacement(hero);
  EXPECT_GT(explored(), 0);
  // Only the party's characters uncover anything.
  clear();
  hero->m_bPartyCharacter = 0;
  // Far more than a unit from the last place, so only the cleared party flag can keep the fog
  // closed.
  hero->SetPosition(D3DXVECTOR4(200.0f, 0.0f, 200.0f, 1.0f));
  m_pWorld->RevealFog(hero);
  EXPECT_EQ(explored(), 0);
  hero->Release();
  g_ObjectLinks = saved;
}

TEST_F(ServerWorldTest, TheReplicationTimerCountsDownAndWaitsTwoSecondsAfterEachReplication) {
  // Five seconds are more than the timer can hold. It stops at zero instead of going negative, so
  // a long frame earns no extra round later.
  m_pWorld->Update(Game(), 5.0);
  EXPECT_EQ(m_pWorld->GetReplicateTimer(), 0.0);
  m_pWorld->ReplicateChanges(Game(), 0);
  EXPECT_EQ(m_pWorld->GetReplicateTimer(), 2.0);
  m_pWorld->Update(Game(), 0.5);
  m_pWorld->ReplicateChanges(Game(), 0);
  // The timer had not run out, so the call sent nothing and did not start the two seconds again.
  EXPECT_EQ(m_pWorld->GetReplicateTimer(), 1.5);
  m_pWorld->Update(Game(), 3.0);
  EXPECT_EQ(m_pWorld->GetReplicateTimer(), 0.0);
  m_pWorld->m_iState = SERVER_WORLD_STOPPED;
  m_pWorld->ReplicateChanges(Game(), 0);
  // The timer is at zero and a round would be due. That it stays at zero shows the stopped world
  // did not replicate, as a round would have set it to 2.0.
  EXPECT_EQ(m_pWorld->GetReplicateTimer(), 0.0);
  m_pWorld->m_iState = SERVER_WORLD_RUNNING;
}

TEST_F(ServerWorldTest, ASaveWaitsForACharacterInPlayWithoutItsBehaviourState) {
  // The characters already there have their states, so that only the guard counts.
  auto& table = Game()->m_Characters.m_Table;
  // Any character without a state would make the world unready on its own and hide what the guard
  // does.
  for (auto* entry = table.First(); entry; entry = table.Next()) entry->m_Value->GetBehaviorStore()->Push(1);
  auto* guard = new rpgCharacter_c(kGameServerNoId, "guard");
  Game()->AssignCharacterId(guard);
  guard->SetWorld(0);
  // The guard is in the game's table, on this world and in play, and its behaviour store is empty.
  // The lines below change one of these at a time and put it back, so each is shown to matter by
  // itself.
  EXPECT_TRUE(m_pWorld->IsAnyCharacterUnready());
  guard->m_bDugIn = 1;  // out of play
  EXPECT_FALSE(m_pWorld->IsAnyCharacterUnready());
  guard->m_bDugIn = 0;
  guard->SetWorld(1);  // on another world
  EXPECT_FALSE(m_pWorld->IsAnyCharacterUnready());
  guard->SetWorld(0);
  guard->GetBehaviorStore()->Push(7);
  EXPECT_FALSE(m_pWorld->IsAnyCharacterUnready());
  // Taken out of the game before the test's reference goes, so the character table is not left
  // with the guard.
  Game()->RemoveCharacter(guard);
  guard->Release();
}

TEST_F(ServerWorldTest, TheScriptsCurrentWorldIsReadThroughTheObjectsLink) {
  auto* scripts = dynamic_cast<ServerScriptSystem_c*>(Game()->m_pScripts);
  ASSERT_NE(scripts, nullptr);
  // World 0 exists and -1 stands for none; both are read back as they were set.
  for (int32_t world : {0, -1}) {
    scripts->SetCurrentWorld(world);
    EXPECT_EQ(ScriptCurrentWorld(Game()), world);
  }
  // A world the server does not have is none.
  scripts->SetCurrentWorld(99);
  EXPECT_EQ(ScriptCurrentWorld(Game()), -1);
}

TEST_F(ServerWorldTest, TheSightRadiusIsTheCharacterRecordsVisionRangeOfTheHour) {
  // The heading row names the columns, and each row below starts with the record's name. The size
  // passed on is one less than the array's, which leaves out the closing zero of the literal.
  const char table[] = "@head;Class;VisionRangeDay;VisionRangeNight\nscout;HERO;9;2\n";
  ASSERT_TRUE(RpgCharacterTableLoadMemory(table, sizeof(table) - 1));
  rpgCharacter_c scout(1, "scout");
  scout.m_pCharacterRecord = CharacterTableFind("scout");
  ASSERT_NE(scout.m_pCharacterRecord, nullptr);
  EXPECT_EQ(ObjectSightRadius(&scout, true), 9.0f);
  EXPECT_EQ(ObjectSightRadius(&scout, false), 2.0f);
  rpgCharacter_c stranger(2, "stranger");  // no record
  EXPECT_EQ(ObjectSightRadius(&stranger, true), kObjectDefaultSightRadius);
  RpgCharacterTableFree();
}

// Worlds made without a game server: the grid, the tile pool, the fog without a matrix, and what
// the world lets go of.
TEST(ServerWorldAloneTest, TheGridIsOneTileHighAndListedObjectsStayListed) {
  ServerObjectClassesRegister();
  auto world = std::make_unique<ServerWorld_c>();
  auto* zone = new Zone_c(1);
  world->AddObject(zone);
  // The largest count of tiles is no height: a grid of 2048 tiles in all stays one tile high.
  ASSERT_TRUE(world->InitGrid(45, kServerWorldMaxTiles, 45));
  // 45 by 45 is 2025 tiles, within the 2048 allowed. Taking the middle argument as a real height
  // would go far beyond that.
  EXPECT_EQ(world->m_aiGridSize[0], 45);
  EXPECT_EQ(world->m_aiGridSize[1], 1);
  EXPECT_EQ(world->m_aiGridSize[2], 45);
  // Each tile is 16 fog cells wide, so 45 tiles make 720.
  EXPECT_EQ(world->m_WarFog.m_iWidth, 45 * 16);
  // The zone was added before there was a grid and must still head its class list. The cast picks
  // the link base that the list stores, whose address may differ from the zone's own.
  EXPECT_EQ(world->m_apClassLists[SERVER_CLASS_TRIGGER], static_cast<QLink_T<0>*>(zone));
  EXPECT_EQ(zone->m_pWorld, world.get());
  // 46 by 46 would be 2116 tiles, over the limit, so the grid is refused.
  EXPECT_FALSE(world->InitGrid(46, kServerWorldMaxTiles, 46));
  world.reset();
  EXPECT_EQ(g_iLiving, 0);
}

TEST(ServerWorldAloneTest, AnEmptyTilePoolGivesNoTileAndFilingGoesOnWithout) {
  ServerObjectClassesRegister();
  auto world = std::make_unique<ServerWorld_c>();
  ASSERT_TRUE(world->InitGrid(4, 16, 4));
  std::vector<SceneTile_c*> taken;
  while (SceneTile_c* tile = world->NewTile(0, 0, 0)) taken.push_back(tile);
  // Every call asked for the same place, so the pool hands out tiles without checking whether the
  // place already has one. Only running empty stops it.
  EXPECT_EQ(taken.size(), static_cast<size_t>(ServerWorld_c::kTilePoolSize));
  EXPECT_EQ(world->NewTile(1, 0, 1), nullptr);
  // A container needs a tile to be filed in: it is listed all the same.
  const float at[3] = {8.0f, 0.0f, 8.0f};
  const float low[3] = {at[0] - 1.0f, 0.0f, at[2] - 1.0f}, high[3] = {at[0] + 1.0f, 2.0f, at[2] + 1.0f};
  auto* box = new rpgContainer_c(1, low, high, "box", "");
  world->AddObject(box);
  EXPECT_EQ(world->m_apClassLists[SERVER_CLASS_CONTAINER], static_cast<QLink_T<0>*>(box));
  for (SceneTile_c* tile : taken) world->DeleteTile(tile);
  // Zero once the test's tiles are back, so the container added to the empty pool holds none.
  EXPECT_EQ(world->GetTilesInUse(), 0);
  EXPECT_NE(world->NewTile(1, 0, 1), nullptr);
}

TEST(ServerWorldAloneTest, FogWithoutAMatrixAndAWorldThatGoesWithEverythingHeld) {
  ServerObjectClassesRegister();
  g_iLiving = 0;
  auto* world = new ServerWorld_c();
  auto* hero = new rpgCharacter_c(5, "hero");
  hero->m_bPartyCharacter = 1;
  hero->SetPosition(D3DXVECTOR4(10.0f, 0.0f, 10.0f, 1.0f));
  world->RevealFog(hero);  // no grid yet, no matrix: nothing to uncover
  EXPECT_TRUE(world->m_WarFog.m_Bits.empty());
  // Objects listed and queued, generators queued, corpses: the world lets go of each.
  auto* generator = new Generator_c(9);
  // All three zones share one generator and none of them runs, as the world is never updated. The
  // queues are filled by hand and are still full when the world goes.
  for (int32_t i = 0; i < 3; ++i) {
    auto* zone = new Zone_c(i, generator);
    world->AddObject(zone);
    world->QueueTrigger(zone, 1.0);
  }
  world->QueueGenerator(generator, 1.0);
  // The zones' bare pointers do not count, so from here on only the world's queue keeps the
  // generator alive.
  generator->Release();
  auto* corpse = new Corpse_c(6);
  world->AddCorpse(corpse);
  world->AddCorpse(hero);
  corpse->Release();
  hero->Release();
  delete world;
  // Three zones, the generator and the corpse make five counted objects. The hero is a plain
  // character and is not counted.
  EXPECT_EQ(g_iLiving, 0);
}

TEST(ServerWorldAloneTest, TheMapsRecordGivesTheNameAndTheLevelFactor) {
  const char maps[] = "@head;map_level\nloc07;5\nloc08;0\n";
  ASSERT_TRUE(MapInfoTableLoadMemory(maps, sizeof(maps) - 1));
  // A level of 0 and a map without a record both give the factor 1. The empty name for the unknown
  // map shows that the name comes from the record and not from the string the world was made with.
  const struct {
    const char* m_pszMap;
    float m_fFactor;
    const char* m_pszName;
  } cases[] = {{"loc07", 5.0f, "loc07"}, {"loc08", 1.0f, "loc08"}, {"nowhere", 1.0f, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.m_pszMap);
    auto world = std::make_unique<ServerWorld_c>(c.m_pszMap, 1u, 0, -1);
    EXPECT_EQ(world->m_fLevelFactor, c.m_fFactor);
    char name[32];
    ServerWorldGetMapName(world.get(), name);
    EXPECT_STREQ(name, c.m_pszName);
  }
  MapInfoTableFree();
}

TEST(ServerWorldAloneTest, SpawnPlacesAreFiledAtTheirNumbersWithHolesBetween) {
  ServerObjectClassesRegister();
  g_iLiving = 0;
  auto world = std::make_unique<ServerWorld_c>();
  auto spawn = [](int32_t number) {
    return new ServerSpawnplace_c(number, kBoxMin, kBoxMax, kOrigin, 0.0f, 0, "");
  };
  ServerSpawnplace_c* third = spawn(3);
  ServerSpawnplace_c* first = spawn(0);
  // The higher number goes in first, to show that the place follows from the number and not from
  // the order of adding.
  world->AddObject(third);
  world->AddObject(first);
  EXPECT_EQ(world->GetSpawnplace(3), third);
  EXPECT_EQ(world->GetSpawnplace(0), first);
  EXPECT_EQ(world->GetSpawnplace(1), nullptr);
  EXPECT_EQ(world->GetSpawnplace(4), nullptr);
  // A number a client sent outside the kept range files nothing.
  for (int32_t number : {-1, ServerWorld_c::kMaxSpawnplaces}) {
    SCOPED_TRACE(number);
    ServerSpawnplace_c* stray = spawn(number);
    world->AddObject(stray);
    EXPECT_EQ(world->GetSpawnplace(number), nullptr);
  }
  world->RemoveServerObject(third);
  // Removing a spawn place empties its own number and moves no other, so numbers stay valid while
  // others come and go.
  EXPECT_EQ(world->GetSpawnplace(3), nullptr);
  EXPECT_EQ(world->GetSpawnplace(0), first);
}

TEST(ServerObjectClassesTest, TheNineClassesStandInTheirOrderWithTheirFlags) {
  ServerObjectClassesRegister();
  ServerObjectClassesRegister();  // a second start registers nothing more
  // The rows stand in the order of the class indices, and the loop runs to SERVER_CLASS_COUNT. A
  // class added to the server needs its row here at the same position.
  const struct {
    const char* m_pszName;
    uint32_t m_uFlags;
  } classes[] = {{"server_character", 8}, {"server_projectile", 0},     {"server_attachedcast", 0x100},
                 {"server_item", 0},      {"server_trigger", 0x2100},   {"server_container", 0},
                 {"server_lever", 0},     {"server_gameeffect", 0x100}, {"server_mover", 0}};
  for (int32_t index = 0; index < SERVER_CLASS_COUNT; ++index) {
    SCOPED_TRACE(index);
    SceneObjectClass_c* objectClass = ServerObjectClassAt(index);
    ASSERT_NE(objectClass, nullptr);
    EXPECT_STREQ(objectClass->GetName(), classes[index].m_pszName);
    EXPECT_EQ(objectClass->m_iIndex, index);
    // One bit for each class at its index, so the trigger class at index 4 has the mask 16.
    EXPECT_EQ(objectClass->m_uMask, 1u << index);
    EXPECT_EQ(objectClass->m_uFlags, classes[index].m_uFlags);
    EXPECT_EQ(g_ServerObjectClasses.FindClass(classes[index].m_pszName), objectClass);
  }
  EXPECT_EQ(ServerObjectClassAt(SERVER_CLASS_COUNT), nullptr);
  EXPECT_EQ(ServerObjectClassAt(-1), nullptr);
}

TEST(ServerObjectClassesTest, ContainersLeversAndMoversStandStillWhileTicksReachTheOthers) {
  ServerObjectClassesRegister();
  g_iLiving = 0;
  auto world = std::make_unique<ServerWorld_c>();
  // An object of each class (the zones aside, which queue) that counts its ticks.
  class Ticking_c : public ServerObject_c {
   public:
    explicit Ticking_c(int32_t classIndex, int32_t* ticks) : ServerObject_c(classIndex), m_pTicks(ticks) {}
    // Adds one to the counter of its class. The result is true for every count the test reaches.
    bool Tick(double) override { return ++*m_pTicks > 0; }
    int32_t* m_pTicks;
  };
  int32_t ticks[SERVER_CLASS_COUNT] = {};
  for (int32_t index = 0; index < SERVER_CLASS_COUNT; ++index)
    if (index != SERVER_CLASS_TRIGGER) world->AddObject(new Ticking_c(index, &ticks[index]));
  // The class lists are updated directly because this world has no game server to pass to Update.
  // The trigger list is empty and is skipped.
  for (int32_t index = 0; index < SERVER_CLASS_COUNT; ++index)
    if (world->m_apClassLists[index])
      ServerObjectClassAt(index)->UpdateList(0.1, world->m_apClassLists[index]);
  // Index 4 is the trigger class, which was given no object. Its 0 says nothing about how zones
  // behave.
  const int32_t expected[SERVER_CLASS_COUNT] = {1, 1, 1, 1, 0, 0, 0, 0, 0};
  for (int32_t index = 0; index < SERVER_CLASS_COUNT; ++index)
    EXPECT_EQ(ticks[index], expected[index]) << index;
}

TEST_F(ServerWorldTest, TheWorldsPlaceTagsGoWithItsSave) {
  auto saved = std::make_unique<ServerWorld_c>();
  PlaceTagAdd("well", &saved->m_PlaceTags, D3DXVECTOR4(1.0f, 2.0f, 3.0f, 1.0f));
  // A second point under the same name joins the first tag, which is why two points are expected
  // under "well" after reading.
  PlaceTagAdd("well", &saved->m_PlaceTags, D3DXVECTOR4(4.0f, 5.0f, 6.0f, 1.0f));
  PlaceTagAdd("gate", &saved->m_PlaceTags, D3DXVECTOR4(7.0f, 8.0f, 9.0f, 1.0f));
  const std::string path = test::ScratchDir() + "/world_contents.sav";
  {
    Writeable_c out(path.c_str(), 1);
    ASSERT_TRUE(out.Open());
    // The class registry goes ahead of the object, and the reader below takes them in the same
    // order.
    SerializerTransferRegistry(out, false);
    // Written and read through a pointer to the base class. The cast after reading then shows that
    // the file brought back a ServerWorld_c and not just its base.
    GameServerWorld_c* world = saved.get();
    SerializerTransferObject(out, world);
    ASSERT_TRUE(out.Close());
  }
  Readable_c in(FileOpenPath(path.c_str()), 1);
  in.SetRefusesDamage();
  ASSERT_TRUE(in.Open());
  SerializerTransferRegistry(in, false);
  GameServerWorld_c* world = nullptr;
  SerializerTransferObject(in, world);
  EXPECT_FALSE(in.HasError());
  // Takes ownership before the next ASSERT, which would otherwise leave the test without freeing
  // the world.
  std::unique_ptr<GameServerWorld_c> owned(world);
  auto* read = dynamic_cast<ServerWorld_c*>(world);
  ASSERT_NE(read, nullptr);
  ASSERT_NE(PlaceTagFind("well", &read->m_PlaceTags), nullptr);
  EXPECT_EQ(PlaceTagFind("well", &read->m_PlaceTags)->m_Points.Count(), 2);
  EXPECT_EQ(PlaceTagFind("gate", &read->m_PlaceTags)->m_Points[0].z, 9.0f);
}
