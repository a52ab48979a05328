// AnimationTestSupport.h -- what the skeleton and animation tests share: a media folder of
// generated animation files, captured warnings, and an animation of fixed poses.
#pragma once
#include <string>
#include <vector>

#include "scene/Animation.h"

namespace animtest {

// A fresh media folder of this test process, not yet in the file table.
std::string MediaFolder();
// Enters the folder's files into the file table.
void Mount(const std::string& folder);
// The figure's skeleton, its 40-frame walk as "walk.bsa" (2.2) and "walk.bca" (40-bit keys), both
// with boxes, in a new folder that is mounted.
std::string MountWalkMedia();

// The warnings reported from construction on.
class Warnings {
 public:
  Warnings();
  ~Warnings();
  const std::vector<std::string>& Texts() const;
};

// Writes a file into the folder and lets the file table find it (the folder must be mounted
// afterwards, or already be).
void WriteBytes(const std::string& path, const std::string& bytes);
std::string ReadBytes(const std::string& path);

// An animation with one fixed pose per bone that counts how often each bone is asked for.
class PoseAnimation_c : public Animation_c {
 public:
  explicit PoseAnimation_c(std::vector<AnimTransform_t> poses, int frameCount = 10,
                           const char* name = "pose.bca");

  bool Advance(double seconds) override;
  AnimTransform_t* GetTransform(AnimTransform_t* out, int bone) const override;
  int GetFrameCount() const override { return m_iFrameCount; }
  int GetBoneCount() const override { return static_cast<int>(m_Poses.size()); }
  const char* GetName() const override { return m_sName.c_str(); }
  Animation_c* Clone() const override { return nullptr; }
  const BoundingBox_t* GetBounds() const override { return m_bHasBounds ? &m_Bounds : nullptr; }
  AnimationData_i* GetData() const override { return nullptr; }
  int GetKind() const override { return ANIM_KIND_PLAIN; }

  std::vector<AnimTransform_t> m_Poses;
  mutable std::vector<int> m_Asked;
  int m_iFrameCount;
  std::string m_sName;
  bool m_bPlaying = true;
  int m_iAdvances = 0;
  bool m_bHasBounds = false;
  BoundingBox_t m_Bounds;
};

// A pose of a rotation about an axis by an angle (radians) and a translation.
AnimTransform_t Pose(const D3DXVECTOR3& axis, float angle, const D3DXVECTOR3& translation);

}  // namespace animtest
