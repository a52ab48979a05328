// UIBaseListGLTest.cpp -- a list window with two columns on the OpenGL device (Mesa, off-screen):
// after a scroll of the list the columns stand at the same rows and the list's selected row is
// selected in both, compared with a small reference.
#include <gtest/gtest.h>

#include <string>

#include "HXRender/rdraw.h"
#include "HXRender/rmode_states.h"
#include "HXRender/rmode_textures.h"
#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "gameui/UIBaseList.h"
#include "tests/gameui/WindowGLSupport.h"
#include "tests/TestSupport.h"
#include "ui/FrameDescription.h"
#include "ui/FrameEngine.h"

namespace {
constexpr int kEdge = 128;
// Pixel-aligned quads and point-sampled glyphs: only the rounding of blends may differ.
constexpr int kTolerance = 2;

// A text list of the block font with its colours.
std::string List(const char* name, const char* box) {
  return std::string("frame_object_begin list_text\nframe_object_name ") + name + "\nframe_object_position " + box +
         "\nframe_object_font block 0 0 0 0\nframe_object_menutext_font block 0 0 200 200 200 255\n"
         "frame_object_textlist_visible 4\n"
         "frame_object_textlist_selectedcolor 255 255 100 255\nframe_object_color 200 200 200 255\n"
         "frame_object_end\n";
}

std::string Layout() {
  return "frame_begin\n"
         "frame_object_begin simple_text\nframe_object_name header_hl\nframe_object_position 0.1 0.05 0.9 0.12\n"
         "frame_object_font block 0 0 0 0\nframe_object_color 255 220 120 255\nframe_object_end\n"
         "frame_object_begin simple_text\nframe_object_name header\nframe_object_position 0.1 0.05 0.9 0.12\n"
         "frame_object_font block 0 0 0 0\nframe_object_color 255 220 120 255\nframe_object_end\n" +
         List("list", "0.1 0.2 0.5 0.6") + List("column_a", "0.5 0.2 0.7 0.6") + List("column_b", "0.7 0.2 0.85 0.6") +
         "frame_object_begin slider\nframe_object_name slider\nframe_object_position 0.86 0.2 0.9 0.6\n"
         "frame_object_picture white.tga\nframe_object_slider_limits 0 1 1 0.1\nframe_object_end\n"
         "frame_object_begin simple_text\nframe_object_name btn_scroll_up\nframe_object_position 0.86 0.15 0.9 0.2\n"
         "frame_object_end\n"
         "frame_object_begin simple_text\nframe_object_name btn_scroll_down\n"
         "frame_object_position 0.86 0.6 0.9 0.65\nframe_object_end\n"
         "frame_object_begin filled_rect\nframe_object_name panel\nframe_object_position 0.05 0.02 0.95 0.7\n"
         "frame_object_color 20 28 56 255\nframe_object_end\n"
         "frame_end\n";
}

// Ten rows of names with their two columns.
class ColumnsList_c : public mq::UIBaseList_c {
 public:
  ColumnsList_c() : UIBaseList_c("columns_list.ui") {
    m_apColumns[0] = FindWidget<FrameTextList_c>("column_a");
    m_apColumns[1] = FindWidget<FrameTextList_c>("column_b");
  }
  void Fill() override {
    for (int i = 0; i < 10; ++i) {
      m_pList->AddLine(std::string(static_cast<size_t>(2 + i % 5), 'N').c_str(), i, 0);
      m_apColumns[0]->AddLine(std::string(static_cast<size_t>(1 + i % 3), 'A').c_str(), i, 0);
      m_apColumns[1]->AddLine(std::string(static_cast<size_t>(1 + i % 2), 'B').c_str(), i, 0);
    }
  }
  bool Close(int32_t) override { return true; }
};

class UIBaseListGL : public test::WindowGLTest {
 protected:
  UIBaseListGL() : test::WindowGLTest(kEdge) {}
  void SetUp() override {
    test::WindowGLTest::SetUp();
    SetUpWindowMedia("baselistgl", {{"columns_list.ui", Layout()}});
  }
  void TearDown() override {
    TearDownWindows();
    test::WindowGLTest::TearDown();
  }
};

TEST_F(UIBaseListGL, TheColumnsFollowTheListsScrollAndSelection) {
  auto* window = new ColumnsList_c;
  window->Show(true, true);
  window->m_pList->SetScrollFraction(0.5f);
  window->m_pList->SetSelected(5, true);
  ExpectPicture("gameui/reference/list_columns.ppm", kTolerance);
  EXPECT_EQ(window->m_apColumns[0]->GetSelected(), 5);
  EXPECT_EQ(window->m_apColumns[1]->GetSelected(), 5);
}
}  // namespace
