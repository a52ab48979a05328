// DiffuseColorEnvmask.frag -- the diffusecolorenvmask kind's pixel shader: the vertex colour times
// the diffuse map (stage 3), plus the environment cube map (stage 2) times c0 (the environment
// colour) weighted by the mask (stage 1); the alpha is the diffuse map's times the opacity (c1.w).
layout(binding = 1) uniform sampler2D s1;
layout(binding = 2) uniform samplerCube s2;
layout(binding = 3) uniform sampler2D s3;

void main() {
  vec4 mask = texture(s1, oT1.xy);
  vec4 env = texture(s2, oT2.xyz);
  vec4 diffuse = texture(s3, oT3.xy);
  oC0 = vec4(clamp(oD0.rgb * diffuse.rgb, 0.0, 1.0) + mask.rgb * (env.rgb * c[0].rgb), diffuse.a * c[1].w);
}
