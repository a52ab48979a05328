// ShadowedTexture.glsl -- a texture (stage 0) times the diffuse colour, darkened by half in the
// shadow of the shadow map (stage 1, depth in red) at the projective oT1; with FILTERED four
// neighbouring texels of the map are compared and blended bilinearly.
layout(binding = 0) uniform sampler2D s0;
layout(binding = 1) uniform sampler2D s1;
float Lit(vec2 p, float depth) { return depth <= texture(s1, p).r ? 1.0 : 0.0; }
void main() {
  vec3 q = oT1.xyz / oT1.w;
#ifdef FILTERED
  vec2 size = vec2(textureSize(s1, 0));
  vec2 texel = 1.0 / size;
  vec2 f = fract(q.xy * size);
  float lit = mix(mix(Lit(q.xy, q.z), Lit(q.xy + vec2(texel.x, 0.0), q.z), f.x),
                  mix(Lit(q.xy + vec2(0.0, texel.y), q.z), Lit(q.xy + texel, q.z), f.x), f.y);
#else
  float lit = Lit(q.xy, q.z);
#endif
  vec4 t0 = texture(s0, oT0.xy);
  oC0 = vec4(t0.rgb * oD0.rgb * (0.5 + 0.5 * lit), t0.a * oD0.a);
}
