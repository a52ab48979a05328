// SoundPreload.h -- loading every sound sample before play starts, so that no sound of the game
// waits for its file the first time it plays.
//
// Main thread only.
#pragma once
#include <cstdint>

// Acquires the sample of every sound record whose file is not loaded yet (records of one file
// share one sample, loaded once), telling onCount the number first and onStep after each; either
// may be null. Returns that number. The samples stay loaded with the reference taken.
int32_t SoundPreloadAll(void (*onCount)(int32_t count), void (*onStep)());
