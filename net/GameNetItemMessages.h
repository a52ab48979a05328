// GameNetItemMessages.h -- the records of the item and trade messages: items made on the map and
// in inventories, their transforms, picks and drops, money drops, destruction, counts, equipping
// and use, and the trade between two characters.
//
// Each record begins with its u32 message id; its other members are the message's fields in wire
// declaration order (booleans as bytes in the record, bits on the wire). Ids are network ids.
#pragma once
#include <cstdint>

enum GameNetItemMessageId_t : int32_t {
  NET_MSG_ITEM_CREATE = 57,
  NET_MSG_ITEM_CREATE_INVENTORY = 58,
  NET_MSG_ITEM_CREATE_MAP = 59,
  NET_MSG_ITEM_POSITION = 60,
  NET_MSG_PICKDROP_ITEM = 100,
  NET_MSG_PICKDROP_FAILED = 101,
  NET_MSG_DROP_SPECIAL_ITEM = 102,
  NET_MSG_DESTROY_ITEM = 103,
  NET_MSG_SET_ITEM_COUNT = 104,
  NET_MSG_EQUIP_ITEM = 105,
  NET_MSG_USE_ITEM = 115,
  NET_MSG_TRADING_BILL = 125,
  NET_MSG_TRADE_REQUEST = 126,
  NET_MSG_TRADE_ACCEPT_DENY = 127,
  NET_MSG_TRADE_ADDREMOVE_ITEM = 128,
  NET_MSG_TRADE_AGREE = 129,
  NET_MSG_TRADING_START = 130,
  NET_MSG_TRADING_END = 131,
};

// The values an item's transform message carries: its 4 x 4 matrix.
constexpr int32_t kItemPositionValues = 16;

struct NetMsgItemCreate_t {
  uint32_t m_uId;
  int32_t m_iItem;
  int32_t m_iCount;
  float m_afPosition[3];
  char m_szItemName[256];
  int32_t m_iDropKind;
};

struct NetMsgItemCreateInventory_t {
  uint32_t m_uId;
  int32_t m_iItem;
  int32_t m_iOwner;
  int32_t m_iCount;
  char m_szItemName[256];
};

struct NetMsgItemCreateMap_t {
  uint32_t m_uId;
  int32_t m_iCreationValue;  // not read by the server
  float m_afPosition[3];
  char m_szItemText[256];  // at most 32 item descriptions
  int32_t m_iValue;        // passed to the generation of each item
  uint8_t m_bFlag;         // passed on when the client is told of each item
};

struct NetMsgItemPosition_t {
  uint32_t m_uId;
  int32_t m_iItem;
  int32_t m_iValueCount;
  float m_afValues[kItemPositionValues];
};

struct NetMsgPickDropItem_t {
  uint32_t m_uId;
  uint8_t m_bPick;    // clear: a drop
  uint8_t m_bSecond;  // the client passes its negation to a drop
  int32_t m_iCharacter;
  int32_t m_iItem;
  int32_t m_iCount;    // to the client: the count dropped; from it: the count to drop
  int32_t m_iNewItem;  // to the client: the id of a split stack's new item
  uint8_t m_bLast;     // to the client: the brain hears of the pick; from it: passed to the pick
};

// NET_MSG_PICKDROP_FAILED.
struct NetMsgPickDropFailed_t {
  uint32_t m_uId;
  int32_t m_iCharacter;
};

struct NetMsgDropSpecialItem_t {
  uint32_t m_uId;
  int32_t m_iCharacter;
  int32_t m_iItem;  // set by the server: the new money item
  int32_t m_iThird;
  float m_afPosition[3];  // set by the server: the character's position
  int32_t m_iAmount;
  int32_t m_iDropKind;
};

// NET_MSG_DESTROY_ITEM.
struct NetMsgDestroyItem_t {
  uint32_t m_uId;
  int32_t m_iItem;
};

struct NetMsgSetItemCount_t {
  uint32_t m_uId;
  int32_t m_iItem;
  int32_t m_iCount;
};

struct NetMsgEquipItem_t {
  uint32_t m_uId;
  uint8_t m_bEquip;
  int32_t m_iCharacter;
  int32_t m_iItem;
  int32_t m_iSlot;
};

struct NetMsgUseItem_t {
  uint32_t m_uId;
  int32_t m_iCharacter;
  int32_t m_iItem;
};

struct NetMsgTradingBill_t {
  uint32_t m_uId;
  int32_t m_iCharacter;
  int32_t m_iValue;
  uint8_t m_bFlag;
};

// NET_MSG_TRADE_REQUEST and NET_MSG_TRADING_END.
struct NetMsgTradePair_t {
  uint32_t m_uId;
  int32_t m_iFirst;
  int32_t m_iSecond;
};

// NET_MSG_TRADE_ACCEPT_DENY (accept) and NET_MSG_TRADE_AGREE (agree).
struct NetMsgTradePairFlag_t {
  uint32_t m_uId;
  int32_t m_iFirst;
  int32_t m_iSecond;
  uint8_t m_bFlag;
};

struct NetMsgTradeAddRemoveItem_t {
  uint32_t m_uId;
  int32_t m_iCharacter;
  int32_t m_iItem;
  uint8_t m_bAdd;
};

struct NetMsgTradingStart_t {
  uint32_t m_uId;
  int32_t m_iFirst;
  int32_t m_iSecond;
  uint8_t m_bFirstFlag;  // neither flag is read by the client
  uint8_t m_bSecondFlag;
};

// Enters the descriptors of these messages; false when one is refused.
bool GameNetRegisterItemDescriptors();
