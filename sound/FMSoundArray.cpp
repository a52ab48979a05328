// FMSoundArray.cpp -- sound arrays: playlists, scheduling, fades of members and the retry after a
// refused member.
#include "sound/FMSoundArray.h"

#include <cfloat>
#include <cmath>

#include "core/Report.h"
#include "sound/FMSample.h"
#include "sound/SoundMixer.h"

namespace {

// The playlist length of an array: "playlist_length" when it picks fewer than all entries.
int PlaylistLength(const SoundArray_t* array) {
  int entries = array->GetEntryCount();
  int length = array->m_iPlaylistLength;
  return length > 0 && length < entries ? length : entries;
}

// Time divided by a scale, unless the scale is none to divide by.
double Scaled(double time, float scale) { return scale > 0.0f ? time / scale : time; }

void ReleaseMember(FMSound_c* member) {
  if (SoundMixer_c* mixer = GetSoundMixer())
    mixer->ReleaseSound(member);
  else
    delete member;
}

double ArrayLength(const SoundArray_t* array, int depth);

// The length of a record's sound as the tables and the loaded samples tell it: a wave's sample
// when it is loaded, a looped record endless, an array its playlist; 0 when it is not known (a
// stream opens only when it plays). The depth stops arrays that name each other (the tables
// drop such entries when they load).
double RecordLength(const SoundInfoTable_c* record, int depth) {
  if (!record || depth > kSoundArrayEntries) return 0.0;
  if (record->IsLooped()) return kSoundEndless;
  switch (record->GetType()) {
    case SOUND_TYPE_SOUND:
      if (const FMSample_c* sample = FindSample(record->GetFileName())) return sample->GetLength();
      return 0.0;
    case SOUND_TYPE_ARRAY:
      if (const SoundArray_t* array = FindSoundArray(record->GetFileName()))
        return ArrayLength(array, depth + 1);
      return 0.0;
    default:
      return 0.0;
  }
}

// The initial delay, then per playlist place the pause of its entry (the member's length and
// the next time where the entry's next flag is set, else the next time). A playlist drawn at
// random counts each place at the mean of the entries.
double ArrayLength(const SoundArray_t* array, int depth) {
  const int entries = array->GetEntryCount();
  if (entries == 0) return 0.0;
  double spans[kSoundArrayEntries] = {};
  double sum = 0.0;
  for (int i = 0; i < entries; ++i) {
    const SoundArrayEntry_t& entry = array->GetEntry(i);
    spans[i] = entry.m_fNextTime + (entry.m_bNextFlag ? RecordLength(entry.m_pSound, depth) : 0.0);
    sum += spans[i];
  }
  const int places = PlaylistLength(array);
  double length = array->m_fInitialDelay;
  if (array->m_iMode == SOUND_ARRAY_ROUND) {
    for (int i = 0; i < places; ++i) length += spans[i];
  } else {
    length += sum / entries * places;
  }
  return length < kSoundEndless ? length : kSoundEndless;
}

}  // namespace

double FMSound_SoundArray_c::GetLength() {
  if (m_bLooped) return kSoundEndless;
  const double length = Scaled(ArrayLength(m_pArray, 0), TimeDivisor());
  return std::isfinite(length) && length > 0.0 ? length : DBL_MIN;
}

FMSound_SoundArray_c::FMSound_SoundArray_c(SoundInfoTable_c* info, SoundArray_t* array)
    : FMSound_c(info),
      m_iPlaylistLength(PlaylistLength(array)),
      m_pArray(array),
      m_bLooped(info->IsLooped()) {
  m_bCountsTowardsLimit = 0;
  SetPausedFlag(true);
  float r = SoundRandomRange(-array->m_fInitialRandom, array->m_fInitialRandom);
  m_dNextStart = Scaled(array->m_fInitialDelay + r, m_fFrequencyScale);
  if (m_dNextStart < 0.0) m_dNextStart = 0.0;
  // An array without entries has nothing to play.
  if (array->GetEntryCount() == 0) m_bFinished = 1;
}

FMSound_SoundArray_c::~FMSound_SoundArray_c() { Stop(); }

void FMSound_SoundArray_c::ReleasePlace(Place_t& place) {
  if (!place.m_pMember) return;
  FMSound_c* member = place.m_pMember;
  place.m_pMember = nullptr;
  ReleaseMember(member);
}

void FMSound_SoundArray_c::Stop() {
  for (Place_t& place : m_aPlaces) ReleasePlace(place);
  m_bFinished = 1;
}

bool FMSound_SoundArray_c::HoldsInstanceMember() const {
  for (const Place_t& place : m_aPlaces)
    if (place.m_pMember && place.m_pMember->GetInfo() && place.m_pMember->GetInfo()->IsInstance())
      return true;
  return false;
}

void FMSound_SoundArray_c::BuildPlaylist() {
  int entries = m_pArray->GetEntryCount();
  m_iPlaylistLength = PlaylistLength(m_pArray);
  if (entries == 0) return;
  switch (m_pArray->m_iMode) {
    case SOUND_ARRAY_ROUND:
      for (int i = 0; i < m_iPlaylistLength; ++i) m_aPlaces[i].m_iEntry = i;
      break;
    case SOUND_ARRAY_RANDOM:
      for (int i = 0; i < m_iPlaylistLength; ++i)
        m_aPlaces[i].m_iEntry =
            static_cast<int32_t>((SoundRandomNext() >> 8) % static_cast<uint32_t>(entries));
      break;
    case SOUND_ARRAY_SHUFFLE: {
      int pool[kSoundArrayEntries];
      int left = entries;
      for (int i = 0; i < entries; ++i) pool[i] = i;
      for (int i = 0; i < m_iPlaylistLength; ++i) {
        int pick = static_cast<int>((SoundRandomNext() >> 8) % static_cast<uint32_t>(left));
        m_aPlaces[i].m_iEntry = pool[pick];
        for (int k = pick + 1; k < left; ++k) pool[k - 1] = pool[k];
        --left;
      }
      break;
    }
    default:
      FatalError("Unknown sound array mode");
  }
}

void FMSound_SoundArray_c::StartNext(int position) {
  m_iPosition = position;
  if (position == 0) BuildPlaylist();
  Place_t& place = m_aPlaces[position];
  ReleasePlace(place);
  m_dElapsed = 0.0;
  const SoundArrayEntry_t& entry = m_pArray->GetEntry(place.m_iEntry);
  SoundMixer_c* mixer = GetSoundMixer();
  // An entry that names no record is a creation the mixer refuses.
  FMSound_c* member = mixer && entry.m_pSound ? mixer->CreateSound(entry.m_pSound) : nullptr;
  if (!member) {
    m_dNextStart = Scaled(15.0, m_fFrequencyScale);
    return;
  }
  member->ClearMixerOwned();
  place.m_pMember = member;
  if (member->GetLength() == 0.0) {
    m_bWaitingForLength = 1;  // a stream still opening
    return;
  }
  Schedule(member);
}

void FMSound_SoundArray_c::Schedule(FMSound_c* member) {
  const SoundArrayEntry_t& entry = m_pArray->GetEntry(m_aPlaces[m_iPosition].m_iEntry);
  float r = SoundRandomRange(-entry.m_fNextRnd, entry.m_fNextRnd);
  double length = member->GetLength();
  double pause = entry.m_bNextFlag ? length + entry.m_fNextTime + r : entry.m_fNextTime + r;
  m_dNextStart = Scaled(pause, TimeDivisor());
  double fadeIn = Scaled(entry.m_fFadeIn, TimeDivisor());
  if (fadeIn > 0.0) {
    member->FadeVolume(0.0f, 0.0);
    member->FadeVolume(1.0f, fadeIn);
  }
  member->SetVolume(member->GetFadedVolume() * m_fArrayVolume);
  member->SetFrequencyScale(m_fFrequencyScale);
  member->SetTimeScale(m_fTimeScale);
  SetupMember(member);
  if (SoundMixer_c* mixer = GetSoundMixer()) mixer->StartSound(member, false);
}

void FMSound_SoundArray_c::UpdateFade(double dt) {
  if (IsPaused() || m_pArray->GetEntryCount() == 0) return;
  FMSound_c::UpdateFade(dt);
  if (m_bWaitingForLength) {
    FMSound_c* member = m_iPosition >= 0 ? m_aPlaces[m_iPosition].m_pMember : nullptr;
    if (!member) {
      m_bWaitingForLength = 0;
    } else if (member->GetLength() > 0.0) {
      m_bWaitingForLength = 0;
      Schedule(member);
    } else if (!member->IsPlaying()) {
      // A stream whose open failed never gets a length: the array would wait for ever. It goes
      // as a refused member does, and the next entry is tried later.
      m_bWaitingForLength = 0;
      ReleasePlace(m_aPlaces[m_iPosition]);
      m_dElapsed = 0.0;
      m_dNextStart = Scaled(15.0, m_fFrequencyScale);
    }
    return;
  }
  m_dElapsed += dt;
  for (Place_t& place : m_aPlaces) {
    FMSound_c* member = place.m_pMember;
    if (!member) continue;
    if (!member->IsPlaying() || (member->IsFadingOut() && member->GetFade().m_fValue < 0.001f)) {
      ReleasePlace(place);
      continue;
    }
    double length = member->GetLength();
    float fadeOut = m_pArray->GetEntry(place.m_iEntry).m_fFadeOut;
    if (length != 0.0 && fadeOut >= length - member->GetPosition()) member->FadeVolume(0.0f, fadeOut);
  }
  if (m_dElapsed > m_dNextStart) {
    bool last = m_iPosition + 1 >= m_iPlaylistLength;
    int next = last ? (m_bLooped ? 0 : -1) : m_iPosition + 1;
    if (next > 0) {
      StartNext(next);
    } else if (next == 0) {
      FMSound_c* first = m_aPlaces[0].m_pMember;
      if (!first || !first->IsPlaying()) StartNext(0);
    }
  }
  bool anyPlaying = false;
  for (Place_t& place : m_aPlaces)
    anyPlaying = anyPlaying || (place.m_pMember && place.m_pMember->IsPlaying());
  m_bFinished = !anyPlaying && m_dElapsed > m_dNextStart;
}

void FMSound_SoundArray_c::SetVolume(float volume) {
  m_fArrayVolume = volume;
  for (Place_t& place : m_aPlaces)
    if (place.m_pMember && place.m_pMember->IsPlaying())
      place.m_pMember->SetVolume(place.m_pMember->GetFadedVolume() * volume);
}

void FMSound_SoundArray_c::SetFrequencyScale(float factor) {
  float old = m_fFrequencyScale;
  FMSound_c::SetFrequencyScale(factor);
  if (old > 0.0f && m_fFrequencyScale > 0.0f) m_dNextStart *= old / m_fFrequencyScale;
  for (Place_t& place : m_aPlaces)
    if (place.m_pMember && place.m_pMember->IsPlaying())
      place.m_pMember->SetFrequencyScale(m_fFrequencyScale);
}

void FMSound_SoundArray_c::SetTimeScale(float scale) {
  if (scale > 0.0f && m_fTimeScale > 0.0f) m_dNextStart *= m_fTimeScale / scale;
  m_fTimeScale = scale;
  for (Place_t& place : m_aPlaces)
    if (place.m_pMember && place.m_pMember->IsPlaying()) place.m_pMember->SetTimeScale(scale);
}

void FMSound_SoundArray_c::SetPaused(bool paused) {
  FMSound_c::SetPaused(paused);
  for (Place_t& place : m_aPlaces)
    if (place.m_pMember) place.m_pMember->SetPaused(paused);
}

FMSound_SoundArray3d_c::FMSound_SoundArray3d_c(SoundInfoTable_c* info, SoundArray_t* array)
    : FMSound_SoundArray_c(info, array),
      m_fMinDistance(info->GetMinDistance()),
      m_fMaxDistance(info->GetMaxDistance()) {}

void FMSound_SoundArray3d_c::SetPosition3D(const float* position, const float* velocity) {
  for (int i = 0; i < 3; ++i) {
    if (position) m_afPosition[i] = position[i];
    if (velocity) m_afVelocity[i] = velocity[i];
  }
  for (Place_t& place : m_aPlaces)
    if (place.m_pMember) place.m_pMember->SetPosition3D(m_afPosition, m_afVelocity);
}

void FMSound_SoundArray3d_c::SetMinMaxDistance(float minimum, float maximum) {
  m_fMinDistance = minimum;
  m_fMaxDistance = maximum;
  for (Place_t& place : m_aPlaces)
    if (place.m_pMember) place.m_pMember->SetMinMaxDistance(minimum, maximum);
}

void FMSound_SoundArray3d_c::SetupMember(FMSound_c* member) {
  if (m_fMinDistance > 0.0f && m_fMaxDistance > 0.0f)
    member->SetMinMaxDistance(m_fMinDistance, m_fMaxDistance);
  member->SetPosition3D(m_afPosition, m_afVelocity);
}
