// psWarfogMinimap.frag -- the minimap under the fog of war.
#define WARFOG
#include "Minimap.glsl"
