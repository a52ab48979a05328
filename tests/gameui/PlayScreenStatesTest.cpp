// PlayScreenStatesTest.cpp -- the play screen's window states: each transition from a state to a
// target closes and opens the windows it names (with their pauses) or is refused without a change;
// a refused opening after a close leaves the screen in play; the buttons of the screen by state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/ObjectIdTables.h"
#include "characters/Party.h"
#include "characters/Player.h"
#include "core/ConsoleCoreCommands.h"
#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "characters/CharacterLinks.h"
#include "gameui/GameControls.h"
#include "gameui/GameMap.h"
#include "gameui/GamePause.h"
#include "gameui/InputBlock.h"
#include "gameui/PlayScreen.h"
#include "gameui/RestWindow.h"
#include "input/InputDeviceKeyboard.h"
#include "input/ModuleInput.h"
#include "net/GameNetSpellMessages.h"
#include "core/LuaFuncArgs.h"
#include "rpg/rpgCharacterInfo.h"
#include "tests/TestSupport.h"
#include "tests/net/handlers/ClientHandlersTestSupport.h"
#include "ui/FrameDescription.h"
#include "ui/FrameEngine.h"

namespace {
std::vector<std::string>& Calls() {
  static std::vector<std::string> s_Calls;
  return s_Calls;
}

class PlayScreenStatesTest : public ClientHandlersTest {
 protected:
  void SetUp() override {
    ClientHandlersTest::SetUp();
    const std::string media = test::ScratchDir() + "/play_screen_states";
    for (const char* layout : {"map_dialog.ui", "mqrest.ui", "play_screen.ui"})
      ASSERT_TRUE(test::WriteFile(media + "/" + layout,
                                  test::ReadFile(std::string(MORQUIST_SOURCE_DIR) + "/media/ui/" + layout)));
    ASSERT_TRUE(FileAddSearchPath(media.c_str(), false, false));
    ConsoleRegisterCoreCommands();
    FrameDescriptionRegister();
    InputBlockReset();
    GamePauseReset();
    MapWindowCreate();
    RestWindowCreate();
    m_pHero = new Player_c(7, "hero");
    m_pRules = new rpgCharacterInfo_c;
    m_pRules->m_fHealth = 10.0f;
    m_pHero->m_pRpgData = m_pRules;
    ASSERT_TRUE(ObjectIdRegister(OBJECT_IDS_CHARACTERS, 7, m_pHero));
    PartyAdd(m_pHero);
    PartySetActive(m_pHero);
    m_SavedLinks = g_PlayScreenLinks;
    g_PlayScreenLinks = {
        [] { Calls().push_back("show exit"); },
        [] { Calls().push_back("hide exit"); },
        [](int32_t state) { Calls().push_back("open " + std::to_string(state)); },
        [] { Calls().push_back("close load"); },
        [](bool show) { Calls().push_back(show ? "game over" : "hide game over"); },
    };
    Calls().clear();
    m_pScreen = PlayScreenCreate();
    m_pScreen->m_iWindowState = PLAYSCREEN_GAME;
    m_pScreen->SetHudVisible(true);
  }
  void TearDown() override {
    PlayScreenDestroy();
    g_PlayScreenLinks = m_SavedLinks;
    while (PartyCount() > 0) PartyRemove(PartyMember(0));
    ObjectIdUnregister(OBJECT_IDS_CHARACTERS, 7);
    m_pHero->Release();
    GamePauseReset();
    InputBlockReset();
    while (FrameListNode_t* head = FramesGetListHead()) delete head->m_pFrame;
    FrameDescriptionReset();
    FileSystemClear();
    ClientHandlersTest::TearDown();
  }
  // The screen over the state's window, opened from play as the player opens it.
  void Enter(int32_t state) {
    m_pScreen->m_iWindowState = PLAYSCREEN_GAME;
    const bool opened = state == PLAYSCREEN_GAME || state == PLAYSCREEN_OPTIONS || state == PLAYSCREEN_LOAD ||
                        state == PLAYSCREEN_SAVE || state == PLAYSCREEN_NONE;
    if (opened)
      m_pScreen->m_iWindowState = state;
    else
      ASSERT_TRUE(m_pScreen->SetPlayscreenState(state)) << state;
    Calls().clear();
  }
  // Back to play with every window closed and nothing held.
  void Leave() {
    m_pScreen->CloseWindowOfState();
    PlayScreenHome(m_pScreen, PLAYSCREEN_GAME);
    m_pScreen->SetHudVisible(true);
    m_pRules->m_fHealth = 10.0f;
    GamePauseReset();
    InputBlockReset();
    Calls().clear();
  }
  static std::string Joined() {
    std::string all;
    for (const std::string& call : Calls()) all += (all.empty() ? "" : ", ") + call;
    return all;
  }

  UIPlayScreen_c* m_pScreen = nullptr;
  Player_c* m_pHero = nullptr;
  rpgCharacterInfo_c* m_pRules = nullptr;
  UIPlayScreenLinks_s m_SavedLinks = {};
};

TEST_F(PlayScreenStatesTest, EachTransitionClosesAndOpensItsWindowsOrChangesNothing) {
  const struct Case_t {
    int32_t from, target;
    bool dead;  // the active character is dead before the transition
    bool accepted;
    int32_t state, pauses;
    bool anchored;
    const char* calls;
  } kCases[] = {
      {0, 1, false, true, 1, 0, false, "show exit"},
      {0, 2, false, false, 0, 0, false, ""},
      {0, 4, false, true, 4, 1, true, ""},
      {0, 4, true, false, 0, 0, false, ""},  // a dead character opens no inventory
      {0, 3, true, false, 0, 0, false, ""},  // nor the book
      {0, 11, false, true, 11, 0, true, ""},
      {0, 12, false, true, 12, 1, false, ""},
      {0, 13, false, true, 13, 0, false, ""},
      {1, 0, false, true, 0, 0, false, "hide exit"},
      {1, 8, false, true, 8, 0, false, "open 8"},
      {1, 2, false, true, 2, 0, false, "open 2"},
      {1, 3, false, false, 1, 0, false, ""},
      {2, 1, false, true, 1, 0, false, "show exit"},
      {2, 0, false, false, 2, 0, false, ""},
      {8, 1, false, true, 1, 0, false, "show exit"},
      {3, 3, false, true, 3, 1, true, ""},  // the book stays open
      {3, 9, false, true, 9, 1, true, ""},  // the book closes, the journal opens
      {3, 5, false, false, 3, 1, true, ""},
      {3, 4, true, false, 0, 0, false, ""},  // the book closed, the inventory refused: in play
      {4, 1, false, true, 1, 0, false, "show exit"},
      {4, 5, false, true, 5, 1, true, ""},
      {5, 12, false, true, 12, 1, false, ""},
      {6, 0, false, true, 0, 0, false, "hide game over"},
      {6, 1, false, false, 6, 0, false, ""},
      {7, 0, false, true, 0, 0, false, "close load"},
      {7, 1, false, true, 1, 0, false, "show exit"},
      {9, 9, false, true, 9, 1, true, ""},
      {9, 0, false, true, 0, 0, false, ""},
      {10, 12, false, false, 10, 1, false, ""},  // refused before the rest window closes
      {10, 3, false, true, 3, 1, true, ""},
      {11, 0, false, true, 0, 0, false, ""},
      {11, 4, false, false, 11, 0, true, ""},
      {12, 11, false, false, 12, 1, false, ""},
      {12, 10, false, true, 10, 1, false, ""},
      {13, 4, false, true, 4, 0, true, ""},  // from no state nothing opens
  };
  for (const Case_t& c : kCases) {
    SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.target));
    Enter(c.from);
    if (c.dead) m_pRules->m_fHealth = 0.0f;
    EXPECT_EQ(m_pScreen->SetPlayscreenState(c.target), c.accepted);
    EXPECT_EQ(m_pScreen->m_iWindowState, c.state);
    EXPECT_EQ(GamePauseCount(), c.pauses);
    EXPECT_EQ(m_pScreen->m_bHudAnchored, c.anchored);
    EXPECT_EQ(Joined(), c.calls);
    if (c.accepted) {
      EXPECT_EQ(m_pScreen->m_bMapChange, c.target == PLAYSCREEN_LOADING);
      if (c.target == PLAYSCREEN_LOADING || c.target == PLAYSCREEN_GAME) {
        EXPECT_EQ(m_pScreen->m_bHudVisible, c.target == PLAYSCREEN_GAME);
      }
    }
    Leave();
  }
}

TEST_F(PlayScreenStatesTest, TheScreensButtonsOpenAndCloseItsWindowsByState) {
  const struct Case_t {
    int32_t from;
    bool blocked;  // a further input block held
    const char* name;
    bool taken;
    int32_t state, pauses;
    const char* calls;
  } kCases[] = {
      {0, false, "btn_inventory", true, 4, 1, ""},
      {4, false, "btn_inventory", true, 0, 0, ""},   // the second click closes it
      {12, false, "btn_inventory", true, 4, 1, ""},  // the map closes first
      {3, false, "btn_journal", true, 9, 1, ""},
      {10, false, "btn_map", true, 10, 1, ""},  // not over the rest window
      {1, false, "btn_journal", true, 1, 0, ""},
      {11, false, "btn_spellbook", true, 11, 0, ""},
      {0, false, "btn_menu", true, 1, 0, "show exit"},
      {4, false, "btn_menu", true, 1, 0, "show exit"},  // the inventory closes and gives its pause back
      {6, false, "btn_menu", true, 6, 0, ""},
      {0, false, "btn_pause", true, 0, 1, ""},
      {9, false, "btn_pause", true, 9, 1, ""},  // only in play: the journal's own pause
      {0, true, "btn_inventory", true, 0, 0, ""},  // swallowed while the input is blocked in play
      {0, true, "btn_menu", true, 0, 0, ""},
      {9, true, "btn_map", true, 12, 1, ""},  // a window's state takes clicks under the block
      {0, false, "player_pic1", true, 0, 0, ""},   // the hero's portrait
      {5, false, "player_pic1", true, 5, 1, ""},   // trading: far from the partner, taken, nothing
      {0, false, "player_pic7", false, 0, 0, ""},  // no seventh member
      {0, false, "player_pic1x", false, 0, 0, ""},
      {0, false, "pic_nothing", false, 0, 0, ""},
  };
  for (const Case_t& c : kCases) {
    SCOPED_TRACE(std::to_string(c.from) + " " + c.name);
    Enter(c.from);
    if (c.blocked) SetInputBlock(true);
    m_pHero->m_uPartyFlags &= ~2u;
    EXPECT_EQ(m_pScreen->OnClick(c.name), c.taken);
    if (std::string(c.name) == "player_pic1") {
      EXPECT_EQ((m_pHero->m_uPartyFlags & 2) != 0, c.from != PLAYSCREEN_TRADING) << "the click selects the hero";
    }
    EXPECT_EQ(m_pScreen->m_iWindowState, c.state);
    EXPECT_EQ(GamePauseCount(), c.pauses);
    EXPECT_EQ(Joined(), c.calls);
    Leave();
  }
}

TEST_F(PlayScreenStatesTest, TheClocksRightClickPausesInPlayAndNothingWithoutAnActiveCharacter) {
  EXPECT_TRUE(m_pScreen->OnRightClick("clock_hand"));
  EXPECT_EQ(GamePauseCount(), 1);
  EXPECT_TRUE(m_pScreen->OnRightClick("clock_hand"));
  EXPECT_EQ(GamePauseCount(), 0);
  EXPECT_FALSE(m_pScreen->OnRightClick("pic_nothing"));
  PartyRemove(m_pHero);
  ASSERT_EQ(PartyGetActiveCharacter(), nullptr);
  EXPECT_FALSE(m_pScreen->OnRightClick("clock_hand"));
  EXPECT_EQ(GamePauseCount(), 0);
}

// A keyboard whose keys are held as the test says.
class HeldKeys_c : public InputDeviceKeyboard_c {
 public:
  HeldKeys_c() : InputDeviceKeyboard_c(nullptr) {}
  void Hold(int code, bool down) { m_KeyState[code] = down ? 0x80 : 0; }
};

TEST_F(PlayScreenStatesTest, CtrlOnABeltSlotSetsTheFirstSlotAndARightClickGivesOneTheWeaponBack) {
  constexpr uint8_t kLeftCtrl = 0x1D;
  const int32_t belt[][4] = {{5, 0, -1, 1}, {0, 0, -1, -1}, {0, 0, -1, -1}, {0, 2, -1, 0},   {-1, -1, -1, -1},
                             {-1, -1, 88, 2}, {-1, -1, 89, 3}, {5, 1, -1, 1},  {5, 1, -1, -1}, {0, 0, -1, -1}};
  for (int32_t slot = 0; slot < 10; ++slot)
    for (int32_t v = 0; v < 4; ++v) m_pRules->m_aaiSpellBelt[slot][v] = belt[slot][v];
  HeldKeys_c keys;
  g_pKeyboard = &keys;
  auto combo = [](int32_t slot, int32_t page, int32_t index, int32_t kind) {
    return Packed(NetMsgSpellComboSet_t{NET_MSG_SPELL_COMBO_SET, 7, slot, page, index, -1, kind});
  };
  Sent();
  const struct {
    const char* name;
    bool ctrl, right, taken;
    std::vector<Bytes> sent;
  } cases[] = {
      {"belt_spell_3", true, false, true, {combo(0, 0, 2, 0)}},  // a spell
      {"belt_spell_7", true, false, true, {combo(0, 5, 1, 1)}},  // the weapon attack
      {"belt_spell_8", true, false, true, {}},                   // an empty weapon entry
      {"belt_spell_4", true, false, true, {}},                   // empty
      {"belt_spell_5", true, false, true, {}},                   // an item to use
      {"belt_spell_6", true, false, true, {}},                   // an item to equip
      {"belt_spell_", true, false, true, {}},                    // no number: taken, nothing
      {"belt_spell_12", true, false, true, {}},
      {"belt_spell_3", false, false, false, {}},  // without Ctrl: the belt's own click (no HUD here)
      {"belt_spell_3", false, true, true, {combo(3, 5, 0, -1)}},
      {"belt_spell_0", false, true, true, {combo(0, 5, 0, 1)}},
      {"belt_spell_0", true, true, true, {combo(0, 5, 0, 1)}},  // Ctrl changes no right click
      {"belt_spell_x", false, true, false, {}},
      {"belt_spell_10", false, true, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.ctrl ? " ctrl" : "") + (c.right ? " right" : ""));
    keys.Hold(kLeftCtrl, c.ctrl);
    EXPECT_EQ(c.right ? m_pScreen->OnRightClick(c.name) : m_pScreen->OnClick(c.name), c.taken);
    EXPECT_EQ(Sent(), c.sent);
  }
  // Ctrl without an active character is no belt order.
  PartyRemove(m_pHero);
  keys.Hold(kLeftCtrl, true);
  EXPECT_FALSE(m_pScreen->OnClick("belt_spell_3"));
  EXPECT_TRUE(Sent().empty());
  g_pKeyboard = nullptr;
}

TEST_F(PlayScreenStatesTest, APortraitsRightClickIsTheNextOrdersTargetUntilThePortraitGoes) {
  EXPECT_TRUE(m_pScreen->OnRightClick("player_pic1"));
  EXPECT_EQ(g_Controls.m_pPendingOrderCharacter, m_pHero);
  EXPECT_FALSE(m_pScreen->OnRightClick("player_pic2"));
  m_pScreen->m_PlayersIcons.RemovePlayer(m_pHero);
  EXPECT_EQ(g_Controls.m_pPendingOrderCharacter, nullptr) << "no pointer to a character the row let go";
}

TEST_F(PlayScreenStatesTest, ThePickUpButtonClearsTheActiveMembersOrderAndTellsTheScripts) {
  static std::vector<std::string> s_Events;
  s_Events.clear();
  const auto saved = g_CharacterLinks.m_pfnClientRaiseEvent;
  g_CharacterLinks.m_pfnClientRaiseEvent = [](const char* name, const LuaFuncArgs_c* arguments) {
    s_Events.push_back(std::string(name) + " " + std::to_string(arguments ? arguments->GetCount() : -1));
  };
  auto* other = new Player_c(8, "other");
  other->AddRef();
  m_pHero->m_Order.m_pCharacter = other;
  EXPECT_TRUE(m_pScreen->OnClick("btn_pickitems"));
  EXPECT_EQ(m_pHero->m_Order.m_pCharacter, nullptr) << "the single order was cleared";
  EXPECT_EQ(s_Events, std::vector<std::string>{"pick_items 1"});
  // Swallowed while the input is blocked in play.
  SetInputBlock(true);
  EXPECT_TRUE(m_pScreen->OnClick("btn_pickitems"));
  EXPECT_EQ(s_Events.size(), 1u);
  InputBlockReset();
  g_CharacterLinks.m_pfnClientRaiseEvent = saved;
  other->Release();
}

}  // namespace
