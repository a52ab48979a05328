// Particles_local.h -- what the particle folder's files share and no other folder may use.
#pragma once
#include <cstddef>
#include <cstdint>

#include "HXParticles/Particles.h"

ParticleBlock_t* ParticleBlockOf(const Particle_t* particle);
// Frees every particle of the block and returns it to the free list, without touching the
// counts of its system and effect.
void ParticleBlockFree(ParticleBlock_t* block);
// The next collision question asks the callback again.
void ParticleCollideForget();

// fmin and fmax by the library's rule (a NaN argument gives the other one), inlined: as calls
// they cost the step more than its own arithmetic.
inline float ParticleMin(float a, float b) { return (b < a || a != a) ? b : a; }
inline float ParticleMax(float a, float b) { return (b > a || a != a) ? b : a; }

// The registry's effect list and the systems' lists.
Effect_t* ParticleFirstEffect();
Effect_t* ParticleNextEffect(Effect_t* effect);
bool ParticleHasEffects();

// The effect-name prefix of file reads and the current effect of the script commands.
const char* ParticleGetNamePrefix();
void ParticleJoinName(char* out64, const char* name);
Effect_t* ParticleGetCurrentEffect();
void ParticleSetCurrentEffect(Effect_t* effect);

// A texture by file name, or null; the failure goes to the debug trace once per run, naming the
// stream file when there is one.
RenderTextureObject_c* ParticleLoadTexture(const char* name, const char* streamFile);

// Whether the name is one the animation loader takes (".bsa" or ".bca"); any other name would end
// the program there, so effects read or declared with one get no animation.
bool ParticleIsAnimationName(const char* name);

// The module's pools of fixed-size records, which grow by pages. Before the module starts and
// after it stops the records come from the general allocator, and freeing gives each back where
// it came from.
enum ParticlePool_e {
  PARTICLE_POOL_SLOTS,           // 32 animation pointers of a block
  PARTICLE_POOL_SYSTEM_NODES,    // nodes of the system list
  PARTICLE_POOL_SYSTEMS,         // Emitter_t
  PARTICLE_POOL_ANIMATED_NODES,  // nodes of the animated-system list
  PARTICLE_POOL_EFFECT_NODES,    // nodes of the effect list
  PARTICLE_POOL_RECORDS,         // particle file records
  PARTICLE_POOL_EFFECTS,         // Effect_t
  PARTICLE_POOL_COUNT
};
// A list node: the record it stands for, then the next and previous node.
constexpr size_t kParticleNodeSize = 3 * sizeof(void*);
constexpr size_t kParticleSlotArraySize = kParticleBlockSize * sizeof(void*);
// Per-block slots for the capacity's particles, 2048 of every other record per page's count.
void ParticlePoolsCreate(int capacity);
void ParticlePoolsFree();
void* ParticlePoolAlloc(ParticlePool_e pool, size_t size);
void ParticlePoolFree(ParticlePool_e pool, void* block);
// Records of the pool in use (0 without pools).
int ParticlePoolCount(ParticlePool_e pool);
