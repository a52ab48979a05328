// ScrollComposite.frag -- the scrollcomposite kind's pixel shader: the scroll map (stage 0, moving
// coordinate) times c2 where the diffuse map's alpha (stage 1) is 1, the diffuse map times c0
// where it is 0, blended by that alpha, plus the environment cube map (stage 2) times c1; the
// alpha is the diffuse map's.
layout(binding = 0) uniform sampler2D s0;
layout(binding = 1) uniform sampler2D s1;
layout(binding = 2) uniform samplerCube s2;

void main() {
  vec4 diffuse = texture(s1, oT1.xy);
  vec3 scroll = texture(s0, oT0.xy).rgb * c[2].rgb;
  float m = diffuse.a;
  oC0 = vec4(m * scroll + (1.0 - m) * (diffuse.rgb * c[0].rgb) + texture(s2, oT2.xyz).rgb * c[1].rgb, m);
}
