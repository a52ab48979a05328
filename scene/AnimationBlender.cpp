// AnimationBlender.cpp -- mixing up to four animations by weight, and the blender's stream body.
#include "scene/AnimationBlender.h"

#include <algorithm>

#include "core/Profiler.h"
#include "core/Report.h"
#include "core/Serialize.h"
#include "core/Serializer.h"

namespace {
constexpr int kBoundsSample = 13;
// GetName rebuilds this text at each call, so a returned pointer shows the latest blender asked;
// copy it to keep it.
String1024_c g_szBlenderName;
}  // namespace

bool AnimationBlender_c::Advance(double seconds) {
  bool playing = false;
  // The |= does not short-circuit: every channel must advance even after one has reported that it
  // still plays.
  for (int i = 0; i < m_iCount; ++i) playing |= m_aChannels[i].m_pAnimation->Advance(seconds);
  return playing;
}

// The mix is built up one channel at a time: out holds the blend so far and total the weight
// behind it. Weights 1, 1 and 2 give s = 1/2, then s = 2/4, so the final translation shares are
// 1/4, 1/4 and 1/2. Rotations go through successive slerps, so their result can depend on the
// channel order.
AnimTransform_t* AnimationBlender_c::GetTransform(AnimTransform_t* out, int bone) const {
  if (m_iCount == 0) return AnimTransformIdentity(out);
  m_aChannels[0].m_pAnimation->GetTransform(out, bone);
  float total = m_aChannels[0].m_fWeight;
  for (int i = 1; i < m_iCount; ++i) {
    const float weight = m_aChannels[i].m_fWeight;
    // Channels of weight 0 over a total of 0 would mix by 0 / 0.
    if (!(total + weight > 0.0f)) continue;
    AnimTransform_t key;
    // The key starts as the identity because a sampler may fill only part of it, as packed
    // animations do.
    m_aChannels[i].m_pAnimation->GetTransform(AnimTransformIdentity(&key), bone);
    const float s = total / (total + weight);
    // The old rotation is copied because the slerp writes to the place it would be read from. An s
    // of 1 keeps the blend so far, 0 takes the new key.
    const D3DXQUATERNION mixed = out->m_qRotation;
    D3DXQuaternionSlerp(&out->m_qRotation, &key.m_qRotation, &mixed, s);
    D3DXVECTOR4& t = out->m_vTranslation;
    const D3DXVECTOR4& k = key.m_vTranslation;
    t.x = k.x + (t.x - k.x) * s;
    t.y = k.y + (t.y - k.y) * s;
    t.z = k.z + (t.z - k.z) * s;
    total += weight;
  }
  return out;
}

int AnimationBlender_c::GetBoneCount() const {
  // Channel 0 answers for the whole blend, so the count can change when a removal moves another
  // channel into slot 0.
  return m_iCount > 0 ? m_aChannels[0].m_pAnimation->GetBoneCount() : 0;
}

const char* AnimationBlender_c::GetName() const {
  g_szBlenderName.Clear();
  String1024_c part;
  for (int i = 0; i < m_iCount; ++i) {
    const char* name = m_aChannels[i].m_pAnimation->GetName();
    part.Format("%s [%.2f] ", name ? name : "", m_aChannels[i].m_fWeight);
    g_szBlenderName.Append(part);
  }
  return g_szBlenderName;
}

Animation_c* AnimationBlender_c::Clone() const { FatalError("Who call this?"); }

const BoundingBox_t* AnimationBlender_c::GetBounds() const {
  return BoxIsEmpty(&m_Bounds) ? nullptr : &m_Bounds;
}

void AnimationBlender_c::SetPlaybackMode(uint32_t mode) {
  m_uPlaybackMode = mode;
  for (int i = 0; i < m_iCount; ++i) m_aChannels[i].m_pAnimation->SetPlaybackMode(mode);
}

void AnimationBlender_c::SetFrame(float frame) {
  m_fFrame = frame;
  // Each channel wraps or clamps the frame by its own mode and length; the blender's copy stays
  // raw, and GetFrame reads the channels instead.
  for (int i = 0; i < m_iCount; ++i) m_aChannels[i].m_pAnimation->SetFrame(frame);
}

float AnimationBlender_c::GetFrame() const {
  for (int i = 0; i < m_iCount; ++i) {
    float frame = m_aChannels[i].m_pAnimation->GetFrame();
    if (frame > 0.0f) return frame;
  }
  return 0.0f;
}

void AnimationBlender_c::SetMotionFlags(uint32_t flags) {
  m_uMotionFlags = flags;
  // UpdateBounds also hands the flags to the channels, so no separate loop is needed here.
  UpdateBounds();
}

bool AnimationBlender_c::Clear() {
  m_iCount = 0;
  m_iFrameCount = 0;
  return true;
}

// No search for an existing channel is made: adding an animation twice gives it two channels, of
// which FindChannel sees only the first. SetOrAddWeight does search.
void AnimationBlender_c::Add(Animation_c* animation, float weight) {
  if (!animation) return;
  if (m_iCount < kMaxChannels) {
    m_aChannels[m_iCount++] = Channel_t{animation, weight, 0};
  } else {
    int lightest = 0;
    for (int i = 1; i < m_iCount; ++i)
      if (m_aChannels[i].m_fWeight < m_aChannels[lightest].m_fWeight) lightest = i;
    // Written as a negated comparison, this also refuses a NaN weight.
    if (!(weight > m_aChannels[lightest].m_fWeight)) return;
    m_aChannels[lightest] = Channel_t{animation, weight, 0};
  }
  int frames = animation->GetFrameCount();
  // The count only grows here: replacing a 60-frame channel with a 20-frame one leaves it at 60
  // until Clear.
  if (frames > m_iFrameCount) m_iFrameCount = frames;
  UpdateBounds();
}

int32_t AnimationBlender_c::LongestChannel() const {
  int32_t longest = 0;
  for (int i = 0; i < m_iCount; ++i)
    longest = std::max(longest, m_aChannels[i].m_pAnimation->GetFrameCount());
  return longest;
}

// The index must name a live channel. Removing B from A, B, C, D leaves A, D, C, so indices held
// by a caller may no longer fit.
void AnimationBlender_c::RemoveAt(int index) {
  m_aChannels[index] = m_aChannels[m_iCount - 1];
  m_aChannels[--m_iCount] = Channel_t{};
  UpdateBounds();
}

AnimationBlender_c::Channel_t* AnimationBlender_c::FindChannel(const Animation_c* animation) {
  for (int i = 0; i < m_iCount; ++i)
    if (m_aChannels[i].m_pAnimation == animation) return &m_aChannels[i];
  return nullptr;
}

void AnimationBlender_c::Remove(Animation_c* animation) {
  if (Channel_t* channel = FindChannel(animation)) RemoveAt(static_cast<int>(channel - m_aChannels));
}

void AnimationBlender_c::RemoveFirstOther(Animation_c* animation) {
  for (int i = 0; i < m_iCount; ++i) {
    if (m_aChannels[i].m_pAnimation != animation) {
      RemoveAt(i);
      // The removal has reordered the slots, so the scan ends; a caller wanting just one animation
      // left calls again.
      return;
    }
  }
}

void AnimationBlender_c::SetWeight(Animation_c* animation, float weight) {
  if (weight < kMinWeight) {
    Remove(animation);
    return;
  }
  if (Channel_t* channel = FindChannel(animation)) {
    channel->m_fWeight = weight;
    UpdateBounds();
  }
}

void AnimationBlender_c::SetOrAddWeight(Animation_c* animation, float weight) {
  // A weight under the minimum goes to SetWeight even for an absent animation, where Remove finds
  // nothing; a tiny weight therefore never adds a channel.
  if (weight >= kMinWeight && !FindChannel(animation))
    Add(animation, weight);
  else
    SetWeight(animation, weight);
}

void AnimationBlender_c::UpdateBounds() {
  ProfileBegin(PROFILER_CURRENT_SECTION, kBoundsSample);
  m_Bounds = BoundingBox_t{};
  for (int i = 0; i < m_iCount; ++i) {
    Animation_c* animation = m_aChannels[i].m_pAnimation;
    // The flags must be set before the box is asked for, since they choose between the box with
    // root translation and the one without.
    animation->SetMotionFlags(m_uMotionFlags);
    BoxMerge(&m_Bounds, animation->GetBounds());
  }
  ProfileEnd(PROFILER_CURRENT_SECTION);
}

void AnimationBlender_c::SerializeBody(Serializeable_c& stream, AnimationBlender_c*& blender) {
  if (!blender) return;
  const bool reading = stream.IsReading();
  uint32_t count = static_cast<uint32_t>(blender->m_iCount);
  // The frame count is kept past a removed channel's; what is stored is bounded by the longest
  // channel stored with it, which the reader holds it to.
  uint32_t frames = static_cast<uint32_t>(std::min(blender->m_iFrameCount, blender->LongestChannel()));
  stream.TransferValue(count);
  stream.TransferValue(frames);
  if (reading) {
    blender->Clear();
    // The count is refused before the loop, which would otherwise fill slots past the fourth.
    if (count > static_cast<uint32_t>(kMaxChannels)) {
      stream.SetError();
      return;
    }
  }
  bool dropped = false;
  for (uint32_t i = 0; i < count && !stream.HasError(); ++i) {
    Channel_t channel = reading ? Channel_t{} : blender->m_aChannels[i];
    stream.TransferValue(channel.m_fWeight);
    // A nested blender or gluer is written with an empty name, so it reads back as null and counts
    // as dropped.
    AnimationSerializeRef(stream, channel.m_pAnimation);
    // A channel whose animation no longer loads is left out.
    if (reading && channel.m_pAnimation) blender->m_aChannels[blender->m_iCount++] = channel;
    if (reading && !channel.m_pAnimation) dropped = true;
  }
  uint32_t identity = 0;
  if (!reading) SerializerPointerId(blender, identity);
  // The reader takes this value only to stay in step with the writer; nothing uses it afterwards.
  stream.TransferValue(identity);
  if (reading) {
    // A count past the longest channel names frames no channel has: the stream's error, unless a
    // channel was left out (its frames went with it).
    const uint32_t longest = static_cast<uint32_t>(blender->LongestChannel());
    if (frames > longest) {
      if (!dropped) stream.SetError();
      // If the stored count is 60 and the longest channel that loaded has 40 frames, the blender
      // gets 40.
      frames = longest;
    }
    blender->m_iFrameCount = static_cast<int32_t>(frames);
    // This runs after the channels are in place, and gives them the blender's motion flags over
    // those read from the stream.
    blender->UpdateBounds();
  }
}
