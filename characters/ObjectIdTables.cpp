// ObjectIdTables.cpp -- the client's object-id tables.
#include "characters/ObjectIdTables.h"

#include "core/Serialize.h"

namespace {
constexpr uint32_t kNoId = 0xFFFFFFFFu;

// One table's storage behind a common face.
class IdTable_i {
 public:
  virtual bool Insert(uint32_t id, void* object) = 0;
  virtual bool Remove(uint32_t id) = 0;
  virtual void* Find(uint32_t id) = 0;
  virtual int32_t Count() const = 0;
  virtual void Clear() = 0;
  uint32_t m_uCounter = 0;

 protected:
  ~IdTable_i() = default;
};

template <int N>
class IdTable_T final : public IdTable_i {
 public:
  bool Insert(uint32_t id, void* object) override { return m_Table.Insert(id, object) == HASH_INSERTED; }
  bool Remove(uint32_t id) override { return m_Table.Remove(id); }
  void* Find(uint32_t id) override {
    auto* entry = m_Table.Lookup(id);
    return entry ? entry->m_Value : nullptr;
  }
  int32_t Count() const override { return m_Table.Count(); }
  void Clear() override { m_Table.Clear(); }

 private:
  IdHash_T<N, void*> m_Table;
};

IdTable_T<16384> g_Characters, g_Items;
IdTable_T<1024> g_Projectiles, g_AttachedCasts, g_Levers, g_Movers;
IdTable_T<4096> g_Containers, g_GameEffects;

IdTable_i* Table(ObjectIdTableKind_t kind) {
  static IdTable_i* const tables[OBJECT_IDS_KINDS] = {&g_Characters,    &g_Items,      &g_Projectiles,
                                                      &g_AttachedCasts, &g_Containers, &g_Levers,
                                                      &g_GameEffects,   &g_Movers};
  return kind >= 0 && kind < OBJECT_IDS_KINDS ? tables[kind] : nullptr;
}
}  // namespace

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

uint32_t ObjectIdNext(ObjectIdTableKind_t kind) {
  IdTable_i* table = Table(kind);
  return table ? table->m_uCounter++ : kNoId;
}

void ResetObjectIdTables() {
  for (int32_t kind = 0; kind < OBJECT_IDS_KINDS; ++kind) {
    IdTable_i* table = Table(static_cast<ObjectIdTableKind_t>(kind));
    table->Clear();
    table->m_uCounter = 0;
  }
}

void TransferObjectIdTables(Serializeable_c& stream) {
  for (int32_t kind = 0; kind < OBJECT_IDS_KINDS; ++kind)
    stream.TransferValue(Table(static_cast<ObjectIdTableKind_t>(kind))->m_uCounter);
}
