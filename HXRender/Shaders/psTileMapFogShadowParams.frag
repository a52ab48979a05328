// psTileMapFogShadowParams.frag -- fog sheets in the shadow, with its strength and bias.
#define SHADOW
#define SHADOW_PARAMS
#include "TileMapFog.glsl"
