// UniqueNames.h -- the unique-name table that names characters on the wire: 4096 entries {id,
// name} of the custom names the server gives its story characters. Main thread only.
#pragma once
#include <cstdint>

constexpr int32_t kUniqueNames = 4096;
// False when the table is full or the id is -1.
bool UniqueNameAdd(int32_t id, const char* name);
// The name of the id, or null (-1 and ids not in the table).
const char* UniqueNameFind(int32_t id);
void UniqueNamesClear();
