// SoundTestSupport.h -- a media folder of sound tables and generated tones, and the sound module
// started on the stand-in's loopback output, which the tests render themselves.
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tools/SoundMedia.h"

namespace test {

// The tables every sound test starts from, by file name; a test replaces or adds files before
// Start. Slots: "music" (limit 1, always_play), "voice" (2), "effects" (8, 3D), "ui" (4),
// "pair" (2). Volume groups "music", "voice", "effects_3d", "ui" (ui and pair), "ui_music";
// ducking groups "d_music", "d_voice", "d_fx" with d_music taking 0.3 under d_voice and 0.6
// under d_fx. Records in "sounds.csv".
std::map<std::string, std::string> SoundDefaultTables();

// A tone of the given length at 44100 Hz, 16-bit (the ".wav" or ".ogg" of its name).
SoundMediaSpec_t SoundTestTone(const char* name, float seconds, int channels = 1, float amplitude = 0.5f);

// The settings every sound test starts from: sound, the sound module and the software mixer on,
// no forced card, every volume 1; and the stand-in's loopback output.
void SoundTestSettings();
// For a test whose files stay where they are: writes the tables (the defaults with the
// replacements) and the tones into the folder, enters each into the file table beside the files
// it holds, and starts the sound module. The caller stops it (its Shutdown).
void SoundModuleStartIn(const std::string& folder, const std::map<std::string, std::string>& tables,
                        const std::vector<SoundMediaSpec_t>& tones);

class SoundTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes a file of the media folder.
  void Write(const std::string& name, const std::string& text);
  void WriteTone(const SoundMediaSpec_t& spec);
  // Writes the tables (the defaults with the test's replacements), adds the folder to the file
  // table and starts the sound module. Settings in g_EngineSettings hold from SetUp on.
  void Start();
  void Stop();
  // Runs the module's frames of dt over the time, rendering the loopback output between them;
  // the rendered stereo frames are appended to out when given.
  // Waits until no stream is still opening (a second at most).
  void WaitForOpens();
  void Run(double seconds, std::vector<float>* out = nullptr, double dt = 512.0 / 44100.0);

  std::map<std::string, std::string> m_Tables;
  std::vector<std::string> m_Warnings;
  std::string m_Root;
  bool m_bStarted = false;
};

// Root mean square of one channel (0 left, 1 right) of stereo frames from frame first on.
double SoundRms(const std::vector<float>& stereo, int channel, size_t first = 0, size_t count = SIZE_MAX);

}  // namespace test
