// vsTileMapFog.vert -- the fog sheets of the terrain tile map: the constants of LandscapeFog.glsl,
// g_vCameraPos c15 (the sheet's edge fades out with the distance from the camera, by g_Levels.w)
// and g_vVScale c20 (the scales of the two layers' coordinates: x, y for layer 1, z, w for layer
// 2). No scene fog.
#include "LandscapeFog.glsl"
void main() {
  vec4 p = LandPosition();
  oPos = LandClipPosition(p);
  oT0 = vec4(p.x * c[20].x, p.z * c[20].y, 0.0, 1.0);
  oT1 = vec4(p.x * c[20].z, p.z * c[20].w, 0.0, 1.0);
  oD0 = LandFogWeights(p, 1.0);
  oD0.y *= clamp(1.0 - length(p.xyz - c[15].xyz) * c[1].w, 0.0, 1.0);
  oD1 = vec4(clamp(v_NORMAL0.y * 2.0 - 1.0, 0.0, 1.0));
}
