// NPCInventory.cpp -- a client character's inventory of 200 entries.
#include "characters/CharacterLinks.h"
#include "characters/NPC.h"
#include "HXParticles/SceneFx.h"
#include "core/CurrentWorld.h"
#include "core/ScriptCharacters.h"

NPC_c::~NPC_c() {
  ScriptCharacterLeave(SCRIPT_CHARACTERS_CLIENT, this);
  MoveCtlRelease(&m_MoveCtl);
  ReleaseBrainsAndSenses();
  delete m_pEvents;
  // Its exclamation ends with it in the world (it dies with the character it rides, and letting
  // the character go is what may have brought it here): only the reference goes.
  if (m_pExclamation) m_pExclamation->Release();
  for (CharacterInventoryEntry_t& entry : m_aInventory)
    if (entry.m_pItem) entry.m_pItem->Release();
}

int32_t NPC_c::InventoryIndexOf(const SceneObject_c* item) const {
  if (!item) return -1;
  for (int32_t index = 0; index < kCharacterInventory; ++index)
    if (m_aInventory[index].m_pItem == item) return index;
  return -1;
}

int32_t NPC_c::AddToInventory(SceneObject_c* item) {
  if (!item || InventoryIndexOf(item) >= 0) return -1;
  for (int32_t free = 0; free < kCharacterInventory; ++free) {
    if (m_aInventory[free].m_pItem) continue;
    item->AddRef();
    m_aInventory[free] = {-1, item};
    // The world lets its reference go; the entry's keeps the item.
    if (item->IsLinked()) WorldRemoveObject(item);
    return free;
  }
  return -1;
}

bool NPC_c::DropFromInventory(SceneObject_c* item, bool tell) {
  const int32_t index = InventoryIndexOf(item);
  if (index < 0) return false;
  m_aInventory[index] = {};
  if (item == m_pWornWeapon) RefreshWornWeapon();
  if (tell) OnItemPickDrop(item);
  if (g_CharacterLinks.m_pfnDropItem) {
    // Thrown out around the character.
    g_CharacterLinks.m_pfnDropItem(item, m_afPosition, 0);
  } else {
    D3DXMATRIX transform;
    D3DXMatrixTranslation(&transform, m_afPosition[0], m_afPosition[1], m_afPosition[2]);
    item->SetTransform(transform);
    WorldAddObject(item);
  }
  if (!item->IsLinked()) item->Release();
  return true;
}

void NPC_c::RemoveFromInventory(SceneObject_c* item, int32_t index) {
  if (!item || index < 0 || index >= kCharacterInventory || m_aInventory[index].m_pItem != item) return;
  m_aInventory[index] = {};
  if (item == m_pWornWeapon) RefreshWornWeapon();
  item->Release();
}

void NPC_c::Equip(int32_t index, int32_t slot) {
  if (index < 0 || index >= kCharacterInventory || !m_aInventory[index].m_pItem) return;
  m_aInventory[index].m_iValue = slot;
  RefreshWornWeapon();
}

void NPC_c::Unequip(int32_t index) {
  if (index < 0 || index >= kCharacterInventory || !m_aInventory[index].m_pItem) return;
  m_aInventory[index].m_iValue = -1;
  RefreshWornWeapon();
}

void NPC_c::SetEquipmentShown(bool shown) {
  m_bEquipmentShown = shown ? 1 : 0;
  for (const CharacterInventoryEntry_t& entry : m_aInventory) {
    if (!entry.m_pItem || entry.m_iValue == -1) continue;
    if (shown)
      entry.m_pItem->m_uFlags &= ~SCENE_OBJECT_HIDDEN;
    else
      entry.m_pItem->m_uFlags |= SCENE_OBJECT_HIDDEN;
  }
}
