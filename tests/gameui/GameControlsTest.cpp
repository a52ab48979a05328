// GameControlsTest.cpp -- the game controls on scripted input: the frame's guard, the keys in their
// order, the portrait keys' double press, the click rules, the select button's click, double click
// and drag, the rectangle, orders alone and queued with Shift, a paused game holding orders back,
// the hover cursor, and the quick save's message.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "characters/CharacterLinks.h"
#include "characters/KeyBindings.h"
#include "characters/Party.h"
#include "characters/ObjectIdTables.h"
#include "characters/PlayerCamera.h"
#include "HXWorld/GameCameraControllers.h"
#include "gameui/GamePause.h"
#include "scene/Camera.h"
#include "characters/Player.h"
#include "characters/PlayerCerebellum.h"
#include "characters/UserInput.h"
#include "core/ConsoleCoreCommands.h"
#include "core/ExtConCommand.h"
#include "core/ModuleExtCon.h"
#include "gameui/GameControls.h"
#include "gameui/FloatingText.h"
#include "objects/PlaceTags.h"
#include "objects/hxDirSign.h"
#include "characters/ObjectClassMasks.h"
#include "scene/SceneMeshObject.h"
#include "rpg/QuestTables.h"
#include "core/Report.h"
#include "gameui/InputBlock.h"
#include "gameui/ModuleUI.h"
#include "gameui/PlayScreen.h"
#include "HXWorld/WorldView.h"
#include "net/GameClient.h"
#include "rpg/hxCharacterInfo.h"
#include "scene/CameraRegistry.h"
#include "tests/ScriptedInput.h"
#include "tests/TestSupport.h"
#include "tests/core/ConsoleTestSupport.h"

namespace {
using test::ScriptedInput;

constexpr uint8_t kSpace = 0x39, kF1 = 0x3B, kI = 0x17, kA = 0x1E, kLShift = 0x2A, kLCtrl = 0x1D, kTab = 0x0F;
constexpr uint8_t kSelected = 2, kActive = 4, kFocus = 8;

// Counts each member's runs of its state machine.
struct Runs_t {
  std::vector<Player_c*> m_Order;
} g_Runs;

class CountingCerebellum_c : public PlayerCerebellum_i {
 public:
  explicit CountingCerebellum_c(Player_c* owner) : m_pOwner(owner) {}
  void Run() override { g_Runs.m_Order.push_back(m_pOwner); }
  void Update(double) override {}
  int32_t GetStateKind() const override { return PLAYER_STATE_IDLE; }
  String_T<256> GetStateName() const override { return String_T<256>("idle"); }
  void OnAttackHit() override {}
  void OnActionAnimationOver() override {}
  void RestorePartyMark() override {}

 private:
  Player_c* m_pOwner;
};

int32_t g_iPauseCount = 0;
std::vector<std::string> g_PauseReasons;

class GameControlsTest : public testing::Test, public test::ConsoleFixture {
 protected:
  void SetUp() override {
    ScriptedInput::Start();
    SetUserInput(new AIUserInput_c);
    ConsoleRegisterCoreCommands();
    GetModuleExtCon()->Shutdown();
    GamePadRegisterCommands();
    const std::string pad = test::ReadFile(std::string(MORQUIST_SOURCE_DIR) + "/media/default.pad");
    ASSERT_TRUE(ExtConExecuteBlock(pad.c_str(), pad.size()));
    ControlsReset(true);
    g_Runs = {};
    g_iPauseCount = 0;
    g_PauseReasons.clear();
    m_Saved = g_CharacterLinks;
    m_SavedControls = g_ControlsLinks;
    g_CharacterLinks.m_pfnCreateRpgData = hxCharacterInfoCreate;
    g_CharacterLinks.m_pfnCreatePlayerCerebellum = [](Player_c* owner) -> PlayerCerebellum_i* {
      return new CountingCerebellum_c(owner);
    };
    g_CharacterLinks.m_pfnGamePause = [](bool pause, const char* reason) {
      g_PauseReasons.emplace_back(reason);
      g_iPauseCount += pause ? 1 : (g_iPauseCount > 0 ? -1 : 0);
      return true;
    };
    g_ControlsLinks.m_pfnGameStarted = [] { return true; };
    g_ControlsLinks.m_pfnPauseCount = [] { return g_iPauseCount; };
    g_ControlsLinks.m_pfnShowWaiting = [](void (*action)()) { action(); };
    PlayScreenCreate();
    for (uint32_t i = 0; i < 3; ++i) {
      auto* member = new Player_c(100 + i, (std::string("hero") + char('a' + i)).c_str());
      if (!member->m_pRpgData) member->m_pRpgData = hxCharacterInfoCreate();
      member->m_pRpgData->SetHealthValue(10.0f);
      // Along x in front of an identity view: screen x (p.x + 1) / 2.
      member->PlaceAt(D3DXVECTOR4(-0.5f + 0.5f * static_cast<float>(i), 0.0f, 0.5f, 1.0f));
      PartyAdd(member);
      m_apMembers[i] = member;
    }
    D3DXMatrixIdentity(&g_mWorldView);
    D3DXMatrixIdentity(&g_mWorldProjection);
    CreateGameClient();
    g_pGameClient->m_iGameState = GAME_STATE_PLAYING;
    InputBlockReset();
  }
  void TearDown() override {
    if (g_pGameClient) g_pGameClient->Release();
    g_pGameClient = nullptr;
    PlayScreenDestroy();
    PartyRemoveAll();
    for (Player_c* member : m_apMembers) member->Release();
    // The focus made the player camera.
    CameraClearAll();
    g_CharacterLinks = m_Saved;
    g_ControlsLinks = m_SavedControls;
    GamePadUnload();
    GetModuleExtCon()->Shutdown();
    InputBlockReset();
    DeleteUserInput();
    ScriptedInput::Stop();
  }

  // One frame of the controls with the pick the frame sees.
  static void Frame(SceneObject_c* picked = nullptr, D3DXVECTOR4 ground = D3DXVECTOR4(0, 0, 0, 0),
                    double dt = 0.05) {
    ScriptedInput::Frame();
    g_Controls.m_bPicked = 1;
    g_Controls.m_pPicked = picked;
    g_Controls.m_vGround = ground;
    MQControls::GameControls(dt);
    ControlsClearPickCache();
  }
  static uint8_t Flags(NPC_c* member) { return member->m_uPartyFlags & (kSelected | kActive | kFocus); }
  std::vector<uint8_t> AllFlags() const {
    std::vector<uint8_t> flags;
    for (Player_c* member : m_apMembers) flags.push_back(Flags(member));
    return flags;
  }
  static void Click(SceneObject_c* picked, int button = 0) {
    ScriptedInput::Button(button, true);
    Frame(picked);
    ScriptedInput::Button(button, false);
    Frame(picked);
  }

  CharacterLinks_t m_Saved = {};
  ControlsLinks_t m_SavedControls = {};
  Player_c* m_apMembers[3] = {};
};

TEST_F(GameControlsTest, TheFrameRunsOnlyInAStartedMapWithoutDialogueOrBothBlocks) {
  struct Case {
    const char* what;
    void (*arrange)();
    bool runs;
  } cases[] = {
      {"playing", [] {}, true},
      {"loading", [] { g_pGameClient->m_iGameState = GAME_STATE_LOADING; }, false},
      {"not started", [] { g_ControlsLinks.m_pfnGameStarted = [] { return false; }; }, false},
      {"both blocks", [] { SetInputBlock(true, true); }, false},
      {"only the first block", [] { SetInputBlock(true); }, true},
      {"a dialogue's lock", [] { g_pGameClient->m_bDialogRunning = 1; }, false},
  };
  for (const Case& c : cases) {
    PartySelect(m_apMembers[0], true);
    g_pGameClient->m_iGameState = GAME_STATE_PLAYING;
    g_ControlsLinks.m_pfnGameStarted = [] { return true; };
    InputBlockReset();
    g_pGameClient->m_bDialogRunning = 0;
    c.arrange();
    ScriptedInput::Tap(kA);  // "selectall", read raw
    Frame();
    EXPECT_EQ(Flags(m_apMembers[2]) & kSelected, c.runs ? kSelected : 0) << c.what;
  }
  g_pGameClient->m_bDialogRunning = 0;
}

TEST_F(GameControlsTest, WindowKeysToggleAndThePauseWaitsForTheGameScreen) {
  UIPlayScreen_c* screen = GetPlayScreen();
  ScriptedInput::Tap(kI);
  Frame();
  EXPECT_EQ(screen->m_iWindowState, PLAYSCREEN_INVENTORY);
  ScriptedInput::Tap(kSpace);
  Frame();
  EXPECT_TRUE(g_PauseReasons.empty());
  ScriptedInput::Tap(kI);
  Frame();
  EXPECT_EQ(screen->m_iWindowState, PLAYSCREEN_GAME);
  ScriptedInput::Tap(kSpace);
  Frame();
  ASSERT_EQ(g_PauseReasons, std::vector<std::string>{"MQControls::GameControls with 'GK_GAMEPAUSE'"});
  EXPECT_EQ(g_iPauseCount, 1);
  // A modifier held: the keys do nothing.
  ScriptedInput::Key(kLCtrl, true);
  ScriptedInput::Tap(kSpace);
  Frame();
  ScriptedInput::Key(kLCtrl, false);
  EXPECT_EQ(g_iPauseCount, 1);
  ScriptedInput::Tap(kSpace);
  Frame();
  EXPECT_EQ(g_iPauseCount, 0);
}

TEST_F(GameControlsTest, AWindowKeyGoesThroughThePlayScreensStateMachine) {
  constexpr uint8_t kJ = 0x24, kB = 0x30;
  UIPlayScreen_c* screen = GetPlayScreen();
  // From the state, the key gives the state; the screen's machine refuses what it does not make.
  const struct {
    int32_t from;
    uint8_t key;
    int32_t state;
  } cases[] = {
      {PLAYSCREEN_GAME, kJ, PLAYSCREEN_JOURNAL},      {PLAYSCREEN_JOURNAL, kI, PLAYSCREEN_INVENTORY},
      {PLAYSCREEN_INVENTORY, kB, PLAYSCREEN_BOOK},    {PLAYSCREEN_BOOK, kB, PLAYSCREEN_GAME},
      {PLAYSCREEN_EXIT_GAME, kI, PLAYSCREEN_EXIT_GAME}, {PLAYSCREEN_LOADING, kJ, PLAYSCREEN_LOADING},
      {PLAYSCREEN_SAVE, kB, PLAYSCREEN_SAVE},
  };
  for (const auto& c : cases) {
    // The windowless states are set as they stand; the others were opened by the keys before.
    if (screen->m_iWindowState != c.from) screen->m_iWindowState = c.from;
    ScriptedInput::Tap(c.key);
    Frame();
    EXPECT_EQ(screen->m_iWindowState, c.state) << c.from << " " << int(c.key);
  }
  screen->m_iWindowState = PLAYSCREEN_GAME;
  EXPECT_EQ(GamePauseCount(), 0) << "every window gave its pause back";
  // A dead active member opens no inventory.
  m_apMembers[0]->m_pRpgData->SetHealthValue(0.0f);
  ScriptedInput::Tap(kI);
  Frame();
  EXPECT_EQ(screen->m_iWindowState, PLAYSCREEN_GAME);
}

TEST_F(GameControlsTest, APortraitKeyPressedTwiceWithinTheWindowDoubleClicks) {
  NPC_c* second = GetPlayScreen()->m_PlayersIcons.At(1);
  ASSERT_EQ(second, m_apMembers[1]);
  const struct {
    double dt;
    uint8_t flags;
  } presses[] = {
      {0.05, kSelected | kActive},          // a click
      {0.1, kSelected | kActive | kFocus},  // within 0.3 s: the double click
      {0.1, kSelected | kActive | kFocus},  // a first press again: a click keeps the focus
  };
  PartySetFocus(m_apMembers[0]);
  for (const auto& press : presses) {
    ScriptedInput::Tap(kF1 + 1);
    Frame(nullptr, D3DXVECTOR4(0, 0, 0, 0), press.dt);
    EXPECT_EQ(Flags(second), press.flags);
    EXPECT_EQ(Flags(m_apMembers[0]) & kSelected, 0);
  }
  EXPECT_EQ(Flags(m_apMembers[0]) & kFocus, 0);
  // Past the window a press is a click again.
  Frame(nullptr, D3DXVECTOR4(0, 0, 0, 0), 0.4);
  EXPECT_LE(g_Controls.m_adPortraitTimers[1], 0.0);
}

TEST_F(GameControlsTest, ClickRulesByModifier) {
  Player_c *a = m_apMembers[0], *b = m_apMembers[1], *c = m_apMembers[2];
  constexpr uint8_t S = kSelected, A = kActive;
  struct Case {
    const char* what;
    Player_c* clicked;
    bool shift, alt, ctrl;
    std::vector<uint8_t> flags;  // a, b, c after the click
  } cases[] = {
      // From a selected and active, b not selected, c selected.
      {"plain", b, false, false, false, {0, S | A, 0}},
      {"ctrl on one not selected", b, false, false, true, {0, S | A, 0}},
      {"ctrl on one selected", c, false, false, true, {S, 0, S | A}},
      {"shift on one not selected", b, true, false, false, {S, S | A, S}},
      {"shift on one selected", c, true, false, false, {S | A, 0, 0}},
      {"alt", b, false, true, false, {S | A, 0, S}},
      {"ctrl and shift", b, true, false, true, {S | A, 0, S}},
  };
  for (const Case& k : cases) {
    PartySelect(a, true);
    PartySelect(c, false);
    PartySetActive(a);
    PartyClickCharacter(k.clicked, k.shift, k.alt, k.ctrl);
    std::vector<uint8_t> flags;
    for (Player_c* member : m_apMembers) flags.push_back(Flags(member) & (S | A));
    EXPECT_EQ(flags, k.flags) << k.what;
  }
  // Shift on the only selected member leaves it selected.
  PartySelect(a, true);
  PartyClickCharacter(a, true, false, false);
  EXPECT_EQ(Flags(a) & S, S);
  // A double click with Shift does nothing; a plain one selects alone and gives the focus.
  PartyDoubleClickCharacter(c, false, true, false);
  EXPECT_EQ(Flags(c) & S, 0);
  PartyDoubleClickCharacter(c, false, false, false);
  EXPECT_EQ(Flags(c), S | A | kFocus);
  EXPECT_EQ(Flags(a), 0);
}

TEST_F(GameControlsTest, TheSelectButtonClicksDoubleClicksAndDragsARectangle) {
  Player_c *a = m_apMembers[0], *b = m_apMembers[1], *c = m_apMembers[2];
  // The controls start idle: the first release is a click.
  Click(b);
  EXPECT_EQ(AllFlags(), (std::vector<uint8_t>{kFocus, kSelected | kActive, 0}));
  // Then a press opens the double-click window: the next click within 0.3 s is the double click.
  Click(a);
  EXPECT_EQ(Flags(a) & (kSelected | kActive), kSelected | kActive);
  Click(b);
  EXPECT_EQ(Flags(b), kSelected | kActive | kFocus);
  EXPECT_EQ(Flags(a), 0);
  // A click on nothing changes nothing.
  Frame(nullptr, D3DXVECTOR4(0, 0, 0, 0), 0.5);
  Click(nullptr);
  EXPECT_EQ(Flags(b) & kSelected, kSelected);

  // The rectangle from the screen's left edge to its middle holds a and b (screen x 0.25, 0.5).
  g_Controls.m_iSelectState = SELECT_DRAGGING;
  g_Controls.m_afDragStartScreen[0] = 0.0f, g_Controls.m_afDragStartScreen[1] = 0.0f;
  g_Controls.m_afDragEndScreen[0] = 0.5f, g_Controls.m_afDragEndScreen[1] = 1.0f;
  RectangleSelect();
  EXPECT_EQ(Flags(a) & kSelected, kSelected);
  EXPECT_EQ(Flags(b) & (kSelected | kActive), kSelected | kActive);
  EXPECT_EQ(Flags(c) & kSelected, 0);
  // Nobody inside: the active member is selected again.
  g_Controls.m_afDragStartScreen[0] = 0.9f, g_Controls.m_afDragEndScreen[0] = 1.0f;
  RectangleSelect();
  EXPECT_EQ(AllFlags()[1] & (kSelected | kActive), kSelected | kActive);
  EXPECT_EQ(Flags(a) & kSelected, 0);
  // With Shift held those outside stay selected.
  PartySelect(a, false);
  ScriptedInput::Key(kLShift, true);
  ScriptedInput::Frame();
  g_Controls.m_afDragStartScreen[0] = 0.7f;
  RectangleSelect();
  ScriptedInput::Key(kLShift, false);
  ScriptedInput::Frame();
  EXPECT_EQ(Flags(a) & kSelected, kSelected);
  EXPECT_EQ(Flags(c) & kSelected, kSelected);
}

TEST_F(GameControlsTest, AMoveOrderGoesToTheSelectedInFormationAndStartsNearestFirst) {
  for (Player_c* member : m_apMembers) PartySelect(member, false);
  const D3DXVECTOR4 ground(4.0f, 0.0f, 8.0f, 1.0f);
  ScriptedInput::Button(1, true);
  Frame(nullptr, ground);
  EXPECT_EQ(g_Controls.m_iPointer, POINTER_MOVE);
  EXPECT_EQ(g_Controls.m_bGroundMove, 1);
  ScriptedInput::Button(1, false);
  Frame(nullptr, ground);
  EXPECT_EQ(g_Controls.m_iPointer, POINTER_NORMAL);
  ASSERT_EQ(g_Runs.m_Order.size(), 3u);
  // Slot 0 stands on the point itself.
  Player_c* first = m_apMembers[0];
  EXPECT_FLOAT_EQ(first->m_Order.m_vPosition.x, ground.x);
  EXPECT_FLOAT_EQ(first->m_Order.m_vPosition.z, ground.z);
  EXPECT_NE(m_apMembers[1]->m_Order.m_vPosition.x, ground.x);

  // An order on a character: the members start nearest the character first.
  g_Runs = {};
  ScriptedInput::Button(1, true);
  Frame(m_apMembers[2]);
  ScriptedInput::Button(1, false);
  Frame(m_apMembers[2]);
  ASSERT_EQ(g_Runs.m_Order.size(), 3u);
  EXPECT_EQ(g_Runs.m_Order[0], m_apMembers[2]);
  EXPECT_EQ(g_Runs.m_Order[1], m_apMembers[1]);
  EXPECT_EQ(g_Runs.m_Order[2], m_apMembers[0]);
  EXPECT_EQ(m_apMembers[0]->m_Order.m_pCharacter, m_apMembers[2]);
  for (Player_c* member : m_apMembers) member->ClearOrders();
}

TEST_F(GameControlsTest, ShiftQueuesOrdersThatStartOnReleaseOrAfterThePause) {
  for (Player_c* member : m_apMembers) PartySelect(member, false);
  for (bool paused : {false, true}) {
    g_Runs = {};
    g_iPauseCount = paused ? 1 : 0;
    ScriptedInput::Key(kLShift, true);
    for (float x : {2.0f, 6.0f}) {
      ScriptedInput::Button(1, true);
      Frame(nullptr, D3DXVECTOR4(x, 0, 3, 1));
      ScriptedInput::Button(1, false);
      Frame(nullptr, D3DXVECTOR4(x, 0, 3, 1));
    }
    EXPECT_TRUE(g_Runs.m_Order.empty()) << paused;
    EXPECT_EQ(m_apMembers[0]->m_iOrderCount, 2) << paused;
    ScriptedInput::Key(kLShift, false);
    Frame();
    EXPECT_EQ(g_Runs.m_Order.size(), paused ? 0u : 3u) << paused;
    EXPECT_EQ(m_apMembers[0]->m_iOrderListMode, paused ? PLAYER_ORDERS_COLLECTING : PLAYER_ORDERS_RUNNING);
  }
  // Unpausing starts the queued lists.
  ScriptedInput::Tap(kSpace);
  Frame();
  EXPECT_EQ(g_iPauseCount, 0);
  EXPECT_EQ(g_Runs.m_Order.size(), 3u);
  EXPECT_EQ(m_apMembers[2]->m_iOrderListMode, PLAYER_ORDERS_RUNNING);
  for (Player_c* member : m_apMembers) member->ClearOrders();
}

TEST_F(GameControlsTest, TheHoverCursorNamesWhatAClickWouldDo) {
  constexpr int32_t kGood = 0, kEvil = 1;  // the character table's alignments
  PartySelect(m_apMembers[0], true);
  PartySetActive(m_apMembers[0]);
  Player_c* active = m_apMembers[0];
  active->m_iAlignment = kGood;
  auto* wolf = new NPC_c(200, "wolf");
  wolf->m_iAlignment = kEvil;
  g_Controls.m_iSelectState = SELECT_WAITING;
  struct Case {
    const char* what;
    SceneObject_c* picked;
    D3DXVECTOR4 ground;
    int32_t page, index;
    float delay;
    int32_t pointer;
  } cases[] = {
      {"ground", nullptr, D3DXVECTOR4(1, 0, 1, 1), -1, -1, 0.0f, POINTER_NORMAL},
      {"blocked ground", nullptr, D3DXVECTOR4(0, 0, 0, 0), -1, -1, 0.0f, POINTER_NOT_POSSIBLE},
      {"a friend", m_apMembers[1], D3DXVECTOR4(0, 0, 0, 0), -1, -1, 0.0f, POINTER_NORMAL},
      {"an enemy, no spell", wolf, D3DXVECTOR4(0, 0, 0, 0), -1, -1, 0.0f, POINTER_ATTACK},
      {"an enemy, the spell of index 5", wolf, D3DXVECTOR4(0, 0, 0, 0), 5, 5, 0.0f, POINTER_ATTACK},
      {"an enemy, another spell", wolf, D3DXVECTOR4(0, 0, 0, 0), 1, 1, 0.0f, POINTER_MAGIC_ATTACK},
      {"an enemy, the spell still delaying", wolf, D3DXVECTOR4(0, 0, 0, 0), 1, 1, 2.0f, POINTER_NORMAL},
  };
  for (const Case& c : cases) {
    active->m_aiSelectedSpell[0] = c.page;
    active->m_aiSelectedSpell[1] = c.index;
    if (c.page >= 0) active->m_aafSpellDelays[0][c.page][c.index] = c.delay;
    Frame(c.picked, c.ground);
    EXPECT_EQ(g_Controls.m_iPointer, c.pointer) << c.what;
  }
  active->m_aiSelectedSpell[0] = active->m_aiSelectedSpell[1] = -1;
  wolf->Release();
}

TEST_F(GameControlsTest, ASlotKeyGoesToTheActiveMemberAndOfTwoOnlyTheLowerCounts) {
  constexpr uint8_t kKey2 = 0x03, kKey3 = 0x04, kKey4 = 0x05;
  PartySelect(m_apMembers[1], true);
  PartySetActive(m_apMembers[1]);
  ASSERT_EQ(PartyGetActiveCharacter(), m_apMembers[1]);
  ScriptedInput::Key(kKey4, true);
  ScriptedInput::Key(kKey2, true);
  Frame();
  ScriptedInput::Key(kKey4, false);
  ScriptedInput::Key(kKey2, false);
  Frame();
  EXPECT_EQ(m_apMembers[1]->m_iCurrentSpellSlot, 1);
  EXPECT_EQ(m_apMembers[0]->m_iCurrentSpellSlot, -1);
  // A modifier held: the key does nothing.
  ScriptedInput::Key(kLCtrl, true);
  ScriptedInput::Tap(kKey3);
  Frame();
  ScriptedInput::Key(kLCtrl, false);
  EXPECT_EQ(m_apMembers[1]->m_iCurrentSpellSlot, 1);
  ScriptedInput::Tap(kKey3);
  Frame();
  EXPECT_EQ(m_apMembers[1]->m_iCurrentSpellSlot, 2);
}

TEST_F(GameControlsTest, NextCharacterWrapsInPortraitOrder) {
  for (Player_c* member : m_apMembers) PartySelect(member, false);
  PartySetActive(m_apMembers[2]);
  ScriptedInput::Tap(kTab);
  Frame();
  EXPECT_EQ(PartyGetActiveCharacter(), m_apMembers[0]);
}
}  // namespace

namespace {
struct SaveCalls_t {
  int32_t m_iStates = 0, m_iPauses = 0, m_iWidth = 0, m_iHeight = 0;
} g_Save;

TEST_F(GameControlsTest, QuickSaveSendsTheStateAndAThumbnailThenHoldsPlay) {
  const GameClientHooks_t saved = g_GameClientHooks;
  g_Save = {};
  g_GameClientHooks.m_pfnSendClientState = [] { ++g_Save.m_iStates; };
  // As the game's save pause: it blocks the input, which the server's answer lowers once.
  g_GameClientHooks.m_pfnBeginSavePause = [] {
    ++g_Save.m_iPauses;
    SetInputBlock(true);
  };
  g_GameClientHooks.m_pfnGrabThumbnail = [](uint8_t*, int32_t width, int32_t height) {
    g_Save.m_iWidth = width, g_Save.m_iHeight = height;
    return true;
  };
  g_pGameClient->m_dBrainsSendTimer = 4.0;
  ScriptedInput::Tap(0x41);  // F7, "quicksave"
  Frame();
  g_GameClientHooks = saved;
  EXPECT_EQ(g_pGameClient->m_dBrainsSendTimer, 0.0) << "the brains went with the save";
  EXPECT_EQ(g_Save.m_iStates, 1);
  EXPECT_EQ(g_Save.m_iPauses, 1);
  EXPECT_EQ(g_Save.m_iWidth, 170);
  EXPECT_EQ(g_Save.m_iHeight, 128);
  EXPECT_EQ(g_pGameClient->m_iPauseCount, 1);
  EXPECT_EQ(InputBlockCount(), 1);
  // Blocked, the controls read no more keys through input: a second quick save waits.
  ScriptedInput::Tap(0x41);
  Frame();
  EXPECT_EQ(g_pGameClient->m_iPauseCount, 1);
  // The answer's one lowering frees the input again.
  SetInputBlock(false);
  EXPECT_EQ(InputBlockCount(), 0);
  const UINotifyer_c& notes = GetPlayScreen()->m_Notifyer;
  ASSERT_GT(notes.m_Messages.Count(), 0);
}
}  // namespace

namespace {
int32_t g_iQuickLoads = 0;

TEST_F(GameControlsTest, QuickLoadAsksTheGameForTheNewestQuickSave) {
  void (*saved)() = g_pfnQuickLoad;
  g_iQuickLoads = 0;
  g_pfnQuickLoad = [] { ++g_iQuickLoads; };
  ScriptedInput::Tap(0x42);  // F8, "quickload"
  Frame();
  // With a modifier held the key does nothing.
  ScriptedInput::Key(kLCtrl, true);
  ScriptedInput::Tap(0x42);
  Frame();
  ScriptedInput::Key(kLCtrl, false);
  g_pfnQuickLoad = saved;
  EXPECT_EQ(g_iQuickLoads, 1);
}
}  // namespace

namespace {
constexpr uint8_t kReturn = 0x1C, kNumpadEnter = 0x9C, kHome = 0xC7;

mqCamCtl_Spectator_c* PlayerSpectator() {
  Camera_c* camera = CameraFind(kPlayerCameraName);
  return camera ? dynamic_cast<mqCamCtl_Spectator_c*>(camera->GetController()) : nullptr;
}

// Enter (either key, no modifier) while an automatic pause holds the game turns the player camera
// to the pause's character; any other key, a modifier, no pause or a pause of no reason leaves the
// camera alone.
TEST_F(GameControlsTest, EnterDuringAnAutomaticPauseLooksAtItsCause) {
  const struct {
    const char* m_pName;
    uint8_t m_uKey, m_uModifier;
    int32_t m_iPauses, m_iReason;
    bool m_bLooks;
  } cases[] = {
      {"Return", kReturn, 0, 1, 3, true},
      {"numpad Enter", kNumpadEnter, 0, 1, 7, true},
      {"with Shift", kReturn, kLShift, 1, 3, false},
      {"with Ctrl", kNumpadEnter, kLCtrl, 1, 3, false},
      {"not paused", kReturn, 0, 0, 3, false},
      {"a pause of no reason", kReturn, 0, 1, 0, false},
      {"another key", kSpace, 0, 1, 3, false},
  };
  Player_c* cause = m_apMembers[2];
  ASSERT_TRUE(IdTableAddCharacter(cause, cause->m_uNetworkId));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.m_pName);
    CameraClearAll();
    GamePauseSetReason(c.m_iReason, c.m_iReason ? cause : nullptr);
    g_iPauseCount = c.m_iPauses;
    if (c.m_uModifier) ScriptedInput::Key(c.m_uModifier, true);
    Frame();
    ScriptedInput::Tap(c.m_uKey);
    Frame();
    if (c.m_uModifier) ScriptedInput::Key(c.m_uModifier, false);
    Frame();
    mqCamCtl_Spectator_c* spectator = PlayerSpectator();
    EXPECT_EQ(spectator != nullptr, c.m_bLooks);
    if (spectator && c.m_bLooks) {
      EXPECT_EQ(spectator->m_uFollowedId, cause->m_uNetworkId);
    }
  }
  GamePauseSetReason(0, nullptr);
  g_iPauseCount = 0;
  IdTableRemoveCharacter(cause->m_uNetworkId);
}

// Home brings the player camera back to its standard view, looking down on its target point from
// before it; with a modifier held, or without the camera, nothing moves.
TEST_F(GameControlsTest, TheRestoreKeyBringsThePlayerCameraBackAroundItsTarget) {
  CameraClearAll();
  ScriptedInput::Tap(kHome);
  Frame();  // no player camera: nothing to restore
  EXPECT_EQ(CameraFind(kPlayerCameraName), nullptr);
  PlayerCameraFocus(m_apMembers[1]);
  Camera_c* camera = CameraFind(kPlayerCameraName);
  ASSERT_NE(camera, nullptr);
  camera->SetDirection(D3DXVECTOR4(1.0f, 0.0f, 0.0f, 0.0f), 0.0);
  float before[4] = {};
  PlayerSpectator()->GetTargetPoint(before);
  const D3DXVECTOR4 turned = camera->GetDirection();
  ScriptedInput::Key(kLShift, true);
  Frame();
  ScriptedInput::Tap(kHome);
  Frame();
  ScriptedInput::Key(kLShift, false);
  Frame();
  EXPECT_EQ(camera->GetDirection().x, turned.x);
  ScriptedInput::Tap(kHome);
  Frame();
  // The spectator's own update then takes the view to its height and pitch over the point: the
  // turn to the side is gone and the camera looks down from above the point.
  const D3DXVECTOR4& direction = camera->GetDirection();
  EXPECT_NEAR(direction.x, 0.0f, 1e-4f);
  EXPECT_LT(direction.y, 0.0f);
  // Its line of sight passes through the point.
  const D3DXVECTOR4& eye = camera->GetPosition();
  const float t = (before[1] - eye.y) / direction.y;
  EXPECT_NEAR(eye.x + t * direction.x, before[0], 1e-3f);
  EXPECT_NEAR(eye.z + t * direction.z, before[2], 1e-3f);
}
}  // namespace

namespace {
std::vector<std::string> g_SignWarnings;

TEST_F(GameControlsTest, ASelectOnADirectionSignFloatsItsPlacesTextAndDistanceOverIt) {
  QuestRecord_t tower;
  tower.m_szName = "tower";
  tower.m_szDescription = "The old tower";
  ASSERT_TRUE(QuestRecordAdd(tower));
  QuestRecord_t far;
  far.m_szName = "far_away";
  far.m_szDescription = "Beyond the hills";
  ASSERT_TRUE(QuestRecordAdd(far));
  // The tower stands 52 units from the sign: five tens of metres.
  PlaceTagAdd("tower", &g_PlaceTags, D3DXVECTOR4(10.0f + 48.0f, 0.0f, 20.0f + 20.0f, 1.0f));
  auto signClass = std::make_unique<SceneObjectClass_Mesh_c>("hx_dirsign", 4, &g_SceneObjectClasses);
  ObjectClassMasksCompute();  // the pick knows a sign by its class
  auto* sign = new hxDirSign_c(nullptr);
  D3DXMATRIX at;
  D3DXMatrixTranslation(&at, 10.0f, 0.0f, 20.0f);
  sign->SetTransform(at);
  g_SignWarnings.clear();
  const auto warn = [](const char* text) { g_SignWarnings.emplace_back(text); };
  g_WarningCallbacks.Add(warn);
  FloatingTextReset();
  struct Case_t {
    const char* tag;
    int32_t shown;
    const char* text;
    const char* warning;
  } const cases[] = {
      {"tower", 1, "The old tower, 50 m", nullptr},
      {"far_away", 1, "Beyond the hills", nullptr},  // no point under the tag on this map
      {"nowhere", 0, nullptr, "Place tag nowhere isn't found in xls"},
  };
  for (const Case_t& c : cases) {
    SCOPED_TRACE(c.tag);
    sign->m_szPlaceTag = c.tag;
    const int32_t before = FloatingTextCount();
    Click(sign);
    EXPECT_EQ(FloatingTextCount(), before + c.shown);
    if (c.text) {
      const FloatingTextRequest_t& text = LastFloatingText();
      EXPECT_STREQ(text.m_szText, c.text);
      EXPECT_EQ(text.m_iKind, FLOATING_WORLD_POINT);
      EXPECT_EQ(text.m_uColour, 0xFF00FFFFu);
      EXPECT_EQ(text.m_afWorldPos[0], 10.0f);
      EXPECT_EQ(text.m_afWorldPos[2], 20.0f);
    }
    EXPECT_EQ(g_SignWarnings, c.warning ? std::vector<std::string>{c.warning} : std::vector<std::string>{});
    g_SignWarnings.clear();
  }
  // A click on nothing, or on the ground, floats nothing.
  const int32_t before = FloatingTextCount();
  Click(nullptr);
  EXPECT_EQ(FloatingTextCount(), before);
  g_WarningCallbacks.Unregister(warn);
  sign->Release();
  signClass.reset();
  ObjectClassMasksCompute();
  PlaceTagsClear();
  QuestTablesFree();
  FloatingTextReset();
}
}  // namespace
