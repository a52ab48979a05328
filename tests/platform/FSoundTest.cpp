// FSoundTest.cpp -- the sound-library stand-in: voice handles and their generations, the choice
// of a voice by priority and reservation, the sample kinds it reads and stream open states.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/sound/FSound.h"
#include "platform/sound/FSoundControl.h"
#include "platform/sound/FSoundEncode.h"
#include "tests/TestSupport.h"

namespace {

class FSoundTest : public testing::Test {
 protected:
  void SetUp() override {
    FSoundControlReset();
    FSoundControlSetLoopback(true);
    ASSERT_TRUE(FSOUND_SetOutput(FSOUND_OUTPUT_NOSOUND));
    ASSERT_TRUE(FSOUND_Init(44100, 4, 0));
    std::vector<int16_t> pcm(4410);
    for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<int16_t>((i % 100) * 300 - 15000);
    ASSERT_TRUE(FSoundEncodeWav(pcm.data(), static_cast<uint32_t>(pcm.size()), 1, 44100, &m_Wav));
  }
  void TearDown() override {
    for (FSOUND_SAMPLE* sample : m_Samples) FSOUND_Sample_Free(sample);
    FSOUND_Close();
    FSOUND_File_SetCallbacks(nullptr, nullptr, nullptr, nullptr, nullptr);
    FSoundControlReset();
  }
  FSOUND_SAMPLE* Sample(int priority, unsigned int mode = FSOUND_2D) {
    FSOUND_SAMPLE* sample = FSOUND_Sample_Load(FSOUND_FREE, reinterpret_cast<const char*>(m_Wav.data()),
                                               mode | FSOUND_LOADMEMORY, 0, static_cast<int>(m_Wav.size()));
    if (sample) FSOUND_Sample_SetDefaults(sample, -1, -1, -1, priority);
    m_Samples.push_back(sample);
    return sample;
  }
  std::vector<uint8_t> m_Wav;
  std::vector<FSOUND_SAMPLE*> m_Samples;
};

TEST_F(FSoundTest, AHandleFailsOnceItsVoiceIsReused) {
  FSOUND_SAMPLE* sample = Sample(128);
  ASSERT_NE(sample, nullptr);
  EXPECT_EQ(FSOUND_Sample_GetLength(sample), 4410u);
  int first = FSOUND_PlaySoundEx(FSOUND_FREE, sample, nullptr, true);
  ASSERT_GE(first, 0);
  EXPECT_TRUE(FSOUND_IsPlaying(first));
  EXPECT_TRUE(FSOUND_GetPaused(first));
  EXPECT_TRUE(FSOUND_StopSound(first));
  EXPECT_FALSE(FSOUND_IsPlaying(first));
  int second = FSOUND_PlaySoundEx(FSOUND_FREE, sample, nullptr, false);
  ASSERT_GE(second, 0);
  EXPECT_NE(second, first);
  EXPECT_FALSE(FSOUND_SetVolume(first, 10));
  EXPECT_TRUE(FSOUND_SetVolume(second, 10));
  EXPECT_EQ(FSOUND_GetVolume(second), 10);
  EXPECT_TRUE(FSOUND_SetFrequency(second, -5));
  EXPECT_EQ(FSOUND_GetFrequency(second), 1);
  // The voice ends with its sample (0.1 s).
  std::vector<float> out(2 * 8820);
  ASSERT_TRUE(FSOUND_SetFrequency(second, 44100));
  ASSERT_TRUE(FSoundControlRender(out.data(), 8820));
  EXPECT_FALSE(FSOUND_IsPlaying(second));
  EXPECT_FALSE(FSOUND_SetOutput(FSOUND_OUTPUT_DSOUND));  // not while the library runs
}

TEST_F(FSoundTest, WithNoFreeVoiceTheLowestPriorityNotAboveTheNewSoundGoes) {
  int voices[4];
  int priorities[4] = {40, 10, 30, 20};
  for (int i = 0; i < 4; ++i) {
    voices[i] = FSOUND_PlaySoundEx(FSOUND_FREE, Sample(priorities[i]), nullptr, true);
    ASSERT_GE(voices[i], 0);
  }
  ASSERT_TRUE(FSOUND_SetReserved(voices[1], true));  // the lowest, but reserved
  int taken = FSOUND_PlaySoundEx(FSOUND_FREE, Sample(25), nullptr, true);
  ASSERT_GE(taken, 0);
  EXPECT_FALSE(FSOUND_IsPlaying(voices[3]));
  for (int i : {0, 1, 2}) EXPECT_TRUE(FSOUND_IsPlaying(voices[i])) << i;
  // Every voice left is above 15 or reserved.
  EXPECT_EQ(FSOUND_PlaySoundEx(FSOUND_FREE, Sample(15), nullptr, true), -1);
  // A reserved voice stays out of use when its sound ends, until it is unreserved.
  EXPECT_TRUE(FSOUND_StopSound(voices[1]));
  EXPECT_EQ(FSOUND_PlaySoundEx(FSOUND_FREE, Sample(15), nullptr, true), -1);
  EXPECT_TRUE(FSOUND_SetReserved(voices[1], false));
  EXPECT_GE(FSOUND_PlaySoundEx(FSOUND_FREE, Sample(15), nullptr, true), 0);
  // Freeing a sample stops its voices.
  FSOUND_Sample_Free(m_Samples[0]);
  m_Samples[0] = nullptr;
  EXPECT_FALSE(FSOUND_IsPlaying(voices[0]));
  EXPECT_EQ(FSoundControlVoicesInUse(), 3);
}

// A chunk size past the end of the file: a "data" chunk is cut to what is there, any other
// makes the file unreadable.
TEST_F(FSoundTest, WavChunkSizesPastTheEnd) {
  struct Case {
    size_t at;  // the size field changed: the "RIFF" size, the "fmt " chunk's, the "data" chunk's
    unsigned int frames;
  } cases[] = {{4, 4410}, {40, 4410}, {16, 0}};
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = m_Wav;
    for (int i = 0; i < 4; ++i) bytes[c.at + i] = 0xFF;
    FSOUND_SAMPLE* sample =
        FSOUND_Sample_Load(FSOUND_FREE, reinterpret_cast<const char*>(bytes.data()),
                           FSOUND_2D | FSOUND_LOADMEMORY, 0, static_cast<int>(bytes.size()));
    EXPECT_EQ(FSOUND_Sample_GetLength(sample), c.frames) << c.at;
    FSOUND_Sample_Free(sample);
  }
}

// Every kind of file the corpus of the sample reader seeds with (its first byte is the fuzz
// target's flags), read as a 2D and as a 3D sample.
TEST_F(FSoundTest, SampleKindsFromMemory) {
  struct Case {
    const char* file;
    int frames;  // 0: not a sample
    int rate;
  } cases[] = {
      {"pcm16_mono.wav", 400, 22050}, {"pcm16_stereo_3d.wav", 400, 44100}, {"pcm8.wav", 400, 11025},
      {"pcm24.wav", 400, 22050},      {"float32.wav", 400, 22050},         {"alaw.wav", 400, 8000},
      {"mulaw.wav", 400, 8000},       {"ima_adpcm.wav", 505, 22050},       {"ms_adpcm.wav", 500, 22050},
      {"mono_2d.ogg", 400, 22050},    {"stereo_2d.ogg", 400, 44100},       {"not_a_sound.bin", 0, 0},
  };
  for (const Case& c : cases) {
    std::string bytes = test::ReadFile(test::DataPath(std::string("corpus/SoundSample/") + c.file)).substr(1);
    for (unsigned int mode : {FSOUND_2D, 0u}) {
      FSOUND_SAMPLE* sample = FSOUND_Sample_Load(FSOUND_FREE, bytes.data(), mode | FSOUND_LOADMEMORY, 0,
                                                 static_cast<int>(bytes.size()));
      if (c.frames == 0) {
        EXPECT_EQ(sample, nullptr) << c.file;
        continue;
      }
      ASSERT_NE(sample, nullptr) << c.file;
      EXPECT_EQ(FSOUND_Sample_GetLength(sample), static_cast<unsigned int>(c.frames)) << c.file;
      int frequency = 0;
      FSOUND_Sample_GetDefaults(sample, &frequency, nullptr, nullptr, nullptr);
      EXPECT_EQ(frequency, c.rate) << c.file;
      int voice = FSOUND_PlaySoundEx(FSOUND_FREE, sample, nullptr, false);
      EXPECT_GE(voice, 0) << c.file;
      // Only a 3D voice takes a position.
      const float position[3] = {1.0f, 0.0f, 0.0f};
      EXPECT_EQ(FSOUND_3D_SetAttributes(voice, position, nullptr), mode == 0u) << c.file;
      FSOUND_Sample_Free(sample);
    }
  }
}

// Streams read through the file callbacks; here plain files by path.
TEST_F(FSoundTest, StreamOpenStates) {
  std::string root = test::ScratchDir() + "/fsound";
  std::vector<int16_t> pcm(22050);
  std::vector<uint8_t> ogg;
  ASSERT_TRUE(FSoundEncodeOgg(pcm.data(), static_cast<uint32_t>(pcm.size()), 1, 22050, 0.1f, &ogg));
  ASSERT_TRUE(test::WriteFile(root + "/quiet.ogg", std::string(ogg.begin(), ogg.end())));
  ASSERT_TRUE(test::WriteFile(root + "/broken.ogg", "OggS and nothing that follows"));
  std::string quiet = root + "/quiet.ogg", broken = root + "/broken.ogg";

  EXPECT_EQ(FSOUND_Stream_Open((root + "/missing.ogg").c_str(), FSOUND_2D, 0, 0), nullptr);
  EXPECT_EQ(FSOUND_Stream_Open(broken.c_str(), FSOUND_2D, 0, 0), nullptr);  // blocking: at once

  FSoundControlHoldOpens(true);
  FSOUND_STREAM* stream = FSOUND_Stream_Open(quiet.c_str(), FSOUND_2D | FSOUND_NONBLOCKING, 0, 0);
  FSOUND_STREAM* failing = FSOUND_Stream_Open(broken.c_str(), FSOUND_2D | FSOUND_NONBLOCKING, 0, 0);
  ASSERT_NE(stream, nullptr);
  ASSERT_NE(failing, nullptr);
  EXPECT_EQ(FSOUND_Stream_GetOpenState(stream), -2);
  EXPECT_EQ(FSOUND_Stream_PlayEx(FSOUND_FREE, stream, nullptr, false), -1);
  EXPECT_EQ(FSOUND_Stream_GetSample(stream), nullptr);
  EXPECT_FALSE(FSOUND_Stream_Close(stream));
  EXPECT_EQ(FSoundControlStreamsOpening(), 2);
  FSoundControlHoldOpens(false);
  for (int i = 0; i < 400 && FSoundControlStreamsOpening(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(FSOUND_Stream_GetOpenState(stream), 0);
  EXPECT_EQ(FSOUND_Stream_GetOpenState(failing), -3);
  EXPECT_EQ(FSOUND_Stream_GetLengthMs(stream), 1000);
  int voice = FSOUND_Stream_PlayEx(FSOUND_FREE, stream, nullptr, false);
  EXPECT_GE(voice, 0);
  EXPECT_EQ(FSOUND_GetFrequency(voice), 22050);
  std::vector<float> out(2 * 4410);
  ASSERT_TRUE(FSoundControlRender(out.data(), 4410));
  EXPECT_NEAR(FSOUND_Stream_GetTime(stream), 100, 2);
  EXPECT_TRUE(FSOUND_Stream_Close(stream));
  EXPECT_FALSE(FSOUND_IsPlaying(voice));
  EXPECT_TRUE(FSOUND_Stream_Close(failing));
}

// The unheard output plays on by the clock at every update. Updates that come a frame or two apart
// must not drop the part of a frame each leaves: after five seconds of such updates a stream's
// time reads five seconds.
double g_dFakeClock = 0.0;
double FakeClock() { return g_dFakeClock; }

TEST_F(FSoundTest, TheUnheardOutputKeepsTimeThroughFrequentUpdates) {
  FSOUND_Close();
  FSoundControlReset();
  g_dFakeClock = 100.0;
  FSoundControlSetClock(FakeClock);
  ASSERT_TRUE(FSOUND_SetOutput(FSOUND_OUTPUT_NOSOUND));
  ASSERT_TRUE(FSOUND_Init(44100, 4, 0));
  std::string root = test::ScratchDir() + "/fsound";
  std::vector<int16_t> pcm(22050 * 8);
  std::vector<uint8_t> ogg;
  ASSERT_TRUE(FSoundEncodeOgg(pcm.data(), static_cast<uint32_t>(pcm.size()), 1, 22050, 0.1f, &ogg));
  ASSERT_TRUE(test::WriteFile(root + "/long.ogg", std::string(ogg.begin(), ogg.end())));
  FSOUND_STREAM* stream = FSOUND_Stream_Open((root + "/long.ogg").c_str(), FSOUND_2D, 0, 0);
  ASSERT_NE(stream, nullptr);
  ASSERT_GE(FSOUND_Stream_PlayEx(FSOUND_FREE, stream, nullptr, false), 0);
  // An update every 30 microseconds: 1.3 frames of the output apart.
  for (int i = 0; i < 5 * 1000000 / 30; ++i) {
    g_dFakeClock += 30e-6;
    FSOUND_Update();
  }
  EXPECT_NEAR(FSOUND_Stream_GetTime(stream), 5000, 100);
  EXPECT_TRUE(FSOUND_Stream_Close(stream));
}

}  // namespace
