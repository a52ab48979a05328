// psSceneDepth.frag -- the point's depth as the depth buffer holds it (oT0.z / oT0.w).
void main() { oC0 = vec4(oT0.z / oT0.w); }
