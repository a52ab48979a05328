// UINamesTest.cpp -- the numbers at the ends of object names, the spell belt's item kinds and the
// portraits' picture numbers.
#include <gtest/gtest.h>

#include "gameui/UINames.h"

// Reads the number behind the last underscore, or -1 when no digits stand there. The slot is
// written even when the answer is false: it starts at 99, and "combo_dropzone_10" still leaves 10
// in it.
TEST(UINames, TheNumberAfterTheLastUnderscoreAndOnlySlots0To9) {
  const struct {
    const char* name;
    int32_t number;
    bool slot;
  } cases[] = {
      {"belt_spell_3", 3, true},      {"combo_dropzone_9", 9, true}, {"combo_dropzone_10", 10, false},
      {"belt_spell_", -1, false},     {"belt_spell_x", -1, false},   {"beltspell", -1, false},
      {"combo_drop_zone", -1, false}, {"belt_spell_0", 0, true},     {nullptr, -1, false}};
  for (const auto& c : cases) {
    int32_t slot = 99;
    EXPECT_EQ(NumberAfterLastUnderscore(c.name), c.number) << (c.name ? c.name : "null");
    EXPECT_EQ(IsBeltSlotName(c.name, &slot), c.slot) << (c.name ? c.name : "null");
    EXPECT_EQ(slot, c.number);
  }
  EXPECT_GT(NumberAfterLastUnderscore("belt_spell_99999999999999"), 9) << "no overflow, still no slot";
}

// The code is matched as a whole value, not bit by bit: 0x1 and 0x20000 each give 4, but together
// as 0x20001 they give -1.
TEST(UINames, AnItemClassGivesItsBeltUsage) {
  const struct {
    uint32_t code;
    int32_t kind;
  } cases[] = {{0x1, 4},         {0x400, 4},      {0x20000, 4},    {0x40000, 3},     {0x20000000, 3},
               {0x40000000, 3},  {0x40000001, 3}, {0x40000002, 3}, {0x40000003, 2},  {0x40000004, 2},
               {0x40000005, -1}, {0x3, -1},       {0x0, -1},       {0x80000000, -1}, {0x20001, -1}};
  for (const auto& c : cases) EXPECT_EQ(ItemUsageKind(c.code), c.kind) << std::hex << c.code;
}

// The second argument names the hero who gets picture 1. The other known names have fixed numbers,
// and an unknown one such as "wolf" gives 0.
TEST(UINames, PortraitNumbersByTechName) {
  const struct {
    const char* name;
    int32_t index;
  } cases[] = {{"demo_hero", 1},          {"predelnik", 2}, {"tory", 7},
               {"warrior_in_crimson", 8}, {"wolf", 0},      {"", 0}};
  for (const auto& c : cases) EXPECT_EQ(PortraitIndexOfTechName(c.name, "demo_hero"), c.index) << c.name;
  EXPECT_EQ(PortraitIndexOfTechName("predelnik", ""), 2);
}
