// LevelSounds.h -- the level's sound emitters that wait for play: the level's commands list them
// while the map is built, and they start once when play begins.
//
// The list holds one reference on each emitter, so an emitter the world lets go before play is
// still valid to start (and then only releases). Main thread only.
#pragma once
#include <cstdint>

class SceneSound_c;

// Appends the emitter (its capacity doubling from 1024) and returns its index; -1 for null.
int32_t LandDescArrayPush(SceneSound_c* emitter);
// Starts every listed emitter, then empties the list (its storage stays).
void PlayLevelSounds();
// Lets go of every listed emitter without starting it.
void LevelSoundsClear();
int32_t LevelSoundsCount();
