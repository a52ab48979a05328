// rpgServerItem.cpp -- server items and a server character's inventory.
#include "rpg/rpgServerItem.h"

rpgServerItem_c::rpgServerItem_c(uint32_t networkId, const rpgItemClass_t* itemClass)
    : rpgItemInfo_c(static_cast<int32_t>(networkId), itemClass) {
  D3DXMatrixIdentity(&m_mTransform);
}

rpgCharacterItems_c::rpgCharacterItems_c() {
  for (int8_t& place : m_aiPlace) place = -1;
}

int32_t rpgCharacterItems_c::FindInventorySlot(const rpgServerItem_c* item) const {
  if (!item) return -1;
  for (int32_t slot = 0; slot < kInventorySlots; ++slot)
    if (m_apInventory[slot] == item) return slot;
  return -1;
}

bool rpgCharacterItems_c::AddToInventory(rpgServerItem_c* item) {
  if (!item || FindInventorySlot(item) >= 0) return false;
  for (int32_t slot = 0; slot < kInventorySlots; ++slot)
    if (!m_apInventory[slot]) {
      m_apInventory[slot] = item;
      m_aiPlace[slot] = -1;
      return true;
    }
  return false;
}

bool rpgCharacterItems_c::EquipItemAt(int32_t slot, int32_t place) {
  if (slot < 0 || slot >= kInventorySlots || !m_apInventory[slot] || place < 0 || place > 127) return false;
  m_aiPlace[slot] = static_cast<int8_t>(place);
  return true;
}

bool rpgCharacterItems_c::UnequipItem(int32_t slot, const rpgServerItem_c* item) {
  if (slot < 0 || slot >= kInventorySlots || !item || m_apInventory[slot] != item) return false;
  m_aiPlace[slot] = -1;
  return true;
}

void rpgCharacterItems_c::RemoveItem(const rpgServerItem_c* item) {
  const int32_t slot = FindInventorySlot(item);
  if (slot < 0) return;
  m_apInventory[slot] = nullptr;
  m_aiPlace[slot] = -1;
}

rpgServerItem_c* rpgCharacterItems_c::FindItemWithEquipBit(uint32_t bit) const {
  for (int32_t slot = 0; slot < kInventorySlots; ++slot) {
    const int32_t place = m_aiPlace[slot];
    if (m_apInventory[slot] && place >= 0 && place < 16 && ((1u << place) & bit)) return m_apInventory[slot];
  }
  return nullptr;
}
