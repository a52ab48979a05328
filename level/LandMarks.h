// LandMarks.h -- the navigation grid's marks that the level makes: a land cell blocked, steep land
// and land outside the walkable heights blocked.
//
// The navigation grid has 4 x 4 cells per land cell; a mark writes its first layer (255 blocked).
// The walkable limits are the land description's; heights in the land are stored 1024 above the
// script's, so the limits are compared with 1024 added. Main thread only.
#pragma once
#include <cstdint>

// The 16 grid cells of land cell (x, z) blocked, each only inside the grid.
void LandMarkCellBlocked(int32_t x, int32_t z);
// Every land cell steeper than the impassable angle (clamped to 0..90 degrees) blocked: a cell
// whose surface (the vertical part of its normal) is below the angle's cosine. Without keep-angle
// the angle is first lowered to what the land's gravity surface lets a walker climb, when that is
// less.
void LandMarkSteepCells(bool keepAngle);
// Every land cell whose height at its centre lies below the low limit + 1024 or above the high
// limit + 1024 blocked.
void LandMarkHeightBand();
