// NetLinkBench.cpp -- a round trip over the in-process link against copying the same bytes.
//
// Each iteration sends a batch of messages from the client end to the server end and back
// (client Send, server Receive, server Send, client Receive), then copies the same bytes the
// same four times with memcpy through buffers of the same sizes. The reported time is the link's;
// "ratio" is the link's time over memcpy's (the aim for 12000-byte messages: at most 3).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "net/NetLink.h"

namespace {
using Clock = std::chrono::steady_clock;

void BM_LinkRoundTripVsMemcpy(benchmark::State& state) {
  const int32_t size = static_cast<int32_t>(state.range(0));
  const int batch = 64;
  std::vector<uint8_t> message(static_cast<size_t>(size)), serverBuffer(kNetMaxMessageSize),
      clientBuffer(kNetMaxMessageSize), queueA(static_cast<size_t>(size) * batch),
      queueB(static_cast<size_t>(size) * batch);
  for (int32_t i = 0; i < size; ++i) message[static_cast<size_t>(i)] = static_cast<uint8_t>(i * 13 + 1);
  NetworkStartLocal();
  g_pNetClient->Connect("127.0.0.1", 0);
  g_pNetServer->Poll(0);

  double linkSeconds = 0, copySeconds = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    for (int i = 0; i < batch; ++i) {
      g_pNetClient->Send(message.data(), size, true);
      int32_t received = g_pNetServer->Receive(0, serverBuffer.data(), kNetMaxMessageSize);
      g_pNetServer->Send(0, serverBuffer.data(), received, true);
      benchmark::DoNotOptimize(g_pNetClient->Receive(clientBuffer.data(), kNetMaxMessageSize));
    }
    auto middle = Clock::now();
    for (int i = 0; i < batch; ++i) {
      uint8_t* slotA = queueA.data() + static_cast<size_t>(i) * static_cast<size_t>(size);
      uint8_t* slotB = queueB.data() + static_cast<size_t>(i) * static_cast<size_t>(size);
      std::memcpy(slotA, message.data(), static_cast<size_t>(size));
      std::memcpy(serverBuffer.data(), slotA, static_cast<size_t>(size));
      std::memcpy(slotB, serverBuffer.data(), static_cast<size_t>(size));
      std::memcpy(clientBuffer.data(), slotB, static_cast<size_t>(size));
      benchmark::ClobberMemory();
    }
    auto end = Clock::now();
    const double t = std::chrono::duration<double>(middle - start).count();
    linkSeconds += t;
    copySeconds += std::chrono::duration<double>(end - middle).count();
    state.SetIterationTime(t);
  }
  NetworkStop();
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * batch * size * 2);
  state.counters["ratio"] = copySeconds > 0 ? linkSeconds / copySeconds : 0;
}
}  // namespace

BENCHMARK(BM_LinkRoundTripVsMemcpy)->Arg(32)->Arg(12000)->UseManualTime();

BENCHMARK_MAIN();
