// LandDepth.glsl -- the depth passes of the landscape and the water: the depth plane c14 applied
// to the point (oT0.x), the clip depth and w (oT0.z, oT0.w), the projective screen coordinates
// (oT1). With WATER_HEIGHT the point lies at the height c23.x.
#include "Globals.glsl"
#include "Landscape.glsl"
void main() {
  vec4 p = LandscapePosition();
#ifdef WATER_HEIGHT
  p.y = c[23].x;
#endif
  vec4 clip = ViewProject(p);
  oPos = clip;
  oT0 = vec4(dot(c[14], p), 0.0, clip.z, clip.w);
  oT1 = ScreenCoordinates(clip);
}
