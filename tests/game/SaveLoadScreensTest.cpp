// SaveLoadScreensTest.cpp -- the save and load screens over a profile's folder: 79 empty slots
// and an empty load list without saves, the load list newest first whatever the kind with the
// headerless slots left out, the selected row's party and thumbnail (the picture's own reference
// outliving a refill), the save request with its thumbnail block and input block, overwrite and
// delete questions, and the play screen's state
// after closing and loading.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "HXRender/rmode_textures.h"
#include "core/ConsoleCoreCommands.h"
#include "core/FileSystem.h"
#include "core/Serialize.h"
#include "game/AppPhase.h"
#include "game/Application.h"
#include "game/ClientLinks.h"
#include "game/InGameMenu.h"
#include "game/MenuChoices.h"
#include "game/MenuConnecting.h"
#include "game/MenuFrameSet.h"
#include "game/PlayScreenPanels.h"
#include "game/PlayerProfiles.h"
#include "game/SaveLoadScreens.h"
#include "gameui/GamePause.h"
#include "gameui/InputBlock.h"
#include "gameui/MessageBox.h"
#include "gameui/PlayScreen.h"
#include "gameui/UIRecord.h"
#include "net/GameClient.h"
#include "net/SharedBlock.h"
#include "tests/HXRender/RenderTestSupport.h"
#include "tests/TestSupport.h"
#include "tests/game/MenuWindowsSupport.h"
#include "tests/gameui/KeyTextsSupport.h"
#include "tests/net/handlers/ClientDispatchSupport.h"
#include "ui/FrameDescription.h"
#include "ui/FrameEngine.h"
#include "ui/FramePictures.h"
#include "ui/FrameTextWidgets.h"

namespace {
using Bytes = std::vector<uint8_t>;

// Runs the save and load screens of the menu frame set against a scratch profile folder and a
// logged-in client. Tests write saves with WriteSave(), press buttons through OnCommand(), and
// read the outcome from the lists, the play screen's state and the packets that Sent() collects on
// the server's side.
class SaveLoadScreensTest : public test::RenderMediaTest {
 protected:
  SaveLoadScreensTest() : RenderMediaTest("saveload_screens", false) {}
  // The layout is the one from the source tree's media, so a widget renamed or dropped there shows
  // up in these tests.
  void FillMedia() override {
    const std::string layout =
        test::ReadFile(std::string(MORQUIST_SOURCE_DIR) + "/media/ui/mqmenu_saveload.ui");
    ASSERT_FALSE(layout.empty());
    ASSERT_TRUE(test::WriteFile(m_sMedia + "/mqmenu_saveload.ui", layout));
    Picture("grey.tga");
  }
  void SetUp() override {
    ASSERT_TRUE(m_Texts.Loaded());
    RenderMediaTest::SetUp();
    m_Profile = m_sMedia + "/profile";
    std::filesystem::create_directories(m_Profile);
    mq::SetProfileRootOverride(m_Profile.c_str());
    ASSERT_TRUE(test::StartLoggedInClient());
    // Emptied before GameClientLinksInstall(), so that no hook of an earlier test remains beside
    // the installed ones.
    g_GameClientHooks = {};
    GameClientLinksInstall();
    test::MenuWindowsCreate();
    m_pScreen = PlayScreenCreate();
    // These resets follow the creation of the windows and the play screen, so whatever that
    // recorded or counted is dropped and a test can expect plain numbers, such as an
    // InputBlockCount() of 1.
    ResetGameUIRecord();
    InputBlockReset();
    GamePauseReset();
  }
  void TearDown() override {
    GamePauseReset();
    InputBlockReset();
    // A global that the loading test fills; cleared so that it does not reach the next test.
    AppLoadingMapName() = "";
    // The windows go before the client is stopped and before the base class tears down rendering.
    test::MenuWindowsDestroy();
    g_GameClientHooks = {};
    test::StopLoggedInClient();
    mq::SetProfileRootOverride(nullptr);
    RenderMediaTest::TearDown();
  }
  // Null when the set holds no frame of this type. The first test asserts that both screens exist;
  // the others use the result directly.
  static mq::UISave_c* Save() { return dynamic_cast<mq::UISave_c*>(GetMenuFrameSet()->Frame(MENU_SAVE)); }
  static mq::UILoad_c* Load() { return dynamic_cast<mq::UILoad_c*>(GetMenuFrameSet()->Frame(MENU_LOAD)); }
  // Without a list it reads the screen's main one; the dates are a second list with the same rows.
  // The texts are copied, so the result stays valid after a refill.
  static std::vector<std::string> Rows(mq::UISaveLoad_c* screen, FrameTextList_c* list = nullptr) {
    if (!list) list = screen->m_pList;
    std::vector<std::string> rows;
    for (int i = 0; i < list->GetLineCount(); ++i) rows.push_back(list->GetLineText(i));
    return rows;
  }
  // A header of the profile's folder saved the seconds before now, with its files' time to match.
  void WriteSave(const std::string& name, const char* title, int secondsAgo, int members = 1,
                 bool thumbnail = false) const {
    mq::FileHeader_Write header;
    // Shifts the time that the new header already carries, so a larger secondsAgo makes an older
    // save.
    header.m_iSaveTime -= secondsAgo;
    header.m_szMapName = "loc01heightmap";
    header.m_szMapTitle = title;
    header.m_bThumbnail = thumbnail ? 1 : 0;
    for (int i = 0; i < members; ++i) {
      mq::SavePartyRecord_t& member = header.m_aParty[i];
      member.m_bPresent = 1;
      // Member 1 is dead and member 2 is out of play, so a save of five members has 0, 3 and 4
      // left to show.
      member.m_bAlive = i != 1;
      member.m_bOutOfPlay = i == 2;
      member.m_szName = ("member" + std::to_string(i)).c_str();
      member.m_uHealthLevel = i == 3 ? 7 : static_cast<uint32_t>(i % 4);  // 7: beyond the last level
      // The fraction tells cutting from rounding: member 0 at 4.9 must show as "4", not "5".
      member.m_fLevel = 4.9f + static_cast<float>(i);
    }
    Writeable_c stream((m_Profile + "/" + name + ".info").c_str(), 0x00010000);
    ASSERT_TRUE(stream.Open());
    ASSERT_TRUE(header.Serialize(stream));
    ASSERT_TRUE(stream.Close());
    // The game file's content is a mere filler; it exists so that a delete has both files of a
    // save to remove.
    ASSERT_TRUE(test::WriteFile(m_Profile + "/" + name + ".saved", "game"));
    // The saves of a test are written within moments of each other, so the file time is set back
    // by the same seconds as the header's time and the two agree on the order.
    const auto when = std::filesystem::file_time_type::clock::now() - std::chrono::seconds(secondsAgo);
    std::filesystem::last_write_time(m_Profile + "/" + name + ".info", when);
  }
  bool Exists(const std::string& name) const { return std::filesystem::exists(m_Profile + "/" + name); }
  // Every packet the client sent since the last call.
  static std::vector<Bytes> Sent() {
    // Receiving empties the queue, so a call whose result is ignored serves to discard what was
    // sent before the step under test.
    std::vector<Bytes> packets;
    uint8_t buffer[120000];
    for (int32_t n; (n = g_pNetServer->Receive(0, buffer, sizeof(buffer))) > 0;)
      packets.emplace_back(buffer, buffer + n);
    return packets;
  }
  static bool SentSave(const NetMsgGameSave_t& expected) {
    // The whole packed message is compared, so each field has to match. Sent() drains the queue
    // whether or not the message is found, hence a second call cannot find the same packet again.
    const Bytes packet = test::PackedMessage(&expected);
    for (const Bytes& sent : Sent())
      if (sent == packet) return true;
    return false;
  }

  // The windows' texts are their keys; the save screen's captions are set as it is made.
  test::KeyTexts_c m_Texts{{"auto_save_text",
                            "quick_save_text",
                            "slot_save_text",
                            "empty_slot",
                            "datetime_format",
                            "load_dialog_name",
                            "load_select_caption",
                            "save_dialog_name",
                            "save_select_caption",
                            "load_game_title",
                            "saveload_game_no_sel_text",
                            "overwrite_game_header",
                            "overwrite_game_text",
                            "delete_game_header",
                            "delete_game_text",
                            "save_confirm_text",
                            "pause_text",
                            "uisaveloadlive",
                            "uisaveloadwounded",
                            "uisaveloadcritical",
                            "uisaveloaddead"}};
  std::string m_Profile;
  UIPlayScreen_c* m_pScreen = nullptr;
};
}  // namespace

// The save screen fills up to 79 rows with empty slots and selects the first, while the load
// screen lists saves alone and has -1 as its selection when there are none. Select then still
// counts as handled, but opens a message box.
TEST_F(SaveLoadScreensTest, WithoutSavesTheSaveScreenShows79EmptySlotsAndTheLoadScreenNone) {
  ASSERT_NE(Save(), nullptr);
  ASSERT_NE(Load(), nullptr);
  GetMenuFrameSet()->Show(MENU_SAVE, true);
  const std::vector<std::string> rows = Rows(Save());
  ASSERT_EQ(rows.size(), 79u);
  // Each key stands for its text: the label has no number to take.
  EXPECT_EQ(rows[0], "(slot_save_text) empty_slot");
  EXPECT_EQ(Rows(Save(), Save()->m_pDates), std::vector<std::string>(79, "---"));
  EXPECT_EQ(Save()->SelectedRow(), 0);
  EXPECT_STREQ(Save()->m_pHeader->GetText(), "save_dialog_name");

  GetMenuFrameSet()->Show(MENU_LOAD, true);
  EXPECT_TRUE(Rows(Load()).empty());
  EXPECT_EQ(Load()->SelectedRow(), -1);
  EXPECT_TRUE(Load()->OnCommand("btn_select"));
  UIMessageBoxOk_c* box = GetCommonMessageBox();
  ASSERT_TRUE(box->IsVisible());
  EXPECT_STREQ(box->m_szTitle, "load_game_title");
  EXPECT_STREQ(box->m_szText, "saveload_game_no_sel_text");
  EXPECT_TRUE(Load()->IsVisible()) << "nothing selected: the screen stays";
}

// The ages are 10, 100, 200 and 300 seconds for quicksave0, autosave1, slot12 and slot3. Neither
// the order of writing nor the names or slot numbers would give that list, so only sorting by time
// passes.
TEST_F(SaveLoadScreensTest, TheLoadScreenListsEveryKindNewestFirstAndLeavesDamagedSlotsOut) {
  WriteSave("slot3", "Vale", 300);
  WriteSave("autosave1", "Hills", 100);
  WriteSave("quicksave0", "Lake", 10);
  WriteSave("slot12", "Cave", 200);
  // The length is passed because the bytes begin with a zero, where a plain C string would end and
  // leave the file empty. Five bytes are too few for a header.
  ASSERT_TRUE(test::WriteFile(m_Profile + "/slot5.info", std::string("\0\0\1\0\7", 5)));
  GetMenuFrameSet()->Show(MENU_LOAD, true);
  EXPECT_EQ(Rows(Load()), (std::vector<std::string>{"(quick_save_text) Lake", "(auto_save_text) Hills",
                                                    "(slot_save_text) Cave", "(slot_save_text) Vale"}));
  EXPECT_EQ(Rows(Load(), Load()->m_pDates).size(), 4u);
  EXPECT_NE(Rows(Load(), Load()->m_pDates)[0], "---");

  // The save screen keeps the damaged slot, as an empty one, after the saves.
  GetMenuFrameSet()->Show(MENU_SAVE, true);
  // Quick and automatic saves do not appear here. The two readable slots come first, newest first,
  // and slot5 is among the 77 empty rows that bring the count to 79.
  const std::vector<std::string> rows = Rows(Save());
  ASSERT_EQ(rows.size(), 79u);
  EXPECT_EQ(rows[0], "(slot_save_text) Cave");
  EXPECT_EQ(rows[1], "(slot_save_text) Vale");
  EXPECT_EQ(rows[2], "(slot_save_text) empty_slot");
}

TEST_F(SaveLoadScreensTest, TheSelectedRowShowsItsPlayingPartyAndThumbnailWhichOutlivesARefill) {
  // Saved 5 seconds ago, with five members and a thumbnail.
  WriteSave("slot1", "Vale", 5, 5, true);
  GetMenuFrameSet()->Show(MENU_LOAD, true);
  mq::UILoad_c* load = Load();
  // Members 1 (dead) and 2 (out of play) are left out.
  EXPECT_STREQ(load->m_apNames[0]->GetText(), "member0");
  EXPECT_STREQ(load->m_apLevels[0]->GetText(), "4");
  EXPECT_STREQ(load->m_apHealth[0]->GetText(), "uisaveloadlive");
  // Shown members close up: member 3 takes row 1, right after member 0. Its health level of 7 lies
  // beyond the known ones and shows the dead text, although the member counts as alive.
  EXPECT_STREQ(load->m_apNames[1]->GetText(), "member3");
  EXPECT_STREQ(load->m_apHealth[1]->GetText(), "uisaveloaddead");
  EXPECT_STREQ(load->m_apNames[2]->GetText(), "member4");
  EXPECT_STREQ(load->m_apNames[3]->GetText(), "");
  RenderTextureObject_c* texture = load->m_pPicture->m_pTexture;
  ASSERT_NE(texture, nullptr);
  // The test's own reference keeps the old texture valid through the refill, so that the last
  // Release() can tell who else still held it. A result of 0 means that both the deleted header
  // and the picture, which has moved on to the new thumbnail, gave theirs up.
  texture->AddRef();
  // A refill deletes the headers and their textures; the picture holds its own reference.
  load->RefreshList();
  EXPECT_NE(load->m_pPicture->m_pTexture, nullptr);
  EXPECT_EQ(texture->Release(), 0) << "the old thumbnail was the test's alone, and whole until now";
  // Without its header file the save leaves the list although slot1.saved is still there, and the
  // refill has to clear the picture and the party rows instead of keeping the last ones.
  std::filesystem::remove(m_Profile + "/slot1.info");
  load->RefreshList();
  EXPECT_EQ(load->m_pPicture->m_pTexture, nullptr);
  EXPECT_STREQ(load->m_apNames[0]->GetText(), "");
}

TEST_F(SaveLoadScreensTest, ASaveIntoAnEmptySlotSendsTheRequestAndBlocksTheInputUntilTheAnswer) {
  AppSetInGame(true);
  m_pScreen->m_iWindowState = PLAYSCREEN_GAME;
  // The pattern repeats every 256 bytes, so a block that is shifted or left unfilled fails the
  // memcmp below.
  for (size_t i = 0; i < kThumbnailSize; ++i) m_pScreen->m_abThumbnail[i] = static_cast<uint8_t>(i);
  m_pScreen->m_bThumbnail = true;
  m_pScreen->m_iWindowState = PLAYSCREEN_SAVE;
  GetMenuFrameSet()->Show(MENU_SAVE, true);
  // Drops the packets sent so far, so that the request found later comes from the button.
  Sent();
  const int32_t pauses = g_pGameClient->m_iPauseCount;
  EXPECT_TRUE(Save()->OnCommand("btn_select"));
  EXPECT_TRUE(Save()->IsVisible());
  int32_t serial = 0;
  // The test does not know the serial given to the block, so it tries 1 to 999 for one of this
  // kind and size; 0 stands for not found. The serial found then goes into the expected request,
  // which ties the message to the block.
  for (int32_t s = 1; s < 1000 && !serial; ++s)
    if (SharedBlockFind(SHARED_BLOCK_CLIENT_THUMBNAIL, s, kThumbnailSize)) serial = s;
  ASSERT_NE(serial, 0);
  EXPECT_EQ(std::memcmp(SharedBlockFind(SHARED_BLOCK_CLIENT_THUMBNAIL, serial, kThumbnailSize),
                        m_pScreen->m_abThumbnail, kThumbnailSize),
            0);
  // With no saves the selected first row is slot 1, hence the name "slot1".
  NetMsgGameSave_t expected = {NET_MSG_GAME_SAVE, "slot1", 0, 0, 1, serial, kThumbnailSize};
  EXPECT_TRUE(SentSave(expected));
  EXPECT_EQ(InputBlockCount(), 1);
  EXPECT_EQ(g_pGameClient->m_iPauseCount, pauses + 1);

  // The server's answer ends the block and closes the screen back to the in-game menu, which
  // holds its own.
  NetMsgProfileSaveState_t answer = {NET_MSG_PROFILE_SAVE_STATE, PROFILE_SAVE_DONE};
  // Handed to the client as a message from the server would be; until then the screen stays open
  // with the input blocked and the game paused once more.
  ASSERT_TRUE(test::DispatchToClient(&answer));
  EXPECT_EQ(InputBlockCount(), 1);
  // The number of input blocks is 1 before and after the answer, so it cannot show that the save's
  // own hold ended; the pause count, back at its old value, does.
  EXPECT_EQ(g_pGameClient->m_iPauseCount, pauses);
  EXPECT_FALSE(Save()->IsVisible());
  EXPECT_EQ(m_pScreen->m_iWindowState, PLAYSCREEN_EXIT_GAME);
  EXPECT_TRUE(GetInGameMenu()->IsVisible());
}

// Both questions use the same yes/no box, so an overwrite left pending after "no" could take the
// later "yes" to the delete for itself and save. The test checks the flag between the two and then
// that no packet was sent.
TEST_F(SaveLoadScreensTest, NoToAnOverwriteThenYesToADeleteDeletesAndDoesNotSave) {
  WriteSave("slot1", "Vale", 5);
  GetMenuFrameSet()->Show(MENU_SAVE, true);
  // Emptied here so that the check for no packets at the end covers just the two questions.
  Sent();
  EXPECT_TRUE(Save()->OnCommand("btn_select"));
  UIMessageBoxYesNo_c* box = GetYesNoMessageBox();
  ASSERT_TRUE(box->IsVisible());
  EXPECT_STREQ(box->m_szTitle, "overwrite_game_header");
  EXPECT_EQ(Save()->m_bOverwritePending, 1);
  box->Answer(0);
  EXPECT_EQ(Save()->m_bOverwritePending, 0);
  EXPECT_TRUE(Save()->OnCommand("btn_delete"));
  EXPECT_STREQ(box->m_szTitle, "delete_game_header");
  box->Answer(1);
  EXPECT_FALSE(Exists("slot1.info"));
  EXPECT_FALSE(Exists("slot1.saved"));
  EXPECT_TRUE(Sent().empty()) << "nothing was saved";
  EXPECT_EQ(InputBlockCount(), 0);
  // The list has refilled itself after the delete: the test does not call RefreshList().
  EXPECT_EQ(Rows(Save())[0], "(slot_save_text) empty_slot");
  // A delete of an empty slot asks nothing.
  EXPECT_TRUE(Save()->OnCommand("btn_delete"));
  // Also shows that the answer to the delete question closed the box, as it is the same one.
  EXPECT_FALSE(box->IsVisible());
}

// Each case goes through two halves from the same starting state: the save screen closed with its
// back button, then a save loaded. The counts and the in-game flag are put back between cases, so
// a case does not depend on the one before.
TEST_F(SaveLoadScreensTest, ClosingAndLoadingFollowThePlayScreensState) {
  WriteSave("slot2", "Vale", 5);
  AppSetInGame(true);
  struct Case {
    int32_t state;
    int32_t afterClose;
    int32_t closedOnClose;  // the panel window closed by the close, or none
    // Only whether this is null matters: if set, the in-game menu's pause is taken before the
    // close and the pause record is checked after it. The text itself is not compared.
    const char* pauseOnClose;
    // The game state in each case but PLAYSCREEN_SAVE, which stays as it is.
    int32_t afterLoad;
  } cases[] = {
      {PLAYSCREEN_GAME, PLAYSCREEN_EXIT_GAME, PLAYSCREEN_WINDOW_NONE, nullptr, PLAYSCREEN_GAME},
      {PLAYSCREEN_EXIT_GAME, PLAYSCREEN_EXIT_GAME, PLAYSCREEN_WINDOW_NONE, nullptr, PLAYSCREEN_GAME},
      {PLAYSCREEN_SAVE, PLAYSCREEN_EXIT_GAME, PLAYSCREEN_WINDOW_NONE,
       "UIPlayScreen_c::SetPlayscreenState [PLAYSCREEN_SAVE/PLAYSCREEN_OPTIONS -> PLAYSCREEN_EXITGAME]",
       PLAYSCREEN_SAVE},
      {PLAYSCREEN_LOAD, PLAYSCREEN_EXIT_GAME, PLAYSCREEN_WINDOW_NONE,
       "UIPlayScreen_c::SetPlayscreenState [PLAYSCREEN_SAVE/PLAYSCREEN_OPTIONS -> PLAYSCREEN_EXITGAME]",
       PLAYSCREEN_GAME},
      {PLAYSCREEN_INVENTORY, PLAYSCREEN_EXIT_GAME, PLAYSCREEN_WINDOW_INVENTORY, nullptr, PLAYSCREEN_GAME},
      {PLAYSCREEN_GAME_OVER, PLAYSCREEN_GAME_OVER, PLAYSCREEN_WINDOW_NONE, nullptr, PLAYSCREEN_GAME},
      {PLAYSCREEN_LOADING, PLAYSCREEN_LOADING, PLAYSCREEN_WINDOW_NONE, nullptr, PLAYSCREEN_GAME},
      {13, PLAYSCREEN_EXIT_GAME, PLAYSCREEN_WINDOW_NONE, nullptr, PLAYSCREEN_GAME},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    ResetGameUIRecord();
    const int32_t pauses = GamePauseCount();
    m_pScreen->m_iWindowState = c.state;
    // Over the in-game menu's screens the menu holds its pause.
    if (c.pauseOnClose) m_pScreen->PauseForWindow(PLAYSCREEN_WINDOW_EXIT_GAME, "ShowExitGame");
    // The counters run on from case to case, so a copy is taken and the loop below expects one
    // more for the window in closedOnClose and no change for the others.
    int32_t closed[PLAYSCREEN_WINDOW_COUNT];
    std::memcpy(closed, m_pScreen->m_aiClosed, sizeof(closed));
    GetMenuFrameSet()->Show(MENU_SAVE, true);
    EXPECT_TRUE(Save()->OnCommand("btn_back"));
    EXPECT_FALSE(Save()->IsVisible());
    EXPECT_EQ(m_pScreen->m_iWindowState, c.afterClose);
    for (int32_t window = PLAYSCREEN_WINDOW_BOOK; window < PLAYSCREEN_WINDOW_COUNT; ++window)
      EXPECT_EQ(m_pScreen->m_aiClosed[window], closed[window] + (window == c.closedOnClose)) << window;
    if (c.pauseOnClose) {
      // Given back with the reason, then taken again by the menu.
      EXPECT_EQ(GetGameUIRecord().m_iPauseToggles, 3);
      EXPECT_STREQ(GetGameUIRecord().m_pszLastPauseReason, "ShowExitGame");
    }
    // The close may have opened the in-game menu, which holds a pause; hiding it brings the count
    // back to the case's start.
    if (GetInGameMenu()->IsVisible()) HideExitGame();
    EXPECT_EQ(GamePauseCount(), pauses) << "the menu's pause went with it";

    // Loading: the play screen goes back to its game state first, then the game is left.
    m_pScreen->m_iWindowState = c.state;
    AppSetInGame(true);
    GetMenuFrameSet()->Show(MENU_LOAD, true);
    ASSERT_EQ(Load()->SelectedRow(), 0);
    // Cleared so that the map name left by the case before cannot satisfy the check below.
    AppLoadingMapName() = "";
    EXPECT_TRUE(Load()->OnCommand("btn_select"));
    // The loading screen is told the saved map.
    EXPECT_STREQ(AppLoadingMapName().Get(), "loc01heightmap");
    EXPECT_EQ(m_pScreen->m_iWindowState, c.afterLoad);
    EXPECT_FALSE(AppIsInGame());
    EXPECT_TRUE(GetMenuFrameSet()->IsShown(MENU_CONNECTING));
    // Hides the connecting screen that the load opened and marks the game as running again for the
    // next case.
    GetMenuFrameSet()->Show(MENU_CONNECTING, false);
    AppSetInGame(true);
  }
}
