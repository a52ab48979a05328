// PlayerOrders.cpp -- the orders given to a party member.
#include "characters/PlayerOrders.h"

#include <cstring>

#include "characters/MoveController.h"
#include "characters/PlayerCerebellum.h"
#include "scene/SceneObjectClass.h"

namespace {
// A container is broken once: the list takes it once.
bool IsContainer(const SceneObject_c* object) {
  const SceneObjectClass_c* objectClass = object ? object->GetClass() : nullptr;
  return objectClass && objectClass->GetName() && std::strcmp(objectClass->GetName(), "hx_container") == 0;
}

// Takes the new reference before dropping the old one, so putting the same object back never lets
// its count fall to zero in between. Null empties the slot.
void Hold(SceneObject_c** slot, SceneObject_c* object) {
  if (object) object->AddRef();
  if (*slot) (*slot)->Release();
  *slot = object;
}
}  // namespace

bool AppendHoveredOrder(Player_c* player, NPC_c* character, SceneObject_c* object,
                        const D3DXVECTOR4& position) {
  // The count indexes the array directly, so it is checked at both ends: 19 is the last count that
  // still takes an order.
  if (!player || player->m_iOrderCount < 0 || player->m_iOrderCount >= kPlayerOrderList) return false;
  if (IsContainer(object))
    for (int32_t i = 0; i < player->m_iOrderCount; ++i)
      if (player->m_aOrderList[i].m_pObject == object) return false;
  PlayerOrder_t& order = player->m_aOrderList[player->m_iOrderCount++];
  // Hold releases whatever the place still carries, so places past the count must be null or own
  // their reference.
  Hold(&order.m_pCharacter, character);
  Hold(&order.m_pObject, object);
  order.m_vPosition = position;
  return true;
}

void SetOrderObjectFromHover(Player_c* player, SceneObject_c* object) {
  if (player) Hold(&player->m_Order.m_pObject, object);
}

bool SetOrderCharacterFromHover(Player_c* player, NPC_c* character) {
  if (!player) return false;
  Hold(&player->m_Order.m_pCharacter, character);
  return character != nullptr;
}

void RestoreWalkGait(Player_c* player) {
  if (!player) return;
  // The mark goes at once; only the state machine puts it back, so without one it stays off.
  MoveCtlSetPartyMember(&player->m_MoveCtl, false);
  if (player->m_pCerebellum) player->m_pCerebellum->RestorePartyMark();
}
