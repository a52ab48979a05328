// rpgSpellDelaysTest.cpp -- a block of spell delays: every page reached through its own page table,
// SetAll writing the 284 delays and nothing beside them, and copies that keep their own table.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "rpg/rpgSpellDelays.h"

namespace {
// The block between two guard words, to see that nothing beside the delays is written.
struct Guarded_t {
  uint32_t m_uBefore = 0xA5A5A5A5u;
  rpgSpellDelays_c m_Delays;
  uint32_t m_uAfter = 0x5A5A5A5Au;
};

void ExpectOwnPages(const rpgSpellDelays_c& delays) {
  for (int32_t page = 0; page < kSpellPageCount; ++page)
    EXPECT_EQ(delays.m_apPages[page], &delays.m_afDelays[SpellPageFirst(page)]) << page;
}

TEST(rpgSpellDelaysTest, SetAllWritesEverySpellOfEveryPageAndNothingElse) {
  auto guarded = std::make_unique<Guarded_t>();
  for (int32_t page = 0; page < kSpellPageCount; ++page)
    for (int32_t index = 0; index < g_spellCountPerPage[page]; ++index)
      ASSERT_EQ(guarded->m_Delays.Get(page, index), 0.0f) << "a new block is all ready";
  ExpectOwnPages(guarded->m_Delays);
  guarded->m_Delays.SetAll(7.5f);
  const struct { int32_t m_iPage, m_iIndex; } places[] = {{0, 0}, {12, 78}, {15, 8}, {1, 18}, {11, 23}};
  for (const auto& place : places) {
    EXPECT_EQ(guarded->m_Delays.m_apPages[place.m_iPage][place.m_iIndex], 7.5f) << place.m_iPage;
    EXPECT_EQ(guarded->m_Delays.Get(place.m_iPage, place.m_iIndex), 7.5f);
  }
  for (float delay : guarded->m_Delays.m_afDelays) EXPECT_EQ(delay, 7.5f);
  EXPECT_EQ(guarded->m_uBefore, 0xA5A5A5A5u);
  EXPECT_EQ(guarded->m_uAfter, 0x5A5A5A5Au);
  ExpectOwnPages(guarded->m_Delays);
  // Places outside the pages name no spell.
  EXPECT_EQ(guarded->m_Delays.Get(12, 79), 0.0f);
  EXPECT_EQ(guarded->m_Delays.Get(16, 0), 0.0f);
  EXPECT_FALSE(guarded->m_Delays.Set(15, 9, 1.0f));
}

TEST(rpgSpellDelaysTest, ACopyAndAnAssignedBlockKeepTheirOwnPageTables) {
  auto source = std::make_unique<rpgSpellDelays_c>();
  source->Set(12, 78, 3.0f);
  source->Set(4, 2, 1.5f);
  auto copy = std::make_unique<rpgSpellDelays_c>(*source);
  ExpectOwnPages(*copy);
  EXPECT_EQ(copy->Get(12, 78), 3.0f);
  EXPECT_EQ(copy->Get(4, 2), 1.5f);
  auto assigned = std::make_unique<rpgSpellDelays_c>();
  *assigned = *source;
  ExpectOwnPages(*assigned);
  EXPECT_EQ(assigned->Get(4, 2), 1.5f);
  // Writing through a copy's table changes the copy alone, and the source may go first.
  copy->m_apPages[4][2] = 9.0f;
  assigned->SetAll(0.0f);
  EXPECT_EQ(source->Get(4, 2), 1.5f);
  source.reset();
  EXPECT_EQ(copy->Get(4, 2), 9.0f);
  EXPECT_EQ(copy->Page(12)[78], 3.0f);
}
}  // namespace
