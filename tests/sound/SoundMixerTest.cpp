// SoundMixerTest.cpp -- the mixer: slot limits, one-shots, volume groups, ducking, pausing, the
// frame clamp, the output and driver choice at start and the hardware voices of the slots.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "core/CallbackLists.h"
#include "core/FloatToInt.h"
#include "core/ModuleQrnConfig.h"
#include "platform/sound/FSound.h"
#include "platform/sound/FSoundControl.h"
#include "sound/FMSoundWave.h"
#include "sound/ModuleFMSound.h"
#include "sound/SoundMixer.h"
#include "tests/sound/SoundTestSupport.h"

namespace {

class SoundMixerTest : public test::SoundTest {
 protected:
  SoundMixer_c* Mixer() { return GetSoundMixer(); }
  int Listed() {
    int n = 0;
    for (int i = 0; i < Mixer()->GetListLength(); ++i) n += Mixer()->GetListed(i) != nullptr;
    return n;
  }
};

TEST_F(SoundMixerTest, SlotLimitRefusesWhileFullAndUnstartedSoundsDoNotCount) {
  Start();
  // Created but never started: not listed, so not counted.
  FMSound_c* unstarted[3];
  for (FMSound_c*& sound : unstarted) {
    sound = Mixer()->CreateSoundByName("tone_pair");
    ASSERT_NE(sound, nullptr);
  }
  for (FMSound_c* sound : unstarted) delete sound;

  FMSound_c* a = Mixer()->PlaySoundByName("tone_pair", false);
  FMSound_c* b = Mixer()->PlaySoundByName("tone_pair", false);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(Mixer()->CreateSoundByName("tone_pair"), nullptr);
  // Another slot is not touched by the full one.
  FMSound_c* other = Mixer()->PlaySoundByName("loop", false);
  EXPECT_NE(other, nullptr);
  Mixer()->ReleaseSound(a);
  FMSound_c* c = Mixer()->CreateSoundByName("tone_pair");
  EXPECT_NE(c, nullptr);
  delete c;
  // The mixer refused; it stopped nothing to make room.
  EXPECT_TRUE(b->IsPlaying());
}

TEST_F(SoundMixerTest, RefusalsOfRecordsSlotsAndTheSwitch) {
  m_Tables["slots.csv"] += "none,0\n";
  m_Tables["sounds.csv"] +=
      "noslot,tone.wav,sound,0,1,nosuchslot\n"
      "zero,tone.wav,sound,0,1,none\n"
      "missing,nofile.wav,sound,0,1,ui\n"
      "nostream,nofile.ogg,stream,0,1,ui\n"
      "noarray,nosucharray,array,0,1,ui\n";
  Start();
  for (const char* name : {"noslot", "zero", "missing", "nostream", "noarray", "no such record"})
    EXPECT_EQ(Mixer()->CreateSoundByName(name), nullptr) << name;
  EXPECT_EQ(Mixer()->CreateSound(nullptr), nullptr);
  g_EngineSettings.m_bClSoundModule = 0;
  EXPECT_EQ(Mixer()->CreateSoundByName("tone"), nullptr);
  g_EngineSettings.m_bClSoundModule = 1;
  FMSound_c* tone = Mixer()->CreateSoundByName("tone");
  EXPECT_NE(tone, nullptr);
  delete tone;
}

TEST_F(SoundMixerTest, OneShotGoesInTheFirstUpdateAfterItStops) {
  Start();
  int length = Mixer()->GetListLength();
  EXPECT_EQ(length, 256);  // no hardware voices on this output
  FMSound_c* shot = Mixer()->PlaySoundByName("tone", true);
  FMSound_c* kept = Mixer()->PlaySoundByName("tone", false);
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(Mixer()->GetListed(0), shot);
  EXPECT_EQ(Mixer()->GetListed(1), kept);
  Run(0.4);
  EXPECT_EQ(Listed(), 2);
  // The tone lasts 0.5 s: the frame after its end deletes the one-shot only.
  Run(0.2);
  EXPECT_EQ(Listed(), 1);
  EXPECT_EQ(Mixer()->GetListed(0), nullptr);
  EXPECT_EQ(Mixer()->GetListed(1), kept);
  EXPECT_FALSE(kept->IsPlaying());
  // A later sound reuses the null entry.
  FMSound_c* next = Mixer()->PlaySoundByName("tone", false);
  EXPECT_EQ(Mixer()->GetListed(0), next);
  EXPECT_EQ(Mixer()->GetListLength(), length);
}

TEST_F(SoundMixerTest, ReleaseAfterFadeOutDeletesOnceFaded) {
  Start();
  FMSound_c* sound = Mixer()->PlaySoundByName("loop", false);
  ASSERT_NE(sound, nullptr);
  sound->SetReleaseAfterFadeOut();
  sound->FadeVolume(0.0f, 0.3);
  Run(0.2);
  EXPECT_EQ(Listed(), 1);
  Run(0.2);
  EXPECT_EQ(Listed(), 0);
}

TEST_F(SoundMixerTest, SlotVolumeAtOnceOrFadedAndARepeatDoesNotRestart) {
  Start();
  FMSound_c* sound = Mixer()->PlaySoundByName("loop", false);
  ASSERT_NE(sound, nullptr);
  Mixer()->SetSlotVolume("ui", 0.2f, 0.0);
  EXPECT_FLOAT_EQ(Mixer()->GetSlotVolume("ui"), 0.2f);
  Mixer()->Update(0.01);
  EXPECT_EQ(FSOUND_GetVolume(static_cast<FMSound_Wave_c*>(sound)->GetVoice()), 51);  // in the same frame
  Mixer()->SetSlotVolume("ui", 1.0f, 0.0);
  // With time 3 the group reaches 0.2 after 3 s; the same call every frame keeps that fade.
  Mixer()->SetSlotVolume("ui", 0.2f, 3.0);
  for (int frame = 0; frame < 30; ++frame) {
    Mixer()->SetSlotVolume("ui", 0.2f, 3.0);
    Mixer()->Update(0.05);
  }
  EXPECT_NEAR(Mixer()->GetSlotVolume("ui"), 1.0f - 0.8f * 1.5f / 3.0f, 1e-4);
  for (int frame = 0; frame < 31; ++frame) {
    Mixer()->SetSlotVolume("ui", 0.2f, 3.0);
    Mixer()->Update(0.05);
  }
  EXPECT_FLOAT_EQ(Mixer()->GetSlotVolume("ui"), 0.2f);
  // A name that is no group changes nothing and reads 1.
  Mixer()->SetSlotVolume("nosuchgroup", 0.1f, 0.0);
  EXPECT_FLOAT_EQ(Mixer()->GetSlotVolume("nosuchgroup"), 1.0f);
  EXPECT_FLOAT_EQ(Mixer()->GetSlotVolume("music"), 1.0f);
}

TEST_F(SoundMixerTest, StartVolumesComeFromTheSettings) {
  g_EngineSettings.m_fClVolumeMusic = 0.25f;
  g_EngineSettings.m_fClVolumeVoice = 0.5f;
  g_EngineSettings.m_fClVolumeEffects = 0.75f;
  g_EngineSettings.m_fClVolumeUi = 0.125f;
  g_EngineSettings.m_fClVolumeMaster = 0.5f;
  Start();
  EXPECT_FLOAT_EQ(Mixer()->GetSlotVolume("music"), 0.25f);
  EXPECT_FLOAT_EQ(Mixer()->GetSlotVolume("voice"), 0.5f);
  EXPECT_FLOAT_EQ(Mixer()->GetSlotVolume("effects_3d"), 0.75f);
  EXPECT_FLOAT_EQ(Mixer()->GetSlotVolume("ui"), 0.125f);
  EXPECT_FLOAT_EQ(Mixer()->GetSlotVolume("ui_music"), 1.0f);
  EXPECT_FLOAT_EQ(Mixer()->GetMasterVolume(), 0.5f);
}

// A wave's voice hears master x volume group x ducking group x own faded volume x volume scale,
// its own fade stepping each frame unless it is paused.
TEST_F(SoundMixerTest, AWavesVoiceFollowsEveryFactorAndItsFade) {
  g_EngineSettings.m_fClVolumeMaster = 0.5f;
  Start();
  FMSound_c* sound = Mixer()->PlaySoundByName("loop", false);
  ASSERT_NE(sound, nullptr);
  int voice = static_cast<FMSound_Wave_c*>(sound)->GetVoice();
  Mixer()->SetSlotVolume("ui", 0.5f, 0.0);
  sound->SetVolumeScale(0.5f);
  Mixer()->Update(0.01);
  EXPECT_EQ(FSOUND_GetVolume(voice), 31);  // 0.5 x 0.5 x 1 x 1 x 0.5 x 255 = 31.9
  sound->SetVolumeScale(1.0f);
  sound->FadeVolume(0.0f, 1.0);
  Mixer()->Update(0.5);
  EXPECT_EQ(FSOUND_GetVolume(voice), 31);  // halfway down the fade
  sound->SetPaused(true);
  Mixer()->Update(0.25);
  EXPECT_EQ(FSOUND_GetVolume(voice), 31);
  sound->SetPaused(false);
  Mixer()->Update(0.5);
  EXPECT_EQ(FSOUND_GetVolume(voice), 0);
  EXPECT_EQ(Listed(), 1);  // no release mark: a silent sound stays listed
}

// The update forms the voices' steps several at a time; each must be the step SetVoiceVolume
// gives for ApplyVolume's product, including for volumes that are no number, out of range or
// negative, and it follows the master volume and a group's fade from frame to frame.
TEST_F(SoundMixerTest, EveryVoiceGetsTheStepOfItsProductWhateverTheVolume) {
  const float scales[] = {0.5f,
                          0.0f,
                          -1.0f,
                          1e30f,
                          std::numeric_limits<float>::infinity(),
                          std::numeric_limits<float>::quiet_NaN(),
                          2.0f,
                          0.3f};
  Start();
  std::vector<FMSound_c*> sounds;
  for (float scale : scales) {
    FMSound_c* sound = Mixer()->PlaySoundByName("fx", false);
    ASSERT_NE(sound, nullptr);
    sound->SetVolumeScale(scale);
    sounds.push_back(sound);
  }
  auto expectSteps = [&](const char* when) {
    float group = Mixer()->GetMasterVolume() * Mixer()->GetSlotVolume("effects_3d");
    for (size_t i = 0; i < sounds.size(); ++i) {
      float volume = group * 1.0f * sounds[i]->GetFadedVolume() * sounds[i]->GetVolumeScale();
      int32_t step = FloatToInt(volume * 255.0f);
      step = step < 0 ? 0 : step > 255 ? 255 : step;
      EXPECT_EQ(FSOUND_GetVolume(static_cast<FMSound_Wave_c*>(sounds[i])->GetVoice()), step)
          << when << ", scale " << scales[i];
    }
  };
  Mixer()->Update(0.01);
  expectSteps("first frame");
  Mixer()->SetMasterVolume(0.25f);
  Mixer()->Update(0.01);
  expectSteps("master changed");
  Mixer()->SetSlotVolume("effects_3d", 0.2f, 1.0);
  Mixer()->Update(0.5);
  expectSteps("group halfway through its fade");
  sounds[0]->FadeVolume(0.25f, 0.0);
  sounds[7]->SetVolumeScale(1.0f);
  Mixer()->Update(0.01);
  expectSteps("own fade and scale changed");
}

// A sound started again keeps its one place: it is listed once and its fade steps once a frame.
// A sound deleted without the mixer leaves no place behind it.
TEST_F(SoundMixerTest, ASoundStartedAgainKeepsItsPlaceAndADeletedOneLeavesNone) {
  Start();
  FMSound_c* sound = Mixer()->PlaySoundByName("loop", false);
  ASSERT_NE(sound, nullptr);
  sound->FadeVolume(0.0f, 1.0);
  Mixer()->StartSound(sound, false);
  EXPECT_EQ(Listed(), 1);
  Mixer()->Update(0.25);
  EXPECT_FLOAT_EQ(sound->GetFade().m_fValue, 0.75f);
  FMSound_c* other = Mixer()->PlaySoundByName("fx", false);
  ASSERT_NE(other, nullptr);
  delete sound;
  EXPECT_EQ(Listed(), 1);
  EXPECT_EQ(Mixer()->GetListed(0), nullptr);
  Mixer()->Update(0.25);
  EXPECT_EQ(Mixer()->GetListed(1), other);
}

TEST_F(SoundMixerTest, DuckingTakesTheSmallestFactorOverTwoSecondsAndReturns) {
  Start();
  ASSERT_EQ(Mixer()->GetDuckingStateCount(), 3);
  FMSound_c* music = Mixer()->PlaySoundByName("music", false);
  FMSound_c* voice = Mixer()->PlaySoundByName("voice", false);
  FMSound_c* fx = Mixer()->PlaySoundByName("fx", false);
  ASSERT_TRUE(music && voice && fx);
  const FadeValue& ducked = Mixer()->GetDuckingState(0).m_Fader;
  Mixer()->Update(0.05);
  EXPECT_FLOAT_EQ(ducked.m_fTarget, 0.3f);
  for (int i = 0; i < 19; ++i) Mixer()->Update(0.05);
  EXPECT_NEAR(ducked.m_fValue, 1.0f - 0.7f * 0.5f, 1e-4);  // halfway after 1 s
  for (int i = 0; i < 21; ++i) Mixer()->Update(0.05);
  EXPECT_FLOAT_EQ(ducked.m_fValue, 0.3f);
  EXPECT_FLOAT_EQ(Mixer()->GetDuckingState(1).m_Fader.m_fValue, 1.0f);
  // A stopped sound that is still listed keeps its group active.
  voice->Stop();
  Mixer()->Update(0.05);
  EXPECT_FLOAT_EQ(ducked.m_fTarget, 0.3f);
  Mixer()->ReleaseSound(voice);
  Mixer()->Update(0.05);
  EXPECT_FLOAT_EQ(ducked.m_fTarget, 0.6f);
  Mixer()->ReleaseSound(fx);
  for (int i = 0; i < 41; ++i) Mixer()->Update(0.05);
  EXPECT_FLOAT_EQ(ducked.m_fValue, 1.0f);
  EXPECT_TRUE(Mixer()->GetDuckingState(0).m_bActive);
  EXPECT_FALSE(Mixer()->GetDuckingState(1).m_bActive);
}

TEST_F(SoundMixerTest, SoundsOfNoGroupTakeTheFactorOneAndActivateNothing) {
  m_Tables["slots.csv"] += "loose,4\n";
  m_Tables["sounds.csv"] += "loose,loop.wav,sound,1,0.5,loose\n";
  Start();
  FMSound_c* sound = Mixer()->PlaySoundByName("loose", false);
  ASSERT_NE(sound, nullptr);
  EXPECT_EQ(sound->GetVolumeGroup(), -1);
  EXPECT_EQ(sound->GetDuckingGroup(), -1);
  Mixer()->Update(0.05);
  for (int i = 0; i < Mixer()->GetDuckingStateCount(); ++i)
    EXPECT_FALSE(Mixer()->GetDuckingState(i).m_bActive);
  auto* wave = static_cast<FMSound_Wave_c*>(sound);
  EXPECT_EQ(FSOUND_GetVolume(wave->GetVoice()), 127);  // 1 x 1 x 1 x 0.5
}

TEST_F(SoundMixerTest, PausingNestsWithTheWindowsMinimise) {
  Start();
  FMSound_c* sound = Mixer()->PlaySoundByName("loop", false);
  ASSERT_NE(sound, nullptr);
  int voice = static_cast<FMSound_Wave_c*>(sound)->GetVoice();
  Mixer()->SetPaused(true);  // a caller's own pause
  g_ActivateCallbacks.Run(false);
  EXPECT_EQ(Mixer()->GetPauseDepth(), 2);
  EXPECT_TRUE(FSOUND_GetPaused(voice));
  g_ActivateCallbacks.Run(true);
  EXPECT_TRUE(FSOUND_GetPaused(voice));
  Mixer()->SetPaused(false);
  EXPECT_FALSE(FSOUND_GetPaused(voice));
  Mixer()->SetPaused(false);
  EXPECT_EQ(Mixer()->GetPauseDepth(), 0);
  Mixer()->SetPaused(true);
  EXPECT_TRUE(FSOUND_GetPaused(voice));
}

TEST_F(SoundMixerTest, ALongFrameAdvancesFadesByTheClampOnly) {
  Start();
  EXPECT_DOUBLE_EQ(ClampFrameTime(0.5), 0.066);
  EXPECT_DOUBLE_EQ(ClampFrameTime(0.01), 0.01);
  FMSound_c* sound = Mixer()->PlaySoundByName("loop", false);
  ASSERT_NE(sound, nullptr);
  sound->FadeVolume(0.0f, 1.0);
  GetModuleFMSound()->Update(0.5);
  EXPECT_NEAR(sound->GetFade().m_fValue, 1.0f - 0.066f, 1e-5);
}

TEST_F(SoundMixerTest, GroupArraysFollowTheTablesAfterALanguageReload) {
  Start();
  ASSERT_EQ(Mixer()->GetGroupFaderCount(), 5);
  Mixer()->DeleteSounds(false);
  SoundTablesFree();
  m_Tables["volume.csv"] += "extra1,ui\nextra2,ui\n";
  m_Tables["ducking.csv"] += "d_extra,ui\n";
  for (const auto& [name, text] : m_Tables) Write(name, text);
  SoundTablesLoad();
  FMSound_c* sound = Mixer()->PlaySoundByName("tone", false);
  ASSERT_NE(sound, nullptr);
  Mixer()->Update(0.05);
  EXPECT_EQ(Mixer()->GetGroupFaderCount(), 7);
  EXPECT_EQ(Mixer()->GetDuckingStateCount(), 4);
  EXPECT_FLOAT_EQ(Mixer()->GetSlotVolume("extra2"), 1.0f);
  EXPECT_TRUE(Mixer()->GetDuckingState(3).m_bActive);
}

// The output choice: drivers scored by their flags, a forced driver clamped into range.
TEST_F(SoundMixerTest, DriverChoiceByScoreOrForcedIndex) {
  const char* names[] = {"a", "b", "c"};
  const unsigned int caps[] = {FSOUND_CAPS_EAX2, FSOUND_CAPS_EAX3, FSOUND_CAPS_EAX3};
  FSoundControlSetDrivers(FSOUND_OUTPUT_DSOUND, names, caps, 3);
  struct Case {
    int forced;
    int driver;
  } cases[] = {{-1, 1}, {7, 2}, {-5, 0}, {1, 1}};
  for (const Case& c : cases) {
    g_EngineSettings.m_iClForceSoundcard = c.forced;
    Start();
    EXPECT_EQ(FSoundControlGetState().m_iOutput, FSOUND_OUTPUT_DSOUND) << c.forced;
    EXPECT_EQ(FSoundControlGetState().m_iDriver, c.driver) << c.forced;
    EXPECT_EQ(FSoundControlGetState().m_iMixRate, 44100);
    EXPECT_EQ(FSoundControlGetState().m_iMaxChannels, 256);
    EXPECT_EQ(FSoundControlGetState().m_uInitFlags, 0x800u);
    EXPECT_FLOAT_EQ(FSoundControlGetState().m_fRolloffFactor, 1.0f);
    Stop();
  }
}

TEST_F(SoundMixerTest, OutputsFallBackToSilenceAndSoundsAreStillManaged) {
  // No DirectSound driver: the "no sound" output takes over.
  FSoundControlSetDrivers(FSOUND_OUTPUT_DSOUND, nullptr, nullptr, 0);
  Start();
  EXPECT_EQ(FSoundControlGetState().m_iOutput, FSOUND_OUTPUT_NOSOUND);
  EXPECT_EQ(FSOUND_GetOutputHandle(), nullptr);
  Stop();
  // Neither: the library stays closed, the mixer still creates and lists sounds.
  FSoundControlSetDrivers(FSOUND_OUTPUT_NOSOUND, nullptr, nullptr, 0);
  Start();
  EXPECT_FALSE(FSOUND_IsInitialised());
  FMSound_c* sound = Mixer()->PlaySoundByName("tone", true);
  ASSERT_NE(sound, nullptr);
  EXPECT_FALSE(sound->IsPlaying());
  Mixer()->Update(0.05);
  EXPECT_EQ(Listed(), 0);
  Stop();
  // "cl_sound" clear starts on the silent output at once.
  FSoundControlReset();
  FSoundControlSetLoopback(true);
  g_EngineSettings.m_bClSound = 0;
  Start();
  EXPECT_EQ(FSoundControlGetState().m_iOutput, FSOUND_OUTPUT_NOSOUND);
}

TEST_F(SoundMixerTest, AnOldLibraryFailsTheStart) {
  FSoundControlSetVersion(3.74f);
  EXPECT_FALSE(GetModuleFMSound()->Init());
  EXPECT_EQ(GetSoundMixer(), nullptr);
}

// Hardware voices go to slots by descending "prefer_hw": limit - 1 each without "always_play",
// then the full limit of the "always_play" slots, while the budget lasts.
TEST_F(SoundMixerTest, HardwareVoicesGoToThePreferredSlots) {
  m_Tables["slots.csv"] =
      "@head,limit,prefer_hw,3d,always_play\n"
      "low,3,0.1,0,0\n"
      "high,3,0.9,0,0\n"
      "mid,4,0.5,0,0\n"
      "always,2,1.0,0,1\n"
      "big3d,9,1.0,1,0\n"
      "small3d,2,0.5,1,0\n";
  FSoundControlSetHardwareChannels(6, 4);
  g_EngineSettings.m_bClSwsound = 0;
  Start();
  EXPECT_EQ(Mixer()->GetListLength(), 256 + 10);
  // 2D budget 6: high takes 2, mid 3; low needs 2 of the 1 left, and so does "always" in the
  // second pass. 3D budget 4: big3d needs 8, small3d 1.
  struct Expect {
    const char* slot;
    bool hardware;
  } expected[] = {{"high", true},    {"mid", true},    {"low", false},
                  {"always", false}, {"big3d", false}, {"small3d", true}};
  for (const Expect& e : expected) EXPECT_EQ(FindSoundSlot(e.slot)->IsHardware(), e.hardware) << e.slot;
  Stop();
  // With "cl_swsound" set a slot that fits still gets software voices.
  g_EngineSettings.m_bClSwsound = 1;
  Start();
  EXPECT_FALSE(FindSoundSlot("high")->IsHardware());
}

}  // namespace
