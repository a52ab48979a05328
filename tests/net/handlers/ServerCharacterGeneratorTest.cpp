// ServerCharacterGeneratorTest.cpp -- the character generators: the size of a run (players, base,
// spread, the square's part inside the world), the hours, the zone's desired count under the hour
// fade and the party's presence; end to end over the in-process link, the map creator's report
// making a zone or an event generator (and its refusals), a party character starting the zone,
// the characters made one an interval and linked to it, replacements for the dead, the start and
// stop events, the event generator ending itself, and the alerts of a generator's characters.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "core/EventManager.h"
#include "core/NamedRandomGenerators.h"
#include "core/ScriptSystem.h"
#include "net/GameNetCharacterMessages.h"
#include "net/GameNetOrderMessages.h"
#include "objects/ServerObjectClasses.h"
#include "objects/ServerWorld.h"
#include "rpg/ServerCharacterGenerator.h"
#include "rpg/rpgCharacter.h"
#include "rpg/rpgCharacterTable.h"
#include "tests/net/GameServerTestSupport.h"

namespace {
// Record numbers count from the first row after the head: hero_ann is 0, wolf 1, bear 2. The tests
// therefore name kinds 1 and 2 in their reports, and 3 is the first number past the table. Adding
// a row here moves that limit and breaks the refusal case that relies on it.
constexpr char kCharacters[] =
    "@head;Class;level;StatPoints1;StatPoints99\n"
    "hero_ann;HERO;50;10;108\n"
    "wolf;INSECT;3;0;0\n"
    "bear;INSECT;5;0;0\n";

// A generator's square of half side r about (x, z).
BoundingBox_t Square(float x, float z, float r) {
  // The box reaches r to both sides of the centre in x and z, so r 10 gives a square of 20 x 20,
  // and it spans -20 to 20 in height.
  return BoundingBox_t(D3DXVECTOR4(x - r, -20.0f, z - r, 1.0f), D3DXVECTOR4(x + r, 20.0f, z + r, 1.0f));
}

// A zone generator filed in a world of 16 x 16 tiles (256 x 256 units) without a game server.
class GeneratorRulesTest : public testing::Test {
 protected:
  void SetUp() override {
    ServerObjectClassesRegister();
    // The random generator is shared by the whole process, so its seed is kept here and put back
    // in TearDown; otherwise the draws of one test would shift those of the next.
    m_uSeed = g_ServerGeneratorsRandom.GetSeed();
    m_pWorld = new ServerWorld_c();
    ASSERT_TRUE(m_pWorld->InitGrid(16, 256, 16));
  }
  void TearDown() override {
    delete m_pWorld;
    g_ServerGeneratorsRandom.SetSeed(m_uSeed);
  }
  // Gives the zone its square twice, as the box and as centre and radius, and the two have to
  // agree. The zone is then filed in m_pWorld, and the tests do not release it themselves.
  ServerCharacterGeneratorZone_c* Zone(float x, float z, float r) {
    auto* zone = new ServerCharacterGeneratorZone_c(Square(x, z, r));
    zone->m_fCentreX = x;
    zone->m_fCentreZ = z;
    zone->m_fRadius = r;
    m_pWorld->AddObject(static_cast<GameServerWorldObject_i*>(zone));
    return zone;
  }

  ServerWorld_c* m_pWorld = nullptr;
  uint32_t m_uSeed = 0;
};

// Builds a fresh zone for each case and compares Count(). The cases fix the order of the steps: a
// base below one is raised to one before the area scale, not after it, since a small part inside
// the world can still bring a run down to 0.
TEST_F(GeneratorRulesTest, TheRunsSizeCountsBaseSpreadAndTheSquaresPartInsideTheWorld) {
  struct Case_t {
    const char* m_pWhat;
    float m_fX, m_fZ, m_fRadius;
    int32_t m_iBase, m_iSpread, m_iPerPlayer;
    bool m_bNoAreaScale;
    int32_t m_iCount;
  };
  // With x -5 and radius 10 the square runs from -15 to 5, so a quarter of its width and half of
  // its depth lie inside: 3 * 0.25 * 0.5 = 0.375, which rounds to 0. A radius of 0 has no area to
  // divide by, so the base stays whole even at the corner. The per-player part adds nothing for a
  // single player.
  const Case_t cases[] = {
      {"3 + 2 per player in a game of one player", 100.0f, 100.0f, 10.0f, 3, 0, 2, false, 3},
      {"half the square outside: 1.5 rounds away from zero", 0.0f, 100.0f, 10.0f, 3, 0, 2, false, 2},
      {"a quarter inside: 0.75", 0.0f, 0.0f, 10.0f, 3, 0, 0, false, 1},
      {"an eighth inside: 0.375", -5.0f, 0.0f, 10.0f, 3, 0, 0, false, 0},
      {"base 0 still makes one", 100.0f, 100.0f, 10.0f, 0, 0, 0, false, 1},
      {"a negative base makes one", 100.0f, 100.0f, 10.0f, -7, 0, 0, false, 1},
      {"wholly outside the world", -50.0f, 100.0f, 10.0f, 4, 0, 0, false, 0},
      {"wholly outside without the area scale", -50.0f, 100.0f, 10.0f, 4, 0, 0, true, 4},
      {"radius 0: no area to scale by", 100.0f, 100.0f, 0.0f, 4, 0, 0, false, 4},
      {"radius 0 at the world's corner", 0.0f, 0.0f, 0.0f, 4, 0, 0, false, 4},
  };
  for (const Case_t& c : cases) {
    ServerCharacterGeneratorZone_c* zone = Zone(c.m_fX, c.m_fZ, c.m_fRadius);
    zone->m_iBase = c.m_iBase;
    zone->m_iSpread = c.m_iSpread;
    zone->m_iPerPlayer = c.m_iPerPlayer;
    zone->m_bNoAreaScale = c.m_bNoAreaScale;
    EXPECT_EQ(zone->Count(), c.m_iCount) << c.m_pWhat;
  }
  // The spread draws on the shared generator: (x mod 2s) - s of its next value.
  ServerCharacterGeneratorZone_c* spread = Zone(100.0f, 100.0f, 10.0f);
  // With a spread of 3 the offset runs from -3 to 2, so a base of 10 gives 7 to 12. Seed 7 makes
  // the next value 1025555898, whose remainder by 6 is 0, and the count is 10 + 0 - 3 = 7.
  spread->m_iBase = 10;
  spread->m_iSpread = 3;
  g_ServerGeneratorsRandom.SetSeed(7);
  const uint32_t next = 7u * 1664525u + 1013904223u;
  EXPECT_EQ(spread->Count(), 10 + static_cast<int32_t>(next % 6u) - 3);
  // The seed has moved on by exactly one step, so Count() makes one draw here. A second draw would
  // change the later results of everything that shares the generator.
  EXPECT_EQ(g_ServerGeneratorsRandom.GetSeed(), next);
  // A spread as wide as the type reaches does not overflow.
  spread->m_iSpread = std::numeric_limits<int32_t>::max();
  // Twice this spread, and this base plus a positive offset, are both beyond int32_t, so the sums
  // need a wider type. The result depends on the draw, so only the lower bound of one is checked.
  spread->m_iBase = std::numeric_limits<int32_t>::max();
  EXPECT_GE(spread->Count(), 1);
}

// When the first hour is the larger one, the span wraps around midnight: 20 to 4 takes in 23 and 2
// but leaves out 12. The opening hour itself belongs to the span, as the case at 20 shows.
TEST_F(GeneratorRulesTest, HoursMayCrossMidnightAndBothZeroMeanAlways) {
  struct Case_t {
    double m_dFrom, m_dTo, m_dHour;
    bool m_bWithin;
  };
  const Case_t cases[] = {
      {20.0, 4.0, 23.0, true}, {20.0, 4.0, 2.0, true},  {20.0, 4.0, 12.0, false}, {20.0, 4.0, 20.0, true},
      {8.0, 18.0, 12.0, true}, {8.0, 18.0, 19.0, false}, {8.0, 18.0, 7.5, false},  {0.0, 0.0, 13.0, true},
  };
  ServerCharacterGeneratorZone_c* zone = Zone(100.0f, 100.0f, 10.0f);
  for (const Case_t& c : cases) {
    // WithinHours() takes the clock in seconds, not an hour. Two whole days are added to the time,
    // so a version that forgot to reduce it to the part of the day would fail here.
    zone->m_dFromHour = c.m_dFrom;
    zone->m_dToHour = c.m_dTo;
    // The third day: the clock's hour is its part of the day.
    EXPECT_EQ(zone->WithinHours(2.0 * 86400.0 + c.m_dHour * 3600.0), c.m_bWithin)
        << c.m_dFrom << " to " << c.m_dTo << " at " << c.m_dHour;
  }
}

// The strength is full within the hold around the middle of the hours and falls off beyond it; the
// party's presence weakens it too. The first case has 6 remaining of 10 and expects 6, so at full
// strength the answer is what is left of the run, not its total.
TEST_F(GeneratorRulesTest, TheDesiredCountFadesWithTheHourAndThePartysPresence) {
  struct Case_t {
    const char* m_pWhat;
    double m_dFrom, m_dTo, m_dHour;
    float m_fHold, m_fRamp, m_fPresence;
    int32_t m_iRemaining, m_iTotal, m_iDesired;
  };
  // For 8 to 16 the middle is 12. At 19 the distance is 7 hours and the strength one half, which
  // fits a straight fall from the hold of 3 to 11, that is 12 less the ramp value of 1. With hold
  // 8 and ramp 6 that end would be 6, inside the hold, so the fall becomes a step: distance 8
  // still counts, 9 does not.
  const Case_t cases[] = {
      {"always, the party present", 0.0, 0.0, 12.0, 3.0f, 1.0f, 1.0f, 6, 10, 6},
      {"at the middle of the hours", 8.0, 16.0, 12.0, 3.0f, 1.0f, 1.0f, 10, 10, 10},
      {"within the hold", 8.0, 16.0, 14.5, 3.0f, 1.0f, 1.0f, 10, 10, 10},
      {"half way down the ramp", 8.0, 16.0, 19.0, 3.0f, 1.0f, 1.0f, 10, 10, 5},
      {"past the ramp", 8.0, 16.0, 0.0, 3.0f, 1.0f, 1.0f, 10, 10, 0},
      {"across midnight at its middle", 20.0, 4.0, 0.0, 3.0f, 1.0f, 1.0f, 10, 10, 10},
      {"across midnight at noon", 20.0, 4.0, 12.0, 3.0f, 1.0f, 1.0f, 10, 10, 0},
      {"no room for a ramp: a step at the hold, inside", 8.0, 16.0, 20.0, 8.0f, 6.0f, 1.0f, 4, 4, 4},
      {"no room for a ramp: a step at the hold, outside", 8.0, 16.0, 21.0, 8.0f, 6.0f, 1.0f, 4, 4, 0},
      {"half the presence", 0.0, 0.0, 12.0, 3.0f, 1.0f, 0.5f, 10, 10, 5},
      {"nobody present", 0.0, 0.0, 12.0, 3.0f, 1.0f, 0.0f, 10, 10, 0},
      {"a run of one at half strength", 0.0, 0.0, 12.0, 3.0f, 1.0f, 0.5f, 1, 1, 1},
      {"a run of one below half strength", 0.0, 0.0, 12.0, 3.0f, 1.0f, 0.4f, 1, 1, 0},
  };
  // One zone serves all the cases, so the loop sets every field a case depends on; a field left
  // out would carry over from the case before.
  ServerCharacterGeneratorZone_c* zone = Zone(100.0f, 100.0f, 10.0f);
  for (const Case_t& c : cases) {
    zone->m_dFromHour = c.m_dFrom;
    zone->m_dToHour = c.m_dTo;
    zone->m_fFadeHold = c.m_fHold;
    zone->m_fFadeRamp = c.m_fRamp;
    zone->m_fPresence = c.m_fPresence;
    zone->m_iRemaining = c.m_iRemaining;
    zone->m_iTotal = c.m_iTotal;
    EXPECT_EQ(zone->DesiredCount(c.m_dHour * 3600.0), c.m_iDesired) << c.m_pWhat;
  }
  // Without the hour fade the hours do not weigh.
  zone->m_bHourFade = false;
  // Two o'clock is 10 hours from the middle of 8 to 16 and far outside the hold of 3 left by the
  // last case. The full 3 can come back only because the hours are left out.
  zone->m_dFromHour = 8.0;
  zone->m_dToHour = 16.0;
  zone->m_fPresence = 1.0f;
  zone->m_iRemaining = zone->m_iTotal = 3;
  EXPECT_EQ(zone->DesiredCount(2.0 * 3600.0), 3);
}

TEST_F(GeneratorRulesTest, ThePresenceIsThePartysShareOfTheSquareWhenTheZoneFollowsAVup) {
  // The generator's square: 100 +- 10; the zone reaches 20 further.
  ServerCharacterGeneratorZone_c* zone = Zone(100.0f, 100.0f, 10.0f);
  // Both characters come into the zone through trigger links, but only the member carries the
  // party flag. The creature is linked in every case, to show that a non-empty link list alone
  // gives no presence.
  auto* member = new rpgCharacter_c(7, "member");
  member->m_bPartyCharacter = 1;
  auto* creature = new rpgCharacter_c(8, "creature");
  struct Case_t {
    const char* m_pWhat;
    bool m_bVup;
    float m_fX;  // the member's x, z 100; null: nobody inside
    float m_fPresence;
  };
  // The generator's square covers 90 to 110 in x, and the member's own square reaches 20 to each
  // side. At x 120 it covers 100 to 140 and so half of the generator's square; at 140 it starts at
  // 120 and misses it. Without a VUP the position does not weigh: 125 still gives 1.
  const Case_t cases[] = {
      {"nobody inside", false, -1.0f, 0.0f},
      {"a party character inside, no VUP", false, 125.0f, 1.0f},
      {"at the square's middle", true, 100.0f, 1.0f},
      {"its 20-unit square half over the square", true, 120.0f, 0.5f},
      {"30 units from the square's edge", true, 140.0f, 0.0f},
  };
  for (const Case_t& c : cases) {
    // The links are emptied from the head before each case, so a member linked for one case does
    // not count in the next.
    zone->m_bQuestVup = c.m_bVup;
    while (zone->m_pLinks) m_pWorld->ReturnTriggerLink(zone->m_pLinks);
    // Only party characters count.
    ASSERT_NE(m_pWorld->NewTriggerLink(zone, creature), nullptr);
    // A negative x marks the case without a member inside; only the creature is linked then.
    if (c.m_fX >= 0.0f) {
      // The link is made by hand whatever the position, so the member at 140 counts as inside
      // although the zone ends at 130. The 0 expected there comes from the share of the square,
      // not from a missing link.
      member->SetPosition(D3DXVECTOR4(c.m_fX, 0.0f, 100.0f, 1.0f));
      ASSERT_NE(m_pWorld->NewTriggerLink(zone, member), nullptr);
    }
    EXPECT_FLOAT_EQ(zone->Presence(), c.m_fPresence) << c.m_pWhat;
  }
  while (zone->m_pLinks) m_pWorld->ReturnTriggerLink(zone->m_pLinks);
  // The links that name these two were returned just before, so the zone no longer refers to them
  // when the test gives up its references.
  member->Release();
  creature->Release();
}

TEST_F(GeneratorRulesTest, WithoutAGameServerAStartedGeneratorFallsIdleAndNoKindsMakeNothing) {
  ServerCharacterGeneratorZone_c* zone = Zone(100.0f, 100.0f, 10.0f);
  // Asks for one kind for the whole run, which makes Start() pick the index at once. With no kinds
  // filed this is the case where a plain modulo by the count would divide by zero.
  zone->m_bSingleKind = true;
  zone->Start();
  EXPECT_EQ(zone->m_iState, SERVER_GENERATOR_SPAWNING);
  EXPECT_EQ(zone->m_iChosenKind, 0) << "no kinds: index 0, no modulo by 0";
  EXPECT_EQ(zone->m_iRemaining, 1);
  EXPECT_FLOAT_EQ(zone->m_fTimer, 0.1f);
  // A second Start() while the run is being made is ignored, so the remaining count is neither
  // added to nor drawn anew.
  zone->Start();  // only from idle
  EXPECT_EQ(zone->m_iRemaining, 1);
  zone->TickGenerator(1.0);
  EXPECT_EQ(zone->m_iState, SERVER_GENERATOR_IDLE) << "no client plays a world without a game server";
  EXPECT_TRUE(zone->m_Spawned.Count() == 0);
}

// The single-play game over the link, its worlds the game's own and its scripts the server's.
class ServerCharacterGeneratorTest : public GameServerTest {
 protected:
  void SetUp() override {
    ServerObjectClassesRegister();
    ServerWorldInstallFactory();
    GameServerTest::SetUp();
    ServerSetScriptHooks();
    g_GameServerHooks.m_pfnFireWorldEvent = m_SavedHooks.m_pfnFireWorldEvent;
    m_uSeed = g_ServerGeneratorsRandom.GetSeed();
    // A fixed seed makes the picks of kinds and the spreads the same on every run of the tests.
    g_ServerGeneratorsRandom.SetSeed(1);
    // The table has to be loaded before a report arrives, because the kinds in it are checked
    // against the table. The size leaves out the closing zero of the string.
    ASSERT_TRUE(RpgCharacterTableLoadMemory(kCharacters, sizeof(kCharacters) - 1));
    ASSERT_TRUE(StartGame());
    // The packets and log lines of the game's start are thrown away, so that a test sees only what
    // it causes itself.
    ToClient();
    TakeLines();
  }
  void TearDown() override {
    RpgCharacterTableFree();
    g_ServerGeneratorsRandom.SetSeed(m_uSeed);
    GameServerTest::TearDown();
    // The factory is global and would otherwise stay installed for the tests that follow.
    GameServerSetWorldFactory(nullptr);
  }

  // A zone generator's report of the kinds about (x, z); one with zone 0 is an event generator.
  static NetMsgGeneratorCreateMap_t Report(std::initializer_list<int32_t> kinds, float x, float z, float r) {
    // What is not set below stays zero: no start or stop event and no replacements. Tests that
    // want these fill them in afterwards.
    NetMsgGeneratorCreateMap_t report = {};
    report.m_uId = NET_MSG_GENERATOR_CREATE_MAP;
    // The count serves as the next free index, so an empty list leaves it at 0, a report that the
    // server accepts.
    for (const int32_t kind : kinds) report.m_aiRecords[report.m_iRecordCount++] = kind;
    // The reported area is 20 units wider on each side than the generator's own square: about 200
    // with radius 10 it runs from 170 to 230, while the square is 190 to 210. The party starts the
    // zone from this wider area.
    const float low[3] = {x - r - 20.0f, -20.0f, z - r - 20.0f}, high[3] = {x + r + 20.0f, 20.0f, z + r + 20.0f};
    std::copy(low, low + 3, report.m_afAreaMin);
    std::copy(high, high + 3, report.m_afAreaMax);
    report.m_aiSettings[2] = 3;  // base
    report.m_fGeneratorX = x;
    // The message's second coordinate is the world's z, not its height; it comes back as the third
    // part of the spawn point.
    report.m_fGeneratorY = z;
    report.m_fSettingAfter = r;
    report.m_bUseZone = 1;
    report.m_afTimeSmoothing[0] = 1.0f;
    report.m_afTimeSmoothing[1] = 3.0f;
    return report;
  }
  // The map: its grid, the reports, then generated; the lines the reports logged.
  std::vector<std::string> Generate(std::initializer_list<NetMsgGeneratorCreateMap_t> reports) {
    // The order matters: the properties make the grid, the reports come next, and only then is the
    // map declared generated.
    NetMsgMapProperties_t properties = {};
    properties.m_uId = NET_MSG_MAP_PROPERTIES;
    properties.m_iWidth = properties.m_iHeight = 512;
    Send(properties);
    Step();
    TakeLines();
    for (const NetMsgGeneratorCreateMap_t& report : reports) Send(report);
    Step();
    // The lines are taken before the generated message is sent, so the result holds what the
    // reports logged and nothing from the end of the loading.
    std::vector<std::string> lines = TakeLines();
    NetMsgMapGenerated_t generated = {};
    generated.m_uId = NET_MSG_MAP_GENERATED;
    Send(generated);
    Step();
    // Drops what the finished map sent and logged, so that Frames() afterwards returns only
    // characters made from then on.
    ToClient();
    TakeLines();
    return lines;
  }
  static ServerWorld_c* World() {
    return dynamic_cast<ServerWorld_c*>(Game()->GetWorld(Game()->GetGameClient().m_iWorld));
  }
  static std::vector<ServerCharacterGeneratorZone_c*> Zones() {
    std::vector<ServerCharacterGeneratorZone_c*> zones;
    // Walks the world's list of trigger objects and keeps the zone generators. Event generators do
    // not show up here, as they are handlers of the script events. The tests do not rely on the
    // order of the result.
    for (QLink_T<0>* link = World()->m_apClassLists[SERVER_CLASS_TRIGGER]; link; link = link->m_pNext)
      if (auto* zone = dynamic_cast<ServerCharacterGeneratorZone_c*>(SceneObjectFromClassLink(link)))
        zones.push_back(zone);
    return zones;
  }
  static rpgCharacter_c* Hero() { return static_cast<rpgCharacter_c*>(Game()->GetGameClient().m_Party[0]); }
  static EventManager_c* Manager() { return Game()->m_pScripts->GetEventManager(); }
  static int32_t CountHandlers() { return Manager()->GetCount(); }
  // Frames of the seconds each; the records of the characters made meanwhile.
  static std::vector<NetMsgCharacterCreate_t> Frames(int32_t count, double seconds = 0.5) {
    // At the default of 0.5 s a frame, 4 frames are 2 s and 10 frames are 5 s. Packets are
    // unpacked one by one, so several characters made in a single frame are all recorded.
    std::vector<NetMsgCharacterCreate_t> made;
    for (int32_t i = 0; i < count; ++i) {
      Step(seconds);
      for (const Bytes& packet : ToClient()) {
        NetMsgCharacterCreate_t record;
        if (Unpack({packet}, NET_MSG_CHARACTER_CREATE, &record)) made.push_back(record);
      }
    }
    TakeLines();
    return made;
  }
  static void Kill(rpgCharacter_c* character) {
    // The health is set to 0 before Die() is called. The generator hears of the death within that
    // call: the tests read its list and state straight afterwards, without a frame between.
    character->m_fHealth = 0.0f;
    character->Die();
  }

  uint32_t m_uSeed = 0;
};

TEST_F(ServerCharacterGeneratorTest, APartyCharacterStartsTheZoneWhichMakesItsRunOneAnIntervalLinkedToIt) {
  NetMsgGeneratorCreateMap_t report = Report({1, 2}, 200.0f, 200.0f, 10.0f);
  const std::vector<std::string> lines = Generate({report});
  EXPECT_NE(std::find(lines.begin(), lines.end(), "\tzone generator of 2 kinds"), lines.end());
  ASSERT_EQ(Zones().size(), 1u);
  ServerCharacterGeneratorZone_c* zone = Zones()[0];
  EXPECT_TRUE(zone->m_bActive) << "no start event: active at once";
  EXPECT_EQ(zone->m_iKindCount, 2);
  EXPECT_EQ(zone->m_iState, SERVER_GENERATOR_IDLE);

  // Nothing while the party is away.
  EXPECT_TRUE(Frames(4).empty());
  EXPECT_EQ(zone->m_iState, SERVER_GENERATOR_IDLE);

  // Inside the reported area, which is enough for the zone's next run to find the hero and start.
  Hero()->SetPosition(D3DXVECTOR4(200.0f, 0.0f, 205.0f, 1.0f));
  std::vector<NetMsgCharacterCreate_t> made = Frames(10);
  EXPECT_EQ(zone->m_iTotal, 3);
  ASSERT_EQ(made.size(), 3u) << "base 3 in a game of one player";
  EXPECT_EQ(zone->m_iState, SERVER_GENERATOR_DONE);
  ASSERT_EQ(zone->m_Spawned.Count(), 3);
  for (size_t i = 0; i < made.size(); ++i) {
    // The list of living characters is in the order they were made, so it can be matched with the
    // records index by index.
    rpgCharacter_c* character = zone->m_Spawned[static_cast<int>(i)];
    EXPECT_EQ(made[i].m_iCharacter, static_cast<int32_t>(character->GetNetworkId()));
    EXPECT_TRUE(made[i].m_iRecord == 1 || made[i].m_iRecord == 2);
    EXPECT_EQ(made[i].m_bSearch, 1) << "placed by the client within the radius";
    EXPECT_EQ(made[i].m_fSearchRadius, 10.0f);
    EXPECT_EQ(made[i].m_afSpawnPoint[0], 200.0f);
    EXPECT_EQ(made[i].m_afSpawnPoint[2], 200.0f);
    EXPECT_EQ(character->m_pGenerator, static_cast<ServerQueuedObject_c*>(zone));
  }
  EXPECT_TRUE(Frames(4).empty()) << "a done run without replacements makes no more";

  // A death takes the character off the living ones; with no replacements that is all.
  Kill(zone->m_Spawned[0]);
  EXPECT_EQ(zone->m_Spawned.Count(), 2);
  EXPECT_EQ(zone->m_iState, SERVER_GENERATOR_DONE);
}

TEST_F(ServerCharacterGeneratorTest, ADeadCharacterIsReplacedAtTheRespawnIntervalOnlyWithAPositiveRate) {
  NetMsgGeneratorCreateMap_t respawning = Report({1}, 200.0f, 200.0f, 10.0f);
  respawning.m_aiSettings[2] = 1;
  respawning.m_bRespawnSet = 1;
  // A rate of 60 turns into an interval of 10 s. A rate of 0 is valid as well and means no
  // replacements, even with m_bRespawnSet on.
  respawning.m_iRespawnCount = 60;  // one each 10 s
  NetMsgGeneratorCreateMap_t rateZero = Report({2}, 300.0f, 300.0f, 10.0f);
  rateZero.m_aiSettings[2] = 1;
  rateZero.m_bRespawnSet = 1;
  rateZero.m_iRespawnCount = 0;
  Generate({respawning, rateZero});
  ASSERT_EQ(Zones().size(), 2u);
  // The zones are told apart by their rate, since the class list promises no order.
  ServerCharacterGeneratorZone_c* first = Zones()[0]->m_iRespawnRate == 60 ? Zones()[0] : Zones()[1];
  ServerCharacterGeneratorZone_c* second = first == Zones()[0] ? Zones()[1] : Zones()[0];

  // The two areas, 170 to 230 and 270 to 330, do not overlap, so the hero starts one zone at a
  // time and each run of one can be counted alone.
  Hero()->SetPosition(D3DXVECTOR4(200.0f, 0.0f, 200.0f, 1.0f));
  ASSERT_EQ(Frames(4).size(), 1u);
  Hero()->SetPosition(D3DXVECTOR4(300.0f, 0.0f, 300.0f, 1.0f));
  ASSERT_EQ(Frames(4).size(), 1u);
  ASSERT_EQ(first->m_Spawned.Count(), 1);
  ASSERT_EQ(second->m_Spawned.Count(), 1);

  // The first replacement comes when the timer left from the run runs out, each later one at the
  // respawn interval; the zone of rate 0 replaces nobody.
  Hero()->SetPosition(D3DXVECTOR4(200.0f, 0.0f, 200.0f, 1.0f));
  Frames(2);
  Kill(first->m_Spawned[0]);
  Kill(second->m_Spawned[0]);
  // The death alone takes the finished zone back to making characters, with one outstanding.
  EXPECT_EQ(first->m_iState, SERVER_GENERATOR_SPAWNING);
  EXPECT_FLOAT_EQ(first->m_fInterval, 10.0f);
  EXPECT_EQ(first->m_iRemaining, 1);
  EXPECT_EQ(second->m_iState, SERVER_GENERATOR_DONE) << "rate 0: no replacements";
  std::vector<NetMsgCharacterCreate_t> replaced = Frames(2);
  ASSERT_EQ(replaced.size(), 1u);
  EXPECT_EQ(replaced[0].m_iRecord, 1);
  ASSERT_EQ(first->m_Spawned.Count(), 1);
  Kill(first->m_Spawned[0]);
  // 18 frames of 0.5 s are 9 s, short of the interval of 10; the 4 frames after them reach 11 s
  // and pass it.
  EXPECT_TRUE(Frames(18).empty()) << "9 s: not yet";
  replaced = Frames(4);
  ASSERT_EQ(replaced.size(), 1u);
  EXPECT_EQ(first->m_Spawned.Count(), 1);
  EXPECT_EQ(second->m_Spawned.Count(), 0);
}

TEST_F(ServerCharacterGeneratorTest, AZoneWithAStartEventWaitsForItAndItsStopEventSwitchesItOff) {
  NetMsgGeneratorCreateMap_t report = Report({1}, 200.0f, 200.0f, 10.0f);
  std::strcpy(report.m_szStartEvent, "wolves_wake");
  std::strcpy(report.m_szStopEvent, "wolves_sleep");
  const int32_t before = CountHandlers();
  Generate({report});
  ASSERT_EQ(Zones().size(), 1u);
  ServerCharacterGeneratorZone_c* zone = Zones()[0];
  EXPECT_FALSE(zone->m_bActive);
  // One handler for the start event and one for the stop event.
  EXPECT_EQ(CountHandlers(), before + 2);

  Hero()->SetPosition(D3DXVECTOR4(200.0f, 0.0f, 200.0f, 1.0f));
  EXPECT_TRUE(Frames(4).empty()) << "inactive: the party walking in starts nothing";
  Game()->FireEvent("wolves_wake");
  EXPECT_TRUE(zone->m_bActive);
  // Already inside, the party is found by the zone's next run and starts it.
  EXPECT_EQ(Frames(10).size(), 3u);
  Game()->FireEvent("wolves_sleep");
  EXPECT_FALSE(zone->m_bActive);
  // A name that is neither of the zone's two events is turned down.
  EXPECT_FALSE(zone->OnZoneEvent("wolves_howl"));

  // Its handlers leave the script events with it.
  zone->AddRef();
  // The reference added just before keeps the zone alive through its removal, so its handler
  // pointer can still be read; the Release() at the end gives that reference back.
  World()->RemoveServerObject(zone);
  EXPECT_EQ(CountHandlers(), before);
  EXPECT_EQ(zone->m_pStartHandler, nullptr);
  zone->Release();
}

TEST_F(ServerCharacterGeneratorTest, AnEventGeneratorStartsOnItsEventAndEndsItselfOnceItsRunIsMade) {
  NetMsgGeneratorCreateMap_t report = Report({2}, 200.0f, 200.0f, 10.0f);
  report.m_bUseZone = 0;
  report.m_aiSettings[2] = 2;
  std::strcpy(report.m_szStartEvent, "ambush");
  const int32_t before = CountHandlers();
  Generate({report});
  ASSERT_EQ(CountHandlers(), before + 1);
  // A new handler goes to the end of the list, so the count taken beforehand is its index.
  auto* generator = dynamic_cast<ServerCharacterGeneratorEvent_c*>(Manager()->GetHandler(before));
  ASSERT_NE(generator, nullptr);
  EXPECT_STREQ(generator->GetName(), "ambush");
  EXPECT_TRUE(Zones().empty());

  EXPECT_TRUE(Frames(4).empty());
  Game()->FireEvent("ambush");
  const std::vector<NetMsgCharacterCreate_t> made = Frames(6);
  ASSERT_EQ(made.size(), 2u);
  EXPECT_EQ(made[0].m_iRecord, 2);
  // The generator took itself out of the script events once its second character was made, so the
  // pointer to it is not used from here on.
  EXPECT_EQ(CountHandlers(), before) << "done, it left the script events";
  // Its characters have no generator link.
  auto* character = static_cast<rpgCharacter_c*>(Game()->FindCharacter(static_cast<uint32_t>(made[0].m_iCharacter)));
  ASSERT_NE(character, nullptr);
  EXPECT_EQ(character->m_pGenerator, nullptr);
}

TEST_F(ServerCharacterGeneratorTest, BadReportsAreRefusedWithTheirReasons) {
  struct Case_t {
    const char* m_pWhat;
    void (*m_pfnDamage)(NetMsgGeneratorCreateMap_t&);
    const char* m_pLine;
  };
  // Each case spoils one field of a report that is good otherwise, so the logged reason can only
  // come from that field. The event case just turns the zone off: Report() leaves the start event
  // empty.
  const Case_t cases[] = {
      {"a kind past the table", [](NetMsgGeneratorCreateMap_t& r) { r.m_aiRecords[0] = 3; },
       "\tgenerator kind that is no character refused"},
      {"a negative kind", [](NetMsgGeneratorCreateMap_t& r) { r.m_aiRecords[0] = -1; },
       "\tgenerator kind that is no character refused"},
      {"a radius that is no number",
       [](NetMsgGeneratorCreateMap_t& r) { r.m_fSettingAfter = std::numeric_limits<float>::quiet_NaN(); },
       "\tgenerator with a value that is not finite refused"},
      {"an infinite centre",
       [](NetMsgGeneratorCreateMap_t& r) { r.m_fGeneratorX = std::numeric_limits<float>::infinity(); },
       "\tgenerator with a value that is not finite refused"},
      {"a fade that is no number",
       [](NetMsgGeneratorCreateMap_t& r) { r.m_afTimeSmoothing[1] = std::numeric_limits<float>::quiet_NaN(); },
       "\tgenerator with a value that is not finite refused"},
      {"an event generator without its event", [](NetMsgGeneratorCreateMap_t& r) { r.m_bUseZone = 0; },
       "\tevent generator without an event refused"},
  };
  const int32_t handlers = CountHandlers();
  NetMsgMapProperties_t properties = {};
  properties.m_uId = NET_MSG_MAP_PROPERTIES;
  properties.m_iWidth = properties.m_iHeight = 512;
  Send(properties);
  Step();
  for (const Case_t& c : cases) {
    NetMsgGeneratorCreateMap_t report = Report({1}, 200.0f, 200.0f, 10.0f);
    c.m_pfnDamage(report);
    // Clears the log first, because several cases expect the same line and an earlier one would
    // satisfy the check.
    TakeLines();
    Send(report);
    Step();
    EXPECT_TRUE(Logged(c.m_pLine)) << c.m_pWhat;
  }
  // A refused report leaves nothing behind, neither a zone in the world nor a handler in the
  // script events.
  EXPECT_TRUE(Zones().empty());
  EXPECT_EQ(CountHandlers(), handlers);
  // A kind list of none is taken: the generator makes nobody.
  Send(Report({}, 200.0f, 200.0f, 10.0f));
  Step();
  ASSERT_EQ(Zones().size(), 1u);
  NetMsgMapGenerated_t generated = {};
  generated.m_uId = NET_MSG_MAP_GENERATED;
  Send(generated);
  Step();
  ToClient();
  Hero()->SetPosition(D3DXVECTOR4(200.0f, 0.0f, 200.0f, 1.0f));
  EXPECT_TRUE(Frames(10).empty());
  // With no kinds the run still goes through to its end instead of staying in the spawning state.
  EXPECT_EQ(Zones()[0]->m_iState, SERVER_GENERATOR_DONE);
}

TEST_F(ServerCharacterGeneratorTest, ACrierAlertsTheLivingCharactersOfItsGeneratorAndNoneOtherwise) {
  Generate({Report({1}, 200.0f, 200.0f, 10.0f)});
  ServerCharacterGeneratorZone_c* zone = Zones()[0];
  Hero()->SetPosition(D3DXVECTOR4(200.0f, 0.0f, 200.0f, 1.0f));
  ASSERT_EQ(Frames(10).size(), 3u);
  rpgCharacter_c* crier = zone->m_Spawned[0];
  // The last of the three is chosen to die, so the two living ones keep the indexes 0 and 1 that
  // the checks below use.
  rpgCharacter_c* dead = zone->m_Spawned[2];
  // The table gives them no health: they live with some.
  for (rpgCharacter_c* character : zone->m_Spawned) character->m_fHealth = 10.0f;
  // Has to come after the loop that hands out health, which would otherwise give the dead one 10
  // again.
  Kill(dead);
  // Drops the packets sent so far, so that the alerts counted below come from the request alone.
  ToClient();
  const auto alerts = [](const std::vector<Bytes>& packets) {
    std::vector<NetMsgAlertGenerator_t> found;
    for (const Bytes& packet : packets) {
      NetMsgAlertGenerator_t alert;
      if (Unpack({packet}, NET_MSG_ALERT_GENERATOR, &alert)) found.push_back(alert);
    }
    return found;
  };
  const auto id = [](rpgCharacter_c* character) { return static_cast<int32_t>(character->GetNetworkId()); };

  // The client asks for the alert of one it runs, against the hero (straight into the handler:
  // a frame would take the health the table does not give).
  NetMsgObjectPair_t request = {NET_MSG_ALERT_GENERATOR_REQUEST, id(crier), id(Hero())};
  GameNetGetServerMessage(NET_MSG_ALERT_GENERATOR_REQUEST)->Execute(&request, 0, Game());
  std::vector<NetMsgAlertGenerator_t> heard = alerts(ToClient());
  ASSERT_EQ(heard.size(), 2u) << "the two living ones";
  // The crier is alerted too: it is the first in the generator's list and gets a message naming it
  // both as initiator and as character.
  EXPECT_EQ(heard[0].m_iInitiator, id(crier));
  EXPECT_EQ(heard[0].m_iCharacter, id(zone->m_Spawned[0]));
  EXPECT_EQ(heard[1].m_iCharacter, id(zone->m_Spawned[1]));
  EXPECT_EQ(heard[1].m_iThird, id(Hero()));

  // A script's alert without a target.
  crier->m_pGenerator->Alert(crier, nullptr);
  heard = alerts(ToClient());
  ASSERT_EQ(heard.size(), 2u);
  // No target is sent as -1, so the client can tell it from a character's id.
  EXPECT_EQ(heard[0].m_iThird, -1);

  // A character of no generator alerts nobody.
  NetMsgObjectPair_t plain = {NET_MSG_ALERT_GENERATOR_REQUEST, id(Hero()), -1};
  GameNetGetServerMessage(NET_MSG_ALERT_GENERATOR_REQUEST)->Execute(&plain, 0, Game());
  EXPECT_TRUE(alerts(ToClient()).empty());
}
}  // namespace
