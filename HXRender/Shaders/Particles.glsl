// Particles.glsl -- what the two particle vertex shaders share: c0-c3 the transposed projection,
// c4-c7 the transposed view, c9 the fog (a d^2 + b, at least f = c9.z), c10 the light colour.
vec4 ParticleViewPosition(vec4 p) { return vec4(dot(c[4], p), dot(c[5], p), dot(c[6], p), dot(c[7], p)); }
vec4 ParticleClipPosition(vec4 v) { return vec4(dot(c[0], v), dot(c[1], v), dot(c[2], v), dot(c[3], v)); }
float ParticleFog(vec4 v) {
  float d2 = dot(v.xyz, v.xyz);
  return min(max(c[9].x * d2 + c[9].y, c[9].z), 1.0);
}
