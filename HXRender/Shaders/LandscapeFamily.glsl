// LandscapeFamily.glsl -- the vertex shaders of the landscape family. Beside the constants of
// LandscapeFog.glsl: g_TexMatrix1-g_TexMatrix4 c2-c5 (the layers' transforms, oT0, oT1, oT5, oT6),
// g_vCameraPos c19, g_vVScale c20 (the layers' drift with the ground height, x and y for layer 1,
// z and w for layer 2), g_vViewport c21 (scale and offset of the screen coordinates in oT3, with
// the linear depth in oT4.x), g_fHeightScale c22.x (the waves' height), g_SceneFog c23 (the scene's
// fog: a d^2 + b, at least c23.z). With SHADOW_MATRIX, g_ShadowMatrix c15-c18 gives the shadow-map
// coordinates in oT2; with SCENE_FOG2, g_SceneFog2 c24 adds a height fog below c24.w.
#include "LandscapeFog.glsl"
void main() {
  vec4 p = LandPosition();
  vec4 clip = LandClipPosition(p);
  oPos = clip;
  oT0 = LandLayer(p, c[2]) + vec4(p.y * c[20].xy, 0.0, 0.0);
  oT1 = LandLayer(p, c[3]) + vec4(p.y * c[20].zw, 0.0, 0.0);
#ifdef SHADOW_MATRIX
  oT2 = vec4(dot(c[15], p), dot(c[16], p), dot(c[17], p), dot(c[18], p));
#else
  oT2 = vec4(0.0, 0.0, 0.0, 1.0);
#endif
  vec2 screen = vec2(0.5 * (clip.x + clip.w), 0.5 * (clip.w - clip.y));
  oT3 = vec4(screen * c[21].xy + clip.w * c[21].zw, 0.0, clip.w);
  oT4 = vec4(clip.w, 0.0, 0.0, 1.0);
  oT5 = LandLayer(p, c[4]);
  oT6 = LandLayer(p, c[5]);
  oD0 = LandFogWeights(p, c[22].x);
  oD1 = vec4(clamp(v_NORMAL0.y * 2.0 - 1.0, 0.0, 1.0));
  vec3 e = p.xyz - c[19].xyz;
  float fog = min(max(dot(e, e) * c[23].x + c[23].y, c[23].z), 1.0);
#ifdef SCENE_FOG2
  fog = min(fog, pow(max(c[24].w - p.y, 0.0), 2.0) * c[24].x + c[24].y);
#endif
  oFog = fog;
}
