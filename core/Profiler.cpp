// Profiler.cpp -- the profiler's sections and samples.
#include "core/Profiler.h"

void ProfilerPushSection(int) {}
void ProfilerPopSection() {}
void ProfilerEndSection(int) {}
void ProfileBegin(int, int) {}
void ProfileEnd(int) {}
