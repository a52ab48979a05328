// MaskedReflection.vert -- the vertex shaders of the specularenvmask kind's reflection pass: the
// reflection of the view direction to oT0 for the environment cube map, the mask's coordinates
// through the specular map's generator (V row c23, U row c24) to oT1, and in oD0 the environment
// colour c25 (already times the draw opacity) faded by a fog factor of its own: the height term
// alone for fog field 0, the squared-distance term for field 1, clamped below by c12.z and above
// by 1. No lighting, no fixed-function fog. Positions are always read in the packed form.
//
// Switches: FX_DEFORM of MeshVertex.glsl and FX_FOG (0 or 1: fog field 2 draws as 1).
#define FX_NORMAL
#define FX_PACKED 1
#include "MeshVertex.glsl"

void main() {
  MeshDeform();
  vec3 N = g_vNormal;
  oPos = M4x4(g_vWorld, 0);
  vec3 E = normalize(c[11].xyz - g_vWorld.xyz);
  oT0.xyz = 2.0 * dot(N, E) * N - E;
  oT1.xy = MeshTexGen(23);
#if FX_FOG == 0
  float h = max(c[12].w - g_vWorld.y, 0.0);
  float fog = h * h * c[12].x + c[12].y;
#else
  vec3 r = c[11].xyz - g_vWorld.xyz;
  float fog = dot(r, r) * c[12].x + c[12].y;
#endif
  oD0 = min(max(fog, c[12].z), 1.0) * c[25];
}
