// Profiler.h -- timed samples in sections: 0 frame, 1 idle, 2 sound-library threads, 3 current.
#pragma once

void ProfilerPushSection(int section);
void ProfilerPopSection();
void ProfilerEndSection(int section);
void ProfileBegin(int section, int id);
void ProfileEnd(int section);
