// psWaterBumpBX2.frag -- the bump target halved, for the cards of shading path 0.
layout(binding = 0) uniform sampler2D s0;
void main() { oC0 = texture(s0, oT0.xy) * 0.5; }
