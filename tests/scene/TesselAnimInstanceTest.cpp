// TesselAnimInstanceTest.cpp -- animation states: codes, shares of singles, playing, fading and
// the once-a-frame blend of the two body halves, and the stored instance.
#include <gtest/gtest.h>

#include <cstring>

#include "core/FileSystem.h"
#include "core/Serialize.h"
#include "scene/SceneFrame.h"
#include "sound/SoundTables.h"
#include "tests/TestSupport.h"
#include "tests/scene/ActorTestSupport.h"

namespace {

// The codes pack the four letters of a name into one number, and the warnings turn them back into
// text.
constexpr uint32_t kIdle = AnimCode("idle");
constexpr uint32_t kWalk = AnimCode("walk");
constexpr uint32_t kWave = AnimCode("wave");
constexpr uint32_t kJump = AnimCode("jump");

class AnimStateTest : public actortest::ActorTest {
 protected:
  // A state of the code with the flags, fades and singles of the given frame counts.
  TesselAnimState_c* Declare(uint32_t code, uint8_t flags, double fadeIn, double fadeOut,
                             std::initializer_list<int> singles, uint8_t half = 0) {
    // Changes the storage's state directly and overwrites the defaults for flags and fades that
    // the storage gives. Tests therefore call this before Init, which sets the instance up from
    // the storage.
    TesselAnimState_c* state = m_Storage.Declare(code);
    state->m_uFlags = flags;
    state->m_dFadeIn = fadeIn;
    state->m_dFadeOut = fadeOut;
    state->m_uHalf = half;
    for (int frames : singles) m_Storage.AddSingle(code, Walk(frames), 1.0f, 0, 0, 0, -1, -1, 9);
    return state;
  }
  // Gives the state of the instance, the one that plays and fades. The pointer returned by Declare
  // is the storage's own state and does not show playback.
  TesselAnimState_c* Of(uint32_t code) { return m_Instance.Get(code); }
  void Init() {
    // The shares have to be worked out first, since Play picks a single by them.
    m_Storage.Normalize();
    m_Instance.Init(&m_Storage, 1.0f, 1.0f, 1.0f);
  }
  // The frame of the state's current animation.
  float Frame(uint32_t code) { return Of(code)->GetCurrentAnimation()->GetFrame(); }

  TesselAnimStorage_c m_Storage;
  TesselAnimInstance_c m_Instance{&m_Figure.m_Skeleton};
};

// For "idle" the letters i, d, l, e are 69, 64, 6C, 65, which read in that order give 0x69646C65.
// A name of three or five characters gives 0, so "run " needs its space. "none" is the text for 0
// and is not packed, although it has four letters.
TEST_F(AnimStateTest, CodesAreFourCharactersFirstInTheHighByte) {
  struct Case_t {
    const char* name;
    uint32_t code;
  };
  const Case_t cases[] = {
      {"idle", 0x69646C65u}, {"run ", 0x72756E20u}, {"none", 0}, {"run", 0}, {"walks", 0}, {"", 0}};
  for (const Case_t& c : cases) EXPECT_EQ(AnimStateFromString(c.name), c.code) << c.name;
  EXPECT_STREQ(AnimStateToString(0), "none");
  EXPECT_STREQ(AnimStateToString(0x72756E20u), "run ");
}

// With probabilities 1, 1, 2 the sum is 4, so the shares are 0.25, 0.25 and 0.5 and the running
// sums 0.25, 0.5 and 1. In the last row -1 + 0.5 is below zero and is treated like a sum of zero.
// The final running sum is 1 in each case, so a pick between 0 and 1 finds an entry.
TEST_F(AnimStateTest, NormalisingGivesSharesAndRunningSums) {
  struct Case_t {
    std::vector<float> probabilities;
    std::vector<float> shares, cumulative;
  };
  const Case_t cases[] = {
      {{1, 1, 2}, {0.25f, 0.25f, 0.5f}, {0.25f, 0.5f, 1.0f}},
      // No positive sum: no shares, and the last single closes the range without a NaN.
      {{0, 0}, {0, 0}, {0, 1.0f}},
      {{-1, 0.5f}, {0, 0}, {0, 1.0f}},
  };
  for (const Case_t& c : cases) {
    TesselAnimArray_c singles;
    // The count is raised along with the index, so Normalize sees exactly the entries set here.
    for (float p : c.probabilities) singles.m_aSingles[singles.m_iCount++].m_fProbability = p;
    singles.Normalize();
    for (size_t i = 0; i < c.shares.size(); ++i) {
      EXPECT_FLOAT_EQ(singles.m_aSingles[i].m_fProbability, c.shares[i]) << i;
      EXPECT_FLOAT_EQ(singles.m_aSingles[i].m_fCumulative, c.cumulative[i]) << i;
    }
  }
  // A state without singles is passed over.
  TesselAnimArray_c empty;
  empty.Normalize();
  // An empty array has no last entry to close the range with, and the count must stay 0.
  EXPECT_EQ(empty.m_iCount, 0);
}

TEST_F(AnimStateTest, DeclaredStatesStartAtFullWeightAndIdlePlaysAtConstantSpeed) {
  TesselAnimState_c* walk = m_Storage.Declare(kWalk);
  EXPECT_EQ(walk->m_uFlags, 0);
  EXPECT_DOUBLE_EQ(walk->m_dFadeIn, 0.25);
  EXPECT_DOUBLE_EQ(walk->m_dFadeOut, 0.25);
  EXPECT_FLOAT_EQ(walk->m_fRate, 30.0f);
  EXPECT_EQ(m_Storage.Declare(kIdle)->m_uFlags, ANIM_STATE_CONST_SPEED);
  // Declaring a code a second time gives back the state that is already there and does not use up
  // another place.
  EXPECT_EQ(m_Storage.Declare(kWalk), walk);
  // These 30 codes and the two above fill the 32 places, so the next new code gets null and a
  // warning.
  for (uint32_t i = 2; i < 32; ++i) ASSERT_NE(m_Storage.Declare(i), nullptr);
  EXPECT_EQ(m_Storage.Declare(99), nullptr);
  EXPECT_TRUE(Warned("Declare: no enough space in anim state array"));
  // The walk has no singles yet, so these 32 fill its array and the one after them is refused.
  for (int i = 0; i < 32; ++i) m_Storage.AddSingle(kWalk, Walk(10), 1, 0, 0, 0, -1, -1, 9);
  EXPECT_FALSE(m_Storage.AddSingle(kWalk, Walk(10), 1, 0, 0, 0, -1, -1, 9));
  EXPECT_TRUE(Warned("Declare: no enough space in array, MAX_ANIM = 32."));
}

TEST_F(AnimStateTest, PlayingTheSameTagAgainChangesNothing) {
  // Three equal singles give a second pick a real chance of landing on a different one.
  Declare(kWalk, ANIM_STATE_LOOPING, 0, 0, {40, 40, 40});
  Init();
  ASSERT_TRUE(m_Instance.Play(kWalk, 0, 0));
  // Takes the walk off frame 0, so a restart would show in the frame as well as in the chosen
  // single.
  m_Instance.Update(0.2, 1.0f);
  const int single = Of(kWalk)->m_Singles.m_iCurrent;
  const float frame = Frame(kWalk);
  // Play still reports success for a state that is already running. It is called five times
  // because a random new pick could hit the same single once by luck.
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(m_Instance.Play(kWalk, 0, 0));
  EXPECT_EQ(Of(kWalk)->m_Singles.m_iCurrent, single);
  EXPECT_FLOAT_EQ(Frame(kWalk), frame);
}

// A state that is fading out goes on from its present frame at weight 0.6 but starts over at 0.4,
// where the jump is less visible. In both cases the weight then climbs back to 1.
TEST_F(AnimStateTest, PlayingAFadingStateRestartsItOnlyWhenWeak) {
  struct Case_t {
    float weight;
    bool restarts;
  };
  for (const Case_t c : {Case_t{0.6f, false}, Case_t{0.4f, true}}) {
    m_Storage.Clear();
    Declare(kWalk, ANIM_STATE_LOOPING | ANIM_STATE_FADE_IN | ANIM_STATE_FADE_OUT, 0.1, 1.0, {40});
    Init();
    ASSERT_TRUE(m_Instance.Play(kWalk, 0, 0));
    // Longer than the fade-in of 0.1 seconds, so the fade-out below starts from full weight and
    // the elapsed time gives the weight directly.
    m_Instance.Update(0.3, 1.0f);
    ASSERT_TRUE(m_Instance.Stop(kWalk));
    // Fading from 1 to 0 over a second.
    m_Instance.Update(1.0 - c.weight, 1.0f);
    ASSERT_NEAR(Of(kWalk)->GetWeight(), c.weight, 1e-4);
    EXPECT_TRUE(m_Instance.IsFadingOut(kWalk));
    const float frame = Frame(kWalk);
    ASSERT_TRUE(m_Instance.Play(kWalk, 0, 0));
    // The walk is well past its start by now and has not reached the end of its 40 frames, so
    // frame 0 can only mean a restart.
    EXPECT_EQ(Frame(kWalk) == 0.0f, c.restarts) << c.weight;
    if (!c.restarts) {
      EXPECT_FLOAT_EQ(Frame(kWalk), frame);
    }
    // The length of a whole fade-in, enough to reach full weight from either starting point.
    m_Instance.Update(0.1, 1.0f);
    EXPECT_FLOAT_EQ(Of(kWalk)->GetWeight(), 1.0f) << c.weight;
  }
}

// At speed 2 a fade of 0.1 seconds takes 0.05, except where the constant speed flag keeps it at
// 0.1. Without the fade-in flag the state is at full weight as soon as it plays, whatever fade
// time it has.
TEST_F(AnimStateTest, FadeInTimesFollowTheSpeedUnlessConstant) {
  struct Case_t {
    uint8_t flags;
    float speed;
    double full;  // seconds to full weight
  };
  const Case_t cases[] = {
      {0, 1.0f, 0.0},
      {ANIM_STATE_FADE_IN, 1.0f, 0.1},
      {ANIM_STATE_FADE_IN, 2.0f, 0.05},
      {ANIM_STATE_FADE_IN | ANIM_STATE_CONST_SPEED, 2.0f, 0.1},
  };
  for (const Case_t& c : cases) {
    m_Storage.Clear();
    Declare(kWalk, c.flags | ANIM_STATE_LOOPING, 0.1, 0.1, {40});
    Init();
    ASSERT_TRUE(m_Instance.Play(kWalk, 0, 0));
    if (c.full == 0.0) {
      EXPECT_FLOAT_EQ(Of(kWalk)->GetWeight(), 1.0f);
      continue;
    }
    // A fade-in starts a little above zero, so the state counts as playing before its first
    // update.
    EXPECT_FLOAT_EQ(Of(kWalk)->GetWeight(), 0.003f);
    m_Instance.Update(c.full * 0.5, c.speed);
    // Half the time has gone and the weight should be near one half. The wide bound only has to
    // catch a fade that ran at double speed.
    EXPECT_LT(Of(kWalk)->GetWeight(), 0.9f) << int(c.flags) << " " << c.speed;
    // The extra millionth of a second keeps rounding from leaving the fade just short of its end.
    m_Instance.Update(c.full * 0.5 + 1e-6, c.speed);
    EXPECT_FLOAT_EQ(Of(kWalk)->GetWeight(), 1.0f) << int(c.flags) << " " << c.speed;
  }
}

TEST_F(AnimStateTest, AFadeOutStartsOnceTheFramePassesItsStart) {
  // 40 frames, fade-out 0.25 s at 30 frames a second: 40 - 7 = 33.
  Declare(kJump, ANIM_STATE_FADE_OUT, 0.1, 0.25, {40});
  Init();
  // 0.25 seconds at 30 frames a second is 7.5 frames, cut down to 7.
  EXPECT_EQ(Of(kJump)->GetFadeOutStartFrame(), 33);
  ASSERT_TRUE(m_Instance.Play(kJump, 0, 0));
  // Brings the animation to frame 33 itself. The fade begins only beyond it, so the weight is
  // still full.
  m_Instance.Update(33.0 / 30.0, 1.0f);
  EXPECT_FLOAT_EQ(Of(kJump)->GetWeight(), 1.0f);
  EXPECT_FALSE(m_Instance.IsFadingOut(kJump));
  // Past frame 33 the fade begins; the next step takes the weight down.
  m_Instance.Update(0.5 / 30.0, 1.0f);
  m_Instance.Update(0.5 / 30.0, 1.0f);
  EXPECT_LT(Of(kJump)->GetWeight(), 1.0f);
  EXPECT_TRUE(m_Instance.IsFadingOut(kJump));
  // The second argument tells whether a state that is fading out is left out of the answer: with
  // true the jump no longer counts as playing, with false it still does.
  EXPECT_FALSE(m_Instance.IsPlaying(kJump, true));
  EXPECT_TRUE(m_Instance.IsPlaying(kJump, false));
  // The animation's end drops what is left at once.
  m_Instance.Update(0.3, 1.0f);
  EXPECT_FLOAT_EQ(Of(kJump)->GetWeight(), 0.0f);
}

TEST_F(AnimStateTest, TheBlendIsMadeOncePerFrame) {
  Declare(kWalk, ANIM_STATE_LOOPING, 0, 0, {40});
  Declare(kWave, ANIM_STATE_LOOPING, 0, 0, {10});
  Init();
  ASSERT_TRUE(m_Instance.Play(kWalk, 0, 0));
  Animation_c* first = m_Instance.GetAnimation();
  // While only the whole-body half plays, its blender is handed out directly and the gluer is not
  // involved.
  ASSERT_EQ(first, &m_Instance.GetBlender(0));
  ASSERT_EQ(m_Instance.GetBlender(0).GetCount(), 1);
  // The upper body starts a state within the same frame. A blend made again would glue both
  // halves; this frame's blend stays as it was, and the upper half's blender stays empty.
  ASSERT_TRUE(m_Instance.Play(kWave, 0, 1));
  // Shows that the wave would have something to add, so the unchanged blend below is due to the
  // once-a-frame rule and not to an empty state.
  ASSERT_GT(Of(kWave)->GetWeight(), 0.0f);
  EXPECT_EQ(m_Instance.GetAnimation(), first);
  EXPECT_EQ(m_Instance.GetBlender(0).GetCount(), 1);
  EXPECT_EQ(m_Instance.GetBlender(1).GetCount(), 0);
  // A change marked dirty has the blend made again within the frame.
  m_Instance.MarkDirty();
  // With both halves playing the result is the gluer, which joins the two blenders.
  EXPECT_EQ(m_Instance.GetAnimation(), &m_Instance.GetGluer());
  EXPECT_GT(m_Instance.GetBlender(1).GetCount(), 0);
}

TEST_F(AnimStateTest, AWholeBodyStateFillsWhatTheUpperBodyLeaves) {
  Declare(kWalk, ANIM_STATE_LOOPING, 0, 0, {40});
  Declare(kWave, ANIM_STATE_LOOPING | ANIM_STATE_FADE_IN, 0.25, 0, {10});
  Init();
  ASSERT_TRUE(m_Instance.Play(kWalk, 0, 0));
  ASSERT_TRUE(m_Instance.Play(kWave, 0, 1));
  // 0.003 plus 0.0925 s of a 0.25 s fade from it: 0.4.
  m_Instance.Update((0.4 - 0.003) / (0.997 / 0.25), 1.0f);
  // The fade climbs 0.997 in 0.25 seconds, or 3.988 a second, so the missing 0.397 takes just
  // under a tenth of a second.
  ASSERT_NEAR(Of(kWave)->GetWeight(), 0.4f, 1e-4);
  // Has the blend made from the weights as they are now, even if one was already made in this
  // frame.
  m_Instance.MarkDirty();
  Animation_c* result = m_Instance.GetAnimation();
  EXPECT_EQ(result, &m_Instance.GetGluer());
  const AnimationBlender_c& bottom = m_Instance.GetBlender(0);
  const AnimationBlender_c& top = m_Instance.GetBlender(1);
  Animation_c* walk = Of(kWalk)->GetCurrentAnimation();
  Animation_c* wave = Of(kWave)->GetCurrentAnimation();
  // The lower body has nothing but the walk, at full weight; the upper-body wave does not reach
  // it.
  ASSERT_EQ(bottom.GetCount(), 1);
  EXPECT_EQ(bottom.GetChannel(0).m_pAnimation, walk);
  EXPECT_FLOAT_EQ(bottom.GetChannel(0).m_fWeight, 1.0f);
  ASSERT_EQ(top.GetCount(), 2);
  EXPECT_EQ(top.GetChannel(0).m_pAnimation, walk);
  // The wave has 0.4 of the upper body, and the walk is added there with the remaining 0.6 so that
  // the two weights sum to 1.
  EXPECT_NEAR(top.GetChannel(0).m_fWeight, 0.6f, 1e-4);
  EXPECT_EQ(top.GetChannel(1).m_pAnimation, wave);
  EXPECT_NEAR(top.GetChannel(1).m_fWeight, 0.4f, 1e-4);
  EXPECT_EQ(m_Instance.GetGluer().GetBottom(), &bottom);
  EXPECT_EQ(m_Instance.GetGluer().GetTop(), &top);
}

TEST_F(AnimStateTest, UndeclaredStatesAndStatesWithoutSinglesChangeNothing) {
  Declare(kWalk, 0, 0, 0, {});
  Init();
  // Each call on an undeclared code answers false, and Play, IsPlaying and IsFadingOut also log a
  // warning with the code as text.
  EXPECT_FALSE(m_Instance.Play(kJump, 0, 0));
  EXPECT_TRUE(Warned("Trying to play animation [jump] which is not declared."));
  EXPECT_FALSE(m_Instance.IsPlaying(kJump, false));
  EXPECT_TRUE(Warned("IsPlaying: [jump] not declared."));
  EXPECT_FALSE(m_Instance.IsFadingOut(kJump));
  EXPECT_TRUE(Warned("IsFadingOut: [jump] not declared."));
  EXPECT_FALSE(m_Instance.Stop(kJump));
  // Nothing to play: the state stays idle, and the blend passes over it.
  EXPECT_FALSE(m_Instance.Play(kWalk, 0, 0));
  EXPECT_FLOAT_EQ(Of(kWalk)->GetWeight(), 0.0f);
  // False tells the caller that nothing is playing, and the animation is then null and not an
  // empty blend.
  EXPECT_FALSE(m_Instance.Update(0.1, 1.0f));
  EXPECT_EQ(m_Instance.GetAnimation(), nullptr);
}

TEST_F(AnimStateTest, TagsChooseAmongTheirSinglesOrWarn) {
  TesselAnimState_c* state = Declare(kWalk, 0, 0, 0, {});
  // Three singles: one with another tag, one that fits, and one that fits but has probability 0.
  // Only index 1 can be picked for "rite", so the loop expects it each time.
  m_Storage.AddSingle(kWalk, Walk(10), 1, AnimCode("left"), 0, 0, -1, -1, 9);
  m_Storage.AddSingle(kWalk, Walk(10), 1, AnimCode("rite"), 0, 0, -1, -1, 9);
  m_Storage.AddSingle(kWalk, Walk(10), 0, AnimCode("rite"), 0, 0, -1, -1, 9);
  (void)state;
  Init();
  for (int i = 0; i < 8; ++i) {
    ASSERT_TRUE(m_Instance.Play(kWalk, AnimCode("rite"), 0));
    EXPECT_EQ(Of(kWalk)->m_Singles.m_iCurrent, 1);
    // The state has to stop before the next round, because playing the same tag again while it
    // runs would keep the old single and not pick at all.
    m_Instance.StopHalf(0);
    m_Instance.Update(1.0, 1.0f);
  }
  // A tag that no single has still plays something; the warning is the only sign of it.
  ASSERT_TRUE(m_Instance.Play(kWalk, AnimCode("back"), 0));
  EXPECT_TRUE(Warned("There is no one animation with specified tag 'back'"));
}

class AnimStateStore : public AnimStateTest {
 protected:
  std::string Write(TesselAnimInstance_c* instance) {
    const std::string path = m_Root + "/instance.bin";
    Writeable_c out(path.c_str(), 0x00010000);
    EXPECT_TRUE(out.Open());
    SerializerTransferRegistry(out, false);
    // Serialize takes the instance itself, and the registry has to go first here just as it does
    // in Read.
    TesselAnimInstance_c::Serialize(out, instance);
    EXPECT_FALSE(out.HasError());
    EXPECT_TRUE(out.Close());
    return test::ReadFile(path);
  }
  // Fills an instance that its caller has already set up and gives false if the stream reported an
  // error. The bytes go through a file of their own, so the one Write made is not overwritten.
  bool Read(const std::string& bytes, TesselAnimInstance_c* instance) {
    const std::string path = m_Root + "/instance_in.bin";
    EXPECT_TRUE(test::WriteFile(path, bytes));
    Readable_c in(FileOpenPath(path.c_str()), 0x00010000);
    EXPECT_TRUE(in.Open());
    SerializerTransferRegistry(in, false);
    TesselAnimInstance_c::Serialize(in, instance);
    return !in.HasError();
  }
};

TEST_F(AnimStateStore, AStoredInstanceComesBackIntoTheSetupsStates) {
  Declare(kWalk, ANIM_STATE_LOOPING | ANIM_STATE_FADE_OUT, 0, 0.5, {40, 40});
  Declare(kWave, 0, 0, 0, {10}, 1);
  m_Storage.AddSingleSound(kWalk, "step", 12, 0.5f, 1.25f, 0.75f);
  Init();
  ASSERT_TRUE(m_Instance.Play(kWalk, 0, 0));
  m_Instance.Update(0.4, 1.0f);
  ASSERT_TRUE(m_Instance.Stop(kWalk));
  // Stops in the middle of the fade: 0.1 of 0.5 seconds has gone, so the weight is about 0.8. The
  // copy has to take over the rate and the time left as well as the weight to finish the same way.
  m_Instance.Update(0.1, 1.0f);
  const std::string bytes = Write(&m_Instance);

  TesselAnimInstance_c copy(&m_Figure.m_Skeleton);
  // Uses the same storage, so the copy already has the "step" trigger before it is read. That is
  // what lets the check below notice triggers that were added and not replaced.
  copy.Init(&m_Storage, 1, 1, 1);
  ASSERT_TRUE(Read(bytes, &copy));
  const TesselAnimState_c* a = Of(kWalk);
  const TesselAnimState_c* b = copy.Get(kWalk);
  EXPECT_FLOAT_EQ(b->GetWeight(), a->GetWeight());
  EXPECT_FLOAT_EQ(b->m_Fader.m_fRate, a->m_Fader.m_fRate);
  EXPECT_DOUBLE_EQ(b->m_Fader.m_dTimeLeft, a->m_Fader.m_dTimeLeft);
  EXPECT_EQ(b->m_Singles.m_iCurrent, a->m_Singles.m_iCurrent);
  EXPECT_FLOAT_EQ(b->GetCurrentAnimation()->GetFrame(), a->GetCurrentAnimation()->GetFrame());
  EXPECT_EQ(copy.Get(kWave)->m_uHalf, 1);
  // The stored sounds replace those of the setup: one, not two.
  const TesselAnimSingle_t& last = b->m_Singles.m_aSingles[1];
  // The trigger was added after both singles and belongs to the last one, index 1.
  ASSERT_EQ(last.m_iSoundCount, 1);
  EXPECT_EQ(last.m_aSounds[0].m_pSound, SoundInfoFind("step"));
  EXPECT_EQ(last.m_aSounds[0].m_iFrame, 12);
  EXPECT_FLOAT_EQ(last.m_aSounds[0].m_fPitch, 1.25f);
}

TEST_F(AnimStateStore, CountsBeyondTheRecordsAreTheStreamsError) {
  Declare(kWalk, 0, 0, 0, {40});
  Declare(kWave, 0, 0, 0, {10});
  Init();
  const std::string bytes = Write(&m_Instance);
  // An instance of fewer states than the stream holds.
  TesselAnimStorage_c one;
  one.AddSingle(kWalk, Walk(40), 1, 0, 0, 0, -1, -1, 9);
  TesselAnimInstance_c fewer;
  // Set up with one state, while the stream was written from two, so the reader meets a count it
  // has no room for.
  fewer.Init(&one, 1, 1, 1);
  EXPECT_FALSE(Read(bytes, &fewer));

  // The first state's single count, and its single's sound count, raised past their records.
  auto patched = [&](const char* label, size_t skip, uint32_t value) {
    std::string copy = bytes;
    const uint32_t hash = LabelHash(label);
    const size_t at = copy.find(std::string(reinterpret_cast<const char*>(&hash), 4));
    // If the label were not found, the offset would point at the wrong place, so the failure names
    // the label.
    EXPECT_NE(at, std::string::npos) << label;
    std::memcpy(&copy[at + 4 + skip], &value, 4);
    return copy;
  };
  // A new instance for each damaged stream, so that what one failed read left behind cannot affect
  // the next.
  TesselAnimInstance_c again;
  again.Init(&m_Storage, 1, 1, 1);
  // After the array's label: 32 registered pointers of a label and an id each, then the count.
  EXPECT_FALSE(Read(patched("TesselAnimArray_c", 32 * 8, 33), &again));
  TesselAnimInstance_c third;
  third.Init(&m_Storage, 1, 1, 1);
  // The single: label, the animation reference (the name's length, "walk40.bsa" and its end,
  // six values), probability and tag, then the sound count.
  EXPECT_FALSE(Read(patched("TesselAnimSingle_t", 4 + 11 + 24 + 8, 5), &third));
}

}  // namespace
