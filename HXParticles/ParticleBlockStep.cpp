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
// bit for bit as the particle-by-particle step leaves them. The box is gathered lane by lane and
// the lanes met at the end: the same smallest and largest values (a NaN never enters), of which
// only a zero's sign may come from another particle than in slot order. The last place is the
// last slot's, and the frees are made after the pass, in slot order, as the particle-by-particle
// step makes them.
#include <emmintrin.h>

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

// A tick made ready for lanes: its parameters in every lane, its 16-bit steps.
struct LaneTick_t {
  int32_t m_iCode;
  __m128 m_aParam[6];
  __m128 m_aKeep[6];  // a bound that is NaN: the speed stays
  // No bound is NaN or zero: minps and maxps then give ParticleMin and ParticleMax exactly (an
  // equal value is the same bits, a NaN speed takes the bound).
  bool m_bPlainBounds;
  __m128i m_StepA;  // the size step, or the angle
  __m128i m_StepB;  // the second size's step
};

void ReadyLaneTick(const ParticleTick_t& tick, LaneTick_t* out) {
  const float* q = tick.m_pParam;
  out->m_iCode = tick.m_iCode;
  out->m_bPlainBounds = true;
  for (int i = 0; i < 6; ++i) {
    out->m_bPlainBounds &= q[i] == q[i] && q[i] != 0.0f;
    out->m_aParam[i] = _mm_set1_ps(q[i]);
    out->m_aKeep[i] = AsFloats(_mm_set1_epi32(q[i] != q[i] ? -1 : 0));
  }
  out->m_StepA = _mm_set1_epi16(static_cast<int16_t>(static_cast<uint32_t>(tick.m_iStepA) & 0xFFFFu));
  // Sizes grow both by the one step; the second form grows them by steps of their own.
  const int32_t b = tick.m_iCode == PARTICLE_TICK_SIZE_SPEED_XY ? tick.m_iStepB : tick.m_iStepA;
  out->m_StepB = _mm_set1_epi16(static_cast<int16_t>(static_cast<uint32_t>(b) & 0xFFFFu));
}

// What the pass keeps of each run of eight slots.
struct Octet_t {
  __m128i m_Run;   // 16-bit lanes still running their operators
  __m128i m_Died;  // 16-bit lanes that asked for their death
  __m128i m_Old;   // 16-bit lanes past their lifetime
  __m128 m_aAge[2];
};

// The lanes of one operator's window, as 32-bit masks of the two groups and the 16-bit mask.
struct Window_t {
  __m128 low, high;
  __m128i both;
};
inline Window_t WindowOf(const Octet_t& o, const __m128* q, int first, int last) {
  Window_t w;
  w.low = _mm_and_ps(LowGroup(o.m_Run), InWindow(o.m_aAge[0], q[first], q[last]));
  w.high = _mm_and_ps(HighGroup(o.m_Run), InWindow(o.m_aAge[1], q[first], q[last]));
  w.both = Join(w.low, w.high);
  return w;
}

inline void Die(__m128i death, Octet_t* o) {
  o->m_Died = _mm_or_si128(o->m_Died, death);
  o->m_Run = _mm_andnot_si128(death, o->m_Run);
}

// One operator over the eight slots from slot s of the block's fields.
template <int32_t kCode>
inline void RunTick(const LaneTick_t& tick, ParticleFields_t& f, const Particle_t* slots, int s, Octet_t* o) {
  const __m128* q = tick.m_aParam;
  const __m128i zero = _mm_setzero_si128();
  if constexpr (kCode == PARTICLE_TICK_SPEED_LIMIT) {
    const __m128 on[2] = {LowGroup(o->m_Run), HighGroup(o->m_Run)};
    const __m128* keep = tick.m_aKeep;
    for (int a = 0; a < 3; ++a) {
      for (int h = 0; h < 2; ++h) {
        float* at = &f.m_afVelocity[a][s + 4 * h];
        const __m128 v = _mm_load_ps(at);
        const __m128 bounded = tick.m_bPlainBounds ? _mm_max_ps(_mm_min_ps(v, q[a + 3]), q[a])
                                                   : BoundAbove(BoundBelow(v, q[a + 3], keep[a + 3]), q[a], keep[a]);
        _mm_store_ps(at, Pick(on[h], bounded, v));
      }
    }
  } else if constexpr (kCode == PARTICLE_TICK_SIZE_SPEED) {
    const __m128i on = WindowOf(*o, q, 1, 2).both;
    const __m128i size = Pick(on, _mm_add_epi16(Load16(&f.m_aiSize[s]), tick.m_StepA), Load16(&f.m_aiSize[s]));
    const __m128i sizeY = Pick(on, _mm_add_epi16(Load16(&f.m_aiSizeY[s]), tick.m_StepB), Load16(&f.m_aiSizeY[s]));
    Store16(&f.m_aiSize[s], size);
    Store16(&f.m_aiSizeY[s], sizeY);
    Die(_mm_and_si128(on, _mm_or_si128(_mm_cmplt_epi16(size, zero), _mm_cmplt_epi16(sizeY, zero))), o);
  } else if constexpr (kCode == PARTICLE_TICK_ROTATION_SPEED) {
    const __m128i on = WindowOf(*o, q, 1, 2).both;
    const __m128i flag = _mm_set1_epi16(PARTICLE_REVERSE_SPIN);
    const __m128i reverse = _mm_cmpeq_epi16(_mm_and_si128(LoadFlags(slots + s), flag), flag);
    const __m128i turn = Pick(reverse, _mm_sub_epi16(zero, tick.m_StepA), tick.m_StepA);
    const __m128i rotation = Load16(&f.m_auRotation[s]);
    Store16(&f.m_auRotation[s], Pick(on, _mm_add_epi16(rotation, turn), rotation));
  } else if constexpr (kCode == PARTICLE_TICK_COLOR_SPEED) {
    const Window_t w = WindowOf(*o, q, 4, 5);
    const __m128 on[2] = {w.low, w.high};
    for (int c = 0; c < 4; ++c) {
      for (int h = 0; h < 2; ++h) {
        float* at = &f.m_afColor[c][s + 4 * h];
        const __m128 v = _mm_load_ps(at);
        _mm_store_ps(at, Pick(on[h], _mm_add_ps(v, q[c]), v));
      }
    }
  } else if constexpr (kCode == PARTICLE_TICK_SIZE_SPEED_XY) {
    const __m128i onX = WindowOf(*o, q, 2, 3).both;
    const __m128i onY = WindowOf(*o, q, 4, 5).both;
    const __m128i size = Pick(onX, _mm_add_epi16(Load16(&f.m_aiSize[s]), tick.m_StepA), Load16(&f.m_aiSize[s]));
    const __m128i sizeY = Pick(onY, _mm_add_epi16(Load16(&f.m_aiSizeY[s]), tick.m_StepB), Load16(&f.m_aiSizeY[s]));
    Store16(&f.m_aiSize[s], size);
    Store16(&f.m_aiSizeY[s], sizeY);
    Die(_mm_and_si128(o->m_Run, _mm_or_si128(_mm_cmplt_epi16(size, zero), _mm_cmplt_epi16(sizeY, zero))), o);
  }
}

// The operator over every run of eight slots that holds particles.
template <int32_t kCode>
void RunTickOverBlock(const LaneTick_t& tick, uint32_t octets, ParticleFields_t& f, const Particle_t* slots,
                      Octet_t* o) {
  for (int k = 0; k < kOctets; ++k)
    if ((octets >> k) & 1) RunTick<kCode>(tick, f, slots, 8 * k, &o[k]);
}

// The lanes of a box side met: NaN never enters it.
float LowestLane(__m128 v) {
  alignas(16) float lanes[4];
  _mm_store_ps(lanes, v);
  return FloatMin(FloatMin(lanes[0], lanes[1]), FloatMin(lanes[2], lanes[3]));
}
float HighestLane(__m128 v) {
  alignas(16) float lanes[4];
  _mm_store_ps(lanes, v);
  return FloatMax(FloatMax(lanes[0], lanes[1]), FloatMax(lanes[2], lanes[3]));
}
}  // namespace

void ParticleStepBlock(const Emitter_t* system, const ParticleBlock_t* b, Particle_t* base,
                       const ParticleTick_t* ticks, int tickCount, bool randomAlpha, float alpha,
                       ParticleListMerge_t* merge) {
  const D3DXMATRIX& m = system->m_ScaledWorld;
  ParticleFields_t& f = ParticleFieldsOfBlock(b);
  D3DXVECTOR4& lo = *merge->m_pLow;
  D3DXVECTOR4& hi = *merge->m_pHigh;
  __m128 lowX = _mm_set1_ps(lo.x), lowY = _mm_set1_ps(lo.y), lowZ = _mm_set1_ps(lo.z);
  __m128 highX = _mm_set1_ps(hi.x), highY = _mm_set1_ps(hi.y), highZ = _mm_set1_ps(hi.z);
  float last[3] = {0, 0, 0};
  const __m128i smallest = _mm_set1_epi16(INT16_MIN);
  __m128i largest = smallest;
  const __m128i zero = _mm_setzero_si128();
  uint32_t dying = 0;
  bool any = false;
  LaneTick_t laneTicks[kParticleMaxOperators];
  const int laneTickCount = tickCount < kParticleMaxOperators ? tickCount : kParticleMaxOperators;
  for (int i = 0; i < laneTickCount; ++i) ReadyLaneTick(ticks[i], &laneTicks[i]);
  const uint32_t mask = b->m_uMask;
  // First each particle's age and motion, then each operator over the whole block, then the
  // places and the box in slot order.
  Octet_t o[kOctets];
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
    for (int a = 0; a < 3; ++a) {
      for (int h = 0; h < 2; ++h) {
        float* at = &f.m_afPosition[a][s + 4 * h];
        const __m128 p = _mm_load_ps(at);
        _mm_store_ps(at, Pick(movingLanes[h], _mm_add_ps(p, _mm_load_ps(&f.m_afVelocity[a][s + 4 * h])), p));
      }
    }
    o[k].m_Run = _mm_and_si128(moving, _mm_cmpeq_epi16(_mm_and_si128(LoadFlags(base + s), aliveFlag), aliveFlag));
    o[k].m_Died = zero;
    o[k].m_aAge[0] = _mm_cvtepi32_ps(_mm_srai_epi32(_mm_unpacklo_epi16(age, age), 16));
    o[k].m_aAge[1] = _mm_cvtepi32_ps(_mm_srai_epi32(_mm_unpackhi_epi16(age, age), 16));
  }
  for (int i = 0; i < laneTickCount; ++i) {
    const LaneTick_t& tick = laneTicks[i];
    switch (tick.m_iCode) {
      case PARTICLE_TICK_SPEED_LIMIT:
        RunTickOverBlock<PARTICLE_TICK_SPEED_LIMIT>(tick, octets, f, base, o);
        break;
      case PARTICLE_TICK_SIZE_SPEED:
        RunTickOverBlock<PARTICLE_TICK_SIZE_SPEED>(tick, octets, f, base, o);
        break;
      case PARTICLE_TICK_ROTATION_SPEED:
        RunTickOverBlock<PARTICLE_TICK_ROTATION_SPEED>(tick, octets, f, base, o);
        break;
      case PARTICLE_TICK_COLOR_SPEED:
        RunTickOverBlock<PARTICLE_TICK_COLOR_SPEED>(tick, octets, f, base, o);
        break;
      case PARTICLE_TICK_SIZE_SPEED_XY:
        RunTickOverBlock<PARTICLE_TICK_SIZE_SPEED_XY>(tick, octets, f, base, o);
        break;
      default:
        break;
    }
  }
  const __m128 m11 = _mm_set1_ps(m._11), m12 = _mm_set1_ps(m._12), m13 = _mm_set1_ps(m._13);
  const __m128 m21 = _mm_set1_ps(m._21), m22 = _mm_set1_ps(m._22), m23 = _mm_set1_ps(m._23);
  const __m128 m31 = _mm_set1_ps(m._31), m32 = _mm_set1_ps(m._32), m33 = _mm_set1_ps(m._33);
  const __m128 m41 = _mm_set1_ps(m._41), m42 = _mm_set1_ps(m._42), m43 = _mm_set1_ps(m._43);
  const __m128i worldFlag = _mm_set1_epi16(PARTICLE_WORLD);
  const __m128 alphaLanes = _mm_set1_ps(alpha);
  for (int k = 0; k < kOctets; ++k) {
    if (!((octets >> k) & 1)) continue;
    const int s = 8 * k;
    const __m128i run = o[k].m_Run;
    largest = _mm_max_epi16(largest,
                            Pick(run, _mm_max_epi16(Load16(&f.m_aiSize[s]), Load16(&f.m_aiSizeY[s])), smallest));
    const __m128i world = _mm_cmpeq_epi16(_mm_and_si128(LoadFlags(base + s), worldFlag), worldFlag);
    const __m128 onLanes[2] = {LowGroup(run), HighGroup(run)};
    const __m128 worldLanes[2] = {LowGroup(world), HighGroup(world)};
    for (int h = 0; h < 2; ++h) {
      const int g = s + 4 * h;
      const __m128 on = onLanes[h];
      if (randomAlpha) _mm_store_ps(&f.m_afColor[3][g], Pick(on, alphaLanes, _mm_load_ps(&f.m_afColor[3][g])));
      const __m128 x = _mm_load_ps(&f.m_afPosition[0][g]);
      const __m128 y = _mm_load_ps(&f.m_afPosition[1][g]);
      const __m128 z = _mm_load_ps(&f.m_afPosition[2][g]);
      // The place in the world: the particle's own in the world, else through the transform,
      // with the scalar step's sums in their order.
      auto through = [&](__m128 a1, __m128 a2, __m128 a3, __m128 a4) {
        return _mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(x, a1), _mm_mul_ps(y, a2)), _mm_mul_ps(z, a3)), a4);
      };
      const __m128 inWorld = worldLanes[h];
      const __m128 w0 = Pick(inWorld, x, through(m11, m21, m31, m41));
      const __m128 w1 = Pick(inWorld, y, through(m12, m22, m32, m42));
      const __m128 w2 = Pick(inWorld, z, through(m13, m23, m33, m43));
      // The box lane by lane, each lane taking its slots in order: a smaller (larger) value,
      // never a NaN; the lanes meet at the end.
      lowX = _mm_min_ps(Pick(on, w0, lowX), lowX), highX = _mm_max_ps(Pick(on, w0, highX), highX);
      lowY = _mm_min_ps(Pick(on, w1, lowY), lowY), highY = _mm_max_ps(Pick(on, w1, highY), highY);
      lowZ = _mm_min_ps(Pick(on, w2, lowZ), lowZ), highZ = _mm_max_ps(Pick(on, w2, highZ), highZ);
      const uint32_t kept = static_cast<uint32_t>(_mm_movemask_ps(on));
      if (kept) {
        alignas(16) float px[4], py[4], pz[4];
        _mm_store_ps(px, w0), _mm_store_ps(py, w1), _mm_store_ps(pz, w2);
        const int n = 31 - __builtin_clz(kept);
        last[0] = px[n], last[1] = py[n], last[2] = pz[n];
        any = true;
      }
    }
    // One bit a slot: the 16-bit lanes' high bytes.
    const __m128i gone = _mm_packs_epi16(_mm_or_si128(o[k].m_Old, o[k].m_Died), zero);
    dying |= static_cast<uint32_t>(_mm_movemask_epi8(gone) & 0xFF) << s;
  }
  // The particle-by-particle step forgets the collision of each particle before its ticks.
  ParticleCollideForget();
  if (any) {
    alignas(16) int16_t sizes[8];
    Store16(sizes, largest);
    int size = sizes[0];
    for (int k = 1; k < 8; ++k) size = sizes[k] > size ? sizes[k] : size;
    *merge->m_pLargest = ParticleMax(*merge->m_pLargest, size / 512.0f);
    lo.x = LowestLane(lowX), lo.y = LowestLane(lowY), lo.z = LowestLane(lowZ);
    hi.x = HighestLane(highX), hi.y = HighestLane(highY), hi.z = HighestLane(highZ);
    std::memcpy(merge->m_pLast, last, sizeof(last));
    merge->m_bMerged = true;
  }
  for (uint32_t bit = dying; bit; bit &= bit - 1) ParticleFree(base + __builtin_ctz(bit));
}
