// MakePlayersFileSeeds.cpp -- writes the seed inputs of the "players.dat" reader's fuzz target into
// a folder's "PlayersFile" subfolder (tests/corpus holds them), through the profiles' own writer.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "game/PlayersFile.h"

namespace {
mq::PlayersRecord_t Record(const char* name, int64_t lastUsed, uint32_t difficulty) {
  mq::PlayersRecord_t record;
  // The name field holds no terminator when the name fills it (one seed's name does).
  const size_t length = std::min(std::strlen(name), static_cast<size_t>(mq::kProfileNameChars));
  std::memset(record.m_szName, 0, mq::kProfileNameChars);
  std::memcpy(record.m_szName, name, length);
  record.m_iCreated = 1700000000;
  record.m_iLastUsed = lastUsed;
  record.m_uDifficulty = difficulty;
  for (int i = 0; i < mq::kProfileMapCounters; ++i) record.m_aMapCounters[i] = static_cast<uint32_t>(i % 3);
  return record;
}

bool Write(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && written;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  const std::string folder = std::string(argv[1]) + "/PlayersFile";
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  const std::vector<mq::PlayersRecord_t> three = {Record("Anna", 1700000300, 0),
                                                  Record("bertram_the_long_nam", 1700000200, 2),
                                                  Record("Cy", 1700000100, 1)};
  std::vector<uint8_t> empty = mq::PlayersFileBytes({});
  std::vector<uint8_t> one = mq::PlayersFileBytes({Record("victor", 1700000000, 1)});
  std::vector<uint8_t> full = mq::PlayersFileBytes(three);
  // The third record's name empty: the list ends before it.
  std::vector<mq::PlayersRecord_t> endsEarly = three;
  endsEarly[2].m_szName[0] = '\0';
  // Cut inside the last record's counters.
  std::vector<uint8_t> cut(full.begin(), full.end() - 300);
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
  } seeds[] = {
      {"empty_list", empty},    {"one_profile", one},
      {"three_profiles", full}, {"third_name_empty", mq::PlayersFileBytes(endsEarly)},
      {"cut_in_counters", cut},
  };
  for (const auto& seed : seeds)
    if (!Write(folder + "/" + seed.name, seed.bytes)) {
      std::fprintf(stderr, "cannot write the seeds into %s\n", folder.c_str());
      return 1;
    }
  return 0;
}
