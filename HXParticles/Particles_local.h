// Particles_local.h -- what the particle folder's files share and no other folder may use.
#pragma once
#include <cstdint>

#include "HXParticles/Particles.h"

ParticleBlock_t* ParticleBlockOf(const Particle_t* particle);
// Frees every particle of the block and returns it to the free list, without touching the
// counts of its system and effect.
void ParticleBlockFree(ParticleBlock_t* block);
// The next collision question asks the callback again.
void ParticleCollideForget();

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
