// Clock.h -- the engine clock in seconds, the cycle counter and the timer module.
//
// One clock serves the whole program: the frame throttle, frame times, the demo pipes and every
// time-out. ModuleTimer_c chooses its source when it starts: the performance counter when the
// system has one, otherwise the multimedia millisecond clock with its resolution raised to 1 ms.
// Before the timer module has started the clock reads the millisecond clock. The clock functions
// read only values set once at start-up and may be called from any thread.
#pragma once
#include <cstdint>

#include "core/Module.h"

// The clock: performance counter / frequency, or the millisecond clock (unsigned 32-bit) / 1000.
double TimeGetSeconds();
// The clock minus the start time, which the first call stores (the timer module makes that call
// when it starts).
double TimeGetSecondsSinceStart();
// Waits by polling the clock, without sleeping, until it has advanced by the given seconds;
// returns the seconds. Meant only for the short waits of demo playback.
double TimeWaitSeconds(double seconds);
// The processor's time-stamp counter, in cycles.
uint64_t ReadTimeStampCounter();

class ModuleTimer_c : public Module_c {
 public:
  constexpr ModuleTimer_c() : Module_c("ModuleTimer_c") {}
  bool Init() override;
  void Shutdown() override;
};

ModuleTimer_c* GetModuleTimer();
