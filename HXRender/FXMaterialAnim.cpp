// FXMaterialAnim.cpp -- texture-coordinate generators and opacity noise.
#include "HXRender/FXMaterialAnim.h"

#include <cmath>

#include "core/FloatToInt.h"
#include "core/SinCosTable.h"
#include "core/RandomLcg.h"

namespace {

constexpr float kTexelScale = 1.0f / 2048.0f;
constexpr float kPi = 3.1415927f;

// A random fraction 0..1 from the 15-bit runtime generator.
float RandomFraction() { return RandomUnit(); }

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

void FXTexGenUpdate(FXTexGen_t* record, float dt) {
  float t = record->m_fTime;
  if (record->m_iType == 0) {
    SetRow(record->m_vRowU, record->m_fScaleU * kTexelScale, 0.0f, record->m_fSpeedU * t,
           record->m_fSpeedV * t);
    SetRow(record->m_vRowV, 0.0f, record->m_fScaleV * kTexelScale, 0.0f, 0.0f);
  } else if (record->m_iType == 1) {
    // The angle in units of 65536 per turn. Only its low 16 bits select table entries, so it is
    // reduced by whole turns first (keeping its sign, so the integer part is the one the whole
    // angle has): a time that grows without bound never leaves the integer range.
    float angle = record->m_fRotSpeed * t * 32768.0f / kPi;
    int32_t n = DoubleToInt(std::fmod(static_cast<double>(angle), 65536.0));
    if (n == INT32_MIN) n = 0;
    float s = g_fSinTable[(n >> 4) & 4095];
    float c = g_fSinTable[((n + 16384) >> 4) & 4095];
    float cu = record->m_fRotCenterU;
    float cv = record->m_fRotCenterV;
    SetRow(record->m_vRowU, c * kTexelScale, -s * kTexelScale, cu * (1.0f - c) + cv * s,
           cv * (1.0f - c) - cu * s);
    SetRow(record->m_vRowV, s * kTexelScale, c * kTexelScale, 0.0f, 0.0f);
  }
  record->m_fTime = t + dt;
}

void FXTexGenSetOffset(FXTexGen_t* record, float u, float v) {
  SetRow(record->m_vRowU, kTexelScale, 0.0f, u, v);
  SetRow(record->m_vRowV, 0.0f, kTexelScale, 0.0f, 0.0f);
}

void FXNoiseGenInit(FXNoiseGen_t* record) { *record = {0.0f, 1.0f, 0.2f, 1.0f, 2.0f, 0.0f, 0.1f}; }

float FXNoiseGenUpdate(FXNoiseGen_t* record, float dt) {
  record->m_fTime += dt;
  if (record->m_fTime > record->m_fPeriod) {
    record->m_fTime -= record->m_fPeriod;
    record->m_fPeriod =
        record->m_fPeriodMin + (record->m_fPeriodMax - record->m_fPeriodMin) * RandomFraction();
    // A period of 0 (or less, or not a number) would divide by zero: the time then restarts.
    if (record->m_fPeriod > 0.0f) {
      record->m_fTime -= std::floor(record->m_fTime / record->m_fPeriod) * record->m_fPeriod;
    } else {
      record->m_fTime = 0.0f;
    }
  }
  float period = record->m_fPeriod;
  float x = record->m_fTime < period * 0.5f ? record->m_fTime : period - record->m_fTime;
  float ramp = period > 0.0f ? 2.0f * x * (record->m_fMax - record->m_fMin) / period : 0.0f;
  return record->m_fMin + ramp - record->m_fNoise * RandomFraction();
}

uint32_t FXOpacityByte(float value) {
  float scaled = value * 255.0f;
  if (!(scaled >= 0.0f)) return 0;
  if (scaled > 255.0f) return 255;
  return static_cast<uint32_t>(scaled);
}
