// LandHeightMaps.h -- height-map files of the level generator ("landscape_height_map"): raw 32-bit
// floats, one per land cell, the rows of the map one after another, no header. Writes the demo
// map's height field and the seeds of the height-map reader's fuzz target.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The heights (above the height offset, as a script gives them) into the file, through a temporary
// file renamed over it; false when it cannot be written.
bool LandHeightMapWrite(const std::string& path, const std::vector<float>& heights);
// A field of cellsX x cellsZ heights: a ridge along z and a shallow bowl, within -40 .. 60.
std::vector<float> LandHeightMapDemo(int32_t cellsX, int32_t cellsZ);
// The fuzz target's seeds (its map is 64 x 64 cells): the demo field, one cut short, one with
// values out of range and not finite.
bool LandHeightMapWriteSeeds(const std::string& folder);
