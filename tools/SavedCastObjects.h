// SavedCastObjects.h -- saved server casts' objects for the fuzz seeds and the round-trip tests:
// projectiles, stunts, attached effects, game effects and a world's pool of binding records.
//
// A fixture is a stream of version kSavedCastObjectVersion: the world bound under the stream's
// first id, a count of objects (at most kSavedCastObjectObjects), each an owning pointer of the
// server objects' family written by its class's own serializer, then the world's pool. The
// objects are made over a stand-in server world without a game server, the server spell table
// and the character table of the role-playing data; SavedCastObjectsStart builds those once per
// process. The generator program is MakeSavedCastObjects.cpp.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class Serializeable_c;
class ServerObject_c;
class ServerWorld_c;

constexpr uint32_t kSavedCastObjectVersion = 0x00010000;
constexpr uint32_t kSavedCastObjectObjects = 64;

// The server object classes, the server spell table and the character table, once per process;
// false when one cannot be made.
bool SavedCastObjectsStart();
// The stream's body in its direction: reading appends what it made to the objects (each with the
// reference the read gave it) and leaves the world's pool as the stream had it. False on the
// stream's error.
bool SavedCastObjectsTransfer(Serializeable_c& stream, ServerWorld_c* world,
                              std::vector<ServerObject_c*>& objects);
// The objects and the world's pool as a fixture file; false when it cannot be written.
bool SavedCastObjectsWrite(const std::string& path, ServerWorld_c* world,
                           std::vector<ServerObject_c*>& objects);
// The seeds, after the start: every projectile and stunt class on shared casts, every attached
// effect class, three of them bound to one character, game effects and an empty world. False on
// failure.
bool WriteSavedCastObjects(const std::string& folder);
