// LandscapeShadow.frag -- the landscapeshadow kind's pixel shaders. FX_TARGET 0: white (the depth
// buffer is the map). 1: the depth-encoding texture (stage 0) at the depth oT0.x. 2: the depth oT0.
#if FX_TARGET == 1
layout(binding = 0) uniform sampler2D s0;
#endif

void main() {
#if FX_TARGET == 0
  oC0 = vec4(1.0);
#elif FX_TARGET == 1
  oC0 = texture(s0, oT0.xy);
#else
  oC0 = oT0;
#endif
}
