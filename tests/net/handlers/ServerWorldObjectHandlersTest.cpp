// ServerWorldObjectHandlersTest.cpp -- the game server's world object handlers: each creation
// report from senders and worlds in every state (the object or the refusal line), the zones' and
// spawn places' transforms with scales that are no scale, hits, lever clicks and mover states
// from playing, paused and other clients, and full or taken table slots.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "net/GameNetWorldObjectMessages.h"
#include "objects/ServerMapObjects.h"
#include "objects/ServerTrigger.h"
#include "rpg/rpgContainer.h"
#include "objects/ServerWorld.h"
#include "tests/net/GameServerTestSupport.h"

namespace {
// A filed object that the test owns.
class Placeholder_c : public GameServerWorldObject_i {
 public:
  // World 0 is the one world the fixture's World() looks at, so a placeholder counts as belonging
  // to it.
  int32_t GetWorld() override { return 0; }
  // Left empty because the single static instance is filed under many ids at once; a release that
  // deleted it would free an object that never came from the heap, and do so repeatedly.
  void Release() override {}
};
// One shared instance is enough: the tables file pointers, and the full-table test only compares
// the pointer found under an id with this address.
Placeholder_c g_Placeholder;

// Writes into a record's array member in place. The reference to an array of three makes the
// compiler reject a member of any other length.
void Vec(float (&v)[3], float x, float y, float z) {
  v[0] = x;
  v[1] = y;
  v[2] = z;
}

// N is deduced from the table passed in, so tables of different sizes share this one count.
template <int N>
int32_t Filed(GameServerIdTable_T<N, GameServerWorldObject_i>& table) {
  int32_t count = 0;
  // Next() takes no argument, so the table itself holds the position of the walk; a second walk of
  // the same table inside this loop would disturb the count.
  for (auto* entry = table.m_Table.First(); entry; entry = table.m_Table.Next()) ++count;
  return count;
}

class ServerWorldObjectHandlersTest : public GameServerTest {
 protected:
  void SetUp() override {
    // The game's own worlds, which keep the place tags.
    ServerWorldInstallFactory();
    // Runs after the factory is installed, so that the worlds made by StartGame are ServerWorld_c
    // objects; PlaceTagPoints depends on that class for its cast.
    GameServerTest::SetUp();
    ASSERT_TRUE(StartGame());
    // Drops the messages and log lines of the start itself, so a test begins with both empty.
    ToClient();
    TakeLines();
  }
  void TearDown() override {
    GameServerTest::TearDown();
    // The factory is global, so it is taken out again for the tests that follow. It goes last,
    // once the base teardown has finished with the game.
    GameServerSetWorldFactory(nullptr);
  }
  GameServerWorld_c* World() { return Game()->GetWorld(0); }
  // The points the world's place-tag table holds.
  int32_t PlaceTagPoints() {
    auto* world = dynamic_cast<ServerWorld_c*>(World());
    // -1 can't be mistaken for an empty table, which gives 0.
    if (!world) return -1;
    int32_t points = 0;
    // Adds up the points under each tag and not the tags, so a second point under a name already
    // in the table still raises the figure.
    for (auto* entry = world->m_PlaceTags.m_Slots.First(); entry;
         entry = world->m_PlaceTags.m_Slots.Next(entry))
      points += entry->m_pValue->m_Points.Count();
    return points;
  }
  // What the reports built, one figure per kind: world objects, place tags, containers, levers,
  // movers.
  std::vector<int32_t> Built() {
    // The order is fixed: Message_t::kind in the creation test indexes this vector. Trigger zones,
    // trap zones and spawn places share figure 0, since all three are plain world objects.
    return {World()->GetObjectCount(), PlaceTagPoints(), Filed(Game()->m_Containers), Filed(Game()->m_Levers),
            Filed(Game()->m_Movers)};
  }
  // A record as a packet from the client (slot 0), or straight into its handler (another slot).
  template <typename R>
  static void Run(const R& record, int32_t slot) {
    // The test's client occupies slot 0, so its records can take the whole way through the link
    // and be handled in the step. Another slot has no client here to send for it, hence the direct
    // call below.
    if (slot == 0) {
      Send(record);
      Step(0.0);
      return;
    }
    // Execute takes a pointer it may write through, so the handler gets a copy and the caller's
    // record stays as it was.
    R copy = record;
    // The handler is looked up by the id inside the record, so m_uId must be filled in before Run
    // is called.
    GameNetGetServerMessage(static_cast<int32_t>(record.m_uId))->Execute(&copy, slot, Game());
  }
  // A plain report of the message from the slot.
  static void Report(int32_t id, int32_t slot) {
    // Each record starts zeroed and gets its id plus a few fields, enough for a valid sender to
    // have it built; the position, box and angle stay zero.
    switch (id) {
      case NET_MSG_TRIGGER_ZONE_CREATE: {
        NetMsgTriggerZoneCreate_t r = {};
        r.m_uId = NET_MSG_TRIGGER_ZONE_CREATE;
        std::strcpy(r.m_EnterEvent.m_szName, "in");
        r.m_fScale = 1.0f;
        return Run(r, slot);
      }
      case NET_MSG_TRAP_ZONE_CREATE: {
        NetMsgTrapZoneCreate_t r = {};
        r.m_uId = NET_MSG_TRAP_ZONE_CREATE;
        std::strcpy(r.m_szName, "spikes");
        return Run(r, slot);
      }
      case NET_MSG_SPAWNPLACE_CREATE: {
        NetMsgSpawnPlaceCreate_t r = {};
        r.m_uId = NET_MSG_SPAWNPLACE_CREATE;
        r.m_iFlags = kSpawnPlaceFlagPlaced;
        return Run(r, slot);
      }
      case NET_MSG_PLACE_TAG_CREATE: {
        NetMsgPlaceTagCreate_t r = {};
        r.m_uId = NET_MSG_PLACE_TAG_CREATE;
        std::strcpy(r.m_szName, "well");
        return Run(r, slot);
      }
      case NET_MSG_CONTAINER_CREATE: {
        NetMsgContainerCreate_t r = {};
        r.m_uId = NET_MSG_CONTAINER_CREATE;
        // 77 is the client's own number. The server files the object under its table's next id, so
        // repeated reports with 77 don't collide.
        r.m_iContainer = 77;
        std::strcpy(r.m_szName, "barrel");
        return Run(r, slot);
      }
      case NET_MSG_LEVER_CREATE: {
        NetMsgLeverCreate_t r = {};
        r.m_uId = NET_MSG_LEVER_CREATE;
        r.m_iLever = 77;
        std::strcpy(r.m_Event.m_szName, "gate");
        return Run(r, slot);
      }
      // Mover creation is the default branch, so an id without a case of its own would be sent as
      // a mover report. A new message needs its case above.
      default: {
        NetMsgMoverCreate_t r = {};
        r.m_uId = NET_MSG_MOVER_CREATE;
        r.m_iMover = 77;
        return Run(r, slot);
      }
    }
  }
};

// Crosses seven messages with six senders. Only the first sender may build, so of the 42 reports 7
// raise a figure, and the other 35 must leave every figure alone and log the matching line.
TEST_F(ServerWorldObjectHandlersTest, ACreationReportBuildsOnlyForTheGeneratingCreatorOfAGeneratingWorld) {
  struct Message_t {
    int32_t id;
    int kind;  // the figure of Built() it raises
    const char* noCreator;
    const char* notGenerating;
  };
  // The refusal texts are not uniform: the place tag has its own line for a missing creator, and
  // containers, levers and movers word the world state differently from the zones.
  const Message_t messages[] = {
      {NET_MSG_TRIGGER_ZONE_CREATE, 0, "error! client isn't map creator!", "server isn't generating map"},
      {NET_MSG_SPAWNPLACE_CREATE, 0, "error! client isn't map creator!", "server isn't generating map"},
      {NET_MSG_TRAP_ZONE_CREATE, 0, "error! client isn't map creator!", "server isn't generating map"},
      {NET_MSG_PLACE_TAG_CREATE, 1, "error! client isn't assigned a world!", "server isn't generating map"},
      {NET_MSG_CONTAINER_CREATE, 2, "error! client isn't map creator!", "server world isn't generating"},
      {NET_MSG_LEVER_CREATE, 3, "error! client isn't map creator!", "server world isn't generating"},
      {NET_MSG_MOVER_CREATE, 4, "error! client isn't map creator!", "server world isn't generating"},
  };
  struct Sender_t {
    const char* what;
    int32_t slot;
    int32_t flags;
    int32_t creator;
    int32_t worldState;
    int line;  // 0 built, 1 not generating, 2 no creator, 3 world state
  };
  // A stopped world and a running one are refused with different lines: the running world gets the
  // creator line although m_iCreator is still 0. For slot 1 the flags below are set on the test's
  // own client, not on slot 1, so it is refused as not generating.
  const Sender_t senders[] = {
      {"the generating creator", 0, GAME_CLIENT_GENERATING, 0, SERVER_WORLD_GENERATING, 0},
      {"a playing client", 0, GAME_CLIENT_PLAYING, 0, SERVER_WORLD_GENERATING, 1},
      {"slot 1", 1, GAME_CLIENT_GENERATING, 0, SERVER_WORLD_GENERATING, 1},
      {"not the creator", 0, GAME_CLIENT_GENERATING, -1, SERVER_WORLD_GENERATING, 2},
      {"a stopped world", 0, GAME_CLIENT_GENERATING, 0, SERVER_WORLD_STOPPED, 3},
      {"a running world", 0, GAME_CLIENT_GENERATING, 0, SERVER_WORLD_RUNNING, 2},
  };
  for (const Message_t& m : messages) {
    for (const Sender_t& s : senders) {
      SCOPED_TRACE(std::string(GameNetMessageName(m.id).Get()) + " from " + s.what);
      Game()->GetGameClient().m_iFlags = s.flags;
      World()->m_iCreator = s.creator;
      World()->m_iState = s.worldState;
      // Taken anew for each report, because objects built by earlier rounds stay in the world.
      // Only the difference made by this report counts: a container from the valid sender takes
      // figure 2 from n to n + 1 and moves no other.
      std::vector<int32_t> expected = Built();
      if (s.line == 0) ++expected[m.kind];
      // Empties the log so that the line looked for below can only come from this report and not
      // from an earlier sender.
      TakeLines();
      Report(m.id, s.slot);
      EXPECT_EQ(Built(), expected);
      // Indexed by Sender_t::line; the null entry stands for the built case, which the check below
      // skips.
      const char* const lines[] = {nullptr, "error! client was not generating map!", m.noCreator,
                                   m.notGenerating};
      if (s.line) {
        EXPECT_TRUE(Logged(std::string("\t") + lines[s.line]));
      }
    }
  }
}

TEST_F(ServerWorldObjectHandlersTest, ContainersLeversAndMoversTakeTheServersIdsAndKeepTheirTexts) {
  NetMsgContainerCreate_t container = {};
  container.m_uId = NET_MSG_CONTAINER_CREATE;
  Vec(container.m_afBoxMin, -1, 0, -1);
  Vec(container.m_afBoxMax, 1, 2, 1);
  container.m_iContainer = 900;
  // Both texts are sent 255 characters long to reach the limits of what the container keeps. The
  // record was zeroed, so the byte after them ends the text.
  std::memset(container.m_szName, 'n', 255);
  std::memset(container.m_szContents, 'c', 255);
  // Remembered to show later that building objects leaves the world's first ids untouched; only
  // the tables' own counters move.
  const int32_t firstIds[3] = {World()->m_iNextContainerId, World()->m_iNextLeverId, World()->m_iNextMoverId};
  // Moves the counter away from its start, so that finding the container under 30 proves the id
  // came from here and not from the 900 in the report.
  Game()->m_Containers.m_uNextId = 30;
  Send(container);
  NetMsgLeverCreate_t lever = {};
  lever.m_uId = NET_MSG_LEVER_CREATE;
  lever.m_iLever = 900;
  std::strcpy(lever.m_Event.m_szName, "gate_open");
  lever.m_Event.m_iArgument = 4;
  Send(lever);
  // The same record again, with the same client number 900. It must become a second lever, so the
  // table ends with ids 0 and 1.
  Send(lever);
  NetMsgMoverCreate_t mover = {NET_MSG_MOVER_CREATE, {0, 0, 0}, {1, 1, 1}, 900};
  Send(mover);
  Step(0.0);
  auto* filed = Game()->m_Containers.m_Table.Lookup(30);
  ASSERT_NE(filed, nullptr);
  auto* made = static_cast<rpgContainer_c*>(filed->m_Value);
  EXPECT_EQ(made->m_uId, 30u);
  EXPECT_EQ(made->m_iWorld, 0);
  // The two texts have different limits: 255 characters arrive for each, one is cut to 63 and the
  // other is kept whole.
  EXPECT_EQ(std::strlen(made->m_GenerateList.Get()), 63u);
  EXPECT_EQ(std::strlen(made->m_EventName.Get()), 255u);
  EXPECT_TRUE(made->m_bAlive);
  EXPECT_EQ(made->m_Box.max.y, 2.0f);
  EXPECT_EQ(World()->m_iNextContainerId, firstIds[0]) << "the world keeps the first ids its map numbers from";
  EXPECT_EQ(Game()->m_Containers.m_Table.Lookup(900), nullptr);
  for (uint32_t id : {0u, 1u}) {
    auto* entry = Game()->m_Levers.m_Table.Lookup(id);
    ASSERT_NE(entry, nullptr);
    auto* madeLever = static_cast<rpgLever_c*>(entry->m_Value);
    EXPECT_STREQ(madeLever->m_Event.m_szName, "gate_open");
    EXPECT_EQ(madeLever->m_Event.m_iArgument, 4);
  }
  EXPECT_EQ(World()->m_iNextLeverId, firstIds[1]);
  EXPECT_NE(Game()->m_Movers.m_Table.Lookup(0), nullptr);
  EXPECT_EQ(World()->m_iNextMoverId, firstIds[2]);
}

TEST_F(ServerWorldObjectHandlersTest, ZonesAndSpawnPlacesAreScaledTurnedAndPlaced) {
  // Where the transform takes the point (1, 0, 0): a quarter turn about y takes x to -z.
  auto moved = [](const D3DXMATRIX& m) {
    // Row-vector convention: (1, 0, 0) picks out the first row, and the translation in the fourth
    // row is added to it.
    return std::vector<float>{m._11 + m._41, m._12 + m._42, m._13 + m._43};
  };
  auto near = [](const std::vector<float>& a, const std::vector<float>& b) {
    for (size_t i = 0; i < a.size(); ++i)
      if (std::fabs(a[i] - b[i]) > 1e-4f) return false;
    return true;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case_t {
    float scale;
    float taken;
  };
  // A scale that is zero, negative, not a number or infinite is replaced by 1; only finite
  // positive ones are taken as sent.
  for (const Case_t c : {Case_t{2.0f, 2.0f}, Case_t{1.0f, 1.0f}, Case_t{0.0f, 1.0f}, Case_t{-3.0f, 1.0f},
                         Case_t{nan, 1.0f}, Case_t{inf, 1.0f}}) {
    SCOPED_TRACE(c.scale);
    NetMsgTriggerZoneCreate_t zone = {};
    zone.m_uId = NET_MSG_TRIGGER_ZONE_CREATE;
    Vec(zone.m_afPosition, 10, 1, 5);
    zone.m_fAngle = 90.0f;
    zone.m_fScale = c.scale;
    Send(zone);
    Step(0.0);
    // A new object goes to the end of the world's list, so the last index is the zone just
    // reported.
    auto* made = static_cast<ServerEventTrigger_c*>(World()->GetObject(World()->GetObjectCount() - 1));
    const D3DXMATRIX& t = made->GetTransform();
    // Turning does not change a row's length, so the length of the first row is the scale alone.
    EXPECT_NEAR(std::sqrt(t._11 * t._11 + t._12 * t._12 + t._13 * t._13), c.taken, 1e-5f) << "the scale taken";
    // With scale 2, the point (1, 0, 0) turns and grows to (0, 0, -2), and adding the position
    // (10, 1, 5) gives (10, 1, 3).
    EXPECT_TRUE(near(moved(made->GetTransform()), {10.0f, 1.0f, 5.0f - c.taken}));
    D3DXMATRIX inverse;
    // D3DXMatrixInverse returns null for a matrix that can't be inverted, which a scale of 0 taken
    // as sent would produce.
    EXPECT_NE(D3DXMatrixInverse(&inverse, nullptr, &made->GetTransform()), nullptr);
  }
  NetMsgSpawnPlaceCreate_t place = {};
  place.m_uId = NET_MSG_SPAWNPLACE_CREATE;
  place.m_iNumber = 3;
  Vec(place.m_afPosition, -4, 0, 2);
  place.m_fAngle = -90.0f;
  place.m_iFlags = kSpawnPlaceFlagPlaced | kSpawnPlaceFlagAttached;
  std::strcpy(place.m_szAttached, "campfire");
  Send(place);
  Step(0.0);
  auto* spawn = static_cast<ServerSpawnplace_c*>(World()->GetObject(World()->GetObjectCount() - 1));
  // The turn of -90 degrees takes x to +z, so (1, 0, 0) becomes (0, 0, 1), and with the position
  // (-4, 0, 2) it lands on (-4, 0, 3).
  EXPECT_TRUE(near(moved(spawn->GetTransform()), {-4.0f, 0.0f, 3.0f}));
  EXPECT_EQ(spawn->m_iNumber, 3);
  EXPECT_STREQ(spawn->m_szAttached.Get(), "campfire");
}

TEST_F(ServerWorldObjectHandlersTest, HitsAndClicksComeFromAPlayingClientAndMoverStatesFromOneInGame) {
  float none[3] = {};
  auto* container = new rpgContainer_c(5, none, none, "barrel", "");
  auto* lever = new rpgLever_c(6, none, none, GameNetEvent_t{});
  auto* mover = new rpgMover_c(7, none, none);
  // Filed straight into the tables without creation reports, so the test picks the ids 5, 6 and 7
  // and keeps pointers to look at.
  Game()->m_Containers.m_Table.Insert(5, container);
  Game()->m_Levers.m_Table.Insert(6, lever);
  Game()->m_Movers.m_Table.Insert(7, mover);
  struct Case_t {
    const char* what;
    int32_t slot;
    int32_t flags;
    bool hit;    // hits and clicks taken
    bool moved;  // the mover's state taken
  };
  const Case_t cases[] = {
      {"playing", 0, GAME_CLIENT_PLAYING, true, true},
      {"paused", 0, GAME_CLIENT_PAUSED, false, true},
      {"generating", 0, GAME_CLIENT_GENERATING, false, false},
      {"slot 1", 1, GAME_CLIENT_PLAYING, false, false},
  };
  int32_t state = 0;
  for (const Case_t& c : cases) {
    SCOPED_TRACE(c.what);
    Game()->GetGameClient().m_iFlags = c.flags;
    // Revived each round, since the hit in the playing case leaves it dead and a refused hit must
    // be seen to leave it alive.
    container->m_bAlive = 1;
    const int32_t clicks = lever->m_iClicks;
    const int32_t before = mover->m_iState;
    // A new value each round, so a stored state can be told from an ignored one. Rounds 1 and 2
    // are stored, 3 and 4 refused, which leaves the mover at 2 for the checks after the loop.
    ++state;
    TakeLines();
    Run(NetMsgContainerHit_t{NET_MSG_CONTAINER_HIT, 5, 3}, c.slot);
    Run(NetMsgLeverClick_t{NET_MSG_LEVER_CLICK, 6, 3}, c.slot);
    Run(NetMsgMoverState_t{NET_MSG_MOVER_STATE, 7, state}, c.slot);
    EXPECT_EQ(container->m_bAlive, c.hit ? 0 : 1);
    EXPECT_EQ(lever->m_iClicks, clicks + (c.hit ? 1 : 0));
    EXPECT_EQ(mover->m_iState, c.moved ? state : before);
    const std::vector<std::string> lines = TakeLines();
    // Each refused message logs its own line: none while playing, two while paused (hit and
    // click), and three for the generating client and for slot 1.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "\terror! client was not playing game!"),
              (c.hit ? 0 : 2) + (c.moved ? 0 : 1));
  }
  EXPECT_EQ(lever->m_iLastClicker, 3);
  // Unknown ids do nothing; a state outside the states a mover may have is not stored.
  Game()->GetGameClient().m_iFlags = GAME_CLIENT_PLAYING;
  container->m_bAlive = 1;
  Run(NetMsgContainerHit_t{NET_MSG_CONTAINER_HIT, 99, 3}, 0);
  EXPECT_TRUE(Logged("\tunknown container id=99"));
  Run(NetMsgLeverClick_t{NET_MSG_LEVER_CLICK, -1, 3}, 0);
  EXPECT_TRUE(Logged("\tunknown lever id=-1"));
  EXPECT_TRUE(container->m_bAlive);
  // Still the one click from the playing case; the unknown id reached no lever.
  EXPECT_EQ(lever->m_iClicks, 1);
  // One below the range, the first value past its end, and one far beyond it. Each is refused with
  // a line that names the value, and the mover stays at 2.
  for (const int32_t bad : {-1, kMoverMaxStates, 1 << 30}) {
    Run(NetMsgMoverState_t{NET_MSG_MOVER_STATE, 7, bad}, 0);
    EXPECT_EQ(mover->m_iState, 2);
    EXPECT_TRUE(Logged("\tmover id=7 has no state " + std::to_string(bad)));
  }
  // The highest valid state is accepted, which pins the upper bound as exclusive.
  Run(NetMsgMoverState_t{NET_MSG_MOVER_STATE, 7, kMoverMaxStates - 1}, 0);
  EXPECT_EQ(mover->m_iState, kMoverMaxStates - 1);
}

TEST_F(ServerWorldObjectHandlersTest,
       AClickedLeverFiresItsEventInItsNamespaceAndOneWithoutAnEventFiresNothing) {
  float none[3] = {};
  GameNetEvent_t event = {};
  std::strcpy(event.m_szName, "gate_open");
  event.m_iArgument = 4;
  auto* lever = new rpgLever_c(6, none, none, event);
  // The event is fired in the lever's own world, which is where the "world 0" in the expected text
  // comes from.
  lever->m_iWorld = 0;
  auto* silent = new rpgLever_c(8, none, none, GameNetEvent_t{"", -1});
  silent->m_iWorld = 0;
  Game()->m_Levers.m_Table.Insert(6, lever);
  Game()->m_Levers.m_Table.Insert(8, silent);
  Game()->GetGameClient().m_iFlags = GAME_CLIENT_PLAYING;
  Events().clear();
  // Character 3 belongs to no one of the slot: the event still fires, without a character.
  Run(NetMsgLeverClick_t{NET_MSG_LEVER_CLICK, 6, 3}, 0);
  Run(NetMsgLeverClick_t{NET_MSG_LEVER_CLICK, 8, 3}, 0);
  // One entry for two clicks: the name, the argument 4 and the world. The silent lever adds
  // nothing here, yet its click is still counted below.
  EXPECT_EQ(Events(), std::vector<std::string>{"gate_open@4 world 0"});
  EXPECT_EQ(lever->m_iClicks, 1);
  EXPECT_EQ(silent->m_iClicks, 1);
}

TEST_F(ServerWorldObjectHandlersTest, AFullTableOrATakenIdBuildsNothingAndKeepsItsSlots) {
  GameServer_c* game = Game();
  struct Case_t {
    int32_t id;
    const char* kind;
    // Points at the table's own counter, so a case can choose the id that the next report will be
    // given.
    uint32_t* next;
    std::function<int32_t()> fill;  // placeholders until the table is full; how many
    std::function<GameServerWorldObject_i*(uint32_t)> find;
  };
  auto fill = [](auto& table) {
    int32_t filed = 0;
    // Files consecutive ids from 0 and stops at the first one the table refuses, so the
    // placeholders lie under 0 up to filed - 1.
    for (uint32_t id = 0; table.m_Table.Insert(id, &g_Placeholder) == HASH_INSERTED; ++id) ++filed;
    return filed;
  };
  auto find = [](auto& table, uint32_t id) -> GameServerWorldObject_i* {
    auto* entry = table.m_Table.Lookup(id);
    return entry ? entry->m_Value : nullptr;
  };
  // The lambdas hold references to fill, find and game, so the cases must not outlive this
  // function.
  const Case_t cases[] = {
      {NET_MSG_CONTAINER_CREATE, "container", &game->m_Containers.m_uNextId,
       [&] { return fill(game->m_Containers); }, [&](uint32_t id) { return find(game->m_Containers, id); }},
      {NET_MSG_LEVER_CREATE, "lever", &game->m_Levers.m_uNextId, [&] { return fill(game->m_Levers); },
       [&](uint32_t id) { return find(game->m_Levers, id); }},
      {NET_MSG_MOVER_CREATE, "mover", &game->m_Movers.m_uNextId, [&] { return fill(game->m_Movers); },
       [&](uint32_t id) { return find(game->m_Movers, id); }},
  };
  for (const Case_t& c : cases) {
    SCOPED_TRACE(c.kind);
    const int32_t filed = c.fill();
    ASSERT_GT(filed, 0);
    // Counted after the filling, so the placeholders are already in the figures and any change
    // would come from the two reports.
    const std::vector<int32_t> before = Built();
    // A taken id: the placeholder stays under it.
    *c.next = 3;
    Report(c.id, 0);
    // The address is compared, so a replaced entry would show even though the number of entries
    // stayed the same.
    EXPECT_EQ(c.find(3), &g_Placeholder);
    EXPECT_TRUE(Logged(std::string("\t") + c.kind + " table is full, " + c.kind + " id=3 refused"));
    // A new id with no free slot on its path.
    *c.next = 50000;
    Report(c.id, 0);
    EXPECT_EQ(c.find(50000), nullptr);
    EXPECT_TRUE(Logged(std::string("\t") + c.kind + " table is full, " + c.kind + " id=50000 refused"));
    // The counter moves on although nothing was built: a refused id is used up, and the next
    // report would try 50001.
    EXPECT_EQ(*c.next, 50001u);
    EXPECT_EQ(Built(), before);
  }
}
}  // namespace
