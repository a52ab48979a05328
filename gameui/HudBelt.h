// HudBelt.h -- the spell belt of the play screen: seven background pictures and ten quick slots,
// each with its selection mark and the drop zone that takes a dragged spell or item.
//
// Slot N's objects are "belt_spell_N" (icon), "pic_delay_hl_N", "mana_indicator_N",
// "cast_delay_N", "N_belt_select" and "combo_dropzone_N"; the backgrounds "belt_main0" ..
// "belt_main6". All are required. The belt shows the active party member's slots. Main thread only.
#pragma once
#include <cstdint>

#include "gameui/SpellSlotWidget.h"
#include "gameui/TooltipRequest.h"

class Frame_c;
class FrameMesh_c;
class FramePicture_c;
class Player_c;

constexpr int32_t kBeltBackgrounds = 7;

struct HudBeltSlot_t {
  SpellSlotWidget_t m_Widget;
  int32_t m_iNumber = 0;
  FrameMesh_c* m_pSelect = nullptr;
  FramePicture_c* m_pDropZone = nullptr;
};

struct HudBelt_t {
  FramePicture_c* m_apBackgrounds[kBeltBackgrounds] = {};
  HudBeltSlot_t m_aSlots[kQuickSlots];
};

// Empties the records, then finds every object of the frame.
void BeltInit(HudBelt_t* belt, Frame_c* frame);
void BeltClear(HudBelt_t* belt);
void BeltShow(HudBelt_t* belt, bool visible);
// Each slot's fade and delay forgotten, its selection mark hidden: a new character on the screen.
void BeltReset(HudBelt_t* belt);
// One frame of the player's slots: the mark on the selected slot, each slot's widget.
void BeltUpdate(HudBelt_t* belt, double dt, Player_c* player);
// "belt_spell_N" selects the slot as its key does; true when the name was a slot's.
bool BeltClick(HudBelt_t* belt, Player_c* player, const char* command);
// The right button on "belt_spell_N": a spell, the weapon attack or a usable readied item of the
// player's inventory goes into the first slot. True when the name was a slot's.
bool BeltUse(HudBelt_t* belt, Player_c* player, const char* command);
// The entry of the player's slot 0..9 into the first slot, when it is a spell, the weapon attack
// or a usable readied item of the player's inventory; whether the server was asked.
bool BeltSetFirstSlotFrom(Player_c* player, int32_t slot);
void BeltShowDropZones(HudBelt_t* belt, bool visible);
// A dragged entry dropped on the slot's zone is asked for that slot; whether it was asked.
bool BeltDrop(HudBelt_t* belt, Player_c* player, int32_t slot, const QuickSlot_t& entry);
// The tooltip of the first slot whose icon is hovered: kind 3 at the pointer, placement 0.
bool BeltTooltip(HudBelt_t* belt, Player_c* player, UITooltipRequest_t* request);
// Every slot holding the spell fades its cooldown mesh in over 0.2 s: the spell was just cast.
void BeltPulseSpell(HudBelt_t* belt, Player_c* player, int32_t page, int32_t index);
// The slot number of a "belt_spell_N" name, or -1.
int32_t BeltSlotOfCommand(const char* command);
