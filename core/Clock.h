// Clock.h -- the engine clock: seconds as a double, from the performance counter.
#pragma once
#include <cstdint>

double TimeGetSeconds();
double TimeGetSecondsSinceStart();
double TimeWaitSeconds(double seconds);
uint64_t ReadTimeStampCounter();
