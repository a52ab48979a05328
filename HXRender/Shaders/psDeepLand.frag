// psDeepLand.frag -- land under the water: the sun-lit colour c0 fading into the water colour c1
// with the depth below the water level (oT1.y) times c2.x.
void main() {
  float depth = clamp(oT1.y * c[2].x, 0.0, 1.0);
  oC0 = vec4(mix(c[0].rgb * oD0.rgb, c[1].rgb, depth), 1.0);
}
