// TradingWindows.cpp -- the merchant's and the player's trading windows and their deals.
#include "gameui/TradingWindows.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "characters/NPC.h"
#include "characters/ObjectIdTables.h"
#include "characters/Party.h"
#include "core/FileSystem.h"
#include "gameui/EquipmentDoll.h"
#include "gameui/GameControls.h"
#include "gameui/Localize.h"
#include "gameui/LocalizedFormat.h"
#include "net/GameClient.h"
#include "net/GameNetItemMessages.h"
#include "objects/hxItem.h"
#include "rpg/rpgCharacterInfo.h"
#include "rpg/rpgCharacterTable.h"
#include "rpg/rpgItemTable.h"
#include "ui/FrameTextWidgets.h"
#include "ui/FrameWidgets.h"

namespace {
// Trades items between two linked windows, a merchant's and the active character's, by sending
// drop, pick and bill messages. A deal starts from the button, a double click or a drag, and is
// carried out by Deal() on the window's selection of inventory indexes. DealCommon() runs first
// and may end the deal or hand a stack to the transfer box, whose answer comes back through
// OnResult(). Otherwise Deal() moves the whole selection under a single bill. The windows hold raw
// pointers to each other and are reached through two globals, so their destructors clear both.
constexpr const char* kMerchantLayout = "mq_trading.ui";
constexpr const char* kPlayerLayout = "mq_trade_inventory.ui";
// The first two must equal what the windows' GetDragDropKind() returns, since drops are told apart
// by these numbers.
constexpr uint32_t kPlayerKind = 2, kMerchantKind = 3, kDollKind = 4;
constexpr int64_t kMostMoney = 2147483647;

UITradeMerchant_c* g_pMerchant = nullptr;
UITradePlayer_c* g_pPlayer = nullptr;

// Negative values become 0 and large ones stop at the limit: 3000000000 gives 2147483647.
int32_t Saturated(int64_t value) { return static_cast<int32_t>(std::clamp<int64_t>(value, 0, kMostMoney)); }
bool IsTrader(const NPC_c* character) {
  const auto* rules = character ? dynamic_cast<const rpgCharacterInfo_c*>(character->m_pRpgData) : nullptr;
  return rules && rules->GetRpgClass() == RPG_CLASS_TRADER;
}
// The leading occupied entries of an inventory.
int32_t LeadingCount(const NPC_c* character) {
  int32_t count = 0;
  while (count < kCharacterInventory && character->m_aInventory[count].m_pItem) ++count;
  return count;
}
int32_t PriceOf(const hxItem_c* item) { return item && item->m_pClass ? item->m_pClass->m_iPrice : 0; }
// A pack of one is no stack here: there is no amount to ask, so it is dealt like a single item.
bool IsStack(const hxItem_c* item) {
  const ItemSubclassRecord_t* subclass = item && item->m_pClass ? item->m_pClass->m_pSubclass : nullptr;
  return subclass && subclass->m_bPack && item->m_iCount > 1;
}
// How many of a stack the main hero can pay; all of it when it costs nothing.
int32_t Affordable(const hxItem_c* item) {
  // With 100 money and a price of 30 the hero can pay 3. The test for a positive price also keeps
  // a zero out of the division.
  const int32_t price = PriceOf(item);
  return price > 0 ? PartyMainHeroCall() / price : item->m_iCount;
}
}  // namespace

UITrading_c::UITrading_c(const char* layout) : UIDragDropCapable_t(layout) {
  InitSlots(kRows);
  m_pPrice = RequireWidget<FrameText_c>("text_price");
  m_bShowPrices = true;
  m_bSelection = true;
}

// A pack of 12 counts 12; an item that does not pack counts 1 whatever its count says.
int32_t UITrading_c::DealValue(const hxItem_c* item) {
  const ItemSubclassRecord_t* subclass = item && item->m_pClass ? item->m_pClass->m_pSubclass : nullptr;
  return subclass && subclass->m_bPack ? item->m_iCount : 1;
}

// The product is taken in 64 bits before the cut: 3 pieces at 1000000000 make 3000000000, which a
// 32-bit integer cannot hold.
int32_t UITrading_c::DealPrice(const hxItem_c* item) { return Saturated(int64_t{PriceOf(item)} * DealValue(item)); }

// A selected index whose entry has become empty does not count, so the room check sees existing
// items only.
int32_t UITrading_c::SelectedCount() const {
  int32_t count = 0;
  for (int32_t index = 0; index < kCharacterInventory; ++index)
    if (m_Selection.Contains(index) && InventoryItem(index)) ++count;
  return count;
}

// The sum is cut after each addition, so it cannot overflow however many items are selected: two
// deals of 1500000000 give 2147483647.
int32_t UITrading_c::TotalPrice() const {
  int64_t total = 0;
  for (int32_t index = 0; index < kCharacterInventory; ++index)
    if (const hxItem_c* item = m_Selection.Contains(index) ? InventoryItem(index) : nullptr)
      total = std::min<int64_t>(total + DealPrice(item), kMostMoney);
  return Saturated(total);
}

// The giver's drop goes out before the receiver's pick, both with the same id and amount. Without
// a partner nothing is sent, so no item is dropped with nobody to take it.
void UITrading_c::TransferItem(const hxItem_c* item) {
  if (!item || !m_pPartner) return;
  SendPickDropItem(false, item->m_iNetworkId, DealValue(item));
  m_pPartner->SendPickDropItem(true, item->m_iNetworkId, DealValue(item));
}

void UITrading_c::MoveSplitStack(const hxItem_c* item) {
  if (!item || !m_pPartner) return;
  // The box's drop has put the stack on the ground already: the giver drops it again only while
  // it still holds it.
  if (GetPlayerItem(item->m_iNetworkId)) SendPickDropItem(false, item->m_iNetworkId, DealValue(item));
  m_pPartner->SendPickDropItem(true, item->m_iNetworkId, DealValue(item));
}

void UITrading_c::TransferSelection() {
  for (int32_t index = 0; index < kCharacterInventory; ++index)
    if (m_Selection.Contains(index)) TransferItem(InventoryItem(index));
}

// The character is the player's in both directions: the merchant's window passes its partner's id,
// the player's window its own. The flag tells a sale from a purchase.
void UITrading_c::SendBill(uint32_t character, int32_t amount, bool sells) const {
  if (!g_pGameClient) return;
  NetMsgTradingBill_t bill = {NET_MSG_TRADING_BILL, static_cast<int32_t>(character), amount,
                              static_cast<uint8_t>(sells ? 1 : 0)};
  g_pGameClient->SendMessage(&bill);
}

// True means the caller must not go on: the partner lacks room, or the transfer box has taken
// over. False leaves the caller to move the selection itself.
bool UITrading_c::DealCommon() {
  NPC_c* partner = m_pPartner ? m_pPartner->GetPlayer() : nullptr;
  const int32_t selected = SelectedCount();
  // A stack takes one entry like any other item: with 3 entries free and 4 items selected the deal
  // ends here with a message.
  if (partner && kCharacterInventory - LeadingCount(partner) < selected) {
    ShowInfoBox("trade_title", IsTrader(partner) ? "trade_trader_has_no_room" : "trade_player_has_no_room");
    return true;
  }
  // The amount is asked only when a single stack is selected; with several items selected, stacks
  // move whole.
  if (selected != 1) return false;
  const hxItem_c* item = nullptr;
  for (int32_t index = 0; index < kCharacterInventory && !item; ++index)
    if (m_Selection.Contains(index)) item = InventoryItem(index);
  if (!IsStack(item)) return false;
  if (m_bPriceMode && !partner) return false;
  // The request carries the item's id and this window as listener, so the selection may be cleared
  // while the box is open.
  UIDropPackShow(GetPlayerId(), item->m_iNetworkId, this);
  // The box was set up for the whole stack; a purchase offers what the hero can pay.
  if (UIDropPack_c* box = GetDropPackBox(); box && m_bPriceMode) box->SetupForPurchase(item->m_iNetworkId, Affordable(item));
  return true;
}

// Both selections are emptied before either window is refreshed. A caller that bills the selection
// must read its total first, since an empty selection is worth 0.
void UITrading_c::ResetSelections() {
  if (m_pPartner) m_pPartner->ClearSelection();
  ClearSelection();
  if (m_pPartner) m_pPartner->Refresh();
  Refresh();
  if (UIDoll_c* doll = GetEquipmentDoll()) doll->Refresh();
}

// Narrows the selection to the dragged item, because Deal() knows nothing of the drag. A stack
// goes straight to Deal() and its amount box; another item waits for the yes/no box, whose yes
// calls Deal() on the same selection.
void UITrading_c::OfferItem(mq::UIDragDropCapable_i*, mq::DragObject_c* dragged) {
  if (!dragged || dragged->m_iValue == -1 || !dragged->GetPlayer() || !dragged->GetInventory()) return;
  hxItem_c* item = dragged->GetPlayerItem(dragged->m_iValue);
  NPC_c* character = GetPlayer();
  if (!item || !character || !GetInventory()) return;
  m_Selection.Clear();
  OnSelectionChanged();
  Refresh();
  const int32_t index = character->InventoryIndexOf(item);
  if (index >= 0) ToggleSelection(index);
  if (IsStack(item)) {
    Deal();
    return;
  }
  // Seen from the player: an item dragged out of the merchant's window is bought, one out of the
  // player's window is sold.
  const bool buying = GetDragDropKind() == kMerchantKind;
  // The "sd" matches the string and the integer passed to snprintf below, so the two must change
  // together.
  const String256_c format = LocalizedFormat(buying ? "trade_buy_confirm" : "trade_sell_confirm", "sd");
  // The item's name as its table writes it: no key of the interface's texts.
  const char* name = item->m_pClass ? item->m_pClass->m_szDisplayName.Get() : "";
  char text[512];
  std::snprintf(text, sizeof(text), format.Get(), name, PriceOf(item));
  MessageBoxRegisterListener(this);
  ShowMessageBox(LocalizeUIText(buying ? "trade_buy_title" : "trade_sell_title").Get(), text,
                 MessageBoxAnswerToListener, MESSAGEBOX_YES_NO);
}

bool UITrading_c::OnCommand(const char* objectName) {
  if (UIItemBar_c::OnCommand(objectName)) return true;
  if (std::strcmp(objectName, "btn_sell_text") != 0) return false;
  if (!GetPlayer()) return true;
  if (SelectedCount() > 0) {
    // A refused deal, such as one the hero cannot pay, keeps the selection so that the player can
    // take items out of it.
    const bool done = Deal();
    if (done) ClearSelection();
    return done;
  }
  ShowInfoBox("trade_error_title", "trade_error_text");
  return true;
}

void UITrading_c::OnShow() {
  UIDragDropCapable_t::OnShow();
  OnSelectionChanged();
}

void UITrading_c::OnHide() {
  const uint32_t partner = m_pPartner ? m_pPartner->GetPlayerId() : mq::kNoPlayer;
  if (g_pGameClient) {
    NetMsgTradePair_t end = {NET_MSG_TRADING_END, static_cast<int32_t>(partner), static_cast<int32_t>(GetPlayerId())};
    g_pGameClient->SendMessage(&end);
  }
  if (mq::CurrentDragObject()) DragDropCancel(false);
  UIDragDropCapable_t::OnHide();
}

void UITrading_c::OnSelectionChanged() {
  // The total lies in 0..2147483647, so its ten digits at most and the end mark fit.
  char text[16];
  std::snprintf(text, sizeof(text), "%d", TotalPrice());
  m_pPrice->SetText(text);
}

bool UITrading_c::OnItemDoubleClicked(hxItem_c*, int32_t index) {
  // A double click on the sole selected item keeps it, since toggling would unselect it. Any other
  // selection is replaced by the clicked item, so items selected earlier are not dealt along with
  // it.
  if (!(m_Selection.m_iCount == 1 && m_Selection.Contains(index))) {
    ClearSelection();
    ToggleSelection(index);
  }
  const bool done = Deal();
  if (done) ClearSelection();
  return done;
}

void UITrading_c::BeginDragFrom(const char* objectName) {
  mq::DragObject_c* dragged = CreateDragObject(objectName);
  // The slot's picture is hidden only once the drag has begun; a refused start leaves the slot as
  // it was.
  if (!dragged || !mq::BeginDrag(this, dragged)) return;
  if (Slot_t* slot = FindSlotByName(objectName)) {
    if (slot->m_pMagic) slot->m_pMagic->SetFlag(FRAME_HIDDEN, true);
    int position = -1;
    // "mesh_7" gives position 7; a name of another form leaves the value alone. OnDragEnd() sets
    // it back to -1.
    if (std::sscanf(objectName, "mesh_%d", &position) == 1) m_iNoGlowPosition = position;
  }
}

void UITrading_c::OnDragEnd(mq::UIDragDropCapable_i*, mq::DragObject_c*, bool) {
  m_iNoGlowPosition = -1;
  Refresh();
}

// Price mode makes DealCommon() demand a partner character for a stack and set the box up for a
// purchase.
UITradeMerchant_c::UITradeMerchant_c(const char* layout) : UITrading_c(layout) { m_bPriceMode = true; }

UITradeMerchant_c::~UITradeMerchant_c() {
  if (g_pMerchant == this) g_pMerchant = nullptr;
  if (g_pPlayer && g_pPlayer->m_pPartner == this) g_pPlayer->m_pPartner = nullptr;
}

// The money check covers the whole selection and comes before the first message, so a selection
// that is too dear is not moved in part. A stack bought through the box is checked in CanAccept()
// instead, once its amount is known.
bool UITradeMerchant_c::Deal() {
  if (DealCommon()) return true;
  const int32_t total = TotalPrice();
  if (total > PartyMainHeroCall()) {
    ShowInfoBox("trade_title", "trade_no_money");
    return false;
  }
  TransferSelection();
  if (m_pPartner) SendBill(m_pPartner->GetPlayerId(), total, false);
  ResetSelections();
  return true;
}

int32_t UITradeMerchant_c::DropOnObject(mq::UIDragDropCapable_i* source, mq::DragObject_c*, const char*) {
  const uint32_t kind = source ? source->GetDragDropKind() : 0;
  return kind == kDollKind || kind == kPlayerKind ? mq::DROP_ACCEPTED : mq::DROP_REFUSED;
}

void UITradeMerchant_c::OnDropped(mq::UIDragDropCapable_i* target, mq::DragObject_c* dragged, bool) {
  const uint32_t kind = target ? target->GetDragDropKind() : 0;
  if (kind == kPlayerKind || kind == kMerchantKind || kind == kDollKind) OfferItem(target, dragged);
}

// The box answers 1 for a cancel; otherwise the id is that of the split-off stack. With 5 pieces
// at 20 the bill is 100.
void UITradeMerchant_c::OnResult(int32_t result, int32_t itemId) {
  if (result == 1) return;
  // The new stack lies split off the merchant's: it moves and is billed by its own count.
  const auto* item = static_cast<const hxItem_c*>(ObjectIdFind(OBJECT_IDS_ITEMS, static_cast<uint32_t>(itemId)));
  if (itemId < 0 || !item || !m_pPartner) return;
  MoveSplitStack(item);
  SendBill(m_pPartner->GetPlayerId(), Saturated(int64_t{item->m_iCount} * PriceOf(item)), false);
  m_pPartner->OnMoneyChanged();
}

// Asked when the box's OK is pressed. With 100 money and a price of 30, an amount of 4 costs 120
// and is refused, and the box stays open for a smaller one. The 64-bit product keeps a large
// amount from wrapping to a small cost.
bool UITradeMerchant_c::CanAccept(int32_t itemId, int32_t amount) {
  const hxItem_c* item = GetPlayerItem(itemId);
  if (item && int64_t{PriceOf(item)} * amount > PartyMainHeroCall()) {
    ShowInfoBox("trade_title", "trade_no_money");
    return false;
  }
  return true;
}

UITradePlayer_c::UITradePlayer_c(const char* layout) : mq::UIPlayerInfo_t<UITrading_c>(layout) {
  m_bFollowsActive = true;
}

UITradePlayer_c::~UITradePlayer_c() {
  if (g_pPlayer == this) g_pPlayer = nullptr;
  if (g_pMerchant && g_pMerchant->m_pPartner == this) g_pMerchant->m_pPartner = nullptr;
}

// A sale has no check of the hero's money: only the room and stack steps can end it early.
bool UITradePlayer_c::Deal() {
  if (DealCommon()) return true;
  TransferSelection();
  SendBill(GetPlayerId(), TotalPrice(), true);
  UpdateMoney();
  ResetSelections();
  return true;
}

bool UITradePlayer_c::OnCommand(const char* objectName) {
  if (std::strcmp(objectName, "btn_close") == 0 || std::strcmp(objectName, "btn_cancel") == 0) {
    // Back to the game: trading of state 5 closes; elsewhere nothing changes.
    if (g_ControlsLinks.m_pfnCloseOpenPanel) g_ControlsLinks.m_pfnCloseOpenPanel();
    return true;
  }
  return UITrading_c::OnCommand(objectName);
}

// The old pair is ended before the new one starts, with the same merchant in both. When either id
// is kNoPlayer there is no pair to move and nothing is sent.
void UITradePlayer_c::OnPlayerChanged(NPC_c* previous, uint32_t previousId) {
  mq::UIPlayerInfo_t<UITrading_c>::OnPlayerChanged(previous, previousId);
  if (previousId == mq::kNoPlayer || GetPlayerId() == mq::kNoPlayer) return;
  // The trade moves to the new active character.
  const uint32_t merchant = m_pPartner ? m_pPartner->GetPlayerId() : mq::kNoPlayer;
  if (g_pGameClient) {
    NetMsgTradePair_t end = {NET_MSG_TRADING_END, static_cast<int32_t>(merchant), static_cast<int32_t>(previousId)};
    g_pGameClient->SendMessage(&end);
    NetMsgTradingStart_t start = {NET_MSG_TRADING_START, static_cast<int32_t>(merchant),
                                  static_cast<int32_t>(GetPlayerId()), 0, 0};
    g_pGameClient->SendMessage(&start);
  }
  // The selection holds indexes into the previous character's inventory, which mean other items in
  // the new one.
  ClearSelection();
}

int32_t UITradePlayer_c::DropOnObject(mq::UIDragDropCapable_i* source, mq::DragObject_c* dragged, const char*) {
  const uint32_t kind = source ? source->GetDragDropKind() : 0;
  if (kind == kDollKind) {
    // Out of the doll: the item is taken off.
    if (dragged) mq::InventoryHelper_c(GetPlayerId()).EquipInventoryItem(dragged->m_iValue, -1, false);
    return mq::DROP_ACCEPTED;
  }
  return kind == kMerchantKind ? mq::DROP_ACCEPTED : mq::DROP_REFUSED;
}

void UITradePlayer_c::OnDropped(mq::UIDragDropCapable_i* target, mq::DragObject_c* dragged, bool) {
  const uint32_t kind = target ? target->GetDragDropKind() : 0;
  if (kind == kPlayerKind || kind == kMerchantKind) OfferItem(target, dragged);
  // A drop on the partner keeps the selection, because the yes/no box opened by OfferItem() still
  // needs it when the answer comes.
  if (target == m_pPartner || !dragged || dragged->m_iValue == -1 || !(dragged->m_uKindBits & mq::DRAG_KIND_ITEM) ||
      !dragged->GetInventory())
    return;
  // Dropped elsewhere (the inventory, the doll): no longer for sale.
  hxItem_c* item = dragged->GetPlayerItem(dragged->m_iValue);
  const int32_t index = item && GetPlayer() ? GetPlayer()->InventoryIndexOf(item) : -1;
  if (index >= 0 && m_Selection.Remove(index)) {
    OnSelectionChanged();
    Refresh();
  }
}

void UITradePlayer_c::OnResult(int32_t result, int32_t itemId) {
  if (result == 1) return;
  const auto* item = static_cast<const hxItem_c*>(ObjectIdFind(OBJECT_IDS_ITEMS, static_cast<uint32_t>(itemId)));
  if (itemId < 0 || !item || !m_pPartner) return;
  MoveSplitStack(item);
  SendBill(GetPlayerId(), Saturated(int64_t{item->m_iCount} * PriceOf(item)), true);
  UpdateMoney();
}

UITradeMerchant_c* GetTradeMerchantWindow() { return g_pMerchant; }
UITradePlayer_c* GetTradePlayerWindow() { return g_pPlayer; }

void TradingWindowsCreate() {
  // One layout without the other makes neither window, as each needs its partner. A call while
  // either window exists changes nothing.
  if (g_pMerchant || g_pPlayer || !FileExists(kMerchantLayout) || !FileExists(kPlayerLayout)) return;
  g_pMerchant = new UITradeMerchant_c(kMerchantLayout);
  g_pPlayer = new UITradePlayer_c(kPlayerLayout);
  g_pMerchant->m_pPartner = g_pPlayer;
  g_pPlayer->m_pPartner = g_pMerchant;
}

void TradingWindowsBind(int32_t partner) {
  if (!g_pMerchant) return;
  // A negative id clears the old character before the window binds to the active one; any other id
  // stops the following first and then sets that character.
  if (partner < 0) {
    g_pMerchant->ClearPlayer();
    g_pMerchant->m_bFollowsActive = true;
    g_pMerchant->BindToActivePlayer();
  } else {
    g_pMerchant->m_bFollowsActive = false;
    g_pMerchant->SetPlayer(static_cast<uint32_t>(partner));
  }
  g_pMerchant->Refresh();
}

void TradingWindowsShow() {
  if (UIDoll_c* doll = GetEquipmentDoll()) doll->Show(true, true);
  if (g_pPlayer) g_pPlayer->Show(true, true);
  if (g_pMerchant) g_pMerchant->Show(true, true);
}

// Hiding a trading window also sends the end of its trade, so windows that are not visible are
// left alone.
void TradingWindowsHide() {
  if (UIDoll_c* doll = GetEquipmentDoll(); doll && doll->IsVisible()) doll->Show(false, false);
  if (g_pMerchant && g_pMerchant->IsVisible()) g_pMerchant->Show(false, false);
  if (g_pPlayer && g_pPlayer->IsVisible()) g_pPlayer->Show(false, false);
}
