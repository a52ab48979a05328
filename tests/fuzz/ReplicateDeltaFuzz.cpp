// ReplicateDeltaFuzz.cpp -- fuzz target: one object delta of a record with a field of every kind,
// read on any channel.
//
// The input is [channel byte] then the delta. A read either fails and leaves the scratch clean, or
// applies values that lie inside their ranges; what was read, written again on channel 0 and read
// back, applies the same values.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "tools/ReplicateSeeds.h"

namespace {
bool InRanges(const ReplicateFuzzRecord_t& r) {
  if (r.m_bFlag > 1 || r.m_bClientFlag > 1 || r.m_iSmall < -3 || r.m_iSmall > 3) return false;
  for (int32_t v : r.m_aiFive)
    if (v < -50 || v > 50) return false;
  for (int32_t v : r.m_aiWide)
    if (v < 0 || v > 1) return false;
  if (!std::isfinite(r.m_fScalar) || std::fabs(r.m_fScalar) > 1.0e6f) return false;
  for (float v : r.m_afQuantised)
    if (!(v >= 0.0f && v <= 100.0f)) return false;
  for (float v : r.m_afRaw)
    if (!std::isfinite(v)) return false;
  return true;
}

bool SameValues(const ReplicateFuzzRecord_t& a, const ReplicateFuzzRecord_t& b) {
  return a.m_bFlag == b.m_bFlag && a.m_iWhole == b.m_iWhole && a.m_iSmall == b.m_iSmall &&
         !std::memcmp(a.m_aiFive, b.m_aiFive, sizeof(a.m_aiFive)) &&
         !std::memcmp(a.m_aiWide, b.m_aiWide, sizeof(a.m_aiWide)) &&
         !std::memcmp(&a.m_fScalar, &b.m_fScalar, 4) &&
         !std::memcmp(a.m_afQuantised, b.m_afQuantised, sizeof(a.m_afQuantised)) &&
         !std::memcmp(a.m_afRaw, b.m_afRaw, sizeof(a.m_afRaw)) && a.m_bClientFlag == b.m_bClientFlag;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 20000) return 0;
  static ReplicateFuzzRecord_t prototype;  // builds the table
  GameNetDataStateObject_c& scratch = GameNetDataScratchOf<ReplicateFuzzRecord_t>();
  GameNetBuffer_t in = GameNetReadBuffer(data[0] % 5, data + 1, static_cast<int32_t>(size - 1));
  if (!scratch.ReadDelta(&in)) {
    if (!scratch.IsClean()) std::abort();
    return 0;
  }
  ReplicateFuzzRecord_t applied;
  scratch.Apply(&applied);
  if (!InRanges(applied)) std::abort();

  uint8_t buffer[20000];
  GameNetBuffer_t out = GameNetWriteBuffer(0, buffer, sizeof(buffer));
  if (!scratch.WriteDelta(&out)) std::abort();
  GameNetDataStateObject_c again(&GameNetDataTrackerOf<ReplicateFuzzRecord_t>());
  GameNetBuffer_t back = GameNetReadBuffer(0, buffer, out.m_iPosition);
  if (!again.ReadDelta(&back) || back.m_iPosition != back.m_iSize) std::abort();
  ReplicateFuzzRecord_t reapplied;
  again.Apply(&reapplied);
  if (!SameValues(applied, reapplied)) std::abort();
  return 0;
}
