// vsPointSprites.vert -- particles as point sprites (vertex format 13): the point size, stored in
// 1/512 units, scaled by c8.
#include "Particles.glsl"
in vec4 v_POSITION0;
in vec4 v_PSIZE0;
in vec4 v_COLOR0;
void main() {
  vec4 view = ParticleViewPosition(vec4(v_POSITION0.xyz, 1.0));
  oPos = ParticleClipPosition(view);
  oPts = v_PSIZE0.x * c[8].x;
  oD0 = v_COLOR0 * c[10];
  oFog = ParticleFog(view);
}
