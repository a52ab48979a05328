// BrainRegistry.cpp -- brain prototypes by id, brain sets by name, the brain id counter.
#include "ai/BrainRegistry.h"

#include "ai/AILinks.h"
#include "ai/Brain.h"
#include "ai/DefinitionState.h"
#include "characters/CharacterBrain.h"
#include "characters/NPC.h"
#include "core/HashTable.h"
#include "core/LuaStateMachine.h"
#include "core/PointerArray.h"
#include "core/Report.h"
#include "core/ScriptSystem.h"

namespace {
int32_t g_iNextBrainId = 0;

struct Prototype_t {
  int32_t m_iId;
  CharacterBrain_i* m_pBrain;
  uint8_t m_bMayInstance;
};
// Kept in ascending order of id.
constinit GrowArray_T<Prototype_t, 64> g_Prototypes;

// The sets by name: the name hash, probe step 117, 2730 probes at most.
constinit StringHash_T<4096, ai::BrainSet_c, NameSlots_e::NAME_HASH> g_BrainSets;

// The position of the id, or where it would go.
int32_t PrototypeSlot(int32_t id) {
  int32_t low = 0;
  int32_t high = g_Prototypes.Count();
  while (low < high) {
    const int32_t middle = low + (high - low) / 2;
    if (g_Prototypes[middle].m_iId < id)
      low = middle + 1;
    else
      high = middle;
  }
  return low;
}
}  // namespace

namespace ai {
BrainSet_c::BrainSet_c(const char* name) : m_szName(name) {
  if (!g_BrainSets.Get(m_szName.Get()) && g_BrainSets.Insert(this, m_szName.Get()) == HASH_TABLE_FULL)
    Warning("BrainSet_c: no room for the brain set '%s'", m_szName.Get());
}

BrainSet_c::~BrainSet_c() {
  BrainSetClear(this);
  if (g_BrainSets.Get(m_szName.Get()) == this) g_BrainSets.Remove(m_szName.Get());
}

bool BrainSet_c::Add(Brain_c* prototype) {
  if (!prototype) return false;
  if (m_iCount >= kBrainSetBrains) {
    delete prototype;
    return false;
  }
  m_apPrototypes[m_iCount++] = prototype;
  return true;
}

Brain_c* BrainSet_c::Get(int32_t index) const {
  return index >= 0 && index < m_iCount ? static_cast<Brain_c*>(m_apPrototypes[index]) : nullptr;
}
}  // namespace ai

int32_t BrainTakeId() { return g_iNextBrainId++; }

bool BrainPrototypeAdd(CharacterBrain_i* prototype, bool mayInstance) {
  if (!prototype) return false;
  const int32_t id = prototype->GetBrainId();
  const int32_t slot = PrototypeSlot(id);
  if (slot < g_Prototypes.Count() && g_Prototypes[slot].m_iId == id) return false;
  g_Prototypes.Push({id, prototype, static_cast<uint8_t>(mayInstance ? 1 : 0)});
  for (int32_t i = g_Prototypes.Count() - 1; i > slot; --i) g_Prototypes[i] = g_Prototypes[i - 1];
  g_Prototypes[slot] = {id, prototype, static_cast<uint8_t>(mayInstance ? 1 : 0)};
  return true;
}

void BrainPrototypeRemove(CharacterBrain_i* prototype) {
  for (int32_t i = 0; i < g_Prototypes.Count(); ++i) {
    if (g_Prototypes[i].m_pBrain != prototype) continue;
    g_Prototypes.RemoveAt(i);
    return;
  }
}

CharacterBrain_i* BrainPrototypeFind(int32_t id, bool* mayInstance) {
  const int32_t slot = PrototypeSlot(id);
  const bool found = slot < g_Prototypes.Count() && g_Prototypes[slot].m_iId == id;
  if (mayInstance) *mayInstance = found && g_Prototypes[slot].m_bMayInstance;
  return found ? g_Prototypes[slot].m_pBrain : nullptr;
}

int32_t BrainPrototypeCount() { return g_Prototypes.Count(); }

void AIInstallCharacterLinks() { g_CharacterBrainLinks.m_pfnFindPrototype = BrainPrototypeFind; }

ai::BrainSet_c* BrainSetAdd(const char* name) {
  if (!name) return nullptr;
  if (ai::BrainSet_c* held = BrainSetFind(name)) return held;
  ai::BrainSet_c* set = new ai::BrainSet_c(name);
  if (BrainSetFind(set->m_szName.Get()) != set) {
    delete set;
    return nullptr;
  }
  return set;
}

ai::BrainSet_c* BrainSetFind(const char* name) {
  if (!name) return nullptr;
  // Names are held cut to 31 characters, so a longer one is looked up as it was stored.
  const String_T<32> held(name);
  return g_BrainSets.Get(held.Get());
}

int32_t BrainSetCount() {
  int32_t count = 0;
  for (auto* entry = g_BrainSets.First(); entry; entry = g_BrainSets.Next(entry)) ++count;
  return count;
}

void BrainSetClear(ai::BrainSet_c* set) {
  if (!set) return;
  for (int32_t i = 0; i < set->m_iCount; ++i) {
    delete set->m_apPrototypes[i];
    set->m_apPrototypes[i] = nullptr;
  }
  set->m_iCount = 0;
}

void BrainSetsClear() {
  for (auto* entry = g_BrainSets.First(); entry; entry = g_BrainSets.Next(entry)) {
    ai::BrainSet_c* set = entry->m_pValue;
    g_BrainSets.Remove(entry);
    delete set;
  }
  g_BrainSets.Clear();
  // A brain script half way through a set would otherwise go on filling a set that is gone.
  ScriptSystem_c* scripts = g_AILinks.m_pfnClientScripts ? g_AILinks.m_pfnClientScripts() : nullptr;
  LuaStateMachine_c* machine = scripts ? scripts->GetStateMachine() : nullptr;
  if (ai::DefinitionState_t* definition = machine ? DefinitionStateOf(machine->GetState()) : nullptr) {
    definition->m_pSet = nullptr;
    delete definition->m_pBehavior;
    delete definition->m_pBrain;
    definition->m_pBehavior = nullptr;
    definition->m_pBrain = definition->m_pFuzzy = definition->m_pOneByOne = definition->m_pScripted = nullptr;
  }
  // Ids start again from 0, but never at one a prototype still alive holds: the client rebuilds
  // replicated brains from the prototype of their id, and a second prototype under it is refused.
  g_iNextBrainId = g_Prototypes.Count() > 0 ? g_Prototypes[g_Prototypes.Count() - 1].m_iId + 1 : 0;
}

bool CharacterLoadDefaultBrains(NPC_c* character, bool replace, bool merge) {
  if (!character) return false;
  ai::BrainSet_c* set = BrainSetFind(character->m_szName.Get());
  if (!set) set = BrainSetFind(character->GetPersName());
  if (!set) return false;
  character->SetBrains(set->m_apPrototypes, set->m_iCount, replace, merge);
  return true;
}
