// ObjectIdTables.cpp -- the client's object-id tables and their records in a stream.
#include "characters/ObjectIdTables.h"

#include "HXParticles/SceneFx.h"
#include "characters/NPC.h"
#include "core/LinkList.h"
#include "core/Serialize.h"
#include "core/Serializer.h"

namespace {
// Also the answer for "none" from ObjectIdOf and ObjectIdNext, which is why no object may be
// entered under it.
constexpr uint32_t kNoId = 0xFFFFFFFFu;
// An entry in a stream: its id and the reference to its object.
constexpr uint32_t kEntryBytes = 8;

// One table's storage behind a common face.
class IdTable_i {
 public:
  virtual bool Insert(uint32_t id, void* object) = 0;
  virtual bool Remove(uint32_t id) = 0;
  virtual void* Find(uint32_t id) = 0;
  virtual int32_t Count() const = 0;
  virtual int32_t Size() const = 0;
  // Drops the entries only; m_uCounter keeps its value, and a caller that wants it at 0 sets it
  // separately.
  virtual void Clear() = 0;
  // The live entries in slot order: the first after a null id pointer, then each next one.
  virtual bool Next(int32_t& cursor, uint32_t& id, void*& object) = 0;
  // The next id to hand out. Insert does not move it, so entering an object under an id chosen
  // elsewhere leaves the counter where it was.
  uint32_t m_uCounter = 0;

 protected:
  // Protected and not virtual: the tables are static objects, and nothing can delete one through
  // this face.
  ~IdTable_i() = default;
};

// A table over its hash: Table_t is one of the flagged id tables, its values pointers.
template <typename Table_t>
class IdTable_T final : public IdTable_i {
  using Entry_t = typename Table_t::Entry_t;
  using Value_t = decltype(Entry_t::m_Value);
  using Key_t = decltype(Entry_t::m_Key);

 public:
  // Keeps the function, not the table: each operation asks for the table anew, and constructing
  // the wrapper touches no hash.
  explicit constexpr IdTable_T(Table_t& (*table)()) : m_pfnTable(table) {}
  bool Insert(uint32_t id, void* object) override {
    return m_pfnTable().Insert(static_cast<Key_t>(id), static_cast<Value_t>(object)) == HASH_INSERTED;
  }
  bool Remove(uint32_t id) override { return m_pfnTable().Remove(static_cast<Key_t>(id)); }
  void* Find(uint32_t id) override {
    Entry_t* entry = m_pfnTable().Lookup(static_cast<Key_t>(id));
    return entry ? entry->m_Value : nullptr;
  }
  int32_t Count() const override { return m_pfnTable().Count(); }
  int32_t Size() const override { return Table_t::Size(); }
  void Clear() override { m_pfnTable().Clear(); }
  // The cursor is the slot to look at next and is moved past a found entry before returning, so
  // the callers' loops have no step of their own. With live slots 3 and 7 it is left at 4, then at
  // 8, then at Size() with the answer false. On false, id and object are not written.
  bool Next(int32_t& cursor, uint32_t& id, void*& object) override {
    Entry_t* entries = m_pfnTable().GetEntries();
    for (; cursor < Table_t::Size(); ++cursor) {
      const Entry_t& entry = entries[cursor];
      if (entry.m_bEmpty || entry.m_bDeleted) continue;
      id = static_cast<uint32_t>(entry.m_Key);
      object = entry.m_Value;
      ++cursor;
      return true;
    }
    return false;
  }

 private:
  Table_t& (*m_pfnTable)();
};

// The storage of each kind but the scene effects, whose table is the effects' own.
IdHash_T<16384, void*> g_CharacterIds, g_ItemIds;
IdHash_T<1024, void*> g_ProjectileIds, g_AttachedCastIds, g_LeverIds, g_MoverIds;
IdHash_T<4096, void*> g_ContainerIds;

// The "auto&" return is needed: a plain lambda would return the hash by value and not convert to
// the function pointer the constructor takes.
IdTable_T<IdHash_T<16384, void*>> g_Characters([]() -> auto& { return g_CharacterIds; }),
    g_Items([]() -> auto& { return g_ItemIds; });
IdTable_T<IdHash_T<1024, void*>> g_Projectiles([]() -> auto& { return g_ProjectileIds; }),
    g_AttachedCasts([]() -> auto& { return g_AttachedCastIds; }),
    g_Levers([]() -> auto& { return g_LeverIds; }), g_Movers([]() -> auto& { return g_MoverIds; });
IdTable_T<IdHash_T<4096, void*>> g_Containers([]() -> auto& { return g_ContainerIds; });
IdTable_T<EffectIdTable_t> g_GameEffects(EffectIdTableGet);

IdTable_i* Table(ObjectIdTableKind_t kind) {
  // Indexed by kind, so the order must follow ObjectIdTableKind_t; a new kind needs its place here
  // and in g_apfnObjectIdCasts.
  static IdTable_i* const tables[OBJECT_IDS_KINDS] = {&g_Characters,    &g_Items,      &g_Projectiles,
                                                      &g_AttachedCasts, &g_Containers, &g_Levers,
                                                      &g_GameEffects,   &g_Movers};
  return kind >= 0 && kind < OBJECT_IDS_KINDS ? tables[kind] : nullptr;
}

// Gives SerializerAs the plain signature of ObjectIdCast_t. The table keeps the result as void*,
// and IdTableRemoveCharacter casts it straight back to NPC_c, so it has to be the address of the
// object as that very class.
template <typename T>
void* CastAs(void* object, const SerializerClass_t* objectClass) {
  return SerializerAs<T>(object, objectClass);
}

// The kinds the game's start fills, by their place in g_apfnObjectIdCasts.
const Link_c kLinks[] = {
    LINK_ENTRY(g_apfnObjectIdCasts[OBJECT_IDS_ITEMS]),
    LINK_ENTRY(g_apfnObjectIdCasts[OBJECT_IDS_PROJECTILES]),
    LINK_ENTRY(g_apfnObjectIdCasts[OBJECT_IDS_ATTACHED_CASTS]),
    LINK_ENTRY(g_apfnObjectIdCasts[OBJECT_IDS_CONTAINERS]),
    LINK_ENTRY(g_apfnObjectIdCasts[OBJECT_IDS_LEVERS]),
    LINK_ENTRY(g_apfnObjectIdCasts[OBJECT_IDS_MOVERS]),
};

// Writes or reads one table's record, by the stream's direction; both ways must keep the same
// field order. The kind must be valid, since the table is used without a null test.
void TransferTable(Serializeable_c& stream, ObjectIdTableKind_t kind) {
  IdTable_i* table = Table(kind);
  stream.TransferLabel("ObjectId_c");
  stream.TransferValue(table->m_uCounter);
  if (!stream.IsReading()) {
    uint32_t count = 0, id = 0;
    void* object = nullptr;
    // A first walk counts just the entries the second will write, by the same test, because the
    // count precedes them. With five live entries, two of them holding objects the stream has not
    // carried, the count is 3.
    for (int32_t cursor = 0; table->Next(cursor, id, object);)
      if (SerializerWrittenHolds(object)) ++count;
    stream.TransferValue(count);
    for (int32_t cursor = 0; table->Next(cursor, id, object);) {
      if (!SerializerWrittenHolds(object)) continue;
      stream.TransferValue(id);
      const SerializerClass_t* objectClass = nullptr;
      SerializerTransferPointer(stream, object, objectClass);
    }
    return;
  }
  // The counter read above survives this. An error further down does not bring the old entries
  // back: the table keeps what was entered up to then.
  table->Clear();
  const uint32_t count = stream.ReadU32();
  if (stream.HasError()) return;
  // Tested before the loop, so a damaged count fails before any entry is read: a count of 5 needs
  // 40 bytes left.
  if (count > static_cast<uint32_t>(table->Size()) || !stream.CheckCount(count, kEntryBytes)) {
    stream.SetError();
    return;
  }
  // While a kind's cast is still null, a record with no entries loads, but its first entry is an
  // error.
  const ObjectIdCast_t cast = g_apfnObjectIdCasts[kind];
  for (uint32_t i = 0; i < count && !stream.HasError(); ++i) {
    const uint32_t id = stream.ReadU32();
    const SerializerClass_t* objectClass = nullptr;
    void* read = SerializerTransferPointer(stream, nullptr, objectClass);
    if (stream.HasError()) return;
    void* object = read && cast ? cast(read, objectClass) : nullptr;
    // A null object, another kind's object, the id -1 or an id given twice.
    if (!object || id == kNoId || !table->Insert(id, object)) {
      stream.SetError();
      return;
    }
  }
}
}  // namespace

// By kind: the characters stand at place 0 and the scene effects at 6; kLinks names the six null
// places.
ObjectIdCast_t g_apfnObjectIdCasts[OBJECT_IDS_KINDS] = {
    CastAs<NPC_c>, nullptr, nullptr, nullptr, nullptr, nullptr, CastAs<SceneFx_c>, nullptr,
};

bool ObjectIdRegister(ObjectIdTableKind_t kind, uint32_t id, void* object) {
  IdTable_i* table = Table(kind);
  return table && id != kNoId && object && table->Insert(id, object);
}

bool ObjectIdUnregister(ObjectIdTableKind_t kind, uint32_t id) {
  IdTable_i* table = Table(kind);
  return table && id != kNoId && table->Remove(id);
}

void* ObjectIdFind(ObjectIdTableKind_t kind, uint32_t id) {
  IdTable_i* table = Table(kind);
  return table && id != kNoId ? table->Find(id) : nullptr;
}

int32_t ObjectIdCount(ObjectIdTableKind_t kind) {
  IdTable_i* table = Table(kind);
  return table ? table->Count() : 0;
}

// Visits slots, not just entries, so the cost follows the table's size: up to 16384 steps for an
// item. An object held under two ids answers with the one in the lower slot.
uint32_t ObjectIdOf(ObjectIdTableKind_t kind, const void* object) {
  IdTable_i* table = Table(kind);
  if (!table || !object) return kNoId;
  uint32_t id = 0;
  void* held = nullptr;
  for (int32_t cursor = 0; table->Next(cursor, id, held);)
    if (held == object) return id;
  return kNoId;
}

// Returns the value before the step: a counter of 7 gives 7 and becomes 8. Nothing is entered in
// the table; that takes a separate ObjectIdRegister.
uint32_t ObjectIdNext(ObjectIdTableKind_t kind) {
  IdTable_i* table = Table(kind);
  return table ? table->m_uCounter++ : kNoId;
}

void ObjectIdSetNext(ObjectIdTableKind_t kind, uint32_t next) {
  if (IdTable_i* table = Table(kind)) table->m_uCounter = next;
}

bool IdTableAddCharacter(NPC_c* character, uint32_t id) {
  // The id is written to the character only once the table has accepted it, so a refusal leaves
  // the character as it was.
  if (!character || !ObjectIdRegister(OBJECT_IDS_CHARACTERS, id, character)) return false;
  character->m_uNetworkId = id;
  return true;
}

bool IdTableRemoveCharacter(uint32_t id) {
  // The object is fetched first because ObjectIdUnregister only tells whether the id was held, and
  // the character's own id must be reset too.
  auto* character = static_cast<NPC_c*>(ObjectIdFind(OBJECT_IDS_CHARACTERS, id));
  if (!character) return false;
  ObjectIdUnregister(OBJECT_IDS_CHARACTERS, id);
  character->m_uNetworkId = kNoId;
  return true;
}

void ResetObjectIdTables() {
  for (int32_t kind = 0; kind < OBJECT_IDS_KINDS; ++kind) {
    IdTable_i* table = Table(static_cast<ObjectIdTableKind_t>(kind));
    table->Clear();
    table->m_uCounter = 0;
  }
}

void SerializeObjectIdTables(Serializeable_c& stream) {
  // This order is the stream's layout and differs from the enum's, where characters come first.
  // Changing it would make existing streams read one kind's record into another's table.
  static constexpr ObjectIdTableKind_t kOrder[] = {
      OBJECT_IDS_ITEMS,      OBJECT_IDS_CHARACTERS, OBJECT_IDS_PROJECTILES,  OBJECT_IDS_ATTACHED_CASTS,
      OBJECT_IDS_CONTAINERS, OBJECT_IDS_LEVERS,     OBJECT_IDS_GAME_EFFECTS, OBJECT_IDS_MOVERS};
  for (ObjectIdTableKind_t kind : kOrder) {
    // After an error the remaining tables are not touched; when reading, they keep the entries
    // they had.
    if (stream.HasError()) return;
    TransferTable(stream, kind);
  }
}
