// Minimap.glsl -- the minimap: the map (stage 0) shaded by its mask (stage 1: the shading in rgb,
// the window's shape in alpha) as map + p1 * (mask - p2), with c0.w = p1 and c1.z = p1 * p2; with
// WARFOG the explored value of the fog texture (stage 2) darkens it.
layout(binding = 0) uniform sampler2D s0;
layout(binding = 1) uniform sampler2D s1;
#ifdef WARFOG
layout(binding = 2) uniform sampler2D s2;
#endif
void main() {
  vec4 map = texture(s0, oT0.xy);
  vec4 mask = texture(s1, oT1.xy);
  vec3 color = clamp(map.rgb + mask.rgb * c[0].w - c[1].z, 0.0, 1.0);
#ifdef WARFOG
  color *= texture(s2, oT2.xy).r;
#endif
  oC0 = vec4(color, mask.a);
}
