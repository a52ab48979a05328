// CharacterSeeds.h -- seed inputs of the client's and the game server's packet fuzz targets for
// the character, order and client-state messages, and the small character table both targets
// load. The message module must be running with the catalogue entered.
//
// ClientPacket: a logged-in client receiving creations, life events, orders and interface
// messages; GameServerPackets: a playing client's requests, each packet after a 2-byte
// little-endian length.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/NetPackets.h"

// A trader, a hero and a plain character, as characters.csv bytes.
extern const char kCharacterSeedTable[];
extern const unsigned kCharacterSeedTableSize;

std::vector<NetSeed_t> MakeCharacterSeeds();
// The game server's packets of a playing client that once got past the server's checks: stats
// and strategies, gifts, cheats for others, rest, map size, money, potions, the auto-save place,
// the camera and a replicate of another's character; each packet's bytes.
std::vector<std::vector<uint8_t>> MakeServerRefusalPackets();
bool WriteCharacterSeeds(const std::string& folder);
