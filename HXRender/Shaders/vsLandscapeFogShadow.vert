// vsLandscapeFogShadow.vert -- the landscape family with shadow-map coordinates.
#define SHADOW_MATRIX
#include "LandscapeFamily.glsl"
