// DiffuseColor.vert -- the diffusecolor kind's vertex shaders: unlit, the vertex colour times c25
// (the material colour times the draw colour, the opacity in w), the diffuse map's coordinates
// through its generator (V row c23, U row c24). Switches: those of MeshVertex.glsl.
#include "MeshVertex.glsl"
in vec4 v_COLOR0;

void main() {
  MeshDeform();
  oPos = M4x4(g_vWorld, 0);
  oT3.xy = MeshTexGen(23);
  oD0 = v_COLOR0 * c[25];
  oFog = MeshFog(g_vWorld);
}
