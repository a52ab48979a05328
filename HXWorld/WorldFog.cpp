// WorldFog.cpp -- the clear colour and the far plane of the fog.
#include "HXWorld/WorldFog.h"

#include <cmath>

#include "scene/SceneFrame.h"

namespace {

uint32_t Byte(float v) {
  if (v >= 1.0f) return 255;
  // Written as a negated test so that NaN also gives 0.
  if (!(v > 0.0f)) return 0;
  return static_cast<uint32_t>(v * 255.0f + 0.5f);
}

float Channel(uint32_t colour, int shift) { return static_cast<float>((colour >> shift) & 0xFF) / 255.0f; }

}  // namespace

uint32_t WorldClearColour(const FogParams_t& fog, uint32_t clearColour) {
  if (fog.m_uMode == 0) return clearColour;
  if (fog.m_uMode == 4) return fog.m_uColour;
  const float e = fog.m_fEndFactor;
  uint32_t out = 0;
  // Alpha is blended like the colours. With e = 0.25, a fog channel of 255 over a clear channel of
  // 0 gives 191.
  for (int shift = 24; shift >= 0; shift -= 8) {
    const float v = Channel(fog.m_uColour, shift) * (1.0f - e) + Channel(clearColour, shift) * e;
    out |= Byte(v) << shift;
  }
  return out;
}

void WorldFogClipFarPlane(SceneCameraInfo_t* camera, const FogParams_t& fog) {
  if (fog.m_uMode == 0 || !(fog.m_fEndFactor < 0.0625f)) return;
  D3DXMATRIX& p = camera->m_Projection;
  const float p22 = p._33;
  if (p22 == 0.0f || p22 == 1.0f) return;
  // Recovers the near distance from the projection: near 1 and far 5 give _33 = 1.25 and _43 =
  // -1.25, so n = 1. The test above keeps out the values that would divide by zero here or in the
  // far distance below.
  const float n = -p._43 / p22;
  D3DXMATRIX inverse;
  D3DXMatrixInverse(&inverse, nullptr, &camera->m_View);
  // The length of the inverse view's z row is the world length of one view unit of depth; the fog
  // distances are compared at that scale.
  const float l =
      std::sqrt(inverse._31 * inverse._31 + inverse._32 * inverse._32 + inverse._33 * inverse._33);
  if (!(l > 0.0f)) return;
  const float distance = fog.m_uMode == 4 ? fog.m_fExtra : fog.m_fEnd;
  // The far distance is n / (1 - 1 / _33), 1 / 0.2 = 5 in that example. Mode 4 skips this test, so
  // it can also move the plane outwards.
  if (fog.m_uMode != 4 && (n / (1.0f - 1.0f / p22)) * l <= distance) return;
  const float f = distance / l;
  const float nearScaled = n * l;
  if (!(f - nearScaled > 0.0f)) return;
  p._33 = f / (f - nearScaled);
  p._43 = -nearScaled * f / (f - nearScaled);
  D3DXMatrixMultiply(&camera->m_ViewProj, &camera->m_View, &p);
  camera->m_ViewVolume.Build(camera->m_ViewProj);
}
