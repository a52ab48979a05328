// Diffuse.frag -- the diffuse kind's pixel shaders: the lit colour (DiffuseLight.glsl, shadow
// register c0) times the diffuse map (stage 3), the map's alpha times the draw opacity (c1.w).
layout(binding = 3) uniform sampler2D s3;
#include "DiffuseLight.glsl"

void main() {
  vec4 t = texture(s3, oT3.xy);
  oC0 = vec4(clamp(DiffuseLight(c[0]) * t.rgb, 0.0, 1.0), clamp(c[1].w * t.a, 0.0, 1.0));
}
