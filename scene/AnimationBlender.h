// AnimationBlender.h -- an animation that mixes up to four animations by weight.
//
// The blender holds plain pointers: it never adds or drops references on its channels, whose
// users keep them alive and take them out before destroying them. Its bounds are the merge of
// the channels' boxes, recomputed when channels or flags change. Character animation states
// cross-fade through it. Main thread; one name text is shared by every blender.
#pragma once
#include <cstdint>

#include "scene/Animation.h"

class Serializer_c;

class AnimationBlender_c : public Animation_c {
 public:
  static constexpr int kMaxChannels = 4;
  // A weight below this takes the channel out.
  static constexpr float kMinWeight = 0.01f;

  struct Channel_t {
    Animation_c* m_pAnimation;
    float m_fWeight;
    uint32_t m_uReserved;  // always 0
  };

  AnimationBlender_c() = default;

  // Every channel; true when any of them still plays.
  bool Advance(double seconds) override;
  // The channels' poses mixed in proportion to their weights (the fourth translation value is
  // channel 0's); the identity pose without channels.
  AnimTransform_t* GetTransform(AnimTransform_t* out, int bone) const override;
  int GetFrameCount() const override { return m_iFrameCount; }
  int GetBoneCount() const override;
  // "name [weight] " per channel, in a text shared by every blender.
  const char* GetName() const override;
  // Fatal: a blender is never copied.
  Animation_c* Clone() const override;
  // The merged box, or null when it is empty.
  const BoundingBox_t* GetBounds() const override;
  AnimationData_i* GetData() const override { return nullptr; }
  int GetKind() const override { return ANIM_KIND_BLENDER; }
  void SetPlaybackMode(uint32_t mode) override;
  void SetFrame(float frame) override;
  // The frame of the first channel that is past frame 0, else 0.
  float GetFrame() const override;
  void SetMotionFlags(uint32_t flags) override;

  virtual int GetCount() const { return m_iCount; }
  // No channels and a frame count of 0.
  virtual bool Clear();
  // Into the next channel, or with four in place of the lightest (the first of equals) when the
  // weight is greater than its; else nothing changes.
  virtual void Add(Animation_c* animation, float weight);
  // Takes out the first channel of the animation; the last channel moves into its place.
  virtual void Remove(Animation_c* animation);
  // Takes out the first channel of another animation.
  virtual void RemoveFirstOther(Animation_c* animation);
  // The weight of the animation's channel; a weight below 0.01 takes the channel out.
  virtual void SetWeight(Animation_c* animation, float weight);
  // As SetWeight, adding the animation when it has no channel.
  virtual void SetOrAddWeight(Animation_c* animation, float weight);
  virtual Serializer_c* GetSerializer() const;

  const Channel_t& GetChannel(int index) const { return m_aChannels[index]; }

  // The "AnimationBlender_c" stream body.
  static void SerializeBody(Serializeable_c& stream, AnimationBlender_c*& blender);

 private:
  void RemoveAt(int index);
  // The largest frame count of the channels' animations (0 without channels).
  int32_t LongestChannel() const;
  Channel_t* FindChannel(const Animation_c* animation);
  void UpdateBounds();

  Channel_t m_aChannels[kMaxChannels] = {};
  int32_t m_iCount = 0;
  int32_t m_iFrameCount = 0;
  BoundingBox_t m_Bounds;
};
