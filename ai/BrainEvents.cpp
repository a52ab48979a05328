// BrainEvents.cpp -- the event fan-out of a brain: which hooks of its behaviours and their terms
// each event reaches, the event brains it pushes and their sense gates, and the character's
// events and behaviour hooks in the brain's terms.
#include <cstring>

#include "ai/Brain.h"
#include "ai/CharacterGeometry.h"
#include "ai/Perception.h"
#include "characters/NPC.h"
#include "core/String.h"

namespace {
using CurrentHook_t = void (ai::Behavior_c::*)(AIContext*, const CharacterBrainNotice_t&);
using EventBrain_t = String_T<32> ai::Brain_c::*;
using Gate_t = uint8_t ai::Brain_c::*;

// One event: the current behaviour's hook, the term hook, the all hook, the event brain and the
// gate it passes; null where the event has none.
struct NoticeRow_t {
  CurrentHook_t m_pCurrent;
  BehaviorTermHook_t m_pTerm;
  BehaviorAllHook_t m_pAll;
  EventBrain_t m_pBrain;
  Gate_t m_pGate;
};

using B = ai::Behavior_c;
using P = ai::Perception_c;
using R = ai::Brain_c;
// In the order of ai::BrainNotice_t. Death, talk requests and removals have their own paths.
constexpr NoticeRow_t kRows[ai::BRAIN_NOTICES] = {
    {&B::OnUserCommand, &P::OnUserCommand, &B::OnUserCommandAll, nullptr, nullptr},
    {&B::OnHit, &P::OnHit, &B::OnHitAll, &R::m_szHitBrain, nullptr},
    {&B::OnPartyMemberHit, &P::OnPartyMemberHit, &B::OnPartyMemberHitAll, nullptr, nullptr},
    {nullptr, &P::OnCastReceived, nullptr, &R::m_szCastBrain, nullptr},
    {&B::OnTeleported, nullptr, nullptr, nullptr, nullptr},
    {&B::OnClick, &P::OnClick, nullptr, &R::m_szClickBrain, nullptr},
    {&B::OnDialogBegin, &P::OnDialogBegin, &B::OnDialogBeginAll, &R::m_szTalkBrain, nullptr},
    {&B::OnDialogEnd, &P::OnDialogEnd, &B::OnDialogEndAll, nullptr, nullptr},
    {&B::OnDeath, nullptr, nullptr, nullptr, nullptr},
    {&B::OnSpellUsed, &P::OnSpellUsed, nullptr, nullptr, nullptr},
    {&B::OnCry, &P::OnCry, nullptr, &R::m_szCryBrain, &R::m_bSenseGateCry},
    {&B::OnCombat, &P::OnCombat, nullptr, &R::m_szCombatBrain, &R::m_bSenseGateCombat},
    {&B::OnItemPickDrop, &P::OnItemPickDrop, nullptr, nullptr, nullptr},
    {&B::OnGeneratorAlert, &P::OnGeneratorAlert, nullptr, &R::m_szCryBrain, &R::m_bSenseGateCry},
    {nullptr, &P::OnContainerHit, nullptr, &R::m_szContainerHitBrain, &R::m_bSenseGateCry},
    {nullptr, &P::OnContainerEvent, nullptr, &R::m_szContainerHitBrain, &R::m_bSenseGateCry},
    {nullptr, nullptr, &B::OnTalkRequestTo, nullptr, nullptr},
    {&B::OnTalk, nullptr, &B::OnTalkAll, &R::m_szTalkBrain, nullptr},
    {&B::OnPlayEffect, nullptr, nullptr, nullptr, nullptr},
    {&B::OnCameraShake, nullptr, nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

// How near the event's character must be, horizontally, for a gated event brain.
constexpr float kGateDistance = 10.0f;
constexpr float kGateCosine = 0.5f;

void CallCurrent(ai::Brain_c* brain, CurrentHook_t hook, AIContext* context,
                 const CharacterBrainNotice_t& notice) {
  ai::Behavior_c* current = brain->GetCurrent();
  if (!hook || !current) return;
  if (ai::Behavior_c* parent = current->m_pParentBehavior) (parent->*hook)(context, notice);
  (current->*hook)(context, notice);
}

bool GateOpen(ai::Brain_c* brain, const NoticeRow_t& row, AIContext* context,
              const CharacterBrainNotice_t& notice) {
  if (!row.m_pGate || !(brain->*row.m_pGate)) return true;
  NPC_c* owner = context ? context->m_pOwner : nullptr;
  NPC_c* other = dynamic_cast<NPC_c*>(notice.m_pFirst);
  if (!owner || !other) return false;
  return CharacterHorizontalDistance(owner, other) <= kGateDistance ||
         CharacterFacingCosine(owner, other) > kGateCosine;
}

// The brains one event has reached, shared by the fan-outs it starts on the way (event brains and
// interrupts handing it on), so no brain hears one event twice and no ring runs for ever.
struct Visited_t {
  static constexpr int32_t kCapacity = 2 * kCharacterBrains + 2;
  ai::Brain_c* m_apBrains[kCapacity];
  int32_t m_iCount = 0;
  ai::BrainNotice_t m_eEvent = ai::BRAIN_NOTICES;
  bool Holds(const ai::Brain_c* brain) const {
    for (int32_t i = 0; i < m_iCount; ++i)
      if (m_apBrains[i] == brain) return true;
    return false;
  }
};

// The event whose fan-out runs now, or null.
Visited_t* s_pHandling = nullptr;

void FanOut(ai::Brain_c* brain, AIContext* context, ai::BrainNotice_t event,
            const CharacterBrainNotice_t& notice, Visited_t* visited) {
  const NoticeRow_t& row = kRows[event];
  for (;;) {
    if (visited->m_iCount >= Visited_t::kCapacity) return;
    visited->m_apBrains[visited->m_iCount++] = brain;
    CallCurrent(brain, row.m_pCurrent, context, notice);
    if (row.m_pTerm || row.m_pAll) {
      for (int32_t i = 0; i < brain->m_iInheritedCount; ++i)
        BehaviorForwardEvent(brain->m_apInheritedBehaviors[i], row.m_pTerm, row.m_pAll, context, notice);
      for (int32_t i = 0; i < brain->m_iBehaviorCount; ++i)
        BehaviorForwardEvent(brain->m_apBehaviors[i], row.m_pTerm, row.m_pAll, context, notice);
    }
    if (!row.m_pBrain) return;
    const char* next = (brain->*row.m_pBrain).Get();
    // A talk line the character asked for itself pushes no talk brain.
    if (event == ai::BRAIN_NOTICE_TALK && notice.m_aiValues[0] != 0) return;
    if (!next[0] || !GateOpen(brain, row, context, notice) || !context || !context->m_pOwner) return;
    // A chain that comes back to a brain it has passed ends there, before pushing it again.
    ai::Brain_c* following = CharacterFindBrain(context->m_pOwner, next);
    if (following && (visited->Holds(following) || visited->m_iCount >= Visited_t::kCapacity)) return;
    if (brain->m_szReturnBrain.Get()[0]) context->m_pOwner->SwitchToBrain(brain->m_szReturnBrain.Get());
    context->m_pOwner->SwitchToBrain(next);
    if (!following) return;
    brain = following;
  }
}

// Runs the fan-out within the event's guard: a fan-out started while the same event is being
// handed round shares its record (a brain that has heard it is skipped); any other starts its own.
void GuardedFanOut(ai::Brain_c* brain, AIContext* context, ai::BrainNotice_t event,
                   const CharacterBrainNotice_t& notice) {
  if (s_pHandling && s_pHandling->m_eEvent == event) {
    if (s_pHandling->Holds(brain)) return;
    FanOut(brain, context, event, notice, s_pHandling);
    return;
  }
  Visited_t visited;
  visited.m_eEvent = event;
  Visited_t* outer = s_pHandling;
  s_pHandling = &visited;
  FanOut(brain, context, event, notice, &visited);
  s_pHandling = outer;
}
}  // namespace

void BrainNotify(ai::Brain_c* brain, AIContext* context, ai::BrainNotice_t event,
                 const CharacterBrainNotice_t& notice) {
  if (!brain || event < 0 || event >= ai::BRAIN_NOTICES) return;
  switch (event) {
    case ai::BRAIN_NOTICE_DEATH:
      if (!brain->GetCurrent()) return;
      CallCurrent(brain, &ai::Behavior_c::OnDeath, context, notice);
      brain->Reset(context);
      return;
    case ai::BRAIN_NOTICE_OBJECT_REMOVED:
      for (int32_t i = 0; i < brain->m_iBehaviorCount; ++i)
        brain->m_apBehaviors[i]->OnObjectRemoved(notice.m_pFirst);
      return;
    case ai::BRAIN_NOTICE_TALK_REQUEST_TO:
      if (!context || !CharacterFindBrain(context->m_pOwner, notice.m_pszText)) return;
      break;
    case ai::BRAIN_NOTICE_PLAY_EFFECT: {
      // The hooks get a copy: the text may live in a message that is gone by the time they keep it.
      String_T<256> effect(notice.m_pszText ? notice.m_pszText : "");
      CharacterBrainNotice_t copied = notice;
      copied.m_pszText = effect.Get();
      GuardedFanOut(brain, context, event, copied);
      return;
    }
    default:
      break;
  }
  GuardedFanOut(brain, context, event, notice);
}

void BrainNotifyTalkRequest(ai::Brain_c* brain, AIContext* context, NPC_c* speaker, bool* accepted) {
  if (!brain) return;
  for (int32_t i = 0; i < brain->m_iInheritedCount; ++i)
    brain->m_apInheritedBehaviors[i]->OnTalkRequest(context, speaker, accepted);
  for (int32_t i = 0; i < brain->m_iBehaviorCount; ++i)
    brain->m_apBehaviors[i]->OnTalkRequest(context, speaker, accepted);
}

namespace ai {
void Brain_c::OnTalkRequest(AIContext* context, NPC_c* speaker, bool* accepted) {
  BrainNotifyTalkRequest(this, context, speaker, accepted);
}

void Brain_c::Notify(CharacterBrainEvent_t event, AIContext* context, const CharacterBrainNotice_t& notice) {
  BrainNotice_t kind;
  switch (event) {
    case BRAIN_EVENT_DAMAGE:
      kind = BRAIN_NOTICE_DAMAGE;
      break;
    case BRAIN_EVENT_DEATH:
      kind = BRAIN_NOTICE_DEATH;
      break;
    case BRAIN_EVENT_ITEM:
      kind = BRAIN_NOTICE_ITEM;
      break;
    case BRAIN_EVENT_DAMAGE_INTERRUPT:
      kind = BRAIN_NOTICE_PARTY_MEMBER_HIT;
      break;
    // The character raises its teleports on this slot, with the new position as the record.
    case BRAIN_EVENT_42:
      kind = BRAIN_NOTICE_TELEPORTED;
      break;
    case BRAIN_EVENT_CLICK:
      kind = BRAIN_NOTICE_CLICK;
      break;
    case BRAIN_EVENT_CAST_RECEIVED:
      kind = BRAIN_NOTICE_CAST_RECEIVED;
      break;
    case BRAIN_EVENT_ALERT_CRY:
      kind = BRAIN_NOTICE_CRY;
      break;
    case BRAIN_EVENT_NEIGHBOUR_DAMAGED:
      kind = BRAIN_NOTICE_COMBAT;
      break;
    case BRAIN_EVENT_ALERT_GENERATOR:
      kind = BRAIN_NOTICE_GENERATOR_ALERT;
      break;
    case BRAIN_EVENT_CONTAINER_DESTROYED:
      kind = BRAIN_NOTICE_CONTAINER_HIT;
      break;
    case BRAIN_EVENT_LEVER_USED:
      kind = BRAIN_NOTICE_CONTAINER_EVENT;
      break;
    case BRAIN_EVENT_TALK:
      kind = BRAIN_NOTICE_TALK_REQUEST_TO;
      break;
    case BRAIN_EVENT_FILLING_DIALOG:
      kind = BRAIN_NOTICE_TALK;
      break;
    case BRAIN_EVENT_EFFECT:
      kind = BRAIN_NOTICE_PLAY_EFFECT;
      break;
    case BRAIN_EVENT_CAMERA_SHAKE:
      kind = BRAIN_NOTICE_CAMERA_SHAKE;
      break;
    case BRAIN_EVENT_DIALOG_BEGIN:
      kind = BRAIN_NOTICE_DIALOG_BEGIN;
      break;
    case BRAIN_EVENT_DIALOG_END:
      kind = BRAIN_NOTICE_DIALOG_END;
      break;
    case BRAIN_EVENT_FORGET_CHARACTER:
      kind = BRAIN_NOTICE_OBJECT_REMOVED;
      break;
    default:
      return;  // the input block, a hit by its own cast and the talk dialogue reach no hook
  }
  BrainNotify(this, context, kind, notice);
}

void Brain_c::TellBehavior(CharacterBehaviorEvent_t hook, AIContext* context,
                           const CharacterBrainNotice_t& notice) {
  CurrentHook_t call = nullptr;
  switch (hook) {
    case BEHAVIOR_EVENT_MOVE_FINISHED:
      call = &Behavior_c::OnMotionEventA;
      break;
    case BEHAVIOR_EVENT_ALERT_CRY:
      call = &Behavior_c::OnCryRaised;
      break;
    case BEHAVIOR_EVENT_CUSTOM_ANIMATION_STARTED:
      call = &Behavior_c::OnAnimationStarted;
      break;
    case BEHAVIOR_EVENT_CUSTOM_ANIMATION_FINISHED:
      call = &Behavior_c::OnAnimationEnded;
      break;
    case BEHAVIOR_EVENT_ACTION_ANIMATION_OVER:
      call = &Behavior_c::OnMotionEventB;
      break;
    case BEHAVIOR_EVENT_LISTEN_DIALOG_B:
      call = &Behavior_c::OnCharacterEvent;
      break;
    case BEHAVIOR_EVENT_LISTEN_DIALOG_A:
      call = &Behavior_c::OnTalkEnded;
      break;
    case BEHAVIOR_EVENT_BRAIN_PUSHED:
      call = &Behavior_c::OnBrainPushed;
      break;
    case BEHAVIOR_EVENT_DISSOLVE:
      call = &Behavior_c::OnDissolve;
      break;
    case BEHAVIOR_EVENT_ANIMATION_DONE:
      call = &Behavior_c::OnMotionEventC;
      break;
  }
  CallCurrent(this, call, context, notice);
}
}  // namespace ai
