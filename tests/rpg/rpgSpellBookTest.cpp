// rpgSpellBookTest.cpp -- a character's spell book: its paged places, learning and giving back a
// level, the perk offer by tiers and its saved form.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "core/Serialize.h"
#include "core/Serializer.h"
#include "platform/crt/CrtRandom.h"
#include "rpg/RpgSpellLinks.h"
#include "rpg/rpgCharacterInfo.h"
#include "rpg/rpgCharacterSpells.h"
#include "tests/rpg/StoryStreamSupport.h"

namespace {

// Perks as the links answer for them: whether each exists, may be learned and its access level.
struct FakePerk_t {
  bool m_bExists = false;
  bool m_bLearnable = true;
  int32_t m_iAccess = 1;
};
FakePerk_t g_aPerks[79];

// The pointer only carries the address of a FakePerk_t and must not be read as an rpgSpellInfo_c.
// PerkOf turns it back into an index by its distance from the start of g_aPerks.
const rpgSpellInfo_c* PerkInfo(int32_t index) {
  return reinterpret_cast<const rpgSpellInfo_c*>(&g_aPerks[index]);
}
int32_t PerkOf(const rpgSpellInfo_c* info) {
  return static_cast<int32_t>(reinterpret_cast<const FakePerk_t*>(info) - g_aPerks);
}

class rpgSpellBookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (FakePerk_t& perk : g_aPerks) perk = FakePerk_t{};
    // The page and the range are tested before g_aPerks is read, so a bad index gives null, like a
    // perk that does not exist. The lambdas capture nothing and work on the global array.
    g_RpgSpellLinks.m_pfnFind = [](int32_t page, int32_t index) -> const rpgSpellInfo_c* {
      return page == SPELL_PAGE_PERK && index >= 0 && index < 79 && g_aPerks[index].m_bExists
                 ? PerkInfo(index)
                 : nullptr;
    };
    g_RpgSpellLinks.m_pfnCanLearn = [](const rpgSpellInfo_c* info, const rpgCharacterInfo_c*) {
      return g_aPerks[PerkOf(info)].m_bLearnable;
    };
    g_RpgSpellLinks.m_pfnAccessLevel = [](const rpgSpellInfo_c* info) {
      return g_aPerks[PerkOf(info)].m_iAccess;
    };
    // A fixed seed, so that a draw of perks is the same on each run.
    crt::srand(7);
  }
  void TearDown() override { RpgSpellLinksReset(); }

  // The perk indices with their access level.
  static void Perks(std::initializer_list<std::pair<int32_t, int32_t>> perks) {
    for (const auto& [index, access] : perks) g_aPerks[index] = FakePerk_t{true, true, access};
  }
  // How many offered perks have an access level in [low, high).
  static int32_t Offered(const rpgSpellBook_c& book, int32_t low, int32_t high) {
    int32_t count = 0;
    for (int32_t i = 0; i < 79; ++i)
      if (book.IsPerkOffered(i) && g_aPerks[i].m_iAccess >= low && g_aPerks[i].m_iAccess < high) ++count;
    return count;
  }
};

TEST_F(rpgSpellBookTest, EveryPageHasItsOwnSizeAndThePerksTheirPlaces) {
  rpgSpellBook_c book;
  struct Case_t {
    int32_t page, index;
    bool holds;
  } cases[] = {
      {0, 0, true},   {0, 1, false},   {1, 18, true},  {1, 19, false}, {12, 32, true},
      {12, 78, true}, {12, 79, false}, {14, 4, true},  {14, 5, false}, {15, 8, true},
      {16, 0, false}, {-1, 0, false},  {3, -1, false}, {5, 11, true},  {5, 12, false},
  };
  // Cases such as 1,18 and 1,19 stand on either side of a page's end. A place or page outside the
  // book is refused by each call that changes it, and reads as level 0 and not memorized.
  for (const Case_t& c : cases) {
    EXPECT_EQ(book.Change(c.page, c.index, 3.0f), c.holds) << c.page << "," << c.index;
    EXPECT_EQ(book.Level(c.page, c.index), c.holds ? 3.0f : 0.0f) << c.page << "," << c.index;
    EXPECT_EQ(book.Memorize(c.page, c.index, true), c.holds);
    EXPECT_EQ(book.IsMemorized(c.page, c.index), c.holds);
    EXPECT_EQ(book.ChangeLevel(c.page, c.index, true), c.holds);
  }
  // Neighbouring places stay apart: the last of page 1 is not the first of page 2.
  rpgSpellBook_c apart;
  apart.Change(1, 18, 5.0f);
  EXPECT_EQ(apart.Level(2, 0), 0.0f);
  EXPECT_EQ(apart.m_afLevels[SpellPageFirst(1) + 18], 5.0f);
  // Levels lie in one array, page after page. Page 15 starts at 275 and its 9 places bring the
  // total to the 284 of the saved form.
  EXPECT_EQ(SpellPageFirst(12), 175);
  EXPECT_EQ(SpellPageFirst(15), 275);
}

TEST_F(rpgSpellBookTest, ChangeLevelSpendsOrGivesBackThePointOfItsPage) {
  struct Case_t {
    int32_t page, index;
    bool learn;
    int32_t kind;  // the counter that moves
    float level;   // from 2
  } cases[] = {
      {12, 5, true, 12, 3.0f}, {3, 0, true, 2, 3.0f},   {0, 0, false, 0, 1.0f},
      {5, 2, true, 2, 3.0f},   {15, 8, false, 2, 1.0f}, {12, 78, false, 12, 1.0f},
  };
  for (const Case_t& c : cases) {
    rpgSpellBook_c book;
    // All three counters start at 10, so that a change to the wrong one shows. For page 3,
    // learning takes the level from 2 to 3 and counter 2 from 10 to 9, while 0 and 12 stay at 10.
    // Giving a level back makes the counter 11.
    for (const int32_t kind : {0, 2, 12}) *book.FindPoints(kind) = 10;
    book.Change(c.page, c.index, 2.0f);
    ASSERT_TRUE(book.ChangeLevel(c.page, c.index, c.learn));
    EXPECT_EQ(book.Level(c.page, c.index), c.level) << c.page << "," << c.index;
    for (const int32_t kind : {0, 2, 12})
      EXPECT_EQ(*book.FindPoints(kind), kind == c.kind ? (c.learn ? 9 : 11) : 10)
          << c.page << " kind " << kind;
  }
  // A place outside the book moves nothing; an empty counter does not wrap round.
  rpgSpellBook_c book;
  EXPECT_FALSE(book.ChangeLevel(0, 1, true));
  EXPECT_EQ(*book.FindPoints(0), 0);
  *book.FindPoints(2) = INT32_MIN;
  // The call still succeeds with the counter at its lowest value, which it leaves alone, as one
  // less would overflow an int32_t.
  EXPECT_TRUE(book.ChangeLevel(2, 0, true));
  EXPECT_EQ(*book.FindPoints(2), INT32_MIN);
}

TEST_F(rpgSpellBookTest, ALevel11CharacterIsOfferedOnlyFirstTierPerksAtMostSeven) {
  for (int32_t i = 0; i < 10; ++i) Perks({{i, 1 + i}});  // access 1..10
  Perks({{20, 12}, {21, 15}, {30, 24}, {31, 40}});
  rpgCharacterInfo_c character;
  character.m_fLevel = 11.9f;  // counts as 11
  rpgSpellBook_c book;
  book.UpdateLearnable(&character);
  // Ten perks qualify, with access 1 to 10, and seven is the most that are offered.
  EXPECT_EQ(Offered(book, 0, 12), 7);
  EXPECT_EQ(Offered(book, 12, 1000), 0);

  // At level 0 nothing is open; without a character the offer is only cleared.
  character.m_fLevel = 0.5f;
  book.UpdateLearnable(&character);
  EXPECT_EQ(Offered(book, 0, 1000), 0);
  // The offer is filled again first, so that the call with a null character has something to
  // clear.
  character.m_fLevel = 11.0f;
  book.UpdateLearnable(&character);
  book.UpdateLearnable(nullptr);
  EXPECT_EQ(Offered(book, 0, 1000), 0);
}

TEST_F(rpgSpellBookTest, ALevel30CharacterIsOfferedEveryHigherTierFirst) {
  Perks({{40, 30}, {41, 24}, {50, 13}});
  for (int32_t i = 0; i < 10; ++i) Perks({{i, 5}});
  rpgCharacterInfo_c character;
  character.m_fLevel = 30.0f;
  for (const unsigned seed : {1u, 2u, 3u, 99u}) {
    crt::srand(seed);
    rpgSpellBook_c book;
    book.UpdateLearnable(&character);
    EXPECT_TRUE(book.IsPerkOffered(40) && book.IsPerkOffered(41)) << seed;
    EXPECT_TRUE(book.IsPerkOffered(50)) << seed;
    // The three perks of the higher tiers take their places first, which leaves 7 - 3 = 4 for the
    // ten of the first tier. The seed may change which four, but not how many.
    EXPECT_EQ(Offered(book, 0, 12), 4) << seed;
  }
  // Level 12 opens the second tier but not the third; fewer candidates than seven are all offered.
  character.m_fLevel = 12.0f;
  rpgSpellBook_c book;
  for (int32_t i = 2; i < 10; ++i) g_aPerks[i].m_bExists = false;
  book.UpdateLearnable(&character);
  EXPECT_EQ(Offered(book, 24, 1000), 0);
  // Perk 50 has access 13 and is still offered at level 12: the level opens a tier as a whole and
  // is not held against the perk's own access. With perks 0 and 1 it makes three candidates for
  // seven places.
  EXPECT_TRUE(book.IsPerkOffered(50) && book.IsPerkOffered(0) && book.IsPerkOffered(1));
}

TEST_F(rpgSpellBookTest, APerkLearnedOrNotLearnableIsNeverOffered) {
  for (int32_t i = 0; i < 5; ++i) Perks({{i, 1}});
  g_aPerks[3].m_bLearnable = false;
  rpgCharacterInfo_c character;
  character.m_fLevel = 40.0f;
  rpgSpellBook_c book;
  book.Change(SPELL_PAGE_PERK, 1, 1.0f);
  for (const unsigned seed : {1u, 5u, 17u}) {
    crt::srand(seed);
    book.UpdateLearnable(&character);
    EXPECT_FALSE(book.IsPerkOffered(1));
    EXPECT_FALSE(book.IsPerkOffered(3));
    // Perk 1 is learned and perk 3 not learnable, so three candidates are left for seven places
    // and all are offered with each seed.
    EXPECT_TRUE(book.IsPerkOffered(0) && book.IsPerkOffered(2) && book.IsPerkOffered(4));
  }
}

TEST_F(rpgSpellBookTest, TheSavedFormRoundTripsInItsFixedOrder) {
  rpgSpellBook_c book;
  book.Change(0, 0, 1.0f);
  book.Change(12, 78, 2.0f);
  book.Memorize(15, 8, true);
  book.m_aiPoints[0] = 4;  // skill
  book.m_aiPoints[1] = 5;  // spell
  book.m_aiPoints[2] = 6;  // perk
  book.m_abPerkOffer[33] = 1;
  const std::string bytes = test::StoryBytes([&](Serializeable_c* s) { return book.Transfer(*s); });
  // The form has 4 bytes at the start, 5 for each of 284 places, three 4-byte counters and one
  // byte for each of 79 perks: 4 + 1420 + 12 + 79 = 1515.
  ASSERT_EQ(bytes.size(), 4u + 284u * 5u + 12u + 79u);
  float first = 0;
  std::memcpy(&first, bytes.data() + 4, 4);
  EXPECT_EQ(first, 1.0f);
  // The stream has the spell points before the skill points, unlike m_aiPoints: 4, 5, 6 in memory
  // is saved as 5, 4, 6. Saving in array order would swap the two for books already stored.
  EXPECT_EQ(bytes.substr(4 + 284 * 5, 12), test::U32Bytes(5) + test::U32Bytes(4) + test::U32Bytes(6));

  rpgSpellBook_c back;
  ASSERT_TRUE(test::ReadStory(bytes, [&](Serializeable_c* s) { return back.Transfer(*s); }));
  EXPECT_EQ(back.Level(12, 78), 2.0f);
  EXPECT_TRUE(back.IsMemorized(15, 8));
  EXPECT_TRUE(back.IsPerkOffered(33));
  EXPECT_EQ(back.m_aiPoints[1], 5);
  EXPECT_EQ(test::StoryBytes([&](Serializeable_c* s) { return back.Transfer(*s); }), bytes);

  // A level that is not a number reads as not learned; a short form is the stream's error.
  std::string damaged = bytes;
  // The bits of a float NaN, put over the level of page 0, place 0, which follows the first 4
  // bytes. The read succeeds and the level becomes 0.
  const uint32_t nan = 0x7FC00000u;
  std::memcpy(damaged.data() + 4, &nan, 4);
  rpgSpellBook_c fixed;
  ASSERT_TRUE(test::ReadStory(damaged, [&](Serializeable_c* s) { return fixed.Transfer(*s); }));
  EXPECT_EQ(fixed.Level(0, 0), 0.0f);
  rpgSpellBook_c shortRead;
  // The byte cut off is the last of the perk offer, so even a loss at the very end must fail the
  // read.
  EXPECT_FALSE(test::ReadStory(bytes.substr(0, bytes.size() - 1),
                               [&](Serializeable_c* s) { return shortRead.Transfer(*s); }));
  EXPECT_STREQ(book.GetSerializer()->GetClassName(), "rpgSpellBook_c");
}

}  // namespace
