// rpgCharacterStats.h -- the statistics part of the "server" chunk, which the game flow owns.
//
// The statistics block (rpgCharacterStatsInfo_c) and these two functions belong to the game flow
// (game/), above this layer, which defines them.
#pragma once

class GameReplicate_c;
class rpgCharacterStatsInfo_c;

// Writes the block's delta (one without fields while there is no block), or reads one, making the
// block when the delta brings a value and there is none yet.
bool ReplicateCharacterStatsInfo(GameReplicate_c* replicate, rpgCharacterStatsInfo_c** statistics);
// Deletes a block (null does nothing).
void rpgCharacterStatsInfoDelete(rpgCharacterStatsInfo_c* statistics);
