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
class Serializeable_c;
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
// The equipment-slot bits of an item's subclass, which an inventory slot holds while it is worn.
constexpr uint32_t kRpgEquipWeapon = 0x1;
constexpr uint32_t kRpgEquipShield = 0x2;
constexpr uint32_t kRpgEquipHelm = 0x4;
constexpr uint32_t kRpgEquipArmor = 0x8;
constexpr uint32_t kRpgEquipBoots = 0x10;
constexpr uint32_t kRpgEquipAmulet = 0x20;
constexpr uint32_t kRpgEquipGloves = 0x40;
constexpr uint32_t kRpgEquipRing = 0x200;
constexpr uint32_t kRpgEquipAmmunition = 0x400;

class ServerWorld_c;

// The 200 inventory slots of a server character, each an item (or none), the equipment-slot bits
// it is worn with (0: not worn) and its place among the places of that kind (0, or 0 and 1 for
// rings; -1 while not worn). The occupied slots are contiguous from slot 0, so the count of items
// is the first free slot. The slots do not hold references: an item lives while the rules' table
// or a world holds it.
class rpgCharacterItems_c {
 public:
  rpgCharacterItems_c();
  virtual ~rpgCharacterItems_c() = default;

  // The number of leading occupied slots, which is the first free one.
  int32_t GetCount() const;
  // The slot that holds the item, or -1.
  int32_t FindInventorySlot(const rpgServerItem_c* item) const;
  // Puts the item into the first free slot, not worn; false when it is held or the inventory is
  // full.
  bool AddToInventory(rpgServerItem_c* item);
  // An item that stacks joins the first slot holding a record of exactly its name (the count held
  // within 65535; *merged set, the item itself not taken); any other goes into the first free slot.
  // False for a full inventory.
  bool AddItemToInventory(rpgServerItem_c* item, bool* merged);
  // The slot holding exactly the item is emptied and every later slot moves down one with its bits
  // and place; false when none holds it. Callers unequip first.
  bool RemoveItemFromInventory(const rpgServerItem_c* item);
  // Wears the slot's item in the place: false for an empty slot, an item whose record allows no
  // equipment slot, or a place another worn item of a shared bit sits at; then EquipInSlot.
  virtual bool Equip(int32_t slot, int32_t place);
  // Takes the slot's item off (false for an empty slot); the weapon kind becomes that of the first
  // weapon still worn, else 1.
  virtual bool Unequip(int32_t slot);
  // The base's wearing: an empty slot is true with nothing changed; else the record's bits and the
  // place are stored, and a weapon sets the weapon kind. A slot outside 0..199 is false.
  bool EquipInSlot(int32_t slot, int32_t place);
  // The item of the first slot whose bits share a bit with the mask, or null.
  rpgServerItem_c* FindItemWithEquipBit(uint32_t mask) const;
  // Whether the worn weapon has its ammunition: true without a weapon or for one that needs none,
  // else only when the worn ammunition is of the weapon's ammunition class.
  bool HasAmmunition() const;
  // The item of the first slot whose record's name is exactly the name, or null.
  rpgServerItem_c* FindByName(const char* name) const;
  // Every item leaves the old world and enters the new one.
  void MoveToWorld(ServerWorld_c* from, ServerWorld_c* to);

  rpgServerItem_c* m_apInventory[kInventorySlots] = {};
  uint16_t m_auEquipBits[kInventorySlots] = {};
  int8_t m_aiPlace[kInventorySlots];
  int32_t m_iWeaponKind = 1;
};

// The inventory's part of a character's saved form: for each of the 200 slots its equipment bits
// (2 bytes), its place (1 byte) and its item through the item's own factory ("rpgItem_c"; an empty
// slot as the null pointer). Reading takes items of that class only (another is the stream's
// error), closes the occupied slots up, and replaces the old inventory only when the whole block
// read (any error leaves it as it was); the items read are filed for the game server (under their
// own ids when free). The weapon kind follows the worn weapon.
bool SerializeInventory(Serializeable_c& stream, rpgCharacterItems_c* inventory, GameServer_c* server);
// Files an item a stream made for the game server's rules (its reference becomes theirs): under its
// own id when that is free, else a new one; without a server it is only kept until
// ServerItemsRelease(nullptr).
void AdoptServerItem(GameServer_c* server, rpgServerItem_c* item);
// The inventory's items that a read kept without a server become the game server's (a saved
// game's characters are read before they know their server); their ids are filed by the save's
// id tables.
void ServerItemsAdoptInventory(GameServer_c* server, rpgCharacterItems_c* inventory);
// Files the item in the game server's item table when the table does not hold it under its id:
// under that id when it is free and below the next one, else under a new one (-1 when the table is
// full); the item's server becomes this one. Nothing without either.
void FileServerItem(GameServer_c* server, rpgServerItem_c* item);
