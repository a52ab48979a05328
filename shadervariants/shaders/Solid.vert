// Solid.vert -- the solid kind's vertex shaders: the position (packed forms for rigid and instanced
// meshes) and the plain texture coordinates (times 1/2048); no fog, no colours. Switches: FX_DEFORM.
#include "MeshVertex.glsl"

void main() {
  MeshDeform();
  oPos = M4x4(g_vWorld, 0);
  oT0.xy = v_TEXCOORD0.xy * c[11].w;
}
