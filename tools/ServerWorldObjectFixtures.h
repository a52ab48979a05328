// ServerWorldObjectFixtures.h -- the server's stored map objects for the world objects' fuzz seeds:
// a single-play game server's game state with one running world and its objects.
//
// A fixture is a stream of version kSavedGameVersion (net/GameSave.h): the registry transfer,
// then the game state as SerializeSingleGame writes it: the client's record, the worlds
// with their scene objects (trigger zones, traps, spawn places, zone generators), the scripts'
// state with their event manager (the zones' handlers, the event generators), the clock and the id
// tables (containers, levers, movers). The generator program and the fuzz target start the same
// server side through ServerWorldObjectFixturesStart and read or write through
// ServerWorldObjectFixtureTransfer.
#pragma once
#include <string>

class GameServer_c;
class Serializeable_c;

// The server's object classes, its world factory and script hooks, and a character table whose
// rows the generators' kinds name. Once per process; false on failure.
bool ServerWorldObjectFixturesStart();

// A new single-play game server as the fixtures take it: its client plays, the game runs; the
// caller deletes it.
GameServer_c* ServerWorldObjectFixtureServer();

// The fixture's part after the stream's header, in the stream's direction: the registry (no list:
// the game state binds the server and its scripts itself), then the game state. True when the stream has no error.
bool ServerWorldObjectFixtureTransfer(Serializeable_c& stream, GameServer_c* server);

// One server frame of each running world of the server (zones, generators, corpses).
void ServerWorldObjectFixtureRun(GameServer_c* server, double seconds);

// Writes the server's fixtures into the folder, each file the form byte then the stream: a world
// with a broken container, a lever, a door resting open, a fired zone, a trap and a spawn place;
// a zone generator with kinds half way through a run and its handlers, and an event generator;
// both together; an empty world. False on failure.
bool WriteServerWorldObjectFixtures(const std::string& folder, unsigned char form);
