// BehaviorBase.cpp -- the behaviour base and the wrappers that drive it.
#include "ai/BehaviorBase.h"

#include <cmath>

#include "ai/Perception.h"
#include "characters/MoveController.h"
#include "characters/NPC.h"
#include "characters/SenseCache.h"
#include "core/NamedRandomGenerators.h"
#include "core/RandomLcg.h"
#include "core/Report.h"
#include "core/Serialize.h"
#include "scene/SceneObject.h"

namespace {
// Parent chains are kept free of cycles when they are made; a chain longer than every behaviour a
// character can hold (its brains' behaviours) is taken as broken and ends there.
constexpr int32_t kParentChainLimit = kCharacterBrains * 32;

void HoldTarget(SceneObject_c*& field, SceneObject_c* object) {
  if (object) object->AddRef();
  SceneObject_c* old = field;
  field = object;
  if (old) old->Release();
}

NPC_c* OwnerOf(AIContext* context) { return context ? context->m_pOwner : nullptr; }

// Sets the owner's walk flag, calling its setter only when the flag changes; the previous flag.
int32_t ApplyWalk(NPC_c* owner, bool walk) {
  if (!owner) return -1;
  const int32_t previous = owner->m_bWalk ? 1 : 0;
  if (previous != (walk ? 1 : 0)) owner->SetWalk(walk);
  return previous;
}

void ProposeTarget(ai::Behavior_c* behavior, AIContext* context) {
  if (context) context->SenseSetTarget(behavior->GetTarget());
}

void ClearTarget(AIContext* context) {
  if (context) context->SenseClearTarget();
}

float Priority(ai::Behavior_c* behavior, AIContext* context, int32_t depth) {
  if (behavior->m_iUsesLeft == 0 || !behavior->m_bEnabled) return 0.0f;
  float value;
  if (behavior->m_pParentBehavior && depth < kParentChainLimit)
    value = Priority(behavior->m_pParentBehavior, context, depth + 1);
  else
    value = behavior->m_iTermCount ? 0.0f : 1.0f;
  ProposeTarget(behavior, context);
  for (int32_t i = 0; i < behavior->m_iTermCount; ++i)
    value = PerceptionTermApply(behavior->m_apTerms[i], context, value);
  value *= behavior->GetWeight(context);
  ClearTarget(context);
  return value;
}

template <typename T>
bool TransferFinite(Serializeable_c* stream, T& value) {
  if (!stream->TransferValue(value)) return false;
  if (stream->IsReading() && !std::isfinite(value)) stream->SetError();
  return !stream->HasError();
}

bool TransferFlag(Serializeable_c* stream, uint8_t& flag) {
  if (!stream->TransferValue(flag)) return false;
  if (stream->IsReading() && flag > 1) stream->SetError();
  return !stream->HasError();
}

bool TransferAtLeast(Serializeable_c* stream, int32_t& value, int32_t low, int32_t high) {
  if (!stream->TransferValue(value)) return false;
  if (stream->IsReading() && (value < low || value > high)) stream->SetError();
  return !stream->HasError();
}
}  // namespace

namespace ai {
Behavior_c::Behavior_c(const char* name) : m_szName(name ? name : "") {}

Behavior_c::Behavior_c(const Behavior_c& other)
    : MemPoolObject_c(other),
      m_szName(other.m_szName.Get()),
      m_bEnabled(other.m_bEnabled),
      m_szDisplayName(other.m_szDisplayName.Get()),
      m_szInheritBrainName(other.m_szInheritBrainName.Get()),
      m_szInheritBehaviorName(other.m_szInheritBehaviorName.Get()),
      m_fSwitchDelayMin(other.m_fSwitchDelayMin),
      m_fSwitchDelayMax(other.m_fSwitchDelayMax),
      m_fProbability(other.m_fProbability),
      m_iUsesLeft(other.m_iUsesLeft),
      m_dRechargeTimer(other.m_dRechargeTimer),
      m_dRechargeTime(other.m_dRechargeTime),
      m_iMaxUses(other.m_iMaxUses),
      m_bRefillOnReset(other.m_bRefillOnReset),
      m_bRecharges(other.m_bRecharges),
      m_pParentBehavior(other.m_pParentBehavior),
      m_bRunning(other.m_bRunning),
      m_iPathPriority(other.m_iPathPriority),
      m_iWalkState(other.m_iWalkState),
      m_iSavedWalkState(other.m_iSavedWalkState) {
  HoldTarget(m_pTarget, other.m_pTarget);
}

Behavior_c::~Behavior_c() {
  for (int32_t i = 0; i < m_iTermCount; ++i) delete m_apTerms[i];
  m_iTermCount = 0;
  HoldTarget(m_pTarget, nullptr);
}

void Behavior_c::GetTypeName(char* buffer, size_t size) const { CopyTypeName("behavior", buffer, size); }

bool Behavior_c::Serialize(Serializeable_c* stream) {
  // The order and the widths are the replication format's: keep them.
  if (!TransferFlag(stream, m_bRunning) || !TransferFlag(stream, m_bEnabled) ||
      !TransferFinite(stream, m_fSwitchDelayMin) || !TransferFinite(stream, m_fSwitchDelayMax) ||
      !TransferAtLeast(stream, m_iUsesLeft, -1, INT32_MAX) ||
      !TransferAtLeast(stream, m_iMaxUses, -1, INT32_MAX) || !TransferFlag(stream, m_bRefillOnReset) ||
      !TransferFinite(stream, m_dRechargeTime) || !TransferFlag(stream, m_bRecharges) ||
      !TransferFinite(stream, m_dRechargeTimer) || !TransferAtLeast(stream, m_iWalkState, -1, 1) ||
      !TransferAtLeast(stream, m_iSavedWalkState, -1, 1))
    return false;
  for (int32_t i = 0; i < m_iTermCount; ++i)
    if (!m_apTerms[i] || !m_apTerms[i]->Serialize(stream)) return false;
  return !stream->HasError();
}

void Behavior_c::OnObjectRemoved(SceneObject_c* object) {
  if (object && m_pTarget == object) HoldTarget(m_pTarget, nullptr);
  for (int32_t i = 0; i < m_iTermCount; ++i) m_apTerms[i]->OnObjectRemoved(object);
}

bool Behavior_c::SetPlace(AIContext* context, const void* place) {
  for (int32_t i = 0; i < m_iTermCount; ++i) m_apTerms[i]->SetPlace(context, place);
  return true;
}

bool Behavior_c::AddTerm(Perception_c* term) {
  if (!term || m_iTermCount >= kBehaviorTerms) return false;
  m_apTerms[m_iTermCount++] = term;
  return true;
}

SceneObject_c* Behavior_c::GetTarget() const {
  if (m_pTarget) return m_pTarget;
  return m_pParentBehavior ? m_pParentBehavior->m_pTarget : nullptr;
}
}  // namespace ai

float BehaviorPriority(ai::Behavior_c* behavior, AIContext* context) {
  return behavior ? Priority(behavior, context, 0) : 0.0f;
}

void BehaviorPrepare(ai::Behavior_c* behavior, AIContext* context) {
  if (!behavior) return;
  ClearTarget(context);
  if (context) {
    for (int32_t i = 0; i < behavior->m_iTermCount; ++i) behavior->m_apTerms[i]->SelectTarget(context);
  }
  behavior->SelectDefaultTarget(context);
  HoldTarget(behavior->m_pTarget, nullptr);
  if (context && (context->m_Computed2 & SENSE2_CUSTOM)) HoldTarget(behavior->m_pTarget, context->m_pCustom);
  ClearTarget(context);
}

bool BehaviorStart(ai::Behavior_c* behavior, AIContext* context) {
  if (!behavior || behavior->m_iUsesLeft == 0) return false;
  // Exactly 1.0 never draws, so a behaviour without a chance leaves the generator alone.
  if (behavior->m_fProbability != 1.0f) {
    const float r = RandomLcgFloatRange(g_BehaviorRandom.State(), 0.0f, 1.0f);
    if (r > behavior->m_fProbability) return false;
  }
  NPC_c* owner = OwnerOf(context);
  if (behavior->m_iPathPriority != 0 && owner) owner->m_MoveCtl.m_iPriority = behavior->m_iPathPriority;
  if (behavior->m_iWalkState >= 0 && owner)
    behavior->m_iSavedWalkState = ApplyWalk(owner, behavior->m_iWalkState != 0);
  ProposeTarget(behavior, context);
  const bool started = behavior->Start(context);
  if (!started && behavior->m_iSavedWalkState >= 0) {
    ApplyWalk(owner, behavior->m_iSavedWalkState != 0);
    behavior->m_iSavedWalkState = -1;
  }
  for (int32_t i = 0; i < behavior->m_iTermCount; ++i) behavior->m_apTerms[i]->OnBehaviorStart();
  behavior->m_bRunning = started ? 1 : 0;
  ClearTarget(context);
  return started;
}

bool BehaviorStop(ai::Behavior_c* behavior, AIContext* context) {
  if (!behavior || behavior->m_iUsesLeft == 0) return false;
  NPC_c* owner = OwnerOf(context);
  if (owner) owner->m_MoveCtl.m_iPriority = CharacterDefaultPathPriority(owner);
  if (behavior->m_iSavedWalkState >= 0) {
    ApplyWalk(owner, behavior->m_iSavedWalkState != 0);
    behavior->m_iSavedWalkState = -1;
  }
  ProposeTarget(behavior, context);
  const bool stopped = behavior->Stop(context);
  if (!stopped && behavior->m_iWalkState >= 0 && owner)
    behavior->m_iSavedWalkState = ApplyWalk(owner, behavior->m_iWalkState != 0);
  for (int32_t i = 0; i < behavior->m_iTermCount; ++i) behavior->m_apTerms[i]->OnBehaviorStop();
  if (behavior->m_iUsesLeft != -1 && stopped) --behavior->m_iUsesLeft;
  behavior->m_bRunning = stopped ? 0 : 1;
  ClearTarget(context);
  return stopped;
}

bool BehaviorUpdate(ai::Behavior_c* behavior, double dt, AIContext* context) {
  if (!behavior || behavior->m_iUsesLeft == 0 || !behavior->m_bRunning) return false;
  ProposeTarget(behavior, context);
  const bool finished = behavior->Update(dt, context);
  ClearTarget(context);
  return finished;
}

void BehaviorTick(ai::Behavior_c* behavior, double dt, AIContext* context) {
  if (!behavior) return;
  if (behavior->m_iUsesLeft == 0 && behavior->m_bRecharges) {
    behavior->m_dRechargeTimer += dt;
    if (behavior->m_dRechargeTimer > behavior->m_dRechargeTime) {
      behavior->m_dRechargeTimer = 0.0;
      behavior->m_iUsesLeft = behavior->m_iMaxUses;
    }
  }
  ProposeTarget(behavior, context);
  for (int32_t i = 0; i < behavior->m_iTermCount; ++i) behavior->m_apTerms[i]->Update(dt, context);
  behavior->Tick(dt, context);
  ClearTarget(context);
}

void BehaviorReset(ai::Behavior_c* behavior) {
  if (!behavior) return;
  if (behavior->m_bRefillOnReset) {
    behavior->m_dRechargeTimer = 0.0;
    behavior->m_iUsesLeft = behavior->m_iMaxUses;
  }
  for (int32_t i = 0; i < behavior->m_iTermCount; ++i) behavior->m_apTerms[i]->Reset();
}

ai::Behavior_c* BehaviorClone(const ai::Behavior_c* behavior) {
  if (!behavior) return nullptr;
  ai::Behavior_c* clone = behavior->Clone();
  for (int32_t i = 0; i < clone->m_iTermCount; ++i) delete clone->m_apTerms[i];
  clone->m_iTermCount = 0;
  for (int32_t i = 0; i < behavior->m_iTermCount; ++i) {
    ai::Perception_c* term = behavior->m_apTerms[i]->Clone();
    term->m_iUnaryOp = behavior->m_apTerms[i]->m_iUnaryOp;
    term->m_iBinaryOp = behavior->m_apTerms[i]->m_iBinaryOp;
    clone->AddTerm(term);
  }
  return clone;
}

bool BehaviorSetTermsCharacter(ai::Behavior_c* behavior, AIContext* context, SceneObject_c* character) {
  if (!behavior) return false;
  bool taken = false;
  for (int32_t i = 0; i < behavior->m_iTermCount; ++i)
    taken = behavior->m_apTerms[i]->SetCharacter(context, character) || taken;
  return taken;
}

bool BehaviorSetParent(ai::Behavior_c* behavior, ai::Behavior_c* parent) {
  if (!behavior) return false;
  int32_t steps = 0;
  for (const ai::Behavior_c* link = parent; link; link = link->m_pParentBehavior) {
    if (link == behavior || ++steps > kParentChainLimit) {
      Warning("Behavior '%s' can't inherit from '%s': its parents would lead back to it",
              behavior->m_szName.Get(), parent->m_szName.Get());
      behavior->m_pParentBehavior = nullptr;
      return false;
    }
  }
  behavior->m_pParentBehavior = parent;
  return parent != nullptr;
}

void BehaviorForwardEvent(ai::Behavior_c* behavior, BehaviorTermHook_t termHook, BehaviorAllHook_t allHook,
                          AIContext* context, const CharacterBrainNotice_t& notice) {
  if (!behavior) return;
  if (termHook) {
    for (int32_t i = 0; i < behavior->m_iTermCount; ++i) {
      ai::Perception_c* term = behavior->m_apTerms[i];
      (term->*termHook)(context, notice);
    }
  }
  if (allHook) (behavior->*allHook)(context, notice);
}
