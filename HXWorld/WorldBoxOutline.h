// WorldBoxOutline.h -- the debug outline of a box in the world: its twelve edges as lines.
#pragma once
#include <cstdint>

struct BoundingBox_t;

// Draws the box's edges in the ARGB colour with the current transforms, inside a drawing section.
void WorldDrawBoxOutline(const BoundingBox_t* box, uint32_t colour);
