// ItemBar.cpp -- the item bar's slots, filters, order, scrolling, selection and tooltips.
#include "gameui/ItemBar.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <type_traits>
#include <utility>

#include "characters/NPC.h"
#include "characters/Party.h"
#include "characters/Player.h"
#include "core/FloatToInt.h"
#include "core/Report.h"
#include "gameui/DragDrop.h"
#include "gameui/Localize.h"
#include "gameui/Tooltip.h"
#include "gameui/UINames.h"
#include "input/InputDeviceKeyboard.h"
#include "input/ModuleInput.h"
#include "objects/hxItem.h"
#include "rpg/rpgCharacterInfo.h"
#include "rpg/rpgItemTable.h"
#include "ui/FrameButtons.h"
#include "ui/FramePictures.h"
#include "ui/FrameTextWidgets.h"
#include "ui/FrameWidgets.h"

namespace {
// Shows a page of the character's unworn items and turns input into scrolling, filtering,
// selection, use and tooltips. InitSlots has to run first, as it finds the widgets that Refresh
// writes to. Refresh sorts the accepted inventory entries, takes the page that starts at
// m_iFirstShown and stores an inventory index in each filled slot; clicks, drags and hovering then
// go from object name to slot to that index. ScrollTo and Update keep the slider and m_iFirstShown
// in step. Hovering only notes an item, and OnInputEnd turns it into tooltips.
constexpr uint32_t kLastWeaponClass = 0x200000u;  // WC_KEROSENE: weapons and ammunition below it
constexpr uint32_t kFirstArmourClass = 0x400000u;
constexpr uint32_t kLastArmourClass = 0x40000000u;
constexpr uint32_t kAmulet = 0x40000001u, kRing = 0x40000002u, kStuff = 0x40000005u;
constexpr uint8_t kLeftShift = 0x2A, kRightShift = 0x36;

// Subtracting 1 flips the lowest set bit and those below it, so the AND is 0 only for a single
// bit: 0x400000 passes, while 0x600000 leaves 0x400000 and fails.
bool IsSingleBit(uint32_t value) { return value != 0 && (value & (value - 1)) == 0; }

const rpgCharacterInfo_c* RulesOf(NPC_c* character) {
  return character ? dynamic_cast<const rpgCharacterInfo_c*>(character->m_pRpgData) : nullptr;
}

bool ShiftHeld() { return g_pKeyboard && (g_pKeyboard->IsKeyDown(kLeftShift) || g_pKeyboard->IsKeyDown(kRightShift)); }
}  // namespace

// Returns the filter button an item class belongs to, or 0 for a class that shows only under
// filter 0. The amulet and ring values have more than one bit set (0x40000001 has two), so they
// fail the single-bit range tests and are compared by value.
int32_t ItemFilterGroup(uint32_t itemClass) {
  if (IsSingleBit(itemClass) && itemClass <= kLastWeaponClass) return 1;
  if (IsSingleBit(itemClass) && itemClass >= kFirstArmourClass && itemClass <= kLastArmourClass) return 2;
  if (itemClass == kAmulet || itemClass == kRing) return 2;
  if (itemClass == IC_LIFE || itemClass == IC_MANA) return 3;
  if (itemClass == kStuff) return 4;
  return 0;
}

// Orders by class, then subclass name, then rising price. A missing record counts as class 0, an
// empty name and price 0. Classes compare as signed numbers, so one with the top bit set comes
// before class 0. Neither pointer may be null; AcceptsItem sees to that for SortShownItems.
int32_t CompareBarItems(const hxItem_c* a, const hxItem_c* b) {
  const rpgItemClass_t* ra = a->m_pClass;
  const rpgItemClass_t* rb = b->m_pClass;
  const int32_t ca = ra ? static_cast<int32_t>(ra->m_uClass) : 0;
  const int32_t cb = rb ? static_cast<int32_t>(rb->m_uClass) : 0;
  if (ca != cb) return ca < cb ? -1 : 1;
  const char* sa = ra && ra->m_pSubclass ? ra->m_pSubclass->m_szName.Get() : "";
  const char* sb = rb && rb->m_pSubclass ? rb->m_pSubclass->m_szName.Get() : "";
  if (const int names = std::strcmp(sa, sb)) return names < 0 ? -1 : 1;
  const int32_t pa = ra ? ra->m_iPrice : 0, pb = rb ? rb->m_iPrice : 0;
  return pa < pb ? -1 : (pa > pb ? 1 : 0);
}

hxItem_c* WornItemToCompare(const CharacterInventoryEntry_t* inventory, uint32_t bits) {
  if (!inventory || bits == 0) return nullptr;
  // The search ends at the first entry without an item, so anything after a gap is not considered.
  for (int32_t i = 0; i < kCharacterInventory && inventory[i].m_pItem; ++i) {
    const int32_t worn = inventory[i].m_iValue;
    if (worn == -1) continue;
    const uint32_t slot = static_cast<uint32_t>(worn);
    // Bits of 2 match only slot 2, odd bits match any odd slot value, and other bits need an equal
    // value. For example, bits 1 match an item worn at 1 or 3, while bits 4 match only 4.
    const bool same = bits == 2 ? slot == 2 : ((bits & 1u) ? (slot & 1u) != 0 : slot == bits);
    if (same) return dynamic_cast<hxItem_c*>(inventory[i].m_pItem);
  }
  return nullptr;
}

UIItemBar_c::UIItemBar_c(const char* layout) : UIPlayerUse_t(layout) { m_bFollowsActive = true; }

void UIItemBar_c::InitSlots(int32_t rows) {
  m_iRows = std::max(rows, 0);
  // The cap keeps every slot index inside m_aSlots however many rows are asked for.
  m_iSlotCount = std::min(kColumns * m_iRows, kMostSlots);
  m_pSlider = dynamic_cast<FrameSlider_c*>(FindObject("slider", true));
  m_pSlotsArea = FindWidget<FrameTiledPicture_c>("inventory_slots");
  m_Scroller.SetSlider(m_pSlider);
  m_Scroller.SetUpButtons(FindObject("_down", false), nullptr, nullptr);
  m_Scroller.SetDownButtons(FindObject("_up", false), nullptr, nullptr);
  m_Scroller.m_fStep = 0.1f;
  char name[64];
  for (int32_t i = 0; i < kFilters; ++i) {
    std::snprintf(name, sizeof(name), "btn_filt_%d", i);
    m_apFilters[i] = FindWidget<FrameButton_c>(name);
    if (!m_apFilters[i]) continue;
    std::snprintf(name, sizeof(name), "btn_filt_%d_switch", i);
    m_apSwitches[i] = FindObject(name, false);
    if (m_apSwitches[i]) m_apSwitches[i]->SetFlag(FRAME_HIDDEN, true);
  }
  // The null pointer passed as widget only carries the wanted type. A missing object fails the
  // cast just like one of the wrong kind, so both end in FatalError, and the code below uses these
  // four widgets without null checks.
  auto required = [this](const char* format, int32_t k, auto* widget) {
    char objectName[64];
    std::snprintf(objectName, sizeof(objectName), format, k);
    using Widget_t = std::remove_pointer_t<decltype(widget)>;
    auto* found = dynamic_cast<Widget_t*>(FindObject(objectName, true));
    if (!found) FatalError("Item bar object [%s] is not of its kind", objectName);
    return found;
  };
  for (int32_t k = 0; k < m_iSlotCount; ++k) {
    Slot_t& slot = m_aSlots[k];
    std::snprintf(name, sizeof(name), "back_slot_%d", k);
    slot.m_pBack = FindWidget<FramePicture_c>(name);
    std::snprintf(name, sizeof(name), "coin_%d", k);
    slot.m_pCoin = FindWidget<FramePicture_c>(name);
    slot.m_pMesh = required("mesh_%d", k, static_cast<FrameMesh_c*>(nullptr));
    slot.m_pMagic = required("mesh_magic_%d", k, static_cast<FrameMesh_c*>(nullptr));
    slot.m_pQuantity = required("quantity_slot_%d", k, static_cast<FrameText_c*>(nullptr));
    slot.m_pPrice = required("price_slot_%d", k, static_cast<FrameText_c*>(nullptr));
    for (FrameText_c* text : {slot.m_pQuantity, slot.m_pPrice}) {
      text->SetText("");
      text->SetFlag(FRAME_HIDDEN, false);
    }
    if (slot.m_pCoin) slot.m_pCoin->SetFlag(FRAME_HIDDEN, true);
    slot.m_iIndex = -1;
  }
  SelectFilter(0, false);
}

// Both the current filter and the wanted one need a button and a switch, because SelectFilter
// changes all four objects without further checks.
bool UIItemBar_c::CanSelectFilter(int32_t group) const {
  return group >= 0 && group < kFilters && m_apFilters[m_iFilter] && m_apSwitches[m_iFilter] && m_apFilters[group] &&
         m_apSwitches[group];
}

void UIItemBar_c::SelectFilter(int32_t group, bool force) {
  if (!CanSelectFilter(group)) return;
  FrameButton_c* current = m_apFilters[m_iFilter];
  FrameButton_c* chosen = m_apFilters[group];
  // The old button is handled first and the chosen one second. When both are the same, the second
  // pair of calls wins and the filter still looks chosen.
  current->SetFlag(16 | 8, true);
  m_apSwitches[m_iFilter]->SetFlag(FRAME_HIDDEN, true);
  chosen->SetFlag(16 | 8, false);
  m_apSwitches[group]->SetFlag(FRAME_HIDDEN, false);
  // Choosing the current filter again keeps scroll position and selection; force runs the full
  // reset all the same.
  if (!force && group == m_iFilter) return;
  current->Reset();
  // The new filter must be stored before ScrollTo and Refresh, which count and sort by m_iFilter.
  m_iFilter = group;
  chosen->Activate(true, true);
  ClearSelection();
  ScrollTo(0);
  Refresh();
}

hxItem_c* UIItemBar_c::InventoryItem(int32_t index) const {
  const CharacterInventoryEntry_t* inventory = GetInventory();
  // An index of -1 gives null, so callers can pass the index of an empty slot without a test.
  if (!inventory || index < 0 || index >= kCharacterInventory) return nullptr;
  return dynamic_cast<hxItem_c*>(inventory[index].m_pItem);
}

bool UIItemBar_c::AcceptsItem(const hxItem_c* item, int32_t equippedSlot, int32_t filter) const {
  if (!item || equippedSlot != -1) return false;
  // An item without a class record counts as class 0, which belongs to no group, so it appears
  // only under filter 0.
  const uint32_t itemClass = item->m_pClass ? item->m_pClass->m_uClass : 0;
  if (itemClass == IC_MONEY) return false;
  return filter == 0 || ItemFilterGroup(itemClass) == filter;
}

int32_t UIItemBar_c::CountShownItems() const {
  const CharacterInventoryEntry_t* inventory = GetInventory();
  // -1 means no character or inventory, 0 means nothing passes the filter; the callers here treat
  // both as an empty list.
  if (!GetPlayer() || !inventory) return -1;
  int32_t count = 0;
  for (int32_t i = 0; i < kCharacterInventory; ++i)
    if (AcceptsItem(dynamic_cast<const hxItem_c*>(inventory[i].m_pItem), inventory[i].m_iValue, m_iFilter)) ++count;
  return count;
}

// Writes inventory indexes in display order and returns how many. The array must have room for
// kCharacterInventory entries. It applies the same test as CountShownItems, so positions and
// counts agree.
int32_t UIItemBar_c::SortShownItems(int32_t* indexes) const {
  const CharacterInventoryEntry_t* inventory = GetInventory();
  if (!GetPlayer() || !inventory) return 0;
  std::pair<int32_t, const hxItem_c*> shown[kCharacterInventory];
  int32_t count = 0;
  for (int32_t i = 0; i < kCharacterInventory; ++i) {
    const auto* item = dynamic_cast<const hxItem_c*>(inventory[i].m_pItem);
    if (AcceptsItem(item, inventory[i].m_iValue, m_iFilter)) shown[count++] = {i, item};
  }
  std::sort(shown, shown + count,
            [](const auto& a, const auto& b) { return CompareBarItems(a.second, b.second) < 0; });
  for (int32_t i = 0; i < count; ++i) indexes[i] = shown[i].first;
  return count;
}

int32_t UIItemBar_c::ShownItemIndex(int32_t position) const {
  if (position < 0) return -1;
  int32_t order[kCharacterInventory];
  const int32_t count = SortShownItems(order);
  return position < count ? order[position] : -1;
}

void UIItemBar_c::ScrollTo(int32_t position) {
  const int32_t count = CountShownItems();
  // The start is handled without the early return below, so ScrollTo(0) redraws even when the page
  // is already there. Scrolling up from the first row passes a negative position and ends here
  // too.
  if (count <= 0 || position <= 0) {
    if (m_pSlider) m_pSlider->SetValue(0.0f);
    m_iFirstShown = 0;
  } else {
    // A position past the last item is ignored, not clamped, so scrolling down on the last page
    // changes nothing. Without a slider only the start can be reached.
    if (position == m_iFirstShown || position >= count || !m_pSlider) return;
    const float low = m_pSlider->m_fMinimum, high = m_pSlider->m_fMaximum;
    // One shown item puts every position at the start.
    const float share = count > 1 ? static_cast<float>(position) / static_cast<float>(count - 1) : 0.0f;
    // When fewer than kColumns items follow the position, the slider goes right to its end. With a
    // range of 0 to 1 and 25 items, position 6 gives 6/24 = 0.25, and position 24 gives 1.
    m_pSlider->SetValue(count - position - 1 < kColumns ? high : low + share * (high - low));
    m_iFirstShown = position;
  }
  // Recording the value tells Update that this move came from the bar itself; otherwise it would
  // work out the position again from the slider.
  if (m_pSlider) m_fSliderSeen = m_pSlider->GetValue();
  Refresh();
}

int32_t UIItemBar_c::PositionFromSlider(float value) const {
  if (!m_pSlider) return 0;
  const float low = m_pSlider->m_fMinimum, high = m_pSlider->m_fMaximum;
  const int32_t count = CountShownItems();
  // Equal ends would divide by zero below.
  if (high == low || count <= 0) return 0;
  int32_t position = FloatToInt((value - low) / (high - low) * static_cast<float>(count - 1));
  position = std::clamp(position, 0, count - 1);
  // Rounds down to the first position of a row, so dragging the slider moves the page by whole
  // rows.
  return position - position % kColumns;
}

UIItemBar_c::Slot_t* UIItemBar_c::FindSlotByName(const char* name) {
  if (!name || std::strncmp(name, "mesh_", 5) != 0) return nullptr;
  int32_t k = -1;
  char rest = 0;
  // The extra %c catches trailing characters: "mesh_12" yields one conversion and is accepted,
  // "mesh_12x" yields two, and "mesh_magic_3" yields none.
  if (std::sscanf(name, "mesh_%d%c", &k, &rest) != 1) return nullptr;
  return k >= 0 && k < m_iSlotCount ? &m_aSlots[k] : nullptr;
}

mq::DragObject_c* UIItemBar_c::CreateDragObject(const char* name) {
  Slot_t* slot = FindSlotByName(name);
  hxItem_c* item = slot ? InventoryItem(slot->m_iIndex) : nullptr;
  if (!item || item->m_iNetworkId == -1) return nullptr;
  return new mq::DragObject_c(GetPlayerId(), mq::DRAG_KIND_ITEM, item->m_iNetworkId, nullptr);
}

void UIItemBar_c::ClickSlot(Slot_t* slot) {
  if (!slot || slot->m_iIndex < 0) return;
  // The index is copied first because the Refresh below may give the slot another index or clear
  // it.
  const int32_t index = slot->m_iIndex;
  // A plain click empties the selection before the toggle, so the clicked item always ends up as
  // the only one selected. With Shift held and selection allowed, the toggle adds the item or
  // takes it out again.
  if (!(ShiftHeld() && m_bSelection)) {
    m_Selection.Clear();
    OnSelectionChanged();
    Refresh();
  }
  ToggleSelection(index);
  if (hxItem_c* item = InventoryItem(index)) OnItemClicked(item, index);
}

void UIItemBar_c::ToggleSelection(int32_t index) {
  // An index that Insert turns down is already selected, so it is removed instead.
  if (!m_Selection.Insert(index)) m_Selection.Remove(index);
  OnSelectionChanged();
  Refresh();
}

void UIItemBar_c::ClearSelection() {
  m_Selection.Clear();
  OnSelectionChanged();
  Refresh();
}

void UIItemBar_c::ClearSlot(Slot_t* slot) {
  for (FrameMesh_c* mesh : {slot->m_pMesh, slot->m_pMagic}) {
    mesh->SetFlag(FRAME_HIDDEN, true);
    mesh->SetMesh(nullptr);
  }
  slot->m_pQuantity->SetText("");
  slot->m_pPrice->SetText("");
  if (slot->m_pCoin) slot->m_pCoin->SetFlag(FRAME_HIDDEN, true);
  if (slot->m_pBack) slot->m_pBack->SetFlag(FRAME_HIDDEN, true);
  // With -1 the slot no longer leads to an item, so clicks, drags and hovering on it do nothing.
  slot->m_iIndex = -1;
}

void UIItemBar_c::Refresh() {
  const CharacterInventoryEntry_t* inventory = GetInventory();
  // Nothing is drawn while the window is hidden; OnShow starts afresh and fills the slots then.
  if (!GetPlayer() || !inventory || !IsVisible()) return;
  m_iHiddenSlots = 0;
  char text[32];
  // One sort serves every slot of the page.
  int32_t order[kCharacterInventory];
  const int32_t count = SortShownItems(order);
  for (int32_t k = 0; k < m_iSlotCount; ++k) {
    Slot_t& slot = m_aSlots[k];
    const int32_t position = m_iFirstShown + k;
    const int32_t index = position >= 0 && position < count ? order[position] : -1;
    hxItem_c* item = InventoryItem(index);
    const bool selected = index >= 0 && m_Selection.Contains(index);
    // Positions past the end of the list arrive here with index -1 and no item. The count of
    // emptied slots is what Update uses to notice a blank page.
    if (!item || inventory[index].m_iValue != -1 || (selected && !m_bShowSelected)) {
      ClearSlot(&slot);
      ++m_iHiddenSlots;
      continue;
    }
    const rpgItemClass_t* record = item->m_pClass;
    slot.m_iIndex = index;
    slot.m_pMesh->SetFlag(FRAME_HIDDEN, false);
    slot.m_pMesh->SetMesh(record ? record->m_szMesh.Get() : "");
    const ItemSubclassRecord_t* subclass = record ? record->m_pSubclass : nullptr;
    const bool horizontal = subclass && subclass->m_pClass && subclass->m_pClass->m_iOrientation == 1;
    // Orientation 1 turns the mesh by a quarter turn (pi/2 radians). The else value matters as
    // well, since the slot may have held a turned item before.
    slot.m_pMesh->m_Rotation.z = horizontal ? -1.5707964f : 0.0f;
    const int32_t price = record ? record->m_iPrice : 0;
    // In price mode an item that costs more than PartyMainHeroCall returns gets the second colour;
    // a price equal to it still counts as usable.
    const bool usable = !m_bPriceMode || price <= PartyMainHeroCall();
    slot.m_pMesh->SetColor(usable ? 0xFFFFFFFFu : 0xFFFF0000u);
    std::snprintf(text, sizeof(text), "%d", item->m_iCount);
    slot.m_pQuantity->SetText(subclass && subclass->m_bPack ? text : "");
    // m_iNoGlowPosition is compared with the slot's place on the page, not with the position in
    // the sorted list.
    const bool magic = record && record->m_iMagicEffect != 0 && k != m_iNoGlowPosition;
    slot.m_pMagic->SetFlag(FRAME_HIDDEN, !magic);
    if (magic) slot.m_pMagic->SetMesh(record->m_szMesh.Get());
    const bool priced = m_bShowPrices && price > 0;
    std::snprintf(text, sizeof(text), "%d", price);
    slot.m_pPrice->SetText(priced ? text : "");
    if (slot.m_pCoin) slot.m_pCoin->SetFlag(FRAME_HIDDEN, !priced);
    if (m_bSelection && slot.m_pBack) {
      slot.m_pBack->SetFlag(FRAME_HIDDEN, !selected);
      slot.m_pBack->SetColor(0xFF00FF00u);
      slot.m_pBack->SetAlpha(65);
    }
  }
}

bool UIItemBar_c::OnCommand(const char* objectName) {
  if (m_Scroller.OnSliderCommand(objectName)) return true;
  const bool dragging = GetDraggedObject() != nullptr;
  if (std::strcmp(objectName, "btn_scroll_up") == 0) {
    // Scroll buttons are still reported as handled during a drag, but the page stays put.
    if (!dragging) ScrollTo(m_iFirstShown - kColumns);
    return true;
  }
  if (std::strcmp(objectName, "btn_scroll_down") == 0) {
    if (!dragging) ScrollTo(m_iFirstShown + kColumns);
    return true;
  }
  for (int32_t i = 0; i < kFilters; ++i) {
    const FrameObject_c* button = m_apFilters[i];
    const FrameObject_c* toggle = m_apSwitches[i];
    if ((button && std::strcmp(objectName, button->GetName()) == 0) ||
        (toggle && std::strcmp(objectName, toggle->GetName()) == 0)) {
      SelectFilter(i, false);
      return true;
    }
  }
  if (m_bSelection && std::strncmp(objectName, "clipper_", 8) == 0) {
    char name[32];
    // The clipper and the mesh of a slot share a number, so "clipper_7" is looked up as "mesh_7".
    // A number outside the slots finds null, which ClickSlot accepts. The command is reported as
    // not handled even after a click.
    std::snprintf(name, sizeof(name), "mesh_%d", NumberAfterLastUnderscore(objectName));
    ClickSlot(FindSlotByName(name));
  }
  return false;
}

void UIItemBar_c::OnWheel(float delta) {
  if (!m_pSlotsArea || !m_pSlotsArea->IsActive() || GetDraggedObject()) return;
  if (delta > 0.0f) ScrollTo(m_iFirstShown - kColumns);
  if (delta < 0.0f) ScrollTo(m_iFirstShown + kColumns);
}

bool UIItemBar_c::OnRightDoubleClick(const char* objectName) {
  Slot_t* slot = FindSlotByName(objectName);
  hxItem_c* item = slot ? InventoryItem(slot->m_iIndex) : nullptr;
  if (!item) return false;
  const int32_t index = slot->m_iIndex;
  // A derived window gets the first say; returning true here skips the use and equip steps below.
  if (OnItemDoubleClicked(item, index)) return true;
  if (!m_bUseOnDoubleClick) return false;
  mq::InventoryHelper_c helper(GetPlayerId());
  const uint32_t itemClass = item->m_pClass ? item->m_pClass->m_uClass : 0;
  if (ItemUsageKind(itemClass) == 2) {
    if (helper.GetPlayer()) helper.SendUseItem(item->m_iNetworkId);
  } else {
    const CharacterInventoryEntry_t* inventory = GetInventory();
    // The last argument asks to put the item on when it is not worn (-1) and to take it off
    // otherwise.
    helper.EquipInventoryItem(item->m_iNetworkId, -1, inventory && inventory[index].m_iValue == -1);
  }
  return false;
}

void UIItemBar_c::Update(double dt) {
  UIPlayerUse_t::Update(dt);
  if (!m_pSlider) return;
  const int32_t count = CountShownItems();
  // A value other than the last one recorded means that the slider was moved from outside
  // ScrollTo.
  if (m_pSlider->GetValue() != m_fSliderSeen) {
    if (count <= 0) {
      m_pSlider->SetValue(0.0f);
      m_iFirstShown = 0;
      Refresh();
    } else if (const int32_t position = PositionFromSlider(m_pSlider->GetValue()); position != m_iFirstShown) {
      m_iFirstShown = position;
      Refresh();
    }
    m_fSliderSeen = m_pSlider->GetValue();
  }
  // Catches a page left blank because items went away. With 24 slots, m_iFirstShown at 30 and 30
  // items left, all 24 slots are hidden and the bar goes to 30 - 24 = 6, so items 6 to 29 fill the
  // page.
  if (count > 0 && m_iSlotCount > 0 && m_iHiddenSlots >= m_iSlotCount)
    ScrollTo(std::clamp(count - m_iHiddenSlots, 0, count));
}

void UIItemBar_c::OnMouseOver(const char* objectName) {
  Slot_t* slot = FindSlotByName(objectName);
  if (hxItem_c* item = slot ? InventoryItem(slot->m_iIndex) : nullptr) m_pHovered = item;
}

void UIItemBar_c::OnInputEnd() {
  UIItemInfo_c* main = GetItemToolTip();
  UIItemInfo_c* compare = GetItemCompareToolTip();
  if (!m_pHovered) {
    HideItemToolTips();
    if (main) main->SetTitle(nullptr);
    return;
  }
  NPC_c* active = PartyGetActiveCharacter();
  // The comparison uses what the active character wears, whichever character this bar belongs to.
  const CharacterInventoryEntry_t* worn = active ? active->m_aInventory : nullptr;
  const rpgItemClass_t* record = m_pHovered->m_pClass;
  hxItem_c* other = WornItemToCompare(worn, ItemEquipSlots(record));
  const rpgCharacterInfo_c* rules = RulesOf(active);
  if (main) {
    // Style 3 is for a tooltip standing alone. In a pair the two take styles 1 and 2, and price
    // mode swaps them.
    main->m_iStyle = other ? (m_bPriceMode ? 1 : 2) : 3;
    main->SetTitle(other ? LocalizeUIText("trade_tooltip_inventory").Get() : nullptr);
    main->ShowItem(m_pHovered, rules);
  }
  if (compare && other && main) {
    compare->m_iStyle = m_bPriceMode ? 2 : 1;
    compare->ShowItem(other, rules);
    const UITooltipCorners_t corners = main->GetCorners();
    UITooltipPoint_t p = TooltipPointerPosition();
    main->PlaceAt(&p);
    UITooltipPoint_t at = p;
    // PlaceAt receives p by address, so the second tooltip starts from whatever point it leaves
    // there. Only style 2 moves aside: with p.x 100, origin x 10 and top right x 200 it goes to
    // 310.
    if (compare->m_iStyle == 2) at.x = p.x + corners.m_Origin.x + corners.m_TopRight.x;
    compare->ShowAt(false, at.x, at.y);
    compare->m_Remembered = at;
  } else if (compare) {
    compare->ShowItem(nullptr, nullptr);
  }
  // The item is forgotten after each pass, so OnMouseOver must report it again for the tooltip to
  // stay, and no pointer to it is kept for later.
  m_pHovered = nullptr;
}

void UIItemBar_c::OnMouseLeave() {
  HideItemToolTips();
  m_pHovered = nullptr;
}

void UIItemBar_c::OnShow() {
  // Binding comes first because the test below depends on it; with no character to show, the
  // window closes itself again.
  BindToActivePlayer();
  UIFrame_i::OnShow();
  if (!GetPlayer()) {
    Show(false, false);
    return;
  }
  StartAfresh(0);
}

void UIItemBar_c::StartAfresh(int32_t group) {
  if (CanSelectFilter(group)) {
    // Forced, because the wanted filter is often the current one and would otherwise keep its old
    // scroll position and selection.
    SelectFilter(group, true);
    return;
  }
  // A layout without the filter's buttons keeps its filter, and its slots are filled all the same:
  // the first row, nothing selected.
  ClearSelection();
  ScrollTo(0);
}

void UIItemBar_c::OnHide() {
  HideItemToolTips();
  m_pHovered = nullptr;
  UIPlayerUse_t::OnHide();
}

void UIItemBar_c::OnPlayerChanged(NPC_c* previous, uint32_t previousId) {
  // The filter is kept, but selection and scroll position are not: the selection holds indexes
  // into the previous character's inventory.
  StartAfresh(m_iFilter);
  if (auto* player = dynamic_cast<Player_c*>(GetPlayer())) player->m_bNewItems = 0;  // the items are seen
}
