// vsDeepLand.vert -- the land under the water for shading path 2: the projective screen
// coordinates (oT0), the linear depth scaled by c23.y and the depth below the water level c23.x
// (oT1), the sun factor (oD0).
#include "Globals.glsl"
#include "Landscape.glsl"
void main() {
  vec4 p = LandscapePosition();
  vec4 clip = ViewProject(p);
  oPos = clip;
  oT0 = ScreenCoordinates(clip);
  oT1 = vec4(clip.w * c[23].y, c[23].x - p.y, 0.0, 1.0);
  oD0 = vec4(c[10].rgb * SunFactor(LandscapeNormal()), 1.0);
}
