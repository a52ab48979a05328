// LandWorld.h -- the world a map's level makes ("landscape_main"): its size in land cells, the
// land record the level builder reads, and whether it is still being generated.
//
// Only a world made here is the level's own: LandWorldIsLevels tells it apart from one the game
// made by other means (the demo landscape). Main thread only.
#pragma once
#include <cstdint>

class TesselWorld_c;

// What the level builder reads of the land: its size in land cells and its size over the land
// description's divisors.
struct LandRecord_t {
  int32_t m_iWidth = 0;
  int32_t m_iHeight = 0;
  int32_t m_iSlotsX = 0;  // width / divisor x
  int32_t m_iSlotsZ = 0;  // height / divisor z
};

// Whether a land of width x height cells makes a world (one tile of 16 x 16 cells at least, and
// no more tiles than a world holds).
bool LandWorldSizeValid(int32_t width, int32_t height);
// The current world gives up its place; a world of the land description's size (its width and
// height over 16 tiles) becomes current, the navigation grid is made for the land, the world is
// marked as being generated and its land record set. Nothing for a size LandWorldSizeValid refuses.
void LandWorldCreate();

// True while the current world is the one LandWorldCreate made last.
bool LandWorldIsLevels();
// The world being generated: set by LandWorldCreate, cleared once its objects are placed.
bool LandWorldIsLoading();
void LandWorldSetLoading(bool loading);
const LandRecord_t& LandWorldRecord();
