// CorpusReplay.cpp -- runs every input of a corpus folder through a fuzz target's entry point.
//
// Every fuzz target is also built into this ordinary program, so its seeds and the inputs that
// once failed (tests/corpus/<Name>/) are replayed by every test run, under the sanitizers of the
// build: "replay_corpus NAME FOLDER". A missing or empty folder, or an unknown target, fails the
// replay.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Each target's entry point is built here under a name of its own (tests/CMakeLists.txt renames
// it). No target suppresses leaks of the engine's code: the replay reports every leak.
#define MORQUIST_REPLAY_TARGET(name) extern "C" int FuzzReplay_##name(const uint8_t* data, size_t size);
#include "CorpusReplayTargets.inc"
#undef MORQUIST_REPLAY_TARGET

namespace {

struct ReplayTarget_t {
  const char* m_szName;
  int (*m_pfnEntry)(const uint8_t*, size_t);
};

const ReplayTarget_t kTargets[] = {
#define MORQUIST_REPLAY_TARGET(name) {#name, FuzzReplay_##name},
#include "CorpusReplayTargets.inc"
#undef MORQUIST_REPLAY_TARGET
};

const ReplayTarget_t* g_pTarget = nullptr;

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s NAME CORPUS_FOLDER\n", argv[0]);
    return 2;
  }
  for (const ReplayTarget_t& target : kTargets)
    if (std::strcmp(target.m_szName, argv[1]) == 0) g_pTarget = &target;
  if (!g_pTarget) {
    std::fprintf(stderr, "%s: no such fuzz target\n", argv[1]);
    return 2;
  }
  std::vector<std::filesystem::path> inputs;
  std::error_code error;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(argv[2], error))
    if (entry.is_regular_file()) inputs.push_back(entry.path());
  // Every target keeps a seed corpus: a folder that is missing or empty replays nothing and
  // would pass unseen.
  if (error || inputs.empty()) {
    std::fprintf(stderr, "%s: %s\n", argv[2], error ? error.message().c_str() : "no inputs to replay");
    return 1;
  }
  std::sort(inputs.begin(), inputs.end());
  for (const auto& path : inputs) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    g_pTarget->m_pfnEntry(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  }
  std::printf("%zu inputs of %s replayed\n", inputs.size(), argv[2]);
  return 0;
}
