// AnimationTestSupport.cpp -- generated animation media, captured warnings and fixed poses.
#include "tests/scene/AnimationTestSupport.h"

#include <gtest/gtest.h>

#include "core/CallbackLists.h"
#include "core/FileSystem.h"
#include "scene/PackedAnimation.h"
#include "scene/RawAnimation.h"
#include "tests/TestSupport.h"
#include "tools/AnimationFiles.h"

namespace animtest {

namespace {
// Generates the media the animation tests load, records reported warnings and provides an
// animation whose samples are known beforehand. The warning texts live in this one list, not in
// the Warnings objects: constructing one empties the list and registers OnWarning, which appends
// to it. A second object made while the first is alive would therefore wipe the first one's texts.
std::vector<std::string> g_Warnings;
void OnWarning(const char* text) { g_Warnings.push_back(text); }
int g_iFolders = 0;
}  // namespace

// The number makes each call's folder distinct, and writing the empty ".keep" is the only step
// here that brings the folder into being.
std::string MediaFolder() {
  std::string folder = test::ScratchDir() + "/media" + std::to_string(++g_iFolders);
  EXPECT_TRUE(test::WriteFile(folder + "/.keep", ""));
  return folder;
}

// A failed ASSERT returns from Mount only; the caller carries on without the folder.
void Mount(const std::string& folder) { ASSERT_TRUE(FileAddSearchPath(folder.c_str(), true, false)); }

std::string MountWalkMedia() {
  AnimInitializeUnpacker();
  std::string folder = MediaFolder();
  AnimationFigure_t figure;
  AnimationFilesMakeFigure(&figure);
  const AnimSkinSource_t skin = figure.Skin();
  const AnimationSource_t walk = AnimationFilesFigureWalk(40);
  EXPECT_TRUE(AnimationFilesWriteSkeleton(folder + "/figure.skl", figure.m_Skeleton));
  RawAnimationData_c* raw = AnimationFilesMakeRaw(walk, &skin);
  EXPECT_TRUE(AnimationFilesWrite(folder + "/walk.bsa", kRawAnimationVersion, raw));
  raw->Release();
  AnimationData_i* packed = AnimationFilesMakePacked(walk, AnimKey40_t::kType, &skin);
  EXPECT_TRUE(AnimationFilesWrite(folder + "/walk.bca", kPackedAnimationVersion, packed));
  packed->Release();
  // Mounted last, when all three files exist to be entered.
  Mount(folder);
  return folder;
}

Warnings::Warnings() {
  g_Warnings.clear();
  g_WarningCallbacks.Add(OnWarning);
}

Warnings::~Warnings() { g_WarningCallbacks.Unregister(OnWarning); }

const std::vector<std::string>& Warnings::Texts() const { return g_Warnings; }

void WriteBytes(const std::string& path, const std::string& bytes) {
  ASSERT_TRUE(test::WriteFile(path, bytes));
}

std::string ReadBytes(const std::string& path) { return test::ReadFile(path); }

// m_Asked takes its size from m_Poses, not from the parameter, which has been moved from by then.
// This relies on m_Poses being declared before m_Asked. Poses added later would have no counter.
PoseAnimation_c::PoseAnimation_c(std::vector<AnimTransform_t> poses, int frameCount, const char* name)
    : m_Poses(std::move(poses)), m_Asked(m_Poses.size(), 0), m_iFrameCount(frameCount), m_sName(name) {}

bool PoseAnimation_c::Advance(double seconds) {
  ++m_iAdvances;
  // The frame is neither wrapped nor limited to the frame count: at 30 frames a second, 0.1
  // seconds adds 3 each time.
  m_fFrame += static_cast<float>(m_fFPS * seconds);
  return m_bPlaying;
}

AnimTransform_t* PoseAnimation_c::GetTransform(AnimTransform_t* out, int bone) const {
  // Bones out of range get the identity and are not counted.
  if (bone < 0 || bone >= static_cast<int>(m_Poses.size())) return AnimTransformIdentity(out);
  ++m_Asked[bone];
  *out = m_Poses[bone];
  return out;
}

AnimTransform_t Pose(const D3DXVECTOR3& axis, float angle, const D3DXVECTOR3& translation) {
  AnimTransform_t pose;
  AnimTransformIdentity(&pose);
  D3DXQuaternionRotationAxis(&pose.m_qRotation, &axis, angle);
  pose.m_vTranslation = D3DXVECTOR4(translation, 0.0f);
  return pose;
}

}  // namespace animtest
