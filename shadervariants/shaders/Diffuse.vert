// Diffuse.vert -- the diffuse kind's vertex shaders: the sun, the point lights and the ambient term
// of the diffuse colour registers, the diffuse map's coordinates through its generator (V row c23,
// U row c24) and, with FX_SHADOW, the sun's part apart in oD1 beside the shadow-map coordinates.
//
// c25 the point lights' weight, c26 the ambient term, c27 the sun's term (colours times the draw
// colour). Switches: those of MeshVertex.glsl and FX_SHADOW.
#define FX_NORMAL
#include "MeshVertex.glsl"

void main() {
  MeshDeform();
  oPos = M4x4(g_vWorld, 0);
  oT3.xy = MeshTexGen(23);
  vec3 sun = max(dot(g_vNormal, -c[9].xyz), 0.0) * c[27].rgb;
  vec3 lights = vec3(0.0);
#if FX_LIGHTS > 0
  lights = MeshPointLights(g_vWorld, g_vNormal) * c[25].rgb;
#endif
#if FX_SHADOW
  oD1.xyz = sun;
  oD0.xyz = lights + c[26].rgb;
  MeshShadowCoords(g_vWorld);
#else
  oD0.xyz = sun + lights + c[26].rgb;
#endif
  oFog = MeshFog(g_vWorld);
}
