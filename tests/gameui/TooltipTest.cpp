// TooltipTest.cpp -- the tooltip laid out around its text, its placement by style on each
// quadrant of the screen, the setting that keeps tooltips hidden, and the item tooltip's held item
// and refresh.
#include <gtest/gtest.h>

#include <string>

#include "core/ConsoleCoreCommands.h"
#include "core/ModuleQrnConfig.h"
#include "gameui/Tooltip.h"
#include "input/ModuleInput.h"
#include "objects/hxItem.h"
#include "rpg/rpgItemTable.h"
#include "scene/SceneObjectClass.h"
#include "tests/HXRender/RenderTestSupport.h"
#include "tests/TestSupport.h"
#include "tests/gameui/KeyTextsSupport.h"
#include "tests/ui/FrameTestSupport.h"
#include "ui/FrameDescription.h"
#include "ui/FrameEngine.h"
#include "ui/FramePictures.h"
#include "ui/FrameTextWidgets.h"

namespace {

// Writes one object block with neither font, picture nor colour, since these tests look at
// positions and flags and not at pixels.
std::string Piece(const char* kind, const char* name, float x0, float y0, float x1, float y1) {
  char text[256];
  std::snprintf(text, sizeof(text),
                "frame_object_begin %s\nframe_object_name %s\nframe_object_position %g %g %g %g\nframe_object_end\n",
                kind, name, x0, y0, x1, y1);
  return text;
}

// Edges 0.01 wide and 0.02 high on the outer lines x 0 .. 0.3, y 0 .. 0.2; the corners as large
// and flush with them; a title 0.1 x 0.03.
std::string Layout(bool title) {
  std::string layout = "frame_begin\n" + Piece("simple_text", "text", 0.01f, 0.02f, 0.29f, 0.18f);
  layout += Piece("picture", "pic_top_left", 0, 0, 0.01f, 0.02f);
  layout += Piece("picture", "pic_top_right", 0.29f, 0, 0.3f, 0.02f);
  layout += Piece("picture", "pic_bottom_left", 0, 0.18f, 0.01f, 0.2f);
  layout += Piece("picture", "pic_bottom_right", 0.29f, 0.18f, 0.3f, 0.2f);
  layout += Piece("tiled_picture", "pic_left", 0, 0.02f, 0.01f, 0.18f);
  layout += Piece("tiled_picture", "pic_right", 0.29f, 0.02f, 0.3f, 0.18f);
  layout += Piece("tiled_picture", "pic_top", 0.01f, 0, 0.29f, 0.02f);
  layout += Piece("tiled_picture", "pic_bottom", 0.01f, 0.18f, 0.29f, 0.2f);
  for (const char* shadow : {"pic_left_shadow", "pic_right_shadow", "pic_top_shadow", "pic_bottom_shadow"})
    layout += Piece("tiled_picture", shadow, 0, 0, 0.005f, 0.005f);
  layout += Piece("tiled_picture", "pic_back", 0, 0, 0.3f, 0.2f);
  // The two title objects are optional. Without them a tooltip has null title pointers, which the
  // plain layout is there to cover.
  if (title) {
    layout += Piece("picture", "title_back", 0, 0, 0.1f, 0.03f);
    layout += Piece("simple_text", "title_text", 0, 0, 0.1f, 0.03f);
  }
  return layout + "frame_end\n";
}

// Without a font the text measures nothing: the bounds give it 0.2 x 0.1.
class SizedToolTip_c : public UICommonToolTip_c {
 public:
  using UICommonToolTip_c::UICommonToolTip_c;
  // With the text measuring nothing, these minimums decide the size. The expected numbers in the
  // tests can therefore be worked out by hand from the layout.
  float GetMinWidth() const override { return 0.2f; }
  float GetMinHeight() const override { return 0.1f; }
};

class TooltipTest : public test::RenderMediaTest {
 protected:
  TooltipTest() : RenderMediaTest("tooltip", false) {}
  void FillMedia() override {
    // The first two files are named by the tests that build a tooltip directly. The third is the
    // one read by the tooltips that TooltipsCreate makes.
    ASSERT_TRUE(test::WriteFile(m_sMedia + "/tip_titled.ui", Layout(true)));
    ASSERT_TRUE(test::WriteFile(m_sMedia + "/tip_plain.ui", Layout(false)));
    ASSERT_TRUE(test::WriteFile(m_sMedia + "/mqtooltip.ui", Layout(true)));
  }
  void SetUp() override {
    RenderMediaTest::SetUp();
    ConsoleRegisterCoreCommands();
    FrameDescriptionRegister();
    // A thousand pixels each way makes pointer positions easy to convert: pixel 100 is 0.1 of the
    // screen.
    FramesSetScreenSize(1000, 1000);
    g_pMouse = &m_Mouse;
    g_EngineSettings.m_bClUiTooltips = 1;
  }
  void TearDown() override {
    // Some tests end with the setting at 0, so it is put back on for whatever runs next.
    g_EngineSettings.m_bClUiTooltips = 1;
    g_pMouse = nullptr;
    FrameDescriptionReset();
    while (FrameListNode_t* head = FramesGetListHead()) delete head->m_pFrame;
    RenderMediaTest::TearDown();
  }
  // Compares the top left corner of an object. The tolerance of 0.00001 is a hundredth of a pixel
  // on this screen and absorbs float rounding.
  static void ExpectAt(const FrameObject_c* o, float x, float y, const char* what) {
    EXPECT_NEAR(o->m_fX0, x, 1e-5f) << what;
    EXPECT_NEAR(o->m_fY0, y, 1e-5f) << what;
  }
  static void ExpectSize(const FrameObject_c* o, float w, float h, const char* what) {
    EXPECT_NEAR(o->m_fW, w, 1e-5f) << what;
    EXPECT_NEAR(o->m_fH, h, 1e-5f) << what;
  }

  test::FrameTestMouse m_Mouse;
};

TEST_F(TooltipTest, TheBorderIsLaidOutAroundTheText) {
  SizedToolTip_c tip("tip_titled.ui");
  tip.m_iStyle = 2;
  tip.SetText("x");
  tip.ShowAt(false, 0.3f, 0.2f);
  // Inner size: 0.01 + 0.2 + 0.015 + 0.01 by 0.02 + 0.1 + 0.005 + 0.02; style 2 in the upper half
  // opens right and below: the point stays.
  EXPECT_NEAR(tip.m_fInnerWidth, 0.235f, 1e-5f);
  EXPECT_NEAR(tip.m_fInnerHeight, 0.145f, 1e-5f);
  EXPECT_STREQ(tip.m_pText->GetText(), "x");
  ExpectAt(tip.m_pText, 0.31f, 0.22f, "text");
  // The text box is the minimum size plus the shadow allowance, 0.2 + 0.015 by 0.1 + 0.005. It
  // starts one edge in from the point, at 0.3 + 0.01 and 0.2 + 0.02.
  ExpectSize(tip.m_pText, 0.215f, 0.105f, "text");
  ExpectAt(tip.m_apCorners[0], 0.3f, 0.2f, "top left");
  // The right corners end flush with the inner size: 0.3 + 0.235 - 0.01 = 0.525. The bottom ones
  // follow in the same way: 0.2 + 0.145 - 0.02 = 0.325.
  ExpectAt(tip.m_apCorners[1], 0.525f, 0.2f, "top right");
  ExpectAt(tip.m_apCorners[2], 0.3f, 0.325f, "bottom left");
  ExpectAt(tip.m_apCorners[3], 0.525f, 0.325f, "bottom right");
  ExpectAt(tip.m_apEdges[0], 0.3f, 0.22f, "left");
  ExpectSize(tip.m_apEdges[0], 0.01f, 0.105f, "left");
  ExpectAt(tip.m_apEdges[1], 0.525f, 0.22f, "right");
  ExpectAt(tip.m_apEdges[2], 0.31f, 0.2f, "top");
  ExpectSize(tip.m_apEdges[2], 0.215f, 0.02f, "top");
  ExpectAt(tip.m_apEdges[3], 0.31f, 0.325f, "bottom");
  // The side shadows lie just inside their edges and run the full height of 0.145. The right one
  // starts its own width before the right edge: 0.525 - 0.005 = 0.52.
  ExpectAt(tip.m_apShadows[0], 0.31f, 0.2f, "left shadow");
  ExpectSize(tip.m_apShadows[0], 0.005f, 0.145f, "left shadow");
  ExpectAt(tip.m_apShadows[1], 0.52f, 0.2f, "right shadow");
  ExpectSize(tip.m_apShadows[2], 0.235f, 0.005f, "top shadow spans the corners");
  ExpectAt(tip.m_apShadows[2], 0.3f, 0.22f, "top shadow");
  ExpectSize(tip.m_apShadows[3], 0.215f, 0.005f, "bottom shadow spans the gap only");
  // The bottom shadow sits directly above the bottom edge: 0.325 - 0.005 = 0.32.
  ExpectAt(tip.m_apShadows[3], 0.31f, 0.32f, "bottom shadow");
  // The background is drawn in by 0.002 on each side, so it starts at 0.302 and measures 0.235 -
  // 0.004 by 0.145 - 0.004.
  ExpectAt(tip.m_pBack, 0.302f, 0.202f, "back");
  ExpectSize(tip.m_pBack, 0.231f, 0.141f, "back");
  // Centred means 0.3 + (0.235 - 0.1) / 2 = 0.3675. The title stands on the edge with its whole
  // height above it: 0.2 - 0.03 = 0.17.
  ExpectAt(tip.m_pTitleBack, 0.3675f, 0.17f, "title centred on the top edge");

  tip.SetTitle("equipped");
  EXPECT_STREQ(tip.m_pTitleText->GetText(), "equipped");
  EXPECT_FALSE(tip.m_pTitleBack->HasFlag(FRAME_HIDDEN));
  // A null title hides both the text and its back, and a later title has to show them again.
  tip.SetTitle(nullptr);
  EXPECT_TRUE(tip.m_pTitleBack->HasFlag(FRAME_HIDDEN) && tip.m_pTitleText->HasFlag(FRAME_HIDDEN));
  SizedToolTip_c plain("tip_plain.ui");
  plain.SetTitle("none");  // no title objects: nothing
  EXPECT_EQ(plain.m_pTitleBack, nullptr);
}

TEST_F(TooltipTest, EachStyleOpensToItsSideAndStaysOnTheScreen) {
  SizedToolTip_c tip("tip_plain.ui");
  tip.ShowAt(false, 0.0f, 0.0f);  // the inner size: 0.235 x 0.145
  // The expected point is the top left corner after placing. At 0.9, 0.9 style 3 subtracts the
  // whole size: 0.9 - 0.235 = 0.665 and 0.9 - 0.145 = 0.755. Style 1 at x 0.1 would reach -0.135
  // and is held at 0. Style 2 at x 0.9 would end at 1.135 and is pulled back to 1 - 0.235 = 0.765.
  const struct {
    int32_t style;
    float x, y, placedX, placedY;
  } cases[] = {
      {3, 0.9f, 0.9f, 0.665f, 0.755f},  // lower right: left and above, the pointer at its corner
      {3, 0.1f, 0.1f, 0.1f, 0.1f},      // upper left: right and below
      {3, 0.9f, 0.1f, 0.665f, 0.1f},    // upper right: left and below
      {3, 0.1f, 0.9f, 0.1f, 0.755f},    // lower left: right and above
      {1, 0.1f, 0.1f, 0.0f, 0.1f},      // left of the pointer, held at the left edge
      {1, 0.5f, 0.95f, 0.265f, 0.805f},
      {2, 0.9f, 0.9f, 0.765f, 0.755f},  // right of the pointer, held at the right edge
      {2, 0.2f, 0.95f, 0.2f, 0.805f},
      {0, 0.9f, 0.2f, 0.765f, 0.2f},    // at the point, pulled back from the right edge
      {0, 0.1f, 0.95f, 0.1f, 0.855f},
  };
  // One tooltip serves all the cases without being hidden in between, so a placement must not
  // depend on the one before it.
  for (const auto& c : cases) {
    tip.m_iStyle = c.style;
    tip.ShowAt(false, c.x, c.y);
    EXPECT_NEAR(tip.m_apCorners[0]->m_fX0, c.placedX, 1e-5f) << c.style << " at " << c.x << ", " << c.y;
    EXPECT_NEAR(tip.m_apCorners[0]->m_fY0, c.placedY, 1e-5f) << c.style << " at " << c.x << ", " << c.y;
  }
}

TEST_F(TooltipTest, ATooltipLargerThanTheScreenKeepsItsTopLeftOnIt) {
  // The corners are offsets from the tooltip's top left, so no tooltip object is needed to test
  // the placing.
  UITooltipCorners_t huge;
  huge.m_TopRight = {1.5f, 0.0f};
  huge.m_BottomLeft = {0.0f, 1.2f};
  huge.m_BottomRight = {1.5f, 1.2f};
  // In the lower right quarter style 3 opens left and above, giving 0.7 - 1.5 = -0.8 and 0.7 - 1.2
  // = -0.5. Both are then raised to 0.
  const UITooltipPoint_t p = TooltipPlacePoint(3, {0.7f, 0.7f}, huge);
  EXPECT_EQ(p.x, 0.0f) << "the left and top checks come last";
  EXPECT_EQ(p.y, 0.0f);
  PerksToolTip_c perks("tip_plain.ui");
  perks.ShowAt(false, 0, 0);
  UITooltipPoint_t at{0.98f, 0.5f};
  // Moves the given point in place. 0.98 + 0.035 passes the right edge, so x is pulled back to
  // 0.965, while y already fits and stays.
  perks.FitOnScreen(&at);
  EXPECT_NEAR(at.x, 1.0f - 0.035f, 1e-5f) << "the text-less border: 0.01 + 0.015 + 0.01 wide";
  EXPECT_NEAR(at.y, 0.5f, 1e-5f);
}

// The valid styles are 0 to 3, and the test tries the nearest value on either side. EXPECT_DEATH
// runs the call in a child process and matches the message on its error output, so the test
// program itself goes on.
TEST(TooltipDeathTest, AStyleOutsideTheFourIsFatal) {
  const UITooltipCorners_t corners;
  EXPECT_DEATH(TooltipPlacePoint(4, {0.5f, 0.5f}, corners), "Unknown tooltip style");
  EXPECT_DEATH(TooltipPlacePoint(-1, {0.5f, 0.5f}, corners), "Unknown tooltip style");
}

TEST_F(TooltipTest, WithTooltipsSwitchedOffATooltipHidesAsItShows) {
  UICommonToolTip_c tip("tip_plain.ui");
  tip.Show(true, true);
  EXPECT_TRUE(tip.IsVisible());
  // The tooltip is hidden before the setting changes, so the last check covers a fresh attempt to
  // show it and not a leftover state.
  tip.Show(false, false);
  g_EngineSettings.m_bClUiTooltips = 0;
  tip.Show(true, true);
  EXPECT_FALSE(tip.IsVisible());
}

TEST_F(TooltipTest, TheItemTooltipHoldsItsItemAndRefreshesAtThePointer) {
  // In the expected strings below each key reads as itself, so they do not depend on any
  // language's texts.
  test::KeyTexts_c texts({"item_weight", "trade_tooltip_equiped"});
  ASSERT_TRUE(texts.Loaded());
  // The items' class, as the game's start registers it.
  if (!g_SceneObjectClasses.FindClass("hx_item")) new SceneSpotlitClass_c("hx_item", 17, &g_SceneObjectClasses);
  TooltipsCreate();
  UIItemInfo_c* info = GetItemToolTip();
  ASSERT_NE(info, nullptr);
  ASSERT_NE(GetItemCompareToolTip(), nullptr);
  EXPECT_FALSE(GetItemCompareToolTip()->m_pTitleBack->HasFlag(FRAME_HIDDEN)) << "the comparison is titled";
  // The colour is left at its default, which appears as 000000 in the expected name line.
  rpgItemClass_t record;
  record.m_szDisplayName = "dagger";
  record.m_fWeight = 1.0f;
  auto* dagger = new hxItem_c(nullptr);
  dagger->m_pClass = &record;
  m_Mouse.At(500, 250);
  info->ShowItem(dagger, nullptr);
  EXPECT_TRUE(info->IsVisible());
  // One reference is the test's own from creating the item, the other is the tooltip's.
  EXPECT_EQ(dagger->GetRefCount(), 2u);
  EXPECT_EQ(std::string(info->GetText()), "^#000000ffdagger\n^000item_weight: 1.0");
  EXPECT_NEAR(info->m_apCorners[0]->m_fX0, 0.5f, 1e-5f) << "style 3 at the middle opens right";

  // The record is changed behind the tooltip's back. The text and the place are brought up to date
  // only at the next refresh, which is due somewhere between 0.2 and 0.4 seconds.
  record.m_fWeight = 2.0f;
  m_Mouse.At(100, 100);
  info->Update(0.2);
  EXPECT_EQ(std::string(info->GetText()), "^#000000ffdagger\n^000item_weight: 1.0") << "not yet";
  info->Update(0.2);
  EXPECT_EQ(std::string(info->GetText()), "^#000000ffdagger\n^000item_weight: 2.0");
  EXPECT_NEAR(info->m_apCorners[0]->m_fX0, 0.1f, 1e-5f) << "it follows the pointer";
  // A remembered point takes the place of the pointer at the next refresh: the tooltip goes to 0.2
  // although the mouse is still at 0.1. The single step of 0.31 seconds is long enough to bring
  // that refresh about.
  info->m_Remembered = {0.2f, 0.3f};
  info->Update(0.31);
  EXPECT_NEAR(info->m_apCorners[0]->m_fX0, 0.2f, 1e-5f);

  info->ShowItem(dagger, nullptr);
  EXPECT_EQ(dagger->GetRefCount(), 2u) << "the same item is held once";
  // Hiding also clears the item pointer and gives back its reference, so a hidden tooltip does not
  // keep an item alive.
  HideItemToolTips();
  EXPECT_FALSE(info->IsVisible());
  EXPECT_EQ(info->m_pItem, nullptr);
  EXPECT_EQ(dagger->GetRefCount(), 1u);
  info->ShowItem(dagger, nullptr);
  // Deleted while it still holds the item, to show that the destructor releases it. The global
  // getter must then give null, not a dangling pointer.
  delete info;
  EXPECT_EQ(GetItemToolTip(), nullptr);
  EXPECT_EQ(dagger->GetRefCount(), 1u) << "a deleted tooltip lets its item go";
  dagger->Release();
}

// A frame that answers the engine's tooltip query with one record while asked to.
class RecordFrame_c : public test::RecordingFrame {
 public:
  // Returning false leaves the query unanswered, and the description of the hovered object is used
  // instead. The delay of 0.1 seconds set here applies to this record only.
  bool GetTooltip(FrameTooltip_t* record) override {
    if (!m_bAnswer) return false;
    record->m_iOwner = 2;
    std::snprintf(record->m_szText, sizeof(record->m_szText), "%s", "Hello");
    record->m_fX = 0.3f;
    record->m_fY = 0.2f;
    record->m_iStyle = 2;
    record->m_dTime = 0.1;
    return true;
  }
  bool m_bAnswer = true;
};

TEST_F(TooltipTest, TheCommonTooltipShowsTheFrameRecordOrTheHoveredObjectsDescription) {
  TooltipsCreate();
  UICommonToolTip_c* common = GetCommonToolTip();
  ASSERT_NE(common, nullptr);
  auto* frame = new RecordFrame_c();
  // Both are static because the button keeps a pointer to them and lives on until TearDown deletes
  // its frame, after this function has returned.
  static char s_szDescription[] = "Opens the map";
  static FrameObjectTooltip_t s_Description = {"btn", s_szDescription, 0.5};
  auto* button = new FrameObject_c();
  button->SetName("btn");
  button->SetPositionDirect(0.0f, 0.0f);
  // The button covers the upper left quarter of the screen, so the pointer at 0.1, 0.1 is over it
  // in every step.
  button->SetSize(0.5f, 0.5f);
  button->m_pTooltip = &s_Description;
  frame->AddObject(button, false);
  frame->Show(true, true);
  m_Mouse.At(100, 100);
  FramesUpdate(0.0);  // a frame just shown takes input from its next pass
  // The steps build on each other, because the hover time adds up across them. The first five sum
  // to 0.19 seconds and the sixth brings 0.39, still under the object's 0.5. The seventh reaches
  // 0.59 and the description appears.
  struct Step_t {
    double dt;
    bool answer, itemInfo, itemTooltips, uiTooltips;
    const char* shown;  // null: hidden
    // The expected corner lies 0.015 right of the point and 0.02 below it: 0.3, 0.2 gives 0.315,
    // 0.22, and the pointer at 0.1, 0.1 gives 0.115, 0.12.
    float x, y;         // the tooltip's top left corner
  } const kSteps[] = {
      {0.05, true, false, true, true, nullptr, 0, 0},  // the record's own delay of 0.1 s runs
      {0.11, true, false, true, true, "Hello", 0.315f, 0.22f},  // at its point, style 2: right, below
      {0.01, true, true, true, true, nullptr, 0, 0},          // the main item tooltip shows
      {0.01, true, false, false, true, nullptr, 0, 0},        // the item tooltips are off
      {0.01, true, false, true, true, "Hello", 0.315f, 0.22f},
      {0.2, false, false, true, true, nullptr, 0, 0},  // the object's delay of 0.5 s runs
      {0.2, false, false, true, true, "Opens the map", 0.115f, 0.12f},  // at the pointer
      {0.01, false, false, true, false, nullptr, 0, 0},       // "cl_ui_tooltips" off
  };
  int step = 0;
  for (const Step_t& s : kSteps) {
    frame->m_bAnswer = s.answer;
    g_EngineSettings.m_bClUiTooltips = s.uiTooltips;
    UISetItemTooltips(s.itemTooltips);
    UIItemInfo_c* info = GetItemToolTip();
    // Sets or clears the visible flag directly, so the item tooltip counts as shown without
    // needing an item.
    info->m_uFlags = s.itemInfo ? info->m_uFlags | FRAME_VISIBLE : info->m_uFlags & ~FRAME_VISIBLE;
    // The pass carries the time step. CommonToolTipUpdate takes no time of its own, so it has to
    // follow the pass to see the new state.
    FramesUpdate(s.dt);
    CommonToolTipUpdate();
    EXPECT_EQ(common->IsVisible(), s.shown != nullptr) << step;
    // The text and the place are compared only if the tooltip is visible as expected. Otherwise
    // one wrong step would be reported several times.
    if (s.shown && common->IsVisible()) {
      EXPECT_STREQ(common->GetText(), s.shown) << step;
      if (s.answer) {
        EXPECT_EQ(common->m_iStyle, 2) << step;
      }
      EXPECT_NEAR(common->m_apCorners[0]->m_fX0, s.x, 1e-5f) << step;
      EXPECT_NEAR(common->m_apCorners[0]->m_fY0, s.y, 1e-5f) << step;
    }
    ++step;
  }
  // The item tooltip switch is not part of the fixture, so it is left on here for the tests that
  // follow.
  UISetItemTooltips(true);
}

}  // namespace
