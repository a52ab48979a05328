// SavedGameSeeds.h -- seed inputs of the saved game reader's fuzz target, written by the
// single-play game server's own save: a whole game, the same game cut inside the client's record,
// a game with two characters and an empty world entry between its worlds, a game whose server
// scripts hold a character handler, a world-event demon and trigger tables, and a game whose server
// world holds characters, goods, a corpse and the map's kept values (whole, and cut inside it).
//
// The game server hooks of the executable must be set (the party is the rules layer's player
// characters, the scripts the game's server scripts). Main thread only.
#pragma once
#include <string>
#include <vector>

#include "tools/NetPackets.h"

std::vector<NetSeed_t> MakeSavedGameSeeds();
// Writes the seeds into the folder's "SavedGame" subfolder; false on failure.
bool WriteSavedGameSeeds(const std::string& folder);
