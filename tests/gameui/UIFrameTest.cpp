// UIFrameTest.cpp -- the frames table: frame types by their names in any letter case (another word
// is fatal), the first row of a name kept, a name without a row typed as none; and the windows'
// base, whose economical kind holds its resources only while it is shown.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "gameui/UIFrame.h"
#include "tests/TestSupport.h"
#include "ui/FrameEngine.h"

namespace {
// A window that counts its resource loads and releases.
class CountingWindow_c : public UIFrame_i {
 public:
  explicit CountingWindow_c(const char* layout) : UIFrame_i(UIFrameEmpty_t{}, layout) {}
  void LoadResources() override { ++m_iLoads; }
  void ReleaseResources() override { ++m_iReleases; }
  int m_iLoads = 0, m_iReleases = 0;
};

void Load(const std::string& table) {
  ASSERT_TRUE(FramesTableLoadMemory(table.data(), static_cast<uint32_t>(table.size())));
}
}  // namespace

TEST(UIFrameTest, TypesAreReadInAnyCaseAndAnUnknownOneStopsTheProgram) {
  struct Case {
    const char* text;
    int32_t type;
  } cases[] = {{"COMMON", UI_FRAME_COMMON},
               {"game", UI_FRAME_GAME},
               {"Menu", UI_FRAME_MENU},
               {"econom", UI_FRAME_ECONOM}};
  for (const Case& c : cases) EXPECT_EQ(StrToFrameType(c.text), c.type) << c.text;
  EXPECT_DEATH(StrToFrameType("ECON"), "StrToFrameType : Unknown frame type");
  EXPECT_DEATH(StrToFrameType(""), "StrToFrameType : Unknown frame type");
}

TEST(UIFrameTest, TheFirstRowOfANameWinsAndTheResourcePassesTakeTheirTypeOnly) {
  Load("@head,type\nmq_loading,ECONOM\nmq_loading,GAME\nmqmenu_main,menu\nmqingame,game\n");
  EXPECT_EQ(FramesTableFind("mq_loading"), UI_FRAME_ECONOM);
  EXPECT_EQ(FramesTableFind("mqmenu_main"), UI_FRAME_MENU);
  EXPECT_EQ(FramesTableFind("nowhere"), UI_FRAME_NONE);
  EXPECT_EQ(FramesTableFind(nullptr), UI_FRAME_NONE);

  auto* loading = new CountingWindow_c("ui/mq_loading.ui");
  auto* menu = new CountingWindow_c("mqmenu_main.ui");
  auto* game = new CountingWindow_c("mqingame.ui");
  auto* plain = new CountingWindow_c("other.ui");
  EXPECT_STREQ(loading->GetName(), "mq_loading");
  EXPECT_TRUE(loading->m_bEconom);
  EXPECT_FALSE(menu->m_bEconom);
  EXPECT_FALSE(plain->m_bEconom);
  // Entering the menus: the game's frames release, the menus' load; frames without a row stay.
  UIFramesReleaseResources(UI_FRAME_GAME);
  UIFramesLoadResources(UI_FRAME_MENU);
  EXPECT_EQ(game->m_iReleases, 1);
  EXPECT_EQ(menu->m_iLoads, 1);
  EXPECT_EQ(menu->m_iReleases + game->m_iLoads + plain->m_iLoads + plain->m_iReleases, 0);
  // Shown and hidden, the economical window loads and releases; the others keep theirs.
  for (CountingWindow_c* window : {loading, plain}) {
    window->Show(true, true);
    window->Show(false, false);
  }
  EXPECT_EQ(loading->m_iLoads, 1);
  EXPECT_EQ(loading->m_iReleases, 1);
  EXPECT_EQ(plain->m_iLoads + plain->m_iReleases, 0);
  for (Frame_c* frame : {static_cast<Frame_c*>(loading), static_cast<Frame_c*>(menu),
                         static_cast<Frame_c*>(game), static_cast<Frame_c*>(plain)})
    delete frame;
  FramesTableClear();
  EXPECT_EQ(FramesTableFind("mq_loading"), UI_FRAME_NONE);
}
