// RandomGeneratorTest.cpp -- named random generators: the step rule, the list, the time seed.
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "core/CallbackLists.h"
#include "core/ChainedListsRestore.h"
#include "core/Crc32.h"
#include "core/ModuleRandom.h"
#include "core/NamedRandomGenerators.h"
#include "core/RandomLcg.h"

namespace {
// The program's named generators in construction order, and whether the clock seeds them.
const struct {
  const char* name;
  bool timeSeeded;
} kNamed[] = {
    {"Common random", false},
    {"LandRandom", false},
    {"LandRpgRandom", false},
    {"ServerMapsSeeds", true},
    {"PathRand", false},
    {"GameSpellRandom", false},
    {"ProjectileRandom", false},
    {"PerceptionRandom", false},
    {"BrainRandom", false},
    {"CharacterRandom", true},
    {"ItemTableRandom", true},
    {"DropTableRandom", true},
    {"FindCharacterRandomPos", false},
    {"ClientRandomNumberGenerator", false},
    {"RpgRandom", false},
    {"ServerWorldRandom", true},
    {"ServerRandomNumberGenerator", true},
    {"BehaviorRandom", false},
    {"PerceptionFilterRandom", false},
    {"ServerGeneratorsRandom", true},
    {"ItemGenerateRandom", true},
    {"ServerSpellRandom", true},
    {"ServerRandom", true},
};
constexpr int kNamedCount = sizeof(kNamed) / sizeof(kNamed[0]);

std::vector<std::string> ListNames() {
  std::vector<std::string> names;
  for (RandomGeneratorNode_t* node = RandomGeneratorList(); node; node = node->m_pNext) {
    EXPECT_STREQ(node->m_pName, node->m_pGenerator->GetName());
    names.push_back(node->m_pName);
  }
  return names;
}
}  // namespace

// The list is the process's: a module shutdown or a window close an earlier test ran emptied it,
// and the next start brings it back, as here.
class RandomGeneratorTest : public testing::Test {
 protected:
  void SetUp() override { RandomGeneratorListRestore(); }
};

TEST_F(RandomGeneratorTest, StepRuleFromSeedZero) {
  RandomGenerator_c generator(0);
  EXPECT_EQ(generator.Next(), 1013904223u);
  EXPECT_EQ(generator.Next(), 1013904223u * 1664525u + 1013904223u);
  EXPECT_EQ(generator.GetSeed(), 1013904223u * 1664525u + 1013904223u);
  generator.SetSeed(0);
  EXPECT_EQ(generator.Next(), 1013904223u);
}

TEST_F(RandomGeneratorTest, SameSeedSameSequenceAndNoSharing) {
  RandomGenerator_c a(12345, "a"), b(12345, "b");
  std::vector<uint32_t> first, second;
  for (int i = 0; i < 8; ++i) first.push_back(a.Next());
  // Drawing from a changed nothing in b.
  EXPECT_EQ(b.GetSeed(), 12345u);
  for (int i = 0; i < 8; ++i) second.push_back(b.Next());
  EXPECT_EQ(first, second);
}

TEST_F(RandomGeneratorTest, EqualBoundsReturnLowWithoutStepping) {
  RandomGenerator_c generator(77);
  EXPECT_EQ(RandomLcgRange(generator.State(), 5, 5), 5u);
  EXPECT_EQ(generator.GetSeed(), 77u);
  EXPECT_EQ(RandomLcgRange(generator.State(), 0, 10), (77u * 1664525u + 1013904223u) % 10);
}

TEST_F(RandomGeneratorTest, NewestNamedGeneratorHeadsTheListUntilDestroyed) {
  int before = RandomGeneratorCount();
  RandomGenerator_c unnamed(1);
  EXPECT_EQ(RandomGeneratorCount(), before);
  {
    RandomGenerator_c first(1, "first");
    RandomGenerator_c second(2, "second");
    EXPECT_EQ(RandomGeneratorList()->m_pGenerator, &second);
    EXPECT_EQ(RandomGeneratorList()->m_pNext->m_pGenerator, &first);
    EXPECT_EQ(RandomGeneratorCount(), before + 2);
  }
  EXPECT_EQ(RandomGeneratorCount(), before);
  EXPECT_STREQ(RandomGeneratorList()->m_pName, "ServerRandom");
}

// Walks the list only, naming no generator object: the list is full because the generators'
// file is linked whole, as in the game's executable, not because this test refers to them.
TEST_F(RandomGeneratorTest, ProgramGeneratorsAreListedNewestFirst) {
  std::vector<std::string> expected;
  for (int i = kNamedCount - 1; i >= 0; --i) expected.push_back(kNamed[i].name);
  EXPECT_EQ(ListNames(), expected);
}

TEST_F(RandomGeneratorTest, EachProgramGeneratorFollowsTheRuleFromItsSeed) {
  int index = kNamedCount;
  for (RandomGeneratorNode_t* node = RandomGeneratorList(); node; node = node->m_pNext) {
    --index;
    RandomGenerator_c* generator = node->m_pGenerator;
    if (kNamed[index].timeSeeded)
      generator->SetSeed(4242);
    else
      EXPECT_EQ(generator->GetSeed(), 0u) << kNamed[index].name;
    uint32_t x = generator->GetSeed();
    for (int i = 0; i < 4; ++i) {
      x = x * 1664525u + 1013904223u;
      ASSERT_EQ(generator->Next(), x) << kNamed[index].name;
    }
  }
  EXPECT_EQ(index, 0);
}

TEST_F(RandomGeneratorTest, SeedFromTimeIsTheCrcOfTheSeconds) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    int64_t before = static_cast<int64_t>(std::time(nullptr));
    uint32_t seed = RandomSeedFromTime();
    if (static_cast<int64_t>(std::time(nullptr)) != before) continue;  // a second boundary passed
    uint8_t bytes[8];
    for (int i = 0; i < 8; ++i) bytes[i] = static_cast<uint8_t>(static_cast<uint64_t>(before) >> (8 * i));
    EXPECT_EQ(seed, Crc32(bytes, 8));
    return;
  }
  FAIL() << "the clock kept crossing second boundaries";
}

TEST_F(RandomGeneratorTest, ClosingTheWindowEmptiesTheList) {
  const uint32_t common = g_CommonRandom.GetSeed();
  g_CommonRandom.SetSeed(0);
  RandomGenerator_c late(5, "late");
  CallbackListsClearAll();
  EXPECT_EQ(RandomGeneratorList(), nullptr);
  EXPECT_EQ(RandomGeneratorCount(), 0);
  // The generators stay usable; destroying one finds no node and removes nothing.
  EXPECT_EQ(g_CommonRandom.Next(), 1013904223u);
  g_CommonRandom.SetSeed(common);
  // A start again brings the list back, for the tests after this one.
  RandomGeneratorListRestore();
  SerializerListRestore();
  EXPECT_NE(RandomGeneratorList(), nullptr);
}

TEST_F(RandomGeneratorTest, RandomModuleShutdownFreesTheListNodes) {
  Module_c* module = GetModuleRandom();
  EXPECT_STREQ(module->GetName(), "ModuleRandom_c");
  EXPECT_EQ(module->GetDependencies(), nullptr);
  AddModule(module);
  ASSERT_TRUE(StartAllModules());
  EXPECT_TRUE(module->IsStarted());
  EXPECT_EQ(RandomGeneratorCount(), kNamedCount);
  StopAllModules();
  EXPECT_FALSE(module->IsStarted());
  EXPECT_EQ(RandomGeneratorList(), nullptr);
}
