// psTileMapFogShadow.frag -- fog sheets in the shadow.
#define SHADOW
#include "TileMapFog.glsl"
