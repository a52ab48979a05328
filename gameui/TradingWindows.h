// TradingWindows.h -- trading with a merchant: the merchant's goods (UITradeMerchant_c,
// "mq_trading.ui") beside the goods of the player's active character (UITradePlayer_c,
// "mq_trade_inventory.ui", with the character panel), each an item bar of 5 rows with prices and
// a selection, each the other's partner.
//
// The player selects items in one window and presses "btn_sell_text": the window checks the
// partner's room and the main hero's money, asks for the amount of a stack in the transfer box,
// confirms a dragged item with the yes/no box, and deals by messages: each item moves by a drop of
// the giver and a pick of the receiver (NET_MSG_PICKDROP_ITEM), the money by one
// NET_MSG_TRADING_BILL. Hiding either window ends the trade for it (NET_MSG_TRADING_END); a
// switch of the active character moves the trade to the new one. Money sums in 64 bits and
// saturates at 2147483647; an item of no price is affordable. The windows exist once
// (TradingWindowsCreate, on media with both layouts). Main thread only.
#pragma once
#include <cstdint>

#include "gameui/DragDrop.h"
#include "gameui/ItemBar.h"
#include "gameui/MessageBox.h"
#include "gameui/PlayerInfoPanel.h"
#include "gameui/TransferBox.h"

class FrameText_c;

class UITrading_c : public mq::UIDragDropCapable_t<0, 1, UIItemBar_c, 0>,
                    public UIDropPack_i,
                    public MessageBoxListener_i {
 public:
  static constexpr int32_t kRows = 5;
  explicit UITrading_c(const char* layout);

  virtual void OnMoneyChanged() {}
  // Carries out the deal of the selection; true when done or taken over by a box.
  virtual bool Deal() = 0;
  // Both windows' selections emptied, both refreshed, and the doll.
  virtual void ResetSelections();
  // The deal of one item dragged from this window onto the target: a stack asks its amount,
  // another item is confirmed by the yes/no box.
  virtual void OfferItem(mq::UIDragDropCapable_i* target, mq::DragObject_c* dragged);

  bool OnCommand(const char* objectName) override;
  void OnShow() override;
  void OnHide() override;
  void OnSelectionChanged() override;
  bool OnItemDoubleClicked(hxItem_c* item, int32_t index) override;

  bool AcceptsSameKind() override { return false; }
  void BeginDragFrom(const char* objectName) override;
  void OnDragEnd(mq::UIDragDropCapable_i* source, mq::DragObject_c* dragged, bool accepted) override;

  void OnAnswerYes() override { Deal(); }
  void OnAnswerNo() override {}

  // The selection's price: price x (the count of a stacking item, else 1), saturated.
  int32_t TotalPrice() const;
  // A drop by this window's character and a pick by the partner's for each selected item.
  void TransferSelection();
  // The drop and pick of one item, its value its count when it stacks, else 1.
  void TransferItem(const hxItem_c* item);
  // The stack the transfer box split off moved to the partner: a pick by the partner's character,
  // after a drop by this window's only while its character still holds the stack.
  void MoveSplitStack(const hxItem_c* item);
  // The room and stack steps both deals begin with; true ends the deal.
  bool DealCommon();
  // The selected inventory indexes holding an item.
  int32_t SelectedCount() const;
  // The item's value in a deal: its count when it stacks, else 1.
  static int32_t DealValue(const hxItem_c* item);
  // The price of a deal of the item: its price times its deal value, saturated.
  static int32_t DealPrice(const hxItem_c* item);
  void SendBill(uint32_t character, int32_t amount, bool sells) const;

  UITrading_c* m_pPartner = nullptr;
  FrameText_c* m_pPrice = nullptr;  // "text_price"
};

class UITradeMerchant_c : public UITrading_c {
 public:
  explicit UITradeMerchant_c(const char* layout);
  ~UITradeMerchant_c() override;
  uint32_t GetDragDropKind() override { return 3; }
  bool Deal() override;
  int32_t DropOnObject(mq::UIDragDropCapable_i* source, mq::DragObject_c* dragged, const char* objectName) override;
  void OnDropped(mq::UIDragDropCapable_i* target, mq::DragObject_c* dragged, bool pending) override;
  void OnResult(int32_t result, int32_t itemId) override;
  bool CanAccept(int32_t itemId, int32_t amount) override;
};

class UITradePlayer_c : public mq::UIPlayerInfo_t<UITrading_c> {
 public:
  explicit UITradePlayer_c(const char* layout);
  ~UITradePlayer_c() override;
  uint32_t GetDragDropKind() override { return 2; }
  bool Deal() override;
  bool OnCommand(const char* objectName) override;
  void OnPlayerChanged(NPC_c* previous, uint32_t previousId) override;
  int32_t DropOnObject(mq::UIDragDropCapable_i* source, mq::DragObject_c* dragged, const char* objectName) override;
  void OnDropped(mq::UIDragDropCapable_i* target, mq::DragObject_c* dragged, bool pending) override;
  void OnResult(int32_t result, int32_t itemId) override;
};

// The windows, made by the user-interface module (null before and on media without the layouts).
UITradeMerchant_c* GetTradeMerchantWindow();
UITradePlayer_c* GetTradePlayerWindow();
void TradingWindowsCreate();
// Binds the merchant window to the partner (-1: it follows the active character) and refreshes it.
void TradingWindowsBind(int32_t partner);
// Shows the doll and both windows; hides them.
void TradingWindowsShow();
void TradingWindowsHide();
