// Clock.cpp -- the engine clock.
#include "core/Clock.h"

#include <chrono>

double TimeGetSeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

double TimeGetSecondsSinceStart() {
  static double start = TimeGetSeconds();
  return TimeGetSeconds() - start;
}

double TimeWaitSeconds(double seconds) {
  double until = TimeGetSeconds() + seconds;
  while (TimeGetSeconds() < until) {
  }
  return seconds;
}

uint64_t ReadTimeStampCounter() { return __builtin_ia32_rdtsc(); }
