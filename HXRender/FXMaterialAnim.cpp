// FXMaterialAnim.cpp -- texture-coordinate generators, the materials' animation.
#include "HXRender/FXMaterialAnim.h"

namespace {
constexpr float kTexelScale = 1.0f / 2048.0f;

void SetRow(float* row, float x, float y, float z, float w) {
  row[0] = x;
  row[1] = y;
  row[2] = z;
  row[3] = w;
}
}  // namespace

void FXTexGenInit(FXTexGen_t* record) {
  record->m_fTime = 0.0f;
  SetRow(record->m_vRowU, kTexelScale, 0.0f, 0.0f, 0.0f);
  SetRow(record->m_vRowV, 0.0f, kTexelScale, 0.0f, 0.0f);
  record->m_iType = 0;
  record->m_fSpeedU = 0.0f;
  record->m_fSpeedV = 0.0f;
  record->m_fScaleU = 1.0f;
  record->m_fScaleV = 1.0f;
  record->m_fRotCenterU = 0.0f;
  record->m_fRotCenterV = 0.0f;
  record->m_fRotSpeed = 0.0f;
}
