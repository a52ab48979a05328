// ParticleTickForms.h -- the tick operators that touch nothing but their own particle, as inline
// work a block's step runs particle by particle without a call per operator.
//
// Their Apply functions (ParticleOperatorApply.cpp) do the same work through these. A block whose
// tick operators are all of them is stepped over its field arrays, four or eight particles at a
// time (ParticleBlockStep.cpp).
#pragma once
#include <emmintrin.h>

#include <cfloat>
#include <cstdint>

#include "HXParticles/Particles.h"
#include "HXParticles/Particles_local.h"
#include "core/FloatToInt.h"

// A 16-bit size grown by a step of any size, wrapping as the 16-bit store does.
inline int16_t ParticleGrow16(int16_t size, int32_t step) {
  return static_cast<int16_t>(static_cast<uint32_t>(size) + static_cast<uint32_t>(step));
}
inline int32_t ParticleAngle(float radians) { return FloatToInt(radians * 32768.0f / 3.1415927f); }
// A window [first, last] holds while first <= age <= last.
inline bool ParticleInWindow(const Particle_t* p, float first, float last) {
  const float age = static_cast<float>(p->Age());
  return first <= age && age <= last;
}
inline int ParticleSpinSign(const Particle_t* p) { return (p->m_uFlags & PARTICLE_REVERSE_SPIN) ? -1 : 1; }
// The rotation turned by the angle, or against it for a particle that spins the other way, kept
// as the 16-bit store keeps it (an angle of any size wraps, it does not overflow).
inline uint16_t ParticleTurned(const Particle_t* p, int32_t angle) {
  const uint32_t turn = static_cast<uint32_t>(angle);
  return static_cast<uint16_t>(p->Rotation() + (ParticleSpinSign(p) < 0 ? 0u - turn : turn));
}

// The operators' work; q is the entry's parameters, the integers are its steps formed from them.
// A true result asks for the particle's death.
inline void ParticleTickSpeedLimit(Particle_t* p, const float* q) {
  for (int i = 0; i < 3; ++i) p->Velocity(i) = ParticleMax(ParticleMin(p->Velocity(i), q[i + 3]), q[i]);
}
inline bool ParticleTickSizeSpeed(Particle_t* p, const float* q, int32_t step) {
  if (!ParticleInWindow(p, q[1], q[2])) return false;
  p->Size() = ParticleGrow16(p->Size(), step);
  p->SizeY() = ParticleGrow16(p->SizeY(), step);
  return p->Size() < 0 || p->SizeY() < 0;
}
inline void ParticleTickRotationSpeed(Particle_t* p, const float* q, int32_t angle) {
  if (ParticleInWindow(p, q[1], q[2])) p->Rotation() = ParticleTurned(p, angle);
}
inline void ParticleTickColorSpeed(Particle_t* p, const float* q) {
  if (!ParticleInWindow(p, q[4], q[5])) return;
  for (int i = 0; i < 4; ++i) p->Color(i) += q[i];
}
inline bool ParticleTickSizeSpeedXY(Particle_t* p, const float* q, int32_t stepX, int32_t stepY) {
  if (ParticleInWindow(p, q[2], q[3])) p->Size() = ParticleGrow16(p->Size(), stepX);
  if (ParticleInWindow(p, q[4], q[5])) p->SizeY() = ParticleGrow16(p->SizeY(), stepY);
  return p->Size() < 0 || p->SizeY() < 0;
}

// The operator codes of the tick forms above.
enum ParticleTickForm_e : int32_t {
  PARTICLE_TICK_SPEED_LIMIT = 21,
  PARTICLE_TICK_SIZE_SPEED = 23,
  PARTICLE_TICK_ROTATION_SPEED = 25,
  PARTICLE_TICK_COLOR_SPEED = 26,
  PARTICLE_TICK_SIZE_SPEED_XY = 52,
};
inline bool ParticleHasTickForm(int code) {
  return code == PARTICLE_TICK_SPEED_LIMIT || code == PARTICLE_TICK_SIZE_SPEED ||
         code == PARTICLE_TICK_ROTATION_SPEED || code == PARTICLE_TICK_COLOR_SPEED ||
         code == PARTICLE_TICK_SIZE_SPEED_XY;
}

// One entry of a tick list made ready for a block: its code, parameters and steps, and the same
// again for the block step's lanes (each parameter four times, a NaN parameter's mask, the 16-bit
// steps eight times), made once for the blocks of one effect.
struct ParticleTick_t {
  int32_t m_iCode;
  const float* m_pParam;
  int32_t m_iStepA, m_iStepB;
  // No bound is NaN or zero: minps and maxps then give ParticleMin and ParticleMax exactly (an
  // equal value is the same bits, a NaN speed takes the bound).
  bool m_bPlainBounds;
  alignas(16) float m_aafLanes[6][4];
  alignas(16) int32_t m_aaiKeep[6][4];   // all ones where the parameter is NaN
  alignas(16) int16_t m_aiLaneStepA[8];  // the size step, or the angle
  alignas(16) int16_t m_aiLaneStepB[8];  // the second size's step (the size step for sizes)
};
// Fills the lanes of a tick whose code, parameters and steps are set (ParticleBlockStep.cpp).
void ParticleTickReadyLanes(ParticleTick_t* tick);
inline void ParticleTickReady(ParticleTick_t* tick, int32_t code, const float* q) {
  tick->m_iCode = code;
  tick->m_pParam = q;
  tick->m_iStepA = tick->m_iStepB = 0;
  if (code == PARTICLE_TICK_SIZE_SPEED) tick->m_iStepA = FloatToInt(q[0] * 512.0f);
  if (code == PARTICLE_TICK_ROTATION_SPEED) tick->m_iStepA = ParticleAngle(q[0]);
  if (code == PARTICLE_TICK_SIZE_SPEED_XY) {
    tick->m_iStepA = FloatToInt(q[0] * 512.0f);
    tick->m_iStepB = FloatToInt(q[1] * 512.0f);
  }
  ParticleTickReadyLanes(tick);
}
// Runs the ticks on the particle in order; true when one of them asks for its death (the rest
// are not run, as on a particle killed).
inline bool ParticleRunTicks(Particle_t* p, const ParticleTick_t* ticks, int count) {
  for (int i = 0; i < count; ++i) {
    const ParticleTick_t& tick = ticks[i];
    switch (tick.m_iCode) {
      case PARTICLE_TICK_SPEED_LIMIT:
        ParticleTickSpeedLimit(p, tick.m_pParam);
        break;
      case PARTICLE_TICK_SIZE_SPEED:
        if (ParticleTickSizeSpeed(p, tick.m_pParam, tick.m_iStepA)) return true;
        break;
      case PARTICLE_TICK_ROTATION_SPEED:
        ParticleTickRotationSpeed(p, tick.m_pParam, tick.m_iStepA);
        break;
      case PARTICLE_TICK_COLOR_SPEED:
        ParticleTickColorSpeed(p, tick.m_pParam);
        break;
      case PARTICLE_TICK_SIZE_SPEED_XY:
        if (ParticleTickSizeSpeedXY(p, tick.m_pParam, tick.m_iStepA, tick.m_iStepB)) return true;
        break;
      default:
        break;
    }
  }
  return false;
}

// What a system's walk gathers of its particles: the box of the places of those in the system's
// own space, the box of those in the world, each list's largest size, and the last particle's
// position (and whether it is in the world). The blocks stepped whole gather theirs lane by lane
// across the walk: ParticleListMergeFinish meets the sizes' lanes at a list's end, and
// ParticleBoxMergeFinish the boxes' lanes at the system's end.
//
// The box of the system's space is gathered as it stands and its corners are taken through the
// transform once, at the end: the world box then holds every particle's place in the world (a
// transformed point lies between the transformed corners, and each rounded product and sum keeps
// that order), and for a system that is only moved and scaled it is the box of those places.
struct ParticleListMerge_t {
  bool m_bMerged = false;       // a particle has been merged in the walk so far
  bool m_bLastInWorld = false;  // the last particle's position is a place in the world
  float m_afLast[3] = {0, 0, 0};
  alignas(16) float m_aafOwnLow[3][4];
  alignas(16) float m_aafOwnHigh[3][4];
  alignas(16) float m_aafWorldLow[3][4];
  alignas(16) float m_aafWorldHigh[3][4];
  alignas(16) int16_t m_aiLargest[8];  // 512ths
  ParticleListMerge_t();
};
// Meets the lanes of the sizes with the list's largest size and empties them.
void ParticleListMergeFinish(ParticleListMerge_t* merge, float* largest);

// A box as four lanes of minimum and maximum, x, y and z (the fourth lanes keep what they start
// with). It never holds a NaN, so minps and maxps give ParticleMin and ParticleMax's rule against
// it: a smaller (larger) value enters, an equal value or a NaN keeps the side's.
struct ParticleBox_t {
  __m128 m_Low = _mm_set1_ps(FLT_MAX);
  __m128 m_High = _mm_set1_ps(-FLT_MAX);
  // A point made by ParticlePoint.
  void Merge(__m128 point) {
    m_Low = _mm_min_ps(point, m_Low);
    m_High = _mm_max_ps(point, m_High);
  }
};
// x, y and z as a point to merge, with a NaN in the fourth lane.
inline __m128 ParticlePoint(__m128 xyz) {
  return _mm_or_ps(xyz, _mm_castsi128_ps(_mm_setr_epi32(0, 0, 0, -1)));
}
inline __m128 ParticlePoint(float x, float y, float z) { return ParticlePoint(_mm_setr_ps(x, y, z, 0.0f)); }
// Meets the lanes of the boxes with the boxes of the walk's other particles.
void ParticleBoxMergeFinish(const ParticleListMerge_t* merge, ParticleBox_t* own, ParticleBox_t* world);

// One step of a block whose tick operators all have tick forms (ParticleBlockStep.cpp): each
// particle's age and motion, its ticks, then its alpha, size and place in the box, with the
// particles of the particle-by-particle step, bit for bit; the frees are made after the pass, in
// slot order, as that step makes them.
//
// The boxes take ParticleMin and ParticleMax's rule lane by lane: a lane takes a value that is
// smaller (larger), or any value while it holds NaN. A box starts at the largest floats and never
// takes a NaN while it holds none, so it never holds one, and the rule is the one minps and maxps
// follow (a NaN or equal value keeps the lane). The sizes are whole 512ths: the largest is taken
// among the integers and divided once.
void ParticleStepBlock(const ParticleBlock_t* b, Particle_t* base, const ParticleTick_t* ticks, int tickCount,
                       bool randomAlpha, float alpha, ParticleListMerge_t* merge);
