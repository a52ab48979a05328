// AnimationBlenderTest.cpp -- the blender's weighted mix and channels, the gluer's halves and mask,
// and both streams.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/File.h"
#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "core/Serialize.h"
#include "core/Serializer.h"
#include "scene/AnimationBlender.h"
#include "scene/AnimationGluer.h"
#include "scene/Skeleton.h"
#include "tests/scene/AnimationTestSupport.h"
#include "tools/AnimationFiles.h"

namespace {

using animtest::Pose;
using animtest::PoseAnimation_c;

// Drives the blender and the gluer with pose animations whose positions show which input reached
// the result, then sends both through files and reads them back. The blender borrows its channels,
// so the tests destroy the animations themselves; a gluer destroys its halves only when built as
// their owner, which this counter shows. The stream tests write either real objects or bodies put
// together by hand, whose fields have to follow the order SerializeBody reads, and then look at
// the error state and at what was kept.
int g_iDestroyed = 0;

// A pose animation whose destruction is counted.
class CountedAnimation_c : public PoseAnimation_c {
 public:
  using PoseAnimation_c::PoseAnimation_c;
  // Runs whether the animation dies through Destroy or through an owning gluer, so a test compares
  // counts instead of touching a freed object.
  ~CountedAnimation_c() override { ++g_iDestroyed; }
};

// One bone at a translation, turned about y, with a box around the translation.
PoseAnimation_c* Still(float x, float angle = 0.0f, const char* name = "still.bca", int frames = 10) {
  // y is twice x, so a mix that swaps or drops an axis shows in the result: Still(4) stands at (4,
  // 8, 0).
  auto* animation = new CountedAnimation_c({Pose({0, 1, 0}, angle, {x, 2 * x, 0})}, frames, name);
  animation->m_bHasBounds = true;
  // The box starts at x and is one unit wide, so merged boxes are easy to work out: Still(0) and
  // Still(5) together span 0 to 6.
  animation->m_Bounds = BoundingBox_t(GeomPoint(x, 0, 0), GeomPoint(x + 1, 1, 1));
  return animation;
}

// The angle is in radians. D3DXQuaternionRotationAxis returns the pointer it was given, so q is
// copied out before it goes out of scope.
D3DXQUATERNION TurnY(float angle) {
  D3DXVECTOR3 up(0, 1, 0);
  D3DXQUATERNION q;
  return *D3DXQuaternionRotationAxis(&q, &up, angle);
}

TEST(AnimationBlenderTest, ChannelsMixInProportionToTheirWeights) {
  PoseAnimation_c* a = Still(4.0f, 0.0f);
  PoseAnimation_c* b = Still(8.0f, 0.8f);
  // Only a is given this w, so a w mixed from both channels would show as another value.
  a->m_Poses[0].m_vTranslation.w = 7.0f;
  // Weights 1 and 3 give shares of 1/4 and 3/4: x = 1 + 6 = 7, y = 2 + 12 = 14, and a turn of 0.75
  // * 0.8 = 0.6.
  AnimationBlender_c blender;
  blender.Add(a, 1.0f);
  blender.Add(b, 3.0f);
  AnimTransform_t key;
  blender.GetTransform(&key, 0);
  EXPECT_FLOAT_EQ(key.m_vTranslation.x, 0.25f * 4 + 0.75f * 8);
  EXPECT_FLOAT_EQ(key.m_vTranslation.y, 0.25f * 8 + 0.75f * 16);
  EXPECT_EQ(key.m_vTranslation.w, 7.0f) << "the fourth value is channel 0's";
  const D3DXQUATERNION expected = TurnY(0.6f);
  // Unit quaternions of the same rotation have a dot product of 1 or -1; asking for +1 fixes the
  // sign as well.
  EXPECT_NEAR(D3DXQuaternionDot(&key.m_qRotation, &expected), 1.0f, 1e-6f) << "three quarters of the turn";
  // A third channel of weight 4 takes half of the mix.
  PoseAnimation_c* c = Still(0.0f, 0.0f);
  // The total is now 8, so the earlier mix counts for half: 0.5 * 7 + 0.5 * 0 = 3.5.
  blender.Add(c, 4.0f);
  blender.GetTransform(&key, 0);
  EXPECT_FLOAT_EQ(key.m_vTranslation.x, 3.5f);
  // Channels of weight 0 over a total of 0 are passed over, not mixed by 0 / 0.
  AnimationBlender_c zero;
  // Channel 0 is taken whole when the total is 0, hence x = 4 below.
  zero.Add(a, 0.0f);
  zero.Add(b, 0.0f);
  zero.GetTransform(&key, 0);
  EXPECT_EQ(key.m_vTranslation.x, 4.0f);
  EXPECT_FALSE(std::isnan(key.m_qRotation.w));
  // The blenders still hold these pointers and are destroyed after this line, so their destructors
  // have to leave the channels alone.
  for (Animation_c* animation : {a, b, c}) animation->Destroy();
}

TEST(AnimationBlenderTest, AFullBlenderReplacesItsLightestChannelOnlyForMore) {
  PoseAnimation_c* channels[4] = {Still(0), Still(1), Still(2), Still(3)};
  PoseAnimation_c* heavy = Still(4);
  PoseAnimation_c* light = Still(5);
  AnimationBlender_c blender;
  // Channels 0 and 2 tie as the lightest, which brings out both rules: an equal weight replaces
  // nothing, and among equals the lower index is replaced.
  const float weights[4] = {0.2f, 0.7f, 0.2f, 1.0f};
  for (int i = 0; i < 4; ++i) blender.Add(channels[i], weights[i]);
  blender.Add(light, 0.2f);
  EXPECT_EQ(blender.GetChannel(0).m_pAnimation, channels[0]) << "0.2 is not above the lightest";
  blender.Add(heavy, 0.5f);
  EXPECT_EQ(blender.GetCount(), 4);
  EXPECT_EQ(blender.GetChannel(0).m_pAnimation, heavy) << "the first of the lightest goes";
  EXPECT_EQ(blender.GetChannel(0).m_fWeight, 0.5f);
  EXPECT_EQ(blender.GetChannel(2).m_pAnimation, channels[2]);
  // Losing its slot to heavy did not destroy channels[0], so all six animations are still the
  // test's to destroy.
  for (Animation_c* animation : channels) animation->Destroy();
  heavy->Destroy();
  light->Destroy();
}

TEST(AnimationBlenderTest, RemovingAndWeighingChannels) {
  PoseAnimation_c* a = Still(0, 0, "a.bca", 10);
  PoseAnimation_c* b = Still(1, 0, "b.bca", 30);
  PoseAnimation_c* c = Still(2, 0, "c.bca", 20);
  PoseAnimation_c* stranger = Still(3);
  AnimationBlender_c blender;
  // The longest channel, b with 30 frames, gives the frame count.
  for (PoseAnimation_c* animation : {a, b, c}) blender.Add(animation, 0.5f);
  EXPECT_EQ(blender.GetFrameCount(), 30);
  blender.Remove(stranger);
  EXPECT_EQ(blender.GetCount(), 3) << "an animation without a channel changes nothing";
  // [a, b, c] becomes [c, b], so a channel's index does not hold across a removal.
  blender.Remove(a);
  EXPECT_EQ(blender.GetCount(), 2);
  EXPECT_EQ(blender.GetChannel(0).m_pAnimation, c) << "the last channel moves into the gap";
  EXPECT_EQ(blender.GetFrameCount(), 30) << "the frame count stays";
  // A weight of 0.01 still keeps a channel, while 0.009 below removes it and leaves b alone.
  blender.SetWeight(c, 0.01f);
  EXPECT_EQ(blender.GetCount(), 2);
  EXPECT_EQ(blender.GetChannel(0).m_fWeight, 0.01f);
  blender.SetWeight(c, 0.009f);
  EXPECT_EQ(blender.GetCount(), 1);
  // SetWeight does not add a channel for an animation that has none. SetOrAddWeight below does,
  // and for b, which has one, it changes the weight in place at index 0.
  blender.SetWeight(stranger, 0.5f);
  EXPECT_EQ(blender.GetCount(), 1);
  blender.SetOrAddWeight(stranger, 0.5f);
  blender.SetOrAddWeight(b, 0.75f);
  ASSERT_EQ(blender.GetCount(), 2);
  EXPECT_EQ(blender.GetChannel(0).m_fWeight, 0.75f);
  blender.SetOrAddWeight(a, 0.005f);
  EXPECT_EQ(blender.GetCount(), 2) << "too light to be added";
  blender.RemoveFirstOther(b);
  ASSERT_EQ(blender.GetCount(), 1);
  EXPECT_EQ(blender.GetChannel(0).m_pAnimation, b);
  EXPECT_TRUE(blender.Clear());
  EXPECT_EQ(blender.GetCount(), 0);
  EXPECT_EQ(blender.GetFrameCount(), 0);
  AnimTransform_t key;
  // The key is filled even without channels, so a caller does not go on with whatever it held
  // before.
  blender.GetTransform(&key, 0);
  EXPECT_EQ(key.m_qRotation, D3DXQUATERNION(0, 0, 0, 1)) << "no channels: the identity pose";
  EXPECT_EQ(key.m_vTranslation.x, 0.0f);
  EXPECT_EQ(blender.GetBoneCount(), 0);
  for (Animation_c* animation : {a, b, c, stranger}) animation->Destroy();
}

TEST(AnimationBlenderTest, PlayStateReachesEveryChannel) {
  PoseAnimation_c* a = Still(0, 0, "walk.bca");
  PoseAnimation_c* b = Still(1, 0, "run.bca");
  AnimationBlender_c blender;
  blender.Add(a, 0.5f);
  blender.Add(b, 0.25f);
  EXPECT_EQ(blender.GetBoneCount(), 1);
  // Each channel adds its name, its weight to two decimals and a trailing space.
  EXPECT_STREQ(blender.GetName(), "walk.bca [0.50] run.bca [0.25] ");
  a->m_bPlaying = false;
  // A stopped channel is still advanced with the others: both counts reach 2 although a stopped
  // before the first call. The result turns false only once no channel plays.
  EXPECT_TRUE(blender.Advance(0.1)) << "one channel still plays";
  b->m_bPlaying = false;
  EXPECT_FALSE(blender.Advance(0.1));
  EXPECT_EQ(a->m_iAdvances, 2);
  EXPECT_EQ(b->m_iAdvances, 2);
  blender.SetPlaybackMode(ANIM_PLAY_CLAMP_RANGE);
  EXPECT_EQ(b->GetPlaybackMode(), static_cast<uint32_t>(ANIM_PLAY_CLAMP_RANGE));
  blender.SetPlaybackMode(ANIM_PLAY_ONCE);
  // Both channels go back to frame 0 first, because GetFrame passes over channels at 0: it gives
  // b's 4 while a is at 0, then a's 2.
  blender.SetFrame(0.0f);
  EXPECT_EQ(blender.GetFrame(), 0.0f);
  b->SetFrame(4.0f);
  EXPECT_EQ(blender.GetFrame(), 4.0f) << "the first channel past frame 0";
  a->SetFrame(2.0f);
  EXPECT_EQ(blender.GetFrame(), 2.0f);
  // EXPECT_EXIT runs the call in a child process, so the exit does not end the test run, and
  // matches the text against the child's stderr. The question mark is escaped because the text is
  // a regular expression.
  EXPECT_EXIT(blender.Clone(), testing::ExitedWithCode(1), "Who call this\\?");
  a->Destroy();
  b->Destroy();

  // Four long names stay inside the shared text.
  std::vector<PoseAnimation_c*> longNames;
  AnimationBlender_c wide;
  const std::string name(400, 'n');
  for (int i = 0; i < 4; ++i) {
    longNames.push_back(Still(0, 0, name.c_str()));
    wide.Add(longNames.back(), 1.0f);
  }
  // Four times 400 letters, each with a weight and two spaces, would make 4 * 408 = 1632
  // characters, so the text is cut to 1023 and its terminator.
  EXPECT_EQ(std::string(wide.GetName()).size(), 1023u);
  for (Animation_c* animation : longNames) animation->Destroy();
}

TEST(AnimationBlenderTest, BoundsMergeTheChannelsUnderTheOwnersFlags) {
  PoseAnimation_c* a = Still(0);
  PoseAnimation_c* b = Still(5);
  PoseAnimation_c* unbounded = Still(9);
  unbounded->m_bHasBounds = false;
  AnimationBlender_c blender;
  // Bounds can be null both without channels and with channels that have no box, so a caller has
  // to test the pointer before reading it.
  EXPECT_EQ(blender.GetBounds(), nullptr);
  blender.Add(unbounded, 1.0f);
  EXPECT_EQ(blender.GetBounds(), nullptr) << "an empty box gives no bounds";
  blender.Add(a, 1.0f);
  blender.Add(b, 1.0f);
  ASSERT_NE(blender.GetBounds(), nullptr);
  EXPECT_EQ(blender.GetBounds()->min.x, 0.0f);
  EXPECT_EQ(blender.GetBounds()->max.x, 6.0f);
  // The flags are handed on to each channel, including the one without a box.
  blender.SetMotionFlags(ANIM_MOTION_NO_ROOT_TRANSLATION);
  for (PoseAnimation_c* animation : {a, b, unbounded})
    EXPECT_EQ(animation->GetMotionFlags(), static_cast<uint32_t>(ANIM_MOTION_NO_ROOT_TRANSLATION));
  // The merged box covers only the channels still present: without b's 5 to 6 it shrinks to a's 0
  // to 1.
  blender.Remove(b);
  EXPECT_EQ(blender.GetBounds()->max.x, 1.0f);
  for (Animation_c* animation : {a, b, unbounded}) animation->Destroy();
}

// A skeleton whose bones 2 and 3 are upper body (bone 3 also the left arm).
void UpperBodySkeleton(Skeleton_c* skeleton, int bones = 4) {
  // The tests name these bones by index, so their order matters. The thigh follows the two
  // upper-body bones, which keeps the halves from being a plain split at one index.
  std::vector<SkeletonBoneEntry_t> all = {{"root", 0, {}, 0},
                                          {"bip01 pelvis", 0, {}, 0},
                                          {"bip01 spine1", 1, {}, 0},
                                          {"bip01 l upperarm", 2, {}, 0},
                                          {"bip01 l thigh", 1, {}, 0}};
  // Keeps the first bones only: with 3, index 2 is the one upper-body bone left.
  all.resize(bones);
  std::string folder = animtest::MediaFolder();
  // A new file name for each call keeps a skeleton mounted earlier from being read in place of
  // this one.
  static int s_iFiles = 0;
  std::string name = "upper" + std::to_string(++s_iFiles) + ".skl";
  Skeleton_c written;
  AnimationFilesBuildSkeleton(&written, all);
  // ASSERT_TRUE leaves this helper only, not the calling test.
  ASSERT_TRUE(AnimationFilesWriteSkeleton(folder + "/" + name, written));
  animtest::Mount(folder);
  Readable_c stream(FileOpen(name.c_str()), kSkeletonFileVersion);
  ASSERT_TRUE(stream.Open() && skeleton->Serialize(stream));
}

// x tells which half a key came from and y tells which bone, so one key shows both.
PoseAnimation_c* Bones(float x, int count = 5) {
  std::vector<AnimTransform_t> poses;
  for (int bone = 0; bone < count; ++bone)
    poses.push_back(Pose({0, 1, 0}, 0, {x, static_cast<float>(bone), 0}));
  return new CountedAnimation_c(poses);
}

TEST(AnimationGluerTest, UpperBodyBonesTakeTheTopHalf) {
  Skeleton_c skeleton;
  UpperBodySkeleton(&skeleton, 5);
  PoseAnimation_c* top = Bones(1, 7);
  PoseAnimation_c* bottom = Bones(2, 7);
  AnimationGluer_c gluer;
  // The mask is set before the halves, so the gluer already counts 5 bones when a half of 7
  // arrives.
  gluer.SetSkeletonMask(skeleton);
  ASSERT_EQ(gluer.GetMaskSize(), 5);
  EXPECT_EQ(gluer.GetMask(3), SKELETON_BONE_UPPER_BODY | SKELETON_BONE_LEFT_ARM);
  gluer.SetBottom(bottom);
  EXPECT_EQ(gluer.GetBoneCount(), 5) << "the skeleton's count stays";
  AnimTransform_t key;
  gluer.GetTransform(&key, 3);
  EXPECT_EQ(key.m_vTranslation.x, 2.0f) << "with only a bottom half, upper-body bones take it too";
  gluer.SetTop(top);
  // Each value is the x of the half that bone takes, 1 for the top and 2 for the bottom. Bones
  // without the upper-body flag go to the bottom, and so do those without a mask entry.
  const float expected[] = {2, 2, 1, 1, 2, 2, 2};  // bones 5 and 6 lie past the mask
  for (int bone = 0; bone < 7; ++bone) {
    gluer.GetTransform(&key, bone);
    EXPECT_EQ(key.m_vTranslation.x, expected[bone]) << "bone " << bone;
    // The chosen half is asked for the same bone index, not one counted within the half.
    EXPECT_EQ(key.m_vTranslation.y, static_cast<float>(bone));
  }
  gluer.SetBottom(nullptr);
  gluer.GetTransform(&key, 0);
  EXPECT_EQ(key.m_vTranslation.x, 1.0f) << "the top half stands in for a missing bottom";
  // With neither half set, the key is still written, as the identity pose.
  AnimationGluer_c empty;
  empty.GetTransform(&key, 2);
  EXPECT_EQ(key.m_qRotation, D3DXQUATERNION(0, 0, 0, 1));
  EXPECT_EQ(key.m_vTranslation.y, 0.0f);
  top->Destroy();
  bottom->Destroy();
}

TEST(AnimationGluerTest, TheMaskHasOneEntryPerBoneOfTheGluer) {
  Skeleton_c small;
  UpperBodySkeleton(&small, 3);
  PoseAnimation_c* half = Bones(1, 5);
  AnimationGluer_c gluer;
  // Here the half comes before the mask, so the count is 5 and the mask gets 5 entries although
  // the skeleton has only 3 bones; the other two are 0.
  gluer.SetTop(half);
  EXPECT_EQ(gluer.GetBoneCount(), 5) << "taken from the first half";
  gluer.SetSkeletonMask(small);
  ASSERT_EQ(gluer.GetMaskSize(), 5);
  EXPECT_EQ(gluer.GetMask(2), SKELETON_BONE_UPPER_BODY);
  EXPECT_EQ(gluer.GetMask(3), 0) << "past the skeleton's bones";
  EXPECT_EQ(gluer.GetMask(4), 0);
  AnimationGluer_c fresh;
  fresh.SetSkeletonMask(small);
  EXPECT_EQ(fresh.GetBoneCount(), 3) << "the skeleton's count while the gluer has none";
  EXPECT_EQ(fresh.GetMaskSize(), 3);
  half->Destroy();
}

TEST(AnimationGluerTest, OwnedHalvesDieWithTheGluerAndInReset) {
  // Other tests in the same process destroy counted animations too, so the count starts afresh.
  g_iDestroyed = 0;
  {
    AnimationGluer_c owner(true);
    owner.SetTop(Bones(1));
    PoseAnimation_c* first = Bones(2);
    owner.SetBottom(first);
    // Replacing a half drops the pointer without destroying it, even in an owning gluer, so
    // whoever replaces a half has to destroy the old one, as is done with first.
    owner.SetBottom(Bones(3));
    EXPECT_EQ(g_iDestroyed, 0) << "a replaced half stays alive";
    first->Destroy();
    EXPECT_EQ(g_iDestroyed, 1);
    // Reset destroys the two halves still held, taking the count from 1 to 3, and forgets them, so
    // the destructor adds only the half set after it.
    owner.Reset();
    EXPECT_EQ(g_iDestroyed, 3);
    EXPECT_EQ(owner.GetTop(), nullptr);
    EXPECT_EQ(owner.GetMaskSize(), 0);
    owner.SetTop(Bones(4));
  }
  EXPECT_EQ(g_iDestroyed, 4);
  PoseAnimation_c* kept = Bones(1);
  {
    // Built without the argument, the gluer only borrows its halves.
    AnimationGluer_c user;
    user.SetTop(kept);
  }
  EXPECT_EQ(g_iDestroyed, 4) << "without owning, the user destroys the halves";
  kept->Destroy();
}

TEST(AnimationGluerTest, PlayStateNamesAndBounds) {
  PoseAnimation_c* top = Still(0, 0, "wave.bca", 20);
  PoseAnimation_c* bottom = Still(4, 0, "walk.bca", 30);
  AnimationGluer_c gluer;
  gluer.SetTop(top);
  EXPECT_STREQ(gluer.GetName(), "Top: wave.bca Bottom: ") << "a missing half names nothing";
  gluer.SetBottom(bottom);
  EXPECT_STREQ(gluer.GetName(), "Top: wave.bca Bottom: walk.bca");
  // The longer half counts, 30 against 20, and the box below joins 0 to 1 with 4 to 5.
  EXPECT_EQ(gluer.GetFrameCount(), 30);
  ASSERT_NE(gluer.GetBounds(), nullptr);
  EXPECT_EQ(gluer.GetBounds()->max.x, 5.0f);
  EXPECT_EQ(gluer.GetPlaybackMode(), static_cast<uint32_t>(ANIM_PLAY_ONCE));
  bottom->SetPlaybackMode(ANIM_PLAY_LOOP);
  gluer.SetMotionFlags(ANIM_MOTION_NO_ROOT_Z);
  EXPECT_EQ(gluer.GetPlaybackMode(), static_cast<uint32_t>(ANIM_PLAY_LOOP))
      << "a looping half loops the gluer";
  EXPECT_EQ(top->GetMotionFlags(), static_cast<uint32_t>(ANIM_MOTION_NO_ROOT_Z));
  // GetFrame falls back to the bottom's frame while the top is at 0, so 6 shows until the top
  // moves to 3.
  gluer.SetFrame(0.0f);
  EXPECT_EQ(gluer.GetFrame(), 0.0f);
  bottom->SetFrame(6.0f);
  EXPECT_EQ(gluer.GetFrame(), 6.0f);
  top->SetFrame(3.0f);
  EXPECT_EQ(gluer.GetFrame(), 3.0f) << "the top's frame first";
  // The gluer plays on while either half does.
  top->m_bPlaying = false;
  EXPECT_TRUE(gluer.Advance(0.1));
  bottom->m_bPlaying = false;
  EXPECT_FALSE(gluer.Advance(0.1));
  gluer.SetPlaybackMode(ANIM_PLAY_CLAMP_RANGE);
  EXPECT_EQ(top->GetPlaybackMode(), static_cast<uint32_t>(ANIM_PLAY_CLAMP_RANGE));
  EXPECT_EQ(bottom->GetPlaybackMode(), static_cast<uint32_t>(ANIM_PLAY_CLAMP_RANGE));
  EXPECT_EXIT(gluer.Clone(), testing::ExitedWithCode(1), "Who call this\\?");
  top->Destroy();
  bottom->Destroy();
}

// Streams of blenders and gluers over real animation files.
class AnimationMixStreamTest : public testing::Test {
 protected:
  void SetUp() override { animtest::MountWalkMedia(); }
  // Mounted files belong to the whole process, so they are dropped here before the next test
  // mounts its own.
  void TearDown() override { FileSystemClear(); }

  // Writes a file through one callback and reads it back through the other. A failed ASSERT ends
  // only this function and may leave read uncalled, which is why some callers check their pointer
  // afterwards.
  template <typename Write_t, typename Read_t>
  void RoundTrip(Write_t write, Read_t read) {
    const std::string folder = animtest::MediaFolder();
    const std::string name = "mix" + std::to_string(++s_iStreams) + ".bin";
    {
      // The inner block ends the writer's life before the file is mounted and opened for reading.
      Writeable_c out((folder + "/" + name).c_str(), 0x00010000);
      ASSERT_TRUE(out.Open());
      // The serializer's table is shared by all streams; it is cleared before each direction so
      // that nothing from the write reaches the read.
      SerializerTableClear();
      write(out);
      ASSERT_TRUE(out.Close());
    }
    animtest::Mount(folder);
    Readable_c in(FileOpen(name.c_str()), 0x00010000);
    ASSERT_TRUE(in.Open());
    SerializerTableClear();
    read(in);
  }
  // Static because gtest builds a new fixture object for each test: a plain member would start
  // again and repeat file names.
  static int s_iStreams;
};
int AnimationMixStreamTest::s_iStreams = 0;

TEST_F(AnimationMixStreamTest, ABlenderComesBackWithItsChannels) {
  Animation_c* walk = AnimationCreate("walk.bca");
  Animation_c* second = AnimationCreate("walk.bca");
  // Only the first channel leaves frame 0, to show that its position travels with the stream.
  walk->SetFrame(12.0f);
  AnimationBlender_c blender;
  blender.Add(walk, 0.75f);
  blender.Add(second, 0.25f);
  AnimationBlender_c* read = nullptr;
  RoundTrip(
      [&](Serializeable_c& out) {
        AnimationBlender_c* written = &blender;
        SerializerTransferObject(out, written);
      },
      [&](Serializeable_c& in) {
        SerializerReadObject(in, read);
        EXPECT_FALSE(in.HasError());
      });
  ASSERT_NE(read, nullptr);
  ASSERT_EQ(read->GetCount(), 2);
  EXPECT_EQ(read->GetFrameCount(), 40);
  EXPECT_EQ(read->GetChannel(0).m_fWeight, 0.75f);
  EXPECT_EQ(read->GetChannel(1).m_uReserved, 0u);
  EXPECT_STREQ(read->GetChannel(0).m_pAnimation->GetName(), "walk.bca");
  EXPECT_EQ(read->GetChannel(0).m_pAnimation->GetFrame(), 12.0f);
  EXPECT_NE(read->GetBounds(), nullptr);
  // Reading created these animations but the blender does not own them, so they are destroyed
  // while its channel list can still be walked.
  for (int i = 0; i < read->GetCount(); ++i) read->GetChannel(i).m_pAnimation->Destroy();
  delete read;
  walk->Destroy();
  second->Destroy();
}

TEST_F(AnimationMixStreamTest, DamagedBlenderStreams) {
  AnimationBlender_c* read = nullptr;
  RoundTrip(
      [&](Serializeable_c& out) {
        // The body opens with the channel count and the frame count. Five is more than the four
        // channels a blender holds, so the stream is refused and no channel is kept.
        uint32_t header[2] = {5, 40};  // five channels
        out.Transfer(header, sizeof(header));
      },
      [&](Serializeable_c& in) {
        AnimationBlender_c::SerializeBody(in, read = new AnimationBlender_c);
        EXPECT_TRUE(in.HasError());
      });
  EXPECT_EQ(read->GetCount(), 0);
  delete read;
  animtest::Warnings warnings;
  RoundTrip(
      [&](Serializeable_c& out) {
        // Two channels are announced, each with a weight, a name field of 256 bytes and six 32-bit
        // values. The fields of gone.bca have to be read to their end although it does not load,
        // or those of walk.bca would be taken from the wrong place.
        uint32_t header[2] = {2, 40};
        out.Transfer(header, sizeof(header));
        const char* names[2] = {"gone.bca", "walk.bca"};
        for (const char* name : names) {
          float weight = 0.5f;
          out.TransferValue(weight);
          char text[256] = {};
          std::snprintf(text, sizeof(text), "%s", name);
          out.TransferString(text, sizeof(text));
          float values[6] = {1, 0, 30, 0, 0, 0};
          out.Transfer(values, sizeof(values));
        }
        uint32_t identity = 0;
        out.TransferValue(identity);
      },
      [&](Serializeable_c& in) {
        AnimationBlender_c::SerializeBody(in, read = new AnimationBlender_c);
        EXPECT_FALSE(in.HasError());
      });
  ASSERT_EQ(read->GetCount(), 1) << "a channel whose animation no longer loads is left out";
  EXPECT_STREQ(read->GetChannel(0).m_pAnimation->GetName(), "walk.bca");
  // The warning gives the name with .bsa although the stream asked for .bca.
  EXPECT_EQ(warnings.Texts(), std::vector<std::string>{"Unable to load animation 'gone.bsa'."});
  read->GetChannel(0).m_pAnimation->Destroy();
  delete read;
}

// A stored frame count names frames of the blender's channels: one past the longest channel (or a
// negative count) is the stream's error; where a channel was left out, the count is lowered to
// what the kept channels hold.
TEST_F(AnimationMixStreamTest, AStoredFrameCountBeyondTheChannelsIsRefused) {
  // kept is the count after reading, for refused streams too: 41 over the 40 frames of walk.bca
  // sets the error and still ends as 40. 0xFFFFFFFF is -1 as a signed count. With gone.bca left
  // out, 90 may have been right when written, so it is lowered to 40 without an error.
  const struct {
    std::vector<const char*> names;
    uint32_t frames;
    bool error;
    int kept;
  } cases[] = {
      {{"walk.bca"}, 40, false, 40},
      {{"walk.bca"}, 0, false, 0},
      {{"walk.bca"}, 41, true, 40},
      {{"walk.bca"}, 0xFFFFFFFFu, true, 40},
      {{}, 1, true, 0},
      {{"gone.bca", "walk.bca"}, 90, false, 40},
  };
  animtest::Warnings warnings;
  for (const auto& c : cases) {
    // Names the row in failures, including those reported inside the callbacks.
    SCOPED_TRACE(testing::Message() << c.frames << " over " << c.names.size());
    AnimationBlender_c* read = nullptr;
    RoundTrip(
        [&](Serializeable_c& out) {
          uint32_t header[2] = {static_cast<uint32_t>(c.names.size()), c.frames};
          out.Transfer(header, sizeof(header));
          for (const char* name : c.names) {
            float weight = 0.5f;
            out.TransferValue(weight);
            char text[256] = {};
            std::snprintf(text, sizeof(text), "%s", name);
            out.TransferString(text, sizeof(text));
            float values[6] = {1, 0, 30, 0, 0, 0};
            out.Transfer(values, sizeof(values));
          }
          uint32_t identity = 0;
          out.TransferValue(identity);
        },
        [&](Serializeable_c& in) {
          AnimationBlender_c::SerializeBody(in, read = new AnimationBlender_c);
          EXPECT_EQ(in.HasError(), c.error);
        });
    EXPECT_EQ(read->GetFrameCount(), c.kept);
    for (int i = 0; i < read->GetCount(); ++i) read->GetChannel(i).m_pAnimation->Destroy();
    delete read;
  }
}

TEST_F(AnimationMixStreamTest, AGluerComesBackWithItsHalvesAndMaskSize) {
  auto* gluer = new AnimationGluer_c(true);
  gluer->SetTop(AnimationCreate("walk.bca"));
  Skeleton_c skeleton;
  UpperBodySkeleton(&skeleton, 5);
  gluer->SetSkeletonMask(skeleton);
  AnimationGluer_c* read = nullptr;
  RoundTrip([&](Serializeable_c& out) { SerializerTransferObject(out, gluer); },
            [&](Serializeable_c& in) {
              SerializerReadObject(in, read);
              EXPECT_FALSE(in.HasError());
            });
  ASSERT_NE(read, nullptr);
  EXPECT_TRUE(read->Owns());
  ASSERT_NE(read->GetTop(), nullptr);
  EXPECT_STREQ(read->GetTop()->GetName(), "walk.bca");
  EXPECT_EQ(read->GetBottom(), nullptr);
  EXPECT_EQ(read->GetBoneCount(), 5);
  ASSERT_EQ(read->GetMaskSize(), 5);
  // Bones 2 and 3 had flags when written and come back as 0, so SetSkeletonMask has to be called
  // again after a read before the halves are split by bone.
  for (int bone = 0; bone < 5; ++bone) EXPECT_EQ(read->GetMask(bone), 0) << "the stream keeps the size only";
  delete read;  // it owns its top half
  delete gluer;

  // Masks or bone counts of more bones than a skeleton has.
  for (uint32_t maskSize : {300u, 5u}) {
    RoundTrip(
        [&](Serializeable_c& out) {
          char empty[256] = {};
          out.TransferString(empty, sizeof(empty));
          out.TransferString(empty, sizeof(empty));
          // With 300 the mask size itself is too large. With 5 it would pass, and the 300 in third
          // place has to raise the error.
          uint32_t sizes[3] = {maskSize, 10, 300};
          out.Transfer(sizes, sizeof(sizes));
          uint8_t owns = 0;
          out.TransferValue(owns);
          out.Transfer(sizes, 4);
        },
        [&](Serializeable_c& in) {
          AnimationGluer_c::SerializeBody(in, read = new AnimationGluer_c);
          EXPECT_TRUE(in.HasError()) << maskSize;
        });
    // Refused sizes leave nothing half set: both counts are 0, so no later loop runs over bones
    // that were never read.
    EXPECT_EQ(read->GetMaskSize(), 0);
    EXPECT_EQ(read->GetBoneCount(), 0);
    delete read;
  }
}

}  // namespace
