// WorldDebugDraw.h -- turned box outlines and triangles for looking at the world's bounds, drawn
// through the immediate-mode drawing inside an open drawing section, with its current states.
#pragma once
#include <cstdint>

struct BoundingBox_t;
struct D3DXVECTOR4;

// The 12 edges of the box turned by the angle (radians) about the vertical axis through its
// centre, one line list of 24 vertices in the colour (0xAARRGGBB). A box unturned is
// WorldDrawBoxOutline's (WorldBoxOutline.h).
void DrawBoxRotatedY(const BoundingBox_t& box, uint32_t colour, float angle);
// One filled triangle in the colour.
void DrawTriangle(const D3DXVECTOR4* corners, uint32_t colour);
