// PlayerQuickSlots.cpp -- a party member's quick slots and the equipping of its items.
#include "gameui/PlayerQuickSlots.h"

#include "characters/CharacterLinks.h"
#include "characters/ObjectIdTables.h"
#include "characters/Party.h"
#include "characters/Player.h"
#include "gameui/Localize.h"
#include "gameui/MessageBox.h"
#include "gameui/PlayScreen.h"
#include "net/GameClient.h"
#include "net/GameNetItemMessages.h"
#include "net/GameNetSpellMessages.h"
#include "objects/hxItem.h"
#include "rpg/rpgCharacterInfo.h"
#include "rpg/rpgItemTable.h"
#include "rpg/rpgServerItem.h"
#include "rpg/rpgVocabulary.h"
#include "spells/hxCast.h"
#include "spells/hxSpell.h"
#include "spells/rpgSpellInfo.h"

namespace {
// The ring places a party member's ring goes to.
constexpr int32_t kRingPlaces[] = {0, 1};
constexpr uint32_t kRingClass = 0x40000002u;

// 0 stands for no item or no class record. RequiredAmmo uses 0 in the same way, so callers test
// that value before they compare classes.
uint32_t ClassOf(const hxItem_c* item) { return item && item->m_pClass ? item->m_pClass->m_uClass : 0; }

// The ammunition class the item's weapon fires, as its subclass row names it ("ammo_type"); 0 for
// an item that fires none.
uint32_t RequiredAmmo(const hxItem_c* item) { return item && item->m_pClass ? item->m_pClass->m_uAmmunitionClass : 0; }

// Ammunition is what the ammunition place takes ("slot_ammo" of its subclass row).
bool IsAmmo(const hxItem_c* item) {
  // ItemEquipSlots gives a bit mask, so an item that fits further places still counts as
  // ammunition.
  return item && (ItemEquipSlots(item->m_pClass) & kRpgEquipAmmunition) != 0;
}

hxItem_c* ItemOf(SceneObject_c* object) { return dynamic_cast<hxItem_c*>(object); }

// -1 is the id of "no item" in a slot entry. The static cast relies on the OBJECT_IDS_ITEMS table
// holding nothing but hxItem_c objects.
hxItem_c* FindItem(int32_t id) {
  return id == -1 ? nullptr
                  : static_cast<hxItem_c*>(ObjectIdFind(OBJECT_IDS_ITEMS, static_cast<uint32_t>(id)));
}

// An item the character holds and may use from a slot: one of its inventory.
bool IsUsable(NPC_c* character, const hxItem_c* item) {
  return character && item && item->m_pClass && character->InventoryIndexOf(item) >= 0;
}

// The equipped ammunition of the character, or null.
hxItem_c* EquippedAmmo(NPC_c* character) {
  // An inventory value of -1 marks an entry that is carried but not equipped. The first equipped
  // ammunition found is the answer.
  for (const CharacterInventoryEntry_t& entry : character->m_aInventory)
    if (entry.m_pItem && entry.m_iValue != -1 && IsAmmo(ItemOf(entry.m_pItem))) return ItemOf(entry.m_pItem);
  return nullptr;
}

// Only builds and sends the request; the inventory entry is not touched here. Without a game
// client, or without an item, nothing happens.
void SendEquip(NPC_c* character, const hxItem_c* item, bool equip, int32_t place) {
  if (!g_pGameClient || !item) return;
  NetMsgEquipItem_t r = {NET_MSG_EQUIP_ITEM, static_cast<uint8_t>(equip ? 1 : 0), NPC_c::IdOf(character),
                         item->m_iNetworkId, place};
  g_pGameClient->SendMessage(&r);
}

bool IsItemKind(int32_t kind) {
  return kind == QUICK_SLOT_ITEM_USE || kind == QUICK_SLOT_ITEM_EQUIP || kind == QUICK_SLOT_ITEM_READY;
}
}  // namespace

// Takes a null character too. The index falls back to 0 when no lookup is installed or the lookup
// fails. The page in the entry is kQuickSlotWeaponPage whatever the lookup wrote into page.
QuickSlot_t QuickSlotWeaponEntry(NPC_c* character, int32_t slot) {
  int32_t page = kQuickSlotWeaponPage, index = 0;
  if (!character || !g_CharacterLinks.m_pfnWeaponSpell ||
      !g_CharacterLinks.m_pfnWeaponSpell(character, &page, &index))
    index = 0;
  return QuickSlot_t{kQuickSlotWeaponPage, index, -1,
                     slot == 0 ? QUICK_SLOT_WEAPON : QUICK_SLOT_WEAPON_OTHER};
}

// Slot 0 can still hold a spell, its own weapon entry or readied ammunition. The entry
// QuickSlotWeaponEntry makes for a slot is accepted by that same slot, so resetting a slot with it
// is not refused here.
bool QuickSlotAccepts(int32_t slot, const QuickSlot_t& entry) {
  if (slot == 0 && (entry.m_iKind == QUICK_SLOT_ITEM_USE || entry.m_iKind == QUICK_SLOT_WEAPON_OTHER ||
                    entry.m_iKind == QUICK_SLOT_ITEM_EQUIP))
    return false;
  if (entry.m_iKind == QUICK_SLOT_ITEM_READY) {
    // Only a readied item is looked up: its id must lead to an item with a class record. Item ids
    // of the other kinds pass unchecked.
    hxItem_c* item = FindItem(entry.m_iItem);
    return item && item->m_pClass;
  }
  return true;
}

QuickSlot_t QuickSlotGet(Player_c* player, int32_t slot) {
  auto* rpg = player ? dynamic_cast<rpgCharacterInfo_c*>(player->m_pRpgData) : nullptr;
  if (!rpg || slot < 0 || slot >= kQuickSlots) return QuickSlotWeaponEntry(player, slot);
  // The belt row is stored as page, index, item, kind, the order ApplyQuickSlot writes it in.
  const int32_t* values = rpg->m_aaiSpellBelt[slot];
  return QuickSlot_t{values[0], values[1], values[2], values[3]};
}

// The belt itself stays as it is here. ApplyQuickSlot stores the entry, so QuickSlotGet goes on
// giving the old one until that has run.
bool SetQuickSlot(Player_c* player, int32_t slot, const QuickSlot_t& entry) {
  if (!player || slot < 0 || slot >= kQuickSlots || !QuickSlotAccepts(slot, entry)) return false;
  if (g_pGameClient) {
    NetMsgSpellComboSet_t r = {NET_MSG_SPELL_COMBO_SET, NPC_c::IdOf(player), slot,         entry.m_iPage,
                               entry.m_iIndex,          entry.m_iItem,       entry.m_iKind};
    g_pGameClient->SendMessage(&r);
  }
  if (slot == player->m_iCurrentSpellSlot && entry.m_iKind == QUICK_SLOT_ITEM_READY) {
    hxItem_c* item = FindItem(entry.m_iItem);
    // The last argument keeps EquipItem from setting the quick slot again. Without it the two
    // functions would call each other over and over, because the ammunition does not count as
    // equipped until the inventory entry changes.
    if (item && EquippedAmmo(player) != item) EquipItem(player, item, -1, true, true);
  }
  return true;
}

bool ApplyQuickSlot(Player_c* player, int32_t slot, const QuickSlot_t& entry) {
  auto* rpg = player ? dynamic_cast<rpgCharacterInfo_c*>(player->m_pRpgData) : nullptr;
  // A slot from the wire outside the belt changes nothing, not even the spell it names.
  if (!rpg || slot < 0 || slot >= kQuickSlots) return false;
  // Read before the belt is overwritten, since the spell to switch off is known only from the old
  // entry.
  const QuickSlot_t replaced = QuickSlotGet(player, slot);
  if (hxSpell_c* spell = SpellTableGet(replaced.m_iPage, replaced.m_iIndex);
      spell && (spell->m_pInfo->m_uFlags & kSpellInfoSwitched))
    spell->SwitchOff(SpellBookLevel(player, replaced.m_iPage, replaced.m_iIndex), player);
  const int32_t values[kSpellBeltValues] = {entry.m_iPage, entry.m_iIndex, entry.m_iItem, entry.m_iKind};
  rpg->SetSpellComboSlot(slot, values);
  // Runs after the new entry is stored, so whatever reads the belt from here on finds the new
  // spell in the slot.
  SpellSwitch(player, entry.m_iPage, entry.m_iIndex, true);
  if (slot == player->m_iCurrentSpellSlot) SelectSpell(player, entry.m_iPage, entry.m_iIndex);
  return true;
}

// A dead member, a null one or a slot outside the belt does nothing. The item is looked up for
// every kind, but the default branch does not use it.
void UseQuickSlot(Player_c* player, int32_t slot) {
  if (!player || player->GetHealth() <= 0.0f || slot < 0 || slot >= kQuickSlots) return;
  const QuickSlot_t entry = QuickSlotGet(player, slot);
  hxItem_c* item = FindItem(entry.m_iItem);
  switch (entry.m_iKind) {
    case QUICK_SLOT_ITEM_USE:
      if (item && g_pGameClient) {
        NetMsgUseItem_t r = {NET_MSG_USE_ITEM, NPC_c::IdOf(player), item->m_iNetworkId};
        g_pGameClient->SendMessage(&r);
      }
      return;
    case QUICK_SLOT_ITEM_EQUIP:
      // The item may be null when its id is no longer known; EquipItem then returns false.
      EquipItem(player, item, -1, true, false);
      return;
    case QUICK_SLOT_ITEM_READY:
      // Stricter than the case above: the item must be in the player's inventory, and a member
      // with a non-empty m_OwnPersName is passed over.
      if (IsUsable(player, item) && !player->m_OwnPersName.Get()[0]) EquipItem(player, item, -1, true, false);
      return;
    default:
      // The kinds left are spells and weapon attacks. Using the slot that is already current
      // changes nothing.
      if (slot != player->m_iCurrentSpellSlot) {
        player->SetCurrentSpellSlot(slot);
        SelectSpell(player, entry.m_iPage, entry.m_iIndex);
      }
      return;
  }
}

// The change is asked for through SetQuickSlot, once for each slot that holds the item, so an item
// placed in three slots sends three requests. An id of -1 is turned away because it means "no
// item".
void QuickSlotsForgetItem(Player_c* player, int32_t item) {
  if (!player || item == -1) return;
  for (int32_t slot = 0; slot < kQuickSlots; ++slot) {
    const QuickSlot_t entry = QuickSlotGet(player, slot);
    if (IsItemKind(entry.m_iKind) && entry.m_iItem == item)
      SetQuickSlot(player, slot, QuickSlotWeaponEntry(player, slot));
  }
}

// Compares the entry's value with the place exactly. A place of -1 would therefore find the first
// item that is not equipped, so pass a real place.
hxItem_c* EquippedItemAt(NPC_c* character, int32_t place) {
  if (!character) return nullptr;
  for (const CharacterInventoryEntry_t& entry : character->m_aInventory)
    if (entry.m_pItem && entry.m_iValue == place) return ItemOf(entry.m_pItem);
  return nullptr;
}

// Runs in a fixed order: the current quick slot, the refusals, the ring place, the request, then
// fitting ammunition. A true result means the request was not refused; the inventory is not
// changed here.
bool EquipItem(NPC_c* character, hxItem_c* item, int32_t place, bool equip, bool keepQuickSlot) {
  if (!character || !item || character->m_OwnPersName.Get()[0]) return false;
  const bool member = PartyIndexOf(character) >= 0;
  auto* player = dynamic_cast<Player_c*>(character);
  // Ammunition equipped by itself takes over the current slot if that slot holds readied
  // ammunition: the page stays, and the index becomes the weapon kind of the new item's class.
  // Taking it off puts the weapon attack back into the slot.
  if (player && !keepQuickSlot && IsAmmo(item)) {
    const int32_t slot = player->m_iCurrentSpellSlot;
    const QuickSlot_t current = QuickSlotGet(player, slot);
    if (current.m_iKind == QUICK_SLOT_ITEM_READY)
      SetQuickSlot(player, slot,
                   equip ? QuickSlot_t{current.m_iPage, WeaponKindFromItemClass(ClassOf(item)),
                                       item->m_iNetworkId, QUICK_SLOT_ITEM_READY}
                         : QuickSlotWeaponEntry(player, slot));
  }
  const uint32_t required = RequiredAmmo(item);
  if (equip) {
    const int32_t index = character->InventoryIndexOf(item);
    // Any value but -1 counts as equipped, so an equipped item is not moved to another place by
    // asking for that place.
    if (index >= 0 && character->m_aInventory[index].m_iValue != -1) return true;
    hxItem_c* ammo = EquippedAmmo(character);
    // Applies only to a weapon that fires ammunition, while some of another class is equipped.
    // With none equipped the weapon goes on, and the block at the end looks for ammunition.
    if (required && ammo && ClassOf(ammo) != required && character->m_bPlayer) {
      if (UIMessageBoxOk_c* box = GetCommonMessageBox())
        box->Show(LocalizeUIText("inappropriate_ammo_title").Get(),
                  LocalizeUIText("inappropriate_ammo").Get(), nullptr);
      return false;
    }
    if (member && place == -1 && ClassOf(item) == kRingClass) {
      // Place 0 is the fallback, so a third ring replaces the one there. With a ring at 0 and
      // nothing at 1, the loop stops at 1. A place whose item is not of the ring class counts as
      // free.
      place = kRingPlaces[0];
      for (int32_t ring : kRingPlaces)
        if (!EquippedItemAt(character, ring) || ClassOf(EquippedItemAt(character, ring)) != kRingClass) {
          place = ring;
          break;
        }
    }
  }
  SendEquip(character, item, equip, place);
  if (equip && member && required) {
    // The weapon's ammunition follows it: the preferred one of its kind, else the first.
    hxItem_c* ammo = EquippedAmmo(character);
    if (!ammo || ClassOf(ammo) != required) {
      // The preferred ammunition must still be found, be of the class the weapon fires and lie in
      // this character's inventory. Otherwise the loop below takes the first fitting item in
      // inventory order.
      hxItem_c* preferred = player ? FindItem(player->m_iPreferredAmmoId) : nullptr;
      hxItem_c* chosen =
          preferred && ClassOf(preferred) == required && IsUsable(character, preferred) ? preferred : nullptr;
      for (const CharacterInventoryEntry_t& entry : character->m_aInventory) {
        if (chosen) break;
        hxItem_c* each = ItemOf(entry.m_pItem);
        if (each && ClassOf(each) == required) chosen = each;
      }
      // Nothing fitting in the inventory is no failure: the weapon's own request has gone out and
      // the result stays true.
      if (chosen) SendEquip(character, chosen, true, -1);
    }
  }
  return true;
}

void QuickSlotsSpellChanged(Player_c* player, int32_t page, int32_t index, bool learned) {
  const hxSpell_c* spell = SpellTableGet(page, index);
  const auto* rpg = player ? dynamic_cast<const rpgCharacterInfo_c*>(player->m_pRpgData) : nullptr;
  // Spells that are not in the table or cannot be cast never move a quick slot.
  if (!rpg || !spell || !(spell->m_pInfo->m_uFlags & kSpellInfoCastable)) return;
  const float level = rpg->GetSpellLevel(page, index);
  // Only the step to exactly level 1 places the spell; later levels leave the slots alone. If no
  // slot holds QUICK_SLOT_WEAPON_OTHER, the spell is not placed.
  if (learned && level == 1.0f) {
    for (int32_t slot = 1; slot < kQuickSlots; ++slot)
      if (QuickSlotGet(player, slot).m_iKind == QUICK_SLOT_WEAPON_OTHER) {
        // Returns after the first match, so the spell takes one slot and the other weapon entries
        // stay.
        SetQuickSlot(player, slot, QuickSlot_t{page, index, -1, QUICK_SLOT_SPELL});
        return;
      }
  } else if (level == 0.0f) {
    // Runs through every slot, the first included, because the same spell may sit in several of
    // them.
    for (int32_t slot = 0; slot < kQuickSlots; ++slot) {
      const QuickSlot_t entry = QuickSlotGet(player, slot);
      if (entry.m_iKind == QUICK_SLOT_SPELL && entry.m_iPage == page && entry.m_iIndex == index)
        SetQuickSlot(player, slot, QuickSlotWeaponEntry(player, slot));
    }
  }
}

void QuickSlotsCastReceived(Player_c* player, hxCast_c* cast) {
  // Casts of other characters are ignored.
  if (!player || !cast || cast->m_pCaster != player) return;
  const hxSpell_c* spell = cast->m_pSpell;
  if (UIPlayScreen_c* screen = GetPlayScreen(); screen && spell)
    screen->UpdateSpellCombo(player, spell->m_pInfo->m_iPage, spell->m_pInfo->m_iIndex);
  // For a spell or weapon entry this does nothing, as the slot is current already. A readied item
  // goes through EquipItem again.
  if (dynamic_cast<rpgCharacterInfo_c*>(player->m_pRpgData)) UseQuickSlot(player, player->m_iCurrentSpellSlot);
  // The cost stays 0 when the cast names no spell, and OnManaSpent is still called with it.
  float cost = 0.0f;
  if (spell) {
    const int32_t dayPart = g_pGameClient ? g_pGameClient->m_Clock.GetDayPart() : 0;
    cost = spell->m_pInfo->GetManaCost(
        static_cast<float>(SpellBookLevel(player, spell->m_pInfo->m_iPage, spell->m_pInfo->m_iIndex)), dayPart);
  }
  player->OnManaSpent(cost);
}

void PlayerQuickSlotsInstall() {
  // An object that is no hxItem_c is skipped. The slots know items by network id, so the object is
  // turned into its id here.
  g_CharacterLinks.m_pfnQuickSlotsForgetItem = [](Player_c* player, SceneObject_c* object) {
    if (const hxItem_c* item = ItemOf(object)) QuickSlotsForgetItem(player, item->m_iNetworkId);
  };
  g_CharacterLinks.m_pfnCastReceived = QuickSlotsCastReceived;
}
