// ViewFadeTracker.h -- the timed screen fades of the game: each waits for its start and then moves
// the full-screen fade towards its opacity over its duration. Waiting does not count while the
// game is paused.
//
// One queue for the process; the frame driver advances it. Main thread only.
#pragma once
#include <cstdint>

// Queues a fade towards the colour (ARGB) and opacity over the seconds, starting after the delay
// (at once for a delay of 0 or less).
void ViewFadeQueue(uint32_t colour, float opacity, double duration, double delay);
// Advances the waiting fades by dt unless paused; each whose delay has passed starts.
void ViewFadeUpdate(double dt, bool paused);
int32_t ViewFadeWaiting();
void ViewFadeReset();
