// psTileMapFogDepthShadow.frag -- softened fog sheets in the shadow.
#define DEPTH
#define SHADOW
#include "TileMapFog.glsl"
