// GameSave.h -- a single-play game in files: the ".saved" game state and the ".info" header the
// game server writes into the current profile's folder, and the stream transfers the lobby reads
// a saved game back with.
//
// A save writes "<name>.tmp" beside "<name>.saved" and moves it over the old file only once it is
// whole, then writes "<name>.info"; a crash or a failed write leaves the save before it. Reading a
// damaged file never ends the program: the stream refuses what does not fit (labels, counts,
// ids, world indices) and the load fails with the half-built server freed.
//
// What the file holds of objects this layer does not own goes through GameServerHooks_t: the
// party characters' own bodies, the save header's writer and the profile folder. The worlds are
// stored as their common part (map, seed, event namespace, state, next ids, tile grid) with the
// server scripts' state and the timed scripts whose kind has a serializer; a world layer's own
// contents are not in the file yet (no layer gives them to the game server).
//
// The game server's own record ("GameServer_c", GameServer_c::TransferState) carries the same
// worlds and id tables with the game's settings, the client's state, the team scores and the
// scripts' state; the application's session stream holds it. Main thread only.
#pragma once
#include <cstdint>

#include "core/PointerArray.h"

class GameServer_c;
class GameServerCharacter_i;
class Serializeable_c;

constexpr uint32_t kSavedGameVersion = 0x00010003;
// The first minor version whose script record holds the server script system's own part (its
// owner, script world and script player) before the base record.
constexpr uint32_t kSavedGameServerScriptsMinor = 1;
// The first minor version whose character bodies carry the character's own name; an older body
// takes its row's name.
constexpr uint32_t kSavedGameCharacterNameMinor = 2;
// The first minor version whose worlds carry their scene world even without a grid, and the
// characters inside their zones after it; an older world without a grid holds no objects.
constexpr uint32_t kSavedGameWorldZonesMinor = 3;
// The ".info" header beside a save has a version of its own, which the save's does not change.
constexpr uint32_t kSavedGameInfoVersion = 0x00010000;
// The variation values of the first character that a save carries, at most.
constexpr uint32_t kSavedGameVariations = 20;

// The chunk "PlayerCharacters" and the variation values after it. Reading makes the characters
// (they are appended to the list, which then holds a reference on each) and fails for a count
// below 1 or one the bytes left cannot hold, and for more than 20 variation values. Writing stores
// the first character's variation values (at most 20; a count of 0 for an empty list).
bool TransferPlayerCharacters(Serializeable_c& stream, GameServer_c* server,
                              GrowArray_T<GameServerCharacter_i*, 8>* characters);
// A ".saved" stream (its header first) into a new server: the registry, the map name, the party
// and the game state. The stream refuses damage from here on. True for a whole file with a map
// name and a party; the characters read are in the list either way, for the caller to release.
bool ReadSavedGame(Serializeable_c& stream, GameServer_c* server,
                   GrowArray_T<GameServerCharacter_i*, 8>* characters, char (&mapName)[256]);
// The game state of a single-play game: the client's record, the worlds, the clock and the id
// tables. Reading empties the server's worlds and tables first. True when the stream has no error.
bool SerializeSingleGame(Serializeable_c& stream, GameServer_c* server, int32_t slot);
