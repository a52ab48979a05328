// SinCosTable.cpp -- fills the 4096-entry sine table.
#include "core/SinCosTable.h"

#include <cmath>

float g_fSinTable[kSinTableSize];

extern "C" void SinCosTableInit() {
  const float pi = 3.14159265358979323846f;
  const float step = 1.0f / 32768.0f;
  for (int i = 0; i < kSinTableSize; ++i) {
    // Entry 1024 gives 16384 * pi / 32768, which is pi / 2, so a quarter turn reads as 1.
    float angle = static_cast<float>(i * 16) * pi * step;
    g_fSinTable[i] = static_cast<float>(std::sin(static_cast<double>(angle)));
  }
}
