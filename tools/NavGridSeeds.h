// NavGridSeeds.h -- the inputs of the navigation grid's fuzz targets, and the seeds written from
// the project's own ".cms" writer and small grids.
//
// NavGridAddMesh input: byte 0 and 1 the land's width and height (1 + byte % 16 land cells), bytes
// 2-3 the drawing mode (little-endian), bytes 4-67 the 16 floats of the matrix (row-major), 68-75
// the band's minHeight and maxHeight, then a ".cms" file.
// GridPathFind input: byte 0 and 1 the land's width and height (1 + byte % 8), byte 2 the layer
// (byte % 4), byte 3 the budget (255 for none), bytes 4-11 start x, start y, goal x, goal y as
// little-endian 16-bit signed numbers, then the cost bytes of every layer, row-major, layer after
// layer (cells past the input's end are 0, so the border is open).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr size_t kNavMeshSeedHeader = 76;
constexpr size_t kGridPathSeedHeader = 12;

// Writes the seeds of both targets into FOLDER/NavGridAddMesh and FOLDER/GridPathFind.
bool NavGridWriteSeeds(const std::string& folder);
