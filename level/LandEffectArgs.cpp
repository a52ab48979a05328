// LandEffectArgs.cpp -- randomised arguments, angles and rotation of the land effects.
#include "level/LandEffectArgs.h"

#include <cmath>

#include "core/ConsoleCommand.h"
#include "core/FloatToInt.h"
#include "core/NamedRandomGenerators.h"
#include "core/RandomLcg.h"
#include "core/SinCosTable.h"

float LandRandomFloat(float low, float high) { return RandomLcgFloatRange(g_LandRandom.State(), low, high); }

float LandAngleNormalize(float degrees) {
  // fmod, not repeated subtraction: a huge angle would never come down by 360 at a time.
  const float tenths = std::trunc(std::fabs(degrees) * 10.0f) / 10.0f;
  const float angle = std::fmod(tenths, 360.0f);
  return std::isfinite(angle) ? angle : 0.0f;
}

float LandRandomAngle(const ConArgs_c& args, int i) {
  const float spread = args.GetFloat(i + 1);
  return LandAngleNormalize(args.GetFloat(i) + LandRandomFloat(-spread, spread));
}

void LandRandomPair(const ConArgs_c& args, int i, float* first, float* second) {
  const float s = args.GetFloat(i + 1), t = args.GetFloat(i + 3);
  *first = args.GetFloat(i) + LandRandomFloat(-s, s);
  *second = args.GetFloat(i + 2) + LandRandomFloat(-t, t);
}

void LandRandomPairHeight(const ConArgs_c& args, int i, bool addHeightOffset, float* first, float* second) {
  LandRandomPair(args, i, first, second);
  if (addHeightOffset) *first += kLandHeightOffset;
}

LandPoint_t LandRotatePoint(float degrees, int32_t x, int32_t z, int32_t cx, int32_t cz) {
  if (degrees == 0.0f) return {static_cast<float>(x), static_cast<float>(z)};
  // Only bits 4 to 15 select table entries, so the sum is taken unsigned (it may wrap); an angle
  // past the integer range turns as 0 does.
  const uint32_t u = static_cast<uint32_t>(DoubleToInt(static_cast<double>(degrees * 32768.0f / 180.0f)));
  const float c = g_fSinTable[((u + 16384u) >> 4) & 4095u];
  const float s = g_fSinTable[(u >> 4) & 4095u];
  const float dx = static_cast<float>(x - cx), dz = static_cast<float>(z - cz);
  return {static_cast<float>(cx) + dx * c - dz * s, static_cast<float>(cz) + dx * s + dz * c};
}
