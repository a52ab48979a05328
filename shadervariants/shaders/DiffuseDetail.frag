// DiffuseDetail.frag -- the diffusedetail kind's pixel shaders: the diffuse kind's, with the diffuse
// map (stage 3) replaced by its blend with the detail map (stage 1, at the same coordinates) by the
// detail map's alpha a: detail x a + diffuse x (1 - a). The "ps20" shaders blend the alpha too
// (a x a + (1 - a) x the diffuse alpha); those of the first paths keep the diffuse map's alpha.
// Shadow register c0, the draw opacity in c1.w.
layout(binding = 1) uniform sampler2D s1;
layout(binding = 3) uniform sampler2D s3;
#include "DiffuseLight.glsl"

void main() {
  vec4 detail = texture(s1, oT1.xy);
  vec4 t = texture(s3, oT3.xy);
  float a = detail.a;
  vec3 blend = detail.rgb * a + t.rgb * (1.0 - a);
#if FX_TARGET >= 2
  float alpha = a * a + (1.0 - a) * t.a;
#else
  float alpha = t.a;
#endif
  oC0 = vec4(clamp(DiffuseLight(c[0]) * blend, 0.0, 1.0), clamp(c[1].w * alpha, 0.0, 1.0));
}
