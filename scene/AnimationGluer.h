// AnimationGluer.h -- an animation that plays one animation on the upper body and another on the
// rest of a skeleton.
//
// The gluer chooses per bone by its mask, one entry per bone (the skeleton's bone flags AND 22):
// bones with the upper-body flag (2) take the top half, the others the bottom half, and a missing
// half gives way to the other. A gluer made to own its halves destroys them in its destructor and
// in Reset (not when a half is replaced); otherwise its user does. Main thread; one name text is
// shared by every gluer.
#pragma once
#include <cstdint>

#include "scene/Animation.h"

class Serializer_c;
class Skeleton_c;

class AnimationGluer_c : public Animation_c {
 public:
  explicit AnimationGluer_c(bool owns = false) : m_bOwns(owns ? 1 : 0) {}
  ~AnimationGluer_c() override;

  // Each half that is set; true when either still plays.
  bool Advance(double seconds) override;
  // The top half's pose for upper-body bones, the bottom half's for the rest (and for bones past
  // the mask); the identity pose without halves.
  AnimTransform_t* GetTransform(AnimTransform_t* out, int bone) const override;
  int GetFrameCount() const override { return m_iFrameCount; }
  int GetBoneCount() const override { return m_iBoneCount; }
  // "Top: name Bottom: name", in a text shared by every gluer.
  const char* GetName() const override;
  // Fatal: a gluer is never copied.
  Animation_c* Clone() const override;
  // The merged box, or null when it is empty.
  const BoundingBox_t* GetBounds() const override;
  AnimationData_i* GetData() const override { return nullptr; }
  int GetKind() const override { return ANIM_KIND_GLUER; }
  void SetPlaybackMode(uint32_t mode) override;
  void SetFrame(float frame) override;
  // The top's frame when past 0, else the bottom's when past 0, else 0.
  float GetFrame() const override;
  void SetMotionFlags(uint32_t flags) override;

  // Frees the mask, zeroes the mask size, frame count and bone count, destroys owned halves.
  virtual void Reset();
  virtual Serializer_c* GetSerializer() const;

  // Store the half (the previous one stays alive) and take its bone count while there is none.
  void SetTop(Animation_c* animation);
  void SetBottom(Animation_c* animation);
  // The mask from the skeleton's bone flags, one entry per bone of the gluer (the skeleton's
  // count while the gluer has none); entries past the skeleton's bones choose the bottom half.
  void SetSkeletonMask(const Skeleton_c& skeleton);

  Animation_c* GetTop() const { return m_pTop; }
  Animation_c* GetBottom() const { return m_pBottom; }
  int GetMaskSize() const { return m_iMaskSize; }
  uint8_t GetMask(int bone) const { return m_pMask[bone]; }
  bool Owns() const { return m_bOwns != 0; }

  // The "AnimationGluer_c" stream body.
  static void SerializeBody(Serializeable_c& stream, AnimationGluer_c*& gluer);

 private:
  void SetHalf(Animation_c*& half, Animation_c* animation);
  // A zeroed mask of the size, unless the mask has that size already.
  void SizeMask(int size);
  void UpdateBounds();

  Animation_c* m_pTop = nullptr;
  Animation_c* m_pBottom = nullptr;
  uint8_t* m_pMask = nullptr;
  int32_t m_iMaskSize = 0;
  int32_t m_iFrameCount = 0;
  int32_t m_iBoneCount = 0;
  uint8_t m_bOwns;
  BoundingBox_t m_Bounds;
};
