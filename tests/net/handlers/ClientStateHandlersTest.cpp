// ClientStateHandlersTest.cpp -- the client's state and interface handlers through the
// dispatcher: the client variables filling their table, the party members' interface state, the
// camera's view with the portraits and the tracked quest, window marks, the yes/no box and its one
// pause, tips, floating text boxes with a format from the packet, and the client state sent back.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "ai/ClientVariables.h"
#include "characters/CharacterClasses.h"
#include "characters/Party.h"
#include "core/ModuleQrnConfig.h"
#include "game/Game.h"
#include "characters/ObjectIdTables.h"
#include "gameui/ModuleUI.h"
#include "gameui/FloatingText.h"
#include "gameui/InputBlock.h"
#include "gameui/MessageBox.h"
#include "gameui/PlayScreen.h"
#include "HXWorld/GameCameraControllers.h"
#include "net/GameClient.h"
#include "net/GameNetClientStateMessages.h"
#include "net/GameNetSpellMessages.h"
#include "net/ModuleGameNet.h"
#include "net/NetLink.h"
#include "net/NetLog.h"
#include "net/handlers/ClientMessageHandlers.h"
#include "net/handlers/ClientStateHandlers.h"
#include "scene/Camera.h"
#include "scene/CameraRegistry.h"
#include "tests/gameui/KeyTextsSupport.h"
#include "tests/net/handlers/ClientHandlersTestSupport.h"

namespace {
// Object name and state of each call to the hook that WindowsOpenOrTheirButtonsMarks installs; a
// lambda without captures can reach it because it is global.
std::vector<std::pair<std::string, bool>> g_marks;

class ClientStateHandlersTest : public ClientHandlersTest {
 protected:
  void SetUp() override {
    g_marks.clear();
    ClientHandlersTest::SetUp();
    ClientVariablesInit();
    FloatingTextReset();
    InputBlockReset();
    GetCommonMessageBox()->Reset();
    // The hooks are saved before they are emptied and put back in TearDown. Each test thus starts
    // with none and installs those it needs, without changing them for tests elsewhere.
    m_SavedHooks = g_ClientStateHooks;
    g_ClientStateHooks = {};
    g_pGameClient->m_iGameState = GAME_STATE_PLAYING;
  }
  // The party is emptied from place 0 until nobody is left, and the play screen goes next. Only
  // then are the players released, so neither is left holding a player that may be gone.
  void TearDown() override {
    while (PartyCount() > 0) PartyRemove(PartyMember(0));
    PlayScreenDestroy();
    for (Player_c* player : m_Players) player->Release();
    GameDestroy();
    ClientHandlersTest::TearDown();
    ClientVariablesClear();
    InputBlockReset();
    UISetCurrentQuest(-1);
    g_ClientStateHooks = m_SavedHooks;
  }
  ClientStateHooks_t m_SavedHooks = {};
  // A party member registered under the id.
  Player_c* Member(int32_t id) {
    auto* player = new Player_c(static_cast<uint32_t>(id), "hero");
    m_Players.push_back(player);
    // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that returns a
    // value.
    EXPECT_TRUE(ObjectIdRegister(OBJECT_IDS_CHARACTERS, static_cast<uint32_t>(id), player));
    PartyAdd(player);
    Sent();  // the words of its joining (selected, focused, active) go before the test's
    return player;
  }
  // A message that changes as little as possible: no quest, and -1 in every portrait place. With x
  // = 0 the whole target point is zero, which the handler takes as no view; any other finite x
  // makes the view count.
  static NetMsgClientUiState_t UiState(float x) {
    NetMsgClientUiState_t r = {};
    r.m_uId = NET_MSG_CLIENT_UI_STATE;
    r.m_iTrackedQuest = -1;
    r.m_afCameraTarget[0] = x;
    r.m_fCameraFirst = 2.0f;
    r.m_fCameraSecond = 3.0f;
    r.m_fCameraBlend = 0.25f;
    r.m_iPortraitCount = 8;
    for (int32_t& id : r.m_aiPortraits) id = -1;
    return r;
  }

  std::vector<Player_c*> m_Players;
};

TEST_F(ClientStateHandlersTest, VariablesFillTheTableAndTheStateGoesBackWhole) {
  int32_t stored = 0;
  for (int i = 0; i < 200; ++i) {
    // The number is padded to three digits, so the 200 names run from variable_000 to variable_199
    // and are all different.
    NetMsgClientVariables_t variable = {NET_MSG_CLIENT_VARIABLES, static_cast<float>(i), ""};
    std::snprintf(variable.m_szName, sizeof(variable.m_szName), "variable_%03d", i);
    Dispatch(variable);
    // Looking the name up right after its message tells whether the table took it, so stored ends
    // as the number of variables that fit.
    if (ClientVariableFind(variable.m_szName)) ++stored;
  }
  // Only a range is required of the table. The packet count further down uses the counted number,
  // so it holds for any value in between.
  EXPECT_GE(stored, 85);
  EXPECT_LE(stored, 128);
  EXPECT_TRUE(Logged("\tclient variable variable_199 refused") || stored == 128);

  Player_c* hero = Member(3);
  NetMsgPlayerUiState_t state = {NET_MSG_PLAYER_UI_STATE, 3, 4, 5, {1, 1, 1, 0, 0, 1}};
  Dispatch(state);
  EXPECT_EQ(hero->m_iUiBookPage, 4);
  EXPECT_EQ(hero->m_iPreferredAmmoId, 5);
  // Listed in the order of the message's six flags. The third belongs to the view state shared by
  // the party, the other five to the player.
  const uint8_t named[] = {hero->m_bNewSpells,     hero->m_bNewItems, ClientViewState().m_bSharedUiFlag,
                           hero->m_bLevelUpNotice, hero->m_bNewPerks, hero->m_bNewStatPoints};
  EXPECT_EQ(std::vector<uint8_t>(std::begin(named), std::end(named)),
            (std::vector<uint8_t>{1, 1, 1, 0, 0, 1}));
  EXPECT_EQ(ClientViewState().m_bSharedUiFlag, 1);
  // Nobody has id 4, so the page 9 in this message must not reach the hero, who keeps page 4.
  NetMsgPlayerUiState_t stranger = {NET_MSG_PLAYER_UI_STATE, 4, 9, 9, {}};
  Dispatch(stranger);
  EXPECT_EQ(hero->m_iUiBookPage, 4);

  g_GameClientHooks.m_pfnSendClientState();
  const std::vector<Bytes> sent = Sent();
  // The interface state, the variables, each member, then the game effects' seed.
  ASSERT_EQ(sent.size(), static_cast<size_t>(1 + stored + 1 + 1));
  EXPECT_EQ(sent.front()[1], NET_MSG_CLIENT_UI_STATE);
  // Byte 1 of a packet is its message id. The loop skips the first packet and the last two; i + 2
  // on the left avoids subtracting from an unsigned size.
  for (size_t i = 1; i + 2 < sent.size(); ++i) EXPECT_EQ(sent[i][1], NET_MSG_CLIENT_VARIABLES);
  // 0x27 is 100111 in binary: the flags {1, 1, 1, 0, 0, 1} packed with the first in the lowest
  // bit. Id 3, page 4 and ammo 5 follow as they were received.
  EXPECT_EQ(sent[sent.size() - 2], (Bytes{14, NET_MSG_PLAYER_UI_STATE, 0x27, 3, 4, 5}));
  EXPECT_EQ(sent.back()[1], NET_MSG_GAME_EFFECT_SEED);
}

TEST_F(ClientStateHandlersTest, TheCameraViewNeedsATargetPointAndPortraitsOfMinusOneStay) {
  // A reference and not a copy, so each check below sees the row as the latest message left it.
  const UIPlayersIcons_c& row = PlayScreenCreate()->m_PlayersIcons;
  Player_c* first = Member(3);
  Player_c* second = Member(4);
  // The point decides for the portraits too: player 4 is asked for at place 0, but the row still
  // begins with the first player, and the camera value stays 0 instead of becoming 2.
  NetMsgClientUiState_t zero = UiState(0.0f);
  zero.m_aiPortraits[0] = 4;
  zero.m_iTrackedQuest = 2;
  Dispatch(zero);
  EXPECT_EQ(row.At(0), first);
  EXPECT_EQ(ClientViewState().m_fCameraFirst, 0.0f);

  NetMsgClientUiState_t view = UiState(5.0f);
  // Moving player 4 to place 0 pushes player 3 to place 1. The unknown id 99 adds nobody, so the
  // count stays 2.
  view.m_aiPortraits[0] = 4;
  view.m_aiPortraits[2] = 99;  // no such player
  view.m_iTrackedQuest = 2;
  Dispatch(view);
  EXPECT_EQ(ClientViewState().m_afCameraTarget[0], 5.0f);
  EXPECT_EQ(ClientViewState().m_fCameraBlend, 0.25f);
  EXPECT_EQ(row.At(0), second);
  EXPECT_EQ(row.At(1), first);
  EXPECT_EQ(row.Count(), 2);
  EXPECT_EQ(ClientViewState().m_iTrackedQuest, -1);  // tracking failed
  // Until now no hook was installed, which is why quest 2 ended as -1. This one accepts quest 2
  // alone, and its result decides whether the view state keeps the number.
  g_ClientStateHooks.m_pfnTrackQuest = [](int32_t quest) {
    UISetCurrentQuest(quest == 2 ? quest : -1);
    return quest == 2;
  };
  Dispatch(view);
  EXPECT_EQ(ClientViewState().m_iTrackedQuest, 2);
  // A place past the row's portraits moves nobody.
  for (int32_t place : {2, 7}) {
    // Place 2 is the first beyond the two portraits and 7 the last of the message's eight. Player
    // 3 exists, so the place alone is the reason that nothing moves.
    NetMsgClientUiState_t past = UiState(5.0f);
    past.m_aiPortraits[place] = 3;
    Dispatch(past);
    EXPECT_EQ(row.At(0), second) << place;
    EXPECT_EQ(row.At(1), first) << place;
    EXPECT_EQ(row.Count(), 2);
  }

  // The state sent back names the row's members by place.
  g_GameClientHooks.m_pfnSendClientState();
  NetMsgClientUiState_t sent = UiState(5.0f);
  // The two messages before this carried quest -1, and quest 2 is still sent: -1 does not end the
  // tracking.
  sent.m_iTrackedQuest = 2;
  sent.m_aiPortraits[0] = 4;
  sent.m_aiPortraits[1] = 3;
  const std::vector<Bytes> packets = Sent();
  ASSERT_FALSE(packets.empty());
  EXPECT_EQ(packets.front(), Packed(sent));
}

TEST_F(ClientStateHandlersTest, TheKeptViewTurnsThePlayerCameraAtOnceAndASaveTakesItsViewAsItIsNow) {
  // Kept to be put back at the end of the test; the setting is zero while target points are
  // compared exactly.
  const float senseHeight = g_EngineSettings.m_fClCameraSenseHeight;
  g_EngineSettings.m_fClCameraSenseHeight = 0.0f;
  CameraClearAll();  // a party's focus elsewhere may have made one already
  auto* camera = new Camera_c("playercamera");
  ASSERT_TRUE(CameraAdd(camera));
  auto* spectator = new mqCamCtl_Spectator_c();
  camera->SetController(spectator);
  FadeValueStart(&spectator->m_Yaw, 9.0f, 5.0);  // a turn under way

  // A zero point leaves the camera as it is.
  Dispatch(UiState(0.0f));
  // The turn started above is still heading for 9, so the message did not touch the controller.
  EXPECT_EQ(spectator->m_Yaw.m_fTarget, 9.0f);

  NetMsgClientUiState_t view = UiState(5.0f);
  view.m_afCameraTarget[1] = 1.5f;
  view.m_afCameraTarget[2] = 7.0f;
  Dispatch(view);
  float target[3] = {};
  spectator->GetTargetPoint(target);
  EXPECT_EQ(target[0], 5.0f);
  EXPECT_EQ(target[1], 1.5f);
  EXPECT_EQ(target[2], 7.0f);
  // Which message field drives which part of the controller: first is the yaw, second the pitch,
  // and blend the distance.
  const struct {
    const FadeValue* m_pValue;
    float m_fWanted;
  } values[] = {{&spectator->m_Yaw, 2.0f}, {&spectator->m_Pitch, 3.0f}, {&spectator->m_Distance, 0.25f}};
  for (const auto& each : values) {
    // Value and target agree and no time is left, so the five-second turn to 9 was replaced at
    // once and cannot carry on afterwards.
    EXPECT_EQ(each.m_pValue->m_fValue, each.m_fWanted);
    EXPECT_EQ(each.m_pValue->m_fTarget, each.m_fWanted);
    EXPECT_EQ(each.m_pValue->m_dTimeLeft, 0.0);
  }
  // The handler must not leave the camera locked behind it.
  EXPECT_EQ(camera->m_iLockCount, 0);

  // A view that is not made of numbers leaves the camera and the kept view as they are.
  NetMsgClientUiState_t broken = view;
  // One bad number at a time, each in a fresh copy of the good view: first a NaN among the angles,
  // then an infinity in the target point.
  broken.m_fCameraSecond = std::nanf("");
  Dispatch(broken);
  broken = view;
  broken.m_afCameraTarget[2] = INFINITY;
  Dispatch(broken);
  EXPECT_TRUE(Logged("\tcamera view refused"));
  EXPECT_EQ(spectator->m_Pitch.m_fValue, 3.0f);
  spectator->GetTargetPoint(target);
  EXPECT_EQ(target[2], 7.0f);
  EXPECT_EQ(ClientViewState().m_fCameraSecond, 3.0f);

  // The player turned the camera since: the state sent holds its view now.
  FadeValueStart(&spectator->m_Yaw, 0.5f, 0.0);
  FadeValueStart(&spectator->m_Distance, 12.0f, 0.0);
  g_GameClientHooks.m_pfnSendClientState();
  NetMsgClientUiState_t sent = view;
  sent.m_fCameraFirst = 0.5f;
  sent.m_fCameraBlend = 12.0f;
  const std::vector<Bytes> packets = Sent();
  ASSERT_FALSE(packets.empty());
  EXPECT_EQ(packets.front(), Packed(sent));
  CameraClearAll();
  g_EngineSettings.m_fClCameraSenseHeight = senseHeight;
}

TEST_F(ClientStateHandlersTest, WindowsOpenOrTheirButtonsMarks) {
  g_ClientStateHooks.m_pfnSetObjectState = [](const char* object, bool state) {
    g_marks.emplace_back(object, state);
    return true;
  };
  // The handler adds "_mark" to the button's name before it calls the hook. The number after the
  // message id is 0 here and 1 in the message that opens a window.
  NetMsgUiWindowOpen_t mark = {NET_MSG_UI_WINDOW_OPEN, 0, 1, "btn_journal"};
  Dispatch(mark);
  ASSERT_EQ(g_marks.size(), 1u);
  EXPECT_EQ(g_marks[0], (std::pair<std::string, bool>{"btn_journal_mark", false}));
  NetMsgUiWindowOpen_t open = {NET_MSG_UI_WINDOW_OPEN, 1, 1, ""};
  std::memset(open.m_szWindow, 'w', 40);
  Dispatch(open);
  // Forty letters were sent and 31 are kept: a name that is too long is cut, not refused.
  EXPECT_EQ(std::string(ClientViewState().m_szOpenedWindow.Get()), std::string(31, 'w'));
  EXPECT_EQ(g_marks.size(), 1u);
}

TEST_F(ClientStateHandlersTest, TwoBoxesBeforeAnAnswerPauseOnceAndOneAnswerUnpauses) {
  test::KeyTexts_c texts({"title_key", "text_key"});
  ASSERT_TRUE(texts.Loaded());
  GameCreate();
  NetMsgUiMessageBox_t box = {NET_MSG_UI_MESSAGE_BOX, "title_key", "text_key", "on_answer"};
  Dispatch(box);
  EXPECT_EQ(GamePauseCount(), 1);
  EXPECT_EQ(InputBlockCount(), 1);
  EXPECT_TRUE(GetCommonMessageBox()->IsVisible());
  EXPECT_STREQ(GetCommonMessageBox()->m_szTitle.Get(), "title_key");
  // The second box takes over the answer event, but both counts must stay at 1. If it paused again
  // they would reach 2, and the single answer below would leave the game paused.
  std::strcpy(box.m_szAnswerEvent, "second_answer");
  Dispatch(box);
  EXPECT_EQ(GamePauseCount(), 1);
  EXPECT_EQ(InputBlockCount(), 1);
  EXPECT_STREQ(ClientViewState().m_szAnswerEvent.Get(), "second_answer");
  GetCommonMessageBox()->Answer(1);
  EXPECT_EQ(GamePauseCount(), 0);
  EXPECT_EQ(InputBlockCount(), 0);

  // While the party moves to another map the pause is refused: the box shows without the block.
  g_pGameClient->m_iGameState = GAME_STATE_TRAVEL;
  Dispatch(box);
  EXPECT_EQ(GamePauseCount(), 0);
  EXPECT_EQ(InputBlockCount(), 0);
  EXPECT_TRUE(GetCommonMessageBox()->IsVisible());
  // This box never paused the game, so its answer must not lower the count below 0.
  GetCommonMessageBox()->Answer(0);
  EXPECT_EQ(GamePauseCount(), 0);
}

TEST_F(ClientStateHandlersTest, TipsShowAndHide) {
  NetMsgUiShowTip_t tip = {NET_MSG_UI_SHOW_TIP, "press space", 1, 4.0f, "space_tip"};
  Dispatch(tip);
  EXPECT_TRUE(ClientViewState().m_bTipShown);
  EXPECT_STREQ(ClientViewState().m_szTipName.Get(), "space_tip");
  EXPECT_EQ(ClientViewState().m_fTipDuration, 4.0f);
  // The same message with its show field cleared hides the tip again.
  tip.m_bShow = 0;
  Dispatch(tip);
  EXPECT_FALSE(ClientViewState().m_bTipShown);
}

TEST_F(ClientStateHandlersTest, TextBoxesFloatOverTheCharacterWhileLifeBoxesAreOn) {
  const bool boxes = g_EngineSettings.m_bClLifeBoxes;
  g_EngineSettings.m_bClLifeBoxes = 1;
  Member(3);
  NetMsgShowTextbox_t text = {NET_MSG_SHOW_TEXTBOX, 3, "25", "experience_text", "", 0xFFCD28};
  Dispatch(text);
  ASSERT_EQ(FloatingTextCount(), 1);
  // This text came with a format name and gets a fade-out of -0.015; the "+12" below has none and
  // gets 1.0.
  EXPECT_EQ(LastFloatingText().m_fFadeOut, -0.015f);
  EXPECT_EQ(LastFloatingText().m_fSpeed, -0.07f);
  EXPECT_EQ(LastFloatingText().m_uColour, 0xFFCD28u);
  EXPECT_EQ(LastFloatingText().m_iOwnerId, 3);
  NetMsgShowTextbox_t health = {NET_MSG_SHOW_TEXTBOX, 3, "+12", "", "", 0x00FF00};
  Dispatch(health);
  EXPECT_STREQ(LastFloatingText().m_szText, "+12");
  EXPECT_EQ(LastFloatingText().m_fFadeOut, 1.0f);
  // Nobody is registered under id 9, so this leaves a log line and no floating text.
  NetMsgShowTextbox_t missing = {NET_MSG_SHOW_TEXTBOX, 9, "1", "", "", 0};
  Dispatch(missing);
  EXPECT_TRUE(Logged("\tcharacter id=9 error"));
  g_EngineSettings.m_bClLifeBoxes = 0;
  // The same message produced a text before, so only the setting can stop it now. The count stays
  // at 2, for "25" and "+12".
  Dispatch(health);
  EXPECT_EQ(FloatingTextCount(), 2);
  g_EngineSettings.m_bClLifeBoxes = boxes;
}

// The format arrives in a packet, so it cannot go to a printf function, which would read arguments
// that nobody passed. Only the first %s takes the text; %d, %n, %x and a second %s are copied as
// they stand, %% becomes %, and a lone % at the end is kept.
TEST(ClientStateFormatTest, AFormatFromAPacketTakesTheTextOnceAndReadsNoArgument) {
  const struct {
    const char* m_pFormat;
    const char* m_pResult;
  } cases[] = {
      {"%s experience", "25 experience"},
      {"%d %n %x %s and %s", "%d %n %x 25 and %s"},
      {"100%% of %s", "100% of 25"},
      {"no argument", "no argument"},
      {"%", "%"},
  };
  for (const auto& each : cases) EXPECT_STREQ(FormatWithText(each.m_pFormat, "25").Get(), each.m_pResult);
}
}  // namespace
