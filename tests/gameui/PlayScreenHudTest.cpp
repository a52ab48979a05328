// PlayScreenHudTest.cpp -- the play screen's HUD frame built from the game's layout: every widget
// finds its objects, the frame shows only while the play screen shows its HUD outside a map load,
// the panels stand on their zones while anchored, and a layout that lacks a required object stops
// the program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HXWorld/Minimap.h"
#include "core/ConsoleCoreCommands.h"
#include "gameui/PlayScreen.h"
#include "gameui/InputBlock.h"
#include "gameui/PlayScreenHud.h"
#include "input/ModuleInput.h"
#include "net/handlers/ClientStateHandlers.h"
#include "tests/HXRender/RenderTestSupport.h"
#include "tests/TestSupport.h"
#include "tests/ui/FrameTestSupport.h"
#include "ui/FrameDescription.h"
#include "ui/FrameEngine.h"
#include "ui/FramePictures.h"
#include "ui/FrameWidgets.h"

namespace {

std::string GameLayout() { return test::ReadFile(std::string(MORQUIST_SOURCE_DIR) + "/media/ui/play_screen.ui"); }

class PlayScreenHudTest : public test::RenderMediaTest {
 protected:
  PlayScreenHudTest() : RenderMediaTest("play_screen_hud", false) {}
  void FillMedia() override { ASSERT_TRUE(test::WriteFile(m_sMedia + "/play_screen.ui", Layout())); }
  virtual std::string Layout() { return GameLayout(); }
  void SetUp() override {
    RenderMediaTest::SetUp();
    ConsoleRegisterCoreCommands();
    FrameDescriptionRegister();
  }
  void TearDown() override {
    PlayScreenDestroy();
    FrameDescriptionReset();
    while (FrameListNode_t* head = FramesGetListHead()) delete head->m_pFrame;
    EXPECT_EQ(GetPlayScreenHud(), nullptr) << "the frame list owns the HUD";
    RenderMediaTest::TearDown();
  }
};

TEST_F(PlayScreenHudTest, EveryWidgetFindsItsObjectsInTheGamesLayout) {
  ASSERT_FALSE(GameLayout().empty());
  UIPlayScreenHud_c* hud = PlayScreenHudCreate();
  ASSERT_NE(hud, nullptr);
  EXPECT_EQ(GetPlayScreenHud(), hud);
  EXPECT_FALSE(hud->IsVisible());
  for (const HudBeltSlot_t& slot : hud->m_Belt.m_aSlots) {
    EXPECT_TRUE(slot.m_Widget.m_bValid) << slot.m_iNumber;
    EXPECT_TRUE(slot.m_pDropZone->HasFlag(FRAME_HIDDEN)) << "shown only while something is dragged";
  }
  for (const HudPanel_t& panel : hud->m_aPanels) {
    EXPECT_NE(panel.m_pButton, nullptr) << panel.m_szName.Get();
    EXPECT_NE(panel.m_pZone, nullptr) << panel.m_szName.Get();
  }
  EXPECT_NE(hud->m_Minimap.m_pZone, nullptr);
  EXPECT_TRUE(hud->m_Clock.m_pHighlight->HasFlag(FRAME_HIDDEN));
  EXPECT_TRUE(hud->m_Navigator.m_pArrow->HasFlag(FRAME_HIDDEN));
}

TEST_F(PlayScreenHudTest, TheHudShowsWithThePlayScreensHudOutsideAMapLoad) {
  UIPlayScreenHud_c* hud = PlayScreenHudCreate();
  ASSERT_NE(hud, nullptr);
  PlayScreenHudSync();
  EXPECT_FALSE(hud->IsVisible()) << "no play screen";
  UIPlayScreen_c* screen = PlayScreenCreate();
  struct Case {
    bool visible, hudVisible;
    int32_t state;
    bool shown;
  };
  const Case cases[] = {{true, true, PLAYSCREEN_GAME, true},     {true, false, PLAYSCREEN_GAME, false},
                        {false, true, PLAYSCREEN_GAME, false},   {true, true, PLAYSCREEN_LOADING, false},
                        {true, true, PLAYSCREEN_INVENTORY, true}};
  for (const Case& c : cases) {
    screen->m_bVisible = c.visible;
    screen->m_bHudVisible = c.hudVisible;
    screen->m_iWindowState = c.state;
    PlayScreenHudSync();
    EXPECT_EQ(hud->IsVisible(), c.shown) << c.visible << c.hudVisible << c.state;
  }
  // Anchored, a panel's button stands on its zone and its background keeps its offset.
  HudPanel_t& map = hud->m_aPanels[5];
  ASSERT_STREQ(map.m_szName.Get(), "map");
  const float homeX = map.m_pButton->m_fX0, homeY = map.m_pButton->m_fY0;
  screen->AnchorHudPanels(true);
  PlayScreenHudSync();
  EXPECT_EQ(map.m_pButton->m_fX0, map.m_pZone->m_fX0);
  EXPECT_EQ(map.m_pButton->m_fY0, map.m_pZone->m_fY0);
  EXPECT_NEAR(map.m_pBackground->m_fX0 - map.m_pButton->m_fX0, map.m_BackgroundOffset.x, 1e-6f);
  screen->AnchorHudPanels(false);
  PlayScreenHudSync();
  EXPECT_EQ(map.m_pButton->m_fX0, homeX);
  EXPECT_EQ(map.m_pButton->m_fY0, homeY);
}

TEST_F(PlayScreenHudTest, TheHudsDrawRefillsTheMinimapsMarkersOutsideAMapLoad) {
  UIPlayScreenHud_c* hud = PlayScreenHudCreate();
  ASSERT_NE(hud, nullptr);
  UIPlayScreen_c* screen = PlayScreenCreate();
  const D3DXVECTOR4 at(1.0f, 0.0f, 1.0f, 1.0f);
  for (int32_t state : {PLAYSCREEN_LOADING, PLAYSCREEN_GAME}) {
    screen->m_iWindowState = state;
    MinimapIconsReset();
    ASSERT_TRUE(MinimapAddIcon(0, 0xFFFFFFFFu, false, at));
    hud->OnRenderEnd();
    // No scene holds a character: a refill leaves no marker.
    EXPECT_EQ(MinimapGetIconCount(), state == PLAYSCREEN_LOADING ? 1 : 0) << state;
  }
  MinimapIconsReset();
}

TEST_F(PlayScreenHudTest, AScriptsMarkShowsOnItsButtonUntilItsWindowOpens) {
  UIPlayScreenHud_c* hud = PlayScreenHudCreate();
  ASSERT_NE(hud, nullptr);
  for (const HudPanel_t& panel : hud->m_aPanels) {
    ASSERT_NE(panel.m_pMark, nullptr) << panel.m_szName.Get();
    EXPECT_TRUE(panel.m_pMark->HasFlag(FRAME_HIDDEN)) << "no mark before a script sets one";
  }
  // The server's word reaches the HUD through the state handlers' link.
  ASSERT_EQ(g_ClientStateHooks.m_pfnSetObjectState, &PlayScreenSetMark);
  FrameMesh_c* mark = hud->m_aPanels[0].m_pMark;
  EXPECT_TRUE(PlayScreenSetMark("btn_spellbook_mark", false));
  EXPECT_FALSE(mark->HasFlag(FRAME_HIDDEN));
  EXPECT_FALSE(PlayScreenSetMark("btn_nowhere_mark", false));
  EXPECT_FALSE(PlayScreenSetMark(nullptr, false));
  PlayScreenClearMark("btn_spellbook");
  EXPECT_TRUE(mark->HasFlag(FRAME_HIDDEN));
  PlayScreenClearMark(std::string(40, 'b').c_str());  // cut to 31, found nowhere: nothing happens
}

TEST_F(PlayScreenHudTest, TheBeltsZonesShowWhileTheScreenWouldTakeTheDragAndTakeItsDrops) {
  UIPlayScreenHud_c* hud = PlayScreenHudCreate();
  UIPlayScreen_c* screen = PlayScreenCreate();
  ASSERT_TRUE(hud && screen);
  for (bool dragging : {true, false}) {
    screen->m_DragDrop.m_bBeltHighlights = dragging;
    hud->Update(0.0);
    for (const HudBeltSlot_t& slot : hud->m_Belt.m_aSlots)
      EXPECT_EQ(slot.m_pDropZone->HasFlag(FRAME_HIDDEN), !dragging) << slot.m_iNumber;
  }
  // Without a drag running the screen takes nothing, and without a screen neither does the HUD.
  EXPECT_FALSE(hud->OnDrop("icon", "combo_dropzone_3"));
  PlayScreenDestroy();
  EXPECT_FALSE(hud->OnDrop("icon", "combo_dropzone_3"));
  EXPECT_FALSE(hud->OnDropFallback("icon", "playscreen_drop_zone"));
}

// The game's layout without one of the belt's backgrounds.
class PlayScreenHudBrokenTest : public PlayScreenHudTest {
 protected:
  std::string Layout() override {
    std::string layout = GameLayout();
    const std::string name = "frame_object_name belt_main3\n";
    const size_t at = layout.find(name);
    if (at != std::string::npos) layout.replace(at, name.size(), "frame_object_name belt_other\n");
    return layout;
  }
};

TEST_F(PlayScreenHudBrokenTest, ALayoutWithoutARequiredObjectStopsTheProgram) {
  EXPECT_DEATH(PlayScreenHudCreate(), "belt_main3");
}

TEST_F(PlayScreenHudTest, EscapeOnTheKeyboardReachesThePlayScreenAndGoesOnToTheFramesBelow) {
  static std::vector<std::string> s_Calls;
  const UIPlayScreenLinks_s saved = g_PlayScreenLinks;
  g_PlayScreenLinks = {};
  g_PlayScreenLinks.m_pfnShowExitGame = [] { s_Calls.push_back("show exit"); };
  g_PlayScreenLinks.m_pfnHideExitGame = [] { s_Calls.push_back("hide exit"); };
  auto joined = [] {
    std::string all;
    for (const std::string& call : s_Calls) all += (all.empty() ? "" : ", ") + call;
    return all;
  };
  UIPlayScreen_c* screen = PlayScreenCreate();
  test::FrameTestMouse mouse;
  test::FrameTestKeyboard keyboard;
  g_pMouse = &mouse;
  g_pKeyboard = &keyboard;
  struct Restore_t {
    UIPlayScreenLinks_s m_Links;
    ~Restore_t() {
      g_pKeyboard = nullptr;
      g_pMouse = nullptr;
      g_PlayScreenLinks = m_Links;
      InputBlockReset();
    }
  } restore{saved};
  FramesSetScreenSize(1000, 1000);
  auto* below = new test::RecordingFrame();  // the HUD links over it
  below->Show(true, false);
  UIPlayScreenHud_c* hud = PlayScreenHudCreate();
  ASSERT_NE(hud, nullptr);
  screen->m_bVisible = true;
  screen->m_bHudVisible = true;
  PlayScreenHudSync();
  ASSERT_TRUE(hud->IsVisible());
  FramesUpdate(0.0);  // frames just shown take input from their next pass
  auto press = [&](uint16_t key) {
    keyboard.Presses({key});
    below->m_Log.clear();
    FramesUpdate(0.01);
    keyboard.Clear();
  };
  const struct Step_t {
    int32_t state;
    bool blocked;
    uint16_t key;
    int32_t after;
    const char* calls;
  } kSteps[] = {
      {PLAYSCREEN_GAME, false, 1, PLAYSCREEN_EXIT_GAME, "show exit"},
      {PLAYSCREEN_EXIT_GAME, false, 1, PLAYSCREEN_GAME, "hide exit"},
      {PLAYSCREEN_GAME, false, 28, PLAYSCREEN_GAME, ""},  // Enter is not the screen's
      {PLAYSCREEN_GAME, true, 1, PLAYSCREEN_GAME, ""},    // blocked input
      {PLAYSCREEN_SAVE, false, 1, PLAYSCREEN_SAVE, ""},
      {PLAYSCREEN_LOADING, false, 1, PLAYSCREEN_GAME, ""},
  };
  for (const Step_t& s : kSteps) {
    SCOPED_TRACE(std::to_string(s.state) + " key " + std::to_string(s.key));
    screen->m_iWindowState = s.state;
    if (s.blocked) SetInputBlock(true);
    s_Calls.clear();
    press(s.key);
    EXPECT_EQ(screen->m_iWindowState, s.after);
    EXPECT_EQ(joined(), s.calls);
    EXPECT_EQ(below->m_Log, std::vector<std::string>{"Key:" + std::to_string(s.key)}) << "the key goes on";
    InputBlockReset();
  }
}

}  // namespace
