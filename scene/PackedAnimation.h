// PackedAnimation.h -- packed animation data of ".bca" files and the instances that sample it.
//
// A ".bca" file (stream version 2.2) is the version word, a key type byte (0: AnimKey40_t,
// 1: AnimKey56_t, 2: AnimKey104_t, 3: AnimKey72_t), the label "PackedAnimation", the frame,
// track and key counts, the position min and range, the keys, and the boxes (2.2: a count and
// that many, each min and max of four floats; 2.1: two without a count; 2.0: none). Each track
// (bone) has a position and a rotation stream of keys, each ending in its key of span 0; all
// streams lie in one array, track by track, position first.
//
// One data object per file lives in the packed cache under its file's bare lower-case name while
// references are held. An instance samples incrementally: one cursor per track rests on each
// stream's current key and walks forward as the frame does, rewinding only when the frame goes
// back below it. Instances come from the instance pool and cursor arrays from the "animinstdata"
// pool between AnimInstancePoolsInit and AnimInstancePoolsShutdown, from MemAlloc otherwise.
#pragma once
#include <cstdint>

#include "scene/Animation.h"
#include "scene/PackedAnimationKeys.h"

constexpr uint32_t kPackedAnimationVersion = 0x00020002;
// The largest cursor group holds 64 tracks; files with more are refused when they load.
constexpr int kPackedAnimationMaxTracks = 64;

// Where a track's two streams rest: offsets into the key bytes, and the frames of those keys.
struct PackedTrackCursor_t {
  uint32_t m_uPositionKey;
  int32_t m_iPositionFrame;
  uint32_t m_uRotationKey;
  int32_t m_iRotationFrame;
};
static_assert(sizeof(PackedTrackCursor_t) == 16, "the cursor pool's groups are sized for 16 bytes a track");

template <typename K>
class PackedAnimationData_c : public AnimationData_i {
 public:
  PackedAnimationData_c(int frameCount, int trackCount)
      : m_iFrameCount(frameCount), m_iTrackCount(trackCount) {}
  // Leaves the cache (when its entry holds this data) and frees the keys and stream starts.
  ~PackedAnimationData_c() override;

  Animation_c* CreateAnimation() override;
  // The key type byte when writing (the loader reads it), then the file body.
  bool Serialize(Serializeable_c& stream) override;

  const K* KeyAt(uint32_t offset) const { return reinterpret_cast<const K*>(m_pKeys + offset); }
  // Finds each track's two stream starts in the keys (reading does it); false when a stream does
  // not end inside the keys.
  bool FindStreamStarts();

  int32_t m_iFrameCount;
  int32_t m_iTrackCount;
  int32_t m_iKeyCount = 0;
  uint8_t* m_pKeys = nullptr;  // m_iKeyCount records of sizeof(K) bytes
  uint32_t* m_puPositionStarts = nullptr;
  uint32_t* m_puRotationStarts = nullptr;
  float m_fMin = 0.0f;
  float m_fRange = 0.0f;

 private:
  void FreeKeys();
};

template <typename K>
class PackedAnimation_c : public Animation_c {
 public:
  // Takes a reference on the data and puts every cursor on its streams' first keys.
  explicit PackedAnimation_c(PackedAnimationData_c<K>* data);
  ~PackedAnimation_c() override;

  bool Advance(double seconds) override;
  AnimTransform_t* GetTransform(AnimTransform_t* out, int track) const override;
  int GetFrameCount() const override { return m_pData->m_iFrameCount; }
  int GetBoneCount() const override { return m_pData->m_iTrackCount; }
  const char* GetName() const override { return m_pData->GetName(); }
  // A new instance by name (the cache gives the same data) with this one's play state; its
  // cursors stay on the first keys until its next Advance or SetFrame.
  Animation_c* Clone() const override;
  AnimationData_i* GetData() const override { return m_pData; }
  int GetKind() const override { return ANIM_KIND_PLAIN; }
  // Stores the frame and moves the cursors to it.
  void SetFrame(float frame) override;

  // The frame, mode, fps and loop range into a state record.
  void GetState(AnimationState_t* out) const;

  // From the instance pool while it exists, else from MemAlloc; each block goes back where it
  // came from, so Destroy returns an instance to the pool.
  static void* operator new(size_t size);
  static void operator delete(void* block);

 private:
  void SeekKeys();

  PackedAnimationData_c<K>* m_pData;
  PackedTrackCursor_t* m_pCursors;
};

// The data of a ".bca" name with one reference for the caller: the cached data of its bare name,
// else the file read (and cached). Null without a message when the file is missing; with the
// warnings "Unable to read file '%s'." (no data, or a newer minor version) and "Unknown packed
// animation type '%d' in file '%s'."; null too for a damaged body.
AnimationData_i* PackedAnimationLoad(const char* name);

// The instance pool for the given count of instances and the "animinstdata" cursor pool with the
// groups of the list (item size, count pairs ending with an item size of 0).
struct AnimPoolGroup_t {
  int m_iItemSize;
  int m_iCount;
};
void AnimInstancePoolsInit(int instanceCount, const AnimPoolGroup_t* groups);
// Clears and frees the cursor pool, then the instance pool.
void AnimInstancePoolsShutdown();
// The groups the application starts with, and its instance count.
extern const AnimPoolGroup_t kAnimInstancePoolGroups[];
constexpr int kAnimInstancePoolCount = 46080;
