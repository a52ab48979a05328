// TesselAnimInstance.h -- one character's playing animation states and their blend.
//
// The instance copies the states of a setup's storage (each single's animation cloned), plays
// them on two body halves, advances and fades them each frame, and blends every playing state
// into one animation once per engine frame: blender 0 holds the whole body, blender 1 the upper
// body, and the gluer joins them by the skeleton's upper-body mask. The blenders and the gluer
// hold plain pointers to the states' animations, which the instance owns. Main thread only.
#pragma once
#include <cstdint>

#include "scene/AnimationBlender.h"
#include "scene/AnimationGluer.h"
#include "scene/TesselAnimStorage.h"

class Serializeable_c;
class Skeleton_c;

class TesselAnimInstance_c : public TesselAnimStorage_c {
 public:
  explicit TesselAnimInstance_c(const Skeleton_c* skeleton = nullptr);
  ~TesselAnimInstance_c() override;

  // Clears the states, the result and both blenders.
  void Reset();
  // Copies the storage's states (each single's animation cloned, none chosen), then scales the
  // rates of "walk", "run ", "rotl" and "rotr" by the walk, run and rotation factors.
  void Init(const TesselAnimStorage_c* storage, float walk, float run, float rotation);
  // The gluer's mask from the skeleton.
  void SetSkeleton(const Skeleton_c* skeleton);

  bool Play(uint32_t code, uint32_t tag, uint8_t half);
  // Fades the state out; false when it is not declared.
  bool Stop(uint32_t code);
  void StopHalf(uint8_t half);
  bool IsPlaying(uint32_t code, bool ignoreFadingOut);
  bool IsFadingOut(uint32_t code);
  // Advances and fades every state; true when a playing state's frame went backwards.
  bool Update(double dt, float speed);
  // The blend of this engine frame (computed at most once a frame), or null.
  Animation_c* GetAnimation();

  void SetMotionFlags(uint32_t flags) { m_uMotionFlags = flags; }
  void SetHideMask(uint32_t mask) { m_uHideMask = mask; }
  void SetSetting(int32_t value) { m_aiSettings[0] = value; }
  virtual void MarkDirty() { m_bDirty = 1; }

  const AnimationBlender_c& GetBlender(int index) const { return m_aBlenders[index]; }
  const AnimationGluer_c& GetGluer() const { return m_Gluer; }

  // The stored instance. Reading fills the states the instance already has, in the stored
  // order; counts beyond the instance's states, 32 singles or 4 sounds are the stream's error.
  static void Serialize(Serializeable_c& stream, TesselAnimInstance_c* instance);

 private:
  void FadeHalf(uint8_t half, const TesselAnimState_c* except);

  AnimationBlender_c m_aBlenders[2];
  AnimationGluer_c m_Gluer;
  uint8_t m_bDirty = 0;
  int64_t m_iStamp = -1;
  Animation_c* m_pResult = nullptr;
  uint32_t m_uMotionFlags = 0;
  uint32_t m_uHideMask = 0;
};
