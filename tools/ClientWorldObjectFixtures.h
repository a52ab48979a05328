// ClientWorldObjectFixtures.h -- stored client world objects (movers and items) for the fuzz
// seeds, and the media and tables they name.
//
// A fixture is a stream of version kClientWorldObjectFixtureVersion: the registry transfer, a u32
// count, then that many scene objects as owning pointers, each written by its own serializer
// ("hxMover_c", "hxItem_c"). The generator program (MakeClientWorldObjectsSeeds.cpp) and the fuzz
// target start the same world through ClientWorldObjectFixturesStart: the mesh objects' media and
// classes (MeshObjectFixtures.h), the classes "hx_mover" and "hx_item", the gate "gate.hxa" with
// its swing "gate.bsa", and the small item tables of the item stream fixtures.
#pragma once
#include <cstdint>
#include <string>

constexpr uint32_t kClientWorldObjectFixtureVersion = 0x00010000;
// The objects a fixture holds at most.
constexpr uint32_t kClientWorldObjectFixtureMost = 16;

// Readies the world and writes the media into the folder. Once per process; false on failure.
bool ClientWorldObjectFixturesStart(const std::string& mediaFolder);

// Writes the fixtures into the folder: a door resting open with its click event and an item on
// its attach point; a door caught in the middle of a move, with its collision mesh; the animated
// gate; a stack of bolts on the ground, lit; a ring in a character's inventory; an item without a
// mesh; and all of them in one stream. False on failure.
bool WriteClientWorldObjectFixtures(const std::string& folder);
