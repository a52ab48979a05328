// rpgTrade.cpp -- the game server's trade records.
#include "rpg/rpgTrade.h"

int32_t rpgTradeRecord_t::SideOf(int32_t character) const {
  if (m_aiCharacters[0] == character) return 0;
  return m_aiCharacters[1] == character ? 1 : -1;
}

rpgTradeRecord_t* rpgTradeList_c::Find(int32_t first, int32_t second) {
  for (rpgTradeRecord_t* record : m_Records)
    if (record->SideOf(first) >= 0 && record->SideOf(second) >= 0 && first != second) return record;
  return nullptr;
}

rpgTradeRecord_t* rpgTradeList_c::FindOf(int32_t character) {
  for (rpgTradeRecord_t* record : m_Records)
    if (record->SideOf(character) >= 0) return record;
  return nullptr;
}

bool rpgTradeList_c::Open(int32_t first, int32_t second) {
  if (first == second || FindOf(first) || FindOf(second)) return false;
  auto* record = new rpgTradeRecord_t;
  record->m_aiCharacters[0] = first;
  record->m_aiCharacters[1] = second;
  m_Records.Push(record);
  return true;
}

bool rpgTradeList_c::End(int32_t first, int32_t second) {
  rpgTradeRecord_t* record = Find(first, second);
  if (!record) return false;
  m_Records.RemoveAt(m_Records.Find(record));
  delete record;
  return true;
}

void rpgTradeList_c::Clear() {
  for (rpgTradeRecord_t* record : m_Records) delete record;
  m_Records.Free();
}

bool ServerTradeAddItem(rpgTradeRecord_t* record, int32_t character, int32_t item) {
  const int32_t side = record->SideOf(character);
  if (side < 0) return false;
  if (record->m_aOffers[side].Find(item) < 0) record->m_aOffers[side].Push(item);
  record->m_abAgreed[0] = record->m_abAgreed[1] = 0;
  return true;
}

bool ServerTradeRemoveItem(rpgTradeRecord_t* record, int32_t character, int32_t item) {
  const int32_t side = record->SideOf(character);
  if (side < 0) return false;
  const int index = record->m_aOffers[side].Find(item);
  if (index >= 0) record->m_aOffers[side].RemoveAt(index);
  record->m_abAgreed[0] = record->m_abAgreed[1] = 0;
  return true;
}

bool ServerTradeAgree(rpgTradeRecord_t* record, int32_t character) {
  const int32_t side = record->SideOf(character);
  if (side < 0) return false;
  record->m_abAgreed[side] = 1;
  return record->m_abAgreed[0] && record->m_abAgreed[1];
}
