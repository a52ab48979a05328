// TooltipGLTest.cpp -- the item tooltip beside its comparison on the OpenGL device (Mesa,
// off-screen), compared with a small reference image: the main tooltip opens right of the
// pointer and the comparison to its left, each titled on its top edge, in its border and shadows
// around its coloured name and its weight.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HXRender/rdraw.h"
#include "HXRender/rmode_states.h"
#include "HXRender/rmode_textures.h"
#include "core/ConsoleCoreCommands.h"
#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "core/ModuleQrnConfig.h"
#include "gameui/Tooltip.h"
#include "gameui/UITables.h"
#include "input/ModuleInput.h"
#include "objects/hxItem.h"
#include "rpg/rpgItemTable.h"
#include "scene/SceneObjectClass.h"
#include "tests/HXRender/RenderTestSupport.h"
#include "tests/TestSupport.h"
#include "tests/ui/FrameTestSupport.h"
#include "tools/FontMedia.h"
#include "ui/FrameDescription.h"
#include "ui/FrameEngine.h"
#include "ui/FrameTextWidgets.h"
#include "ui/ModuleFont.h"

namespace {
// The device, the font, the frame engine's screen and the reference image all use this one size.
// The layout divides by it, so whole pixel numbers become the 0 to 1 coordinates of the .ui text.
constexpr int kEdge = 128;
// Pixel-aligned quads and point-sampled glyphs: only the rounding of blends may differ.
constexpr int kTolerance = 2;

// Writes one object block of a .ui description. The four numbers are the left, top, right and
// bottom of the object, not a position and a size. With text set the block names a font, otherwise
// the white picture, which the colour then tints. Output beyond 511 characters would be cut,
// losing the closing line.
std::string Piece(const char* kind, const char* name, float x0, float y0, float x1, float y1, const char* colour,
                  bool text) {
  char buffer[512];
  std::snprintf(buffer, sizeof(buffer),
                "frame_object_begin %s\nframe_object_name %s\nframe_object_position %g %g %g %g\n%s"
                "frame_object_color %s\nframe_object_end\n",
                kind, name, x0, y0, x1, y1,
                text ? "frame_object_font block 0 0 0 0\n" : "frame_object_picture white.tga\n", colour);
  return buffer;
}

// Corners 2 pixels, edges 1 pixel, shadows 1 pixel of a 128-pixel screen; the text first (drawn
// last), the background last (drawn first).
std::string Layout() {
  // One pixel in screen units. %g keeps six significant digits, so 39 pixels, 0.3046875, are
  // written as 0.304688, which is far less than a thousandth of a pixel off.
  const float p = 1.0f / kEdge;
  std::string layout = "frame_begin\n";
  layout += Piece("simple_text", "text", 3 * p, 3 * p, 40 * p, 20 * p, "255 255 255 255", true);
  layout += Piece("simple_text", "title_text", 0, 0, 30 * p, 8 * p, "255 230 120 255", true);
  layout += Piece("picture", "title_back", 0, 0, 30 * p, 8 * p, "90 40 20 255", false);
  const char* corner = "230 190 90 255";
  layout += Piece("picture", "pic_top_left", 0, 0, 2 * p, 2 * p, corner, false);
  layout += Piece("picture", "pic_top_right", 38 * p, 0, 40 * p, 2 * p, corner, false);
  layout += Piece("picture", "pic_bottom_left", 0, 18 * p, 2 * p, 20 * p, corner, false);
  layout += Piece("picture", "pic_bottom_right", 38 * p, 18 * p, 40 * p, 20 * p, corner, false);
  const char* edge = "160 120 60 255";
  layout += Piece("tiled_picture", "pic_left", 0, 2 * p, p, 18 * p, edge, false);
  layout += Piece("tiled_picture", "pic_right", 39 * p, 2 * p, 40 * p, 18 * p, edge, false);
  layout += Piece("tiled_picture", "pic_top", 2 * p, 0, 38 * p, p, edge, false);
  layout += Piece("tiled_picture", "pic_bottom", 2 * p, 19 * p, 38 * p, 20 * p, edge, false);
  // The shadows are given only their thickness of one pixel here. Their place and length come from
  // the tooltip when it lays itself out around the text.
  for (const char* shadow : {"pic_left_shadow", "pic_right_shadow", "pic_top_shadow", "pic_bottom_shadow"})
    layout += Piece("tiled_picture", shadow, 0, 0, p, p, "0 0 0 255", false);
  layout += Piece("tiled_picture", "pic_back", 0, 0, 40 * p, 20 * p, "200 190 160 255", false);
  return layout + "frame_end\n";
}

class TooltipGL : public test::RenderGLDrawTest {
 protected:
  TooltipGL() : test::RenderGLDrawTest(kEdge) {}
  void SetUp() override {
    test::RenderGLDrawTest::SetUp();
    const std::string media = test::ScratchDir() + "/tooltipgl";
    ASSERT_TRUE(test::WriteFile(media + "/mqtooltip.ui", Layout()));
    test::WritePicture(media + "/white.tga", TEXPATTERN_SOLID, 0xFFFFFFFFu, 0xFFFFFFFFu);
    ASSERT_TRUE(FontMediaWrite(FontMediaBlockSpec(kEdge), media));
    FileSystemClear();
    ASSERT_TRUE(FileAddSearchPath(media.c_str(), true, false));
    ASSERT_TRUE(GetModuleFont()->Init());
    ConsoleRegisterCoreCommands();
    FrameDescriptionRegister();
    FramesSetScreenSize(kEdge, kEdge);
    FramesInitProjection();
    g_pMouse = &m_Mouse;
    // The setting is global to the test program, so its value is kept for TearDown. It must be on
    // here, because a tooltip shown while it is off stays hidden.
    m_uSavedTooltips = g_EngineSettings.m_bClUiTooltips;
    g_EngineSettings.m_bClUiTooltips = 1;
    // The class table outlives the fixture, so the class is added only if another test has not
    // registered it already.
    if (!g_SceneObjectClasses.FindClass("hx_item")) new SceneSpotlitClass_c("hx_item", 17, &g_SceneObjectClasses);
    // Short texts: two tooltips side by side fit the small screen.
    static const char kTexts[] = "@head,message\nitem_weight,KG\n";
    // The size leaves out the terminating zero of the literal. The second line makes the weight
    // label read "KG".
    ASSERT_TRUE(UILocalizationTableLoadMemory(kTexts, sizeof(kTexts) - 1));
    // Comes last, when the media path, the font, the frame descriptions and the texts are in
    // place.
    TooltipsCreate();
  }
  // The loop deletes the head until the list is empty, which relies on a frame leaving the list as
  // it is deleted. The frames go first, while the font and the files are still there.
  void TearDown() override {
    while (FrameListNode_t* head = FramesGetListHead()) delete head->m_pFrame;
    FrameDescriptionReset();
    UILocalizationTableClear();
    // The mouse is a member of the fixture, so the global pointer must not outlive it.
    g_pMouse = nullptr;
    g_EngineSettings.m_bClUiTooltips = m_uSavedTooltips;
    GetModuleFont()->Shutdown();
    FileSystemClear();
    test::RenderGLDrawTest::TearDown();
  }
  // Returns an item whose first reference belongs to the caller, who must release it. The item
  // only points to the record, so the record has to live longer.
  hxItem_c* Item(rpgItemClass_t* record, const char* name, uint32_t colour) {
    record->m_szDisplayName = name;
    record->m_uColor = colour;
    record->m_fWeight = 1.5f;
    auto* item = new hxItem_c(nullptr);
    item->m_pClass = record;
    return item;
  }

  test::FrameTestMouse m_Mouse;
  uint8_t m_uSavedTooltips = 1;
};

TEST_F(TooltipGL, AnItemTooltipBesideItsComparison) {
  UIItemInfo_c* main = GetItemToolTip();
  UIItemInfo_c* compare = GetItemCompareToolTip();
  ASSERT_TRUE(main && compare);
  rpgItemClass_t axe, sword;
  hxItem_c* hovered = Item(&axe, "AXE", 0x00E0A020u);
  hxItem_c* worn = Item(&sword, "SWORD", 0x0080C0FFu);
  compare->SetTitle("WORN");
  main->SetTitle("BAG");
  main->LoadResources();
  compare->LoadResources();
  m_Mouse.At(64, 40);
  // The style is set before the item is shown, because showing also places the tooltip.
  main->m_iStyle = 2;
  main->ShowItem(hovered, nullptr);
  compare->m_iStyle = 1;
  compare->ShowItem(worn, nullptr);
  std::vector<uint32_t> pixels;
  // Each pass clears the target first, so the picture read back is that of the second pass alone.
  for (int pass = 0; pass < 2; ++pass) {
    RenderSetRenderTarget(RenderDefaultColorBufferObject(), RenderDefaultZBufferObject());
    RenderClear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
    FramesUpdate(0.5);
  }
  // The record's 0x00E0A020 becomes the colour code e0a020 with ff appended as its alpha. The code
  // ^000 then ends the name's colour before the weight line.
  EXPECT_STREQ(main->m_pText->GetText(), "^#e0a020ffAXE\n^000KG: 1.5");
  pixels = test::ReadRenderTarget(RenderDefaultColorBufferObject());
  ASSERT_EQ(pixels.size(), size_t(kEdge * kEdge));
  std::string message;
  EXPECT_TRUE(test::MatchReference("gameui/reference/item_tooltips.ppm", pixels, kEdge, kEdge, kTolerance, &message))
      << message;
  // Both tooltips are emptied before the items are released and before the two records, which the
  // items point to, leave scope.
  main->ShowItem(nullptr, nullptr);
  compare->ShowItem(nullptr, nullptr);
  hovered->Release();
  worn->Release();
}

}  // namespace
