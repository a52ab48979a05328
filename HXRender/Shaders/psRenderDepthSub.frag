// psRenderDepthSub.frag -- how far the depth stored in stage 0 (at the projective screen
// coordinates oT1) lies behind the point's depth along the depth plane.
layout(binding = 0) uniform sampler2D s0;
void main() { oC0 = vec4(clamp(texture(s0, oT1.xy / oT1.w).r - oT0.x, 0.0, 1.0)); }
