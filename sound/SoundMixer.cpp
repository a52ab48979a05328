// SoundMixer.cpp -- creation and release of sounds, slot limits, volume groups, ducking, pausing,
// hardware voices and the listener.
#include "sound/SoundMixer.h"

#include <typeinfo>
#include <vector>

#include "core/FileSystem.h"
#include "core/MissingFile.h"
#include "core/ModuleQrnConfig.h"
#include "platform/sound/FSound.h"
#include "sound/FMSample.h"
#include "sound/FMSoundArray.h"
#include "sound/FMSoundStream.h"
#include "sound/FMSoundWave.h"

namespace {

constexpr double kDuckingTime = 2.0;
constexpr float kReleaseVolume = 0.001f;

// Inserts the slot into the list ordered by descending "prefer_hw", at the place a bisection
// finds.
void InsertByPreference(std::vector<SoundSlot_t*>& list, SoundSlot_t* slot) {
  int start = 0, end = static_cast<int>(list.size());
  int probe = end / 2;
  float value = slot->GetPreferHw();
  while (probe != end) {
    float other = list[probe]->GetPreferHw();
    if (other > value)
      start = probe + 1;
    else if (other < value)
      end = probe;
    else
      break;
    probe = (start + end) / 2;
  }
  list.insert(list.begin() + probe, slot);
}

void AssignList(const std::vector<SoundSlot_t*>& list, int voices) {
  int budget = voices;
  bool hardware = !g_EngineSettings.m_bClSwsound;
  for (int pass = 0; pass < 2; ++pass) {
    bool alwaysPlay = pass == 1;
    for (SoundSlot_t* slot : list) {
      if (slot->IsAlwaysPlay() != alwaysPlay) continue;
      int need = alwaysPlay ? slot->GetLimit() : slot->GetLimit() - 1;
      if (need < 0) need = 0;
      if (budget < need) continue;
      slot->SetHardware(hardware);
      budget -= need;
    }
  }
}

}  // namespace

SoundMixer_c::SoundMixer_c() : m_fMasterVolume(g_EngineSettings.m_fClVolumeMaster) {
  int total = 0;
  FSOUND_GetNumHWChannels(&m_iHardware2D, &m_iHardware3D, &total);
  for (int i = 0; i < total + 256; ++i) {
    m_Sounds.Push(nullptr);
    m_Entries.Push({-1, -1, 0, 0});
  }
  AssignHardwareVoices();
  SyncGroupCounts();
  const struct {
    const char* name;
    float value;
  } starts[] = {{"music", g_EngineSettings.m_fClVolumeMusic},
                {"voice", g_EngineSettings.m_fClVolumeVoice},
                {"effects_3d", g_EngineSettings.m_fClVolumeEffects},
                {"ui", g_EngineSettings.m_fClVolumeUi}};
  for (const auto& start : starts) SetSlotVolume(start.name, start.value, 0.0);
}

SoundMixer_c::~SoundMixer_c() = default;

void SoundMixer_c::AssignHardwareVoices() {
  std::vector<SoundSlot_t*> list2D, list3D;
  for (int i = 0; i < GetSoundSlotCount(); ++i) {
    SoundSlot_t* slot = GetSoundSlotAt(i);
    InsertByPreference(slot->Is3D() ? list3D : list2D, slot);
  }
  AssignList(list2D, m_iHardware2D);
  AssignList(list3D, m_iHardware3D);
}

void SoundMixer_c::SyncGroupCounts() {
  int ducking = GetDuckingGroupCount();
  while (m_DuckingStates.Count() < ducking) m_DuckingStates.Push({0, {1.0f, 0.0f, 1.0f, 0.0}});
  while (m_DuckingStates.Count() > ducking) m_DuckingStates.RemoveAt(m_DuckingStates.Count() - 1);
  int groups = GetVolumeGroupCount();
  while (m_GroupFaders.Count() < groups) m_GroupFaders.Push({1.0f, 0.0f, 1.0f, 0.0});
  while (m_GroupFaders.Count() > groups) m_GroupFaders.RemoveAt(m_GroupFaders.Count() - 1);
}

int SoundMixer_c::CountInSlot(const SoundSlot_t* slot) const {
  int count = 0;
  for (int i = 0; i < m_Sounds.Count(); ++i) {
    FMSound_c* sound = m_Sounds[i];
    if (sound && sound->CountsTowardsLimit() && sound->GetSlot() == slot) ++count;
  }
  return count;
}

FMSound_c* SoundMixer_c::CreateSound(SoundInfoTable_c* info) {
  if (!info || !info->GetSlot() || !g_EngineSettings.m_bClSoundModule) return nullptr;
  SoundSlot_t* slot = info->GetSlot();
  if (CountInSlot(slot) >= slot->GetLimit()) return nullptr;
  FMSound_c* sound = nullptr;
  switch (info->GetType()) {
    case SOUND_TYPE_SOUND: {
      FMSample_c* sample = GetOrCreateSample(info);
      if (!sample) return nullptr;
      SoundInfoTable_c* owner = sample->GetInfo();
      if (slot->Is3D())
        sound = new FMSound_Wave3d_c(owner, sample);
      else
        sound = new FMSound_Wave_c(owner, sample);
      break;
    }
    case SOUND_TYPE_STREAM: {
      if (!FileExists(info->GetFileName())) return nullptr;
      FSOUND_STREAM* stream = FSOUND_Stream_Open(info->GetFileName(), info->GetOpenMode(), 0, 0);
      if (!stream) return nullptr;
      if (slot->Is3D())
        sound = new FMSound_Stream3d_c(info, stream);
      else
        sound = new FMSound_Stream_c(info, stream);
      break;
    }
    case SOUND_TYPE_ARRAY: {
      SoundArray_t* array = FindSoundArray(info->GetFileName());
      if (!array) return nullptr;
      if (slot->Is3D())
        sound = new FMSound_SoundArray3d_c(info, array);
      else
        sound = new FMSound_SoundArray_c(info, array);
      break;
    }
    default:
      return nullptr;
  }
  sound->Prepare();
  return sound;
}

FMSound_c* SoundMixer_c::CreateSoundByName(const char* name) {
  SoundInfoTable_c* info = SoundInfoFind(name);
  if (!info) WarnMissingFile(MISSING_SOUND, name);
  return info ? CreateSound(info) : nullptr;
}

void SoundMixer_c::StartSound(FMSound_c* sound, bool oneShot) {
  if (!sound) return;
  if (oneShot) sound->SetAutoRelease();
  ApplyVolume(sound);
  int free = m_Sounds.Find(nullptr);
  if (free < 0) {
    free = m_Sounds.Count();
    m_Sounds.Push(nullptr);
    m_Entries.Push({-1, -1, 0, 0});
  }
  ListAt(free, sound);
  sound->Start();
}

void SoundMixer_c::ListAt(int index, FMSound_c* sound) {
  m_Sounds[index] = sound;
  // Only these two classes keep the base fade and the wave's volume; a class derived from them
  // later takes the virtual path.
  const std::type_info& type = typeid(*sound);
  bool wave = type == typeid(FMSound_Wave_c) || type == typeid(FMSound_Wave3d_c);
  int volumeGroup = sound->GetVolumeGroup(), duckingGroup = sound->GetDuckingGroup();
  auto narrow = [](int group) { return static_cast<int16_t>(group >= 0 && group < INT16_MAX ? group : -1); };
  m_Entries[index] = {narrow(volumeGroup), narrow(duckingGroup), static_cast<uint8_t>(wave ? 1 : 0),
                      static_cast<uint8_t>(sound->IsAutoRelease() ? 1 : 0)};
}

FMSound_c* SoundMixer_c::PlaySound(SoundInfoTable_c* info, bool oneShot) {
  FMSound_c* sound = CreateSound(info);
  StartSound(sound, oneShot);
  return sound;
}

FMSound_c* SoundMixer_c::PlaySoundByName(const char* name, bool oneShot) {
  SoundInfoTable_c* info = SoundInfoFind(name);
  if (!info) WarnMissingFile(MISSING_SOUND, name);
  return info ? PlaySound(info, oneShot) : nullptr;
}

void SoundMixer_c::ReleaseSound(FMSound_c* sound) {
  if (!sound) return;
  for (int i = 0; i < m_Sounds.Count(); ++i)
    if (m_Sounds[i] == sound) m_Sounds[i] = nullptr;
  delete sound;
}

void SoundMixer_c::DeleteAt(int index) {
  FMSound_c* sound = m_Sounds[index];
  m_Sounds[index] = nullptr;
  delete sound;
}

void SoundMixer_c::DeleteSounds(bool onlyAutoRelease) {
  for (int i = 0; i < m_Sounds.Count(); ++i) {
    FMSound_c* sound = m_Sounds[i];
    if (sound && sound->IsMixerOwned() && (!onlyAutoRelease || sound->IsAutoRelease())) DeleteAt(i);
  }
}

void SoundMixer_c::ReleaseSoundsOfInstances() {
  for (int i = 0; i < m_Sounds.Count(); ++i) {
    FMSound_c* sound = m_Sounds[i];
    if (!sound || !sound->IsMixerOwned()) continue;
    auto* array = dynamic_cast<FMSound_SoundArray_c*>(sound);
    if ((sound->GetInfo() && sound->GetInfo()->IsInstance()) || (array && array->HoldsInstanceMember()))
      DeleteAt(i);
  }
}

void SoundMixer_c::SetPaused(bool pause) {
  if ((pause && m_iPauseDepth == 0) || (!pause && m_iPauseDepth == 1)) {
    for (int i = 0; i < m_Sounds.Count(); ++i)
      if (m_Sounds[i]) m_Sounds[i]->SetPaused(pause);
  }
  m_iPauseDepth += pause ? 1 : -1;
  if (m_iPauseDepth < 0) m_iPauseDepth = 0;
}

float SoundMixer_c::GetSlotVolume(const char* group) {
  SyncGroupCounts();
  SoundGroup_t* record = FindVolumeGroup(group);
  return record ? GroupFactor(record->m_iIndex) : 1.0f;
}

void SoundMixer_c::SetSlotVolume(const char* group, float value, double time) {
  SyncGroupCounts();
  SoundGroup_t* record = FindVolumeGroup(group);
  if (!record || record->m_iIndex >= m_GroupFaders.Count()) return;
  FadeValue& fader = m_GroupFaders[record->m_iIndex];
  if (time == 0.0) {
    fader.m_fValue = value;
    fader.m_fTarget = value;
    fader.m_dTimeLeft = 0.0;
    return;
  }
  FadeValueRetarget(&fader, value, time);
}

void SoundMixer_c::SetListener(const float* position, const float* forward, const float* up,
                               const float* velocity) {
  for (int i = 0; i < 4; ++i)
    if (position) m_afListenerPosition[i] = position[i];
  for (int i = 0; i < 3; ++i) {
    if (forward) m_afListenerForward[i] = forward[i];
    if (up) m_afListenerUp[i] = up[i];
    if (velocity) m_afListenerVelocity[i] = velocity[i];
  }
}

float SoundMixer_c::GroupFactor(int group) const {
  return group >= 0 && group < m_GroupFaders.Count() ? m_GroupFaders[group].m_fValue : 1.0f;
}

float SoundMixer_c::DuckingFactor(int group) const {
  return group >= 0 && group < m_DuckingStates.Count() ? m_DuckingStates[group].m_Fader.m_fValue : 1.0f;
}

void SoundMixer_c::ApplyVolume(FMSound_c* sound) {
  if (!sound || !sound->IsMixerOwned()) return;
  float volume = m_fMasterVolume * GroupFactor(sound->GetVolumeGroup()) *
                 DuckingFactor(sound->GetDuckingGroup()) * sound->GetFadedVolume() * sound->GetVolumeScale();
  sound->SetVolume(volume);
}

void SoundMixer_c::UpdateDucking(double dt) {
  int n = m_DuckingStates.Count();
  for (int i = 0; i < n; ++i) {
    float m = 1.0f;
    for (int j = 0; j < n; ++j) {
      if (j == i || !m_DuckingStates[j].m_bActive) continue;
      float factor = GetDuckingFactor(i, j);
      if (factor < m) m = factor;
    }
    m = m < 0.0f ? 0.0f : m > 1.0f ? 1.0f : m;
    FadeValue& fader = m_DuckingStates[i].m_Fader;
    if (m != fader.m_fTarget || fader.m_dTimeLeft > kDuckingTime) {
      fader.m_fTarget = m;
      fader.m_dTimeLeft = kDuckingTime;
      fader.m_fRate = static_cast<float>((m - fader.m_fValue) * 0.5);
    }
  }
  for (int i = 0; i < n; ++i) FadeValueStep(&m_DuckingStates[i].m_Fader, dt);
}

void SoundMixer_c::FillGroupProducts() {
  int volumeGroups = m_GroupFaders.Count(), duckingGroups = m_DuckingStates.Count();
  int stride = duckingGroups + 1;
  m_GroupProducts.Resize((volumeGroups + 1) * stride);
  // The same products, in the same order, as ApplyVolume forms: a volume is the same to the bit
  // whichever path gives it.
  for (int v = -1; v < volumeGroups; ++v)
    for (int d = -1; d < duckingGroups; ++d)
      m_GroupProducts[(v + 1) * stride + d + 1] = m_fMasterVolume * GroupFactor(v) * DuckingFactor(d);
}

void SoundMixer_c::Update(double dt) {
  SyncGroupCounts();
  for (int i = 0; i < m_GroupFaders.Count(); ++i) FadeValueStep(&m_GroupFaders[i], dt);
  // Every listed sound, playing or not, makes its ducking group active; a finished one-shot is
  // deleted after it has done so, as its group counts for this frame still.
  int groups = m_DuckingStates.Count();
  for (int i = 0; i < groups; ++i) m_DuckingStates[i].m_bActive = 0;
  for (int i = 0; i < m_Sounds.Count(); ++i) {
    FMSound_c* sound = m_Sounds[i];
    if (!sound) continue;
    const SoundMixerEntry_t& entry = m_Entries[i];
    if (entry.m_iDuckingGroup >= 0 && entry.m_iDuckingGroup < groups)
      m_DuckingStates[entry.m_iDuckingGroup].m_bActive = 1;
    if (entry.m_bAutoRelease && !sound->IsPlaying()) DeleteAt(i);
  }
  UpdateDucking(dt);
  FillGroupProducts();
  // A table reload may leave a group index past the new counts: such a group counts as none, as
  // GroupFactor and DuckingFactor have it.
  int volumeGroups = m_GroupFaders.Count(), stride = groups + 1;
  // Sounds are released after fading out as soon as they have their volume: nothing else in
  // this pass reads a sound released here (array members are never released this way).
  for (int i = 0; i < m_Sounds.Count(); ++i) {
    FMSound_c* sound = m_Sounds[i];
    if (!sound) continue;
    if (m_Entries[i].m_bWave) {
      sound->StepOwnFade(dt);
    } else {
      // A sound array may release or start members (entries of this list) as it steps.
      sound->UpdateFade(dt);
      sound = m_Sounds[i];
      if (!sound) continue;
    }
    SoundMixerEntry_t entry = m_Entries[i];
    float faded = sound->GetFadedVolume();
    if (sound->IsMixerOwned()) {
      int v = entry.m_iVolumeGroup < volumeGroups ? entry.m_iVolumeGroup : -1;
      int d = entry.m_iDuckingGroup < groups ? entry.m_iDuckingGroup : -1;
      float volume = m_GroupProducts[(v + 1) * stride + d + 1] * faded * sound->GetVolumeScale();
      if (entry.m_bWave)
        static_cast<FMSound_Wave_c*>(sound)->SetVoiceVolume(volume);
      else
        sound->SetVolume(volume);
    }
    if (sound->IsReleaseAfterFadeOut() && faded < kReleaseVolume) DeleteAt(i);
  }
  FSOUND_3D_Listener_SetAttributes(m_afListenerPosition, m_afListenerVelocity, m_afListenerForward[0],
                                   m_afListenerForward[1], m_afListenerForward[2], m_afListenerUp[0],
                                   m_afListenerUp[1], m_afListenerUp[2]);
  for (int i = 0; i < m_StreamsToClose.Count();) {
    FSOUND_STREAM* stream = m_StreamsToClose[i];
    int state = FSOUND_Stream_GetOpenState(stream);
    if (state == 0 || state == -3) {
      FSOUND_Stream_Close(stream);
      m_StreamsToClose.RemoveAt(i);
    } else {
      ++i;
    }
  }
}

void SoundMixer_c::DeferStreamClose(FSOUND_STREAM* stream) {
  if (stream) m_StreamsToClose.Push(stream);
}

void SoundMixer_c::CloseDeferredStreams() {
  for (FSOUND_STREAM* stream : m_StreamsToClose) SoundWaitAndCloseStream(stream);
  m_StreamsToClose.Free();
}
