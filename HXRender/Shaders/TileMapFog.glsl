// TileMapFog.glsl -- the fog sheets of the tile map and the landscape family: two layers of fog
// texture (TexSampler s0, TexSampler1 s1), their colour going from g_FogSourceColor c1 to
// g_FogTargetColor c0 with the sheet's thickness (oD0.x) times g_FogLevels.x, their opacity the
// layers' alphas times the edge weight (oD0.y) and g_FogLevels.y.
// SHADOW: the shadow map TexShadow s2 (depth in red) at the projective oT2 darkens the sheet by
// half, or with SHADOW_PARAMS by g_vShadowParams c3 (x the shadow's strength, y the depth bias).
// DEPTH: the scene's linear depth TexDepth1 s3 at the projective oT3 softens the sheet where it
// meets the ground: the gap to the sheet's own depth (oT4.x) times g_FogLevels.z.
layout(binding = 0) uniform sampler2D s0;
layout(binding = 1) uniform sampler2D s1;
#ifdef SHADOW
layout(binding = 2) uniform sampler2D s2;
#endif
#ifdef DEPTH
layout(binding = 3) uniform sampler2D s3;
#endif
void main() {
  vec4 t0 = texture(s0, oT0.xy);
  vec4 t1 = texture(s1, oT1.xy);
  float thickness = clamp(oD0.x * c[2].x, 0.0, 1.0);
  vec3 color = mix(c[1].rgb, c[0].rgb, thickness) * t0.rgb * t1.rgb;
  float alpha = clamp(t0.a * t1.a * oD0.y * c[2].y, 0.0, 1.0);
#ifdef SHADOW
  vec3 q = oT2.xyz / oT2.w;
#ifdef SHADOW_PARAMS
  float lit = q.z - c[3].y <= texture(s2, q.xy).r ? 1.0 : 0.0;
  color *= lit * c[3].x + 1.0 - c[3].x;
#else
  float lit = q.z <= texture(s2, q.xy).r ? 1.0 : 0.0;
  color *= 0.5 + 0.5 * lit;
#endif
#endif
#ifdef DEPTH
  float scene = texture(s3, oT3.xy / oT3.w).r;
  alpha *= clamp((scene - oT4.x) * c[2].z, 0.0, 1.0);
#endif
  oC0 = vec4(color, alpha);
}
