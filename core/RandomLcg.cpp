// RandomLcg.cpp -- the linear congruential ranges and the runtime-rand range.
#include "core/RandomLcg.h"

#include <cmath>
#include <cstring>

#include "platform/crt/CrtRandom.h"

namespace {
uint32_t Advance(uint32_t* state) {
  *state = *state * 1664525u + 1013904223u;
  return *state;
}
}  // namespace

uint32_t RandomLcgRange(uint32_t* state, uint32_t low, uint32_t high) {
  // Equal bounds would make the modulus zero, so they leave before the step. With bounds 10 and 13
  // and a new state of 8, the result is 10 + 8 % 3 = 12.
  if (low == high) return high;
  return low + Advance(state) % (high - low);
}

uint32_t RandomLcgIndex(uint32_t* state, uint32_t count) {
  if (count == 0) return 0;
  return (Advance(state) >> 8) % count;
}

float RandomLcgFloatRange(uint32_t* state, float low, float high) {
  if (std::fabs(high - low) < 1.1920929e-7f) return high;
  // These bits form a float from 1 up to, but not including, 2. With state bits 0x400000 f is 1.5,
  // so bounds 2 and 6 give 4.
  uint32_t bits = 0x3F800000u | (Advance(state) & 0x007FFFFFu);
  float f;
  std::memcpy(&f, &bits, sizeof(f));
  return low + (f - 1.0f) * (high - low);
}

int32_t RandomCrtRange(int32_t low, int32_t high) {
  if (low == high) return low;
  // The difference is taken in 64 bits because bounds such as -2000000000 and 2000000000 would
  // overflow an int32_t.
  int64_t span = static_cast<int64_t>(high) - low;
  return static_cast<int32_t>(crt::rand() % span + low);
}

float RandomUnit() { return static_cast<float>(crt::rand()) / static_cast<float>(CRT_RAND_MAX); }

float RandomRange(float low, float high) { return low + RandomUnit() * (high - low); }
