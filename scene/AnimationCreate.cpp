// AnimationCreate.cpp -- animations made by file name, and animation references in streams.
#include "core/Report.h"
#include "core/Serialize.h"
#include "core/StrNoCase.h"
#include "scene/Animation.h"
#include "scene/PackedAnimation.h"
#include "scene/RawAnimation.h"

bool AnimationNameHasKind(const char* name) {
  const String256_c file(name ? name : "");
  const int length = file.Length();
  const char* extension = length >= 4 ? file.Get() + length - 4 : "";
  return StrEqualNoCase(extension, ".bsa") || StrEqualNoCase(extension, ".bca");
}

Animation_c* AnimationCreate(const char* name, const AnimationState_t* state) {
  if (!name) name = "";
  String256_c file(name);
  const int length = file.Length();
  if (!AnimationNameHasKind(name)) FatalError("Unknown extension in animation name '%s'.", name);
  // The packed file of the name first, whichever extension it has; then the raw one.
  char& middle = file.GetBuffer()[length - 2];
  middle = 'c';
  AnimationData_i* data = PackedAnimationLoad(file);
  if (!data) {
    middle = 's';
    data = RawAnimationDataLock(file);
  }
  if (!data) return nullptr;
  Animation_c* animation = data->CreateAnimation();
  data->Release();
  if (animation && state) animation->ApplyState(*state);
  return animation;
}

void AnimationSerializeRef(Serializeable_c& stream, Animation_c*& animation) {
  const bool reading = stream.IsReading();
  String256_c name;
  if (!reading && animation && animation->GetKind() == ANIM_KIND_PLAIN) name = animation->GetName();
  stream.TransferString(name);
  if (reading) animation = nullptr;
  if (name.IsEmpty() || stream.HasError()) return;
  // A name of no animation kind is a damaged stream, not the program's end (AnimationCreate's
  // rule for the names the program gives it).
  if (reading && !AnimationNameHasKind(name)) {
    stream.SetError();
    return;
  }
  if (reading) animation = AnimationCreate(name);
  AnimationState_t state{};
  if (!reading) {
    state.m_fFrame = animation->GetFrame();
    state.m_uPlaybackMode = animation->GetPlaybackMode();
    state.m_fFPS = animation->GetFPS();
    state.m_uMotionFlags = animation->GetMotionFlags();
    state.m_iLoopStart = animation->GetLoopStart();
    state.m_iLoopEnd = animation->GetLoopEnd();
  }
  // Read whether or not the name made an animation, so the stream stays in step.
  stream.TransferValue(state.m_fFrame);
  stream.TransferValue(state.m_uPlaybackMode);
  stream.TransferValue(state.m_fFPS);
  stream.TransferValue(state.m_uMotionFlags);
  stream.TransferValue(state.m_iLoopStart);
  stream.TransferValue(state.m_iLoopEnd);
  if (!reading || !animation) return;
  if (state.m_uPlaybackMode > ANIM_PLAY_CLAMP_RANGE) stream.SetError();
  if (stream.HasError()) {
    animation->Destroy();
    animation = nullptr;
    return;
  }
  animation->ApplyState(state);
}
