// HudBelt.cpp -- the spell belt of the play screen.
#include "gameui/HudBelt.h"

#include <cstdio>
#include <cstring>

#include "characters/KeyBindings.h"
#include "characters/Player.h"
#include "gameui/HudObjects.h"
#include "objects/hxItem.h"
#include "rpg/rpgCharacterInfo.h"
#include "ui/FramePictures.h"
#include "ui/FrameWidgets.h"

namespace {
// Drives the ten quick slots as the player's own data has them: the belt keeps widgets and slot
// numbers, and the entries are read through QuickSlotGet whenever they are needed. BeltInit must
// run first, since it binds the frame's objects that the other belt methods show, mark or fade.
// Clicks and right clicks arrive as object names, which BeltSlotOfCommand turns into slot numbers
// before the player's slots are used or set.
constexpr double kCastFadeIn = 0.2;

const rpgCharacterInfo_c* RpgOf(Player_c* player) {
  return player ? dynamic_cast<const rpgCharacterInfo_c*>(player->m_pRpgData) : nullptr;
}

}  // namespace

void BeltClear(HudBelt_t* belt) { *belt = HudBelt_t{}; }

void BeltInit(HudBelt_t* belt, Frame_c* frame) {
  BeltClear(belt);
  for (int32_t i = 0; i < kBeltBackgrounds; ++i)
    belt->m_apBackgrounds[i] = HudFind<FramePicture_c>(frame, true, "belt_main%d", i);
  for (int32_t n = 0; n < kQuickSlots; ++n) {
    HudBeltSlot_t& slot = belt->m_aSlots[n];
    slot.m_iNumber = n;
    SpellSlotWidgetInit(&slot.m_Widget, HudFind<FrameMultiPicture_c>(frame, true, "belt_spell_%i", n),
                        HudFind<FrameMesh_c>(frame, true, "cast_delay_%i", n),
                        HudFind<FramePicture_c>(frame, true, "pic_delay_hl_%i", n),
                        HudFind<FramePicture_c>(frame, true, "mana_indicator_%i", n));
    slot.m_pSelect = HudFind<FrameMesh_c>(frame, true, "%i_belt_select", n);
    slot.m_pDropZone = HudFind<FramePicture_c>(frame, true, "combo_dropzone_%i", n);
    // No null test is needed: HudFind does not return for a required object that is missing or of
    // another class. The zones stay hidden until BeltShowDropZones.
    slot.m_pDropZone->SetFlag(FRAME_HIDDEN, true);
  }
}

void BeltShow(HudBelt_t* belt, bool visible) {
  for (FramePicture_c* background : belt->m_apBackgrounds)
    if (background) background->SetFlag(FRAME_HIDDEN, !visible);
  for (HudBeltSlot_t& slot : belt->m_aSlots) {
    SpellSlotWidgetShow(&slot.m_Widget, visible);
    // Only hiding touches the mark. When the belt is shown again, BeltUpdate decides which slot's
    // mark appears; unhiding here would light all ten.
    if (slot.m_pSelect && !visible) slot.m_pSelect->SetFlag(FRAME_HIDDEN, true);
  }
}

void BeltReset(HudBelt_t* belt) {
  for (HudBeltSlot_t& slot : belt->m_aSlots) {
    SpellSlotWidgetReset(&slot.m_Widget);
    if (slot.m_pSelect) slot.m_pSelect->SetFlag(FRAME_HIDDEN, true);
  }
}

void BeltUpdate(HudBelt_t* belt, double dt, Player_c* player) {
  if (!player) return;
  const int32_t selected = player->m_iCurrentSpellSlot;
  const rpgCharacterInfo_c* rpg = RpgOf(player);
  for (HudBeltSlot_t& slot : belt->m_aSlots) {
    // Run for every slot each frame, so the old mark goes out as the new one lights. A selected
    // number outside 0..9 leaves no mark.
    if (slot.m_pSelect) slot.m_pSelect->SetFlag(FRAME_HIDDEN, slot.m_iNumber != selected);
    SpellSlotWidgetUpdate(&slot.m_Widget, dt, rpg, QuickSlotGet(player, slot.m_iNumber));
  }
}

int32_t BeltSlotOfCommand(const char* command) {
  if (!command) return -1;
  for (int32_t n = 0; n < kQuickSlots; ++n) {
    char name[32];
    std::snprintf(name, sizeof(name), "belt_spell_%d", n);
    // The whole name must match: "belt_spell_7" gives 7, while "belt_spell_07" and "belt_spell_10"
    // match no slot and give -1.
    if (std::strcmp(command, name) == 0) return n;
  }
  return -1;
}

bool BeltClick(HudBelt_t* belt, Player_c* player, const char* command) {
  const int32_t slot = BeltSlotOfCommand(command);
  if (slot < 0) return false;
  // Without a player nothing is used, yet the name still counts as handled.
  if (player) UseQuickSlot(player, slot);
  return true;
}

bool BeltSetFirstSlotFrom(Player_c* player, int32_t slot) {
  if (!player || slot < 0 || slot >= kQuickSlots) return false;
  const QuickSlot_t entry = QuickSlotGet(player, slot);
  bool takes = entry.m_iKind == QUICK_SLOT_SPELL || entry.m_iKind == QUICK_SLOT_WEAPON;
  // A readied item needs more than its kind: the entry must still lead to an item with a class,
  // that item must be in this player's inventory, and slot 0 must accept it.
  if (entry.m_iKind == QUICK_SLOT_ITEM_READY) {
    hxItem_c* item = HudFindItem(entry.m_iItem);
    takes = item && item->m_pClass && player->InventoryIndexOf(item) >= 0 && QuickSlotAccepts(0, entry);
  }
  return takes && SetQuickSlot(player, 0, entry);
}

bool BeltUse(HudBelt_t* belt, Player_c* player, const char* command) {
  const int32_t slot = BeltSlotOfCommand(command);
  if (slot < 0) return false;
  // The result is dropped on purpose: true tells the caller that the name was a slot's, even when
  // the entry could not be taken.
  BeltSetFirstSlotFrom(player, slot);
  return true;
}

void BeltShowDropZones(HudBelt_t* belt, bool visible) {
  for (HudBeltSlot_t& slot : belt->m_aSlots)
    if (slot.m_pDropZone) slot.m_pDropZone->SetFlag(FRAME_HIDDEN, !visible);
}

bool BeltDrop(HudBelt_t* belt, Player_c* player, int32_t slot, const QuickSlot_t& entry) {
  if (slot < 0 || slot >= kQuickSlots) return false;
  return SetQuickSlot(player, slot, entry);
}

bool BeltTooltip(HudBelt_t* belt, Player_c* player, UITooltipRequest_t* request) {
  if (!player) return false;
  for (HudBeltSlot_t& slot : belt->m_aSlots) {
    // The valid flag is tested before the icon pointer is followed.
    if (!slot.m_Widget.m_bValid || !slot.m_Widget.m_pIcon->IsActive()) continue;
    // Relies on the slot actions being consecutive from GA_SLOT_ONE: slot 3 shows the key of
    // GA_SLOT_ONE + 3.
    const String64_c key = HudActionKeyName(GA_SLOT_ONE + slot.m_iNumber);
    const String1024_c text = SpellSlotWidgetTooltip(player, QuickSlotGet(player, slot.m_iNumber), key.Get());
    TooltipRequestFill(request, 3, text.Get(), 0);
    return true;
  }
  return false;
}

void BeltPulseSpell(HudBelt_t* belt, Player_c* player, int32_t page, int32_t index) {
  if (!player) return;
  for (HudBeltSlot_t& slot : belt->m_aSlots) {
    const QuickSlot_t entry = QuickSlotGet(player, slot.m_iNumber);
    // The loop goes on after a match, since one spell may sit in several slots.
    if (entry.m_iPage == page && entry.m_iIndex == index) SpellSlotWidgetFadeIn(&slot.m_Widget, kCastFadeIn);
  }
}
