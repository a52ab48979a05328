// PlayerMenusTest.cpp -- the players menu, the new-profile window and the profile's main menu over
// the profiles module: names trimmed, "exists" before "invalid" on the name as stored, the
// proposed name, no cancel without a profile, the last player's button, continue only with a
// save, and the main menu's other commands reseeding the named generators.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/ConsoleCoreCommands.h"
#include "core/Serialize.h"
#include "core/Module.h"
#include "core/RandomGenerator.h"
#include "game/Application.h"
#include "game/MenuFrameSet.h"
#include "game/PlayerMenus.h"
#include "game/PlayerProfiles.h"
#include "game/PlayerSelect.h"
#include "game/SaveHeader.h"
#include "gameui/MessageBox.h"
#include "platform/dinput/DInputKeys.h"
#include "platform/win32/Win32Environment.h"
#include "tests/HXRender/RenderTestSupport.h"
#include "tests/TestSupport.h"
#include "tests/gameui/KeyTextsSupport.h"
#include "ui/FrameDescription.h"
#include "ui/FrameEngine.h"
#include "ui/FramePictures.h"
#include "ui/FrameTextInput.h"
#include "ui/FrameTextWidgets.h"

namespace fs = std::filesystem;

namespace {

// The extra text goes in right before the end keyword, so it must be whole lines that each close
// with a newline. All objects share one position, which does no harm because the tests send
// commands by name and not by mouse.
std::string Object(const char* type, const std::string& name, const std::string& extra = "") {
  return std::string("frame_object_begin ") + type + "\nframe_object_name \"" + name +
         "\"\nframe_object_position 0.1 0.1 0.2 0.2\n" + extra + "frame_object_end\n";
}
// Each text starts out as "x", so a different text read back later, even an empty one, shows that
// the menu wrote it.
std::string Texts(const std::vector<std::string>& names) {
  std::string objects;
  for (const std::string& name : names) objects += Object("menu_text", name, "frame_object_text x\n");
  return "frame_begin\n" + objects + "frame_end\n";
}

// Holds a running profiles module and a built menu frame set for each test. The four menu pointers
// are borrowed from the frame set: they are looked up in SetUp and must not be used once
// MenuFrameSetDestroy has run in TearDown.
class PlayerMenusTest : public test::RenderMediaTest {
 protected:
  PlayerMenusTest() : RenderMediaTest("playermenus", true) {}
  void FillMedia() override {
    Write("default.ini", "setf ~r_gamma 1.0\n");
    Write("default.pad", "// no bindings\n");
    Write("mqmenu_players.ui", Texts({"btn_last_player", "btn_last_player_hl", "btn_new_player",
                                      "btn_select_player", "btn_exit"}));
    // The limit of 1023 characters keeps the input from cutting a name by itself. The 25 letters
    // of "a_name_of_twenty_five_chr" stay whole in it, so the cut to 20 seen in the tests comes
    // from the profile's side.
    Write("mqmenu_createplayer.ui",
          "frame_begin\n" + Object("text_input", "textinput_name", "frame_object_textinput_maxchars 1023\n") +
              Object("menu_text", "btn_ok", "frame_object_text x\n") +
              Object("menu_text", "btn_cancel", "frame_object_text x\n") +
              Object("menu_text", "btn_no", "frame_object_text x\n") + "frame_end\n");
    std::string list;
    for (const char* name :
         {"header", "header_hl", "btn_scroll_up", "btn_scroll_down", "btn_select", "btn_delete", "btn_back"})
      list += Object("menu_text", name, "frame_object_text x\n");
    const std::string lines = "frame_object_font courier_new 0 0 0 0\nframe_object_textlist_visible 8\n";
    for (const char* name : {"list", "list_last_enter", "list_location"})
      list += Object("list_text", name, lines);
    list += Object("slider", "slider", "frame_object_slider_limits 0 1 0 0.02\n");
    list += Object("picture", "screen");
    // Makes 24 texts, "player_1", "lvl_1", "health_1" up to "health_8": one row of three for each
    // party member that can be listed.
    for (int k = 1; k <= 8; ++k)
      for (const char* row : {"player_", "lvl_", "health_"})
        list += Object("simple_text", row + std::to_string(k), "frame_object_text x\n");
    Write("mqmenu_selectplayer.ui", "frame_begin\n" + list + "frame_end\n");
    Write("mqmenu_main.ui", Texts({"text_main_menu", "text_main_menu_hl", "btn_continue", "btn_continue_back",
                                   "btn_continue_hl", "btn_select_map", "btn_newgame"}));
  }
  // The assertion returns from this helper alone. After a failed write FillMedia goes on with its
  // next file, though the test is already marked as failed.
  void Write(const std::string& name, const std::string& text) {
    ASSERT_TRUE(test::WriteFile(m_sMedia + "/" + name, text));
  }
  // The order matters: the data folder is emptied and announced before the modules start, and the
  // frame set is built after the application. If an assertion fails here, gtest skips the test
  // body but still calls TearDown.
  void SetUp() override {
    RenderMediaTest::SetUp();
    m_Root = test::ScratchDir() + "/playermenus_data";
    // Profiles left by an earlier test or run would change the names, the order and the "no
    // profile" cases, so each test begins with an empty folder.
    fs::remove_all(m_Root);
    SetEnvironmentVariableA("XDG_DATA_HOME", m_Root.c_str());
    // From here on m_Root is the program's own folder below the data home. The tests reach a
    // profile's files as m_Root + "/profiles/" + its name.
    m_Root += "/morquist";
    ConsoleRegisterCoreCommands();
    FrameDescriptionRegister();
    AddModule(mq::GetModulePlayerProfiles());
    ASSERT_TRUE(StartAllModules());
    ApplicationCreate();
    MenuFrameSetCreate();
    // The message box is shared by the whole process. It is reset here and in TearDown so that a
    // title from one test cannot satisfy a check in the next.
    GetCommonMessageBox()->Reset();
    // The cast gives null both for a frame that is not there and for one of another class, so the
    // assertions below cover both cases.
    m_pPlayers = dynamic_cast<mq::UIMenuPlayers_c*>(GetMenuFrameSet()->Frame(MENU_PLAYERS));
    m_pCreate = dynamic_cast<mq::UIMenuPlayerCreate_c*>(GetMenuFrameSet()->Frame(MENU_PLAYER_CREATE));
    m_pMain = dynamic_cast<mq::UIMenuPlayerMain_c*>(GetMenuFrameSet()->Frame(MENU_MAIN));
    m_pSelect = dynamic_cast<mq::UIMenuPlayerSelect_c*>(GetMenuFrameSet()->Frame(MENU_PLAYER_SELECT));
    ASSERT_NE(m_pSelect, nullptr);
    ASSERT_NE(m_pPlayers, nullptr);
    ASSERT_NE(m_pCreate, nullptr);
    ASSERT_NE(m_pMain, nullptr);
    // Comes last because it reads through m_pCreate, which the assertions above have to prove
    // first.
    ASSERT_NE(m_pCreate->m_pName, nullptr);
  }
  // Takes things down from the menus to the modules. The loop over the remaining frames depends on
  // a frame leaving the list when it is deleted, since it takes the head anew each time until
  // there is none.
  void TearDown() override {
    MenuFrameSetDestroy();
    ApplicationDestroy();
    FrameDescriptionReset();
    while (FrameListNode_t* head = FramesGetListHead()) delete head->m_pFrame;
    StopAllModules();
    GetCommonMessageBox()->Reset();
    // The variable belongs to the process, so it is pointed back at a common scratch folder for
    // the tests that follow.
    SetEnvironmentVariableA("XDG_DATA_HOME", (test::ScratchDir() + "/data").c_str());
    RenderMediaTest::TearDown();
  }
  static bool Shown(int32_t index) { return GetMenuFrameSet()->IsShown(index); }
  // Copies the names in the module's own order, which is newest first: creating "Alma" and then
  // "Bodo" gives {"Bodo", "Alma"}.
  static std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const mq::PlayerProfile_c* profile : mq::GetModulePlayerProfiles()->m_Profiles)
      names.push_back(profile->m_szName);
    return names;
  }
  // Types the text (past the window's character filter) and presses OK.
  void Enter(const char* text) {
    GetMenuFrameSet()->Show(MENU_PLAYER_CREATE, true);
    // The qualified call goes around the input's own SetText. Through that one the slash of
    // "bad/name" would be gone before OK, and the invalid name would never reach the check.
    m_pCreate->m_pName->FrameText_c::SetText(text);
    // Clears the box after the window is shown, so that a box seen afterwards was raised by this
    // OK.
    GetCommonMessageBox()->Reset();
    EXPECT_TRUE(m_pCreate->OnCommand("btn_ok"));
  }
  // The name must be that of a text object in the frame's description, as the result of the search
  // is used directly.
  static const char* Text(UIFrame_i* frame, const char* name) {
    return frame->FindWidget<FrameText_c>(name)->GetText();
  }
  static bool Enabled(UIFrame_i* frame, const char* name) {
    return !frame->FindObject(name, false)->m_bDisabled;
  }

  // The full program folder once SetUp is through; see there for how it is put together.
  std::string m_Root;
  mq::UIMenuPlayers_c* m_pPlayers = nullptr;
  mq::UIMenuPlayerCreate_c* m_pCreate = nullptr;
  mq::UIMenuPlayerMain_c* m_pMain = nullptr;
  mq::UIMenuPlayerSelect_c* m_pSelect = nullptr;
};

// A save of the profile: its ".saved" body and its header with the party's records.
void WriteSave(const std::string& folder, const char* title, const std::vector<mq::SavePartyRecord_t>& party,
               bool thumbnail) {
  // A single "x" will do for the body, as the list takes what it shows from the header. The
  // assertions return from this function alone, so a caller that must stop as well wraps the call
  // in ASSERT_NO_FATAL_FAILURE.
  ASSERT_TRUE(test::WriteFile(folder + "/slot1.saved", "x"));
  mq::FileHeaderData header(false);
  header.m_szMapName = "vale.ls";
  header.m_szMapTitle = title;
  header.m_bThumbnail = thumbnail ? 1 : 0;
  // The party must not be longer than m_aParty. Records beyond it stay as the header's constructor
  // left them.
  for (size_t i = 0; i < party.size(); ++i) header.m_aParty[i] = party[i];
  Writeable_c stream((folder + "/slot1.info").c_str(), 0x00010000);
  ASSERT_TRUE(stream.Open());
  ASSERT_TRUE(header.Serialize(stream));
  ASSERT_TRUE(stream.Close());
}

// A record is marked present in every case; whether its member gets a row in the list then depends
// on alive and outOfPlay. The level is a fraction here and is shown without it, 7.9 as "7".
mq::SavePartyRecord_t Member(const char* name, bool alive, bool outOfPlay, uint32_t health, float level) {
  mq::SavePartyRecord_t record;
  record.m_bPresent = 1;
  record.m_bAlive = alive ? 1 : 0;
  record.m_bOutOfPlay = outOfPlay ? 1 : 0;
  record.m_szName = name;
  record.m_uHealthLevel = health;
  record.m_fLevel = level;
  return record;
}

}  // namespace

TEST_F(PlayerMenusTest, TheNewNameIsTrimmedAndCheckedForExistingBeforeInvalidAsItWouldBeStored) {
  // The expected titles further down are the key names themselves, so the checks do not depend on
  // any wording.
  test::KeyTexts_c texts({"new_profile_name", "profile_invalid_name_header", "profile_invalid_name_text",
                          "profile_name_exist_header", "profile_name_exist_text"});
  ASSERT_TRUE(texts.Loaded());
  ASSERT_TRUE(mq::CreateProfile("Anna"));
  // Exactly 20 letters, the length a profile keeps, so a longer name with the same start falls on
  // this one.
  ASSERT_TRUE(mq::CreateProfile("a_name_of_twenty_fiv"));
  // Two cases traced: "  anna " is trimmed to "anna" and meets "Anna", because case does not
  // count. "a_name_of_twenty_fiv/../x" is cut after 20 letters and meets the second profile, while
  // the input, filtered but not cut, keeps the "x" behind the dropped "/../".
  struct Case {
    const char* typed;
    const char* box;   // the header of the box shown, or "" when the profile was made
    const char* left;  // the input afterwards
  } cases[] = {
      {"  anna ", "profile_name_exist_header", "anna"},
      // Alike in the 20 letters a profile keeps: the same folder, so refused as existing even
      // though the rest would not be valid.
      {"a_name_of_twenty_five_chr", "profile_name_exist_header", "a_name_of_twenty_five_chr"},
      {"a_name_of_twenty_fiv/../x", "profile_name_exist_header", "a_name_of_twenty_fivx"},
      {"   ", "profile_invalid_name_header", ""},
      // The name is checked as typed; the input shows what its filter lets through.
      {"bad/name", "profile_invalid_name_header", "badname"},
      {"tab\there", "profile_invalid_name_header", "tabhere"},
      {" New one_2 ", "", "New one_2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Enter(c.typed);
    EXPECT_STREQ(m_pCreate->m_pName->GetText(), c.left);
    if (c.box[0]) {
      EXPECT_TRUE(GetCommonMessageBox()->IsVisible());
      EXPECT_STREQ(GetCommonMessageBox()->m_szTitle.Get(), c.box);
      EXPECT_TRUE(Shown(MENU_PLAYER_CREATE));
    } else {
      EXPECT_FALSE(GetCommonMessageBox()->IsVisible());
      EXPECT_FALSE(Shown(MENU_PLAYER_CREATE));
      EXPECT_TRUE(Shown(MENU_MAIN));
    }
  }
  // Three names, newest first: the refused entries left no profile behind.
  EXPECT_EQ(Names(), (std::vector<std::string>{"New one_2", "a_name_of_twenty_fiv", "Anna"}));
  // The window's filter takes letters, digits, the underscore and the space only.
  m_pCreate->m_pName->SetText("ok_1 !?/é");
  // The trailing space stays, because the filter looks at single characters; trimming happens on
  // OK.
  EXPECT_STREQ(m_pCreate->m_pName->GetText(), "ok_1 ");
}

TEST_F(PlayerMenusTest, TheProposedNameSkipsNumbersInUse) {
  test::KeyTexts_c texts({"new_profile_name"});
  ASSERT_TRUE(texts.Loaded());
  ASSERT_TRUE(mq::CreateProfile("new_profile_name1"));
  // Upper case still occupies the number. 1 and 2 are both taken, so the proposal moves on to 3.
  ASSERT_TRUE(mq::CreateProfile("NEW_PROFILE_NAME2"));
  GetMenuFrameSet()->Show(MENU_PLAYER_CREATE, true);
  EXPECT_STREQ(m_pCreate->m_pName->GetText(), "new_profile_name3");
}

TEST_F(PlayerMenusTest, WithoutAProfileTheNewProfileWindowCannotBeCancelled) {
  GetMenuFrameSet()->Show(MENU_PLAYER_CREATE, true);
  EXPECT_FALSE(Enabled(m_pCreate, "btn_cancel"));
  EXPECT_FALSE(Enabled(m_pCreate, "btn_no"));
  // True means that the command was handled, not that it did anything: the window stays open and
  // the players menu does not appear.
  EXPECT_TRUE(m_pCreate->OnCommand("btn_cancel"));
  EXPECT_TRUE(m_pCreate->OnKey(DIK_ESCAPE, true, 0));
  EXPECT_TRUE(Shown(MENU_PLAYER_CREATE));
  EXPECT_FALSE(Shown(MENU_PLAYERS));
  // With one, both buttons and Escape lead back to the players menu.
  ASSERT_TRUE(mq::CreateProfile("Bert"));
  for (const char* command : {"btn_cancel", "btn_no"}) {
    SCOPED_TRACE(command);
    // The window is shown again in each round, since the round before closed it; showing it also
    // brings the buttons up to date with the profile made meanwhile.
    GetMenuFrameSet()->Show(MENU_PLAYER_CREATE, true);
    EXPECT_TRUE(Enabled(m_pCreate, "btn_cancel"));
    EXPECT_TRUE(m_pCreate->OnCommand(command));
    EXPECT_FALSE(Shown(MENU_PLAYER_CREATE));
    EXPECT_TRUE(Shown(MENU_PLAYERS));
  }
  GetMenuFrameSet()->Show(MENU_PLAYER_CREATE, true);
  m_pCreate->OnKey(DIK_ESCAPE, true, 0);
  EXPECT_FALSE(Shown(MENU_PLAYER_CREATE));
}

TEST_F(PlayerMenusTest, ThePlayersMenuEntersAsTheLastPlayerOnlyWithOne) {
  test::KeyTexts_c texts(
      {"enter_as_player", "msg_no_player_header", "msg_no_player_text", "new_profile_name"});
  ASSERT_TRUE(texts.Loaded());
  GetMenuFrameSet()->Show(MENU_PLAYERS, true);
  EXPECT_TRUE(Shown(MENU_BACKGROUND));
  // The description gave this button the text "x", so the empty string is the menu's doing.
  EXPECT_STREQ(Text(m_pPlayers, "btn_last_player"), "");
  // With no player known to the menu both commands are swallowed, and it stays where it is.
  EXPECT_TRUE(m_pPlayers->OnCommand("btn_last_player"));
  EXPECT_TRUE(m_pPlayers->OnCommand("btn_select_player"));
  EXPECT_TRUE(Shown(MENU_PLAYERS));

  ASSERT_TRUE(mq::CreateProfile("Cora"));
  ASSERT_TRUE(mq::CreateProfile("Dirk"));
  // Shown anew so that the label is made again. Dirk was created last and is therefore the player
  // offered.
  GetMenuFrameSet()->Show(MENU_PLAYERS, true);
  EXPECT_STREQ(Text(m_pPlayers, "btn_last_player"), "enter_as_player Dirk");
  EXPECT_STREQ(Text(m_pPlayers, "btn_last_player_hl"), "enter_as_player Dirk");
  EXPECT_TRUE(m_pPlayers->OnCommand("btn_last_player"));
  EXPECT_FALSE(Shown(MENU_PLAYERS));
  EXPECT_TRUE(Shown(MENU_MAIN));
  EXPECT_STREQ(Text(m_pMain, "text_main_menu"), "Dirk");

  // The list went empty since the last update: told, then the new-profile window.
  GetMenuFrameSet()->Show(MENU_PLAYERS, true);
  // Index 0 twice, because the second profile moves up once the first is gone. The menu has had no
  // update since and still believes it has players, which is why the next command gets as far as
  // the notice instead of being swallowed as above.
  mq::DeleteProfile(0);
  mq::DeleteProfile(0);
  EXPECT_TRUE(m_pPlayers->OnCommand("btn_select_player"));
  EXPECT_STREQ(GetCommonMessageBox()->m_szTitle.Get(), "msg_no_player_header");
  EXPECT_TRUE(Shown(MENU_PLAYER_CREATE));
  EXPECT_FALSE(Shown(MENU_PLAYERS));
  // The update is what brings the flag in line with the emptied list.
  m_pPlayers->Update(0.0);
  EXPECT_FALSE(m_pPlayers->m_bHasPlayers);
}

TEST_F(PlayerMenusTest, TheMainMenuContinuesOnlyWithASaveAndReseedsOnOtherCommands) {
  ASSERT_TRUE(mq::CreateProfile("Edda"));
  GetMenuFrameSet()->Show(MENU_MAIN, true);
  EXPECT_FALSE(Enabled(m_pMain, "btn_continue"));
  EXPECT_FALSE(Enabled(m_pMain, "btn_continue_back"));
  EXPECT_FALSE(Enabled(m_pMain, "btn_select_map"));
  // The ".saved" file alone counts as a save for the continue buttons; no header is written beside
  // it. The menu has to be shown again to notice it.
  ASSERT_TRUE(test::WriteFile(m_Root + "/profiles/Edda/slot3.saved", "x"));
  GetMenuFrameSet()->Show(MENU_MAIN, true);
  for (const char* button : {"btn_continue", "btn_continue_back", "btn_continue_hl"})
    EXPECT_TRUE(Enabled(m_pMain, button));
  // Stays disabled with a save just as it did without one.
  EXPECT_FALSE(Enabled(m_pMain, "btn_select_map"));

  // No object of this name is in the test's description: commands are matched by their text, not
  // by a button.
  EXPECT_TRUE(m_pMain->OnCommand("btn_guide"));
  EXPECT_STREQ(GetCommonMessageBox()->m_szTitle.Get(), "Not implemented");
  EXPECT_STREQ(GetCommonMessageBox()->m_szText.Get(), "Game guide");

  // Both start from the same seed, so the difference of one checked below can come only from
  // reseeding. The second generator is newer, stands first in the list and gets some seed s; the
  // first then gets s + 1.
  RandomGenerator_c first(7, "menus_test_first");
  RandomGenerator_c second(7, "menus_test_second");
  // False reports the command as not handled, yet the generators have been reseeded by then.
  EXPECT_FALSE(m_pMain->OnCommand("btn_something_else"));
  // The list holds the newest first: each next generator of the list gets the next seed.
  EXPECT_EQ(first.GetSeed(), second.GetSeed() + 1);
  EXPECT_TRUE(Shown(MENU_MAIN));

  EXPECT_TRUE(m_pMain->OnCommand("btn_newgame"));
  EXPECT_FALSE(Shown(MENU_MAIN));
  EXPECT_TRUE(Shown(MENU_LEVEL));
}

TEST_F(PlayerMenusTest, TheProfileListShowsEachNewestSaveAndItsPartyInPlay) {
  test::KeyTexts_c texts({"datetime_format", "enter_as_player", "uisaveloadwounded"});
  ASSERT_TRUE(texts.Loaded());
  ASSERT_TRUE(mq::CreateProfile("Alma"));
  ASSERT_TRUE(mq::CreateProfile("Bodo"));
  ASSERT_TRUE(mq::CreateProfile("Cleo"));
  ASSERT_NO_FATAL_FAILURE(
      WriteSave(m_Root + "/profiles/Alma", "Vale of Ash",
                {Member("Ilse", true, false, 1, 7.9f), Member("Dead", false, false, 3, 2.0f),
                 Member("Dug in", true, true, 0, 3.0f), Member("Jon", true, false, 9, 4.0f)},
                true));
  // A header that does not read counts as none.
  ASSERT_TRUE(test::WriteFile(m_Root + "/profiles/Cleo/slot2.saved", "x"));
  // The length is given because the bytes begin with a zero; taken as a plain C string they would
  // make an empty file.
  ASSERT_TRUE(test::WriteFile(m_Root + "/profiles/Cleo/slot2.info", std::string("\0\0\1\0\1", 5)));
  GetMenuFrameSet()->Show(MENU_PLAYER_SELECT, true);
  ASSERT_EQ(m_pSelect->m_pList->GetLineCount(), 3);
  // The rows stand newest first, the reverse of the order of creation. Bodo has no save and Cleo
  // one with an unreadable header, and both show the same dashes.
  struct Row {
    const char* name;
    bool dated;
    const char* place;
  } rows[] = {{"Cleo", false, "---"}, {"Bodo", false, "---"}, {"Alma", true, "Vale of Ash"}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(rows[i].name);
    EXPECT_STREQ(m_pSelect->m_pList->GetLineText(i), rows[i].name);
    // The date text varies from run to run, so the check is just whether there is one in place of
    // the dashes.
    EXPECT_EQ(std::string(m_pSelect->m_pLastEnter->GetLineText(i)) != "---", rows[i].dated);
    EXPECT_STREQ(m_pSelect->m_pLocation->GetLineText(i), rows[i].place);
  }
  // The first row is selected: no save, no party.
  EXPECT_STREQ(Text(m_pSelect, "player_1"), "");
  EXPECT_EQ(m_pSelect->m_pScreen->GetTexture(), nullptr);

  m_pSelect->m_pList->SetSelected(2, false);
  // Selecting a row does not fill in the details by itself; the update sees the new selection and
  // writes the party and the picture.
  m_pSelect->Update(0.0);
  // Of the four members written, "Dead" is not alive and "Dug in" is out of play, so both are
  // passed over and the rows close up: Ilse takes row 1 and Jon row 2. Health 1 gives the wounded
  // text, while Jon's 9 gives none.
  EXPECT_STREQ(Text(m_pSelect, "player_1"), "Ilse");
  EXPECT_STREQ(Text(m_pSelect, "lvl_1"), "7");
  EXPECT_STREQ(Text(m_pSelect, "health_1"), "uisaveloadwounded");
  EXPECT_STREQ(Text(m_pSelect, "player_2"), "Jon");
  EXPECT_STREQ(Text(m_pSelect, "health_2"), "");
  EXPECT_STREQ(Text(m_pSelect, "player_3"), "");
  ASSERT_NE(m_pSelect->m_pScreen->GetTexture(), nullptr);
  // A refill deletes the headers; the picture keeps its own reference until the next selection.
  m_pSelect->RefreshList();
  EXPECT_EQ(m_pSelect->m_pScreen->GetTexture(), nullptr);

  // A select makes that profile current and leads to its main menu.
  m_pSelect->m_pList->SetSelected(2, false);
  // There is no update between the selection and the command, so the command goes by the list's
  // selection at that moment.
  EXPECT_TRUE(m_pSelect->OnCommand("btn_select"));
  EXPECT_STREQ(mq::GetCurrentProfile()->m_szName, "Alma");
  EXPECT_FALSE(Shown(MENU_PLAYER_SELECT));
  EXPECT_TRUE(Shown(MENU_MAIN));
  GetMenuFrameSet()->Show(MENU_PLAYER_SELECT, true);
  EXPECT_TRUE(m_pSelect->OnCommand("btn_back"));
  EXPECT_TRUE(Shown(MENU_PLAYERS));
}

TEST_F(PlayerMenusTest, ADeleteAsksAndTakesTheRowSelectedWhenAnswered) {
  test::KeyTexts_c texts({"datetime_format", "msg_no_player_sel_header", "msg_no_sel_player_text",
                          "new_profile_name", "player_delete_header", "player_delete_text"});
  ASSERT_TRUE(texts.Loaded());
  ASSERT_TRUE(mq::CreateProfile("Alma"));
  ASSERT_TRUE(mq::CreateProfile("Bodo"));
  GetMenuFrameSet()->Show(MENU_PLAYER_SELECT, true);
  // Row 1 is Alma, since the newer Bodo stands in row 0.
  m_pSelect->m_pList->SetSelected(1, false);
  // The command merely asks. The deletion is done from the answer, which looks up the selected row
  // again, so the selection may change in between.
  EXPECT_TRUE(m_pSelect->OnCommand("btn_delete"));
  ASSERT_TRUE(GetYesNoMessageBox()->IsVisible());
  EXPECT_STREQ(GetYesNoMessageBox()->m_szTitle.Get(), "player_delete_header");
  EXPECT_TRUE(Shown(MENU_PLAYER_SELECT));
  // No row selected by the time of the answer: nothing is deleted.
  m_pSelect->m_pList->SetSelected(-1, false);
  GetYesNoMessageBox()->Answer(1);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Bodo", "Alma"}));

  m_pSelect->m_pList->SetSelected(1, false);
  EXPECT_TRUE(m_pSelect->OnCommand("btn_delete"));
  // 0 is the answer no and 1 is yes. After the no the row is still selected, so the next delete
  // asks about Alma again without a new selection.
  GetYesNoMessageBox()->Answer(0);
  EXPECT_EQ(Names().size(), 2u);
  EXPECT_TRUE(m_pSelect->OnCommand("btn_delete"));
  GetYesNoMessageBox()->Answer(1);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Bodo"}));
  // The list has been refilled as part of the answer, without an update from the test.
  EXPECT_EQ(m_pSelect->m_pList->GetLineCount(), 1);

  // Without a selection: the notice.
  m_pSelect->m_pList->SetSelected(-1, false);
  m_pSelect->Update(0.0);
  // With nothing selected the common box gives a notice, and the yes/no question is not what the
  // user gets.
  EXPECT_TRUE(m_pSelect->OnCommand("btn_delete"));
  EXPECT_STREQ(GetCommonMessageBox()->m_szTitle.Get(), "msg_no_player_sel_header");
  GetCommonMessageBox()->Answer(1);

  // The last one deleted: the list closes and the new profile cannot be cancelled.
  m_pSelect->m_pList->SetSelected(0, false);
  EXPECT_TRUE(m_pSelect->OnCommand("btn_delete"));
  GetYesNoMessageBox()->Answer(1);
  // Bodo was the last profile. With none left the menu moves on to the new-profile window by
  // itself, in the same state as when the program has no profiles at all.
  EXPECT_TRUE(Names().empty());
  EXPECT_FALSE(Shown(MENU_PLAYER_SELECT));
  EXPECT_TRUE(Shown(MENU_PLAYER_CREATE));
  EXPECT_FALSE(Enabled(m_pCreate, "btn_cancel"));
}
