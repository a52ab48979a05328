// psRenderDepth.frag -- the point's depth along the depth plane (oT0.x) into every channel.
void main() { oC0 = vec4(oT0.x); }
