// CutSceneRoot.cpp -- the cut-scene root transform from the current world's ground area.
#include "core/CutSceneRoot.h"

namespace {
CutSceneWorldGroundFunc_t g_groundFunc = nullptr;

// The product as the 32-bit integer arithmetic gives it, wrapping instead of overflowing.
int32_t HalfProduct(int32_t count, int32_t size) {
  int32_t product = static_cast<int32_t>(static_cast<uint32_t>(count) * static_cast<uint32_t>(size));
  return product / 2;
}
}  // namespace

void SetCutSceneWorldGroundFunc(CutSceneWorldGroundFunc_t func) { g_groundFunc = func; }

D3DXMATRIX* CutSceneRootTransform(D3DXMATRIX* out) {
  CutSceneWorldGround_t ground{};
  if (g_groundFunc && g_groundFunc(&ground)) {
    float x = static_cast<float>(HalfProduct(ground.m_iTilesX, ground.m_iTileSizeX));
    float z = static_cast<float>(HalfProduct(ground.m_iTilesZ, ground.m_iTileSizeZ));
    return D3DXMatrixTranslation(out, x, 0.0f, z);
  }
  return D3DXMatrixIdentity(out);
}
