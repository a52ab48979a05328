// ModuleParticles.h -- the particle module: the pool, the effect registry and the particle files.
//
// The module owns what every particle system shares: the pool (ParticleRenderInit makes it, its
// capacity by r_picmip), the registry of effects by full name (a table of 4096 and a list, newest
// first), the cache of particle file records (never released before shutdown) and the particle
// commands. Particle files are streams of version 2.17 holding one effect group; reading one
// declares its effects under the file's lower-case name as prefix. Main thread only.
#pragma once
#include <cstdint>

#include "HXParticles/Particles.h"
#include "core/Module.h"

class Serializeable_c;

constexpr uint32_t kParticleFileVersion = 0x00020011;  // 2.17

struct ParticleFileRecord_t {
  char m_szName[64];
  Effect_t* m_pMainEffect;
  float m_afBoundsMin[4];
  float m_afBoundsMax[4];
  int32_t m_iRefCount;
};

struct ParticleEffectGroup_t {
  Effect_t* m_pMainEffect = nullptr;
  float m_afBoundsMin[3] = {};
  float m_afBoundsMax[3] = {};
  Effect_t* m_apDeclarations[kParticleMaxDeclarations] = {};
  int32_t m_iCount = 0;
};

class ModuleParticles_c : public Module_c {
 public:
  ModuleParticles_c() : Module_c("ModuleParticles_c") {}
  bool Init() override;
  void Shutdown() override;
  Module_c** GetDependencies() override;
};

ModuleParticles_c* GetModuleParticles();
// The render module sits above this layer: the game names it before it adds the modules.
void ParticleSetRenderModule(Module_c* module);

// Chooses the capacity by r_picmip and makes the render buffers and the pool.
extern "C" void ParticleRenderInit();
// Clears every system, frees the pool and its statistics and releases the render buffers.
void ParticleFreeAll();

// The cached record of the file (one more use), else the file read as a group; null when the
// file does not open or its group is refused (the trace names it).
ParticleFileRecord_t* ParticleAddRecord(const char* name);

Effect_t* ParticleEffectAlloc();
bool ParticleEffectRegister(Effect_t* effect);
Effect_t* ParticleEffectFind(const char* name);
void ParticleEffectFree(Effect_t* effect);
void ParticleEffectFreeAll();
int ParticleEffectCount();
// Finds prefix + name, or makes, names and registers a new effect with the creation defaults.
Effect_t* ParticleEffectDeclare(const char* name);
// The same for a name that already carries its prefix (cut to 63 characters).
Effect_t* ParticleEffectDeclareFullName(const char* full);

// Aliases: names a script declared that were taken, each with the effect made for it under the
// name the renaming hook chose. The newest alias comes first; freeing an effect drops its aliases.
void ParticleDeclareName(const char* name, Effect_t* effect);
void ParticleFreeDeclaredNames();
// The effect of the newest alias of that name, or null.
Effect_t* ParticleDeclaredNameFind(const char* name);

void ParticleSetNamePrefix(const char* name);

// The group, effect and reference bodies of the particle file, both ways. Reading a group refuses
// (false, the stream's error set) a declaration or operator count above 32 and an op code outside
// 1..52; a refused group's effects stay declared but are never the main effect of a record.
bool ParticleEffectGroupTransfer(Serializeable_c& stream, ParticleEffectGroup_t& group);
bool ParticleEffectTransfer(Serializeable_c& stream, Effect_t& effect);
bool ParticleEffectReferenceTransfer(Serializeable_c& stream, Effect_t*& reference);

// The last text handed to the debug trace (the trace itself prints nothing).
const char* ParticleLastTrace();
void ParticleTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));
