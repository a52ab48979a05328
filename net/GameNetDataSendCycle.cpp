// GameNetDataSendCycle.cpp -- the send cycle of a replicated object in one pass: the table's plan,
// each field compared with the last-sent copy, committed and written straight into the packet.
//
// The pass gives the bytes that the copy through the class's scratch gives (CopyFrom,
// CollectChanges, Commit, WriteDelta): the scratch would know the copy's values as they read back
// from the wire (a quantised float at its level) and only where the copy's marks are set and the
// field both travels and is taken on channel 0; the copy keeps a float within its step of what it
// holds. Values outside their range are taken at the nearest end of it, so neither the copy nor
// the delta ever holds one.
#include <emmintrin.h>

#include <bit>
#include <cmath>
#include <cstring>

#include "core/FloatToInt.h"
#include "net/GameNetDataStateObject.h"
#include "net/NetLog.h"

namespace {
int32_t CountBytes(int32_t count) { return count <= 127 ? 1 : count <= 32767 ? 2 : count <= 8388607 ? 3 : 4; }

float Decode(const GameNetDataFieldPlan_t& plan, int32_t level) {
  return static_cast<float>(level) * plan.m_fStep + plan.m_fMinimum;
}

// The level a float in range travels as.
int32_t Level(const GameNetDataFieldPlan_t& plan, float value) {
  const float q = (value - plan.m_fMinimum) / plan.m_fStep;
  const int64_t level = DoubleToInt64(static_cast<double>(q + 0.5f));
  return static_cast<int32_t>(level < plan.m_iTopLevel ? level : plan.m_iTopLevel);
}

bool FloatInRange(const GameNetDataFieldPlan_t& plan, float value) {
  return std::isfinite(value) && value >= plan.m_fMinimum && value <= plan.m_fMaximum;
}

bool FloatUnchanged(const GameNetDataFieldPlan_t& plan, float known, float value) {
  if (!(plan.m_fStep > 0.0f)) return known == value;
  const float difference = known - value;
  return -plan.m_fStep < difference && difference < plan.m_fStep;
}

void Report(GameNetDataFieldPlan_t& plan, int32_t index, int32_t channel, double value) {
  if (plan.m_bReported) return;
  plan.m_bReported = 1;
  if (plan.m_eKind == GAMENET_DATA_KIND_INT)
    NetLogPrintf(channel, 0, "Replicate: Warning: field %i took %g outside %i..%i; sent at the nearest end",
                 index, value, plan.m_iMinimum, plan.m_iMaximum);
  else
    NetLogPrintf(channel, 0, "Replicate: Warning: field %i took %g outside %g..%g; sent at the nearest end",
                 index, value, static_cast<double>(plan.m_fMinimum), static_cast<double>(plan.m_fMaximum));
}

int32_t RangedInt(GameNetDataFieldPlan_t& plan, int32_t index, int32_t channel, int32_t value) {
  if (value >= plan.m_iMinimum && value <= plan.m_iMaximum) [[likely]]
    return value;
  Report(plan, index, channel, value);
  return value < plan.m_iMinimum ? plan.m_iMinimum : plan.m_iMaximum;
}

float RangedFloat(GameNetDataFieldPlan_t& plan, int32_t index, int32_t channel, float value) {
  if (value >= plan.m_fMinimum && value <= plan.m_fMaximum && std::isfinite(value)) [[likely]]
    return value;
  Report(plan, index, channel, static_cast<double>(value));
  return value > plan.m_fMaximum ? plan.m_fMaximum : plan.m_fMinimum;  // NaN too goes low
}

int32_t LoadInt(const uint8_t* values, int32_t index) {
  int32_t value;
  std::memcpy(&value, values + 4 * index, 4);
  return value;
}

float LoadFloat(const uint8_t* values, int32_t index) {
  float value;
  std::memcpy(&value, values + 4 * index, 4);
  return value;
}

// Bits least significant first into bytes that fill from bit 0, as the wire's bit streams.
class Bits_c {
 public:
  explicit Bits_c(uint8_t* out) : m_pOut(out) {}
  void Put(uint32_t value, int32_t bits) {
    if (bits < 32) value &= (1u << bits) - 1u;
    m_uBits |= uint64_t{value} << m_iFilled;
    m_iFilled += bits;
    while (m_iFilled >= 8) {
      *m_pOut++ = static_cast<uint8_t>(m_uBits);
      m_uBits >>= 8;
      m_iFilled -= 8;
    }
  }
  uint8_t* Finish() {
    if (m_iFilled > 0) *m_pOut++ = static_cast<uint8_t>(m_uBits);
    return m_pOut;
  }

 private:
  uint8_t* m_pOut;
  uint64_t m_uBits = 0;
  int32_t m_iFilled = 0;
};

// The indices of one array field's changed elements; main thread only, as every send.
GrowArray_T<int32_t, 256>& ChangedIndices(int32_t count) {
  static GrowArray_T<int32_t, 256> indices;
  if (indices.Count() < count) indices.Resize(count);
  return indices;
}

// An array's dirty count and the indices or the marks that name them; gives the byte after.
uint8_t* WriteMarks(const GameNetDataFieldPlan_t& plan, const int32_t* changed, int32_t dirty, uint8_t* out) {
  const int32_t width = plan.m_uCountBytes;
  std::memcpy(out, &dirty, static_cast<size_t>(width));
  out += width;
  const int32_t markBytes = (plan.m_iCount + 7) / 8;
  if (int64_t{width} * dirty < markBytes) {
    for (int32_t k = 0; k < dirty; ++k, out += width)
      std::memcpy(out, &changed[k], static_cast<size_t>(width));
    return out;
  }
  std::memset(out, 0, static_cast<size_t>(markBytes));
  for (int32_t k = 0; k < dirty; ++k) out[changed[k] >> 3] |= static_cast<uint8_t>(1u << (changed[k] & 7));
  return out + markBytes;
}

// The bytes an array field's delta may take at most.
int64_t ArrayDeltaBytes(const GameNetDataFieldPlan_t& plan, int32_t dirty, int32_t valueBits) {
  const int64_t marks = std::min<int64_t>(int64_t{plan.m_uCountBytes} * dirty, (plan.m_iCount + 7) / 8);
  return 1 + plan.m_uCountBytes + marks + (int64_t{valueBits} * dirty + 7) / 8;
}

// The lanes of four marks that are clear.
__m128i Unmarked4(const uint8_t* marks) {
  uint32_t four;
  std::memcpy(&four, marks, 4);
  const __m128i zero = _mm_setzero_si128();
  const __m128i lanes = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int32_t>(four)), zero), zero);
  return _mm_cmpeq_epi32(lanes, zero);
}

// Appends the fields of a compared run that may have changed (unmarked, or differing from the
// copy) and gives their count; a boolean that has not changed is taken as the member holds it.
int32_t ScanRun(const GameNetDataScanRun_t& run, const uint8_t* member, uint8_t* known, const uint8_t* marks,
                int32_t* out) {
  const int32_t n = run.m_uFields;
  int32_t count = 0;
  auto push = [&](uint32_t changedBits, int32_t k) {
    for (; changedBits; changedBits &= changedBits - 1) out[count++] = run.m_iField + k + __builtin_ctz(changedBits);
  };
  int32_t k = 0;
  if (run.m_eKind == GAMENET_DATA_KIND_INT) {
    for (; k + 4 <= n; k += 4) {
      const __m128i value = _mm_loadu_si128(reinterpret_cast<const __m128i*>(member + 4 * k));
      const __m128i held = _mm_loadu_si128(reinterpret_cast<const __m128i*>(known + 4 * k));
      const __m128i same = _mm_andnot_si128(Unmarked4(marks + k), _mm_cmpeq_epi32(value, held));
      push(~static_cast<uint32_t>(_mm_movemask_ps(_mm_castsi128_ps(same))) & 15u, k);
    }
    for (; k < n; ++k) {
      const bool unchanged = marks[k] && LoadInt(member, k) == LoadInt(known, k);
      out[count] = run.m_iField + k;
      count += unchanged ? 0 : 1;
    }
  } else if (run.m_eKind == GAMENET_DATA_KIND_FLOAT) {
    const __m128 step = _mm_set1_ps(run.m_fStep), lowStep = _mm_set1_ps(-run.m_fStep);
    for (; k + 4 <= n; k += 4) {
      const __m128 value = _mm_loadu_ps(reinterpret_cast<const float*>(member + 4 * k));
      const __m128 held = _mm_loadu_ps(reinterpret_cast<const float*>(known + 4 * k));
      __m128 within;
      if (run.m_bExact) {
        within = _mm_cmpeq_ps(held, value);
      } else {
        const __m128 difference = _mm_sub_ps(held, value);
        within = _mm_and_ps(_mm_cmplt_ps(lowStep, difference), _mm_cmplt_ps(difference, step));
      }
      const __m128 same = _mm_andnot_ps(_mm_castsi128_ps(Unmarked4(marks + k)), within);
      push(~static_cast<uint32_t>(_mm_movemask_ps(same)) & 15u, k);
    }
    for (; k < n; ++k) {
      const float value = LoadFloat(member, k), held = LoadFloat(known, k);
      const float difference = held - value;
      const bool within = run.m_bExact ? held == value : (-run.m_fStep < difference) & (difference < run.m_fStep);
      out[count] = run.m_iField + k;
      count += marks[k] && within ? 0 : 1;
    }
  } else {
    for (; k < n; ++k) {
      // The copy takes the byte as it is (a changed one later).
      const uint8_t value = member[k];
      uint8_t* held = known + 4 * k;
      const bool unchanged = marks[k] && static_cast<uint8_t>(held[0] != 0) == value;
      held[0] = unchanged ? value : held[0];
      out[count] = run.m_iField + k;
      count += unchanged ? 0 : 1;
    }
  }
  return count;
}
}  // namespace

// What a pass wrote so far; the hot loops keep it in registers.
struct GameNetDataSendOut_t {
  uint8_t* m_pOut;
  int32_t m_iWritten;
  bool m_bFits;
  bool m_bAny;
};

// Where one send cycle's pass stands: the object, the copy's block, the window and what went out.
struct GameNetDataSendPass_t {
  const uint8_t* m_pBase;
  uint8_t* m_pKnown;
  uint8_t* m_pMarks;
  uint8_t* m_pEnd;
  int32_t m_iChannel;
  uint32_t m_uMask;  // the flags of the fields written on the channel; none without a buffer
  GameNetDataSendOut_t m_Out;
};

namespace {
// The short step of a field (GameNetDataShort_t): SendScalar's rule for a value inside its range
// and a boolean of 0 or 1, the window with room for six bytes when the entry is written (emit).
// False, with nothing changed, for any other value: the whole rule takes it.
inline bool ShortStep(const GameNetDataFieldPlan_t& plan, int32_t i, const uint8_t* member, uint8_t* fieldKnown,
                      bool emit, uint8_t*& out, int32_t& written, bool& any) {
  if (plan.m_eShort == GAMENET_DATA_SHORT_INT) {
    const int32_t value = LoadInt(member, 0);
    if (value < plan.m_iMinimum || value > plan.m_iMaximum) [[unlikely]]
      return false;
    if (LoadInt(fieldKnown, 0) == value) return true;
    std::memcpy(fieldKnown, &value, 4);
    any = true;
    if (!emit) return true;
    out[0] = static_cast<uint8_t>(i);
    out += 1 + GameNetType_int32_c::Encode(value, out + 1);
  } else if (plan.m_eShort == GAMENET_DATA_SHORT_FLOAT) {
    // Both ends of the range are finite: so is a value between them, and the copy's when it is
    // there. The copy's value stays while the member is within its step of it (or equal, without
    // a step).
    const float value = LoadFloat(member, 0), held = LoadFloat(fieldKnown, 0);
    if (!((value >= plan.m_fMinimum) & (value <= plan.m_fMaximum))) [[unlikely]]
      return false;
    const float difference = held - value;
    if ((held >= plan.m_fMinimum) & (held <= plan.m_fMaximum) &
        ((held == value) | ((-plan.m_fStep < difference) & (difference < plan.m_fStep))))
      return true;
    std::memcpy(fieldKnown, &value, 4);
    any = true;
    if (!emit) return true;
    out[0] = static_cast<uint8_t>(i);
    std::memcpy(out + 1, &value, 4);
    out += 5;
  } else if (plan.m_eShort == GAMENET_DATA_SHORT_BOOLEAN) {
    const uint8_t value = *member;
    if (value > 1) [[unlikely]]
      return false;
    const bool dirty = (fieldKnown[0] != 0) != value;
    fieldKnown[0] = value;
    if (!dirty) return true;
    any = true;
    if (!emit) return true;
    out[0] = static_cast<uint8_t>(i);
    out[1] = value;
    out += 2;
  } else {
    return false;
  }
  ++written;
  return true;
}

// SendField's rule for a one-element field that is both written and taken on channel 0 and whose
// copy element is marked: the copy's value counts, and the mark stays.
inline void SendScalar(GameNetDataFieldPlan_t& plan, int32_t i, const uint8_t* base, uint8_t* known,
                       uint8_t* end, int32_t channel, bool emitting, GameNetDataSendOut_t& o) {
  const uint8_t* member = base + plan.m_uOffset;
  uint8_t* fieldKnown = known + 4 * static_cast<size_t>(plan.m_iFirst);
  const bool emit = emitting && o.m_bFits;
  uint8_t* out = o.m_pOut;
  const ptrdiff_t room = end - out;
  if ((!emit || room >= 6) && ShortStep(plan, i, member, fieldKnown, emit, o.m_pOut, o.m_iWritten, o.m_bAny))
    [[likely]] return;
  if (plan.m_eKind == GAMENET_DATA_KIND_BOOLEAN) {
    const uint8_t value = *member;
    const bool dirty = static_cast<uint8_t>(fieldKnown[0] != 0) != value;
    fieldKnown[0] = value;
    if (!dirty) return;
    o.m_bAny = true;
    if (!emit) return;
    if (room < 2) {
      o.m_bFits = false;
      return;
    }
    out[0] = static_cast<uint8_t>(i);
    out[1] = value != 0;
    o.m_pOut = out + 2;
  } else if (plan.m_eKind == GAMENET_DATA_KIND_INT) {
    const int32_t value = RangedInt(plan, i, channel, LoadInt(member, 0));
    if (LoadInt(fieldKnown, 0) == value) return;
    std::memcpy(fieldKnown, &value, 4);
    o.m_bAny = true;
    if (!emit) return;
    if (room < 6 || plan.m_iMinimum > plan.m_iMaximum) {
      o.m_bFits = false;
      return;
    }
    out[0] = static_cast<uint8_t>(i);
    o.m_pOut = out + 1 + GameNetType_int32_c::Encode(value, out + 1);
  } else {
    const float value = RangedFloat(plan, i, channel, LoadFloat(member, 0));
    const float held = LoadFloat(fieldKnown, 0);
    if (FloatInRange(plan, held) && FloatUnchanged(plan, held, value)) return;
    std::memcpy(fieldKnown, &value, 4);
    o.m_bAny = true;
    if (!emit) return;
    if (room < 5 || !FloatInRange(plan, value)) {
      o.m_bFits = false;
      return;
    }
    out[0] = static_cast<uint8_t>(i);
    std::memcpy(out + 1, &value, 4);
    o.m_pOut = out + 5;
  }
  ++o.m_iWritten;
}

// The fields of a settled cycle by their short steps, in table order (field numbers from first),
// for a window with room for six bytes for each. Gives the fields left from the first that the
// whole rule takes; none when all were taken.
inline uint64_t SendShort(const GameNetDataFieldPlan_t* plans, int32_t first, uint64_t look, uint64_t writes,
                          const uint8_t* base, uint8_t* known, GameNetDataSendOut_t& o) {
  uint8_t* out = o.m_pOut;
  int32_t written = o.m_iWritten;
  bool any = o.m_bAny;
  for (; look; look &= look - 1) {
    const int32_t bit = std::countr_zero(look);
    const GameNetDataFieldPlan_t& plan = plans[first + bit];
    if (!ShortStep(plan, first + bit, base + plan.m_uOffset, known + 4 * static_cast<size_t>(plan.m_iFirst),
                   (writes >> bit) & 1, out, written, any))
      break;
  }
  o.m_pOut = out;
  o.m_iWritten = written;
  o.m_bAny = any;
  return look;
}
}  // namespace

void GameNetDataTracker_c::BuildPlan() {
  GrowArray_T<uint8_t, 32> reported;
  for (const GameNetDataFieldPlan_t& plan : m_Plan) reported.Push(plan.m_bReported);
  m_Plan.Resize(m_Entries.Count());
  m_iElements = 0;
  for (int32_t i = 0; i < m_Entries.Count(); ++i) {
    const Entry_t& entry = m_Entries[i];
    GameNetDataFieldPlan_t plan{};
    plan.m_eKind = entry.m_pDescriptor->GetKind();
    plan.m_iCount = entry.m_pDescriptor->GetCount();
    plan.m_uOffset = entry.m_uOffset;
    plan.m_uFlags = entry.m_uFlags;
    plan.m_bCopyKeeps = (entry.m_uFlags & (GAMENET_DATA_CLIENT_WRITES | GAMENET_DATA_SERVER_WRITES)) &&
                        (entry.m_uFlags & (GAMENET_DATA_CLIENT_ACCEPTS | GAMENET_DATA_SERVER_ACCEPTS));
    plan.m_uCountBytes = static_cast<uint8_t>(CountBytes(plan.m_iCount));
    plan.m_bFastScalar = plan.m_bCopyKeeps && plan.m_iCount == 1;
    plan.m_bReported = i < reported.Count() ? reported[i] : 0;
    plan.m_iFirst = m_iElements;
    if (plan.m_eKind == GAMENET_DATA_KIND_INT) {
      const auto* descriptor = static_cast<const GameNetDataClassInt_c*>(entry.m_pDescriptor);
      plan.m_iMinimum = descriptor->GetMinimum();
      plan.m_iMaximum = descriptor->GetMaximum();
      plan.m_uValueBits = static_cast<uint8_t>(
          std::bit_width(static_cast<uint32_t>(plan.m_iMaximum) - static_cast<uint32_t>(plan.m_iMinimum)));
    } else if (plan.m_eKind == GAMENET_DATA_KIND_FLOAT) {
      const auto* descriptor = static_cast<const GameNetDataClassFloat_c*>(entry.m_pDescriptor);
      plan.m_fMinimum = descriptor->GetMinimum();
      plan.m_fMaximum = descriptor->GetMaximum();
      plan.m_fStep = descriptor->GetStep();
      // The quantizer of the wire's float arrays: levels 0..L when L fits an i32.
      if (plan.m_fStep > 0.0f) {
        const float levels = (plan.m_fMaximum - plan.m_fMinimum) / plan.m_fStep;
        const double rounded = static_cast<double>(levels) + 0.5;
        if (rounded > -2147483648.0 && rounded < 2147483648.0) {
          const int32_t top = static_cast<int32_t>(rounded);
          plan.m_bQuantised = 1;
          plan.m_uValueBits = static_cast<uint8_t>(std::bit_width(static_cast<uint32_t>(top)));
          int32_t low = 0, high = top;
          if (high < 0 || Decode(plan, 0) > plan.m_fMaximum) {
            plan.m_iTopLevel = -1;
          } else {
            while (low < high) {
              const int32_t middle = low + (high - low + 1) / 2;
              if (Decode(plan, middle) <= plan.m_fMaximum)
                low = middle;
              else
                high = middle - 1;
            }
            plan.m_iTopLevel = low;
          }
        }
      }
    }
    // A member the cycle took is found unchanged the next time when the copy keeps the value taken
    // and that value stays inside the range: integers (of a range that is not empty), one float or
    // raw float arrays (of a finite range). A quantised array is compared at its levels, which may
    // not give back the value taken; a boolean settles unless its byte is neither 0 nor 1 (the
    // cycle tells that when it takes it).
    bool settles = false;
    if (plan.m_eKind == GAMENET_DATA_KIND_BOOLEAN)
      settles = plan.m_iCount == 1;
    else if (plan.m_eKind == GAMENET_DATA_KIND_INT)
      settles = plan.m_iMinimum <= plan.m_iMaximum;
    else
      settles = std::isfinite(plan.m_fMinimum) && std::isfinite(plan.m_fMaximum) &&
                plan.m_fMinimum <= plan.m_fMaximum && (plan.m_iCount == 1 || !plan.m_bQuantised);
    plan.m_bSkippable = (entry.m_uFlags & GAMENET_DATA_MARKED) && plan.m_bCopyKeeps && settles;
    // The short steps take one element whose copy counts, of a range the whole rule would not
    // move a value inside of: an integer range that is not empty, a float range of finite ends.
    const bool finite = std::isfinite(plan.m_fMinimum) && std::isfinite(plan.m_fMaximum) &&
                        plan.m_fMinimum <= plan.m_fMaximum;
    plan.m_eShort = !plan.m_bFastScalar                         ? GAMENET_DATA_SHORT_NONE
                    : plan.m_eKind == GAMENET_DATA_KIND_BOOLEAN ? GAMENET_DATA_SHORT_BOOLEAN
                    : plan.m_eKind == GAMENET_DATA_KIND_INT
                        ? (plan.m_iMinimum <= plan.m_iMaximum ? GAMENET_DATA_SHORT_INT : GAMENET_DATA_SHORT_NONE)
                        : (finite ? GAMENET_DATA_SHORT_FLOAT : GAMENET_DATA_SHORT_NONE);
    m_Plan[i] = plan;
    m_iElements += plan.m_iCount;
  }
  m_Bits = {};
  m_Bits.m_iWords = (m_Entries.Count() + 63) / 64;
  for (int32_t i = 0; i < m_Entries.Count(); ++i) {
    const uint64_t bit = uint64_t{1} << (i & 63);
    m_Bits.m_auAll[i >> 6] |= bit;
    if (m_Plan[i].m_uFlags & GAMENET_DATA_VOLATILE) m_Bits.m_auVolatile[i >> 6] |= bit;
    if (!m_Plan[i].m_bSkippable) m_Bits.m_auAlways[i >> 6] |= bit;
    for (uint32_t mask = 0; mask < 4; ++mask)
      if (m_Plan[i].m_uFlags & mask) m_Bits.m_auWrites[mask][i >> 6] |= bit;
  }
  BuildRuns();
}

void GameNetDataTracker_c::BuildRuns() {
  m_Runs.Empty();
  for (int32_t i = 0; i < m_Plan.Count(); ++i) {
    const GameNetDataFieldPlan_t& plan = m_Plan[i];
    GameNetDataScanRun_t run{};
    run.m_eKind = plan.m_eKind;
    run.m_bCompared = plan.m_bFastScalar;
    run.m_bExact = plan.m_eKind == GAMENET_DATA_KIND_FLOAT && !(plan.m_fStep > 0.0f);
    run.m_uFields = 1;
    run.m_iField = i;
    run.m_uOffset = plan.m_uOffset;
    run.m_iFirst = plan.m_iFirst;
    run.m_uFlags = plan.m_uFlags;
    run.m_fStep = run.m_bExact ? 0.0f : plan.m_fStep;
    if (m_Runs.Count() > 0) {
      GameNetDataScanRun_t& last = m_Runs[m_Runs.Count() - 1];
      const uint32_t width = run.m_eKind == GAMENET_DATA_KIND_BOOLEAN ? 1 : 4;
      // Compared runs follow each other in the object and in the block; the block's elements of
      // one-element fields always do.
      if (last.m_bCompared && run.m_bCompared && last.m_eKind == run.m_eKind && last.m_uFlags == run.m_uFlags &&
          last.m_bExact == run.m_bExact && (run.m_bExact || last.m_fStep == run.m_fStep) &&
          run.m_uOffset == last.m_uOffset + width * last.m_uFields && last.m_uFields < 0xFFFF) {
        ++last.m_uFields;
        continue;
      }
    }
    m_Runs.Push(run);
  }
}

const void* GameNetDataStateObject_c::RangedMember(const void* object, int32_t index,
                                                   GrowArray_T<uint32_t, 64>* scratch, int32_t channel) {
  GameNetDataFieldPlan_t& plan = m_pTable->GetPlan()[index];
  const uint8_t* member = Member(object, index);
  if (plan.m_eKind == GAMENET_DATA_KIND_BOOLEAN) return member;
  scratch->Resize(plan.m_iCount);
  bool moved = false;
  for (int32_t e = 0; e < plan.m_iCount; ++e) {
    uint32_t bits;
    if (plan.m_eKind == GAMENET_DATA_KIND_INT) {
      const int32_t value = LoadInt(member, e), ranged = RangedInt(plan, index, channel, value);
      moved |= ranged != value;
      std::memcpy(&bits, &ranged, 4);
    } else {
      const float value = LoadFloat(member, e), ranged = RangedFloat(plan, index, channel, value);
      moved |= std::memcmp(&ranged, &value, 4) != 0;
      std::memcpy(&bits, &ranged, 4);
    }
    (*scratch)[e] = bits;
  }
  return moved ? static_cast<const void*>(scratch->Data()) : member;
}

[[gnu::noinline]] void GameNetDataStateObject_c::SendField(int32_t i, GameNetDataSendPass_t& pass) {
  GameNetDataFieldPlan_t& plan = m_pTable->GetPlan()[i];
  if (!m_bAllStates && (i >= m_States.Count() || !m_States[i])) [[unlikely]] {
    bool made;
    CreateMissingState(i, &made);
  }
  const uint8_t* member = pass.m_pBase + plan.m_uOffset;
  uint8_t* fieldMarks = pass.m_pMarks + plan.m_iFirst;
  uint8_t* fieldKnown = pass.m_pKnown + 4 * static_cast<size_t>(plan.m_iFirst);
  const bool emit = (plan.m_uFlags & pass.m_uMask) && pass.m_Out.m_bFits;
  const bool keeps = plan.m_bCopyKeeps != 0;

  if (plan.m_eKind == GAMENET_DATA_KIND_BOOLEAN) {
    const uint8_t value = *member;
    const bool dirty = !(keeps && fieldMarks[0] && static_cast<uint8_t>(fieldKnown[0] != 0) == value);
    fieldKnown[0] = value;
    fieldMarks[0] = 1;
    if (!dirty) return;
    pass.m_Out.m_bAny = true;
    if (!emit) return;
    if (pass.m_pEnd - pass.m_Out.m_pOut < 2) {
      pass.m_Out.m_bFits = false;
      return;
    }
    pass.m_Out.m_pOut[0] = static_cast<uint8_t>(i);
    pass.m_Out.m_pOut[1] = value != 0;
    pass.m_Out.m_pOut += 2;
    ++pass.m_Out.m_iWritten;
    return;
  }

  auto* state = static_cast<GameNetDataStateArray_c*>(m_States[i]);
  if (plan.m_iCount == 1) {
    if (plan.m_eKind == GAMENET_DATA_KIND_INT) {
      const int32_t value = RangedInt(plan, i, pass.m_iChannel, LoadInt(member, 0));
      int32_t held;
      std::memcpy(&held, fieldKnown, 4);
      const bool dirty = !(keeps && fieldMarks[0] && held == value);
      std::memcpy(fieldKnown, &value, 4);
      if (!fieldMarks[0]) state->MarkAll();
      if (!dirty) return;
      pass.m_Out.m_bAny = true;
      if (!emit) return;
      if (pass.m_pEnd - pass.m_Out.m_pOut < 6 || plan.m_iMinimum > plan.m_iMaximum) {
        pass.m_Out.m_bFits = false;
        return;
      }
      pass.m_Out.m_pOut[0] = static_cast<uint8_t>(i);
      pass.m_Out.m_pOut += 1 + GameNetType_int32_c::Encode(value, pass.m_Out.m_pOut + 1);
    } else {
      const float value = RangedFloat(plan, i, pass.m_iChannel, LoadFloat(member, 0));
      float held;
      std::memcpy(&held, fieldKnown, 4);
      const bool valid = fieldMarks[0] && FloatInRange(plan, held);
      const bool unchanged = valid && FloatUnchanged(plan, held, value);
      if (!unchanged) std::memcpy(fieldKnown, &value, 4);
      if (!fieldMarks[0]) state->MarkAll();
      if (keeps && unchanged) return;
      pass.m_Out.m_bAny = true;
      if (!emit) return;
      if (pass.m_pEnd - pass.m_Out.m_pOut < 5 || !FloatInRange(plan, value)) {
        pass.m_Out.m_bFits = false;
        return;
      }
      pass.m_Out.m_pOut[0] = static_cast<uint8_t>(i);
      std::memcpy(pass.m_Out.m_pOut + 1, &value, 4);
      pass.m_Out.m_pOut += 5;
    }
    ++pass.m_Out.m_iWritten;
    return;
  }

  // An array: the changed elements found and committed in one pass, then the delta.
  int32_t* changedIndices = ChangedIndices(plan.m_iCount).Data();
  int32_t dirty = 0;
  bool unmarked = false;
  if (plan.m_eKind == GAMENET_DATA_KIND_INT) {
    auto* held = reinterpret_cast<int32_t*>(fieldKnown);
    for (int32_t e = 0; e < plan.m_iCount; ++e) {
      const int32_t value = RangedInt(plan, i, pass.m_iChannel, LoadInt(member, e));
      if (!(keeps && fieldMarks[e] && held[e] == value)) changedIndices[dirty++] = e;
      unmarked |= !fieldMarks[e];
      held[e] = value;
    }
  } else {
    auto* held = reinterpret_cast<float*>(fieldKnown);
    for (int32_t e = 0; e < plan.m_iCount; ++e) {
      const float value = RangedFloat(plan, i, pass.m_iChannel, LoadFloat(member, e));
      const bool valid =
          fieldMarks[e] && FloatInRange(plan, held[e]) && (!plan.m_bQuantised || plan.m_iTopLevel >= 0);
      // The scratch would know the copy's value as the wire carries it.
      const float sent = valid && plan.m_bQuantised ? Decode(plan, Level(plan, held[e])) : held[e];
      if (!(keeps && valid && FloatUnchanged(plan, sent, value))) changedIndices[dirty++] = e;
      unmarked |= !fieldMarks[e];
      if (!(valid && FloatUnchanged(plan, held[e], value))) held[e] = value;
    }
  }
  if (unmarked) state->MarkAll();
  if (dirty == 0) return;
  pass.m_Out.m_bAny = true;
  if (!emit) return;
  const bool quantised = plan.m_eKind == GAMENET_DATA_KIND_FLOAT && plan.m_bQuantised;
  const int32_t valueBits = plan.m_eKind == GAMENET_DATA_KIND_INT ? plan.m_uValueBits
                            : quantised                           ? plan.m_uValueBits
                                                                  : 32;
  if (pass.m_pEnd - pass.m_Out.m_pOut < ArrayDeltaBytes(plan, dirty, valueBits) ||
      (plan.m_eKind == GAMENET_DATA_KIND_INT ? plan.m_iMinimum > plan.m_iMaximum
                                             : quantised && plan.m_iTopLevel < 0)) {
    pass.m_Out.m_bFits = false;
    return;
  }
  *pass.m_Out.m_pOut++ = static_cast<uint8_t>(i);
  pass.m_Out.m_pOut = WriteMarks(plan, changedIndices, dirty, pass.m_Out.m_pOut);
  if (plan.m_eKind == GAMENET_DATA_KIND_INT) {
    const auto* held = reinterpret_cast<const int32_t*>(fieldKnown);
    Bits_c bits(pass.m_Out.m_pOut);
    for (int32_t k = 0; k < dirty; ++k)
      bits.Put(static_cast<uint32_t>(int64_t{held[changedIndices[k]]} - plan.m_iMinimum),
               plan.m_uValueBits);
    pass.m_Out.m_pOut = bits.Finish();
  } else {
    bool finite = true;
    for (int32_t k = 0; k < dirty; ++k)
      finite &= FloatInRange(plan, RangedFloat(plan, i, pass.m_iChannel, LoadFloat(member, changedIndices[k])));
    if (!finite) {
      pass.m_Out.m_bFits = false;
      return;
    }
    if (quantised) {
      Bits_c bits(pass.m_Out.m_pOut);
      for (int32_t k = 0; k < dirty; ++k) {
        const float value = RangedFloat(plan, i, pass.m_iChannel, LoadFloat(member, changedIndices[k]));
        bits.Put(static_cast<uint32_t>(Level(plan, value)), plan.m_uValueBits);
      }
      pass.m_Out.m_pOut = bits.Finish();
    } else {
      for (int32_t k = 0; k < dirty; ++k, pass.m_Out.m_pOut += 4) {
        const float value = RangedFloat(plan, i, pass.m_iChannel, LoadFloat(member, changedIndices[k]));
        std::memcpy(pass.m_Out.m_pOut, &value, 4);
      }
    }
  }
  ++pass.m_Out.m_iWritten;
}

[[gnu::always_inline]] inline void GameNetDataStateObject_c::SendCandidate(GameNetDataFieldPlan_t& plan, int32_t i,
                                                                           bool scalar, const GameNetDataSendPass_t& at,
                                                                           GameNetDataSendPass_t& pass,
                                                                           GameNetDataSendOut_t& o) {
  if (scalar) [[likely]] {
    SendScalar(plan, i, at.m_pBase, at.m_pKnown, at.m_pEnd, at.m_iChannel, plan.m_uFlags & at.m_uMask, o);
    return;
  }
  pass.m_Out = o;
  SendField(i, pass);
  o = pass.m_Out;
}

void GameNetDataStateObject_c::SendScanned(bool full, GameNetDataSendPass_t& pass) {
  GameNetDataFieldPlan_t* plans = m_pTable->GetPlan();
  // The window's bytes may alias nothing of these, which stay in registers.
  const GameNetDataSendPass_t at = pass;
  // First the fields that may have changed, in a tight pass over the table's runs: most have not,
  // and a marked value of the copy is always inside its range, so one comparison tells (a float
  // that stays within its step of it stays so at the range's end). A run compares four fields at
  // a time, without branches on the values: which few fields changed is not predictable.
  int32_t candidates[kGameNetDataMaxFields];
  int32_t candidateCount = 0;
  for (const GameNetDataScanRun_t& run : m_pTable->GetRuns()) {
    if (!full && !(run.m_uFlags & GAMENET_DATA_VOLATILE)) continue;
    if (!m_bAllStates || !run.m_bCompared) {
      for (int32_t k = 0; k < run.m_uFields; ++k) candidates[candidateCount++] = run.m_iField + k;
      continue;
    }
    candidateCount += ScanRun(run, at.m_pBase + run.m_uOffset, at.m_pKnown + 4 * static_cast<size_t>(run.m_iFirst),
                              at.m_pMarks + run.m_iFirst, candidates + candidateCount);
  }

  // Then each of them: a one-element field whose copy counts and is marked in a short inline
  // path, any other through the whole rule.
  GameNetDataSendOut_t o = pass.m_Out;
  for (int32_t c = 0; c < candidateCount; ++c) {
    const int32_t i = candidates[c];
    SendCandidate(plans[i], i, m_bAllStates && plans[i].m_bFastScalar && at.m_pMarks[plans[i].m_iFirst], at, pass, o);
  }
  pass.m_Out = o;
}

[[gnu::always_inline]] inline void GameNetDataStateObject_c::SendMarked(bool full, GameNetDataSendPass_t& pass) {
  GameNetDataFieldPlan_t* plans = m_pTable->GetPlan();
  const GameNetDataTracker_c::FieldBits_t& bits = m_pTable->GetFieldBits();
  const GameNetDataSendPass_t at = pass;
  // The object's changes are the cycle's own, whatever the caller may write of the object.
  auto* changes = reinterpret_cast<GameNetDataChanges_c*>(const_cast<uint8_t*>(at.m_pBase) +
                                                          m_pTable->GetChangesOffset());
  // Changes that another copy read, or that this copy did not read last, say nothing of what it
  // holds: every field counts as written.
  if (changes->m_pCopy != this || m_pChangesObject != at.m_pBase) [[unlikely]] {
    for (int32_t w = 0; w < bits.m_iWords; ++w) changes->m_auFields[w] = bits.m_auAll[w];
    changes->m_pCopy = this;
    m_pChangesObject = at.m_pBase;
    m_bChangesSettled = false;
  }
  // Once a full cycle took every field, each has its state and its marks set.
  const bool settled = m_bChangesSettled;
  const uint64_t* taken = full ? bits.m_auAll : bits.m_auVolatile;
  GameNetDataSendOut_t o = pass.m_Out;
  for (int32_t w = 0; w < bits.m_iWords; ++w) {
    uint64_t look = (changes->m_auFields[w] | bits.m_auAlways[w]) & taken[w];
    // What a partial cycle does not take stays marked for the next full one.
    changes->m_auFields[w] &= ~taken[w];
    // A settled copy's fields by the short steps, while the window has room for the longest entry
    // of each (a buffer's window); the rest through the rule.
    if (settled && o.m_bFits && at.m_pEnd - o.m_pOut >= 6 * 64)
      look = SendShort(plans, 64 * w, look, bits.m_auWrites[at.m_uMask][w], at.m_pBase, at.m_pKnown, o);
    for (; look; look &= look - 1) {
      const int32_t i = 64 * w + std::countr_zero(look);
      GameNetDataFieldPlan_t& plan = plans[i];
      if (plan.m_eKind == GAMENET_DATA_KIND_BOOLEAN && at.m_pBase[plan.m_uOffset] > 1) [[unlikely]]
        changes->Mark(i);  // sent again each cycle, as any byte but 0 and 1 is
      SendCandidate(plan, i, plan.m_bFastScalar && (settled || (m_bAllStates && at.m_pMarks[plan.m_iFirst])), at,
                    pass, o);
    }
  }
  if (full) m_bChangesSettled = true;
  pass.m_Out = o;
}

bool GameNetDataStateObject_c::SendCycle(const void* object, bool full, GameNetBuffer_t* buffer,
                                         bool* changed) {
  const int32_t fields = m_pTable->GetCount();
  const int32_t channel = buffer ? buffer->m_iLogChannel : NET_LOG_GENERAL;
  if (!m_pBlock && fields > 0) [[unlikely]] {
    bool made;
    CreateMissingState(0, &made);
  }
  // The count byte goes first; it is filled in at the end.
  uint8_t* const start = buffer ? buffer->m_pData + buffer->m_iPosition : nullptr;
  uint8_t* const end = buffer ? buffer->m_pData + buffer->m_iSize : nullptr;
  if (buffer && end - start < 1) return false;
  GameNetDataSendPass_t pass{static_cast<const uint8_t*>(object),
                             m_pBlock,
                             m_pBlock + 4 * static_cast<size_t>(m_iBlockElements),
                             end,
                             channel,
                             buffer ? GameNetDataWriteMask(channel) : 0u,
                             {start ? start + 1 : nullptr, 0, true, false}};
  if (m_pTable->GetChangesOffset() >= 0)
    SendMarked(full, pass);
  else
    SendScanned(full, pass);

  if (!m_bAllStates) [[unlikely]] {
    m_bAllStates = m_States.Count() == fields;
    for (int32_t i = 0; m_bAllStates && i < fields; ++i) m_bAllStates = m_States[i] != nullptr;
  }
  if (changed) *changed = pass.m_Out.m_bAny;
  if (!buffer) return true;
  if (!pass.m_Out.m_bFits) return false;
  *start = static_cast<uint8_t>(pass.m_Out.m_iWritten);
  buffer->m_iPosition = static_cast<int32_t>(pass.m_Out.m_pOut - buffer->m_pData);
  return true;
}

bool GameNetDataStateObject_c::WasChangedSinceSent(const void* object, GameNetDataStateObject_c* scratch) {
  if (!CanSendCycle() || !m_pBlock) return !scratch->CopyFrom(this) || scratch->WasChanged(object);
  GameNetDataFieldPlan_t* plans = m_pTable->GetPlan();
  const uint8_t* const known = m_pBlock;
  const uint8_t* const marks = m_pBlock + 4 * static_cast<size_t>(m_iBlockElements);
  const uint8_t* const base = static_cast<const uint8_t*>(object);
  for (int32_t i = 0; i < m_pTable->GetCount(); ++i) {
    GameNetDataFieldPlan_t& plan = plans[i];
    if (!plan.m_bCopyKeeps) return true;
    const uint8_t* member = base + plan.m_uOffset;
    const uint8_t* fieldMarks = marks + plan.m_iFirst;
    const uint8_t* fieldKnown = known + 4 * static_cast<size_t>(plan.m_iFirst);
    for (int32_t e = 0; e < plan.m_iCount; ++e) {
      if (!fieldMarks[e]) return true;
      if (plan.m_eKind == GAMENET_DATA_KIND_BOOLEAN) {
        if (static_cast<uint8_t>(fieldKnown[0] != 0) != member[0]) return true;
      } else if (plan.m_eKind == GAMENET_DATA_KIND_INT) {
        if (LoadInt(fieldKnown, e) != RangedInt(plan, i, NET_LOG_GENERAL, LoadInt(member, e))) return true;
      } else {
        const float held = LoadFloat(fieldKnown, e);
        if (!FloatInRange(plan, held) || (plan.m_bQuantised && plan.m_iCount > 1 && plan.m_iTopLevel < 0))
          return true;
        const float sent = plan.m_bQuantised && plan.m_iCount > 1 ? Decode(plan, Level(plan, held)) : held;
        if (!FloatUnchanged(plan, sent, RangedFloat(plan, i, NET_LOG_GENERAL, LoadFloat(member, e))))
          return true;
      }
    }
  }
  return false;
}
