// ParticleSystem.cpp -- particle systems: creation, emission, the fixed step, culling and release.

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "HXParticles/ModuleParticles.h"
#include "HXParticles/ParticleOperators.h"
#include "HXParticles/ParticleTickForms.h"
#include "HXParticles/Particles.h"
#include "HXParticles/Particles_local.h"
#include "HXParticles/ProbabilityTree.h"
#include "collision/ViewFrustum.h"
#include "core/FileSystem.h"
#include "core/FloatToInt.h"
#include "core/Memory.h"
#include "core/RandomLcg.h"
#include "core/Serialize.h"
#include "platform/crt/CrtRandom.h"
#include "scene/Animation.h"
#include "scene/MeshInstance.h"

namespace {
// The age of a system held back for `steps` steps; a file's count of any size gives a defined age.
int32_t HeldBackAge(int32_t steps) { return steps == INT32_MIN ? INT32_MAX : -steps; }

// A system's age counts up to the largest age and stays there.
void AgeSystem(Emitter_t* system) {
  // Stopping at the limit matters because a wrapped, negative age would read as held back, and
  // ParticleSystemStep would emit nothing.
  if (system->m_iAge < INT32_MAX) system->m_iAge++;
}

// A system can own two of these, one in each list below. It keeps pointers to both nodes, so
// unlinking needs no search.
struct SystemNode_t {
  Emitter_t* m_pSystem;
  SystemNode_t* m_pNext;
  SystemNode_t* m_pPrevious;
};

// Newest first, since ListPush adds at the head.
SystemNode_t* g_pSystems = nullptr;
// The systems whose effect has a mesh animation. ParticleSystemSetEffect keeps membership up to
// date, and ParticleUpdateAll walks this list on every call that gets past its early return, even
// when no step is due.
SystemNode_t* g_pAnimated = nullptr;
bool g_bUpdateEnabled = true;
bool g_bViewUpdate = false;

// Writes both links of the node, which NewNode leaves unset, so a node must be pushed before it
// can be unlinked.
void ListPush(SystemNode_t*& head, SystemNode_t* node) {
  node->m_pPrevious = nullptr;
  node->m_pNext = head;
  if (head) head->m_pPrevious = node;
  head = node;
}

static_assert(sizeof(SystemNode_t) <= kParticleNodeSize, "system list nodes fit their pools");

// The node goes back to the pool of its list.
void ListUnlink(SystemNode_t*& head, SystemNode_t* node) {
  if (head == node) head = node->m_pNext;
  if (node->m_pPrevious) node->m_pPrevious->m_pNext = node->m_pNext;
  if (node->m_pNext) node->m_pNext->m_pPrevious = node->m_pPrevious;
  // The pool is chosen by the address of head, so callers must pass the global list variable
  // itself. A local copy of g_pSystems would send the node to the animated pool.
  ParticlePoolFree(&head == &g_pSystems ? PARTICLE_POOL_SYSTEM_NODES : PARTICLE_POOL_ANIMATED_NODES, node);
}

SystemNode_t* NewNode(Emitter_t* system, ParticlePool_e pool) {
  auto* node = static_cast<SystemNode_t*>(ParticlePoolAlloc(pool, sizeof(SystemNode_t)));
  node->m_pSystem = system;
  return node;
}

// Visits every slot that holds an animation, whatever the block's mask says, and moves it by dt
// rather than by a fixed step.
void AdvanceSlotAnimations(Emitter_t* system, double dt) {
  for (ParticleBlock_t* head : system->m_apBlocks)
    for (ParticleBlock_t* b = head; b; b = b->m_pNextInSystem)
      if (b->m_ppAnimations)
        for (int i = 0; i < kParticleBlockSize; ++i)
          if (b->m_ppAnimations[i]) b->m_ppAnimations[i]->Advance(dt);
}

// Runs the effect's operators in list order on one particle. The alive flag is tested before each
// entry because the operator before it may have freed the particle, and a freed one must not be
// touched further.
void RunTickList(Particle_t* p, Effect_t* effect) {
  ParticleCollideForget();
  for (int i = 0; i < effect->m_iTickCount && i < kParticleMaxOperators; ++i) {
    if (!(p->m_uFlags & PARTICLE_ALIVE)) return;
    Update_t& entry = effect->m_aTick[i];
    SpawnUpdateBase_c* op = entry.m_pOperator;
    if (!op) continue;
    if (op->m_pDirectApply)
      op->m_pDirectApply(p, &entry);
    else
      op->Apply(p, &entry);
  }
}

// A position in the system's space taken to the world through its scaled transform.
inline void ParticleWorldPlace(const Emitter_t* system, const float* q, float* w) {
  // Row-vector convention, with the translation in the fourth row. With a scale of 2 and a
  // translation of 10 along x, q.x = 1 lands at 1 * 2 + 10 = 12.
  const D3DXMATRIX& m = system->m_ScaledWorld;
  w[0] = q[0] * m._11 + q[1] * m._21 + q[2] * m._31 + m._41;
  w[1] = q[0] * m._12 + q[1] * m._22 + q[2] * m._32 + m._42;
  w[2] = q[0] * m._13 + q[1] * m._23 + q[2] * m._33 + m._43;
}

// The box of the system's space taken to the world and merged into the world box: each corner of
// the world box takes, term by term, the corner's smaller (larger) product, in the sums' order of
// ParticleWorldPlace, so it holds every position's place. A box with an empty side had no
// position without NaN, whose place in the world is NaN on every axis: none is merged.
void MergeOwnBox(const Emitter_t* system, const ParticleBox_t& own, ParticleBox_t* world) {
  // The comparison is false for NaN as well as for low > high. The mask 7 looks at x, y and z
  // only, so the fourth lane has no say.
  if ((_mm_movemask_ps(_mm_cmple_ps(own.m_Low, own.m_High)) & 7) != 7) return;
  const D3DXMATRIX& m = system->m_ScaledWorld;
  alignas(16) float low[4], high[4];
  _mm_store_ps(low, own.m_Low), _mm_store_ps(high, own.m_High);
  __m128 a = _mm_setzero_ps(), b = _mm_setzero_ps();
  for (int r = 0; r < 3; ++r) {
    const __m128 row = _mm_loadu_ps(m.m[r]);
    // Both ends of the side are multiplied because a negative matrix element swaps them. With _11
    // = -1 and x from 2 to 5, the products are -2 and -5: the low corner takes -5 and the high
    // corner -2.
    const __m128 u = _mm_mul_ps(_mm_set1_ps(low[r]), row), v = _mm_mul_ps(_mm_set1_ps(high[r]), row);
    // ParticleMin and ParticleMax of the two: a NaN product gives the other.
    const __m128 uNaN = _mm_cmpunord_ps(u, u);
    const __m128 smaller = _mm_or_ps(_mm_cmplt_ps(v, u), uNaN), larger = _mm_or_ps(_mm_cmpgt_ps(v, u), uNaN);
    const __m128 termLow = _mm_or_ps(_mm_and_ps(smaller, v), _mm_andnot_ps(smaller, u));
    const __m128 termHigh = _mm_or_ps(_mm_and_ps(larger, v), _mm_andnot_ps(larger, u));
    a = r ? _mm_add_ps(a, termLow) : termLow;
    b = r ? _mm_add_ps(b, termHigh) : termHigh;
  }
  const __m128 move = _mm_loadu_ps(m.m[3]);
  world->Merge(ParticlePoint(_mm_add_ps(a, move)));
  world->Merge(ParticlePoint(_mm_add_ps(b, move)));
}

// The effect's tick list made ready for a block stepped whole, or -1 when an operator of it has
// no tick form.
int ReadyTicks(const Effect_t* effect, ParticleTick_t* ticks) {
  // Null operators are skipped, so the count can be below m_iTickCount. A count of 0 is still a
  // valid list, for which the block is stepped whole; only -1 sends the caller to the
  // particle-by-particle path, and the entries filled so far are then not used.
  int count = 0;
  for (int i = 0; i < effect->m_iTickCount && i < kParticleMaxOperators; ++i) {
    const Update_t& entry = effect->m_aTick[i];
    if (!entry.m_pOperator) continue;
    if (!entry.m_pOperator->m_iTickForm) return -1;
    ParticleTickReady(&ticks[count++], entry.m_pOperator->m_iTickForm, entry.m_afParam);
  }
  return count;
}

// The tick lists made ready for blocks stepped whole, by effect. No effect changes while
// ParticleUpdateAll steps its systems, so there the systems of one effect share its list; a system
// stepped on its own makes its lists afresh.
struct ReadyTickList_t {
  const Effect_t* m_pEffect = nullptr;
  int m_iCount = -1;
  ParticleTick_t m_aTicks[kParticleMaxOperators];
};
constexpr int kReadyTickLists = 4;
ReadyTickList_t g_aReadyTicks[kReadyTickLists];
bool g_bShareReadyTicks = false;

void ForgetReadyTicks() {
  // Clearing the key is enough: ReadyTicksOf refills an entry whose effect does not match. Without
  // this, an effect changed in place would still match its old ticks.
  for (ReadyTickList_t& list : g_aReadyTicks) list.m_pEffect = nullptr;
}

const ReadyTickList_t& ReadyTicksOf(const Effect_t* effect) {
  // The top two bits of the product pick one of four entries, so the shift of 62 and
  // kReadyTickLists must change together. Two effects that fall on the same entry push each other
  // out, which costs a rebuild but never gives wrong ticks, as the full pointer is compared.
  const uint64_t key = reinterpret_cast<uintptr_t>(effect) * 0x9E3779B97F4A7C15ull;
  ReadyTickList_t& list = g_aReadyTicks[key >> 62];
  if (list.m_pEffect != effect) {
    list.m_pEffect = effect;
    list.m_iCount = ReadyTicks(effect, list.m_aTicks);
  }
  return list;
}

// Moves all live particles one step and measures the system's box anew. Blocks whose operators all
// have a tick form go through ParticleStepBlock, the others particle by particle. World-space
// places gather in box and system-space positions in own, which is taken to the world once at the
// end instead of once per particle.
void AdvanceParticles(Emitter_t* system) {
  ParticleManager_t& manager = ParticleGetManager();
  // The box of the places in the world, and of the positions in the system's own space.
  ParticleBox_t box, own;
  ParticleListMerge_t merge;
  if (!g_bShareReadyTicks) ForgetReadyTicks();
  for (int index = 0; index < kParticleEffectLists; ++index) {
    ParticleBlock_t* head = system->m_apBlocks[index];
    if (!head) continue;
    // One draw for the list and the step, made only when an effect of the list asks for it.
    float alphaDraw = -1.0f;
    float largest = 0.0f;
    // Kept apart from head, whose block may have been freed by the time the extent is worked out
    // below the loop.
    Effect_t* listEffect = head->m_pEffect;
    const Effect_t* tickEffect = nullptr;
    const ReadyTickList_t* ticks = nullptr;
    for (ParticleBlock_t* b = head; b;) {
      // Taken before the block is stepped, because losing its particles may release the block.
      ParticleBlock_t* next = b->m_pNextInSystem;
      Effect_t* effect = b->m_pEffect;
      const bool randomAlpha = effect->m_afRandomAlpha[1] > 0.0f;
      // The draw lies in 0..1, so the starting value of -1 can only mean that none was made yet.
      // Lists without a random alpha leave the random sequence untouched.
      if (randomAlpha && alphaDraw < 0.0f) alphaDraw = static_cast<float>(crt::rand()) / CRT_RAND_MAX;
      // With a range of 0.2 to 0.8 and a draw of 0.5, every stepped particle of the effect in this
      // list gets alpha 0.2 + 0.6 * 0.5 = 0.5.
      const float alpha = randomAlpha
                              ? effect->m_afRandomAlpha[0] +
                                    (effect->m_afRandomAlpha[1] - effect->m_afRandomAlpha[0]) * alphaDraw
                              : 1.0f;
      const uint16_t first = b->m_uFirst;
      // The blocks of a list mostly serve one effect: its ticks are looked up once.
      if (effect != tickEffect) {
        tickEffect = effect;
        ticks = &ReadyTicksOf(effect);
      }
      if (ticks->m_iCount >= 0) {
        ParticleStepBlock(b, &manager.m_pParticles[first], ticks->m_aTicks, ticks->m_iCount, randomAlpha,
                          alpha, &merge);
        b = next;
        continue;
      }
      // Walks a copy of the mask, lowest bit first: 0b0110 gives slot 1, then slot 2. A slot that
      // was empty when the copy was made is not visited, so a particle an operator spawns there is
      // not moved in this walk.
      for (uint32_t mask = b->m_uMask; mask; mask &= mask - 1) {
        const uint32_t bit = mask & (~mask + 1);
        // An operator may have freed the slot, or the whole block, since the walk began.
        if (b->m_pSystem != system || b->m_pEffect != effect || !(b->m_uMask & bit)) continue;
        Particle_t* p = &manager.m_pParticles[first + __builtin_ctz(mask)];
        // Age goes up before the test, so a particle of lifetime 3 starting at age 0 is stepped at
        // ages 1, 2 and 3 and freed in the fourth step.
        p->Age()++;
        if (p->Age() > p->Lifetime()) {
          ParticleFree(p);
          continue;
        }
        // A negative age holds the particle back: it grows older but does not move, runs no
        // operators and adds nothing to the box. From -2, one step is skipped and the next, at age
        // 0, moves it.
        if (p->Age() < 0) continue;
        // Velocity is in units per step, so no time factor appears. The operators run afterwards
        // and see the new position.
        for (int a = 0; a < 3; ++a) p->Position(a) += p->Velocity(a);
        RunTickList(p, effect);
        if (!(p->m_uFlags & PARTICLE_ALIVE)) continue;
        // Set after the operators, so it replaces whatever alpha they wrote.
        if (randomAlpha) p->Color(3) = alpha;
        largest = ParticleMax(largest, ParticleMax(p->Size() / 512.0f, p->SizeY() / 512.0f));
        p->GetPosition(merge.m_afLast);
        merge.m_bLastInWorld = (p->m_uFlags & PARTICLE_WORLD) != 0;
        const float* at = merge.m_afLast;
        (merge.m_bLastInWorld ? box : own).Merge(ParticlePoint(at[0], at[1], at[2]));
        merge.m_bMerged = true;
      }
      b = next;
    }
    ParticleListMergeFinish(&merge, &largest);
    if (merge.m_bMerged) {
      float last[3];
      if (merge.m_bLastInWorld)
        std::memcpy(last, merge.m_afLast, sizeof(last));
      else
        ParticleWorldPlace(system, merge.m_afLast, last);
      // Half the margin's width: with m_fScale 2 and a largest size of 256, largest is 0.5 and the
      // margin is 1 unit each way.
      float e = system->m_fScale * largest;
      float ex = e, ey = e, ez = e;
      // An effect of type 4 gets no margin along its own axis. An axis type outside 0..2 keeps all
      // three.
      if (listEffect->m_iType == 4) {
        if (listEffect->m_iAxisType == 0) ex = 0;
        if (listEffect->m_iAxisType == 1) ey = 0;
        if (listEffect->m_iAxisType == 2) ez = 0;
      }
      const __m128 at = _mm_setr_ps(last[0], last[1], last[2], 0.0f), extent = _mm_setr_ps(ex, ey, ez, 0.0f);
      box.Merge(ParticlePoint(_mm_sub_ps(at, extent)));
      box.Merge(ParticlePoint(_mm_add_ps(at, extent)));
    }
  }
  ParticleBoxMergeFinish(&merge, &own, &box);
  MergeOwnBox(system, own, &box);
  const D3DXMATRIX& m = system->m_ScaledWorld;
  // Merging the system's own origin gives the box a place even when every particle died in this
  // step.
  box.Merge(ParticlePoint(m._41, m._42, m._43));
  // Every box is at least 0.1 wide (the sides hold no NaN, so neither does their difference).
  const __m128 wide = _mm_max_ps(_mm_sub_ps(box.m_High, box.m_Low), _mm_set1_ps(0.1f));
  _mm_storeu_ps(&system->m_BoxMin.x, box.m_Low);
  // The high side is rebuilt from the low one, so a thin box grows upwards only: x from 5 to 5.02
  // becomes 5 to 5.1.
  _mm_storeu_ps(&system->m_BoxMax.x, _mm_add_ps(box.m_Low, wide));
}

// Culls only when all eight corners lie on or behind one and the same plane, positive being
// inside. A box that is out of view but crosses each plane is kept, so the test errs towards
// drawing. With no planes nothing is culled.
bool BoxCulled(const Emitter_t* system, const ViewFrustum_t* frustum) {
  for (int i = 0; i < frustum->m_iPlaneCount; ++i) {
    const float* pl = frustum->m_aPlanes[i];
    bool allOut = true;
    for (int c = 0; c < 8 && allOut; ++c) {
      // The three low bits of c choose the high or low side per axis: c = 5 is high x, low y, high
      // z.
      float x = (c & 1) ? system->m_BoxMax.x : system->m_BoxMin.x;
      float y = (c & 2) ? system->m_BoxMax.y : system->m_BoxMin.y;
      float z = (c & 4) ? system->m_BoxMax.z : system->m_BoxMin.z;
      allOut = pl[0] * x + pl[1] * y + pl[2] * z + pl[3] <= 0.0f;
    }
    if (allOut) return true;
  }
  return false;
}

// Releases the system itself but none of its blocks, so callers clear it first. The memory came
// from a pool by placement new, hence the explicit destructor call before it is handed back.
void DestroySystem(Emitter_t* system) {
  ListUnlink(g_pSystems, static_cast<SystemNode_t*>(system->m_pSystemNode));
  if (system->m_pAnimatedNode) ListUnlink(g_pAnimated, static_cast<SystemNode_t*>(system->m_pAnimatedNode));
  system->m_pSystemNode = system->m_pAnimatedNode = nullptr;
  RenderObjectRelease(system->m_pMesh);
  system->m_pMesh = nullptr;
  delete system->m_pTree;
  system->m_pTree = nullptr;
  system->m_pAnimation = nullptr;
  ParticleGetManager().m_iSystems--;
  system->~Emitter_t();
  ParticlePoolFree(PARTICLE_POOL_SYSTEMS, system);
}

// After a step: the lifetime mark, the empty system's release or restart, and the mesh that only
// the system still holds. True when the system is gone.
bool AfterStep(Emitter_t* system) {
  Effect_t* effect = system->m_pEffect;
  // A lifetime of 0 means no limit. Here the end is only marked; what stops the emission is the
  // age test in ParticleSystemStep.
  if (effect->m_iLifetime != 0 && system->m_iAge > effect->m_iLifetime)
    system->m_uFlags |= PSYS_LIFETIME_EXCEEDED;
  if (system->m_iLiveCount == 0 && !(system->m_uFlags & PSYS_KEPT)) {
    if (system->m_uFlags & PSYS_EMISSION_ENDED) {
      // A stream may hand a system this flag; only the owner's release lets it go.
      if (system->m_bReleased) {
        ParticleSystemFree(system, true);
        return true;
      }
    } else if (!(system->m_uFlags & PSYS_RESTART_SCHEDULED) && effect->m_iRestartTime != 0) {
      int t = effect->m_iRestartTime;
      // Equal bounds need no draw.
      if (t != effect->m_iRestartRandTime) t = RandomCrtRange(t, effect->m_iRestartRandTime);
      system->m_uFlags |= PSYS_RESTART_SCHEDULED;
      // With t = 30 the age becomes -30: thirty steps pass without emission and the next, at age
      // 0, may emit. The scheduled flag stops this branch from drawing a new wait on each of those
      // steps; ParticleSystemStep clears it once emission is open again.
      system->m_iAge = HeldBackAge(t);
    }
  }
  // A count of 1 means the reference taken in ParticleAttachMesh is the last one. The animation
  // pointer is dropped together with the mesh.
  if (system->m_pMesh && system->m_pMesh->GetRefCount() == 1) {
    RenderObjectRelease(system->m_pMesh);
    system->m_pMesh = nullptr;
    system->m_pAnimation = nullptr;
    system->m_pAttachMatrix = nullptr;
    if (system->m_bReleased) {
      ParticleSystemFree(system, false);
      return true;
    }
  }
  return false;
}
}  // namespace

Emitter_t::Emitter_t() {
  D3DXMatrixIdentity(&m_World);
  m_PrevScaledWorld = m_ScaledWorld = m_WorldView = m_ScaleMatrix = m_World;
  // An inverted box, which stays until the first step that advances particles.
  m_BoxMin = D3DXVECTOR4(FLT_MAX, FLT_MAX, FLT_MAX, FLT_MAX);
  m_BoxMax = D3DXVECTOR4(-FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX);
}

Emitter_t* ParticleSystemCreate() {
  // The system starts without an effect, and the update functions pass over it until
  // ParticleSystemSetEffect gives it one.
  void* memory = ParticlePoolAlloc(PARTICLE_POOL_SYSTEMS, sizeof(Emitter_t));
  auto* system = new (memory) Emitter_t();
  system->m_pSystemNode = NewNode(system, PARTICLE_POOL_SYSTEM_NODES);
  ListPush(g_pSystems, static_cast<SystemNode_t*>(system->m_pSystemNode));
  ParticleGetManager().m_iSystems++;
  return system;
}

Emitter_t* ParticleFirstSystem() { return g_pSystems ? g_pSystems->m_pSystem : nullptr; }

// Reads the system's own node, so a caller that frees systems while walking must ask for the next
// one first.
Emitter_t* ParticleNextSystem(Emitter_t* system) {
  auto* node = static_cast<SystemNode_t*>(system->m_pSystemNode);
  return node && node->m_pNext ? node->m_pNext->m_pSystem : nullptr;
}

bool ParticleSystemSetEffect(Emitter_t* system, Effect_t* effect) {
  if (!system || !effect) return false;
  system->m_pEffect = effect;
  system->m_iAge = HeldBackAge(effect->m_iDelay);
  // Fills the accumulator so that the first emitting step brings it to 1 and spawns one particle
  // at once. At a rate of 0.25 it starts at 0.75, reaches 1 in the first step, and then spawns
  // every fourth step.
  system->m_fAccumulator = 1.0f - effect->m_fEmissionRate;
  // The old node goes first, so setting an effect again never leaves the system in the animated
  // list twice.
  if (system->m_pAnimatedNode) {
    ListUnlink(g_pAnimated, static_cast<SystemNode_t*>(system->m_pAnimatedNode));
    system->m_pAnimatedNode = nullptr;
  }
  if (effect->m_pMeshAnimation) {
    system->m_pAnimatedNode = NewNode(system, PARTICLE_POOL_ANIMATED_NODES);
    ListPush(g_pAnimated, static_cast<SystemNode_t*>(system->m_pAnimatedNode));
  }
  // This flag is what lets ParticleSystemFree leave the system alive until its last particles are
  // gone.
  if (ParticleEffectOutlivesStop(effect)) system->m_uFlags |= PSYS_LINGERING;
  if (effect->m_uLayer & PARTICLE_LAYER_STEP_STOPPED) system->m_uFlags |= PSYS_STEP_STOPPED;
  return true;
}

bool ParticleSystemSetRecord(Emitter_t* system, ParticleFileRecord_t* record) {
  if (!system || !record || !record->m_pMainEffect) return false;
  return ParticleSystemSetEffect(system, record->m_pMainEffect);
}

ParticleFileRecord_t* ParticleSystemLoad(Emitter_t* system, const char* name) {
  ParticleFileRecord_t* record = ParticleAddRecord(name);
  if (!record) return nullptr;
  // The result is not passed on: a returned record says that the name gave one, not that the
  // system received an effect.
  ParticleSystemSetRecord(system, record);
  return record;
}

void ParticleSystemSetTransform(Emitter_t* system, const D3DXMATRIX& matrix) {
  if (!system) return;
  // The length of the first axis stands for the scale of all three, so the matrix is expected to
  // be scaled evenly. That scale is dropped; the system's scale comes from ParticleSystemSetScale
  // alone. If the first axis is zero the matrix is kept as given, which avoids a division by zero.
  float s = std::sqrt(matrix._11 * matrix._11 + matrix._12 * matrix._12 + matrix._13 * matrix._13);
  system->m_World = matrix;
  if (s != 0.0f) {
    // The axes lose their scale; the translation stays.
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) system->m_World.m[r][c] = matrix.m[r][c] / s;
  }
  // Scale comes first, so the translation is not scaled. ParticleSystemSetScale builds the same
  // product, and the two can be called in either order.
  D3DXMatrixMultiply(&system->m_ScaledWorld, &system->m_ScaleMatrix, &system->m_World);
  // The first placement also becomes the previous position; otherwise the first step would see a
  // motion all the way from the old position.
  if (!system->m_bTransformSet) {
    system->m_PrevPosition = D3DXVECTOR4(system->m_World._41, system->m_World._42, system->m_World._43, 1.0f);
    system->m_bTransformSet = 1;
  }
}

void ParticleSystemSetScale(Emitter_t* system, float scale) {
  if (!system) return;
  system->m_fScale = scale;
  D3DXMatrixIdentity(&system->m_ScaleMatrix);
  system->m_ScaleMatrix._11 = system->m_ScaleMatrix._22 = system->m_ScaleMatrix._33 = scale;
  D3DXMatrixMultiply(&system->m_ScaledWorld, &system->m_ScaleMatrix, &system->m_World);
}

void ParticleSystemSetActive(Emitter_t* system, bool on) {
  if (!system) return;
  // Switching off also marks the system culled, and ParticleSystemClear then drops every block,
  // unless an update's view test has cleared the mark in between.
  const uint32_t bits = PSYS_STOPPED | PSYS_HIDDEN | PSYS_CULLED;
  if (on)
    system->m_uFlags &= ~bits;
  else
    system->m_uFlags |= bits;
}

void ParticleSystemSetDrawMask(Emitter_t* system, uint32_t mask) {
  if (system) system->m_uDrawMask = mask;
}

void ParticleSystemStopEmission(Emitter_t* system) {
  // The kept flag makes AfterStep neither free nor restart the system once it is empty.
  // ParticleSystemRestart takes both flags back.
  if (system) system->m_uFlags |= PSYS_EMISSION_ENDED | PSYS_KEPT;
}

void ParticleSystemRestart(Emitter_t* system) {
  if (!system) return;
  // Starts at age 0, so the effect's delay is not repeated. The accumulator is empty, unlike in
  // ParticleSystemSetEffect: at a rate of 0.25 the first particle comes in the fourth step.
  system->m_uFlags &= ~(PSYS_EMISSION_ENDED | PSYS_KEPT);
  system->m_iAge = 0;
  system->m_fAccumulator = 0.0f;
}

void ParticleSystemClear(Emitter_t* system, bool all) {
  if (!system) return;
  ParticleManager_t& manager = ParticleGetManager();
  // A culled system is not on screen, so its particles need not be left to die out.
  if (!all && (system->m_uFlags & PSYS_CULLED)) all = true;
  for (int index = 0; index < kParticleEffectLists; ++index) {
    for (ParticleBlock_t* b = system->m_apBlocks[index]; b;) {
      ParticleBlock_t* next = b->m_pNextInSystem;
      Effect_t* effect = b->m_pEffect;
      if ((all || (effect->m_uLayer & PARTICLE_LAYER_DIE_WITH_SYSTEM)) &&
          !(system->m_uFlags & PSYS_SURVIVES_CLEAR)) {
        int live = b->m_iLiveCount;
        // Four counts hold these particles: the effect's, the global total, the system's and the
        // one of its list. All must drop before the block is freed; the list's count is what
        // emission is checked against.
        effect->m_iLiveCount -= live;
        manager.m_iLiveTotal -= live;
        system->m_iLiveCount -= live;
        system->m_aiEffectCounts[index] -= live;
        ParticleBlockFree(b);
      }
      b = next;
    }
  }
  // The youngest survivor, when it is still the youngest, keeps the chain's young end.
  Particle_t* youngest = system->m_pYoungest;
  if (system->m_iLiveCount == 0 || (youngest && !(youngest->m_uFlags & PARTICLE_ALIVE))) youngest = nullptr;
  system->m_pYoungest = youngest;
}

void ParticleClearAll() {
  for (SystemNode_t* n = g_pSystems; n; n = n->m_pNext) {
    ParticleSystemClear(n->m_pSystem, true);
    n->m_pSystem->m_iAge = 0;
    n->m_pSystem->m_fAccumulator = 0.0f;
  }
}

// Gives up the owner's hold. Without force, a lingering system with live particles stays until
// AfterStep finds it empty and calls this again with force; otherwise it is destroyed here. Either
// way the caller must not use the pointer afterwards.
void ParticleSystemFree(Emitter_t* system, bool force) {
  if (!system) return;
  system->m_bReleased = 1;
  ParticleSystemClear(system, force);
  system->m_uFlags |= PSYS_EMISSION_ENDED;
  if ((system->m_uFlags & PSYS_LINGERING) && system->m_iLiveCount > 0 && !force) {
    // A stopped system would only age and its particles might never die, so stepping is switched
    // back on.
    system->m_uFlags &= ~PSYS_STOPPED;
    // Kept systems never free themselves; a released one must.
    system->m_uFlags &= ~PSYS_KEPT;
    return;
  }
  // The flag made the first clear skip every block. It is lifted and the clear repeated, so that
  // no block is left pointing at a destroyed system.
  if (system->m_uFlags & PSYS_SURVIVES_CLEAR) {
    system->m_uFlags &= ~PSYS_SURVIVES_CLEAR;
    ParticleSystemClear(system, true);
  }
  DestroySystem(system);
}

void ParticleDestroyAllSystems() {
  while (g_pSystems) {
    Emitter_t* system = g_pSystems->m_pSystem;
    system->m_uFlags &= ~PSYS_SURVIVES_CLEAR;
    ParticleSystemClear(system, true);
    DestroySystem(system);
  }
}

void ParticleAttachMesh(Emitter_t* system, MeshInstance_c* mesh, bool forceTree) {
  if (!system) return;
  // The reference count changes only when the mesh does. The rest runs on every call, and it reads
  // the effect, so the effect must be set before the mesh is attached.
  if (mesh != system->m_pMesh) {
    RenderObjectRelease(system->m_pMesh);
    system->m_pAnimation = nullptr;
    system->m_pMesh = mesh;
    if (mesh) mesh->AddRef();
  }
  system->m_pAttachMatrix = nullptr;
  Effect_t* effect = system->m_pEffect;
  if (mesh && effect) {
    for (int i = 0; i < effect->m_iSpawnCount; ++i) {
      const Update_t& entry = effect->m_aSpawn[i];
      if (UpdateCodeOf(entry.m_pOperator) == 43) {
        system->m_uFlags |= PSYS_ATTACH_EMISSION;
        const D3DXMATRIX* attach = mesh->GetAttachTransform(entry.m_aiParam[0]);
        // Copied into the system, so m_pAttachMatrix points at memory the system owns. With
        // several such operators the last one decides.
        if (attach) system->m_AttachMatrix = *attach;
        system->m_pAttachMatrix = attach ? &system->m_AttachMatrix : nullptr;
      }
    }
  }
  // The tree is rebuilt on each call, even for the same mesh. Its file is the mesh's base name
  // with ".ptm" added.
  delete system->m_pTree;
  system->m_pTree = nullptr;
  if (effect && mesh && ((effect->m_uLayer & PARTICLE_LAYER_TREE) || forceTree)) {
    String256_c base;
    mesh->GetMeshBaseName(base);
    base += ".ptm";
    system->m_pTree = ProbabilityTreeLoad(base);
  }
}

// Makes one step: motion, emission, particles, age. Emission comes before AdvanceParticles, so new
// particles are already advanced in the step that spawns them, and the age rises last, so the
// first step sees the age as it was set.
void ParticleSystemStep(double dt, Emitter_t* system) {
  // A stopped system still ages, so its delay and lifetime run on.
  if ((system->m_uFlags & PSYS_STOPPED) && !(system->m_uFlags & PSYS_STEP_STOPPED)) {
    AgeSystem(system);
    return;
  }
  Effect_t* effect = system->m_pEffect;
  if (!effect) return;
  // Without an animation the frame is 0, so an effect with a start frame above 0 does not emit.
  int frame = system->m_pAnimation ? FloatToInt(system->m_pAnimation->GetFrame()) : 0;
  if (system->m_bTransformSet) {
    system->m_Motion = D3DXVECTOR4(system->m_World._41 - system->m_PrevPosition.x,
                                   system->m_World._42 - system->m_PrevPosition.y,
                                   system->m_World._43 - system->m_PrevPosition.z, 0.0f);
    system->m_PrevPosition = D3DXVECTOR4(system->m_World._41, system->m_World._42, system->m_World._43, 1.0f);
  }
  const bool indexOk = effect->m_iIndex >= 0 && effect->m_iIndex < kParticleEffectLists;
  auto count = [&] {
    // An index outside the lists reports the limit as reached, which blocks emission and keeps the
    // array from being read out of bounds.
    return indexOk ? system->m_aiEffectCounts[effect->m_iIndex] : effect->m_iEmissionLimit;
  };
  if (system->m_iAge >= 0 && (effect->m_iLifetime == 0 || system->m_iAge <= effect->m_iLifetime) &&
      count() < effect->m_iEmissionLimit && !(system->m_uFlags & PSYS_EMISSION_ENDED) &&
      !(effect->m_uLayer & PARTICLE_LAYER_NO_EMISSION) && frame >= effect->m_iAnimationStartFrame) {
    system->m_uFlags &= ~PSYS_RESTART_SCHEDULED;
    // The fraction carries over between steps. At a rate of 2.5 the start is -1.5, so the first
    // steps reach 1, 2.5 and 3 and spawn 1, 2 and 3 particles. What the limit or a failed spawn
    // leaves over stays in the accumulator.
    system->m_fAccumulator += effect->m_fEmissionRate;
    // Keeps the value from before the spawns are subtracted, for the interpolation below.
    float a = system->m_fAccumulator;
    Particle_t* first = nullptr;
    if (a >= 1.0f && count() < effect->m_iEmissionLimit) {
      first = ParticleSpawn(system, effect);
      if (first) {
        system->m_fAccumulator -= 1.0f;
        while (system->m_fAccumulator >= 1.0f && count() < effect->m_iEmissionLimit &&
               ParticleSpawn(system, effect))
          system->m_fAccumulator -= 1.0f;
      }
    }
    if (first && (first->m_uFlags & PARTICLE_ALIVE) && (effect->m_uLayer & PARTICLE_LAYER_WORLD) &&
        (effect->m_uLayer & PARTICLE_LAYER_INTERPOLATE))
      ParticleToWorld(first, system, true, FloatToInt(a));
  }
  if (system->m_iLiveCount != 0) AdvanceParticles(system);
  AgeSystem(system);
}

// Makes one step per call for a single system, without the time accumulator and without a view
// test, so the culled flag is simply cleared. Without step permission only the animations and
// counters move.
void ParticleSystemUpdate(double dt, Emitter_t* system) {
  if (!system || !system->m_pEffect) return;
  ParticleManager_t& manager = ParticleGetManager();
  if (system->m_pEffect->m_pMeshAnimation) AdvanceSlotAnimations(system, dt);
  manager.m_iStepped++;
  manager.m_iVisible++;
  if (!(system->m_uFlags & PSYS_CULLED)) manager.m_iDrawn++;
  if (!manager.m_bStepPermission) return;
  ParticleSystemStep(dt, system);
  system->m_uFlags &= ~PSYS_CULLED;
  AfterStep(system);
}

void ParticleUpdateAll(bool advance, double dt, const ViewFrustum_t* frustum) {
  ParticleManager_t& manager = ParticleGetManager();
  if (!ParticleHasEffects() || !g_pSystems) return;
  g_bViewUpdate = true;
  manager.m_iDrawnParticles = 0;
  manager.m_dAccumulator += dt;
  // Every whole step is taken out of the accumulator, yet the loop below makes at most one per
  // call. After 3.5 steps' worth of time n is 3, half a step remains and the systems advance once,
  // so a slow frame is not caught up.
  int n = static_cast<int>(manager.m_dAccumulator / kParticleStep);
  if (n < 0) n = 0;
  manager.m_dAccumulator -= n * kParticleStep;
  // Mesh animations follow the frame time, so they run smoothly even when no step is due. Culled
  // systems are left out.
  for (SystemNode_t* node = g_pAnimated; node; node = node->m_pNext) {
    Emitter_t* system = node->m_pSystem;
    if (system->m_pEffect && !(system->m_uFlags & PSYS_CULLED)) AdvanceSlotAnimations(system, dt);
  }
  if (advance && g_bUpdateEnabled && n > 0) {
    manager.m_iStepped = manager.m_iDrawn = manager.m_iVisible = 0;
    manager.m_dTime += kParticleStep;
    ForgetReadyTicks();
    g_bShareReadyTicks = true;
    for (SystemNode_t* node = g_pSystems; node;) {
      SystemNode_t* next = node->m_pNext;
      Emitter_t* system = node->m_pSystem;
      node = next;
      if (!system->m_pEffect) continue;
      ParticleSystemStep(dt, system);
      if (system->m_uFlags & PSYS_NEVER_CULLED) {
        system->m_uFlags &= ~PSYS_CULLED;
        manager.m_iVisible++;
      } else if (frustum) {
        // Tested after the step, against the box just measured. A culled system is still stepped,
        // so it can come back into view.
        if (BoxCulled(system, frustum)) {
          system->m_uFlags |= PSYS_CULLED;
        } else {
          system->m_uFlags &= ~PSYS_CULLED;
          manager.m_iVisible++;
        }
      }
      // A system freed here may be the one the next node names no more; the next was taken first,
      // and only the handled system's own nodes go away.
      if (AfterStep(system)) continue;
    }
    g_bShareReadyTicks = false;
    ForgetReadyTicks();
  }
  ParticleGatherStats();
}

// While off, ParticleUpdateAll still drains the accumulator and runs mesh animations, so switching
// back on brings no burst of steps.
void ParticleEnableUpdate(bool on) { g_bUpdateEnabled = on; }
bool ParticleUpdateEnabled() { return g_bUpdateEnabled; }
void ParticleRequestViewUpdate(bool on) { g_bViewUpdate = on; }
bool ParticleViewUpdateRequested() { return g_bViewUpdate; }

// True when particles may remain after their system is released: the effect's own, or those of an
// effect that a tick operator of code 28 refers to. The search goes one reference deep.
bool ParticleEffectOutlivesStop(const Effect_t* effect) {
  if (!effect) return false;
  if (!(effect->m_uLayer & PARTICLE_LAYER_DIE_WITH_SYSTEM)) return true;
  for (int i = 0; i < effect->m_iTickCount; ++i) {
    const Update_t& entry = effect->m_aTick[i];
    if (UpdateCodeOf(entry.m_pOperator) == 28 && entry.m_pReference &&
        !(entry.m_pReference->m_uLayer & PARTICLE_LAYER_DIE_WITH_SYSTEM))
      return true;
  }
  return false;
}

void ParticleGatherStats() {
  ParticleManager_t& manager = ParticleGetManager();
  manager.m_iFullBlocks = manager.m_iFreeBlocks = manager.m_iUsedBlocks = 0;
  int sum = 0;
  for (int k = 0; k < manager.m_iCapacity / kParticleBlockSize; ++k) {
    const ParticleBlock_t& b = manager.m_pBlocks[k];
    if (b.m_iLiveCount == kParticleBlockSize && b.m_uMask == 0xFFFFFFFFu)
      manager.m_iFullBlocks++;
    else if (b.m_iLiveCount == 0)
      manager.m_iFreeBlocks++;
    else if (b.m_uMask != 0) {
      manager.m_iUsedBlocks++;
      sum += b.m_iLiveCount;
    }
  }
  // The average fill of partly used blocks only; full and free ones are left out. Two used blocks
  // of 8 and 24 particles give 32 * 100 / 64 = 50, and with none the result is 0.
  manager.m_iFillPercent =
      manager.m_iUsedBlocks ? sum * 100 / (manager.m_iUsedBlocks * kParticleBlockSize) : 0;
}
