// PackedAnimation.cpp -- ".bca" data: the reader and writer, the cache, the pools, and sampling.
#include "scene/PackedAnimation.h"

#include <cstring>
#include <initializer_list>
#include <new>

#include "core/File.h"
#include "core/FileSystem.h"
#include "core/FloatToInt.h"
#include "core/HashTable.h"
#include "core/MemoryPool.h"
#include "core/Profiler.h"
#include "core/Report.h"
#include "core/Serialize.h"
#include "scene/AnimationCache.h"

// Loads packed key-frame data, shares it through a cache keyed by file name, and samples it at
// fractional frames. PackedAnimationLoad reads a type byte that selects the key record, and the
// data object then reads its keys and finds where each track's streams begin. A playing instance
// holds a reference to that data and two cursors per track. Advance and SetFrame move the frame
// and the cursors, and GetTransform blends the key under each cursor with the one after it.
// Instances and cursors come from pools when these exist, otherwise from the heap.
float g_AnimUnpackTable[kAnimUnpackTableSize];

namespace {
StringHash_T<16384, AnimationData_i> g_PackedAnimationCache;
MemoryPoolGroup_c* g_pAnimInstancePool = nullptr;
StaticMemoryPool_c* g_pAnimCursorPool = nullptr;

constexpr int kSeekSample = 15;
constexpr float kEndMargin = 0.001f;

// Rounds the size up to a multiple of 16: 100 bytes would become 115 & ~15 = 112.
constexpr size_t kInstanceItemSize = (sizeof(PackedAnimation_c<AnimKey40_t>) + 15) & ~size_t{15};
static_assert(sizeof(PackedAnimation_c<AnimKey56_t>) <= kInstanceItemSize &&
                  sizeof(PackedAnimation_c<AnimKey72_t>) <= kInstanceItemSize &&
                  sizeof(PackedAnimation_c<AnimKey104_t>) <= kInstanceItemSize,
              "one pool item holds an instance of any key record");

// Moves a cursor to the key whose span contains the frame. It walks on from where the cursor
// stands and returns to the stream's start only when the frame lies before it, so steady forward
// play takes few steps. With spans 4, 6, 0 and frame 7, the first key ends at 4, so the cursor
// moves to the second key with keyFrame 4 and stops there, as 7 < 10. The key is a byte offset,
// not an index.
template <typename K>
void Seek(const PackedAnimationData_c<K>& data, int64_t frame, uint32_t start, uint32_t& key,
          int32_t& keyFrame) {
  if (frame < keyFrame) {
    keyFrame = 0;
    key = start;
  }
  for (;;) {
    uint32_t span = data.KeyAt(key)->m_uSpan;
    // A span of 0 marks the stream's last key, where the cursor stays however large the frame is.
    if (span == 0 || frame < static_cast<int64_t>(keyFrame) + span) return;
    keyFrame += static_cast<int32_t>(span);
    key += sizeof(K);
  }
}
}  // namespace

// The zero item size at the end stops the loop in AnimInstancePoolsInit.
const AnimPoolGroup_t kAnimInstancePoolGroups[] = {
    {64, 4608}, {128, 64}, {256, 64}, {512, 45056}, {1024, 64}, {0, 0},
};

void AnimInitializeUnpacker() {
  for (int i = 0; i < 1024; ++i) g_AnimUnpackTable[i] = 0.0f;
  // The entries from 1024 on hold the negative square root of k / 65536: k = 16384 gives -0.5 and
  // k = 65536 gives -1. The loop includes 65536, so the table needs at least 66561 entries.
  for (int k = 0; k <= 65536; ++k) g_AnimUnpackTable[1024 + k] = -std::sqrt(static_cast<float>(k) / 65536.0f);
}

void AnimInstancePoolsInit(int instanceCount, const AnimPoolGroup_t* groups) {
  // Drops earlier pools first, so a second call replaces them. No instance made from the old pools
  // may still be alive, because its delete would no longer find the pool its memory came from.
  AnimInstancePoolsShutdown();
  g_pAnimInstancePool = new (MemAlloc(sizeof(MemoryPoolGroup_c)))
      MemoryPoolGroup_c(instanceCount, static_cast<int>(kInstanceItemSize));
  g_pAnimCursorPool = new (MemAlloc(sizeof(StaticMemoryPool_c))) StaticMemoryPool_c("animinstdata");
  for (; groups && groups->m_iItemSize != 0; ++groups)
    g_pAnimCursorPool->AddGroup(groups->m_iItemSize, groups->m_iCount);
}

void AnimInstancePoolsShutdown() {
  if (g_pAnimCursorPool) {
    g_pAnimCursorPool->~StaticMemoryPool_c();
    MemFree(g_pAnimCursorPool);
    g_pAnimCursorPool = nullptr;
  }
  if (g_pAnimInstancePool) {
    g_pAnimInstancePool->~MemoryPoolGroup_c();
    MemFree(g_pAnimInstancePool);
    g_pAnimInstancePool = nullptr;
  }
}

template <typename K>
PackedAnimationData_c<K>::~PackedAnimationData_c() {
  // Leaves the cache before the keys are freed, so a later load cannot pick up data that is being
  // destroyed.
  AnimationCacheRemove(g_PackedAnimationCache, this);
  FreeKeys();
}

template <typename K>
void PackedAnimationData_c<K>::FreeKeys() {
  MemFree(m_pKeys);
  MemFree(m_puPositionStarts);
  MemFree(m_puRotationStarts);
  m_pKeys = nullptr;
  m_puPositionStarts = m_puRotationStarts = nullptr;
}

template <typename K>
Animation_c* PackedAnimationData_c<K>::CreateAnimation() {
  return new PackedAnimation_c<K>(this);
}

// Reads or writes the data with one sequence of transfers. Only the writer handles the type byte
// here, because on reading PackedAnimationLoad has already consumed it to choose the record type.
template <typename K>
bool PackedAnimationData_c<K>::Serialize(Serializeable_c& stream) {
  const bool reading = stream.IsReading();
  if (!reading) {
    uint8_t type = K::kType;
    stream.TransferValue(type);
  }
  stream.TransferLabel("PackedAnimation");
  stream.TransferValue(m_iFrameCount);
  stream.TransferValue(m_iTrackCount);
  stream.TransferValue(m_iKeyCount);
  stream.TransferValue(m_fMin);
  stream.TransferValue(m_fRange);
  // The counts are checked before they size an allocation or drive a loop. For example, 30 tracks
  // need at least 60 keys.
  if (reading) {
    // Every track needs two streams of at least one key each.
    if (stream.HasError() || m_iFrameCount <= 0 || m_iTrackCount <= 0 ||
        m_iTrackCount > kPackedAnimationMaxTracks || m_iKeyCount < 2 * m_iTrackCount ||
        !stream.CheckCount(static_cast<uint32_t>(m_iKeyCount), sizeof(K))) {
      stream.SetError();
      return false;
    }
    FreeKeys();
    m_pKeys = static_cast<uint8_t*>(MemAlloc(static_cast<size_t>(m_iKeyCount) * sizeof(K)));
  }
  // The keys are moved as raw bytes, so the memory layout of the record is also its file layout.
  stream.Transfer(m_pKeys, static_cast<uint32_t>(m_iKeyCount) * sizeof(K));
  uint32_t boxes = 0;
  if (!TransferBoxCount(stream, boxes)) return false;
  for (uint32_t k = 0; k < boxes; ++k) {
    stream.Transfer(&m_aBoxes[k].min, 16);
    stream.Transfer(&m_aBoxes[k].max, 16);
  }
  // The stream starts are not stored in the file, so they are worked out from the keys after each
  // read.
  if (reading && !stream.HasError() && !FindStreamStarts()) stream.SetError();
  return !stream.HasError();
}

// Finds the byte offset of each stream by walking the keys, which lie as track 0 positions, track
// 0 rotations, track 1 positions and so on, each stream ending with a span of 0. For two tracks
// with spans 3, 0, 0, 2, 0, 0 the position streams start at keys 0 and 3 and the rotation streams
// at 2 and 5, each times the record size.
template <typename K>
bool PackedAnimationData_c<K>::FindStreamStarts() {
  const size_t tracks = static_cast<size_t>(m_iTrackCount);
  MemFree(m_puPositionStarts);
  MemFree(m_puRotationStarts);
  m_puPositionStarts = static_cast<uint32_t*>(MemAlloc(tracks * sizeof(uint32_t)));
  m_puRotationStarts = static_cast<uint32_t*>(MemAlloc(tracks * sizeof(uint32_t)));
  const uint32_t end = static_cast<uint32_t>(m_iKeyCount) * sizeof(K);
  uint32_t key = 0;
  for (size_t track = 0; track < tracks; ++track) {
    for (uint32_t* starts : {m_puPositionStarts, m_puRotationStarts}) {
      starts[track] = key;
      for (;;) {
        // Tested before each read, so a stream without its closing key makes the load fail instead
        // of running past the buffer.
        if (key >= end) return false;
        // Takes the span from the record's first byte, so a key record must keep its span there.
        uint8_t span = m_pKeys[key];
        key += sizeof(K);
        if (span == 0) break;
      }
    }
  }
  return true;
}

// Falls back to the heap when the pool is absent or has no item to give. The matching delete
// therefore offers the block to the pool first and calls MemFree only if the pool does not take
// it.
template <typename K>
void* PackedAnimation_c<K>::operator new(size_t size) {
  if (g_pAnimInstancePool && size <= kInstanceItemSize)
    if (void* item = g_pAnimInstancePool->Alloc(false)) return item;
  return MemAlloc(size);
}

template <typename K>
void PackedAnimation_c<K>::operator delete(void* block) {
  if (!block) return;
  if (g_pAnimInstancePool && g_pAnimInstancePool->Free(block, false)) return;
  MemFree(block);
}

template <typename K>
PackedAnimation_c<K>::PackedAnimation_c(PackedAnimationData_c<K>* data) : m_pData(data) {
  // Keeps the shared keys alive as long as this instance, since the cursors are offsets into them.
  // The destructor gives the reference back.
  m_pData->AddRef();
  const size_t tracks = static_cast<size_t>(data->m_iTrackCount);
  const size_t bytes = tracks * sizeof(PackedTrackCursor_t);
  void* cursors =
      g_pAnimCursorPool ? g_pAnimCursorPool->Alloc(static_cast<int>(bytes)) : MemAlloc(bytes ? bytes : 1);
  m_pCursors = static_cast<PackedTrackCursor_t*>(cursors);
  for (size_t track = 0; track < tracks; ++track)
    m_pCursors[track] =
        PackedTrackCursor_t{data->m_puPositionStarts[track], 0, data->m_puRotationStarts[track], 0};
}

template <typename K>
PackedAnimation_c<K>::~PackedAnimation_c() {
  if (!g_pAnimCursorPool || !g_pAnimCursorPool->Free(m_pCursors)) MemFree(m_pCursors);
  m_pData->Release();
  m_pData = nullptr;
}

// Moves the frame by the elapsed time and handles the end according to the mode. The result is
// true while a single play has not reached its end and on every call in the looping modes;
// ANIM_PLAY_CLAMP_RANGE returns false on every call, even while it is still moving.
template <typename K>
bool PackedAnimation_c<K>::Advance(double seconds) {
  m_fFrame = m_fFrame + DoubleToFloat(m_fFPS * seconds);
  switch (m_uPlaybackMode) {
    case ANIM_PLAY_ONCE:
      if (m_fFrame >= static_cast<float>(GetFrameCount())) {
        // Stops just short of the end: with 30 frames it stays near 29.999, whose whole frame is
        // 29, the last one.
        m_fFrame = static_cast<float>(GetFrameCount()) - kEndMargin;
        return false;
      }
      SeekKeys();
      return true;
    case ANIM_PLAY_LOOP:
    case ANIM_PLAY_LOOP_RANGE:
      if (m_fFrame >= static_cast<float>(m_iLoopEnd)) m_fFrame = WrapIntoLoop(m_fFrame);
      SeekKeys();
      return true;
    case ANIM_PLAY_CLAMP_RANGE:
      if (m_fFrame >= static_cast<float>(m_iLoopEnd)) m_fFrame = static_cast<float>(m_iLoopEnd) - kEndMargin;
      SeekKeys();
      return false;
    default:
      UnknownModeFatal();
  }
}

template <typename K>
void PackedAnimation_c<K>::SetFrame(float frame) {
  m_fFrame = frame;
  SeekKeys();
}

template <typename K>
void PackedAnimation_c<K>::SeekKeys() {
  ProfileBegin(PROFILER_CURRENT_SECTION, kSeekSample);
  int64_t frame = AnimFrameFloor(m_fFrame);
  if (m_uPlaybackMode == ANIM_PLAY_LOOP) {
    // With 30 frames, frame 32 becomes 2. The count cannot be zero for loaded data, because
    // Serialize rejects such a file.
    frame %= GetFrameCount();
  } else if (m_uPlaybackMode == ANIM_PLAY_LOOP_RANGE && frame >= m_iLoopEnd) {
    m_fFrame = WrapIntoLoop(m_fFrame);
    frame = AnimFrameFloor(m_fFrame);
  }
  const PackedAnimationData_c<K>& data = *m_pData;
  for (int track = 0; track < data.m_iTrackCount; ++track) {
    PackedTrackCursor_t& cursor = m_pCursors[track];
    // Positions and rotations have their own key spacing, so each track needs two separate
    // searches.
    Seek(data, frame, data.m_puPositionStarts[track], cursor.m_uPositionKey, cursor.m_iPositionFrame);
    Seek(data, frame, data.m_puRotationStarts[track], cursor.m_uRotationKey, cursor.m_iRotationFrame);
  }
  ProfileEnd(PROFILER_CURRENT_SECTION);
}

// Blends positions linearly and rotations by slerp. It does not move the cursors, so the frame
// must have been set through Advance or SetFrame. A track out of range gives the identity.
template <typename K>
AnimTransform_t* PackedAnimation_c<K>::GetTransform(AnimTransform_t* out, int track) const {
  if (track < 0 || track >= m_pData->m_iTrackCount) return AnimTransformIdentity(out);
  const PackedTrackCursor_t& cursor = m_pCursors[track];
  // The key after a stream's last one: the stream's first key in mode 1, which closes the loop
  // over one frame; the last key itself in the other modes, which holds it.
  auto next = [this](const K* key, uint32_t start, double& span) {
    span = key->m_uSpan;
    if (span > 0) return key + 1;
    // Replaces the last key's span of 0, which would otherwise be the divisor below.
    span = 1.0;
    switch (m_uPlaybackMode) {
      case ANIM_PLAY_LOOP:
        return m_pData->KeyAt(start);
      case ANIM_PLAY_ONCE:
      case ANIM_PLAY_LOOP_RANGE:
      case ANIM_PLAY_CLAMP_RANGE:
        return key;
      default:
        FatalError("INTERNAL ERROR: unknown animation playback mode %d in PackedAnimation_c::GetTransform().",
                   static_cast<int>(m_uPlaybackMode));
    }
  };
  double positionSpan, rotationSpan;
  const K* position = m_pData->KeyAt(cursor.m_uPositionKey);
  const K* positionNext = next(position, m_pData->m_puPositionStarts[track], positionSpan);
  const K* rotation = m_pData->KeyAt(cursor.m_uRotationKey);
  const K* rotationNext = next(rotation, m_pData->m_puRotationStarts[track], rotationSpan);
  // The fraction of the way to the next key: frame 7 with a key at frame 4 and a span of 6 gives
  // 0.5.
  const float tp =
      static_cast<float>((m_fFrame - static_cast<double>(cursor.m_iPositionFrame)) / positionSpan);
  const float tr =
      static_cast<float>((m_fFrame - static_cast<double>(cursor.m_iRotationFrame)) / rotationSpan);

  float a[3], b[3];
  position->DecodePosition(m_pData->m_fMin, m_pData->m_fRange, a);
  positionNext->DecodePosition(m_pData->m_fMin, m_pData->m_fRange, b);
  out->m_vTranslation.x = a[0] + (b[0] - a[0]) * tp;
  out->m_vTranslation.y = a[1] + (b[1] - a[1]) * tp;
  out->m_vTranslation.z = a[2] + (b[2] - a[2]) * tp;
  D3DXQUATERNION qa, qb;
  rotation->DecodeRotation(&qa);
  rotationNext->DecodeRotation(&qb);
  D3DXQuaternionSlerp(&out->m_qRotation, &qa, &qb, tr);
  return out;
}

// Creates the clone by name instead of copying the cursors, then copies the play state. The result
// is null if the creation fails.
template <typename K>
Animation_c* PackedAnimation_c<K>::Clone() const {
  Animation_c* clone = AnimationCreate(GetName());
  if (clone) CopyPlayState(clone);
  return clone;
}

template <typename K>
void PackedAnimation_c<K>::GetState(AnimationState_t* out) const {
  out->m_fFrame = m_fFrame;
  out->m_uPlaybackMode = m_uPlaybackMode;
  out->m_fFPS = m_fFPS;
  out->m_iLoopStart = m_iLoopStart;
  out->m_iLoopEnd = m_iLoopEnd;
}

namespace {
// The objects start with no tracks or keys, and Serialize fills them. An unknown type gives null,
// which the loader reports.
AnimationData_i* NewPackedData(uint8_t type) {
  switch (type) {
    case AnimKey40_t::kType:
      return new PackedAnimationData_c<AnimKey40_t>(0, 0);
    case AnimKey56_t::kType:
      return new PackedAnimationData_c<AnimKey56_t>(0, 0);
    case AnimKey104_t::kType:
      return new PackedAnimationData_c<AnimKey104_t>(0, 0);
    case AnimKey72_t::kType:
      return new PackedAnimationData_c<AnimKey72_t>(0, 0);
    default:
      return nullptr;
  }
}
}  // namespace

// Gives the caller a reference in either case: a cache hit adds one, and newly loaded data passes
// on its first. A failed load returns null.
AnimationData_i* PackedAnimationLoad(const char* name) {
  String256_c key;
  AnimationCacheName(name, key);
  if (AnimationData_i* cached = g_PackedAnimationCache.Get(key)) {
    cached->AddRef();
    return cached;
  }
  File_c* file = FileOpen(name);
  if (!file) return nullptr;
  // A name with folders finds the file by its bare name, under which its data may be cached.
  if (AnimationData_i* cached = g_PackedAnimationCache.Get(file->GetName())) {
    // The file was opened only to learn its bare name, so it is closed before the cached data is
    // returned.
    FileClose(file);
    cached->AddRef();
    return cached;
  }
  Readable_c stream(file, kPackedAnimationVersion);
  if (!stream.Open()) {
    Warning("Unable to read file '%s'.", name);
    return nullptr;
  }
  uint8_t type = 0;
  if (!stream.TransferValue(type)) return nullptr;
  AnimationData_i* data = NewPackedData(type);
  if (!data) {
    Warning("Unknown packed animation type '%d' in file '%s'.", type, name);
    return nullptr;
  }
  // Set before the cache insert, which uses this stored name as its key.
  data->SetName(file->GetName());
  if (!data->Serialize(stream)) {
    data->Release();
    return nullptr;
  }
  // Reached only after a complete read, so data that failed to load never enters the cache.
  g_PackedAnimationCache.Insert(data, data->GetName());
  stream.Close();
  return data;
}

// The template bodies are in this source file, so other files can link only to the record types
// listed here. A new record type also needs a case in NewPackedData and a place in the size check
// above.
template class PackedAnimationData_c<AnimKey40_t>;
template class PackedAnimationData_c<AnimKey56_t>;
template class PackedAnimationData_c<AnimKey72_t>;
template class PackedAnimationData_c<AnimKey104_t>;
template class PackedAnimation_c<AnimKey40_t>;
template class PackedAnimation_c<AnimKey56_t>;
template class PackedAnimation_c<AnimKey72_t>;
template class PackedAnimation_c<AnimKey104_t>;
