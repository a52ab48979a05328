// psWaterBump.frag -- four bump waves into the bump target.
#include "WaterBump.glsl"
