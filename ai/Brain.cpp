// Brain.cpp -- the brain base: cloning, linking the inherited behaviours, finding behaviours,
// restarts, the run step with its switches and the brain's stream form.
#include "ai/Brain.h"

#include <cstring>

#include "ai/BrainRegistry.h"
#include "ai/Perception.h"
#include "characters/NPC.h"
#include "characters/Party.h"
#include "core/ModuleQrnConfig.h"
#include "core/Serialize.h"
#include "core/StrNoCase.h"
#include "objects/hxItem.h"
#include "rpg/rpgItemTable.h"

namespace {
// Keeps a brain's list of behaviours and does the work that spans the list: cloning, linking
// parents, finding, restarting, resetting and streaming. Most Brain_c methods forward to the free
// functions below, which call back into hooks such as CloneKind, RunStep and OnRestart for what
// differs between kinds. A clone comes out with its own behaviours but an empty inherited list, so
// it must be bound to a character before restarts, resets and places can reach the parents.
// Reading a stream only flags the current behaviour for a restart; BrainRestartFlagged carries it
// out later.
bool HasName(const char* text) { return text && text[0]; }

// The display name when there is one, else the name.
const char* ShownName(const ai::Behavior_c* behavior) {
  return behavior->m_szDisplayName.Get()[0] ? behavior->m_szDisplayName.Get() : behavior->m_szName.Get();
}

// Whether the character wears an item of exactly that name in an equipment slot.
bool WearsItem(const NPC_c* character, const char* name) {
  for (const CharacterInventoryEntry_t& entry : character->m_aInventory) {
    // Entries without an item or with a negative m_iValue are passed over; 0 counts as worn.
    if (!entry.m_pItem || entry.m_iValue < 0) continue;
    // An entry's item need not be an hxItem_c; the cast gives null for other kinds, which are
    // skipped. The name comparison is case-sensitive.
    const auto* item = dynamic_cast<const hxItem_c*>(entry.m_pItem);
    if (item && item->m_pClass && std::strcmp(item->m_pClass->m_szName.Get(), name) == 0) return true;
  }
  return false;
}

void Push(AIContext* context, const char* name) {
  // A missing context, a missing owner or an empty name makes this a no-op, so callers may pass
  // unset brain names.
  if (context && context->m_pOwner && HasName(name)) context->m_pOwner->SwitchToBrain(name);
}
}  // namespace

namespace ai {
// Construction by name makes a prototype: it takes a fresh id and enters the registry, which the
// destructor leaves again.
Brain_c::Brain_c(const char* name) : m_szName(name), m_iId(BrainTakeId()) { BrainPrototypeAdd(this, true); }

// The copy is an instance: it shares the prototype's id and stays out of the registry. The
// behaviours are deliberately absent from this list, since the destructor deletes them and two
// brains must not own the same ones; BrainClone clones them one by one.
Brain_c::Brain_c(const Brain_c& other)
    : MemPoolObject_c(other),
      CharacterBrain_i(other),
      m_szName(other.m_szName.Get()),
      m_iId(other.m_iId),
      m_bIsInstance(1),
      m_bRestartCurrent(other.m_bRestartCurrent),
      m_szReturnBrain(other.m_szReturnBrain.Get()),
      m_szTalkBrain(other.m_szTalkBrain.Get()),
      m_szClickBrain(other.m_szClickBrain.Get()),
      m_szContainerHitBrain(other.m_szContainerHitBrain.Get()),
      m_szHitBrain(other.m_szHitBrain.Get()),
      m_szCastBrain(other.m_szCastBrain.Get()),
      m_szCryBrain(other.m_szCryBrain.Get()),
      m_szCombatBrain(other.m_szCombatBrain.Get()),
      m_szEnemyBrain(other.m_szEnemyBrain.Get()),
      m_szHandlerBrain(other.m_szHandlerBrain.Get()),
      m_szHandlerItem(other.m_szHandlerItem.Get()),
      m_bSenseGateAny(other.m_bSenseGateAny),
      m_bSenseGateCry(other.m_bSenseGateCry),
      m_bSenseGateCombat(other.m_bSenseGateCombat) {}

Brain_c::~Brain_c() {
  if (!m_bIsInstance) BrainPrototypeRemove(this);
  // Only the brain's own behaviours are deleted. Those in m_apInheritedBehaviors belong to other
  // brains.
  for (int32_t i = 0; i < m_iBehaviorCount; ++i) delete m_apBehaviors[i];
}

void Brain_c::GetTypeName(char* buffer, size_t size) const { CopyTypeName("brain", buffer, size); }

// On success the brain owns the behaviour and will delete it. On false, for null or a full list,
// ownership stays with the caller.
bool Brain_c::Add(Behavior_c* behavior) {
  if (!behavior || m_iBehaviorCount >= kBrainBehaviors) return false;
  m_apBehaviors[m_iBehaviorCount++] = behavior;
  return true;
}

CharacterBrain_i* Brain_c::Clone() const { return BrainClone(this); }

void Brain_c::Bind(NPC_c* character) { BrainLinkInherited(this, character); }

void Brain_c::Start(AIContext*) { BrainRestart(this); }

void Brain_c::Stop(AIContext*) { BrainResetBehaviors(this); }

bool Brain_c::Run(double dt, AIContext* context) { return BrainRunWithSwitch(this, dt, context); }

void Brain_c::PassLevelState(uint32_t state, int32_t value) {
  // The hook gets the address of a local copy, so a change it makes to the slot is lost on return.
  // Any value other than 0 arrives as true.
  int32_t slot = static_cast<int32_t>(state);
  StackState(&slot, value != 0);
}

void Brain_c::StackState(int32_t*, bool) {}

bool Brain_c::SetPlace(AIContext* context, const void* place) { return BrainSetPlace(this, context, place); }

const char* Brain_c::GetCurrentBehaviorName() const {
  const Behavior_c* current = GetCurrent();
  return current ? ShownName(current) : nullptr;
}

bool Brain_c::Serialize(Serializeable_c* stream) {
  const bool done = stream->IsReading() ? Read(stream) : Write(stream);
  return done && !stream->HasError();
}

bool Brain_c::Write(Serializeable_c* stream) {
  // The stream tells whether a behaviour is running, not which one. Read must take the fields in
  // this same order.
  uint8_t running = GetCurrent() ? 1 : 0;
  int32_t count = m_iBehaviorCount;
  if (!stream->TransferValue(running) || !stream->TransferValue(count)) return false;
  for (int32_t i = 0; i < m_iBehaviorCount; ++i)
    if (!m_apBehaviors[i]->Serialize(stream)) return false;
  return !stream->HasError();
}

bool Brain_c::Read(Serializeable_c* stream) {
  uint8_t running = 0;
  int32_t count = 0;
  if (!stream->TransferValue(running) || !stream->TransferValue(count)) return false;
  // The count is checked before it is used as an index. A smaller one is accepted: with 5
  // behaviours here and 3 in the stream, the first 3 are read and the other 2 stay as they are.
  if (count < 0 || count > m_iBehaviorCount) {
    stream->SetError();
    return false;
  }
  // Nothing is started while the stream is being read; the flag waits for BrainRestartFlagged.
  m_bRestartCurrent = running ? 1 : 0;
  for (int32_t i = 0; i < count; ++i)
    if (!m_apBehaviors[i]->Serialize(stream)) return false;
  return !stream->HasError();
}
}  // namespace ai

bool BrainAddBehavior(ai::Brain_c* brain, ai::Behavior_c* behavior) { return brain && brain->Add(behavior); }

ai::Brain_c* BrainClone(const ai::Brain_c* prototype) {
  if (!prototype) return nullptr;
  ai::Brain_c* clone = prototype->CloneKind();
  if (!clone) return nullptr;
  clone->m_iId = prototype->m_iId;
  clone->m_bIsInstance = 1;
  // The list is emptied without deleting, so that any pointers the kind's copy carried over are
  // not owned twice. The clones are then added in the prototype's order, which matters because the
  // stream matches behaviours by index.
  clone->m_iBehaviorCount = 0;
  for (int32_t i = 0; i < prototype->m_iBehaviorCount; ++i)
    if (ai::Behavior_c* behavior = BehaviorClone(prototype->m_apBehaviors[i]); !clone->Add(behavior))
      delete behavior;
  clone->m_iInheritedCount = 0;
  return clone;
}

void BrainLinkInherited(ai::Brain_c* brain, NPC_c* character) {
  if (!brain) return;
  // Emptied first: after a merge the old list may point into a brain that is gone.
  brain->m_iInheritedCount = 0;
  for (int32_t i = 0; i < brain->m_iBehaviorCount; ++i) {
    ai::Behavior_c* behavior = brain->m_apBehaviors[i];
    // Both names are needed to inherit; a behaviour with only one of them is left alone.
    if (!HasName(behavior->m_szInheritBrainName.Get()) || !HasName(behavior->m_szInheritBehaviorName.Get()))
      continue;
    ai::Brain_c* owner = CharacterFindBrain(character, behavior->m_szInheritBrainName.Get());
    if (!owner) continue;
    ai::Behavior_c* parent = BrainFindBehavior(owner, behavior->m_szInheritBehaviorName.Get());
    // A parent that is not found, or that BehaviorSetParent refuses, is cleared so that the second
    // loop does not list it.
    if (!parent) {
      behavior->m_pParentBehavior = nullptr;
    } else if (!BehaviorSetParent(behavior, parent)) {
      behavior->m_pParentBehavior = nullptr;
    }
  }
  // Each parent is listed once however many behaviours share it: parents A, B, A give the list A,
  // B. Without this a restart or reset would reach A twice. Parents beyond kBrainBehaviors are not
  // listed.
  for (int32_t i = 0; i < brain->m_iBehaviorCount; ++i) {
    ai::Behavior_c* parent = brain->m_apBehaviors[i]->m_pParentBehavior;
    if (!parent) continue;
    bool listed = false;
    for (int32_t j = 0; j < brain->m_iInheritedCount && !listed; ++j)
      listed = brain->m_apInheritedBehaviors[j] == parent;
    if (!listed && brain->m_iInheritedCount < kBrainBehaviors)
      brain->m_apInheritedBehaviors[brain->m_iInheritedCount++] = parent;
  }
}

ai::Behavior_c* BrainFindBehavior(ai::Brain_c* brain, const char* name) {
  if (!brain || !name) return nullptr;
  // The shown name is tried over the whole list first, ignoring case, so a later behaviour's
  // display name beats an earlier one's plain name. The second pass needs exact case: a behaviour
  // named "Wait" but displayed as "Guard" is found by "guard" and "Wait", not by "wait".
  for (int32_t i = 0; i < brain->m_iBehaviorCount; ++i)
    if (StrEqualNoCase(ShownName(brain->m_apBehaviors[i]), name)) return brain->m_apBehaviors[i];
  for (int32_t i = 0; i < brain->m_iBehaviorCount; ++i)
    if (std::strcmp(brain->m_apBehaviors[i]->m_szName.Get(), name) == 0) return brain->m_apBehaviors[i];
  return nullptr;
}

ai::Brain_c* CharacterFindBrain(NPC_c* character, const char* name) {
  // The character may hold brains of other kinds; the cast turns those, like a brain that is not
  // found, into null.
  return character ? dynamic_cast<ai::Brain_c*>(character->FindBrain(name)) : nullptr;
}

void BrainRestart(ai::Brain_c* brain) {
  if (!brain) return;
  brain->m_iSeenCache = brain->m_iUnseenCache = -1;
  auto restart = [](ai::Behavior_c* behavior) {
    // Only the terms are told of the restart; the behaviours themselves are neither stopped nor
    // started here.
    for (int32_t t = 0; t < behavior->m_iTermCount; ++t) behavior->m_apTerms[t]->OnBrainRestart();
  };
  // Parents come first, then the brain's own behaviours, and the kind's hook runs last, when all
  // terms have been told. The parents belong to other brains, so their terms are restarted there
  // too.
  for (int32_t i = 0; i < brain->m_iInheritedCount; ++i) restart(brain->m_apInheritedBehaviors[i]);
  for (int32_t i = 0; i < brain->m_iBehaviorCount; ++i) restart(brain->m_apBehaviors[i]);
  brain->OnRestart();
}

void BrainResetBehaviors(ai::Brain_c* brain) {
  if (!brain) return;
  for (int32_t i = 0; i < brain->m_iInheritedCount; ++i) BehaviorReset(brain->m_apInheritedBehaviors[i]);
  for (int32_t i = 0; i < brain->m_iBehaviorCount; ++i) BehaviorReset(brain->m_apBehaviors[i]);
  brain->OnResetBehaviors();
}

bool BrainRestartFlagged(ai::Brain_c* brain, AIContext* context) {
  if (!brain || !brain->m_bRestartCurrent) return false;
  // Cleared before the current behaviour is looked up, so the request is used up even when there
  // is nothing to restart.
  brain->m_bRestartCurrent = 0;
  ai::Behavior_c* current = brain->GetCurrent();
  if (!current) return false;
  // The parent is prepared before the behaviour that inherits from it. False can mean no request,
  // no current behaviour or a start that failed.
  if (current->m_pParentBehavior) BehaviorPrepare(current->m_pParentBehavior, context);
  BehaviorPrepare(current, context);
  return BehaviorStart(current, context);
}

bool BrainRunWithSwitch(ai::Brain_c* brain, double dt, AIContext* context) {
  if (!brain) return false;
  // A handler brain name shuts out the enemy branch altogether, even while its item is not worn.
  // The item is looked for on the party member named in the engine settings, not on the brain's
  // owner.
  if (HasName(brain->m_szHandlerBrain.Get())) {
    NPC_c* player = PartyFindByName(g_EngineSettings.m_szClCharacter);
    if (player && HasName(brain->m_szHandlerItem.Get()) && WearsItem(player, brain->m_szHandlerItem.Get()))
      Push(context, brain->m_szHandlerBrain.Get());
  } else if (HasName(brain->m_szEnemyBrain.Get()) && context &&
             (context->m_pEnemy || context->m_pEnemyPlayer || context->m_pEnemySummon ||
              context->m_pEnemyUndead)) {
    // The return brain is requested first so that the switch to the enemy brain is the last one
    // made.
    Push(context, brain->m_szReturnBrain.Get());
    Push(context, brain->m_szEnemyBrain.Get());
  }
  // The step runs even when a switch was just requested, and its result is the answer.
  return brain->RunStep(dt, context);
}

bool BrainSetPlace(ai::Brain_c* brain, AIContext* context, const void* place) {
  if (!brain) return false;
  // The behaviours' own answers are dropped; true only says that there was a brain.
  for (int32_t i = 0; i < brain->m_iInheritedCount; ++i)
    brain->m_apInheritedBehaviors[i]->SetPlace(context, place);
  for (int32_t i = 0; i < brain->m_iBehaviorCount; ++i) brain->m_apBehaviors[i]->SetPlace(context, place);
  return true;
}

bool BrainSetCharacterParam(ai::Brain_c* brain, const char* behavior, AIContext* context,
                            SceneObject_c* character) {
  if (!brain) return false;
  // A named behaviour is searched for among the brain's own only, and an unknown name gives false.
  // Without a name each own behaviour is offered the character, but the inherited ones are not.
  if (behavior) {
    ai::Behavior_c* found = BrainFindBehavior(brain, behavior);
    return found && BehaviorSetTermsCharacter(found, context, character);
  }
  bool taken = false;
  // The call stands left of the || so that it is made for every behaviour, even after one has
  // taken the character.
  for (int32_t i = 0; i < brain->m_iBehaviorCount; ++i)
    taken = BehaviorSetTermsCharacter(brain->m_apBehaviors[i], context, character) || taken;
  return taken;
}
