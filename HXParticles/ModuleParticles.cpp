// ModuleParticles.cpp -- the particle module, the effect registry and the particle file cache.
#include "HXParticles/ModuleParticles.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "HXParticles/ParticleCommands.h"
#include "HXParticles/ParticleOperators.h"
#include "HXParticles/ParticleRender.h"
#include "HXParticles/Particles_local.h"
#include "HXRender/rmode_objects.h"
#include "HXRender/rmode_texload.h"
#include "HXRender/rmode_textures.h"
#include "core/CallbackLists.h"
#include "core/Clock.h"
#include "core/FileSystem.h"
#include "core/HashTable.h"
#include "core/LinkList.h"
#include "core/Memory.h"
#include "core/MissingFile.h"
#include "core/ModuleConsole.h"
#include "core/ModulePerlin.h"
#include "core/ModuleQrnConfig.h"
#include "core/ModuleRandom.h"
#include "core/ModuleSinCos.h"
#include "core/Profiler.h"
#include "core/Serialize.h"
#include "core/StrNoCase.h"
#include "core/String.h"
#include "scene/Animation.h"
#include "scene/MeshInstance.h"
#include "scene/ModuleDebugDraw.h"
#include "scene/ModuleGeom.h"

namespace {
ModuleParticles_c g_ModuleParticles;
// Not owned. GetDependencies takes it into its list once, so it has to be set before the first
// call there, and a null pointer is simply left out.
Module_c* g_pRenderModule = nullptr;

// The link in the one list of links, which the game's start is checked against.
namespace {
const Link_c kLinks[] = {
    LINK_ENTRY(g_pRenderModule),
};
}  // namespace

struct EffectNode_t {
  Effect_t* m_pEffect;
  EffectNode_t* m_pNext;
  EffectNode_t* m_pPrevious;
};
static_assert(sizeof(EffectNode_t) <= kParticleNodeSize, "effect list nodes fit their pool");

// A second name for an effect, which it points to without owning. ParticleEffectFree drops the
// aliases of the effect it frees, so m_pEffect never dangles.
struct EffectAlias_t {
  char m_szName[64];
  Effect_t* m_pEffect;
};
struct AliasNode_t {
  EffectAlias_t* m_pAlias;
  AliasNode_t* m_pNext;
  AliasNode_t* m_pPrevious;
};

StringHash_T<4096, Effect_t> g_Effects;
StringHash_T<4096, ParticleFileRecord_t> g_Files;
EffectNode_t* g_pEffectList = nullptr;
AliasNode_t* g_pAliasList = nullptr;
String_T<256> g_sPrefix;
// A borrowed pointer, set back to null when the effect it names is freed.
Effect_t* g_pCurrentEffect = nullptr;
String_T<1024> g_sLastTrace;
// Set at the first texture that fails to load and not cleared again, so later failures leave the
// trace text alone.
bool g_bTextureTraced = false;
}  // namespace

ModuleParticles_c* GetModuleParticles() { return &g_ModuleParticles; }
void ParticleSetRenderModule(Module_c* module) { g_pRenderModule = module; }

// Builds the list on the first call and returns the same one afterwards. At most nine of the
// eleven slots are filled, so a null entry always ends it. Without a render module, for example,
// the other pointers close up and no gap cuts the list short.
Module_c** ModuleParticles_c::GetDependencies() {
  static Module_c* s_apList[11] = {};
  if (!s_apList[0]) {
    int n = 0;
    Module_c* const all[] = {GetModuleTimer(),    GetModuleConsole(), GetModuleGeom(),
                             g_pRenderModule,     GetModulePerlin(),  GetModuleRandom(),
                             GetModuleProfiler(), GetModuleSinCos(),  GetModuleDebugDraw()};
    for (Module_c* m : all)
      if (m) s_apList[n++] = m;
  }
  return s_apList;
}

bool ModuleParticles_c::Init() {
  g_Effects.Clear();
  g_Files.Clear();
  g_pEffectList = nullptr;
  // Has to come before ParticleRenderInit, which writes into the manager; the other way round its
  // values would be wiped. The effect count returns to its starting value here, in step with the
  // emptied table and list.
  ParticleGetManager() = ParticleManager_t();
  ParticleRenderInit();
  // The capacity is read only after ParticleRenderInit has run, because the reset above has just
  // replaced the whole manager.
  ParticlePoolsCreate(ParticleGetManager().m_iCapacity);
  ParticleOperatorsReset();
  ParticleCommandsRegister();
  return Module_c::Init();
}

void ModuleParticles_c::Shutdown() {
  Module_c::Shutdown();
  // The table holds only pointers to the records, so each record goes back to its pool while the
  // table can still be walked.
  for (auto* e = g_Files.First(); e; e = g_Files.Next(e))
    ParticlePoolFree(PARTICLE_POOL_RECORDS, e->m_pValue);
  g_Files.Clear();
  ParticleNotificationsClear();
  ParticleDestroyAllSystems();
  ParticleEffectFreeAll();
  // Freeing the effects has already dropped their aliases; this takes those whose effect was null
  // or not in the registry.
  ParticleFreeDeclaredNames();
  g_Effects.Clear();
  g_pCurrentEffect = nullptr;
  g_sPrefix.Clear();
  ParticleFreeAll();
  // Last, because the records, effects and list nodes freed above are handed back to these pools.
  ParticlePoolsFree();
}

extern "C" void ParticleRenderInit() {
  // Any positive picmip picks the low capacity, and zero or below the full one. The render buffers
  // and the particle buffers must be given the same number.
  int capacity = g_EngineSettings.m_iRPicmip > 0 ? kParticleCapacityLow : kParticleCapacity;
  ParticleManager_t& manager = ParticleGetManager();
  manager.m_iDrawnParticles = 0;
  manager.m_dAccumulator = 0.0;
  manager.m_bStepPermission = 0;
  ParticleRenderBuffersCreate(capacity);
  ParticleBuffersInit(capacity);
}

void ParticleFreeAll() {
  for (Emitter_t* s = ParticleFirstSystem(); s; s = ParticleNextSystem(s)) {
    // The pool goes away: no particle survives, whatever the system's flags.
    uint32_t keep = s->m_uFlags & PSYS_SURVIVES_CLEAR;
    // With the flag taken off, the clear cannot spare this system's particles. The flag is put
    // back afterwards, so the system keeps its setting.
    s->m_uFlags &= ~PSYS_SURVIVES_CLEAR;
    ParticleSystemClear(s, true);
    s->m_uFlags |= keep;
  }
  ParticleFreeBuffers();
  ParticleRenderBuffersRelease();
}

// Effects.
void ParticleEffectSetDefaults(Effect_t* effect) {
  effect->m_uLayer = 1;
  effect->m_iEmissionLimit = 2048;
  effect->m_iBoost = 1;
  effect->m_bScaling = 1;
}

Effect_t* ParticleEffectAlloc() {
  auto* effect = static_cast<Effect_t*>(ParticlePoolAlloc(PARTICLE_POOL_EFFECTS, sizeof(Effect_t)));
  // Zeroing matters to ParticleEffectFree: null m_pBlocks and m_pRegistryNode tell it that there
  // are no blocks to free and no registry entry to undo.
  std::memset(effect, 0, sizeof(Effect_t));
  return effect;
}

// Enters the effect in the table first and then at the head of the list. On false (a null effect
// or a name already taken) nothing has been linked or counted, and the caller still owns the
// effect.
bool ParticleEffectRegister(Effect_t* effect) {
  if (!effect) return false;
  if (g_Effects.Insert(effect, effect->m_szName) != HASH_INSERTED) return false;
  auto* node =
      static_cast<EffectNode_t*>(ParticlePoolAlloc(PARTICLE_POOL_EFFECT_NODES, sizeof(EffectNode_t)));
  node->m_pEffect = effect;
  node->m_pPrevious = nullptr;
  node->m_pNext = g_pEffectList;
  if (g_pEffectList) g_pEffectList->m_pPrevious = node;
  g_pEffectList = node;
  // The way back from effect to node lets ParticleNextEffect and ParticleEffectFree work without
  // searching the list.
  effect->m_pRegistryNode = node;
  ParticleGetManager().m_iEffects++;
  return true;
}

Effect_t* ParticleEffectFind(const char* name) {
  if (!name) return nullptr;
  return g_Effects.Get(name);
}

int ParticleEffectCount() { return ParticleGetManager().m_iEffects; }

Effect_t* ParticleFirstEffect() { return g_pEffectList ? g_pEffectList->m_pEffect : nullptr; }
Effect_t* ParticleNextEffect(Effect_t* effect) {
  // An unregistered effect has no node and so ends the walk. To free effects while walking, fetch
  // the next one first, since freeing releases the node read here.
  auto* node = static_cast<EffectNode_t*>(effect->m_pRegistryNode);
  return node && node->m_pNext ? node->m_pNext->m_pEffect : nullptr;
}
bool ParticleHasEffects() { return g_pEffectList != nullptr; }

namespace {
// Takes the node out of the list, moving the head if needed, and frees both the alias and the
// node. The caller must have read m_pNext beforehand if it means to go on.
void AliasUnlink(AliasNode_t* node) {
  if (g_pAliasList == node) g_pAliasList = node->m_pNext;
  if (node->m_pPrevious) node->m_pPrevious->m_pNext = node->m_pNext;
  if (node->m_pNext) node->m_pNext->m_pPrevious = node->m_pPrevious;
  MemFree(node->m_pAlias);
  MemFree(node);
}
}  // namespace

void ParticleEffectFree(Effect_t* effect) {
  if (!effect) return;
  // An alias never outlives its effect.
  for (AliasNode_t *node = g_pAliasList, *next; node; node = next) {
    next = node->m_pNext;
    if (node->m_pAlias->m_pEffect == effect) AliasUnlink(node);
  }
  while (effect->m_pBlocks) ParticleBlockFree(effect->m_pBlocks);
  // Only a registered effect has a node. For any other, the list, the count and the table stay
  // untouched.
  if (auto* node = static_cast<EffectNode_t*>(effect->m_pRegistryNode)) {
    if (g_pEffectList == node) g_pEffectList = node->m_pNext;
    if (node->m_pPrevious) node->m_pPrevious->m_pNext = node->m_pNext;
    if (node->m_pNext) node->m_pNext->m_pPrevious = node->m_pPrevious;
    ParticlePoolFree(PARTICLE_POOL_EFFECT_NODES, node);
    ParticleGetManager().m_iEffects--;
    auto* entry = g_Effects.Find(effect->m_szName);
    // The entry goes only if it holds this very effect, so another effect under the same name
    // keeps its place.
    if (entry && entry->m_pValue == effect) g_Effects.Remove(entry);
  }
  RenderObjectRelease(effect->m_pTexture);
  for (Update_t* list : {effect->m_aSpawn, effect->m_aTick})
    for (int i = 0; i < kParticleMaxOperators; ++i) RenderObjectRelease(list[i].m_pTexture);
  RenderObjectRelease(effect->m_pMesh);
  if (effect->m_pMeshAnimation) effect->m_pMeshAnimation->Destroy();
  if (g_pCurrentEffect == effect) g_pCurrentEffect = nullptr;
  ParticlePoolFree(PARTICLE_POOL_EFFECTS, effect);
}

// Each free unlinks the head node, which is what moves this loop forward. Effects that were never
// registered are not reached.
void ParticleEffectFreeAll() {
  while (g_pEffectList) ParticleEffectFree(g_pEffectList->m_pEffect);
}

Effect_t* ParticleEffectDeclare(const char* name) {
  // Prefix and name together are cut to 63 characters, so two names that differ only beyond that
  // point yield the same effect.
  char full[64];
  ParticleJoinName(full, name);
  return ParticleEffectDeclareFullName(full);
}

Effect_t* ParticleEffectDeclareFullName(const char* full) {
  if (Effect_t* found = ParticleEffectFind(full)) return found;
  Effect_t* effect = ParticleEffectAlloc();
  ParticleEffectSetDefaults(effect);
  std::snprintf(effect->m_szName, sizeof(effect->m_szName), "%s", full);
  if (!ParticleEffectRegister(effect)) {
    // The new effect has no blocks, textures or node yet, so returning its memory to the pool is
    // enough.
    ParticlePoolFree(PARTICLE_POOL_EFFECTS, effect);
    return nullptr;
  }
  return effect;
}

// Aliases.
void ParticleDeclareName(const char* name, Effect_t* effect) {
  // Alias and node come from MemAlloc, not from a particle pool, and AliasUnlink gives them back
  // with MemFree. The same name may be declared twice; the newer entry then hides the older one.
  auto* alias = static_cast<EffectAlias_t*>(MemAlloc(sizeof(EffectAlias_t)));
  auto* node = static_cast<AliasNode_t*>(MemAlloc(sizeof(AliasNode_t)));
  std::snprintf(alias->m_szName, sizeof(alias->m_szName), "%s", name ? name : "");
  alias->m_pEffect = effect;
  node->m_pAlias = alias;
  node->m_pPrevious = nullptr;
  node->m_pNext = g_pAliasList;
  if (g_pAliasList) g_pAliasList->m_pPrevious = node;
  g_pAliasList = node;
}

void ParticleFreeDeclaredNames() {
  while (g_pAliasList) AliasUnlink(g_pAliasList);
}

Effect_t* ParticleDeclaredNameFind(const char* name) {
  // The comparison is case-sensitive, and name must not be null.
  for (AliasNode_t* node = g_pAliasList; node; node = node->m_pNext)
    if (std::strcmp(node->m_pAlias->m_szName, name) == 0) return node->m_pAlias->m_pEffect;
  return nullptr;
}

// Names.
void ParticleSetNamePrefix(const char* name) {
  // A null name leaves the prefix empty, so names are then declared just as they are given.
  g_sPrefix.Clear();
  if (name) g_sPrefix = name;
  StringToLower(g_sPrefix.GetBuffer());
}

const char* ParticleGetNamePrefix() { return g_sPrefix; }

// Joins without a separator: after the prefix is set from "FX/Fire.prt", the name "Smoke" gives
// "fx/fire.prtSmoke". Only the prefix is lowered. The buffer must hold 64 characters, and a null
// name counts as empty.
void ParticleJoinName(char* out64, const char* name) {
  String_T<256> joined(g_sPrefix);
  joined += name ? name : "";
  std::snprintf(out64, 64, "%s", joined.GetBuffer());
}

bool ParticleIsAnimationName(const char* name) {
  const size_t length = name ? std::strlen(name) : 0;
  // Keeps the subtraction below from wrapping around for names shorter than an extension. A null
  // name has length zero and ends here too.
  if (length < 4) return false;
  return StrEqualNoCase(name + length - 4, ".bsa") || StrEqualNoCase(name + length - 4, ".bca");
}

Effect_t* ParticleGetCurrentEffect() { return g_pCurrentEffect; }
void ParticleSetCurrentEffect(Effect_t* effect) { g_pCurrentEffect = effect; }

void ParticleTrace(const char* format, ...) {
  va_list args;
  va_start(args, format);
  // Each call replaces the previous text, and anything beyond 1023 characters is cut.
  std::vsnprintf(g_sLastTrace.GetBuffer(), 1024, format, args);
  va_end(args);
}

const char* ParticleLastTrace() { return g_sLastTrace; }

RenderTextureObject_c* ParticleLoadTexture(const char* name, const char* streamFile) {
  if (!name || !name[0]) return nullptr;
  // Lives until the function returns, so it spans the load below.
  MissingFileAsker_c asker(streamFile);
  RenderTextureObject_c* texture = RenderTextureLoadNamed(name, D3DPOOL_MANAGED);
  if (!texture && !g_bTextureTraced) {
    g_bTextureTraced = true;
    ParticleTrace("Can't load particle texture \"%s\" [%s].\nSee message.log for more details", name,
                  streamFile ? streamFile : "");
  }
  return texture;
}

ParticleFileRecord_t* ParticleAddRecord(const char* name) {
  if (!name) return nullptr;
  // A hit only raises the use count; the file is not opened again. Failures are not remembered, so
  // the next request for that name tries the file once more.
  if (ParticleFileRecord_t* cached = g_Files.Get(name)) {
    cached->m_iRefCount++;
    return cached;
  }
  File_c* file = FileOpen(name);
  if (!file) {
    ParticleTrace("ParticleAddRecord: can't find particle file \"%s\"", name);
    return nullptr;
  }
  Readable_c stream(file, kParticleFileVersion);
  ParticleEffectGroup_t group;
  bool ok = stream.Open();
  if (ok) {
    // Must be set before the group is read, since the effects are declared during the read. It is
    // cleared on success and failure alike, or later declarations would land under this file's
    // name.
    ParticleSetNamePrefix(name);
    ok = ParticleEffectGroupTransfer(stream, group) && !stream.HasError();
    ParticleSetNamePrefix("");
  }
  stream.Close();
  NotifyResourceLoad(name);
  if (!ok) {
    ParticleTrace("ParticleAddRecord: particle file \"%s\" is malformed", name);
    return nullptr;
  }
  auto* record = static_cast<ParticleFileRecord_t*>(
      ParticlePoolAlloc(PARTICLE_POOL_RECORDS, sizeof(ParticleFileRecord_t)));
  std::memset(record, 0, sizeof(*record));
  std::snprintf(record->m_szName, sizeof(record->m_szName), "%s", name);
  record->m_pMainEffect = group.m_pMainEffect;
  // The group's bounds have three floats and the record's four. The size is taken from the group,
  // so three are copied and the fourth stays zero from the memset.
  std::memcpy(record->m_afBoundsMin, group.m_afBoundsMin, sizeof(group.m_afBoundsMin));
  std::memcpy(record->m_afBoundsMax, group.m_afBoundsMax, sizeof(group.m_afBoundsMax));
  record->m_iRefCount = 1;
  // If the table refuses the name, only the record is given back; the effects read from the file
  // stay registered.
  if (g_Files.Insert(record, record->m_szName) != HASH_INSERTED) {
    ParticlePoolFree(PARTICLE_POOL_RECORDS, record);
    return nullptr;
  }
  return record;
}
