// ParticleBlockStep.cpp -- one step of a block whose tick operators all have tick forms, four
// particles at a time in lanes.
//
// The block's slots are read into lanes four at a time (positions, velocities, colours, the 16-bit
// age, lifetime, sizes and rotation side by side); then every operator of the list runs, in its
// order, over all of the block's lanes, one operator at a time; then the places go into the box
// and the lanes are written back. No operator reads another particle, so each particle still sees
// its operators in their order; a lane whose particle asks for its death takes no later operator,
// as a particle killed. Lanes hold the scalar step's arithmetic operation for operation (the same
// float sums in the same order, the 16-bit stores' wrap-around, the library's rule of minimum and
// maximum for a NaN), so the particles come out bit for bit as the particle-by-particle step
// leaves them. The box is gathered lane by lane and the lanes met at the end: the same smallest
// and largest values (a NaN never enters), of which only a zero's sign may come from another
// particle than in slot order. The last place is the last slot's, and the frees are made after
// the pass, in slot order, as the particle-by-particle step makes them.
#include <emmintrin.h>

#include <cstddef>
#include <cstring>

#include "HXParticles/ParticleTickForms.h"
#include "HXParticles/Particles.h"
#include "HXParticles/Particles_local.h"
#include "core/MathUtil.h"

static_assert(offsetof(Particle_t, m_iAge) == 12 && offsetof(Particle_t, m_iLifetime) == 14 &&
                  offsetof(Particle_t, m_afVelocity) == 16 && offsetof(Particle_t, m_iSize) == 28 &&
                  offsetof(Particle_t, m_uRotation) == 30 && offsetof(Particle_t, m_afColor) == 32 &&
                  offsetof(Particle_t, m_uFlags) == 52 && offsetof(Particle_t, m_iSizeY) == 54,
              "a particle's record reads as four rows of lanes");

namespace {
// The lanes of one group: rows 0..2 are each slot's bytes 0, 16 and 32, row 3 its bytes 52..55.
struct Lanes_t {
  __m128 x, y, z, vx, vy, vz, r, g, b, a;
  __m128i ageLife;   // age in the low half, lifetime in the high half
  __m128i sizeTurn;  // size in the low half, rotation in the high half
  __m128i tail;      // flags and frame in the low half, the second size in the high half
};

inline __m128 Pick(__m128 mask, __m128 yes, __m128 no) {
  return _mm_or_ps(_mm_and_ps(mask, yes), _mm_andnot_ps(mask, no));
}
inline __m128i Pick(__m128i mask, __m128i yes, __m128i no) {
  return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no));
}
inline __m128 AsFloats(__m128i v) { return _mm_castsi128_ps(v); }
inline __m128i AsInts(__m128 v) { return _mm_castps_si128(v); }
// The signed low and high halves of each lane.
inline __m128i Low16(__m128i v) { return _mm_srai_epi32(_mm_slli_epi32(v, 16), 16); }
inline __m128i High16(__m128i v) { return _mm_srai_epi32(v, 16); }

// The lanes of the slots whose bits are set among four.
__m128i SlotLanes(uint32_t bits) {
  return _mm_setr_epi32(-static_cast<int32_t>(bits & 1), -static_cast<int32_t>((bits >> 1) & 1),
                        -static_cast<int32_t>((bits >> 2) & 1), -static_cast<int32_t>((bits >> 3) & 1));
}

void Load(const Particle_t* p, Lanes_t* l) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(p);
  constexpr size_t kStride = sizeof(Particle_t);
  __m128 r0 = _mm_loadu_ps(reinterpret_cast<const float*>(bytes));
  __m128 r1 = _mm_loadu_ps(reinterpret_cast<const float*>(bytes + kStride));
  __m128 r2 = _mm_loadu_ps(reinterpret_cast<const float*>(bytes + 2 * kStride));
  __m128 r3 = _mm_loadu_ps(reinterpret_cast<const float*>(bytes + 3 * kStride));
  _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
  l->x = r0, l->y = r1, l->z = r2, l->ageLife = AsInts(r3);
  r0 = _mm_loadu_ps(reinterpret_cast<const float*>(bytes + 16));
  r1 = _mm_loadu_ps(reinterpret_cast<const float*>(bytes + kStride + 16));
  r2 = _mm_loadu_ps(reinterpret_cast<const float*>(bytes + 2 * kStride + 16));
  r3 = _mm_loadu_ps(reinterpret_cast<const float*>(bytes + 3 * kStride + 16));
  _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
  l->vx = r0, l->vy = r1, l->vz = r2, l->sizeTurn = AsInts(r3);
  r0 = _mm_loadu_ps(reinterpret_cast<const float*>(bytes + 32));
  r1 = _mm_loadu_ps(reinterpret_cast<const float*>(bytes + kStride + 32));
  r2 = _mm_loadu_ps(reinterpret_cast<const float*>(bytes + 2 * kStride + 32));
  r3 = _mm_loadu_ps(reinterpret_cast<const float*>(bytes + 3 * kStride + 32));
  _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
  l->r = r0, l->g = r1, l->b = r2, l->a = r3;
  int32_t tails[4];
  for (int k = 0; k < 4; ++k) std::memcpy(&tails[k], bytes + k * kStride + 52, 4);
  l->tail = _mm_setr_epi32(tails[0], tails[1], tails[2], tails[3]);
}

// Writes the lanes back into the slots whose bits are set; the others are not touched.
void Store(const Lanes_t& l, uint32_t bits, Particle_t* p) {
  auto* bytes = reinterpret_cast<uint8_t*>(p);
  constexpr size_t kStride = sizeof(Particle_t);
  if (bits == 15u) {
    auto put = [&](size_t at, __m128 r0, __m128 r1, __m128 r2, __m128 r3) {
      _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
      _mm_storeu_ps(reinterpret_cast<float*>(bytes + at), r0);
      _mm_storeu_ps(reinterpret_cast<float*>(bytes + kStride + at), r1);
      _mm_storeu_ps(reinterpret_cast<float*>(bytes + 2 * kStride + at), r2);
      _mm_storeu_ps(reinterpret_cast<float*>(bytes + 3 * kStride + at), r3);
    };
    put(0, l.x, l.y, l.z, AsFloats(l.ageLife));
    put(16, l.vx, l.vy, l.vz, AsFloats(l.sizeTurn));
    put(32, l.r, l.g, l.b, l.a);
    alignas(16) int32_t tails[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(tails), l.tail);
    for (int k = 0; k < 4; ++k) std::memcpy(bytes + k * kStride + 52, &tails[k], 4);
    return;
  }
  alignas(16) float rows[3][4][4];
  __m128 r0 = l.x, r1 = l.y, r2 = l.z, r3 = AsFloats(l.ageLife);
  _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
  _mm_store_ps(rows[0][0], r0), _mm_store_ps(rows[0][1], r1), _mm_store_ps(rows[0][2], r2), _mm_store_ps(rows[0][3], r3);
  r0 = l.vx, r1 = l.vy, r2 = l.vz, r3 = AsFloats(l.sizeTurn);
  _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
  _mm_store_ps(rows[1][0], r0), _mm_store_ps(rows[1][1], r1), _mm_store_ps(rows[1][2], r2), _mm_store_ps(rows[1][3], r3);
  r0 = l.r, r1 = l.g, r2 = l.b, r3 = l.a;
  _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
  _mm_store_ps(rows[2][0], r0), _mm_store_ps(rows[2][1], r1), _mm_store_ps(rows[2][2], r2), _mm_store_ps(rows[2][3], r3);
  alignas(16) int32_t tails[4];
  _mm_store_si128(reinterpret_cast<__m128i*>(tails), l.tail);
  for (int k = 0; k < 4; ++k) {
    if (!((bits >> k) & 1)) continue;
    uint8_t* at = bytes + k * kStride;
    std::memcpy(at, rows[0][k], 16);
    std::memcpy(at + 16, rows[1][k], 16);
    std::memcpy(at + 32, rows[2][k], 16);
    std::memcpy(at + 52, &tails[k], 4);
  }
}

// ParticleMin (ParticleMax) against a bound: a when it is at most (at least) the bound, else the
// bound; a NaN bound leaves a as it is (its flags say so).
inline __m128 BoundBelow(__m128 a, __m128 bound, __m128 keep) {
  return Pick(_mm_or_ps(_mm_cmple_ps(a, bound), keep), a, bound);
}
inline __m128 BoundAbove(__m128 a, __m128 bound, __m128 keep) {
  return Pick(_mm_or_ps(_mm_cmpge_ps(a, bound), keep), a, bound);
}

// A tick made ready for lanes: its parameters in every lane, its steps where they add.
struct LaneTick_t {
  int32_t m_iCode;
  __m128 m_aParam[6];
  __m128 m_aKeep[6];  // a bound that is NaN: the speed stays
  // No bound is NaN or zero: minps and maxps then give ParticleMin and ParticleMax exactly (an
  // equal value is the same bits, a NaN speed takes the bound).
  bool m_bPlainBounds;
  __m128i m_StepLow;   // added to the low halves (a size)
  __m128i m_StepHigh;  // added to the high halves (the second size, or the rotation)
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
  const uint32_t a = static_cast<uint32_t>(tick.m_iStepA) & 0xFFFFu, b = static_cast<uint32_t>(tick.m_iStepB) & 0xFFFFu;
  out->m_StepLow = _mm_set1_epi32(static_cast<int32_t>(a));
  // Sizes grow both halves by the one step; the second form grows them by steps of their own.
  out->m_StepHigh = _mm_set1_epi32(static_cast<int32_t>((tick.m_iCode == PARTICLE_TICK_SIZE_SPEED_XY ? b : a) << 16));
}

// ParticleInWindow for every lane: first <= age <= last.
inline __m128i InWindow(__m128 age, __m128 first, __m128 last) {
  return AsInts(_mm_and_ps(_mm_cmple_ps(first, age), _mm_cmple_ps(age, last)));
}

// Takes the new value in the lanes of the mask; with every lane in it, without the blend.
struct PickLanes_c {
  template <typename V>
  V operator()(V mask, V yes, V no) const { return Pick(mask, yes, no); }
};
struct PickEvery_c {
  template <typename V>
  V operator()(V, V yes, V) const { return yes; }
};
inline bool Every(__m128i mask) { return _mm_movemask_ps(AsFloats(mask)) == 15; }

// One operator over the lanes that still run it; its deaths leave them.
template <int32_t kCode>
inline void RunTick(const LaneTick_t& tick, __m128 age, __m128i* run, __m128i* died, Lanes_t* l) {
  const __m128* q = tick.m_aParam;
  const __m128i zero = _mm_setzero_si128();
  if constexpr (kCode == PARTICLE_TICK_SPEED_LIMIT) {
    const __m128 on = AsFloats(*run);
    const __m128* keep = tick.m_aKeep;
    auto apply = [&](auto pick) {
      if (tick.m_bPlainBounds) {
        l->vx = pick(on, _mm_max_ps(_mm_min_ps(l->vx, q[3]), q[0]), l->vx);
        l->vy = pick(on, _mm_max_ps(_mm_min_ps(l->vy, q[4]), q[1]), l->vy);
        l->vz = pick(on, _mm_max_ps(_mm_min_ps(l->vz, q[5]), q[2]), l->vz);
        return;
      }
      l->vx = pick(on, BoundAbove(BoundBelow(l->vx, q[3], keep[3]), q[0], keep[0]), l->vx);
      l->vy = pick(on, BoundAbove(BoundBelow(l->vy, q[4], keep[4]), q[1], keep[1]), l->vy);
      l->vz = pick(on, BoundAbove(BoundBelow(l->vz, q[5], keep[5]), q[2], keep[2]), l->vz);
    };
    Every(*run) ? apply(PickEvery_c()) : apply(PickLanes_c());
  } else if constexpr (kCode == PARTICLE_TICK_SIZE_SPEED) {
    const __m128i on = _mm_and_si128(*run, InWindow(age, q[1], q[2]));
    auto apply = [&](auto pick) {
      l->sizeTurn = pick(on, _mm_add_epi16(l->sizeTurn, tick.m_StepLow), l->sizeTurn);
      l->tail = pick(on, _mm_add_epi16(l->tail, tick.m_StepHigh), l->tail);
    };
    Every(on) ? apply(PickEvery_c()) : apply(PickLanes_c());
    const __m128i death =
        _mm_and_si128(on, _mm_or_si128(_mm_cmplt_epi32(_mm_slli_epi32(l->sizeTurn, 16), zero), _mm_cmplt_epi32(l->tail, zero)));
    *died = _mm_or_si128(*died, death);
    *run = _mm_andnot_si128(death, *run);
  } else if constexpr (kCode == PARTICLE_TICK_ROTATION_SPEED) {
    const __m128i on = _mm_and_si128(*run, InWindow(age, q[1], q[2]));
    const __m128i flag = _mm_set1_epi32(PARTICLE_REVERSE_SPIN);
    const __m128i reverse = _mm_cmpeq_epi32(_mm_and_si128(l->tail, flag), flag);
    // The angle or its negation, in the high half where the rotation lies.
    const __m128i turn = Pick(reverse, _mm_sub_epi32(zero, tick.m_StepLow), tick.m_StepLow);
    auto apply = [&](auto pick) {
      l->sizeTurn = pick(on, _mm_add_epi16(l->sizeTurn, _mm_slli_epi32(turn, 16)), l->sizeTurn);
    };
    Every(on) ? apply(PickEvery_c()) : apply(PickLanes_c());
  } else if constexpr (kCode == PARTICLE_TICK_COLOR_SPEED) {
    const __m128i on = _mm_and_si128(*run, InWindow(age, q[4], q[5]));
    const __m128 onF = AsFloats(on);
    auto apply = [&](auto pick) {
      l->r = pick(onF, _mm_add_ps(l->r, q[0]), l->r);
      l->g = pick(onF, _mm_add_ps(l->g, q[1]), l->g);
      l->b = pick(onF, _mm_add_ps(l->b, q[2]), l->b);
      l->a = pick(onF, _mm_add_ps(l->a, q[3]), l->a);
    };
    Every(on) ? apply(PickEvery_c()) : apply(PickLanes_c());
  } else if constexpr (kCode == PARTICLE_TICK_SIZE_SPEED_XY) {
    const __m128i onX = _mm_and_si128(*run, InWindow(age, q[2], q[3]));
    const __m128i onY = _mm_and_si128(*run, InWindow(age, q[4], q[5]));
    l->sizeTurn = Pick(onX, _mm_add_epi16(l->sizeTurn, tick.m_StepLow), l->sizeTurn);
    l->tail = Pick(onY, _mm_add_epi16(l->tail, tick.m_StepHigh), l->tail);
    const __m128i death =
        _mm_and_si128(*run, _mm_or_si128(_mm_cmplt_epi32(_mm_slli_epi32(l->sizeTurn, 16), zero), _mm_cmplt_epi32(l->tail, zero)));
    *died = _mm_or_si128(*died, death);
    *run = _mm_andnot_si128(death, *run);
  }
}

// The operator over every group of the block that holds particles.
template <int32_t kCode>
void RunTickOverBlock(const LaneTick_t& tick, uint32_t groups, const __m128* age, __m128i* run, __m128i* died,
                      Lanes_t* l) {
  for (int g = 0; g < kParticleBlockSize / 4; ++g)
    if ((groups >> g) & 1) RunTick<kCode>(tick, age[g], &run[g], &died[g], &l[g]);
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

inline __m128i LaneMaxInt(__m128i a, __m128i b) { return Pick(_mm_cmpgt_epi32(a, b), a, b); }
}  // namespace

void ParticleStepBlock(const Emitter_t* system, const ParticleBlock_t* b, Particle_t* base,
                       const ParticleTick_t* ticks, int tickCount, bool randomAlpha, float alpha,
                       ParticleListMerge_t* merge) {
  const D3DXMATRIX& m = system->m_ScaledWorld;
  D3DXVECTOR4& lo = *merge->m_pLow;
  D3DXVECTOR4& hi = *merge->m_pHigh;
  __m128 lowX = _mm_set1_ps(lo.x), lowY = _mm_set1_ps(lo.y), lowZ = _mm_set1_ps(lo.z);
  __m128 highX = _mm_set1_ps(hi.x), highY = _mm_set1_ps(hi.y), highZ = _mm_set1_ps(hi.z);
  float last[3] = {0, 0, 0};
  const __m128i smallest = _mm_set1_epi32(INT16_MIN);
  __m128i largest = smallest;
  const __m128i zero = _mm_setzero_si128();
  uint32_t dying = 0;
  bool any = false;
  LaneTick_t laneTicks[kParticleMaxOperators];
  const int laneTickCount = tickCount < kParticleMaxOperators ? tickCount : kParticleMaxOperators;
  for (int i = 0; i < laneTickCount; ++i) ReadyLaneTick(ticks[i], &laneTicks[i]);
  const uint32_t mask = b->m_uMask;
  constexpr int kGroups = kParticleBlockSize / 4;
  // The block in lanes: first each particle's age and motion, then each operator over the whole
  // block, then the places and the box in slot order.
  Lanes_t l[kGroups];
  __m128i run[kGroups], died[kGroups], old[kGroups];
  __m128 ageF[kGroups];
  uint32_t groups = 0;
  for (int g = 0; g < kGroups; ++g) {
    const uint32_t bits = (mask >> (4 * g)) & 15u;
    if (!bits) continue;
    groups |= 1u << g;
    Load(base + 4 * g, &l[g]);
    const __m128i in = SlotLanes(bits);
    l[g].ageLife = Pick(in, _mm_add_epi16(l[g].ageLife, _mm_set1_epi32(1)), l[g].ageLife);
    const __m128i age = Low16(l[g].ageLife);
    old[g] = _mm_and_si128(in, _mm_cmpgt_epi32(age, High16(l[g].ageLife)));
    const __m128i live = _mm_andnot_si128(old[g], in);
    const __m128 moving = AsFloats(_mm_andnot_si128(_mm_cmplt_epi32(age, zero), live));
    l[g].x = Pick(moving, _mm_add_ps(l[g].x, l[g].vx), l[g].x);
    l[g].y = Pick(moving, _mm_add_ps(l[g].y, l[g].vy), l[g].y);
    l[g].z = Pick(moving, _mm_add_ps(l[g].z, l[g].vz), l[g].z);
    const __m128i aliveFlag = _mm_set1_epi32(PARTICLE_ALIVE);
    run[g] = _mm_and_si128(AsInts(moving), _mm_cmpeq_epi32(_mm_and_si128(l[g].tail, aliveFlag), aliveFlag));
    died[g] = zero;
    ageF[g] = _mm_cvtepi32_ps(age);
  }
  for (int i = 0; i < laneTickCount; ++i) {
    const LaneTick_t& tick = laneTicks[i];
    switch (tick.m_iCode) {
      case PARTICLE_TICK_SPEED_LIMIT:
        RunTickOverBlock<PARTICLE_TICK_SPEED_LIMIT>(tick, groups, ageF, run, died, l);
        break;
      case PARTICLE_TICK_SIZE_SPEED:
        RunTickOverBlock<PARTICLE_TICK_SIZE_SPEED>(tick, groups, ageF, run, died, l);
        break;
      case PARTICLE_TICK_ROTATION_SPEED:
        RunTickOverBlock<PARTICLE_TICK_ROTATION_SPEED>(tick, groups, ageF, run, died, l);
        break;
      case PARTICLE_TICK_COLOR_SPEED:
        RunTickOverBlock<PARTICLE_TICK_COLOR_SPEED>(tick, groups, ageF, run, died, l);
        break;
      case PARTICLE_TICK_SIZE_SPEED_XY:
        RunTickOverBlock<PARTICLE_TICK_SIZE_SPEED_XY>(tick, groups, ageF, run, died, l);
        break;
      default:
        break;
    }
  }
  const __m128 m11 = _mm_set1_ps(m._11), m12 = _mm_set1_ps(m._12), m13 = _mm_set1_ps(m._13);
  const __m128 m21 = _mm_set1_ps(m._21), m22 = _mm_set1_ps(m._22), m23 = _mm_set1_ps(m._23);
  const __m128 m31 = _mm_set1_ps(m._31), m32 = _mm_set1_ps(m._32), m33 = _mm_set1_ps(m._33);
  const __m128 m41 = _mm_set1_ps(m._41), m42 = _mm_set1_ps(m._42), m43 = _mm_set1_ps(m._43);
  const __m128i worldFlag = _mm_set1_epi32(PARTICLE_WORLD);
  for (int g = 0; g < kGroups; ++g) {
    if (!((groups >> g) & 1)) continue;
    Lanes_t& lanes = l[g];
    const __m128 on = AsFloats(run[g]);
    if (randomAlpha) lanes.a = Pick(on, _mm_set1_ps(alpha), lanes.a);
    largest = LaneMaxInt(largest, Pick(run[g], LaneMaxInt(Low16(lanes.sizeTurn), High16(lanes.tail)), smallest));
    // The place in the world: the particle's own in the world, else through the transform, with
    // the scalar step's sums in their order.
    const __m128 inWorld = AsFloats(_mm_cmpeq_epi32(_mm_and_si128(lanes.tail, worldFlag), worldFlag));
    auto through = [&](__m128 a1, __m128 a2, __m128 a3, __m128 a4) {
      return _mm_add_ps(
          _mm_add_ps(_mm_add_ps(_mm_mul_ps(lanes.x, a1), _mm_mul_ps(lanes.y, a2)), _mm_mul_ps(lanes.z, a3)), a4);
    };
    __m128 w0 = Pick(inWorld, lanes.x, through(m11, m21, m31, m41));
    __m128 w1 = Pick(inWorld, lanes.y, through(m12, m22, m32, m42));
    __m128 w2 = Pick(inWorld, lanes.z, through(m13, m23, m33, m43));
    // The box lane by lane, each lane taking its slots in order: a smaller (larger) value, never
    // a NaN; the lanes meet at the end.
    lowX = _mm_min_ps(Pick(on, w0, lowX), lowX), highX = _mm_max_ps(Pick(on, w0, highX), highX);
    lowY = _mm_min_ps(Pick(on, w1, lowY), lowY), highY = _mm_max_ps(Pick(on, w1, highY), highY);
    lowZ = _mm_min_ps(Pick(on, w2, lowZ), lowZ), highZ = _mm_max_ps(Pick(on, w2, highZ), highZ);
    const uint32_t kept = static_cast<uint32_t>(_mm_movemask_ps(on));
    if (kept) {
      alignas(16) float px[4], py[4], pz[4];
      _mm_store_ps(px, w0), _mm_store_ps(py, w1), _mm_store_ps(pz, w2);
      const int k = 31 - __builtin_clz(kept);
      last[0] = px[k], last[1] = py[k], last[2] = pz[k];
    }
    any |= kept != 0;
    dying |= static_cast<uint32_t>(_mm_movemask_ps(AsFloats(_mm_or_si128(old[g], died[g])))) << (4 * g);
    Store(lanes, (mask >> (4 * g)) & 15u, base + 4 * g);
  }
  // The particle-by-particle step forgets the collision of each particle before its ticks.
  ParticleCollideForget();
  if (any) {
    alignas(16) int32_t sizes[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(sizes), largest);
    int size = sizes[0];
    for (int k = 1; k < 4; ++k) size = sizes[k] > size ? sizes[k] : size;
    *merge->m_pLargest = ParticleMax(*merge->m_pLargest, size / 512.0f);
    lo.x = LowestLane(lowX), lo.y = LowestLane(lowY), lo.z = LowestLane(lowZ);
    hi.x = HighestLane(highX), hi.y = HighestLane(highY), hi.z = HighestLane(highZ);
    std::memcpy(merge->m_pLast, last, sizeof(last));
    merge->m_bMerged = true;
  }
  for (uint32_t bit = dying; bit; bit &= bit - 1) ParticleFree(base + __builtin_ctz(bit));
}
