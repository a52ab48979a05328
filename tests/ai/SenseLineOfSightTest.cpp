// SenseLineOfSightTest.cpp -- the owner's sight of a candidate through the active brain's cache of
// the last seen and the last unseen character.
#include <gtest/gtest.h>

#include "ai/Brain.h"
#include "ai/BrainFuzzy.h"
#include "ai/BrainRegistry.h"
#include "ai/SenseLineOfSight.h"
#include "tests/ai/BrainTestSupport.h"

namespace {
class SenseLineOfSightTest : public testing::Test {
 protected:
  void SetUp() override {
    BrainSetsClear();
    AIInstallCharacterLinks();
  }
  void TearDown() override {
    m_Characters.Clear();
    BrainSetsClear();
  }
  test::BrainCharacters m_Characters;
};
}  // namespace

TEST_F(SenseLineOfSightTest, AnswersComeFromTheActiveBrainsCacheOrTheRayWhichTheCacheRecords) {
  NPC_c* owner = m_Characters.Make("owner");
  NPC_c* near = m_Characters.Make("near");
  NPC_c* hidden = m_Characters.Make("hidden");
  EXPECT_FALSE(SenseLineOfSight(&owner->m_AIContext, near)) << "no active brain";

  ai::BrainSet_c* set = BrainSetAdd("watchers");
  set->Add(new ai::BrainFuzzy_c("watch"));
  test::GiveBrainSet(owner, set);
  ai::Brain_c* brain = CharacterFindBrain(owner, "watch");
  ASSERT_NE(brain, nullptr);
  EXPECT_FALSE(SenseLineOfSight(&owner->m_AIContext, nullptr));
  EXPECT_FALSE(SenseLineOfSight(nullptr, near));

  // Without a collision world nothing hides anybody: the ray says yes and the cache keeps it.
  EXPECT_TRUE(SenseLineOfSight(&owner->m_AIContext, near));
  EXPECT_EQ(brain->m_iSeenCache, static_cast<int32_t>(near->GetNetworkId()));
  // An id the cache holds as unseen is answered from it, the ray never asked.
  brain->m_iUnseenCache = static_cast<int32_t>(hidden->GetNetworkId());
  EXPECT_FALSE(SenseLineOfSight(&owner->m_AIContext, hidden));
  EXPECT_TRUE(SenseLineOfSight(&owner->m_AIContext, near));
  // A restart empties the cache: the next question asks the ray again.
  BrainRestart(brain);
  EXPECT_EQ(brain->m_iUnseenCache, -1);
  EXPECT_TRUE(SenseLineOfSight(&owner->m_AIContext, hidden));
  EXPECT_EQ(brain->m_iSeenCache, static_cast<int32_t>(hidden->GetNetworkId()));
}
