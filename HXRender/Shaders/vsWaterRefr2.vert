// vsWaterRefr2.vert -- the refraction pass of the water with the bump coordinates turned by the
// rows c1 and c5 and a second, half-speed bump layer in oT2.
#include "Water.glsl"
void main() {
  float ground;
  vec4 p = WaterSurfacePosition(ground);
  vec4 clip = WaterClipPosition(p);
  oPos = clip;
  oT0 = vec4(dot(c[1], p), dot(c[5], p), 0.0, 1.0);
  oT1 = vec4(0.5 * (clip.x * c[2].x + clip.w * (1.0 - c[2].z)), 0.5 * (clip.y * c[2].y + clip.w * (1.0 - c[2].w)),
             clip.z, clip.w);
  oT2 = vec4(oT0.xy * 0.5, 0.0, 1.0);
}
