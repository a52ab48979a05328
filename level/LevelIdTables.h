// LevelIdTables.h -- how the level build enters its containers, levers and movers in the client's
// object-id tables: each takes the table's next id, so the server, seeded by the same map message,
// gives its twin the same one.
#pragma once
#include <cstdint>

#include "characters/ObjectIdTables.h"

// The kind's next id (its counter then counts on), the object entered under it when that slot is
// free; the id either way (the caller keeps it as its network id). The 1k form is for the levers
// and the movers (1024 slots), the 4k form for the containers (4096); another kind ends the
// program.
uint32_t IdTable1kRegister(ObjectIdTableKind_t kind, void* object);
uint32_t IdTable4kRegister(ObjectIdTableKind_t kind, void* object);
