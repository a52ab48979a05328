// InventoryStatsGLTest.cpp -- the inventory with its statistics companion on the OpenGL device
// (Mesa, off-screen), compared with a small reference image: the character panel and the bag on
// the left, the statistics on the right with a point added to strength (its value in the pending
// colour, the apply button shown), the free points, the chosen strategy lit among the nine and the
// damage line.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "characters/ObjectIdTables.h"
#include "characters/Party.h"
#include "characters/Player.h"
#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "core/String.h"
#include "gameui/InventoryWindow.h"
#include "gameui/StatsWindow.h"
#include "objects/hxItem.h"
#include "rpg/rpgCharacterInfo.h"
#include "rpg/rpgItemTable.h"
#include "rpg/rpgVocabulary.h"
#include "scene/SceneObjectClass.h"
#include "tests/gameui/WindowGLSupport.h"
#include "ui/FramePictures.h"

namespace {
// Both the picture size and the coordinate space of the two layouts below: the inventory pieces
// stay within x 1 to 63 and the statistics within 65 to 127, so a change here needs new
// coordinates and a new reference image.
constexpr int kEdge = 128;
// Pixel-aligned quads and block glyphs: only the rounding of blends may differ.
constexpr int kTolerance = 2;

// Binds kEdge so that the layouts can be written in plain pixels. The extra text is further
// description lines for the piece, each ending with its own newline.
std::string Piece(const char* kind, const std::string& name, int x0, int y0, int x1, int y1, const char* colour,
                  const std::string& extra = "") {
  return test::LayoutPiece(kEdge, kind, name, x0, y0, x1, y1, colour, extra);
}
const std::string& kPicture = test::kWhitePicture;
// Built from kPicture during static initialisation, so it has to stay below it.
const std::string kButton = kPicture + "frame_object_flags 128\n";
const std::string& kFont = test::kBlockFont;
// Each name gets the same white texture with the same coordinates, so whichever picture the window
// picks looks alike and the piece's colour decides the result. Pictures("face", 9) yields face0 to
// face8.
std::string Pictures(const char* prefix, int count) {
  std::string pictures;
  for (int i = 0; i < count; ++i)
    pictures += "frame_object_picture_add_texcoords 0 0 1 1 white.tga " + std::string(prefix) + std::to_string(i) + "\n";
  return pictures;
}

// The bag of 18 slots in 6 rows with the character panel, in the left half.
std::string InventoryLayout() {
  // The pieces run from texts through meshes to backing pictures and end with the panel that spans
  // the whole half. Keep a new piece in its place in that order.
  std::string layout = "frame_begin\n";
  layout += Piece("simple_text", "player_name_hl", 4, 2, 40, 8, "255 240 160 255", kFont);
  layout += Piece("simple_text", "player_name", 4, 2, 40, 8, "240 230 200 255", kFont);
  layout += Piece("simple_text", "level_value", 46, 2, 58, 8, "240 230 200 255", kFont);
  layout += Piece("multi_picture", "mp_player_face", 4, 10, 12, 18, "150 120 90 255", Pictures("face", 9));
  layout += Piece("multi_picture", "multipicture_weight", 16, 12, 58, 16, "90 160 60 255", Pictures("w", 26));
  layout += Piece("mesh", "btn_perk_mesh_hl", 50, 10, 54, 12, "255 255 255 255");
  layout += Piece("mesh", "btn_stat_mesh_hl", 56, 10, 60, 12, "255 255 255 255");
  layout += Piece("picture", "btn_stat_highlight", 16, 18, 36, 20, "255 220 120 255", kPicture);
  layout += Piece("picture", "btn_perk_highlight", 38, 18, 58, 20, "255 220 120 255", kPicture);
  for (int k = 0; k < 18; ++k) {
    // Slots run along the rows, three to a row: k = 4 lands in column 1, row 1, at 22, 39. The
    // last, k = 17, starts at 41, 107 and ends at 58, 122, clear of the slider at x 60 and inside
    // the panel.
    const int sx = 3 + (k % 3) * 19, sy = 22 + (k / 3) * 17;
    const std::string n = std::to_string(k);
    layout += Piece("simple_text", "quantity_slot_" + n, sx + 1, sy + 8, sx + 17, sy + 15, "255 255 200 255", kFont);
    layout += Piece("simple_text", "price_slot_" + n, sx + 7, sy + 1, sx + 17, sy + 8, "255 230 120 255", kFont);
    layout += Piece("mesh", "mesh_magic_" + n, sx, sy, sx + 17, sy + 15, "255 255 255 255");
    layout += Piece("mesh", "mesh_" + n, sx, sy, sx + 17, sy + 15, "255 255 255 255");
    layout += Piece("picture", "clipper_" + n, sx, sy, sx + 17, sy + 15, "70 60 45 255", kPicture);
  }
  layout += Piece("slider", "slider", 60, 22, 63, 124, "150 130 100 255", kPicture);
  layout += Piece("picture", "panel", 1, 1, 63, 127, "40 30 20 255", kPicture);
  return layout + "frame_end\n";
}

// The statistics in the right half: experience, six attribute rows with their buttons, the free
// points and apply, the nine strategies (lit or not from the two halves of one picture) and the
// damage line.
std::string StatsLayout() {
  std::string layout = "frame_begin\n";
  layout += Piece("simple_text", "exp_value", 68, 2, 124, 8, "240 230 200 255", kFont);
  for (int i = 0; i < 6; ++i) {
    // The same string serves twice: in lower case it forms the widget names, such as the str_add
    // the test sends as a command, and unchanged it is the row's label.
    const String256_c name = String256_c(RpgStatToStr(i)).ToLower();
    // Rows are 6 pixels high and 9 apart, so the sixth covers y 57 to 63 and leaves the free
    // points at 68 untouched.
    const int y = 12 + i * 9;
    layout += Piece("simple_text", std::string(name.Get()) + "_text", 68, y, 90, y + 6, "200 190 160 255",
                    kFont + "frame_object_text " + RpgStatToStr(i) + "\n");
    layout += Piece("simple_text", std::string(name.Get()) + "_value", 92, y, 104, y + 6, "255 255 255 255", kFont);
    layout += Piece("button", std::string(name.Get()) + "_add", 106, y, 112, y + 6, "120 200 120 255", kButton);
    layout += Piece("button", std::string(name.Get()) + "_sub", 114, y, 120, y + 6, "200 120 120 255", kButton);
  }
  layout += Piece("simple_text", "free_pts_value", 68, 68, 80, 74, "255 230 120 255", kFont);
  layout += Piece("mesh", "mesh_points", 82, 68, 88, 74, "255 255 255 255");
  layout += Piece("button", "btn_apply", 92, 68, 124, 76, "220 200 120 255", kButton);
  for (int i = 0; i < 9; ++i) {
    const int x = 68 + i * 6;
    // The two named pictures are the lit and unlit states. Their texture coordinates stop short of
    // 0.5, where the halves meet, so filtering cannot mix the two colours.
    layout += Piece("multi_picture", "radio_totem_" + std::to_string(i), x, 80, x + 5, 86, "255 255 255 255",
                    "frame_object_picture_add_texcoords 0 0.1 1 0.4 halves.tga on\n"
                    "frame_object_picture_add_texcoords 0 0.6 1 0.9 halves.tga off\n");
  }
  layout += Piece("simple_text", "damage_text_value", 68, 90, 124, 96, "240 230 200 255", kFont);
  layout += Piece("picture", "damage_text_back", 66, 88, 126, 98, "70 50 40 255", kPicture);
  layout += Piece("picture", "panel", 65, 1, 127, 127, "30 30 45 255", kPicture);
  return layout + "frame_end\n";
}

// Builds one hero with two unworn items and both windows over generated layouts. The hero must be
// in the party and active before the windows are created, and must outlive them, so SetUp and
// TearDown run in opposite orders.
class InventoryStatsGL : public test::WindowGLTest {
 protected:
  InventoryStatsGL() : test::WindowGLTest(kEdge) {}
  void SetUp() override {
    test::WindowGLTest::SetUp();
    // The helper has fatal assertions of its own, which would merely return from it; the wrapper
    // stops SetUp here as well, before windows are created without their layouts.
    ASSERT_NO_FATAL_FAILURE(SetUpWindowMedia("inventorystatsgl", {{"mq_inventory.ui", InventoryLayout()}, {"mqstatistics.ui", StatsLayout()}}, {{"halves.tga", TEXPATTERN_HALVES, 0xFFFFE080u, 0xFF505060u}}));
    // The registry is global and outlasts a single test, so the class is added only when the
    // lookup finds none.
    if (!g_SceneObjectClasses.FindClass("hx_item")) new SceneSpotlitClass_c("hx_item", 17, &g_SceneObjectClasses);
    m_Sword.m_uClass = 0x2;
    m_Sword.m_pSubclass = &m_Swords;
    // The arrows are a pack and get a count of 20, while the sword is a single item, so the bag
    // holds one slot of each kind.
    m_ArrowsSubclass.m_bPack = 1;
    m_Arrows.m_uClass = 0x3;
    m_Arrows.m_pSubclass = &m_ArrowsSubclass;
    m_pHero = new Player_c(7, "hero");
    auto* rules = new rpgCharacterInfo_c;
    rules->m_fHealth = 10.0f;
    // Free points are needed for the add command to have something to spend, and strategy 3 is the
    // one the picture shows lit among 0 to 8.
    rules->m_iStatPoints = 8;
    rules->m_iStatStrategy = 3;
    // Both arrays start equal at 40 for all six attributes, so no row differs from the others
    // until the test adds its point.
    for (int32_t i = 0; i < 6; ++i) rules->m_aiStats[i] = rules->m_aiLevelStats[i] = 40;
    for (int32_t i = 0; i < kRpgCharacteristics; ++i)
      rules->m_afCharacteristics[i] = rules->m_afBaseCharacteristics[i] = 0.0f;
    m_pHero->m_pRpgData = rules;
    Give(0, 300, &m_Sword, 1);
    Give(1, 301, &m_Arrows, 20);
    ASSERT_TRUE(ObjectIdRegister(OBJECT_IDS_CHARACTERS, 7, m_pHero));
    PartyAdd(m_pHero);
    PartySetActive(m_pHero);
    StatsWindowCreate();
    InventoryWindowCreate();
  }
  void TearDown() override {
    // The windows go first, while the hero they display still exists. After them go the party
    // entry, the items, the id and finally the reference held since the hero was created.
    TearDownWindows();
    while (PartyCount() > 0) PartyRemove(PartyMember(0));
    // The exchange empties the entry before the release, so the inventory never points at an item
    // already given up.
    for (CharacterInventoryEntry_t& entry : m_pHero->m_aInventory)
      if (entry.m_pItem) std::exchange(entry.m_pItem, nullptr)->Release();
    ObjectIdUnregister(OBJECT_IDS_CHARACTERS, 7);
    m_pHero->Release();
    test::WindowGLTest::TearDown();
  }
  // The entry takes over the reference from the creation, and TearDown releases it. The -1 marks
  // the item as not worn. The slot must be empty, because an item already there would be
  // overwritten without a release.
  void Give(int slot, int32_t id, const rpgItemClass_t* record, int32_t count) {
    auto* item = new hxItem_c(nullptr);
    item->m_iNetworkId = id;
    item->m_pClass = record;
    item->m_iCount = count;
    m_pHero->m_aInventory[slot] = {-1, item};
  }

  // Items keep plain pointers to these records, and the records to their subclasses, so they live
  // in the fixture and are destroyed after TearDown has released the items.
  ItemSubclassRecord_t m_Swords, m_ArrowsSubclass;
  rpgItemClass_t m_Sword, m_Arrows;
  Player_c* m_pHero = nullptr;
};

TEST_F(InventoryStatsGL, TheBagBesideTheStatisticsWithAPendingPointAndTheChosenStrategy) {
  UIInventory_c* inventory = GetInventoryWindow();
  UIStats_c* stats = GetStatsWindow();
  ASSERT_NE(inventory, nullptr);
  ASSERT_NE(stats, nullptr);
  inventory->LoadResources();
  stats->LoadResources();
  inventory->Show(true, true);
  ASSERT_TRUE(stats->IsVisible()) << "the statistics are the inventory's companion";
  // The layout has no filter buttons, whose choice fills the bar: it is refreshed as the
  // server's answers refresh it.
  inventory->Refresh();
  stats->Update(0.0);
  // Goes through the command a click on the button would send, leaving one point spent but not
  // applied, which is the pending state the picture needs.
  stats->OnCommand("str_add");
  // Checked before the picture, so a bag that failed to fill is reported as such and not just as
  // differing pixels.
  EXPECT_EQ(inventory->CountShownItems(), 2);
  ExpectPicture("gameui/reference/inventory_stats.ppm", kTolerance);
}

}  // namespace
