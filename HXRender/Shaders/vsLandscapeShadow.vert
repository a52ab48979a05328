// vsLandscapeShadow.vert -- the landscape into the shadow map: the shadow-map projection (c4-c7)
// as the position, its depth and w in oT0.
#include "Globals.glsl"
#include "Landscape.glsl"
void main() {
  vec4 q = ShadowProject(LandscapePosition());
  oPos = q;
  oT0 = vec4(q.z, q.w, 0.0, 1.0);
}
