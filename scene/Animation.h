// Animation.h -- the playing instance of a skeletal animation and the shared data it plays.
//
// An Animation_c is small: a frame, a playback mode, a speed, a loop range, root-motion flags and
// a hide mask, with virtual operations that advance it and give each bone's pose. Its kinds are
// the raw animations of ".bsa" files (RawAnimation.h), the packed ones of ".bca" files
// (PackedAnimation.h) and the blender and gluer (AnimationBlender.h, AnimationGluer.h), which are
// made of other animations. Plain animations play one AnimationData_i: the reference-counted data
// of one file, found by its bare file name in its kind's cache and shared by every instance.
// Instances belong to their users (mesh objects, character animation states, blenders made to
// own them); each holds one reference on its data and drops it when destroyed. AnimationCreate
// makes an instance by file name. Main thread only; the caches are globals without locks.
#pragma once
#include <cstdint>

#include "collision/BoundingVolumes.h"
#include "core/Memory.h"
#include "core/String.h"
#include "platform/d3dx/D3DXMath.h"

class Serializeable_c;
class Skeleton_c;
class Animation_c;

// One bone's pose, the result of GetTransform and the stored unit of raw data: the rotation,
// the translation (x, y, z and a fourth value) and four values nothing reads. Packed sampling
// writes the rotation and x, y, z of the translation only.
struct AnimTransform_t {
  D3DXQUATERNION m_qRotation;
  D3DXVECTOR4 m_vTranslation;
  float m_afExtra[4];
};

// The identity rotation and no translation: the pose of a bone an animation has no track for.
AnimTransform_t* AnimTransformIdentity(AnimTransform_t* out);

enum AnimPlaybackMode_e : uint32_t {
  ANIM_PLAY_ONCE = 0,         // to the last frame, then stop
  ANIM_PLAY_LOOP = 1,         // the whole animation over and over
  ANIM_PLAY_LOOP_RANGE = 2,   // the loop range over and over
  ANIM_PLAY_CLAMP_RANGE = 3,  // to the loop range's end, then hold
};

enum AnimMotionFlag_e : uint32_t {
  ANIM_MOTION_NO_ROOT_Z = 1,            // the first bone's translation loses its z
  ANIM_MOTION_NO_ROOT_TRANSLATION = 2,  // the first bone loses its whole translation; bounds box 1
};

enum AnimKind_e : int {
  ANIM_KIND_PLAIN = 0,
  ANIM_KIND_BLENDER = 1,
  ANIM_KIND_GLUER = 2,
};

// The optional start parameters of AnimationCreate (the first word is not read).
struct AnimationState_t {
  uint32_t m_uReserved;
  float m_fFrame;
  uint32_t m_uPlaybackMode;
  float m_fFPS;
  int32_t m_iLoopStart;
  int32_t m_iLoopEnd;
  uint32_t m_uMotionFlags;
};

// A vertex of the skinned figure the animation boxes are computed over: its position, four bone
// indices, four weights (0 to 255, summing to 255) and four words nothing reads.
struct AnimSkinVertex_t {
  float m_afPosition[4];
  uint32_t m_auBones[4];
  float m_afWeights[4];
  uint32_t m_auOther[4];
};

struct AnimSkinSource_t {
  const Skeleton_c* m_pSkeleton;
  const AnimSkinVertex_t* m_pVertices;
  int m_iVertexCount;
};

class AnimationData_i : public ComObject_c {
 public:
  static constexpr int kMaxBoxes = 3;

  // A new instance holding its own reference on the data, or null.
  virtual Animation_c* CreateAnimation() = 0;
  // The file body in the stream's direction; false when the stream's error flag is set.
  virtual bool Serialize(Serializeable_c& stream) = 0;
  // Keeps a copy of the file's bare name: the data's cache key lives here.
  virtual void SetName(const char* name);
  // The three animation boxes over the skinned figure: box 0 over every frame, box 1 over every
  // frame with the root translation removed, box 2 at the last frame.
  virtual void CalcBoxes(const AnimSkinSource_t& skin);

  const char* GetName() const { return m_szName; }

  uint32_t m_uBoxCount = 0;
  BoundingBox_t m_aBoxes[kMaxBoxes];  // boxes the file does not give stay empty

 protected:
  // The box count of the stream's version (2.2 stores it, 2.1 has two, 2.0 none); a reader finds
  // every box empty, and more than three boxes are the stream's error. False on an error.
  bool TransferBoxCount(Serializeable_c& stream, uint32_t& count);

  String64_c m_szName;
};

class Animation_c {
 public:
  Animation_c() = default;
  Animation_c(const Animation_c&) = delete;
  Animation_c& operator=(const Animation_c&) = delete;

  virtual ~Animation_c() = default;
  virtual void Destroy() { delete this; }
  // Moves the frame on by fps x seconds; whether the animation still plays.
  virtual bool Advance(double seconds) = 0;
  // The pose of a bone at the current frame.
  virtual AnimTransform_t* GetTransform(AnimTransform_t* out, int bone) const = 0;
  virtual int GetFrameCount() const = 0;
  virtual int GetBoneCount() const = 0;
  virtual const char* GetName() const = 0;
  virtual Animation_c* Clone() const = 0;
  // The data's box for the current flags and frame, or null when the data has none.
  virtual const BoundingBox_t* GetBounds() const;
  virtual AnimationData_i* GetData() const = 0;
  virtual int GetKind() const = 0;
  // -1 in the looping modes, else the frame count.
  virtual int GetPlayLength() const;
  virtual void SetFPS(float fps) { m_fFPS = fps; }
  virtual float GetFPS() const { return m_fFPS; }
  virtual uint32_t GetPlaybackMode() const { return m_uPlaybackMode; }
  // Mode 1 also sets the loop range to the whole animation.
  virtual void SetPlaybackMode(uint32_t mode);
  virtual void SetFrame(float frame);
  virtual float GetFrame() const { return m_fFrame; }
  // Each end is kept at most at the last frame.
  virtual void SetLoopRange(int start, int end);
  // The play length in seconds; negative in the looping modes.
  virtual double GetDuration() const;
  virtual uint32_t GetMotionFlags() const { return m_uMotionFlags; }
  virtual void SetMotionFlags(uint32_t flags) { m_uMotionFlags = flags; }

  // 0 clears the low 16 bits; a mask with the spine's bit 3 drops the upper arms' and the head's
  // bits 0-2 (they hang from the spine) before it is ORed in.
  void SetHideMask(uint32_t mask);
  uint32_t GetHideMask() const { return m_uHideMask; }
  int GetLoopStart() const { return m_iLoopStart; }
  int GetLoopEnd() const { return m_iLoopEnd; }
  // Frame, mode, fps and loop range into the target, without a seek; the flags stay.
  void CopyPlayState(Animation_c* target) const;
  // Takes the start parameters: fps and mode, the loop range kept in [0, frame count], the frame
  // kept in [0, frame count - 0.001], the motion flags. Nothing is sought: a packed animation's
  // keys follow at its next Advance.
  void ApplyState(const AnimationState_t& state);

  static void* operator new(size_t size) { return MemAlloc(size); }
  static void operator delete(void* block) { MemFree(block); }

 protected:
  // The frame moved back into the loop range by whole turns of it (modes 1 and 2); an empty
  // range holds it at the range's start.
  float WrapIntoLoop(float frame) const;
  // Fatal for a playback mode outside 0-3.
  [[noreturn]] void UnknownModeFatal() const;

  float m_fFrame = 0.0f;
  uint32_t m_uPlaybackMode = ANIM_PLAY_ONCE;
  float m_fFPS = 30.0f;
  int32_t m_iLoopStart = 0;
  int32_t m_iLoopEnd = 0;
  uint32_t m_uMotionFlags = 0;
  uint32_t m_uHideMask = 0;
};

// The integer frame of a frame: floor, and the most negative integer for what does not fit.
int32_t AnimFrameFloor(float frame);

// An instance by file name ending in ".bsa" or ".bca" in any case (another ending is fatal): the
// packed file (".bca") when it loads, else the raw one (".bsa"); null when neither loads. With a
// state the instance takes its start parameters.
Animation_c* AnimationCreate(const char* name, const AnimationState_t* state = nullptr);
// Whether the name ends in ".bsa" or ".bca" in any case: what AnimationCreate takes. Names from
// scripts and setups are tested first, so that a wrong one is refused instead of ending the
// program.
bool AnimationNameHasKind(const char* name);

// An animation reference inside another object's stream: the name (empty for none, and for a
// blender or gluer, which no name can make again), then for a name the frame, mode, fps, motion
// flags, loop start and loop end. Reading makes the animation with AnimationCreate; a name that
// makes none still has its six values read. A mode outside 0-3 is the stream's error.
void AnimationSerializeRef(Serializeable_c& stream, Animation_c*& animation);
