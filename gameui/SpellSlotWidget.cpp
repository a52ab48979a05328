// SpellSlotWidget.cpp -- a quick slot's icon, cooldown, mana mark and highlight.
#include "gameui/SpellSlotWidget.h"

#include <cstdio>
#include <cstring>

#include "characters/GameKey.h"
#include "characters/KeyBindings.h"
#include "characters/NPC.h"
#include "characters/ObjectIdTables.h"
#include "gameui/ItemBar.h"
#include "gameui/ItemTexts.h"
#include "gameui/Localize.h"
#include "gameui/SpellBook.h"
#include "net/GameClient.h"
#include "objects/hxItem.h"
#include "rpg/rpgCharacterInfo.h"
#include "rpg/rpgItemTable.h"
#include "spells/hxSpell.h"
#include "spells/rpgSpellInfo.h"
#include "ui/FramePictures.h"
#include "ui/FrameWidgets.h"

namespace {
// Keeps one quick slot of the HUD up to date and builds its tooltip. SpellSlotWidgetInit stores
// the four frame objects and marks the widget valid only if all are present; showing and updating
// do nothing on an invalid one. Each update picks the icon by the entry's kind, sets the mana
// mark, steps both faders and then reads the running delay. The last delay stays in the widget, so
// its change to 0 can start the highlight. Items are looked up by id on each call, so the widget
// holds no item pointer between frames.
struct ClassIcon_t {
  uint32_t m_uClass;
  const char* m_pszIcon;
};

// Searched for an exact match and not as bit masks: 0x40000001 and 0x40000002 contain the bit of
// 0x40000000 yet have icons of their own.
constexpr ClassIcon_t kClassIcons[] = {
    {0x1u, "item_sword"},        {0x2u, "item_sword"},         {0x4u, "item_sword"},
    {0x8u, "item_axe"},          {0x10u, "item_axe"},          {0x20u, "item_blunt"},
    {0x40u, "item_blunt"},       {0x80u, "item_staff"},        {0x100u, "item_staff"},
    {0x200u, "item_mech"},       {0x400u, "item_electro"},     {0x800u, "item_bow"},
    {0x1000u, "item_bow"},       {0x2000u, "item_pistol"},     {0x4000u, "item_rifle"},
    {0x8000u, "item_machinegun"}, {0x10000u, "item_cannon"},   {0x20000u, "item_grenade"},
    {0x40000u, "item_arrow"},    {0x80000u, "item_arrow"},     {0x100000u, "item_bullet"},
    {0x200000u, "item_bullet"},  {0x400000u, "item_helm"},     {0x800000u, "item_gloves"},
    {0x1000000u, "item_armor"},  {0x2000000u, "item_armor"},   {0x4000000u, "item_armor"},
    {0x8000000u, "item_armor"},  {0x10000000u, "item_armor"},  {0x20000000u, "item_shield"},
    {0x40000000u, "item_boots"}, {0x40000001u, "item_amulet"}, {0x40000002u, "item_ring"},
};
// Kept out of the table because its icon depends on the subclass as well.
constexpr uint32_t kPotionClass = 0x40000005u;
constexpr int32_t kWeaponPlaceBits = 1;

// Page 5 and index 12 give "5_12", the name of the icon's texture coordinate set. The "-1_-1" that
// the update selects for other kinds follows the same pattern.
String64_c SetName(int32_t page, int32_t index) {
  char name[64];
  std::snprintf(name, sizeof(name), "%d_%d", page, index);
  return String64_c(name);
}

// The text, then " [key]" (without the blank for an empty text) for a non-empty key name.
void AppendKey(String1024_c* text, const char* keyName) {
  if (!keyName || !keyName[0]) return;
  char part[128];
  std::snprintf(part, sizeof(part), "%s[%s]", text->Get()[0] ? " " : "", keyName);
  text->Append(part);
}

const rpgSpellInfo_c* SpellInfoOf(int32_t page, int32_t index) {
  // Unset numbers are -1 and must not reach the spell table; callers take the null as "no spell".
  if (page < 0 || index < 0) return nullptr;
  hxSpell_c* spell = SpellTableGet(page, index);
  return spell ? spell->m_pInfo : nullptr;
}

int32_t DayPart() { return g_pGameClient ? g_pGameClient->m_Clock.GetDayPart() : 0; }
}  // namespace

const char* HudItemClassIcon(uint32_t itemClass, const char* subclass) {
  if (itemClass == kPotionClass)
    return subclass && std::strcmp(subclass, "isc_potion") == 0 ? "item_potion" : "item_question";
  for (const ClassIcon_t& icon : kClassIcons)
    if (icon.m_uClass == itemClass) return icon.m_pszIcon;
  return nullptr;
}

const char* HudPotionIcon(uint32_t itemClass) {
  if (itemClass == IC_LIFE) return "item_potion_hp";
  if (itemClass == IC_MANA) return "item_potion_mp";
  return "";
}

hxItem_c* HudFindItem(int32_t id) {
  // The id -1 is sorted out first, since the cast would turn it into 0xFFFFFFFF and look that up.
  return id == -1 ? nullptr : static_cast<hxItem_c*>(ObjectIdFind(OBJECT_IDS_ITEMS, static_cast<uint32_t>(id)));
}

void SpellSlotWidgetInit(SpellSlotWidget_t* widget, FrameMultiPicture_c* icon, FrameMesh_c* cooldown,
                         FramePicture_c* highlight, FramePicture_c* manaIndicator) {
  *widget = SpellSlotWidget_t{};
  widget->m_pIcon = icon;
  widget->m_pCooldown = cooldown;
  widget->m_pHighlight = highlight;
  widget->m_pManaIndicator = manaIndicator;
  widget->m_bValid = icon && cooldown && highlight && manaIndicator;
  // The mesh and highlight start hidden, whatever state the layout gave them. An invalid widget
  // keeps the plain defaults.
  if (widget->m_bValid) SpellSlotWidgetReset(widget);
}

void SpellSlotWidgetShow(SpellSlotWidget_t* widget, bool visible) {
  if (!widget->m_bValid) return;
  widget->m_pIcon->SetFlag(FRAME_HIDDEN, !visible);
  // Hiding covers all four objects, but showing brings back only the icon: whether the other three
  // are seen depends on mana, pulse and delay, which the next update works out.
  if (!visible) {
    widget->m_pCooldown->SetFlag(FRAME_HIDDEN, true);
    widget->m_pHighlight->SetFlag(FRAME_HIDDEN, true);
    widget->m_pManaIndicator->SetFlag(FRAME_HIDDEN, true);
  }
}

void SpellSlotWidgetReset(SpellSlotWidget_t* widget) {
  widget->m_CooldownFade = {1.0f, 0.0f, 1.0f, 0.0};
  widget->m_Highlight = PulseFader_t{};
  // Forgetting the last delay keeps the next update from taking a delay that vanished with the old
  // contents for one that ran out, which would flash the highlight.
  widget->m_fLastDelay = 0.0f;
  widget->m_fCooldownOffsetV = 0.0f;
  if (!widget->m_bValid) return;
  widget->m_pCooldown->SetFlag(FRAME_HIDDEN, true);
  widget->m_pHighlight->SetFlag(FRAME_HIDDEN, true);
}

void SpellSlotWidgetFadeIn(SpellSlotWidget_t* widget, double time) {
  // The update multiplies this value by 255 for the mesh's opacity, so the mesh starts invisible
  // and grows to full. Only the update steps the fade.
  widget->m_CooldownFade.m_fValue = 0.0f;
  FadeValueStart(&widget->m_CooldownFade, 1.0f, time);
}

void SpellSlotWidgetUpdate(SpellSlotWidget_t* widget, double dt, const rpgCharacterInfo_c* character,
                           const QuickSlot_t& entry) {
  if (!widget->m_bValid) return;
  // The icon of what the slot holds.
  switch (entry.m_iKind) {
    case QUICK_SLOT_SPELL:
    case QUICK_SLOT_WEAPON:
      widget->m_pIcon->SelectTexcoords(SetName(entry.m_iPage, entry.m_iIndex).Get());
      break;
    case QUICK_SLOT_ITEM_USE: {
      const hxItem_c* item = HudFindItem(entry.m_iItem);
      // An item that is gone, or one that is neither a life nor a mana potion, selects the empty
      // name.
      widget->m_pIcon->SelectTexcoords(item && item->m_pClass ? HudPotionIcon(item->m_pClass->m_uClass) : "");
      break;
    }
    case QUICK_SLOT_ITEM_EQUIP:
    case QUICK_SLOT_ITEM_READY: {
      const hxItem_c* item = HudFindItem(entry.m_iItem);
      // The item can leave the client's table while the slot still names it; the icon is then
      // cleared and does not keep showing the old item.
      if (!item || !item->m_pClass) {
        widget->m_pIcon->SelectTexcoords("");
        break;
      }
      const rpgItemClass_t* record = item->m_pClass;
      if (const char* icon = HudItemClassIcon(
              record->m_uClass, record->m_pSubclass ? record->m_pSubclass->m_szName.Get() : ""))
        widget->m_pIcon->SelectTexcoords(icon);
      break;
    }
    default:
      widget->m_pIcon->SelectTexcoords("-1_-1");
      break;
  }
  // The mark of a spell the character lacks the mana for.
  bool short_of_mana = false;
  // The cost is taken at the character's present spell level and part of the day. Mana exactly
  // equal to the cost leaves the mark hidden.
  if (entry.m_iKind == QUICK_SLOT_SPELL && character)
    if (const rpgSpellInfo_c* info = SpellInfoOf(entry.m_iPage, entry.m_iIndex))
      short_of_mana = info->GetManaCost(character->GetSpellLevel(entry.m_iPage, entry.m_iIndex), DayPart()) >
                      character->GetMana();
  widget->m_pManaIndicator->SetFlag(FRAME_HIDDEN, !short_of_mana);
  // The faders.
  FadeValueStep(&widget->m_CooldownFade, dt);
  PulseFaderStep(&widget->m_Highlight, dt);
  const float pulse = widget->m_Highlight.m_fValue;
  widget->m_pHighlight->SetFlag(FRAME_HIDDEN, !(pulse > 0.0f));
  // The pulse is above 0 here, so only the upper end needs a limit before the conversion to an
  // alpha.
  if (pulse > 0.0f) widget->m_pHighlight->SetAlpha(static_cast<int>(pulse > 255.0f ? 255.0f : pulse));
  // The running delay.
  const bool empty = entry.m_iKind == QUICK_SLOT_WEAPON_OTHER;
  // The delay reads as 0 without a character, for QUICK_SLOT_WEAPON_OTHER and for entries without
  // a page or index, so the code below needs no further test of these.
  const float delay =
      character && !empty && entry.m_iPage >= 0 && entry.m_iIndex >= 0 ? character->GetSpellDelay(entry.m_iPage, entry.m_iIndex)
                                                                       : 0.0f;
  // Only the step from a running delay to exactly 0 starts the pulse. The fader was stepped and
  // drawn above, so the flash is first seen in the next update. The last delay is not tied to an
  // entry, which is why a reset has to forget it.
  if (widget->m_fLastDelay != 0.0f && delay == 0.0f) PulseFaderStart(&widget->m_Highlight, 0.5, 255.0f);
  widget->m_fLastDelay = delay;
  widget->m_pCooldown->SetFlag(FRAME_HIDDEN, !(delay > 0.0f));
  if (delay > 0.0f) {
    // The character is not null here, because a delay above 0 can only have come from one.
    const float full = character->m_FullDelays.Get(entry.m_iPage, entry.m_iIndex);
    // A whole delay not above 0 counts the delay as full; the share stays within 0..1.
    float share = full > 0.0f ? delay / full : 1.0f;
    share = share < 0.0f ? 0.0f : (share > 1.0f ? 1.0f : share);
    // The offset runs from 0 at the start of the delay to 0.5 at its end: with 2 of 8 seconds left
    // the share is 0.25 and the offset 0.375.
    widget->m_fCooldownOffsetV = 0.5f - 0.5f * share;
    widget->m_pCooldown->SetDiffuseOffset(0.0f, widget->m_fCooldownOffsetV);
    float opacity = widget->m_CooldownFade.m_fValue * 255.0f;
    opacity = opacity < 0.0f ? 0.0f : (opacity > 255.0f ? 255.0f : opacity);
    widget->m_pCooldown->SetAlpha(static_cast<int>(opacity));
  }
}

String64_c HudActionKeyName(int32_t action) {
  const GamePadTable_t* table = GamePadCurrent();
  // The action is used as an array index below, so it is checked against both ends first.
  if (!table || action < 0 || action >= kGameActionCount) return String64_c("");
  for (const GameKey_c* key : table->m_aEntries[action].m_apKeys)
    if (key) {
      char name[64] = "";
      key->GetDisplayName(name, sizeof(name));
      return String64_c(name);
    }
  return String64_c("");
}

String1024_c SpellSlotWidgetTooltip(const NPC_c* owner, const QuickSlot_t& entry, const char* keyName) {
  const rpgCharacterInfo_c* character = owner ? dynamic_cast<const rpgCharacterInfo_c*>(owner->m_pRpgData) : nullptr;
  String1024_c text;
  switch (entry.m_iKind) {
    case QUICK_SLOT_SPELL:
      if (const rpgSpellInfo_c* info = SpellInfoOf(entry.m_iPage, entry.m_iIndex))
        text.Assign(info->m_Record.m_szLitName.Get());
      // The key goes in before the borrowed text, which opens with a line break; name and key
      // therefore share the first line.
      AppendKey(&text, keyName);
      // Its mana, running delay and description, as the spell book tells them.
      text.Append(FormatSpellTooltip(const_cast<NPC_c*>(owner), entry.m_iPage, entry.m_iIndex));
      return text;
    case QUICK_SLOT_WEAPON: {
      const float delay = character ? character->GetSpellDelay(entry.m_iPage, entry.m_iIndex) : 0.0f;
      char line[256] = "";
      if (delay > 0.0f) std::snprintf(line, sizeof(line), LocalizeUIText("spell_delay_tip").Get(), delay);
      // A worn weapon is described by its item text, with the delay line passed along. With empty
      // hands the slot falls back to the spell's name, the delay and the key, in that order.
      const hxItem_c* weapon = owner ? WornItemToCompare(owner->m_aInventory, kWeaponPlaceBits) : nullptr;
      if (weapon && weapon->m_pClass) {
        text.Assign(FormatItemDescription(weapon->m_pClass, keyName, line[0] ? line : nullptr).Get());
        return text;
      }
      if (const rpgSpellInfo_c* info = SpellInfoOf(entry.m_iPage, entry.m_iIndex))
        text.Assign(info->m_Record.m_szLitName.Get());
      if (line[0]) {
        text.Append("\n");
        text.Append(line);
      }
      AppendKey(&text, keyName);
      return text;
    }
    case QUICK_SLOT_ITEM_USE:
    case QUICK_SLOT_ITEM_EQUIP:
    case QUICK_SLOT_ITEM_READY:
      if (const hxItem_c* item = HudFindItem(entry.m_iItem); item && item->m_pClass) {
        text.Assign(FormatItemDescription(item->m_pClass, keyName && keyName[0] ? keyName : nullptr, nullptr).Get());
        return text;
      }
      // Without the item only the key is left to tell, and the tooltip is empty if there is none.
      AppendKey(&text, keyName);
      return text;
    default:
      AppendKey(&text, keyName);
      return text;
  }
}
