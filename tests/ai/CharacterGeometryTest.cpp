// CharacterGeometryTest.cpp -- two characters' horizontal distance, facing cosine and midpoint.
#include <gtest/gtest.h>

#include <cmath>

#include "ai/CharacterGeometry.h"
#include "characters/NPC.h"

namespace {
// Checks the horizontal helpers on a pair of characters that the fixture makes anew for each test.
// A test places the pair, sets the observer's direction where facing matters, and compares the
// results with values worked out by hand. The two heights differ in several cases, so a helper
// that counted y would miss them.
class CharacterGeometryTest : public testing::Test {
 protected:
  void TearDown() override {
    for (NPC_c* character : {m_pObserver, m_pOther}) {
      character->ReleaseBrainsAndSenses();
      character->Release();
    }
  }
  NPC_c* m_pObserver = new NPC_c(1, "observer");
  NPC_c* m_pOther = new NPC_c(2, "other");
};
}  // namespace

TEST_F(CharacterGeometryTest, TheFacingCosineIgnoresHeightAndIsOneAtOneSpot) {
  m_pObserver->PlaceAt(D3DXVECTOR4(5, 0, 5, 1));
  m_pObserver->SetDirection(D3DXVECTOR4(0, 0, 1, 0));
  struct Case_t {
    const char* m_pName;
    D3DXVECTOR4 m_vAt;
    float m_fCosine;
  } const cases[] = {
      {"ahead, higher up", D3DXVECTOR4(5, 9, 9, 1), 1.0f},
      {"abeam", D3DXVECTOR4(8, 0, 5, 1), 0.0f},
      {"behind", D3DXVECTOR4(5, 0, -7, 1), -1.0f},
      {"at 45 degrees", D3DXVECTOR4(7, 0, 7, 1), std::sqrt(0.5f)},
      {"straight above: one horizontal spot", D3DXVECTOR4(5, 3, 5, 1), 1.0f},
  };
  // From (5, 0, 5) the first target is offset by (0, 9, 4): with height the cosine would be about
  // 0.41, not 1.
  for (const Case_t& each : cases) {
    m_pOther->PlaceAt(each.m_vAt);
    const float cosine = CharacterFacingCosine(m_pObserver, m_pOther);
    EXPECT_FALSE(std::isnan(cosine)) << each.m_pName;
    EXPECT_NEAR(cosine, each.m_fCosine, 1e-5f) << each.m_pName;
  }
  EXPECT_EQ(CharacterFacingCosine(m_pObserver, m_pObserver), 1.0f);
}

TEST_F(CharacterGeometryTest, DistanceAndMidpointLeaveTheHeightOut) {
  m_pObserver->PlaceAt(D3DXVECTOR4(1, 5, 1, 1));
  m_pOther->PlaceAt(D3DXVECTOR4(4, -20, 5, 1));
  // The offset is (3, -25, 4), so the horizontal length is 5. The midpoint's y is 0, not the
  // average -7.5.
  EXPECT_FLOAT_EQ(CharacterHorizontalDistance(m_pObserver, m_pOther), 5.0f);
  const D3DXVECTOR4 middle = CharacterMidpoint(m_pObserver, m_pOther);
  EXPECT_FLOAT_EQ(middle.x, 2.5f);
  EXPECT_EQ(middle.y, 0.0f);
  EXPECT_FLOAT_EQ(middle.z, 3.0f);
}
