// InventoryWindow.h -- the inventory of the character the player controls: an item bar of 6 rows
// with the character panel, taking part in drag and drop as window kind 1 (items only), and one
// companion window beside it, the character statistics (mode 0) or the perk menu (mode 1),
// switched by "btn_stats" and "btn_perk".
//
// A right double click uses a potion or equips or takes off an item; an item dragged from the
// equipment doll and dropped here is taken off, drops from any other window are refused. The
// play screen opens the window with the doll (ShowInventory, its state 4) and closes it
// (HideInventory). One window exists (InventoryWindowCreate, on media with "mq_inventory.ui").
// Main thread only.
#pragma once
#include <cstdint>

#include "gameui/DragDrop.h"
#include "gameui/ItemBar.h"
#include "gameui/PlayerInfoPanel.h"

class FrameMesh_c;

class UIInventory_c : public mq::UIDragDropCapable_t<1, 1, mq::UIPlayerInfo_t<UIItemBar_c>, 0> {
 public:
  static constexpr int32_t kRows = 6;
  enum Mode_e : int32_t { MODE_STATS = 0, MODE_PERKS = 1 };

  explicit UIInventory_c(const char* layout);
  ~UIInventory_c() override;

  bool OnCommand(const char* objectName) override;
  void Update(double dt) override;
  void OnShow() override;
  void OnHide() override;
  void OnPlayerChanged(NPC_c* previous, uint32_t previousId) override;
  // The doll and the trading windows that are shown, then the inventory's own slots.
  void Refresh() override;

  bool AcceptsSameKind() override { return false; }
  void BeginDragFrom(const char* objectName) override;
  int32_t DropOnObject(mq::UIDragDropCapable_i* source, mq::DragObject_c* dragged, const char* objectName) override;
  void OnDragEnd(mq::UIDragDropCapable_i* source, mq::DragObject_c* dragged, bool accepted) override;

  // The companion window of a mode, or null while it does not exist.
  static Frame_c* Companion(int32_t mode);

  int32_t m_iMode = MODE_STATS;
  FrameMesh_c* m_pPerkNotice = nullptr;
  FrameMesh_c* m_pStatNotice = nullptr;
};

UIInventory_c* GetInventoryWindow();
void InventoryWindowCreate();

// The play screen's inventory: with a living active character it enters state 4 with the doll
// and the inventory shown, the pause taken; false (nothing done) otherwise.
bool ShowInventory();
// Hides the doll and the inventory and gives the pause back.
void HideInventory();
