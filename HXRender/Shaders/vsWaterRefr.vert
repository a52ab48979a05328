// vsWaterRefr.vert -- the refraction pass of the water: bump coordinates (c1, c5) and projective
// coordinates into the screen copy (c2 = (vsx, -vsy, sx * refraction - vox, sy * refraction - voy)).
#include "Water.glsl"
void main() {
  float ground;
  vec4 p = WaterSurfacePosition(ground);
  vec4 clip = WaterClipPosition(p);
  oPos = clip;
  oT0 = vec4(dot(c[1], p), dot(c[5], p), 0.0, 1.0);
  oT1 = vec4(0.5 * (clip.x * c[2].x + clip.w * (1.0 - c[2].z)), 0.5 * (clip.y * c[2].y + clip.w * (1.0 - c[2].w)),
             clip.z, clip.w);
}
