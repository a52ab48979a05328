// LevelIdTables.cpp -- the level build's entries in the client's object-id tables.
#include "level/LevelIdTables.h"

#include "core/Report.h"

namespace {
uint32_t Register(ObjectIdTableKind_t kind, void* object) {
  const uint32_t id = ObjectIdNext(kind);
  // A taken slot keeps its object: the id still counts, as the server's counter does.
  ObjectIdRegister(kind, id, object);
  return id;
}
}  // namespace

uint32_t IdTable1kRegister(ObjectIdTableKind_t kind, void* object) {
  if (kind != OBJECT_IDS_LEVERS && kind != OBJECT_IDS_MOVERS)
    FatalError("IdTable1kRegister(): table %d has no 1024 slots", static_cast<int>(kind));
  return Register(kind, object);
}

uint32_t IdTable4kRegister(ObjectIdTableKind_t kind, void* object) {
  if (kind != OBJECT_IDS_CONTAINERS)
    FatalError("IdTable4kRegister(): table %d has no 4096 slots", static_cast<int>(kind));
  return Register(kind, object);
}
