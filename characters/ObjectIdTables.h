// ObjectIdTables.h -- the client's eight object-id tables: the game objects that the network
// names by 32-bit ids, on the client's side.
//
// Characters and items have 16384 slots; projectiles, attached casts, levers and movers 1024;
// containers and scene effects 4096 (the scene-effect table is the effects' own, EffectIdTableGet).
// An id's probe path starts at the CRC-32 of its four bytes masked to the table and steps by 117
// for at most 2N/3 slots; a removed id leaves its slot deleted, not empty, so the ids further
// along the same path are still found. Each table counts its entries and hands out new ids from
// its own counter. The tables hold no reference: an object leaves its table before it goes. The
// client's reset empties them; a saved game carries each table's counter and its entries, so ids
// handed out after a load do not meet ids of the saved world. Main thread only.
#pragma once
#include <cstdint>

#include "core/HashTable.h"

class NPC_c;
class Serializeable_c;
struct SerializerClass_t;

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
// hxProjectile_c, the attached-cast table hxAttachedCast_c and the scene-effect table SceneFx_c
// ones); false for the id -1, a taken id or a full table (the network then never finds it).
bool ObjectIdRegister(ObjectIdTableKind_t kind, uint32_t id, void* object);
// Takes the id out; false when it is not held.
bool ObjectIdUnregister(ObjectIdTableKind_t kind, uint32_t id);
// The object of the id, or null (the id -1 never names one).
void* ObjectIdFind(ObjectIdTableKind_t kind, uint32_t id);
int32_t ObjectIdCount(ObjectIdTableKind_t kind);
// The id under which the table holds the object, or -1 (as u32) when it holds it under none; a
// walk over the table, for the objects that carry no id of their own.
uint32_t ObjectIdOf(ObjectIdTableKind_t kind, const void* object);
// The table's next id (its counter, then counted on).
uint32_t ObjectIdNext(ObjectIdTableKind_t kind);
// The table's counter becomes the value (the server's next id of the kind).
void ObjectIdSetNext(ObjectIdTableKind_t kind, uint32_t next);

// The character entered under the id, which becomes its network id; false (its id unchanged)
// where ObjectIdRegister refuses.
bool IdTableAddCharacter(NPC_c* character, uint32_t id);
// The id's character taken out of the table, its network id -1; false when the id holds none.
bool IdTableRemoveCharacter(uint32_t id);

// Empties every table and sets every counter to 0.
void ResetObjectIdTables();

// An object a stream carries, as the kind's class: the object as the table holds it, or null when
// its class is not the kind's (nor derives from it). The game's start fills those of the kinds
// whose classes lie above this layer; the character and scene-effect kinds are filled here.
using ObjectIdCast_t = void* (*)(void* object, const SerializerClass_t* objectClass);
extern ObjectIdCast_t g_apfnObjectIdCasts[OBJECT_IDS_KINDS];

// The eight tables in the order item, character, projectile, attached cast, container, lever,
// scene effect, mover. Each is a record: the label "ObjectId_c", the next-id counter (u32), the
// number of entries (u32), then per entry its id (u32) and its object as a reference to an object
// the stream has carried or bound before (the entries whose objects it has not are left out).
// Reading empties the table first; more entries than the table's slots or than the bytes left,
// the id -1, an id given twice, a null object or one of another class is the stream's error.
void SerializeObjectIdTables(Serializeable_c& stream);
