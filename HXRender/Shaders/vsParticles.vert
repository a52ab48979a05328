// vsParticles.vert -- camera-facing particle quads (vertex format 14): view and projection, fog
// and the light colour.
#include "Particles.glsl"
in vec4 v_POSITION0;
in vec4 v_COLOR0;
in vec4 v_TEXCOORD0;
void main() {
  vec4 view = ParticleViewPosition(vec4(v_POSITION0.xyz, 1.0));
  oPos = ParticleClipPosition(view);
  oD0 = v_COLOR0 * c[10];
  oT0 = vec4(v_TEXCOORD0.xy, 0.0, 1.0);
  oFog = ParticleFog(view);
}
