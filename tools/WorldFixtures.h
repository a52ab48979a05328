// WorldFixtures.h -- small level worlds for the tests and the world reader's fuzz seeds: heights,
// textured patches and lights, written and read through the engine's own world bodies.
//
// A world file is a stream of version kWorldStreamVersion: the registry transfer, then the world
// as an owning pointer. A fixture world needs the scene classes "landobject" (index 0) and
// "light" (index 2, its place in the game's registration).
#pragma once
#include <cstdint>
#include <string>

class TesselWorld_c;

constexpr uint32_t kWorldStreamVersion = 0x00010000;

struct WorldFixtureSpec_t {
  int32_t m_iTilesX = 2;
  int32_t m_iTilesZ = 2;
  bool m_bHeights = true;   // a ramp of heights instead of untouched land
  int32_t m_iTextures = 0;  // landscape texture objects; with two or more the first is entered twice
  int32_t m_iLights = 0;    // lights spread over the world
  bool m_bPatches = true;   // without: every object removed, patches too
};

// Makes the two classes in the scene registry where their slots are empty.
void WorldFixtureRegisterClasses();
// A world of the given shape, not made current; the caller holds its one reference.
TesselWorld_c* WorldFixtureBuild(const WorldFixtureSpec_t& spec);
// Writes the world file; false on failure.
bool WorldFixtureWrite(const std::string& path, TesselWorld_c* world);
// Reads a world file into a new world, which is then current; null when the stream failed. The
// caller holds one reference besides the current world's.
TesselWorld_c* WorldFixtureRead(const std::string& path);
