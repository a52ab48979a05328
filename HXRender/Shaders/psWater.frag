// psWater.frag -- the water surface: the bump normal (stage 0) scaled by the rows in oT1-oT3
// reflects the eye vector in their fourth components into the surface cube map (stage 3); the
// reflection times the diffuse colour plus the specular colour, at the diffuse opacity.
layout(binding = 0) uniform sampler2D s0;
layout(binding = 3) uniform samplerCube s3;
void main() {
  vec3 bump = texture(s0, oT0.xy).rgb * 2.0 - 1.0;
  vec3 n = vec3(dot(oT1.xyz, bump), dot(oT2.xyz, bump), dot(oT3.xyz, bump));
  vec3 e = vec3(oT1.w, oT2.w, oT3.w);
  vec3 r = 2.0 * n * dot(n, e) / max(dot(n, n), 1e-6) - e;
  vec4 reflection = texture(s3, r);
  oC0 = vec4(reflection.rgb * oD0.rgb + oD1.rgb, oD0.a);
}
