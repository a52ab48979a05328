// psTileMapFog.frag -- fog sheets.
#include "TileMapFog.glsl"
