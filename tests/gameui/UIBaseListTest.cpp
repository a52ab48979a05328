// UIBaseListTest.cpp -- the list windows' base over a small layout: showing refills and selects
// the first row, select and delete with nothing selected, a Close that refuses keeps the window,
// the columns following the list's selection and scroll (a shorter column selecting none), Page
// Up and Page Down, and the row text cut at 255 characters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ConsoleCoreCommands.h"
#include "gameui/UIBaseList.h"
#include "tests/HXRender/RenderTestSupport.h"
#include "tests/TestSupport.h"
#include "ui/FrameDescription.h"
#include "ui/FrameEngine.h"

namespace {

// Lays out a list and two columns that each show three rows. ListWindow_c fills them with ten rows
// by default, so the tests can scroll, and its hooks log their calls in m_Calls for the tests to
// compare in order.
const char* const kLayout =
    "frame_begin\n"
    "frame_object_begin simple_text\nframe_object_name header\nframe_object_position 0.1 0.05 0.6 0.1\n"
    "frame_object_end\n"
    "frame_object_begin simple_text\nframe_object_name header_hl\nframe_object_position 0.1 0.05 0.6 0.1\n"
    "frame_object_end\n"
    "frame_object_begin list_text\nframe_object_name list\nframe_object_position 0.1 0.1 0.4 0.4\n"
    "frame_object_textlist_visible 3\nframe_object_end\n"
    "frame_object_begin list_text\nframe_object_name column_a\nframe_object_position 0.4 0.1 0.5 0.4\n"
    "frame_object_textlist_visible 3\nframe_object_end\n"
    "frame_object_begin list_text\nframe_object_name column_b\nframe_object_position 0.5 0.1 0.6 0.4\n"
    "frame_object_textlist_visible 3\nframe_object_end\n"
    "frame_object_begin slider\nframe_object_name slider\nframe_object_position 0.6 0.1 0.63 0.4\n"
    "frame_object_slider_limits 0 1 1 0.1\nframe_object_end\n"
    "frame_object_begin simple_text\nframe_object_name btn_scroll_up\nframe_object_position 0.6 0.05 0.63 0.1\n"
    "frame_object_end\n"
    "frame_object_begin simple_text\nframe_object_name btn_scroll_down\n"
    "frame_object_position 0.6 0.4 0.63 0.45\nframe_object_end\n"
    "frame_end\n";

// A list of rows named "row N" (values 100 + N) with two columns; the second column holds fewer
// rows than the list when asked. Every hook it is called with is written down.
class ListWindow_c : public mq::UIBaseList_c {
 public:
  // The base is built from the layout first, so the columns can then be looked up by name. Both
  // must be set before Fill, which adds rows through them.
  ListWindow_c() : UIBaseList_c("list_window.ui") {
    m_apColumns[0] = FindWidget<FrameTextList_c>("column_a");
    m_apColumns[1] = FindWidget<FrameTextList_c>("column_b");
  }
  void BeginFill() override { m_Calls.push_back("begin"); }
  // A row's data is 100 plus its index, so a logged "select 2 102" shows that both the row and its
  // data were handed over and not mixed up. Row 0 takes its text from m_sFirstRow, which lets a
  // test make it long.
  void Fill() override {
    m_Calls.push_back("fill");
    for (int i = 0; i < m_iRows; ++i) {
      const std::string text = i == 0 ? m_sFirstRow : "row " + std::to_string(i);
      m_pList->AddLine(text.c_str(), 100 + i, 0);
      m_apColumns[0]->AddLine(("a" + std::to_string(i)).c_str(), i, 0);
      // With m_iShortColumn at 4 the second column gets b0 to b3 only, while the list still has
      // rows 0 to 9.
      if (i < m_iShortColumn) m_apColumns[1]->AddLine(("b" + std::to_string(i)).c_str(), i, 0);
    }
  }
  // The text is copied into a string, so the test can still read it after the call.
  bool ConfirmSelect(int32_t row, const char* text, int32_t data) override {
    m_Calls.push_back("select " + std::to_string(row) + " " + std::to_string(data));
    m_sConfirmed = text;
    return m_bConfirm;
  }
  bool ConfirmDelete(int32_t row, const char* text, int32_t data) override {
    m_Calls.push_back("delete " + std::to_string(row) + " " + std::to_string(data));
    return m_bConfirm;
  }
  void OnNothingSelected() override { m_Calls.push_back("nothing"); }
  // A row of -1 stands for no selection, as in "changed -1 0" for the first row chosen on showing.
  void OnSelectionChanged(int32_t previous, int32_t row) override {
    m_Calls.push_back("changed " + std::to_string(previous) + " " + std::to_string(row));
  }
  // The reason tells which way the window was left: 0 for back or cancel, 1 after a select, 2
  // after a delete. The return value decides whether the window really hides.
  bool Close(int32_t reason) override {
    m_Calls.push_back("close " + std::to_string(reason));
    return m_bClose;
  }

  std::vector<std::string> m_Calls;
  std::string m_sFirstRow = "row 0";
  std::string m_sConfirmed;
  int m_iRows = 10;
  int m_iShortColumn = 10;
  bool m_bConfirm = true;
  bool m_bClose = true;
};

class UIBaseListTest : public test::RenderMediaTest {
 protected:
  UIBaseListTest() : RenderMediaTest("base_list", false) {}
  void FillMedia() override { ASSERT_TRUE(test::WriteFile(m_sMedia + "/list_window.ui", kLayout)); }
  // The window comes last because its constructor reads the layout, which needs the media and the
  // registered frame descriptions.
  void SetUp() override {
    RenderMediaTest::SetUp();
    ConsoleRegisterCoreCommands();
    FrameDescriptionRegister();
    m_pWindow = new ListWindow_c;
  }
  // Frames go before the render media they were made with. The loop ends because a deleted frame
  // leaves the list.
  void TearDown() override {
    while (FrameListNode_t* head = FramesGetListHead()) delete head->m_pFrame;
    FrameDescriptionReset();
    RenderMediaTest::TearDown();
  }
  // Clearing the log after showing drops "begin", "fill" and the first "changed", so a test sees
  // only the calls of its own steps. It also works on a window that is still shown: the rows are
  // filled again and the first one is selected.
  void Open() {
    m_pWindow->Show(true, true);
    m_pWindow->m_Calls.clear();
  }

  ListWindow_c* m_pWindow = nullptr;
};

// The second showing must report "changed -1 0" and not "changed 7 0": the selection and scroll
// left behind by the first showing are forgotten.
TEST_F(UIBaseListTest, ShowingRefillsAndSelectsTheFirstRowAtTheTop) {
  m_pWindow->Show(true, true);
  EXPECT_EQ(m_pWindow->m_Calls, (std::vector<std::string>{"begin", "fill", "changed -1 0"}));
  m_pWindow->m_pList->SetSelected(7, true);
  // Row 7 does not fit in the three rows visible from the top, so the list has scrolled by now.
  // Without this the later check for a first visible row of 0 would prove nothing.
  m_pWindow->Update(0.0);
  ASSERT_GT(m_pWindow->m_pList->GetFirstVisible(), 0);
  m_pWindow->Show(false, false);
  m_pWindow->m_Calls.clear();
  m_pWindow->Show(true, true);
  EXPECT_EQ(m_pWindow->m_Calls, (std::vector<std::string>{"begin", "fill", "changed -1 0"}));
  EXPECT_EQ(m_pWindow->m_pList->GetLineCount(), 10) << "the rows of one fill only";
  EXPECT_EQ(m_pWindow->SelectedRow(), 0);
  EXPECT_EQ(m_pWindow->m_pList->GetFirstVisible(), 0);
  EXPECT_EQ(m_pWindow->m_apColumns[0]->GetSelected(), 0);
}

// Each button, with or without a selection and with the hooks agreeing or not: the calls made and
// whether the window is still shown.
TEST_F(UIBaseListTest, ButtonsCallTheirHooksAndCloseOnlyWhenCloseAgrees) {
  // A selected value of -1 means no row. The calls are compared whole and in order, so a refused
  // confirm must leave no "close" entry behind it.
  struct Case {
    const char* command;
    int selected;
    bool confirm, close;
    std::vector<std::string> calls;
    bool shown;
  };
  const Case cases[] = {
      {"btn_select", -1, true, true, {"nothing"}, true},
      {"btn_delete", -1, true, true, {"nothing"}, true},
      {"btn_select", 2, true, true, {"select 2 102", "close 1"}, false},
      {"btn_select", 2, true, false, {"select 2 102", "close 1"}, true},
      {"btn_select", 2, false, true, {"select 2 102"}, true},
      {"btn_delete", 3, true, true, {"delete 3 103", "close 2"}, false},
      {"btn_delete", 3, true, false, {"delete 3 103", "close 2"}, true},
      {"btn_back", 0, true, true, {"close 0"}, false},
      {"btn_cancel", 0, true, false, {"close 0"}, true},
  };
  for (const Case& c : cases) {
    Open();
    m_pWindow->m_bConfirm = c.confirm;
    m_pWindow->m_bClose = c.close;
    // No Update runs between this and the command, so the log holds no "changed" entry: the window
    // notices a new selection in Update.
    m_pWindow->m_pList->SetSelected(c.selected, true);
    EXPECT_TRUE(m_pWindow->OnCommand(c.command)) << c.command;
    EXPECT_EQ(m_pWindow->m_Calls, c.calls) << c.command << " on row " << c.selected;
    EXPECT_EQ(m_pWindow->IsVisible(), c.shown) << c.command << " on row " << c.selected;
  }
  EXPECT_FALSE(m_pWindow->OnCommand("something_else"));
}

// The argument is the name of the widget that was clicked. On "list" with a row selected it takes
// the same path as btn_select, confirm and then close with reason 1; on a column it is refused
// even though row 4 is selected.
TEST_F(UIBaseListTest, ADoubleClickSelectsOnlyARowOfTheList) {
  Open();
  m_pWindow->m_pList->SetSelected(-1, false);
  EXPECT_FALSE(m_pWindow->OnDoubleClick("list")) << "no row selected";
  m_pWindow->m_pList->SetSelected(4, false);
  EXPECT_FALSE(m_pWindow->OnDoubleClick("column_a"));
  EXPECT_TRUE(m_pWindow->m_Calls.empty());
  EXPECT_TRUE(m_pWindow->OnDoubleClick("list"));
  EXPECT_EQ(m_pWindow->m_Calls, (std::vector<std::string>{"select 4 104", "close 1"}));
}

TEST_F(UIBaseListTest, TheColumnsFollowTheListsSelectionAndScroll) {
  // Set before Open, because Fill reads it while the window is being shown.
  m_pWindow->m_iShortColumn = 4;
  Open();
  EXPECT_EQ(m_pWindow->m_apColumns[1]->GetSelected(), 0);
  m_pWindow->m_pList->SetSelected(3, false);
  m_pWindow->Update(0.0);
  // The previous row is 0 because showing had selected the first row.
  EXPECT_EQ(m_pWindow->m_Calls, (std::vector<std::string>{"changed 0 3"}));
  EXPECT_EQ(m_pWindow->m_apColumns[0]->GetSelected(), 3);
  EXPECT_EQ(m_pWindow->m_apColumns[1]->GetSelected(), 3);
  m_pWindow->m_pList->SetSelected(8, false);
  m_pWindow->Update(0.0);
  EXPECT_EQ(m_pWindow->m_apColumns[0]->GetSelected(), 8);
  // Row 8 is past b3, the last row of the short column, so that column drops its earlier selection
  // of 3 instead of keeping a row that no longer matches.
  EXPECT_EQ(m_pWindow->m_apColumns[1]->GetSelected(), -1) << "a column without the row selects none";
  // The two entries are "changed 0 3" and "changed 3 8". This third Update finds row 8 again and
  // adds none.
  m_pWindow->Update(0.0);
  EXPECT_EQ(m_pWindow->m_Calls.size(), 2u) << "an unchanged selection is told once";

  m_pWindow->m_pList->SetScrollFraction(1.0f);
  m_pWindow->Update(0.0);
  EXPECT_FLOAT_EQ(m_pWindow->m_apColumns[0]->GetScrollFraction(), m_pWindow->m_pList->GetScrollFraction());
  // Guards the comparison above: equal fractions would also be found if neither had moved from the
  // top.
  EXPECT_GT(m_pWindow->m_apColumns[0]->GetFirstVisible(), 0);

  // A column without any row, shown with the list: none selected from the start.
  m_pWindow->m_iShortColumn = 0;
  // Shows the window again without hiding it first. The refill leaves the second column empty
  // while the list selects row 0.
  Open();
  EXPECT_EQ(m_pWindow->m_apColumns[1]->GetSelected(), -1);
}

// The second argument of OnKey is true for a press and false for a release. Key 209 pages down and
// 201 pages up, and one page each way ends at the first row again.
TEST_F(UIBaseListTest, PageKeysScrollTheListAPage) {
  Open();
  ASSERT_EQ(m_pWindow->m_pList->GetFirstVisible(), 0);
  m_pWindow->OnKey(209, true, 0);
  const int paged = m_pWindow->m_pList->GetFirstVisible();
  EXPECT_GT(paged, 0) << "Page Down";
  m_pWindow->OnKey(209, false, 0);
  EXPECT_EQ(m_pWindow->m_pList->GetFirstVisible(), paged) << "a release does nothing";
  m_pWindow->OnKey(201, true, 0);
  EXPECT_EQ(m_pWindow->m_pList->GetFirstVisible(), 0) << "Page Up";
}

// Row 0 holds 400 characters and is selected by Open, so btn_select hands its text to
// ConfirmSelect, which must receive the first 255. Close refuses here, but the text has been
// confirmed by then.
TEST_F(UIBaseListTest, TheConfirmedTextIsCutAt255Characters) {
  m_pWindow->m_sFirstRow = std::string(400, 'n');
  Open();
  m_pWindow->m_bClose = false;
  m_pWindow->OnCommand("btn_select");
  EXPECT_EQ(m_pWindow->m_sConfirmed, std::string(255, 'n'));
}

}  // namespace
