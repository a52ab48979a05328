// DemoGameTest.cpp -- the demo's single game in one process, as ./run.sh plays it: from the menu
// the demo chooses a new game, the connecting window logs in to the single-play lobby, which
// starts a game server; the client loads the first map of the media through the game, the map
// road runs (client states 2, 64 and 4, the game server's flags 2, 4, 8 and 4, "game_start"), the
// demo makes the loading screen's click and its play steps run; leaving the game leaves no
// server, lobby or client behind. A map without its marker file returns to the menu.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "characters/AIScheduler.h"
#include "characters/KeyBindings.h"
#include "characters/NPC.h"
#include "characters/Party.h"
#include "characters/UserInput.h"
#include "core/ConsoleCommand.h"
#include "core/ConsoleCoreCommands.h"
#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "core/ModuleQrnConfig.h"
#include "HXRender/rmode.h"
#include "HXWorld/TesselWorld.h"
#include "game/AppPhase.h"
#include "game/Application.h"
#include "game/ClientLinks.h"
#include "game/DemoGame.h"
#include "game/ModuleRpg.h"
#include "characters/ObjectIdTables.h"
#include "game/Game.h"
#include "game/MenuFrameSet.h"
#include "gameui/GameControls.h"
#include "gameui/InputBlock.h"
#include "gameui/UIUserInput.h"
#include "input/ScreenPick.h"
#include "net/GameClient.h"
#include "net/handlers/ClientCharacters.h"
#include "net/handlers/ClientMessageHandlers.h"
#include "objects/hxItem.h"
#include "rpg/rpgCharacter.h"
#include "scene/CameraInputLinks.h"
#include "scene/MeshModule.h"
#include "scene/ModulePers.h"
#include "scene/SceneMotion.h"
#include "scene/SceneSpotlitObject.h"
#include "tests/HXRender/RenderTestSupport.h"
#include "tests/TestSupport.h"
#include "tests/net/GameServerTestSupport.h"
#include "tools/WorldFixtures.h"
#include "ui/FrameEngine.h"
#include "spells/ServerSpellTable.h"
#include "spells/SpellRegistry.h"
#include "spells/rpgSpellInfo.h"
#include "spells/hxSpell.h"
#include "spells/SpellTables.h"
#include "ai/Behavior.h"
#include "ai/BrainFuzzy.h"
#include "ai/BrainRegistry.h"
#include "ai/PerceptionCondition.h"
#include "game/ModuleGameMisc.h"
#include "game/GameMapObjects.h"
#include "HXWorld/WorldObjectClasses.h"
#include "characters/ObjectClassMasks.h"
#include "objects/hxObjectClasses.h"
#include "scene/ColMeshClass.h"
#include "rpg/SpellPages.h"

namespace {
// The render layer on the null device, for a test of its own fixture.
class NullDevice : public test::RenderNullTest {
 public:
  void Start() {
    SetUp();
    ASSERT_TRUE(RenderInit());
  }
  void Stop() { TearDown(); }
  void TestBody() override {}
};

// The pointer's ray from a point straight down, as the controls' pick reads it.
class ControlsPickTest_c : public AIUserInput_c {
 public:
  bool GetPickRay(ScreenPickRay_t* ray) override {
    ray->m_Origin = m_Origin;
    ray->m_Direction = D3DXVECTOR4(0.0f, -1.0f, 0.0f, 0.0f);
    return true;
  }
  D3DXVECTOR4 m_Origin{0.0f, 0.0f, 0.0f, 1.0f};
};

class DemoGameTest : public GameServerTest {
 protected:
  void SetUp() override {
    GameServerTest::SetUp();
    ClientRegisterMessageHandlers();
    // The demo runs on the commands it registers: the level's, left by an earlier test, would
    // generate the map on a landscape these tests do not make.
    ConsoleRemoveAllCommands();
    ConsoleRegisterCoreCommands();
    m_SavedClientHooks = g_GameClientHooks;
    GameClientLinksInstall();
    InputBlockReset();
    // The demo's new game loads the key bindings when none are (another test may have left some).
    GamePadUnload();
    // The settings as a program that never started the game's modules holds them (an earlier
    // test's start leaves the configuration's defaults): the player is "hero", and the main hero
    // names no row of the character table, so a new game's party starts empty.
    m_SavedSettings = g_EngineSettings;
    std::strcpy(g_EngineSettings.m_szNetPlayerName, "hero");
    g_EngineSettings.m_szClCharacter[0] = 0;
    ApplicationCreate();
    GameCreate();
    MenuFrameSetCreate();
    EnterMenuMode(true);
    DemoGameReset();
  }
  void TearDown() override {
    DemoGameReset();
    GetApplication()->LeaveGame();
    GetApplication()->EndSession(true);
    MenuFrameSetDestroy();
    GameDestroy();
    ApplicationDestroy();
    InputBlockReset();
    // The demo's new game loads the key bindings.
    GamePadUnload();
    FileSystemClear();
    g_EngineSettings = m_SavedSettings;
    g_GameClientHooks = m_SavedClientHooks;
    GameServerTest::TearDown();
    // The landscape goes last, after the client's character list it shares characters with.
    if (m_bLandscape) {
      SetCurrentTesselWorld(nullptr, false);
      g_SceneObjectClasses.Clear();
    }
    if (m_bClasses) {
      g_ColObjectClasses.Clear();
      ObjectClassMasksCompute();
    }
  }
  // The landscape the game shows, on which the map's level is built.
  // With the world's and the game's object classes, characters stand in the collision world by
  // their bodies.
  void ShowLandscape(bool withClasses = false) {
    if (withClasses) {
      g_SceneObjectClasses.Clear();
      g_ColObjectClasses.Clear();
      RegisterWorldObjectClasses();
      RegisterGameObjectClasses();
      GameMiscRegisterCollisionClasses();
      ObjectClassMasksCompute();
      m_bClasses = true;
    } else {
      WorldFixtureRegisterClasses();
    }
    auto* world = new TesselWorld_c(2, 2);
    SetCurrentTesselWorld(world, false);
    world->Release();
    m_bLandscape = true;
  }
  static void UseMedia(const std::string& folder) {
    FileSystemClear();
    ASSERT_TRUE(FileAddSearchPath(folder.c_str(), false, false));
  }
  // Frames as the frame driver runs them: the interface's pass, the demo, then the servers and the
  // client; the road's states are noted whenever they change.
  void RunFrames(int32_t frames) {
    constexpr double kFrame = 0.05;
    for (int32_t i = 0; i < frames; ++i) {
      FramesUpdate(kFrame);
      DemoGameFrame(kFrame);
      Note();
      Step(kFrame);
      Note();
      if (g_pGameClient) g_pGameClient->Pump();
      Note();
    }
  }
  void Note() {
    if (g_pGameClient && (m_States.empty() || m_States.back() != g_pGameClient->m_iGameState))
      m_States.push_back(g_pGameClient->m_iGameState);
    if (Game() && (m_Flags.empty() || m_Flags.back() != Game()->GetGameClient().m_iFlags))
      m_Flags.push_back(Game()->GetGameClient().m_iFlags);
  }
  static size_t Count(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
  }
  static bool Has(const std::string& text, const std::string& line) {
    return text.find(line + "\n") != std::string::npos;
  }

  std::vector<int32_t> m_States, m_Flags;
  bool m_bLandscape = false;
  bool m_bClasses = false;
  EngineSettings_t m_SavedSettings = {};
  GameClientHooks_t m_SavedClientHooks = {};
};

TEST_F(DemoGameTest, TheDemoStartsANewGameOnTheFirstMapPlaysItsStepsAndLeavesNothingBehind) {
  UseMedia(MORQUIST_SOURCE_DIR "/media");
  ShowLandscape();
  const int32_t locks = g_nInputLock;
  testing::internal::CaptureStdout();
  // Every play step takes a frame at least, the ones that find nothing to do among them.
  RunFrames(95);
  const std::string log = testing::internal::GetCapturedStdout();
  EXPECT_EQ(m_States, (std::vector<int32_t>{GAME_STATE_START, GAME_STATE_LOADING, GAME_STATE_STARTED,
                                            GAME_STATE_PLAYING}));
  EXPECT_EQ(m_Flags, (std::vector<int32_t>{GAME_CLIENT_GENERATING, GAME_CLIENT_PLAYING, GAME_CLIENT_PAUSED,
                                           GAME_CLIENT_PLAYING}));
  EXPECT_NE(std::find(Events().begin(), Events().end(), "game_start"), Events().end());
  EXPECT_STREQ(GetGame()->m_szMapName.Get(), "loc01heightmap");
  EXPECT_TRUE(AppIsInGame());
  EXPECT_EQ(AppGetPhase(), APP_PHASE_GAME);
  EXPECT_EQ(InputBlockCount(), 0);
  ASSERT_NE(DemoGameCurrentStep(), nullptr);
  EXPECT_STREQ(DemoGameCurrentStep(), "play on");
  EXPECT_EQ(g_nInputLock, locks + 1) << "the demo holds the camera's input while it plays";
  // No profile was made active: the demo's new game loads the bindings as the profile would, the
  // media's defaults here.
  ASSERT_NE(GamePadCurrent(), nullptr);
  EXPECT_NE(GamePadCurrent()->m_aEntries[GA_QUICK_SAVE].m_apKeys[0], nullptr);
  for (const char* line :
       {"demo: new game on loc01heightmap.ls", "demo: client game state 64", "demo: game server: game_start",
        "demo: the click on the loading screen", "demo: step: begin play",
        "demo: step: the demo figure starts equipped from its list",
        "demo: step: a trader offers generated stock", "demo: step: a dropped stack splits",
        "demo: the items' names show only where the scene is drawn",
        "demo: step: a monster comes with its spells",
        "demo: step: the demo party shoots a ray of frost at an enemy",
        "demo: step: the demo party throws a fire ball at the enemy",
        "demo: step: the demo party holds the enemy", "demo: step: the demo party heals a wounded member",
        "demo: step: the demo party shakes the ground", "demo: step: a barrel the map dropped breaks and spills its loot",
        "demo: step: the house's barrel breaks and its loot shows on the client",
        "demo: step: the prop on the house's porch falls",
        "demo: step: the hen wanders the green and clucks",
        "demo: step: the level's camera view shows the house",
        "demo: step: the gate to the next map opens",
        "demo: step: the villagers take up their day", "demo: step: the village bell rings",
        "demo: step: the villagers chat",
        "demo: step: the guard circles its homepoint", "demo: step: the guard turns away when wounded",
        "demo: step: the companion teleports after the hero",
        "demo: step: the pack wolf hunts the hero",
        "demo: step: the summoner calls its creatures",
        "demo: step: the demo party trades with the merchant",
        "demo: step: the spell book raises a spell and takes it back",
        "demo: step: the perk menu buys a perk",
        "demo: step: the inventory takes a weapon off and wears it again",
        "demo: step: the doll swaps the rings",
        "demo: step: the statistics spend a free point",
        "demo: step: the demo party quick-saves with its key",
        "demo: step: the yard's generator calls a villager",
        "demo: step: a stored Mullog collapses beside the yard",
        "demo: step: a member walks into the yard's zone and onto its trap",
        "demo: the key bindings are loaded: yes",
        "demo: step: the demo party is drag-selected with the mouse",
        "demo: the party takes the mouse's clicks only where the scene is drawn",
        "demo: step: the demo party walks in formation to a click on the ground",
        "demo: step: the demo party's portraits are dragged and held with the mouse",
        "demo: the portraits take the mouse only where the HUD shows in a window",
        "demo: step: a left click on a member selects it alone",
        "demo: step: a right click on the smith starts a talk",
        "demo: the party talks on a mouse's click only where the scene is drawn",
        "demo: step: a right click on an enemy orders an attack",
        "demo: the party attacks on a mouse's click only where the scene is drawn",
        "demo: step: play on"})
    EXPECT_TRUE(Has(log, line)) << line;
  // The goods themselves come with the item tables, which the executable's run loads (and checks).
  EXPECT_EQ(log.find("did not happen"), std::string::npos) << log;

  GetApplication()->LeaveGame();
  EXPECT_FALSE(AppIsInGame());
  EXPECT_EQ(g_pGameClient, nullptr);
  EXPECT_EQ(g_pLobbyServer, nullptr);
  EXPECT_FALSE(AnyGameServer());
  EXPECT_EQ(g_pNetClient, nullptr);
  DemoGameReset();
  EXPECT_EQ(g_nInputLock, locks);
}

TEST_F(DemoGameTest, TheDemoPartyPicksUpAndDropsTheSwordAndCastsASpell) {
  UseMedia(MORQUIST_SOURCE_DIR "/media");
  ASSERT_TRUE(GetModuleRpg()->Init());
  // The misc module registers the spells from the table the rules module opened: the information
  // of every slot of the sixteen pages.
  ASSERT_EQ(SpellRegisterAll(SpellTableReader()), kSpellCountAll);
  int32_t informed = 0;
  for (int32_t page = 0; page < kSpellPageCount; ++page)
    for (int32_t index = 0; index < g_spellCountPerPage[page]; ++index) {
      const rpgSpellInfo_c* info = SpellInfoGet(page, index);
      informed += info && info->m_iPage == page && info->m_iIndex == index;
    }
  EXPECT_EQ(informed, kSpellCountAll);
  // The rules module builds the server's own table, whose behaviours cast.
  ASSERT_EQ(SpellServerRegisterAll(), kSpellCountAll);
  // The demo landscape the game shows, and the classes of the items on it.
  WorldFixtureRegisterClasses();
  new SceneSpotlitClass_c("hx_item", 17, &g_SceneObjectClasses);
  new SceneObjectClass_Motion_c(10, &g_SceneObjectClasses);
  // The current world holds the only reference, as in the game: a level that makes a world of
  // its own frees this one.
  TesselWorld_c* world = new TesselWorld_c(2, 2);
  SetCurrentTesselWorld(world, false);
  world->Release();
  testing::internal::CaptureStdout();
  RunFrames(116);
  const std::string log = testing::internal::GetCapturedStdout();
  EXPECT_STREQ(DemoGameCurrentStep(), "play on") << log;
  for (const char* line : {"demo: step: lay an item", "demo: the client shows the sword on the ground",
                           "demo: the hero picks up the sword into slot 0, worn in place 0",
                           "demo: the hero drops the sword", "demo: the hero casts water_steam_shield"})
    EXPECT_TRUE(Has(log, line)) << line << "\n" << log;
  EXPECT_EQ(log.find("did not happen"), std::string::npos) << log;
  // The sword lies on the ground on both sides.
  auto* hero = dynamic_cast<rpgCharacter_c*>(Game()->GetGameClient().m_Party[0]);
  ASSERT_NE(hero, nullptr);
  EXPECT_FALSE(hero->IsSpellReady(1, 3)) << "the steam shield's delay runs";
  ASSERT_EQ(Game()->m_Items.m_Table.Count(), 1);
  const auto swordId = Game()->m_Items.m_Table.First()->m_Key;
  auto* shown = static_cast<hxItem_c*>(ObjectIdFind(OBJECT_IDS_ITEMS, swordId));
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->m_iOwnerId, -1);
  GetApplication()->LeaveGame();
  SetCurrentTesselWorld(nullptr, false);
  g_SceneObjectClasses.Clear();
  ServerSpellTableDelete();
  SpellDestroyAll();
  GetModuleRpg()->Shutdown();
}

// A term that notes, as it goes, whether the spell it names is still in the spell table.
class SpellProbe_c : public ai::Perception_c {
 public:
  explicit SpellProbe_c(const rpgSpellInfo_c* spell) : m_pSpell(spell) {}
  ~SpellProbe_c() override {
    s_bSpellLived = SpellTableGet(m_pSpell->m_iPage, m_pSpell->m_iIndex) != nullptr;
  }
  ai::Perception_c* Clone() const override { return new SpellProbe_c(*this); }
  const rpgSpellInfo_c* m_pSpell;
  static inline bool s_bSpellLived = false;
};

// The misc module's stop clears the brain sets before it destroys the spell tables, so no casting
// term outlives the spell record it points at.
TEST_F(DemoGameTest, TheBrainsGoBeforeTheSpellTablesAtShutdown) {
  UseMedia(MORQUIST_SOURCE_DIR "/media");
  ASSERT_TRUE(GetModuleRpg()->Init());
  ASSERT_EQ(SpellRegisterAll(SpellTableReader()), kSpellCountAll);
  const rpgSpellInfo_c* spell = SpellInfoGet(0, 0);
  ASSERT_NE(spell, nullptr);
  ai::BrainSet_c* set = BrainSetAdd("probe");
  ASSERT_NE(set, nullptr);
  auto* brain = new ai::BrainFuzzy_c("probe_brain");
  auto* behavior = new ai::BehaviorSetImmortality_c("watch", true);
  behavior->AddTerm(new SpellProbe_c(spell));
  behavior->AddTerm(new ai::PerceptionCanCast_c(1.0f, spell->m_szName.Get()));
  brain->Add(behavior);
  set->Add(brain);
  SpellProbe_c::s_bSpellLived = false;
  GetModuleGameMisc()->Shutdown();
  EXPECT_TRUE(SpellProbe_c::s_bSpellLived);
  EXPECT_EQ(BrainSetCount(), 0);
  EXPECT_EQ(SpellTableGet(0, 0), nullptr);
  ServerSpellTableDelete();
  GetModuleRpg()->Shutdown();
}

// With the media's tables read, as the game reads them at its start, and the figure's setup found
// in the media's folders: the figure appears on the client and joins its party; the demo stops
// at the next step.
TEST_F(DemoGameTest, TheDemoFigureAppearsOnTheMapAndJoinsTheParty) {
  FileSystemClear();
  ASSERT_TRUE(FileAddSearchPath(MORQUIST_SOURCE_DIR "/media", true, false));
  ASSERT_TRUE(GetModuleRpg()->Init());
  // The characters are made from their pers: its blocks, and the meshes of their bodies on the
  // null device.
  NullDevice device;
  ASSERT_NO_FATAL_FAILURE(device.Start());
  PersRegisterCommands();
  MeshModuleInit();
  // The misc module registers the spells from the table the rules module opened.
  SpellRegisterAll(SpellTableReader());
  ShowLandscape(true);
  testing::internal::CaptureStdout();
  for (int32_t frame = 0; frame < 60; ++frame) {
    const char* step = DemoGameCurrentStep();
    if (step && std::strcmp(step, "lay an item") == 0) break;
    RunFrames(1);
  }
  const std::string log = testing::internal::GetCapturedStdout();
  for (const char* line :
       {"demo: step: the demo figure joins the party", "demo: demo_figure joins the party of 1"})
    EXPECT_TRUE(Has(log, line)) << line;
  // The figure's role-playing data is its row's of the media's table.
  EXPECT_NE(log.find("demo: demo_figure is The Wanderer, level 1, GOOD;"), std::string::npos) << log;
  EXPECT_NE(log.find("demo: the game server spawns demo_figure, id="), std::string::npos);
  EXPECT_NE(log.find("demo: the client shows demo_figure at "), std::string::npos);
  EXPECT_EQ(log.find("did not"), std::string::npos) << log;
  EXPECT_EQ(PartyCount(), 1);
  NPC_c* figure = PartyFindByName("demo_figure");
  EXPECT_NE(figure, nullptr) << "the figure is in the party";
  // Two villagers of the one pers, each settled by its body, their tunics chosen by their ids.
  EXPECT_NE(log.find("demo: the game server spawns two villagers, ids "), std::string::npos) << log;
  EXPECT_EQ(Count(log, "demo: the client makes villager "), 2u) << log;
  EXPECT_NE(log.find(" of the pers villager, tunic "), std::string::npos) << log;
  EXPECT_TRUE(Has(log, "demo: the villagers settle on the ground")) << log;
  // The member has its body in the collision world: the controls' pick of a ray down through it
  // meets the member, and a ray beside it meets no character. (No assertion here: the clean-up
  // below must run.)
  if (figure) {
    int32_t spheres = 0;
    EXPECT_NE(figure->GetCollisionSpheres(&spheres), nullptr);
    EXPECT_EQ(spheres, 2);
    // An earlier test's user-input object may still be there: the ray's takes its place and an
    // object of the game's kind comes back after.
    const bool hadInput = GetUserInput() != nullptr;
    ControlsPickTest_c* ray = new ControlsPickTest_c;
    SetUserInput(ray);
    struct Case {
      const char* what;
      float dx, dz;
      bool meets;
    } cases[] = {{"down through the head", 0.0f, 0.0f, true},
                 {"down at the edge of the head", 0.3f, 0.0f, true},
                 {"beside the body", 1.2f, 0.0f, false}};
    for (const Case& c : cases) {
      const D3DXVECTOR4& at = *figure->GetPosition();
      ray->m_Origin = D3DXVECTOR4(at.x + c.dx, at.y + 10.0f, at.z + c.dz, 1.0f);
      ControlsClearPickCache();
      EXPECT_EQ(PickedCharacter() == figure, c.meets) << c.what;
    }
    ControlsClearPickCache();
    if (hadInput)
      CreateUserInput();
    else
      DeleteUserInput();
  }
  // The landscape goes before the game is left: the client's list of the characters it made holds
  // the reference the world took, so a member deleted from the world as the party is dismissed
  // would go twice.
  SetCurrentTesselWorld(nullptr, false);
  GetApplication()->LeaveGame();
  SpellDestroyAll();
  // The bodies go before the device, with the AI queues' references to the characters.
  AISchedulerClear();
  ClientCharactersReleaseAll();
  PersReleaseAll();
  MeshModuleShutdown();
  device.Stop();
  GetModuleRpg()->Shutdown();
}

TEST_F(DemoGameTest, AMapWithoutItsMarkerFileGoesBackToTheMenuAndTheServerWaits) {
  const std::string media = test::ScratchDir() + "/demo_no_marker";
  std::filesystem::remove_all(media);
  std::filesystem::create_directories(media);
  ASSERT_TRUE(test::WriteFile(media + "/loc01heightmap.ls", "# no marker file\n"));
  UseMedia(media);
  testing::internal::CaptureStdout();
  RunFrames(40);
  const std::string log = testing::internal::GetCapturedStdout();
  EXPECT_EQ(m_States, (std::vector<int32_t>{GAME_STATE_START, GAME_STATE_LOADING}));
  EXPECT_EQ(m_Flags, std::vector<int32_t>{GAME_CLIENT_GENERATING});
  EXPECT_EQ(AppGetPhase(), APP_PHASE_MENU);
  EXPECT_EQ(InputBlockCount(), 0);
  EXPECT_EQ(DemoGameCurrentStep(), nullptr);
  EXPECT_TRUE(Has(log, "demo: back in the menu"));
  // The demo starts no second game.
  EXPECT_EQ(log.find("demo: new game"), log.rfind("demo: new game"));
}
}  // namespace
