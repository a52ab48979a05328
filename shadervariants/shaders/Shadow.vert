// Shadow.vert -- the shadow kind's vertex shaders, which write the sun's shadow map in the form of
// the shading path. FX_TARGET 0 ("default"): the depth after the division by w is the clip depth
// clamped at 0, so casters before the near plane still write depth 0; packed rigid and instanced
// meshes take the whole transform from c19-c22 or the instance registers. 1 ("ps14"): the depth
// along the shadow depth plane c14 in oT1.x. 2 ("ps20"): that depth in every component of oT0, or
// with FX_OPTION (a cut-out) of oT1. oT0.xy carries the plain texture coordinates where the pixel
// shader reads the texture. Switches: FX_DEFORM, FX_PACKED, FX_TARGET, FX_OPTION.
#ifndef FX_OPTION
#define FX_OPTION 0
#endif
#include "MeshVertex.glsl"

void main() {
  vec2 uv = v_TEXCOORD0.xy * c[11].w;
#if FX_TARGET == 0
#if FX_DEFORM == 0 && FX_PACKED
  vec4 clip = M4x4(v_POSITION0, 19);
#elif FX_DEFORM == 5 && FX_PACKED
  vec4 clip = M4x4(vec4(v_POSITION0.xyz * c[8].z, 1.0), Register(v_POSITION0.w));
#else
  MeshDeform();
  vec4 clip = M4x4(g_vWorld, 0);
#endif
  clip.z = max(clip.z, 0.0) * clip.w;
  oPos = clip;
  oT0.xy = uv;
#elif FX_TARGET == 1
  MeshDeform();
  oPos = M4x4(g_vWorld, 0);
  oT0.xy = uv;
  oT1.x = dot(g_vWorld, c[14]);
#else
  MeshDeform();
  oPos = M4x4(g_vWorld, 0);
  float depth = dot(g_vWorld, c[14]);
#if FX_OPTION
  oT0.xy = uv;
  oT1 = vec4(depth);
#else
  oT0 = vec4(depth);
#endif
#endif
}
