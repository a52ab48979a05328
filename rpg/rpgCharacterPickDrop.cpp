// rpgCharacterPickDrop.cpp -- a server character's inventory operations: picking items up,
// dropping and removing them, wearing and taking them off, keeping worn items usable, showing
// worn armour, and a trader renewing its goods; the clients of its world are told.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "net/GameNetCharacterMessages.h"
#include "net/GameNetItemMessages.h"
#include "net/GameNetSpellMessages.h"
#include "net/GameServer.h"
#include "net/ServerReplicate.h"
#include "core/Report.h"
#include "core/String.h"
#include "objects/ServerObjectClasses.h"
#include "objects/ServerWorld.h"
#include "rpg/MeshParts.h"
#include "rpg/RpgSpellLinks.h"
#include "rpg/rpgCharacter.h"
#include "rpg/rpgCharacterTable.h"
#include "rpg/rpgItemGenerate.h"
#include "rpg/rpgVocabulary.h"

namespace {
// Client state masks of the item messages: playing or pausing; generating too; any state.
constexpr int32_t kPlayMask = GAME_CLIENT_IN_GAME;
constexpr int32_t kAnyMask = -1;
constexpr int32_t kVariationMask = 78;
// The next two are indices into m_abChangeFlags, not masks for messages.
constexpr int32_t kInventoryChanged = 1;
constexpr int32_t kEquipmentChanged = 2;

// Messages carry ids as signed numbers, so an unset id of 0xFFFFFFFF goes out as -1.
int32_t IdOf(const rpgCharacter_c* character) { return static_cast<int32_t>(character->m_uNetworkId); }

// The character's own world pointer wins; without it the world is looked up on the server by
// number. The result is null when there is no server or the world found is not a ServerWorld_c, so
// callers must test it.
ServerWorld_c* WorldOf(rpgCharacter_c* character) {
  if (character->m_pWorld) return character->m_pWorld;
  GameServer_c* server = character->m_pServer;
  return server ? dynamic_cast<ServerWorld_c*>(server->GetWorld(character->m_iWorld)) : nullptr;
}

// Builds a replicate holding this one character and sends it to the clients of its world whose
// state matches the mask. Without a server it does nothing.
void SendFullReplicate(GameServer_c* server, rpgCharacter_c* character, int32_t mask) {
  if (!server) return;
  ServerReplicateChar_c replicate(true);
  ReplicateAddEntry(&replicate, character);
  replicate.Build();
  server->SendReplicateToAll(&replicate, mask, character->GetWorld(), -1);
}

// The item joins the character's world with a reference of the world's own.
void IntoWorld(rpgCharacter_c* character, rpgServerItem_c* item) {
  ServerWorld_c* world = WorldOf(character);
  // An item already in this world is left alone; going on would take a second reference for the
  // same world.
  if (!world || item->m_pWorld == world) return;
  // An item made before the server's classes were registered takes its class now.
  if (!item->GetClass() && !item->SetClass(ServerObjectClassAt(SERVER_CLASS_ITEM))) return;
  if (!item->GetClass()) return;
  if (item->m_pWorld) item->m_pWorld->RemoveServerObject(item);
  item->AddRef();
  world->AddObject(static_cast<ServerObject_c*>(item));
}

// The item leaves its world (the world's reference with it), held by the caller meanwhile.
void OutOfWorld(rpgServerItem_c* item) {
  if (!item->m_pWorld) return;
  item->AddRef();
  item->m_pWorld->RemoveServerObject(item);
  item->Release();
}
}  // namespace

// Takes an item that nobody owns (owner id -1). Money is added to the purse and its item
// destroyed; anything else goes into a free slot or is merged into a stack already carried. When
// the inventory refuses it, the item keeps its place and stays unowned, and the result is false.
bool rpgCharacter_c::PickItem(GameServer_c* server, rpgServerItem_c* item, int32_t clientSlot,
                              bool pickFlag) {
  if (!server || !item || item->m_iOwnerId != -1) return false;
  item->AddRef();  // held over its removal from the world and the table
  const int32_t id = IdOf(this);
  const int32_t itemId = item->m_iItemId;
  if (item->m_pClass) SeeItem(item->m_pClass->m_iRow, true);
  m_abChangeFlags[kInventoryChanged] = 1;
  if (item->m_pClass && item->m_pClass->m_uClass == IC_MONEY) {
    AddMoney(item->m_iCount);
    OutOfWorld(item);
    SendFullReplicate(server, this, kPlayMask);
    const NetMsgDestroyItem_t destroyed = {NET_MSG_DESTROY_ITEM, itemId};
    server->SendMessageToAll(&destroyed, kPlayMask, m_iWorld, -1);
    ServerItemRelease(server, item);
  } else {
    bool merged = false;
    if (!AddItemToInventory(item, &merged)) {
      // A negative slot means no client asked for the pick, as when GiveItemsByName hands an item
      // over, so nobody is told of the failure.
      if (clientSlot >= 0) {
        const NetMsgPickDropFailed_t failed{NET_MSG_PICKDROP_FAILED, id};
        server->SendMessageToClient(kPlayMask, &failed, clientSlot);
      }
      // This way out must also give back the reference taken on entry.
      item->Release();
      return false;
    }
    item->SetOwner(this);
    // A merged item is about to be destroyed, so only one that keeps its own slot enters the
    // world.
    if (!merged) IntoWorld(this, item);
    RecalcCharacteristics();
    const NetMsgPickDropItem_t told{
        NET_MSG_PICKDROP_ITEM, 1, 0, id, itemId, 0, -1, pickFlag ? uint8_t{1} : uint8_t{0}};
    server->SendMessageToAll(&told, kPlayMask, m_iWorld, -1);
    SendFullReplicate(server, this, kPlayMask);
    // The pick message above names the item by its id, so it is sent before the item is released
    // here.
    if (merged) {
      // Its count went into the stack: the picked item leaves the game.
      OutOfWorld(item);
      ServerItemRelease(server, item);
    }
  }
  // A merged or money item has already been released by the server; the reference taken on entry
  // is what keeps m_pClass readable here.
  if (item->m_pClass) {
    // The record's name and "_pick", lower-cased and cut to 31 characters.
    String32_c event;
    event.Format("%s_pick", item->m_pClass->m_szName.Get());
    // A party character's event goes to its owner's client alone, any other character's to every
    // client.
    server->FireEvent(event.ToLower(), this, 0, m_bPartyCharacter ? m_iOwner : -1);
  }
  item->Release();
  return true;
}

// Puts an inventory item, or part of a stack, on the ground at the character's feet. With a stack
// of 10, a count of 3 leaves 7 and drops a new item of 3, while a count of 0, or of 10 and more,
// moves the item itself. onGround receives whichever item was dropped and is null on failure.
// Without a server the inventory still changes but no messages go out.
bool rpgCharacter_c::DropItem(GameServer_c* server, rpgServerItem_c* item, bool dropFlag, int32_t count,
                              rpgServerItem_c** onGround) {
  if (onGround) *onGround = nullptr;
  const int32_t slot = FindInventorySlot(item);
  if (slot < 0) return false;
  const int32_t id = IdOf(this);
  // Both item ids name the item itself at first; a split later puts the id of the new stack into
  // m_iNewItem.
  NetMsgPickDropItem_t told{
      NET_MSG_PICKDROP_ITEM, 0, dropFlag ? uint8_t{1} : uint8_t{0}, id, item->m_iItemId, count,
      item->m_iItemId,       0};
  const bool split = ItemIsStackable(item->m_pClass) && count > 0 && count < item->m_iCount;
  if (split) {
    // The new stack is made first: when it cannot be, the old one keeps its count.
    rpgServerItem_c* dropped =
        CreateServerItem(server, item->m_pClass, static_cast<int32_t>(m_fLevel), count);
    if (!dropped) return false;
    item->m_iCount -= count;
    dropped->m_iPrice = item->m_iPrice;
    dropped->m_bFlag = item->m_bFlag;
    // The dropped part must be without an owner, since PickItem refuses any item whose owner id is
    // not -1.
    dropped->ClearOwner(this);
    dropped->MoveTo(m_Position);
    IntoWorld(this, dropped);
    told.m_iNewItem = dropped->m_iItemId;
    if (onGround) *onGround = dropped;
  } else {
    // A worn item comes off first, so that the weapon kind follows.
    if (m_auEquipBits[slot]) Unequip(slot);
    if (!RemoveItemFromInventory(item)) return false;
    item->ClearOwner(this);
    item->MoveTo(m_Position);
    IntoWorld(this, item);
    if (onGround) *onGround = item;
  }
  m_abChangeFlags[kInventoryChanged] = 1;
  // After a split the old stack is still carried and stays as it was, so the message that takes it
  // off is sent only when the whole item has gone. It precedes the drop message.
  if (server && !split) {
    if (m_bPartyCharacter) {
      RefreshEquipmentDisplay();
      SendFullReplicate(server, this, kPlayMask);
    }
    const NetMsgEquipItem_t off{NET_MSG_EQUIP_ITEM, 0, id, item->m_iItemId, -1};
    server->SendMessageToAll(&off, kPlayMask, m_iWorld, -1);
  }
  if (server) server->SendMessageToAll(&told, kPlayMask, m_iWorld, -1);
  return true;
}

// Takes the item off, out of the inventory, out of its world and out of the game, in that order.
// The extra reference keeps it valid through these steps, because its id and world are still
// needed after it has left the inventory. False means the item was not carried and nothing
// changed.
bool rpgCharacter_c::DestroyItem(GameServer_c* server, rpgServerItem_c* item) {
  const int32_t slot = FindInventorySlot(item);
  if (slot < 0) return false;
  item->AddRef();
  Unequip(slot);
  RemoveItemFromInventory(item);
  item->ClearOwner(this);
  m_abChangeFlags[kInventoryChanged] = 1;
  if (server) {
    const NetMsgDestroyItem_t destroyed = {NET_MSG_DESTROY_ITEM, item->m_iItemId};
    server->SendMessageToAll(&destroyed, kPlayMask, m_iWorld, -1);
  }
  OutOfWorld(item);
  ServerItemRelease(server, item);
  item->Release();
  return true;
}

// Slot 0 is emptied again and again, which relies on the inventory staying packed from the front:
// the next item moves down after each removal. The break prevents an endless loop should an item
// refuse to go.
void rpgCharacter_c::ClearInventoryAndMoney(GameServer_c* server) {
  while (rpgServerItem_c* item = m_apInventory[0])
    if (!DestroyItem(server, item)) break;
  m_abChangeFlags[kInventoryChanged] = 1;
  m_iMoney = 0;
}

// Here n counts items, not units: n = 2 destroys two whole stacks whatever they hold, and n = 0
// destroys every match. Returns how many were destroyed.
int32_t rpgCharacter_c::RemoveItemsByName(GameServer_c* server, const char* name, int32_t n) {
  if (n < 0 || !name) return 0;
  // Matches are collected first, because destroying an item shifts the slots that the loop would
  // still be walking.
  GrowArray_T<rpgServerItem_c*, 16> found;
  for (rpgServerItem_c* item : m_apInventory)
    if (item && item->m_pClass && std::strcmp(item->m_pClass->m_szName.Get(), name) == 0) {
      found.Push(item);
      if (n != 0 && found.Count() == n) break;
    }
  for (rpgServerItem_c* item : found) DestroyItem(server, item);
  return found.Count();
}

// Counts occupied slots, not units: a single stack of 20 counts as 1.
int32_t rpgCharacter_c::CountItemsByName(const char* name) const {
  int32_t count = 0;
  for (const rpgServerItem_c* item : m_apInventory)
    if (item && name && item->m_pClass && std::strcmp(item->m_pClass->m_szName.Get(), name) == 0) ++count;
  return count;
}

// For unstackable items n is the number to drop; for a stack it is the number of units. With three
// swords, n = 2 drops two in two rounds; with one stack of 10, n = 3 drops 3 units and stops. An n
// of 0 drops every match whole.
void rpgCharacter_c::DropItemsByName(GameServer_c* server, const char* name, int32_t n) {
  if (n < 0) return;
  const int32_t rounds = n == 0 ? kInventorySlots : n;
  for (int32_t i = 0; i < rounds; ++i) {
    rpgServerItem_c* item = FindByName(name);
    if (!item) return;
    UnequipSlot(FindInventorySlot(item), true);
    // Must be worked out before the drop, which lowers the count of a split stack. For a stack of
    // 5 and n = 3 it is false here, but after the drop 2 units remain, 3 >= 2 would hold and the
    // loop would go on dropping.
    const bool whole = !ItemIsStackable(item->m_pClass) || n == 0 || n >= item->m_iCount;
    if (!DropItem(server, item, true, n)) return;
    // A stack larger than n gave its n units and ends the hand-out.
    if (!whole) return;
  }
}

// Follows the same rounds and the same meaning of n as DropItemsByName, but each item passes over
// the ground: DropItem frees it from this owner, then the receiver picks it up.
void rpgCharacter_c::GiveItemsByName(GameServer_c* server, rpgCharacter_c* to, const char* name, int32_t n) {
  if (!to || n < 0) return;
  const int32_t rounds = n == 0 ? kInventorySlots : n;
  for (int32_t i = 0; i < rounds; ++i) {
    rpgServerItem_c* item = FindByName(name);
    if (!item) return;
    UnequipSlot(FindInventorySlot(item), true);
    const bool whole = !ItemIsStackable(item->m_pClass) || n == 0 || n >= item->m_iCount;
    // The receiver takes what now lies on the ground: the item itself, or a split's new item.
    rpgServerItem_c* given = nullptr;
    if (!DropItem(server, item, false, n, &given)) return;
    // One it cannot take stays on the ground at the giver's feet.
    if (given) to->PickItem(server, given, -1, false);
    if (!whole) return;
  }
}

// Wears the item of a slot. It must be usable (m_bFlag) and its class known. With makeRoom, worn
// items in the way are taken off first; without it, an occupied place makes the call end with
// nothing changed. Nothing is returned, so callers look at m_auEquipBits for the outcome.
void rpgCharacter_c::EquipFromSlot(int32_t slot, int32_t place, bool tell, bool makeRoom) {
  if (slot < 0 || slot >= kInventorySlots) return;
  rpgServerItem_c* item = m_apInventory[slot];
  if (!item || !item->m_bFlag || !item->m_pClass) return;
  const uint32_t bits = ItemEquipSlots(item->m_pClass);
  // The places of a kind are 0, or 0 and 1 for rings; -1 asks for the lowest free one.
  const int32_t places = bits & kRpgEquipRing ? 2 : 1;
  if (place < -1 || place >= places) return;
  // Ammunition must fit the worn weapon, but only when no room is being made. With no weapon, or
  // one whose class names no ammunition, any kind is accepted.
  if (!makeRoom && bits == kRpgEquipAmmunition) {
    const rpgServerItem_c* weapon = FindItemWithEquipBit(kRpgEquipWeapon);
    const uint32_t needed = weapon ? (weapon->m_pClass ? weapon->m_pClass->m_uAmmunitionClass : 0) : 0;
    if (needed && item->m_pClass->m_uClass != needed) return;
  }
  if (makeRoom) {
    // A place of -1 comes back as a definite 0 or 1, which Equip and the message below need.
    place = MakeRoomForEquip(place, bits, tell);
  } else {
    // A place is taken when a worn item shares at least one equip bit with the new one and has the
    // same place number.
    const auto taken = [&](int32_t at) {
      for (int32_t other = 0; other < kInventorySlots; ++other)
        if (m_apInventory[other] && (m_auEquipBits[other] & bits) && m_aiPlace[other] == at) return true;
      return false;
    };
    // With one ring worn at place 0, the search passes over 0 and settles on 1; with both places
    // taken the call gives up.
    if (place == -1) {
      int32_t free = -1;
      for (int32_t at = 0; at < places && free < 0; ++at)
        if (!taken(at)) free = at;
      if (free < 0) return;
      place = free;
    } else if (taken(place)) {
      return;
    }
  }
  const bool recompute = m_bPartyCharacter && WorldOf(this);
  m_abChangeFlags[kEquipmentChanged] = 1;
  if (recompute) RecalcCharacteristics();
  // m_bFlag is read a second time, so that an item that stopped being usable while room was made
  // or values were recalculated is not put on.
  if (!item->m_bFlag || !Equip(slot, place)) return;
  if (recompute) RecalcCharacteristics();
  m_abChangeFlags[kEquipmentChanged] = 1;
  if (!tell || !m_pServer) return;
  if (m_bPartyCharacter) {
    RefreshEquipmentDisplay();
    SendFullReplicate(m_pServer, this, kPlayMask);
  }
  const NetMsgEquipItem_t worn{NET_MSG_EQUIP_ITEM, 1, IdOf(this), item->m_iItemId, place};
  m_pServer->SendMessageToAll(&worn, kAnyMask, m_iWorld, -1);
}

// Frees a place for an item with these equip bits and returns it. A definite place is cleared of
// every worn item that shares a bit; -1 takes a free place if there is one and otherwise clears
// the highest.
int32_t rpgCharacter_c::MakeRoomForEquip(int32_t place, uint32_t bits, bool tell) {
  const auto shares = [&](int32_t slot) {
    return m_apInventory[slot] && m_auEquipBits[slot] &&
           (ItemEquipSlots(m_apInventory[slot]->m_pClass) & bits);
  };
  if (place != -1) {
    for (int32_t slot = 0; slot < kInventorySlots; ++slot)
      if (shares(slot) && m_aiPlace[slot] == place) UnequipSlot(slot, tell);
    return place;
  }
  const int32_t places = bits & kRpgEquipRing ? 2 : 1;
  // Each round unequips at most one item; the rounds end with the inventory's slots.
  for (int32_t round = 0; round <= kInventorySlots; ++round) {
    int32_t recorded[2] = {-1, -1};
    bool clash = false;
    for (int32_t slot = 0; slot < kInventorySlots; ++slot) {
      const int32_t at = m_aiPlace[slot];
      // Items with a place outside the kind's range are passed over and never block a place.
      if (!shares(slot) || at < 0 || at >= places) continue;
      if (recorded[at] >= 0) clash = true;
      recorded[at] = slot;
    }
    for (int32_t at = 0; at < places; ++at)
      if (recorded[at] < 0) return at;
    UnequipSlot(recorded[places - 1], tell);
    // A clash means two worn items held the same place, so taking one off may not have freed it.
    // Rings A at 0 and B and C both at 1: the first round removes C and sees the clash, the second
    // removes B and returns 1.
    if (!clash) return places - 1;
  }
  return places - 1;
}

// Wears a carried item in the lowest free place without pushing anything off. The result is read
// from the slot afterwards, so an item that was worn already also gives true.
bool rpgCharacter_c::EquipInventoryItem(rpgServerItem_c* item, bool tell) {
  const int32_t slot = FindInventorySlot(item);
  if (slot < 0) return false;
  EquipFromSlot(slot, -1, tell, false);
  return m_auEquipBits[slot] != 0;
}

// Wraps Unequip with the change flag and, when tell is set, the messages to clients. True means
// the item came off, even if nobody was told.
bool rpgCharacter_c::UnequipSlot(int32_t slot, bool tell) {
  if (slot < 0 || slot >= kInventorySlots || !Unequip(slot)) return false;
  m_abChangeFlags[kEquipmentChanged] = 1;
  rpgServerItem_c* item = m_apInventory[slot];
  if (!tell || !item || !m_pServer) return true;
  if (m_bPartyCharacter) {
    RefreshEquipmentDisplay();
    SendFullReplicate(m_pServer, this, kPlayMask);
  }
  const NetMsgEquipItem_t off{NET_MSG_EQUIP_ITEM, 0, IdOf(this), item->m_iItemId, -1};
  m_pServer->SendMessageToAll(&off, kAnyMask, m_iWorld, -1);
  return true;
}

// Sends the look of all four body parts each time, not just the one that changed. The counter
// rises even when the call ends early for want of a server or world.
bool rpgCharacter_c::RefreshEquipmentDisplay() {
  ++m_iEquipmentRefreshes;
  if (!m_pServer || m_iWorld < 0) return false;
  struct Part_t {
    uint32_t m_uBit;
    const char* m_pName;
  };
  static constexpr Part_t kParts[] = {{kRpgEquipArmor, "body"},
                                      {kRpgEquipBoots, "foot"},
                                      {kRpgEquipGloves, "lhand"},
                                      {kRpgEquipHelm, "head"}};
  for (const Part_t& part : kParts) {
    const rpgServerItem_c* worn = FindItemWithEquipBit(part.m_uBit);
    const int32_t variation = worn ? ItemVariation(worn->m_pClass) : -1;
    // A worn item with no variation of its own is shown like an empty slot: variation 0 and item
    // id -1.
    if (variation != -1)
      SendVariation(MeshPartIndex(part.m_pName), variation, worn->m_iItemId);
    else
      SendVariation(MeshPartIndex(part.m_pName), 0, -1);
  }
  return true;
}

void rpgCharacter_c::SendVariation(int32_t part, int32_t variation, int32_t itemId) {
  if (!m_pServer || m_iWorld < 0) return;
  const NetMsgCharacterVariations_t told{NET_MSG_CHARACTER_VARIATIONS, IdOf(this), part, variation, itemId};
  m_pServer->SendMessageToAll(&told, kVariationMask, m_iWorld, -1);
}

// Every stat and every skill the class asks for must be met; an item without a class is never
// usable. Both loops also stop at the array size, so a larger count in the record cannot read past
// the end.
bool rpgCharacter_c::MeetsItemRequirements(const rpgServerItem_c* item) {
  if (!item || !item->m_pClass) return false;
  const rpgItemClass_t& record = *item->m_pClass;
  for (int32_t i = 0; i < record.m_iRequirements && i < kItemRequirements; ++i)
    if (!MeetsStatRequirement(record.m_aRequirements[i].m_iStat,
                              static_cast<float>(record.m_aRequirements[i].m_iValue)))
      return false;
  for (int32_t i = 0; i < record.m_iSkills && i < kItemNamedValues; ++i) {
    const rpgSpellInfo_c* info = g_RpgSpellLinks.m_pfnFindByName(record.m_aSkills[i].m_szName.Get());
    // A skill name that cannot be found, or has no place in the spell book, makes the item
    // unusable rather than being ignored.
    if (!info) return false;
    int32_t page = -1, index = -1;
    g_RpgSpellLinks.m_pfnPlace(info, &page, &index);
    if (page < 0 || index < 0) return false;
    if (!(m_SpellBook.Level(page, index) >= static_cast<float>(record.m_aSkills[i].m_iValue))) return false;
  }
  return true;
}

// Refreshes m_bFlag on every carried item, then takes off what a party character wears but can no
// longer use. Other characters keep such items on.
void rpgCharacter_c::CheckItemRequirements() {
  ++m_iRequirementChecks;
  rpgCharacter_c* judge = this;
  // Goods of a character outside the party are judged by its trade partner's values, not its own.
  // If that partner cannot be found there is no judge, and the flags keep their earlier values.
  if (!m_bPartyCharacter && m_iTradePartner >= 0)
    judge =
        m_pServer
            ? dynamic_cast<rpgCharacter_c*>(m_pServer->FindCharacter(static_cast<uint32_t>(m_iTradePartner)))
            : nullptr;
  for (int32_t slot = 0; slot < kInventorySlots; ++slot) {
    rpgServerItem_c* item = m_apInventory[slot];
    if (!item) continue;
    if (judge) item->m_bFlag = judge->MeetsItemRequirements(item) ? 1 : 0;
    if (!m_bPartyCharacter || !m_auEquipBits[slot] || item->m_bFlag) continue;
    const int32_t quick = m_iCurrentSpellSlot;
    // The current quick slot may refer to this very item by id. Its entry is then reset, and
    // clients receive the same values, before the item comes off, so it does not keep naming an
    // item no longer worn.
    if (m_bHasQuickSlots && quick >= 0 && quick < kSpellBeltSlots && m_aaiSpellBelt[quick][3] == 4 &&
        m_aaiSpellBelt[quick][2] == item->m_iItemId) {
      const int32_t last = quick == 0 ? 1 : -1;
      m_aaiSpellBelt[quick][0] = 5, m_aaiSpellBelt[quick][1] = 1, m_aaiSpellBelt[quick][2] = -1;
      m_aaiSpellBelt[quick][3] = last;
      if (m_pServer) {
        const NetMsgSpellComboSet_t combo{NET_MSG_SPELL_COMBO_SET, IdOf(this), quick, 5, 1, -1, last};
        m_pServer->SendMessageToAll(&combo, kPlayMask, m_iWorld, -1);
      }
    }
    UnequipSlot(slot, true);
  }
}

// Fills the inventory from the character's table list, then from the given list, and returns the
// item count from before. As the inventory is packed, that number is also the first new slot,
// which AddItem relies on. Clients are not told and the items do not enter the world here.
int32_t rpgCharacter_c::GenerateItems(GameServer_c* server, const char* list, bool tableList, int32_t level,
                                      bool byName) {
  m_abChangeFlags[kInventoryChanged] = 1;
  const int32_t first = GetCount();
  const int32_t free = kInventorySlots - first;
  rpgItemGenerate_c* generator = ItemGenerator();
  if (!generator) return first;
  // A level of -1 means the character's own, rounded to the nearest whole number: 4.6 generates at
  // level 5.
  const int32_t atLevel = level == -1 ? static_cast<int32_t>(std::lround(m_fLevel)) : level;
  ServerItemArray_t results;
  GrowArray_T<String64_c, 16> names;
  if (tableList && m_pCharacterRecord) {
    SplitGenerationList(m_pCharacterRecord->m_szInventoryScript.Get(), &names);
    for (const String64_c& name : names)
      generator->GenerateItem(atLevel, server, this, name.Get(), &results, free);
  }
  // Results below this index came from the table list; only those may be worn at once further
  // down.
  const int32_t fromTable = results.Count();
  if (list && list[0]) {
    const String256_c cut(list);  // its first 255 characters
    const int32_t room = std::clamp(free - fromTable, 0, kInventorySlots);
    names.Empty();
    SplitGenerationList(cut.Get(), &names);
    for (const String64_c& name : names) {
      if (byName)
        generator->GenerateItemByName(this, room, server, atLevel, name.Get(), &results);
      else
        generator->GenerateItem(atLevel, server, this, name.Get(), &results, room);
    }
  }
  for (int32_t i = 0; i < results.Count(); ++i) {
    rpgServerItem_c* item = results[i];
    if (!item) continue;
    // Money never takes a slot: its count goes to the purse and the item is released.
    if (item->m_pClass && item->m_pClass->m_uClass == IC_MONEY) {
      Warning("rpgCharacter_c::GenerateItems : money is generated in inventory");
      AddMoney(item->m_iCount);
      ServerItemRelease(server, item);
      continue;
    }
    if (item->m_pClass) SeeItem(item->m_pClass->m_iRow, false);
    item->SetOwner(this);
    bool merged = false;
    const bool added = AddItemToInventory(item, &merged);
    // A merged item gave its count to the stack; one that found no slot is lost.
    if (!added || merged) {
      ServerItemRelease(server, item);
      continue;
    }
    // A character that starts empty wears every table-list item that fits.
    if (m_iClass != RPG_CLASS_TRADER && i < fromTable && first <= i) {
      // The flag has to be set first, because EquipFromSlot refuses an item whose m_bFlag is 0.
      // Clients are not told yet; SendNewItems reports what is worn.
      item->m_bFlag = MeetsItemRequirements(item) ? 1 : 0;
      EquipInventoryItem(item, false);
    }
  }
  return first;
}

// Generates items, enters the new ones into the world and then announces them. The result counts
// newly filled slots, so merged items are left out: with 3 items carried, two new ones and one
// merged, slots 3 and 4 are visited and 2 is returned. Without a server only the text is
// remembered.
int32_t rpgCharacter_c::AddItem(GameServer_c* server, int32_t level, const char* text, bool tableList,
                                bool tellAll, bool byName) {
  m_szLastItemText = text ? text : "";
  if (!server) return 0;
  const int32_t first = GenerateItems(server, text, tableList, level, byName);
  int32_t added = 0;
  for (int32_t slot = first; slot < kInventorySlots && m_apInventory[slot]; ++slot) {
    IntoWorld(this, m_apInventory[slot]);
    ++added;
  }
  m_abChangeFlags[kInventoryChanged] = 1;
  SendNewItemsToOwner(first, tellAll ? GAME_CLIENT_GENERATING | GAME_CLIENT_IN_GAME : kPlayMask);
  return added;
}

// Only client 0 is served, and only while its state matches the mask and it is in the character's
// world.
void rpgCharacter_c::SendNewItemsToOwner(int32_t first, int32_t mask) {
  if (!m_pServer || !m_pServer->ClientHasFlags(0, mask)) return;
  const GameServerWorld_c* world = m_pServer->GetWorld(m_iWorld);
  if (world && m_pServer->GetClientWorld(0) != world) return;
  SendNewItems(m_pServer, 0, mask, first);
}

// Announces the items from slot first to the first empty slot to one client; a negative first
// starts at 0. Each item's create message goes before its equip message, which refers to the item
// by id.
void rpgCharacter_c::SendNewItems(GameServer_c* server, int32_t client, int32_t mask, int32_t first) {
  if (!server) return;
  for (int32_t slot = std::max(first, 0); slot < kInventorySlots && m_apInventory[slot]; ++slot) {
    rpgServerItem_c* item = m_apInventory[slot];
    if (item->m_pClass) SeeItem(item->m_pClass->m_iRow, true);
    NetMsgItemCreateInventory_t owned = {
        NET_MSG_ITEM_CREATE_INVENTORY, item->m_iItemId, item->m_iOwnerId, item->m_iCount, {}};
    std::snprintf(owned.m_szItemName, sizeof(owned.m_szItemName), "%s", item->GetReplicateName());
    server->SendMessageToClient(mask, &owned, client);
    if (m_auEquipBits[slot]) {
      const NetMsgEquipItem_t worn{NET_MSG_EQUIP_ITEM, 1, item->m_iOwnerId, item->m_iItemId, m_aiPlace[slot]};
      server->SendMessageToClient(mask, &worn, client);
    }
  }
  if (m_bPartyCharacter) {
    RefreshEquipmentDisplay();
    SendFullReplicate(server, this, mask);
  }
}

bool rpgCharacter_c::TradeRequest(GameServer_c* server, int32_t partner) {
  m_iTradePartner = partner;
  // A mark of -1.0 asks for fresh goods; it is changed at once, so later requests keep the stock
  // as it is.
  if (m_iClass == RPG_CLASS_TRADER && m_dRestockMark == -1.0) {
    m_dRestockMark = 1.0;
    ClearInventoryAndMoney(server);
    AddItem(server, -1, "", true, false);
    // Set last, since clearing the inventory sets the money to 0 and generating goods can add to
    // it.
    m_iMoney = kRpgMoneyLimit;
  }
  // A summoned trader does not expire while it trades.
  if (m_iClass == RPG_CLASS_TRADER && m_uSummoner != 0xFFFFFFFFu) SetTimer(kRpgTimerStopped);
  return true;
}
