// DiffuseEnv.frag -- the pixel shaders of diffuseenv and (FX_MASK) diffuseenvmask: the diffuse
// kind's lit colour (DiffuseLight.glsl, shadow register c1) times the diffuse map (stage 3), plus
// the environment cube map (stage 2, along the reflected ray t2) tinted by c0 (cEnv), with FX_MASK
// weighted channel by channel by the mask map (stage 1). The reflection is added after the light:
// neither lit, shadowed nor faded. The alpha is the diffuse map's times the draw opacity (c2.w).
#ifndef FX_MASK
#define FX_MASK 0
#endif
#if FX_MASK
layout(binding = 1) uniform sampler2D s1;
#endif
layout(binding = 2) uniform samplerCube s2;
layout(binding = 3) uniform sampler2D s3;
#include "DiffuseLight.glsl"

void main() {
  vec4 t = texture(s3, oT3.xy);
  vec3 env = texture(s2, oT2.xyz).rgb * c[0].rgb;
#if FX_MASK
  vec3 colour = clamp(DiffuseLight(c[1]) * t.rgb, 0.0, 1.0) + texture(s1, oT1.xy).rgb * env;
#else
  vec3 colour = DiffuseLight(c[1]) * t.rgb + env;
#endif
  oC0 = vec4(clamp(colour, 0.0, 1.0), clamp(c[2].w * t.a, 0.0, 1.0));
}
