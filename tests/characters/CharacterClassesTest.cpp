// CharacterClassesTest.cpp -- the characters' mesh variations from a generator seeded with their
// id, the brain stack's pops, the factory's classes and the player's part variations.
#include <gtest/gtest.h>

#include <cstring>

#include "characters/CharacterClasses.h"

namespace {
// Works out the expected variants with its own copy of the generator, so a change of its
// constants, its seed or the order of draws fails here.
TEST(CharacterClassesTest, MeshVariationsComeFromTheIdAndSkipPartsOfOneVariant) {
  NPC_c* character = new NPC_c(77, "wolf");
  const int32_t counts[kCharacterMeshParts] = {3, 1, 5, 0, 2, 1, 7, 4};
  std::memcpy(character->m_aiMeshVariantCounts, counts, sizeof(counts));
  character->ChooseMeshVariations();
  uint32_t x = 77;
  for (int32_t part = 0; part < kCharacterMeshParts; ++part) {
    // A part with 0 or 1 variants keeps variant 0 and uses no draw. Part 2 therefore gets the
    // second draw, not the third.
    if (counts[part] <= 1) {
      EXPECT_EQ(character->m_aiMeshVariants[part], 0) << part;
      continue;
    }
    // Unsigned arithmetic wraps at 32 bits. The first step from 77 gives 1142072648; shifted right
    // by 8 that is 4461221, and modulo 3 it picks variant 2 for part 0.
    x = x * 1664525u + 1013904223u;
    EXPECT_EQ(character->m_aiMeshVariants[part],
              static_cast<int32_t>((x >> 8) % static_cast<uint32_t>(counts[part])))
        << part;
  }
  character->Release();
}

TEST(CharacterClassesTest, TheFactoryMakesPlayersOfHeroClassesAndNothingWithoutADefinition) {
  // The replaced definition test stays in force for later calls until it is set back to null
  // below.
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
  // Variant 2 is the last of the three, so it is taken at once.
  EXPECT_TRUE(player->SetPartVariation(2, 2, -1));
  EXPECT_EQ(player->m_aiPartVariants[2], 2);
  EXPECT_TRUE(player->SetPartVariation(2, 5, 9));  // past the count: only the pending triple
  EXPECT_EQ(player->m_aiPartVariants[2], 2);
  EXPECT_EQ(player->m_aaiPendingVariations[2][2], 9);
  // The index one past the last part is refused.
  EXPECT_FALSE(player->SetPartVariation(kCharacterParts, 0, -1));
  hero->Release();
  wolf->Release();
}
}  // namespace
