// SoundMixer.cpp -- creation and release of sounds, slot limits, volume groups, ducking, pausing,
// hardware voices and the listener.
#include "sound/SoundMixer.h"

#include <emmintrin.h>

#include <cstring>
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
  for (int i = 0; i < total + 256; ++i) GrowList();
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

// A sound that outlives the mixer keeps its state.
SoundMixer_c::~SoundMixer_c() {
  for (int i = 0; i < m_Sounds.Count(); ++i)
    if (m_Sounds[i]) Unlist(i);
}

void SoundMixer_c::GrowList() {
  m_Sounds.Push(nullptr);
  m_States.Cover(m_Sounds.Count() - 1);
}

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
  if (ducking != m_DuckingStates.Count() || GetVolumeGroupCount() != m_GroupFaders.Count())
    m_bProductsDirty = 1;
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
  // A sound started again keeps its place: listed twice, it would step its fade twice a frame.
  if (sound->GetListPlace() < 0) {
    int free = m_Sounds.Find(nullptr);
    if (free < 0) {
      free = m_Sounds.Count();
      GrowList();
    }
    ListAt(free, sound);
  }
  sound->Start();
}

void SoundMixer_c::ListAt(int index, FMSound_c* sound) {
  m_Sounds[index] = sound;
  // Only these two classes keep the base fade and the wave's volume; a class derived from them
  // later takes the virtual path.
  const std::type_info& type = typeid(*sound);
  bool wave = type == typeid(FMSound_Wave_c) || type == typeid(FMSound_Wave3d_c);
  sound->ListInStates(&m_States, index, wave);
  auto narrow = [](int group) { return static_cast<int16_t>(group >= 0 && group < INT16_MAX ? group : -1); };
  int16_t volumeGroup = narrow(sound->GetVolumeGroup()), duckingGroup = narrow(sound->GetDuckingGroup());
  m_States.m_aiVolumeGroup[index] = volumeGroup;
  m_States.m_aiDuckingGroup[index] = duckingGroup;
  int product = ProductIndex(volumeGroup, duckingGroup);
  m_States.m_aiProduct[index] = product;
  m_States.m_afGroupProduct[index] = product < m_GroupProducts.Count() ? m_GroupProducts[product] : 0.0f;
  if (duckingGroup >= 0) {
    while (m_DuckingListed.Count() <= duckingGroup) m_DuckingListed.Push(0);
    ++m_DuckingListed[duckingGroup];
  }
}

void SoundMixer_c::Unlist(int index) {
  FMSound_c* sound = m_Sounds[index];
  m_Sounds[index] = nullptr;
  int duckingGroup = m_States.m_aiDuckingGroup[index];
  if (duckingGroup >= 0 && duckingGroup < m_DuckingListed.Count()) --m_DuckingListed[duckingGroup];
  if (sound && sound->GetListPlace() == index)
    sound->UnlistFromStates();
  else
    m_States.Clear(index);
}

int SoundMixer_c::ProductIndex(int volumeGroup, int duckingGroup) const {
  // A table reload may leave a group index past the new counts: such a group counts as none, as
  // GroupFactor and DuckingFactor have it.
  int v = volumeGroup < m_iProductVolumeGroups ? volumeGroup : -1;
  int d = duckingGroup < m_iProductDuckingGroups ? duckingGroup : -1;
  if (m_iProductDuckingGroups < 0) return 0;
  return (v + 1) * (m_iProductDuckingGroups + 1) + d + 1;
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
  Forget(sound);
  delete sound;
}

void SoundMixer_c::Forget(FMSound_c* sound) {
  int place = sound->GetListPlace();
  if (place >= 0 && place < m_Sounds.Count() && m_Sounds[place] == sound)
    Unlist(place);
  else
    sound->UnlistFromStates();
}

void SoundMixer_c::DeleteAt(int index) {
  FMSound_c* sound = m_Sounds[index];
  Unlist(index);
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
    m_bProductsDirty = 1;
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
  m_DuckingTargets.Resize(n);
  float* target = m_DuckingTargets.Data();
  for (int i = 0; i < n; ++i) target[i] = 1.0f;
  // Each group's target is the smallest factor M(i, j) of the other active groups j, taken in
  // the order of j. A factor outside the matrix is 1, which lowers no target: only the groups
  // inside it are visited, an active group's column at a time.
  int size = 0;
  const float* matrix = GetDuckingMatrix(&size);
  int inside = n < size ? n : size;
  for (int j = 0; j < inside; ++j) {
    if (!m_DuckingStates[j].m_bActive) continue;
    const float* column = matrix + static_cast<size_t>(size) * j;
    float own = target[j];
    for (int i = 0; i < inside; ++i) target[i] = column[i] < target[i] ? column[i] : target[i];
    target[j] = own;
  }
  for (int i = 0; i < n; ++i) {
    float m = target[i];
    m = m < 0.0f ? 0.0f : m > 1.0f ? 1.0f : m;
    FadeValue& fader = m_DuckingStates[i].m_Fader;
    if (m != fader.m_fTarget || fader.m_dTimeLeft > kDuckingTime) {
      fader.m_fTarget = m;
      fader.m_dTimeLeft = kDuckingTime;
      fader.m_fRate = static_cast<float>((m - fader.m_fValue) * 0.5);
    }
    if (fader.m_dTimeLeft > 0.0) {
      FadeValueStep(&fader, dt);
      m_bProductsDirty = 1;
    }
  }
}

void SoundMixer_c::FillGroupProducts() {
  int volumeGroups = m_GroupFaders.Count(), duckingGroups = m_DuckingStates.Count();
  bool counts = volumeGroups != m_iProductVolumeGroups || duckingGroups != m_iProductDuckingGroups;
  // The table changes only with the counts, the master volume or a fader's value (set or
  // stepped); most frames change none.
  if (!counts && !m_bProductsDirty && std::memcmp(&m_fProductsMaster, &m_fMasterVolume, sizeof(float)) == 0)
    return;
  m_bProductsDirty = 0;
  m_fProductsMaster = m_fMasterVolume;
  int stride = duckingGroups + 1;
  m_GroupProducts.Resize((volumeGroups + 1) * stride);
  // The same products, in the same order, as ApplyVolume forms: a volume is the same to the bit
  // whichever path gives it.
  for (int v = -1; v < volumeGroups; ++v) {
    float group = m_fMasterVolume * GroupFactor(v);
    for (int d = -1; d < duckingGroups; ++d)
      m_GroupProducts[(v + 1) * stride + d + 1] = group * DuckingFactor(d);
  }
  m_iProductVolumeGroups = volumeGroups;
  m_iProductDuckingGroups = duckingGroups;
  for (int i = 0; i < m_Sounds.Count(); ++i) {
    if (!m_Sounds[i]) continue;
    int product = ProductIndex(m_States.m_aiVolumeGroup[i], m_States.m_aiDuckingGroup[i]);
    m_States.m_aiProduct[i] = product;
    m_States.m_afGroupProduct[i] = m_GroupProducts[product];
  }
}

namespace {

// Calls the function with every place whose flags carry the mark, eight places' flags at a
// time; the function may list sounds (the arrays grow) or delete them.
template <typename Fn_T>
void ForEachMarked(const SoundVoiceStates_c& states, uint8_t mark, Fn_T fn) {
  const uint64_t marks = 0x0101010101010101ull * mark;
  for (int i = 0; i < states.Count(); i += 8) {
    uint64_t word;
    std::memcpy(&word, &states.m_auFlags[i], sizeof(word));
    if (!(word & marks)) continue;
    for (int k = i; k < i + 8; ++k)
      if (states.m_auFlags[k] & mark) fn(k);
  }
}

}  // namespace

void SoundMixer_c::ReleaseFinished() {
  // Only mixer-listed sounds carry the mark, which StartSound sets before it lists them.
  ForEachMarked(m_States, SOUND_STATE_AUTO_RELEASE, [this](int k) {
    if (!(m_States.m_auFlags[k] & SOUND_STATE_LISTED)) return;
    if (!m_Sounds[k]->IsPlaying()) DeleteAt(k);
  });
}

void SoundMixer_c::StepFades(double dt) {
  ForEachMarked(m_States, SOUND_STATE_STEP, [this, dt](int k) {
    if (m_States.m_auFlags[k] & SOUND_STATE_WAVE)
      m_States.StepFade(k, dt);
    else
      m_Sounds[k]->UpdateFade(dt);  // a sound array may release or start members as it steps
  });
}

void SoundMixer_c::GiveVolumes() {
  // First every place's volume and voice step, four at a time, noting the runs of four that
  // hold a changed step or a sound that takes more (no calls here, so the loop keeps to the
  // arrays); then each noted run, place by place.
  const int count = m_States.Count();
  m_VolumeRuns.Resize(count / 4);
  int runs = 0;
  {
    const float* groupProducts = m_States.m_afGroupProduct.Data();
    const float* own = m_States.m_afOwnVolume.Data();
    const float* fade = m_States.m_afFadeValue.Data();
    const float* scale = m_States.m_afVolumeScale.Data();
    const int32_t* given = m_States.m_aiVoiceVolume.Data();
    const uint8_t* marks = m_States.m_auFlags.Data();
    int32_t* noted = m_VolumeRuns.Data();
    const __m128 scale255 = _mm_set1_ps(255.0f);
    const __m128i zero = _mm_setzero_si128(), top = _mm_set1_epi32(255);
    constexpr uint32_t kScalarMarks = 0x01010101u * SOUND_STATE_SCALAR;
    for (int i = 0; i < count; i += 4) {
      // master x groups x own faded volume x volume scale, in ApplyVolume's order.
      __m128 faded = _mm_mul_ps(_mm_loadu_ps(own + i), _mm_loadu_ps(fade + i));
      __m128 volume = _mm_mul_ps(_mm_mul_ps(_mm_loadu_ps(groupProducts + i), faded), _mm_loadu_ps(scale + i));
      // The truncation gives the most negative integer for NaN and what does not fit, as
      // FloatToInt does; the voice's step is that clamped to 0..255.
      __m128i step = _mm_cvttps_epi32(_mm_mul_ps(volume, scale255));
      step = _mm_and_si128(step, _mm_cmpgt_epi32(step, zero));
      __m128i over = _mm_cmpgt_epi32(step, top);
      step = _mm_or_si128(_mm_andnot_si128(over, step), _mm_and_si128(over, top));
      __m128i last = _mm_loadu_si128(reinterpret_cast<const __m128i*>(given + i));
      int changed = ~_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(step, last))) & 0xF;
      uint32_t flags;
      std::memcpy(&flags, marks + i, sizeof(flags));
      noted[runs] = i;
      runs += (changed | (flags & kScalarMarks)) != 0;
    }
  }
  for (int r = 0; r < runs; ++r) {
    for (int k = m_VolumeRuns[r]; k < m_VolumeRuns[r] + 4; ++k) {
      // Read again: a release before may have deleted the sound, an array with its members.
      uint8_t mark = m_States.m_auFlags[k];
      if (!(mark & SOUND_STATE_LISTED)) continue;
      FMSound_c* sound = m_Sounds[k];
      float faded = m_States.m_afOwnVolume[k] * m_States.m_afFadeValue[k];
      float volume = m_States.m_afGroupProduct[k] * faded * m_States.m_afVolumeScale[k];
      if (mark & SOUND_STATE_MIXER_OWNED) {
        if (mark & SOUND_STATE_WAVE)
          static_cast<FMSound_Wave_c*>(sound)->SetVoiceVolume(volume);
        else
          sound->SetVolume(volume);
      }
      // Released after fading out as soon as it has its volume: nothing else in this pass
      // reads a sound released here (array members are never released this way).
      if ((mark & SOUND_STATE_RELEASE_AFTER_FADE_OUT) && faded < kReleaseVolume) DeleteAt(k);
    }
  }
}

void SoundMixer_c::Update(double dt) {
  SyncGroupCounts();
  for (int i = 0; i < m_GroupFaders.Count(); ++i) {
    if (!(m_GroupFaders[i].m_dTimeLeft > 0.0)) continue;
    FadeValueStep(&m_GroupFaders[i], dt);
    m_bProductsDirty = 1;
  }
  // Every listed sound, playing or not, makes its ducking group active; a finished one-shot is
  // deleted after it has done so, as its group counts for this frame still.
  int groups = m_DuckingStates.Count();
  for (int i = 0; i < groups; ++i)
    m_DuckingStates[i].m_bActive = i < m_DuckingListed.Count() && m_DuckingListed[i] > 0 ? 1 : 0;
  ReleaseFinished();
  UpdateDucking(dt);
  FillGroupProducts();
  StepFades(dt);
  GiveVolumes();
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
