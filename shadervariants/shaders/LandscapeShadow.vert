// LandscapeShadow.vert -- the landscapeshadow kind's vertex shaders, which draw the terrain into the
// shadow map: P = (x, height x c23.w, z, 1). FX_TARGET 0: the clip depth clamped at 0 as in the
// shadow kind. 1: the depth along the shadow depth plane c14 in oT0.x. 2: that depth in every
// component of oT0.
in vec4 v_POSITION0;

void main() {
  vec4 p = vec4(v_POSITION0.x, v_POSITION0.y * c[23].w, v_POSITION0.z, 1.0);
  vec4 clip = vec4(dot(p, c[0]), dot(p, c[1]), dot(p, c[2]), dot(p, c[3]));
#if FX_TARGET == 0
  clip.z = max(clip.z, 0.0) * clip.w;
#elif FX_TARGET == 1
  oT0.x = dot(p, c[14]);
#else
  oT0 = vec4(dot(p, c[14]));
#endif
  oPos = clip;
}
