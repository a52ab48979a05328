// AnimationGluer.cpp -- an upper-body animation glued onto a lower-body one, and the gluer's
// stream body.
#include "scene/AnimationGluer.h"

#include <cstring>
#include <initializer_list>

#include "core/Memory.h"
#include "core/Profiler.h"
#include "core/Report.h"
#include "core/Serialize.h"
#include "core/Serializer.h"
#include "scene/Skeleton.h"

namespace {
constexpr int kBoundsSample = 13;
// The mask bits a gluer keeps of a bone's flags: upper body, left arm, right arm.
constexpr uint32_t kMaskFlags = SKELETON_BONE_UPPER_BODY | SKELETON_BONE_LEFT_ARM | SKELETON_BONE_RIGHT_ARM;
// GetName returns a pointer into this one text, so the next GetName call on any gluer overwrites
// it; a caller that keeps a name must copy it.
String1024_c g_szGluerName;
}  // namespace

// Inside a destructor the virtual call resolves to this class's Reset, so an override in a derived
// class does not run from here.
AnimationGluer_c::~AnimationGluer_c() { Reset(); }

void AnimationGluer_c::Reset() {
  MemFree(m_pMask);
  m_pMask = nullptr;
  m_iMaskSize = m_iFrameCount = m_iBoneCount = 0;
  // Halves that belong to the user stay set here as well as alive; only the owning path below
  // clears the pointers.
  if (!m_bOwns) return;
  if (m_pTop) m_pTop->Destroy();
  if (m_pBottom) m_pBottom->Destroy();
  // Cleared so that the destructor's Reset, coming after an explicit one, does not destroy the
  // halves twice.
  m_pTop = m_pBottom = nullptr;
}

bool AnimationGluer_c::Advance(double seconds) {
  bool playing = false;
  // The |= does not short-circuit, so the bottom half advances even when the top half has already
  // reported that it plays.
  if (m_pTop) playing |= m_pTop->Advance(seconds);
  if (m_pBottom) playing |= m_pBottom->Advance(seconds);
  return playing;
}

AnimTransform_t* AnimationGluer_c::GetTransform(AnimTransform_t* out, int bone) const {
  // The range test comes before the mask read. With no mask the size is 0, so every bone fails the
  // test and nothing is read through the null pointer.
  const bool upper = bone >= 0 && bone < m_iMaskSize && (m_pMask[bone] & SKELETON_BONE_UPPER_BODY);
  Animation_c* half = upper ? m_pTop : m_pBottom;
  if (!half) half = upper ? m_pBottom : m_pTop;
  if (!half) return AnimTransformIdentity(out);
  return half->GetTransform(out, bone);
}

const char* AnimationGluer_c::GetName() const {
  const char* top = m_pTop ? m_pTop->GetName() : nullptr;
  const char* bottom = m_pBottom ? m_pBottom->GetName() : nullptr;
  g_szGluerName.Format("Top: %s ", top ? top : "");
  String1024_c part;
  part.Format("Bottom: %s", bottom ? bottom : "");
  g_szGluerName.Append(part);
  return g_szGluerName;
}

Animation_c* AnimationGluer_c::Clone() const { FatalError("Who call this?"); }

const BoundingBox_t* AnimationGluer_c::GetBounds() const {
  return BoxIsEmpty(&m_Bounds) ? nullptr : &m_Bounds;
}

void AnimationGluer_c::SetPlaybackMode(uint32_t mode) {
  // UpdateBounds may later replace this value with ANIM_PLAY_LOOP.
  m_uPlaybackMode = mode;
  if (m_pTop) m_pTop->SetPlaybackMode(mode);
  if (m_pBottom) m_pBottom->SetPlaybackMode(mode);
}

void AnimationGluer_c::SetFrame(float frame) {
  m_fFrame = frame;
  if (m_pTop) m_pTop->SetFrame(frame);
  if (m_pBottom) m_pBottom->SetFrame(frame);
}

float AnimationGluer_c::GetFrame() const {
  // A top half standing at frame 0 does not count: with the top at 0 and the bottom at 12.5 the
  // result is 12.5.
  if (m_pTop && m_pTop->GetFrame() > 0.0f) return m_pTop->GetFrame();
  if (m_pBottom && m_pBottom->GetFrame() > 0.0f) return m_pBottom->GetFrame();
  return 0.0f;
}

void AnimationGluer_c::SetMotionFlags(uint32_t flags) {
  m_uMotionFlags = flags;
  // UpdateBounds hands the flags on to the halves, which is why they are not set here.
  UpdateBounds();
}

void AnimationGluer_c::SetHalf(Animation_c*& half, Animation_c* animation) {
  // half refers to m_pTop or m_pBottom itself, so it must be stored before UpdateBounds, which
  // reads those members.
  half = animation;
  UpdateBounds();
  // The first half with bones decides the count: after a half of 60 bones, setting one of 72
  // leaves it at 60.
  if (m_iBoneCount == 0 && animation) m_iBoneCount = animation->GetBoneCount();
}

void AnimationGluer_c::SetTop(Animation_c* animation) { SetHalf(m_pTop, animation); }

void AnimationGluer_c::SetBottom(Animation_c* animation) { SetHalf(m_pBottom, animation); }

void AnimationGluer_c::SizeMask(int size) {
  // A mask of the right size keeps its old entries, so callers must write every entry themselves,
  // as SetSkeletonMask and SerializeBody do.
  if (m_pMask && m_iMaskSize == size) return;
  MemFree(m_pMask);
  // Size 0 still gets a one-byte block, so the mask pointer is set while m_iMaskSize is 0.
  m_pMask = static_cast<uint8_t*>(MemAlloc(size > 0 ? static_cast<size_t>(size) : 1));
  std::memset(m_pMask, 0, size > 0 ? static_cast<size_t>(size) : 1);
  m_iMaskSize = size;
}

void AnimationGluer_c::SetSkeletonMask(const Skeleton_c& skeleton) {
  if (m_iBoneCount == 0) m_iBoneCount = skeleton.GetBoneCount();
  SizeMask(m_iBoneCount);
  // With 60 bones in the gluer and 52 in the skeleton, entries 52 to 59 become 0.
  for (int bone = 0; bone < m_iMaskSize; ++bone)
    m_pMask[bone] = bone < skeleton.GetBoneCount()
                        ? static_cast<uint8_t>(skeleton.GetBone(bone).m_uFlags & kMaskFlags)
                        : 0;
}

void AnimationGluer_c::UpdateBounds() {
  ProfileBegin(PROFILER_CURRENT_SECTION, kBoundsSample);
  // The box is rebuilt from nothing, so a half that was replaced leaves no trace in it.
  m_Bounds = BoundingBox_t{};
  for (Animation_c* half : {m_pTop, m_pBottom}) {
    if (!half) continue;
    half->SetMotionFlags(m_uMotionFlags);
    BoxMerge(&m_Bounds, half->GetBounds());
    // One half of negative play length is enough to make the gluer loop; the halves keep their own
    // modes.
    if (half->GetPlayLength() < 0) m_uPlaybackMode = ANIM_PLAY_LOOP;
  }
  if (m_pTop || m_pBottom) {
    int top = m_pTop ? m_pTop->GetFrameCount() : 0;
    int bottom = m_pBottom ? m_pBottom->GetFrameCount() : 0;
    // The longer half decides: 40 and 55 frames give 55. With no half set the old count stays.
    m_iFrameCount = top > bottom ? top : bottom;
  }
  ProfileEnd(PROFILER_CURRENT_SECTION);
}

void AnimationGluer_c::SerializeBody(Serializeable_c& stream, AnimationGluer_c*& gluer) {
  if (!gluer) return;
  const bool reading = stream.IsReading();
  AnimationSerializeRef(stream, gluer->m_pTop);
  AnimationSerializeRef(stream, gluer->m_pBottom);
  // The size passes through a local, so a value read from the stream is checked before it can
  // become m_iMaskSize.
  uint32_t maskSize = static_cast<uint32_t>(gluer->m_iMaskSize);
  stream.TransferValue(maskSize);
  stream.TransferValue(gluer->m_iFrameCount);
  stream.TransferValue(gluer->m_iBoneCount);
  stream.TransferValue(gluer->m_bOwns);
  uint32_t identity = 0;
  if (!reading) SerializerPointerId(gluer, identity);
  // Reading drops this value, but it must still be transferred to keep the stream in step.
  stream.TransferValue(identity);
  if (!reading) return;
  // A mask has one entry per bone of the gluer, and skeletons have at most 256 bones: more of
  // either is the stream's error.
  if (maskSize > static_cast<uint32_t>(Skeleton_c::kMaxBones) ||
      static_cast<uint32_t>(gluer->m_iBoneCount) > static_cast<uint32_t>(Skeleton_c::kMaxBones)) {
    // The unsigned casts reject negative counts too, as -1 becomes 4294967295. The bone count was
    // already read into the gluer, so it is zeroed here.
    gluer->m_iBoneCount = 0;
    stream.SetError();
    return;
  }
  // The stream keeps only the mask's size: every bone takes the bottom half until the mask is
  // made from the skeleton again.
  gluer->SizeMask(static_cast<int>(maskSize));
  // SizeMask leaves a mask of the same size untouched, so its old entries are cleared here.
  std::memset(gluer->m_pMask, 0, maskSize);
  // With a half set, this also replaces the frame count just read.
  gluer->UpdateBounds();
}
