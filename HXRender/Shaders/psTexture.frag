// psTexture.frag -- the texture of stage 0.
layout(binding = 0) uniform sampler2D s0;
void main() { oC0 = texture(s0, oT0.xy); }
