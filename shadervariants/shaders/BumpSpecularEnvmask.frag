// BumpSpecularEnvmask.frag -- the second pass of the bumpspecularenvmask kind: the environment cube
// map (stage 0) times the faded reflection colour (oD0) and the mask (stage 1); its alpha is the
// environment's times the mask's, by which the pass's blending adds it.
layout(binding = 0) uniform samplerCube s0;
layout(binding = 1) uniform sampler2D s1;

void main() {
  vec4 env = texture(s0, oT0.xyz);
  vec4 mask = texture(s1, oT1.xy);
  oC0 = vec4(clamp(oD0.rgb * env.rgb * mask.rgb, 0.0, 1.0), env.a * mask.a);
}
