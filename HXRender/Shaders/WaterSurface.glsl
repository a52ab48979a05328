// WaterSurface.glsl -- the surface pass of the water: bump coordinates, the opacity and colour
// ramps by depth, the bump-normal matrix with the eye vector, and the fog factor from FOG_FACTOR.
// c1 and c30 are the u and v rows of the bump coordinates, c2 = (height + alpha depth, height +
// colour depth, height, depth scale), c4 the camera, c5.z the bump scale s, c12 = (view slope,
// half the view base, 1), c13 the specular colour, c28 the tint.
#include "Water.glsl"
void main() {
  float ground;
  vec4 p = WaterSurfacePosition(ground);
  oT0 = vec4(dot(c[1], p), dot(c[30], p), 0.0, 1.0);
  float a = clamp((c[2].x - ground) * c[2].w, 0.0, 1.0);
  float b = clamp((c[2].y - ground) * c[2].w, 0.0, 1.0);
  oPos = WaterClipPosition(p);
  vec3 e = p.xyz - c[4].xyz;
  float d = length(e);
  vec3 n = e / max(d, 1e-6);
  float s = c[5].z;
  oT1 = vec4(s, 0.0, 0.0, -n.x);
  oT2 = vec4(0.0, s, 0.0, n.y);
  oT3 = vec4(0.0, 0.0, 1.0, -n.z);
  float k = n.y * c[12].x + c[12].y;
  float f = FOG_FACTOR;
  oD0 = vec4(b * k * c[28].xyz, (0.5 * k + 0.5) * a * f);
  oD1 = c[13];
}
