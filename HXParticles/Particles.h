// Particles.h -- the particle pool, particle systems, effects and their operator entries.
//
// Design: all particles of all systems live in one pool of fixed capacity (16384, or 8192 while
// r_picmip is above 0), cut into blocks of 32; a block serves one system and one effect. A
// particle system (Emitter_t) is one running instance of an effect (Effect_t): it emits at the
// effect's rate, and the effect's operator lists (Update_t entries, ParticleOperators.h) set up
// every new particle and change every live one once per fixed step of 1/30 s. Effects are named
// records of the particle module's registry (ModuleParticles.h), made by particle files or by the
// particle script commands, and live until the module frees them all. A system lives from
// ParticleSystemCreate until its owner's ParticleSystemFree and, when it lingers, until its last
// particle has died. Everything runs on the main thread; the pool is process-wide state.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/String.h"
#include "platform/d3dx/D3DXMath.h"

class Animation_c;
class MeshInstance_c;
class ProbabilityTree_c;
class RenderTextureObject_c;
class SpawnUpdateBase_c;
struct ParticleBlock_t;
struct ViewFrustum_t;

constexpr int kParticleCapacity = 16384;
constexpr int kParticleCapacityLow = 8192;  // while r_picmip is above 0
constexpr int kParticleBlockSize = 32;
constexpr uint16_t kParticleNone = 0x4001;  // no particle in a chain link
constexpr int kParticleEffectLists = 16;    // effect indexes a system keeps
constexpr int kParticleMaxOperators = 32;   // entries of one operator list
constexpr int kParticleMaxDeclarations = 32;
constexpr int kParticleLifetime = 60;
constexpr int kParticleSizeOne = 512;  // 16-bit sizes: 512 = 1.0
constexpr double kParticleStep = 1.0 / 30.0;

// Particle flags.
constexpr uint8_t PARTICLE_ALIVE = 0x1;
constexpr uint8_t PARTICLE_REVERSE_SPIN = 0x2;
constexpr uint8_t PARTICLE_WORLD = 0x4;

struct ParticleFields_t;

// A particle is its slot of the pool: the record holds the flags, and every other field lives in
// its block's arrays (ParticleFields_t), one array per field, which the accessors reach by the
// slot's place in the pool. A particle exists only as a slot of the pool (ParticleAlloc).
struct Particle_t {
  uint8_t m_uFlags;

  float& Position(int axis) const;
  float& Velocity(int axis) const;
  float& Color(int channel) const;  // red, green, blue, alpha
  int16_t& Age() const;             // steps lived; negative = held back
  int16_t& Lifetime() const;        // dies when the age would pass it
  int16_t& Size() const;            // 512 = 1.0
  int16_t& SizeY() const;
  uint16_t& Rotation() const;  // 65536 = a full turn
  uint16_t& Previous() const;  // older particle of the same system, kParticleNone = none
  uint16_t& Next() const;      // younger particle
  uint8_t& Frame() const;      // texture frame
  // The three (four) values side by side.
  void GetPosition(float* out) const;
  void SetPosition(const float* in) const;
  void GetVelocity(float* out) const;
  void SetVelocity(const float* in) const;
  void GetColor(float* out) const;
  void SetColor(const float* in) const;
};

// The fields of one block's 32 particles, each field in its own array, indexed by slot.
struct alignas(64) ParticleFields_t {
  float m_afPosition[3][kParticleBlockSize];
  float m_afVelocity[3][kParticleBlockSize];
  float m_afColor[4][kParticleBlockSize];
  int16_t m_aiAge[kParticleBlockSize];
  int16_t m_aiLifetime[kParticleBlockSize];
  int16_t m_aiSize[kParticleBlockSize];
  int16_t m_aiSizeY[kParticleBlockSize];
  uint16_t m_auRotation[kParticleBlockSize];
  uint16_t m_auPrevious[kParticleBlockSize];
  uint16_t m_auNext[kParticleBlockSize];
  uint8_t m_auFrame[kParticleBlockSize];
};

// Layer bits of an effect that the core reads.
constexpr uint32_t PARTICLE_LAYER_WORLD = 0x4;
constexpr uint32_t PARTICLE_LAYER_INTERPOLATE = 0x8;
constexpr uint32_t PARTICLE_LAYER_TREE = 0x10;
constexpr uint32_t PARTICLE_LAYER_DIE_WITH_SYSTEM = 0x20;
constexpr uint32_t PARTICLE_LAYER_FRAME_GRID = 0x40;
constexpr uint32_t PARTICLE_LAYER_GROUND = 0x80;
constexpr uint32_t PARTICLE_LAYER_LIT = 0x100;
constexpr uint32_t PARTICLE_LAYER_STEP_STOPPED = 0x200;
constexpr uint32_t PARTICLE_LAYER_INHERIT_MOTION = 0x800;
constexpr uint32_t PARTICLE_LAYER_NO_EMISSION = 0x1000;

// One operator entry of an effect list: the operator and its parameter slots p0..p11 (floats or
// integers, by the operator's layout); an effect reference or a texture has a field of its own.
struct Update_t {
  SpawnUpdateBase_c* m_pOperator;
  union {
    float m_afParam[12];
    int32_t m_aiParam[12];
  };
  struct Effect_t* m_pReference;
  RenderTextureObject_c* m_pTexture;
  char m_szTexture[256];  // the decal texture's file name, as it is written back
};

struct Effect_t {
  char m_szName[64];  // the name prefix followed by the declared name
  void* m_pRegistryNode;
  int32_t m_iIndex;            // place in its group's declarations
  ParticleBlock_t* m_pBlocks;  // the blocks of every system that hold this effect
  int32_t m_iLiveCount;
  RenderTextureObject_c* m_pTexture;
  char m_szTexture[256];  // the texture's file name, empty without texture
  int32_t m_iType;
  int32_t m_iAxisType;
  uint32_t m_uLayer;
  int32_t m_iFramesDim;
  float m_fJitter;
  int32_t m_iBoost;
  int32_t m_iLightningSegments;
  float m_fLightningWidth;
  float m_fLightningScale;
  int32_t m_iLightningStep;
  int32_t m_iLightningMinStep;
  int32_t m_iLightningMaxStep;
  int32_t m_iEmissionLimit;
  int32_t m_aiBlend[3];
  float m_fEmissionRate;
  float m_fSpawnDensity;
  int32_t m_iLifetime;
  int32_t m_iDelay;
  int32_t m_iRestartTime;
  int32_t m_iRestartRandTime;
  float m_fEmissionRadius;
  int32_t m_iAnimationStartFrame;
  float m_fLetterSpacing;
  Update_t m_aSpawn[kParticleMaxOperators];
  int32_t m_iSpawnCount;
  Update_t m_aTick[kParticleMaxOperators];
  int32_t m_iTickCount;
  float m_afPerlinScale[3];
  float m_afPerlinSpeed[3];
  float m_afRandomAlpha[2];  // minimum, maximum
  MeshInstance_c* m_pMesh;
  Animation_c* m_pMeshAnimation;
  char m_szMesh[256];           // the effect mesh's name as it is written back
  char m_szMeshAnimation[256];  // the animation's name, empty without one
  float m_afRotation[3];        // yaw, pitch, roll of mesh particles
  int32_t m_iStartRotation;
  uint8_t m_bScaling;
};

// Fills a zeroed record with the creation defaults: layer 1, emission limit 2048, boost 1,
// scaling on.
void ParticleEffectSetDefaults(Effect_t* effect);

// System flags.
constexpr uint32_t PSYS_STOPPED = 0x1;
constexpr uint32_t PSYS_HIDDEN = 0x2;
constexpr uint32_t PSYS_EMISSION_ENDED = 0x4;
constexpr uint32_t PSYS_LINGERING = 0x8;
constexpr uint32_t PSYS_CULLED = 0x10;
constexpr uint32_t PSYS_RESTART_SCHEDULED = 0x20;
constexpr uint32_t PSYS_NEVER_CULLED = 0x80;
constexpr uint32_t PSYS_LIFETIME_EXCEEDED = 0x100;
constexpr uint32_t PSYS_STEP_STOPPED = 0x200;
constexpr uint32_t PSYS_KEPT = 0x400;
constexpr uint32_t PSYS_ATTACH_EMISSION = 0x800;
constexpr uint32_t PSYS_SURVIVES_CLEAR = 0x1000;

// The collision test a system may carry: position in, contact point and hit flag out.
using ParticleCollisionCallback_t = void (*)(const float* position, float* contact, bool* hit);

struct Emitter_t {
  virtual ~Emitter_t() = default;

  int32_t m_iLiveCount = 0;
  Particle_t* m_pYoungest = nullptr;
  Effect_t* m_pEffect = nullptr;
  float m_fAccumulator = 0.0f;
  uint8_t m_bTransformSet = 0;
  uint8_t m_bReleased = 0;  // the owner has let the system go (ParticleSystemFree)
  D3DXMATRIX m_World;
  D3DXMATRIX m_PrevScaledWorld;
  D3DXMATRIX m_ScaledWorld;
  D3DXVECTOR4 m_PrevPosition{0, 0, 0, 0};
  D3DXMATRIX m_WorldView;
  D3DXMATRIX m_ScaleMatrix;
  float m_fScale = 1.0f;
  D3DXVECTOR4 m_Motion{0, 0, 0, 0};
  // The attach point's transform when the mesh was attached: its own copy (the mesh's accessor
  // hands out one matrix that every later call overwrites), or null.
  const D3DXMATRIX* m_pAttachMatrix = nullptr;
  D3DXMATRIX m_AttachMatrix;
  void* m_pSystemNode = nullptr;
  void* m_pAnimatedNode = nullptr;
  ParticleBlock_t* m_apBlocks[kParticleEffectLists] = {};
  int32_t m_aiEffectCounts[kParticleEffectLists] = {};
  MeshInstance_c* m_pMesh = nullptr;
  Animation_c* m_pAnimation = nullptr;
  ProbabilityTree_c* m_pTree = nullptr;
  int32_t m_iAge = 0;
  uint32_t m_uFlags = 0;
  uint32_t m_uDrawMask = 0;
  D3DXVECTOR4 m_BoxMin;
  D3DXVECTOR4 m_BoxMax;
  // Set by owners that aim the system; unset at creation.
  D3DXVECTOR4 m_Target{0, 0, 0, 1};
  uint8_t m_bHasTarget = 0;
  int32_t m_iBone = -1;
  ParticleCollisionCallback_t m_pCollision = nullptr;

  Emitter_t();
};

// 32 consecutive particle slots of one system and one effect.
struct ParticleBlock_t {
  uint16_t m_uFirst;     // index of slot 0
  uint16_t m_uNextFree;  // 0xFFFF = end of the free list
  int16_t m_iLiveCount;
  uint32_t m_uMask;  // bit i = slot i in use
  ParticleBlock_t* m_pNextInSystem;
  ParticleBlock_t* m_pPrevInSystem;
  ParticleBlock_t* m_pNextInEffect;
  ParticleBlock_t* m_pPrevInEffect;
  Emitter_t* m_pSystem;
  Effect_t* m_pEffect;
  Animation_c** m_ppAnimations;  // one per slot, or null
};

// The pool and the counters (one, owned by the particle module).
struct ParticleManager_t {
  ParticleBlock_t* m_pBlocks = nullptr;
  Particle_t* m_pParticles = nullptr;     // the slots: one flags byte each
  ParticleFields_t* m_pFields = nullptr;  // one record per block
  uint16_t m_uFreeHead = 0xFFFF;
  double m_dAccumulator = 0.0;  // step time owed, seconds
  double m_dTime = 0.0;         // running time of the fixed steps, seconds
  int32_t m_iCapacity = 0;
  int32_t m_iLiveTotal = 0;
  int32_t m_iSystems = 0;
  int32_t m_iStepped = 0;
  int32_t m_iDrawn = 0;
  int32_t m_iVisible = 0;
  int32_t m_iEffects = 0;
  int32_t m_iDrawnParticles = 0;
  uint8_t m_bStepPermission = 0;
  int32_t m_iFullBlocks = 0;
  int32_t m_iFreeBlocks = 0;
  int32_t m_iUsedBlocks = 0;
  int32_t m_iFillPercent = 0;
};

extern ParticleManager_t g_ParticleManager;
inline ParticleManager_t& ParticleGetManager() { return g_ParticleManager; }

inline ParticleFields_t& ParticleFieldsOfBlock(const ParticleBlock_t* block) {
  return g_ParticleManager.m_pFields[block->m_uFirst / kParticleBlockSize];
}

// The accessors: the block's record and the slot in it, from the slot's place in the pool.
#define PARTICLE_FIELD(type, name, member)                                                             \
  inline type& Particle_t::name() const {                                                              \
    const size_t index = static_cast<size_t>(this - g_ParticleManager.m_pParticles);                   \
    return g_ParticleManager.m_pFields[index / kParticleBlockSize].member[index % kParticleBlockSize]; \
  }
PARTICLE_FIELD(int16_t, Age, m_aiAge)
PARTICLE_FIELD(int16_t, Lifetime, m_aiLifetime)
PARTICLE_FIELD(int16_t, Size, m_aiSize)
PARTICLE_FIELD(int16_t, SizeY, m_aiSizeY)
PARTICLE_FIELD(uint16_t, Rotation, m_auRotation)
PARTICLE_FIELD(uint16_t, Previous, m_auPrevious)
PARTICLE_FIELD(uint16_t, Next, m_auNext)
PARTICLE_FIELD(uint8_t, Frame, m_auFrame)
#undef PARTICLE_FIELD
#define PARTICLE_VECTOR(name, member, count)                                                              \
  inline float& Particle_t::name(int i) const {                                                           \
    const size_t index = static_cast<size_t>(this - g_ParticleManager.m_pParticles);                      \
    return g_ParticleManager.m_pFields[index / kParticleBlockSize].member[i][index % kParticleBlockSize]; \
  }                                                                                                       \
  inline void Particle_t::Get##name(float* out) const {                                                   \
    for (int i = 0; i < count; ++i) out[i] = name(i);                                                     \
  }                                                                                                       \
  inline void Particle_t::Set##name(const float* in) const {                                              \
    for (int i = 0; i < count; ++i) name(i) = in[i];                                                      \
  }
PARTICLE_VECTOR(Position, m_afPosition, 3)
PARTICLE_VECTOR(Velocity, m_afVelocity, 3)
PARTICLE_VECTOR(Color, m_afColor, 4)
#undef PARTICLE_VECTOR

// The pool: made with every block free (capacity by r_picmip), freed after clearing every system.
void ParticleBuffersInit(int capacity);
void ParticleFreeBuffers();

// Particles.
Particle_t* ParticleAlloc(Emitter_t* system, Effect_t* effect);
void ParticleFree(Particle_t* particle);
inline void ParticleKill(Particle_t* particle) { ParticleFree(particle); }
uint16_t ParticleIndex(const Particle_t* particle);
Particle_t* ParticleAt(uint16_t index);  // null for kParticleNone
Emitter_t* ParticleGetSystem(const Particle_t* particle);
Effect_t* ParticleGetEffect(const Particle_t* particle);
Particle_t* ParticleSpawn(Emitter_t* system, Effect_t* effect);
Particle_t* ParticleSpawnChild(Emitter_t* system, Effect_t* effect, const Particle_t* parent, bool copy);
float ParticleSpawnFromParticle(Particle_t* parent, Effect_t* effect, float count, bool copy);
void ParticleToWorld(Particle_t* particle, Emitter_t* system, bool interpolate, int count);
// Asks the system's collision callback; without one the answer is no hit.
bool ParticleCollide(Particle_t* particle, float* contact);
using ParticleGroundCallback_t = float (*)(float x, float z);
void ParticleSetGroundCallback(ParticleGroundCallback_t function);
// The module's own generator (state 0 at start).
float ParticleRandomRange(float low, float high);
void ParticleRandomSeed(uint32_t seed);
// Runs the spawn list of the effect on the particle.
void ParticleRunSpawnList(Particle_t* particle, Effect_t* effect);

// Systems.
Emitter_t* ParticleSystemCreate();
bool ParticleSystemSetEffect(Emitter_t* system, Effect_t* effect);
struct ParticleFileRecord_t;
bool ParticleSystemSetRecord(Emitter_t* system, ParticleFileRecord_t* record);
ParticleFileRecord_t* ParticleSystemLoad(Emitter_t* system, const char* name);
void ParticleSystemSetTransform(Emitter_t* system, const D3DXMATRIX& matrix);
void ParticleSystemSetScale(Emitter_t* system, float scale);
void ParticleSystemSetActive(Emitter_t* system, bool on);
void ParticleSystemSetDrawMask(Emitter_t* system, uint32_t mask);
void ParticleSystemStopEmission(Emitter_t* system);
void ParticleSystemRestart(Emitter_t* system);
void ParticleSystemClear(Emitter_t* system, bool all);
void ParticleClearAll();
void ParticleSystemFree(Emitter_t* system, bool force);
void ParticleAttachMesh(Emitter_t* system, MeshInstance_c* mesh, bool forceTree);
void ParticleSystemStep(double dt, Emitter_t* system);
void ParticleSystemUpdate(double dt, Emitter_t* system);
void ParticleUpdateAll(bool advance, double dt, const ViewFrustum_t* frustum);
void ParticleEnableUpdate(bool on);
bool ParticleUpdateEnabled();
void ParticleRequestViewUpdate(bool on);
bool ParticleViewUpdateRequested();
bool ParticleEffectOutlivesStop(const Effect_t* effect);
void ParticleGatherStats();
// The systems, newest first.
Emitter_t* ParticleFirstSystem();
Emitter_t* ParticleNextSystem(Emitter_t* system);
// Destroys every system at once (the module's shutdown).
void ParticleDestroyAllSystems();
