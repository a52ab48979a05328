// FileCacheBench.cpp -- the start-up file table from the cache against a walk of the media tree.
//
// The tree holds 20,000 files in 2,000 folders (below the folder table's 4,096), named as media
// files are (words, a number, an extension). Each iteration
// fills the table once from the file-system cache and once by walking the tree, emptying it after
// each. The reported time is the cache's; "ratio" is the walk's time over the cache's (the aim: at
// least 10).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/FileCache.h"
#include "core/FileSystem.h"
#include "core/FileTable.h"

namespace {
using Clock = std::chrono::steady_clock;
constexpr int kFolders = 2000;
constexpr int kFilesPerFolder = 10;

std::string FileName(int folder, int file) {
  static const char* const kWords[] = {"stone", "wall",  "grass", "tree",  "rock", "barrel",
                                       "chest", "door",  "torch", "sword", "orc",  "wolf",
                                       "house", "tower", "road",  "water"};
  static const char* const kExtensions[] = {".dds", ".msh", ".ogg", ".lua", ".csv", ".tga", ".ani", ".ls"};
  unsigned n = static_cast<unsigned>(folder * kFilesPerFolder + file) * 2654435761u;
  char name[96];
  std::snprintf(name, sizeof(name), "%s_%s_%s_%d%s", kWords[n >> 28], kWords[(n >> 24) & 15],
                kWords[(n >> 20) & 15], folder * kFilesPerFolder + file, kExtensions[(n >> 17) & 7]);
  return name;
}

struct Tree_s {
  std::string m_Root;
  Tree_s() {
    m_Root = (std::filesystem::temp_directory_path() / "morquist-bench-tree").string();
    std::filesystem::remove_all(m_Root);
    char path[512];
    for (int folder = 0; folder < kFolders; ++folder) {
      std::snprintf(path, sizeof(path), "%s/area%02d/folder%04d", m_Root.c_str(), folder % 40, folder);
      std::filesystem::create_directories(path);
      for (int file = 0; file < kFilesPerFolder; ++file) {
        std::snprintf(path, sizeof(path), "%s/area%02d/folder%04d/%s", m_Root.c_str(), folder % 40, folder,
                      FileName(folder, file).c_str());
        std::ofstream(path) << "x";
      }
    }
    std::ofstream(m_Root + "/filesystemcache.bin");
    SetMediaRootOverride(m_Root.c_str());
    FileSystemClear();
    FileAddSearchPath(m_Root.c_str(), true, false);
    FileSystemCacheWrite((m_Root + "\\filesystemcache.bin").c_str());
    FileSystemClear();
  }
  ~Tree_s() {
    SetMediaRootOverride(nullptr);
    std::error_code error;
    std::filesystem::remove_all(m_Root, error);
  }
};

void BM_CacheVsWalk(benchmark::State& state) {
  static Tree_s tree;
  double cacheSeconds = 0, walkSeconds = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    SetFileSystemCacheName((tree.m_Root + "\\filesystemcache.bin").c_str());
    bool read = FileSystemCacheRead();
    auto middle = Clock::now();
    FileSystemClear();
    auto walkStart = Clock::now();
    FileAddSearchPath(tree.m_Root.c_str(), true, false);
    auto end = Clock::now();
    FileSystemClear();
    if (!read) state.SkipWithError("the cache was not read");
    double t = std::chrono::duration<double>(middle - start).count();
    cacheSeconds += t;
    walkSeconds += std::chrono::duration<double>(end - walkStart).count();
    state.SetIterationTime(t);
  }
  state.counters["ratio"] = cacheSeconds > 0 ? walkSeconds / cacheSeconds : 0;
}
}  // namespace

BENCHMARK(BM_CacheVsWalk)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
