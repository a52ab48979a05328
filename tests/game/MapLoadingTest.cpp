// MapLoadingTest.cpp -- the game's maps: a map loads only with its marker and runs its level
// script, the play screen's panel states, a failed load goes back to the menu, a detached party
// outlives the unload and gets its ids back, the map-change road from the server's answer to the
// move request, the party's arrival through portals, and the game's record in a stream.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "HXWorld/LandGrid.h"
#include "characters/CharacterClasses.h"
#include "characters/ObjectIdTables.h"
#include "characters/Party.h"
#include "characters/PortalStates.h"
#include "characters/PortalTable.h"
#include "core/CallbackLists.h"
#include "core/ConsoleCoreCommands.h"
#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "core/Serialize.h"
#include "game/AppPhase.h"
#include "game/Game.h"
#include "game/MapLoading.h"
#include "game/MenuChoices.h"
#include "game/MenuFrameSet.h"
#include "gameui/InputBlock.h"
#include "gameui/PlayScreen.h"
#include "gameui/UIFrame.h"
#include "net/GameNetMapMessages.h"
#include "scene/SceneMeshObject.h"
#include "scene/TesselMeshClasses.h"
#include "tests/TestSupport.h"
#include "tests/net/handlers/CharacterRpgSupport.h"
#include "tests/net/handlers/ClientHandlersTestSupport.h"
#include "ui/FrameDescription.h"
#include "ui/FrameEngine.h"
#include "ui/FramePictures.h"

namespace {
// Warnings seen since the last clear. The hook registered in SetUp is a plain function that cannot
// reach the fixture, so the list is global. Tests clear it just before the call they check and
// compare the whole list, which also catches an extra warning.
std::vector<std::string> g_Warnings;
void CollectWarning(const char* text) { g_Warnings.push_back(text); }

std::vector<std::string> g_Scripts;
bool g_bBuilds = true;

class MapLoadingTest : public ClientHandlersTest {
 protected:
  void SetUp() override {
    ClientHandlersTest::SetUp();
    FileSystemClear();
    // Counts up within the process, so the map files one test writes are not found by the next.
    static int serial = 0;
    m_Root = test::ScratchDir() + "/maps" + std::to_string(++serial);
    // The tests lean on these rows: gate_north is locked, gate_south is open, both lie on loc01,
    // and cave lies on another map.
    ASSERT_TRUE(test::WriteFile(m_Root + "/portals.csv",
                                "@head,PortalName,MapName,IsLocked,IsPortal,IsInitial\n"
                                "gate_north,North,loc01,1,1,0\n"
                                "gate_south,South,loc01,0,1,1\n"
                                "cave,Cave,loc02,0,1,0\n"));
    // Has to come before PortalTableLoad, which is given no path and finds portals.csv through the
    // file system.
    ASSERT_TRUE(FileAddSearchPath(m_Root.c_str(), false, false));
    PortalTableLoad();
    g_Warnings.clear();
    g_WarningCallbacks.Add(CollectWarning);
    // The steps are global; this copy lets TearDown put the real ones back for tests that follow.
    m_SavedSteps = g_MapLoadSteps;
    g_Scripts.clear();
    g_bBuilds = true;
    // Records the name and succeeds, so when a load fails with g_Scripts still empty, it stopped
    // before this step.
    g_MapLoadSteps.m_pfnRunLevelScript = [](const char* script) {
      g_Scripts.emplace_back(script);
      return true;
    };
    g_MapLoadSteps.m_pfnBuildLevel = [] { return g_bBuilds; };
    InputBlockReset();
    GameCreate();
    for (int i = 0; i < 2; ++i) {
      m_apMembers[i] = new Player_c(21 + i, "hero");
      test::RpgDataOf(m_apMembers[i]);
      ASSERT_TRUE(IdTableAddCharacter(m_apMembers[i], 21 + i));
      PartyAdd(m_apMembers[i]);
    }
    // Takes and drops whatever the setup has sent, so that a test's first look at Sent() shows
    // only its own packets.
    Sent();
  }
  void TearDown() override {
    // TearDown runs even when an ASSERT in SetUp has stopped it early, so a slot can still be
    // null. Several tests empty the party themselves, hence the check before PartyRemove. The
    // fixture's own reference is given up here in each case.
    for (Player_c* member : m_apMembers) {
      if (!member) continue;
      if (PartyIndexOf(member) >= 0) PartyRemove(member);
      member->Release();
    }
    GameDestroy();
    PlayScreenDestroy();
    MenuFrameSetDestroy();
    InputBlockReset();
    AppClearPhase();
    g_MapLoadSteps = m_SavedSteps;
    g_WarningCallbacks.Unregister(CollectWarning);
    PortalTableFree();
    FileSystemClear();
    AppPendingGamePath() = "";
    ClientHandlersTest::TearDown();
  }
  // Writes the marker "<name>.bin" and the script "<name>.ls" as asked. A false flag only skips
  // the writing: a file from an earlier call stays in the folder. The search path is dropped and
  // added again afterwards so that lookups start with the new files in place.
  void WriteMap(const char* name, bool marker, bool script) {
    if (marker) {
      ASSERT_TRUE(test::WriteFile(m_Root + "/" + name + ".bin", "marker"));
    }
    if (script) {
      ASSERT_TRUE(test::WriteFile(m_Root + "/" + name + ".ls", "// level\n"));
    }
    FileSystemClear();
    ASSERT_TRUE(FileAddSearchPath(m_Root.c_str(), false, false));
  }
  // The exact bytes of a move request, for comparing with a sent packet. The number is the
  // portal's row index, or -1 when no portal was named.
  static Bytes Request(int32_t portal) {
    return Packed(NetMsgNavigateMapRequest_t{NET_MSG_NAVIGATE_MAP_REQUEST, portal});
  }
  // The point `height` above the land's centre. Arriving on a map without a usable portal expects
  // 2, navigating within the current map expects 3.
  static D3DXVECTOR4 Above(float height) {
    const D3DXVECTOR4 centre = LandGetCentreHeight();
    return D3DXVECTOR4(centre.x, centre.y + height, centre.z, 1.0f);
  }
  // Compares exactly, without tolerance, so the expected points must be values the float
  // arithmetic reaches exactly. The w component is not checked.
  static void ExpectAt(NPC_c* member, const D3DXVECTOR4& at) {
    const D3DXVECTOR4 p = member->GetScenePosition();
    EXPECT_EQ(p.x, at.x);
    EXPECT_EQ(p.y, at.y);
    EXPECT_EQ(p.z, at.z);
  }

  std::string m_Root;
  MapLoadSteps_t m_SavedSteps = {};
  Player_c* m_apMembers[2] = {};
};

// The expected names show the order inside LoadMap: the marker is checked first, then the game
// takes the new name, and only then can a missing script or a failed build end the load. So "no
// marker" keeps "before", while the later failures leave the new name behind.
TEST_F(MapLoadingTest, AMapLoadsOnlyWithItsMarkerAndRunsItsLevelScript) {
  struct Case_t {
    const char* m_pszName;
    bool m_bMarker, m_bScript, m_bBuilds;
    bool m_bLoads;
    const char* m_pszMapAfter;  // the game's map name after the load
  };
  const Case_t cases[] = {
      {"no marker", false, true, true, false, "before"},
      {"no level script", true, false, true, false, "loc01heightmap"},
      {"a failed build", true, true, false, false, "loc01heightmap"},
      {"a good map", true, true, true, true, "loc01heightmap"},
  };
  for (const Case_t& c : cases) {
    SCOPED_TRACE(c.m_pszName);
    FileSystemClear();
    // The case's index in the array names its folder (0 to 3), so a file written for one case
    // cannot satisfy another.
    const std::string folder = m_Root + "/" + std::to_string(&c - cases);
    if (c.m_bMarker) {
      ASSERT_TRUE(test::WriteFile(folder + "/loc01heightmap.bin", "marker"));
    }
    if (c.m_bScript) {
      ASSERT_TRUE(test::WriteFile(folder + "/loc01heightmap.ls", "// level\n"));
    }
    // Written whatever the flags say, so the folder exists to be added even for a case that has
    // neither file.
    ASSERT_TRUE(test::WriteFile(folder + "/keep", ""));
    ASSERT_TRUE(FileAddSearchPath(folder.c_str(), false, false));
    g_Scripts.clear();
    g_bBuilds = c.m_bBuilds;
    Game_c* game = GetGame();
    game->m_szMapName = "before";
    EXPECT_EQ(game->LoadMap("loc01heightmap"), c.m_bLoads);
    EXPECT_STREQ(game->m_szMapName.Get(), c.m_pszMapAfter);
    // m_bBuilds is left out on purpose: in "a failed build" the script is still expected to have
    // run.
    const bool ran = c.m_bMarker && c.m_bScript;
    EXPECT_EQ(g_Scripts, ran ? std::vector<std::string>{"loc01heightmap.ls"} : std::vector<std::string>{});
  }
  // The map name keeps 31 characters.
  WriteMap(std::string(40, 'm').c_str(), true, true);
  // The files carry the full 40-character name and the load finds them; only the copy kept by the
  // game is cut.
  EXPECT_TRUE(GetGame()->LoadMap(std::string(40, 'm').c_str()));
  EXPECT_EQ(std::string(GetGame()->m_szMapName.Get()), std::string(31, 'm'));
}

// State 5 is left wholly alone, although the map itself still loads. The other two go to the
// loading state, but only the game state hides the HUD: from 13 it stays visible.
TEST_F(MapLoadingTest, ThePlayScreenEntersItsLoadingStateOnlyFromAStateWithoutAPanel) {
  WriteMap("loc01", true, true);
  struct Case_t {
    int32_t m_iState;
    int32_t m_iAfter;
    bool m_bHudHidden, m_bMapChange;
  };
  const Case_t cases[] = {
      {PLAYSCREEN_GAME, PLAYSCREEN_LOADING, true, true},
      {5, 5, false, false},
      {13, PLAYSCREEN_LOADING, false, true},
  };
  for (const Case_t& c : cases) {
    SCOPED_TRACE(c.m_iState);
    UIPlayScreen_c* screen = PlayScreenCreate();
    screen->m_iWindowState = c.m_iState;
    screen->m_bHudVisible = true;
    ASSERT_TRUE(GetGame()->LoadMap("loc01"));
    EXPECT_EQ(screen->m_iWindowState, c.m_iAfter);
    EXPECT_EQ(screen->m_bHudVisible, !c.m_bHudHidden);
    EXPECT_EQ(screen->m_bMapChange, c.m_bMapChange);
    // Expected to follow m_bMapChange in each case, so it shares that column.
    EXPECT_EQ(screen->m_bHudAnchored, c.m_bMapChange);
  }
}

TEST_F(MapLoadingTest, StartingAMapLoadsThePicturesOfThePlaysWindowsAndReleasesTheMenus) {
  // One window of play and one of the menus, each with a picture, as the interface builds them.
  const char* const layout =
      "frame_begin\nframe_object_begin picture\nframe_object_name back\nframe_object_position 0 0 1 1\n"
      "frame_object_picture white.tga\nframe_object_end\nframe_end\n";
  // Both windows get the same layout and picture, so any difference below comes from their type in
  // the frames table, GAME or MENU.
  ASSERT_TRUE(test::WriteFile(m_Root + "/mqtransfer.ui", layout));
  ASSERT_TRUE(test::WriteFile(m_Root + "/mqmenu_main.ui", layout));
  ASSERT_TRUE(test::WriteFile(m_Root + "/white.tga", test::ReadFile(MORQUIST_SOURCE_DIR "/media/textures/white.tga")));
  WriteMap("loc01", true, true);
  ConsoleRegisterCoreCommands();
  FrameDescriptionRegister();
  const std::string table = "@head,type\nmqtransfer,GAME\nmqmenu_main,MENU\n";
  ASSERT_TRUE(FramesTableLoadMemory(table.data(), static_cast<uint32_t>(table.size())));
  MenuFrameSetCreate();
  auto* transfer = new UIFrame_i("mqtransfer.ui");
  auto* menu = new UIFrame_i("mqmenu_main.ui");
  // Gives null both when the frame has no object "back" and when that object is no picture; the
  // assertion after it guards the later uses.
  auto picture = [](Frame_c* frame) { return dynamic_cast<FramePicture_c*>(frame->FindObject("back", false)); };
  ASSERT_TRUE(picture(transfer) && picture(menu));
  // The game starts in the menus, which let the play's pictures go.
  EnterMenuMode(false);
  EXPECT_EQ(picture(transfer)->GetTexture(), nullptr);
  EXPECT_NE(picture(menu)->GetTexture(), nullptr);
  EXPECT_FALSE(GetMenuFrameSet()->m_bInGame);

  // StartMapLoading takes no argument: the map to load is read from this pending path, written as
  // the level script's file name.
  AppPendingGamePath() = "loc01.ls";
  ASSERT_TRUE(StartMapLoading());
  EXPECT_NE(picture(transfer)->GetTexture(), nullptr) << "the window of play draws its picture";
  EXPECT_EQ(picture(menu)->GetTexture(), nullptr);
  EXPECT_TRUE(GetMenuFrameSet()->m_bInGame);
  delete transfer;
  delete menu;
  FrameDescriptionReset();
  FramesTableClear();
}

TEST_F(MapLoadingTest, AFailedLoadAbandonsTheMapAndGoesBackToTheMenu) {
  // Two ways to fail: nomap has no marker, while loc01 passes that check and fails in its build.
  for (const char* pending : {"nomap.ls", "loc01.ls"}) {
    SCOPED_TRACE(pending);
    WriteMap("loc01", true, true);
    g_bBuilds = false;  // loc01 has its marker but its build fails
    // The first round's failure empties the party, so the second round has to fill it again for
    // the count of 0 to prove anything.
    if (PartyCount() == 0)
      for (Player_c* member : m_apMembers) PartyAdd(member);
    GetGame()->SetPortalInfo("gate_south", D3DXVECTOR4(0, 0, 0, 1), D3DXVECTOR4(1, 1, 1, 1), nullptr);
    InputBlockReset();
    // Three raises keep the count clear of its floor: 3 - 2 + 1 = 2. Starting from one or two
    // raises would both end at 1 and hide how often it was lowered.
    SetInputBlock(true);
    SetInputBlock(true);
    SetInputBlock(true);
    AppPendingGamePath() = pending;
    EXPECT_FALSE(StartMapLoading());
    EXPECT_EQ(PartyCount(), 0);
    EXPECT_EQ(GetGame()->m_Portals.Count(), 0);
    // LoadMap alone leaves the new name after a failed build; the clean-up around it has to clear
    // the name.
    EXPECT_STREQ(GetGame()->m_szMapName.Get(), "");
    // Lowered twice; the menu then raises it once, as it does whenever it is entered.
    EXPECT_EQ(InputBlockCount(), 2);
    EXPECT_EQ(AppGetPhase(), APP_PHASE_MENU);
    InputBlockReset();
    // Lowering never goes below 0.
    AppPendingGamePath() = pending;
    // From 0 the two lowerings change nothing, and the menu's raise gives 1.
    EXPECT_FALSE(StartMapLoading());
    EXPECT_EQ(InputBlockCount(), 1);
  }
}

// Follows the members through a whole move and then through its parts: detach, unload, add to the
// new map. The party order and the ids 21 and 22 must come out as they went in.
TEST_F(MapLoadingTest, ADetachedPartyOutlivesTheUnloadAndArrivesWithItsIds) {
  WriteMap("loc02", true, true);
  Game_c* game = GetGame();
  game->m_szMapName = "loc01";
  ASSERT_TRUE(game->MoveToMap("loc02", ""));
  EXPECT_STREQ(game->m_szMapName.Get(), "loc02");
  EXPECT_EQ(g_Scripts, std::vector<std::string>{"loc02.ls"});
  for (int i = 0; i < 2; ++i) {
    Player_c* member = m_apMembers[i];
    EXPECT_EQ(PartyIndexOf(member), i);
    EXPECT_EQ(member->m_uNetworkId, 21u + i);
    EXPECT_EQ(ObjectIdFind(OBJECT_IDS_CHARACTERS, 21 + i), member);
    // Prepared exactly once for the move, with the in-progress flag lowered again on arrival.
    EXPECT_EQ(member->m_iMapChangesPrepared, 1);
    EXPECT_EQ(member->m_bMapChange, 0);
    EXPECT_EQ(member->m_bArrived, 1);
    ExpectAt(member, Above(2.0f));
  }
  // While detached a member is out of the id table, its id kept for its return.
  ASSERT_TRUE(game->DetachForMapChange(m_apMembers[0]));
  EXPECT_FALSE(game->DetachForMapChange(nullptr));
  EXPECT_EQ(ObjectIdFind(OBJECT_IDS_CHARACTERS, 21), nullptr);
  EXPECT_EQ(m_apMembers[0]->m_uNetworkId, 0xFFFFFFFFu);
  GamePauseSetCount(2);
  game->UnloadMap();
  EXPECT_STREQ(game->m_szMapName.Get(), "loc02") << "the unload keeps the map name";
  EXPECT_EQ(GamePauseCount(), 0) << "every pause goes";
  // While the party moves to another map the pause refuses to go: the unload ends all the same.
  CreateGameClient();
  g_pGameClient->m_iGameState = GAME_STATE_TRAVEL;
  GamePauseSetCount(2);
  game->UnloadMap();
  EXPECT_EQ(GamePauseCount(), 2);
  // The refused count would otherwise stay raised for the steps below.
  GamePauseSetCount(0);
  g_pGameClient->Release();
  g_pGameClient = nullptr;
  // The member's own id field was 0xFFFFFFFF while detached; the arrival restores 21 from the kept
  // copy and enters it in the id table again.
  EXPECT_TRUE(game->AddPlayerToTheMapPortal("loc02", "", D3DXVECTOR4(0, 0, 0, 1), m_apMembers[0]));
  EXPECT_EQ(ObjectIdFind(OBJECT_IDS_CHARACTERS, 21), m_apMembers[0]);

  // A map without its marker: the party goes and the menu comes back.
  SetInputBlock(true);
  EXPECT_FALSE(game->MoveToMap("nomap", "cave"));
  EXPECT_STREQ(game->m_szMapName.Get(), "");
  EXPECT_EQ(PartyCount(), 0);
  EXPECT_EQ(InputBlockCount(), 1) << "lowered twice (never below 0), then raised by the menu";
  EXPECT_EQ(AppGetPhase(), APP_PHASE_MENU);
}

TEST_F(MapLoadingTest, TheServersAnswerStartsTheChangeAfterHalfASecondAndAsksForTheMove) {
  WriteMap("loc01", true, true);
  Game_c* game = GetGame();
  game->m_szMapName = "loc01";
  UIPlayScreen_c* screen = PlayScreenCreate();
  // A visible screen with a message on it, so that hiding the one and clearing the other can be
  // seen when the change starts.
  screen->m_bVisible = true;
  screen->ShowScreenMessage("note", 0, 5.0f);
  Dispatch([] {
    NetMsgBeforeNavigate_t message = {NET_MSG_BEFORE_NAVIGATE, "", ""};
    std::strcpy(message.m_szMapName, "loc02");
    std::strcpy(message.m_szTargetName, "cave");
    return message;
  }());
  EXPECT_EQ(g_pGameClient->m_iGameState, GAME_STATE_TRAVEL);
  EXPECT_EQ(game->m_dTravelCountdown, 0.5);
  EXPECT_STREQ(game->m_szTargetPortal.Get(), "cave");
  // 0.5 - 0.3 leaves 0.2, so the first step reports nothing and sends nothing. The second passes
  // zero: the countdown is held at 0.0, not -0.1, and the change starts.
  EXPECT_FALSE(game->TravelStep(0.3));
  EXPECT_TRUE(Sent().empty());
  EXPECT_TRUE(game->TravelStep(0.3));
  EXPECT_EQ(game->m_dTravelCountdown, 0.0);
  EXPECT_STREQ(AppPendingGamePath().Get(), "loc02.ls");
  EXPECT_EQ(AppGetPhase(), APP_PHASE_LOADING);
  EXPECT_FALSE(screen->m_bVisible);
  EXPECT_EQ(screen->m_Notifyer.m_Messages.Count(), 0);
  EXPECT_EQ(InputBlockCount(), 1);
  const std::vector<Bytes> sent = Sent();
  ASSERT_FALSE(sent.empty());
  // Only the last packet is compared; others may be sent before it.
  EXPECT_EQ(sent.back(), Request(PortalInfoFind("cave")->m_iIndex));
  EXPECT_STREQ(game->m_szMapName.Get(), "loc01") << "the move comes with the server's travel";

  // The level script's path keeps 31 characters, ".ls" within them: a map of that length loads
  // from its bare name.
  game->RequestMapChange(std::string(40, 'x').c_str(), "");
  EXPECT_EQ(std::string(game->m_szTargetMap.Get()), std::string(31, 'x'));
  game->StartMapChange();
  EXPECT_EQ(std::string(AppPendingGamePath().Get()), std::string(31, 'x'));
  // The empty portal name travels as -1.
  EXPECT_EQ(Sent().back(), Request(-1));
}

TEST_F(MapLoadingTest, NavigatingMovesThePartyWithinTheMapAndAsksTheServer) {
  Game_c* game = GetGame();
  game->m_szMapName = "loc01";
  // The box runs from (0, 0, 0) to (10, 4, 10), so the members are expected at its middle, (5, 2,
  // 5).
  game->SetPortalInfo("gate_south", D3DXVECTOR4(0, 0, 0, 1), D3DXVECTOR4(10, 4, 10, 1), nullptr);
  struct Case_t {
    const char* m_pszMap;
    const char* m_pszPortal;
    bool m_bMoved;
    D3DXVECTOR4 m_At;
    int32_t m_iRequest;  // -2: nothing sent
  };
  const int32_t south = PortalInfoFind("gate_south")->m_iIndex, cave = PortalInfoFind("cave")->m_iIndex;
  const Case_t cases[] = {
      {"loc01", "gate_south", true, D3DXVECTOR4(5, 2, 5, 1), south},
      {"loc01", "", true, Above(3.0f), -1},
      {"loc01", "cave", false, {}, cave},  // in the table, not placed on this map
      {"loc02", "cave", false, {}, cave},  // another map: the move comes with the server's travel
      {"loc01", "nowhere", false, {}, -2},
  };
  for (const Case_t& c : cases) {
    SCOPED_TRACE(std::string(c.m_pszMap) + " " + c.m_pszPortal);
    InputBlockReset();
    for (Player_c* member : m_apMembers) {
      // A spot that no case expects as a destination, so an unmoved member can be told from a
      // moved one.
      member->PlaceAt(D3DXVECTOR4(1, 7, 2, 1));
      member->m_bArrived = 0;
    }
    g_Warnings.clear();
    game->NavigateToPortal(c.m_pszMap, c.m_pszPortal);
    for (Player_c* member : m_apMembers) {
      ExpectAt(member, c.m_bMoved ? c.m_At : D3DXVECTOR4(1, 7, 2, 1));
      EXPECT_EQ(member->m_bArrived, c.m_bMoved ? 1 : 0);
    }
    const std::vector<Bytes> sent = Sent();
    if (c.m_iRequest == -2) {
      EXPECT_EQ(InputBlockCount(), 0);
      EXPECT_EQ(g_Warnings,
                std::vector<std::string>{"Game_c::GetPortalBox: portal 'nowhere' not found in xls"});
      // Other packets are allowed here. The point is that an unknown name must not be sent as -1,
      // which is the request for no particular portal.
      for (const Bytes& packet : sent) EXPECT_NE(packet, Request(-1));
    } else {
      EXPECT_EQ(InputBlockCount(), 1);
      ASSERT_FALSE(sent.empty());
      EXPECT_EQ(sent.back(), Request(c.m_iRequest));
    }
  }
  // The visit of the portal the members went through is marked.
  EXPECT_TRUE(PortalIsVisited("gate_south", test::PortalStatesOf(m_apMembers[1])));
  // An empty party asks nothing.
  for (Player_c* member : m_apMembers) PartyRemove(member);
  // Drops anything the removals sent, so the check below sees only what navigating sends.
  Sent();
  InputBlockReset();
  game->NavigateToPortal("loc01", "gate_south");
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(InputBlockCount(), 0);
}

TEST_F(MapLoadingTest, AnArrivingMemberStandsAtItsPortalsGateOrAtTheWorldsCentre) {
  Game_c* game = GetGame();
  game->SetPortalInfo("gate_south", D3DXVECTOR4(0, 0, 0, 1), D3DXVECTOR4(10, 4, 10, 1), nullptr);
  Player_c* member = m_apMembers[0];
  struct Case_t {
    const char* m_pszPortal;
    D3DXVECTOR4 m_Given;
    D3DXVECTOR4 m_At;
    std::vector<std::string> m_Warnings;
  };
  const std::string noBox =
      "Game_c::AddPlayerToTheMapPortal(): no info (bbox) for portal '%s' (no portal on map 'loc01'?)";
  // Fills the portal's name into the expected warning.
  auto noBoxFor = [&](const char* portal) {
    std::string text = noBox;
    text.replace(text.find("%s"), 2, portal);
    return text;
  };
  // gate_north has a table row but no box on this map: one warning. "nowhere" lacks the row too:
  // two, in this order. With no name, an origin position counts as none given and leads to the
  // centre. Any other keeps its x and z, while the height is the member's own 7, set in the loop,
  // plus 32 and not the given 0.
  const Case_t cases[] = {
      {"gate_south", {}, D3DXVECTOR4(5, 2, 5, 1), {}},
      {"gate_north", {}, Above(2.0f), {noBoxFor("gate_north")}},
      {"nowhere",
       {},
       Above(2.0f),
       {"Game_c::GetPortalBox: portal 'nowhere' not found in xls", noBoxFor("nowhere")}},
      {"", D3DXVECTOR4(0, 0, 0, 1), Above(2.0f), {}},
      {"", D3DXVECTOR4(3, 0, 4, 1), D3DXVECTOR4(3, 7 + 32, 4, 1), {}},
  };
  for (const Case_t& c : cases) {
    SCOPED_TRACE(c.m_pszPortal);
    member->PlaceAt(D3DXVECTOR4(1, 7, 2, 1));
    g_Warnings.clear();
    EXPECT_TRUE(game->AddPlayerToTheMapPortal("loc01", c.m_pszPortal, c.m_Given, member));
    ExpectAt(member, c.m_At);
    EXPECT_EQ(g_Warnings, c.m_Warnings);
  }
  EXPECT_FALSE(game->AddPlayerToTheMapPortal("loc01", "", D3DXVECTOR4(0, 0, 0, 1), nullptr));
}

// The member's knowledge is set to the opposite of the table for both gates, so each barrier has
// to change. Arriving at gate_south must update gate_north as well.
TEST_F(MapLoadingTest, AnArrivingMemberShowsTheLocksItKnowsThatDifferFromTheTable) {
  // The barriers' class, made here when no other test has (and gone with the test).
  std::unique_ptr<TesselObjectClass_StaticMesh_c> madeClass;
  if (!g_SceneObjectClasses.FindClass("staticmesh"))
    madeClass = std::make_unique<TesselObjectClass_StaticMesh_c>(nullptr, 11, &g_SceneObjectClasses);
  auto* north = new SceneStaticMesh_c(nullptr, nullptr);
  auto* south = new SceneStaticMesh_c(nullptr, nullptr);
  Game_c* game = GetGame();
  game->SetPortalInfo("gate_north", D3DXVECTOR4(0, 0, 0, 1), D3DXVECTOR4(1, 1, 1, 1), north);
  game->SetPortalInfo("gate_south", D3DXVECTOR4(0, 0, 0, 1), D3DXVECTOR4(1, 1, 1, 1), south);
  north->UpdateFade(1.0);
  south->UpdateFade(1.0);
  EXPECT_EQ(*north->GetAlpha(), 1.0f) << "a locked portal keeps its barrier";
  EXPECT_EQ(*south->GetAlpha(), 0.0f) << "an open one shows none";
  // The member opened the north gate and found the south one locked.
  PortalStates_t* states = test::PortalStatesOf(m_apMembers[0]);
  PortalStateGet(states, PortalInfoFind("gate_north"))->m_bLocked = 0;
  PortalStateGet(states, PortalInfoFind("gate_south"))->m_bLocked = 1;
  ASSERT_TRUE(game->AddPlayerToTheMapPortal("loc01", "gate_south", D3DXVECTOR4(0, 0, 0, 1), m_apMembers[0]));
  // A step of 0.02 is enough to reach the end values, so the arrival switches the barriers at once
  // instead of fading them over two seconds.
  north->UpdateFade(0.02);
  south->UpdateFade(0.02);
  EXPECT_EQ(*north->GetAlpha(), 0.0f);
  EXPECT_EQ(*south->GetAlpha(), 1.0f);
  // The lock visuals: at once, or over two seconds.
  game->SetPortalLockVisual(PortalInfoFind("gate_north"), true);
  north->UpdateFade(0.0);
  EXPECT_EQ(*north->GetAlpha(), 1.0f);
  game->UnlockPortalAnimated(PortalInfoFind("gate_north"));
  // Half of the two seconds gives alpha 0.5, the second half 0.
  north->UpdateFade(1.0);
  EXPECT_NEAR(*north->GetAlpha(), 0.5f, 1e-5f);
  north->UpdateFade(1.0);
  EXPECT_EQ(*north->GetAlpha(), 0.0f);
  game->ClearPortals();
  // Only the game's entries are gone; the table's rows remain and can still be looked up.
  EXPECT_EQ(game->GetPortalBox("gate_north"), nullptr);
  EXPECT_EQ(game->FindPortalEntry(PortalInfoFind("gate_south")), nullptr);
  EXPECT_STREQ(game->m_szMapName.Get(), "");
  // Released after ClearPortals, so no entry is left pointing at a mesh the test has let go.
  north->Release();
  south->Release();
}

TEST_F(MapLoadingTest, TheGamesRecordComesBackWithItsPortalEntries) {
  Game_c* game = GetGame();
  game->m_szMapName = "loc01";
  game->SetPortalInfo("gate_south", D3DXVECTOR4(0, 1, 2, 1), D3DXVECTOR4(10, 4, 10, 1), nullptr);
  game->SetPortalInfo("cave", D3DXVECTOR4(-1, -2, -3, 1), D3DXVECTOR4(1, 2, 3, 1), nullptr);
  const std::string path = m_Root + "/game.sav";
  // An ASSERT inside a lambda leaves only the lambda, so a failed write is reported but the test
  // goes on to read.
  auto write = [&](auto body) {
    Writeable_c out(path.c_str(), 0x10000);
    ASSERT_TRUE(out.Open());
    body(out);
    ASSERT_TRUE(out.Close());
  };
  // SerializeGame serves both directions, and the stream decides which. Reading makes a new game
  // in *into, which the caller deletes, even when the result is false because the record was
  // damaged.
  auto read = [&](Game_c** into) {
    Readable_c in(FileOpenPath(path.c_str()), 0x10000);
    in.SetRefusesDamage();
    if (!in.Open()) return false;
    SerializeGame(in, into);
    return !in.HasError();
  };
  write([&](Serializeable_c& out) { SerializeGame(out, &game); });
  Game_c* back = nullptr;
  ASSERT_TRUE(read(&back));
  ASSERT_NE(back, nullptr);
  EXPECT_STREQ(back->m_szMapName.Get(), "loc01");
  ASSERT_EQ(back->m_Portals.Count(), 2);
  // The entry points at the table's own row again, not at a copy.
  EXPECT_EQ(back->m_Portals[0].m_pPortal, PortalInfoFind("gate_south"));
  EXPECT_EQ(back->m_Portals[1].m_Minimum.z, -3.0f);
  EXPECT_EQ(back->m_Portals[1].m_Maximum.y, 2.0f);
  EXPECT_EQ(back->m_Portals[1].m_pObject, nullptr);
  delete back;

  // Hand-written records: the index -1 and a row the table lacks give no entry; a count the bytes
  // cannot hold is the stream's error.
  struct Case_t {
    const char* m_pszName;
    // Kept apart from the number of indexes, so a record can claim more entries than it holds.
    uint32_t m_uCount;
    std::vector<int32_t> m_Indexes;
    bool m_bGood;
    int32_t m_iEntries;
  };
  // The table has three rows, so 99 fits none. Its box must still be read past, or the cave entry
  // after it would be lost. With a count of 1000 the load fails and even the one entry present is
  // not kept.
  const Case_t cases[] = {
      {"index -1", 1, {-1}, true, 0},
      {"a row the table lacks", 2, {99, PortalInfoFind("cave")->m_iIndex}, true, 1},
      {"the same portal twice", 2, {0, 0}, true, 1},
      {"more entries than bytes", 1000, {0}, false, 0},
  };
  for (const Case_t& c : cases) {
    SCOPED_TRACE(c.m_pszName);
    // Must follow SerializeGame's layout step for step: label, 32-byte name, count, then for each
    // entry the index and its two corners.
    write([&](Serializeable_c& out) {
      out.TransferLabel("Game_c");
      char name[32] = "loc09";
      out.Transfer(name, sizeof(name));
      uint32_t count = c.m_uCount;
      out.TransferValue(count);
      for (int32_t index : c.m_Indexes) {
        out.TransferValue(index);
        D3DXVECTOR4 box[2] = {D3DXVECTOR4(0, 0, 0, 1), D3DXVECTOR4(1, 1, 1, 1)};
        out.Transfer(box, sizeof(box));
      }
    });
    Game_c* into = nullptr;
    EXPECT_EQ(read(&into), c.m_bGood);
    ASSERT_NE(into, nullptr);
    // Holds for the damaged record too, since the name comes before the count.
    EXPECT_STREQ(into->m_szMapName.Get(), "loc09");
    EXPECT_EQ(into->m_Portals.Count(), c.m_iEntries);
    delete into;
  }
}
}  // namespace
