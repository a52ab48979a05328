// vsWaterDepth.vert -- the water's depth pass over the landscape vertices.
#define WATER_HEIGHT
#include "LandDepth.glsl"
