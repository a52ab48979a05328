// rpgCharacterSpells.cpp -- a character's spell book, and a server character's spell selection,
// memorised spells, spell belt and cast orders.
#include "rpg/rpgCharacterSpells.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "core/RandomLcg.h"
#include "core/Serialize.h"
#include "core/Serializer.h"
#include "rpg/RpgSpellLinks.h"
#include "rpg/rpgCharacterInfo.h"

// Maps the sparse kind numbers to the dense counters: 0 to slot 0, 2 to slot 1, 12 to slot 2. The
// pointer leads into the book itself, so writing through it changes the points.
int32_t* rpgSpellBook_c::FindPoints(int32_t kind) {
  switch (kind) {
    case 0:
      return &m_aiPoints[0];
    case 2:
      return &m_aiPoints[1];
    case 12:
      return &m_aiPoints[2];
    default:
      return nullptr;
  }
}

bool rpgSpellBook_c::ChangeLevel(int32_t page, int32_t index, bool learn) {
  if (!SpellBookHolds(page, index)) return false;
  // Not null here, since SpellPagePointKind returns only 0, 2 or 12.
  int32_t* points = FindPoints(SpellPagePointKind(page));
  // The points saturate: a client that spends from an empty counter cannot wrap it round.
  *points =
      static_cast<int32_t>(std::clamp<int64_t>(int64_t{*points} + (learn ? -1 : 1), INT32_MIN, INT32_MAX));
  // Learning moves points and level in opposite directions: with 3 points and level 1 it leaves 2
  // points and level 2, and giving back restores both.
  m_afLevels[SpellPageFirst(page) + index] += learn ? 1.0f : -1.0f;
  return true;
}

namespace {
// A list of candidate perks of one tier, from which random ones are taken.
struct PerkTier_t {
  // Room for the whole perk page, so a tier fits even when every perk falls into it.
  int32_t m_aiIndices[79];
  int32_t m_iCount = 0;

  // Needs a tier that is not empty. The last entry fills the gap, so no perk is drawn twice and
  // order is lost: taking the first of 4, 9, 15 returns 4 and leaves 15, 9.
  int32_t Take() {
    const int32_t at = RandomCrtRange(0, m_iCount);
    const int32_t index = m_aiIndices[at];
    m_aiIndices[at] = m_aiIndices[--m_iCount];
    return index;
  }
};
}  // namespace

void rpgSpellBook_c::UpdateLearnable(const rpgCharacterInfo_c* character) {
  ++m_iLearnableUpdates;
  // Cleared before the null test, so a call without a character withdraws the old offer.
  std::fill(std::begin(m_abPerkOffer), std::end(m_abPerkOffer), uint8_t{0});
  if (!character) return;
  const float level = character->m_fLevel;
  // Clamped before the cast because converting a float outside the integer's range is undefined.
  // The fraction is dropped, so level 11.9 counts as 11 and keeps the second tier shut; a level
  // that is not finite becomes 0 and opens no tier.
  const int32_t whole = std::isfinite(level) ? static_cast<int32_t>(std::clamp(level, -1.0f, 1000.0f)) : 0;
  PerkTier_t tiers[3];
  for (int32_t index = 0; index < g_spellCountPerPage[SPELL_PAGE_PERK]; ++index) {
    const rpgSpellInfo_c* info = g_RpgSpellLinks.m_pfnFind(SPELL_PAGE_PERK, index);
    if (!info || Level(SPELL_PAGE_PERK, index) > 0.0f || !g_RpgSpellLinks.m_pfnCanLearn(info, character))
      continue;
    const int32_t access = g_RpgSpellLinks.m_pfnAccessLevel(info);
    // Access level 11 falls in the first tier, 12 to 23 in the second, 24 and above in the third.
    PerkTier_t& tier = tiers[access < kSpellBookPerkTier2 ? 0 : access < kSpellBookPerkTier3 ? 1 : 2];
    tier.m_aiIndices[tier.m_iCount++] = index;
  }
  // The tiers the level opens, highest first: the third from 24, the second from 12, the first from 1.
  const int32_t opens[3] = {1, kSpellBookPerkTier2, kSpellBookPerkTier3};
  int32_t taken = 0;
  // Each pass takes at most one perk from every open tier, highest first, until seven are taken or
  // a pass finds nothing. At level 24 with plenty in each tier, that gives three of the third, two
  // of the second and two of the first.
  for (bool took = true; took && taken < kSpellBookOfferedPerks;) {
    took = false;
    for (int32_t tier = 2; tier >= 0 && taken < kSpellBookOfferedPerks; --tier) {
      if (whole < opens[tier] || tiers[tier].m_iCount == 0) continue;
      m_abPerkOffer[tiers[tier].Take()] = 1;
      ++taken;
      took = true;
    }
  }
}

// Sets the level outright and leaves the points alone, unlike ChangeLevel.
bool rpgSpellBook_c::Change(int32_t page, int32_t index, float level) {
  if (!SpellBookHolds(page, index)) return false;
  m_afLevels[SpellPageFirst(page) + index] = level;
  return true;
}

bool rpgSpellBook_c::Memorize(int32_t page, int32_t index, bool memorized) {
  if (!SpellBookHolds(page, index)) return false;
  m_abMemorized[SpellPageFirst(page) + index] = memorized ? 1 : 0;
  return true;
}

// The order of these transfers is the stored form, with each level followed by its mark; changing
// it makes existing data unreadable. Single results are not tested here, as the stream's error
// state is asked once at the end.
bool rpgSpellBook_c::Transfer(Serializeable_c& stream) {
  for (int32_t spell = 0; spell < kSpellCountAll; ++spell) {
    stream.TransferValue(m_afLevels[spell]);
    stream.TransferValue(m_abMemorized[spell]);
  }
  stream.TransferValue(m_aiPoints[1]);  // spell, skill, perk points
  stream.TransferValue(m_aiPoints[0]);
  stream.TransferValue(m_aiPoints[2]);
  stream.Transfer(m_abPerkOffer, sizeof(m_abPerkOffer));
  // Runs after a failed read too, so the book is left with finite levels and with marks of 0 or 1
  // in either case.
  if (stream.IsReading()) {
    for (float& level : m_afLevels)
      if (!std::isfinite(level)) level = 0.0f;
    for (uint8_t& mark : m_abMemorized) mark = mark ? 1 : 0;
    for (uint8_t& offered : m_abPerkOffer) offered = offered ? 1 : 0;
  }
  return !stream.HasError();
}

namespace {
void SpellBookBody(Serializeable_c& stream, rpgSpellBook_c*& book) {
  if (book) book->Transfer(stream);
}
SerializerInstance_c<rpgSpellBook_c> g_SpellBookSerializer("rpgSpellBook_c", SpellBookBody);
}  // namespace

Serializer_c* rpgSpellBook_c::GetSerializer() { return &g_SpellBookSerializer; }

// The belt has no initializer in the class, so its values are undefined until this loop sets them
// to -1.
rpgCharacterSpells_c::rpgCharacterSpells_c() {
  for (auto& entry : m_aaiSpellBelt)
    for (int32_t& value : entry) value = -1;
}

// Page and index are set or cleared together, so a place outside the book clears the earlier
// selection instead of keeping it.
void rpgCharacterSpells_c::SetSpell(int32_t page, int32_t index, bool on) {
  const bool spell = on && SpellBookHolds(page, index);
  m_iSelectedPage = spell ? page : -1;
  m_iSelectedSpell = spell ? index : -1;
}

bool rpgCharacterSpells_c::IsMemorized(int32_t page, int32_t index) const {
  for (const rpgSpellId_t& spell : m_Memorized)
    if (spell.m_iPage == page && spell.m_iIndex == index) return true;
  return false;
}

// Keeps the list free of duplicates: a spell already there is not added again, and taking out one
// that is absent does nothing. This list is separate from the marks in the spell book.
void rpgCharacterSpells_c::MemorizeSpell(int32_t page, int32_t index, bool flag) {
  for (int32_t i = 0; i < m_Memorized.Count(); ++i)
    if (m_Memorized[i].m_iPage == page && m_Memorized[i].m_iIndex == index) {
      if (!flag) m_Memorized.RemoveAt(i);
      // Leaving at the first match also means the loop does not go on over a list that RemoveAt
      // has just shifted.
      return;
    }
  if (flag) m_Memorized.Push({page, index});
}

bool rpgCharacterSpells_c::SetSpellComboSlot(int32_t slot, const int32_t (&entry)[kSpellBeltValues]) {
  if (slot < 0 || slot >= kSpellBeltSlots) return false;
  for (int32_t i = 0; i < kSpellBeltValues; ++i) m_aaiSpellBelt[slot][i] = entry[i];
  return true;
}
