// GameNetItemMessages.cpp -- the descriptors of the item and trade messages.
#include "net/GameNetItemMessages.h"

#include <cstddef>

#include "net/GameNetDescriptor.h"
#include "net/ModuleGameNet.h"

namespace {
// The order of the calls in the constructor is the wire format: AddField appends each member that
// isn't a boolean to the list that packing and unpacking both walk, so moving one here makes
// packets unreadable to a peer built with the old order. The macros take offsets and sizes from
// the record type, so padding or a resized member needs no edit here.
class ItemCreateDescriptor_c : public GameNetMsgHandler_c {
 public:
  ItemCreateDescriptor_c()
      : GameNetMsgHandler_c(sizeof(NetMsgItemCreate_t), NET_MSG_ITEM_CREATE, "NET_MSG_ITEM_CREATE") {
    using R = NetMsgItemCreate_t;
    GAMENET_FIELD(g_pGameNetType_int32, R, m_iItem);
    GAMENET_FIELD(g_pGameNetType_int32, R, m_iCount);
    GAMENET_FIELD(g_pGameNetTypeVector3slow, R, m_afPosition);
    // The text must end within the member: packing fails when no zero byte lies in its declared
    // size. An empty text costs one length byte of 0.
    GAMENET_FIELD(g_pGameNetTypeString, R, m_szItemName);
    GAMENET_FIELD(g_pGameNetType_int32, R, m_iDropKind);
  }
};

// The three integers become one run in the wire list only if they lie 4 bytes apart in the record;
// otherwise they stay separate entries, and the bytes sent are the same.
class ItemCreateInventoryDescriptor_c : public GameNetMsgHandler_c {
 public:
  ItemCreateInventoryDescriptor_c()
      : GameNetMsgHandler_c(sizeof(NetMsgItemCreateInventory_t), NET_MSG_ITEM_CREATE_INVENTORY,
                            "NET_MSG_ITEM_CREATE_INVENTORY") {
    using R = NetMsgItemCreateInventory_t;
    GAMENET_FIELD(g_pGameNetType_int32, R, m_iItem);
    GAMENET_FIELD(g_pGameNetType_int32, R, m_iOwner);
    GAMENET_FIELD(g_pGameNetType_int32, R, m_iCount);
    GAMENET_FIELD(g_pGameNetTypeString, R, m_szItemName);
  }
};

class ItemCreateMapDescriptor_c : public GameNetMsgHandler_c {
 public:
  ItemCreateMapDescriptor_c()
      : GameNetMsgHandler_c(sizeof(NetMsgItemCreateMap_t), NET_MSG_ITEM_CREATE_MAP,
                            "NET_MSG_ITEM_CREATE_MAP") {
    using R = NetMsgItemCreateMap_t;
    GAMENET_FIELD(g_pGameNetType_int32, R, m_iCreationValue);
    GAMENET_FIELD(g_pGameNetTypeVector3slow, R, m_afPosition);
    // A received text holding a byte below 0x20, such as a tab or line break, makes the whole
    // message fail to unpack.
    GAMENET_FIELD(g_pGameNetTypeString, R, m_szItemText);
    GAMENET_FIELD(g_pGameNetType_int32, R, m_iValue);
    // Although listed last, the flag travels ahead of the creation value, in the bit field that
    // opens the body. Its place among the non-boolean fields therefore doesn't affect the wire.
    GAMENET_FIELD(g_pGameNetType_bool, R, m_bFlag);
  }
};

class ItemPositionDescriptor_c : public GameNetMsgHandler_c {
 public:
  ItemPositionDescriptor_c()
      : GameNetMsgHandler_c(sizeof(NetMsgItemPosition_t), NET_MSG_ITEM_POSITION, "NET_MSG_ITEM_POSITION") {
    using R = NetMsgItemPosition_t;
    GAMENET_FIELD(g_pGameNetType_int32, R, m_iItem);
    // The count has to be listed as a field as well as named in the array: the reader takes it
    // from the record once the fields are unpacked. Left out, it would keep the 0 of the zeroed
    // record, no values would be read and the bytes left over would get the packet refused.
    GAMENET_FIELD(g_pGameNetType_int32, R, m_iValueCount);
    // A count of 3 puts three floats after the fields; a negative count, or one above the length
    // of m_afValues, fails in both directions. Listing an array also sets the wire bound to -1, so
    // this message is packed with a room check at each step.
    GAMENET_ARRAY(g_pGameNetType_float, R, m_afValues, m_iValueCount);
  }
};

class PickDropItemDescriptor_c : public GameNetMsgHandler_c {
 public:
  PickDropItemDescriptor_c()
      : GameNetMsgHandler_c(sizeof(NetMsgPickDropItem_t), NET_MSG_PICKDROP_ITEM, "NET_MSG_PICKDROP_ITEM") {
    using R = NetMsgPickDropItem_t;
    GAMENET_FIELD(g_pGameNetType_bool, R, m_bPick);
    GAMENET_FIELD(g_pGameNetType_bool, R, m_bSecond);
    GAMENET_FIELD(g_pGameNetType_int32, R, m_iCharacter);
    GAMENET_FIELD(g_pGameNetType_int32, R, m_iItem);
    GAMENET_FIELD(g_pGameNetType_int32, R, m_iCount);
    GAMENET_FIELD(g_pGameNetType_int32, R, m_iNewItem);
    // The three booleans share one byte, in listing order from bit 0: pick and last set with
    // second clear gives 0x05. With four integers of at most 5 bytes the bound is 1 + 20 = 21, so
    // the unchecked writer is used when at least 29 bytes are left, 8 of them scratch.
    GAMENET_FIELD(g_pGameNetType_bool, R, m_bLast);
  }
};

// The id and name come from the registration, while the record shape is fixed here.
class PickDropFailedDescriptor_c : public GameNetMsgHandler_c {
 public:
  PickDropFailedDescriptor_c(int32_t id, const char* name)
      : GameNetMsgHandler_c(sizeof(NetMsgPickDropFailed_t), id, name) {
    GAMENET_FIELD(g_pGameNetType_int32, NetMsgPickDropFailed_t, m_iCharacter);
  }
};

class DropSpecialItemDescriptor_c : public GameNetMsgHandler_c {
 public:
  DropSpecialItemDescriptor_c()
      : GameNetMsgHandler_c(sizeof(NetMsgDropSpecialItem_t), NET_MSG_DROP_SPECIAL_ITEM,
                            "NET_MSG_DROP_SPECIAL_ITEM") {
    using R = NetMsgDropSpecialItem_t;
    GAMENET_FIELD(g_pGameNetType_int32, R, m_iCharacter);
    GAMENET_FIELD(g_pGameNetType_int32, R, m_iItem);
    GAMENET_FIELD(g_pGameNetType_int32, R, m_iThird);
    // The position is copied as raw bytes and separates the integers into two runs, since AddField
    // merges a field only with the entry just before it.
    GAMENET_FIELD(g_pGameNetTypeVector3slow, R, m_afPosition);
    GAMENET_FIELD(g_pGameNetType_int32, R, m_iAmount);
    GAMENET_FIELD(g_pGameNetType_int32, R, m_iDropKind);
  }
};

class DestroyItemDescriptor_c : public GameNetMsgHandler_c {
 public:
  DestroyItemDescriptor_c()
      : GameNetMsgHandler_c(sizeof(NetMsgDestroyItem_t), NET_MSG_DESTROY_ITEM, "NET_MSG_DESTROY_ITEM") {
    // The integer has a variable length, so the body takes at most 5 bytes rather than a fixed 4.
    GAMENET_FIELD(g_pGameNetType_int32, NetMsgDestroyItem_t, m_iItem);
  }
};

class SetItemCountDescriptor_c : public GameNetMsgHandler_c {
 public:
  SetItemCountDescriptor_c()
      : GameNetMsgHandler_c(sizeof(NetMsgSetItemCount_t), NET_MSG_SET_ITEM_COUNT, "NET_MSG_SET_ITEM_COUNT") {
    GAMENET_FIELD(g_pGameNetType_int32, NetMsgSetItemCount_t, m_iItem);
    GAMENET_FIELD(g_pGameNetType_int32, NetMsgSetItemCount_t, m_iCount);
  }
};

// One flag byte and three integers bound the body at 1 + 15 = 16 bytes.
class EquipItemDescriptor_c : public GameNetMsgHandler_c {
 public:
  EquipItemDescriptor_c()
      : GameNetMsgHandler_c(sizeof(NetMsgEquipItem_t), NET_MSG_EQUIP_ITEM, "NET_MSG_EQUIP_ITEM") {
    using R = NetMsgEquipItem_t;
    GAMENET_FIELD(g_pGameNetType_bool, R, m_bEquip);
    GAMENET_FIELD(g_pGameNetType_int32, R, m_iCharacter);
    GAMENET_FIELD(g_pGameNetType_int32, R, m_iItem);
    GAMENET_FIELD(g_pGameNetType_int32, R, m_iSlot);
  }
};

// With no boolean listed there is no flag byte, and the body begins directly with the character's
// integer.
class UseItemDescriptor_c : public GameNetMsgHandler_c {
 public:
  UseItemDescriptor_c() : GameNetMsgHandler_c(sizeof(NetMsgUseItem_t), NET_MSG_USE_ITEM, "NET_MSG_USE_ITEM") {
    GAMENET_FIELD(g_pGameNetType_int32, NetMsgUseItem_t, m_iCharacter);
    GAMENET_FIELD(g_pGameNetType_int32, NetMsgUseItem_t, m_iItem);
  }
};

class TradingBillDescriptor_c : public GameNetMsgHandler_c {
 public:
  TradingBillDescriptor_c()
      : GameNetMsgHandler_c(sizeof(NetMsgTradingBill_t), NET_MSG_TRADING_BILL, "NET_MSG_TRADING_BILL") {
    GAMENET_FIELD(g_pGameNetType_int32, NetMsgTradingBill_t, m_iCharacter);
    GAMENET_FIELD(g_pGameNetType_int32, NetMsgTradingBill_t, m_iValue);
    // This single flag fills bit 0 of the first body byte; the other seven bits must arrive as 0
    // or unpacking fails.
    GAMENET_FIELD(g_pGameNetType_bool, NetMsgTradingBill_t, m_bFlag);
  }
};

// Serves messages that differ only in their id. The base keeps the name pointer without copying
// the text, so pass a string literal or something else that outlives the descriptor.
class TradePairDescriptor_c : public GameNetMsgHandler_c {
 public:
  TradePairDescriptor_c(int32_t id, const char* name)
      : GameNetMsgHandler_c(sizeof(NetMsgTradePair_t), id, name) {
    GAMENET_FIELD(g_pGameNetType_int32, NetMsgTradePair_t, m_iFirst);
    GAMENET_FIELD(g_pGameNetType_int32, NetMsgTradePair_t, m_iSecond);
  }
};

// The flag's byte precedes both integers, so this body isn't a pair body with a flag appended.
class TradePairFlagDescriptor_c : public GameNetMsgHandler_c {
 public:
  TradePairFlagDescriptor_c(int32_t id, const char* name)
      : GameNetMsgHandler_c(sizeof(NetMsgTradePairFlag_t), id, name) {
    GAMENET_FIELD(g_pGameNetType_int32, NetMsgTradePairFlag_t, m_iFirst);
    GAMENET_FIELD(g_pGameNetType_int32, NetMsgTradePairFlag_t, m_iSecond);
    GAMENET_FIELD(g_pGameNetType_bool, NetMsgTradePairFlag_t, m_bFlag);
  }
};

class TradeAddRemoveItemDescriptor_c : public GameNetMsgHandler_c {
 public:
  TradeAddRemoveItemDescriptor_c()
      : GameNetMsgHandler_c(sizeof(NetMsgTradeAddRemoveItem_t), NET_MSG_TRADE_ADDREMOVE_ITEM,
                            "NET_MSG_TRADE_ADDREMOVE_ITEM") {
    GAMENET_FIELD(g_pGameNetType_int32, NetMsgTradeAddRemoveItem_t, m_iCharacter);
    GAMENET_FIELD(g_pGameNetType_int32, NetMsgTradeAddRemoveItem_t, m_iItem);
    // The flag is stored in the record as 0 or 1 on receipt; when packing, any non-zero byte
    // counts as set.
    GAMENET_FIELD(g_pGameNetType_bool, NetMsgTradeAddRemoveItem_t, m_bAdd);
  }
};

class TradingStartDescriptor_c : public GameNetMsgHandler_c {
 public:
  TradingStartDescriptor_c()
      : GameNetMsgHandler_c(sizeof(NetMsgTradingStart_t), NET_MSG_TRADING_START, "NET_MSG_TRADING_START") {
    GAMENET_FIELD(g_pGameNetType_int32, NetMsgTradingStart_t, m_iFirst);
    GAMENET_FIELD(g_pGameNetType_int32, NetMsgTradingStart_t, m_iSecond);
    GAMENET_FIELD(g_pGameNetType_bool, NetMsgTradingStart_t, m_bFirstFlag);
    // Second flag after the first means bit 1: first clear and second set travels as 0x02, and a
    // received byte above 0x03 is refused.
    GAMENET_FIELD(g_pGameNetType_bool, NetMsgTradingStart_t, m_bSecondFlag);
  }
};
}  // namespace

// Call this only once the g_pGameNetType globals point at their types: the constructors store
// those pointers and choose each field's encoding by comparing them. Returns true only if every
// descriptor was accepted.
bool GameNetRegisterItemDescriptors() {
  // A new descriptor class has no effect until an instance is added to this list.
  GameNetMsgHandler_c* const descriptors[] = {
      new ItemCreateDescriptor_c,
      new ItemCreateInventoryDescriptor_c,
      new ItemCreateMapDescriptor_c,
      new ItemPositionDescriptor_c,
      new PickDropItemDescriptor_c,
      new PickDropFailedDescriptor_c(NET_MSG_PICKDROP_FAILED, "NET_MSG_PICKDROP_FAILED"),
      new DropSpecialItemDescriptor_c,
      new DestroyItemDescriptor_c,
      new SetItemCountDescriptor_c,
      new EquipItemDescriptor_c,
      new UseItemDescriptor_c,
      new TradingBillDescriptor_c,
      new TradePairDescriptor_c(NET_MSG_TRADE_REQUEST, "NET_MSG_TRADE_REQUEST"),
      new TradePairFlagDescriptor_c(NET_MSG_TRADE_ACCEPT_DENY, "NET_MSG_TRADE_ACCEPT_DENY"),
      new TradeAddRemoveItemDescriptor_c,
      new TradePairFlagDescriptor_c(NET_MSG_TRADE_AGREE, "NET_MSG_TRADE_AGREE"),
      new TradingStartDescriptor_c,
      new TradePairDescriptor_c(NET_MSG_TRADING_END, "NET_MSG_TRADING_END"),
  };
  bool entered = true;
  // The registration stands left of && so that it still runs after an earlier failure; with the
  // operands swapped, the first refusal would skip all later descriptors.
  for (GameNetMsgHandler_c* descriptor : descriptors)
    entered = GameNetRegisterDescriptor(descriptor) && entered;
  return entered;
}
