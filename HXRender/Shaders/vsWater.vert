// vsWater.vert -- the water surface with the squared-distance fog of c27.
#define FOG_FACTOR min(d * d * c[27].x + c[27].y, 1.0)
#include "WaterSurface.glsl"
