// CorpusReplay.cpp -- runs every input of a corpus folder through a fuzz target's entry point.
//
// Each fuzz target is also built into an ordinary program with this main, so its seeds and the
// inputs that once failed (tests/corpus/<Name>/) are replayed by every test run, under the
// sanitizers of the build. A missing or empty folder fails the replay.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s CORPUS_FOLDER\n", argv[0]);
    return 2;
  }
  std::vector<std::filesystem::path> inputs;
  std::error_code error;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(argv[1], error))
    if (entry.is_regular_file()) inputs.push_back(entry.path());
  // Every target keeps a seed corpus: a folder that is missing or empty replays nothing and
  // would pass unseen.
  if (error || inputs.empty()) {
    std::fprintf(stderr, "%s: %s\n", argv[1], error ? error.message().c_str() : "no inputs to replay");
    return 1;
  }
  std::sort(inputs.begin(), inputs.end());
  for (const auto& path : inputs) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  }
  std::printf("%zu inputs of %s replayed\n", inputs.size(), argv[1]);
  return 0;
}
