// BumpSpecularEnvbump.frag -- the second pass of the bumpspecularenvbump kind: the combined map's
// normal (stage 0) turned into world space by the rows in oT1-oT3, the eye direction in their w
// reflected about it for the environment cube map (stage 3), times the faded reflection colour
// (oD0). Its alpha, by which the pass's blending adds it: 1, or with FX_OPTION the combined map's
// highlight mask.
#ifndef FX_OPTION
#define FX_OPTION 0
#endif
layout(binding = 0) uniform sampler2D s0;
layout(binding = 3) uniform samplerCube s3;

void main() {
  vec4 mixed = texture(s0, oT0.xy);
  vec3 n = 2.0 * mixed.rgb - 1.0;
  vec3 w = vec3(dot(oT1.xyz, n), dot(oT2.xyz, n), dot(oT3.xyz, n));
  vec3 e = vec3(oT1.w, oT2.w, oT3.w);
  vec3 r = 2.0 * dot(w, e) / dot(w, w) * w - e;
  vec3 env = texture(s3, r).rgb;
#if FX_OPTION
  oC0 = vec4(clamp(env * oD0.rgb, 0.0, 1.0), mixed.a);
#else
  oC0 = vec4(clamp(env * oD0.rgb, 0.0, 1.0), 1.0);
#endif
}
