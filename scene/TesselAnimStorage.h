// TesselAnimStorage.h -- animation states: four-character state codes, the alternative
// animations (singles) of a state with their sound records, and the storage of a character kind's
// declared states.
//
// A character plays states, not animations: a state owns up to 32 singles, fades in and out by
// its own times and drives the whole body (half 0) or the upper body (half 1). A setup's storage
// declares the states once; every animated actor's instance (TesselAnimInstance.h) copies them.
// A single owns its animation; a state owns its singles; a storage owns its states. Main thread
// only.
#pragma once
#include <cstdint>

#include "core/FadeValue.h"
#include "core/Memory.h"

class Animation_c;
class SoundInfoTable_c;

constexpr int kAnimMaxStates = 32;
constexpr int kAnimMaxSingles = 32;
constexpr int kAnimMaxSounds = 4;
// A single's attach index that means "no other attach point".
constexpr int32_t kAnimNoAttach = 9;

// A name of exactly four characters, the first in the most significant byte; "none" and any
// other length give 0.
uint32_t AnimStateFromString(const char* name);
// The four characters of a code, most significant first, in a static buffer; "none" for 0.
const char* AnimStateToString(uint32_t code);

constexpr uint32_t AnimCode(const char (&name)[5]) {
  return (uint32_t(uint8_t(name[0])) << 24) | (uint32_t(uint8_t(name[1])) << 16) |
         (uint32_t(uint8_t(name[2])) << 8) | uint32_t(uint8_t(name[3]));
}

// A sound record of a setup or of a single.
struct PersSound_t {
  SoundInfoTable_c* m_pSound = nullptr;
  int32_t m_iFrame = 0;
  float m_fVolume = 1.0f;
  float m_fPitch = 1.0f;
  float m_fChance = 1.0f;
};

// One alternative animation of a state.
struct TesselAnimSingle_t {
  Animation_c* m_pAnimation = nullptr;  // owned
  float m_fProbability = 0.0f;
  float m_fCumulative = -1.0f;
  uint32_t m_uTag = 0;
  PersSound_t m_aSounds[kAnimMaxSounds];
  int32_t m_iSoundCount = 0;
  int32_t m_iActionFrame = 0;
  int32_t m_iInterruptFrame = 0;
  int32_t m_iLoopStart = -1;
  int32_t m_iLoopEnd = -1;
  int32_t m_iAttach = kAnimNoAttach;

  // Appends the record; a fifth is refused with a warning naming the sound.
  bool AddSound(const PersSound_t& sound);
  // Both ends set and neither 0: the range playback.
  bool HasLoopRange() const {
    return m_iLoopStart != -1 && m_iLoopEnd != -1 && m_iLoopStart != 0 && m_iLoopEnd != 0;
  }
  bool HasAttach() const { return m_iAttach != kAnimNoAttach; }
  // A copy whose animation is a clone of this one's (null when it has none).
  void CopyTo(TesselAnimSingle_t* out) const;
};

// The singles of a state.
class TesselAnimArray_c {
 public:
  // Weighted random, the only selection mode there is.
  uint32_t m_uMode = 0;
  int32_t m_iCurrent = -1;
  int32_t m_iCount = 0;
  TesselAnimSingle_t m_aSingles[kAnimMaxSingles];

  // The single at the current index, the first while none is chosen, null without singles.
  TesselAnimSingle_t* GetCurrentSingle();
  const TesselAnimSingle_t* GetCurrentSingle() const;
  int GetCurrentSingleIndex() const { return m_iCurrent < 0 ? 0 : m_iCurrent; }
  TesselAnimSingle_t* GetSingle(int index) {
    return index >= 0 && index < m_iCount ? &m_aSingles[index] : nullptr;
  }

  // Shares of the probability sum and their running sums, the last exactly 1.0. A sum of 0 or
  // less gives shares of 0. Nothing without singles.
  void Normalize();
  // The next single by a draw from "Common random" (one single: index 0).
  void ChooseNext();
  // A weighted draw among the singles of the tag; without one, a warning and ChooseNext.
  void ChooseByTag(uint32_t tag);
  // Releases every animation; no singles.
  void Clear();
};

// State flags.
constexpr uint8_t ANIM_STATE_FADE_IN = 1;
constexpr uint8_t ANIM_STATE_FADE_OUT = 2;
constexpr uint8_t ANIM_STATE_LOOPING = 4;
constexpr uint8_t ANIM_STATE_IMMORTAL = 8;
constexpr uint8_t ANIM_STATE_CONST_SPEED = 16;

class TesselAnimState_c {
 public:
  // Fades of 0.25 s with both fade flags clear, rate 30, half 0, weight 0; "idle" plays at
  // constant speed.
  explicit TesselAnimState_c(uint32_t code);
  ~TesselAnimState_c() { m_Singles.Clear(); }
  TesselAnimState_c(const TesselAnimState_c&) = delete;
  TesselAnimState_c& operator=(const TesselAnimState_c&) = delete;

  // The current single's frame rounded toward zero; 0 without an animation.
  int32_t GetCurrentFrame() const;
  // The current single's play length (-1 looping); 0 without an animation.
  int32_t GetPlayLength() const;
  // The frame count less the fade-out time in frames (rounded toward zero), at least 0.
  int32_t GetFadeOutStartFrame() const;
  // The current single's animation, or null.
  Animation_c* GetCurrentAnimation() const;
  double FadeInTime() const { return (m_uFlags & ANIM_STATE_FADE_IN) ? m_dFadeIn : 0.0; }
  double FadeOutTime() const { return (m_uFlags & ANIM_STATE_FADE_OUT) ? m_dFadeOut : 0.0; }
  void SetFlag(uint8_t flag, bool on) { m_uFlags = on ? (m_uFlags | flag) : (m_uFlags & ~flag); }
  bool HasFlag(uint8_t flag) const { return (m_uFlags & flag) != 0; }
  float GetWeight() const { return m_Fader.m_fValue; }

  static void* operator new(size_t size) { return MemAlloc(size); }
  static void operator delete(void* block) { MemFree(block); }

  FadeValue m_Fader = {0.0f, 0.0f, 0.0f, 0.0};  // the blend weight
  TesselAnimArray_c m_Singles;
  int32_t m_iLastSoundFrame = -1;
  uint32_t m_uCode;
  uint8_t m_uFlags = 0;
  double m_dFadeIn = 0.25;
  double m_dFadeOut = 0.25;
  float m_fRate = 30.0f;
  uint8_t m_uHalf = 0;
};

class TesselAnimStorage_c {
 public:
  TesselAnimStorage_c() = default;
  virtual ~TesselAnimStorage_c() { Clear(); }
  TesselAnimStorage_c(const TesselAnimStorage_c&) = delete;
  TesselAnimStorage_c& operator=(const TesselAnimStorage_c&) = delete;

  // The index of the code, or -1; the last code found is cached.
  int Find(uint32_t code);
  bool Has(uint32_t code) { return Find(code) >= 0; }
  TesselAnimState_c* Get(uint32_t code);
  int GetCount() const { return m_iCount; }
  TesselAnimState_c* GetByIndex(int index) const {
    return index >= 0 && index < m_iCount ? m_apStates[index] : nullptr;
  }

  // The state of the code, made when missing; a 33rd is refused with a warning and null.
  TesselAnimState_c* Declare(uint32_t code);
  // Declares the state and appends a single that takes over the animation; false (the
  // animation destroyed) when the state or the single is refused.
  bool AddSingle(uint32_t code, Animation_c* animation, float probability, uint32_t tag, int32_t actionFrame,
                 int32_t interruptFrame, int32_t loopStart, int32_t loopEnd, int32_t attach);
  // Declares the state; when it has singles and the sound is known, appends the record to its
  // last single.
  bool AddSingleSound(uint32_t code, const char* soundName, int32_t frame, float volume, float pitch,
                      float chance);
  // Normalises the singles of every state.
  void Normalize();
  // Frees every state and its singles' animations.
  void Clear();

  int32_t m_aiSettings[2] = {2, 2};

 protected:
  TesselAnimState_c* m_apStates[kAnimMaxStates] = {};
  int32_t m_iCount = 0;
  uint32_t m_uCacheCode = 0;
  int32_t m_iCacheIndex = -1;

  friend class TesselAnimInstance_c;
};
