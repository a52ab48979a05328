// Depth.vert -- the depth kind's vertex shaders, for the depth pass that the mesh drawer draws with
// its one depth material. FX_TARGET 0 ("ps11", the first two paths): the position alone. 2 ("ps20"):
// the Euclidean distance from the camera in every component of oT0, or with FX_OPTION (a cut-out
// by the drawn material's texture) the plain texture coordinates in oT0 and the distance in oT1.
// Switches: FX_DEFORM, FX_PACKED, FX_TARGET, FX_OPTION.
#ifndef FX_OPTION
#define FX_OPTION 0
#endif
#include "MeshVertex.glsl"

void main() {
  MeshDeform();
  oPos = M4x4(g_vWorld, 0);
#if FX_TARGET >= 2
  float distance = length(c[11].xyz - g_vWorld.xyz);
#if FX_OPTION
  oT0.xy = v_TEXCOORD0.xy * c[11].w;
  oT1 = vec4(distance);
#else
  oT0 = vec4(distance);
#endif
#endif
}
