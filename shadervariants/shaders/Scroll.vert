// Scroll.vert -- the vertex shaders of the scrolling kinds, unlit: the moving coordinate of the
// generator (V row c23, U row c24) in oT0, the mesh's own coordinate in oT1, height fog alone for
// fog field 0. With FX_REFLECTION also the reflection of the view direction in oT2, for an
// environment cube map. Switches: those of MeshVertex.glsl and FX_REFLECTION.
#ifdef FX_REFLECTION
#define FX_NORMAL
#endif
#define FX_HEIGHT_FOG
#include "MeshVertex.glsl"

void main() {
  MeshDeform();
  oPos = M4x4(g_vWorld, 0);
  oT0.xy = MeshTexGen(23);
  oT1.xy = v_TEXCOORD0.xy * c[11].w;
#ifdef FX_REFLECTION
  vec3 e = normalize(c[11].xyz - g_vWorld.xyz);
  oT2.xyz = 2.0 * dot(e, g_vNormal) * g_vNormal - e;
#endif
  oFog = MeshFog(g_vWorld);
}
