// PerkMenuGLTest.cpp -- the perk menu on the OpenGL device (Mesa, off-screen), compared with a
// small reference image: four rows of the list, the perks open to learning first with their add
// buttons, one chosen (its remove button instead), an owned perk last without buttons, each row's
// icon, the points left and the confirm button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/ObjectIdTables.h"
#include "characters/Party.h"
#include "characters/Player.h"
#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "gameui/PerkMenu.h"
#include "rpg/rpgCharacterInfo.h"
#include "spells/hxSpell.h"
#include "tests/gameui/WindowGLSupport.h"
#include "ui/FramePictures.h"

namespace {
constexpr int kEdge = 128;
// Pixel-aligned quads and block glyphs: only the rounding of blends may differ.
constexpr int kTolerance = 2;

std::string Piece(const char* kind, const std::string& name, int x0, int y0, int x1, int y1, const char* colour,
                  const std::string& extra = "") {
  return test::LayoutPiece(kEdge, kind, name, x0, y0, x1, y1, colour, extra);
}
const std::string& kPicture = test::kWhitePicture;
const std::string kButton = kPicture + "frame_object_flags 128\n";
const std::string& kFont = test::kBlockFont;

// Four rows of 16 pixels from y 16: the icon at the left, the list's line, the add and remove
// buttons at the right; the points and the confirm button below.
std::string PerkLayout() {
  std::string layout = "frame_begin\n";
  layout += Piece("list_text", "perk_list", 26, 16, 96, 80, "200 200 200 255",
                  kFont + "frame_object_menutext_font block 0 0 255 255 255 255\nframe_object_textlist_visible 4\n");
  for (int row = 0; row < kPerkRows; ++row) {
    const int y = 16 + row * 16;
    const std::string n = std::to_string(row);
    layout += Piece("button", "per_add_" + n, 100, y + 2, 110, y + 12, "120 200 120 255", kButton);
    layout += Piece("button", "dex_sub_" + n, 112, y + 2, 122, y + 12, "200 120 120 255", kButton);
    // The perks' icons by "<page>_<perk>": two from each half of one picture.
    std::string icons;
    for (int perk : {0, 2, 5, 7})
      icons += std::string("frame_object_picture_add_texcoords 0 ") + (perk % 5 == 0 ? "0.1 1 0.4" : "0.6 1 0.9") +
               " halves.tga " + std::to_string(SPELL_PAGE_PERK) + "_" + std::to_string(perk) + "\n";
    layout += Piece("multi_picture", "icon_" + n, 6, y + 1, 20, y + 15, "255 255 255 255", icons);
  }
  layout += Piece("slider", "slider", 122, 16, 126, 80, "150 130 100 255", kPicture);
  layout += Piece("button", "btn_scroll_up", 122, 8, 126, 14, "180 160 120 255", kButton);
  layout += Piece("button", "btn_scroll_down", 122, 82, 126, 88, "180 160 120 255", kButton);
  layout += Piece("simple_text", "perk_point", 6, 96, 20, 104, "255 230 120 255", kFont);
  layout += Piece("mesh", "mesh_points", 22, 96, 30, 104, "255 255 255 255");
  layout += Piece("simple_text", "perk_desc", 6, 108, 96, 116, "200 190 160 255", kFont);
  layout += Piece("button", "btn_ok", 100, 100, 124, 112, "220 200 120 255", kButton);
  layout += Piece("picture", "panel", 2, 2, 126, 126, "30 30 45 255", kPicture);
  return layout + "frame_end\n";
}

class PerkMenuGL : public test::WindowGLTest {
 protected:
  PerkMenuGL() : test::WindowGLTest(kEdge) {}
  void SetUp() override {
    test::WindowGLTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(SetUpWindowMedia("perkmenugl", {{"mq_perks.ui", PerkLayout()}}, {{"halves.tga", TEXPATTERN_HALVES, 0xFF9080E0u, 0xFFE0A040u}}));
    SpellTableInitPages();
    for (int32_t perk : {0, 2, 5, 7}) {
      auto* info = new rpgSpellInfo_c;
      info->m_iPage = SPELL_PAGE_PERK;
      info->m_iIndex = perk;
      info->m_Record.m_szLitName = std::string(static_cast<size_t>(2 + perk % 4), 'p').c_str();
      m_Spells.push_back(new hxSpell_c(info));
      ASSERT_TRUE(SpellTableRegister(m_Spells.back()));
    }
    m_pHero = new Player_c(7, "hero");
    auto* rules = new rpgCharacterInfo_c;
    m_pHero->m_pRpgData = rules;
    rules->m_bHasSpellBook = 1;
    rules->m_SpellBook.m_aiPoints[2] = 2;
    for (int32_t perk : {0, 2, 5}) rules->m_SpellBook.Memorize(SPELL_PAGE_PERK, perk, true);
    rules->m_SpellBook.Change(SPELL_PAGE_PERK, 7, 1.0f);
    ASSERT_TRUE(ObjectIdRegister(OBJECT_IDS_CHARACTERS, 7, m_pHero));
    PartyAdd(m_pHero);
    PartySetActive(m_pHero);
    PerkMenuCreate();
  }
  void TearDown() override {
    TearDownWindows();
    while (PartyCount() > 0) PartyRemove(PartyMember(0));
    ObjectIdUnregister(OBJECT_IDS_CHARACTERS, 7);
    m_pHero->Release();
    SpellTableClear();
    for (hxSpell_c* spell : m_Spells) delete spell;
    test::WindowGLTest::TearDown();
  }

  Player_c* m_pHero = nullptr;
  std::vector<hxSpell_c*> m_Spells;
};

TEST_F(PerkMenuGL, TheRowsShowTheOfferedPerksWithTheirButtonsAndTheOwnedOneLast) {
  UIPerkMenu_c* menu = GetPerkMenu();
  ASSERT_NE(menu, nullptr);
  menu->LoadResources();
  menu->Show(true, true);
  menu->OnCommand("per_add_1");
  ASSERT_EQ(menu->m_Entries.Count(), 4);
  EXPECT_EQ(menu->m_Entries[3].m_iPerk, 7) << "the owned perk last";
  ExpectPicture("gameui/reference/perk_menu.ppm", kTolerance);
}

}  // namespace
