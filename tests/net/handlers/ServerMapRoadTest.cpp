// ServerMapRoadTest.cpp -- one client through the single-play lobby into a game: the welcome, the
// game start with its note, the map and its seeds, the generated map both ways, the start of the
// game and its pause; the game server's handlers of maps, travel (with the scripts' map values),
// the clock and rest, each refusal one log line that changes nothing.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/ConsoleCommand.h"
#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "core/LuaMetaTable.h"
#include "core/LuaStateMachine.h"
#include "core/ScriptSystem.h"
#include "core/TriggerSet.h"
#include "core/NamedRandomGenerators.h"
#include "characters/PortalTable.h"
#include "net/GameServerChat.h"
#include "net/WarFog.h"
#include "rpg/rpgCharacter.h"
#include "rpg/rpgCharacterTable.h"
#include "tests/TestSupport.h"
#include "tests/net/GameServerTestSupport.h"

namespace {
using ServerMapRoadTest = GameServerTest;

// The game server has a handler for each message a client may send it, and no other id.
TEST_F(ServerMapRoadTest, TheGameServerHandlesTheClientsMessagesOfItsTableAndNoOthers) {
  const std::vector<int32_t> taken = {
      187, 188, 189, 3,   23,  24,  5,   111, 114, 196, 61,  63,  62,  69,  65,  68,  70,
      71,  72,  73,  75,  83,  81,  84,  85,  16,  15,  19,  26,  27,  42,  28,  38,  59,
      60,  89,  90,  87,  88,  44,  45,  47,  48,  49,  94,  95,  177, 100, 102, 105, 106,
      107, 108, 109, 110, 115, 116, 117, 118, 125, 126, 127, 128, 129, 130, 131, 136, 138,
      137, 139, 144, 149, 151, 22,  30,  172, 174, 176, 35,  182, 183, 191, 192, 158, 160,
  };
  ASSERT_EQ(taken.size(), 85u);
  for (int32_t id = 0; id < kGameNetMessageIds; ++id) {
    const bool listed = std::find(taken.begin(), taken.end(), id) != taken.end();
    EXPECT_EQ(GameNetGetServerMessage(id) != nullptr, listed) << id;
  }
}

// The game server answers its client's chat list requests as the lobby does: the channels, then
// the members of a channel, each list ended by an empty name.
TEST_F(ServerMapRoadTest, TheGameServerAnswersTheChatListRequests) {
  g_pGameServerChat = new GameServerChat_c;
  ASSERT_TRUE(StartGame());
  ToClient();
  // The game's own channel is no lobby channel; one of the lobby is.
  JoinChannel(3, "tavern", -1);
  auto names = [](const std::vector<Bytes>& packets, int id) {
    std::vector<std::string> texts;
    for (const Bytes& packet : packets) {
      NetMsgText_t text;
      if (Unpack(std::vector<Bytes>{packet}, id, &text)) texts.push_back(text.m_szText);
    }
    return texts;
  };
  Send(NetMsgEmpty_t{NET_MSG_CHATS_REQUEST});
  Step();
  const std::vector<std::string> channels = names(ToClient(), NET_MSG_CHATS_DATA);
  Send(NetMsgText_t{NET_MSG_CHAT_CLIENT_REQUEST, "singleplayerserver"});
  Step();
  const std::vector<std::string> members = names(ToClient(), NET_MSG_CHAT_CLIENT_DATA);
  delete g_pGameServerChat;
  g_pGameServerChat = nullptr;
  EXPECT_EQ(channels, (std::vector<std::string>{"tavern", ""}));
  EXPECT_EQ(members, (std::vector<std::string>{"hero", ""}));
}

TEST_F(ServerMapRoadTest, ALoginStartsAGameWhoseMapTheClientGeneratesAndPlays) {
  FromClient(Login("hero"));
  Step();
  const Bytes welcome = {0, 1, 7, 'W', 'e', 'l', 'c', 'o', 'm', 'e'};
  EXPECT_EQ(ToClient(), std::vector<Bytes>{welcome});
  EXPECT_EQ(m_pLobby->GetClientRecord().m_iState, SERVER_CLIENT_LOGGED_IN);

  const uint32_t seedBefore = g_ServerMapsSeeds.GetSeed();
  NetMsgText_t start = {NET_MSG_GAME_START, "loc01"};
  Send(start);
  Step();
  ASSERT_NE(Game(), nullptr);
  // The lobby no longer holds the client; the game server does.
  EXPECT_EQ(m_pLobby->GetClientRecord().m_iState, SERVER_CLIENT_FREE);
  EXPECT_EQ(Game()->GetClientRecord().m_iState, SERVER_CLIENT_LOGGED_IN);
  std::vector<Bytes> packets = ToClient();
  EXPECT_EQ(MessageIds(packets), (std::vector<int>{NET_MSG_MAP, 0}));
  NetMsgMap_t map;
  ASSERT_TRUE(Unpack(packets, NET_MSG_MAP, &map));
  EXPECT_STREQ(map.m_szMapName, "loc01");
  EXPECT_EQ(map.m_bStaticOnly, 0);  // the client creates the world
  // The construction stepped the seeds once and the world took that seed; the world stepped again.
  EXPECT_EQ(map.m_uSeed, seedBefore * 1664525u + 1013904223u);
  EXPECT_EQ(Game()->m_uSeed, g_ServerMapsSeeds.GetSeed());
  EXPECT_EQ(map.m_Seeds.m_iCharacter, 1);  // the player character took id 0
  NetMsgNotify_t note;
  ASSERT_TRUE(Unpack(packets, 0, &note));
  EXPECT_EQ(note.m_uNote, 18u);
  EXPECT_EQ(Game()->GetGameClient().m_iFlags, GAME_CLIENT_GENERATING);
  EXPECT_EQ(Game()->GetGameClient().m_Party.Count(), 1);
  EXPECT_EQ(Game()->GetGameClient().m_OwnedIds.Count(), 1);

  GenerateMap();
  packets = ToClient();
  EXPECT_EQ(MessageIds(packets), (std::vector<int>{NET_MSG_START_GAME, NET_MSG_MAP_GENERATED}));
  EXPECT_EQ(Game()->GetGameClient().m_iFlags, GAME_CLIENT_PLAYING);
  EXPECT_EQ(Game()->GetWorld(0)->m_iState, SERVER_WORLD_RUNNING);
  EXPECT_EQ(Game()->GetWorld(0)->m_iTilesX, 32);
  EXPECT_EQ(Game()->m_iGameState, GAME_RUNNING);
  EXPECT_NE(std::find(Events().begin(), Events().end(), "game_start"), Events().end());

  NetMsgFlag_t pause = {NET_MSG_GAME_PAUSE, 1};
  Send(pause);
  Step();
  EXPECT_EQ(Game()->GetGameClient().m_iFlags, GAME_CLIENT_PAUSED);
  pause.m_bFlag = 0;
  Send(pause);
  Step();
  EXPECT_EQ(Game()->GetGameClient().m_iFlags, GAME_CLIENT_PLAYING);
}

TEST_F(ServerMapRoadTest, EachRefusalIsOneLogLineAndChangesNothing) {
  ASSERT_TRUE(StartGame());
  GenerateMap();
  ToClient();
  struct Case_t {
    Bytes m_Packet;
    const char* m_pLine;
  };
  NetMsgMapProperties_t properties = {NET_MSG_MAP_PROPERTIES, 512, 512};
  NetMsgMapGenerated_t generated = {NET_MSG_MAP_GENERATED};
  NetMsgNavigateMapRequest_t travel = {NET_MSG_NAVIGATE_MAP_REQUEST, -1};
  NetMsgFlag_t unpause = {NET_MSG_GAME_PAUSE, 0};
  NetMsgRest_t rest = {NET_MSG_REST, 0};
  NetMsgRest_t restBack = {NET_MSG_REST, -4};
  NetMsgTimeShift_t shift = {NET_MSG_TIMESHIFT, 0.0, 6.0};
  NetMsgTimeShift_t shiftNan = {NET_MSG_TIMESHIFT, NAN, 6.0};
  const Case_t cases[] = {
      {Pack(&properties), "\terror! client isn't generating map!"},
      {Pack(&generated), "\terror! client was not generating map!"},
      {Pack(&travel), "\tBad portal index: -1"},
      {Pack(&unpause), "\terror! client is not in pause!"},
      {Pack(&rest), "\trest of 0 hours refused"},
      {Pack(&restBack), "\trest of -4 hours refused"},
      {Pack(&shift), "\ttime shift of 6 hours over 0 seconds refused"},
      {Pack(&shiftNan), "\ttime shift of 6 hours over nan seconds refused"},
  };
  for (const Case_t& each : cases) {
    SCOPED_TRACE(each.m_pLine);
    TakeLines();
    const double time = Game()->m_Clock.m_dTime;
    FromClient(each.m_Packet);
    Step(0.0);
    EXPECT_TRUE(Logged(each.m_pLine));
    EXPECT_TRUE(ToClient().empty());
    EXPECT_EQ(Game()->GetClientRecord().m_iBadPackets, 0);
    EXPECT_EQ(Game()->GetGameClient().m_iFlags, GAME_CLIENT_PLAYING);
    EXPECT_EQ(Game()->m_Clock.m_dTime, time);
    EXPECT_FALSE(Game()->m_Clock.IsShifting());
  }
}

// A generated map from a client whose world is gone, or that is not the creator of the world
// still being generated, would end the program; the server logs it as an error and goes on.
TEST_F(ServerMapRoadTest, AGeneratedMapWithoutTheSendersWorldOrFromALeftBehindClientIsAnErrorLine) {
  const struct {
    const char* m_pLine;
    void (*m_pfnBreak)(GameServer_c* server);
  } cases[] = {
      {"\tgenerating client was kicked out, world had been reset",
       [](GameServer_c* server) { server->GetGameClient().m_iWorld = 3; }},
      {"\tthis client leaved behind generating client",
       [](GameServer_c* server) { server->GetWorld(0)->m_iCreator = -1; }},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.m_pLine);
    DeleteAllServers();
    NetworkStop();
    ASSERT_TRUE(NetworkStartLocal());
    ASSERT_TRUE(g_pNetClient->Connect("127.0.0.1", 0));
    NetLogOpenChannel(NET_LOG_SERVER, true);  // the link's stop closed it
    g_pLobbyServer = m_pLobby = new LobbyServerSingle_c;
    ASSERT_TRUE(StartGame());
    ToClient();
    each.m_pfnBreak(Game());
    const int32_t world = Game()->GetGameClient().m_iWorld;
    // Only errors pass: the line is one of level 0.
    NetLogSetLevel(0);
    TakeLines();
    Send(NetMsgMapGenerated_t{NET_MSG_MAP_GENERATED});
    Step(0.0);
    EXPECT_EQ(TakeLines(), std::vector<std::string>{each.m_pLine});
    NetLogSetLevel(3);
    EXPECT_TRUE(ToClient().empty());
    EXPECT_EQ(Game()->GetClientRecord().m_iBadPackets, 0);
    EXPECT_EQ(Game()->GetClientRecord().m_iState, SERVER_CLIENT_LOGGED_IN);
    EXPECT_EQ(Game()->GetGameClient().m_iFlags, GAME_CLIENT_GENERATING);
    EXPECT_EQ(Game()->GetGameClient().m_iWorld, world);
    EXPECT_EQ(Game()->GetWorld(0)->m_iState, SERVER_WORLD_GENERATING);
    EXPECT_EQ(Game()->m_iGameState, GAME_NOT_STARTED);
  }
}

TEST_F(ServerMapRoadTest, PausingTwiceIsRefusedTheSecondTime) {
  ASSERT_TRUE(StartGame());
  GenerateMap();
  NetMsgFlag_t pause = {NET_MSG_GAME_PAUSE, 1};
  Send(pause);
  Step();
  TakeLines();
  Send(pause);
  Step();
  EXPECT_TRUE(Logged("\terror! client is not in game!"));
  EXPECT_EQ(Game()->GetGameClient().m_iFlags, GAME_CLIENT_PAUSED);
}

// The game flow messages: the client's activation, answered with the time of day only when it
// becomes active; the clock switch; a time shift, of which a second one while it runs is refused;
// the pause of the server, which leaves the client's flags alone.
TEST_F(ServerMapRoadTest, ActivationClockSwitchTimeShiftAndServerPauseTakeEffectAsSent) {
  ASSERT_TRUE(StartGame());
  GenerateMap();
  ToClient();
  GameClient_t& client = Game()->GetGameClient();
  const struct {
    uint8_t m_bSent, m_bActive;
    std::vector<int> m_Answer;
  } activations[] = {{0, 0, {}}, {0, 0, {}}, {1, 1, {NET_MSG_GAME_TIME_OF_DAY}}, {1, 1, {}}};
  for (const auto& each : activations) {
    Send(NetMsgFlag_t{NET_MSG_GAME_ACTIVATE, each.m_bSent});
    Step(0.0);
    const std::vector<Bytes> packets = ToClient();
    EXPECT_EQ(client.m_bActive, each.m_bActive);
    EXPECT_EQ(MessageIds(packets), each.m_Answer);
    NetMsgGameTimeOfDay_t time;
    if (!each.m_Answer.empty() && Unpack(packets, NET_MSG_GAME_TIME_OF_DAY, &time)) {
      EXPECT_EQ(time.m_dTime, Game()->m_Clock.m_dTime);
    }
  }
  for (const uint8_t on : {0, 1}) {
    Send(NetMsgFlag_t{NET_MSG_TURN_CLOCK, on});
    Step(0.0);
    EXPECT_EQ(Game()->m_bClockTurnedOn, on);
  }
  Send(NetMsgTimeShift_t{NET_MSG_TIMESHIFT, 10.0, 6.0});
  Step(0.0);
  EXPECT_TRUE(Game()->m_Clock.IsShifting());
  EXPECT_EQ(Game()->m_Clock.m_dTemporarySpeed, 2160.0);
  TakeLines();
  Send(NetMsgTimeShift_t{NET_MSG_TIMESHIFT, 20.0, 1.0});
  Step(0.0);
  EXPECT_TRUE(Logged("\ttime shift of 1 hours over 20 seconds refused"));
  EXPECT_EQ(Game()->m_Clock.m_dTemporarySpeed, 2160.0);
  for (const auto& [pause, line] : {std::pair<uint8_t, const char*>{1, "\tClient hero pause server"},
                                    std::pair<uint8_t, const char*>{0, "\tClient hero unpaused server"}}) {
    TakeLines();
    Send(NetMsgFlag_t{NET_MSG_PAUSE_SERVER, pause});
    Step(0.0);
    EXPECT_TRUE(Logged(line));
    EXPECT_EQ(client.m_iFlags, GAME_CLIENT_PLAYING);
  }
}

TEST_F(ServerMapRoadTest, MapPropertiesOutsideTheWorldsLimitsAreRefusedBeforeTheWorldIsBuilt) {
  const struct {
    int32_t m_iWidth, m_iHeight;
    bool m_bTaken;
  } cases[] = {
      // The client's world holds 128 tiles along an axis, 2048 in all: so does the server's.
      {16, 16, true},    {15, 512, false},         {512, 0, false},           {2048, 16, true},
      {2063, 16, true},  {2064, 16, false},        {16, 2064, false},         {4096, 16, false},
      {4112, 16, false}, {16 * 64, 16 * 32, true}, {16 * 64, 16 * 33, false}, {-512, 512, false},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(std::to_string(each.m_iWidth) + "x" + std::to_string(each.m_iHeight));
    DeleteAllServers();
    NetworkStop();
    ASSERT_TRUE(NetworkStartLocal());
    ASSERT_TRUE(g_pNetClient->Connect("127.0.0.1", 0));
    g_pLobbyServer = m_pLobby = new LobbyServerSingle_c;
    ASSERT_TRUE(StartGame());
    NetMsgMapProperties_t properties = {NET_MSG_MAP_PROPERTIES, each.m_iWidth, each.m_iHeight};
    Send(properties);
    Step();
    EXPECT_EQ(Game()->GetWorld(0)->m_iTilesX, each.m_bTaken ? each.m_iWidth / 16 : 0);
    EXPECT_EQ(Game()->GetWorld(0)->m_iTilesZ, each.m_bTaken ? each.m_iHeight / 16 : 0);
  }
}

// The explored-area bits go to the client only once the map's size is known, and the shared
// matrix takes the size of the world that sent it: a smaller world's bits never leave part of a
// larger one's behind, a larger one's are never cut.
TEST_F(ServerMapRoadTest, TheFogRequestSharesTheWorldsExploredBitsAtTheWorldsSize) {
  ASSERT_TRUE(StartGame());
  ToClient();
  SharedWarFog().Resize(0, 0);
  NetMsgFlag_t request = {NET_MSG_WAR_FOG_REQUEST, 0};
  Send(request);
  Step();
  EXPECT_TRUE(ToClient().empty());
  EXPECT_TRUE(SharedWarFog().m_Bits.empty());

  GenerateMap(512, 256);
  ToClient();
  GameServerWorld_c* world = Game()->GetWorld(0);
  ASSERT_EQ(world->m_WarFog.m_iWidth, 512);
  ASSERT_EQ(world->m_WarFog.m_iHeight, 256);
  world->m_WarFog.m_Bits[3] = 0x81;
  world->m_WarFog.m_Bits.back() = 0x40;
  Send(request);
  Step();
  EXPECT_EQ(MessageIds(ToClient()), std::vector<int>{NET_MSG_WAR_FOG_RESPONSE});
  EXPECT_EQ(SharedWarFog().m_iWidth, 512);
  EXPECT_EQ(SharedWarFog().m_iHeight, 256);
  EXPECT_EQ(SharedWarFog().m_Bits, world->m_WarFog.m_Bits);

  // A smaller map (2 x 3 tiles) clears its own bits and shares only those.
  ASSERT_TRUE(world->InitGrid(2, kServerWorldMaxTiles, 3));
  EXPECT_EQ(std::count(world->m_WarFog.m_Bits.begin(), world->m_WarFog.m_Bits.end(), 0),
            static_cast<std::ptrdiff_t>(world->m_WarFog.m_Bits.size()));
  Send(request);
  Step();
  EXPECT_EQ(MessageIds(ToClient()), std::vector<int>{NET_MSG_WAR_FOG_RESPONSE});
  EXPECT_EQ(SharedWarFog().m_iWidth, 32);
  EXPECT_EQ(SharedWarFog().m_iHeight, 48);
  EXPECT_EQ(SharedWarFog().m_Bits.size(), 4u * 48u);
  SharedWarFog().Resize(0, 0);
}

TEST_F(ServerMapRoadTest, AMapScriptOutsideTheMediaIsRefused) {
  std::vector<std::string> run;
  static std::vector<std::string>* s_pRun;
  s_pRun = &run;
  g_GameServerHooks.m_pfnRunMapScript = [](GameServer_c*, const char* script) { s_pRun->push_back(script); };
  ASSERT_TRUE(StartGame());
  for (const char* script : {"../secret", "/etc/passwd", "maps/../../x", "c:boot", "maps/loc01"}) {
    NetMsgMapProperties_t properties = {NET_MSG_MAP_PROPERTIES, 512, 512};
    std::strcpy(properties.m_szMapScript, script);
    Send(properties);
    Step();
  }
  EXPECT_EQ(run, std::vector<std::string>{"maps/loc01"});
}

TEST_F(ServerMapRoadTest, RestHealsForAnHourOfRegenerationPerSixHoursAndAdvancesTheClock) {
  ASSERT_TRUE(StartGame());
  GenerateMap();
  ToClient();
  GameServerCharacter_i* hero = Game()->GetGameClient().m_Party[0];
  const struct {
    int32_t m_iHours;
    float m_fSeconds;
  } cases[] = {{4, 600.0f}, {24, 3600.0f}};
  for (const auto& each : cases) {
    // A dead hero rises at a tenth of its health, then rests.
    static_cast<rpgCharacter_c*>(hero)->m_fHealth = 0.0f;
    const double time = Game()->m_Clock.m_dTime;
    NetMsgRest_t rest = {NET_MSG_REST, each.m_iHours};
    Send(rest);
    Step(0.0);
    EXPECT_FLOAT_EQ(hero->GetHealth(), std::min(100.0f, 10.0f + 0.1f * each.m_fSeconds));
    EXPECT_EQ(Game()->m_Clock.m_dTime, time + each.m_iHours * 3600.0);
    NetMsgGameTimeOfDay_t told;
    ASSERT_TRUE(Unpack(ToClient(), NET_MSG_GAME_TIME_OF_DAY, &told));
    EXPECT_EQ(told.m_dTime, Game()->m_Clock.m_dTime);
  }
}

TEST_F(ServerMapRoadTest, OnlyTheLoggedInClientRestsAndTurnsTheClock) {
  ASSERT_TRUE(StartGame());
  GenerateMap();
  ToClient();
  GameServerCharacter_i* hero = Game()->GetGameClient().m_Party[0];
  static_cast<rpgCharacter_c*>(hero)->m_fHealth = 10.0f;
  const double time = Game()->m_Clock.m_dTime;
  const NetMsgRest_t rest = {NET_MSG_REST, 24};
  const Bytes packet = Pack(&rest);
  TakeLines();
  // Another slot, then the client's own slot once its connection has left the logged-in state.
  ASSERT_TRUE(GameServerDispatchMessage(packet.data(), static_cast<int32_t>(packet.size()), 1, Game()));
  EXPECT_TRUE(Logged("\tclient 1 isn't logged in, rest refused"));
  const int32_t state = Game()->GetClientRecord().m_iState;
  Game()->GetClientRecord().m_iState = SERVER_CLIENT_LOGGED_IN + 1;
  TakeLines();
  ASSERT_TRUE(GameServerDispatchMessage(packet.data(), static_cast<int32_t>(packet.size()), 0, Game()));
  EXPECT_TRUE(Logged("\tclient 0 isn't logged in, rest refused"));
  Game()->GetClientRecord().m_iState = state;
  EXPECT_EQ(Game()->m_Clock.m_dTime, time);
  EXPECT_EQ(hero->GetHealth(), 10.0f);
  EXPECT_TRUE(ToClient().empty());
}

TEST_F(ServerMapRoadTest, TravelCreatesTheTargetsWorldAndTravelWithinTheWorldKeepsPlaying) {
  g_GameServerHooks.m_pfnFindPortal = [](int32_t index, String256_c* map) {
    if (index == 1) *map = "loc02";
    if (index == 2) *map = "loc01";
    return index == 1 || index == 2;
  };
  ASSERT_TRUE(StartGame());
  GenerateMap();
  ToClient();
  // Within the world: the party moves; the client keeps playing and generates nothing.
  NetMsgNavigateMapRequest_t travel = {NET_MSG_NAVIGATE_MAP_REQUEST, 2};
  Send(travel);
  Step();
  NetMsgNavigateMap_t navigate;
  ASSERT_TRUE(Unpack(ToClient(), NET_MSG_NAVIGATE_MAP, &navigate));
  EXPECT_STREQ(navigate.m_szMapName, "loc01");
  EXPECT_EQ(navigate.m_iPortal, 2);
  EXPECT_EQ(Game()->GetGameClient().m_iFlags, GAME_CLIENT_PLAYING);
  EXPECT_EQ(Game()->GetWorldCount(), 1);

  const uint32_t seed = Game()->m_uSeed;
  travel.m_iPortal = 1;
  Send(travel);
  Step();
  ASSERT_TRUE(Unpack(ToClient(), NET_MSG_NAVIGATE_MAP, &navigate));
  EXPECT_STREQ(navigate.m_szMapName, "loc02");
  EXPECT_EQ(navigate.m_uSeed, seed);  // a new world takes the next seed, then the seeds step
  EXPECT_NE(Game()->m_uSeed, seed);
  EXPECT_EQ(navigate.m_bStaticOnly, 0);
  EXPECT_EQ(Game()->GetGameClient().m_iFlags, GAME_CLIENT_GENERATING);
  EXPECT_EQ(Game()->GetWorldCount(), 2);
  GenerateMap();
  const std::vector<int> ids = MessageIds(ToClient());
  EXPECT_EQ(ids, (std::vector<int>{NET_MSG_START_GAME, NET_MSG_MAP_GENERATED}));
  EXPECT_EQ(Game()->GetGameClient().m_iFlags, GAME_CLIENT_PLAYING);
}

// Before travel the traders of the party's world are marked to renew their goods; the record goes
// back to the sender.
TEST_F(ServerMapRoadTest, BeforeTravelTheTradersOfThePartysWorldRenewTheirGoodsNextTime) {
  ASSERT_TRUE(StartGame());
  GenerateMap();
  ToClient();
  const struct {
    const char* m_pName;
    int32_t m_iClass, m_iWorld;
    double m_dMark;
  } cases[] = {
      {"trader", RPG_CLASS_TRADER, 0, -1.0}, {"elsewhere", RPG_CLASS_TRADER, 1, 1.0}, {"smith", 0, 0, 1.0}};
  std::vector<rpgCharacter_c*> characters;
  for (const auto& each : cases) {
    characters.push_back(new rpgCharacter_c(0xFFFFFFFFu, each.m_pName));
    characters.back()->m_iClass = each.m_iClass;
    characters.back()->SetWorld(each.m_iWorld);
    Game()->KeepCharacter(characters.back());
  }
  NetMsgBeforeNavigate_t before = {NET_MSG_BEFORE_NAVIGATE, "loc02", "gate"};
  // Another slot marks nothing.
  const Bytes packet = Pack(&before);
  ASSERT_TRUE(GameServerDispatchMessage(packet.data(), static_cast<int32_t>(packet.size()), 1, Game()));
  for (rpgCharacter_c* character : characters) EXPECT_EQ(character->m_dRestockMark, 1.0);
  Send(before);
  Step();
  NetMsgBeforeNavigate_t echoed;
  ASSERT_TRUE(Unpack(ToClient(), NET_MSG_BEFORE_NAVIGATE, &echoed));
  EXPECT_STREQ(echoed.m_szMapName, "loc02");
  for (size_t i = 0; i < characters.size(); ++i)
    EXPECT_EQ(characters[i]->m_dRestockMark, cases[i].m_dMark) << cases[i].m_pName;
}

// The scripts' set "map" as "key=value" texts in key order; a table or a function, which ForEach
// passes over, as "key=table" or "key=function" (found by the scripts themselves).
std::vector<std::string> MapValues(ScriptSystem_c* scripts) {
  std::vector<std::string> values;
  TriggerSet_c* set = scripts->GetTriggerManager()->FindSet("map");
  if (!set) return {"no set"};
  set->GetTable()->ForEach(
      [](const LuaMetaTable_c::Entry_t& entry, void* context) {
        std::string value = entry.m_uKind == LuaMetaTable_c::ENTRY_TEXT ? entry.m_pText
                            : entry.m_uKind == LuaMetaTable_c::ENTRY_BOOLEAN
                                ? (entry.m_bBoolean ? "true" : "false")
                            : entry.m_uKind == LuaMetaTable_c::ENTRY_OBJECT ? "object"
                                                                            : std::to_string(entry.m_fNumber);
        static_cast<std::vector<std::string>*>(context)->push_back(std::string(entry.m_pKey) + "=" + value);
      },
      &values);
  LuaStateMachine_c* machine = scripts->GetStateMachine();
  const char* others =
      "map_others = '' for k, v in pairs(map) do local t = type(v) "
      "if t == 'table' or t == 'function' then map_others = map_others .. k .. '=' .. t .. ';' end end";
  EXPECT_TRUE(machine->LoadBuffer(others, std::strlen(others), "=others") && machine->Run());
  lua_State* state = machine->GetState();
  lua_getglobal(state, "map_others");
  std::string text = lua_isstring(state, -1) ? lua_tostring(state, -1) : "";
  lua_pop(state, 1);
  for (size_t end = text.find(';'); end != std::string::npos; end = text.find(';')) {
    values.push_back(text.substr(0, end));
    text.erase(0, end + 1);
  }
  std::sort(values.begin(), values.end());
  return values;
}

TEST_F(ServerMapRoadTest, TheScriptsMapValuesStayWithTheWorldThePartyLeftAndComeBackWithIt) {
  g_GameServerHooks.m_pfnFindPortal = [](int32_t index, String256_c* map) {
    if (index == 1) *map = "loc02";
    if (index == 2) *map = "loc01";
    return index == 1 || index == 2;
  };
  ASSERT_TRUE(StartGame());
  GenerateMap();
  ToClient();
  ScriptSystem_c* scripts = Game()->m_pScripts;
  ASSERT_NE(scripts, nullptr);
  auto travel = [&](int32_t portal) {
    Send(NetMsgNavigateMapRequest_t{NET_MSG_NAVIGATE_MAP_REQUEST, portal});
    Step();
    ToClient();
  };
  auto run = [&](const char* script) {
    LuaStateMachine_c* machine = scripts->GetStateMachine();
    ASSERT_TRUE(machine->LoadBuffer(script, std::strlen(script), "=test") && machine->Run());
  };
  // The scripts' set "map" starts empty.
  ASSERT_NE(scripts->GetTriggerManager()->FindSet("map"), nullptr);
  travel(2);
  EXPECT_EQ(MapValues(scripts), std::vector<std::string>{});
  run("map.gold = 5 map.name = 'cave' map.open = true map.rate = -2.5 map.big = 1e12 map[''] = 3 "
      "map.list = {1, 2} map.call = function() end");
  int32_t hero = 0;
  scripts->GetTriggerManager()->FindSet("map")->GetTable()->SetPointer("who", &hero);
  // Within the world the values are kept and set again: numbers come back as 32-bit integers
  // (out of range as the smallest), the others as they were.
  travel(2);
  EXPECT_EQ(MapValues(scripts),
            (std::vector<std::string>{"=3.000000", "big=-2147483648.000000", "call=function", "gold=5.000000",
                                      "list=table", "name=cave", "open=true", "rate=-2.000000", "who=object"}));
  // To another map: the old world keeps its texts, booleans, objects and numbers (as 32-bit
  // integers) under non-empty keys, and they leave the set; the empty key, the table and the
  // function stay behind.
  travel(1);
  EXPECT_EQ(MapValues(scripts), (std::vector<std::string>{"=3.000000", "call=function", "list=table"}));
  GameServerWorld_c* first = Game()->GetWorld(0);
  ASSERT_EQ(first->m_MapValues.Count(), 6);
  for (const GameServerMapValue_t& value : first->m_MapValues) {
    const std::string key = value.m_szKey.Get();
    if (key == "gold" || key == "rate" || key == "big") {
      EXPECT_EQ(value.m_uType, 2u) << key;
      EXPECT_EQ(value.m_iInteger, key == "gold" ? 5 : key == "rate" ? -2 : INT32_MIN) << key;
    }
    if (key == "who") {
      EXPECT_EQ(value.m_uType, 4u);
      EXPECT_EQ(value.m_pObject, &hero);
    }
  }
  run("map.found = 1 map.list = nil map.call = nil map[''] = nil");
  GenerateMap();
  ToClient();
  // Back again: the first world's values return, the second world keeps its own.
  travel(2);
  EXPECT_EQ(MapValues(scripts),
            (std::vector<std::string>{"big=-2147483648.000000", "gold=5.000000", "name=cave", "open=true",
                                      "rate=-2.000000", "who=object"}));
  ASSERT_EQ(Game()->GetWorld(1)->m_MapValues.Count(), 1);
  EXPECT_STREQ(Game()->GetWorld(1)->m_MapValues[0].m_szKey.Get(), "found");
}

TEST_F(ServerMapRoadTest, TravelThroughAPortalMarksItVisitedForThePartyOnce) {
  FileSystemClear();
  const std::string root = test::ScratchDir() + "/travelportals";
  ASSERT_TRUE(test::WriteFile(root + "/portals.csv",
                              "@head,PortalName,MapName,IsLocked,IsPortal,IsInitial\n"
                              "gate,Gate,loc02,1,1,0\n"
                              "cave,Cave,loc01,0,1,0\n"));
  ASSERT_TRUE(FileAddSearchPath(root.c_str(), false, false));
  PortalTableLoad();
  ASSERT_TRUE(StartGame());
  GenerateMap();
  ToClient();
  const uint32_t hero = Game()->GetGameClient().m_Party[0]->GetNetworkId();
  NetMsgNavigateMapRequest_t travel = {NET_MSG_NAVIGATE_MAP_REQUEST, 1};
  for (int round = 0; round < 2; ++round) {
    Send(travel);
    Step();
    const std::vector<Bytes> packets = ToClient();
    NetMsgPortalVisit_t visit;
    // Only the first passage is news.
    EXPECT_EQ(Unpack(packets, NET_MSG_PORTAL_VISIT, &visit), round == 0);
    if (round == 0) {
      EXPECT_EQ(visit.m_iPortal, 1);
      EXPECT_EQ(visit.m_iCharacter, static_cast<int32_t>(hero));
    }
    NetMsgNavigateMap_t navigate;
    ASSERT_TRUE(Unpack(packets, NET_MSG_NAVIGATE_MAP, &navigate));
    EXPECT_STREQ(navigate.m_szMapName, "loc01");
  }
  // The portal table's own targets: the gate leads to the other map, whose world is made.
  travel.m_iPortal = 0;
  Send(travel);
  Step();
  NetMsgNavigateMap_t navigate;
  ASSERT_TRUE(Unpack(ToClient(), NET_MSG_NAVIGATE_MAP, &navigate));
  EXPECT_STREQ(navigate.m_szMapName, "loc02");
  auto* character = dynamic_cast<rpgCharacter_c*>(Game()->GetGameClient().m_Party[0]);
  ASSERT_NE(character, nullptr);
  ASSERT_EQ(character->m_PortalStates.Count(), 2);
  EXPECT_EQ(character->m_PortalStates[1].m_bLocked, 1);  // the gate's lock default
  PortalTableFree();
  FileSystemClear();
}

TEST_F(ServerMapRoadTest, AMessageFromAnotherSlotFailsEveryCheckThatNamesTheSender) {
  ASSERT_TRUE(StartGame());
  GenerateMap();
  ToClient();
  NetMsgFlag_t pause = {NET_MSG_GAME_PAUSE, 1};
  const Bytes packet = Pack(&pause);
  TakeLines();
  ASSERT_TRUE(GameServerDispatchMessage(packet.data(), static_cast<int32_t>(packet.size()), 1, Game()));
  EXPECT_TRUE(Logged("\terror! client is not in game!"));
  EXPECT_EQ(Game()->GetGameClient().m_iFlags, GAME_CLIENT_PLAYING);
}
}  // namespace

TEST_F(ServerMapRoadTest, TheItemCommandGivesTheFirstOwnedCharacterTheItem) {
  ServerRegisterCommands();
  // Without a game there is nobody to give it to.
  EXPECT_TRUE(ConsoleCommandCall("debug_item", "sword"));
  ASSERT_TRUE(StartGame());
  EXPECT_TRUE(ConsoleCommandCall("debug_item", "sword"));
  auto* hero = dynamic_cast<rpgCharacter_c*>(Game()->GetGameClient().m_Party[0]);
  ASSERT_NE(hero, nullptr);
  EXPECT_STREQ(hero->m_szLastItemText.Get(), "sword");
}
