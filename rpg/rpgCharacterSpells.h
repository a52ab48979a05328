// rpgCharacterSpells.h -- what the game server's spell messages ask of a server character: the
// selected spell, the memorised spells, the spell belt's combinations and the casts it is told to
// make.
//
// The rules of casting are still to come: a cast order is kept as the last one given (its kind,
// spell, target and points) for the cast to act on once spells exist. Main thread only.
#pragma once
#include <cstdint>

#include "core/PointerArray.h"
#include "platform/d3dx/D3DXMath.h"

class GameServerCharacter_i;

constexpr int32_t kSpellBeltSlots = 10;
constexpr int32_t kSpellBeltValues = 4;  // spell page, spell index and two more values

struct rpgCastOrder_t {
  uint8_t m_bInstant = 0;  // cast at once, else begin the cast
  int32_t m_iPage = -1;    // the spell a begun cast casts; -1 none
  int32_t m_iIndex = -1;
  GameServerCharacter_i* m_pTarget = nullptr;
  uint8_t m_bFlag = 0;  // an instant cast's flag
  D3DXVECTOR4 m_vFirst = D3DXVECTOR4(0, 0, 0, 1);
  D3DXVECTOR4 m_vSecond = D3DXVECTOR4(0, 0, 0, 1);
};

struct rpgSpellId_t {
  int32_t m_iPage;
  int32_t m_iIndex;
};

// The places of a spell book, as those of the spell table.
constexpr int32_t kSpellBookPages = 16;
constexpr int32_t kSpellBookSpells = 32;

// Whether the page and index name a place of the book.
inline bool SpellBookHolds(int32_t page, int32_t index) {
  return page >= 0 && page < kSpellBookPages && index >= 0 && index < kSpellBookSpells;
}

// A character's spell book as the rules' messages reach it: its level of each spell and which it
// has memorised, by page and index, and its free points of the three kinds (0 skill, 2 spell and
// 12 perk points). The spells it teaches come with the spell rules: the recomputations of the
// learnable spells are counted for now.
class rpgSpellBook_c {
 public:
  // The count of the kind's points; null for another kind.
  int32_t* FindPoints(int32_t kind);
  void UpdateLearnable() { ++m_iLearnableUpdates; }
  // The level of the spell; 0 outside the book.
  float Level(int32_t page, int32_t index) const {
    return SpellBookHolds(page, index) ? m_aafLevels[page][index] : 0.0f;
  }
  bool IsMemorized(int32_t page, int32_t index) const {
    return SpellBookHolds(page, index) && m_aabMemorized[page][index];
  }
  // False, nothing changed, outside the book.
  bool Change(int32_t page, int32_t index, float level);
  bool Memorize(int32_t page, int32_t index, bool memorized);

  int32_t m_aiPoints[3] = {};  // kinds 0, 2 and 12
  int32_t m_iLearnableUpdates = 0;
  float m_aafLevels[kSpellBookPages][kSpellBookSpells] = {};
  uint8_t m_aabMemorized[kSpellBookPages][kSpellBookSpells] = {};
};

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
  void CastSpell(GameServerCharacter_i* target, bool flag, const D3DXVECTOR4& first,
                 const D3DXVECTOR4& second);
  // The spell by page and index (-1, -1: none).
  void BeginCast(int32_t page, int32_t index, GameServerCharacter_i* target, const D3DXVECTOR4& first,
                 const D3DXVECTOR4& second);

  int32_t m_iSelectedSpell = -1;
  int32_t m_iSelectedPage = -1;  // the client's
  GrowArray_T<rpgSpellId_t, 16> m_Memorized;
  int32_t m_aaiSpellBelt[kSpellBeltSlots][kSpellBeltValues];
  rpgCastOrder_t m_LastCast;
  int32_t m_iCastOrders = 0;
  uint8_t m_bHasSpellBook = 0;
  rpgSpellBook_c m_SpellBook;
};
