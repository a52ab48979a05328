// RawAnimationTest.cpp -- ".bsa" files: loading, the cache, the boxes of each version, damaged
// files, keys and clones.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CallbackLists.h"
#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "scene/RawAnimation.h"
#include "tests/scene/AnimationTestSupport.h"
#include "tools/AnimationFiles.h"

namespace {

// Checks how raw animation data is loaded, shared and copied, using files written to disk. SetUp()
// writes one walk in three format versions and a small file with known byte offsets; each test
// then mounts the folder and locks files by name. g_Loaded collects the names given to the load
// callback, which tells a fresh read from a cache hit. Damaged() derives broken copies from the
// small file.
std::vector<std::string> g_Loaded;
void OnLoaded(const char* name) { g_Loaded.push_back(name); }

class RawAnimationTest : public testing::Test {
 protected:
  void SetUp() override {
    m_sFolder = animtest::MediaFolder();
    AnimationFilesMakeFigure(&m_Figure);
    const AnimSkinSource_t skin = m_Figure.Skin();
    RawAnimationData_c* walk = AnimationFilesMakeRaw(AnimationFilesFigureWalk(40), &skin);
    // The same data goes out three times, so what differs after loading comes from the file
    // version alone.
    ASSERT_TRUE(AnimationFilesWrite(m_sFolder + "/walk.bsa", 0x00020002, walk));
    ASSERT_TRUE(AnimationFilesWrite(m_sFolder + "/walk_2_1.bsa", 0x00020001, walk));
    ASSERT_TRUE(AnimationFilesWrite(m_sFolder + "/walk_2_0.bsa", 0x00020000, walk));
    walk->Release();
    // Two frames of one bone: 4 + 12 header bytes after the version, 4 + 28 a frame, then the
    // box count at 84.
    RawAnimationData_c* small = AnimationFilesMakeRaw(AnimationFilesWave(1, 2, 1), nullptr);
    ASSERT_TRUE(AnimationFilesWrite(m_sFolder + "/small.bsa", 0x00020002, small));
    small->Release();
    m_sSmall = animtest::ReadBytes(m_sFolder + "/small.bsa");
    g_Loaded.clear();
    g_ResourceLoadCallbacks.Add(OnLoaded);
  }
  void TearDown() override {
    g_ResourceLoadCallbacks.Unregister(OnLoaded);
    FileSystemClear();
  }

  // Overwrites bytes in place from offset, so the file keeps its length and later fields their
  // offsets, then keeps only the first cut bytes, or everything when cut is npos. It works on a
  // copy, so m_sSmall stays intact for the next case. An offset past the end of m_sSmall makes
  // replace throw.
  void Damaged(const std::string& name, size_t offset, const std::string& bytes,
               size_t cut = std::string::npos) {
    std::string file = m_sSmall;
    file.replace(offset, bytes.size(), bytes);
    animtest::WriteBytes(m_sFolder + "/" + name, file.substr(0, cut));
  }
  static std::string U32(uint32_t value) { return std::string(reinterpret_cast<const char*>(&value), 4); }

  std::string m_sFolder;
  std::string m_sSmall;
  AnimationFigure_t m_Figure;
};

TEST_F(RawAnimationTest, TheCacheSharesDataByLowerCaseBareName) {
  animtest::Mount(m_sFolder);
  RawAnimationData_c* data = RawAnimationDataLock("WALK.BSA");
  ASSERT_NE(data, nullptr);
  EXPECT_STREQ(data->GetName(), "walk.bsa");
  EXPECT_EQ(g_Loaded, std::vector<std::string>{"walk.bsa"}) << "a load is announced once";
  EXPECT_EQ(RawAnimationDataLock("walk.bsa"), data);
  EXPECT_EQ(RawAnimationDataLock("anims\\Walk.bsa"), data);
  // Three locks, three references: the cache itself holds none, so the three releases below free
  // the data.
  EXPECT_EQ(data->GetRefCount(), 3u);
  EXPECT_EQ(g_Loaded.size(), 1u);
  EXPECT_EQ(data->m_iFrameCount, 40);
  EXPECT_EQ(data->m_iBoneCount, 5);
  for (int i = 0; i < 3; ++i) data->Release();
  RawAnimationData_c* again = RawAnimationDataLock("walk.bsa");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->GetRefCount(), 1u) << "dead data left the cache; the file is read again";
  EXPECT_EQ(g_Loaded.size(), 2u);
  again->Release();
}

TEST_F(RawAnimationTest, EachVersionHasItsBoxes) {
  animtest::Mount(m_sFolder);
  RawAnimationData_c* current = RawAnimationDataLock("walk.bsa");
  RawAnimationData_c* two = RawAnimationDataLock("walk_2_1.bsa");
  RawAnimationData_c* none = RawAnimationDataLock("walk_2_0.bsa");
  ASSERT_TRUE(current && two && none);
  EXPECT_EQ(current->m_uBoxCount, 3u);
  EXPECT_EQ(two->m_uBoxCount, 2u);
  EXPECT_EQ(none->m_uBoxCount, 0u);
  for (int k = 0; k < 2; ++k) {
    EXPECT_EQ(two->m_aBoxes[k].min, current->m_aBoxes[k].min) << k;
    EXPECT_EQ(two->m_aBoxes[k].max, current->m_aBoxes[k].max) << k;
  }
  EXPECT_TRUE(BoxIsEmpty(&two->m_aBoxes[2])) << "a 2.1 file has exactly two boxes";
  for (const BoundingBox_t& box : none->m_aBoxes) EXPECT_TRUE(BoxIsEmpty(&box));
  for (RawAnimationData_c* data : {current, two, none}) data->Release();
}

TEST_F(RawAnimationTest, MissingAndDamagedFilesGiveNull) {
  // Each case is one edit of the small file, with the frame count at 8 and the bone count at 12.
  // Frames of 32 bytes start at 20, so three would need 20 + 96 = 116 bytes. 0x7FFFFFFF overflows
  // 32 bits once multiplied by the size of a frame or bone. Four boxes exceed the three of version
  // 2.2, and boxescut claims two where the file ends. The 50-byte cut falls inside the first
  // frame, which ends at 52.
  const struct {
    const char* name;
    size_t offset;
    std::string bytes;
    size_t cut;
  } cases[] = {
      {"frames0.bsa", 8, U32(0), std::string::npos},
      {"framesneg.bsa", 8, U32(0xFFFFFFFFu), std::string::npos},
      {"bones0.bsa", 12, U32(0), std::string::npos},
      {"bonesneg.bsa", 12, U32(0x80000000u), std::string::npos},
      {"framespast.bsa", 8, U32(3), std::string::npos},  // a frame more than the bytes hold
      {"boneshuge.bsa", 12, U32(0x7FFFFFFF), std::string::npos},
      {"framehuge.bsa", 8, U32(0x7FFFFFFF), std::string::npos},
      {"boxes4.bsa", 84, U32(4), std::string::npos},
      {"boxescut.bsa", 84, U32(2), std::string::npos},
      {"cut.bsa", 0, "", 50},
  };
  for (const auto& c : cases) Damaged(c.name, c.offset, c.bytes, c.cut);
  std::string newer = m_sSmall;
  // The lowest version byte goes from 2 to 3, so 0x00020002 becomes 0x00020003, which the loader
  // must refuse.
  newer[0] = 3;
  animtest::WriteBytes(m_sFolder + "/newer.bsa", newer);
  animtest::Mount(m_sFolder);
  ASSERT_EQ(m_sSmall.size(), 88u);
  animtest::Warnings warnings;
  for (const auto& c : cases) EXPECT_EQ(RawAnimationDataLock(c.name), nullptr) << c.name;
  EXPECT_EQ(RawAnimationDataLock("newer.bsa"), nullptr);
  EXPECT_TRUE(warnings.Texts().empty()) << "a bad stream gives null without a message";
  EXPECT_EQ(RawAnimationDataLock("Missing.bsa"), nullptr);
  // Only the file that can't be found warns, and the text keeps the name as the caller spelled it.
  EXPECT_EQ(warnings.Texts(), std::vector<std::string>{"Unable to load animation 'Missing.bsa'."});
  RawAnimationData_c* small = RawAnimationDataLock("small.bsa");
  ASSERT_NE(small, nullptr) << "the undamaged file loads";
  small->Release();
}

TEST_F(RawAnimationTest, KeysAndClones) {
  animtest::Mount(m_sFolder);
  RawAnimationData_c* data = RawAnimationDataLock("walk.bsa");
  ASSERT_NE(data, nullptr);
  auto* animation = static_cast<RawAnimation_c*>(data->CreateAnimation());
  AnimTransform_t key;
  animation->GetKey(&key, 1, 4);
  // The two calls take their indices in opposite order: bone 1, frame 4 here is GetKey(4, 1) on
  // the data.
  EXPECT_EQ(key.m_vTranslation, data->GetKey(4, 1).m_vTranslation);
  EXPECT_NEAR(key.m_vTranslation.z, 0.2f, 1e-6f) << "the pelvis walks 0.05 a frame";
  // With five bones and 40 frames the last valid indices are 4 and 39; 5 and 40 are the first past
  // them and give the identity rotation.
  animation->GetKey(&key, 5, 4);
  EXPECT_EQ(key.m_qRotation, D3DXQUATERNION(0, 0, 0, 1)) << "a bone past the data";
  animation->GetKey(&key, 1, 40);
  EXPECT_EQ(key.m_qRotation, D3DXQUATERNION(0, 0, 0, 1)) << "a frame past the data";

  AnimationState_t state{0, 12.5f, ANIM_PLAY_LOOP_RANGE, 15.0f, 10, 20, ANIM_MOTION_NO_ROOT_Z};
  animation->ApplyState(state);
  Animation_c* clone = animation->Clone();
  EXPECT_EQ(clone->GetData(), data);
  EXPECT_EQ(clone->GetFrame(), 12.5f);
  EXPECT_EQ(clone->GetPlaybackMode(), static_cast<uint32_t>(ANIM_PLAY_LOOP_RANGE));
  EXPECT_EQ(clone->GetFPS(), 15.0f);
  EXPECT_EQ(clone->GetLoopStart(), 10);
  EXPECT_EQ(clone->GetLoopEnd(), 20);
  EXPECT_EQ(clone->GetMotionFlags(), 0u) << "a clone never takes the motion flags";
  // One reference comes from the lock and one from each of the two animations; each Destroy()
  // gives its own back.
  EXPECT_EQ(data->GetRefCount(), 3u);
  clone->Destroy();
  animation->Destroy();
  EXPECT_EQ(data->GetRefCount(), 1u);
  data->Release();
}

}  // namespace
