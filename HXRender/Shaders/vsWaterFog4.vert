// vsWaterFog4.vert -- the water surface under fog mode 4: the smaller of the squared-distance fog
// of c31 and the height fog of c27 (c27.w the fog's top).
#define FOG_FACTOR min(d * d * c[31].x + c[31].y, pow(max(c[27].w - c[3].w, 0.0), 2.0) * c[27].x + c[27].y)
#include "WaterSurface.glsl"
