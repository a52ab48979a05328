// ItemBar.h -- the item bar: the scrollable grid of item slots the inventory and trading windows
// are built on. A bar shows the bound character's items that are neither equipped nor money,
// filtered by one of five filter buttons (0 all, 1 weapons and ammunition, 2 armour and jewels,
// 3 potions, 4 stuff), sorted by class, subclass name and price, a page of rows of 3 at a time:
// each slot with the item's model, its glow for a magic item, its quantity and, where the window
// asks, its price. It scrolls by its slider, arrows, buttons and the wheel; shows the item under
// the pointer in the item tooltip beside the item worn in its place; uses or equips on a right
// double click; keeps an optional selection of items; and makes the drag objects of its items.
//
// Objects of the layout: "slider" (required), "inventory_slots", "_up", "_down", "btn_filt_<i>"
// with "btn_filt_<i>_switch", and per slot k "mesh_<k>" and "mesh_magic_<k>" (required),
// "quantity_slot_<k>" and "price_slot_<k>" (required), "back_slot_<k>" and "coin_<k>". Main
// thread only.
#pragma once
#include <cstdint>

#include "gameui/ItemBarSelection.h"
#include "gameui/UIPlayerUse.h"
#include "ui/FrameTextList.h"

class FrameSlider_c;
class FrameTiledPicture_c;
class FramePicture_c;
class FrameButton_c;
class FrameMesh_c;
class FrameText_c;
class hxItem_c;
struct CharacterInventoryEntry_t;

namespace mq {
class DragObject_c;
}

// The filter group of an item class: 1 weapons and ammunition, 2 armour, amulets and rings,
// 3 potions, 4 stuff; 0 for any other class (money among them).
int32_t ItemFilterGroup(uint32_t itemClass);

// The bar's order: by class value (signed), then subclass name (bytes), then record price.
// Negative, 0 or positive as a sorts before, with or after b.
int32_t CompareBarItems(const hxItem_c* a, const hxItem_c* b);

// The item of the inventory worn in the place of equipment slots bits (none for 0): the first of
// the leading occupied entries worn exactly in slot 2 for bits 2, in a slot with bit 0 for bits
// with bit 0, else in the slot of the bits.
hxItem_c* WornItemToCompare(const CharacterInventoryEntry_t* inventory, uint32_t bits);

class UIItemBar_c : public mq::UIPlayerUse_t<UIFrame_i> {
 public:
  static constexpr int32_t kColumns = 3;
  static constexpr int32_t kMostSlots = 18;
  static constexpr int32_t kFilters = 5;

  struct Slot_t {
    FramePicture_c* m_pBack = nullptr;
    FramePicture_c* m_pCoin = nullptr;
    FrameMesh_c* m_pMesh = nullptr;
    FrameMesh_c* m_pMagic = nullptr;
    FrameText_c* m_pQuantity = nullptr;
    FrameText_c* m_pPrice = nullptr;
    int32_t m_iIndex = -1;  // the inventory index shown, -1 none
  };

  // The window of the layout, following the active character, no slots until InitSlots.
  explicit UIItemBar_c(const char* layout);

  // What derived windows add: the slots redrawn, the selection changed, a right double click
  // offered first (true: handled), a selection click made.
  virtual void Refresh();
  virtual void OnSelectionChanged() {}
  virtual bool OnItemDoubleClicked(hxItem_c* item, int32_t index) { return false; }
  virtual void OnItemClicked(hxItem_c* item, int32_t index) {}

  // The slots of rows rows of 3 (at most 18), their objects found, filter 0 chosen.
  void InitSlots(int32_t rows);
  // Nothing unless the buttons and switches of both the current filter and the group exist; then
  // the group's button looks chosen and, forced or for another group, the bar shows the group
  // from its first row with nothing selected.
  void SelectFilter(int32_t group, bool force);
  // Whether the buttons and switches of both the current filter and the group exist.
  bool CanSelectFilter(int32_t group) const;
  // The group's filter chosen, forced; in a layout without its buttons the filter stays and the
  // bar still starts from its first row with nothing selected, its slots filled.
  void StartAfresh(int32_t group);
  // The items the filter shows, -1 without a character or inventory.
  int32_t CountShownItems() const;
  bool AcceptsItem(const hxItem_c* item, int32_t equippedSlot, int32_t filter) const;
  // The inventory index shown at the position of the sorted list, -1 beyond it.
  int32_t ShownItemIndex(int32_t position) const;
  // The inventory indexes the filter shows, in the bar's order (room for kCharacterInventory);
  // their count, 0 without a character or inventory.
  int32_t SortShownItems(int32_t* indexes) const;
  void ScrollTo(int32_t position);
  int32_t PositionFromSlider(float value) const;
  // The slot of the object "mesh_<k>", or null.
  Slot_t* FindSlotByName(const char* name);
  // A drag object (kind item) of the slot's item for the bar's character, or null.
  mq::DragObject_c* CreateDragObject(const char* name);
  void ClickSlot(Slot_t* slot);
  void ToggleSelection(int32_t index);
  void ClearSelection();
  void ClearSlot(Slot_t* slot);

  bool OnCommand(const char* objectName) override;
  void OnWheel(float delta) override;
  bool OnRightDoubleClick(const char* objectName) override;
  void Update(double dt) override;
  void OnInputEnd() override;
  void OnShow() override;
  void OnHide() override;
  void OnMouseOver(const char* objectName) override;
  void OnMouseLeave() override;
  void OnPlayerChanged(NPC_c* previous, uint32_t previousId) override;

  // The item of the inventory index, or null.
  hxItem_c* InventoryItem(int32_t index) const;

  int32_t m_iRows = 0;
  int32_t m_iSlotCount = 0;
  int32_t m_iFirstShown = 0;
  int32_t m_iFilter = 0;
  float m_fSliderSeen = 0.0f;
  hxItem_c* m_pHovered = nullptr;
  int32_t m_iHiddenSlots = 0;
  int32_t m_iNoGlowPosition = -1;
  bool m_bShowPrices = false;
  bool m_bSelection = false;
  bool m_bUseOnDoubleClick = false;
  bool m_bPriceMode = false;
  bool m_bShowSelected = true;
  ItemBarSelection_t m_Selection;
  FrameSlider_c* m_pSlider = nullptr;
  FrameTiledPicture_c* m_pSlotsArea = nullptr;
  FrameButton_c* m_apFilters[kFilters] = {};
  FrameObject_c* m_apSwitches[kFilters] = {};
  Slot_t m_aSlots[kMostSlots];
  FrameListScroller_t m_Scroller;
};
