// SpellSlotWidget.h -- a quick slot as the HUD shows it: the icon of what it holds, the cooldown
// mesh of a running delay, the mark of a spell the character lacks the mana for and the highlight
// that flashes when the delay ends. The spell belt has ten, the party portraits one each.
//
// The widget points at objects of its frame (the frame owns them) and works only when all four
// were found. Main thread only.
#pragma once
#include <cstdint>

#include "core/FadeValue.h"
#include "core/String.h"
#include "gameui/PlayerQuickSlots.h"
#include "gameui/PulseFader.h"

class FrameMesh_c;
class FrameMultiPicture_c;
class FramePicture_c;
class NPC_c;
class hxItem_c;
class rpgCharacterInfo_c;

struct SpellSlotWidget_t {
  FrameMultiPicture_c* m_pIcon = nullptr;
  FrameMesh_c* m_pCooldown = nullptr;
  FramePicture_c* m_pHighlight = nullptr;
  FramePicture_c* m_pManaIndicator = nullptr;
  FadeValue m_CooldownFade = {0.0f, 0.0f, 0.0f, 0.0};
  PulseFader_t m_Highlight;
  float m_fLastDelay = 0.0f;
  // The cooldown mesh's diffuse coordinates move down by this share as the delay runs out.
  float m_fCooldownOffsetV = 0.0f;
  bool m_bValid = false;
};

// The name of the icon set of an item class ("item_sword" ...), or null for a class without one
// (the icon stays as it was). The class 0x40000005 is "item_potion" for the subclass "isc_potion"
// and "item_question" for any other.
const char* HudItemClassIcon(uint32_t itemClass, const char* subclass);
// The icon set of a potion item: "item_potion_hp" for life, "item_potion_mp" for mana, "" else.
const char* HudPotionIcon(uint32_t itemClass);

// The item of a network id in the client's item table, or null.
hxItem_c* HudFindItem(int32_t id);

void SpellSlotWidgetInit(SpellSlotWidget_t* widget, FrameMultiPicture_c* icon, FrameMesh_c* cooldown,
                         FramePicture_c* highlight, FramePicture_c* manaIndicator);
void SpellSlotWidgetShow(SpellSlotWidget_t* widget, bool visible);
// The fade and delay forgotten, the cooldown mesh and the highlight hidden.
void SpellSlotWidgetReset(SpellSlotWidget_t* widget);
// One frame: the icon of the entry, the mana mark, the faders, and the cooldown of the spell's
// running delay (a pulse of the highlight as it ends).
void SpellSlotWidgetUpdate(SpellSlotWidget_t* widget, double dt, const rpgCharacterInfo_c* character,
                           const QuickSlot_t& entry);
// The cooldown mesh fades in over the time.
void SpellSlotWidgetFadeIn(SpellSlotWidget_t* widget, double time);
// The tooltip text of the entry with the name of the key bound to it (empty: none).
String1024_c SpellSlotWidgetTooltip(const NPC_c* character, const QuickSlot_t& entry, const char* keyName);
// The name of the first key bound to the game action, "" when none is.
String64_c HudActionKeyName(int32_t action);
