// ItemLabelsTest.cpp -- the names over the items on the ground: 600 items drawn give 512 labels
// in drawing order, the play screen's states that take labels, a stack's count against a
// sword's name, a name shown as written though the texts hold it as a key, the label placed over
// the item's box, the clicks that order the pick-up (a gone item ordered as none; by the move
// binding's state), the pointer over a label and the hiding of the boxes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HXRender/FXGlobals.h"
#include "characters/ObjectIdTables.h"
#include "characters/Party.h"
#include "characters/Player.h"
#include "collision/BoundingVolumes.h"
#include "characters/KeyBindings.h"
#include "core/ConsoleCoreCommands.h"
#include "core/ExtConCommand.h"
#include "core/ModuleExtCon.h"
#include "gameui/GameControls.h"
#include "gameui/ItemLabels.h"
#include "gameui/PlayScreen.h"
#include "gameui/UITables.h"
#include "objects/hxItem.h"
#include "rpg/rpgItemTable.h"
#include "scene/SceneMeshObject.h"
#include "scene/SceneObjectClass.h"
#include "tests/HXRender/RenderTestSupport.h"
#include "input/ModuleInput.h"
#include "tests/ui/FrameTestSupport.h"
#include "ui/Font.h"
#include "ui/FrameEngine.h"
#include "ui/FontText.h"
#include "ui/FramePictures.h"
#include "ui/FrameTextWidgets.h"

namespace {

class ItemLabelsTest : public test::RenderNullTest {
 protected:
  void SetUp() override {
    test::RenderNullTest::SetUp();
    for (FontGlyph_t& glyph : m_Font.m_aGlyphs) glyph = {0, 0, 0, 10, 0, 1};
    m_Font.m_iLineHeight = 20;
    FontSetLoaded("block", &m_Font);
    ASSERT_TRUE(UIFontTableLoadMemory(kFonts, sizeof(kFonts) - 1));
    ASSERT_TRUE(UILocalizationTableLoadMemory(kTexts, sizeof(kTexts) - 1));
    // A view that keeps x and y and puts w = z.
    m_SavedView = FXGetViewProjMatrix();
    D3DXMATRIX m;
    D3DXMatrixIdentity(&m);
    m.m[2][3] = 1.0f;
    m.m[3][3] = 0.0f;
    FXSetViewProjMatrix(m);
    m_Sword.m_szName = "sword";
    m_Sword.m_szDisplayName = "Short sword";
    m_Sword.m_uColor = 0xFF2720E1u;
    m_Arrows.m_szName = "arrows";
    m_Arrows.m_szDisplayName = "Arrows";
    m_Arrows.m_bStackable = 1;
    m_Boxes.reserve(700);  // the items keep pointers into it
    m_pScreen = PlayScreenCreate();
    m_pHero = new Player_c(1, "victor");
    m_pHero->m_uPartyFlags |= NPC_PARTY_SELECTED | NPC_PARTY_ACTIVE;
    PartyAdd(m_pHero);
    m_pLabels = ItemLabelsCreate();
    if (!g_SceneObjectClasses.FindClass("hx_item"))
      m_pItemClass = new SceneObjectClass_Mesh_c("hx_item", 25, &g_SceneObjectClasses);
  }
  void TearDown() override {
    delete m_pLabels;
    EXPECT_EQ(GetItemLabels(), nullptr);
    PartyRemoveAll();
    m_pHero->Release();
    for (hxItem_c* item : m_Items) item->Release();
    delete m_pItemClass;
    PlayScreenDestroy();
    ResetObjectIdTables();
    FXSetViewProjMatrix(m_SavedView);
    UILocalizationTableClear();
    UIFontTableClear();
    FontSetLoaded("block", nullptr);
    test::RenderNullTest::TearDown();
  }
  // An item on the ground at depth 2 whose box centre is the point (x, 0, 2) and 0.5 high.
  hxItem_c* Item(const rpgItemClass_t* itemClass, int32_t id, float x, int32_t count = 1) {
    auto* item = new hxItem_c(nullptr);
    item->m_pClass = itemClass;
    item->m_iNetworkId = id;
    item->m_iCount = count;
    m_Boxes.push_back(
        BoundingBox_t(D3DXVECTOR4(x - 0.1f, -0.25f, 1.9f, 1.0f), D3DXVECTOR4(x + 0.1f, 0.25f, 2.1f, 1.0f)));
    item->m_pBox = &m_Boxes.back();
    m_Items.push_back(item);
    EXPECT_TRUE(ObjectIdRegister(OBJECT_IDS_ITEMS, static_cast<uint32_t>(id), item));
    return item;
  }

  static constexpr char kFonts[] = "@head,name,kerning,linespacing\nitem_name_picker,block,0,0\n";
  static constexpr char kTexts[] = "@head,message\nui_item_tooltip,%s x%d\n";
  Font_c m_Font;
  D3DXMATRIX m_SavedView;
  rpgItemClass_t m_Sword, m_Arrows;
  UIPlayScreen_c* m_pScreen = nullptr;
  Player_c* m_pHero = nullptr;
  UIItems_c* m_pLabels = nullptr;
  SceneObjectClass_c* m_pItemClass = nullptr;
  std::vector<hxItem_c*> m_Items;
  std::vector<BoundingBox_t> m_Boxes;
};

TEST_F(ItemLabelsTest, AStackShowsItsCountASwordItsNameOverTheItemsBoxInItsColour) {
  hxItem_c* sword = Item(&m_Sword, 7, 0.0f);
  hxItem_c* arrows = Item(&m_Arrows, 8, 0.5f, 5);
  m_pLabels->AddLabel(sword);
  m_pLabels->AddLabel(arrows);
  m_pLabels->AddLabel(sword);  // drawn twice in a frame: named once
  ASSERT_EQ(m_pLabels->m_iCount, 2);
  const UIItems_c::Label_t& first = m_pLabels->m_aLabels[0];
  EXPECT_STREQ(first.m_pName->GetText(), "Short sword");
  EXPECT_STREQ(first.m_pGlow->GetText(), "Short sword");
  EXPECT_STREQ(m_pLabels->m_aLabels[1].m_pName->GetText(), "Arrows x5");
  EXPECT_EQ(first.m_uItemId, 7u);
  EXPECT_EQ(first.m_pName->GetColor() & 0x00FFFFFFu, 0x2720E1u);
  EXPECT_EQ(first.m_pGlow->GetColor() & 0x00FFFFFFu, 0xFFFFFFu);
  // 11 letters of 10 / 1024 each; the box 0.008 wider; all centred on the point 0.25 above the
  // box's centre: (0.5, 0.5 - 0.5 * 0.25 / 2).
  const float width = 110.0f / 1024.0f;
  EXPECT_NEAR(first.m_pName->m_fW, width, 1e-4f);
  EXPECT_NEAR(first.m_pBox->m_fW, width + 0.008f, 1e-4f);
  EXPECT_NEAR(first.m_pName->m_fX0 + first.m_pName->m_fW / 2, 0.5f, 1e-4f);
  EXPECT_NEAR(first.m_pBox->m_fX0 + first.m_pBox->m_fW / 2, 0.5f, 1e-4f);
  EXPECT_NEAR(first.m_pName->m_fY0 + first.m_pName->m_fH / 2, 0.4375f, 1e-4f);
  EXPECT_FALSE(first.m_pBox->HasFlag(FRAME_HIDDEN));
  EXPECT_TRUE(m_pLabels->m_aLabels[2].m_pBox->HasFlag(FRAME_HIDDEN));

  // The boxes hide; the texts and the count stay. Clearing frees every label.
  m_pLabels->HideItemLabels();
  EXPECT_TRUE(first.m_pBox->HasFlag(FRAME_HIDDEN));
  EXPECT_EQ(m_pLabels->m_iCount, 2);
  m_pLabels->ClearLabels();
  EXPECT_EQ(m_pLabels->m_iCount, 0);
  EXPECT_EQ(first.m_uItemId, 0xFFFFFFFFu);
  EXPECT_TRUE(first.m_pName->HasFlag(FRAME_HIDDEN));
}

TEST_F(ItemLabelsTest, AnItemsNameStandsAsItsTableWritesItThoughTheTextsHoldItAsAKey) {
  static const char kKeyTexts[] = "@head,message\nui_item_tooltip,%s x%d\ndagger,A blade text\narrows,A quiver text\n";
  UILocalizationTableClear();
  ASSERT_TRUE(UILocalizationTableLoadMemory(kKeyTexts, sizeof(kKeyTexts) - 1));
  rpgItemClass_t dagger, arrows;
  dagger.m_szDisplayName = "dagger";
  arrows.m_szDisplayName = "arrows";
  arrows.m_bStackable = 1;
  const struct {
    const rpgItemClass_t* m_pClass;
    int32_t m_iCount;
    const char* m_pszShown;
  } cases[] = {{&dagger, 1, "dagger"}, {&arrows, 5, "arrows x5"}};
  int32_t id = 7;
  for (const auto& c : cases) {
    m_pLabels->ClearLabels();
    m_pLabels->AddLabel(Item(c.m_pClass, id++, 0.0f, c.m_iCount));
    ASSERT_EQ(m_pLabels->m_iCount, 1);
    EXPECT_STREQ(m_pLabels->m_aLabels[0].m_pName->GetText(), c.m_pszShown);
    EXPECT_STREQ(m_pLabels->m_aLabels[0].m_pGlow->GetText(), c.m_pszShown);
  }
}

TEST_F(ItemLabelsTest, OnlyTheGameAndInventoryStatesWithAnActiveCharacterTakeLabelsAtMost512) {
  hxItem_c* sword = Item(&m_Sword, 7, 0.0f);
  const struct {
    int32_t m_iState;
    bool m_bLabel;
  } states[] = {{PLAYSCREEN_GAME, true}, {PLAYSCREEN_INVENTORY, true}, {PLAYSCREEN_JOURNAL, false},
                {PLAYSCREEN_MAP, false}, {PLAYSCREEN_LOADING, false},  {PLAYSCREEN_REST, false}};
  for (const auto& s : states) {
    m_pScreen->m_iWindowState = s.m_iState;
    m_pLabels->ClearLabels();
    m_pLabels->AddLabel(sword);
    EXPECT_EQ(m_pLabels->m_iCount, s.m_bLabel ? 1 : 0) << s.m_iState;
  }
  m_pScreen->m_iWindowState = PLAYSCREEN_GAME;
  m_pHero->m_uPartyFlags &= ~NPC_PARTY_ACTIVE;
  m_pLabels->ClearLabels();
  m_pLabels->AddLabel(sword);
  EXPECT_EQ(m_pLabels->m_iCount, 0) << "no active character";
  m_pHero->m_uPartyFlags |= NPC_PARTY_ACTIVE;

  for (int32_t i = 0; i < 600; ++i) m_pLabels->AddLabel(Item(&m_Sword, 100 + i, 0.0f));
  EXPECT_EQ(m_pLabels->m_iCount, UIItems_c::kMostLabels);
  EXPECT_EQ(m_pLabels->m_aLabels[0].m_uItemId, 100u) << "in drawing order";
  EXPECT_EQ(m_pLabels->m_aLabels[511].m_uItemId, 611u);

  // The scene's report shows the frame once it has labels, and hides it without.
  ItemLabelsSceneEnd();
  EXPECT_TRUE(m_pLabels->IsVisible());
  ItemLabelsSceneBegin();
  ItemLabelsSceneEnd();
  EXPECT_FALSE(m_pLabels->IsVisible());
}

TEST_F(ItemLabelsTest, AClickOnALabelOrdersThePickUpAGoneItemAsNone) {
  hxItem_c* sword = Item(&m_Sword, 7, 0.0f);
  m_pLabels->AddLabel(sword);
  auto* resting = new Player_c(2, "resting");  // in the party, not selected
  PartyAdd(resting);
  resting->m_uPartyFlags = NPC_PARTY_ACTIVE;

  EXPECT_FALSE(m_pLabels->OnCommand("1")) << "no such label";
  EXPECT_FALSE(m_pLabels->OnCommand("0x"));
  EXPECT_FALSE(m_pLabels->OnCommand(""));
  EXPECT_TRUE(m_pLabels->OnCommand("0"));
  EXPECT_EQ(m_pHero->m_Order.m_pObject, sword);
  EXPECT_EQ(resting->m_Order.m_pObject, nullptr) << "only the selected and active members";

  // The item goes between the drawing and the click: the order names none.
  ObjectIdUnregister(OBJECT_IDS_ITEMS, 7);
  EXPECT_TRUE(m_pLabels->OnRightCommand("0"));
  EXPECT_EQ(m_pHero->m_Order.m_pObject, nullptr);

  // A free label is taken and orders nothing.
  m_pLabels->m_aLabels[0].m_uItemId = 0xFFFFFFFFu;
  EXPECT_TRUE(m_pLabels->OnCommand("0"));
  PartyRemove(resting);
  resting->Release();
}

TEST_F(ItemLabelsTest, ATextOfNoWidthOrAPointBehindTheEyeGetsNoLabel) {
  rpgItemClass_t nameless;
  hxItem_c* blank = Item(&nameless, 7, 0.0f);
  hxItem_c* behind = Item(&m_Sword, 8, 0.0f);
  m_Boxes[1] = BoundingBox_t(D3DXVECTOR4(-0.1f, -0.25f, -2.1f, 1.0f), D3DXVECTOR4(0.1f, 0.25f, -1.9f, 1.0f));
  m_pLabels->AddLabel(blank);
  m_pLabels->AddLabel(behind);
  EXPECT_EQ(m_pLabels->m_iCount, 0);
}
TEST_F(ItemLabelsTest, ThePointerOverALabelShowsTheTakeCursorAndOffItNoLabelIsUnderIt) {
  m_pLabels->AddLabel(Item(&m_Sword, 7, 0.0f));
  ASSERT_EQ(m_pLabels->m_iCount, 1);
  const FrameFilledRect_c* box = m_pLabels->m_aLabels[0].m_pBox;
  test::FrameTestMouse mouse;
  g_pMouse = &mouse;
  FramesSetScreenSize(1000, 1000);
  const auto pixel = [](float fraction) { return static_cast<int>(fraction * 1000.0f); };
  mouse.At(pixel(box->m_fX0 + box->m_fW / 2.0f), pixel(box->m_fY0 + box->m_fH / 2.0f));
  EXPECT_TRUE(m_pLabels->IsCursorOverLabel());
  // The controls' pointer over it takes the item, before anything of the world is picked.
  const int32_t pointer = g_Controls.m_iPointer;
  HoverCursorUpdate();
  EXPECT_EQ(g_Controls.m_iPointer, POINTER_TAKE);
  g_Controls.m_iPointer = pointer;
  mouse.At(pixel(box->m_fX0 + box->m_fW) + 5, pixel(box->m_fY0));
  EXPECT_FALSE(m_pLabels->IsCursorOverLabel());
  m_pLabels->ClearLabels();
  mouse.At(pixel(box->m_fX0 + box->m_fW / 2.0f), pixel(box->m_fY0 + box->m_fH / 2.0f));
  EXPECT_FALSE(m_pLabels->IsCursorOverLabel()) << "only the labels in use this frame";
  g_pMouse = nullptr;
}
TEST_F(ItemLabelsTest, ClicksOnALabelFollowTheMoveBindingsState) {
  // The move binding on the key "m" (code 0x32): held, a left click is not a pick-up but a right
  // click is; let go, the left click picks up and the right one does not.
  ConsoleRegisterCoreCommands();
  GetModuleExtCon()->Shutdown();
  GamePadRegisterCommands();
  const std::string block = "game_pad { move_do1 = { device=\"keyboard\" button=\"m\" } }";
  ASSERT_TRUE(ExtConExecuteBlock(block.c_str(), block.size()));
  struct Keyboard_c : test::FrameTestKeyboard {
    void Hold(int code, bool down) { m_KeyState[code] = down ? 0x80 : 0; }
  } keyboard;
  g_pKeyboard = &keyboard;
  hxItem_c* sword = Item(&m_Sword, 7, 0.0f);
  m_pLabels->AddLabel(sword);
  const struct {
    bool m_bHeld;
    bool m_bRight;
    bool m_bShift;
    bool m_bPicks;
  } cases[] = {{true, false, false, false}, {true, true, false, true}, {false, false, false, true},
               {false, true, false, false}, {true, true, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.m_bHeld) + " " + std::to_string(c.m_bRight) + " " + std::to_string(c.m_bShift));
    keyboard.Hold(0x32, c.m_bHeld);
    keyboard.m_bShift = c.m_bShift ? 1 : 0;
    m_pHero->ClearOrderList();
    m_pHero->m_Order.Clear();
    const bool taken = c.m_bRight ? m_pLabels->OnRightCommand("0") : m_pLabels->OnCommand("0");
    EXPECT_EQ(taken, !c.m_bShift) << "a Shift right click is left to the others";
    EXPECT_EQ(m_pHero->m_Order.m_pObject, c.m_bPicks ? sword : nullptr);
  }
  m_pHero->m_Order.Clear();
  g_pKeyboard = nullptr;
  GamePadUnload();
  GetModuleExtCon()->Shutdown();
}
}  // namespace
