// ClientPortalHandlersTest.cpp -- the characters' portal states and the client's portal, travel,
// teleport and game-play pause handlers: a visit marks the member's state, a lock sets the active
// member's state and shows it on the portal's object, travel within the map runs each member's map
// change and places it at the gate (or near where it stood), travel to another map sets its level
// script and answers with the arrival gate, a teleport moves the selected players, and the
// server's pause pauses the game once, stopping the clock and telling the server.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "characters/CharacterClasses.h"
#include "characters/Party.h"
#include "core/CallbackLists.h"
#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "game/Game.h"
#include "game/MapLoading.h"
#include "game/MenuChoices.h"
#include "game/MenuFrameSet.h"
#include "characters/PortalTable.h"
#include "gameui/PlayScreen.h"
#include "HXWorld/ScreenFade.h"
#include "level/GameCamera.h"
#include "level/LevelBuild.h"
#include "objects/PlaceTags.h"
#include "net/GameClient.h"
#include "net/GameNetMapMessages.h"
#include "net/handlers/ClientCharacterHandlers.h"
#include "net/handlers/ClientMapHandlers.h"
#include "scene/CameraView.h"
#include "scene/SceneCamera.h"
#include "scene/SceneMeshObject.h"
#include "scene/TesselMeshClasses.h"
#include "tests/TestSupport.h"
#include "tests/net/handlers/CharacterRpgSupport.h"
#include "tests/net/handlers/ClientHandlersTestSupport.h"

namespace {
std::vector<std::string> g_Warnings;
void CollectWarning(const char* text) { g_Warnings.push_back(text); }

class ClientPortalHandlersTest : public ClientHandlersTest {
 protected:
  void SetUp() override {
    ClientHandlersTest::SetUp();
    FileSystemClear();
    static int serial = 0;
    const std::string root = test::ScratchDir() + "/portals" + std::to_string(++serial);
    ASSERT_TRUE(test::WriteFile(root + "/portals.csv",
                                "@head,PortalName,MapName,IsLocked,IsPortal,IsInitial\n"
                                "Gate_North,North,Loc01,1,1,0\n"
                                "gate_south,South,loc01,0,1,1\n"
                                "GATE_NORTH,Again,loc02,0,0,0\n"
                                "cave,Cave,loc02,0,1,0\n"));
    ASSERT_TRUE(FileAddSearchPath(root.c_str(), false, false));
    PortalTableLoad();
    g_Warnings.clear();
    g_WarningCallbacks.Add(CollectWarning);
    GameCreate();
    for (int i = 0; i < 3; ++i) {
      m_apMembers[i] = new Player_c(21 + i, "hero");
      test::RpgDataOf(m_apMembers[i]);
      PartyAdd(m_apMembers[i]);
    }
    Sent();  // the members joined selected, the first focused and active
  }
  void TearDown() override {
    for (Player_c* member : m_apMembers) {
      PartyRemove(member);
      member->Release();
    }
    GameDestroy();
    PlayScreenDestroy();
    PlaceTagsClear();
    g_WarningCallbacks.Unregister(CollectWarning);
    PortalTableFree();
    FileSystemClear();
    ClientHandlersTest::TearDown();
  }
  static int32_t Index(const char* name) { return PortalInfoFind(name)->m_iIndex; }

  Player_c* m_apMembers[3] = {};
};

TEST_F(ClientPortalHandlersTest, AStateStartsFromThePortalsLockAndAnUnknownPortalIsLocked) {
  const PortalRecord_t* north = PortalInfoFind("gate_north");
  PortalStates_t states;
  EXPECT_TRUE(PortalIsLocked(&states, "gate_north"));
  EXPECT_FALSE(PortalIsLocked(&states, "gate_south"));
  EXPECT_TRUE(PortalIsLocked(&states, "nowhere"));
  EXPECT_FALSE(PortalIsVisited("nowhere", &states));
  EXPECT_EQ(PortalStateGet("nowhere", &states), nullptr);
  EXPECT_EQ(PortalStateGet(&states, PortalInfoFind("nowhere")), nullptr);
  EXPECT_EQ(PortalStateGet(&states, north)->m_bLocked, 1);
  EXPECT_EQ(PortalStateGet(&states, north), PortalStateGet(&states, north));
  EXPECT_EQ(states.Count(), 1);
  PortalStateGet("Gate_North", &states)->m_bLocked = 0;
  EXPECT_EQ(states.Count(), 1);
  EXPECT_FALSE(PortalIsLocked(&states, "GATE_NORTH"));
}

TEST_F(ClientPortalHandlersTest, AVisitMarksTheNamedMemberAndBadOnesOnlyWarn) {
  struct Case {
    int32_t portal;
    int32_t character;
    const char* warning;
  };
  const Case cases[] = {
      {Index("cave"), 22, nullptr},
      {Index("cave"), 99, "CLIENT_MESSAGE_EXECUTE::NET_MSG_PORTAL_VISIT: no needed player at the moment"},
      {-1, 21, "CLIENT_MESSAGE_EXECUTE::NET_MSG_PORTAL_VISIT: can't restore portal by id -1"},
      {2, 21, "CLIENT_MESSAGE_EXECUTE::NET_MSG_PORTAL_VISIT: can't restore portal by id 2"},
  };
  for (const Case& c : cases) {
    g_Warnings.clear();
    Dispatch(NetMsgPortalVisit_t{NET_MSG_PORTAL_VISIT, c.portal, c.character});
    EXPECT_EQ(g_Warnings, c.warning ? std::vector<std::string>{c.warning} : std::vector<std::string>{});
  }
  EXPECT_TRUE(PortalIsVisited("cave", test::PortalStatesOf(m_apMembers[1])));
  EXPECT_EQ(test::PortalStatesOf(m_apMembers[0])->Count(), 0);
  EXPECT_EQ(test::PortalStatesOf(m_apMembers[2])->Count(), 0);
  EXPECT_TRUE(Sent().empty());
}

TEST_F(ClientPortalHandlersTest, ALockSetsTheActiveMembersStateAndShowsItOnThePortal) {
  new TesselObjectClass_StaticMesh_c(nullptr, 11, &g_SceneObjectClasses);
  auto* barrier = new SceneStaticMesh_c(nullptr, nullptr);
  Game_c* game = GetGame();
  game->SetPortalInfo("gate_south", D3DXVECTOR4(0, 0, 0, 1), D3DXVECTOR4(10, 4, 10, 1), barrier);
  game->SetPortalInfo("Gate_South", D3DXVECTOR4(0, 0, 0, 1), D3DXVECTOR4(1, 1, 1, 1), nullptr);
  game->SetPortalInfo("nowhere", D3DXVECTOR4(0, 0, 0, 1), D3DXVECTOR4(1, 1, 1, 1), nullptr);
  EXPECT_EQ(g_Warnings,
            (std::vector<std::string>{
                "Game_c::SetPortalInfo(): adding portal 'Gate_South' for second time - not added (bad map?)",
                "Game_c::GetPortalBox: portal 'nowhere' not found in xls"}));
  ASSERT_EQ(game->m_Portals.Count(), 1);
  // An open portal shows no barrier.
  barrier->UpdateFade(0.0);
  EXPECT_EQ(*barrier->GetAlpha(), 0.0f);

  // Without an active member nothing changes.
  PartyClearFlags(m_apMembers[0], NPC_PARTY_ACTIVE);
  g_Warnings.clear();
  Dispatch(NetMsgPortalSetLock_t{NET_MSG_PORTAL_SET_LOCK, Index("gate_south"), 1, 0});
  EXPECT_EQ(g_Warnings, std::vector<std::string>{
                            "NET_MSG_PORTAL_SET_LOCK: no player @ the moment, portal won't be locked"});
  // Nor does an active member that is no player count.
  auto* follower = new NPC_c(30, "follower");
  PartyAdd(follower);
  PartySetActive(follower);
  ASSERT_EQ(PartyGetActiveCharacter(), follower);
  g_Warnings.clear();
  Dispatch(NetMsgPortalSetLock_t{NET_MSG_PORTAL_SET_LOCK, Index("gate_south"), 1, 0});
  EXPECT_EQ(g_Warnings, std::vector<std::string>{
                            "NET_MSG_PORTAL_SET_LOCK: no player @ the moment, portal won't be locked"});
  EXPECT_EQ(test::PortalStatesOf(follower)->Count(), 0);
  PartyRemove(follower);
  follower->Release();
  PartySetActive(m_apMembers[2]);
  Dispatch(NetMsgPortalSetLock_t{NET_MSG_PORTAL_SET_LOCK, Index("gate_south"), 1, 0});
  EXPECT_TRUE(PortalIsLocked(test::PortalStatesOf(m_apMembers[2]), "gate_south"));
  EXPECT_EQ(test::PortalStatesOf(m_apMembers[0])->Count(), 0);
  barrier->UpdateFade(0.0);
  EXPECT_EQ(*barrier->GetAlpha(), 1.0f);
  // Announced, the barrier fades out over 2 seconds, marked fading so that the scene moves it.
  barrier->m_uFlags &= ~SCENE_OBJECT_FADING;
  Dispatch(NetMsgPortalSetLock_t{NET_MSG_PORTAL_SET_LOCK, Index("gate_south"), 0, 1});
  EXPECT_FALSE(PortalIsLocked(test::PortalStatesOf(m_apMembers[2]), "gate_south"));
  EXPECT_NE(barrier->m_uFlags & SCENE_OBJECT_FADING, 0u);
  barrier->UpdateFade(1.0);
  EXPECT_NEAR(*barrier->GetAlpha(), 0.5f, 1e-4f);
  barrier->UpdateFade(1.0);
  EXPECT_EQ(*barrier->GetAlpha(), 0.0f);
  g_Warnings.clear();
  Dispatch(NetMsgPortalSetLock_t{NET_MSG_PORTAL_SET_LOCK, -1, 1, 0});
  EXPECT_EQ(g_Warnings,
            std::vector<std::string>{
                "CLIENT_MESSAGE_EXECUTE::NET_MSG_PORTAL_SET_LOCK: can't restore portal by id -1"});
  // The entries go with the game; the object's last reference is the test's.
  game->ClearPortals();
  EXPECT_EQ(game->GetPortalBox("gate_south"), nullptr);
  EXPECT_EQ(barrier->GetRefCount(), 1u);
  barrier->Release();
  g_SceneObjectClasses.Clear();
}

// A lock or an opening told with its animation plays the map's camera named as the portal's key,
// unless that camera already runs; one told without it plays none.
TEST_F(ClientPortalHandlersTest, AnAnnouncedLockPlaysTheCameraNamedAsThePortal) {
  ObjectClassRegistrator_c registry;
  new SceneObjectClass_Camera_c(registry.NextIndex(), &registry);
  CameraView_t shot;
  CameraViewReset(&shot);
  auto* view = new hxCameraView_c("gate_south", shot, 2.0f, SCENE_CAMERA_MIDDLE);
  auto* other = new hxCameraView_c("cave", shot, 2.0f, SCENE_CAMERA_MIDDLE);
  GetGame()->SetPortalInfo("gate_south", D3DXVECTOR4(0, 0, 0, 1), D3DXVECTOR4(10, 4, 10, 1), nullptr);
  PartySetActive(m_apMembers[0]);
  // Told without its animation, the lock plays nothing.
  Dispatch(NetMsgPortalSetLock_t{NET_MSG_PORTAL_SET_LOCK, Index("gate_south"), 1, 0});
  EXPECT_EQ(view->GetState(), SCENE_CAMERA_IDLE);
  EXPECT_TRUE(PortalIsLocked(test::PortalStatesOf(m_apMembers[0]), "gate_south"));
  // With it, the opening plays the portal's view and no other.
  Dispatch(NetMsgPortalSetLock_t{NET_MSG_PORTAL_SET_LOCK, Index("gate_south"), 0, 1});
  EXPECT_NE(view->GetState(), SCENE_CAMERA_IDLE);
  EXPECT_EQ(other->GetState(), SCENE_CAMERA_IDLE);
  EXPECT_FALSE(PortalIsLocked(test::PortalStatesOf(m_apMembers[0]), "gate_south"));
  auto step = [view] {
    view->UpdateInList(0.1);
    ScreenFadeUpdate(0.1);
  };
  for (int i = 0; i < 40 && view->GetState() != SCENE_CAMERA_PLAYING; ++i) step();
  ASSERT_EQ(view->GetState(), SCENE_CAMERA_PLAYING);
  // A lock told while it plays does not start it again.
  Dispatch(NetMsgPortalSetLock_t{NET_MSG_PORTAL_SET_LOCK, Index("gate_south"), 1, 1});
  EXPECT_EQ(view->GetState(), SCENE_CAMERA_PLAYING);
  EXPECT_TRUE(PortalIsLocked(test::PortalStatesOf(m_apMembers[0]), "gate_south"));
  for (int i = 0; i < 80 && view->GetState() != SCENE_CAMERA_IDLE; ++i) step();
  EXPECT_EQ(view->GetState(), SCENE_CAMERA_IDLE);
  view->Release();
  other->Release();
  registry.Clear();
  ScreenFadeReset();
}

TEST_F(ClientPortalHandlersTest, TravelWithinTheMapPlacesThePartyAtThePortalsGateCentre) {
  Game_c* game = GetGame();
  game->m_szMapName = "loc01";
  game->SetPortalInfo("cave", D3DXVECTOR4(0, 0, 0, 1), D3DXVECTOR4(10, 4, 10, 1), nullptr);
  NetMsgNavigateMap_t navigate = {};
  navigate.m_uId = NET_MSG_NAVIGATE_MAP;
  std::strcpy(navigate.m_szMapName, "loc01");
  navigate.m_iPortal = Index("cave");
  Dispatch(navigate);
  for (Player_c* member : m_apMembers) {
    const D3DXVECTOR4 at = member->GetScenePosition();
    EXPECT_EQ(at.x, 5.0f);
    EXPECT_EQ(at.y, 2.0f);
    EXPECT_EQ(at.z, 5.0f);
  }
  EXPECT_TRUE(Sent().empty());
}

TEST_F(ClientPortalHandlersTest, TravelWithinTheMapWithoutAPortalOrItsGateRunsTheMapChangeAndSendsNothing) {
  Game_c* game = GetGame();
  game->m_szMapName = "loc01";
  g_pGameClient->m_iGameState = GAME_STATE_STARTED;
  const ClientCreationHooks_t saved = g_ClientCreationHooks;
  static float s_afSearch[3];  // the radius and the height band the search was given
  const auto freePlace = [](NPC_c*, float x, float z, float radius, float minHeight, float maxHeight,
                            D3DXVECTOR4* result) {
    s_afSearch[0] = radius, s_afSearch[1] = minHeight, s_afSearch[2] = maxHeight;
    *result = D3DXVECTOR4(x + 2.0f, 9.0f, z + 1.0f, 1.0f);
    return true;
  };
  const std::string noGate = "NET_MSG_NAVIGATE_MAP: no info for portal 'cave' (no portal on map 'loc02'?)";
  struct Case {
    int32_t portal;
    bool freePlace;       // the search finds a free place
    float x, y, z;        // where each member stands after it
    const char* warning;  // once per member
  };
  const Case cases[] = {
      {-1, false, 1, 7, 2, nullptr},                    // no portal: everyone keeps its place
      {-1, true, 1, 7, 2, nullptr},                     // and no search runs
      {Index("cave"), false, 1, 0, 2, noGate.c_str()},  // no gate, no free place: the ground under it
      {Index("cave"), true, 3, 0, 3, noGate.c_str()},   // no gate: the free place, on the ground
  };
  int32_t prepared = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.portal << " " << c.freePlace);
    g_ClientCreationHooks.m_pfnFindRandomPosition = c.freePlace ? +freePlace : nullptr;
    s_afSearch[0] = 0.0f;
    for (Player_c* member : m_apMembers) {
      member->PlaceAt(D3DXVECTOR4(1, 7, 2, 1));
      member->m_bArrived = 0;
    }
    g_Warnings.clear();
    NetMsgNavigateMap_t navigate = {};
    navigate.m_uId = NET_MSG_NAVIGATE_MAP;
    std::strcpy(navigate.m_szMapName, "loc01");
    navigate.m_iPortal = c.portal;
    Dispatch(navigate);
    ++prepared;
    for (Player_c* member : m_apMembers) {
      const D3DXVECTOR4 at = member->GetScenePosition();
      EXPECT_EQ(at.x, c.x);
      EXPECT_EQ(at.y, c.y);
      EXPECT_EQ(at.z, c.z);
      EXPECT_EQ(member->m_iMapChangesPrepared, prepared);
      EXPECT_EQ(member->m_bMapChange, 0);
      EXPECT_EQ(member->m_bArrived, 1);
      // A member placed near where it stood carries its new place in its own state.
      if (c.warning) {
        EXPECT_EQ(member->m_afPosition[0], c.x);
      }
    }
    EXPECT_EQ(g_Warnings, c.warning ? std::vector<std::string>(3, c.warning) : std::vector<std::string>{});
    if (c.warning && c.freePlace) {
      EXPECT_EQ(s_afSearch[0], 5.0f);
      // Every land height is in the band.
      EXPECT_EQ(s_afSearch[1], -3.4028235e38f);
      EXPECT_EQ(s_afSearch[2], 3.4028235e38f);
    } else {
      EXPECT_EQ(s_afSearch[0], 0.0f);
    }
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(g_pGameClient->m_iGameState, GAME_STATE_STARTED);
    EXPECT_EQ(game->m_iMapMoves, 0);
  }
  // A portal id no record has changes nothing at all.
  NetMsgNavigateMap_t bad = {};
  bad.m_uId = NET_MSG_NAVIGATE_MAP;
  std::strcpy(bad.m_szMapName, "loc01");
  bad.m_iPortal = 2;
  Dispatch(bad);
  EXPECT_TRUE(Logged("\tBad portal index: 2"));
  EXPECT_EQ(m_apMembers[0]->m_iMapChangesPrepared, prepared);
  g_ClientCreationHooks = saved;
}

TEST_F(ClientPortalHandlersTest, TravelToAnotherMapSetsItsLevelScriptAndAnswersWithTheArrivalGate) {
  MenuFrameSetCreate();
  // The two maps are known by their markers and level scripts; no world is made, so neither is
  // built: each level script places the cave's gate, as a map's script places its portals.
  const std::string maps = test::ScratchDir() + "/portal_maps";
  for (const char* map : {"loc02", "loc03"})
    for (const char* extension : {".bin", ".ls"})
      ASSERT_TRUE(test::WriteFile(maps + "/" + map + extension, "\n"));
  ASSERT_TRUE(FileAddSearchPath(maps.c_str(), false, false));
  const MapLoadSteps_t steps = g_MapLoadSteps;
  g_MapLoadSteps = {[](const char*) {
                      GetGame()->SetPortalInfo("cave", D3DXVECTOR4(0, 0, 0, 1), D3DXVECTOR4(10, 4, 10, 1),
                                               nullptr);
                      return true;
                    },
                    [] { return true; }};
  Game_c* game = GetGame();
  struct Case {
    int32_t portal;
    const char* map;
    float arrival[3];  // the position the answer carries
  };
  const Case cases[] = {
      {Index("cave"), "loc02", {5, 2, 5}},
      {-1, "loc03", {0, 0, 0}},  // no portal: an empty portal name, and no gate to look up
  };
  int32_t moves = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.map);
    game->m_szMapName = "loc01";
    g_pGameClient->m_iGameState = GAME_STATE_TRAVEL;
    g_Warnings.clear();
    NetMsgNavigateMap_t navigate = {};
    navigate.m_uId = NET_MSG_NAVIGATE_MAP;
    std::strcpy(navigate.m_szMapName, c.map);
    navigate.m_iPortal = c.portal;
    navigate.m_uSeed = 77;
    navigate.m_Seeds.m_iLever = 40;
    Dispatch(navigate);
    EXPECT_EQ(std::string(AppPendingGamePath().Get()), std::string(c.map) + ".ls");
    EXPECT_STREQ(game->m_szMapName.Get(), c.map);
    EXPECT_EQ(game->m_iMapMoves, ++moves);
    EXPECT_EQ(g_pGameClient->m_iGameState, GAME_STATE_LOADING);
    EXPECT_EQ(g_LevelBuild.m_aiNextIds[LEVEL_ID_LEVER], 40);
    NetMsgMapGenerated_t generated = {NET_MSG_MAP_GENERATED, {}, 1};
    std::memcpy(generated.m_afPosition, c.arrival, sizeof(c.arrival));
    EXPECT_EQ(Sent(), std::vector<Bytes>{Packed(generated)});
    EXPECT_TRUE(g_Warnings.empty());
    // Each member was placed once on each map it came to.
    for (Player_c* member : m_apMembers) EXPECT_EQ(member->m_iMapChangesPrepared, moves);
  }
  // Without the menu frames the client takes the map's seeds but neither moves nor answers.
  MenuFrameSetDestroy();
  game->m_szMapName = "loc01";
  NetMsgNavigateMap_t navigate = {};
  navigate.m_uId = NET_MSG_NAVIGATE_MAP;
  std::strcpy(navigate.m_szMapName, "loc02");
  navigate.m_iPortal = -1;
  navigate.m_Seeds.m_iLever = 41;
  Dispatch(navigate);
  EXPECT_EQ(g_LevelBuild.m_aiNextIds[LEVEL_ID_LEVER], 41);
  EXPECT_EQ(game->m_iMapMoves, moves);
  EXPECT_TRUE(Sent().empty());
  AppPendingGamePath() = "";
  g_MapLoadSteps = steps;
}

TEST_F(ClientPortalHandlersTest, ATeleportMovesTheSelectedPlayersThatAreNotDugIn) {
  ASSERT_TRUE(PlaceTagAdd("altar", D3DXVECTOR4(3, 0, 4, 1)));
  auto* target = new NPC_c(40, "statue");
  target->PlaceAt(D3DXVECTOR4(7, 0, 9, 1));
  ASSERT_TRUE(ObjectIdRegister(OBJECT_IDS_CHARACTERS, 40, target));
  m_apMembers[0]->m_uPartyFlags = NPC_PARTY_SELECTED;
  m_apMembers[1]->m_uPartyFlags = NPC_PARTY_SELECTED;
  m_apMembers[1]->m_bDugIn = 1;
  m_apMembers[2]->m_uPartyFlags = 0;
  m_apMembers[0]->m_iTargetId = 40;
  struct Case {
    const char* place;
    int32_t object;
    float x, z;  // where the first member stands after it
  };
  const Case cases[] = {
      {"altar", 40, 3, 4},  // the place wins over the object
      {"", 40, 7, 9},
      {"", -1, 7, 9},         // no target: nobody moves
      {"nowhere", -1, 7, 9},  // an unknown tag gives no target either
  };
  // The members may walk: a walker fades out, moves once faded and fades in there.
  for (Player_c* member : m_apMembers) member->m_AnimCaps |= NPC_ANIM_CAN_MOVE;
  for (const Case& c : cases) {
    NetMsgTeleportRequest_t request = {NET_MSG_TELEPORT_REQUEST, {}, c.object};
    std::strcpy(request.m_szTargetName, c.place);
    Dispatch(request);
    for (int frame = 0; frame < 40; ++frame)
      for (Player_c* member : m_apMembers) member->MotionStep(0.05);
    const D3DXVECTOR4 at = m_apMembers[0]->GetScenePosition();
    EXPECT_EQ(at.x, c.x) << c.place << " " << c.object;
    EXPECT_EQ(at.z, c.z) << c.place << " " << c.object;
  }
  EXPECT_EQ(m_apMembers[0]->m_iTargetId, -1);
  for (int i = 1; i < 3; ++i) EXPECT_EQ(m_apMembers[i]->GetScenePosition().x, 0.0f);
  ObjectIdUnregister(OBJECT_IDS_CHARACTERS, 40);
  target->Release();
}

TEST_F(ClientPortalHandlersTest, TheServersPauseTurnsTheClockOnlyAtTheFirstPauseAndTheLastRelease) {
  PlayScreenCreate();
  const bool flags[] = {true, true, false, false, false};
  for (bool flag : flags) Dispatch(NetMsgFlag_t{NET_MSG_GAMEPLAY_PAUSE, static_cast<uint8_t>(flag)});
  EXPECT_EQ(Sent(), (std::vector<Bytes>{{14, NET_MSG_TURN_CLOCK, 0}, {14, NET_MSG_TURN_CLOCK, 1}}));
  EXPECT_EQ(GamePauseCount(), 0);
  EXPECT_TRUE(g_pGameClient->m_Clock.m_bRunning);
  EXPECT_FALSE(GetPlayScreen()->m_bPauseTextShown);
  // The first pause shows the pause text until the last release; none while moving to another
  // map.
  Dispatch(NetMsgFlag_t{NET_MSG_GAMEPLAY_PAUSE, 1});
  EXPECT_FALSE(g_pGameClient->m_Clock.m_bRunning);
  EXPECT_TRUE(GetPlayScreen()->m_bPauseTextShown);
  Dispatch(NetMsgFlag_t{NET_MSG_GAMEPLAY_PAUSE, 0});
  g_pGameClient->m_iGameState = GAME_STATE_TRAVEL;
  Dispatch(NetMsgFlag_t{NET_MSG_GAMEPLAY_PAUSE, 1});
  EXPECT_EQ(GamePauseCount(), 0);
  EXPECT_EQ(Sent().size(), 2u);
}
}  // namespace
