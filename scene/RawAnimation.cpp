// RawAnimation.cpp -- ".bsa" data: the reader and writer, the cache, and the instances' playback.
#include "scene/RawAnimation.h"

#include <new>

#include "core/CallbackLists.h"
#include "core/File.h"
#include "core/FileSystem.h"
#include "core/FloatToInt.h"
#include "core/HashTable.h"
#include "core/Report.h"
#include "core/Serialize.h"
#include "platform/d3dx/D3DXMath.h"
#include "scene/AnimationCache.h"

namespace {
// Loads animation keys through a shared cache and plays them back. RawAnimationDataLock looks up
// the name, reads the file on a miss and enters the result, so instances of one animation share
// one block of keys. Serialize runs the same sequence of transfers for reading and writing, and
// sizes the keys only when reading. An instance holds a reference on its data and keeps its own
// playback state: Advance moves the frame, and GetTransform blends the two stored keys around it.
StringHash_T<4096, RawAnimationData_c> g_RawAnimationCache;

constexpr uint32_t kStoredKeyBytes = 7 * 4;
}  // namespace

RawAnimationData_c::~RawAnimationData_c() {
  // The cache entry does not keep the data alive, so it has to go here; a later lock would
  // otherwise find a dangling pointer.
  AnimationCacheRemove(g_RawAnimationCache, this);
  FreeKeys();
}

void RawAnimationData_c::FreeKeys() {
  MemFree(m_pKeys);
  m_pKeys = nullptr;
}

void RawAnimationData_c::Allocate(int frameCount, int boneCount) {
  FreeKeys();
  m_iFrameCount = frameCount;
  m_iBoneCount = boneCount;
  size_t count = static_cast<size_t>(frameCount) * static_cast<size_t>(boneCount);
  // The factors are widened before they are multiplied. A count of zero still allocates room for
  // one key, which the loop below leaves unset.
  m_pKeys = static_cast<AnimTransform_t*>(MemAlloc(sizeof(AnimTransform_t) * (count ? count : 1)));
  for (size_t i = 0; i < count; ++i) AnimTransformIdentity(&m_pKeys[i]);
}

Animation_c* RawAnimationData_c::CreateAnimation() { return new RawAnimation_c(this); }

bool RawAnimationData_c::Serialize(Serializeable_c& stream) {
  const bool reading = stream.IsReading();
  stream.TransferLabel("AnimationHeader");
  uint32_t frames = static_cast<uint32_t>(m_iFrameCount);
  uint32_t bones = static_cast<uint32_t>(m_iBoneCount);
  uint32_t unused = 0;
  stream.TransferValue(frames);
  stream.TransferValue(bones);
  stream.TransferValue(unused);
  // The bone count is checked first, which bounds the product in the frame check: 20 bones need 4
  // + 20 * 28 = 564 bytes per frame. Nothing is allocated until both pass.
  if (reading) {
    // Counts are signed in the format: zero, negative, or more keys than the bytes left fail.
    if (stream.HasError() || frames == 0 || bones == 0 || frames > INT32_MAX || bones > INT32_MAX ||
        !stream.CheckCount(bones, kStoredKeyBytes) || !stream.CheckCount(frames, 4 + bones * kStoredKeyBytes)) {
      stream.SetError();
      return false;
    }
    Allocate(static_cast<int>(frames), static_cast<int>(bones));
  }
  for (int f = 0; f < m_iFrameCount && !stream.HasError(); ++f) {
    stream.TransferLabel("AnimationFrame");
    for (int b = 0; b < m_iBoneCount; ++b) {
      AnimTransform_t& key = GetKey(f, b);
      // These 16 bytes and the 12 of the translation make up kStoredKeyBytes; a change to either
      // must change that constant too, or the size check goes wrong.
      stream.Transfer(&key.m_qRotation, 16);
      stream.Transfer12(&key.m_vTranslation);
    }
  }
  uint32_t boxes = 0;
  if (!TransferBoxCount(stream, boxes)) return false;
  for (uint32_t k = 0; k < boxes; ++k) {
    stream.Transfer12(&m_aBoxes[k].min);
    stream.Transfer12(&m_aBoxes[k].max);
    // Only x, y and z are stored, so w has to be filled in after reading.
    if (reading) m_aBoxes[k].min.w = m_aBoxes[k].max.w = 1.0f;
  }
  return !stream.HasError();
}

RawAnimationData_c* RawAnimationDataLock(const char* name) {
  String256_c key;
  AnimationCacheName(name, key);
  if (RawAnimationData_c* cached = g_RawAnimationCache.Get(key)) {
    cached->AddRef();
    return cached;
  }
  File_c* file = FileOpen(name);
  if (!file) {
    Warning("Unable to load animation '%s'.", name);
    return nullptr;
  }
  // A name with folders finds the file by its bare name, under which its data may be cached.
  if (RawAnimationData_c* cached = g_RawAnimationCache.Get(file->GetName())) {
    FileClose(file);
    cached->AddRef();
    return cached;
  }
  Readable_c stream(file, kRawAnimationVersion);
  auto* data = new RawAnimationData_c;
  if (!stream.Open() || !data->Serialize(stream)) {
    // The data is not in the cache yet, so giving up the creator's reference is enough to discard
    // a partly read object.
    data->Release();
    return nullptr;
  }
  // The name is set before the insert because it is the cache key.
  data->SetName(file->GetName());
  g_RawAnimationCache.Insert(data, data->GetName());
  stream.Close();
  NotifyResourceLoad(data->GetName());
  return data;
}

RawAnimation_c::RawAnimation_c(RawAnimationData_c* data) : m_pData(data) { m_pData->AddRef(); }

RawAnimation_c::~RawAnimation_c() { m_pData->Release(); }

bool RawAnimation_c::Advance(double seconds) {
  m_fFrame = DoubleToFloat(m_fFrame + m_fFPS * seconds);
  const int frames = GetFrameCount();
  switch (m_uPlaybackMode) {
    case ANIM_PLAY_ONCE:
      // With 30 frames at 30 fps, 0.1 seconds from frame 29.5 gives 32.5, which is pulled back to
      // 29.999. GetTransform then takes key 29 for both ends of the blend, so the last pose holds.
      if (m_fFrame >= static_cast<float>(frames)) {
        m_fFrame = static_cast<float>(frames) - 0.001f;
        return false;
      }
      return true;
    case ANIM_PLAY_LOOP:
    case ANIM_PLAY_LOOP_RANGE:
      if (m_fFrame >= static_cast<float>(m_iLoopEnd)) m_fFrame = WrapIntoLoop(m_fFrame);
      return true;
    case ANIM_PLAY_CLAMP_RANGE:
      if (m_fFrame >= static_cast<float>(m_iLoopEnd)) m_fFrame = static_cast<float>(m_iLoopEnd) - 0.001f;
      return false;
    default:
      UnknownModeFatal();
  }
}

AnimTransform_t* RawAnimation_c::GetTransform(AnimTransform_t* out, int bone) const {
  if (bone < 0 || bone >= m_pData->m_iBoneCount) return AnimTransformIdentity(out);
  const int64_t last = m_pData->m_iFrameCount - 1;
  const int32_t frame = AnimFrameFloor(m_fFrame);
  const float t = m_fFrame - static_cast<float>(frame);
  // Widened to 64 bits so that adding 1 to the largest 32-bit frame cannot overflow.
  int64_t next = static_cast<int64_t>(frame) + 1;
  switch (m_uPlaybackMode) {
    case ANIM_PLAY_ONCE:
      if (next > last) next = last;
      break;
    case ANIM_PLAY_LOOP:
    case ANIM_PLAY_LOOP_RANGE:
      // The loop end is exclusive and blends back into the start: in a loop from 10 to 20, frame
      // 19.25 mixes key 19 with a quarter of key 10.
      if (next >= m_iLoopEnd) next = m_iLoopStart;
      break;
    case ANIM_PLAY_CLAMP_RANGE:
      // Here the end key itself can be blended in, so a frame held at 19.999 with an end of 20
      // shows almost exactly key 20, if that key exists.
      if (next > m_iLoopEnd) next = m_iLoopEnd;
      break;
    default:
      UnknownModeFatal();
  }
  // Loop ranges up to the frame count and frames set outside the animation still read stored keys.
  auto stored = [last](int64_t f) { return static_cast<int>(f < 0 ? 0 : (f > last ? last : f)); };
  const AnimTransform_t& a = m_pData->GetKey(stored(frame), bone);
  const AnimTransform_t& b = m_pData->GetKey(stored(next), bone);
  *out = a;
  D3DXQuaternionSlerp(&out->m_qRotation, &a.m_qRotation, &b.m_qRotation, t);
  out->m_vTranslation.x = a.m_vTranslation.x + (b.m_vTranslation.x - a.m_vTranslation.x) * t;
  out->m_vTranslation.y = a.m_vTranslation.y + (b.m_vTranslation.y - a.m_vTranslation.y) * t;
  out->m_vTranslation.z = a.m_vTranslation.z + (b.m_vTranslation.z - a.m_vTranslation.z) * t;
  return out;
}

Animation_c* RawAnimation_c::Clone() const {
  // The constructor takes the clone's own reference, so either instance can be destroyed first.
  auto* clone = new RawAnimation_c(m_pData);
  CopyPlayState(clone);
  return clone;
}

AnimTransform_t* RawAnimation_c::GetKey(AnimTransform_t* out, int bone, int frame) const {
  // The arguments run bone, then frame, the reverse of the data's GetKey. That one checks no
  // bounds, so they are checked here.
  if (bone < 0 || bone >= m_pData->m_iBoneCount || frame < 0 || frame >= m_pData->m_iFrameCount)
    return AnimTransformIdentity(out);
  *out = m_pData->GetKey(frame, bone);
  return out;
}
