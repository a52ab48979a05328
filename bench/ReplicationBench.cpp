// ReplicationBench.cpp -- the send cycle of 200 characters of 40 fields with 5 changed, against
// writing all 40 fields of each raw through the wire types.
//
// Each iteration changes 5 of the 40 fields (integers of several ranges, stepped floats and
// booleans) of every character, then runs each character's send cycle into a replicate window:
// the copy of what it sent into the class's scratch, the changes collected, the copy committed,
// the delta written. The baseline writes each character's 40 values through the matching wire
// types into a buffer. The reported time is the send cycles'; "ratio" is the baseline's time over
// theirs (the aim: at least 4); "bytes" the replicate's size over the baseline's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <memory>
#include <vector>

#include "net/GameNetDataStateObject.h"
#include "net/GameReplicate.h"

namespace {
using Clock = std::chrono::steady_clock;
constexpr int kCharacters = 200;
constexpr int kInts = 20, kFloats = 15, kBools = 5;
constexpr int kChanged = 5;

struct Character_t {
  Character_t() {
    GameNetDataTracker_T<Character_t>& table = GameNetDataTrackerOf<Character_t>();
    if (!table.IsEmpty()) return;
    for (int i = 0; i < kInts; ++i)
      table.PushMember(new GameNetDataClassInt_c(1, -1, i % 2 ? 1000 : INT_MAX), this, &m_aiValues[i]);
    table.m_uCurrentFlags |= GAMENET_DATA_VOLATILE;
    for (int i = 0; i < kFloats; ++i)
      table.PushMember(new GameNetDataClassFloat_c(1, -100000.0f, 100000.0f, 0.01f), this, &m_afValues[i]);
    for (int i = 0; i < kBools; ++i)
      table.PushMember(GameNetDataClassBoolean_c::GetShared(), this, &m_abFlags[i]);
  }
  int32_t m_aiValues[kInts] = {};
  float m_afValues[kFloats] = {};
  uint8_t m_abFlags[kBools] = {};
  GameNetDataStateObject_T<Character_t> m_Copy;
};

class Writer_c : public GameReplicate_c {
 public:
  Writer_c() : GameReplicate_c(3, kReplicateTagCharacters, true) {}
};

// Values stay inside every field's range however many rounds run.
void Change(Character_t& c, int round, int index) {
  for (int k = 0; k < kChanged; ++k) {
    const int field = (round * 7 + index * 3 + k * 8) % 40;
    if (field < kInts)
      c.m_aiValues[field] = (c.m_aiValues[field] + 1 + round % 5) % 1000;
    else if (field < kInts + kFloats)
      c.m_afValues[field - kInts] = std::fmod(c.m_afValues[field - kInts] + 0.5f, 1000.0f);
    else
      c.m_abFlags[field - kInts - kFloats] ^= 1;
  }
}

void BM_SendCycleVsRawWrites(benchmark::State& state) {
  std::vector<std::unique_ptr<Character_t>> characters;
  for (int i = 0; i < kCharacters; ++i) {
    characters.push_back(std::make_unique<Character_t>());
    for (int f = 0; f < kInts; ++f) characters.back()->m_aiValues[f] = (i * 37 + f * 11) % 900;
    for (int f = 0; f < kFloats; ++f) characters.back()->m_afValues[f] = static_cast<float>(i * 3 + f);
  }
  GameNetDataStateObject_c& scratch = GameNetDataScratchOf<Character_t>();
  Writer_c warm;
  for (auto& c : characters) warm.TransferDelta(&scratch, &c->m_Copy, c.get());

  std::vector<uint8_t> raw(kCharacters * 40 * 5 + 16);
  double cycleSeconds = 0, rawSeconds = 0;
  int64_t cycleBytes = 0, rawBytes = 0;
  int round = 0;
  for (auto _ : state) {
    for (int i = 0; i < kCharacters; ++i) Change(*characters[i], round, i);
    ++round;
    Writer_c replicate;
    auto start = Clock::now();
    for (auto& c : characters)
      if (!replicate.TransferDelta(&scratch, &c->m_Copy, c.get())) state.SkipWithError("a send cycle failed");
    auto middle = Clock::now();
    GameNetBuffer_t out = GameNetWriteBuffer(3, raw.data(), static_cast<int32_t>(raw.size()));
    for (auto& c : characters) {
      for (int32_t& v : c->m_aiValues) g_pGameNetType_int32->Write(&v, 4, &out);
      for (float& v : c->m_afValues) g_pGameNetType_float->Write(&v, 4, &out);
      for (uint8_t& v : c->m_abFlags) g_pGameNetType_bool->Write(&v, 1, &out);
    }
    benchmark::DoNotOptimize(raw.data());
    auto end = Clock::now();
    const double t = std::chrono::duration<double>(middle - start).count();
    cycleSeconds += t;
    rawSeconds += std::chrono::duration<double>(end - middle).count();
    cycleBytes += replicate.GetSize();
    rawBytes += out.m_iPosition;
    state.SetIterationTime(t);
  }
  state.SetItemsProcessed(state.iterations() * kCharacters);
  state.counters["ratio"] = cycleSeconds > 0 ? rawSeconds / cycleSeconds : 0;
  state.counters["bytes"] =
      rawBytes > 0 ? static_cast<double>(cycleBytes) / static_cast<double>(rawBytes) : 0;
}
}  // namespace

BENCHMARK(BM_SendCycleVsRawWrites)->UseManualTime();

BENCHMARK_MAIN();
