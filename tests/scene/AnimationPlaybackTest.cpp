// AnimationPlaybackTest.cpp -- the playback modes of raw and packed animations: advancing, looping,
// setting frames, and sampling between keys.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "scene/PackedAnimation.h"
#include "scene/RawAnimation.h"
#include "tests/scene/AnimationTestSupport.h"
#include "tools/AnimationFiles.h"

namespace {

enum Kind_e { RAW, PACKED };
const char* KindName(Kind_e kind) { return kind == RAW ? "raw" : "packed"; }

// One bone moving from (0, 0, 0) at frame 0 to (9, 18, -9) at frame 9 and turning 0.9 radians
// about y on the way: at integer frames the raw keys are (f, 2f, -f) turned 0.1 f.
AnimationSource_t Line(int frameCount = 10) {
  AnimationSource_t source;
  source.m_iFrameCount = frameCount;
  AnimTrackKeys_t track;
  const int last = frameCount - 1;
  D3DXQUATERNION turned;
  D3DXVECTOR3 up(0, 1, 0);
  D3DXQuaternionRotationAxis(&turned, &up, 0.1f * static_cast<float>(last));
  track.m_Positions = {{0, D3DXVECTOR3(0, 0, 0)},
                       {last, D3DXVECTOR3(1.0f * last, 2.0f * last, -1.0f * last)}};
  track.m_Rotations = {{0, D3DXQUATERNION(0, 0, 0, 1)}, {last, turned}};
  source.m_Tracks.push_back(track);
  return source;
}

// An instance of the source's data (which lives as long as the instance holds it).
Animation_c* Make(Kind_e kind, const AnimationSource_t& source, uint8_t record = AnimKey104_t::kType) {
  AnimInitializeUnpacker();
  AnimationData_i* data = kind == RAW ? static_cast<AnimationData_i*>(AnimationFilesMakeRaw(source, nullptr))
                                      : AnimationFilesMakePacked(source, record, nullptr);
  Animation_c* animation = data->CreateAnimation();
  data->Release();
  return animation;
}

// The state record stores the frame as it is (kept inside the animation); a packed animation's
// cursors then follow it.
void Start(Animation_c* animation, uint32_t mode, int loopStart, int loopEnd, float frame) {
  AnimationState_t state{0, frame, mode, 30.0f, loopStart, loopEnd, 0};
  animation->ApplyState(state);
  if (!dynamic_cast<RawAnimation_c*>(animation)) animation->SetFrame(frame);
}

struct AdvanceCase_t {
  uint32_t mode;
  int loopStart, loopEnd;
  float start;
  double seconds;  // at 30 frames a second
  float frame;
  bool playing;
};

TEST(AnimationPlaybackTest, AdvanceMovesTheFrameByModeAndRange) {
  const AdvanceCase_t cases[] = {
      {ANIM_PLAY_ONCE, 0, 0, 8.0f, 1.0 / 30, 9.0f, true},
      {ANIM_PLAY_ONCE, 0, 0, 9.5f, 1.0 / 30, 9.999f, false},      // stops just before the end
      {ANIM_PLAY_LOOP, 0, 10, 9.5f, 3.0 / 30, 2.5f, true},        // 12.5 over [0, 10)
      {ANIM_PLAY_LOOP_RANGE, 5, 10, 9.2f, 1.0 / 30, 5.2f, true},  // 10.2 over [5, 10)
      {ANIM_PLAY_LOOP_RANGE, 2, 6, 5.5f, 11.0 / 30, 4.5f, true},  // 16.5 back by three turns
      {ANIM_PLAY_LOOP, 0, 0, 0.0f, 1.0 / 30, 0.0f, true},         // an empty range holds its start
      {ANIM_PLAY_LOOP_RANGE, 4, 4, 3.0f, 2.0 / 30, 4.0f, true},
      {ANIM_PLAY_CLAMP_RANGE, 2, 6, 3.0f, 1.0 / 30, 4.0f, false},  // false while playing, too
      {ANIM_PLAY_CLAMP_RANGE, 2, 6, 5.5f, 1.0 / 30, 5.999f, false},
  };
  for (Kind_e kind : {RAW, PACKED}) {
    for (const AdvanceCase_t& c : cases) {
      Animation_c* animation = Make(kind, Line());
      Start(animation, c.mode, c.loopStart, c.loopEnd, c.start);
      bool playing = animation->Advance(c.seconds);
      EXPECT_NEAR(animation->GetFrame(), c.frame, 1e-4f)
          << KindName(kind) << " mode " << c.mode << " from " << c.start << " in [" << c.loopStart << ", "
          << c.loopEnd << ")";
      EXPECT_EQ(playing, c.playing) << KindName(kind) << " mode " << c.mode << " from " << c.start;
      animation->Destroy();
    }
  }
}

TEST(AnimationPlaybackTest, APlayedOutAnimationStaysAtItsEnd) {
  for (Kind_e kind : {RAW, PACKED}) {
    Animation_c* animation = Make(kind, Line());
    EXPECT_FALSE(animation->Advance(2.0)) << KindName(kind);
    EXPECT_FLOAT_EQ(animation->GetFrame(), 9.999f);
    EXPECT_FALSE(animation->Advance(1.0 / 30)) << KindName(kind) << ": the next Advance is false again";
    EXPECT_FLOAT_EQ(animation->GetFrame(), 9.999f);
    EXPECT_EQ(animation->GetPlayLength(), 10);
    EXPECT_DOUBLE_EQ(animation->GetDuration(), 10.0 / 30.0);
    animation->SetPlaybackMode(ANIM_PLAY_LOOP);
    EXPECT_EQ(animation->GetLoopEnd(), 10) << "mode 1 loops over the whole animation";
    EXPECT_LT(animation->GetDuration(), 0.0);
    animation->SetLoopRange(-3, 12);
    EXPECT_EQ(animation->GetLoopStart(), -3);
    EXPECT_EQ(animation->GetLoopEnd(), 9) << "ends are kept at most at the last frame";
    animation->Destroy();
  }
}

TEST(AnimationPlaybackTest, PackedFramesAddTheStepRoundedToFloatFirst) {
  // 1 + 2^-24 (2^-24 + 2^-50 rounded to float) is a tie that rounds down to 1; the exact sum rounds up.
  const double step = std::ldexp(1.0, -24) + std::ldexp(1.0, -50);
  Animation_c* packed = Make(PACKED, Line(30));
  Animation_c* raw = Make(RAW, Line(30));
  for (Animation_c* animation : {packed, raw}) {
    Start(animation, ANIM_PLAY_ONCE, 0, 0, 1.0f);
    animation->SetFPS(1.0f);
    animation->Advance(step);
  }
  EXPECT_EQ(packed->GetFrame(), 1.0f);
  EXPECT_EQ(raw->GetFrame(), std::nextafter(1.0f, 2.0f));
  packed->Destroy();
  raw->Destroy();
}

TEST(AnimationPlaybackTest, SetFrameKeepsTheFrameInTheMode) {
  struct Case_t {
    uint32_t mode;
    int loopStart, loopEnd;
    float set, frame;
  } cases[] = {
      {ANIM_PLAY_ONCE, 0, 0, 12.0f, 9.999f},     {ANIM_PLAY_ONCE, 0, 0, -2.5f, -2.5f},
      {ANIM_PLAY_LOOP, 0, 10, 12.5f, 2.5f},      {ANIM_PLAY_LOOP_RANGE, 5, 10, 10.2f, 5.2f},
      {ANIM_PLAY_LOOP_RANGE, 3, 3, 7.0f, 3.0f},  {ANIM_PLAY_CLAMP_RANGE, 2, 6, 1.5f, 2.0f},
      {ANIM_PLAY_CLAMP_RANGE, 2, 6, 8.0f, 6.0f}, {ANIM_PLAY_CLAMP_RANGE, 2, 10, 11.0f, 9.999f},
      {ANIM_PLAY_CLAMP_RANGE, 2, 6, 4.5f, 4.5f},
  };
  for (const Case_t& c : cases) {
    Animation_c* animation = Make(RAW, Line());
    Start(animation, c.mode, c.loopStart, c.loopEnd, 0.0f);
    animation->SetFrame(c.set);
    EXPECT_NEAR(animation->GetFrame(), c.frame, 1e-4f) << "mode " << c.mode << " set " << c.set;
    animation->Destroy();
  }
}

struct SampleCase_t {
  Kind_e kind;
  uint32_t mode;
  int loopStart, loopEnd;
  float frame;
  float x;  // the sampled position's x (y is 2x, z is -x)
};

TEST(AnimationPlaybackTest, SamplingInterpolatesBetweenTheModesKeys) {
  const SampleCase_t cases[] = {
      {RAW, ANIM_PLAY_ONCE, 0, 0, 2.5f, 2.5f},
      {RAW, ANIM_PLAY_ONCE, 0, 0, 9.5f, 9.0f},        // the last key holds
      {RAW, ANIM_PLAY_LOOP, 0, 10, 9.5f, 4.5f},       // halfway back to the first key
      {RAW, ANIM_PLAY_LOOP_RANGE, 2, 6, 5.5f, 3.5f},  // halfway to the range's start
      {RAW, ANIM_PLAY_CLAMP_RANGE, 2, 6, 5.5f, 5.5f},
      {RAW, ANIM_PLAY_CLAMP_RANGE, 2, 6, 6.5f, 6.0f},   // held at the range's end
      {RAW, ANIM_PLAY_CLAMP_RANGE, 0, 10, 9.5f, 9.0f},  // a range to the frame count reads the last key
      {RAW, ANIM_PLAY_ONCE, 0, 0, -2.5f, 0.0f},         // frames before the first read the first key
      {PACKED, ANIM_PLAY_ONCE, 0, 0, 2.5f, 2.5f},
      {PACKED, ANIM_PLAY_ONCE, 0, 0, 9.5f, 9.0f},
      {PACKED, ANIM_PLAY_LOOP, 0, 10, 9.5f, 4.5f},  // the last key blends into the first
      {PACKED, ANIM_PLAY_LOOP_RANGE, 2, 6, 5.5f, 5.5f},
      {PACKED, ANIM_PLAY_CLAMP_RANGE, 0, 10, 9.5f, 9.0f},
  };
  for (const SampleCase_t& c : cases) {
    Animation_c* animation = Make(c.kind, Line());
    Start(animation, c.mode, c.loopStart, c.loopEnd, c.frame);
    if (c.frame < 0.0f) animation->SetFrame(c.frame);
    AnimTransform_t key;
    animation->GetTransform(&key, 0);
    const std::string what =
        std::string(KindName(c.kind)) + " mode " + std::to_string(c.mode) + " at " + std::to_string(c.frame);
    EXPECT_NEAR(key.m_vTranslation.x, c.x, 1e-4f) << what;
    EXPECT_NEAR(key.m_vTranslation.y, 2 * c.x, 1e-4f) << what;
    EXPECT_NEAR(key.m_vTranslation.z, -c.x, 1e-4f) << what;
    // The rotation follows the position: 0.1 radians a unit, the same turn either sign.
    EXPECT_NEAR(std::fabs(key.m_qRotation.y), std::sin(0.05f * c.x), 1e-4f) << what;
    animation->Destroy();
  }
}

TEST(AnimationPlaybackTest, BonesPastTheTracksHaveNoPose) {
  for (Kind_e kind : {RAW, PACKED}) {
    Animation_c* animation = Make(kind, Line());
    animation->SetFrame(3.0f);
    for (int bone : {1, 60, -1}) {
      AnimTransform_t key;
      key.m_vTranslation = D3DXVECTOR4(5, 5, 5, 5);
      animation->GetTransform(&key, bone);
      EXPECT_EQ(key.m_qRotation, D3DXQUATERNION(0, 0, 0, 1)) << KindName(kind) << " bone " << bone;
      EXPECT_EQ(key.m_vTranslation.x, 0.0f);
      EXPECT_EQ(key.m_vTranslation.z, 0.0f);
    }
    animation->Destroy();
  }
}

TEST(AnimationPlaybackTest, AStreamOfOneKeyHoldsInEveryMode) {
  AnimationSource_t still;
  still.m_iFrameCount = 20;
  still.m_Tracks.push_back({{{0, D3DXVECTOR3(1, 2, 3)}}, {{0, D3DXQUATERNION(0, 0, 0, 1)}}});
  for (uint32_t mode : {ANIM_PLAY_ONCE, ANIM_PLAY_LOOP, ANIM_PLAY_LOOP_RANGE, ANIM_PLAY_CLAMP_RANGE}) {
    Animation_c* animation = Make(PACKED, still);
    Start(animation, mode, 0, 20, 0.0f);
    for (int step = 0; step < 30; ++step) {
      animation->Advance(0.7 / 30);
      AnimTransform_t key;
      animation->GetTransform(&key, 0);
      ASSERT_EQ(key.m_vTranslation.x, 1.0f) << "mode " << mode << " at " << animation->GetFrame();
      ASSERT_EQ(key.m_vTranslation.z, 3.0f);
    }
    animation->Destroy();
  }
}

TEST(AnimationPlaybackTest, CursorsFollowTheFrameAcrossLoops) {
  // A key every frame: the sample at a frame tells which key its cursor rests on.
  AnimationSource_t wave = AnimationFilesWave(3, 30, 1);
  Animation_c* animation = Make(PACKED, wave, AnimKey72_t::kType);
  Animation_c* fresh = Make(PACKED, wave, AnimKey72_t::kType);
  Start(animation, ANIM_PLAY_LOOP, 0, 30, 0.0f);
  animation->SetFrame(29.5f);
  EXPECT_TRUE(animation->Advance(1.0 / 30));
  EXPECT_FLOAT_EQ(animation->GetFrame(), 0.5f);
  // Going back below the cursors rewinds them; going forward walks them.
  for (float frame : {0.5f, 17.25f, 3.0f, 28.75f, 28.9f, 0.1f}) {
    if (frame != 0.5f) animation->SetFrame(frame);
    Start(fresh, ANIM_PLAY_LOOP, 0, 30, 0.0f);
    fresh->SetFrame(frame);
    for (int track = 0; track < 3; ++track) {
      AnimTransform_t a, b;
      animation->GetTransform(&a, track);
      fresh->GetTransform(&b, track);
      EXPECT_EQ(a.m_vTranslation.x, b.m_vTranslation.x) << "frame " << frame << " track " << track;
      EXPECT_EQ(a.m_qRotation, b.m_qRotation) << "frame " << frame << " track " << track;
    }
  }
  animation->Destroy();
  fresh->Destroy();
}

TEST(AnimationPlaybackTest, UnknownModesAreFatal) {
  for (Kind_e kind : {RAW, PACKED}) {
    Animation_c* animation = Make(kind, Line());
    Start(animation, 7, 0, 10, 0.0f);
    EXPECT_EXIT(animation->Advance(0.1), testing::ExitedWithCode(1),
                "INTERNAL ERROR: unknown animation playback mode '7'\\.");
    animation->Destroy();
  }
  Animation_c* raw = Make(RAW, Line());
  Start(raw, 7, 0, 10, 0.0f);
  EXPECT_EXIT(raw->SetFrame(1.0f), testing::ExitedWithCode(1), "unknown animation playback mode '7'");
  AnimTransform_t key;
  EXPECT_EXIT(raw->GetTransform(&key, 0), testing::ExitedWithCode(1), "unknown animation playback mode '7'");
  raw->Destroy();
  // Packed sampling asks the mode only on a stream's last key.
  Animation_c* packed = Make(PACKED, Line());
  Start(packed, 7, 0, 10, 0.0f);
  packed->SetFrame(3.0f);
  packed->GetTransform(&key, 0);
  EXPECT_NEAR(key.m_vTranslation.x, 3.0f, 1e-4f);
  packed->SetFrame(9.5f);
  EXPECT_EXIT(
      packed->GetTransform(&key, 0), testing::ExitedWithCode(1),
      "INTERNAL ERROR: unknown animation playback mode 7 in PackedAnimation_c::GetTransform\\(\\)\\.");
  packed->Destroy();
}

}  // namespace
