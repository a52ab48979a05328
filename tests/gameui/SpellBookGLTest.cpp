// SpellBookGLTest.cpp -- the spell book on the OpenGL device (Mesa, off-screen), compared with a
// small reference image: the water page over the book's panel with a learned spell and one not
// learned (its grey icon), the level-up buttons where points are free, the level-down button and
// the apply button of a pending raise, the free points, and the slot's tooltip at the pointer
// with the spell's name and level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HXRender/rdraw.h"
#include "HXRender/rmode_states.h"
#include "HXRender/rmode_textures.h"
#include "characters/ObjectIdTables.h"
#include "characters/Party.h"
#include "characters/Player.h"
#include "core/ConsoleCoreCommands.h"
#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "core/ModuleQrnConfig.h"
#include "gameui/GameWindows.h"
#include "gameui/SpellBook.h"
#include "input/ModuleInput.h"
#include "rpg/rpgCharacterInfo.h"
#include "spells/hxSpell.h"
#include "tests/HXRender/RenderTestSupport.h"
#include "tests/TestSupport.h"
#include "tests/gameui/KeyTextsSupport.h"
#include "tests/ui/FrameTestSupport.h"
#include "tools/FontMedia.h"
#include "ui/FrameDescription.h"
#include "ui/FrameEngine.h"
#include "ui/ModuleFont.h"

namespace {
// Draws the spell book through the real renderer into a 128 by 128 target and checks both its
// state and its pixels. The layouts are built as text, written to a scratch folder and found again
// through the file system, so loading is exercised too. The fixture fills global state (spell
// table, party, object ids, mouse pointer, tooltip setting) before it creates the book, and takes
// it apart again in TearDown. The test then loads resources, presses a level-up button, places the
// pointer, draws and reads the target back.
constexpr int kEdge = 128;
// Pixel-aligned quads and point-sampled glyphs: only the rounding of blends may differ.
constexpr int kTolerance = 2;

// A piece in pixels of the 128-pixel screen.
std::string Piece(const char* kind, const std::string& name, int x0, int y0, int x1, int y1, const char* colour,
                  const std::string& extra = "") {
  // Layout positions are fractions of the screen, so x = 64 becomes 0.5. %g keeps six significant
  // digits: 31 / 128 = 0.2421875 is written as 0.242188, which scales back to 31.00006 pixels and
  // still lands on the pixel edge.
  const float p = 1.0f / kEdge;
  char buffer[256];
  // Only the kind, the name and four numbers go through the fixed buffer, and longer ones would be
  // cut off silently. The extra lines are appended to the string afterwards, so they may have any
  // length.
  std::snprintf(buffer, sizeof(buffer), "frame_object_begin %s\nframe_object_name %s\nframe_object_position %g %g %g %g\n",
                kind, name.c_str(), x0 * p, y0 * p, x1 * p, y1 * p);
  return buffer + extra + "frame_object_color " + colour + "\nframe_object_end\n";
}
const std::string kPicture = "frame_object_picture white.tga\n";
const std::string kFont = "frame_object_font block 0 0 0 0\n";
// Buttons that do not fade with the pointer's hover.
const std::string kStill = "frame_object_flags 128\n";

std::string BookLayout() {
  // Coordinates here are pixels of the whole screen. The panel, which overlaps every other piece,
  // is listed last; the tooltip's back has the same place in its own layout.
  std::string layout = "frame_begin\n";
  layout += Piece("simple_text", "pts_free", 10, 110, 30, 120, "255 230 120 255", kFont);
  layout += Piece("simple_text", "text_spell_name", 70, 10, 120, 20, "255 255 255 255", kFont);
  layout += Piece("simple_text", "text_spell_description", 70, 22, 120, 30, "255 255 255 255", kFont);
  layout += Piece("simple_text", "text_spell_tth", 70, 32, 120, 40, "255 255 255 255", kFont);
  layout += Piece("mesh", "mesh_points", 30, 110, 40, 120, "255 255 255 255");
  layout += Piece("button", "btn_apply", 90, 108, 118, 120, "60 200 60 255", kPicture + kStill);
  layout += Piece("multi_picture", "multipicture_icon_spell_large", 100, 40, 118, 58, "200 200 255 255",
                  "frame_object_picture_add_texcoords 0 0 1 1 white.tga 1_0\n");
  layout += Piece("multi_picture", "mp_player_face", 4, 4, 14, 14, "230 190 150 255",
                  "frame_object_picture_add_texcoords 0 0 1 1 white.tga face\n");
  layout += Piece("button", "btnpage_mage_water", 20, 4, 44, 10, "80 140 255 255", kPicture + kStill);
  layout += Piece("button", "btnpage_fighter", 46, 4, 70, 10, "200 200 200 255", kPicture + kStill);
  layout += Piece("picture", "panel", 2, 2, 126, 126, "70 50 30 255", kPicture);
  return layout + "frame_end\n";
}

// Three slots of the water page: (1, 0) learned, (1, 1) not learned but open to a raise, (1, 3)
// neither (its icon grey).
std::string WaterPage() {
  std::string layout = "frame_begin\n";
  // Slots 0 and 1 share a row at x = 6 and x = 34, and slot 3 sits below slot 0 at y = 60. Slot 0
  // covers x 6 to 26 and its buttons 26 to 32, which leaves 2 pixels before slot 1.
  for (int k : {0, 1, 3}) {
    const std::string place = "1_" + std::to_string(k);
    const int x = k == 1 ? 34 : 6, y = k == 3 ? 60 : 30;
    layout += Piece("button", "lvlbtn_" + place, x + 20, y, x + 26, y + 6, "80 255 80 255", kPicture + kStill);
    layout += Piece("button", "lvlbtnsub_" + place, x + 20, y + 14, x + 26, y + 20, "255 80 80 255", kPicture + kStill);
    // The icon holds two named pictures, the plain place and the place with "_gray", on
    // differently coloured textures. The image therefore shows which of the two names the page
    // chose.
    layout += Piece("multi_picture", "icon_" + place, x + 2, y + 2, x + 18, y + 18, "110 170 255 255",
                    "frame_object_picture_add_texcoords 0 0 1 1 white.tga " + place +
                        "\nframe_object_picture_add_texcoords 0 0 1 1 grey.tga " + place + "_gray\n");
    // All three slot states use the same white picture, so the state a slot is in leaves no trace
    // in the reference image.
    layout += Piece("multi_picture", "slot_" + place, x, y, x + 20, y + 20, "40 30 20 255",
                    "frame_object_picture_add_texcoords 0 0 1 1 white.tga 0\n"
                    "frame_object_picture_add_texcoords 0 0 1 1 white.tga 1\n"
                    "frame_object_picture_add_texcoords 0 0 1 1 white.tga 2\nframe_object_flags 128\n");
  }
  return layout + "frame_end\n";
}

// The tooltip: corners 2 pixels, edges and shadows 1, the text on a light back.
std::string TooltipLayout() {
  std::string layout = "frame_begin\n";
  layout += Piece("simple_text", "text", 2, 2, 30, 14, "40 20 10 255", kFont);
  const char* corner = "200 160 80 255";
  layout += Piece("picture", "pic_top_left", 0, 0, 2, 2, corner, kPicture);
  layout += Piece("picture", "pic_top_right", 30, 0, 32, 2, corner, kPicture);
  layout += Piece("picture", "pic_bottom_left", 0, 14, 2, 16, corner, kPicture);
  layout += Piece("picture", "pic_bottom_right", 30, 14, 32, 16, corner, kPicture);
  const char* edge = "150 110 50 255";
  layout += Piece("tiled_picture", "pic_left", 0, 2, 1, 14, edge, kPicture);
  layout += Piece("tiled_picture", "pic_right", 31, 2, 32, 14, edge, kPicture);
  layout += Piece("tiled_picture", "pic_top", 2, 0, 30, 1, edge, kPicture);
  layout += Piece("tiled_picture", "pic_bottom", 2, 15, 30, 16, edge, kPicture);
  for (const char* shadow : {"pic_left_shadow", "pic_right_shadow", "pic_top_shadow", "pic_bottom_shadow"})
    layout += Piece("tiled_picture", shadow, 0, 0, 1, 1, "0 0 0 255", kPicture);
  layout += Piece("tiled_picture", "pic_back", 0, 0, 32, 16, "230 220 190 255", kPicture);
  return layout + "frame_end\n";
}

// Fixture with one hero, id 7, and three registered water spells, of which the hero has learned
// one. The media, the font and the frame commands are ready before any frame is made.
class SpellBookGL : public test::RenderGLDrawTest {
 protected:
  SpellBookGL() : test::RenderGLDrawTest(kEdge) {}
  void SetUp() override {
    test::RenderGLDrawTest::SetUp();
    const std::string media = test::ScratchDir() + "/spellbookgl";
    ASSERT_TRUE(test::WriteFile(media + "/mq_spell_book.ui", BookLayout()));
    ASSERT_TRUE(test::WriteFile(media + "/mq_spell_book_mage_water.ui", WaterPage()));
    ASSERT_TRUE(test::WriteFile(media + "/mqtooltip.ui", TooltipLayout()));
    test::WritePicture(media + "/white.tga", TEXPATTERN_SOLID, 0xFFFFFFFFu, 0xFFFFFFFFu);
    test::WritePicture(media + "/grey.tga", TEXPATTERN_SOLID, 0xFF606060u, 0xFF606060u);
    ASSERT_TRUE(FontMediaWrite(FontMediaBlockSpec(kEdge), media));
    // The files are complete on disk by now. Clearing the search paths first keeps media mounted
    // by an earlier test from answering for these names.
    FileSystemClear();
    ASSERT_TRUE(FileAddSearchPath(media.c_str(), true, false));
    ASSERT_TRUE(GetModuleFont()->Init());
    ConsoleRegisterCoreCommands();
    FrameDescriptionRegister();
    FramesSetScreenSize(kEdge, kEdge);
    FramesInitProjection();
    // The global points into the fixture itself, so TearDown has to reset it before the fixture is
    // destroyed.
    g_pMouse = &m_Mouse;
    // The setting is saved because it is global. Tooltips must be on here, since the test compares
    // the tooltip's text and its pixels.
    m_uSavedTooltips = g_EngineSettings.m_bClUiTooltips;
    g_EngineSettings.m_bClUiTooltips = 1;
    SpellTableInitPages();
    for (int32_t index : {0, 1, 3}) {
      auto* info = new rpgSpellInfo_c;
      info->m_iPage = 1;
      info->m_iIndex = index;
      info->m_uFlags = kSpellInfoCastable;
      info->m_Record.m_szLitName = index == 0 ? "KISS" : "RAY";
      // The spell enters m_Spells before it is registered, so TearDown deletes it even when the
      // registration fails.
      m_Spells.push_back(new hxSpell_c(info));
      ASSERT_TRUE(SpellTableRegister(m_Spells.back()));
    }
    m_pHero = new Player_c(7, "hero");
    auto* rules = new rpgCharacterInfo_c;
    m_pHero->m_pRpgData = rules;
    rules->m_bHasSpellBook = 1;
    // With this value the test expects the book to open on book page 2, the water page.
    rules->m_iSpecialization = 128;
    rules->m_SpellBook.m_aiPoints[1] = 3;
    // Spell (1, 0) gets level 2 and is memorized, (1, 1) is memorized at no level, and (1, 3) is
    // left untouched. These are the three looks the page has to draw.
    rules->m_SpellBook.Change(1, 0, 2.0f);
    rules->m_SpellBook.Memorize(1, 0, true);
    rules->m_SpellBook.Memorize(1, 1, true);
    ASSERT_TRUE(ObjectIdRegister(OBJECT_IDS_CHARACTERS, 7, m_pHero));
    PartyAdd(m_pHero);
    PartySetActive(m_pHero);
    // The book comes last, when its layouts, the spells and an active party character are all in
    // place.
    SpellBookCreate();
  }
  // Frames go first, while the hero and the spells they show still exist. The loop asks for the
  // list head again each time and relies on a deleted frame leaving the list; otherwise it would
  // not end.
  void TearDown() override {
    while (FrameListNode_t* head = FramesGetListHead()) delete head->m_pFrame;
    FrameDescriptionReset();
    // The pending raises and the shown character live outside the book and outlast it, so they
    // would leak into the next test.
    SpellBookPending().clear();
    SpellBookShownCharacter() = -1;
    while (PartyCount() > 0) PartyRemove(PartyMember(0));
    ObjectIdUnregister(OBJECT_IDS_CHARACTERS, 7);
    m_pHero->Release();
    // The table is emptied before the spells are deleted, so it never holds pointers to deleted
    // spells.
    SpellTableClear();
    for (hxSpell_c* spell : m_Spells) delete spell;
    g_pMouse = nullptr;
    g_EngineSettings.m_bClUiTooltips = m_uSavedTooltips;
    GetModuleFont()->Shutdown();
    FileSystemClear();
    // The base class goes last, after the frames and the font that were set up on top of it.
    test::RenderGLDrawTest::TearDown();
  }

  test::FrameTestMouse m_Mouse;
  uint8_t m_uSavedTooltips = 1;
  Player_c* m_pHero = nullptr;
  std::vector<hxSpell_c*> m_Spells;
};

TEST_F(SpellBookGL, AWaterPageWithAPendingRaiseAndASlotsTooltip) {
  // The panel's texts read as their keys.
  test::KeyTexts_c texts({"cur_spell_level", "next_spell_level", "spellbook_nospell_deck"});
  ASSERT_TRUE(texts.Loaded());
  UIBook_c* book = GetSpellBook();
  ASSERT_NE(book, nullptr);
  ASSERT_NE(book->m_pToolTip, nullptr);
  book->LoadResources();
  book->m_pToolTip->LoadResources();
  book->Show(true, true);
  // Book pages and spell pages are numbered separately: book page 2 shows the spells of spell page
  // 1, as m_iShownPage confirms below.
  ASSERT_EQ(book->m_iCurrentPage, 2);
  SpellPage_c* page = book->CurrentPage();
  page->LoadResources();
  EXPECT_TRUE(page->OnCommand("lvlbtn_1_0"));
  // The server's answer activates the level-up buttons again.
  UISpellBookRefresh();
  // Slot (1, 0) covers x 6 to 26 and y 30 to 50, and its icon only 8 to 24 and 32 to 48. The point
  // (7, 49) is thus on the slot's border, outside the icon.
  m_Mouse.At(7, 49);
  // Three updates of half a second each give the tooltip time to appear and settle. The target is
  // cleared before each, so the image compared holds the last pass alone.
  for (int pass = 0; pass < 3; ++pass) {
    RenderSetRenderTarget(RenderDefaultColorBufferObject(), RenderDefaultZBufferObject());
    RenderClear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
    FramesUpdate(0.5);
  }
  // The level reads 2 although a raise is pending: the raise was only requested, and the hero's
  // own data has not changed.
  EXPECT_STREQ(book->m_pToolTip->GetText(), "^300KISS\n^#076439FF2");
  EXPECT_EQ(book->m_iShownPage, 1);
  EXPECT_EQ(book->m_iShownIndex, 0);
  const std::vector<uint32_t> pixels = test::ReadRenderTarget(RenderDefaultColorBufferObject());
  ASSERT_EQ(pixels.size(), size_t(kEdge * kEdge));
  std::string message;
  // The tolerance of 2 applies to the comparison with the stored image; on a mismatch the message
  // tells what differed.
  EXPECT_TRUE(test::MatchReference("gameui/reference/spell_book_page.ppm", pixels, kEdge, kEdge, kTolerance, &message))
      << message;
}

}  // namespace
