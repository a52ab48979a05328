// DiffuseEnvbump.frag -- the diffuseenvbump kind's pixel shader, one for every path: the combined
// map (stage 0) gives the tangent-space normal n and the diffuse level (alpha); n is turned into
// world space by the rows in t1-t3, the direction to the camera (their w) reflected about it looks
// up the environment cube map (stage 3), tinted by oD0; the diffuse level times oD1 is added, and
// the alpha is oD1's (the opacity).
layout(binding = 0) uniform sampler2D s0;
layout(binding = 3) uniform samplerCube s3;

void main() {
  vec4 mixed = texture(s0, oT0.xy);
  vec3 n = 2.0 * mixed.rgb - 1.0;
  vec3 w = vec3(dot(oT1.xyz, n), dot(oT2.xyz, n), dot(oT3.xyz, n));
  vec3 e = vec3(oT1.w, oT2.w, oT3.w);
  vec3 r = 2.0 * dot(w, e) / dot(w, w) * w - e;
  vec4 env = texture(s3, r);
  oC0 = vec4(clamp(env.rgb * oD0.rgb + mixed.a * oD1.rgb, 0.0, 1.0), oD1.a);
}
