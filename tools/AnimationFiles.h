// AnimationFiles.h -- skeletons and animation files (".bsa" raw, ".bca" packed) made from key lists,
// for the tests, the benchmarks and the demo media.
//
// The files are written by the engine's own stream bodies (Skeleton_c, RawAnimationData_c and
// PackedAnimationData_c<K> Serialize through a Writeable_c); this code only builds the objects.
// The packed quantiser rounds to the nearest step and clamps to each field, stores rotations with
// w <= 0 in the records that rebuild w, and splits gaps of more than 255 frames between keys by
// keys interpolated on the way. Boxes come from the animation data's own CalcBoxes over a small
// skinned figure.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/d3dx/D3DXMath.h"
#include "scene/Animation.h"
#include "scene/Skeleton.h"

class RawAnimationData_c;

// One bone's keys: positions and rotations at increasing frames, each list starting at frame 0.
struct AnimTrackKeys_t {
  struct Position_t {
    int m_iFrame;
    D3DXVECTOR3 m_vValue;
  };
  struct Rotation_t {
    int m_iFrame;
    D3DXQUATERNION m_qValue;
  };
  std::vector<Position_t> m_Positions;
  std::vector<Rotation_t> m_Rotations;
};

struct AnimationSource_t {
  int m_iFrameCount = 0;
  std::vector<AnimTrackKeys_t> m_Tracks;

  // A track's pose at an integer frame as its keys give it: positions linear and rotations
  // spherical between keys, the last key held.
  AnimTransform_t Sample(int track, int frame) const;
};

// A bone of a skeleton to build: its name, parent, flags and bind position in model space.
struct SkeletonBoneEntry_t {
  const char* m_pszName;
  uint32_t m_uParent;
  D3DXVECTOR3 m_vBindPosition;
  uint32_t m_uFlags;
};

// Bones with the names, parents and flags, inverse bind matrices that undo the bind positions,
// and spheres of radius 0.5 around them. Nothing is classified: reading the written skeleton is.
void AnimationFilesBuildSkeleton(Skeleton_c* skeleton, const std::vector<SkeletonBoneEntry_t>& bones);

// The figure boxes are computed over: a root, pelvis, spine, head and left thigh standing on the
// y axis, with vertices at each bone and between the bones (weights summing to 255).
struct AnimationFigure_t {
  Skeleton_c m_Skeleton;
  std::vector<AnimSkinVertex_t> m_Vertices;

  AnimSkinSource_t Skin() const {
    return {&m_Skeleton, m_Vertices.data(), static_cast<int>(m_Vertices.size())};
  }
};
void AnimationFilesMakeFigure(AnimationFigure_t* figure);
std::vector<SkeletonBoneEntry_t> AnimationFilesFigureBones();

// The figure walking forward: the pelvis moves along z and bobs, the spine sways and the head
// nods, with keys every few frames and one gap longer than 255 frames when the walk is long.
AnimationSource_t AnimationFilesFigureWalk(int frameCount);
// Tracks of turning bones offset along x, keys every keyStep frames: a chain of the given length.
AnimationSource_t AnimationFilesWave(int trackCount, int frameCount, int keyStep);

// The data of a source, with one reference for the caller; with a skin, its three boxes.
RawAnimationData_c* AnimationFilesMakeRaw(const AnimationSource_t& source, const AnimSkinSource_t* skin);
// The packed data of a source in the key record of the type byte (0: 40, 1: 56, 2: 104, 3: 72).
AnimationData_i* AnimationFilesMakePacked(const AnimationSource_t& source, uint8_t keyType,
                                          const AnimSkinSource_t* skin);

// Writes data through its own Serialize into a stream file of the version; false on failure.
bool AnimationFilesWrite(const std::string& path, uint32_t version, AnimationData_i* data);
// Writes a skeleton file: a stream of version 4.8 holding the skeleton stream.
bool AnimationFilesWriteSkeleton(const std::string& path, Skeleton_c& skeleton);

constexpr uint32_t kSkeletonFileVersion = 0x00040008;

// The quantiser's steps, for the tests: a position of the record's field (divisor, largest
// value) and a rotation component.
uint32_t AnimQuantisePosition(float value, float min, float range, double divisor, uint32_t largest);
uint32_t AnimQuantiseUnit(float value, double divisor, uint32_t largest);
