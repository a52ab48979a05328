// GameNetPackBench.cpp -- packing a 20-field message and dispatching it to its client handler,
// against copying its record.
//
// Each iteration packs a batch of one message of 20 fields (integers of every encoded length,
// floats, a double, a vector, booleans and a short text) into a packet and dispatches the packet
// to the client's handler, which unpacks it into a zeroed record (the batch in one profiler
// sample, as the client's receive loop takes it); then it copies the record into
// a packet buffer and back into a cleared record and calls the same handler. The reported time is
// the pack and dispatch; "ratio" is its time over the copies' (the aim: at most 5), "bytes" the
// packet's length. The message's id is one the catalogue leaves free, and one round trip is
// checked byte for byte before the timing.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <cstring>

#include "net/GameNetDescriptor.h"
#include "net/ModuleGameNet.h"
#include "net/NetPacket.h"

namespace {
using Clock = std::chrono::steady_clock;

struct TwentyFields_t {
  uint32_t m_uId;
  int32_t m_aiSmall[4];  // one byte each on the wire
  int32_t m_aiMedium[3];
  int32_t m_aiLarge[2];
  float m_afValues[3];
  double m_dTime;
  float m_afPosition[3];
  uint8_t m_abFlags[4];
  char m_szName[32];
  uint32_t m_uMask;
};

class TwentyFieldsDescriptor_c : public GameNetMsgHandler_c {
 public:
  explicit TwentyFieldsDescriptor_c(int32_t id) : GameNetMsgHandler_c(sizeof(TwentyFields_t), id, "NET_MSG_BENCH") {
    using R = TwentyFields_t;
    for (int i = 0; i < 4; ++i) AddField(g_pGameNetType_int32, offsetof(R, m_aiSmall) + 4 * i, 4);
    for (int i = 0; i < 3; ++i) AddField(g_pGameNetType_int32, offsetof(R, m_aiMedium) + 4 * i, 4);
    for (int i = 0; i < 2; ++i) AddField(g_pGameNetType_int32, offsetof(R, m_aiLarge) + 4 * i, 4);
    for (int i = 0; i < 3; ++i) AddField(g_pGameNetType_float, offsetof(R, m_afValues) + 4 * i, 4);
    GAMENET_FIELD(g_pGameNetType_double, R, m_dTime);
    GAMENET_FIELD(g_pGameNetTypeVector3slow, R, m_afPosition);
    for (int i = 0; i < 4; ++i) AddField(g_pGameNetType_bool, offsetof(R, m_abFlags) + i, 1);
    GAMENET_FIELD(g_pGameNetTypeString, R, m_szName);
    GAMENET_FIELD(g_pGameNetTypeDWORD, R, m_uMask);
  }
};

int64_t g_iSum = 0;

class BenchHandler_c : public ClientMessage_c {
 public:
  explicit BenchHandler_c(int32_t id) : ClientMessage_c(id) {}
  void Execute(void* record) override { g_iSum += static_cast<const TwentyFields_t*>(record)->m_aiLarge[1]; }
};

// Once before the timing: the dispatched record must be the packed one, byte for byte.
class CheckHandler_c : public ClientMessage_c {
 public:
  CheckHandler_c(int32_t id, const TwentyFields_t* expected, bool* matched)
      : ClientMessage_c(id), m_pExpected(expected), m_pMatched(matched) {}
  void Execute(void* record) override { *m_pMatched = std::memcmp(record, m_pExpected, sizeof(TwentyFields_t)) == 0; }

 private:
  const TwentyFields_t* m_pExpected;
  bool* m_pMatched;
};

void BM_PackAndDispatchVsRecordCopy(benchmark::State& state) {
  GetModuleGameNet()->Init();
  // The message takes an id the catalogue leaves free: under a taken id the catalogue's own
  // descriptor would be packed instead, and the figure would be some other message's.
  int32_t id = kGameNetMessageIds - 1;
  while (id >= 0 && GameNetGetDescriptor(id)) --id;
  if (id < 0 || !GameNetRegisterDescriptor(new TwentyFieldsDescriptor_c(id))) {
    state.SkipWithError("no free message id for the 20-field descriptor");
    GetModuleGameNet()->Shutdown();
    return;
  }
  TwentyFields_t record;
  std::memset(&record, 0, sizeof(record));  // the padding too: the check compares every byte
  record.m_uId = static_cast<uint32_t>(id);
  const int32_t small[4] = {1, -1, 100, -60}, medium[3] = {1000, -2000, 500000},
                large[2] = {2000000000, -123456789};
  std::memcpy(record.m_aiSmall, small, sizeof(small));
  std::memcpy(record.m_aiMedium, medium, sizeof(medium));
  std::memcpy(record.m_aiLarge, large, sizeof(large));
  record.m_afValues[0] = 0.5f;
  record.m_afValues[1] = 100.0f;
  record.m_afValues[2] = -3.25f;
  record.m_dTime = 1234.5;
  record.m_afPosition[0] = 10.0f;
  record.m_afPosition[1] = 0.0f;
  record.m_afPosition[2] = -20.0f;
  record.m_abFlags[0] = record.m_abFlags[3] = 1;
  std::strcpy(record.m_szName, "goblin_archer_07");
  record.m_uMask = 0xF0F0F0F0;

  alignas(16) uint8_t packet[kNetMaxPacketSize];
  bool matched = false;
  GameNetRegisterClientMessage(new CheckHandler_c(id, &record, &matched));
  GameNetBuffer_t check = GameNetWriteBuffer(1, packet, sizeof(packet));
  if (!GameNetPackMessage(&record, &check) || !ClientDispatchMessage(packet, check.m_iPosition) || !matched) {
    state.SkipWithError("the 20-field message does not come back as it was packed");
    GetModuleGameNet()->Shutdown();
    return;
  }
  state.counters["bytes"] = check.m_iPosition;
  BenchHandler_c* handler = new BenchHandler_c(id);
  GameNetRegisterClientMessage(handler);

  const int batch = 256;
  alignas(16) uint8_t copy[sizeof(TwentyFields_t)];
  double engineSeconds = 0, copySeconds = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    // As the client's receive loop: one profiler sample for the batch.
    ClientDispatchBatchBegin();
    for (int i = 0; i < batch; ++i) {
      GameNetBuffer_t buffer = GameNetWriteBuffer(1, packet, sizeof(packet));
      GameNetPackMessage(&record, &buffer);
      ClientDispatchMessage(packet, buffer.m_iPosition);
    }
    ClientDispatchBatchEnd();
    auto middle = Clock::now();
    for (int i = 0; i < batch; ++i) {
      std::memcpy(packet, &record, sizeof(record));
      benchmark::ClobberMemory();
      std::memset(copy, 0, sizeof(copy));
      std::memcpy(copy, packet, sizeof(record));
      static_cast<ClientMessage_c*>(handler)->Execute(copy);
    }
    auto end = Clock::now();
    const double t = std::chrono::duration<double>(middle - start).count();
    engineSeconds += t;
    copySeconds += std::chrono::duration<double>(end - middle).count();
    state.SetIterationTime(t);
  }
  benchmark::DoNotOptimize(g_iSum);
  GetModuleGameNet()->Shutdown();
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * batch);
  state.counters["ratio"] = copySeconds > 0 ? engineSeconds / copySeconds : 0;
}
}  // namespace

BENCHMARK(BM_PackAndDispatchVsRecordCopy)->UseManualTime();

BENCHMARK_MAIN();
