// LevelSounds.cpp -- the level's sound emitters that wait for play.
#include "level/LevelSounds.h"

#include "core/PointerArray.h"
#include "scene/SceneSound.h"

namespace {
// Queues sound emitters, holding a reference on each until play starts them or a clear drops them;
// both ways empty the array, so no reference is released twice.
GrowArray_T<SceneSound_c*, 1024> g_Emitters;
}  // namespace

int32_t LandDescArrayPush(SceneSound_c* emitter) {
  if (!emitter) return -1;
  emitter->AddRef();
  return g_Emitters.Push(emitter);
}

void PlayLevelSounds() {
  for (SceneSound_c* emitter : g_Emitters) {
    // Play comes first, since the list's reference may be the last.
    emitter->Play();
    emitter->Release();
  }
  g_Emitters.Empty();
}

void LevelSoundsClear() {
  for (SceneSound_c* emitter : g_Emitters) emitter->Release();
  g_Emitters.Empty();
}

int32_t LevelSoundsCount() { return g_Emitters.Count(); }
