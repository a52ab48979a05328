// Crc32Bench.cpp -- the engine's CRC-32 against zlib's crc32 called directly.
//
// Each iteration runs one batch through Crc32 and one through zlib, back to back on the same
// bytes. The reported time is the engine's; "ratio" is zlib's time over the engine's (the aim:
// 1.0 within noise, since the engine's function is zlib's).
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>
#include <zlib.h>

#include "core/Crc32.h"

namespace {
using Clock = std::chrono::steady_clock;

void BM_Crc32VsZlib(benchmark::State& state) {
  const size_t size = static_cast<size_t>(state.range(0));
  const int batch = static_cast<int>(std::max<size_t>(1, (1 << 16) / size));
  std::vector<unsigned char> bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<unsigned char>(i * 131 + 7);

  double engineSeconds = 0, zlibSeconds = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    for (int i = 0; i < batch; ++i) benchmark::DoNotOptimize(Crc32(bytes.data(), size));
    auto middle = Clock::now();
    for (int i = 0; i < batch; ++i) benchmark::DoNotOptimize(crc32(0, bytes.data(), static_cast<uInt>(size)));
    auto end = Clock::now();
    const double t = std::chrono::duration<double>(middle - start).count();
    engineSeconds += t;
    zlibSeconds += std::chrono::duration<double>(end - middle).count();
    state.SetIterationTime(t);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * batch * static_cast<int64_t>(size));
  state.counters["ratio"] = engineSeconds > 0 ? zlibSeconds / engineSeconds : 0;
}
}  // namespace

BENCHMARK(BM_Crc32VsZlib)->Arg(4)->Arg(16)->Arg(256)->Arg(4096)->Arg(65536)->UseManualTime();

BENCHMARK_MAIN();
