// RpgTablesBench.cpp -- the role-playing module's start over generated tables of 4,000 rows each
// (maps are cut at 128 by the table), against the same rows read through CsvReader_c alone.
//
// Each iteration starts and shuts the module down, then opens every table with a plain reader and
// reads every row and every cell of it as text. The reported time is the module's; "ratio" is the
// module's time over the plain reading (the cost of building the records, their string tables and
// the reload registration over the bare reading).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/CsvReader.h"
#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "game/ModuleRpg.h"

namespace {
using Clock = std::chrono::steady_clock;
constexpr int kRows = 4000;

struct Table_t {
  const char* m_pszFile;
  std::vector<const char*> m_Columns;
};

const std::vector<Table_t>& Tables() {
  static const std::vector<Table_t> tables = {
      {"maps.csv",
       {"lit_name", "town_flag", "map_level", "minimap_type", "hazard", "map_party", "load_pics"}},
      {"characters.csv", {"class", "level", "Gender", "Alignment"}},
      {"character_quest.csv", {"CharacterLiteraryName", "NonResurrectable", "VUP"}},
      {"portals.csv", {"PortalName", "MapName", "IsLocked", "IsPortal", "IsInitial"}},
      {"quest_notes.csv", {"Format", "Priority", "Color"}},
      {"quest_names.csv", {"MainQuest", "Text"}},
      {"quests.csv", {"PlaceTagTechName", "LocTechName", "PointName", "Description", "Type", "Effect"}},
      {"quest_desc.csv", {"ParentHead", "ConclusionFuncName", "Text"}},
      {"quest_marks.csv", {"placetags"}},
      {"dialogs_bench.csv", {"Text"}},
      {"filling_dialogs.csv", {"Text"}},
  };
  return tables;
}

std::string Cell(const char* column, int row) {
  const std::string name(column);
  if (name == "placetags") return "tag_" + std::to_string(row) + " tag_" + std::to_string(row + 1);
  if (name == "PlaceTagTechName") return "Place_" + std::to_string(row);
  if (name == "Gender") return row % 2 ? "female" : "male";
  if (name == "Alignment") return row % 3 ? "evil" : "good";
  if (name == "Color") return "ff00" + std::to_string(row % 90 + 10);
  if (name.rfind("Is", 0) == 0 || name == "MainQuest" || name == "VUP" || name == "town_flag")
    return std::to_string(row % 2);
  if (name == "load_pics") return "pic_a pic_b";
  return "value_" + std::to_string(row * 7 % 1000);
}

std::string MakeMedia() {
  const std::string folder = (std::filesystem::temp_directory_path() / "morquist-bench-rpg-tables").string();
  std::filesystem::create_directories(folder);
  for (const Table_t& table : Tables()) {
    std::string text = "@head";
    for (const char* column : table.m_Columns) text += std::string(",") + column;
    text += "\n";
    for (int row = 0; row < kRows; ++row) {
      // Quest marks name the quests of quest_names.csv, which use the same keys.
      text += "key_" + std::to_string(row);
      for (const char* column : table.m_Columns) text += "," + Cell(column, row);
      text += "\n";
    }
    std::ofstream(folder + "/" + table.m_pszFile, std::ios::binary) << text;
  }
  return folder;
}

size_t ReadPlain() {
  size_t cells = 0;
  char key[64];
  char cell[1024];
  for (const Table_t& table : Tables()) {
    CsvReader_c reader;
    if (!reader.Open(table.m_pszFile)) continue;
    reader.Rewind();
    while (reader.NextRow(key, sizeof(key)))
      for (const char* column : table.m_Columns)
        cells += reader.GetString(column, cell, sizeof(cell)) ? 1 : 0;
  }
  return cells;
}

void BM_ModuleRpgInitAgainstPlainReading(benchmark::State& state) {
  FileSystemClear();
  const std::string media = MakeMedia();
  FileAddSearchPath(media.c_str(), false, false);
  ModuleRpg_c* module = GetModuleRpg();
  double moduleSeconds = 0, plainSeconds = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    benchmark::DoNotOptimize(module->Init());
    module->Shutdown();
    auto middle = Clock::now();
    benchmark::DoNotOptimize(ReadPlain());
    auto end = Clock::now();
    const double t = std::chrono::duration<double>(middle - start).count();
    moduleSeconds += t;
    plainSeconds += std::chrono::duration<double>(end - middle).count();
    state.SetIterationTime(t);
  }
  state.counters["ratio"] = plainSeconds > 0 ? moduleSeconds / plainSeconds : 0;
  FileSystemClear();
  std::error_code error;
  std::filesystem::remove_all(media, error);
}
}  // namespace

BENCHMARK(BM_ModuleRpgInitAgainstPlainReading)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
