// rpgServerItem.cpp -- server items (their bounds, owner, trade price and expiry on the ground)
// and a server character's inventory.
#include "rpg/rpgServerItem.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "net/GameNetItemMessages.h"
#include "net/GameServer.h"
#include "objects/ServerObjectClasses.h"
#include "objects/ServerWorld.h"
#include "rpg/RpgSpellLinks.h"
#include "rpg/rpgCharacter.h"
#include "rpg/rpgVocabulary.h"
#include "core/Serialize.h"
#include "core/Serializer.h"

Serializer_c* rpgItemSerializer();

namespace {
// Half the side of a new item's box, which makes it 1 unit wide around the origin until the first
// transform change moves it.
constexpr float kBoundsHalf = 0.5f;
// The partner's share of a party item's price: two thirds of 100, as a float.
constexpr float kPartyPartnerPercent = 66.666664f;
}  // namespace

rpgServerItem_c::rpgServerItem_c(uint32_t networkId, const rpgItemClass_t* itemClass)
    : ServerObject_c(SERVER_CLASS_ITEM),
      rpgItemInfo_c(static_cast<int32_t>(networkId), itemClass),
      m_Bounds(D3DXVECTOR4(-kBoundsHalf, -kBoundsHalf, -kBoundsHalf, -kBoundsHalf),
               D3DXVECTOR4(kBoundsHalf, kBoundsHalf, kBoundsHalf, kBoundsHalf)) {
  // The box pointer refers to the item's own bounds, so what OnTransformChanged writes is seen
  // through it without another update.
  m_pBox = &m_Bounds;
}

rpgServerItem_c::~rpgServerItem_c() {
  // The id is given back only if the server's table still leads to this very object; otherwise it
  // could free an id that has passed to another item.
  if (m_pServer && m_iItemId >= 0 && FindById(m_pServer->m_Items, GetNetworkId()) == static_cast<void*>(this))
    ReleaseNetId(m_pServer->m_Items, GetNetworkId());
}

void rpgServerItem_c::OnTransformChanged() {
  const D3DXVECTOR4 at = GetPosition();
  const D3DXVECTOR4 half = (m_Bounds.max - m_Bounds.min) * 0.5f;
  m_Bounds.min = at - half;
  m_Bounds.max = at + half;
}

Serializer_c* rpgServerItem_c::GetSerializer() { return rpgItemSerializer(); }

// The translation is the fourth row of the matrix; w is 1 because this is a point.
D3DXVECTOR4 rpgServerItem_c::GetPosition() const {
  const D3DXMATRIX& transform = GetTransform();
  return D3DXVECTOR4(transform._41, transform._42, transform._43, 1.0f);
}

// Null is ignored and keeps the present owner; only ClearOwner sets -1, the mark for no owner.
void rpgServerItem_c::SetOwner(const rpgCharacter_c* character) {
  if (character) m_iOwnerId = static_cast<int32_t>(character->m_uNetworkId);
}

void rpgServerItem_c::ClearOwner(const rpgCharacter_c*) { m_iOwnerId = -1; }

// The price is refreshed for owned items too. True comes back only for an unowned item in a world
// that is no quest item, and only then does waiting time build up for RunQueueCheck. Quest items
// therefore do not expire.
bool rpgServerItem_c::Tick(double dt) {
  UpdateItemPrice();
  if (m_iOwnerId != -1 || !m_pWorld || (m_pClass && m_pClass->m_bQuest)) return false;
  m_dQueueWait += dt;
  return true;
}

// Sets a price only while the owner and a partner are both trading; on the early returns the last
// price stands.
void rpgServerItem_c::UpdateItemPrice() {
  if (!m_pServer || m_iOwnerId == -1 || !m_pClass) return;
  auto* owner = dynamic_cast<rpgCharacter_c*>(m_pServer->FindCharacter(static_cast<uint32_t>(m_iOwnerId)));
  if (!owner || owner->m_iTradePartner < 0) return;
  auto* partner =
      dynamic_cast<rpgCharacter_c*>(m_pServer->FindCharacter(static_cast<uint32_t>(owner->m_iTradePartner)));
  if (!partner || partner->m_iTradePartner < 0) return;
  // Both bills are brought up to date before either pass runs.
  owner->RefreshTradeBill();
  partner->RefreshTradeBill();
  const bool party = owner->m_bPartyCharacter != 0;
  RpgCharacterPassArgs_t ownerArgs;
  ownerArgs.m_iTimeOfDay = owner->GetTimeOfDay();
  // The two shares start at 100 and 0, or at 0 and two thirds for a party character's item. If the
  // passes leave them so, a base price of 90 becomes 180 in the first case and 30 in the second.
  ownerArgs.m_fTradeOwn = party ? 0.0f : 100.0f;
  g_RpgSpellLinks.m_pfnCharacterPass(owner, RPG_PASS_TRADE, &ownerArgs);
  RpgCharacterPassArgs_t partnerArgs;
  partnerArgs.m_iTimeOfDay = partner->GetTimeOfDay();
  partnerArgs.m_fTradeOwn = party ? kPartyPartnerPercent : 0.0f;
  // A failed pass for the partner keeps the old price; the result of the owner's pass is not
  // looked at.
  if (!g_RpgSpellLinks.m_pfnCharacterPass(partner, RPG_PASS_TRADE, &partnerArgs)) return;
  const float base = static_cast<float>(m_pClass->m_iPrice);
  const float price = base + (ownerArgs.m_fTradeOwn - partnerArgs.m_fTradeOwn) * base / 100.0f;
  const double rounded = std::round(static_cast<double>(price));
  // The price is at least 1, so 0.4 rounds to 0 and ends as 1. A finite value too large for 32
  // bits is held at 2147483647, and one that is not finite becomes 1.
  m_iPrice = std::isfinite(rounded) && rounded < 2147483647.0 ? std::max(1, static_cast<int32_t>(rounded))
                                                              : (std::isfinite(rounded) ? 2147483647 : 1);
}

void rpgServerItem_c::RunQueueCheck() {
  const double waited = m_dQueueWait;
  // The time gathered by Tick is taken once and reset, so checks may come at uneven intervals
  // without counting a second twice.
  m_dQueueWait = 0.0;
  ServerWorld_c* world = m_pWorld;
  if (!world) return;
  GameServer_c* server = m_pServer ? m_pServer : world->m_pServer;
  bool guarded = false;
  // Only client 0 is asked, and only if it is playing in this item's world; its characters are the
  // ones that can guard the item.
  if (server && server->ClientHasFlags(0, GAME_CLIENT_PLAYING) &&
      server->GetClientWorld(0) == static_cast<GameServerWorld_c*>(world)) {
    GrowArray_T<GameServerCharacter_i*, 8> party;
    server->CopyClientCharacters(0, &party);
    const D3DXVECTOR4 at = GetPosition();
    for (GameServerCharacter_i* member : party) {
      if (!member || member->GetWorld() != m_iWorld) continue;
      const D3DXVECTOR4 offset = member->GetPosition() - at;
      const float x = offset.x, y = offset.y, z = offset.z;
      // Compares squares, which spares the square root; a member exactly at kGuardDistance still
      // guards. The w parts are left out.
      if (x * x + y * y + z * z <= kGuardDistance * kGuardDistance) guarded = true;
    }
  }
  if (guarded) {
    // Starts the count again, so expiry takes more than kExpirySeconds in total since the item was
    // last guarded.
    m_dIdleTime = 0.0;
    return;
  }
  m_dIdleTime += waited;
  if (m_dIdleTime <= kExpirySeconds) return;
  // Held over its removal: the world's and the rules' references go here.
  AddRef();
  if (server) {
    const NetMsgDestroyItem_t destroyed = {NET_MSG_DESTROY_ITEM, m_iItemId};
    // Sent before the removal, while the item's id and world number are at hand.
    server->SendMessageToAll(&destroyed, GAME_CLIENT_IN_GAME, m_iWorld, -1);
    world->RemoveServerObject(this);
    ServerItemRelease(server, this);
  } else {
    world->RemoveServerObject(this);
  }
  // May delete the item, so nothing after this line may touch its members.
  Release();
}

rpgCharacterItems_c::rpgCharacterItems_c() {
  // -1 means worn nowhere; 0 is already a real place.
  for (int8_t& place : m_aiPlace) place = -1;
}

// Stops at the first empty slot, so it relies on the occupied slots lying together from slot 0.
// Removal and reading a stream both keep them that way.
int32_t rpgCharacterItems_c::GetCount() const {
  int32_t count = 0;
  while (count < kInventorySlots && m_apInventory[count]) ++count;
  return count;
}

int32_t rpgCharacterItems_c::FindInventorySlot(const rpgServerItem_c* item) const {
  // Without this check a null item would match the first empty slot.
  if (!item) return -1;
  for (int32_t slot = 0; slot < kInventorySlots; ++slot)
    if (m_apInventory[slot] == item) return slot;
  return -1;
}

// Appends behind the last item, unworn, and refuses an item already held or a full inventory. It
// takes no reference, so the caller has to see to that.
bool rpgCharacterItems_c::AddToInventory(rpgServerItem_c* item) {
  if (!item || FindInventorySlot(item) >= 0) return false;
  const int32_t slot = GetCount();
  if (slot >= kInventorySlots) return false;
  m_apInventory[slot] = item;
  m_auEquipBits[slot] = 0;
  m_aiPlace[slot] = -1;
  return true;
}

// When merged is true only the count was taken over and the item itself is not in the inventory,
// so the caller still has it to deal with. On a plain add merged stays false.
bool rpgCharacterItems_c::AddItemToInventory(rpgServerItem_c* item, bool* merged) {
  if (merged) *merged = false;
  if (!item) return false;
  if (item->m_pClass && ItemIsStackable(item->m_pClass)) {
    for (int32_t slot = 0; slot < kInventorySlots; ++slot) {
      rpgServerItem_c* held = m_apInventory[slot];
      if (!held || held == item || !held->m_pClass) continue;
      // Class names decide whether two items stack. The sum is made in 64 bits before it is
      // capped: 65530 and 10 give 65535.
      if (std::strcmp(held->m_pClass->m_szName.Get(), item->m_pClass->m_szName.Get()) != 0) continue;
      // A stack holds at most 65535 (the replicated range).
      held->m_iCount =
          static_cast<int32_t>(std::min<int64_t>(int64_t{held->m_iCount} + item->m_iCount, 65535));
      if (merged) *merged = true;
      return true;
    }
  }
  return AddToInventory(item);
}

// Drops the item from the slots without releasing it. The weapon kind is not worked out again
// here; Unequip does that.
bool rpgCharacterItems_c::RemoveItemFromInventory(const rpgServerItem_c* item) {
  const int32_t slot = FindInventorySlot(item);
  if (slot < 0) return false;
  // Item, equip bits and place move down together, so each item keeps its own state: taking B out
  // of A, B, C leaves A, C.
  for (int32_t i = slot; i + 1 < kInventorySlots; ++i) {
    m_apInventory[i] = m_apInventory[i + 1];
    m_auEquipBits[i] = m_auEquipBits[i + 1];
    m_aiPlace[i] = m_aiPlace[i + 1];
  }
  // The loop ends one short of the last slot, which would otherwise still repeat its old contents.
  m_apInventory[kInventorySlots - 1] = nullptr;
  m_auEquipBits[kInventorySlots - 1] = 0;
  m_aiPlace[kInventorySlots - 1] = -1;
  return true;
}

// Wears the item without asking whether it may be worn or whether the place is taken; Equip makes
// those checks first. An empty slot counts as success and changes nothing.
bool rpgCharacterItems_c::EquipInSlot(int32_t slot, int32_t place) {
  if (slot < 0 || slot >= kInventorySlots) return false;
  rpgServerItem_c* item = m_apInventory[slot];
  if (!item) return true;
  const uint32_t bits = ItemEquipSlots(item->m_pClass);
  m_auEquipBits[slot] = static_cast<uint16_t>(bits);
  m_aiPlace[slot] = static_cast<int8_t>(std::clamp(place, -128, 127));
  // Only a weapon changes the weapon kind, so putting on armour leaves it alone.
  if (bits & kRpgEquipWeapon)
    m_iWeaponKind = WeaponKindFromItemClass(item->m_pClass ? item->m_pClass->m_uClass : 0);
  return true;
}

bool rpgCharacterItems_c::Equip(int32_t slot, int32_t place) {
  if (slot < 0 || slot >= kInventorySlots || !m_apInventory[slot]) return false;
  const uint32_t allowed = ItemEquipSlots(m_apInventory[slot]->m_pClass);
  if (!allowed) return false;
  // Two items clash only if they share an equip bit and have the same place: two of one kind can
  // be worn at places 0 and 1, but not both at 0.
  for (int32_t other = 0; other < kInventorySlots; ++other)
    if (other != slot && m_apInventory[other] && (m_auEquipBits[other] & allowed) &&
        m_aiPlace[other] == place)
      return false;
  return EquipInSlot(slot, place);
}

bool rpgCharacterItems_c::Unequip(int32_t slot) {
  if (slot < 0 || slot >= kInventorySlots || !m_apInventory[slot]) return false;
  m_auEquipBits[slot] = 0;
  m_aiPlace[slot] = -1;
  // Looks for a weapon still worn after this slot was cleared and takes the kind from the first
  // one found. With none left, the kind is that of class 0.
  uint32_t weaponClass = 0;
  for (int32_t other = 0; other < kInventorySlots; ++other)
    if (m_apInventory[other] && (m_auEquipBits[other] & kRpgEquipWeapon)) {
      weaponClass = m_apInventory[other]->m_pClass ? m_apInventory[other]->m_pClass->m_uClass : 0;
      break;
    }
  m_iWeaponKind = WeaponKindFromItemClass(weaponClass);
  return true;
}

// One shared bit is enough; when several worn items match, the lowest slot wins.
rpgServerItem_c* rpgCharacterItems_c::FindItemWithEquipBit(uint32_t mask) const {
  for (int32_t slot = 0; slot < kInventorySlots; ++slot)
    if (m_apInventory[slot] && (m_auEquipBits[slot] & mask)) return m_apInventory[slot];
  return nullptr;
}

// Also true with no weapon in hand or with one that needs no ammunition, so it answers whether
// ammunition stands in the way. Otherwise the class of the worn ammunition must be the one the
// weapon names.
bool rpgCharacterItems_c::HasAmmunition() const {
  const rpgServerItem_c* weapon = nullptr;
  for (int32_t slot = 0; slot < kInventorySlots && !weapon; ++slot)
    if (m_apInventory[slot] && (m_auEquipBits[slot] & kRpgEquipWeapon)) weapon = m_apInventory[slot];
  if (!weapon) return true;
  const uint32_t needed = (weapon->m_pClass ? weapon->m_pClass->m_uAmmunitionClass : 0);
  if (!needed) return true;
  const rpgServerItem_c* ammunition = FindItemWithEquipBit(kRpgEquipAmmunition);
  return ammunition && ammunition->m_pClass && ammunition->m_pClass->m_uClass == needed;
}

// Upper and lower case count here, unlike in the item table lookups by name.
rpgServerItem_c* rpgCharacterItems_c::FindByName(const char* name) const {
  if (!name) return nullptr;
  for (rpgServerItem_c* item : m_apInventory)
    if (item && item->m_pClass && std::strcmp(item->m_pClass->m_szName.Get(), name) == 0) return item;
  return nullptr;
}

void rpgCharacterItems_c::MoveToWorld(ServerWorld_c* from, ServerWorld_c* to) {
  for (rpgServerItem_c* item : m_apInventory) {
    if (!item) continue;
    // Holds the item while the old world lets go of it. With a destination the reference is not
    // released here but goes on with the item; without one it is dropped again.
    item->AddRef();
    if (from && item->m_pWorld == from) from->RemoveServerObject(item);
    if (to)
      to->AddObject(static_cast<ServerObject_c*>(item));
    else
      item->Release();
  }
}

// Writes the inventory, or reads one and swaps it in only when the whole of it has arrived intact.
bool SerializeInventory(Serializeable_c& stream, rpgCharacterItems_c* inventory, GameServer_c* server) {
  if (!inventory) return false;
  if (!stream.IsReading()) {
    // Empty slots are written too, so a stream has a fixed number of entries. Bits, place, item is
    // the order the reading below expects.
    for (int32_t slot = 0; slot < kInventorySlots; ++slot) {
      uint16_t bits = inventory->m_auEquipBits[slot];
      int8_t place = inventory->m_aiPlace[slot];
      stream.TransferValue(bits);
      stream.TransferValue(place);
      rpgServerItem_c* item = inventory->m_apInventory[slot];
      SerializerTransferObject(stream, item);
    }
    return !stream.HasError();
  }
  // Read aside: a damaged stream leaves the old inventory as it was.
  struct Read_t {
    // One entry as read. m_bMade tells that this read created the object, so its reference has to
    // be released on failure; an object the stream already knew is not ours to release.
    rpgServerItem_c* m_pItem = nullptr;
    uint16_t m_uBits = 0;
    int8_t m_iPlace = -1;
    bool m_bMade = false;
  };
  Read_t read[kInventorySlots];
  int32_t count = 0;
  bool damaged = false;
  for (int32_t slot = 0; slot < kInventorySlots && !damaged; ++slot) {
    Read_t entry;
    stream.TransferValue(entry.m_uBits);
    stream.TransferValue(entry.m_iPlace);
    if (stream.HasError()) break;
    rpgServerItem_c* item = nullptr;
    entry.m_bMade = SerializerReadObject(stream, item);
    if (stream.HasError()) {
      // This item is not in the array yet, so the cleanup after the loop would miss it.
      if (item && entry.m_bMade) item->Release();
      break;
    }
    if (!item) continue;  // an empty slot; the occupied ones close up
    for (int32_t i = 0; i < count; ++i)
      if (read[i].m_pItem == item) damaged = true;  // one item in two slots
    if (damaged) {
      if (entry.m_bMade) item->Release();
      break;
    }
    entry.m_pItem = item;
    // Without equip bits the item is not worn, so a place from the stream would mean nothing.
    if (!entry.m_uBits) entry.m_iPlace = -1;
    read[count++] = entry;
  }
  // Marks the stream itself, so a repeated item takes the same cleanup path as a read error and
  // the caller sees it too.
  if (damaged) stream.SetError();
  if (stream.HasError()) {
    for (int32_t i = 0; i < count; ++i)
      if (read[i].m_bMade) read[i].m_pItem->Release();
    return false;
  }
  // From here on nothing fails, so the old items can go. Without a server they are not released
  // here.
  for (rpgServerItem_c* old : inventory->m_apInventory)
    if (old && server) ServerItemRelease(server, old);
  // Runs over the full array, so slots beyond the items read are emptied instead of keeping old
  // pointers.
  for (int32_t slot = 0; slot < kInventorySlots; ++slot) {
    const bool held = slot < count;
    rpgServerItem_c* item = held ? read[slot].m_pItem : nullptr;
    inventory->m_apInventory[slot] = item;
    inventory->m_auEquipBits[slot] = held ? read[slot].m_uBits : 0;
    inventory->m_aiPlace[slot] = held ? read[slot].m_iPlace : -1;
    if (!item) continue;
    // The stream's reference becomes the rules'; an item the stream carried before gets one of its own.
    if (!read[slot].m_bMade) item->AddRef();
    // A character read inside a world knows no server yet: its items name the world's.
    AdoptServerItem(server ? server : item->m_pServer, item);
  }
  // The weapon kind is not in the stream; it is derived from the worn weapon, or from class 0 if
  // there is none.
  uint32_t weaponClass = 0;
  if (rpgServerItem_c* weapon = inventory->FindItemWithEquipBit(kRpgEquipWeapon))
    weaponClass = weapon->m_pClass ? weapon->m_pClass->m_uClass : 0;
  inventory->m_iWeaponKind = WeaponKindFromItemClass(weaponClass);
  return true;
}
