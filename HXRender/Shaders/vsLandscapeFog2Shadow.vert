// vsLandscapeFog2Shadow.vert -- the landscape family with shadow-map coordinates and the height fog.
#define SHADOW_MATRIX
#define SCENE_FOG2
#include "LandscapeFamily.glsl"
