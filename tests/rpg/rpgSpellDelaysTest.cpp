// rpgSpellDelaysTest.cpp -- a block of spell delays: every page reached through its own page table,
// SetAll writing the 284 delays and nothing beside them, copies that keep their own table, and
// the setters marking what they change for the send cycle.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "net/GameReplicate.h"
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
    EXPECT_EQ(delays.Page(page), delays.GetAll() + SpellPageFirst(page)) << page;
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
    EXPECT_EQ(guarded->m_Delays.Page(place.m_iPage)[place.m_iIndex], 7.5f) << place.m_iPage;
    EXPECT_EQ(guarded->m_Delays.Get(place.m_iPage, place.m_iIndex), 7.5f);
  }
  for (int32_t i = 0; i < kSpellCountAll; ++i) EXPECT_EQ(guarded->m_Delays.GetAll()[i], 7.5f);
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
  copy->Set(4, 2, 9.0f);
  assigned->SetAll(0.0f);
  EXPECT_EQ(source->Get(4, 2), 1.5f);
  source.reset();
  EXPECT_EQ(copy->Get(4, 2), 9.0f);
  EXPECT_EQ(copy->Page(12)[78], 3.0f);
}

// The block's send cycle on the server's channel: the bytes of its delta.
std::vector<uint8_t> Send(rpgSpellDelays_c& delays) {
  uint8_t buffer[kReplicateWindowSize];
  GameNetBuffer_t out = GameNetWriteBuffer(2, buffer, sizeof(buffer));
  bool changed = false;
  EXPECT_TRUE(delays.m_NetState.SendCycle(&delays, true, &out, &changed));
  return std::vector<uint8_t>(buffer, buffer + out.m_iPosition);
}

TEST(rpgSpellDelaysTest, TheSettersMarkThePagesTheyChangeForTheSendCycle) {
  const std::vector<uint8_t> nothing{0};
  auto delays = std::make_unique<rpgSpellDelays_c>();
  auto full = std::make_unique<rpgSpellDelays_c>();
  EXPECT_NE(Send(*delays), nothing);  // every page the first time
  EXPECT_EQ(Send(*delays), nothing);
  // Page 4 travels as the fourth field (index 3).
  delays->Set(4, 2, 1.5f);
  std::vector<uint8_t> sent = Send(*delays);
  ASSERT_GE(sent.size(), 2u);
  EXPECT_EQ(sent[0], 1);
  EXPECT_EQ(sent[1], 3);
  // Running down by less than its step of 0.2 s sends nothing; past it, the page goes again.
  delays->Advance(0.1f, full.get());
  EXPECT_EQ(Send(*delays), nothing);
  delays->Advance(0.15f, full.get());
  EXPECT_FLOAT_EQ(delays->Get(4, 2), 1.25f);
  sent = Send(*delays);
  ASSERT_GE(sent.size(), 2u);
  EXPECT_EQ(sent[1], 3);
  // Run out, the delay and its whole delay are 0.
  full->Set(4, 2, 1.5f);
  delays->Advance(5.0f, full.get());
  EXPECT_EQ(delays->Get(4, 2), 0.0f);
  EXPECT_EQ(full->Get(4, 2), 0.0f);
  Send(*delays);
  // A page that does not travel changes nothing on the wire.
  delays->Set(0, 1, 2.0f);
  EXPECT_EQ(Send(*delays), nothing);
  // An assigned block takes the delays without the setters: the cycle looks at every page.
  rpgSpellDelays_c other;
  other.Set(13, 0, 4.0f);
  *delays = other;
  sent = Send(*delays);
  ASSERT_GE(sent.size(), 2u);
  EXPECT_EQ(sent[0], 1);
  EXPECT_EQ(sent[1], 10);
}
}  // namespace
