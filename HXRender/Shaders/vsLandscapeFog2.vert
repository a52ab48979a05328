// vsLandscapeFog2.vert -- the landscape family with the second, height fog.
#define SCENE_FOG2
#include "LandscapeFamily.glsl"
