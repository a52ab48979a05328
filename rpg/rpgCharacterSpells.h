// rpgCharacterSpells.h -- what the game server's spell messages ask of a server character: the
// selected spell, the memorised spells and the spell belt's combinations; and the spell book.
//
// The casts themselves are the server character's (rpgCharacter_c::BeginCast). Main thread only.
#pragma once
#include <cstdint>

#include "core/PointerArray.h"
#include "rpg/SpellPages.h"

class Serializeable_c;
class Serializer_c;
class rpgCharacterInfo_c;

constexpr int32_t kSpellBeltSlots = 10;
constexpr int32_t kSpellBeltValues = 4;  // spell page, spell index and two more values

struct rpgSpellId_t {
  int32_t m_iPage;
  int32_t m_iIndex;
};

// Whether the page and index name a place of the book: the page within 0..15, the index below
// that page's own count of spells.
inline bool SpellBookHolds(int32_t page, int32_t index) { return SpellPlaceValid(page, index); }

// The kind of points a level of the page's spells costs: skill points (0) for the skill page, perk
// points (12) for the perk page, spell points (2) for every other page.
inline int32_t SpellPagePointKind(int32_t page) {
  return page == SPELL_PAGE_SKILL ? 0 : page == SPELL_PAGE_PERK ? 12 : 2;
}

// The perks a book may offer at once, and the levels from which the second and third tiers open.
constexpr int32_t kSpellBookOfferedPerks = 7;
constexpr int32_t kSpellBookPerkTier2 = 12;
constexpr int32_t kSpellBookPerkTier3 = 24;

// A character's spell book: its level of each of the 284 spells (0 not learned) and a mark per
// spell (whether it may be learned now), page after page, its free points of the three kinds (0
// skill, 2 spell and 12 perk points) and the perks currently offered for learning. Page and index
// come from clients: a place outside its page reads 0, and no write reaches it.
class rpgSpellBook_c {
 public:
  virtual ~rpgSpellBook_c() = default;
  // The factory "rpgSpellBook_c".
  virtual Serializer_c* GetSerializer();

  // The count of the kind's points; null for another kind.
  int32_t* FindPoints(int32_t kind);
  // Learns one level of the spell (learn) spending a point of its page's kind (0 skill, 12 perk,
  // any other page spell points), or gives one back and lowers the level by one. The caller
  // checks the points. False, nothing changed, outside the book.
  bool ChangeLevel(int32_t page, int32_t index, bool learn);
  // Offers anew up to seven perks the character may learn and has not learned, the higher tiers
  // first as its level opens them; none without a character.
  void UpdateLearnable(const rpgCharacterInfo_c* character);
  // The level of the spell; 0 outside the book.
  float Level(int32_t page, int32_t index) const {
    return SpellBookHolds(page, index) ? m_afLevels[SpellPageFirst(page) + index] : 0.0f;
  }
  bool IsMemorized(int32_t page, int32_t index) const {
    return SpellBookHolds(page, index) && m_abMemorized[SpellPageFirst(page) + index];
  }
  // Whether the perk (0..78) is offered now.
  bool IsPerkOffered(int32_t index) const {
    return index >= 0 && index < g_spellCountPerPage[SPELL_PAGE_PERK] && m_abPerkOffer[index];
  }
  // False, nothing changed, outside the book.
  bool Change(int32_t page, int32_t index, float level);
  bool Memorize(int32_t page, int32_t index, bool memorized);
  // Levels and marks of every page in order, the spell, skill and perk points, the offer bytes.
  // A level that is not a number reads as not learned. False on the stream's error.
  bool Transfer(Serializeable_c& stream);

  int32_t m_aiPoints[3] = {};  // kinds 0, 2 and 12
  int32_t m_iLearnableUpdates = 0;
  float m_afLevels[kSpellCountAll] = {};
  uint8_t m_abMemorized[kSpellCountAll] = {};
  uint8_t m_abPerkOffer[79] = {};
};
static_assert(sizeof(rpgSpellBook_c::m_abPerkOffer) == g_spellCountPerPage[SPELL_PAGE_PERK]);

class rpgCharacterSpells_c {
 public:
  rpgCharacterSpells_c();

  // The spell on the character's page, -1 for none.
  void SelectSpell(int32_t spell) { m_iSelectedSpell = spell; }
  // The client's selection: the spell by page and index (on, within the spell table) or none.
  void SetSpell(int32_t page, int32_t index, bool on);
  // Adds the spell to the memorised ones (flag set) or takes it out.
  void MemorizeSpell(int32_t page, int32_t index, bool flag);
  bool IsMemorized(int32_t page, int32_t index) const;
  // The belt slot takes the entry; false, nothing changed, outside 0..9.
  bool SetSpellComboSlot(int32_t slot, const int32_t (&entry)[kSpellBeltValues]);

  int32_t m_iSelectedSpell = -1;
  int32_t m_iSelectedPage = -1;  // the client's
  GrowArray_T<rpgSpellId_t, 16> m_Memorized;
  int32_t m_aaiSpellBelt[kSpellBeltSlots][kSpellBeltValues];
  uint8_t m_bHasSpellBook = 0;
  rpgSpellBook_c m_SpellBook;
};
