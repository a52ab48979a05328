// SoundTestSupport.cpp -- the sound tests' media folder and module start.
#include "tests/sound/SoundTestSupport.h"

#include <chrono>
#include <cmath>
#include <thread>

#include "core/CallbackLists.h"
#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "core/ModuleQrnConfig.h"
#include "platform/sound/FSound.h"
#include "platform/sound/FSoundControl.h"
#include "sound/ModuleFMSound.h"
#include "tests/TestSupport.h"

namespace test {
namespace {
// The warning callback is a plain function without a context argument, so it reaches the running
// test's list through this pointer. It is null outside SetUp and TearDown, and a warning is then
// dropped.
std::vector<std::string>* g_pWarnings = nullptr;
void OnWarning(const char* text) {
  if (g_pWarnings) g_pWarnings->push_back(text);
}
}  // namespace

// Builds a new map on each call, so a test may change its copy freely. Three records share
// tone.wav in different slots, and two share loop.wav.
std::map<std::string, std::string> SoundDefaultTables() {
  return {
      {"slots.csv",
       "@head,limit,prefer_hw,3d,always_play,priority\n"
       "music,1,0,0,1,1\n"
       "voice,2,0,0,0,0.8\n"
       "effects,8,0,1,0,0.5\n"
       "ui,4,0,0,0,0.5\n"
       "pair,2,0,0,0,0.5\n"},
      {"volume.csv",
       "@head,slot_0,slot_1\n"
       "music,music\n"
       "voice,voice\n"
       "effects_3d,effects\n"
       "ui,ui,pair\n"
       "ui_music\n"},
      {"ducking.csv",
       "@head,slot_0\n"
       "d_music,music\n"
       "d_voice,voice\n"
       "d_fx,effects\n"},
      {"ducking_matrix.csv",
       "@head,d_music,d_voice,d_fx\n"
       "d_music,1,0.3,0.6\n"
       "d_voice,1,1,1\n"
       "d_fx,1,1,1\n"},
      {"sound_tables.txt", "sounds.csv\n"},
      {"sounds.csv",
       "@head,file_name,type,looped,volume,slot,min_dist,max_dist\n"
       "tone,tone.wav,sound,0,1,ui\n"
       "tone_pair,tone.wav,sound,0,1,pair\n"
       "loop,loop.wav,sound,1,1,ui\n"
       "music,music.ogg,stream,0,1,music\n"
       "voice,tone.wav,sound,0,1,voice\n"
       "fx,loop.wav,sound,1,1,effects,1,100\n"},
      {"soundarrays.csv", "@head,mode,sound_0\n"},
  };
}

SoundMediaSpec_t SoundTestTone(const char* name, float seconds, int channels, float amplitude) {
  SoundMediaSpec_t spec;
  spec.pszName = name;
  spec.fSeconds = seconds;
  spec.iChannels = channels;
  spec.iRate = 44100;
  spec.fAmplitude = amplitude;
  return spec;
}

// The settings are global and outlive a test, so each value used here is written again. The
// loopback is chosen after the reset, which would otherwise come on top of it.
void SoundTestSettings() {
  FSoundControlReset();
  FSoundControlSetLoopback(true);
  EngineSettings_t& s = g_EngineSettings;
  s.m_bClSound = 1;
  s.m_bClSoundModule = 1;
  s.m_bClSwsound = 1;
  s.m_iClForceSoundcard = -1;
  s.m_fClVolumeMaster = 1.0f;
  s.m_fClVolumeMusic = 1.0f;
  s.m_fClVolumeVoice = 1.0f;
  s.m_fClVolumeEffects = 1.0f;
  s.m_fClVolumeUi = 1.0f;
}

// Unlike SoundTest::Start, this does not clear the file table. An ASSERT returns from this
// function only, so after a failed write the module is not started, yet the caller goes on; it can
// ask HasFatalFailure.
void SoundModuleStartIn(const std::string& folder, const std::map<std::string, std::string>& tables,
                        const std::vector<SoundMediaSpec_t>& tones) {
  SoundTestSettings();
  for (const auto& [name, text] : tables) {
    const std::string path = folder + "/" + name;
    ASSERT_TRUE(WriteFile(path, text)) << name;
    ASSERT_TRUE(FileRegister(path.c_str())) << name;
  }
  for (const SoundMediaSpec_t& tone : tones) {
    const std::string path = folder + "/" + tone.pszName;
    ASSERT_TRUE(SoundMediaWrite(tone, path.c_str())) << tone.pszName;
    ASSERT_TRUE(FileRegister(path.c_str())) << tone.pszName;
  }
  ASSERT_TRUE(GetModuleFMSound()->Init());
}

// The folder has to be named before the tones are written into it, and the warnings are collected
// from before the module starts.
void SoundTest::SetUp() {
  FileSystemClear();
  SoundTestSettings();
  // Counts the tests of this process, so each gets a folder of its own and finds no files of an
  // earlier test.
  static int serial = 0;
  m_Root = ScratchDir() + "/sound" + std::to_string(++serial);
  m_Tables = SoundDefaultTables();
  g_pWarnings = &m_Warnings;
  g_WarningCallbacks.Add(OnWarning);
  WriteTone(SoundTestTone("tone.wav", 0.5f));
  WriteTone(SoundTestTone("loop.wav", 0.25f));
  WriteTone(SoundTestTone("music.ogg", 1.0f, 2));
}

// The module stops first, while its files and sound output are still there; warnings from the
// shutdown are still collected.
void SoundTest::TearDown() {
  Stop();
  g_WarningCallbacks.Unregister(OnWarning);
  g_pWarnings = nullptr;
  FileSystemClear();
  FSoundControlReset();
}

void SoundTest::Write(const std::string& name, const std::string& text) {
  ASSERT_TRUE(WriteFile(m_Root + "/" + name, text));
}

void SoundTest::WriteTone(const SoundMediaSpec_t& spec) {
  WriteFile(m_Root + "/" + spec.pszName, "");
  ASSERT_TRUE(SoundMediaWrite(spec, (m_Root + "/" + spec.pszName).c_str())) << spec.pszName;
}

// The files are written before the folder is added to the file table. A failed ASSERT returns
// before m_bStarted is set, so Stop then does nothing. A second Start after Stop writes the tables
// again, over any changes made with Write.
void SoundTest::Start() {
  for (const auto& [name, text] : m_Tables) Write(name, text);
  FileSystemClear();
  ASSERT_TRUE(FileAddSearchPath(m_Root.c_str(), true, false));
  ASSERT_TRUE(GetModuleFMSound()->Init());
  m_bStarted = true;
}

// May be called twice: tests stop the module themselves, and TearDown calls this again.
void SoundTest::Stop() {
  if (!m_bStarted) return;
  GetModuleFMSound()->Shutdown();
  m_bStarted = false;
}

// Gives up after 200 waits of 5 ms without failing the test, so a stream that never opens shows up
// only in later checks.
void SoundTest::WaitForOpens() {
  for (int i = 0; i < 200 && FSoundControlStreamsOpening() > 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

// Runs whole steps, so the time is rounded up: 0.3 s at 512 frames a step takes 26 steps, 13312
// frames or about 0.302 s.
void SoundTest::Run(double seconds, std::vector<float>* out, double dt) {
  int frames = static_cast<int>(std::lround(dt * 44100.0));
  std::vector<float> chunk(static_cast<size_t>(frames) * 2);
  // The small margin keeps the rounding error of the summed steps from adding one step too many.
  for (double t = 0.0; t < seconds - 1e-9; t += dt) {
    // The update comes before the render, so a volume or position it sets is heard in the same
    // chunk.
    GetModuleFMSound()->Update(dt);
    ASSERT_TRUE(FSoundControlRender(chunk.data(), frames));
    if (out) out->insert(out->end(), chunk.begin(), chunk.end());
  }
}

double SoundRms(const std::vector<float>& stereo, int channel, size_t first, size_t count) {
  size_t frames = stereo.size() / 2;
  // SIZE_MAX is tested first because first + count would wrap around with it.
  size_t end = count == SIZE_MAX || first + count > frames ? frames : first + count;
  // An empty window returns here, which also avoids dividing by zero below.
  if (end <= first) return 0.0;
  double sum = 0.0;
  for (size_t i = first; i < end; ++i) sum += double(stereo[i * 2 + channel]) * stereo[i * 2 + channel];
  return std::sqrt(sum / double(end - first));
}

}  // namespace test
