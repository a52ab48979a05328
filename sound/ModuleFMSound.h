// ModuleFMSound.h -- the sound module: the output library, the sound tables, the pool of playing
// sounds and the one mixer.
//
// Init brings the library up on the DirectSound output when "cl_sound" is set, else on the "no
// sound" output, and falls back to the latter; when neither starts, sounds are still created and
// managed and nothing is heard. Then the tables load and the mixer is made. Update clamps the
// frame time to 0.066 s, runs the mixer and the library's update. Shutdown deletes the mixer's
// sounds, waits for streams still opening, deletes the mixer and the samples, closes the library
// and frees the tables and the pool. The library's file and memory callbacks may run on its
// threads; everything else is the main thread's.
#pragma once
#include <cstddef>

#include "core/Module.h"
#include "core/RandomGenerator.h"

class ModuleFMSound_c : public Module_c {
 public:
  ModuleFMSound_c() : Module_c("FMSound") {}
  bool Init() override;
  void Shutdown() override;
  void Update(double seconds) override;
  Module_c** GetDependencies() override;
};

ModuleFMSound_c* GetModuleFMSound();

// dt when it is not above 0.066 s, else 0.066.
double ClampFrameTime(double dt);

// The subsystem's generator (unnamed: not on the generator list).
RandomGenerator_c& GetSoundRandom();

// The sound object pool: one group per family of sound, each as large as its largest class.
void* SoundPoolAlloc(size_t size);
void SoundPoolFree(void* block);
// Items in use in each of the pool's five groups (0 when the pool is not made).
int SoundPoolUsed(int group);
