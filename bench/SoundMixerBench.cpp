// SoundMixerBench.cpp -- one mixer update over 256 listed sounds in 8 ducking groups against the
// same volume products computed in a plain loop.
//
// The sounds are looped waves on the stand-in's loopback output, 32 in each of 8 slots; every
// slot is a ducking group of its own (each ducks the others to 0.5) and one of 4 volume groups.
// Each iteration runs SoundMixer_c::Update once (group faders, ducking, releases, fades, the
// volume of every sound handed to its voice, the listener) and then the baseline: master x group
// x ducking x own faded volume for the same 256 sounds from flat arrays. The reported time is the
// mixer's; "ratio" is the mixer's time over the baseline's (the aim: at most 2).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/FileSystem.h"
#include "core/ModuleQrnConfig.h"
#include "platform/sound/FSoundControl.h"
#include "platform/sound/FSoundEncode.h"
#include "sound/ModuleFMSound.h"
#include "sound/SoundMixer.h"

namespace {
using Clock = std::chrono::steady_clock;
constexpr int kGroups = 8;
constexpr int kSoundsPerGroup = 32;
constexpr int kSounds = kGroups * kSoundsPerGroup;

void WriteText(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// The media folder of the benchmark: the tables and one looped tone.
std::string MakeMedia() {
  std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("morquist_soundbench_" + std::to_string(getpid()));
  std::filesystem::create_directories(root);
  std::string slots = "@head,limit\n", volume = "@head,slot_0,slot_1\n", ducking = "@head,slot_0\n";
  std::string matrix = "@head", sounds = "@head,file_name,type,looped,volume,slot\n";
  for (int g = 0; g < kGroups; ++g) matrix += ",d" + std::to_string(g);
  matrix += "\n";
  for (int g = 0; g < kGroups; ++g) {
    std::string n = std::to_string(g);
    slots += "s" + n + "," + std::to_string(kSoundsPerGroup) + "\n";
    ducking += "d" + n + ",s" + n + "\n";
    matrix += "d" + n;
    for (int j = 0; j < kGroups; ++j) matrix += j == g ? ",1" : ",0.5";
    matrix += "\n";
    sounds += "r" + n + ",tone.wav,sound,1,0.8,s" + n + "\n";
  }
  for (int v = 0; v < 4; ++v)
    volume +=
        "v" + std::to_string(v) + ",s" + std::to_string(2 * v) + ",s" + std::to_string(2 * v + 1) + "\n";
  WriteText(root / "slots.csv", slots);
  WriteText(root / "volume.csv", volume);
  WriteText(root / "ducking.csv", ducking);
  WriteText(root / "ducking_matrix.csv", matrix);
  WriteText(root / "sound_tables.txt", "sounds.csv\n");
  WriteText(root / "sounds.csv", sounds);
  WriteText(root / "soundarrays.csv", "@head,mode,sound_0\n");
  std::vector<int16_t> pcm(4410, 1000);
  std::vector<uint8_t> wav;
  FSoundEncodeWav(pcm.data(), static_cast<uint32_t>(pcm.size()), 1, 44100, &wav);
  WriteText(root / "tone.wav", std::string(wav.begin(), wav.end()));
  return root.string();
}

struct Flat_t {
  std::vector<int> volumeGroup, duckingGroup;
  std::vector<float> own, fade, out;
  float groups[4], ducks[kGroups];
};

void PlainProducts(Flat_t& flat, float master) {
  for (int i = 0; i < kSounds; ++i)
    flat.out[i] = master * flat.groups[flat.volumeGroup[i]] * flat.ducks[flat.duckingGroup[i]] * flat.own[i] *
                  flat.fade[i];
}

void BM_SoundMixerUpdateAgainstPlainProducts(benchmark::State& state) {
  std::string root = MakeMedia();
  FSoundControlSetLoopback(true);
  g_EngineSettings.m_bClSound = 0;
  g_EngineSettings.m_bClSoundModule = 1;
  g_EngineSettings.m_bClSwsound = 1;
  g_EngineSettings.m_iClForceSoundcard = -1;
  g_EngineSettings.m_fClVolumeMaster = 0.5f;
  FileAddSearchPath(root.c_str(), false, false);
  if (!GetModuleFMSound()->Init()) {
    state.SkipWithError("the sound module did not start");
    return;
  }
  SoundMixer_c* mixer = GetSoundMixer();
  Flat_t flat;
  for (int g = 0; g < kGroups; ++g) {
    std::string name = "r" + std::to_string(g);
    for (int k = 0; k < kSoundsPerGroup; ++k) {
      FMSound_c* sound = mixer->PlaySoundByName(name.c_str(), false);
      if (!sound) {
        state.SkipWithError("a sound was refused");
        return;
      }
      flat.volumeGroup.push_back(sound->GetVolumeGroup());
      flat.duckingGroup.push_back(sound->GetDuckingGroup());
      flat.own.push_back(sound->GetOwnVolume());
      flat.fade.push_back(1.0f);
    }
  }
  flat.out.resize(kSounds);
  for (float& g : flat.groups) g = 1.0f;
  for (float& d : flat.ducks) d = 0.5f;
  double mixerSeconds = 0, baselineSeconds = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    mixer->Update(1.0 / 60.0);
    auto middle = Clock::now();
    PlainProducts(flat, mixer->GetMasterVolume());
    benchmark::DoNotOptimize(flat.out.data());
    benchmark::ClobberMemory();
    auto end = Clock::now();
    const double t = std::chrono::duration<double>(middle - start).count();
    mixerSeconds += t;
    baselineSeconds += std::chrono::duration<double>(end - middle).count();
    state.SetIterationTime(t);
  }
  state.counters["ratio"] = baselineSeconds > 0 ? mixerSeconds / baselineSeconds : 0;
  GetModuleFMSound()->Shutdown();
  std::filesystem::remove_all(root);
}
}  // namespace

BENCHMARK(BM_SoundMixerUpdateAgainstPlainProducts)->UseManualTime()->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
