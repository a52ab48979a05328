// PlayerQuickSlots.h -- a party member's ten quick slots and the equipping of its items: what a
// slot may hold, the server asked to set one, its answer applied, a slot used, and an item equipped
// or taken off with the ammunition that goes with it.
//
// The slots are the role-playing data's spell belt; the server's answer is what changes them.
// Main thread only.
#pragma once
#include <cstdint>

class NPC_c;
class Player_c;
class hxCast_c;
class hxItem_c;

constexpr int32_t kQuickSlots = 10;
// The spell page of the weapon attacks.
constexpr int32_t kQuickSlotWeaponPage = 5;

// What a slot holds.
enum QuickSlotKind_t : int32_t {
  QUICK_SLOT_WEAPON_OTHER = -1,  // the weapon attack, in a slot after the first
  QUICK_SLOT_SPELL = 0,          // a learned spell
  QUICK_SLOT_WEAPON = 1,         // the weapon attack, in the first slot
  QUICK_SLOT_ITEM_USE = 2,       // an item used from the slot
  QUICK_SLOT_ITEM_EQUIP = 3,     // an item equipped from the slot
  QUICK_SLOT_ITEM_READY = 4,     // ammunition readied with its weapon kind
};

struct QuickSlot_t {
  int32_t m_iPage = -1;
  int32_t m_iIndex = -1;
  int32_t m_iItem = -1;  // network id
  int32_t m_iKind = QUICK_SLOT_WEAPON_OTHER;
};

// The weapon attack of the slot: {5, the spell index of the character's weapon (0 without one),
// -1, 1 in slot 0 else -1}.
QuickSlot_t QuickSlotWeaponEntry(NPC_c* character, int32_t slot);
// The first slot takes no item to use or equip and no empty weapon entry; a readied item only
// while it can be used; everything else always.
bool QuickSlotAccepts(int32_t slot, const QuickSlot_t& entry);
// The entry of the slot; the weapon entry of the slot for a character without slots.
QuickSlot_t QuickSlotGet(Player_c* player, int32_t slot);
// Asks the server to set the slot (NET_MSG_SPELL_COMBO_SET) unless the slot refuses the entry or
// lies outside 0..9; readying an item in the current slot also equips it. Whether it asked.
bool SetQuickSlot(Player_c* player, int32_t slot, const QuickSlot_t& entry);
// The server's answer: a slot outside 0..9 is dropped (false). The spell it replaces is switched
// off when it is one that stays switched on; the entry is stored and the spell states refreshed;
// the current slot's spell is selected.
bool ApplyQuickSlot(Player_c* player, int32_t slot, const QuickSlot_t& entry);
// The slot used, for a living member: an item to use goes to the server (NET_MSG_USE_ITEM), one to
// equip is equipped, a readied one (usable, the member not transformed) is announced and equipped;
// a spell or weapon slot becomes the current one and selects its spell.
void UseQuickSlot(Player_c* player, int32_t slot);
// Every slot holding the item (to use, equip or ready) gets the weapon attack.
void QuickSlotsForgetItem(Player_c* player, int32_t item);

// Asks the server to equip (or take off) the item at the place (-1: its own place). False for no
// character or item, a transformed character, or a ranged weapon whose ammunition differs from
// the equipped one (the message box says "inappropriate_ammo", nothing is sent); true at once for
// an item already equipped. A party member's ring takes a free ring place; its ammunition follows
// the weapon.
bool EquipItem(NPC_c* character, hxItem_c* item, int32_t place, bool equip, bool keepQuickSlot);
// The equipped item of the inventory place (slot value), or null.
hxItem_c* EquippedItemAt(NPC_c* character, int32_t place);

// The member's level of the spell of (page, index) changed (learned: it rose). A castable spell
// learned to level 1 goes into the first slot after slot 0 that holds the weapon attack; a spell
// at level 0 leaves every slot that holds it for the weapon attack. Asked of the server.
void QuickSlotsSpellChanged(Player_c* player, int32_t page, int32_t index, bool learned);
// A cast of the member's own was made (the server's cast message): the play screen shows the
// spell's combination, the current quick slot is used again, and the low-mana pause is given when
// the spell cost mana at the member's level of it.
void QuickSlotsCastReceived(Player_c* player, hxCast_c* cast);
// The characters' links to the quick slots: forgetting an item that leaves an inventory, and a
// member's own cast.
void PlayerQuickSlotsInstall();
