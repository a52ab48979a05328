// vsLandscapePlain.vert -- the landscape in plain colours: one texture over each tile of 16 cells
// (oT0), the sun factor in oD0, the weights of layers 0-2 and 3-5 in oD1 and oT1.
#include "Globals.glsl"
#include "Landscape.glsl"
void main() {
  vec4 p = LandscapePosition();
  oPos = ViewProject(p);
  oT0 = vec4(p.xz * 0.0625, 0.0, 1.0);
  oD0 = vec4(c[10].rgb * SunFactor(LandscapeNormal()), 1.0);
  oD1 = vec4(v_BLENDWEIGHT0.xyz, 1.0);
  oT1 = vec4(v_BLENDWEIGHT1.xyz, 1.0);
}
