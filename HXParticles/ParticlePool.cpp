// ParticlePool.cpp -- the particle pool: blocks of 32 slots, allocation, release and spawning.
#include <cmath>
#include <cstring>
#include <new>

#include "HXParticles/ParticleOperators.h"
#include "HXParticles/Particles.h"
#include "HXParticles/Particles_local.h"
#include "core/FloatToInt.h"
#include "core/Memory.h"
#include "core/RandomLcg.h"
#include "core/SinCosTable.h"
#include "platform/crt/CrtRandom.h"
#include "scene/Animation.h"
#include "scene/MeshInstance.h"
#include "scene/Mesh.h"

// Hands out particles from fixed slots grouped in blocks of 32, a block in use belonging to one
// system and one effect. An allocated slot is known by its bit in the block's mask and by its
// place in the system's age chain, while the block itself is linked into a list of the system and
// a list of the effect. Spawning allocates a slot, sets defaults, runs the effect's spawn list and
// then moves the particle to world space if the effect's layer asks for it. ParticleBuffersInit
// has to run first; until then ParticleAlloc returns null.
ParticleManager_t g_ParticleManager;

namespace {
// Shared by all ParticleRandomRange calls, so a given seed repeats its values only while the calls
// come in the same order. The start frames in NewBlockAnimations come from crt::rand and do not
// follow this seed.
uint32_t g_uRandomState = 0;
// While this is null, ground spawning takes height 0.
ParticleGroundCallback_t g_pGround = nullptr;

// Unlinks the block from its system and effect and puts it back on the free list. The particles'
// flags and chain links are left alone, so ParticleFree and ParticleBlockFree settle those before
// they call this.
void BlockRelease(ParticleBlock_t* block) {
  if (block->m_ppAnimations) {
    for (int i = 0; i < kParticleBlockSize; ++i)
      if (block->m_ppAnimations[i]) block->m_ppAnimations[i]->Destroy();
    ParticlePoolFree(PARTICLE_POOL_SLOTS, block->m_ppAnimations);
    block->m_ppAnimations = nullptr;
  }
  Emitter_t* system = block->m_pSystem;
  Effect_t* effect = block->m_pEffect;
  if (system && effect) {
    // Held by reference so that removing the first block rewrites the system's own list head. The
    // effect's index must still be the one the block was linked under, or the wrong list would be
    // changed.
    ParticleBlock_t*& head = system->m_apBlocks[effect->m_iIndex];
    if (head == block) head = block->m_pNextInSystem;
    if (block->m_pPrevInSystem) block->m_pPrevInSystem->m_pNextInSystem = block->m_pNextInSystem;
    if (block->m_pNextInSystem) block->m_pNextInSystem->m_pPrevInSystem = block->m_pPrevInSystem;
  }
  if (effect) {
    if (effect->m_pBlocks == block) effect->m_pBlocks = block->m_pNextInEffect;
    if (block->m_pPrevInEffect) block->m_pPrevInEffect->m_pNextInEffect = block->m_pNextInEffect;
    if (block->m_pNextInEffect) block->m_pNextInEffect->m_pPrevInEffect = block->m_pPrevInEffect;
  }
  block->m_pNextInSystem = block->m_pPrevInSystem = nullptr;
  block->m_pNextInEffect = block->m_pPrevInEffect = nullptr;
  block->m_pSystem = nullptr;
  block->m_pEffect = nullptr;
  block->m_iLiveCount = 0;
  block->m_uMask = 0;
  // The block goes to the front of the free list, so the one released last is the next one handed
  // out.
  block->m_uNextFree = g_ParticleManager.m_uFreeHead;
  g_ParticleManager.m_uFreeHead = static_cast<uint16_t>(block - g_ParticleManager.m_pBlocks);
}

// Gives a new block its own animation per slot when the effect has a mesh animation. Otherwise
// m_ppAnimations stays null, as ParticleBuffersInit or BlockRelease left it.
void NewBlockAnimations(ParticleBlock_t* block, Effect_t* effect) {
  if (!effect->m_pMeshAnimation) return;
  block->m_ppAnimations = static_cast<Animation_c**>(
      ParticlePoolAlloc(PARTICLE_POOL_SLOTS, sizeof(Animation_c*) * kParticleBlockSize));
  // Cleared before the early return and the clone loop, because BlockRelease destroys whatever
  // entry is not null.
  std::memset(block->m_ppAnimations, 0, sizeof(Animation_c*) * kParticleBlockSize);
  if (!effect->m_pMesh || !effect->m_pMesh->GetMesh() || effect->m_pMesh->GetBoneCount() == 0) return;
  for (int i = 0; i < kParticleBlockSize; ++i) {
    Animation_c* copy = effect->m_pMeshAnimation->Clone();
    if (!copy) continue;
    copy->SetPlaybackMode(1);
    int frames = copy->GetFrameCount();
    // A random start frame keeps the meshes of a block from moving in step: with 30 frames, a draw
    // at half the range starts the copy at frame 15.
    copy->SetFrame(static_cast<float>(frames) * (static_cast<float>(crt::rand()) / CRT_RAND_MAX));
    block->m_ppAnimations[i] = copy;
  }
}

// Sets the defaults that the spawn list may then overwrite. Flags and chain links are not touched
// here, since ParticleAlloc has already set them.
void InitEmitted(Particle_t* p, uint16_t rotation) {
  p->Position(0) = p->Position(1) = p->Position(2) = 0.0f;
  p->Velocity(0) = p->Velocity(1) = p->Velocity(2) = 0.0f;
  p->Size() = p->SizeY() = kParticleSizeOne;
  p->Rotation() = rotation;
  for (int i = 0; i < 4; ++i) p->Color(i) = 1.0f;
  p->Age() = 0;
  p->Lifetime() = kParticleLifetime;
  p->Frame() = 0;
}

void PointTimes(float* out, const float* p, const D3DXMATRIX& m) {
  // The input is read into locals first, so out and p may be the same array, as they are in
  // ParticleToWorld.
  float x = p[0], y = p[1], z = p[2];
  out[0] = x * m._11 + y * m._21 + z * m._31 + m._41;
  out[1] = x * m._12 + y * m._22 + z * m._32 + m._42;
  out[2] = x * m._13 + y * m._23 + z * m._33 + m._43;
}

// Unlike PointTimes this leaves out the matrix's fourth row, so a velocity is turned and scaled
// but not shifted by the system's position.
void VectorTimes(float* out, const float* v, const D3DXMATRIX& m) {
  float x = v[0], y = v[1], z = v[2];
  out[0] = x * m._11 + y * m._21 + z * m._31;
  out[1] = x * m._12 + y * m._22 + z * m._32;
  out[2] = x * m._13 + y * m._23 + z * m._33;
}
}  // namespace

// Capacity counts particles, and only whole blocks are usable: 100 gives 3 blocks, so 96 slots can
// be handed out. Earlier buffers are freed first, which makes every old particle pointer invalid.
void ParticleBuffersInit(int capacity) {
  ParticleFreeBuffers();
  int blocks = capacity / kParticleBlockSize;
  g_ParticleManager.m_iCapacity = capacity;
  g_ParticleManager.m_pParticles = static_cast<Particle_t*>(MemAlloc(sizeof(Particle_t) * capacity));
  std::memset(g_ParticleManager.m_pParticles, 0, sizeof(Particle_t) * capacity);
  // Allocated with explicit alignment, so ParticleFreeBuffers must use the matching aligned delete
  // rather than MemFree.
  g_ParticleManager.m_pFields = static_cast<ParticleFields_t*>(
      ::operator new (sizeof(ParticleFields_t) * blocks, std::align_val_t{alignof(ParticleFields_t)}));
  std::memset(static_cast<void*>(g_ParticleManager.m_pFields), 0, sizeof(ParticleFields_t) * blocks);
  g_ParticleManager.m_pBlocks = static_cast<ParticleBlock_t*>(MemAlloc(sizeof(ParticleBlock_t) * blocks));
  std::memset(g_ParticleManager.m_pBlocks, 0, sizeof(ParticleBlock_t) * blocks);
  for (int k = 0; k < blocks; ++k) {
    g_ParticleManager.m_pBlocks[k].m_uFirst = static_cast<uint16_t>(k * kParticleBlockSize);
    // Threads the blocks into the free list by index; 3 blocks get 1, 2 and 0xFFFF, the last
    // marking the end.
    g_ParticleManager.m_pBlocks[k].m_uNextFree = k + 1 < blocks ? static_cast<uint16_t>(k + 1) : 0xFFFF;
  }
  g_ParticleManager.m_uFreeHead = blocks > 0 ? 0 : 0xFFFF;
  g_ParticleManager.m_iLiveTotal = 0;
  g_ParticleManager.m_iFullBlocks = g_ParticleManager.m_iFreeBlocks = g_ParticleManager.m_iUsedBlocks =
      g_ParticleManager.m_iFillPercent = 0;
}

// Only blocks with animations are released one by one, because their clones and slot arrays live
// outside the three buffers freed below.
void ParticleFreeBuffers() {
  if (g_ParticleManager.m_pBlocks) {
    // The block count is derived from the capacity, so it has to be read before the capacity is
    // zeroed further down.
    int blocks = g_ParticleManager.m_iCapacity / kParticleBlockSize;
    for (int k = 0; k < blocks; ++k)
      if (g_ParticleManager.m_pBlocks[k].m_ppAnimations) BlockRelease(&g_ParticleManager.m_pBlocks[k]);
  }
  MemFree(g_ParticleManager.m_pBlocks);
  MemFree(g_ParticleManager.m_pParticles);
  if (g_ParticleManager.m_pFields)
    ::operator delete (g_ParticleManager.m_pFields, std::align_val_t{alignof(ParticleFields_t)});
  g_ParticleManager.m_pFields = nullptr;
  g_ParticleManager.m_pBlocks = nullptr;
  g_ParticleManager.m_pParticles = nullptr;
  g_ParticleManager.m_iCapacity = 0;
  g_ParticleManager.m_uFreeHead = 0xFFFF;
  g_ParticleManager.m_iLiveTotal = 0;
  g_ParticleManager.m_iFullBlocks = g_ParticleManager.m_iFreeBlocks = g_ParticleManager.m_iUsedBlocks =
      g_ParticleManager.m_iFillPercent = 0;
}

// The pointer must lie in the pool's particle array, since the index is the distance from its
// start.
uint16_t ParticleIndex(const Particle_t* particle) {
  return static_cast<uint16_t>(particle - g_ParticleManager.m_pParticles);
}

// Turns a chain link back into a pointer. The null for kParticleNone is what ends a walk along the
// chain.
Particle_t* ParticleAt(uint16_t index) {
  if (index == kParticleNone || index >= g_ParticleManager.m_iCapacity) return nullptr;
  return &g_ParticleManager.m_pParticles[index];
}

// Particle 70 belongs to block 2, where it has slot 6.
ParticleBlock_t* ParticleBlockOf(const Particle_t* particle) {
  return &g_ParticleManager.m_pBlocks[ParticleIndex(particle) / kParticleBlockSize];
}

// The owner is kept on the block, not on the particle. Once a block's last particle is freed,
// BlockRelease clears the owner and this gives null.
Emitter_t* ParticleGetSystem(const Particle_t* particle) { return ParticleBlockOf(particle)->m_pSystem; }
Effect_t* ParticleGetEffect(const Particle_t* particle) { return ParticleBlockOf(particle)->m_pEffect; }

// Reuses a block of this system and effect that has a free slot, and otherwise takes one from the
// free list; null when none is left. The slot's position, colour and age still hold old values, so
// the caller must set them.
Particle_t* ParticleAlloc(Emitter_t* system, Effect_t* effect) {
  if (!system || !effect || !g_ParticleManager.m_pBlocks) return nullptr;
  // The index selects entries in the system's block lists and effect counts, so it is checked
  // before either is touched.
  if (effect->m_iIndex < 0 || effect->m_iIndex >= kParticleEffectLists) return nullptr;
  ParticleBlock_t* block = nullptr;
  // A list holds the blocks of every effect with this index; a block serves its own effect only.
  for (ParticleBlock_t* b = system->m_apBlocks[effect->m_iIndex]; b; b = b->m_pNextInSystem) {
    if (b->m_pEffect == effect && b->m_uMask != 0xFFFFFFFFu) {
      block = b;
      break;
    }
  }
  if (!block) {
    if (g_ParticleManager.m_uFreeHead == 0xFFFF) return nullptr;
    block = &g_ParticleManager.m_pBlocks[g_ParticleManager.m_uFreeHead];
    g_ParticleManager.m_uFreeHead = block->m_uNextFree;
    block->m_uNextFree = 0xFFFF;
    block->m_iLiveCount = 0;
    block->m_uMask = 0;
    block->m_pSystem = system;
    block->m_pEffect = effect;
    NewBlockAnimations(block, effect);
    ParticleBlock_t*& head = system->m_apBlocks[effect->m_iIndex];
    block->m_pPrevInSystem = nullptr;
    // New blocks go to the front of both lists, so the search above meets the newest block first.
    block->m_pNextInSystem = head;
    if (head) head->m_pPrevInSystem = block;
    head = block;
    block->m_pPrevInEffect = nullptr;
    block->m_pNextInEffect = effect->m_pBlocks;
    if (effect->m_pBlocks) effect->m_pBlocks->m_pPrevInEffect = block;
    effect->m_pBlocks = block;
  }
  // Finds the lowest clear bit: a mask of binary 1011 gives slot 2. The block is either new or not
  // full, so the inverted mask is never zero, for which the builtin has no defined result.
  int slot = __builtin_ctz(~block->m_uMask);
  Particle_t* p = &g_ParticleManager.m_pParticles[block->m_uFirst + slot];
  p->m_uFlags = PARTICLE_ALIVE;
  block->m_iLiveCount++;
  block->m_uMask |= 1u << slot;
  system->m_iLiveCount++;
  effect->m_iLiveCount++;
  system->m_aiEffectCounts[effect->m_iIndex]++;
  g_ParticleManager.m_iLiveTotal++;
  uint16_t index = ParticleIndex(p);
  p->Next() = kParticleNone;
  // The chain runs by age: Previous leads to the older particle and Next to the younger.
  // ParticleToWorld relies on this when it walks Next from the first particle of a batch.
  if (system->m_pYoungest) {
    p->Previous() = ParticleIndex(system->m_pYoungest);
    system->m_pYoungest->Next() = index;
  } else {
    p->Previous() = kParticleNone;
  }
  system->m_pYoungest = p;
  return p;
}

// Takes a particle out of the counts, the mask and the age chain. Null and an already freed
// particle are ignored.
void ParticleFree(Particle_t* particle) {
  if (!particle) return;
  ParticleBlock_t* block = ParticleBlockOf(particle);
  uint32_t bit = 1u << (ParticleIndex(particle) % kParticleBlockSize);
  // The mask decides whether the slot is in use. Without this test a second free would lower the
  // counts again, or reach through the null owner of a released block.
  if (block->m_uMask == 0 || !(block->m_uMask & bit)) return;
  Emitter_t* system = block->m_pSystem;
  Effect_t* effect = block->m_pEffect;
  particle->Rotation() = 0;
  particle->m_uFlags = 0;
  system->m_aiEffectCounts[effect->m_iIndex]--;
  system->m_iLiveCount--;
  effect->m_iLiveCount--;
  block->m_iLiveCount--;
  g_ParticleManager.m_iLiveTotal--;
  block->m_uMask &= ~bit;
  Particle_t* previous = ParticleAt(particle->Previous());
  Particle_t* next = ParticleAt(particle->Next());
  if (previous) previous->Next() = particle->Next();
  if (next) next->Previous() = particle->Previous();
  // When the youngest particle goes, its older neighbour takes over, or null if it was the only
  // one.
  if (system->m_pYoungest == particle) system->m_pYoungest = previous;
  particle->Previous() = particle->Next() = kParticleNone;
  // This comes last because BlockRelease clears the owner pointers and makes the block available
  // to another system.
  if (block->m_uMask == 0) BlockRelease(block);
}

void ParticleBlockFree(ParticleBlock_t* block) {
  // Each freed particle leaves its system's chain: the survivors of the system's other blocks
  // are relinked around it, or their links would lead into slots another system takes next.
  Emitter_t* system = block->m_pSystem;
  // Clearing the lowest set bit each round visits just the used slots: binary 1010 gives slot 1,
  // then slot 3. An empty mask goes straight to the release.
  for (uint32_t mask = block->m_uMask; mask; mask &= mask - 1) {
    Particle_t* p = &g_ParticleManager.m_pParticles[block->m_uFirst + __builtin_ctz(mask)];
    Particle_t* previous = ParticleAt(p->Previous());
    Particle_t* next = ParticleAt(p->Next());
    if (previous) previous->Next() = p->Next();
    if (next) next->Previous() = p->Previous();
    // The older neighbour may be in this same block; when its turn comes, the youngest pointer
    // moves on again.
    if (system && system->m_pYoungest == p) system->m_pYoungest = previous;
    p->m_uFlags = 0;
    p->Previous() = p->Next() = kParticleNone;
  }
  BlockRelease(block);
}

// Entries run in list order, so a later operator sees what earlier ones wrote. The loop does not
// stop if an operator kills the particle, and entries without an operator are skipped.
void ParticleRunSpawnList(Particle_t* particle, Effect_t* effect) {
  for (int i = 0; i < effect->m_iSpawnCount && i < kParticleMaxOperators; ++i) {
    Update_t& entry = effect->m_aSpawn[i];
    if (entry.m_pOperator) entry.m_pOperator->Apply(particle, &entry);
  }
}

// Null means that no slot could be had. A returned particle may already be dead if a spawn
// operator killed it, so callers must test PARTICLE_ALIVE.
Particle_t* ParticleSpawn(Emitter_t* system, Effect_t* effect) {
  Particle_t* p = ParticleAlloc(system, effect);
  if (!p) return nullptr;
  InitEmitted(p, static_cast<uint16_t>(effect->m_iStartRotation));
  // Set before the spawn list runs, so that operators work on top of the inherited motion.
  if (effect->m_uLayer & PARTICLE_LAYER_INHERIT_MOTION) {
    p->Velocity(0) = system->m_Motion.x;
    p->Velocity(1) = system->m_Motion.y;
    p->Velocity(2) = system->m_Motion.z;
  }
  ParticleRunSpawnList(p, effect);
  // A killed particle's slot may already be back in the pool, so nothing more is written to it.
  if (!(p->m_uFlags & PARTICLE_ALIVE)) return p;
  if ((effect->m_uLayer & PARTICLE_LAYER_GROUND) && effect->m_fEmissionRadius > 0.0f) {
    // The radius is drawn evenly, not the area, so particles lie denser towards the centre of the
    // disc.
    float r = ParticleRandomRange(0.0f, effect->m_fEmissionRadius);
    float a = ParticleRandomRange(0.0f, 2.0f);
    // A full turn is 65536 units: a draw of 0.5 gives 16384, a quarter turn. Adding 16384 below
    // reads the cosine from the sine table.
    uint32_t angle = static_cast<uint32_t>(FloatToInt(a * 32768.0f));
    float s = g_fSinTable[(angle >> 4) & (kSinTableSize - 1)];
    float c = g_fSinTable[((angle + 16384) >> 4) & (kSinTableSize - 1)];
    float x = system->m_World._41 + r * c;
    float z = system->m_World._43 + r * s;
    float y = g_pGround ? g_pGround(x, z) : 0.0f;
    // Added rather than assigned, to keep any offset the spawn list gave. The world flag then
    // stops ParticleToWorld from transforming the position again.
    p->Position(0) += x;
    p->Position(1) += y;
    p->Position(2) += z;
    p->m_uFlags |= PARTICLE_WORLD;
    return p;
  }
  // Interpolated effects stay in system space here, because ParticleToWorld places them as a batch
  // along the system's path.
  if ((effect->m_uLayer & PARTICLE_LAYER_WORLD) && !(effect->m_uLayer & PARTICLE_LAYER_INTERPOLATE))
    ParticleToWorld(p, system, false, 1);
  return p;
}

// With copy set the child takes over the parent's state, otherwise it starts from the defaults;
// the spawn list runs in both cases. As with ParticleSpawn, the result may be null or already
// dead.
Particle_t* ParticleSpawnChild(Emitter_t* system, Effect_t* effect, const Particle_t* parent, bool copy) {
  if (!parent) return nullptr;
  // The parent may sit in a slot the allocation below hands out no more; read it first.
  float position[3], velocity[3], color[4];
  parent->GetPosition(position);
  parent->GetVelocity(velocity);
  parent->GetColor(color);
  const int16_t size = parent->Size(), sizeY = parent->SizeY(), age = parent->Age(),
                lifetime = parent->Lifetime();
  const uint16_t rotation = parent->Rotation();
  const uint8_t flags = parent->m_uFlags;
  Particle_t* p = ParticleAlloc(system, effect);
  if (!p) return nullptr;
  if (copy) {
    p->SetPosition(position);
    p->SetVelocity(velocity);
    p->SetColor(color);
    p->Size() = size;
    p->SizeY() = sizeY;
    p->Rotation() = rotation;
    p->Age() = age;
    p->Lifetime() = lifetime;
    // The assignment replaces the flags set by ParticleAlloc, so the alive bit is added again in
    // case the parent has lost it.
    p->m_uFlags = flags | PARTICLE_ALIVE;
  } else {
    // A fresh child is emitted as a particle of its effect is: with the system's motion when
    // the effect inherits it.
    InitEmitted(p, 0);
    if (effect->m_uLayer & PARTICLE_LAYER_INHERIT_MOTION) {
      p->Velocity(0) = system->m_Motion.x;
      p->Velocity(1) = system->m_Motion.y;
      p->Velocity(2) = system->m_Motion.z;
    }
  }
  p->Frame() = 0;
  // Values copied from a world-space parent are already in world space; the flag keeps them from
  // being transformed a second time.
  p->m_uFlags |= flags & PARTICLE_WORLD;
  ParticleRunSpawnList(p, effect);
  if (!(p->m_uFlags & PARTICLE_ALIVE)) return p;
  if (!(p->m_uFlags & PARTICLE_WORLD) && (effect->m_uLayer & PARTICLE_LAYER_WORLD) &&
      !(effect->m_uLayer & PARTICLE_LAYER_INTERPOLATE))
    ParticleToWorld(p, system, false, 1);
  return p;
}

// Spawns one child per whole unit of count and returns what is left: 2.6 makes two children and
// returns about 0.6. If the emission limit or a full pool stops it early, the remainder can be 1
// or more.
float ParticleSpawnFromParticle(Particle_t* parent, Effect_t* effect, float count, bool copy) {
  if (!parent || !effect) return 0.0f;
  Emitter_t* system = ParticleGetSystem(parent);
  if (!system) return 0.0f;
  // A count of zero stands for the effect's own emission rate.
  if (count == 0.0f) count = effect->m_fEmissionRate;
  if (effect->m_iIndex < 0 || effect->m_iIndex >= kParticleEffectLists) return count;
  // Taken before the loop uses count up, since ParticleToWorld divides the path by the number
  // asked for.
  int k = FloatToInt(count);
  // A reference, so each test of the limit sees the children that ParticleAlloc has just counted.
  const int& live = system->m_aiEffectCounts[effect->m_iIndex];
  Particle_t* first = nullptr;
  if (count >= 1.0f && live < effect->m_iEmissionLimit) {
    first = ParticleSpawnChild(system, effect, parent, copy);
    count -= 1.0f;
    while (first && count >= 1.0f && live < effect->m_iEmissionLimit &&
           ParticleSpawnChild(system, effect, parent, copy))
      count -= 1.0f;
  }
  if (first && (first->m_uFlags & PARTICLE_ALIVE) && (effect->m_uLayer & PARTICLE_LAYER_WORLD) &&
      (effect->m_uLayer & PARTICLE_LAYER_INTERPOLATE) && !(first->m_uFlags & PARTICLE_WORLD))
    ParticleToWorld(first, system, true, k);
  return count;
}

// Moves one particle from system space to world space, or with interpolate spreads count
// particles, starting at this one, over the way the system has moved since the last batch.
void ParticleToWorld(Particle_t* particle, Emitter_t* system, bool interpolate, int count) {
  if (!particle || !system || count <= 0) return;
  Effect_t* effect = ParticleGetEffect(particle);
  if (interpolate && system->m_iLiveCount > 1) {
    float q[3] = {system->m_PrevScaledWorld._41, system->m_PrevScaledWorld._42,
                  system->m_PrevScaledWorld._43};
    float c[3] = {system->m_ScaledWorld._41, system->m_ScaledWorld._42, system->m_ScaledWorld._43};
    // Stored after the old place has been read, so the next batch starts where this one ends.
    system->m_PrevScaledWorld = system->m_ScaledWorld;
    float offset[3] = {0, 0, 0};
    if (system->m_pAttachMatrix && (system->m_uFlags & PSYS_ATTACH_EMISSION)) {
      offset[0] = system->m_pAttachMatrix->_41 - system->m_World._41;
      offset[1] = system->m_pAttachMatrix->_42 - system->m_World._42;
      offset[2] = system->m_pAttachMatrix->_43 - system->m_World._43;
    }
    Particle_t* p = particle;
    for (int i = 0; i < count && p; ++i, p = ParticleAt(p->Next())) {
      // Four particles get 0, 0.25, 0.5 and 0.75 of the way: the first sits at the old place and
      // the last stops short of the new one, where the next batch begins. The position is
      // replaced, and velocity is left as it is.
      float t = static_cast<float>(i) / static_cast<float>(count);
      for (int a = 0; a < 3; ++a) p->Position(a) = q[a] + t * (c[a] - q[a]) + offset[a];
      p->m_uFlags |= PARTICLE_WORLD;
    }
    return;
  }
  if (interpolate) system->m_PrevScaledWorld = system->m_ScaledWorld;
  // The flag makes a repeated call harmless, as a second transform would move the particle again.
  if (!(particle->m_uFlags & PARTICLE_WORLD)) {
    float v[3];
    particle->GetPosition(v);
    PointTimes(v, v, system->m_ScaledWorld);
    particle->SetPosition(v);
    if (!effect || !(effect->m_uLayer & PARTICLE_LAYER_INHERIT_MOTION)) {
      particle->GetVelocity(v);
      VectorTimes(v, v, system->m_ScaledWorld);
      particle->SetVelocity(v);
    }
  }
  particle->m_uFlags |= PARTICLE_WORLD;
}

namespace {
// The answer for the last particle tested, kept so that several collision operators on one
// particle share a single callback call.
const Particle_t* g_pCollideLast = nullptr;
bool g_bCollideHit = false;
float g_afCollideContact[3] = {};
}  // namespace

// The stored answer is tied to the particle's address, not its position. Without this call,
// testing the same particle again after it moved would return the old result.
void ParticleCollideForget() { g_pCollideLast = nullptr; }

// Contact may be null and is written only on a hit; on a miss the caller's values stay unchanged.
bool ParticleCollide(Particle_t* particle, float* contact) {
  auto& s_pLast = g_pCollideLast;
  auto& s_bLastHit = g_bCollideHit;
  auto& s_afLastContact = g_afCollideContact;
  if (!particle) return false;
  if (particle != s_pLast) {
    s_pLast = particle;
    // Cleared first, so a particle without a system or a collision callback counts as a miss.
    s_bLastHit = false;
    Emitter_t* system = ParticleGetSystem(particle);
    if (system && system->m_pCollision) {
      float point[3] = {particle->Position(0), particle->Position(1), particle->Position(2)};
      system->m_pCollision(point, s_afLastContact, &s_bLastHit);
    }
  }
  if (s_bLastHit && contact) std::memcpy(contact, s_afLastContact, sizeof(s_afLastContact));
  return s_bLastHit;
}

void ParticleSetGroundCallback(ParticleGroundCallback_t function) { g_pGround = function; }

float ParticleRandomRange(float low, float high) { return RandomLcgFloatRange(&g_uRandomState, low, high); }

void ParticleRandomSeed(uint32_t seed) { g_uRandomState = seed; }
