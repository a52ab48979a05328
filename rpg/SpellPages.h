// SpellPages.h -- the sixteen spell pages and the number of spells on each: the one page-size
// table every spell place (delays, the spell book, the spell tables) is checked against.
#pragma once
#include <cstdint>

constexpr int32_t kSpellPageCount = 16;
constexpr int32_t kSpellCountAll = 284;

// Spells on pages 0..15 (skill, water, air, earth, fire, weapon, steampunk, cat, bear, wolf, crow,
// fighter, perk, Tel, victor, unofficial).
inline constexpr int32_t g_spellCountPerPage[kSpellPageCount] = {1,  19, 19, 19, 19, 12, 15, 13,
                                                                 12, 11, 11, 24, 79, 16, 5,  9};

enum SpellPage_t : int32_t {
  SPELL_PAGE_SKILL = 0,
  SPELL_PAGE_WEAPON = 5,
  SPELL_PAGE_PERK = 12,
  SPELL_PAGE_UNOFFICIAL = 15,
};

// Whether (page, index) names a spell: the page within 0..15, the index below its page's count.
constexpr bool SpellPlaceValid(int32_t page, int32_t index) {
  return page >= 0 && page < kSpellPageCount && index >= 0 && index < g_spellCountPerPage[page];
}

// The place of the page's first spell when the pages stand one after another in page order.
constexpr int32_t SpellPageFirst(int32_t page) {
  int32_t first = 0;
  for (int32_t p = 0; p < page && p < kSpellPageCount; ++p) first += g_spellCountPerPage[p];
  return first;
}
static_assert(SpellPageFirst(kSpellPageCount) == kSpellCountAll);
