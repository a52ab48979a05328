// GamePauseTest.cpp -- the game's pause and the input block as sequences of requests: the
// counters, what reaches the server, the play screen's notices, the automatic pause's hold and the
// releases owed during it, and the trade request asked only in play.
#include <gtest/gtest.h>

#include <vector>

#include "HXParticles/Particles.h"
#include "characters/Party.h"
#include "characters/Player.h"
#include "characters/UserInput.h"
#include "core/ModuleQrnConfig.h"
#include "gameui/GamePause.h"
#include "gameui/GameProcess.h"
#include "gameui/GameWindows.h"
#include "gameui/InputBlock.h"
#include "gameui/MessageBox.h"
#include "gameui/PlayScreen.h"
#include "net/GameNetMapMessages.h"
#include "rpg/rpgCharacterInfo.h"
#include "scene/SceneCameraState.h"
#include "tests/net/handlers/ClientHandlersTestSupport.h"

namespace {
using Bytes = std::vector<uint8_t>;
// The two flags run opposite ways: a pause sends 0 for the clock and 1 for the pause, a release
// sends 1 for the clock and 0 for the pause.
const Bytes kClockOff = {14, NET_MSG_TURN_CLOCK, 0}, kClockOn = {14, NET_MSG_TURN_CLOCK, 1};
const Bytes kPaused = {14, NET_MSG_GAME_PAUSE, 1}, kRunning = {14, NET_MSG_GAME_PAUSE, 0};

// The pause count, the input block, the user input and the play screen are globals that outlive a
// test. SetUp and TearDown therefore both reset them, so each test starts with counts of 0 and one
// fresh play screen.
class GamePauseTest : public ClientHandlersTest {
 protected:
  void SetUp() override {
    ClientHandlersTest::SetUp();
    SetUserInput(new AIUserInput_c());
    GamePauseReset();
    InputBlockReset();
    SetGameStarted(false);
    // With empty links no timed block and no end of the game is reported. A test that needs one
    // installs its own lambda.
    g_GamePauseLinks = {};
    // Pauses are refused while the client is travelling, so the tests start from the playing
    // state.
    g_pGameClient->m_iGameState = GAME_STATE_PLAYING;
    m_pScreen = PlayScreenCreate();
    // Sent() hands over the messages gathered so far and empties the list. This call drops
    // whatever the set-up sent, so a test compares its own messages only.
    Sent();
  }
  void TearDown() override {
    // Only tests that called AddActiveMember have a member. It leaves the party before the fixture
    // gives up its own reference.
    if (m_pMember) {
      PartyRemove(m_pMember);
      m_pMember->Release();
    }
    PlayScreenDestroy();
    GamePauseReset();
    InputBlockReset();
    SetGameStarted(false);
    g_GamePauseLinks = {};
    DeleteUserInput();
    // A test may end with the particle updates switched off, as the one for the characters' count
    // does, and that switch is global.
    ParticleEnableUpdate(true);
    ClientHandlersTest::TearDown();
  }
  // A living active member, whom trading needs.
  void AddActiveMember() {
    m_pMember = new Player_c(7, "hero");
    auto* rules = new rpgCharacterInfo_c;
    // Any health above 0 makes the member alive; the trading test later sets 0 to get a dead one.
    rules->m_fHealth = 10.0f;
    m_pMember->m_pRpgData = rules;
    PartyAdd(m_pMember);
    PartySetActive(m_pMember);
    Sent();
  }
  Player_c* m_pMember = nullptr;
  // Counts the notices of kind 1, the one the pause uses. However deep the pause count goes, the
  // tests expect one such notice at most.
  int32_t PauseNotices() const {
    int32_t n = 0;
    for (int32_t i = 0; i < m_pScreen->m_Notifyer.m_Messages.Count(); ++i)
      n += m_pScreen->m_Notifyer.m_Messages[i].m_iFlag == 1;
    return n;
  }
  UIPlayScreen_c* m_pScreen = nullptr;
};
}  // namespace

TEST_F(GamePauseTest, OnlyTheFirstPauseAndTheLastReleaseReachTheServerAndTheNotifier) {
  struct Step {
    bool pause, accepted;
    int32_t count;
    std::vector<Bytes> sent;
    int32_t notices;
  };
  // The rows run in order on one counter, which goes 1, 2, 1, 0 and stays at 0. Only the steps
  // from 0 to 1 and from 1 to 0 send the clock message and change the notice; the fifth row is a
  // release with nothing to release, so it is refused.
  const Step steps[] = {{true, true, 1, {kClockOff}, 1},
                        {true, true, 2, {}, 1},
                        {false, true, 1, {}, 1},
                        {false, true, 0, {kClockOn}, 0},
                        {false, false, 0, {}, 0}};
  for (const Step& s : steps) {
    EXPECT_EQ(GamePause(s.pause, "test"), s.accepted);
    EXPECT_EQ(GamePauseCount(), s.count);
    EXPECT_EQ(Sent(), s.sent) << "before the game has started, the clock alone";
    EXPECT_EQ(PauseNotices(), s.notices);
  }
  EXPECT_TRUE(g_pGameClient->m_Clock.m_bRunning);
  // Once a game has started the pause itself goes too.
  SetGameStarted(true);
  GamePause(true, "test");
  EXPECT_FALSE(g_pGameClient->m_Clock.m_bRunning);
  GamePause(false, "test");
  // The list was last emptied in the loop, so it holds both calls. The comparison also fixes the
  // order: the clock message goes before the pause message each way.
  EXPECT_EQ(Sent(), (std::vector<Bytes>{kClockOff, kPaused, kClockOn, kRunning}));
  // Moving to another map refuses both.
  GamePause(true, "test");
  // The count is 1 here. Both refusals must leave it there, neither released nor raised to 2.
  g_pGameClient->m_iGameState = GAME_STATE_TRAVEL;
  EXPECT_FALSE(GamePause(false, "test"));
  EXPECT_FALSE(GamePause(true, "test"));
  EXPECT_EQ(GamePauseCount(), 1);
}

TEST_F(GamePauseTest, AFirstPauseOverABlockIsTakenOnlyForAWindowsBlock) {
  // Static, so that the lambda can read it without a capture and still be stored in the link; the
  // test then changes the answer between calls.
  static bool idle;
  g_GamePauseLinks.m_pfnTimedBlocksIdle = [] { return idle; };
  SetInputBlock(true);
  idle = false;  // a timed block runs
  // A refused pause does not count, so the next call is a first pause again and asks again.
  EXPECT_FALSE(GamePause(true, "test"));
  idle = true;  // the window's block alone
  EXPECT_TRUE(GamePause(true, "test"));
  idle = false;
  EXPECT_TRUE(GamePause(true, "test")) << "only the first pause asks";
  EXPECT_EQ(GamePauseCount(), 2);
  // Two releases bring the count from 2 to 0; otherwise the camera would not be asked about, since
  // only a first pause is checked.
  GamePause(false, "test");
  GamePause(false, "test");
  // A scene camera driving the view refuses it too, with no timed block; without the block a
  // pause is taken under the camera.
  idle = true;
  SceneCameraSetActive(true);
  EXPECT_FALSE(GamePause(true, "test"));
  SetInputBlock(false);
  EXPECT_TRUE(GamePause(true, "test"));
  SceneCameraSetActive(false);
  EXPECT_EQ(GamePauseCount(), 1);
}

TEST_F(GamePauseTest, ATradeRequestIsAskedInPlayAndRefusedAtOnceOverAnyWindow) {
  static std::vector<std::pair<int32_t, bool>> s_Answers;
  s_Answers.clear();
  const auto answer = [](int32_t requester, int32_t, bool accept) { s_Answers.emplace_back(requester, accept); };
  UIMessageBoxOk_c* box = GetCommonMessageBox();
  // The play state comes last because its box must stay open for the answer after the loop. The
  // other states refuse without showing the box.
  for (int32_t state : std::initializer_list<int32_t>{PLAYSCREEN_EXIT_GAME, PLAYSCREEN_BOOK, PLAYSCREEN_INVENTORY, PLAYSCREEN_TRADING,
                        PLAYSCREEN_JOURNAL, PLAYSCREEN_LOADING, PLAYSCREEN_MAP, 13, PLAYSCREEN_GAME}) {
    SCOPED_TRACE(state);
    s_Answers.clear();
    m_pScreen->m_iWindowState = state;
    // The requester is 20 plus the state, so a recorded answer shows which round it came from. The
    // refusal has already arrived when this call returns.
    ShowTradeRequest(20 + state, 4, answer);
    const bool asked = state == PLAYSCREEN_GAME;
    EXPECT_EQ(box->IsVisible(), asked);
    EXPECT_EQ(s_Answers, asked ? (std::vector<std::pair<int32_t, bool>>{})
                               : (std::vector<std::pair<int32_t, bool>>{{20 + state, false}}));
  }
  // The last round cleared the list and added nothing, so the one entry found is this answer: 1
  // arrives as true, for requester 20.
  box->Answer(1);
  EXPECT_EQ(s_Answers, (std::vector<std::pair<int32_t, bool>>{{20, true}}));
  EXPECT_FALSE(box->IsVisible());
}

TEST_F(GamePauseTest, TheToggleBlocksOnlyWithAnAcceptedPause) {
  EXPECT_TRUE(GamePauseToggle("test", true));
  EXPECT_EQ(InputBlockCount(), 1);
  EXPECT_TRUE(GetUserInput()->IsBlocked());
  EXPECT_FALSE(ParticleUpdateEnabled());
  EXPECT_TRUE(GamePauseToggle("test", false));
  // The refused release must not lower the input block either, so the block and the pause stay in
  // step.
  EXPECT_FALSE(GamePauseToggle("test", false)) << "nothing left to release";
  EXPECT_EQ(InputBlockCount(), 0);
  EXPECT_TRUE(ParticleUpdateEnabled());
  // The user input object keeps a count of its own, which has to come back to 0 together with the
  // block's counter.
  EXPECT_EQ(GetUserInput()->GetBlockCount(), 0);
}

TEST_F(GamePauseTest, TheCharactersCountGoesDownToZeroAndOnlyTheLastReleaseReachesThem) {
  // Each call with a second true raises both counters, so they stand at 2 and 2, and one release
  // takes both to 1.
  SetInputBlock(true, true);
  SetInputBlock(true, true);
  SetInputBlock(false, true);
  EXPECT_EQ(InputBlockCharacterCount(), 1);
  EXPECT_EQ(InputBlockCount(), 1);
  SetInputBlock(false, true);
  SetInputBlock(false, true);  // at 0: nothing at all
  EXPECT_EQ(InputBlockCharacterCount(), 0);
  EXPECT_EQ(InputBlockCount(), 0);
  // The particles are switched off by hand with no block raised. A release that acted at 0 would
  // switch them on again and show up here.
  ParticleEnableUpdate(false);
  SetInputBlock(false, false);
  EXPECT_FALSE(ParticleUpdateEnabled()) << "a release at 0 leaves the particles as they are";
}

TEST_F(GamePauseTest, AnAutomaticPauseHoldsAndAWindowClosedMeanwhileGivesItsShareBackAfter) {
  static bool over;
  over = false;
  g_GamePauseLinks.m_pfnGameOver = [] { return over; };
  g_pfnAutoPauseText = [](int32_t) { return String_T<1024>("low health"); };
  // The cooldown is a global engine setting, kept here and put back at the end. It gives the
  // length of the hold, 0.5 in this test.
  const float cooldown = g_EngineSettings.m_fClAutopauseCooldown;
  g_EngineSettings.m_fClAutopauseCooldown = 0.5f;
  auto* hero = new Player_c(7, "hero");
  GameProcess_c::GameAutoPause(3, hero);
  EXPECT_EQ(GamePauseCount(), 1);
  EXPECT_EQ(GameProcess_c::AutoPauseReason(), 3);
  EXPECT_EQ(GamePauseReasonObject(), hero);
  // One reference is the test's own from the creation, the other the pause's.
  EXPECT_EQ(hero->GetRefCount(), 2u) << "the pause holds a reference";
  EXPECT_DOUBLE_EQ(GamePauseHoldTime(), 0.5);
  ASSERT_EQ(PauseNotices(), 1) << "the reason takes the pause text's place";
  EXPECT_STREQ(m_pScreen->m_Notifyer.m_Messages[0].m_szText.Get(), "low health");

  // A window opened over it and closed during the hold: its release is owed.
  EXPECT_TRUE(GamePauseToggle("ShowJournal", true));
  // The release is refused during the hold but remembered, so the count stays at 2 and the
  // window's block stays up.
  EXPECT_FALSE(GamePauseRelease("HideJournal", true));
  // A plain GamePause release is refused without being remembered, which is why one release is
  // owed and not two.
  EXPECT_FALSE(GamePause(false, "UIPlayScreen_c::OnClick")) << "the pause button is refused too";
  EXPECT_EQ(GamePauseOwedReleases(), 1);
  EXPECT_EQ(InputBlockCount(), 1);
  // 0.5 less 0.3 leaves 0.2 of the hold, so the owed release has to wait.
  GamePauseUpdate(0.3);
  EXPECT_EQ(GamePauseCount(), 2);
  // The second 0.3 is more than the 0.2 left. The hold stops at 0 instead of going negative, and
  // the owed release takes the count from 2 to 1.
  GamePauseUpdate(0.3);
  EXPECT_EQ(GamePauseHoldTime(), 0.0);
  EXPECT_EQ(GamePauseOwedReleases(), 0);
  EXPECT_EQ(GamePauseCount(), 1) << "the owed release ran when the hold ended";
  EXPECT_EQ(InputBlockCount(), 0) << "with its block";
  // The reason goes although one pause is still in force, and the reference to the hero goes with
  // it.
  EXPECT_EQ(GameProcess_c::AutoPauseReason(), 0) << "every accepted release clears the reason";
  EXPECT_EQ(hero->GetRefCount(), 1u);

  // No automatic pause over a pause, under a window's block or once the game is over.
  GameProcess_c::GameAutoPause(3, hero);
  EXPECT_EQ(GamePauseCount(), 1);
  // With the count back at 0, the next refusal can come only from the block, and the one after
  // that only from the finished game.
  GamePause(false, "test");
  SetInputBlock(true);
  GameProcess_c::GameAutoPause(3, hero);
  SetInputBlock(false);
  over = true;
  GameProcess_c::GameAutoPause(3, hero);
  EXPECT_EQ(GamePauseCount(), 0);
  EXPECT_EQ(hero->GetRefCount(), 1u);
  hero->Release();
  // TearDown clears the pause links but not this text function or the cooldown, so the test
  // restores them itself.
  g_pfnAutoPauseText = nullptr;
  g_EngineSettings.m_fClAutopauseCooldown = cooldown;
}

TEST_F(GamePauseTest, TradingHoldsItsPauseUntilItsWindowCloses) {
  AddActiveMember();
  OpenTrading(-1);
  EXPECT_EQ(GamePauseCount(), 1);
  EXPECT_EQ(InputBlockCount(), 1);
  // Hiding twice checks that a window already closed has nothing more to give back.
  m_pScreen->HideWindow(PLAYSCREEN_WINDOW_TRADING);
  m_pScreen->HideWindow(PLAYSCREEN_WINDOW_TRADING);
  EXPECT_EQ(GamePauseCount(), 0);
  EXPECT_EQ(InputBlockCount(), 0);
}

TEST_F(GamePauseTest, TradingStartsFromPlayTheInventoryOrTheJournalOnly) {
  const struct {
    int32_t state;
    bool opens;
    int32_t after;
  } cases[] = {{PLAYSCREEN_GAME, true, PLAYSCREEN_TRADING},
               {PLAYSCREEN_INVENTORY, true, PLAYSCREEN_TRADING},
               {PLAYSCREEN_JOURNAL, true, PLAYSCREEN_TRADING},
               {PLAYSCREEN_BOOK, false, PLAYSCREEN_BOOK},
               {PLAYSCREEN_EXIT_GAME, false, PLAYSCREEN_EXIT_GAME},
               {PLAYSCREEN_LOADING, false, PLAYSCREEN_LOADING},
               {PLAYSCREEN_MAP, false, PLAYSCREEN_MAP},
               {13, false, PLAYSCREEN_TRADING}};
  // State 13 is the odd case: it ends in the trading state, yet no trading window opens and no
  // pause is taken. That is why the loop checks the state and the open window separately.
  AddActiveMember();
  for (const auto& c : cases) {
    m_pScreen->m_iWindowState = c.state;
    m_pScreen->m_iOpenWindow = PLAYSCREEN_WINDOW_NONE;
    // The closings add up over the cases, so only the difference tells whether this case closed
    // the inventory.
    const int32_t inventoryClosed = m_pScreen->m_aiClosed[PLAYSCREEN_WINDOW_INVENTORY];
    OpenTrading(9);
    EXPECT_EQ(m_pScreen->m_iWindowState, c.after) << c.state;
    EXPECT_EQ(m_pScreen->m_iOpenWindow == PLAYSCREEN_WINDOW_TRADING, c.opens) << c.state;
    EXPECT_EQ(GamePauseCount(), c.opens ? 1 : 0) << c.state;
    EXPECT_EQ(m_pScreen->m_aiClosed[PLAYSCREEN_WINDOW_INVENTORY] - inventoryClosed,
              c.state == PLAYSCREEN_INVENTORY ? 1 : 0);
    // The partner is set even when the trade does not open.
    EXPECT_EQ(UITrading().m_iPartner, 9);
    // This releases the pause of a trade that opened, so the next case starts from 0; after a
    // refused one it changes nothing.
    m_pScreen->HideWindow(PLAYSCREEN_WINDOW_TRADING);
    EXPECT_EQ(GamePauseCount(), 0) << c.state;
  }
  // A dead active member trades nothing: the inventory closed for the trade leaves play.
  static_cast<rpgCharacterInfo_c*>(m_pMember->m_pRpgData)->m_fHealth = 0.0f;
  // Both rounds must end in the play state. From the inventory that is a real change, since the
  // window is closed before the trade is refused.
  for (int32_t state : {PLAYSCREEN_GAME, PLAYSCREEN_INVENTORY}) {
    m_pScreen->m_iWindowState = state;
    m_pScreen->m_iOpenWindow = PLAYSCREEN_WINDOW_NONE;
    OpenTrading(9);
    EXPECT_EQ(m_pScreen->m_iWindowState, PLAYSCREEN_GAME) << state;
    EXPECT_NE(m_pScreen->m_iOpenWindow, PLAYSCREEN_WINDOW_TRADING) << state;
    EXPECT_EQ(GamePauseCount(), 0) << state;
  }
}
