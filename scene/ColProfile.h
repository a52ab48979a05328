// ColProfile.h -- the profiler sample that the collision queries run inside.
#pragma once
#include "core/Profiler.h"

constexpr int kProfileCollision = 7;

// Opens the collision sample in the calling thread's section for its lifetime.
class ColProfileScope_c {
 public:
  ColProfileScope_c() { ProfileBegin(PROFILER_CURRENT_SECTION, kProfileCollision); }
  ~ColProfileScope_c() { ProfileEnd(PROFILER_CURRENT_SECTION); }
  ColProfileScope_c(const ColProfileScope_c&) = delete;
  ColProfileScope_c& operator=(const ColProfileScope_c&) = delete;
};
