// ArchiveReadBench.cpp -- reading every entry of a 50 MB archive through the file table.
//
// The archive holds 200 compressed entries of mixed kinds (text, structured binary, noisy data
// that packs to about half). Each iteration loads and frees every entry through FileOpen and
// FileClose (a positioned read and a whole-entry inflate each), then runs zlib's uncompress over
// the same packed bytes held in memory. The reported time is the file table's; "ratio" is zlib's
// time over the file table's (the aim: at least 2.5); "ratio_deflate_alone" is zlib's time over
// libdeflate's on the bytes in memory, the most the file table could reach on this machine.
#include <benchmark/benchmark.h>

#include <libdeflate.h>
#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "core/ArchiveWriter.h"
#include "core/FileArchive.h"
#include "core/FileSystem.h"

namespace {
using Clock = std::chrono::steady_clock;
constexpr int kEntries = 200;
constexpr size_t kEntryBytes = 256 * 1024;

std::string Entry(int index) {
  std::mt19937 random(static_cast<unsigned>(index));
  std::string bytes(kEntryBytes, '\0');
  static const char* const kWords[] = {"the ", "stone ", "wall ", "of ", "a ", "tower ", "road ", "north "};
  switch (index % 3) {
    case 0: {  // text
      size_t at = 0;
      while (at < bytes.size()) {
        const char* word = kWords[random() % 8];
        for (const char* c = word; *c && at < bytes.size(); ++c) bytes[at++] = *c;
      }
      break;
    }
    case 1:  // vertices: floats that change slowly
      for (size_t i = 0; i + 4 <= bytes.size(); i += 4) {
        float value = static_cast<float>(i % 4096) * 0.25f + static_cast<float>(random() % 4);
        std::memcpy(&bytes[i], &value, 4);
      }
      break;
    default:  // noise over 16 symbols
      for (char& c : bytes) c = static_cast<char>(random() % 16);
      break;
  }
  return bytes;
}

struct Archive_s {
  std::string m_Folder;
  std::vector<std::string> m_Names;
  std::vector<std::vector<uint8_t>> m_Packed;

  Archive_s() {
    m_Folder = (std::filesystem::temp_directory_path() / "morquist-bench-archive").string();
    std::filesystem::create_directories(m_Folder);
    std::vector<std::string> bytes;
    std::vector<ArchiveSource_t> sources;
    for (int i = 0; i < kEntries; ++i) {
      char name[32];
      std::snprintf(name, sizeof(name), "entry%03d.bin", i);
      m_Names.push_back(name);
      bytes.push_back(Entry(i));
    }
    for (int i = 0; i < kEntries; ++i)
      sources.push_back({m_Names[i].c_str(), bytes[i].data(), static_cast<uint32_t>(kEntryBytes), 0, true});
    ArchiveWrite((m_Folder + "/media.pk").c_str(), sources.data(), kEntries, 6);
    for (int i = 0; i < kEntries; ++i) {
      uLongf bound = compressBound(kEntryBytes);
      std::vector<uint8_t> packed(bound);
      compress2(packed.data(), &bound, reinterpret_cast<const Bytef*>(bytes[i].data()), kEntryBytes, 6);
      packed.resize(bound);
      m_Packed.push_back(std::move(packed));
    }
  }
  ~Archive_s() {
    std::error_code error;
    std::filesystem::remove_all(m_Folder, error);
  }
};

void BM_ArchiveEntriesVsUncompress(benchmark::State& state) {
  static Archive_s archive;
  FileSystemClear();
  ArchiveAttach((archive.m_Folder + "/media.pk").c_str(), ArchiveInsert);
  std::vector<uint8_t> out(kEntryBytes);
  libdeflate_decompressor* decompressor = libdeflate_alloc_decompressor();
  double tableSeconds = 0, zlibSeconds = 0, deflateSeconds = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    for (const std::string& name : archive.m_Names) {
      File_c* file = FileOpen(name.c_str());
      benchmark::DoNotOptimize(file->m_pData);
      FileClose(file);
    }
    auto middle = Clock::now();
    for (const std::vector<uint8_t>& packed : archive.m_Packed) {
      uLongf size = kEntryBytes;
      uncompress(out.data(), &size, packed.data(), packed.size());
      benchmark::DoNotOptimize(out.data());
    }
    auto end = Clock::now();
    for (const std::vector<uint8_t>& packed : archive.m_Packed) {
      libdeflate_zlib_decompress(decompressor, packed.data(), packed.size(), out.data(), kEntryBytes,
                                 nullptr);
      benchmark::DoNotOptimize(out.data());
    }
    auto last = Clock::now();
    double t = std::chrono::duration<double>(middle - start).count();
    tableSeconds += t;
    zlibSeconds += std::chrono::duration<double>(end - middle).count();
    deflateSeconds += std::chrono::duration<double>(last - end).count();
    state.SetIterationTime(t);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kEntries *
                          static_cast<int64_t>(kEntryBytes));
  state.counters["ratio"] = tableSeconds > 0 ? zlibSeconds / tableSeconds : 0;
  state.counters["ratio_deflate_alone"] = deflateSeconds > 0 ? zlibSeconds / deflateSeconds : 0;
  libdeflate_free_decompressor(decompressor);
  ArchiveDetachAll();
  FileSystemClear();
}
}  // namespace

BENCHMARK(BM_ArchiveEntriesVsUncompress)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
