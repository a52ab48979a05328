// DatagramTransportBench.cpp -- the datagram transport's reliable stream over an in-memory
// network against the same messages through an in-process link queue, and the packet heap
// against malloc and free.
//
// BM_StreamVsLinkQueue: each iteration sends a batch of messages of the given size from one
// connection to the other (packing into data packets, acknowledgements, reassembly into the
// inbound queue) and pops them, then pushes and pops the same messages through one queue. The
// reported time is the stream's; "ratio" is its time over the queue's.
// BM_HeapVsMalloc: each iteration allocates and releases the blocks of a window's worth of
// traffic (payloads and small control blocks, released out of order) from the packet heap, then
// the same sizes with malloc and free; "ratio" is the heap's time over malloc's (below 1: the
// heap is the faster).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <vector>

#include "net/NetThreadRandom.h"
#include "net/NetThreadSockSystem.h"
#include "net/NetThreadSocket.h"
#include "platform/winsock/WinSock.h"

namespace {
using Clock = std::chrono::steady_clock;

struct Wire_t {
  uint16_t m_uToPort;
  std::vector<uint8_t> m_Bytes;
};
std::deque<Wire_t> g_Wire;

int Capture(winsock::SOCKET, const void* data, int length, const winsock::sockaddr_in* to, int*) {
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  g_Wire.push_back({winsock::ntohs(to->sin_port), std::vector<uint8_t>(bytes, bytes + length)});
  return length;
}

// Two connected stream connections on ports 1 and 2.
struct Pair_t {
  Pair_t()
      : systemA(winsock::INVALID_SOCKET, 1),
        systemB(winsock::INVALID_SOCKET, 2),
        a("a", &systemA, &ownerA, ownerA.GetOutboundQueue(), ownerA.GetInboundQueue(), 0),
        b("b", &systemB, &ownerB, ownerB.GetOutboundQueue(), ownerB.GetInboundQueue(), 0) {
    ownerA.SetStream(&a);
    ownerB.SetStream(&b);
    a.StartConnect(NetMakeAddress(0x7F000001u, 2));
    uint8_t request[kNetHandshakeSize];
    std::memcpy(request, g_Wire.front().m_Bytes.data(), kNetHandshakeSize);
    g_Wire.clear();
    uint32_t id = 0;
    uint16_t port = 0;
    NetReadHandshake(request, kNetHandshakeSize, kNetMagicConnect, &id, &port);
    b.StartServing(NetMakeAddress(0x7F000001u, port), id);
    for (int turn = 0; turn < 10 && !(a.IsWorking() && b.IsWorking()); ++turn) Step();
  }
  // Every datagram on the wire delivered, then both connections send what they have.
  void Step() {
    while (!g_Wire.empty()) {
      Wire_t w = std::move(g_Wire.front());
      g_Wire.pop_front();
      (w.m_uToPort == 2 ? b : a).Receive(w.m_Bytes.data(), static_cast<int32_t>(w.m_Bytes.size()));
    }
    a.SendPending();
    b.SendPending();
  }
  NetThreadSockSystem_c systemA, systemB;
  NetThreadSocketClient_c ownerA, ownerB;
  NetThreadSocket_c a, b;
};

void BM_StreamVsLinkQueue(benchmark::State& state) {
  const int32_t size = static_cast<int32_t>(state.range(0));
  constexpr int kBatch = 32;
  winsock::SetSendToHook(Capture);
  g_Wire.clear();
  std::vector<uint8_t> message(static_cast<size_t>(size)), buffer(kNetMaxMessageSize);
  for (int32_t i = 0; i < size; ++i) message[static_cast<size_t>(i)] = static_cast<uint8_t>(i * 7 + 3);
  double streamSeconds = 0, queueSeconds = 0;
  {
    Pair_t pair;
    NetThreadLocalQueue_c queue;
    if (!pair.a.IsWorking() || !pair.b.IsWorking()) state.SkipWithError("no connection");
    for (auto _ : state) {
      auto start = Clock::now();
      for (int i = 0; i < kBatch; ++i) pair.ownerA.Send(message.data(), size, true);
      for (int received = 0; received < kBatch;) {
        pair.Step();
        while (pair.ownerB.Receive(buffer.data(), kNetMaxMessageSize) > 0) ++received;
      }
      auto middle = Clock::now();
      for (int i = 0; i < kBatch; ++i) queue.Push(message.data(), size);
      for (int i = 0; i < kBatch; ++i) benchmark::DoNotOptimize(queue.Pop(buffer.data(), kNetMaxMessageSize));
      auto end = Clock::now();
      const double t = std::chrono::duration<double>(middle - start).count();
      streamSeconds += t;
      queueSeconds += std::chrono::duration<double>(end - middle).count();
      state.SetIterationTime(t);
    }
  }
  winsock::SetSendToHook(nullptr);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kBatch * size);
  state.counters["ratio"] = queueSeconds > 0 ? streamSeconds / queueSeconds : 0;
}

void BM_HeapVsMalloc(benchmark::State& state) {
  constexpr int kBlocks = 64;
  int32_t sizes[kBlocks];
  for (int i = 0; i < kBlocks; ++i) sizes[i] = i % 4 == 3 ? 32 : 1392 - (i * 37) % 600;
  // Released in an order that is neither the allocation order nor its reverse.
  int order[kBlocks];
  for (int i = 0; i < kBlocks; ++i) order[i] = (i * 29) % kBlocks;
  NetThreadMemory_c heap;
  uint8_t* heapBlocks[kBlocks] = {};
  void* mallocBlocks[kBlocks] = {};
  double heapSeconds = 0, mallocSeconds = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    for (int i = 0; i < kBlocks; ++i) {
      heap.Allocate(&heapBlocks[i], sizes[i]);
      heapBlocks[i][0] = static_cast<uint8_t>(i);
    }
    for (int i : order) heap.Release(&heapBlocks[i]);
    auto middle = Clock::now();
    for (int i = 0; i < kBlocks; ++i) {
      mallocBlocks[i] = std::malloc(static_cast<size_t>(sizes[i]));
      static_cast<uint8_t*>(mallocBlocks[i])[0] = static_cast<uint8_t>(i);
    }
    for (int i : order) std::free(mallocBlocks[i]);
    benchmark::ClobberMemory();
    auto end = Clock::now();
    const double t = std::chrono::duration<double>(middle - start).count();
    heapSeconds += t;
    mallocSeconds += std::chrono::duration<double>(end - middle).count();
    state.SetIterationTime(t);
  }
  state.SetItemsProcessed(state.iterations() * kBlocks);
  state.counters["ratio"] = mallocSeconds > 0 ? heapSeconds / mallocSeconds : 0;
}
}  // namespace

BENCHMARK(BM_StreamVsLinkQueue)->Arg(64)->Arg(12000)->UseManualTime();
BENCHMARK(BM_HeapVsMalloc)->UseManualTime();

BENCHMARK_MAIN();
