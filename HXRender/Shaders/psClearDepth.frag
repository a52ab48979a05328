// psClearDepth.frag -- the farthest depth, to clear a depth target.
void main() { oC0 = vec4(1.0); }
