// rpgCharacterSpells.cpp -- a server character's spell selection, memorised spells, spell belt
// and cast orders.
#include "rpg/rpgCharacterSpells.h"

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

bool rpgSpellBook_c::Change(int32_t page, int32_t index, float level) {
  if (!SpellBookHolds(page, index)) return false;
  m_aafLevels[page][index] = level;
  return true;
}

bool rpgSpellBook_c::Memorize(int32_t page, int32_t index, bool memorized) {
  if (!SpellBookHolds(page, index)) return false;
  m_aabMemorized[page][index] = memorized ? 1 : 0;
  return true;
}

rpgCharacterSpells_c::rpgCharacterSpells_c() {
  for (auto& entry : m_aaiSpellBelt)
    for (int32_t& value : entry) value = -1;
}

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

void rpgCharacterSpells_c::MemorizeSpell(int32_t page, int32_t index, bool flag) {
  for (int32_t i = 0; i < m_Memorized.Count(); ++i)
    if (m_Memorized[i].m_iPage == page && m_Memorized[i].m_iIndex == index) {
      if (!flag) m_Memorized.RemoveAt(i);
      return;
    }
  if (flag) m_Memorized.Push({page, index});
}

bool rpgCharacterSpells_c::SetSpellComboSlot(int32_t slot, const int32_t (&entry)[kSpellBeltValues]) {
  if (slot < 0 || slot >= kSpellBeltSlots) return false;
  for (int32_t i = 0; i < kSpellBeltValues; ++i) m_aaiSpellBelt[slot][i] = entry[i];
  return true;
}

void rpgCharacterSpells_c::CastSpell(GameServerCharacter_i* target, bool flag, const D3DXVECTOR4& first,
                                     const D3DXVECTOR4& second) {
  m_LastCast = rpgCastOrder_t{1, -1, -1, target, static_cast<uint8_t>(flag ? 1 : 0), first, second};
  ++m_iCastOrders;
}

void rpgCharacterSpells_c::BeginCast(int32_t page, int32_t index, GameServerCharacter_i* target,
                                     const D3DXVECTOR4& first, const D3DXVECTOR4& second) {
  m_LastCast = rpgCastOrder_t{0, page, index, target, 0, first, second};
  ++m_iCastOrders;
}
