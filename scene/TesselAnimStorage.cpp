// TesselAnimStorage.cpp -- state codes, singles, states and their storage.
#include "scene/TesselAnimStorage.h"

#include <cstdint>
#include <cstring>

#include "core/NamedRandomGenerators.h"
#include "core/RandomLcg.h"
#include "core/Report.h"
#include "scene/Animation.h"
#include "sound/SoundTables.h"

namespace {

// Toward zero, 0 for what is no number and the ends of the range for what lies past them.
int32_t TruncateFrame(double value) {
  // NaN is the one value unequal to itself. The range tests must also come before the cast, since
  // converting an out-of-range double to int32_t is undefined. In between, 7.9 gives 7 and -7.9
  // gives -7.
  if (!(value == value)) return 0;
  if (value >= 2147483647.0) return INT32_MAX;
  if (value <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(value);
}

}  // namespace

uint32_t AnimStateFromString(const char* name) {
  if (!name || std::strlen(name) != 4 || std::strcmp(name, "none") == 0) return 0;
  uint32_t code = 0;
  // Shifts each character in from the right, so "idle" becomes 0x69646C65. The cast to uint8_t
  // keeps a character above 0x7F from sign-extending over the bytes already placed.
  for (int i = 0; i < 4; ++i) code = (code << 8) | static_cast<uint8_t>(name[i]);
  return code;
}

const char* AnimStateToString(uint32_t code) {
  // The next call with a nonzero code overwrites this buffer, so two results used in one
  // expression would both show the same text. Copy the text if it has to last.
  static char s_text[5];
  if (code == 0) return "none";
  for (int i = 0; i < 4; ++i) s_text[i] = static_cast<char>((code >> (24 - 8 * i)) & 0xFF);
  s_text[4] = '\0';
  return s_text;
}

bool TesselAnimSingle_t::AddSound(const PersSound_t& sound) {
  // The check comes before the write because the array has exactly kAnimMaxSounds slots; a refused
  // record leaves the single unchanged.
  if (m_iSoundCount >= kAnimMaxSounds) {
    Warning("AddSound: no more than %i sounds for an animation, '%s' ignored.", kAnimMaxSounds,
            sound.m_pSound ? sound.m_pSound->GetName() : "");
    return false;
  }
  m_aSounds[m_iSoundCount++] = sound;
  return true;
}

// The plain assignment first copies the borrowed animation pointer, and the clone then replaces it
// so that both singles do not own one animation. The target must not own an animation beforehand,
// as its pointer is overwritten without being destroyed.
void TesselAnimSingle_t::CopyTo(TesselAnimSingle_t* out) const {
  *out = *this;
  out->m_pAnimation = m_pAnimation ? m_pAnimation->Clone() : nullptr;
}

TesselAnimSingle_t* TesselAnimArray_c::GetCurrentSingle() {
  if (m_iCount <= 0) return nullptr;
  return &m_aSingles[m_iCurrent >= 0 && m_iCurrent < m_iCount ? m_iCurrent : 0];
}

const TesselAnimSingle_t* TesselAnimArray_c::GetCurrentSingle() const {
  return const_cast<TesselAnimArray_c*>(this)->GetCurrentSingle();
}

// Run this after the last single is added, because ChooseNext reads only the cumulative values.
// Probabilities 1 and 3 become shares 0.25 and 0.75 with cumulative values 0.25 and 1.0. Running
// it again on shares that already sum to 1 leaves them the same apart from rounding.
void TesselAnimArray_c::Normalize() {
  if (m_iCount <= 0) return;
  float sum = 0.0f;
  for (int i = 0; i < m_iCount; ++i) sum += m_aSingles[i].m_fProbability;
  // Without a positive sum every share is 0 and the first single plays, as a draw past every
  // cumulative value would have it.
  const float scale = sum > 0.0f ? 1.0f / sum : 0.0f;
  float running = 0.0f;
  for (int i = 0; i < m_iCount; ++i) {
    TesselAnimSingle_t& single = m_aSingles[i];
    single.m_fProbability *= scale;
    running += single.m_fProbability;
    single.m_fCumulative = running < 1.0f ? running : 1.0f;
  }
  // Rounding can leave the running sum slightly below 1, and a draw in that gap would match no
  // single.
  m_aSingles[m_iCount - 1].m_fCumulative = 1.0f;
}

// A lone single is taken without a draw, so the shared generator does not advance. Otherwise the
// first cumulative value above the draw wins: with 0.25 and 1.0, a draw of 0.1 picks index 0 and
// 0.6 picks index 1.
void TesselAnimArray_c::ChooseNext() {
  if (m_iCount == 1) {
    m_iCurrent = 0;
    return;
  }
  const float r = RandomLcgFloatRange(g_CommonRandom.State(), 0.0f, 1.0f);
  // The index stays -1 if no value exceeds the draw or there are no singles; GetCurrentSingle then
  // falls back to the first single or null.
  m_iCurrent = -1;
  for (int i = 0; i < m_iCount; ++i)
    if (m_aSingles[i].m_fCumulative > r) {
      m_iCurrent = i;
      return;
    }
}

void TesselAnimArray_c::ChooseByTag(uint32_t tag) {
  // With a single entry the tag is not compared, so it plays whatever tag was asked for.
  if (m_iCount == 1) {
    m_iCurrent = 0;
    return;
  }
  float sum = 0.0f;
  int first = -1;
  for (int i = 0; i < m_iCount; ++i)
    if (m_aSingles[i].m_uTag == tag) {
      if (first < 0) first = i;
      sum += m_aSingles[i].m_fProbability;
    }
  if (first < 0) {
    Warning("There is no one animation with specified tag '%s'", AnimStateToString(tag));
    ChooseNext();
    return;
  }
  // Set before the sum is tested, so tagged singles without any positive weight still give a valid
  // choice, the first of them.
  m_iCurrent = first;
  if (!(sum > 0.0f)) return;
  // The draw is scaled to the tagged shares instead of renormalising them. With shares 0.2 and 0.3
  // the sum is 0.5, so a draw of 0.6 becomes 0.3; the running sum passes it at 0.5 and the second
  // is picked.
  const float r = RandomLcgFloatRange(g_CommonRandom.State(), 0.0f, 1.0f) * sum;
  float running = 0.0f;
  for (int i = first; i < m_iCount; ++i) {
    if (m_aSingles[i].m_uTag != tag) continue;
    running += m_aSingles[i].m_fProbability;
    // Stored before the comparison, so if rounding keeps the running sum from passing the draw,
    // the last tagged single stays chosen.
    m_iCurrent = i;
    if (running > r) return;
  }
}

void TesselAnimArray_c::Clear() {
  for (int i = 0; i < m_iCount; ++i) {
    if (m_aSingles[i].m_pAnimation) m_aSingles[i].m_pAnimation->Destroy();
    // Resetting the slot drops the destroyed animation's pointer, so a second Clear, such as the
    // one in the state's destructor, cannot destroy it twice.
    m_aSingles[i] = TesselAnimSingle_t{};
  }
  m_iCount = 0;
  m_iCurrent = -1;
}

TesselAnimState_c::TesselAnimState_c(uint32_t code) : m_uCode(code) {
  if (code == AnimCode("idle")) m_uFlags |= ANIM_STATE_CONST_SPEED;
}

Animation_c* TesselAnimState_c::GetCurrentAnimation() const {
  const TesselAnimSingle_t* single = m_Singles.GetCurrentSingle();
  return single ? single->m_pAnimation : nullptr;
}

int32_t TesselAnimState_c::GetCurrentFrame() const {
  const Animation_c* animation = GetCurrentAnimation();
  return animation ? TruncateFrame(animation->GetFrame()) : 0;
}

int32_t TesselAnimState_c::GetPlayLength() const {
  const Animation_c* animation = GetCurrentAnimation();
  return animation ? animation->GetPlayLength() : 0;
}

// At the default 0.25 s and rate 30 the fade takes 7.5 frames, cut to 7, so a 40-frame animation
// starts fading at frame 33. The time is read directly from m_dFadeOut, so the fade-out flag makes
// no difference here.
int32_t TesselAnimState_c::GetFadeOutStartFrame() const {
  const Animation_c* animation = GetCurrentAnimation();
  if (!animation) return 0;
  const int32_t count = animation->GetFrameCount();
  const int32_t frames = TruncateFrame(m_dFadeOut * m_fRate);
  // A fade shorter than one frame starts at the very end, while one at least as long as the
  // animation starts at frame 0.
  if (frames <= 0) return count > 0 ? count : 0;
  return frames < count ? count - frames : 0;
}

int TesselAnimStorage_c::Find(uint32_t code) {
  // The index test matters as well as the code: an empty cache holds code 0 with index -1, and a
  // lookup of code 0 must not match it.
  if (m_iCacheIndex >= 0 && m_iCacheIndex < m_iCount && m_uCacheCode == code) return m_iCacheIndex;
  for (int i = 0; i < m_iCount; ++i)
    if (m_apStates[i]->m_uCode == code) {
      m_uCacheCode = code;
      m_iCacheIndex = i;
      return i;
    }
  return -1;
}

TesselAnimState_c* TesselAnimStorage_c::Get(uint32_t code) {
  const int index = Find(code);
  return index >= 0 ? m_apStates[index] : nullptr;
}

TesselAnimState_c* TesselAnimStorage_c::Declare(uint32_t code) {
  if (TesselAnimState_c* state = Get(code)) return state;
  if (m_iCount >= kAnimMaxStates) {
    Warning("Declare: no enough space in anim state array [%s], MAX_STATES = %i.", AnimStateToString(code),
            kAnimMaxStates);
    return nullptr;
  }
  auto* state = new TesselAnimState_c(code);
  m_apStates[m_iCount++] = state;
  return state;
}

// The animation belongs to the storage from the call on, even when the result is false, so the
// caller must not destroy or reuse it after a refusal.
bool TesselAnimStorage_c::AddSingle(uint32_t code, Animation_c* animation, float probability, uint32_t tag,
                                    int32_t actionFrame, int32_t interruptFrame, int32_t loopStart,
                                    int32_t loopEnd, int32_t attach) {
  TesselAnimState_c* state = Declare(code);
  TesselAnimArray_c* singles = state ? &state->m_Singles : nullptr;
  if (singles && singles->m_iCount >= kAnimMaxSingles) {
    Warning("Declare: no enough space in array, MAX_ANIM = %i.", kAnimMaxSingles);
    singles = nullptr;
  }
  if (!singles) {
    if (animation) animation->Destroy();
    return false;
  }
  TesselAnimSingle_t& single = singles->m_aSingles[singles->m_iCount++];
  single = TesselAnimSingle_t{};
  single.m_pAnimation = animation;
  single.m_fProbability = probability;
  single.m_uTag = tag;
  single.m_iActionFrame = actionFrame;
  single.m_iInterruptFrame = interruptFrame;
  single.m_iLoopStart = loopStart;
  single.m_iLoopEnd = loopEnd;
  single.m_iAttach = attach;
  return true;
}

// Call it after the AddSingle it belongs to, since the record goes to the newest single. A state
// declared here stays in the storage even when the call returns false for lack of singles or an
// unknown sound.
bool TesselAnimStorage_c::AddSingleSound(uint32_t code, const char* soundName, int32_t frame, float volume,
                                         float pitch, float chance) {
  TesselAnimState_c* state = Declare(code);
  if (!state || state->m_Singles.m_iCount <= 0) return false;
  SoundInfoTable_c* sound = SoundInfoFind(soundName);
  if (!sound) return false;
  TesselAnimArray_c& singles = state->m_Singles;
  return singles.m_aSingles[singles.m_iCount - 1].AddSound({sound, frame, volume, pitch, chance});
}

void TesselAnimStorage_c::Normalize() {
  for (int i = 0; i < m_iCount; ++i) m_apStates[i]->m_Singles.Normalize();
}

void TesselAnimStorage_c::Clear() {
  // Deleting a state runs its destructor, which clears the singles and so destroys their
  // animations.
  for (int i = 0; i < m_iCount; ++i) delete m_apStates[i];
  for (TesselAnimState_c*& state : m_apStates) state = nullptr;
  m_iCount = 0;
  m_uCacheCode = 0;
  // Without this reset, the cached index could match again once new states fill the same slots.
  m_iCacheIndex = -1;
}
