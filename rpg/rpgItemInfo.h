// rpgItemInfo.h -- the role-playing data of one item, a base of the server item and of the client
// item: its record, count, owner, id and price, with their replicated form (the body of an "item"
// chunk: price, flag and count) and their saved form.
//
// The owner id, item id and price are kept by the server item; the client lets the player act on
// an item only while its flag is set. An item whose record is gone (media changed since a save)
// carries a null record: every user checks it, so such an item gives no price, bonus or place.
// Main thread only.
#pragma once
#include <cstdint>

#include "net/GameNetDataStateObject.h"
#include "net/ReplicateObjects.h"

class Serializeable_c;
class Serializer_c;
struct rpgItemClass_t;

class rpgItemInfo_c : public ReplicateItem_i {
 public:
  explicit rpgItemInfo_c(int32_t itemId = -1, const rpgItemClass_t* itemClass = nullptr);
  virtual ~rpgItemInfo_c();
  // The factory registered as "rpgItemInfo_c".
  virtual Serializer_c* GetSerializer();

  uint32_t GetNetworkId() override { return static_cast<uint32_t>(m_iItemId); }
  // The record's name; empty without one.
  const char* GetReplicateName() override;
  bool WasItemChanged() override;
  bool ReplicateItemInfo(GameReplicate_c* replicate) override;

  // Takes n from the count; false, the count unchanged, when fewer than n are left.
  bool SpendCount(int32_t n);

  // The saved body: the label "rpgItemInfo_c", the record's name in 256 bytes (the record is
  // looked up by it when reading: a name the table lacks is warned of and leaves no record), the
  // price, the flag (1 byte), the owner id and the item id. The count is not part of it.
  void TransferItemInfo(Serializeable_c& stream);

  int32_t m_iPrice = 0;
  int32_t m_iOwnerId = -1;  // -1: no owner
  uint8_t m_bFlag = 1;
  int32_t m_iItemId = -1;  // -1: not yet assigned
  GameNetDataStateObject_T<rpgItemInfo_c> m_NetState;
  int32_t m_iCount = 1;
  const rpgItemClass_t* m_pClass = nullptr;
};
