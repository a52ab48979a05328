// SkeletonTest.cpp -- skeleton streams, the sorting of bones by name, and posing against
// hand-worked matrices.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/File.h"
#include "core/FileSystem.h"
#include "core/Serialize.h"
#include "scene/Skeleton.h"
#include "tests/scene/AnimationTestSupport.h"
#include "tools/AnimationFiles.h"

namespace {

using animtest::Pose;
using animtest::PoseAnimation_c;

// Pre-incremented, so the first name is skeleton1.skl. Streams are opened by bare name after their
// folder is mounted, and a repeated name could let one test read the file of another.
int g_iFiles = 0;
// A file name no earlier file of the process has.
std::string NewName() { return "skeleton" + std::to_string(++g_iFiles) + ".skl"; }

// Writes the skeleton as a skeleton file and reads it back: reading sorts the bones.
bool ReadBack(Skeleton_c& written, Skeleton_c* read) {
  // The writer takes the full path, but the reader finds the file by name alone, so the folder has
  // to be mounted between the two steps. A failed write is reported here and the read is still
  // attempted.
  std::string folder = animtest::MediaFolder();
  std::string name = NewName();
  EXPECT_TRUE(AnimationFilesWriteSkeleton(folder + "/" + name, written));
  animtest::Mount(folder);
  Readable_c stream(FileOpen(name.c_str()), kSkeletonFileVersion);
  // Serialize runs only when Open succeeded, so a caller sees a single false for either failure.
  return stream.Open() && read->Serialize(stream);
}

// The index of an entry in the vector is its bone index, and the parent numbers in the entries
// refer to the same indices. Tests look at the skeleton that was read, not the built one, because
// names, flags and root are worked out on reading.
bool ReadBones(const std::vector<SkeletonBoneEntry_t>& bones, Skeleton_c* read) {
  Skeleton_c written;
  AnimationFilesBuildSkeleton(&written, bones);
  return ReadBack(written, read);
}

// A skeleton stream written field by field, for the layouts the writer does not make.
class HandStream {
 public:
  // The folder and name are declared before m_pStream and set in the initializer list, so both
  // exist when the body joins them into a path. The label goes out first; the caller then writes
  // the bone count with U32 and that many Bone calls.
  explicit HandStream(const char* label) : m_sFolder(animtest::MediaFolder()), m_sName(NewName()) {
    m_pStream = new Writeable_c((m_sFolder + "/" + m_sName).c_str(), kSkeletonFileVersion);
    m_pStream->Open();
    m_pStream->TransferLabel(label);
  }
  // The writer belongs to this object. Read only closes it, so it is freed here whether or not a
  // test ever reads the stream back.
  ~HandStream() { delete m_pStream; }
  void U32(uint32_t value) { m_pStream->TransferValue(value); }
  // The order of the transfers is the file layout: a 64-byte name, the parent, ten floats, a zero
  // word and, if asked for, a matrix. Moving one of them shifts what the reader finds in the
  // fields after it.
  void Bone(const char* name, uint32_t parent, bool matrix) {
    // The zeroed buffer and the copy limit of 63 keep the text terminated. A 32-character name
    // therefore reaches the file whole, and it is the reader's own limit that gets tested.
    char text[64] = {};
    std::strncpy(text, name, sizeof(text) - 1);
    m_pStream->TransferString(text, sizeof(text));
    U32(parent);
    // The second three floats come back as m_avVectors[1], which is why the version-one test
    // expects (4, 5, 6) there.
    float floats[3 + 3 + 3 + 1] = {1, 2, 3, 4, 5, 6, 0, 0, 0, 0.5f};
    m_pStream->Transfer(floats, sizeof(floats));
    U32(0);
    // Streams labelled "Skeleton" have no matrix per bone. Where one is written it scales by 2, so
    // it cannot be mistaken for an identity filled in by default.
    if (matrix) {
      D3DXMATRIX scaled;
      D3DXMatrixScaling(&scaled, 2, 2, 2);
      m_pStream->Transfer(&scaled, sizeof(scaled));
    }
  }
  // Closes the file, mounts its folder and reads it.
  bool Read(Skeleton_c* skeleton) {
    // The writer has to be closed before the same file is opened for reading, or the reader could
    // meet a file that is not complete yet. Nothing more can be added to the stream after this.
    m_pStream->Close();
    animtest::Mount(m_sFolder);
    Readable_c stream(FileOpen(m_sName.c_str()), kSkeletonFileVersion);
    return stream.Open() && skeleton->Serialize(stream);
  }

 private:
  std::string m_sFolder;
  std::string m_sName;
  Writeable_c* m_pStream;
};

// Reads a made-up skeleton and checks what the names alone decide. Flag 2 marks the upper body,
// and arm bones add 4 on the left side or 16 on the right. A bone such as the neck takes the flags
// of its parent, so the results also depend on the parent links.
TEST(SkeletonTest, BoneNamesGiveSpecialBonesRootAndFlags) {
  struct Case_t {
    SkeletonBoneEntry_t bone;
    uint32_t flags;  // after reading
  };
  // A row's position is its bone index. Inserting a row in the middle moves the later bones, so
  // the parent numbers and the indices checked at the end have to move with it. The two "Bip01
  // Spine" rows show the copying: under the pelvis (2) the result is 0, under top_hat (16) it is
  // 2.
  const Case_t cases[] = {
      {{"Scene Root", 0, {}, SKELETON_BONE_UPPER_BODY}, 0},  // bones 0 and 1 clear the flag
      {{"Bip01", 0, {}, SKELETON_BONE_UPPER_BODY}, 0},
      {{"Bip01 Pelvis", 1, {}, 0x100}, 0x100},  // other bits stay
      {{"Bip01 Spine", 2, {}, 0}, 0},           // copies its parent's: none
      {{"Bip01 Spine1", 3, {}, 0}, 2},
      {{"Bip01 Spine2", 4, {}, 0}, 2},
      {{"Bip01 Neck", 5, {}, 0}, 2},  // copies its parent's
      {{"Bip01 Head", 6, {}, 0}, 2},
      {{"Bip01 L Clavicle", 6, {}, 0}, 2 | 4},
      {{"Bip01 L UpperArm", 8, {}, 0}, 2 | 4},
      {{"Bip01 R UpperArm", 6, {}, 0}, 2 | 16},
      {{"Bip01 R Forearm", 10, {}, 0}, 2 | 16},
      {{"Bip01 R Finger0", 11, {}, 0}, 2 | 16},
      {{"Bip01 L Hand", 9, {}, 0}, 2 | 4},
      {{"Bip01 L Thigh", 2, {}, SKELETON_BONE_UPPER_BODY}, 0},
      {{"Bip01 R Thigh", 2, {}, 0}, 0},
      {{"top_hat", 2, {}, 0}, 2},
      {{"bottom_sheet", 16, {}, 0}, 0},  // clears it under an upper-body parent
      {{"Bip01 Spine", 16, {}, 0}, 2},   // copies its upper-body parent's
      {{"Bone01", 0, {}, 0}, 0},         // the root is taken already
      {{"Bip02 HEAD", 7, {}, 0}, 2},     // a later head replaces the first
      {{"Bip01 Handle", 7, {}, 0}, 2},   // no side letter: its seventh character starts the word
  };
  std::vector<SkeletonBoneEntry_t> bones;
  for (const Case_t& c : cases) bones.push_back(c.bone);
  Skeleton_c skeleton;
  ASSERT_TRUE(ReadBones(bones, &skeleton));
  // Fatal, because the loop below uses the bone index to look into cases and a larger count would
  // run past the table.
  ASSERT_EQ(skeleton.GetBoneCount(), static_cast<int>(std::size(cases)));
  for (int i = 0; i < skeleton.GetBoneCount(); ++i) {
    // The whole word is compared, so a stray extra bit fails as well as a missing one.
    EXPECT_EQ(skeleton.GetBone(i).m_uFlags, cases[i].flags) << cases[i].bone.m_pszName;
  }
  EXPECT_STREQ(skeleton.GetBone(9).m_szName, "bip01 l upperarm") << "names are lower-cased";
  // The pelvis at 2 comes before "Bone01" at 19, and the first match keeps the root.
  EXPECT_EQ(skeleton.GetRootBone(), 2);
  EXPECT_EQ(skeleton.GetSpecialBone(SKELETON_LEFT_UPPER_ARM), 9);
  EXPECT_EQ(skeleton.GetSpecialBone(SKELETON_RIGHT_UPPER_ARM), 10);
  // Heads go the other way from roots: bone 7 is found first, but the later "Bip02 HEAD" at 20
  // takes the slot.
  EXPECT_EQ(skeleton.GetSpecialBone(SKELETON_HEAD), 20);
  // The slot goes to "Bip01 Spine1" at 4, not to the plain "Bip01 Spine" at 3 or 18, nor to "Bip01
  // Spine2" at 5.
  EXPECT_EQ(skeleton.GetSpecialBone(SKELETON_SPINE), 4);
  EXPECT_EQ(skeleton.GetSpecialBone(SKELETON_LEFT_THIGH), 14);
  EXPECT_EQ(skeleton.GetSpecialBone(SKELETON_RIGHT_THIGH), 15);
}

// The lowest matching index wins, whichever of the two names it has: in the first case bone01 at 3
// beats the pelvis at 4. Names have to match to their ends, so "bip01 pelvis2", "bone011" and
// "xbone01" do not count. The fallback is 1 even for a skeleton of one bone, where no bone 1
// exists.
TEST(SkeletonTest, TheRootIsThePelvisOrBone01ElseBone1) {
  struct Case_t {
    std::vector<const char*> names;
    int root;
  } cases[] = {
      {{"root", "a", "b", "bone01", "bip01 pelvis"}, 3},
      {{"root", "a", "Bip03 Pelvis", "bone01"}, 2},
      {{"root", "a", "bip01 pelvis2", "bone011", "xbone01"}, 1},
      {{"root"}, 1},
  };
  for (const Case_t& c : cases) {
    std::vector<SkeletonBoneEntry_t> bones;
    for (const char* name : c.names) bones.push_back({name, 0, {}, 0});
    Skeleton_c skeleton;
    ASSERT_TRUE(ReadBones(bones, &skeleton));
    EXPECT_EQ(skeleton.GetRootBone(), c.root) << c.names.back();
    // None of these names fills a special slot, the pelvis included, and an empty slot reads as
    // -1.
    for (int k = 0; k < SKELETON_SPECIAL_COUNT; ++k) EXPECT_EQ(skeleton.GetSpecialBone(k), -1);
  }
}

TEST(SkeletonTest, StreamsKeepEveryFieldAndVersionOneHasIdentityBinds) {
  Skeleton_c written;
  AnimationFilesBuildSkeleton(&written, AnimationFilesFigureBones());
  // Gives one bone a second vector with three different values, so a swapped or dropped component
  // shows up in the comparison below.
  written.GetBone(2).m_avVectors[1] = D3DXVECTOR3(7, 8, 9);
  Skeleton_c read;
  ASSERT_TRUE(ReadBack(written, &read));
  ASSERT_EQ(read.GetBoneCount(), written.GetBoneCount());
  // Names and flags are not compared, since reading lower-cases the names and works the flags out
  // again.
  for (int i = 0; i < read.GetBoneCount(); ++i) {
    const SkeletonBone_t& a = written.GetBone(i);
    const SkeletonBone_t& b = read.GetBone(i);
    EXPECT_EQ(b.m_uParent, a.m_uParent);
    EXPECT_EQ(b.m_avVectors[0], a.m_avVectors[0]);
    EXPECT_EQ(b.m_avVectors[1], a.m_avVectors[1]);
    EXPECT_EQ(b.m_Sphere.radius, a.m_Sphere.radius);
    EXPECT_EQ(b.m_Sphere.centre.y, a.m_Sphere.centre.y);
    EXPECT_EQ(b.m_mInverseBind, a.m_mInverseBind);
  }

  // The older layout: the label has no digit and the bones carry no matrix, so the reader has to
  // supply the inverse bind itself.
  HandStream old("Skeleton");
  old.U32(2);
  old.Bone("Root", 0, false);
  old.Bone("Bip01 Pelvis", 0, false);
  Skeleton_c legacy;
  ASSERT_TRUE(old.Read(&legacy));
  ASSERT_EQ(legacy.GetBoneCount(), 2);
  EXPECT_TRUE(D3DXMatrixIsIdentity(&legacy.GetBone(1).m_mInverseBind));
  EXPECT_EQ(legacy.GetBone(1).m_avVectors[1], D3DXVECTOR3(4, 5, 6));
  EXPECT_EQ(legacy.GetRootBone(), 1);
}

TEST(SkeletonTest, DamagedStreamsFail) {
  {
    HandStream many("Skeleton2");
    many.U32(257);
    // The 257 bones are really written, so the read fails on the count and not because the data
    // runs out.
    for (int i = 0; i < 257; ++i) many.Bone("b", 0, true);
    Skeleton_c skeleton;
    EXPECT_FALSE(many.Read(&skeleton)) << "more than 256 bones";
    EXPECT_EQ(skeleton.GetBoneCount(), 0);
  }
  {
    HandStream longName("Skeleton2");
    longName.U32(1);
    // This name has 32 characters and needs 33 bytes with its terminator. The name in the next
    // block has 31, fills 32 bytes exactly and is accepted.
    longName.Bone("a name of thirty-two characters!", 0, true);
    Skeleton_c skeleton;
    EXPECT_FALSE(longName.Read(&skeleton));
  }
  {
    HandStream thirtyOne("Skeleton2");
    thirtyOne.U32(1);
    thirtyOne.Bone("a name of thirty-one characters", 0, true);
    Skeleton_c skeleton;
    EXPECT_TRUE(thirtyOne.Read(&skeleton));
  }
  // With three bones, the last one names itself (2), an index past the end (3), and the largest
  // value, which is -1 when taken as signed. A parent must come earlier in the array than its
  // child.
  for (uint32_t parent : {2u, 3u, 0xFFFFFFFFu}) {
    HandStream loop("Skeleton2");
    loop.U32(3);
    loop.Bone("root", 0, true);
    loop.Bone("a", 0, true);
    loop.Bone("b", parent, true);
    Skeleton_c skeleton;
    EXPECT_FALSE(loop.Read(&skeleton)) << parent;
    // The bad parent is replaced by 0 even though the read as a whole fails.
    EXPECT_EQ(skeleton.GetBone(2).m_uParent, 0u) << "no bone keeps a parent posing cannot reach";
  }
  {
    HandStream cut("Skeleton2");
    cut.U32(4);
    cut.Bone("root", 0, true);
    Skeleton_c skeleton;
    EXPECT_FALSE(cut.Read(&skeleton)) << "fewer bones than counted";
  }
}

TEST(SkeletonTest, AnUnknownLabelOrAMissingFileIsFatal) {
  HandStream wrong("Skeleton3");
  wrong.U32(0);
  Skeleton_c skeleton;
  // The statement runs in a child process, so the exit does not end the test run and the parent's
  // copy of the stream is still open afterwards. The pattern is a regular expression, hence the
  // escaped brackets and full stops.
  EXPECT_EXIT(wrong.Read(&skeleton), testing::ExitedWithCode(1),
              "Skeleton_c::Serialize\\(\\): no known label found\\.");
  // Open's result is ignored on purpose here: with no file there is no label to find, and
  // Serialize ends the process with the same message.
  EXPECT_EXIT(
      {
        Readable_c stream(FileOpen("missing.skl"), kSkeletonFileVersion);
        stream.Open();
        skeleton.Serialize(stream);
      },
      testing::ExitedWithCode(1), "no known label found");
}

// The chain root, pelvis (1), spine (2), head (3), ponytail (4) posed by fixed local poses.
class SkeletonPoseTest : public testing::Test {
 protected:
  // The skeleton entries give bind positions measured from the origin, while the poses given to
  // the animation are relative to the parent bone. The head, for example, is bound at height 3 but
  // posed one unit above the spine.
  void SetUp() override {
    ASSERT_TRUE(ReadBones({{"Scene Root", 0, {0, 0, 0}, 0},
                           {"Bip01 Pelvis", 0, {0, 1, 0}, 0},
                           {"Bip01 Spine1", 1, {0, 2, 0}, 0},
                           {"Bip01 Head", 2, {0, 3, 0}, 0},
                           {"Bip01 Ponytail", 3, {0, 3.5f, 0}, 0}},
                          &m_Skeleton));
    // A quarter turn in radians, half of pi.
    const float quarter = 1.5707963f;
    // The pose of bone 0 has the odd translation (9, 9, 9) so that it would be noticeable if it
    // ever got into a result.
    m_pAnimation = new PoseAnimation_c({Pose({0, 1, 0}, 0, {9, 9, 9}), Pose({0, 1, 0}, quarter, {1, 1, 2}),
                                        Pose({0, 1, 0}, 0, {0, 1, 0}), Pose({0, 0, 1}, quarter, {0, 1, 0}),
                                        Pose({0, 1, 0}, 0, {0.5f, 0, 0})});
  }
  void TearDown() override { delete m_pAnimation; }

  void PoseChain(D3DXMATRIX* out) {
    // Fills the output with a scaling by 7 before posing, so an entry the skeleton does not write
    // is recognised by its old content.
    for (int i = 0; i < 5; ++i) D3DXMatrixScaling(&out[i], 7, 7, 7);
    m_Skeleton.ComputeBoneMatrices(m_pAnimation, out);
    EXPECT_EQ(out[0], *D3DXMatrixScaling(&m_Sentinel, 7, 7, 7)) << "entry 0 is never written";
  }

  static void ExpectMatrix(const D3DXMATRIX& actual, const D3DXMATRIX& expected, const char* what) {
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c)
        EXPECT_NEAR(actual.m[r][c], expected.m[r][c], 1e-5f) << what << " [" << r << "][" << c << "]";
  }

  Skeleton_c m_Skeleton;
  // Null until SetUp gets past its assertion. If that fails, TearDown deletes a null pointer,
  // which does nothing.
  PoseAnimation_c* m_pAnimation = nullptr;
  D3DXMATRIX m_Sentinel;
};

// The hand-worked rows: pelvis turned a quarter about y and moved to (1, 1, 2); the spine one
// up; the head turned a quarter about z one further up; the ponytail half a unit along the head's x.
const D3DXMATRIX kTurnY(0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1);
// The turn about z followed by the turn about y, for row vectors: x goes to y, y goes to z and z
// goes to x.
const D3DXMATRIX kTurnYZ(0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 1);

// The matrix is taken by value, so the shared constants are not changed. The translation sits in
// the fourth row, as D3DX has it for row vectors.
D3DXMATRIX WithRow3(D3DXMATRIX m, float x, float y, float z) {
  m._41 = x;
  m._42 = y;
  m._43 = z;
  return m;
}

// A skin matrix first takes the bind position back to the origin, then applies the posed bone.
// Pelvis: (0, -1, 0) is unchanged by the turn about y, plus (1, 1, 2) gives (1, 0, 2). Head: (0,
// -3, 0) turns into (0, 0, -3), plus the posed place (1, 3, 2) gives (1, 3, -1).
TEST_F(SkeletonPoseTest, AChainPosesToHandWorkedSkinMatrices) {
  D3DXMATRIX skin[5];
  PoseChain(skin);
  ExpectMatrix(skin[1], WithRow3(kTurnY, 1, 0, 2), "pelvis");
  ExpectMatrix(skin[2], WithRow3(kTurnY, 1, 0, 2), "spine");
  ExpectMatrix(skin[3], WithRow3(kTurnYZ, 1, 3, -1), "head");
  ExpectMatrix(skin[4], WithRow3(kTurnYZ, 1, 3.5f, -1.5f), "ponytail");
  // The head's bind position lands where the posed head is.
  D3DXVECTOR3 head(0, 3, 0), moved;
  D3DXVec3TransformCoord(&moved, &head, &skin[3]);
  EXPECT_NEAR(moved.x, 1, 1e-5f);
  EXPECT_NEAR(moved.y, 3, 1e-5f);
  EXPECT_NEAR(moved.z, 2, 1e-5f);
  // Bone 0 is not sampled at all, and each of the other four is sampled exactly once.
  EXPECT_EQ(m_pAnimation->m_Asked, (std::vector<int>{0, 1, 1, 1, 1}));
}

// The flags act on bone 1, the pelvis, and its children follow. Without z it stands at (1, 1, 0),
// so the head moves from z -1 to -3. With both flags its translation is zero, and only the -1 from
// the bind position is left in y.
TEST_F(SkeletonPoseTest, MotionFlagsStripTheFirstBonesTranslation) {
  D3DXMATRIX skin[5];
  m_pAnimation->SetMotionFlags(ANIM_MOTION_NO_ROOT_Z);
  PoseChain(skin);
  ExpectMatrix(skin[1], WithRow3(kTurnY, 1, 0, 0), "pelvis without z");
  ExpectMatrix(skin[3], WithRow3(kTurnYZ, 1, 3, -3), "head without the root's z");
  m_pAnimation->SetMotionFlags(ANIM_MOTION_NO_ROOT_TRANSLATION | ANIM_MOTION_NO_ROOT_Z);
  PoseChain(skin);
  ExpectMatrix(skin[1], WithRow3(kTurnY, 0, -1, 0), "pelvis in place");
  ExpectMatrix(skin[2], WithRow3(kTurnY, 0, -1, 0), "spine with the pelvis in place");
}

TEST_F(SkeletonPoseTest, AHiddenSpecialBoneCollapsesWhatItCarries) {
  D3DXMATRIX zero;
  std::memset(&zero, 0, sizeof(zero));
  // With the upper three rows zero and this element 1, a point anywhere on the mesh lands on the
  // translation row, so the skinned part shrinks to a single spot.
  zero._44 = 1.0f;
  D3DXMATRIX skin[5];
  m_pAnimation->SetHideMask(1u << SKELETON_HEAD);
  PoseChain(skin);
  ExpectMatrix(skin[2], WithRow3(kTurnY, 1, 0, 2), "the spine is as before");
  ExpectMatrix(skin[3], WithRow3(zero, 1, 3, 2), "the head keeps only its position");
  ExpectMatrix(skin[4], WithRow3(zero, 1, 3, 2), "the ponytail collapses to the head");
  EXPECT_EQ(m_pAnimation->m_Asked[4], 0) << "a hidden subtree is not sampled";

  // The spine hidden carries the head along, itself a hidden special bone.
  m_pAnimation->SetHideMask(0);
  m_pAnimation->SetHideMask((1u << SKELETON_SPINE) | (1u << SKELETON_HEAD) | (1u << 5));
  EXPECT_EQ(m_pAnimation->GetHideMask(), (1u << SKELETON_SPINE) | (1u << 5))
      << "the spine's bit drops the head's";
  // Asking for the head alone leaves the spine hidden from the call before, so the three bones
  // still collapse to the spine's place (1, 2, 2) and not to the head's.
  m_pAnimation->SetHideMask(1u << SKELETON_HEAD);
  // The earlier poses have already raised these counters; they are cleared so the next check
  // covers one pose only. The hidden spine is still sampled, because its position is needed.
  m_pAnimation->m_Asked.assign(5, 0);
  PoseChain(skin);
  for (int bone : {2, 3, 4}) ExpectMatrix(skin[bone], WithRow3(zero, 1, 2, 2), "collapsed to the spine");
  EXPECT_EQ(m_pAnimation->m_Asked, (std::vector<int>{0, 1, 1, 0, 0}));
}

TEST(SkeletonTest, TheHideMaskNeedsSpecialBones) {
  Skeleton_c skeleton;
  ASSERT_TRUE(ReadBones({{"root", 0, {}, 0}, {"a", 0, {0, 1, 0}, 0}, {"b", 1, {0, 2, 0}, 0}}, &skeleton));
  PoseAnimation_c animation(
      {Pose({0, 1, 0}, 0, {}), Pose({1, 0, 0}, 0.5f, {0, 1, 0}), Pose({0, 0, 1}, 0.3f, {0, 1, 0})});
  D3DXMATRIX shown[3], hidden[3];
  skeleton.ComputeBoneMatrices(&animation, shown);
  // Sets the low six bits on a skeleton whose special slots are empty. The mask then finds no bone
  // to hide, and the matrices have to be exactly equal. Entry 0 is not compared because posing
  // does not write it.
  animation.SetHideMask(0x3F);
  skeleton.ComputeBoneMatrices(&animation, hidden);
  EXPECT_EQ(shown[1], hidden[1]);
  EXPECT_EQ(shown[2], hidden[2]);
}

}  // namespace
