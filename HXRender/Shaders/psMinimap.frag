// psMinimap.frag -- the minimap.
#include "Minimap.glsl"
