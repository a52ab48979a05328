// Freeze.frag -- the freeze kind's pixel shader: the base map (stage 0) times the diffuse light,
// plus the gloss map (stage 1) times the highlight, plus the environment cube map (stage 2) times
// c0, each sum clamped before the next term; the alpha is the base map's times the opacity (c1.w).
layout(binding = 0) uniform sampler2D s0;
layout(binding = 1) uniform sampler2D s1;
layout(binding = 2) uniform samplerCube s2;

void main() {
  vec4 base = texture(s0, oT0.xy);
  vec3 lit = clamp(base.rgb * oD0.rgb, 0.0, 1.0);
  lit = clamp(lit + texture(s1, oT1.xy).rgb * oD1.rgb, 0.0, 1.0);
  lit = clamp(lit + texture(s2, oT2.xyz).rgb * c[0].rgb, 0.0, 1.0);
  oC0 = vec4(lit, base.a * c[1].w);
}
