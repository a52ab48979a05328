// psConstC7.frag -- the colour c7.
void main() { oC0 = c[7]; }
