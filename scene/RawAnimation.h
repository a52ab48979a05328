// RawAnimation.h -- raw animation data of ".bsa" files and the instances that play it.
//
// A ".bsa" file (stream version 2.2) holds one full key per frame and bone: the label
// "AnimationHeader", the frame count, the bone count and a word nothing reads; per frame the label
// "AnimationFrame" and per bone the rotation (x, y, z, w) and translation (x, y, z); then the
// boxes (version 2.2: a count of at most 3 and that many; 2.1: two without a count; 2.0: none),
// each as min x, y, z and max x, y, z. The data lives in the raw-data cache under its file's bare
// lower-case name while references are held; RawAnimationDataLock finds or loads it.
#pragma once
#include <cstdint>

#include "scene/Animation.h"

class Serializer_c;

constexpr uint32_t kRawAnimationVersion = 0x00020002;

class RawAnimationData_c : public AnimationData_i {
 public:
  RawAnimationData_c() = default;
  // Leaves the cache (when its entry holds this data) and frees the keys.
  ~RawAnimationData_c() override;

  Animation_c* CreateAnimation() override;
  bool Serialize(Serializeable_c& stream) override;

  // Frames and bones for a data object that is built rather than read; the keys start as
  // identity poses.
  void Allocate(int frameCount, int boneCount);
  AnimTransform_t& GetKey(int frame, int bone) { return m_pKeys[frame * m_iBoneCount + bone]; }
  const AnimTransform_t& GetKey(int frame, int bone) const { return m_pKeys[frame * m_iBoneCount + bone]; }

  int32_t m_iFrameCount = 0;
  int32_t m_iBoneCount = 0;

 private:
  void FreeKeys();

  AnimTransform_t* m_pKeys = nullptr;  // frame-major
};

class RawAnimation_c : public Animation_c {
 public:
  // Takes a reference on the data.
  explicit RawAnimation_c(RawAnimationData_c* data);
  ~RawAnimation_c() override;

  bool Advance(double seconds) override;
  AnimTransform_t* GetTransform(AnimTransform_t* out, int bone) const override;
  int GetFrameCount() const override { return m_pData->m_iFrameCount; }
  int GetBoneCount() const override { return m_pData->m_iBoneCount; }
  const char* GetName() const override { return m_pData->GetName(); }
  // A new instance of the same data with this one's frame, mode, fps and loop range.
  Animation_c* Clone() const override;
  AnimationData_i* GetData() const override { return m_pData; }
  int GetKind() const override { return ANIM_KIND_PLAIN; }

  // A copy of the stored key, frame and bone kept inside the data.
  virtual AnimTransform_t* GetKey(AnimTransform_t* out, int bone, int frame) const;
  virtual Serializer_c* GetSerializer() const;

 private:
  RawAnimationData_c* m_pData;
};

// The cached data of the name (a new reference), else the file read (and cached); null with the
// warning "Unable to load animation '%s'." when the file is missing, or without one when its
// stream is bad.
RawAnimationData_c* RawAnimationDataLock(const char* name);
