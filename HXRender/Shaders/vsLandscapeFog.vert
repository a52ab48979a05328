// vsLandscapeFog.vert -- the landscape family: fog sheets with the scene fog.
#include "LandscapeFamily.glsl"
