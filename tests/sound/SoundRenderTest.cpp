// SoundRenderTest.cpp -- what the loopback output renders: the volume product, 3D placement,
// ducking over time, looped and ended streams and a movie's sound track.
#include <gtest/gtest.h>

#include <string>

#include "core/ModuleQrnConfig.h"
#include "platform/movie/Bink.h"
#include "platform/movie/BinkSound.h"
#include "platform/sound/FSound.h"
#include "platform/sound/FSoundControl.h"
#include "sound/SoundMixer.h"
#include "tests/sound/SoundTestSupport.h"
#include "tools/MovieMedia.h"

namespace {

// Turns seconds into frame indices; it has to agree with the 44100 that Run sizes its chunks by,
// or the measured windows slide away from the times named.
constexpr size_t kRate = 44100;

// Each test plays records through the mixer, lets Run append interleaved stereo to a vector, and
// judges time windows of it by root mean square.
class SoundRenderTest : public test::SoundTest {
 protected:
  void SetUp() override {
    test::SoundTest::SetUp();
    WriteTone(test::SoundTestTone("half.wav", 0.25f));
    // Appended after the base SetUp, which assigns the default tables. The cells follow the
    // default heading: file, type, looped, volume, slot.
    m_Tables["sounds.csv"] +=
        "half,half.wav,sound,1,0.5,ui\n"
        "music_loop,music.ogg,stream,1,1,music\n"
        "hush,tone.wav,sound,0,0,voice\n";
  }
  SoundMixer_c* Mixer() { return GetSoundMixer(); }
  // Frames of a window of the rendered output, in seconds from its start.
  static double Rms(const std::vector<float>& out, int channel, double from, double length) {
    // The casts cut to whole frames, so 0.5 s is frame 22050. A window beyond the rendered output
    // measures 0, just like silence.
    return test::SoundRms(out, channel, static_cast<size_t>(from * kRate),
                          static_cast<size_t>(length * kRate));
  }
};

// 0.5 x 0.5 x 0.5 of full scale, within one voice volume step (1/255) of the product.
TEST_F(SoundRenderTest, MasterGroupAndOwnVolumesMultiply) {
  Start();
  std::vector<float> full, reduced;
  // The file lasts 0.25 s, so only a looped record fills the 0.3 s rendered.
  FMSound_c* loud = Mixer()->PlaySoundByName("loop", false);
  ASSERT_NE(loud, nullptr);
  Run(0.3, &full);
  Mixer()->ReleaseSound(loud);
  Mixer()->SetMasterVolume(0.5f);
  Mixer()->SetSlotVolume("ui", 0.5f, 0.0);
  ASSERT_NE(Mixer()->PlaySoundByName("half", false), nullptr);
  Run(0.3, &reduced);
  double reference = Rms(full, 0, 0.05, 0.2);
  ASSERT_GT(reference, 0.05);
  EXPECT_NEAR(Rms(full, 1, 0.05, 0.2), reference, reference * 0.01);  // 2D sits in the middle
  // The tolerance of 0.006 takes in one step of 1/255, about 0.0039, but not two.
  EXPECT_NEAR(Rms(reduced, 0, 0.05, 0.2) / reference, 0.125, 0.006);
}

TEST_F(SoundRenderTest, AThreeDimensionalSoundOnTheLeftIsHeardOnTheLeftOnly) {
  Start();
  // Facing +z with +y up puts +x on the right, so a sound at x 5 heard from x 10 is 5 units to the
  // left.
  const float listener[4] = {10.0f, 0.0f, 10.0f, 1.0f}, forward[3] = {0.0f, 0.0f, 1.0f},
              up[3] = {0.0f, 1.0f, 0.0f}, still[3] = {0.0f, 0.0f, 0.0f};
  Mixer()->SetListener(listener, forward, up, still);
  FMSound_c* sound = Mixer()->PlaySoundByName("fx", false);
  ASSERT_NE(sound, nullptr);
  const float left[3] = {5.0f, 0.0f, 10.0f};
  sound->SetPosition3D(left, still);
  std::vector<float> out;
  Run(0.3, &out);
  double l = Rms(out, 0, 0.05, 0.2), r = Rms(out, 1, 0.05, 0.2);
  EXPECT_GT(l, 0.02);
  EXPECT_LT(r, l * 0.05);
  // Turned round, the listener hears it on the right.
  const float back[3] = {0.0f, 0.0f, -1.0f};
  Mixer()->SetListener(listener, back, up, still);
  // Emptied so that the next windows hold only what was rendered after the turn.
  out.clear();
  Run(0.3, &out);
  EXPECT_LT(Rms(out, 0, 0.05, 0.2), Rms(out, 1, 0.05, 0.2) * 0.05);
}

TEST_F(SoundRenderTest, MusicDucksToItsFactorOverTwoSeconds) {
  Start();
  ASSERT_NE(Mixer()->PlaySoundByName("music_loop", false), nullptr);
  // The stream opens in the background; rendering before it is open would put silence into the
  // reference window.
  WaitForOpens();
  std::vector<float> out;
  Run(0.3, &out);
  ASSERT_NE(Mixer()->PlaySoundByName("hush", false), nullptr);  // silent, but its group plays
  Run(2.5, &out);
  double before = Rms(out, 0, 0.1, 0.2);
  ASSERT_GT(before, 0.05);
  // The voice starts at 0.3 s and this window is centred on 1.3 s, halfway through the two
  // seconds: 1 - 0.7 x 0.5 = 0.65. The next window starts at 2.5 s, after the fade has ended at
  // 2.3 s.
  EXPECT_NEAR(Rms(out, 0, 0.3 + 0.95, 0.1) / before, 0.65, 0.04);
  EXPECT_NEAR(Rms(out, 0, 2.5, 0.2) / before, 0.3, 0.03);
}

TEST_F(SoundRenderTest, ALoopedStreamPlaysPastItsEndAndAnotherStops) {
  Start();
  ASSERT_NE(Mixer()->PlaySoundByName("music_loop", false), nullptr);
  WaitForOpens();
  std::vector<float> looped;
  Run(2.5, &looped);
  double first = Rms(looped, 0, 0.2, 0.5);
  ASSERT_GT(first, 0.05);
  // The file lasts one second, so these two windows fall in the second and third pass.
  EXPECT_GT(Rms(looped, 0, 1.4, 0.5), first * 0.8);
  EXPECT_GT(Rms(looped, 0, 2.0, 0.4), first * 0.8);
  // Both records use the "music" slot, whose limit is 1, so the looped stream is removed before
  // the other starts.
  Mixer()->DeleteSounds(false);
  FMSound_c* once = Mixer()->PlaySoundByName("music", false);
  ASSERT_NE(once, nullptr);
  WaitForOpens();
  std::vector<float> ended;
  Run(1.6, &ended);
  EXPECT_GT(Rms(ended, 0, 0.2, 0.5), first * 0.8);
  EXPECT_LT(Rms(ended, 0, 1.3, 0.3), 1e-4);
  EXPECT_FALSE(once->IsPlaying());
}

TEST_F(SoundRenderTest, AMoviesTrackReachesTheRender) {
  Start();
  ASSERT_EQ(FSoundControlGetState().m_iOutput, FSOUND_OUTPUT_DSOUND);
  void* output = FSOUND_GetOutputHandle();
  ASSERT_NE(output, nullptr);
  // The movie player is handed the sound module's own output object, which is why the output kind
  // is checked first.
  ASSERT_TRUE(BinkSetSoundSystem(BinkOpenDirectSound, reinterpret_cast<uintptr_t>(output)));
  MovieMediaSpec_t spec;
  spec.pszName = "talk.avi";
  spec.uFrames = 10;
  spec.uSoundRate = 22050;
  std::string path = m_Root + "/talk.avi";
  ASSERT_TRUE(MovieMediaWrite(spec, path.c_str()));
  HBINK movie = BinkOpen(path.c_str(), 0);
  ASSERT_NE(movie, nullptr) << BinkGetError();
  std::vector<float> out;
  // Five frames with 0.1 s rendered after each give about half a second, enough for the window
  // that ends at 0.35 s.
  for (int frame = 0; frame < 5; ++frame) {
    BinkDoFrame(movie);
    BinkNextFrame(movie);
    Run(0.1, &out);
  }
  EXPECT_GT(Rms(out, 0, 0.05, 0.3), 0.05);
  EXPECT_NEAR(Rms(out, 1, 0.05, 0.3), Rms(out, 0, 0.05, 0.3), 0.01);
  BinkClose(movie);
  // The module's shutdown takes the movies back to the null output.
  Stop();
  EXPECT_EQ(BinkGetSoundOutput(), BinkGetNullSoundOutput());
  EXPECT_EQ(FSOUND_GetOutputHandle(), nullptr);
}

}  // namespace
