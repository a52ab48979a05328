// UIPlayerUse.cpp -- the character bindings of the windows and what they ask of their character.
#include "gameui/UIPlayerUse.h"

#include <cstdio>

#include "characters/NPC.h"
#include "characters/ObjectIdTables.h"
#include "characters/Party.h"
#include "gameui/PlayerQuickSlots.h"
#include "net/GameClient.h"
#include "net/GameNetItemMessages.h"
#include "objects/hxItem.h"
#include "scene/SceneObject.h"
#include "ui/FramePictures.h"

namespace mq {
namespace {
// Binds a window to a character by network id and sends item requests in that character's name.
// The binding holds raw pointers to the character and its inventory, and the getters test the
// removed flag on each call, so a character marked as removed reads as none although the binding
// remains. Requests go to the server as messages through the game client and are dropped when
// there is no client. Money is shown separately, through a row of digit pictures found by name.
bool Removed(const NPC_c* character) { return (character->m_uFlags & SCENE_OBJECT_REMOVED) != 0; }
}  // namespace

// The old binding is saved first because ClearPlayer wipes it. An id that finds no character, or a
// removed one, leaves the window unbound. If 12 was bound and the new id finds nothing,
// OnPlayerChanged gets the old pointer and 12. Binding the same character again refreshes the
// pointers without a call.
void UIPlayerUseImpl_c::SetPlayer(uint32_t id) {
  NPC_c* const previous = m_pPlayer;
  const uint32_t previousId = m_uPlayerId;
  ClearPlayer();
  if (id != kNoPlayer) {
    // Only the character table's ids: an id of another kind of object binds nothing.
    auto* character = static_cast<NPC_c*>(ObjectIdFind(OBJECT_IDS_CHARACTERS, id));
    if (character && !Removed(character)) {
      m_uPlayerId = character->m_uNetworkId;
      m_pPlayer = character;
      m_pInventory = character->m_aInventory;
    }
  }
  if (m_uPlayerId != previousId) OnPlayerChanged(previous, previousId);
}

// Does not call OnPlayerChanged; SetPlayer with kNoPlayer unbinds and reports it.
void UIPlayerUseImpl_c::ClearPlayer() {
  m_uPlayerId = kNoPlayer;
  m_pPlayer = nullptr;
  m_pInventory = nullptr;
}

NPC_c* UIPlayerUseImpl_c::GetPlayer() const { return m_pPlayer && !Removed(m_pPlayer) ? m_pPlayer : nullptr; }

// Goes through GetPlayer, so the inventory is out of reach as soon as its owner is marked as
// removed.
CharacterInventoryEntry_t* UIPlayerUseImpl_c::GetInventory() const {
  return GetPlayer() ? m_pInventory : nullptr;
}

String256_c UIPlayerUseImpl_c::GetPlayerName() const {
  const NPC_c* character = GetPlayer();
  return String256_c(character ? character->MarksName() : "");
}

String_T<32> UIPlayerUseImpl_c::GetPlayerShortName() const { return String_T<32>(GetPlayerName().Get()); }

// Scans the inventory slots and returns the first match. The cast yields null for empty slots and
// for objects that are not hxItem_c, so both are passed over.
hxItem_c* UIPlayerUseImpl_c::GetPlayerItem(int32_t itemId) const {
  CharacterInventoryEntry_t* inventory = GetInventory();
  if (itemId == -1 || !inventory) return nullptr;
  for (int32_t i = 0; i < kCharacterInventory; ++i)
    if (auto* item = dynamic_cast<hxItem_c*>(inventory[i].m_pItem); item && item->m_iNetworkId == itemId)
      return item;
  return nullptr;
}

void UIPlayerUseImpl_c::SendUseItem(int32_t itemId) const {
  if (!GetPlayer() || !g_pGameClient) return;
  NetMsgUseItem_t message = {NET_MSG_USE_ITEM, static_cast<int32_t>(m_uPlayerId), itemId};
  g_pGameClient->SendMessage(&message);
}

// Has three results: 1 equipped, 0 refused by EquipItem, and kCharacterInventory when the
// character does not hold the item. Callers must compare with 1, since the last value is not zero
// either. A found item implies a bound character, so GetPlayer is not null in the call below.
int32_t UIPlayerUseImpl_c::EquipInventoryItem(int32_t itemId, int32_t slot, bool flag) const {
  hxItem_c* item = GetPlayerItem(itemId);
  if (!item) return kCharacterInventory;
  return EquipItem(GetPlayer(), item, slot, flag, false) ? 1 : 0;
}

void UIPlayerUseImpl_c::SendPickDropItem(bool pick, int32_t itemId, int32_t value) const {
  if (!g_pGameClient) return;
  NetMsgPickDropItem_t message = {
      NET_MSG_PICKDROP_ITEM, pick, false, static_cast<int32_t>(m_uPlayerId), itemId, value, -1, false};
  g_pGameClient->SendMessage(&message);
}

// Giving is two messages for one unit: the giver's drop, then the receiver's pick-up of the same
// item id. The drop goes first so that the item has left the giver before it is picked up.
void SendGiveItem(uint32_t giver, uint32_t receiver, int32_t itemId) {
  InventoryHelper_c from(giver), to(receiver);
  from.SendPickDropItem(false, itemId, 1);
  to.SendPickDropItem(true, itemId, 1);
}

uint32_t ActivePlayerId() {
  NPC_c* active = PartyGetActiveCharacter();
  return active ? active->m_uNetworkId : kNoPlayer;
}

void InitMoneyDigits(MoneyDigits_t& digits, Frame_c* frame) {
  // Cleared first, so a null frame or a missing picture leaves null behind the digits found, which
  // is where SetMoneyDigits stops.
  for (FrameMultiPicture_c*& digit : digits.m_apDigits) digit = nullptr;
  for (int32_t i = 0; frame && i < 6; ++i) {
    char name[32];
    std::snprintf(name, sizeof(name), "mp_digit_%d", static_cast<int>(i));
    digits.m_apDigits[i] = dynamic_cast<FrameMultiPicture_c*>(frame->FindObject(name, false));
    // Stops at the first gap: with "mp_digit_0", "mp_digit_1" and "mp_digit_3" present, two digits
    // are used.
    if (!digits.m_apDigits[i]) break;
  }
}

// Digit 0 is the lowest place. With six pictures 1250 sets 0, 5, 2, 1, 0, 0 from index 0 up, and
// 1234567 shows its last six digits, 234567. m_iValue keeps the value as given, negative ones
// included.
void SetMoneyDigits(int32_t value, MoneyDigits_t& digits) {
  digits.m_iValue = value;
  // A debt has no digits of its own: it shows as nothing.
  int32_t rest = value > 0 ? value : 0;
  for (FrameMultiPicture_c* digit : digits.m_apDigits) {
    if (!digit) break;
    digit->SetTexcoordsIndex(rest % 10);
    rest /= 10;
  }
}

}  // namespace mq
