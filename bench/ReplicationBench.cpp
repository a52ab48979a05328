// ReplicationBench.cpp -- the send cycle of 200 characters of 40 fields with 5 changed, against
// writing all 40 fields of each raw through the wire types.
//
// Each iteration changes 5 of the 40 fields (integers of several ranges, stepped floats and
// booleans) of every character through its setters, as the game's replicated classes write them,
// then runs each character's send cycle into a replicate window. The baseline writes each
// character's 40 values through the matching wire types into a buffer. The reported time is the
// send cycles'; "ratio" is the baseline's time over theirs (the aim: at least 4); "bytes" the
// replicate's size over the baseline's. The second benchmark runs the same characters of a class
// that keeps no changes, whose cycle compares every field with what was sent.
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

template <bool kMarked>
struct Character_T {
  Character_T() {
    GameNetDataTracker_T<Character_T>& table = GameNetDataTrackerOf<Character_T>();
    if (!table.IsEmpty()) return;
    if (kMarked) {
      table.SetChangesMember(this, &m_Changes);
      table.m_uCurrentFlags |= GAMENET_DATA_MARKED;
    }
    for (int i = 0; i < kInts; ++i)
      table.PushMember(new GameNetDataClassInt_c(1, -1, i % 2 ? 1000 : INT_MAX), this, &m_aiValues[i]);
    table.m_uCurrentFlags |= GAMENET_DATA_VOLATILE;
    for (int i = 0; i < kFloats; ++i)
      table.PushMember(new GameNetDataClassFloat_c(1, -100000.0f, 100000.0f, 0.01f), this, &m_afValues[i]);
    for (int i = 0; i < kBools; ++i)
      table.PushMember(GameNetDataClassBoolean_c::GetShared(), this, &m_abFlags[i]);
  }
  int32_t GetInt(int i) const { return m_aiValues[i]; }
  float GetFloat(int i) const { return m_afValues[i]; }
  uint8_t GetFlag(int i) const { return m_abFlags[i]; }
  void SetInt(int i, int32_t value) {
    m_aiValues[i] = value;
    m_Changes.Mark(i);
  }
  void SetFloat(int i, float value) {
    m_afValues[i] = value;
    m_Changes.Mark(kInts + i);
  }
  void SetFlag(int i, uint8_t value) {
    m_abFlags[i] = value;
    m_Changes.Mark(kInts + kFloats + i);
  }

 private:
  int32_t m_aiValues[kInts] = {};
  float m_afValues[kFloats] = {};
  uint8_t m_abFlags[kBools] = {};
  GameNetDataChanges_c m_Changes;

 public:
  GameNetDataStateObject_T<Character_T> m_Copy;
};

class Writer_c : public GameReplicate_c {
 public:
  Writer_c() : GameReplicate_c(3, kReplicateTagCharacters, true) {}
};

// Values stay inside every field's range however many rounds run.
template <bool kMarked>
void Change(Character_T<kMarked>& c, int round, int index) {
  for (int k = 0; k < kChanged; ++k) {
    const int field = (round * 7 + index * 3 + k * 8) % 40;
    if (field < kInts)
      c.SetInt(field, (c.GetInt(field) + 1 + round % 5) % 1000);
    else if (field < kInts + kFloats)
      c.SetFloat(field - kInts, std::fmod(c.GetFloat(field - kInts) + 0.5f, 1000.0f));
    else
      c.SetFlag(field - kInts - kFloats, c.GetFlag(field - kInts - kFloats) ^ 1);
  }
}

template <bool kMarked>
void SendCyclesVsRawWrites(benchmark::State& state) {
  using Character_t = Character_T<kMarked>;
  std::vector<std::unique_ptr<Character_t>> characters;
  for (int i = 0; i < kCharacters; ++i) {
    characters.push_back(std::make_unique<Character_t>());
    for (int f = 0; f < kInts; ++f) characters.back()->SetInt(f, (i * 37 + f * 11) % 900);
    for (int f = 0; f < kFloats; ++f) characters.back()->SetFloat(f, static_cast<float>(i * 3 + f));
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
      for (int f = 0; f < kInts; ++f) {
        int32_t v = c->GetInt(f);
        g_pGameNetType_int32->Write(&v, 4, &out);
      }
      for (int f = 0; f < kFloats; ++f) {
        float v = c->GetFloat(f);
        g_pGameNetType_float->Write(&v, 4, &out);
      }
      for (int f = 0; f < kBools; ++f) {
        uint8_t v = c->GetFlag(f);
        g_pGameNetType_bool->Write(&v, 1, &out);
      }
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

void BM_SendCycleVsRawWrites(benchmark::State& state) { SendCyclesVsRawWrites<true>(state); }
void BM_SendCycleScannedVsRawWrites(benchmark::State& state) { SendCyclesVsRawWrites<false>(state); }
}  // namespace

BENCHMARK(BM_SendCycleVsRawWrites)->UseManualTime();
BENCHMARK(BM_SendCycleScannedVsRawWrites)->UseManualTime();

BENCHMARK_MAIN();
