// CharacterScreenTest.cpp -- world points on the screen through the current view, the mini health
// bar's point at most 3.0 above a character's feet, its fraction and text, and the relation
// colours of characters.
#include <gtest/gtest.h>

#include "HXRender/FXGlobals.h"
#include "characters/NPC.h"
#include "characters/ObjectIdTables.h"
#include "characters/Player.h"
#include "collision/BoundingVolumes.h"
#include "gameui/CharacterScreen.h"
#include "platform/d3dx/D3DXMath.h"
#include "tests/gameui/KeyTextsSupport.h"

namespace {

// A view whose projection keeps x and y and puts w = z: a point at depth z lands at x / z, y / z.
class CharacterScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_Saved = FXGetViewProjMatrix();
    D3DXMATRIX m;
    D3DXMatrixIdentity(&m);
    m.m[2][3] = 1.0f;
    m.m[3][3] = 0.0f;
    FXSetViewProjMatrix(m);
  }
  void TearDown() override {
    FXSetViewProjMatrix(m_Saved);
    ResetObjectIdTables();
  }
  D3DXMATRIX m_Saved;
};

TEST_F(CharacterScreenTest, APointBehindTheEyeIsOffTheScreen) {
  struct Case {
    float world[3];
    int32_t result;
    float x, y;
  };
  const Case cases[] = {{{0.0f, 0.0f, 2.0f}, SCREEN_POS_ON, 0.5f, 0.5f},
                        {{1.0f, 1.0f, 2.0f}, SCREEN_POS_ON, 0.75f, 0.25f},
                        {{1.0f, 1.0f, -2.0f}, SCREEN_POS_OFF, -10.0f, -10.0f},
                        {{0.0f, 0.0f, 0.0f}, SCREEN_POS_OFF, -1.0f, -1.0f}};  // on the eye: no division
  for (const Case& c : cases) {
    float x = -1.0f, y = -1.0f;
    EXPECT_EQ(ProjectToScreen(c.world, &x, &y), c.result) << c.world[2];
    EXPECT_FLOAT_EQ(x, c.x);
    EXPECT_FLOAT_EQ(y, c.y);
  }
}

TEST_F(CharacterScreenTest, TheBarStandsAtMostThreeAboveTheFeet) {
  NPC_c tall(7, "tall");
  ASSERT_TRUE(IdTableAddCharacter(&tall, 7));
  D3DXMATRIX place;
  D3DXMatrixTranslation(&place, 0.0f, 0.0f, 10.0f);
  tall.SetTransform(place);
  BoundingBox_t box(D3DXVECTOR4(-0.5f, 0.0f, -0.5f, 1.0f), D3DXVECTOR4(0.5f, 5.0f, 0.5f, 1.0f));
  tall.m_pBox = &box;
  float x = 0.0f, y = 0.0f;
  ASSERT_EQ(CharacterScreenPos(7, &x, &y), SCREEN_POS_ON);
  EXPECT_FLOAT_EQ(y, 0.5f - 0.5f * 5.0f / 10.0f) << "the head";
  ASSERT_EQ(CharacterBarScreenPos(7, &x, &y), SCREEN_POS_ON);
  EXPECT_FLOAT_EQ(y, 0.5f - 0.5f * 3.0f / 10.0f) << "the bar";
  EXPECT_EQ(CharacterBarScreenPos(8, &x, &y), SCREEN_POS_NO_CHARACTER);
  tall.m_pBox = nullptr;
  IdTableRemoveCharacter(7);
}

TEST(MiniBarTest, TheFractionAndTheText) {
  struct Case {
    float health, maximum, fraction;
  };
  const Case cases[] = {{50, 100, 0.5f}, {150, 100, 1.0f}, {-5, 100, 0.0f}, {5, 0.0001f, 0.0f}, {5, 0.0f, 0.0f}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(MiniBarFraction(c.health, c.maximum), c.fraction) << c.health;
  test::KeyTexts_c texts({"level"});
  ASSERT_TRUE(texts.Loaded());
  EXPECT_STREQ(MiniBarText(0, "Wolf", 3.7f).Get(), "Wolf\nlevel 3");
  EXPECT_STREQ(MiniBarText(1, "Ann", 12.0f).Get(), "Ann\nlevel 12");
  EXPECT_STREQ(MiniBarText(2, "Barrel", 1.0f).Get(), "Barrel");
}

TEST(RelationColourTest, ANeutralStrangerIsWhiteAnotherPlayersCharacterDarkBlue) {
  NPC_c stranger(9, "stranger");
  EXPECT_EQ(CharacterRelationColor(&stranger), 0xFFFFFFFFu);
  EXPECT_EQ(CharacterRelationColor(nullptr), 0xFFFFFFFFu);
  Player_c other(10, "other");
  EXPECT_EQ(CharacterRelationColor(&other), 0xFF00007Du);
}

}  // namespace
