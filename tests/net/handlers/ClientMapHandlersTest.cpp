// ClientMapHandlersTest.cpp -- the client's map road handlers through the dispatcher: the level
// script's name, the map's seeds, pause answers, the echo of a generated map after travel, the
// dug-in members hidden and their digs at the start of play and the clock's shifts with their
// fades.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "characters/ObjectIdTables.h"
#include "HXWorld/ScreenFade.h"
#include "characters/NPC.h"
#include "characters/Player.h"
#include "HXWorld/TesselWorld.h"
#include "core/CurrentWorld.h"
#include "rpg/rpgCharacterInfo.h"
#include "scene/CameraRegistry.h"
#include "scene/SceneMeshObject.h"
#include "tools/WorldFixtures.h"
#include <memory>
#include "characters/Party.h"
#include "core/ModuleQrnConfig.h"
#include "core/NamedRandomGenerators.h"
#include "game/Application.h"
#include "game/Game.h"
#include "game/MenuFrameSet.h"
#include "game/ModuleGameTimeTrackers.h"
#include "gameui/InputBlock.h"
#include "gameui/PlayScreen.h"
#include "gameui/UIRecord.h"
#include "level/LevelBuild.h"
#include "net/GameClient.h"
#include "net/GameNetDescriptor.h"
#include "net/GameNetMapMessages.h"
#include "net/ModuleGameNet.h"
#include "net/NetLink.h"
#include "scene/SceneObjectClass.h"
#include "net/handlers/ClientMapHandlers.h"
#include "net/handlers/ClientMessageHandlers.h"
#include "tests/net/ClientPlaySupport.h"
#include "tests/net/handlers/ClientDispatchSupport.h"

namespace {
using Bytes = std::vector<uint8_t>;

// Builds message records by hand, passes them through the client's dispatcher and checks what is
// left in the client's globals and what arrives at the server end of a local link. The map loading
// hook is swapped for a recorder that fills this list, so no level is really loaded. The fixture
// logs a client in without any exchange of messages; tests that need menu frames, a game, an
// application or a play screen create them on top. Reading the link also empties it, so a test
// reads once to drop the packets of its preparation and again for those it checks.
std::vector<std::string> g_loads;

class ClientMapHandlersTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(GetModuleGameNet()->Init());
    ClientRegisterMessageHandlers();
    // Saved before the recorder goes in and put back in TearDown, because the hooks are global and
    // a test may replace them again.
    m_SavedHooks = g_ClientMapHooks;
    g_loads.clear();
    // The lambda captures nothing, so it converts to a plain function pointer; that is why the
    // list it fills lives at namespace scope. Returning true makes the handler go on as after a
    // good load.
    g_ClientMapHooks.m_pfnStartMapLoading = [](const char* script) {
      g_loads.push_back(script);
      return true;
    };
    InputBlockReset();
    ScreenFadeReset();
    ASSERT_TRUE(GetModuleGameTimeTrackers()->Init());
    // A logged-in client on the link, whose sends the test reads at the link's server end.
    ASSERT_TRUE(NetworkStartLocal());
    CreateGameClient();
    ASSERT_TRUE(g_pNetClient->Connect("127.0.0.1", 0));
    // The server end has to take the connection up before anything can be read from it. The 0
    // expected here is also the index that Sent() reads from.
    ASSERT_EQ(g_pNetServer->Poll(0), 0);
    // Set directly instead of by a login exchange, so that no login packets lie on the link ahead
    // of what a test provokes; the seed test counts on exactly one packet.
    g_pGameClient->m_iConnectionState = GAME_CLIENT_LOGGED_IN;
  }
  void TearDown() override {
    // TearDown also runs when an assertion stopped SetUp early, so the client may not exist yet.
    if (g_pGameClient) g_pGameClient->Release();
    g_pGameClient = nullptr;
    // This and the next call run after every test, also those that made neither menu frames nor a
    // game, so a test that makes them need not destroy them.
    MenuFrameSetDestroy();
    GameDestroy();
    g_ClientMapHooks = m_SavedHooks;
    GetModuleGameTimeTrackers()->Shutdown();
    InputBlockReset();
    ScreenFadeReset();
    NetworkStop();
    GetModuleGameNet()->Shutdown();
  }
  static bool Dispatch(const void* record) { return test::DispatchToClient(record); }
  // The messages the client sent since the last call.
  static std::vector<Bytes> Sent() {
    std::vector<Bytes> packets;
    uint8_t buffer[12000];
    // A positive result is the length of one packet; zero or less ends the loop. Packets stay
    // apart, so the size of the result counts messages, and byte 1 of a packet is its message id.
    for (int32_t n; (n = g_pNetServer->Receive(0, buffer, sizeof(buffer))) > 0;)
      packets.emplace_back(buffer, buffer + n);
    return packets;
  }
  static NetMsgMap_t Map(const std::string& name) {
    NetMsgMap_t map = {};
    map.m_uId = NET_MSG_MAP;
    // The copy has no bound: the name and its terminator must fit the field. The longest name used
    // here has 255 characters, 256 bytes with the terminator.
    std::strcpy(map.m_szMapName, name.c_str());
    map.m_uSeed = 1234;
    map.m_iEventNamespace = 7;
    // All eight differ, so a seed that lands in the wrong counter shows up: the tests expect 8 for
    // movers, 3 for projectiles and 4 for attached casts.
    map.m_Seeds = {1, 2, 3, 4, 5, 6, 7, 8};
    map.m_bStaticOnly = 1;
    return map;
  }

  ClientMapHooks_t m_SavedHooks = {};
};

TEST_F(ClientMapHandlersTest, TheLevelScriptTakesAsMuchOfTheExtensionAsFitsIn255Characters) {
  MenuFrameSetCreate();
  const struct {
    size_t m_uLength;
    const char* m_pTail;
  } cases[] = {{252, ".ls"}, {253, ".l"}, {254, "."}, {255, ""}};
  // Length and tail add up to 255 in each case: 252 leaves room for the three characters of ".ls",
  // 253 for two, 254 for the dot and 255 for nothing.
  for (const auto& each : cases) {
    g_loads.clear();
    const NetMsgMap_t map = Map(std::string(each.m_uLength, 'm'));
    ASSERT_TRUE(Dispatch(&map));
    ASSERT_EQ(g_loads.size(), 1u);
    EXPECT_EQ(g_loads[0], std::string(each.m_uLength, 'm') + each.m_pTail);
  }
}

TEST_F(ClientMapHandlersTest, TheMapSeedsTheLevelBuildAndAnswersThatItIsGenerated) {
  MenuFrameSetCreate();
  const NetMsgMap_t first = Map("loc01");
  ASSERT_TRUE(Dispatch(&first));
  EXPECT_EQ(g_LandRandom.GetSeed(), 1234u);
  EXPECT_EQ(g_LevelBuild.m_bStaticOnly, 1);
  EXPECT_EQ(g_LevelBuild.m_iEventNamespace, 7);
  EXPECT_EQ(g_LevelBuild.m_aiNextIds[LEVEL_ID_MOVER], 8);
  // The projectiles and attached effects the client makes next take the server's next ids.
  EXPECT_EQ(ObjectIdNext(OBJECT_IDS_PROJECTILES), 3u);
  EXPECT_EQ(ObjectIdNext(OBJECT_IDS_ATTACHED_CASTS), 4u);
  EXPECT_EQ(g_pGameClient->m_iGameState, GAME_STATE_LOADING);
  // Checked after the good load and again after the failed one: neither way may leave the player's
  // input blocked.
  EXPECT_EQ(InputBlockCount(), 0);
  const std::vector<Bytes> sent = Sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0][1], NET_MSG_MAP_GENERATED);
  // A failed load answers nothing.
  g_ClientMapHooks.m_pfnStartMapLoading = [](const char*) { return false; };
  const NetMsgMap_t second = Map("loc02");
  ASSERT_TRUE(Dispatch(&second));
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(InputBlockCount(), 0);
}

TEST_F(ClientMapHandlersTest, PauseAnswersWithTheBlockAndCountsEvenWhenNothingIsBlocked) {
  NetMsgFlag_t pause = {NET_MSG_GAME_PAUSE, 0};
  ASSERT_TRUE(Dispatch(&pause));
  EXPECT_EQ(InputBlockCount(), 0);
  // The two counters part here. A release with nothing blocked leaves the input block at 0 but
  // takes the pause count to -1, so the pause that follows gives 1 and 0. The answer repeats the
  // flag both times.
  EXPECT_EQ(g_pGameClient->m_iPauseCount, -1);
  pause.m_bFlag = 1;
  ASSERT_TRUE(Dispatch(&pause));
  EXPECT_EQ(InputBlockCount(), 1);
  EXPECT_EQ(g_pGameClient->m_iPauseCount, 0);
  const std::vector<Bytes> sent = Sent();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0], (Bytes{14, NET_MSG_GAME_PAUSE, 0}));
  EXPECT_EQ(sent[1], (Bytes{14, NET_MSG_GAME_PAUSE, 1}));
}

TEST_F(ClientMapHandlersTest, AGeneratedMapAfterTravelAddsTheAutoSaveTime) {
  // The settings are global and TearDown does not restore them, so the test puts both back itself.
  const bool autoSave = g_EngineSettings.m_bClAutoSave;
  const float autoSaveTime = g_EngineSettings.m_fClAutoSaveTime;
  g_EngineSettings.m_bClAutoSave = true;
  g_EngineSettings.m_fClAutoSaveTime = 300.0f;
  // A start other than 0 makes the reset visible. The timer goes from 50 to 0 without travel, then
  // to 300 with it, and from 300 back to 0 once automatic saves are off.
  g_pGameClient->m_Autosave.m_dTimer = 50.0;
  NetMsgMapGenerated_t generated = {NET_MSG_MAP_GENERATED, {}, 0};
  ASSERT_TRUE(Dispatch(&generated));
  EXPECT_EQ(g_pGameClient->m_Autosave.m_dTimer, 0.0);
  generated.m_bTravelled = 1;
  ASSERT_TRUE(Dispatch(&generated));
  EXPECT_EQ(g_pGameClient->m_Autosave.m_dTimer, 300.0);
  // Without automatic saves the timer stays at 0.
  g_EngineSettings.m_bClAutoSave = false;
  ASSERT_TRUE(Dispatch(&generated));
  EXPECT_EQ(g_pGameClient->m_Autosave.m_dTimer, 0.0);
  g_EngineSettings.m_bClAutoSave = autoSave;
  g_EngineSettings.m_fClAutoSaveTime = autoSaveTime;
}

TEST_F(ClientMapHandlersTest, TheStartOfPlaySendsADigForEachDugInMemberFirst) {
  NPC_c* members[3] = {new NPC_c(11, "a"), new NPC_c(12, "b"), new NPC_c(13, "c")};
  members[0]->m_bDugIn = 1;
  members[2]->m_bDugIn = 1;
  for (NPC_c* member : members) PartyAdd(member);
  Sent();  // the member in play joined selected, focused and active
  // The message carries nothing but its id, so the bare id serves as the record.
  const uint32_t start = NET_MSG_START_GAME;
  ASSERT_TRUE(Dispatch(&start));
  const std::vector<Bytes> sent = Sent();
  // At least two, since other messages may follow. What is fixed is the front of the queue: the
  // digs in party order, with the member's id as the last byte, 11 and then 13, and none for 12.
  ASSERT_GE(sent.size(), 2u);
  EXPECT_EQ(sent[0], (Bytes{14, 23, 11}));
  EXPECT_EQ(sent[1], (Bytes{14, 23, 13}));
  EXPECT_EQ(members[0]->m_iDugId, 11);
  EXPECT_EQ(members[1]->m_iDugId, -1);
  EXPECT_EQ(g_pGameClient->m_iGameState, GAME_STATE_STARTED);
  for (NPC_c* member : members) {
    // The party is global and outlasts the test, so a member leaves it before the test gives up
    // its reference.
    PartyRemove(member);
    member->Release();
  }
}

TEST_F(ClientMapHandlersTest, TheStartOfPlayHidesEachDugInMemberFromThePartyBeforeItLeaves) {
  // Static, so that the hook below can reach it without a capture. A static keeps its contents
  // when the test is repeated in one process, hence the clear.
  static std::vector<int32_t> s_Removed;
  s_Removed.clear();
  const PartyPortraitHooks_t saved = g_PartyPortraitHooks;
  g_PartyPortraitHooks.m_pfnRemove = [](NPC_c* character) { s_Removed.push_back(NPC_c::IdOf(character)); };
  NPC_c* members[3] = {new NPC_c(11, "a"), new NPC_c(12, "b"), new NPC_c(13, "c")};
  members[0]->m_bDugIn = 1;
  members[2]->m_bDugIn = 1;
  for (NPC_c* member : members) PartyAdd(member);
  // The dug-in first member still holds the active bit, which goes to the member in play.
  members[0]->m_uPartyFlags = NPC_PARTY_ACTIVE;
  // The flags are written over what joining gave, so the start of play has to hand the active bit
  // from 11 to 12. In the test before this one the bit needed no handing over, and the digs came
  // first.
  members[1]->m_uPartyFlags = 0;
  Sent();
  const uint32_t start = NET_MSG_START_GAME;
  ASSERT_TRUE(Dispatch(&start));
  EXPECT_EQ(s_Removed, (std::vector<int32_t>{11, 13}));
  EXPECT_EQ(PartyGetActiveCharacter(), members[1]);
  EXPECT_FALSE(members[0]->m_uPartyFlags & NPC_PARTY_ACTIVE);
  // The party's word of the handed bit comes before the dig of the member that gave it up.
  const std::vector<Bytes> sent = Sent();
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent.back(), (Bytes{14, 23, 13}));
  g_PartyPortraitHooks = saved;
  for (NPC_c* member : members) {
    PartyRemove(member);
    member->Release();
  }
}

TEST_F(ClientMapHandlersTest, ATimeShiftRunsTheClockAndFadesToATenthAndBack) {
  NetMsgTimeShift_t shift = {NET_MSG_TIMESHIFT, 10.0, 6.0, 1};
  ASSERT_TRUE(Dispatch(&shift));
  // The speed is the shift in seconds over its duration: 6 hours are 21600 seconds, and over 10
  // seconds that makes 2160.
  EXPECT_EQ(g_pGameClient->m_Clock.m_dTemporarySpeed, 2160.0);
  // Both fades wait; the first starts with the next update of the trackers.
  EXPECT_EQ(GetGameTimeTrackers()->m_FadeView.Count(), 2);
  // A step of zero is enough to start the first fade, which then leaves the list. The trackers
  // start fades and ScreenFadeUpdate moves the opacity, so the test steps both by hand. Five of
  // the ten seconds reach 0.1, the other five return to 0.
  GetModuleGameTimeTrackers()->Update(0.0);
  EXPECT_EQ(GetGameTimeTrackers()->m_FadeView.Count(), 1);
  ScreenFadeUpdate(5.0);
  EXPECT_FLOAT_EQ(ScreenFadeGetOpacity(), 0.1f);
  GetModuleGameTimeTrackers()->Update(5.0);
  ScreenFadeUpdate(5.0);
  EXPECT_FLOAT_EQ(ScreenFadeGetOpacity(), 0.0f);
  // A second shift while one runs queues its fades only.
  NetMsgTimeShift_t other = {NET_MSG_TIMESHIFT, 1.0, 1.0, 0};
  ASSERT_TRUE(Dispatch(&other));
  // The second shift, one hour in one second, would have set 3600.
  EXPECT_EQ(g_pGameClient->m_Clock.m_dTemporarySpeed, 2160.0);
}

TEST_F(ClientMapHandlersTest, TheTimeOfDayTakesTheServersTimeUnlessItIsNotFinite) {
  NetMsgGameTimeOfDay_t time = {NET_MSG_GAME_TIME_OF_DAY, 57599.5};
  ASSERT_TRUE(Dispatch(&time));
  EXPECT_EQ(g_pGameClient->m_Clock.m_dTime, 57599.5);
  // The message is still accepted; just its value is dropped. A stored NaN could not slip through,
  // because NaN compares unequal to everything, and the time set above is what must remain.
  for (double refused : {double(NAN), double(INFINITY), double(-INFINITY)}) {
    time.m_dTime = refused;
    ASSERT_TRUE(Dispatch(&time));
    EXPECT_EQ(g_pGameClient->m_Clock.m_dTime, 57599.5) << refused;
  }
}

TEST_F(ClientMapHandlersTest, ATimeShiftWithoutARateIsRefusedWhole) {
  // None of these durations gives a usable speed for 6 hours: 0 divides by zero, -1 would run the
  // clock backwards at -21600, NaN stays NaN and infinity gives 0. Refused whole means that no
  // fade is queued either.
  for (double duration : {0.0, -1.0, double(NAN), double(INFINITY)}) {
    NetMsgTimeShift_t shift = {NET_MSG_TIMESHIFT, duration, 6.0, 1};
    ASSERT_TRUE(Dispatch(&shift));
    EXPECT_FALSE(g_pGameClient->m_Clock.IsShifting()) << duration;
    EXPECT_TRUE(GetGameTimeTrackers()->m_FadeView.IsEmpty());
    EXPECT_EQ(ScreenFadeGetOpacity(), 0.0f);
  }
}
}  // namespace

TEST_F(ClientMapHandlersTest, TheBrainsAfterTravelNeedNoActorClass) {
  // A scene world whose classes are not registered: the actors' brains find no actor and send
  // nothing, and the rest of the answer still runs.
  for (int index = 0; index < ObjectClassRegistrator_c::kMaxClasses; ++index) {
    // The class table is global, so an "actor" class left by another test may still be in it.
    // Slots can be empty, hence the null check.
    SceneObjectClass_c* objectClass = g_SceneObjectClasses.GetClassByIndex(index);
    if (objectClass && std::string(objectClass->GetName()) == "actor") delete objectClass;
  }
  clientplay::ActorWorld_c world;
  g_pSceneWorld = &world;
  g_GameClientHooks.m_pfnActorCharacter = clientplay::ActorCharacter;
  // Called directly as well; the one check for an empty link below covers this call and the
  // dispatched answer.
  SendActorBrains();
  NetMsgMapGenerated_t generated = {NET_MSG_MAP_GENERATED, {}, 1};
  ASSERT_TRUE(Dispatch(&generated));
  EXPECT_TRUE(Sent().empty());
  // The test leaves the setting as it finds it, so it accepts either outcome: the save time when
  // automatic saves are on, 0 when they are off.
  EXPECT_EQ(g_pGameClient->m_Autosave.m_dTimer,
            g_EngineSettings.m_bClAutoSave ? g_EngineSettings.m_fClAutoSaveTime : 0.0);
  // The world is a local object, so the global must let go of it before the test returns; TearDown
  // releases the client after that.
  g_pSceneWorld = nullptr;
  g_GameClientHooks.m_pfnActorCharacter = nullptr;
}

TEST_F(ClientMapHandlersTest, TheFogOfWarAnswerRebuildsTheMapWindowsFog) {
  ResetGameUIRecord();
  const uint32_t response = NET_MSG_WAR_FOG_RESPONSE;
  ASSERT_TRUE(Dispatch(&response));
  EXPECT_EQ(GetGameUIRecord().m_iFogRebuilds, 1);
  EXPECT_TRUE(Sent().empty());
}

TEST_F(ClientMapHandlersTest, TheWordOfATravelShowsTheLoadingStateKeepsTheTargetAndTravels) {
  NetMsgBeforeNavigate_t before = {NET_MSG_BEFORE_NAVIGATE, {}, {}};
  // Forty characters go into the message, but the game is expected to keep a target name of 31.
  std::strcpy(before.m_szMapName, std::string(40, 'm').c_str());
  std::strcpy(before.m_szTargetName, "gate_north");
  // Without a game the client still travels.
  ASSERT_TRUE(Dispatch(&before));
  EXPECT_EQ(g_pGameClient->m_iGameState, GAME_STATE_TRAVEL);
  g_pGameClient->m_iGameState = GAME_STATE_PLAYING;
  // The play screen leaves a panel it shows; from its game state it enters the loading state.
  const struct {
    // The window state before and after the message. Of the three cases, the HUD is hidden just
    // when the screen was in its game state; state 13 goes to loading too but keeps the HUD, and
    // the inventory changes nothing.
    int32_t m_iState, m_iAfter;
    bool m_bHud, m_bMapChange;
  } cases[] = {
      {PLAYSCREEN_GAME, PLAYSCREEN_LOADING, false, true},
      {PLAYSCREEN_INVENTORY, PLAYSCREEN_INVENTORY, true, false},
      {13, PLAYSCREEN_LOADING, true, true},
  };
  Game_c* game = GameCreate();
  for (const auto& each : cases) {
    SCOPED_TRACE(each.m_iState);
    UIPlayScreen_c* screen = PlayScreenCreate();
    screen->m_iWindowState = each.m_iState;
    screen->SetHudVisible(true);
    // The game is shared by the cases, so the countdown is cleared to show that each message sets
    // it to 0.5 anew.
    game->m_dTravelCountdown = 0.0;
    ASSERT_TRUE(Dispatch(&before));
    EXPECT_EQ(screen->m_iWindowState, each.m_iAfter);
    EXPECT_EQ(screen->m_bHudVisible, each.m_bHud);
    EXPECT_EQ(screen->m_bMapChange, each.m_bMapChange);
    EXPECT_EQ(std::string(game->m_szTargetMap.Get()), std::string(31, 'm'));
    EXPECT_STREQ(game->m_szTargetPortal.Get(), "gate_north");
    EXPECT_EQ(game->m_dTravelCountdown, 0.5);
    EXPECT_EQ(g_pGameClient->m_iGameState, GAME_STATE_TRAVEL);
    // TearDown does not destroy the play screen, and the next case needs a fresh one.
    PlayScreenDestroy();
  }
  EXPECT_TRUE(Sent().empty());
}

TEST_F(ClientMapHandlersTest, AGameOverStartsOnceWithTheOutcomeItWasToldAndEnds) {
  NetMsgFlag_t start = {NET_MSG_GAME_OVER_START, 0};
  const uint32_t end = NET_MSG_GAME_OVER_END;
  // Without the application object both are ignored.
  ASSERT_TRUE(Dispatch(&start));
  ASSERT_TRUE(Dispatch(&end));
  VantorApplication_c* application = ApplicationCreate();
  GameCreate();
  PlayScreenCreate();
  ASSERT_TRUE(Dispatch(&start));
  EXPECT_TRUE(application->IsGameOver());
  EXPECT_FALSE(application->m_bGameWon);
  EXPECT_EQ(InputBlockCount(), 1);
  // A second start during the game over changes nothing, not even the outcome.
  start.m_bFlag = 1;
  ASSERT_TRUE(Dispatch(&start));
  EXPECT_FALSE(application->m_bGameWon);
  // Still 1 and not 2: a game over takes a single input block however often its start is told, so
  // the one end message brings the count back to 0.
  EXPECT_EQ(InputBlockCount(), 1);
  ASSERT_TRUE(Dispatch(&end));
  EXPECT_FALSE(application->IsGameOver());
  EXPECT_EQ(InputBlockCount(), 0);
  PlayScreenDestroy();
  ApplicationDestroy();
}

namespace {
TEST_F(ClientMapHandlersTest, TheStartOfPlayShowsTheActiveMembersMarksAndTurnsTheMembersToTheCentre) {
  WorldFixtureRegisterClasses();
  auto actorClass = std::make_unique<SceneObjectClass_Mesh_c>("actor", 24, &g_SceneObjectClasses);
  SceneObjectClass_Mesh_c& actors = *actorClass;
  auto* world = new TesselWorld_c(2, 2);  // its centre at (16, 16)
  SetCurrentTesselWorld(world, false);
  auto* hero = new Player_c(21, "hero");
  auto* rpg = new rpgCharacterInfo_c;
  rpg->m_pMarks = std::make_unique<CharacterMarks_c>();
  // The mark is put straight into the hero's record, so nothing in the world shows it until play
  // starts.
  ASSERT_TRUE(CharacterMarksSetExclamation(rpg->m_pMarks.get(), 1, "wolf"));
  hero->m_pRpgData = rpg;
  auto* wolf = new NPC_c(22, "wolf");
  auto* crow = new NPC_c(23, "crow");
  // The cast gives the list one element type, since the hero is a Player_c and the others are
  // NPC_c.
  for (NPC_c* character : {static_cast<NPC_c*>(hero), wolf, crow}) {
    ASSERT_TRUE(character->SetClass(&actors));
    ASSERT_TRUE(character->EnterWorld());
  }
  // The hero stands at x 16, z 4 and the centre is at 16, 16. The way there is (0, 12), which has
  // the direction (0, 1) expected below.
  hero->PlaceAt(D3DXVECTOR4(16.0f, 0.0f, 4.0f, 1.0f));
  // Only the hero joins the party, so the wolf shows its mark as a character of the world, not as
  // a member.
  PartyAdd(hero);
  const uint32_t start = NET_MSG_START_GAME;
  ASSERT_TRUE(Dispatch(&start));
  EXPECT_EQ(wolf->m_iShownExclamation, 1) << "the hero keeps its mark";
  EXPECT_EQ(crow->m_iShownExclamation, -1) << "of the crow it keeps none";
  D3DXVECTOR4 facing;
  hero->GetDirection(&facing);
  EXPECT_NEAR(facing.x, 0.0f, 1e-5f);
  EXPECT_NEAR(facing.z, 1.0f, 1e-5f) << "towards the centre";
  PartyRemove(hero);
  CameraClearAll();  // the facing aimed the player camera
  for (NPC_c* character : {static_cast<NPC_c*>(hero), wolf, crow}) {
    if (character->IsInWorld()) WorldRemoveObject(character);
    character->Release();
  }
  // The order matters from here: the characters are gone, the global lets go of the world before
  // its release, and the class the characters used goes after them, ahead of clearing the
  // registry.
  SetCurrentTesselWorld(nullptr, false);
  world->Release();
  actorClass.reset();
  g_SceneObjectClasses.Clear();
}
}  // namespace
