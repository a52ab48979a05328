// CrtRandom.cpp -- the 15-bit linear congruential rand of the original C runtime.
#include "platform/crt/CrtRandom.h"

#include <atomic>
#include <cstdint>

namespace {
std::atomic<uint32_t> g_state{1};
}

namespace crt {

int rand() {
  uint32_t x = g_state.load(std::memory_order_relaxed);
  x = x * 214013u + 2531011u;
  g_state.store(x, std::memory_order_relaxed);
  return static_cast<int>((x >> 16) & 0x7FFFu);
}

void srand(unsigned int seed) { g_state.store(seed, std::memory_order_relaxed); }

}  // namespace crt
