// ParticleBlockStep.cpp -- one step of a block whose tick operators all have tick forms, run over
// the block's field arrays.
//
// Each operator of the list runs, in its order, over the whole block, reading and writing the
// block's arrays in place: four particles at a time for the float fields, eight at a time for the
// 16-bit ones. No operator reads another particle, so each particle still sees its operators in
// their order; a particle that asks for its death takes no later operator, as a particle killed.
// The arithmetic is the scalar step's operation for operation (the same float sums in the same
// order, the 16-bit stores' wrap-around, the library's rule of minimum and maximum for a NaN), and
// a slot outside an operator's lanes is written back with its own value, so the particles come out
// bit for bit as the particle-by-particle step leaves them. The box of the positions is gathered
// lane by lane (in the system's space, and in the world for particles there) and the lanes met at
// the system's end: the same smallest and largest values (a NaN never enters), of which only a
// zero's sign may come from another particle than in slot order. The last position is the last
// slot's, and the frees are made after the pass, in slot order, as the particle-by-particle step
// makes them.
#include <emmintrin.h>

#include <cfloat>
#include <cstring>

#include "HXParticles/ParticleTickForms.h"
#include "HXParticles/Particles.h"
#include "HXParticles/Particles_local.h"
#include "core/MathUtil.h"

namespace {
constexpr int kOctets = kParticleBlockSize / 8;  // runs of eight slots, two lane groups each

inline __m128 Pick(__m128 mask, __m128 yes, __m128 no) {
  return _mm_or_ps(_mm_and_ps(mask, yes), _mm_andnot_ps(mask, no));
}
inline __m128i Pick(__m128i mask, __m128i yes, __m128i no) {
  return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no));
}
inline __m128 AsFloats(__m128i v) { return _mm_castsi128_ps(v); }

// The eight slots' bits as 16-bit lanes.
inline __m128i SlotLanes16(uint32_t bits) {
  const __m128i bit = _mm_setr_epi16(1, 2, 4, 8, 16, 32, 64, 128);
  return _mm_cmpeq_epi16(_mm_and_si128(_mm_set1_epi16(static_cast<int16_t>(bits)), bit), bit);
}
// A 16-bit mask of eight lanes as the 32-bit masks of its two groups of four, and back.
inline __m128 LowGroup(__m128i m16) { return AsFloats(_mm_unpacklo_epi16(m16, m16)); }
inline __m128 HighGroup(__m128i m16) { return AsFloats(_mm_unpackhi_epi16(m16, m16)); }
inline __m128i Join(__m128 low, __m128 high) {
  return _mm_packs_epi32(_mm_castps_si128(low), _mm_castps_si128(high));
}

inline __m128i Load16(const void* at) { return _mm_load_si128(static_cast<const __m128i*>(at)); }
inline void Store16(void* at, __m128i v) { _mm_store_si128(static_cast<__m128i*>(at), v); }
// The eight slots' flag bytes as 16-bit lanes.
inline __m128i LoadFlags(const Particle_t* slots) {
  return _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(slots)), _mm_setzero_si128());
}

// ParticleMin (ParticleMax) against a bound: a when it is at most (at least) the bound, else the
// bound; a NaN bound leaves a as it is (its flags say so).
inline __m128 BoundBelow(__m128 a, __m128 bound, __m128 keep) {
  return Pick(_mm_or_ps(_mm_cmple_ps(a, bound), keep), a, bound);
}
inline __m128 BoundAbove(__m128 a, __m128 bound, __m128 keep) {
  return Pick(_mm_or_ps(_mm_cmpge_ps(a, bound), keep), a, bound);
}

// ParticleInWindow for every lane: first <= age <= last.
inline __m128 InWindow(__m128 age, __m128 first, __m128 last) {
  return _mm_and_ps(_mm_cmple_ps(first, age), _mm_cmple_ps(age, last));
}

// Takes the new value in the lanes of the mask; with every lane in it, without the blend.
struct PickLanes_c {
  template <typename V>
  V operator()(V mask, V yes, V no) const {
    return Pick(mask, yes, no);
  }
};
struct PickEvery_c {
  template <typename V>
  V operator()(V, V yes, V) const {
    return yes;
  }
};
// Runs f with the pick the mask needs, or not at all for an empty mask.
template <typename F>
inline void WithPick(__m128 mask, F f) {
  const int bits = _mm_movemask_ps(mask);
  if (bits == 15)
    f(PickEvery_c());
  else if (bits)
    f(PickLanes_c());
}
template <typename F>
inline void WithPick(__m128i mask16, F f) {
  const int bits = _mm_movemask_epi8(mask16);
  if (bits == 0xFFFF)
    f(PickEvery_c());
  else if (bits)
    f(PickLanes_c());
}

inline __m128 Lanes(const float* four) { return _mm_load_ps(four); }
inline __m128 Lanes(const int32_t* four) {
  return _mm_castsi128_ps(_mm_load_si128(reinterpret_cast<const __m128i*>(four)));
}

// What the pass keeps of each run of eight slots.
struct Octet_t {
  __m128i m_Run;   // 16-bit lanes still running their operators
  __m128i m_Died;  // 16-bit lanes that asked for their death
  __m128i m_Old;   // 16-bit lanes past their lifetime
  __m128i m_Age;
};

// The lanes of one operator's window, as 32-bit masks of the two groups and the 16-bit mask.
struct Window_t {
  __m128 low, high;
  __m128i both;
};
// The smallest and largest age of the block's running particles: a window that holds both holds
// every one of them, and needs no test lane by lane.
struct AgeRange_t {
  float m_fLow, m_fHigh;
  bool Covered(float first, float last) const { return first <= m_fLow && m_fHigh <= last; }
};
// A tick's window [first, last] for a block: its lanes, and whether it holds every running age.
struct TickWindow_t {
  __m128 m_First, m_Last;
  bool m_bCovered;
};
inline TickWindow_t TickWindowOf(const ParticleTick_t& tick, int firstAt, int lastAt,
                                 const AgeRange_t& ages) {
  return {Lanes(tick.m_aafLanes[firstAt]), Lanes(tick.m_aafLanes[lastAt]),
          ages.Covered(tick.m_aafLanes[firstAt][0], tick.m_aafLanes[lastAt][0])};
}
inline Window_t WindowOf(const Octet_t& o, const TickWindow_t& window) {
  Window_t w;
  if (window.m_bCovered) {
    w.low = LowGroup(o.m_Run), w.high = HighGroup(o.m_Run), w.both = o.m_Run;
    return w;
  }
  const __m128 low = _mm_cvtepi32_ps(_mm_srai_epi32(_mm_unpacklo_epi16(o.m_Age, o.m_Age), 16));
  const __m128 high = _mm_cvtepi32_ps(_mm_srai_epi32(_mm_unpackhi_epi16(o.m_Age, o.m_Age), 16));
  w.low = _mm_and_ps(LowGroup(o.m_Run), InWindow(low, window.m_First, window.m_Last));
  w.high = _mm_and_ps(HighGroup(o.m_Run), InWindow(high, window.m_First, window.m_Last));
  w.both = Join(w.low, w.high);
  return w;
}

inline void Die(__m128i death, Octet_t* o) {
  o->m_Died = _mm_or_si128(o->m_Died, death);
  o->m_Run = _mm_andnot_si128(death, o->m_Run);
}

// What an operator reads of its tick, taken once for a block into values of its own: the stores
// to the block's fields may alias the tick, so read through it they would be read again and again.
struct TickLanes_t {
  __m128 m_aQ[6];     // the parameters, each four times
  __m128 m_aKeep[6];  // all ones where a bound is NaN
  __m128i m_StepA, m_StepB;
  TickWindow_t m_aWindow[2];
};
template <int32_t kCode>
inline TickLanes_t TickLanesOf(const ParticleTick_t& tick, const AgeRange_t& ages) {
  TickLanes_t t;
  if constexpr (kCode == PARTICLE_TICK_SPEED_LIMIT) {
    for (int i = 0; i < 6; ++i)
      t.m_aQ[i] = Lanes(tick.m_aafLanes[i]), t.m_aKeep[i] = Lanes(tick.m_aaiKeep[i]);
  } else if constexpr (kCode == PARTICLE_TICK_COLOR_SPEED) {
    for (int i = 0; i < 4; ++i) t.m_aQ[i] = Lanes(tick.m_aafLanes[i]);
    t.m_aWindow[0] = TickWindowOf(tick, 4, 5, ages);
  } else if constexpr (kCode == PARTICLE_TICK_SIZE_SPEED_XY) {
    t.m_StepA = Load16(tick.m_aiLaneStepA), t.m_StepB = Load16(tick.m_aiLaneStepB);
    t.m_aWindow[0] = TickWindowOf(tick, 2, 3, ages);
    t.m_aWindow[1] = TickWindowOf(tick, 4, 5, ages);
  } else {
    t.m_StepA = Load16(tick.m_aiLaneStepA);
    t.m_aWindow[0] = TickWindowOf(tick, 1, 2, ages);
  }
  return t;
}

// One operator over the eight slots from slot s of the block's fields; a speed limit with plain
// bounds takes minps and maxps as they are.
template <int32_t kCode, bool kPlainBounds>
inline void RunTick(const TickLanes_t& t, ParticleFields_t& f, const Particle_t* slots, int s, Octet_t* o) {
  const __m128i zero = _mm_setzero_si128();
  if constexpr (kCode == PARTICLE_TICK_SPEED_LIMIT) {
    const __m128 on[2] = {LowGroup(o->m_Run), HighGroup(o->m_Run)};
    for (int h = 0; h < 2; ++h) {
      WithPick(on[h], [&](auto pick) {
        for (int a = 0; a < 3; ++a) {
          float* at = &f.m_afVelocity[a][s + 4 * h];
          const __m128 v = _mm_load_ps(at);
          __m128 bounded;
          if constexpr (kPlainBounds)
            bounded = _mm_max_ps(_mm_min_ps(v, t.m_aQ[a + 3]), t.m_aQ[a]);
          else
            bounded = BoundAbove(BoundBelow(v, t.m_aQ[a + 3], t.m_aKeep[a + 3]), t.m_aQ[a], t.m_aKeep[a]);
          _mm_store_ps(at, pick(on[h], bounded, v));
        }
      });
    }
  } else if constexpr (kCode == PARTICLE_TICK_SIZE_SPEED) {
    const __m128i on = WindowOf(*o, t.m_aWindow[0]).both;
    WithPick(on, [&](auto pick) {
      const __m128i size = pick(on, _mm_add_epi16(Load16(&f.m_aiSize[s]), t.m_StepA), Load16(&f.m_aiSize[s]));
      const __m128i sizeY =
          pick(on, _mm_add_epi16(Load16(&f.m_aiSizeY[s]), t.m_StepA), Load16(&f.m_aiSizeY[s]));
      Store16(&f.m_aiSize[s], size);
      Store16(&f.m_aiSizeY[s], sizeY);
      Die(_mm_and_si128(on, _mm_or_si128(_mm_cmplt_epi16(size, zero), _mm_cmplt_epi16(sizeY, zero))), o);
    });
  } else if constexpr (kCode == PARTICLE_TICK_ROTATION_SPEED) {
    const __m128i on = WindowOf(*o, t.m_aWindow[0]).both;
    WithPick(on, [&](auto pick) {
      const __m128i flag = _mm_set1_epi16(PARTICLE_REVERSE_SPIN);
      const __m128i reverse = _mm_cmpeq_epi16(_mm_and_si128(LoadFlags(slots + s), flag), flag);
      const __m128i turn = Pick(reverse, _mm_sub_epi16(zero, t.m_StepA), t.m_StepA);
      const __m128i rotation = Load16(&f.m_auRotation[s]);
      Store16(&f.m_auRotation[s], pick(on, _mm_add_epi16(rotation, turn), rotation));
    });
  } else if constexpr (kCode == PARTICLE_TICK_COLOR_SPEED) {
    const Window_t w = WindowOf(*o, t.m_aWindow[0]);
    const __m128 on[2] = {w.low, w.high};
    for (int h = 0; h < 2; ++h) {
      WithPick(on[h], [&](auto pick) {
        for (int c = 0; c < 4; ++c) {
          float* at = &f.m_afColor[c][s + 4 * h];
          const __m128 v = _mm_load_ps(at);
          _mm_store_ps(at, pick(on[h], _mm_add_ps(v, t.m_aQ[c]), v));
        }
      });
    }
  } else if constexpr (kCode == PARTICLE_TICK_SIZE_SPEED_XY) {
    const __m128i onX = WindowOf(*o, t.m_aWindow[0]).both;
    const __m128i onY = WindowOf(*o, t.m_aWindow[1]).both;
    const __m128i size = Pick(onX, _mm_add_epi16(Load16(&f.m_aiSize[s]), t.m_StepA), Load16(&f.m_aiSize[s]));
    const __m128i sizeY =
        Pick(onY, _mm_add_epi16(Load16(&f.m_aiSizeY[s]), t.m_StepB), Load16(&f.m_aiSizeY[s]));
    Store16(&f.m_aiSize[s], size);
    Store16(&f.m_aiSizeY[s], sizeY);
    Die(_mm_and_si128(o->m_Run, _mm_or_si128(_mm_cmplt_epi16(size, zero), _mm_cmplt_epi16(sizeY, zero))), o);
  }
}

// The operator over every run of eight slots that holds particles.
template <int32_t kCode, bool kPlainBounds = false>
void RunTickOverBlock(const ParticleTick_t& tick, const AgeRange_t& ages, uint32_t octets,
                      ParticleFields_t& f, const Particle_t* slots, Octet_t* o) {
  const TickLanes_t lanes = TickLanesOf<kCode>(tick, ages);
  for (int k = 0; k < kOctets; ++k)
    if ((octets >> k) & 1) RunTick<kCode, kPlainBounds>(lanes, f, slots, 8 * k, &o[k]);
}

// The lanes of the slots whose bits are set among four.
inline __m128 LanesOf(uint32_t bits) {
  return AsFloats(_mm_setr_epi32(-static_cast<int32_t>(bits & 1), -static_cast<int32_t>((bits >> 1) & 1),
                                 -static_cast<int32_t>((bits >> 2) & 1),
                                 -static_cast<int32_t>((bits >> 3) & 1)));
}

// The positions of the slots whose bits are set, into a box's lanes. Each lane takes its slots in
// order: a smaller (larger) value, never a NaN.
void GatherBox(const ParticleFields_t& f, uint32_t slots, float (*low)[4], float (*high)[4]) {
  __m128 lowX = _mm_load_ps(low[0]), lowY = _mm_load_ps(low[1]), lowZ = _mm_load_ps(low[2]);
  __m128 highX = _mm_load_ps(high[0]), highY = _mm_load_ps(high[1]), highZ = _mm_load_ps(high[2]);
  for (int g = 0; g < kParticleBlockSize / 4; ++g) {
    const uint32_t on = (slots >> (4 * g)) & 15u;
    if (!on) continue;
    __m128 x = _mm_load_ps(&f.m_afPosition[0][4 * g]);
    __m128 y = _mm_load_ps(&f.m_afPosition[1][4 * g]);
    __m128 z = _mm_load_ps(&f.m_afPosition[2][4 * g]);
    if (on == 15u) {
      lowX = _mm_min_ps(x, lowX), lowY = _mm_min_ps(y, lowY), lowZ = _mm_min_ps(z, lowZ);
      highX = _mm_max_ps(x, highX), highY = _mm_max_ps(y, highY), highZ = _mm_max_ps(z, highZ);
      continue;
    }
    // A slot outside the bits brings the lane's own value.
    const __m128 lanes = LanesOf(on);
    lowX = _mm_min_ps(Pick(lanes, x, lowX), lowX), lowY = _mm_min_ps(Pick(lanes, y, lowY), lowY);
    lowZ = _mm_min_ps(Pick(lanes, z, lowZ), lowZ);
    highX = _mm_max_ps(Pick(lanes, x, highX), highX), highY = _mm_max_ps(Pick(lanes, y, highY), highY);
    highZ = _mm_max_ps(Pick(lanes, z, highZ), highZ);
  }
  _mm_store_ps(low[0], lowX), _mm_store_ps(low[1], lowY), _mm_store_ps(low[2], lowZ);
  _mm_store_ps(high[0], highX), _mm_store_ps(high[1], highY), _mm_store_ps(high[2], highZ);
}

// The eight 16-bit lanes met.
inline int LowestLane16(__m128i v) {
  v = _mm_min_epi16(v, _mm_shuffle_epi32(v, _MM_SHUFFLE(1, 0, 3, 2)));
  v = _mm_min_epi16(v, _mm_shuffle_epi32(v, _MM_SHUFFLE(2, 3, 0, 1)));
  v = _mm_min_epi16(v, _mm_srli_epi32(v, 16));
  return static_cast<int16_t>(_mm_cvtsi128_si32(v) & 0xFFFF);
}
inline int HighestLane16(__m128i v) {
  v = _mm_max_epi16(v, _mm_shuffle_epi32(v, _MM_SHUFFLE(1, 0, 3, 2)));
  v = _mm_max_epi16(v, _mm_shuffle_epi32(v, _MM_SHUFFLE(2, 3, 0, 1)));
  v = _mm_max_epi16(v, _mm_srli_epi32(v, 16));
  return static_cast<int16_t>(_mm_cvtsi128_si32(v) & 0xFFFF);
}

}  // namespace

void ParticleTickReadyLanes(ParticleTick_t* tick) {
  const float* q = tick->m_pParam;
  bool plain = true;
  for (int i = 0; i < 6; ++i) {
    plain &= q[i] == q[i] && q[i] != 0.0f;
    const __m128 v = _mm_set1_ps(q[i]);
    _mm_store_ps(tick->m_aafLanes[i], v);
    _mm_store_si128(reinterpret_cast<__m128i*>(tick->m_aaiKeep[i]), _mm_castps_si128(_mm_cmpunord_ps(v, v)));
  }
  tick->m_bPlainBounds = plain;
  // The 16-bit stores keep the low halves of the steps.
  const int32_t b = tick->m_iCode == PARTICLE_TICK_SIZE_SPEED_XY ? tick->m_iStepB : tick->m_iStepA;
  Store16(tick->m_aiLaneStepA,
          _mm_set1_epi16(static_cast<int16_t>(static_cast<uint32_t>(tick->m_iStepA) & 0xFFFFu)));
  Store16(tick->m_aiLaneStepB, _mm_set1_epi16(static_cast<int16_t>(static_cast<uint32_t>(b) & 0xFFFFu)));
}

void ParticleStepBlock(const ParticleBlock_t* b, Particle_t* base, const ParticleTick_t* ticks, int tickCount,
                       bool randomAlpha, float alpha, ParticleListMerge_t* merge) {
  ParticleFields_t& f = ParticleFieldsOfBlock(b);
  const __m128i smallest = _mm_set1_epi16(INT16_MIN);
  __m128i largest = Load16(merge->m_aiLargest);
  const __m128i zero = _mm_setzero_si128();
  uint32_t dying = 0;
  const int laneTickCount = tickCount < kParticleMaxOperators ? tickCount : kParticleMaxOperators;
  const uint32_t mask = b->m_uMask;
  // First each particle's age and motion, then each operator over the whole block, then the
  // places and the box in slot order.
  Octet_t o[kOctets];
  __m128i lowAge = _mm_set1_epi16(INT16_MAX), highAge = _mm_set1_epi16(INT16_MIN);
  uint32_t octets = 0;
  const __m128i aliveFlag = _mm_set1_epi16(PARTICLE_ALIVE);
  for (int k = 0; k < kOctets; ++k) {
    const uint32_t bits = (mask >> (8 * k)) & 0xFFu;
    if (!bits) continue;
    octets |= 1u << k;
    const int s = 8 * k;
    const __m128i in = SlotLanes16(bits);
    const __m128i before = Load16(&f.m_aiAge[s]);
    const __m128i age = Pick(in, _mm_add_epi16(before, _mm_set1_epi16(1)), before);
    Store16(&f.m_aiAge[s], age);
    o[k].m_Old = _mm_and_si128(in, _mm_cmpgt_epi16(age, Load16(&f.m_aiLifetime[s])));
    const __m128i moving = _mm_andnot_si128(_mm_or_si128(o[k].m_Old, _mm_cmplt_epi16(age, zero)), in);
    const __m128 movingLanes[2] = {LowGroup(moving), HighGroup(moving)};
    for (int h = 0; h < 2; ++h) {
      WithPick(movingLanes[h], [&](auto pick) {
        for (int a = 0; a < 3; ++a) {
          float* at = &f.m_afPosition[a][s + 4 * h];
          const __m128 p = _mm_load_ps(at);
          _mm_store_ps(at,
                       pick(movingLanes[h], _mm_add_ps(p, _mm_load_ps(&f.m_afVelocity[a][s + 4 * h])), p));
        }
      });
    }
    o[k].m_Run =
        _mm_and_si128(moving, _mm_cmpeq_epi16(_mm_and_si128(LoadFlags(base + s), aliveFlag), aliveFlag));
    o[k].m_Died = zero;
    lowAge = _mm_min_epi16(lowAge, Pick(o[k].m_Run, age, _mm_set1_epi16(INT16_MAX)));
    highAge = _mm_max_epi16(highAge, Pick(o[k].m_Run, age, _mm_set1_epi16(INT16_MIN)));
    o[k].m_Age = age;
  }
  const AgeRange_t ages = {static_cast<float>(LowestLane16(lowAge)),
                           static_cast<float>(HighestLane16(highAge))};
  for (int i = 0; i < laneTickCount; ++i) {
    const ParticleTick_t& tick = ticks[i];
    switch (tick.m_iCode) {
      case PARTICLE_TICK_SPEED_LIMIT:
        if (tick.m_bPlainBounds)
          RunTickOverBlock<PARTICLE_TICK_SPEED_LIMIT, true>(tick, ages, octets, f, base, o);
        else
          RunTickOverBlock<PARTICLE_TICK_SPEED_LIMIT, false>(tick, ages, octets, f, base, o);
        break;
      case PARTICLE_TICK_SIZE_SPEED:
        RunTickOverBlock<PARTICLE_TICK_SIZE_SPEED>(tick, ages, octets, f, base, o);
        break;
      case PARTICLE_TICK_ROTATION_SPEED:
        RunTickOverBlock<PARTICLE_TICK_ROTATION_SPEED>(tick, ages, octets, f, base, o);
        break;
      case PARTICLE_TICK_COLOR_SPEED:
        RunTickOverBlock<PARTICLE_TICK_COLOR_SPEED>(tick, ages, octets, f, base, o);
        break;
      case PARTICLE_TICK_SIZE_SPEED_XY:
        RunTickOverBlock<PARTICLE_TICK_SIZE_SPEED_XY>(tick, ages, octets, f, base, o);
        break;
      default:
        break;
    }
  }
  const __m128i worldFlag = _mm_set1_epi16(PARTICLE_WORLD);
  const __m128 alphaLanes = _mm_set1_ps(alpha);
  uint32_t kept = 0, world = 0;  // one bit a slot
  for (int k = 0; k < kOctets; ++k) {
    if (!((octets >> k) & 1)) continue;
    const int s = 8 * k;
    const __m128i run = o[k].m_Run;
    largest = _mm_max_epi16(
        largest, Pick(run, _mm_max_epi16(Load16(&f.m_aiSize[s]), Load16(&f.m_aiSizeY[s])), smallest));
    if (randomAlpha) {
      for (int h = 0; h < 2; ++h) {
        const __m128 on = h ? HighGroup(run) : LowGroup(run);
        float* at = &f.m_afColor[3][s + 4 * h];
        _mm_store_ps(at, Pick(on, alphaLanes, _mm_load_ps(at)));
      }
    }
    const __m128i inWorld = _mm_cmpeq_epi16(_mm_and_si128(LoadFlags(base + s), worldFlag), worldFlag);
    // One bit a slot: the 16-bit lanes' high bytes.
    kept |= static_cast<uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(run, zero)) & 0xFF) << s;
    world |= static_cast<uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(inWorld, zero)) & 0xFF) << s;
    const __m128i gone = _mm_packs_epi16(_mm_or_si128(o[k].m_Old, o[k].m_Died), zero);
    dying |= static_cast<uint32_t>(_mm_movemask_epi8(gone) & 0xFF) << s;
  }
  // The box, of the positions in the system's space and of those in the world apart; the last
  // place is the last slot's.
  if (kept & ~world) GatherBox(f, kept & ~world, merge->m_aafOwnLow, merge->m_aafOwnHigh);
  if (kept & world) GatherBox(f, kept & world, merge->m_aafWorldLow, merge->m_aafWorldHigh);
  if (kept) {
    const int n = 31 - __builtin_clz(kept);
    merge->m_afLast[0] = f.m_afPosition[0][n], merge->m_afLast[1] = f.m_afPosition[1][n];
    merge->m_afLast[2] = f.m_afPosition[2][n];
    merge->m_bLastInWorld = (world >> n) & 1;
    merge->m_bMerged = true;
  }
  Store16(merge->m_aiLargest, largest);
  // The particle-by-particle step forgets the collision of each particle before its ticks.
  ParticleCollideForget();
  for (uint32_t bit = dying; bit; bit &= bit - 1) ParticleFree(base + __builtin_ctz(bit));
}

ParticleListMerge_t::ParticleListMerge_t() {
  for (int a = 0; a < 3; ++a) {
    _mm_store_ps(m_aafOwnLow[a], _mm_set1_ps(FLT_MAX));
    _mm_store_ps(m_aafOwnHigh[a], _mm_set1_ps(-FLT_MAX));
    _mm_store_ps(m_aafWorldLow[a], _mm_set1_ps(FLT_MAX));
    _mm_store_ps(m_aafWorldHigh[a], _mm_set1_ps(-FLT_MAX));
  }
  Store16(m_aiLargest, _mm_set1_epi16(INT16_MIN));
}

void ParticleListMergeFinish(ParticleListMerge_t* merge, float* largest) {
  const int size = HighestLane16(Load16(merge->m_aiLargest));
  if (size != INT16_MIN) *largest = ParticleMax(*largest, size / 512.0f);
  Store16(merge->m_aiLargest, _mm_set1_epi16(INT16_MIN));
}

namespace {
// The smallest (largest) lane of each of x, y and z, as a point: lanes 0 and 1 met, 2 and 3, then
// the two (no lane holds a NaN).
inline __m128 LowestOfEach(const float (*lanes)[4]) {
  __m128 x = _mm_load_ps(lanes[0]), y = _mm_load_ps(lanes[1]), z = _mm_load_ps(lanes[2]),
         w = _mm_setzero_ps();
  _MM_TRANSPOSE4_PS(x, y, z, w);
  return ParticlePoint(_mm_min_ps(_mm_min_ps(x, y), _mm_min_ps(z, w)));
}
inline __m128 HighestOfEach(const float (*lanes)[4]) {
  __m128 x = _mm_load_ps(lanes[0]), y = _mm_load_ps(lanes[1]), z = _mm_load_ps(lanes[2]),
         w = _mm_setzero_ps();
  _MM_TRANSPOSE4_PS(x, y, z, w);
  return ParticlePoint(_mm_max_ps(_mm_max_ps(x, y), _mm_max_ps(z, w)));
}
}  // namespace

void ParticleBoxMergeFinish(const ParticleListMerge_t* merge, ParticleBox_t* own, ParticleBox_t* world) {
  own->m_Low = _mm_min_ps(LowestOfEach(merge->m_aafOwnLow), own->m_Low);
  own->m_High = _mm_max_ps(HighestOfEach(merge->m_aafOwnHigh), own->m_High);
  world->m_Low = _mm_min_ps(LowestOfEach(merge->m_aafWorldLow), world->m_Low);
  world->m_High = _mm_max_ps(HighestOfEach(merge->m_aafWorldHigh), world->m_High);
}
