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

// The message's wire form by code written for it alone: the same bytes, and on reading the same
// checks (the bit field's spare bits, each integer's form, the text's length and characters, the
// exact length), with no descriptor to follow and no dispatch. Its time over the copy's is what
// the wire form itself costs, a bound for any packer of it.
int32_t PackFixed(const TwentyFields_t& r, uint8_t* packet) {
  uint8_t* out = packet;
  *out++ = kGameNetMessageTag;
  *out++ = static_cast<uint8_t>(r.m_uId);
  uint8_t bits = 0;
  for (int i = 0; i < 4; ++i) bits = static_cast<uint8_t>(bits | (r.m_abFlags[i] != 0) << i);
  *out++ = bits;
  for (int32_t v : r.m_aiSmall) out += GameNetType_int32_c::EncodeWide(v, out);
  for (int32_t v : r.m_aiMedium) out += GameNetType_int32_c::EncodeWide(v, out);
  for (int32_t v : r.m_aiLarge) out += GameNetType_int32_c::EncodeWide(v, out);
  std::memcpy(out, r.m_afValues, 12);
  std::memcpy(out + 12, &r.m_dTime, 8);
  std::memcpy(out + 20, r.m_afPosition, 12);
  out += 32;
  const size_t length = strnlen(r.m_szName, sizeof(r.m_szName));
  if (length >= sizeof(r.m_szName)) return 0;
  *out++ = static_cast<uint8_t>(length);
  std::memcpy(out, r.m_szName, length);
  out += length;
  std::memcpy(out, &r.m_uMask, 4);
  return static_cast<int32_t>(out + 4 - packet);
}

bool UnpackFixed(const uint8_t* packet, int32_t size, TwentyFields_t* r) {
  const uint8_t* in = packet + 3;
  const uint8_t* const end = packet + size;
  if (size < 3 || (packet[2] >> 4) != 0) return false;
  for (int i = 0; i < 4; ++i) r->m_abFlags[i] = static_cast<uint8_t>((packet[2] >> i) & 1);
  // The nine integers lie side by side from the small ones on.
  int32_t values[9];
  for (int32_t& value : values) {
    const int32_t taken = end - in >= 8 ? GameNetType_int32_c::DecodeWide(in, &value)
                                        : GameNetType_int32_c::DecodeBytes(in, end, &value);
    if (taken == 0) return false;
    in += taken;
  }
  static_assert(offsetof(TwentyFields_t, m_aiLarge) + sizeof(r->m_aiLarge) - offsetof(TwentyFields_t, m_aiSmall) ==
                sizeof(values));
  std::memcpy(r->m_aiSmall, values, sizeof(values));
  if (end - in < 33) return false;
  std::memcpy(r->m_afValues, in, 12);
  std::memcpy(&r->m_dTime, in + 12, 8);
  std::memcpy(r->m_afPosition, in + 20, 12);
  in += 32;
  const int32_t length = *in++;
  if (length >= 32 || end - in != length + 4) return false;
  // The text's characters eight at a time (the last eight overlapping), as the control test of
  // one byte in eight: a borrow reaches a byte's top bit only when some byte is below 0x20.
  for (int32_t i = 0; i < length; i += 8) {
    uint64_t eight;
    const int32_t at = length < 8 ? 0 : (i + 8 <= length ? i : length - 8);
    if (length < 8) {
      eight = 0x2020202020202020u;
      std::memcpy(&eight, in, static_cast<size_t>(length));
    } else {
      std::memcpy(&eight, in + at, 8);
    }
    if ((eight - 0x2020202020202020u) & ~eight & 0x8080808080808080u) return false;
  }
  std::memcpy(r->m_szName, in, static_cast<size_t>(length));
  r->m_szName[length] = 0;
  std::memcpy(&r->m_uMask, in + length, 4);
  return true;
}

// Registers the 20-field message and its handler under an id the catalogue leaves free (under a
// taken id the catalogue's own descriptor would be packed, and the figure would be another
// message's), fills its record and checks one round trip byte for byte; false, the benchmark
// skipped, when that fails.
bool SetUpMessage(benchmark::State& state, TwentyFields_t* record, ClientMessage_c** handler) {
  GetModuleGameNet()->Init();
  int32_t id = kGameNetMessageIds - 1;
  while (id >= 0 && GameNetGetDescriptor(id)) --id;
  if (id < 0 || !GameNetRegisterDescriptor(new TwentyFieldsDescriptor_c(id))) {
    state.SkipWithError("no free message id for the 20-field descriptor");
    GetModuleGameNet()->Shutdown();
    return false;
  }
  std::memset(record, 0, sizeof(*record));  // the padding too: the check compares every byte
  record->m_uId = static_cast<uint32_t>(id);
  const int32_t small[4] = {1, -1, 100, -60}, medium[3] = {1000, -2000, 500000},
                large[2] = {2000000000, -123456789};
  std::memcpy(record->m_aiSmall, small, sizeof(small));
  std::memcpy(record->m_aiMedium, medium, sizeof(medium));
  std::memcpy(record->m_aiLarge, large, sizeof(large));
  record->m_afValues[0] = 0.5f;
  record->m_afValues[1] = 100.0f;
  record->m_afValues[2] = -3.25f;
  record->m_dTime = 1234.5;
  record->m_afPosition[0] = 10.0f;
  record->m_afPosition[1] = 0.0f;
  record->m_afPosition[2] = -20.0f;
  record->m_abFlags[0] = record->m_abFlags[3] = 1;
  std::strcpy(record->m_szName, "goblin_archer_07");
  record->m_uMask = 0xF0F0F0F0;

  alignas(16) uint8_t packet[kNetMaxPacketSize];
  alignas(16) uint8_t fixed[kNetMaxPacketSize];
  TwentyFields_t back;
  std::memset(&back, 0, sizeof(back));
  back.m_uId = record->m_uId;
  bool matched = false;
  GameNetRegisterClientMessage(new CheckHandler_c(id, record, &matched));
  GameNetBuffer_t check = GameNetWriteBuffer(1, packet, sizeof(packet));
  const int32_t fixedLength = PackFixed(*record, fixed);
  if (!GameNetPackMessage(record, &check) || !ClientDispatchMessage(packet, check.m_iPosition) || !matched ||
      fixedLength != check.m_iPosition || std::memcmp(fixed, packet, static_cast<size_t>(fixedLength)) != 0 ||
      !UnpackFixed(fixed, fixedLength, &back) || std::memcmp(&back, record, sizeof(back)) != 0) {
    state.SkipWithError("the 20-field message does not come back as it was packed");
    GetModuleGameNet()->Shutdown();
    return false;
  }
  state.counters["bytes"] = check.m_iPosition;
  *handler = new BenchHandler_c(id);
  GameNetRegisterClientMessage(*handler);
  return true;
}

// The copies of the baseline: the record into a packet buffer and back into a cleared record,
// then the handler.
void CopyRecords(const TwentyFields_t& record, uint8_t* packet, ClientMessage_c* handler, int batch) {
  alignas(16) uint8_t copy[sizeof(TwentyFields_t)];
  for (int i = 0; i < batch; ++i) {
    std::memcpy(packet, &record, sizeof(record));
    benchmark::ClobberMemory();
    std::memset(copy, 0, sizeof(copy));
    std::memcpy(copy, packet, sizeof(record));
    handler->Execute(copy);
  }
}

// Times a batch of the work against the copies of the same batch in the same run, on a message
// set up by SetUpMessage; "ratio" is the work's time over the copies'.
template <typename Work>
void TimeAgainstCopies(benchmark::State& state, const TwentyFields_t& record, ClientMessage_c* handler, Work work) {
  constexpr int kBatch = 256;
  alignas(16) uint8_t packet[kNetMaxPacketSize];
  double workSeconds = 0, copySeconds = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    work(packet, kBatch);
    auto middle = Clock::now();
    CopyRecords(record, packet, handler, kBatch);
    auto end = Clock::now();
    const double t = std::chrono::duration<double>(middle - start).count();
    workSeconds += t;
    copySeconds += std::chrono::duration<double>(end - middle).count();
    state.SetIterationTime(t);
  }
  benchmark::DoNotOptimize(g_iSum);
  GetModuleGameNet()->Shutdown();
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kBatch);
  state.counters["ratio"] = copySeconds > 0 ? workSeconds / copySeconds : 0;
}

void BM_PackAndDispatchVsRecordCopy(benchmark::State& state) {
  TwentyFields_t record;
  ClientMessage_c* handler = nullptr;
  if (!SetUpMessage(state, &record, &handler)) return;
  TimeAgainstCopies(state, record, handler, [&](uint8_t* packet, int batch) {
    // As the client's receive loop: one profiler sample for the batch.
    ClientDispatchBatchBegin();
    for (int i = 0; i < batch; ++i) {
      GameNetBuffer_t buffer = GameNetWriteBuffer(1, packet, kNetMaxPacketSize);
      GameNetPackMessage(&record, &buffer);
      ClientDispatchMessage(packet, buffer.m_iPosition);
    }
    ClientDispatchBatchEnd();
  });
}

void BM_FixedCodeVsRecordCopy(benchmark::State& state) {
  TwentyFields_t record;
  ClientMessage_c* handler = nullptr;
  if (!SetUpMessage(state, &record, &handler)) return;
  TimeAgainstCopies(state, record, handler, [&](uint8_t* packet, int batch) {
    for (int i = 0; i < batch; ++i) {
      const int32_t length = PackFixed(record, packet);
      benchmark::ClobberMemory();
      alignas(16) TwentyFields_t back;
      std::memset(&back, 0, sizeof(back));
      back.m_uId = packet[1];
      if (UnpackFixed(packet, length, &back)) handler->Execute(&back);
    }
  });
}
}  // namespace

BENCHMARK(BM_PackAndDispatchVsRecordCopy)->UseManualTime();
BENCHMARK(BM_FixedCodeVsRecordCopy)->UseManualTime();

BENCHMARK_MAIN();
