// vsWaterDeep.vert -- the water surface for the depth-tinted water of shading path 2: projective
// screen coordinates in oT0 and the linear depth of the surface, scaled by c3.x, in oT1.
#include "Water.glsl"
void main() {
  float ground;
  vec4 p = WaterSurfacePosition(ground);
  vec4 clip = WaterClipPosition(p);
  oPos = clip;
  oT0 = vec4(0.5 * (clip.x + clip.w), 0.5 * (clip.w - clip.y), clip.z, clip.w);
  oT1 = vec4(clip.w * c[3].x, p.y - ground, 0.0, 1.0);
}
