// ActorFixtures.h -- stored actors for the fuzz seeds, and the character kind they are read into.
//
// A fixture is a stream of version kActorFixtureVersion: the registry transfer, then one scene
// object as an owning pointer. An animated actor is read into an actor made from the fixtures'
// storage (ActorFixturesStorage), as a loaded character is. The generator program
// (MakeActorFixtures.cpp) and the fuzz target start through ActorFixturesStart.
#pragma once
#include <cstdint>
#include <string>

class TesselAnimStorage_c;

constexpr uint32_t kActorFixtureVersion = 0x00020006;

// The classes "sound" and "actor" and the attachment pool, once per process.
bool ActorFixturesStart();
// "walk" (looping, two singles of 40 frames with a step sound record), "wave" (the upper body,
// faded, 10 frames) and "idle", from walks made in memory.
void ActorFixturesStorage(TesselAnimStorage_c* storage);

// A turning, growing actor; an animated actor walking and waving; a fresh animated actor. False
// on failure.
bool WriteActorFixtures(const std::string& folder);
