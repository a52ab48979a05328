// LitSpecular.vert -- the vertex shaders of the specular kinds' lit pass: the sun's diffuse term apart
// in oD1, a Blinn highlight from the view direction in oD0.a, the constant term and the point lights
// in oD0.rgb, the diffuse map's coordinates (generator at c23-c24) to oT3 and the specular map's
// (c25-c26) to oT1; with FX_ENV the reflection of the view direction to oT2 for the environment
// cube map. Positions are always read in the packed form.
//
// c27 the point lights' weight, c28 the constant term, c29 the sun's term (colours times the draw
// colour). Switches: those of MeshVertex.glsl, FX_SHADOW and FX_ENV.
#define FX_NORMAL
#define FX_PACKED 1
#ifndef FX_SHADOW
#define FX_SHADOW 0
#endif
#ifndef FX_ENV
#define FX_ENV 0
#endif
#include "MeshVertex.glsl"

void main() {
  MeshDeform();
  vec3 N = g_vNormal;
  oPos = M4x4(g_vWorld, 0);
  oT3.xy = MeshTexGen(23);
  oT1.xy = MeshTexGen(25);
  oD1 = max(dot(N, -c[9].xyz), 0.0) * c[29];
  vec3 E = normalize(c[11].xyz - g_vWorld.xyz);
  vec3 H = normalize(E - c[9].xyz);
  float h = max(dot(N, H), 0.0);
  h *= h;
  h *= h;
  oD0.w = h * c[9].w + h;
  oD0.xyz = c[28].rgb;
#if FX_LIGHTS > 0
  oD0.xyz += MeshPointLights(g_vWorld, N) * c[27].rgb;
#endif
#if FX_ENV
  oT2.xyz = 2.0 * dot(N, E) * N - E;
#endif
  oFog = MeshFog(g_vWorld);
#if FX_SHADOW
  MeshShadowCoords(g_vWorld);
#endif
}
