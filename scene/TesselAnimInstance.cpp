// TesselAnimInstance.cpp -- playing, fading and blending a character's animation states.
#include "scene/TesselAnimInstance.h"

#include <cmath>
#include <cstring>

#include "core/Report.h"
#include "core/Serialize.h"
#include "core/Serializer.h"
#include "core/String.h"
#include "scene/Animation.h"
#include "scene/SceneFrame.h"
#include "scene/Skeleton.h"
#include "sound/SoundTables.h"

namespace {

// A fade over the time; a time of 0 or less jumps and leaves no rate behind.
void FadeTo(FadeValue* fader, float target, double time) {
  FadeValueRetarget(fader, target, time);
  // Play, IsPlaying and IsFadingOut read the sign of the rate to tell a rising fade from a falling
  // one, so a jump must not leave one behind. The negated test also catches a time that is not a
  // number.
  if (!(time > 0.0)) fader->m_fRate = 0.0f;
}

// Value and target are set together and the rate and time zeroed, so no running fade carries on
// from the new weight.
void SetWeightAtOnce(FadeValue* fader, float weight) {
  fader->m_fValue = fader->m_fTarget = weight;
  fader->m_fRate = 0.0f;
  fader->m_dTimeLeft = 0.0;
}

}  // namespace

TesselAnimInstance_c::TesselAnimInstance_c(const Skeleton_c* skeleton) {
  if (skeleton) m_Gluer.SetSkeletonMask(*skeleton);
}

TesselAnimInstance_c::~TesselAnimInstance_c() {
  // The blenders and the gluer point at animations owned by the states. They let go here, before
  // the base class destructor runs.
  m_aBlenders[0].Clear();
  m_aBlenders[1].Clear();
  m_Gluer.SetTop(nullptr);
  m_Gluer.SetBottom(nullptr);
}

void TesselAnimInstance_c::Reset() {
  m_aBlenders[0].Clear();
  m_aBlenders[1].Clear();
  m_Gluer.SetTop(nullptr);
  m_Gluer.SetBottom(nullptr);
  m_iStamp = -1;
  m_pResult = nullptr;
  Clear();
}

void TesselAnimInstance_c::Init(const TesselAnimStorage_c* storage, float walk, float run, float rotation) {
  // The reset comes before the null test, so a null storage leaves the instance empty.
  Reset();
  if (!storage) return;
  m_aiSettings[0] = storage->m_aiSettings[0];
  m_aiSettings[1] = storage->m_aiSettings[1];
  for (int i = 0; i < storage->GetCount() && i < kAnimMaxStates; ++i) {
    const TesselAnimState_c* source = storage->GetByIndex(i);
    auto* state = new TesselAnimState_c(source->m_uCode);
    state->m_Fader = source->m_Fader;
    state->m_uFlags = source->m_uFlags;
    state->m_dFadeIn = source->m_dFadeIn;
    state->m_dFadeOut = source->m_dFadeOut;
    state->m_fRate = source->m_fRate;
    state->m_uHalf = source->m_uHalf;
    state->m_Singles.m_uMode = source->m_Singles.m_uMode;
    state->m_Singles.m_iCount = source->m_Singles.m_iCount;
    // No single is chosen in the copy, whatever the source had current; Play makes the first
    // choice.
    state->m_Singles.m_iCurrent = -1;
    for (int s = 0; s < source->m_Singles.m_iCount; ++s)
      source->m_Singles.m_aSingles[s].CopyTo(&state->m_Singles.m_aSingles[s]);
    // The factors multiply the copied rate, so a walk rate of 30 with a factor of 1.5 becomes 45.
    // State codes are four characters, hence the trailing space in the run code.
    if (state->m_uCode == AnimCode("walk")) state->m_fRate *= walk;
    if (state->m_uCode == AnimCode("run ")) state->m_fRate *= run;
    if (state->m_uCode == AnimCode("rotl") || state->m_uCode == AnimCode("rotr")) state->m_fRate *= rotation;
    m_apStates[m_iCount++] = state;
  }
}

void TesselAnimInstance_c::SetSkeleton(const Skeleton_c* skeleton) {
  m_Gluer.Reset();
  if (skeleton) m_Gluer.SetSkeletonMask(*skeleton);
  // The cached result may be the gluer that was just reset. Dropping it along with the stamp makes
  // the next GetAnimation blend again, even within the same frame.
  m_pResult = nullptr;
  m_iStamp = -1;
}

void TesselAnimInstance_c::FadeHalf(uint8_t half, const TesselAnimState_c* except) {
  for (int i = 0; i < m_iCount; ++i) {
    TesselAnimState_c* state = m_apStates[i];
    // States already at weight 0 are left out, so no fade is started on them.
    if (state != except && state->m_uHalf == half && state->GetWeight() > 0.0f)
      FadeTo(&state->m_Fader, 0.0f, state->FadeOutTime());
  }
}

// Returns true also when the state was already playing and nothing was restarted; false means it
// is undeclared or has no singles.
bool TesselAnimInstance_c::Play(uint32_t code, uint32_t tag, uint8_t half) {
  TesselAnimState_c* state = Get(code);
  if (!state) {
    Warning("Trying to play animation [%s] which is not declared.", AnimStateToString(code));
    return false;
  }
  // A state without singles has nothing to play.
  if (state->m_Singles.m_iCount <= 0) return false;
  FadeValue& fader = state->m_Fader;
  if (state->m_Singles.GetCurrentSingle()->m_uTag == tag) {
    // The same tag at a weight above 0 that is not falling is left running, so calling Play every
    // frame does not restart the animation.
    if (fader.m_fValue > 0.0f && fader.m_fRate >= 0.0f) return true;
    // A state caught while fading out but still above half weight is turned round without touching
    // its frame. At 0.7 and falling it climbs back from 0.7; at 0.3 it falls through to the full
    // restart below.
    if (fader.m_fValue > 0.5f) {
      FadeTo(&fader, 1.0f, state->FadeInTime());
      for (int i = 0; i < m_iCount; ++i)
        if (m_apStates[i] != state && m_apStates[i]->m_uHalf == half)
          FadeTo(&m_apStates[i]->m_Fader, 0.0f, m_apStates[i]->FadeOutTime());
      return true;
    }
  }
  // Nothing is excepted, so this state may be set fading out too; the last FadeTo below turns it
  // back towards 1. It runs before the half is reassigned, so a state coming from the other half
  // is not touched here.
  FadeHalf(half, nullptr);
  state->m_uHalf = half;
  if (tag != 0)
    state->m_Singles.ChooseByTag(tag);
  else
    state->m_Singles.ChooseNext();
  const TesselAnimSingle_t* single = state->m_Singles.GetCurrentSingle();
  if (Animation_c* animation = single->m_pAnimation) {
    // A loop range takes precedence over the state's looping flag.
    if (single->HasLoopRange()) {
      animation->SetPlaybackMode(ANIM_PLAY_LOOP_RANGE);
      animation->SetLoopRange(single->m_iLoopStart, single->m_iLoopEnd);
    } else {
      animation->SetPlaybackMode(state->HasFlag(ANIM_STATE_LOOPING) ? ANIM_PLAY_LOOP : ANIM_PLAY_ONCE);
    }
    animation->SetFrame(0.0f);
    animation->SetFPS(state->m_fRate);
  }
  // A restart plays the sounds of its first frame again, also after the state stood idle there.
  state->m_iLastSoundFrame = -1;
  // Update and GetAnimation skip states at weight 0, and IsPlaying reports them as stopped. The
  // tiny starting weight makes the state count as playing from this call on.
  if (fader.m_fValue == 0.0f) SetWeightAtOnce(&fader, 0.003f);
  FadeTo(&fader, 1.0f, state->FadeInTime());
  return true;
}

bool TesselAnimInstance_c::Stop(uint32_t code) {
  TesselAnimState_c* state = Get(code);
  if (!state) return false;
  FadeTo(&state->m_Fader, 0.0f, state->FadeOutTime());
  return true;
}

void TesselAnimInstance_c::StopHalf(uint8_t half) { FadeHalf(half, nullptr); }

bool TesselAnimInstance_c::IsPlaying(uint32_t code, bool ignoreFadingOut) {
  TesselAnimState_c* state = Get(code);
  if (!state) {
    Warning("IsPlaying: [%s] not declared.", AnimStateToString(code));
    return false;
  }
  if (state->GetWeight() <= 0.0f) return false;
  // A fade-out makes the answer false only if the caller asks for that and the state is a
  // non-looping one with the fade-out flag. A looping state counts as playing until its weight
  // reaches 0.
  if (state->HasFlag(ANIM_STATE_LOOPING) || !state->HasFlag(ANIM_STATE_FADE_OUT) || !ignoreFadingOut)
    return true;
  return !(state->GetWeight() < 1.0f && state->m_Fader.m_fRate < 0.0f);
}

bool TesselAnimInstance_c::IsFadingOut(uint32_t code) {
  TesselAnimState_c* state = Get(code);
  if (!state) {
    Warning("IsFadingOut: [%s] not declared.", AnimStateToString(code));
    return false;
  }
  // A state still at full weight does not count yet, even if its fade has been started; the first
  // step that lowers the weight makes this true.
  return state->GetWeight() < 1.0f && state->m_Fader.m_fRate < 0.0f;
}

bool TesselAnimInstance_c::Update(double dt, float speed) {
  bool wentBack = false;
  for (int i = 0; i < m_iCount; ++i) {
    TesselAnimState_c* state = m_apStates[i];
    const bool constant = state->HasFlag(ANIM_STATE_CONST_SPEED);
    // Fades follow the speed factor as well, except for constant-speed states. The step comes
    // before the weight test, so a state that reaches 0 here is not advanced any more.
    FadeValueStep(&state->m_Fader, constant ? dt : dt * speed);
    if (state->GetWeight() <= 0.0f) continue;
    Animation_c* animation = state->GetCurrentAnimation();
    if (!animation) continue;
    // The speed goes into the frame rate, so Advance gets the plain dt; scaling both would apply
    // it twice. Rate 30 at speed 2 plays at 60, which is 6 frames in 0.1 s.
    animation->SetFPS(constant ? state->m_fRate : state->m_fRate * speed);
    const float before = animation->GetFrame();
    const bool running = animation->Advance(dt);
    const float after = animation->GetFrame();
    // A looping animation that wraps, say from frame 28 to frame 2, is reported this way; one such
    // state is enough.
    if (after < before) wentBack = true;
    if (!running) {
      // An animation that has ended drops out at once without a fade. An immortal state keeps its
      // weight and so stays in the blend.
      if (!state->HasFlag(ANIM_STATE_IMMORTAL)) SetWeightAtOnce(&state->m_Fader, 0.0f);
      continue;
    }
    if (!state->HasFlag(ANIM_STATE_LOOPING) && state->HasFlag(ANIM_STATE_FADE_OUT) &&
        after > static_cast<float>(state->GetFadeOutStartFrame()))
      FadeTo(&state->m_Fader, 0.0f, state->FadeOutTime());
  }
  return wentBack;
}

Animation_c* TesselAnimInstance_c::GetAnimation() {
  const int64_t frame = SceneGetUpdateCounter();
  if (m_iStamp == frame && !m_bDirty) return m_pResult;
  // Marking dirty also throws away the kept pose, so if nothing plays afterwards the result is
  // null rather than the last blend.
  if (m_bDirty) {
    m_bDirty = 0;
    m_pResult = nullptr;
    m_aBlenders[0].Clear();
    m_aBlenders[1].Clear();
  }
  // Total weight per half, index 0 for the whole body and 1 for the upper body. States without a
  // current animation are left out, as they add nothing to a blender.
  float sums[2] = {0.0f, 0.0f};
  for (int i = 0; i < m_iCount; ++i) {
    const TesselAnimState_c* state = m_apStates[i];
    if (state->GetWeight() > 0.0f && state->GetCurrentAnimation())
      sums[state->m_uHalf ? 1 : 0] += state->GetWeight();
  }
  Animation_c* result = nullptr;
  if (sums[0] == 0.0f && sums[1] == 0.0f) {
    // Nothing plays: the last pose stays.
    if (m_aBlenders[0].GetFrameCount() > 0)
      result = &m_aBlenders[0];
    else if (m_aBlenders[1].GetFrameCount() > 0)
      result = &m_aBlenders[1];
  } else {
    m_aBlenders[0].Clear();
    m_aBlenders[1].Clear();
    for (int i = 0; i < m_iCount; ++i) {
      const TesselAnimState_c* state = m_apStates[i];
      Animation_c* animation = state->GetCurrentAnimation();
      if (state->GetWeight() <= 0.0f || !animation) continue;
      const float w = state->GetWeight() < 1.0f ? state->GetWeight() : 1.0f;
      const int own = state->m_uHalf ? 1 : 0;
      const int other = 1 - own;
      // With an upper-body state at 1.0 and whole-body states summing to 0.25, blender 1 gets the
      // upper-body state at 1.0 and blender 0 gets it at 0.75 as well.
      m_aBlenders[own].Add(animation, w);
      // A state of one half fills what the other half's states leave of it.
      if (sums[other] > 0.0f && w - sums[other] > 0.0f) m_aBlenders[other].Add(animation, w - sums[other]);
    }
    // The gluer is needed only when both halves play. If one half is silent, the other's blender
    // drives the whole skeleton, even when it is the upper-body one.
    if (sums[0] > 0.0f && sums[1] > 0.0f) {
      m_Gluer.SetBottom(&m_aBlenders[0]);
      m_Gluer.SetTop(&m_aBlenders[1]);
      result = &m_Gluer;
    } else {
      result = sums[0] > 0.0f ? &m_aBlenders[0] : &m_aBlenders[1];
    }
  }
  if (result) {
    // The flags and the mask are applied only when a blend is made, so a change after this frame's
    // blend shows in the next one.
    result->SetMotionFlags(m_uMotionFlags);
    result->SetHideMask(m_uHideMask);
  }
  m_pResult = result;
  m_iStamp = frame;
  return result;
}

namespace {

void TransferSound(Serializeable_c& stream, PersSound_t& sound) {
  char name[64] = {};
  if (!stream.IsReading() && sound.m_pSound) StringCopyCut(name, sound.m_pSound->GetName());
  // All 64 bytes are stored whatever the name's length, which is why the buffer starts zeroed.
  // Sounds are stored by name and looked up again on reading.
  stream.Transfer(name, sizeof(name));
  if (stream.IsReading()) {
    name[sizeof(name) - 1] = '\0';
    sound.m_pSound = name[0] ? SoundInfoFind(name) : nullptr;
  }
  stream.TransferValue(sound.m_fVolume);
  stream.TransferValue(sound.m_fPitch);
  stream.TransferValue(sound.m_fChance);
  stream.TransferValue(sound.m_iFrame);
}

void TransferSingle(Serializeable_c& stream, TesselAnimSingle_t& single) {
  stream.TransferLabel("TesselAnimSingle_t");
  Animation_c* animation = stream.IsReading() ? nullptr : single.m_pAnimation;
  AnimationSerializeRef(stream, animation);
  if (stream.IsReading() && animation) {
    // The single keeps its own animation, which the stream's ids may already name: it takes the
    // stored play state.
    if (single.m_pAnimation) {
      animation->CopyPlayState(single.m_pAnimation);
      single.m_pAnimation->SetMotionFlags(animation->GetMotionFlags());
      animation->Destroy();
    } else {
      single.m_pAnimation = animation;
    }
  }
  stream.TransferValue(single.m_fProbability);
  stream.TransferValue(single.m_uTag);
  int32_t sounds = single.m_iSoundCount;
  stream.TransferValue(sounds);
  // The count is checked before the loop, because the records array below has room for
  // kAnimMaxSounds entries only.
  if (stream.IsReading() && (sounds < 0 || sounds > kAnimMaxSounds)) {
    stream.SetError();
    return;
  }
  // Reading goes through this local copy, so a stream error part way leaves the single's own
  // sounds unchanged.
  PersSound_t records[kAnimMaxSounds];
  for (int i = 0; i < sounds; ++i) {
    if (!stream.IsReading()) records[i] = single.m_aSounds[i];
    TransferSound(stream, records[i]);
  }
  if (stream.IsReading() && !stream.HasError()) {
    // The stored list replaces the one the setup gave: appending would hold each sound twice.
    single.m_iSoundCount = sounds;
    for (int i = 0; i < sounds; ++i) single.m_aSounds[i] = records[i];
  }
  // The stream holds the interrupt frame twice. On reading, the second copy lands in this local
  // and is dropped.
  int32_t interrupt = single.m_iInterruptFrame;
  stream.TransferValue(single.m_iActionFrame);
  stream.TransferValue(single.m_iInterruptFrame);
  stream.TransferValue(single.m_iLoopStart);
  stream.TransferValue(single.m_iLoopEnd);
  stream.TransferValue(interrupt);
  stream.TransferValue(single.m_iAttach);
}

void TransferState(Serializeable_c& stream, TesselAnimState_c& state) {
  stream.TransferLabel("TesselAnimState_c");
  stream.TransferValue(state.m_uCode);
  stream.TransferValue(state.m_uFlags);
  stream.TransferValue(state.m_dFadeIn);
  stream.TransferValue(state.m_dFadeOut);
  stream.TransferValue(state.m_fRate);
  stream.TransferValue(state.m_uHalf);
  stream.TransferValue(state.m_Fader.m_fValue);
  stream.TransferValue(state.m_Fader.m_fRate);
  stream.TransferValue(state.m_Fader.m_fTarget);
  // Four bytes without a field lie between the fade target and the time left; they must be passed
  // over to keep the stream in step.
  stream.Transfer(nullptr, 4);
  stream.TransferValue(state.m_Fader.m_dTimeLeft);
  if (stream.IsReading()) {
    // Halves are matched by equality in FadeHalf but tested as zero or not in GetAnimation, so a
    // larger value would blend as upper body yet never be faded with it.
    if (state.m_uHalf > 1) state.m_uHalf = 1;
    // Times and rates that are no finite numbers, or times below 0, would poison every fade.
    const FadeValue& f = state.m_Fader;
    if (!std::isfinite(state.m_dFadeIn) || !std::isfinite(state.m_dFadeOut) ||
        !std::isfinite(state.m_fRate) || !std::isfinite(f.m_fValue) || !std::isfinite(f.m_fRate) ||
        !std::isfinite(f.m_fTarget) || !std::isfinite(f.m_dTimeLeft) || state.m_dFadeIn < 0.0 ||
        state.m_dFadeOut < 0.0 || f.m_dTimeLeft < 0.0) {
      state.m_Fader = {0.0f, 0.0f, 0.0f, 0.0};
      state.m_dFadeIn = state.m_dFadeOut = 0.25;
      state.m_fRate = 30.0f;
      stream.SetError();
      return;
    }
  }

  TesselAnimArray_c& singles = state.m_Singles;
  stream.TransferLabel("TesselAnimArray_c");
  // Every slot's animation pointer is transferred, not just those in use, and this comes before
  // the count is known.
  for (TesselAnimSingle_t& single : singles.m_aSingles)
    SerializerTransferRegistered(stream, single.m_pAnimation);
  int32_t count = singles.m_iCount;
  stream.TransferValue(count);
  stream.TransferValue(singles.m_uMode);
  stream.TransferValue(singles.m_iCurrent);
  if (stream.HasError()) return;
  if (count < 0 || count > kAnimMaxSingles) {
    stream.SetError();
    return;
  }
  // A current index outside the stored count falls back to none chosen: with 3 singles, a stored 5
  // becomes -1.
  if (singles.m_iCurrent < -1 || singles.m_iCurrent >= count) singles.m_iCurrent = -1;
  if (stream.IsReading()) {
    // Singles the stream does not carry are let go.
    for (int i = count; i < singles.m_iCount; ++i) {
      if (singles.m_aSingles[i].m_pAnimation) singles.m_aSingles[i].m_pAnimation->Destroy();
      singles.m_aSingles[i] = TesselAnimSingle_t{};
    }
    singles.m_iCount = count;
  }
  for (int i = 0; i < count && !stream.HasError(); ++i) TransferSingle(stream, singles.m_aSingles[i]);
}

}  // namespace

void TesselAnimInstance_c::Serialize(Serializeable_c& stream, TesselAnimInstance_c* instance) {
  stream.TransferLabel("TesselAnimInstance_c");
  if (stream.IsReading()) {
    // Reading may destroy animations the blenders point at, so they are emptied first and the
    // cached result is dropped.
    instance->m_aBlenders[0].Clear();
    instance->m_aBlenders[1].Clear();
    instance->m_pResult = nullptr;
    instance->m_iStamp = -1;
  }
  stream.TransferLabel("TesselAnimStorage_c");
  stream.TransferValue(instance->m_uCacheCode);
  stream.TransferValue(instance->m_iCacheIndex);
  stream.TransferValue(instance->m_aiSettings[0]);
  stream.TransferValue(instance->m_aiSettings[1]);
  int32_t count = instance->m_iCount;
  stream.TransferValue(count);
  if (stream.HasError()) return;
  // States are filled in place and none are created, so the stream may hold fewer than the
  // instance has but not more. States beyond the stored count stay as they are.
  if (count < 0 || count > instance->m_iCount) {
    stream.SetError();
    return;
  }
  for (int i = 0; i < count && !stream.HasError(); ++i) TransferState(stream, *instance->m_apStates[i]);
  if (stream.IsReading()) {
    // The cache index and code are read only to keep the stream in step, then reset, so a loaded
    // instance carries neither.
    instance->m_iCacheIndex = -1;
    instance->m_uCacheCode = 0;
  }
}
