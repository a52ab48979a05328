// Solid.frag -- the solid kind's pixel shader: the flat colour c0 with the diffuse map's alpha
// (stage 0).
layout(binding = 0) uniform sampler2D s0;

void main() { oC0 = vec4(c[0].rgb, texture(s0, oT0.xy).a); }
