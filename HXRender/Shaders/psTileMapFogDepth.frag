// psTileMapFogDepth.frag -- fog sheets softened where they meet the ground.
#define DEPTH
#include "TileMapFog.glsl"
