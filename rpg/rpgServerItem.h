// rpgServerItem.h -- an item of the game server: a server object of the class "server_item" with
// its class from the items table and its role-playing data, and the inventory of a server
// character that holds such items.
//
// An item is reference counted: the rules that made it hold one reference and file it under its
// network id in the game server's item table until ServerItemRelease; a world that it lies in or
// is carried in holds another. Main thread only.
#pragma once
#include <cstdint>

#include "collision/BoundingVolumes.h"
#include "core/PointerArray.h"
#include "core/String.h"
#include "objects/ServerMapObjects.h"
#include "platform/d3dx/D3DXMath.h"
#include "rpg/rpgItemInfo.h"
#include "rpg/rpgItemTable.h"

class GameServer_c;
class rpgCharacter_c;

class rpgServerItem_c final : public ServerObject_c, public rpgItemInfo_c {
 public:
  // An item on the ground with no party character near it for longer goes.
  static constexpr double kExpirySeconds = 600.0;
  // A party character this near an item keeps it from expiring.
  static constexpr float kGuardDistance = 48.0f;

  // Unowned, count 1, flag 1, price 0, bounds the unit cube around the origin.
  rpgServerItem_c(uint32_t networkId, const rpgItemClass_t* itemClass);
  // The id leaves the game server's item table when the table still files this item under it.
  ~rpgServerItem_c() override;

  // The bounds follow the position, with the same half size.
  void OnTransformChanged() override;
  // The factory registered as "rpgItem_c", for the item and its role-playing data alike.
  Serializer_c* GetSerializer() override;
  // The class update's turn: the trade price; true while the item waits on the ground (no owner,
  // in a world, no quest item), its queue wait then grown by the step.
  bool Tick(double dt) override;
  double GetQueueWait() const override { return m_dQueueWait; }
  // The expiry check with all the time waited since the last: a party character of the playing
  // client within kGuardDistance on the same world resets the idle time, else it grows, and past
  // kExpirySeconds the item is destroyed for the world's clients and leaves the world and the
  // rules' table.
  void RunQueueCheck() override;

  virtual void SetOwner(const rpgCharacter_c* character);
  virtual void ClearOwner(const rpgCharacter_c* character);

  // Only while the owner trades with a partner who trades too: the record's price raised by the
  // owner's percentage (100, 0 for a party owner) and lowered by the partner's (two thirds of 100
  // for a party owner, else 0), each adjusted by its side's trader perks, rounded half away from
  // zero, at least 1. Nothing changes when the partner's perks refuse.
  void UpdateItemPrice();
  // The position of the transform.
  D3DXVECTOR4 GetPosition() const;
  // The transform's translation set to the position (rotation identity).
  void MoveTo(const D3DXVECTOR4& position) { PlaceAt(position); }

  // The item's record; the scene object's class is GetClass().
  using rpgItemInfo_c::m_pClass;
  GameServer_c* m_pServer = nullptr;  // the game server whose item table files the id
  double m_dQueueWait = 0.0;
  double m_dIdleTime = 0.0;
  BoundingBox_t m_Bounds;
};

// The items a creation hands back, possibly null among them.
using ServerItemArray_t = GrowArray_T<rpgServerItem_c*, 1024>;

// A server item of the record under the game server's next item id (AssignNetId), filed in its
// item table; the rules keep it until ServerItemsRelease. Money asked for with a count of 0 draws
// its amount from the drops row (DropMoney); any other count of 0 gives 1. A count for a record
// that does not stack is refused (null, nothing made), as is a missing server or record; a stack
// holds at most 65535. Null too when a full table files the id nowhere (the id is spent all the
// same).
rpgServerItem_c* CreateServerItem(GameServer_c* server, const rpgItemClass_t* itemClass, int32_t dropsKey,
                                  int32_t count);
// The same for the first record of the name; null for a name the table lacks.
rpgServerItem_c* CreateServerItemByName(GameServer_c* server, const char* name, int32_t dropsKey,
                                        int32_t count);
// The count a record is made with from a count wanted: the count for one that stacks (at least 1),
// none (0) for one that does not.
int32_t ServerItemCountFor(const rpgItemClass_t* itemClass, int32_t count);

// What a trader's stock is chosen by: the records of a class or subclass (ItemPickKind_t) around
// a level, at most a number of them (ItemPickList), each made with the pack count.
struct rpgItemGenerationArgs_t {
  const char* m_pName;
  int32_t m_iKind;
  int32_t m_iLevel;
  int32_t m_iRange;
  int32_t m_iMaximum;
  int32_t m_iPackCount;
};
// One item for each record ItemPickList picks, appended to the array (null where one could not be
// made); the number of records picked.
int32_t CreateGeneratedItems(GameServer_c* server, const rpgItemGenerationArgs_t& args,
                             ServerItemArray_t* out);

// The items made for the server leave its table and are deleted.
void ServerItemsRelease(GameServer_c* server);
// The item leaves the server's table, and is deleted when the rules made it.
void ServerItemRelease(GameServer_c* server, rpgServerItem_c* item);
// Tells the client in the slot (when it generates, plays or pauses) about the item: money as
// NET_MSG_DROP_SPECIAL_ITEM, an item on the ground as NET_MSG_ITEM_CREATE (lying on the map, or
// at rest), an owned one as NET_MSG_ITEM_CREATE_INVENTORY and, when equipped, NET_MSG_EQUIP_ITEM in
// the place; then the item's full replicate to that client alone.
void SendItemInfo(GameServer_c* server, rpgServerItem_c* item, int32_t slot, bool equipped, int32_t place,
                  bool onMap);

constexpr int32_t kInventorySlots = 200;
// The equipment-slot bits of the weapon and of the ammunition. An inventory slot's bits are
// 1 << place for the place (0..15) it is equipped in, none while not equipped.
constexpr uint32_t kRpgEquipWeapon = 0x1;
constexpr uint32_t kRpgEquipAmmunition = 0x400;

// The 200 inventory slots of a server character, each an item (or none) and the place it is
// equipped in (-1: not equipped).
class rpgCharacterItems_c {
 public:
  rpgCharacterItems_c();

  // The slot that holds the item, or -1.
  int32_t FindInventorySlot(const rpgServerItem_c* item) const;
  // Puts the item into the first free slot; false when it is held or the inventory is full.
  bool AddToInventory(rpgServerItem_c* item);
  // Equips the slot's item in the place (0..127); false, nothing changed, for an empty slot, a slot
  // or place outside the inventory's range.
  bool EquipItemAt(int32_t slot, int32_t place);
  // Takes the item in the slot off; false when the slot does not hold it.
  bool UnequipItem(int32_t slot, const rpgServerItem_c* item);
  // Empties the slot that holds the item.
  void RemoveItem(const rpgServerItem_c* item);
  // The item of the first slot whose equipment-slot bits hold the bit, or null.
  rpgServerItem_c* FindItemWithEquipBit(uint32_t bit) const;

  rpgServerItem_c* m_apInventory[kInventorySlots] = {};
  int8_t m_aiPlace[kInventorySlots];
};
