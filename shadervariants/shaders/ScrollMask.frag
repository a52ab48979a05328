// ScrollMask.frag -- the scrollmask kind's pixel shader: the colour of the diffuse map at the
// moving coordinate (stage 0) times c0; the alpha is the alpha map's blue channel at the mesh's own
// coordinate (stage 1) times the opacity in c0.w.
layout(binding = 0) uniform sampler2D s0;
layout(binding = 1) uniform sampler2D s1;

void main() { oC0 = vec4(texture(s0, oT0.xy).rgb, texture(s1, oT1.xy).b) * c[0]; }
