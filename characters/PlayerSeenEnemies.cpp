// PlayerSeenEnemies.cpp -- the set of hostile characters already paused for.
#include "characters/PlayerSeenEnemies.h"

#include <memory>

#include "core/HashTable.h"

namespace {
using SeenTable_t = IdHash_T<4096, uint8_t>;

SeenTable_t& Seen() {
  // 4096 entries are too large for a frame's stack and need no construction order.
  static const std::unique_ptr<SeenTable_t> table = std::make_unique<SeenTable_t>();
  return *table;
}
}  // namespace

bool PlayerSeenEnemyAdd(uint32_t id) { return Seen().Insert(id, 1) == HASH_INSERTED; }

bool PlayerSeenEnemyHas(uint32_t id) { return Seen().Lookup(id) != nullptr; }

void PlayerSeenEnemiesClear() { Seen().Clear(); }

int32_t PlayerSeenEnemyCount() { return Seen().Count(); }
