// AnimationFilesTest.cpp -- the animation file generator: files that read back and write out to the
// same bytes, the quantiser's rounding, clamping, signs and gap splitting, and the boxes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/File.h"
#include "core/FileSystem.h"
#include "core/Serialize.h"
#include "scene/PackedAnimation.h"
#include "scene/RawAnimation.h"
#include "tests/TestSupport.h"
#include "tools/AnimationFiles.h"

namespace {

class AnimationFilesTest : public testing::Test {
 protected:
  // The unpacker is set up before any animation is made or read. The running number gives each
  // test a folder of its own, so files with the same name don't overwrite each other.
  void SetUp() override {
    AnimInitializeUnpacker();
    m_sFolder = test::ScratchDir() + "/animation" + std::to_string(++s_iFolders);
    ASSERT_TRUE(test::WriteFile(m_sFolder + "/.keep", ""));
    AnimationFilesMakeFigure(&m_Figure);
  }
  // The loaders are given bare file names, which are found through this search path. The first
  // test writes its files and then calls this.
  void Mount() { ASSERT_TRUE(FileAddSearchPath(m_sFolder.c_str(), false, false)); }
  std::string Bytes(const std::string& name) { return test::ReadFile(m_sFolder + "/" + name); }

  static int s_iFolders;
  std::string m_sFolder;
  AnimationFigure_t m_Figure;
};
int AnimationFilesTest::s_iFolders = 0;

TEST_F(AnimationFilesTest, FilesReadBackAndWriteOutToTheSameBytes) {
  const AnimSkinSource_t skin = m_Figure.Skin();
  const AnimationSource_t walk = AnimationFilesFigureWalk(300);  // with a gap above 255 frames
  const uint32_t versions[] = {0x00020000, 0x00020001, 0x00020002};
  RawAnimationData_c* raw = AnimationFilesMakeRaw(walk, &skin);
  // The low two bits of the version, 0 to 2, go into the file name, so the three versions are kept
  // side by side.
  for (uint32_t version : versions)
    ASSERT_TRUE(
        AnimationFilesWrite(m_sFolder + "/walk" + std::to_string(version & 3) + ".bsa", version, raw));
  raw->Release();
  // Four key types in three versions make twelve packed files. The type and the version are both
  // part of the name, and the reading loop below builds the same names.
  for (uint8_t type : {AnimKey40_t::kType, AnimKey56_t::kType, AnimKey72_t::kType, AnimKey104_t::kType}) {
    AnimationData_i* packed = AnimationFilesMakePacked(walk, type, &skin);
    for (uint32_t version : versions)
      ASSERT_TRUE(AnimationFilesWrite(
          m_sFolder + "/walk" + std::to_string(type) + "_" + std::to_string(version & 3) + ".bca", version,
          packed));
    packed->Release();
  }
  ASSERT_TRUE(AnimationFilesWriteSkeleton(m_sFolder + "/figure.skl", m_Figure.m_Skeleton));
  Mount();

  for (uint32_t version : versions) {
    const std::string name = "walk" + std::to_string(version & 3) + ".bsa";
    RawAnimationData_c* data = RawAnimationDataLock(name.c_str());
    ASSERT_NE(data, nullptr) << name;
    // The data is written in the version it was read from, since the bytes are compared with that
    // very file.
    ASSERT_TRUE(AnimationFilesWrite(m_sFolder + "/again_" + name, version, data));
    EXPECT_EQ(Bytes("again_" + name), Bytes(name)) << name;
    data->Release();
  }
  for (uint8_t type : {AnimKey40_t::kType, AnimKey56_t::kType, AnimKey72_t::kType, AnimKey104_t::kType}) {
    for (uint32_t version : versions) {
      const std::string name = "walk" + std::to_string(type) + "_" + std::to_string(version & 3) + ".bca";
      AnimationData_i* data = PackedAnimationLoad(name.c_str());
      ASSERT_NE(data, nullptr) << name;
      ASSERT_TRUE(AnimationFilesWrite(m_sFolder + "/again_" + name, version, data));
      EXPECT_EQ(Bytes("again_" + name), Bytes(name)) << name;
      // The byte at offset 4 holds the key type in all three versions.
      EXPECT_EQ(static_cast<uint8_t>(Bytes(name)[4]), type) << "the key type byte";
      data->Release();
    }
  }
  // Reading a skeleton lower-cases its names and sorts its flags; after that it writes as it reads.
  Skeleton_c first, second;
  {
    Readable_c stream(FileOpen("figure.skl"), kSkeletonFileVersion);
    ASSERT_TRUE(stream.Open() && first.Serialize(stream));
  }
  // This file, not figure.skl, is the reference for the byte comparison, because the first reading
  // changes the names and the order of the flags.
  ASSERT_TRUE(AnimationFilesWriteSkeleton(m_sFolder + "/read.skl", first));
  ASSERT_TRUE(FileAddSearchPath(m_sFolder.c_str(), false, false));
  {
    Readable_c stream(FileOpen("read.skl"), kSkeletonFileVersion);
    ASSERT_TRUE(stream.Open() && second.Serialize(stream));
  }
  ASSERT_TRUE(AnimationFilesWriteSkeleton(m_sFolder + "/read_again.skl", second));
  EXPECT_EQ(Bytes("read_again.skl"), Bytes("read.skl"));
  // Lower-casing and sorting change bytes but add or drop none, so the two files can still be
  // compared by size.
  EXPECT_EQ(Bytes("read.skl").size(), Bytes("figure.skl").size());
}

TEST_F(AnimationFilesTest, TheQuantiserRoundsClampsAndSplitsGaps) {
  // Nearest steps, clamped to each field.
  EXPECT_EQ(AnimQuantisePosition(1.0f, 0.0f, 2.0f, 2048.0, 2047), 1024u);
  // The offset from the minimum is divided by the range, multiplied by the steps and rounded:
  // 1.0007 / 2 x 2048 is about 1024.7 and becomes 1025. The top of the range would give 1024 of
  // 1024 steps, one more than the field holds, and is clamped to 1023.
  EXPECT_EQ(AnimQuantisePosition(1.0007f, 0.0f, 2.0f, 2048.0, 2047), 1025u);
  EXPECT_EQ(AnimQuantisePosition(2.0f, 0.0f, 2.0f, 1024.0, 1023), 1023u);
  EXPECT_EQ(AnimQuantisePosition(-1.0f, 0.0f, 2.0f, 65536.0, 65535), 0u);
  EXPECT_EQ(AnimQuantisePosition(5.0f, 5.0f, 0.0f, 65536.0, 65535), 0u) << "no range: every position is min";
  // A value from -1 to 1 is first moved to 0 to 1: 0.5 becomes 0.75, and 0.75 x 1024 = 768. At 1.0
  // the result of 65536 is clamped to 65535.
  EXPECT_EQ(AnimQuantiseUnit(0.0f, 65536.0, 65535), 32768u);
  EXPECT_EQ(AnimQuantiseUnit(1.0f, 65536.0, 65535), 65535u);
  EXPECT_EQ(AnimQuantiseUnit(-1.0f, 65535.0, 65535), 0u);
  EXPECT_EQ(AnimQuantiseUnit(0.5f, 1024.0, 1023), 768u);

  // A rotation of positive w is stored as its negative, which is the same rotation.
  AnimationSource_t turn;
  turn.m_iFrameCount = 600;
  AnimTrackKeys_t track;
  // The x position equals the frame number, so any frame's expected value can be read off
  // directly.
  track.m_Positions = {{0, D3DXVECTOR3(0, 0, 0)}, {599, D3DXVECTOR3(599, 0, 0)}};
  D3DXQUATERNION q(0.6f, 0.0f, 0.0f, 0.8f);
  track.m_Rotations = {{0, q}};
  turn.m_Tracks.push_back(track);
  for (uint8_t type : {AnimKey40_t::kType, AnimKey56_t::kType, AnimKey72_t::kType, AnimKey104_t::kType}) {
    AnimationData_i* data = AnimationFilesMakePacked(turn, type, nullptr);
    Animation_c* animation = data->CreateAnimation();
    // Gaps of 599 frames become spans of 255, 255 and 89: three more keys than the source's.
    EXPECT_EQ(animation->GetFrameCount(), 600);
    // Frame 300 lies in the second span, between the keys put in at 255 and 510, so the position
    // depends on keys the source does not have.
    animation->SetFrame(300.0f);
    AnimTransform_t key;
    animation->GetTransform(&key, 0);
    EXPECT_NEAR(key.m_vTranslation.x, 300.0f, 0.3f) << "type " << int(type);
    // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1.
    EXPECT_NEAR(std::fabs(D3DXQuaternionDot(&key.m_qRotation, &q)), 1.0f, 1e-3f) << "type " << int(type);
    // The source's w is 0.8, so a w at or below 0 shows that the negative was stored. The 72 type
    // is not held to this.
    if (type != AnimKey72_t::kType) {
      EXPECT_LE(key.m_qRotation.w, 0.0f) << "type " << int(type);
    }
    animation->Destroy();
    data->Release();
  }
  AnimationData_i* data = AnimationFilesMakePacked(turn, AnimKey56_t::kType, nullptr);
  // The cast is valid only because the data was made with the same key type just above.
  auto* packed = static_cast<PackedAnimationData_c<AnimKey56_t>*>(data);
  EXPECT_EQ(packed->m_iKeyCount, 5);
  // The spans add up to 255 + 255 + 89 = 599, the last frame, with 255 as the longest one. The two
  // keys after them have span 0.
  const uint8_t spans[] = {255, 255, 89, 0, 0};
  // KeyAt takes an offset in bytes, not a key number, hence the multiplication by the key's size.
  for (int k = 0; k < 5; ++k) EXPECT_EQ(packed->KeyAt(k * sizeof(AnimKey56_t))->m_uSpan, spans[k]) << k;
  data->Release();
}

TEST_F(AnimationFilesTest, BoxesCoverTheSkinnedFigure) {
  const AnimSkinSource_t skin = m_Figure.Skin();
  const AnimationSource_t walk = AnimationFilesFigureWalk(40);
  RawAnimationData_c* data = AnimationFilesMakeRaw(walk, &skin);
  ASSERT_EQ(data->m_uBoxCount, 3u);
  // Box 0 covers the whole walk, box 1 the walk without root translation, and box 2 the last
  // frame.
  const BoundingBox_t all = data->m_aBoxes[0];
  const BoundingBox_t inPlace = data->m_aBoxes[1];
  const BoundingBox_t last = data->m_aBoxes[2];
  // The pelvis walks 0.05 a frame along z over 39 frames; the head stands about 2 high.
  EXPECT_GT(all.max.z, 1.9f);
  EXPECT_LT(inPlace.max.z - inPlace.min.z, 1.0f) << "without root translation the walk stays in place";
  EXPECT_GT(all.max.y, 1.9f);
  EXPECT_LT(all.max.y, 2.3f);
  EXPECT_GT(last.min.z, 1.0f) << "the last frame's box lies at the walk's end";
  EXPECT_LE(all.min.z, last.min.z);
  EXPECT_GE(all.max.z, last.max.z);

  // Vertex bone indices past the skeleton name no matrix and add nothing.
  AnimationFigure_t odd;
  AnimationFilesMakeFigure(&odd);
  for (AnimSkinVertex_t& vertex : odd.m_Vertices) {
    vertex.m_auBones[2] = 600;   // inside the matrix array, past the bones
    vertex.m_auBones[3] = 5000;  // past the matrix array
    vertex.m_afWeights[2] = vertex.m_afWeights[3] = 0.0f;
  }
  const AnimSkinSource_t oddSkin = odd.Skin();
  // The boxes are computed again on the same data. The odd indices have weight 0, so all three
  // boxes must come out exactly equal to the copies taken above.
  data->CalcBoxes(oddSkin);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(data->m_aBoxes[k].min, (k == 0 ? all : k == 1 ? inPlace : last).min) << k;
    EXPECT_EQ(data->m_aBoxes[k].max, (k == 0 ? all : k == 1 ? inPlace : last).max) << k;
  }
  data->Release();
}

}  // namespace
