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

class GameServer_c;
class ServerCharacterGeneratorEvent_c;
class ServerCharacterGeneratorZone_c;

// The seeds' zone generator of wolves, waiting for the events "wolves_wake" and "wolves_sleep":
// a square of radius 10 around (100, 100) in a box from (70, -20, 70) to (130, 20, 130), a base
// of 3, the quest "pack_leader", the hours 20 to 4, respawning at 6, half way through a run of
// three (two to come, the next in 0.05 s). It names no kinds; it is in no world.
ServerCharacterGeneratorZone_c* MakeSeedGeneratorZone();
// The seeds' event generator of the event "ambush" in the server's first world: a base of 2, a
// spread of 1, one kind, the text "an ambush at the ford". It names no kinds; no manager holds it.
ServerCharacterGeneratorEvent_c* MakeSeedAmbush(GameServer_c* server);

std::vector<NetSeed_t> MakeSavedGameSeeds();
// Writes the seeds into the folder's "SavedGame" subfolder; false on failure.
bool WriteSavedGameSeeds(const std::string& folder);
