// DiffuseColorEnvmask.vert -- the diffusecolorenvmask kind's vertex shaders, rigid meshes only: the
// vertex colour times c25, the reflection of the view direction for the environment map (oT2) and
// the generator's coordinates shared by the diffuse map (oT3) and the mask (oT1). Switches:
// FX_FOG and FX_PACKED of MeshVertex.glsl.
#define FX_NORMAL
#include "MeshVertex.glsl"
in vec4 v_COLOR0;

void main() {
  MeshDeform();
  oPos = M4x4(g_vWorld, 0);
  vec3 e = normalize(c[11].xyz - g_vWorld.xyz);
  oT2.xyz = 2.0 * dot(g_vNormal, e) * g_vNormal - e;
  vec2 uv = MeshTexGen(23);
  oT3.xy = uv;
  oT1.xy = uv;
  oFog = MeshFog(g_vWorld);
  oD0.xyz = v_COLOR0.rgb * c[25].rgb;
}
