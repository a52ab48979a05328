// RpgInterfaceWordsTest.cpp -- the "Rpg" words of the player's screen and profile on a played map:
// spells opened once, interface pages by rounded bits, windows opened and marked, message boxes,
// the four forms of a tip and its time, the pause that answers false, nothing sent without a script
// world, and the tutorial flag of the active profile and of the default one.
#include <cfloat>
#include <cstring>

#include "net/GameNetClientStateMessages.h"
#include "net/GameNetMapMessages.h"
#include "net/ProfileLinks.h"
#include "tests/scripting/RpgWordsTestSupport.h"

namespace {
// Runs short Lua scripts on a played map and checks the answers Lua gets, the state left on the
// hero and the messages queued for the client. ToClient and Said hand over what has gathered and
// start afresh, so SetUp calls them last to give a test an empty queue and log. This flag lives
// outside the fixture because the lambdas put into the profile links use it without capturing
// anything; TearDown sets it back to true.
bool g_bTutorial = true;

class RpgInterfaceWordsTest : public RpgWordsTest {
 protected:
  void SetUp() override {
    RpgWordsTest::SetUp();
    // Copied before a test replaces the global links; TearDown puts the copy back, or later tests
    // would run with this one's lambdas.
    m_SavedLinks = g_ProfileLinks;
    SetCharacter("hero", m_pHero);
    SetEndedCharacter();
    ToClient();
    Said();
  }
  void TearDown() override {
    g_ProfileLinks = m_SavedLinks;
    g_bTutorial = true;
    if (m_pHero) {
      m_pHero->m_uUiPages = 0;
      m_pHero->m_OpenSpells.Resize(0);
    }
    RpgWordsTest::TearDown();
  }
  ProfileLinks_t m_SavedLinks;
};

TEST_F(RpgInterfaceWordsTest, SpellsOpenOnceAndPagesFollowTheRoundedBits) {
  ASSERT_TRUE(Run("a = Rpg.CharacterOpenSpell(hero, 'water_hidden') b = Rpg.CharacterOpenSpell(hero, 'water_hidden') "
                  "c = Rpg.CharacterOpenSpell(ghost, 'water_hidden') d = Rpg.CharacterOpenSpell(hero)"));
  EXPECT_EQ(Global("a") + Global("b") + Global("c") + Global("d"), "truefalsefalsefalse");
  EXPECT_TRUE(m_pHero->IsHiddenSpellOpen("water_hidden"));

  m_pHero->m_uUiPages = 1;
  // Rows run in order on one mask, so m_uPages is the state after a row and the start of the next.
  // Enabling ors the bits in, 1 | 24 = 25; disabling clears them, and 25 without 23 (16 + 4 + 2 +
  // 1) leaves 8. The last three rows fail and must leave that 8 alone.
  const struct {
    const char* m_pszCall;
    const char* m_pszResult;
    uint32_t m_uPages;
  } cases[] = {
      {"Rpg.CharacterEnableUIPage(hero, UIPAGE_CAT + UIPAGE_BEAR, true)", "true", 1u | 8u | 16u},
      {"Rpg.CharacterEnableUIPage(hero, 8 + 16, false)", "true", 1u},
      {"Rpg.CharacterEnableUIPage(hero, 23.6, true)", "true", 1u | 8u | 16u},  // rounded to 24
      {"Rpg.CharacterEnableUIPage(hero, 23.4, false)", "true", 8u},  // 23 clears 16, 4, 2 and 1
      {"Rpg.CharacterEnableUIPage(hero, 0/0, true)", "false", 8u},
      {"Rpg.CharacterEnableUIPage(hero, 8)", "false", 8u},
      {"Rpg.CharacterEnableUIPage(ghost, 8, true)", "false", 8u},
  };
  for (const auto& c : cases) {
    // Calling twice is harmless here, as setting or clearing the same bits again changes nothing.
    // The empty log shows that refused rows fail silently.
    EXPECT_TRUE(CallTwice(c.m_pszCall, c.m_pszResult).empty()) << c.m_pszCall;
    EXPECT_EQ(m_pHero->m_uUiPages, c.m_uPages) << c.m_pszCall;
  }
}

TEST_F(RpgInterfaceWordsTest, WindowsAndMessageBoxesAreSentToTheScriptWorld) {
  ASSERT_TRUE(Run("a = Rpg.OpenWindow('inventory') b = Rpg.OpenWindow(string.rep('w', 40), true)"));
  EXPECT_EQ(Global("a") + Global("b"), "truetrue");
  std::vector<NetMsgUiWindowOpen_t> windows;
  // Packets are unpacked one at a time since Unpack fills a single message; the whole list would
  // yield just one of the two windows.
  for (const Bytes& packet : ToClient()) {
    NetMsgUiWindowOpen_t window;
    if (Unpack(std::vector<Bytes>{packet}, NET_MSG_UI_WINDOW_OPEN, &window)) windows.push_back(window);
  }
  ASSERT_EQ(windows.size(), 2u);
  EXPECT_EQ(windows[0].m_bOpen, 1);
  EXPECT_STREQ(windows[0].m_szWindow, "inventory");
  EXPECT_EQ(windows[1].m_bOpen, 0);
  EXPECT_EQ(windows[1].m_bMark, 1);
  EXPECT_EQ(std::strlen(windows[1].m_szWindow), 31u) << "room left for \"_mark\"";

  ASSERT_TRUE(Run("c = Rpg.ShowMessageBox('title', 'text', 'answered') d = Rpg.ShowMessageBox('title', 'text')"));
  EXPECT_EQ(Global("c") + Global("d"), "truefalse");
  NetMsgUiMessageBox_t box;
  ASSERT_TRUE(Unpack(ToClient(), NET_MSG_UI_MESSAGE_BOX, &box));
  EXPECT_STREQ(box.m_szTitleKey, "title");
  EXPECT_STREQ(box.m_szTextKey, "text");
  EXPECT_STREQ(box.m_szAnswerEvent, "answered");

  // The pause can't be judged by its answer, which is false although the message goes out, so the
  // packet is checked too. A number in place of a window name is refused without a log line.
  ASSERT_TRUE(Run("e = Rpg.GamePause(true) f = Rpg.OpenWindow(1)"));
  EXPECT_EQ(Global("e") + Global("f"), "falsefalse");
  NetMsgFlag_t pause;
  ASSERT_TRUE(Unpack(ToClient(), NET_MSG_GAMEPLAY_PAUSE, &pause)) << "sent, and still false";
  EXPECT_EQ(pause.m_bFlag, 1);
  EXPECT_TRUE(Said().empty());

  // Without a script world nothing is sent and each answers its failure.
  m_pScripts->SetCurrentWorld(-1);
  ASSERT_TRUE(Run("a = Rpg.OpenWindow('inventory') b = Rpg.ShowMessageBox('t', 'x', 'y') c = Rpg.ShowTip(true) "
                  "d = Rpg.GamePause(false)"));
  EXPECT_EQ(Global("a") + Global("b") + Global("c") + Global("d"), "falsefalsefalsefalse");
  EXPECT_TRUE(MessageIds(ToClient()).empty());
}

TEST_F(RpgInterfaceWordsTest, ATipTakesItsFourFormsAndNoTimeLimitUnlessItsSecondsAreAboveZero) {
  // FLT_MAX is the duration sent for no limit. NaN from 0/0 is not above zero, so it ends up there
  // along with 0 and -3.
  const struct {
    const char* m_pszCall;
    const char* m_pszName;
    uint8_t m_bShow;
    float m_fSeconds;
    const char* m_pszEvent;
  } cases[] = {
      {"Rpg.ShowTip(false)", "", 0, FLT_MAX, ""},
      {"Rpg.ShowTip(true, 'tip_walk')", "tip_walk", 1, FLT_MAX, ""},
      {"Rpg.ShowTip(true, 'tip_walk', 0)", "tip_walk", 1, FLT_MAX, ""},
      {"Rpg.ShowTip(true, 'tip_walk', -3)", "tip_walk", 1, FLT_MAX, ""},
      {"Rpg.ShowTip(true, 'tip_walk', 0/0)", "tip_walk", 1, FLT_MAX, ""},
      {"Rpg.ShowTip(true, 'tip_walk', 5)", "tip_walk", 1, 5.0f, ""},
      {"Rpg.ShowTip(true, 'tip_walk', 5, 'tip_done')", "tip_walk", 1, 5.0f, "tip_done"},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(CallTwice(c.m_pszCall, "true").empty()) << c.m_pszCall;
    NetMsgUiShowTip_t tip;
    ASSERT_TRUE(Unpack(ToClient(), NET_MSG_UI_SHOW_TIP, &tip)) << c.m_pszCall;
    EXPECT_STREQ(tip.m_szText, c.m_pszName) << c.m_pszCall;
    EXPECT_EQ(tip.m_bShow, c.m_bShow) << c.m_pszCall;
    EXPECT_FLOAT_EQ(tip.m_fDuration, c.m_fSeconds) << c.m_pszCall;
    // The message carries the tip's name in m_szText and the event's name in m_szName.
    EXPECT_STREQ(tip.m_szName, c.m_pszEvent) << c.m_pszCall;
  }
  // Refused forms: no argument, a string for the flag, a number for the name, a string for the
  // seconds, and one argument too many.
  for (const char* call : {"Rpg.ShowTip()", "Rpg.ShowTip('tip')", "Rpg.ShowTip(true, 5)", "Rpg.ShowTip(true, 'a', 'b')",
                           "Rpg.ShowTip(true, 'a', 5, 'b', 6)"}) {
    EXPECT_EQ(CallTwice(call, "false").back(), "Lua Error: Lua ShowTip: invalid argument(s)") << call;
    EXPECT_TRUE(MessageIds(ToClient()).empty()) << call;
  }
}

TEST_F(RpgInterfaceWordsTest, TheTutorialIsTheActiveProfilesOrTheDefaultOnesFlag) {
  // With empty links both words still answer true, and finishing does not change what is asked
  // afterwards.
  g_ProfileLinks = ProfileLinks_t{};
  ASSERT_TRUE(Run("a = Rpg.IsActiveTutorial() b = Rpg.FinishTutorial() c = Rpg.IsActiveTutorial()"));
  EXPECT_EQ(Global("a") + Global("b") + Global("c"), "truetruetrue") << "the default profile keeps its tutorial";

  g_ProfileLinks.m_pfnTutorial = [] { return g_bTutorial; };
  g_ProfileLinks.m_pfnClearTutorial = [] { g_bTutorial = false; };
  // The same script now ends in false, because FinishTutorial reaches m_pfnClearTutorial and the
  // third call reads the cleared flag.
  ASSERT_TRUE(Run("a = Rpg.IsActiveTutorial() b = Rpg.FinishTutorial() c = Rpg.IsActiveTutorial()"));
  EXPECT_EQ(Global("a") + Global("b") + Global("c"), "truetruefalse");
}
}  // namespace
