// WorldFixtures.h -- small level worlds for the tests and the world reader's fuzz seeds: heights,
// textured patches and lights, written and read through the engine's own world bodies.
//
// A world file is a stream of the world stream's version (kWorldStreamVersion, or an older one): the registry
// transfer, then the world as an owning pointer. A fixture world needs the scene classes "landobject" (index
// 0) and "light" (index 2, its place in the game's registration).
#pragma once
#include <cstdint>
#include <string>

#include "HXWorld/TesselWorld.h"

struct WorldFixtureSpec_t {
  int32_t m_iTilesX = 2;
  int32_t m_iTilesZ = 2;
  bool m_bHeights = true;      // a ramp of heights instead of untouched land
  int32_t m_iTextures = 0;     // landscape texture objects; with two or more the first is entered twice
                               // and the second is a road's
  int32_t m_iLights = 0;       // lights spread over the world
  bool m_bPatches = true;      // without: every object removed, patches too
  uint32_t m_uPatchFlags = 0;  // flag bits written with every patch (a damaged file's, such as 0x1001)
};

// Makes the two classes in the scene registry where their slots are empty.
void WorldFixtureRegisterClasses();
// A world of the given shape, not made current; the caller holds its one reference.
TesselWorld_c* WorldFixtureBuild(const WorldFixtureSpec_t& spec);
// Writes the world file in a stream of the version; false on failure.
bool WorldFixtureWrite(const std::string& path, TesselWorld_c* world, uint32_t version = kWorldStreamVersion,
                       uint32_t patchFlags = 0);
// Reads a world file into a new world, which is then current; null when the stream failed. The
// caller holds one reference besides the current world's.
TesselWorld_c* WorldFixtureRead(const std::string& path);
