// Animation.cpp -- what every kind of animation shares: play state, loop wrap, bounds, hide mask.
#include "scene/Animation.h"

#include <cmath>

#include "core/FloatToInt.h"
#include "core/MathUtil.h"
#include "core/Path.h"
#include "core/Report.h"
#include "core/Serialize.h"
#include "scene/AnimationCache.h"

namespace {
// Where a frame that runs past the end stops: just before the end, so its integer frame is the
// last one.
constexpr float kEndMargin = 0.001f;
}  // namespace

AnimTransform_t* AnimTransformIdentity(AnimTransform_t* out) {
  *out = AnimTransform_t{};
  out->m_qRotation.w = 1.0f;
  return out;
}

// Flooring before the conversion sends negative frames down: -0.5 becomes -1, where plain
// truncation would give 0.
int32_t AnimFrameFloor(float frame) { return FloatToInt(std::floor(frame)); }

void AnimationData_i::SetName(const char* name) { m_szName = name; }

bool AnimationData_i::TransferBoxCount(Serializeable_c& stream, uint32_t& count) {
  count = m_uBoxCount;
  if (stream.GetVersion() >= 0x00020002)
    stream.TransferValue(count);
  else
    count = stream.GetVersion() == 0x00020001 ? 2 : 0;
  // A writer stops here with the data unchanged; everything below only prepares a reader.
  if (!stream.IsReading()) return !stream.HasError();
  // The count is checked before it is stored, because the box array has three slots; a failed read
  // keeps the old count and boxes.
  if (count > static_cast<uint32_t>(kMaxBoxes)) stream.SetError();
  if (stream.HasError()) return false;
  m_uBoxCount = count;
  for (BoundingBox_t& box : m_aBoxes) box = BoundingBox_t{};
  return true;
}

const BoundingBox_t* Animation_c::GetBounds() const {
  const AnimationData_i* data = GetData();
  if (!data || data->m_uBoxCount == 0) return nullptr;
  // Only the whole-translation flag selects box 1; removing just the root's z still uses box 0.
  int box = (m_uMotionFlags & ANIM_MOTION_NO_ROOT_TRANSLATION) ? 1 : 0;
  // The last-frame box overrides the flag's choice: with 30 frames, a finished play-once animation
  // rests at 29.999, whose floor is 29. Data with two boxes never gets here.
  if (data->m_uBoxCount == 3 && m_uPlaybackMode == ANIM_PLAY_ONCE &&
      AnimFrameFloor(m_fFrame) == GetFrameCount() - 1)
    box = 2;
  return &data->m_aBoxes[box];
}

int Animation_c::GetPlayLength() const {
  if (m_uPlaybackMode == ANIM_PLAY_LOOP || m_uPlaybackMode == ANIM_PLAY_LOOP_RANGE) return -1;
  return GetFrameCount();
}

void Animation_c::SetPlaybackMode(uint32_t mode) {
  m_uPlaybackMode = mode;
  if (mode == ANIM_PLAY_LOOP) {
    m_iLoopStart = 0;
    // The end is one past the last frame, so with 30 frames 29.5 still plays and 30 wraps. The
    // other modes keep the range they find.
    m_iLoopEnd = GetFrameCount();
  }
}

void Animation_c::SetFrame(float frame) {
  int32_t n = AnimFrameFloor(frame);
  switch (m_uPlaybackMode) {
    case ANIM_PLAY_ONCE:
      frame = FloatMin(frame, static_cast<float>(GetFrameCount()) - kEndMargin);
      break;
    case ANIM_PLAY_LOOP:
    case ANIM_PLAY_LOOP_RANGE:
      // Only the end is tested, so a frame before the loop start is stored as given.
      if (n >= m_iLoopEnd) frame = WrapIntoLoop(frame);
      break;
    case ANIM_PLAY_CLAMP_RANGE:
      if (n <= m_iLoopStart) frame = static_cast<float>(m_iLoopStart);
      // The end may equal the frame count, as ApplyState allows; the minimum then holds 29.999
      // rather than 30, keeping the integer frame valid.
      if (n >= m_iLoopEnd)
        frame = FloatMin(static_cast<float>(m_iLoopEnd), static_cast<float>(GetFrameCount()) - kEndMargin);
      break;
    default:
      UnknownModeFatal();
  }
  m_fFrame = frame;
}

void Animation_c::SetLoopRange(int start, int end) {
  int last = GetFrameCount() - 1;
  m_iLoopStart = start < last ? start : last;
  m_iLoopEnd = end < last ? end : last;
}

double Animation_c::GetDuration() const { return static_cast<double>(GetPlayLength()) / m_fFPS; }

void Animation_c::SetHideMask(uint32_t mask) {
  if (mask == 0) {
    m_uHideMask &= ~0xFFFFu;
    return;
  }
  // This filters the incoming mask only: 0xF is added as 8, while bits set by earlier calls stay.
  if (mask & 8) mask &= ~7u;
  m_uHideMask |= mask;
}

void Animation_c::CopyPlayState(Animation_c* target) const {
  // The fields are written directly, so no override of the target runs and nothing is fitted to
  // the target's own frame count.
  target->m_fFrame = m_fFrame;
  target->m_uPlaybackMode = m_uPlaybackMode;
  target->m_fFPS = m_fFPS;
  target->m_iLoopStart = m_iLoopStart;
  target->m_iLoopEnd = m_iLoopEnd;
}

void Animation_c::ApplyState(const AnimationState_t& state) {
  int frames = GetFrameCount();
  auto clampToFrames = [frames](int32_t value) { return value < 0 ? 0 : (value > frames ? frames : value); };
  m_fFPS = state.m_fFPS;
  m_uPlaybackMode = state.m_uPlaybackMode;
  m_iLoopStart = clampToFrames(state.m_iLoopStart);
  m_iLoopEnd = clampToFrames(state.m_iLoopEnd);
  m_fFrame = FloatClamp(state.m_fFrame, 0.0f, static_cast<float>(frames) - kEndMargin);
  m_uMotionFlags = state.m_uMotionFlags;
}

float Animation_c::WrapIntoLoop(float frame) const {
  // The subtraction is done in 64 bits so that distant ends cannot overflow.
  int64_t span = static_cast<int64_t>(m_iLoopEnd) - m_iLoopStart;
  if (span == 0) return static_cast<float>(m_iLoopStart);
  // For the range 10 to 20 and frame 37.5, (37 - 10) / 10 is 2 turns, and 37.5 - 20 gives 17.5,
  // fraction kept.
  int64_t turns = (static_cast<int64_t>(AnimFrameFloor(frame)) - m_iLoopStart) / span;
  return frame - static_cast<float>(turns * span);
}

void Animation_c::UnknownModeFatal() const {
  FatalError("INTERNAL ERROR: unknown animation playback mode '%d'.", static_cast<int>(m_uPlaybackMode));
}

String256_c& AnimationCacheName(const char* name, String256_c& out) {
  String256_c lower(name);
  lower.ToLower();
  return PathGetFileName(lower, out);
}
