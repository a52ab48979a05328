// PlayerMenusTest.cpp -- the players menu, the new-profile window and the profile's main menu over
// the profiles module: names trimmed, "exists" before "invalid" on the name as stored, the
// proposed name, no cancel without a profile, the last player's button, continue only with a
// save, and the main menu's other commands reseeding the named generators.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/ConsoleCoreCommands.h"
#include "core/Module.h"
#include "core/RandomGenerator.h"
#include "game/Application.h"
#include "game/MenuFrameSet.h"
#include "game/PlayerMenus.h"
#include "game/PlayerProfiles.h"
#include "gameui/MessageBox.h"
#include "platform/dinput/DInputKeys.h"
#include "platform/win32/Win32Environment.h"
#include "tests/HXRender/RenderTestSupport.h"
#include "tests/TestSupport.h"
#include "ui/FrameDescription.h"
#include "ui/FrameEngine.h"
#include "ui/FrameTextInput.h"
#include "ui/FrameTextWidgets.h"

namespace fs = std::filesystem;

namespace {

std::string Object(const char* type, const std::string& name, const std::string& extra = "") {
  return std::string("frame_object_begin ") + type + "\nframe_object_name \"" + name +
         "\"\nframe_object_position 0.1 0.1 0.2 0.2\n" + extra + "frame_object_end\n";
}
std::string Texts(const std::vector<std::string>& names) {
  std::string objects;
  for (const std::string& name : names) objects += Object("menu_text", name, "frame_object_text x\n");
  return "frame_begin\n" + objects + "frame_end\n";
}

class PlayerMenusTest : public test::RenderMediaTest {
 protected:
  PlayerMenusTest() : RenderMediaTest("playermenus", true) {}
  void FillMedia() override {
    Write("default.ini", "setf ~r_gamma 1.0\n");
    Write("default.pad", "// no bindings\n");
    Write("mqmenu_players.ui", Texts({"btn_last_player", "btn_last_player_hl", "btn_new_player",
                                      "btn_select_player", "btn_exit"}));
    Write("mqmenu_createplayer.ui",
          "frame_begin\n" + Object("text_input", "textinput_name", "frame_object_textinput_maxchars 1023\n") +
              Object("menu_text", "btn_ok", "frame_object_text x\n") +
              Object("menu_text", "btn_cancel", "frame_object_text x\n") +
              Object("menu_text", "btn_no", "frame_object_text x\n") + "frame_end\n");
    Write("mqmenu_main.ui", Texts({"text_main_menu", "text_main_menu_hl", "btn_continue", "btn_continue_back",
                                   "btn_continue_hl", "btn_select_map", "btn_newgame"}));
  }
  void Write(const std::string& name, const std::string& text) {
    ASSERT_TRUE(test::WriteFile(m_sMedia + "/" + name, text));
  }
  void SetUp() override {
    RenderMediaTest::SetUp();
    m_Root = test::ScratchDir() + "/playermenus_data";
    fs::remove_all(m_Root);
    SetEnvironmentVariableA("XDG_DATA_HOME", m_Root.c_str());
    m_Root += "/morquist";
    ConsoleRegisterCoreCommands();
    FrameDescriptionRegister();
    AddModule(mq::GetModulePlayerProfiles());
    ASSERT_TRUE(StartAllModules());
    ApplicationCreate();
    MenuFrameSetCreate();
    GetCommonMessageBox()->Reset();
    m_pPlayers = dynamic_cast<mq::UIMenuPlayers_c*>(GetMenuFrameSet()->Frame(MENU_PLAYERS));
    m_pCreate = dynamic_cast<mq::UIMenuPlayerCreate_c*>(GetMenuFrameSet()->Frame(MENU_PLAYER_CREATE));
    m_pMain = dynamic_cast<mq::UIMenuPlayerMain_c*>(GetMenuFrameSet()->Frame(MENU_MAIN));
    ASSERT_NE(m_pPlayers, nullptr);
    ASSERT_NE(m_pCreate, nullptr);
    ASSERT_NE(m_pMain, nullptr);
    ASSERT_NE(m_pCreate->m_pName, nullptr);
  }
  void TearDown() override {
    MenuFrameSetDestroy();
    ApplicationDestroy();
    FrameDescriptionReset();
    while (FrameListNode_t* head = FramesGetListHead()) delete head->m_pFrame;
    StopAllModules();
    GetCommonMessageBox()->Reset();
    SetEnvironmentVariableA("XDG_DATA_HOME", (test::ScratchDir() + "/data").c_str());
    RenderMediaTest::TearDown();
  }
  static bool Shown(int32_t index) { return GetMenuFrameSet()->IsShown(index); }
  static std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const mq::PlayerProfile_c* profile : mq::GetModulePlayerProfiles()->m_Profiles)
      names.push_back(profile->m_szName);
    return names;
  }
  // Types the text (past the window's character filter) and presses OK.
  void Enter(const char* text) {
    GetMenuFrameSet()->Show(MENU_PLAYER_CREATE, true);
    m_pCreate->m_pName->FrameText_c::SetText(text);
    GetCommonMessageBox()->Reset();
    EXPECT_TRUE(m_pCreate->OnCommand("btn_ok"));
  }
  static const char* Text(UIFrame_i* frame, const char* name) {
    return frame->FindWidget<FrameText_c>(name)->GetText();
  }
  static bool Enabled(UIFrame_i* frame, const char* name) {
    return !frame->FindObject(name, false)->m_bDisabled;
  }

  std::string m_Root;
  mq::UIMenuPlayers_c* m_pPlayers = nullptr;
  mq::UIMenuPlayerCreate_c* m_pCreate = nullptr;
  mq::UIMenuPlayerMain_c* m_pMain = nullptr;
};

}  // namespace

TEST_F(PlayerMenusTest, TheNewNameIsTrimmedAndCheckedForExistingBeforeInvalidAsItWouldBeStored) {
  ASSERT_TRUE(mq::CreateProfile("Anna"));
  ASSERT_TRUE(mq::CreateProfile("a_name_of_twenty_fiv"));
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
  EXPECT_EQ(Names(), (std::vector<std::string>{"New one_2", "a_name_of_twenty_fiv", "Anna"}));
  // The window's filter takes letters, digits, the underscore and the space only.
  m_pCreate->m_pName->SetText("ok_1 !?/é");
  EXPECT_STREQ(m_pCreate->m_pName->GetText(), "ok_1 ");
}

TEST_F(PlayerMenusTest, TheProposedNameSkipsNumbersInUse) {
  ASSERT_TRUE(mq::CreateProfile("new_profile_name1"));
  ASSERT_TRUE(mq::CreateProfile("NEW_PROFILE_NAME2"));
  GetMenuFrameSet()->Show(MENU_PLAYER_CREATE, true);
  EXPECT_STREQ(m_pCreate->m_pName->GetText(), "new_profile_name3");
}

TEST_F(PlayerMenusTest, WithoutAProfileTheNewProfileWindowCannotBeCancelled) {
  GetMenuFrameSet()->Show(MENU_PLAYER_CREATE, true);
  EXPECT_FALSE(Enabled(m_pCreate, "btn_cancel"));
  EXPECT_FALSE(Enabled(m_pCreate, "btn_no"));
  EXPECT_TRUE(m_pCreate->OnCommand("btn_cancel"));
  EXPECT_TRUE(m_pCreate->OnKey(DIK_ESCAPE, true, 0));
  EXPECT_TRUE(Shown(MENU_PLAYER_CREATE));
  EXPECT_FALSE(Shown(MENU_PLAYERS));
  // With one, both buttons and Escape lead back to the players menu.
  ASSERT_TRUE(mq::CreateProfile("Bert"));
  for (const char* command : {"btn_cancel", "btn_no"}) {
    SCOPED_TRACE(command);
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
  GetMenuFrameSet()->Show(MENU_PLAYERS, true);
  EXPECT_TRUE(Shown(MENU_BACKGROUND));
  EXPECT_STREQ(Text(m_pPlayers, "btn_last_player"), "");
  EXPECT_TRUE(m_pPlayers->OnCommand("btn_last_player"));
  EXPECT_TRUE(m_pPlayers->OnCommand("btn_select_player"));
  EXPECT_TRUE(Shown(MENU_PLAYERS));

  ASSERT_TRUE(mq::CreateProfile("Cora"));
  ASSERT_TRUE(mq::CreateProfile("Dirk"));
  GetMenuFrameSet()->Show(MENU_PLAYERS, true);
  EXPECT_STREQ(Text(m_pPlayers, "btn_last_player"), "enter_as_player Dirk");
  EXPECT_STREQ(Text(m_pPlayers, "btn_last_player_hl"), "enter_as_player Dirk");
  EXPECT_TRUE(m_pPlayers->OnCommand("btn_last_player"));
  EXPECT_FALSE(Shown(MENU_PLAYERS));
  EXPECT_TRUE(Shown(MENU_MAIN));
  EXPECT_STREQ(Text(m_pMain, "text_main_menu"), "Dirk");

  // The list went empty since the last update: told, then the new-profile window.
  GetMenuFrameSet()->Show(MENU_PLAYERS, true);
  mq::DeleteProfile(0);
  mq::DeleteProfile(0);
  EXPECT_TRUE(m_pPlayers->OnCommand("btn_select_player"));
  EXPECT_STREQ(GetCommonMessageBox()->m_szTitle.Get(), "msg_no_player_header");
  EXPECT_TRUE(Shown(MENU_PLAYER_CREATE));
  EXPECT_FALSE(Shown(MENU_PLAYERS));
  m_pPlayers->Update(0.0);
  EXPECT_FALSE(m_pPlayers->m_bHasPlayers);
}

TEST_F(PlayerMenusTest, TheMainMenuContinuesOnlyWithASaveAndReseedsOnOtherCommands) {
  ASSERT_TRUE(mq::CreateProfile("Edda"));
  GetMenuFrameSet()->Show(MENU_MAIN, true);
  EXPECT_FALSE(Enabled(m_pMain, "btn_continue"));
  EXPECT_FALSE(Enabled(m_pMain, "btn_continue_back"));
  EXPECT_FALSE(Enabled(m_pMain, "btn_select_map"));
  ASSERT_TRUE(test::WriteFile(m_Root + "/profiles/Edda/slot3.saved", "x"));
  GetMenuFrameSet()->Show(MENU_MAIN, true);
  for (const char* button : {"btn_continue", "btn_continue_back", "btn_continue_hl"})
    EXPECT_TRUE(Enabled(m_pMain, button));
  EXPECT_FALSE(Enabled(m_pMain, "btn_select_map"));

  EXPECT_TRUE(m_pMain->OnCommand("btn_guide"));
  EXPECT_STREQ(GetCommonMessageBox()->m_szTitle.Get(), "Not implemented");
  EXPECT_STREQ(GetCommonMessageBox()->m_szText.Get(), "Game guide");

  RandomGenerator_c first(7, "menus_test_first");
  RandomGenerator_c second(7, "menus_test_second");
  EXPECT_FALSE(m_pMain->OnCommand("btn_something_else"));
  // The list holds the newest first: each next generator of the list gets the next seed.
  EXPECT_EQ(first.GetSeed(), second.GetSeed() + 1);
  EXPECT_TRUE(Shown(MENU_MAIN));

  EXPECT_TRUE(m_pMain->OnCommand("btn_newgame"));
  EXPECT_FALSE(Shown(MENU_MAIN));
  EXPECT_TRUE(Shown(MENU_LEVEL));
}
