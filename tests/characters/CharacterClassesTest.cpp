// CharacterClassesTest.cpp -- the characters' mesh variations from a generator seeded with their
// id, the brain stack's pops, the factory's classes and the player's part variations.
#include <gtest/gtest.h>

#include <cstring>

#include "characters/CharacterClasses.h"

namespace {
TEST(CharacterClassesTest, MeshVariationsComeFromTheIdAndSkipPartsOfOneVariant) {
  NPC_c* character = new NPC_c(77, "wolf");
  const int32_t counts[kCharacterMeshParts] = {3, 1, 5, 0, 2, 1, 7, 4};
  std::memcpy(character->m_aiMeshVariantCounts, counts, sizeof(counts));
  character->ChooseMeshVariations();
  uint32_t x = 77;
  for (int32_t part = 0; part < kCharacterMeshParts; ++part) {
    if (counts[part] <= 1) {
      EXPECT_EQ(character->m_aiMeshVariants[part], 0) << part;
      continue;
    }
    x = x * 1664525u + 1013904223u;
    EXPECT_EQ(character->m_aiMeshVariants[part],
              static_cast<int32_t>((x >> 8) % static_cast<uint32_t>(counts[part])))
        << part;
  }
  character->Release();
}

TEST(CharacterClassesTest, PopsStopAtTheEmptyStackAndCountsBelowOneCountFromTheDepth) {
  const struct {
    int32_t m_iCount;
    int32_t m_iDepthAfter;
  } cases[] = {{1, 3}, {3, 1}, {4, 0}, {9, 0}, {0, 0}, {-1, 0}, {-100, 0}};
  for (const auto& each : cases) {
    NPC_c character(1, "wolf");
    for (const char* name : {"a", "b", "c", "d"}) character.PushBrain(name);
    character.ActivateBrain();
    character.PopBrain(each.m_iCount);
    EXPECT_EQ(character.m_iBrainDepth, each.m_iDepthAfter) << each.m_iCount;
    EXPECT_FALSE(character.HasActiveBrain());
    if (each.m_iDepthAfter > 0) {
      EXPECT_EQ(character.m_aszBrains[each.m_iDepthAfter - 1][0], 'a' + each.m_iDepthAfter - 1);
    }
    EXPECT_EQ(character.m_aszBrains[each.m_iDepthAfter][0], 0);
  }
}

TEST(CharacterClassesTest, TheFactoryMakesPlayersOfHeroClassesAndNothingWithoutADefinition) {
  SetCharacterDefinitionTest([](const char* tech) { return std::strcmp(tech, "ghost") != 0; });
  NPC_c* hero = CreateCharacter("hero_ann", "Ann", 9, 0.5f, true);
  NPC_c* wolf = CreateCharacter("wolf", "", 2, 0.0f, false);
  EXPECT_NE(dynamic_cast<Player_c*>(hero), nullptr);
  EXPECT_STREQ(hero->m_szCustomName.Get(), "Ann");
  EXPECT_EQ(dynamic_cast<Player_c*>(wolf), nullptr);
  EXPECT_NE(dynamic_cast<NPC_Walker_c*>(wolf), nullptr);
  EXPECT_EQ(CreateCharacter("ghost", "", 2, 0.0f, false), nullptr);
  SetCharacterDefinitionTest(nullptr);

  auto* player = static_cast<Player_c*>(hero);
  player->m_aiPartVariantCounts[2] = 3;
  EXPECT_TRUE(player->SetPartVariation(2, 2, -1));
  EXPECT_EQ(player->m_aiPartVariants[2], 2);
  EXPECT_TRUE(player->SetPartVariation(2, 5, 9));  // past the count: only the pending triple
  EXPECT_EQ(player->m_aiPartVariants[2], 2);
  EXPECT_EQ(player->m_aaiPendingVariations[2][2], 9);
  EXPECT_FALSE(player->SetPartVariation(kCharacterParts, 0, -1));
  hero->Release();
  wolf->Release();
}
}  // namespace
