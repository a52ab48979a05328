// vsLandDepth.vert -- the landscape's depth pass.
#include "LandDepth.glsl"
