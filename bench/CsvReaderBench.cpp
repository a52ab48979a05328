// CsvReaderBench.cpp -- rows of a table read through CsvReader_c against the same bytes cut with
// std::getline and a hand split at the separators.
//
// Each iteration reads the whole 10,000-row table both ways, back to back. The reported time is
// the reader's; "ratio" is the reader's time over the baseline's (the aim: at most 1.5). The
// baseline copies every field into a string; the reader reads every row (argument 0) or every row
// and, through GetString, every cell of it (argument 1).
#include <benchmark/benchmark.h>

#include <chrono>
#include <sstream>
#include <string>
#include <vector>

#include "core/CsvReader.h"

namespace {
using Clock = std::chrono::steady_clock;
constexpr int kRows = 10000;
const char* const kColumns[] = {"name", "level", "hp", "mana", "speed", "school", "price"};

std::string MakeTable() {
  std::string table = "@head;name;level;hp;mana;speed;school;price\r\n";
  for (int i = 0; i < kRows; ++i) {
    table += "key" + std::to_string(i) + ";Some name " + std::to_string(i % 97) + ";" +
             std::to_string(i % 50) + ";" + std::to_string(100 + i) + ";" + std::to_string(i * 3) +
             ";1.25;fire;" + std::to_string(i * 7 % 1000) + "\r\n";
  }
  return table;
}

size_t HandSplit(const std::string& table) {
  std::istringstream in(table);
  std::string line;
  std::vector<std::string> fields;
  size_t cells = 0;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    fields.clear();
    size_t start = 0;
    for (size_t i = 0; i <= line.size(); ++i) {
      if (i == line.size() || line[i] == ';' || line[i] == ',') {
        fields.emplace_back(line, start, i - start);
        start = i + 1;
      }
    }
    cells += fields.size();
  }
  return cells;
}

size_t ReadAll(const std::string& table, bool cells) {
  CsvReader_c reader;
  reader.OpenMemory(table.data(), static_cast<uint32_t>(table.size()), kCsvFormatCsv);
  char key[64];
  char cell[64];
  size_t read = 0;
  while (reader.NextRow(key, sizeof(key))) {
    ++read;
    if (!cells) continue;
    for (const char* column : kColumns) read += reader.GetString(column, cell, sizeof(cell)) ? 1 : 0;
  }
  return read;
}

void BM_CsvRowsAgainstGetlineSplit(benchmark::State& state) {
  const std::string table = MakeTable();
  const bool cells = state.range(0) != 0;
  double readerSeconds = 0, baselineSeconds = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    benchmark::DoNotOptimize(ReadAll(table, cells));
    auto middle = Clock::now();
    benchmark::DoNotOptimize(HandSplit(table));
    auto end = Clock::now();
    const double t = std::chrono::duration<double>(middle - start).count();
    readerSeconds += t;
    baselineSeconds += std::chrono::duration<double>(end - middle).count();
    state.SetIterationTime(t);
  }
  state.counters["rows/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kRows / readerSeconds);
  state.counters["ratio"] = baselineSeconds > 0 ? readerSeconds / baselineSeconds : 0;
}
}  // namespace

BENCHMARK(BM_CsvRowsAgainstGetlineSplit)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
