// psTileMapFogDepthShadowParams.frag -- softened fog sheets in the shadow, with its strength and bias.
#define DEPTH
#define SHADOW
#define SHADOW_PARAMS
#include "TileMapFog.glsl"
