// FrameDescriptionTest.cpp -- frames built from ".ui" scripts: the commands on each widget class,
// templates, the text and tooltip tables and their reload, and commands with nothing to address.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/CallbackLists.h"
#include "core/ConsoleCommand.h"
#include "core/ConsoleCoreCommands.h"
#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "tests/TestSupport.h"
#include "ui/Frame.h"
#include "ui/FrameDescription.h"
#include "ui/FrameEngine.h"
#include "ui/FrameTexts.h"
#include "ui/FrameWidgets.h"

namespace {
// Holds the warnings in the order they are raised, so the tests can check one by its index as well
// as the total. It is shared by all the tests here, and SetUp empties it before each.
std::vector<std::string> g_Warnings;
void CollectWarning(const char* text) { g_Warnings.push_back(text); }

// Each test writes its own scripts and tables to disk and reads them back through the file system,
// while warnings are collected instead of stopping the test. The state behind it is global (search
// paths, frame list, text tables, current frame and object), so SetUp and TearDown both clear what
// a neighbouring test could otherwise see.
class FrameDescriptionTest : public testing::Test {
 protected:
  void SetUp() override {
    FileSystemClear();
    static int serial = 0;
    // The serial is static, so it goes on counting from test to test: the first uses ui1, the next
    // ui2. A file written by one test is therefore not found by a later one in the same run.
    m_Root = test::ScratchDir() + "/ui" + std::to_string(++serial);
    ConsoleRegisterCoreCommands();
    FrameDescriptionRegister();
    g_Warnings.clear();
    // Added after the commands are registered and the list is emptied, so the warning counts in
    // the tests start from zero at the test body.
    g_WarningCallbacks.Add(CollectWarning);
  }
  // Frames that a test holds as locals are destroyed before this runs, so the loop deletes just
  // those still on the heap. It takes the list head each time and ends because a deleted frame
  // leaves the list.
  void TearDown() override {
    // Taken off first, so that nothing raised during the clean-up is added to the list.
    g_WarningCallbacks.Unregister(CollectWarning);
    FrameDescriptionReset();
    while (FrameListNode_t* head = FramesGetListHead()) delete head->m_pFrame;
    FrameTextsFree();
    FileSystemClear();
  }
  // May be called more than once in a test: a file of the same name is overwritten and the others
  // stay. Clearing the file system before adding the root keeps the root from being registered
  // twice. A failed ASSERT here leaves only this helper; the test body goes on, marked as failed.
  void Files(std::initializer_list<std::pair<std::string, std::string>> files) {
    for (const auto& [name, bytes] : files) ASSERT_TRUE(test::WriteFile(m_Root + "/" + name, bytes));
    FileSystemClear();
    ASSERT_TRUE(FileAddSearchPath(m_Root.c_str(), false, false));
  }
  std::string m_Root;
};

TEST_F(FrameDescriptionTest, CommandsSetTheirFields) {
  Files(
      {{"options.ui",
        "frame_begin\n"
        "frame_object_begin picture\nframe_object_name pic\nframe_object_position 0.1 0.2 0.5 0.4\n"
        "frame_object_color 255 128 0 200\nframe_object_blend 0 4 5\nframe_object_picture back.dds\n"
        "frame_object_texcoords 0 0 0.5 0.25\nframe_object_picture_adjust -1 2 0.25 0.75 "
        "1\nframe_object_end\n"
        "frame_object_begin simple_text\nframe_object_name txt\nframe_object_font arial 10 400 0.01 0.02\n"
        "frame_object_text $title$\nframe_object_textjust 17\nframe_object_end\n"
        "frame_object_begin menu_text\nframe_object_name menu\nframe_object_menutext_font big 0 0 1 2 3 4\n"
        "frame_object_text literal\nframe_object_flags 1168\nframe_object_end\n"
        "frame_object_begin slider\nframe_object_slider_limits 0 10 1 0.5\nframe_object_slider_btn 0.1 0.2\n"
        "frame_object_end\n"
        "frame_object_begin mesh\nframe_object_mesh box idle.bca 1 2 3\nframe_object_zcoord 0.7\n"
        "frame_object_light_ambient 1 2 3\nframe_object_projection 60 1 100 2\nframe_object_end\n"
        "frame_object_begin list_text\nframe_object_textlist_addline $title$\nframe_object_textlist_addline "
        "b\n"
        "frame_object_textlist_selectedcolor 1 2 3 4\nframe_object_end\n"
        "frame_end\n"},
       {"ui_texts.csv", "@head,postfix,text\noptions,title,Options\noptions,title,Second\n"}});
  // Loaded before the frame is built, so that the $title$ texts in the script have rows to resolve
  // to.
  FrameTextsLoad();
  // The constructor runs the script to its end, so the objects and the warnings can be checked as
  // soon as it returns.
  Frame_c frame("options.ui", false);
  EXPECT_STREQ(frame.GetName(), "options");
  // The cast gives null both when the name is missing and when the object is of another class, so
  // the ASSERT after it covers both before the pointer is used.
  auto* pic = dynamic_cast<FramePicture_c*>(frame.FindObject("pic", true));
  ASSERT_NE(pic, nullptr);
  float x, y;
  pic->GetPosition(&x, &y);
  EXPECT_FLOAT_EQ(x, 0.1f);
  EXPECT_FLOAT_EQ(y, 0.2f);
  // The script gives two corners while the object keeps a size: 0.5 - 0.1 = 0.4 wide and 0.4 - 0.2
  // = 0.2 high.
  EXPECT_FLOAT_EQ(pic->m_fW, 0.4f);
  EXPECT_FLOAT_EQ(pic->GetHeight(), 0.2f);
  // 255 128 0 packs to 0xFF8000. The top byte is masked out, as the fourth value, 200, is checked
  // through the opacity.
  EXPECT_EQ(pic->GetColor() & 0x00FFFFFF, 0xFF8000u);
  EXPECT_EQ(pic->GetOpacity(), 200u);
  // Each blend value is stored one higher than the script gives it: 0 4 5 becomes 1 5 6.
  EXPECT_EQ(pic->m_uBlendOp, 1u);
  EXPECT_EQ(pic->m_uSrcBlend, 5u);
  EXPECT_EQ(pic->m_uDestBlend, 6u);
  EXPECT_STREQ(pic->m_szTexture, "back.dds");
  EXPECT_FLOAT_EQ(pic->m_fTu1, 0.5f);
  // The adjust command takes top and bottom first and right as its fourth value: -1 is raised to
  // 0, 2 is lowered to 1, and 0.75 is in range and stays.
  EXPECT_FLOAT_EQ(pic->m_fTop, 0.0f);  // clamped
  EXPECT_FLOAT_EQ(pic->m_fBottom, 1.0f);
  EXPECT_FLOAT_EQ(pic->m_fRight, 0.75f);
  auto* txt = dynamic_cast<FrameText_c*>(frame.FindObject("txt", false));
  ASSERT_NE(txt, nullptr);
  EXPECT_STREQ(txt->GetText(), "Options");  // "optionstitle", the first row wins
  EXPECT_STREQ(txt->m_szFont, "arial");
  EXPECT_FLOAT_EQ(txt->m_fLineSpacing, 0.02f);
  EXPECT_EQ(txt->m_uJustification, 17u);
  auto* menu = dynamic_cast<FrameMenuText_c*>(frame.FindObject("menu", false));
  ASSERT_NE(menu, nullptr);
  // The last four font arguments are red, green, blue and alpha, but alpha goes in the highest
  // byte: 1 2 3 4 becomes 0x04010203. The list's selected colour below is packed the same way.
  EXPECT_EQ(menu->m_uMenuColor, 0x04010203u);
  EXPECT_STREQ(menu->GetText(), "literal");
  EXPECT_EQ(menu->m_uFlags, 1168u);
  // Objects are linked at the head: the last described is first.
  FrameObject_c* first = frame.GetFirstObject();
  // The list and the mesh are given no name in the script, so they can be reached only by their
  // place in the chain. Moving or adding an object after them in the script breaks these casts.
  auto* list = dynamic_cast<FrameTextList_c*>(first);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->GetLineCount(), 2);
  EXPECT_STREQ(list->GetLineText(0), "Options");
  EXPECT_STREQ(list->GetLineText(1), "b");
  EXPECT_EQ(list->m_uSelectedColor, 0x04010203u);
  auto* mesh = dynamic_cast<FrameMesh_c*>(first->Next());
  ASSERT_NE(mesh, nullptr);
  EXPECT_STREQ(mesh->m_szAnimation, "idle.bca");
  EXPECT_FLOAT_EQ(mesh->m_Rotation.z, 3.0f);
  // The script gives three rotation values; w is filled in as 1.
  EXPECT_FLOAT_EQ(mesh->m_Rotation.w, 1.0f);
  EXPECT_FLOAT_EQ(mesh->m_fDepth, 0.7f);
  // Three components and no alpha, so the top byte stays 0.
  EXPECT_EQ(mesh->m_uAmbient, 0x010203u);
  EXPECT_EQ(mesh->m_iProjectionKind, 2);
  // The only warnings: the picture and the mesh, which the media does not hold, each once with the
  // frame that asked, and the animation, from its loader and the mesh.
  ASSERT_EQ(g_Warnings.size(), 4u);
  EXPECT_EQ(g_Warnings[0], "Missing texture \"back.dds\" (asked for by \"options.ui\")");
  EXPECT_EQ(g_Warnings[1], "Missing mesh \"box\" (asked for by \"options.ui\")");
  // rfind from position 0 tests the start of the message, leaving the rest of it free. The
  // animation loader's own message, at index 2, is covered only by the count.
  EXPECT_EQ(g_Warnings[3].rfind("Frame warning: no animation 'idle.bca'!\n", 0), 0u) << g_Warnings[3];
}

// The commands of the button's over picture, the list's and the input's flags, the editor flags,
// the picture's turn offset and the mesh's fitting, each on its object; editor flag 0x4 takes the
// object out of drawing and input.
TEST_F(FrameDescriptionTest, CommandsOfOverPicturesListsInputsAndMeshes) {
  Files({{"more.ui",
          "frame_begin\n"
          "frame_object_begin button\nframe_object_name btn\nframe_object_texovercoords 0.1 0.2 0.3 0.4\n"
          "frame_object_end\n"
          "frame_object_begin list_text\nframe_object_name list\nframe_object_textlist_interval 0.015\n"
          "frame_object_textlist_flags 5\nframe_object_end\n"
          "frame_object_begin text_input\nframe_object_name input\nframe_object_textinput_flags 3\n"
          "frame_object_editorflags 4\nframe_object_end\n"
          "frame_object_begin picture\nframe_object_name pic\nframe_object_picture_rotoffset 1 0.25 -0.5\n"
          "frame_object_end\n"
          "frame_object_begin mesh\nframe_object_name mesh\nframe_object_useinstancebox 1\n"
          "frame_object_centerprojection 1\nframe_object_centeroffset 0.125 -0.75\nframe_object_uniform 1\n"
          "frame_object_end\n"
          "frame_end\n"}});
  Frame_c frame("more.ui", false);
  auto* button = dynamic_cast<FrameButton_c*>(frame.FindObject("btn", false));
  ASSERT_NE(button, nullptr);
  // The script gives the button texture coordinates for its over picture but no file, and the
  // picture must exist all the same.
  ASSERT_NE(button->GetOverPicture(), nullptr);
  const FramePicture_c* over = button->GetOverPicture();
  EXPECT_FLOAT_EQ(over->m_fTu0, 0.1f);
  EXPECT_FLOAT_EQ(over->m_fTv0, 0.2f);
  EXPECT_FLOAT_EQ(over->m_fTu1, 0.3f);
  EXPECT_FLOAT_EQ(over->m_fTv1, 0.4f);
  auto* list = dynamic_cast<FrameTextList_c*>(frame.FindObject("list", false));
  ASSERT_NE(list, nullptr);
  EXPECT_FLOAT_EQ(list->m_fInterval, 0.015f);
  EXPECT_EQ(list->m_uListFlags, 5u);
  auto* input = dynamic_cast<FrameTextInput_c*>(frame.FindObject("input", false));
  ASSERT_NE(input, nullptr);
  EXPECT_EQ(input->m_uInputFlags, 3u);
  EXPECT_EQ(input->m_uEditorFlags, 4u);
  EXPECT_FALSE(input->IsShown()) << "editor flag 0x4 leaves the object out";
  // The list's own flags are 5, which also has bit 0x4 set, yet it stays shown: the bit hides an
  // object when it is in the editor flags, not in the list flags.
  EXPECT_TRUE(list->IsShown());
  auto* pic = dynamic_cast<FramePicture_c*>(frame.FindObject("pic", false));
  ASSERT_NE(pic, nullptr);
  // The first argument is the switch, and the two after it are the x and y offsets.
  EXPECT_TRUE(pic->m_bRotOffset);
  EXPECT_FLOAT_EQ(pic->m_fRotOffsetX, 0.25f);
  EXPECT_FLOAT_EQ(pic->m_fRotOffsetY, -0.5f);
  auto* mesh = dynamic_cast<FrameMesh_c*>(frame.FindObject("mesh", false));
  ASSERT_NE(mesh, nullptr);
  EXPECT_TRUE(mesh->m_bUseInstanceBox);
  EXPECT_TRUE(mesh->m_bCenterProjection);
  EXPECT_FLOAT_EQ(mesh->m_fCenterOffsetX, 0.125f);
  EXPECT_FLOAT_EQ(mesh->m_fCenterOffsetY, -0.75f);
  EXPECT_TRUE(mesh->m_bUniform);
  // Other warnings may be raised without failing the test; only a text containing Frame_Object, in
  // exactly this case, does.
  for (const std::string& w : g_Warnings) EXPECT_EQ(w.find("Frame_Object"), std::string::npos) << w;
}

TEST_F(FrameDescriptionTest, RegisteredNamesSignaturesAndHelp) {
  struct Case {
    const char* name;
    int args;
    const char* help;
  } cases[] = {
      {"frame_begin", 0, "// creates a new frame"},
      {"frame_object_position", 4, "[x0] [y0] [x1] [y1] [z] // assign position"},
      {"frame_object_picture_texsize", 2, ""},
      {"frame_object_menutext_font", 7, "// menu text font name"},
      {"frame_template_end", 0, "// ends the creation of a template object"},
  };
  for (const Case& c : cases) {
    ConsoleCommand_c* command = ConsoleFindCommand(c.name);
    // A missing command ends the test here, because the pointer is used next. The checks below let
    // the loop go on, and the name printed with them tells which row failed.
    ASSERT_NE(command, nullptr) << c.name;
    EXPECT_EQ(command->GetArgCount(), c.args) << c.name;
    EXPECT_STREQ(command->GetHelp(), c.help) << c.name;
  }
}

TEST_F(FrameDescriptionTest, TemplateContributesTheObjectItDescribedLast) {
  // The template describes a, b and c, and only c, the button, reaches the host. The host's
  // commands between insert and end address that object, so its name changes from c to ok.
  Files({{"tmpl.ui",
          "frame_object_begin picture\nframe_object_name a\nframe_object_end\n"
          "frame_object_begin picture\nframe_object_name b\nframe_object_end\n"
          "frame_object_begin button\nframe_object_name c\nframe_object_end\nframe_end\n"},
         {"empty.ui", "frame_end\n"},
         {"host.ui",
          "frame_template_insert tmpl.ui\nframe_object_name ok\nframe_object_overpicture "
          "over.dds\nframe_template_end\n"
          "frame_template_insert empty.ui\nframe_object_name nothing\nframe_template_end\nframe_end\n"}});
  Frame_c frame("host.ui", true);
  FrameObject_c* only = frame.GetFirstObject();
  ASSERT_NE(only, nullptr);
  EXPECT_EQ(only->Next(), nullptr);
  EXPECT_STREQ(only->GetName(), "ok");
  EXPECT_EQ(only->m_bTemplate, 1);
  EXPECT_STREQ(only->m_szTemplateFile, "tmpl.ui");
  // The class comes from the template, since the host script never says button; the over picture
  // command would have nothing to act on if a or b had been taken.
  ASSERT_NE(dynamic_cast<FrameButton_c*>(only), nullptr);
  EXPECT_STREQ(dynamic_cast<FrameButton_c*>(only)->GetOverPicture()->m_szTexture, "over.dds");
  // The temporary frames are gone from the list; the empty template left no current object.
  EXPECT_EQ(FramesGetListHead()->m_pFrame, &frame);
  EXPECT_EQ(FramesGetListHead()->m_pNext, nullptr);
  // The name and the end had no object, and the over picture is not in the media.
  ASSERT_EQ(g_Warnings.size(), 3u);
  // The warning names host.ui and not the template, as the picture was set by a command in the
  // host script.
  EXPECT_EQ(g_Warnings[0], "Missing texture \"over.dds\" (asked for by \"host.ui\")");
}

TEST_F(FrameDescriptionTest, CommandsWithNothingToAddressWarn) {
  Files({{"bad.ui",
          "frame_object_name early\n"
          "frame_object_begin no_such_type\nframe_object_position 0 0 1 1\nframe_object_end\n"
          "frame_object_begin picture\nframe_object_font arial 1 1 1 1\nframe_object_name "
          "pic\nframe_object_end\n"
          "frame_object_begin button\nframe_object_name unfinished\nframe_end\n"
          "frame_object_begin picture\nframe_object_end\n"}});
  Frame_c frame("bad.ui", false);
  // A command meant for another class only warns: the picture stays current, takes the name that
  // follows and is linked at its end.
  ASSERT_NE(frame.FindObject("pic", false), nullptr);
  // The button was still open when frame_end came, so it is dropped and not linked half described.
  EXPECT_EQ(frame.FindObject("unfinished", false), nullptr);
  EXPECT_EQ(frame.GetFirstObject()->Next(), nullptr);
  // The last picture, begun after its frame ended, is dropped with the script (the seventh).
  ASSERT_EQ(g_Warnings.size(), 7u);
  // Three warnings come before this one, from the name given with no object and from the block of
  // the unknown type.
  EXPECT_NE(g_Warnings[3].find("is not a FrameText_c"), std::string::npos) << g_Warnings[3];
  EXPECT_NE(g_Warnings[6].find("was not ended and is dropped"), std::string::npos) << g_Warnings[6];
}

// An object name or trigger state that begins with a digit reads as a number to the line
// parser: written bare it is still taken whole, the same as written in quotes.
TEST_F(FrameDescriptionTest, NamesAndStatesBeginningWithADigitAreTakenWhole) {
  // Both rounds write the same file name, so the second replaces the first. The frame of each
  // round is destroyed at the end of the loop body, before the next script is written.
  for (const char* quote : {"", "\""}) {
    SCOPED_TRACE(*quote ? "quoted" : "bare");
    std::string q = quote;
    Files({{"digits.ui", "frame_begin\nframe_object_begin trigger_text\nframe_object_name " + q +
                             "3daudio_check" + q + "\nframe_object_texttrigger " + q + "-1" + q +
                             "\nframe_object_texttrigger_addstate " + q + "512" + q +
                             "\nframe_object_texttrigger_addstate " + q + "1.5e3x" + q +
                             "\nframe_object_end\nframe_end\n"}});
    Frame_c frame("digits.ui", false);
    auto* trigger = dynamic_cast<FrameTextTrigger_c*>(frame.FindObject("3daudio_check", false));
    ASSERT_NE(trigger, nullptr);
    EXPECT_STREQ(trigger->m_szHeader, "-1");
    // Checked with ASSERT because the two states are indexed next.
    ASSERT_EQ(trigger->GetStateCount(), 2);
    EXPECT_STREQ(trigger->m_pStates[0].m_szText, "512");
    // 1.5e3 is a number by itself, so reading the state as a number would lose the x.
    EXPECT_STREQ(trigger->m_pStates[1].m_szText, "1.5e3x");
  }
  // A number where the command declares one stays a number.
  Files({{"number.ui",
          "frame_begin\nframe_object_begin picture\nframe_object_name 4_pic\n"
          "frame_object_position 0.25 0.5 1 1\nframe_object_end\nframe_end\n"}});
  // The same script has a name beginning with a digit and real numbers, so taking names whole must
  // not turn the position's arguments into text.
  Frame_c frame("number.ui", false);
  FrameObject_c* picture = frame.FindObject("4_pic", false);
  ASSERT_NE(picture, nullptr);
  float x = 0, y = 0;
  picture->GetPosition(&x, &y);
  EXPECT_FLOAT_EQ(x, 0.25f);
  EXPECT_FLOAT_EQ(y, 0.5f);
}

// What one script leaves must not reach the next: a frame never ended is forgotten when it goes,
// and an object begun after its frame ended is dropped with the script.
TEST_F(FrameDescriptionTest, NothingAScriptLeftOutlivesItsFrame) {
  // next.ui begins no object of its own: its name and end commands would rename and link the stray
  // button if late.ui had left it current.
  Files({{"open.ui", "frame_object_begin picture\nframe_object_name a\nframe_object_end\n"},
         {"late.ui", "frame_end\nframe_object_begin button\nframe_object_name stray\n"},
         {"next.ui", "frame_object_name renamed\nframe_object_end\nframe_end\n"}});
  // On the heap so that it can be deleted in the middle of the test, to see what stays current
  // after it.
  auto* open = new Frame_c("open.ui", false);
  EXPECT_EQ(FrameDescriptionGetFrame(), open) << "no frame_end: the frame stays current";
  delete open;
  // The description must let go of the frame when it is deleted, or the next script's commands
  // would reach freed memory.
  EXPECT_EQ(FrameDescriptionGetFrame(), nullptr);

  Frame_c late("late.ui", false);
  EXPECT_EQ(FrameDescriptionGetObject(), nullptr);
  EXPECT_EQ(late.GetFirstObject(), nullptr);
  // Built while the late frame is still alive, so the stray object must have gone with its script
  // and not merely with its frame.
  Frame_c next("next.ui", false);
  EXPECT_EQ(next.GetFirstObject(), nullptr) << "the stray object was not linked into the next frame";
  EXPECT_EQ(next.FindObject("renamed", false), nullptr);
}

// EXPECT_DEATH runs each constructor in a child process, so the fatal error does not end the test
// run. The second argument is a regular expression matched against the error output, hence the
// escaped brackets.
TEST_F(FrameDescriptionTest, MissingScriptAndSelfInclusionAreFatal) {
  Files({{"self.ui", "frame_template_insert self.ui\n"}});
  // A self-including template ends at the console's nesting limit.
  EXPECT_DEATH(new Frame_c("self.ui", false), "ConsoleExec \\[self.ui\\] failed");
  EXPECT_DEATH(new Frame_c("missing.ui", false), "Frame_c::Frame_c : ConsoleExec \\[missing.ui\\] failed");
}

TEST_F(FrameDescriptionTest, ReloadRefreshesOnlyTheRowsItFindsByTheirFullKey) {
  // The first two columns are joined into the key, so menu with a and menua with no postfix both
  // give "menua". The earlier row is the one kept, hence "one".
  Files({{"ui_texts.csv", "@head,postfix,text\nmenu,a,one\nmenua,,clash\n"},
         {"ui_object_tooltips.csv", "@head,text,delay\nbtn,Press it,0.25\n"}});
  FrameTextsLoad();
  EXPECT_STREQ(UITextRecord::GetText(FrameLookupText("menu", "a")), "one");
  EXPECT_DOUBLE_EQ(FrameFindTooltip("btn")->m_dDelay, 0.25);
  Files({{"ui_texts.csv", "@head,postfix,text\nmenu,a,uno\nmenu,new,nuevo\n"},
         {"ui_object_tooltips.csv", "@head,text,delay\nbtn,Push it,0.5\nother,x,1\n"}});
  // The callbacks are run by hand with the table's file name, and only after the new files are
  // written; run earlier, they would read the old rows again.
  g_FileReloadCallbacks.Run("ui_texts.csv");
  g_FileReloadCallbacks.Run("ui_object_tooltips.csv");
  // Looked up again after the reload instead of through a pointer kept from before, so the check
  // does not depend on the record staying in place.
  EXPECT_STREQ(UITextRecord::GetText(FrameLookupText("menu", "a")), "uno");
  EXPECT_EQ(FrameLookupText("menu", "new"), nullptr);  // rows without a record are not added
  EXPECT_STREQ(FrameFindTooltip("btn")->m_pText, "Push it");
  EXPECT_DOUBLE_EQ(FrameFindTooltip("btn")->m_dDelay, 0.5);
  // The same rule holds for tooltips: the reloaded file has a row for other, but no record was
  // made for it at load.
  EXPECT_EQ(FrameFindTooltip("other"), nullptr);
}
}  // namespace
