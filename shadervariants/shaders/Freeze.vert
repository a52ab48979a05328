// Freeze.vert -- the freeze kind's vertex shaders: the mesh pushed out along its normal by c26.x,
// lit by the sun (c28 its colour times the diffuse colour, c23 the luminosity and ambient term)
// into oD0, a highlight (N.H)^4 times c27 into oD1, the generator's coordinates (V row c24, U row
// c25) for the base and gloss maps, the reflection of the view direction for the environment map.
// Lighting and fog use the pushed-out position; fog field 0 is height fog alone. Switches: those
// of MeshVertex.glsl.
#define FX_NORMAL
#define FX_HEIGHT_FOG
#include "MeshVertex.glsl"

void main() {
  MeshDeform();
  vec3 n = g_vNormal;
  vec4 p = vec4(g_vWorld.xyz + c[26].x * n, 1.0);
  oPos = M4x4(p, 0);
  vec3 e = normalize(c[11].xyz - p.xyz);
  vec3 h = normalize(e - c[9].xyz);
  float s = dot(n, h);
  s *= s;
  s *= s;
  oD1 = c[27] * s;
  vec2 uv = MeshTexGen(24);
  oT0.xy = uv;
  oT1.xy = uv;
  oT2.xyz = 2.0 * dot(e, n) * n - e;
  oD0 = max(dot(n, -c[9].xyz), 0.0) * c[28] + c[23];
  oFog = MeshFog(p);
}
