// GameClientPlayTest.cpp -- the game client in play over the in-process link with a scripted
// server end: the update's gates, travel and clock, the replicate pass of owned actors, the
// auto-save and what blocks it, pause requests, the game state word's transitions on recorded
// calls, resting, and the actors' brains.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/EventHandler.h"
#include "core/ModuleQrnConfig.h"
#include "core/ScriptSystem.h"
#include "net/GameClient.h"
#include "net/GameNetBrainsMessage.h"
#include "net/GameNetLobbyMessages.h"
#include "net/GameNetMapMessages.h"
#include "net/ModuleGameNet.h"
#include "net/NetLink.h"
#include "net/NetLog.h"
#include "net/NetPacket.h"
#include "net/ReplicateBrains.h"
#include "net/SharedBlock.h"
#include "scene/LandLighting.h"
#include "scene/SceneCameraState.h"
#include "tests/net/ClientPlaySupport.h"

namespace {
using Bytes = std::vector<uint8_t>;

// What the hooks were asked, in order.
std::vector<std::string> g_calls;
// The callback the client wants run after a frame is drawn. A test plays one frame by calling it;
// null means that none is waiting.
void (*g_afterDraw)() = nullptr;
// The hooks are plain function pointers, so their lambdas cannot capture; these globals are how a
// test steers their answers.
bool g_autosaveAllowed = true;
bool g_travelEnds = false;
float g_restTime = 0.0f;
bool g_haveThumbnail = true;

// Records the events it is asked to fire.
class RecordingScripts_c : public ScriptSystem_c {
 public:
  void Log(const char*, ...) override {}
  // Always the lower bound, so nothing that draws a random number can change the outcome of a
  // test.
  float GetRandom(float low, float) override { return low; }
  bool HandleEvent(const ScriptEvent_s& event, const LuaFuncArgs_c*) override {
    g_calls.push_back(std::string("event ") + event.m_szName);
    return true;
  }
  // Adds up the step lengths, which shows the time that reached the scripts after the client
  // limited it.
  void Update(double seconds) override { m_dUpdated += seconds; }
  double m_dUpdated = 0.0;
};

// Packs the expected record with the program's own packer, so tests compare whole packets byte by
// byte without spelling out each layout. The record must start with its message id, as there is no
// other sign of its type.
Bytes Packed(const void* record) {
  uint8_t packet[12000];
  GameNetBuffer_t buffer = GameNetWriteBuffer(NET_LOG_CLIENT, packet, sizeof(packet));
  EXPECT_TRUE(GameNetPackMessage(record, &buffer));
  return Bytes(packet, packet + buffer.m_iPosition);
}

class GameClientPlayTest : public testing::Test {
 protected:
  // The recorded calls and switches are global and outlive a test, so they are reset first. The
  // hooks are installed before the client is created, because one of them supplies its script
  // system.
  void SetUp() override {
    g_calls.clear();
    g_afterDraw = nullptr;
    g_autosaveAllowed = true;
    g_travelEnds = false;
    g_restTime = 0.0f;
    g_haveThumbnail = true;
    ASSERT_TRUE(NetworkStartLocal());
    ASSERT_TRUE(GetModuleGameNet()->Init());
    g_GameClientHooks = {};
    GameClientHooks_t& hooks = g_GameClientHooks;
    hooks.m_pfnActorCharacter = clientplay::ActorCharacter;
    hooks.m_pfnTravelStep = [](double) {
      g_calls.push_back("travel");
      return g_travelEnds;
    };
    hooks.m_pfnAutosaveAllowed = [] { return g_autosaveAllowed; };
    hooks.m_pfnSetAfterDrawCallback = [](void (*callback)()) { g_afterDraw = callback; };
    hooks.m_pfnGrabThumbnail = [](uint8_t* pixels, int32_t width, int32_t height) {
      if (!g_haveThumbnail) return false;
      // Four colours, one per quarter of the rows.
      const uint32_t colours[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};
      // Integer division selects the colour: in a picture of 128 rows, row 31 gives 0 and row 32
      // gives 1.
      for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
          std::memcpy(pixels + (y * width + x) * 4, &colours[y * 4 / height], 4);
      return true;
    };
    hooks.m_pfnSendClientState = [] { g_calls.push_back("client state"); };
    hooks.m_pfnBeginSavePause = [] { g_calls.push_back("save pause"); };
    hooks.m_pfnPauseGame = [](bool resume) { g_calls.push_back(resume ? "resume" : "pause"); };
    hooks.m_pfnSetFadeTime = [](double seconds) { g_calls.push_back("fade " + std::to_string(seconds)); };
    hooks.m_pfnBeginPlay = [] { g_calls.push_back("begin play"); };
    hooks.m_pfnCurrentMapName = [] { return "valley"; };
    hooks.m_pfnScreenFade = [](double in, double hold, double out) {
      g_calls.push_back("screen fade " + std::to_string(in) + " " + std::to_string(hold) + " " +
                        std::to_string(out));
    };
    hooks.m_pfnPartyRestTime = [] { return g_restTime; };
    hooks.m_pfnCreateScriptSystem = []() -> ScriptSystem_c* { return new RecordingScripts_c; };
    CreateGameClient();
    m_pClient = g_pGameClient;
    ASSERT_TRUE(m_pClient->ConnectToServer("hero"));
    ASSERT_EQ(g_pNetServer->Poll(0), 0);
    m_pClient->Pump();
    const Bytes welcome = {0, 1, 7, 'W', 'e', 'l', 'c', 'o', 'm', 'e'};
    ASSERT_TRUE(g_pNetServer->Send(0, welcome.data(), static_cast<int32_t>(welcome.size()), true));
    m_pClient->Pump();
    ASSERT_EQ(m_pClient->m_iConnectionState, GAME_CLIENT_LOGGED_IN);
    // Discards the login packet, so that what a test reads later is its own traffic.
    AtServer();
    // Set directly and not through SetClientGameState, which would record calls and send a packet
    // of its own.
    m_pClient->m_iGameState = GAME_STATE_PLAYING;
    g_EngineSettings.m_bClAutoSave = 1;
    g_EngineSettings.m_fClAutoSaveTime = 300.0f;
  }
  void TearDown() override {
    m_pClient->Release();
    g_pGameClient = nullptr;
    g_GameClientHooks = {};
    GetModuleGameNet()->Shutdown();
    NetworkStop();
  }
  static std::vector<Bytes> AtServer() {
    std::vector<Bytes> packets;
    uint8_t buffer[12000];
    for (int32_t n; (n = g_pNetServer->Receive(0, buffer, sizeof(buffer))) > 0;)
      packets.emplace_back(buffer, buffer + n);
    return packets;
  }
  // The cast holds because the hook installed in SetUp creates this very type.
  RecordingScripts_c* Scripts() { return static_cast<RecordingScripts_c*>(m_pClient->m_pScripts); }

  GameClient_c* m_pClient = nullptr;
  clientplay::ActorScene_c m_Scene;
};
}  // namespace

// The clock serves as the marker: if its time has not moved, the update returned at the gate. Each
// gate is closed alone and opened again, so a row cannot pass because of the one before it.
TEST_F(GameClientPlayTest, EachGateStopsTheUpdate) {
  const struct {
    const char* name;
    void (*setUp)(GameClient_c*);
    void (*tearDown)(GameClient_c*);
  } gates[] = {
      {"not logged in", [](GameClient_c* c) { c->m_iConnectionState = GAME_CLIENT_LOGGING_OUT; },
       [](GameClient_c* c) { c->m_iConnectionState = GAME_CLIENT_LOGGED_IN; }},
      {"loading", [](GameClient_c* c) { c->m_iGameState = GAME_STATE_LOADING; },
       [](GameClient_c* c) { c->m_iGameState = GAME_STATE_PLAYING; }},
      {"started", [](GameClient_c* c) { c->m_iGameState = GAME_STATE_STARTED; },
       [](GameClient_c* c) { c->m_iGameState = GAME_STATE_PLAYING; }},
      {"no scene world", [](GameClient_c*) { g_pSceneWorld = nullptr; }, nullptr},
  };
  for (const auto& gate : gates) {
    SCOPED_TRACE(gate.name);
    // The world pointer is put back after each row, which is why the last row needs no tearDown of
    // its own.
    SceneWorld_c* world = g_pSceneWorld;
    const double before = m_pClient->m_Clock.m_dTime;
    gate.setUp(m_pClient);
    m_pClient->Update(0.01);
    EXPECT_EQ(m_pClient->m_Clock.m_dTime, before);
    if (gate.tearDown) gate.tearDown(m_pClient);
    g_pSceneWorld = world;
  }
  // No room for a full packet.
  const Bytes block(11000, 0xEE);
  for (int32_t size : {11000, 1000, 100, 10, 1})
    while (g_pNetClient->CanSend(size)) ASSERT_TRUE(g_pNetClient->Send(block.data(), size, false));
  m_pClient->Update(0.01);
  // The clock starts at 32400 seconds, which is nine in the morning, and has not moved through any
  // of the closed gates.
  EXPECT_EQ(m_pClient->m_Clock.m_dTime, 32400.0);
  AtServer();

  // Every gate open: the clock at speed 24, the lighting's hour, the scripts and the countdown;
  // the in-process link steps at most 1/30 s.
  m_pClient->SetStartInfo("go", 5.0);
  m_pClient->Update(1.0);
  // A step of 1.0 s is cut to 1/30 s, and at speed 24 that is 0.8 s on the game clock. Scripts and
  // countdown below advance by the same cut step, but in real time.
  EXPECT_DOUBLE_EQ(m_pClient->m_Clock.m_dTime, 32400.0 + 24.0 / 30.0);
  EXPECT_FLOAT_EQ(LandLightingGetParams()->m_fHour, m_pClient->m_Clock.GetHourOfDay());
  EXPECT_NEAR(LandLightingGetParams()->m_fHour, 9.0f, 0.001f);
  EXPECT_DOUBLE_EQ(Scripts()->m_dUpdated, 1.0 / 30.0);
  EXPECT_DOUBLE_EQ(m_pClient->m_Start.m_dRemaining, 5.0 - 1.0 / 30.0);
  m_pClient->SetStartInfo("go", 0.01);
  m_pClient->Update(0.02);
  // 0.02 s taken from 0.01 s stops at zero and does not go negative.
  EXPECT_EQ(m_pClient->m_Start.m_dRemaining, 0.0);
}

// While the travel hook returns false the update carries on and the clock moves. When it returns
// true the update ends right there, before the clock.
TEST_F(GameClientPlayTest, TravelCountsDownAndItsEndEndsTheUpdate) {
  m_pClient->m_iGameState = GAME_STATE_TRAVEL;
  m_pClient->Update(0.01);
  EXPECT_EQ(g_calls, std::vector<std::string>{"travel"});
  EXPECT_GT(m_pClient->m_Clock.m_dTime, 32400.0);
  const double before = m_pClient->m_Clock.m_dTime;
  g_travelEnds = true;
  m_pClient->Update(0.01);
  EXPECT_EQ(m_pClient->m_Clock.m_dTime, before);
  // Travel allows replication but not the auto-save.
  g_travelEnds = false;
  // One step of 0.02 s would carry this past the 300 s limit, so a missing callback means the
  // state blocked it and not the time.
  m_pClient->m_Autosave.m_dTimer = 299.99;
  m_pClient->Update(0.02);
  EXPECT_EQ(g_afterDraw, nullptr);
}

// One of three actors qualifies, since it takes both ownership and a change. It is sent twice in
// one update, so both packets hold a single record with id 7.
TEST_F(GameClientPlayTest, TheReplicatePassSendsAPartialThenAFullReplicateOfOwnedChangedActors) {
  m_Scene.Add(7, 40, 5, true);
  m_Scene.Add(8, 40, 5, false);  // not this client's
  m_Scene.Add(9, 40, 0, true);   // unchanged
  m_pClient->Update(0.01);
  const std::vector<Bytes> packets = AtServer();
  ASSERT_EQ(packets.size(), 2u);
  for (const Bytes& packet : packets) {
    EXPECT_EQ(packet[0], NET_PACKET_CHARACTER_REPLICATE);
    ASSERT_EQ(packet.size(), 1u + 40 + kSizedRecordExtra);
    EXPECT_EQ(packet[1], 7);  // the record's id
  }
}

// Reaching the time limit does not save at once. It registers AutosaveRun as the after-draw
// callback, which lets ten frames pass and does the work on the eleventh.
TEST_F(GameClientPlayTest, TheAutosaveGoesOutAfterThreeHundredSecondsOfPlayOnTheEleventhFrame) {
  int32_t updates = 0;
  // The cap on updates makes a timer that never fires fail the test and not hang it.
  while (!g_afterDraw && updates < 10000) {
    m_pClient->Update(1.0 / 30.0);
    ++updates;
  }
  // 300 s at 30 updates a second make 9000. Adding 1/30 so many times leaves a rounding error,
  // which may move the crossing by one update.
  EXPECT_NEAR(updates, 9000, 1);
  ASSERT_EQ(g_afterDraw, AutosaveRun);
  EXPECT_EQ(m_pClient->m_Autosave.m_dTimer, 0.0);
  for (int frame = 1; frame <= 10; ++frame) g_afterDraw();
  EXPECT_TRUE(AtServer().empty());
  EXPECT_TRUE(g_calls.empty());
  g_afterDraw();
  // The callback removes itself once it has run, so later frames do not save again.
  EXPECT_EQ(g_afterDraw, nullptr);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"client state", "save pause"}));
  EXPECT_EQ(m_pClient->m_iPauseCount, 1);
  const std::vector<Bytes> packets = AtServer();
  ASSERT_EQ(packets.size(), 1u);
  // The message as the client packs it: the position, no place flag, a thumbnail, no quick save.
  const int32_t serial = [&] {
    // The picture travels in a shared block and the message carries its serial and size. The
    // serial is not known beforehand, so the test probes for it.
    for (int32_t s = 1; s < 1000; ++s)
      if (SharedBlockFind(SHARED_BLOCK_CLIENT_THUMBNAIL, s, kThumbnailSize)) return s;
    return 0;
  }();
  ASSERT_NE(serial, 0);
  NetMsgProfileAutosave_t sent = {NET_MSG_PROFILE_AUTOSAVE, {0, 0, 0}, 0, 1, 0, serial, kThumbnailSize};
  EXPECT_EQ(packets[0], Packed(&sent));
  const uint8_t* thumbnail = SharedBlockFind(SHARED_BLOCK_CLIENT_THUMBNAIL, serial, kThumbnailSize);
  uint32_t corner[4];
  // Reads the first pixel of rows 0, 32, 64 and 96, one from each quarter; four different colours
  // in this order show that the rows were neither flipped nor mixed up.
  for (int q = 0; q < 4; ++q) std::memcpy(&corner[q], thumbnail + (q * 32 * kThumbnailWidth) * 4, 4);
  EXPECT_EQ(corner[0], 0xFFFF0000u);
  EXPECT_EQ(corner[1], 0xFF00FF00u);
  EXPECT_EQ(corner[2], 0xFF0000FFu);
  EXPECT_EQ(corner[3], 0xFFFFFFFFu);
  // A stale serial or a wrong size finds nothing.
  EXPECT_EQ(SharedBlockFind(SHARED_BLOCK_CLIENT_THUMBNAIL, serial - 1, kThumbnailSize), nullptr);
  EXPECT_EQ(SharedBlockFind(SHARED_BLOCK_CLIENT_THUMBNAIL, serial, kThumbnailSize - 1), nullptr);

  // Without a picture the message says so, with size 0.
  g_haveThumbnail = false;
  // Starts the same eleven-frame sequence without running the timer up again.
  m_pClient->m_Autosave.Trigger();
  for (int frame = 1; frame <= 11; ++frame) g_afterDraw();
  sent = {NET_MSG_PROFILE_AUTOSAVE, {0, 0, 0}, 0, 0, 0, 0, 0};
  EXPECT_EQ(AtServer(), std::vector<Bytes>{Packed(&sent)});
}

// A hold freezes the timer at its value, and counting resumes from there: 10.0 becomes 10.02.
// Switching the setting off is different, as it sets the timer back to zero.
TEST_F(GameClientPlayTest, WhatHoldsTheAutosaveTimer) {
  const struct {
    const char* name;
    void (*setUp)(GameClient_c*);
    void (*tearDown)(GameClient_c*);
  } holds[] = {
      {"the game's side", [](GameClient_c*) { g_autosaveAllowed = false; },
       [](GameClient_c*) { g_autosaveAllowed = true; }},
      {"a scene camera", [](GameClient_c*) { SceneCameraSetActive(true); },
       [](GameClient_c*) { SceneCameraSetActive(false); }},
  };
  for (const auto& hold : holds) {
    SCOPED_TRACE(hold.name);
    m_pClient->m_Autosave.m_dTimer = 10.0;
    hold.setUp(m_pClient);
    m_pClient->Update(0.02);
    EXPECT_EQ(m_pClient->m_Autosave.m_dTimer, 10.0);
    hold.tearDown(m_pClient);
  }
  m_pClient->Update(0.02);
  EXPECT_DOUBLE_EQ(m_pClient->m_Autosave.m_dTimer, 10.02);
  g_EngineSettings.m_bClAutoSave = 0;
  m_pClient->Update(0.02);
  EXPECT_EQ(m_pClient->m_Autosave.m_dTimer, 0.0);
}

// The argument means resume, so false pauses. The message carries the opposite view, whether the
// game is active: 0 after the pause and 1 after the resume.
TEST_F(GameClientPlayTest, APauseRequestTellsTheGameAndTheServer) {
  m_pClient->RequestPause(false);
  EXPECT_EQ(m_pClient->m_iPauseCount, 1);
  m_pClient->RequestPause(true);
  EXPECT_EQ(m_pClient->m_iPauseCount, 0);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"pause", "resume"}));
  NetMsgFlag_t paused = {NET_MSG_GAME_ACTIVATE, 0}, active = {NET_MSG_GAME_ACTIVATE, 1};
  EXPECT_EQ(AtServer(), (std::vector<Bytes>{Packed(&paused), Packed(&active)}));
}

// Entering the started state pauses the server and leaving it for play resumes it, so the two
// packets must come as a pair. Setting the state it already has must do nothing, or the pause
// would be sent twice.
TEST_F(GameClientPlayTest, LeavingLoadingAndLeavingTheStartedState) {
  m_pClient->m_iGameState = GAME_STATE_LOADING;
  SetClientGameState(GAME_STATE_STARTED);
  EXPECT_EQ(m_pClient->m_iGameState, GAME_STATE_STARTED);
  EXPECT_EQ(g_calls, std::vector<std::string>{"fade 0.200000"});
  NetMsgFlag_t pause = {NET_MSG_GAME_PAUSE, 1}, resume = {NET_MSG_GAME_PAUSE, 0};
  EXPECT_EQ(AtServer(), std::vector<Bytes>{Packed(&pause)});
  g_calls.clear();
  SetClientGameState(GAME_STATE_STARTED);  // no change: nothing
  EXPECT_TRUE(g_calls.empty());
  SetClientGameState(GAME_STATE_PLAYING);
  // The event name is the current map's name with "_start" added, and it fires after play has
  // begun.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"begin play", "event valley_start"}));
  EXPECT_EQ(AtServer(), std::vector<Bytes>{Packed(&resume)});
  EXPECT_EQ(m_pClient->m_iGameState, GAME_STATE_PLAYING);
}

// The rest time is rounded up to whole hours and then raised to at least 4: 5.1 gives 6, 8.0 stays
// 8 and 2.5 gives 4. A time too large for the message's 32-bit field is held at INT32_MAX.
TEST_F(GameClientPlayTest, RestFadesAndAsksForAtLeastFourWholeHours) {
  const struct {
    float restTime;
    int32_t hours;
  } cases[] = {{2.5f, 4}, {3.2f, 4}, {5.1f, 6},           {5.2f, 6},
               {0.0f, 4}, {8.0f, 8}, {1.0e12f, INT32_MAX}};  // the last as long as it can
  for (const auto& test : cases) {
    SCOPED_TRACE(test.restTime);
    g_calls.clear();
    g_restTime = test.restTime;
    m_pClient->Rest();
    EXPECT_EQ(g_calls, std::vector<std::string>{"screen fade 0.500000 2.000000 0.500000"});
    NetMsgRest_t rest = {NET_MSG_REST, test.hours, 0};
    EXPECT_EQ(AtServer(), std::vector<Bytes>{Packed(&rest)});
  }
}

// The records of all actors go into one published buffer, and the packet carries just its serial
// and length. With no actors there is no packet at all.
TEST_F(GameClientPlayTest, TheActorsBrainsGoOutAsOnePublishedBuffer) {
  SendActorBrains();
  EXPECT_TRUE(AtServer().empty());  // no actor: nothing
  m_Scene.Add(7, 4, 0, true);
  m_Scene.Add(8, 4, 0, false);  // every actor, owned or not
  SendActorBrains();
  const std::vector<Bytes> packets = AtServer();
  ASSERT_EQ(packets.size(), 1u);
  int32_t serial = 0, length = 0;
  for (int32_t s = 1; s < 1000 && !serial; ++s)
    for (int32_t n = 1; n < 200; ++n)
      if (ReplicateBrainsFind(REPLICATE_BRAINS_CLIENT, s, n)) {
        // The inner loop runs on after a match, so length ends as the largest size that was
        // accepted; the check for 16 below therefore also shows that nothing longer passes.
        serial = s;
        length = n;
      }
  ASSERT_NE(serial, 0);
  NetMsgBrains_t brains = {NET_MSG_BRAINS, serial, length};
  EXPECT_EQ(packets[0], Packed(&brains));
  EXPECT_EQ(length, 2 * (4 + 4));  // two records: an id and an empty chunk each
}
