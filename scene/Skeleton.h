// Skeleton.h -- the bone hierarchy of a skinned mesh and the skin matrices of an animation's pose.
//
// A skeleton is read with its mesh (or from a skeleton file) and owns its bones. Reading sorts
// the bones by their names: six special bones an animation can hide (a hidden one carries its
// whole subtree along and collapses it to its own position), the root bone, and the arm and
// upper-body flags the gluer chooses its halves by. Parents precede their children. Main thread.
#pragma once
#include <cstdint>

#include "collision/BoundingVolumes.h"
#include "core/String.h"
#include "platform/d3dx/D3DXMath.h"

class Animation_c;
class Serializeable_c;

enum SkeletonBoneFlag_e : uint32_t {
  SKELETON_BONE_UPPER_BODY = 2,
  SKELETON_BONE_LEFT_ARM = 4,
  SKELETON_BONE_RIGHT_ARM = 16,
};

// The special bones, in the order of the hide-mask bits that hide them.
enum SkeletonSpecialBone_e : int {
  SKELETON_RIGHT_UPPER_ARM = 0,
  SKELETON_LEFT_UPPER_ARM = 1,
  SKELETON_HEAD = 2,
  SKELETON_SPINE = 3,
  SKELETON_RIGHT_THIGH = 4,
  SKELETON_LEFT_THIGH = 5,
  SKELETON_SPECIAL_COUNT = 6,
};

struct SkeletonBone_t {
  String32_c m_szName;  // lower case
  uint32_t m_uParent;   // 0: no parent (bone 0 is the scene root and is never posed)
  D3DXVECTOR3 m_avVectors[2];
  BoundingSphere_t m_Sphere;
  uint32_t m_uFlags;
  D3DXMATRIX m_mInverseBind;
};

class Skeleton_c {
 public:
  // The pose marks one entry per bone in a table of this size.
  static constexpr int kMaxBones = 256;

  Skeleton_c() = default;
  Skeleton_c(const Skeleton_c&) = delete;
  Skeleton_c& operator=(const Skeleton_c&) = delete;
  ~Skeleton_c();

  // The skeleton stream in the stream's direction; false when the stream's error flag is set.
  // Reading a label other than "Skeleton2" or "Skeleton" is fatal; more than 256 bones, a name
  // above 31 characters or a parent that is not 0 and not below its bone make the read fail.
  bool Serialize(Serializeable_c& stream);
  // One skin matrix per bone (the inverse bind matrix times the posed model-space matrix) for the
  // animation's current frame; entry 0 is not written.
  void ComputeBoneMatrices(const Animation_c* animation, D3DXMATRIX* out) const;

  int GetBoneCount() const { return m_iBoneCount; }
  const SkeletonBone_t& GetBone(int index) const { return m_pBones[index]; }
  SkeletonBone_t& GetBone(int index) { return m_pBones[index]; }
  int GetRootBone() const { return m_iRootBone; }
  // The bone's index, -1 when the skeleton has none.
  int GetSpecialBone(int special) const { return m_aiSpecialBones[special]; }

  // Bones of empty names and identity matrices, for a skeleton that is built rather than read.
  void Allocate(int count);
  // Becomes a copy of the source: its bones, root and special bones.
  void CopyFrom(const Skeleton_c& source);

 private:
  void Free();
  // The special bones, the root and the arm and upper-body flags, from the names.
  void Classify();

  int32_t m_iBoneCount = 0;
  SkeletonBone_t* m_pBones = nullptr;
  int32_t m_iRootBone = 1;
  int32_t m_aiSpecialBones[SKELETON_SPECIAL_COUNT] = {-1, -1, -1, -1, -1, -1};
};
