// TradingWindowsGLTest.cpp -- both trading windows on the OpenGL device (Mesa, off-screen),
// compared with a small reference image: the player's goods on the left with the character panel,
// the merchant's on the right, a selection in each (the slot's green back), coins beside the priced
// goods, a stack's count and the selections' prices.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "characters/ObjectIdTables.h"
#include "characters/Party.h"
#include "characters/Player.h"
#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "core/ModuleQrnConfig.h"
#include "gameui/TradingWindows.h"
#include "objects/hxItem.h"
#include "rpg/rpgCharacterInfo.h"
#include "rpg/rpgItemTable.h"
#include "scene/SceneObjectClass.h"
#include "tests/gameui/WindowGLSupport.h"
#include "ui/FramePictures.h"

namespace {
// The two windows share the screen side by side, each 64 pixels wide.
constexpr int kEdge = 128;
// Pixel-aligned quads and block glyphs: only the rounding of blends may differ.
constexpr int kTolerance = 2;

// Takes whole pixels and passes the screen's edge along for the conversion. The extra lines carry
// the font or the pictures of the object.
std::string Piece(const char* kind, const std::string& name, int x0, int y0, int x1, int y1, const char* colour,
                  const std::string& extra = "") {
  return test::LayoutPiece(kEdge, kind, name, x0, y0, x1, y1, colour, extra);
}
const std::string& kPicture = test::kWhitePicture;
const std::string& kFont = test::kBlockFont;

// One bar of 15 slots in 5 rows at the left edge x, its price and slider; the player's window adds
// the character panel.
std::string BarLayout(int x, bool player) {
  // Objects written first are drawn last, so the texts come at the top of the description and the
  // panel behind everything at its end.
  std::string layout = "frame_begin\n";
  layout += Piece("simple_text", "text_price", x + 36, 118, x + 60, 126, "255 230 120 255", kFont);
  if (player) {
    layout += Piece("simple_text", "player_name_hl", x + 4, 2, x + 40, 10, "255 240 160 255", kFont);
    layout += Piece("simple_text", "player_name", x + 4, 2, x + 40, 10, "240 230 200 255", kFont);
    layout += Piece("simple_text", "level_value", x + 18, 12, x + 30, 20, "240 230 200 255", kFont);
    std::string faces, weights;
    // All the faces and weight steps use the same white picture, so the image does not depend on
    // which of them the window picks.
    for (int i = 0; i < 9; ++i) faces += "frame_object_picture_add_texcoords 0 0 1 1 white.tga face" + std::to_string(i) + "\n";
    for (int i = 0; i < 26; ++i) weights += "frame_object_picture_add_texcoords 0 0 1 1 white.tga w" + std::to_string(i) + "\n";
    layout += Piece("multi_picture", "mp_player_face", x + 4, 12, x + 14, 22, "150 120 90 255", faces);
    layout += Piece("multi_picture", "multipicture_weight", x + 34, 14, x + 58, 18, "90 160 60 255", weights);
  }
  for (int k = 0; k < 15; ++k) {
    // The slots are 17 pixels wide and 19 apart, three to a row. Slot 7 is in column 1 of row 2,
    // at x + 22 and y 62. The last row ends at 24 + 76 + 17 = 117, just above the slider's lower
    // end.
    const int sx = x + 3 + (k % 3) * 19, sy = 24 + (k / 3) * 19;
    const std::string n = std::to_string(k);
    layout += Piece("simple_text", "quantity_slot_" + n, sx + 1, sy + 10, sx + 17, sy + 17, "255 255 200 255", kFont);
    layout += Piece("simple_text", "price_slot_" + n, sx + 7, sy + 1, sx + 17, sy + 8, "255 230 120 255", kFont);
    layout += Piece("mesh", "mesh_magic_" + n, sx, sy, sx + 17, sy + 17, "255 255 255 255");
    layout += Piece("mesh", "mesh_" + n, sx, sy, sx + 17, sy + 17, "255 255 255 255");
    layout += Piece("picture", "coin_" + n, sx + 1, sy + 1, sx + 6, sy + 6, "255 220 60 255", kPicture);
    // The green back covers the same square as the clipper and is drawn over it. A slot therefore
    // looks green when its back is shown and brown when it is hidden.
    layout += Piece("picture", "back_slot_" + n, sx, sy, sx + 17, sy + 17, "60 200 60 255", kPicture);
    layout += Piece("picture", "clipper_" + n, sx, sy, sx + 17, sy + 17, "70 60 45 255", kPicture);
  }
  layout += Piece("slider", "slider", x + 60, 24, x + 63, 118, "150 130 100 255", kPicture);
  layout += Piece("picture", "panel", x + 1, 1, x + 63, 127, player ? "40 30 20 255" : "30 30 45 255", kPicture);
  return layout + "frame_end\n";
}

class TradingWindowsGL : public test::WindowGLTest {
 protected:
  TradingWindowsGL() : test::WindowGLTest(kEdge) {}
  void SetUp() override {
    test::WindowGLTest::SetUp();
    // A fatal assertion inside a helper ends only that helper. The wrapper makes SetUp stop as
    // well.
    ASSERT_NO_FATAL_FAILURE(SetUpWindowMedia("tradinggl", {{"mq_trade_inventory.ui", BarLayout(0, true)}, {"mq_trading.ui", BarLayout(64, false)}}));
    if (!g_SceneObjectClasses.FindClass("hx_item")) new SceneSpotlitClass_c("hx_item", 17, &g_SceneObjectClasses);
    std::snprintf(m_szSavedHero, sizeof(m_szSavedHero), "%s", g_EngineSettings.m_szClCharacter);
    // The setting names the player's own character and must match the name given to Player_c
    // below. The old name is copied first, since the setting is shared by the whole program.
    std::snprintf(g_EngineSettings.m_szClCharacter, sizeof(g_EngineSettings.m_szClCharacter), "hero");
    m_Sword.m_uClass = 0x2;
    m_Sword.m_pSubclass = &m_Swords;
    m_Sword.m_iPrice = 30;
    m_Dear.m_uClass = 0x2;
    m_Dear.m_pSubclass = &m_Swords;
    m_Dear.m_iPrice = 900;
    // The arrows are marked as a pack, and their count enters the price.
    m_ArrowsSubclass.m_bPack = 1;
    m_Arrows.m_uClass = 0x3;
    m_Arrows.m_pSubclass = &m_ArrowsSubclass;
    m_Arrows.m_iPrice = 1;
    m_pHero = Character(new Player_c(7, "hero"), 100);
    m_pMerchant = Character(new NPC_c(20, "smith"), 0);
    PartyAdd(m_pHero);
    PartySetActive(m_pHero);
    // The items of both characters have different network ids, so an id stands for one item only.
    Give(m_pHero, 0, 300, &m_Sword, 1);
    Give(m_pHero, 1, 301, &m_Arrows, 20);
    Give(m_pMerchant, 0, 200, &m_Sword, 1);
    Give(m_pMerchant, 1, 201, &m_Dear, 1);
    Give(m_pMerchant, 2, 202, &m_Arrows, 50);
    TradingWindowsCreate();
  }
  void TearDown() override {
    // The windows go first, while the characters and goods they show still exist.
    TearDownWindows();
    std::snprintf(g_EngineSettings.m_szClCharacter, sizeof(g_EngineSettings.m_szClCharacter), "%s", m_szSavedHero);
    while (PartyCount() > 0) PartyRemove(PartyMember(0));
    for (NPC_c* character : {static_cast<NPC_c*>(m_pHero), m_pMerchant}) {
      // The slot is emptied before its item is released, so the inventory does not hold a dead
      // pointer even for a moment. The character then leaves the id table before its own release
      // for the same reason.
      for (CharacterInventoryEntry_t& entry : character->m_aInventory)
        if (entry.m_pItem) std::exchange(entry.m_pItem, nullptr)->Release();
      ObjectIdUnregister(OBJECT_IDS_CHARACTERS, character->m_uNetworkId);
      character->Release();
    }
    test::WindowGLTest::TearDown();
  }
  // Returns the type it was given, so the hero stays a Player_c without a cast. The registration
  // under the network id lets the windows find the character by number.
  template <class T>
  T* Character(T* character, int32_t money) {
    auto* rules = new rpgCharacterInfo_c;
    rules->m_fHealth = 10.0f;
    rules->m_iMoney = money;
    character->m_pRpgData = rules;
    EXPECT_TRUE(ObjectIdRegister(OBJECT_IDS_CHARACTERS, character->m_uNetworkId, character));
    return character;
  }
  void Give(NPC_c* character, int index, int32_t id, const rpgItemClass_t* record, int32_t count) {
    auto* item = new hxItem_c(nullptr);
    item->m_iNetworkId = id;
    item->m_pClass = record;
    item->m_iCount = count;
    // The inventory takes over the reference that came with the new item, and TearDown releases it
    // from there.
    character->m_aInventory[index] = {-1, item};
  }

  char m_szSavedHero[sizeof(g_EngineSettings.m_szClCharacter)] = {};
  ItemSubclassRecord_t m_Swords, m_ArrowsSubclass;
  rpgItemClass_t m_Sword, m_Dear, m_Arrows;
  Player_c* m_pHero = nullptr;
  NPC_c* m_pMerchant = nullptr;
};

TEST_F(TradingWindowsGL, BothBarsShowTheirGoodsPricesAndSelections) {
  UITradeMerchant_c* merchant = GetTradeMerchantWindow();
  UITradePlayer_c* player = GetTradePlayerWindow();
  ASSERT_NE(merchant, nullptr);
  ASSERT_NE(player, nullptr);
  merchant->LoadResources();
  player->LoadResources();
  // The number is the network id under which the merchant was registered. The partner is set
  // before the windows are shown.
  TradingWindowsBind(20);
  TradingWindowsShow();
  // The bar's order puts the arrows (class 3) after the swords.
  player->ToggleSelection(1);
  // The indices count places in the bar, not item ids. In the merchant's bar 0 is the sword for
  // 30, and 2 the 50 arrows at 1 each, which makes 80. The player's place 1 holds 20 arrows and
  // comes to 20.
  merchant->ToggleSelection(0);
  merchant->ToggleSelection(2);
  EXPECT_STREQ(player->m_pPrice->m_szText, "20");
  EXPECT_STREQ(merchant->m_pPrice->m_szText, "80");
  ExpectPicture("gameui/reference/trading_windows.ppm", kTolerance);
}

}  // namespace
