// SoundPreload.cpp -- every sound sample loaded before play.
#include "sound/SoundPreload.h"

#include <cstring>
#include <vector>

#include "sound/FMSample.h"
#include "sound/SoundTables.h"

// Works in two passes, since onCount must have the total before the first load: the first gathers
// one record per file that has no sample yet, the second loads them. Three unloaded records of one
// file count once and give one onStep.
int32_t SoundPreloadAll(void (*onCount)(int32_t count), void (*onStep)()) {
  std::vector<SoundInfoTable_c*> pending;
  for (int i = 0; i < GetSoundInfoCount(); ++i) {
    SoundInfoTable_c* info = GetSoundInfoAt(i);
    if (!info || info->GetType() != SOUND_TYPE_SOUND || FindSample(info->GetFileName())) continue;
    bool listed = false;
    for (const SoundInfoTable_c* other : pending)
      listed = listed || std::strcmp(other->GetFileName(), info->GetFileName()) == 0;
    if (!listed) pending.push_back(info);
  }
  const auto count = static_cast<int32_t>(pending.size());
  if (onCount) onCount(count);
  for (SoundInfoTable_c* info : pending) {
    SoundInfoAcquireSamples(info);
    if (onStep) onStep();
  }
  return count;
}
