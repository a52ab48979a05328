// ObjectIdTables.h -- the client's eight object-id tables: the game objects that the network
// names by 32-bit ids, on the client's side.
//
// Characters and items have 16384 slots; projectiles, attached casts, levers and movers 1024;
// containers and game effects 4096. Each table counts its entries and hands out new ids from its
// own counter. The tables hold no reference: an object leaves its table before it goes. The
// client's reset empties them; a saved game carries each table's counter, so ids handed out after
// a load do not meet ids of the saved world. Main thread only.
#pragma once
#include <cstdint>

#include "core/HashTable.h"

class Serializeable_c;

enum ObjectIdTableKind_t : int32_t {
  OBJECT_IDS_CHARACTERS = 0,
  OBJECT_IDS_ITEMS,
  OBJECT_IDS_PROJECTILES,
  OBJECT_IDS_ATTACHED_CASTS,
  OBJECT_IDS_CONTAINERS,
  OBJECT_IDS_LEVERS,
  OBJECT_IDS_GAME_EFFECTS,
  OBJECT_IDS_MOVERS,
  OBJECT_IDS_KINDS,
};

// Enters the object under the id (the character table holds NPC_c objects, the projectile table
// hxProjectile_c and the attached-cast table hxAttachedCast_c ones); false for the id -1, a taken
// id or a full table.
bool ObjectIdRegister(ObjectIdTableKind_t kind, uint32_t id, void* object);
// Takes the id out; false when it is not held.
bool ObjectIdUnregister(ObjectIdTableKind_t kind, uint32_t id);
// The object of the id, or null (the id -1 never names one).
void* ObjectIdFind(ObjectIdTableKind_t kind, uint32_t id);
int32_t ObjectIdCount(ObjectIdTableKind_t kind);
// The table's next id (its counter, then counted on).
uint32_t ObjectIdNext(ObjectIdTableKind_t kind);

// Empties every table and sets every counter to 0.
void ResetObjectIdTables();
// Writes or reads the eight counters.
void TransferObjectIdTables(Serializeable_c& stream);
