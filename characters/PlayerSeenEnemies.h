// PlayerSeenEnemies.h -- the hostile characters the party has already paused the game for, by
// network id, so that each one pauses it once.
//
// An open-addressing table of 4096 places, keyed by the id's CRC-32 (step 117, at most 2730
// probes); a full table takes no more ids, so new enemies no longer pause. Emptied when a member's
// activity is cleared and at the game's shutdown. Main thread only.
#pragma once
#include <cstdint>

// True when the id was not yet seen (and is now); false for a seen id or a full table.
bool PlayerSeenEnemyAdd(uint32_t id);
bool PlayerSeenEnemyHas(uint32_t id);
void PlayerSeenEnemiesClear();
int32_t PlayerSeenEnemyCount();
