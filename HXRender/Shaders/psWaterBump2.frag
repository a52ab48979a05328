// psWaterBump2.frag -- four bump waves into the bump target, on the paths with pixel shader 1.4.
#include "WaterBump.glsl"
