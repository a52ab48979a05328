// AppEntry.h -- the application start and shutdown, the frame driver and the idle hook.
#pragma once
#include "core/WinEntry.h"

// The frame callback on g_FrameCallbacks and the idle callback on g_IdleCallbacks.
void AppFrameDriver();
void AppIdle();
// The length of the last frame as the frame driver measured it on the game's current time: the
// first frame counts 1/30 s, a time of zero or less the smallest positive normal double, at most
// 1 s.
double AppGetFrameTime();
// The next frame counts as the first again (1/30 s), as after the start.
void AppFrameClockRestart();
// The processor check of the start: null puts the real one back (SSE reported by the processor).
void AppSetSseCheck(bool (*check)());
