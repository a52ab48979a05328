// MiniHealthBarTest.cpp -- the mini health bar of the game's layout: shown for a character that is
// there with its health and text (the pictures only with bars), hidden for an id nobody holds,
// placed with its bottom centre at the character's bar point and hidden when that point leaves
// the screen.
#include <gtest/gtest.h>

#include <string>

#include <cstring>

#include "HXRender/FXGlobals.h"
#include "characters/CharacterHighlight.h"
#include "characters/CharacterLinks.h"
#include "characters/Party.h"
#include "core/ModuleQrnConfig.h"
#include "gameui/GameControls.h"
#include "gameui/InputBlock.h"
#include "characters/NPC.h"
#include "characters/ObjectIdTables.h"
#include "collision/BoundingVolumes.h"
#include "core/ConsoleCoreCommands.h"
#include "gameui/MiniHealthBar.h"
#include "platform/d3dx/D3DXMath.h"
#include "rpg/rpgCharacterInfo.h"
#include "tests/HXRender/RenderTestSupport.h"
#include "tests/TestSupport.h"
#include "tests/gameui/KeyTextsSupport.h"
#include "ui/FrameDescription.h"
#include "ui/FrameEngine.h"
#include "ui/FramePictures.h"
#include "ui/FrameTextWidgets.h"

namespace {

// The view keeps x and y and puts w = z, as the screen-point tests do.
class MiniHealthBarTest : public test::RenderMediaTest {
 protected:
  MiniHealthBarTest() : RenderMediaTest("mini_health_bar", false) {}
  void FillMedia() override {
    ASSERT_TRUE(test::WriteFile(m_sMedia + "/healthbar_mini.ui",
                                test::ReadFile(std::string(MORQUIST_SOURCE_DIR) + "/media/ui/healthbar_mini.ui")));
  }
  void SetUp() override {
    RenderMediaTest::SetUp();
    ConsoleRegisterCoreCommands();
    FrameDescriptionRegister();
    // An input pass over no frames: no pointer left over a frame by an earlier test hides the bar.
    FramesUpdate(0.0);
    // The matrix is global to the renderer, so the old one is kept for TearDown.
    m_Saved = FXGetViewProjMatrix();
    D3DXMATRIX m;
    D3DXMatrixIdentity(&m);
    // A point is multiplied as a row, so w = z * m[2][3] + 1 * m[3][3]. With 1 and 0 there, w is
    // z, and the division then makes distant points move towards the middle.
    m.m[2][3] = 1.0f;
    m.m[3][3] = 0.0f;
    FXSetViewProjMatrix(m);
  }
  // Deleting the frames also deletes the bar, so asking for it afterwards must give null and not a
  // stale pointer.
  void TearDown() override {
    FXSetViewProjMatrix(m_Saved);
    ResetObjectIdTables();
    FrameDescriptionReset();
    while (FrameListNode_t* head = FramesGetListHead()) delete head->m_pFrame;
    EXPECT_EQ(GetMiniHealthBar(), nullptr) << "the frame list owns the bar";
    RenderMediaTest::TearDown();
  }
  D3DXMATRIX m_Saved;
};

TEST_F(MiniHealthBarTest, TheBarFollowsItsCharacterWithItsHealthAndHidesWithoutIt) {
  // The table holds just this key, with itself as text, which gives the "level 3" expected below
  // the name.
  test::KeyTexts_c texts({"level"});
  ASSERT_TRUE(texts.Loaded());
  UIMiniHealthBar_c* bar = MiniHealthBarCreate();
  ASSERT_NE(bar, nullptr);
  EXPECT_FALSE(bar->IsVisible());
  NPC_c wolf(7, "wolf");
  ASSERT_TRUE(IdTableAddCharacter(&wolf, 7));
  auto* rules = new rpgCharacterInfo_c;
  wolf.m_pRpgData = rules;  // the character owns it
  rules->m_afCharacteristics[RPG_MAX_HP] = 40.0f;
  // 10 of a maximum of 40 is 0.25, the share of the full front width expected below.
  rules->SetHealthValue(10.0f);
  rules->m_fLevel = 3.0f;
  D3DXMATRIX place;
  // Ten units in front of the eye, so w is 10 in the placing worked out further down.
  D3DXMatrixTranslation(&place, 0.0f, 0.0f, 10.0f);
  wolf.SetTransform(place);
  // The box reaches from 0 to 2 in height, and its top sets how far above the feet the bar stands.
  BoundingBox_t box(D3DXVECTOR4(-0.5f, 0.0f, -0.5f, 1.0f), D3DXVECTOR4(0.5f, 2.0f, 0.5f, 1.0f));
  wolf.m_pBox = &box;

  ShowMiniHealthBar(7, true);
  ASSERT_TRUE(bar->IsVisible());
  EXPECT_EQ(bar->m_uCharacter, 7u);
  EXPECT_STREQ(bar->m_pName->GetText(), "wolf\nlevel 3");
  EXPECT_STREQ(bar->m_pNameHighlight->GetText(), "wolf\nlevel 3");
  EXPECT_NEAR(bar->m_pFront->m_fW, bar->m_fFrontWidth * 0.25f, 1e-6f) << "a quarter of its health";
  EXPECT_FALSE(bar->m_pBack->HasFlag(FRAME_HIDDEN));
  ShowMiniHealthBar(7, false);
  EXPECT_TRUE(bar->m_pBack->HasFlag(FRAME_HIDDEN) && bar->m_pFront->HasFlag(FRAME_HIDDEN)) << "no bars";

  // Placed with the bar's bottom centre at the point 2.0 over the feet: (0.5, 0.5 - 0.5 x 2 / 10).
  bar->Update(0.0);
  // The offset leads from the character's point to the picture's corner, so both corner checks add
  // it to the point on the screen.
  EXPECT_NEAR(bar->m_pBack->m_fX0, 0.5f + bar->m_BackOffset.x, 1e-5f);
  EXPECT_NEAR(bar->m_pBack->m_fY0, 0.4f + bar->m_BackOffset.y, 1e-5f);
  EXPECT_NEAR(bar->m_pBack->m_fX0 + bar->m_pBack->m_fW * 0.5f, 0.5f, 1e-5f) << "the layout's bar is centred";
  // Behind the eye the bar hides.
  D3DXMatrixTranslation(&place, 0.0f, 0.0f, -10.0f);
  wolf.SetTransform(place);
  // Now w is -10. The bar stays hidden until it is shown again, as the next step does.
  bar->Update(0.0);
  EXPECT_FALSE(bar->IsVisible());

  ShowMiniHealthBar(7, true);
  EXPECT_TRUE(bar->IsVisible());
  ShowMiniHealthBar(8, true);
  EXPECT_FALSE(bar->IsVisible()) << "nobody holds the id";
  // All bits set stands for no character; the id that was not found is not kept.
  EXPECT_EQ(bar->m_uCharacter, 0xFFFFFFFFu);
  // The box was declared after the wolf and is destroyed before it, so the wolf must not keep
  // pointing at it.
  wolf.m_pBox = nullptr;
  IdTableRemoveCharacter(7);
}

TEST_F(MiniHealthBarTest, TheControlsShowTheHoveredCharacterWithBarsForTheHerosEnemyOrAPartyMembersCreature) {
  test::KeyTexts_c texts({"level"});
  ASSERT_TRUE(texts.Loaded());
  UIMiniHealthBar_c* bar = MiniHealthBarCreate();
  ASSERT_NE(bar, nullptr);
  // Both globals are changed below and copied back whole at the end of the test.
  const CharacterLinks_t savedLinks = g_CharacterLinks;
  const EngineSettings_t savedSettings = g_EngineSettings;
  // Calls any two different values enemies. With the hero at alignment 1, a wolf at 2 is an enemy
  // and a wolf at 1 is a friend.
  g_CharacterLinks.m_pfnRpgIsEnemy = [](int32_t a, int32_t b) { return a != b; };
  // Makes the character named hero the main hero, whose enemies get the bars.
  std::snprintf(g_EngineSettings.m_szClCharacter, sizeof(g_EngineSettings.m_szClCharacter), "%s", "hero");
  auto* hero = new NPC_c(1, "hero");
  auto* wolf = new NPC_c(7, "wolf");
  ASSERT_TRUE(IdTableAddCharacter(hero, 1) && IdTableAddCharacter(wolf, 7));
  hero->m_iAlignment = 1;
  PartyAdd(hero);

  // Parent 1 is the hero's id, 9 belongs to nobody in the party and -1 is no parent. Bars are
  // expected for an enemy or for a party member's creature. The last three cases use an enemy that
  // would have bars, so the switch, the block or the alpha alone hides it.
  const struct {
    const char* m_szCase;
    bool m_bInfoOn, m_bBlocked;
    float m_fAlpha;
    int32_t m_iAlignment, m_iParent;
    bool m_bShown, m_bBars;
  } cases[] = {
      {"an enemy of the hero", true, false, 1.0f, 2, -1, true, true},
      {"a friend of the hero", true, false, 1.0f, 1, -1, true, false},
      {"a friend, the hero's creature", true, false, 1.0f, 1, 1, true, true},
      {"a friend, a stranger's creature", true, false, 1.0f, 1, 9, true, false},
      {"the hover info switch off", false, false, 1.0f, 2, -1, false, false},
      {"under a game block", true, true, 1.0f, 2, -1, false, false},
      {"faded out", true, false, 0.0f, 2, -1, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.m_szCase);
    // Starts each case with the bar shown and its bars on, so a hidden bar or missing bars must
    // come from HoverCharacterInfo.
    ShowMiniHealthBar(7, true);
    g_Controls.m_bHoverInfo = c.m_bInfoOn;
    if (c.m_bBlocked) SetInputBlock(true);
    *wolf->GetAlpha() = c.m_fAlpha;
    wolf->m_iAlignment = c.m_iAlignment;
    wolf->m_iParentId = c.m_iParent;
    g_pControlsHoveredCharacter = wolf;
    HoverCharacterInfo();
    EXPECT_EQ(bar->IsVisible(), c.m_bShown);
    // The pictures are compared just for a shown bar, as their flags tell nothing about a hidden
    // one.
    if (c.m_bShown) {
      EXPECT_EQ(!bar->m_pBack->HasFlag(FRAME_HIDDEN), c.m_bBars);
    }
    // Lifts the block within the same case, so it does not reach the next one.
    if (c.m_bBlocked) SetInputBlock(false);
  }
  // Nothing hovered: the bar hides.
  g_Controls.m_bHoverInfo = 1;
  *wolf->GetAlpha() = 1.0f;
  // The switch and the alpha are back at values that allow the bar, which leaves the missing
  // character as the reason to hide it. It also drops the pointer before the wolf is released.
  g_pControlsHoveredCharacter = nullptr;
  HoverCharacterInfo();
  EXPECT_FALSE(bar->IsVisible());

  // The party and the id table give up both characters before their references are released.
  PartyRemoveAll();
  IdTableRemoveCharacter(7);
  IdTableRemoveCharacter(1);
  wolf->Release();
  hero->Release();
  InputBlockReset();
  g_CharacterLinks = savedLinks;
  g_EngineSettings = savedSettings;
}

}  // namespace
