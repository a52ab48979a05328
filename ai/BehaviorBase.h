// BehaviorBase.h -- a behaviour: one thing a non-player character can do, with its priority terms,
// its uses and recharge, its parent, its walk and path settings, and the wrappers through which
// every brain drives it.
//
// A brain compares its behaviours' priorities and runs one at a time. The brain never calls Start,
// Stop, Update or Tick itself: the Behavior* wrappers below keep the sense context's target, the
// uses, the walk flag and the terms consistent around each call, and clear the context's target
// after it, so a target never leaks from one behaviour to the next. Prototypes are made by brain
// scripts and never run; characters get clones. Main thread only.
#pragma once
#include <cstdint>

#include "ai/MemPoolObject.h"
#include "characters/CharacterBrain.h"
#include "core/String.h"

class AIContext;
class NPC_c;
class SceneObject_c;
class Serializeable_c;

namespace ai {
class Perception_c;

constexpr int32_t kBehaviorTerms = 16;

class Behavior_c : public MemPoolObject_c {
 public:
  explicit Behavior_c(const char* name);
  // Every field but the terms, which BehaviorClone re-clones; the target gets its own reference.
  Behavior_c(const Behavior_c& other);
  Behavior_c& operator=(const Behavior_c&) = delete;
  // Destroys the terms and drops the target.
  ~Behavior_c() override;

  void GetTypeName(char* buffer, size_t size) const override;
  // The base state in the stream's order and widths, then each term's; false when a term fails
  // or the stream reports an error.
  virtual bool Serialize(Serializeable_c* stream);

  // Current hooks: the brain calls them on its current behaviour (after its parent).
  virtual void OnUserCommand(AIContext*, const CharacterBrainNotice_t&) {}
  virtual void OnHit(AIContext*, const CharacterBrainNotice_t&) {}
  virtual void OnPartyMemberHit(AIContext*, const CharacterBrainNotice_t&) {}
  virtual void OnTeleported(AIContext*, const CharacterBrainNotice_t&) {}
  virtual void OnMotionEventA(AIContext*, const CharacterBrainNotice_t&) {}
  virtual void OnClick(AIContext*, const CharacterBrainNotice_t&) {}
  virtual void OnDialogBegin(AIContext*, const CharacterBrainNotice_t&) {}
  virtual void OnDialogEnd(AIContext*, const CharacterBrainNotice_t&) {}
  virtual void OnDeath(AIContext*, const CharacterBrainNotice_t&) {}
  virtual void OnSpellUsed(AIContext*, const CharacterBrainNotice_t&) {}
  virtual void OnCryRaised(AIContext*, const CharacterBrainNotice_t&) {}
  virtual void OnCry(AIContext*, const CharacterBrainNotice_t&) {}
  virtual void OnCombat(AIContext*, const CharacterBrainNotice_t&) {}
  virtual void OnItemPickDrop(AIContext*, const CharacterBrainNotice_t&) {}
  virtual void OnGeneratorAlert(AIContext*, const CharacterBrainNotice_t&) {}
  virtual void OnAnimationStarted(AIContext*, const CharacterBrainNotice_t&) {}
  virtual void OnAnimationEnded(AIContext*, const CharacterBrainNotice_t&) {}
  virtual void OnMotionEventB(AIContext*, const CharacterBrainNotice_t&) {}
  virtual void OnCharacterEvent(AIContext*, const CharacterBrainNotice_t&) {}
  virtual void OnTalkEnded(AIContext*, const CharacterBrainNotice_t&) {}
  virtual void OnBrainPushed(AIContext*, const CharacterBrainNotice_t&) {}
  virtual void OnTalk(AIContext*, const CharacterBrainNotice_t&) {}
  virtual void OnDissolve(AIContext*, const CharacterBrainNotice_t&) {}
  virtual void OnPlayEffect(AIContext*, const CharacterBrainNotice_t&) {}
  virtual void OnCameraShake(AIContext*, const CharacterBrainNotice_t&) {}
  virtual void OnMotionEventC(AIContext*, const CharacterBrainNotice_t&) {}

  // The object leaves the world: a target that is it is dropped, then every term hears of it.
  virtual void OnObjectRemoved(SceneObject_c* object);

  // All hooks: the brain calls them on every behaviour and inherited behaviour.
  virtual void OnTalkAll(AIContext*, const CharacterBrainNotice_t&) {}
  virtual void OnDialogBeginAll(AIContext*, const CharacterBrainNotice_t&) {}
  virtual void OnDialogEndAll(AIContext*, const CharacterBrainNotice_t&) {}
  virtual void OnUserCommandAll(AIContext*, const CharacterBrainNotice_t&) {}
  virtual void OnHitAll(AIContext*, const CharacterBrainNotice_t&) {}
  virtual void OnPartyMemberHitAll(AIContext*, const CharacterBrainNotice_t&) {}
  // A speaker asks to talk; a behaviour that agrees sets *accepted.
  virtual void OnTalkRequest(AIContext*, NPC_c*, bool*) {}
  virtual void OnTalkRequestTo(AIContext*, const CharacterBrainNotice_t&) {}

  // A server script's order by brain and behaviour name; true when the behaviour took the value
  // (it then restarts when running). The base takes none.
  virtual bool SetPlaceName(AIContext*, const char*) { return false; }
  virtual bool SetRoute(AIContext*, const char*) { return false; }
  virtual bool SetFollowCharacter(AIContext*, NPC_c*) { return false; }
  virtual bool SetAttackCharacter(AIContext*, NPC_c*) { return false; }
  virtual bool SetChatCharacter(AIContext*, NPC_c*) { return false; }
  virtual bool SetTalkCharacter(AIContext*, NPC_c*) { return false; }

  // Hands the place record to every term; true.
  virtual bool SetPlace(AIContext* context, const void* place);
  // A copy of the concrete behaviour (copy construction; BehaviorClone re-clones the terms).
  virtual Behavior_c* Clone() const = 0;
  virtual bool Start(AIContext*) { return true; }
  virtual bool Stop(AIContext*) { return true; }
  // True when the behaviour has finished.
  virtual bool Update(double, AIContext*) { return false; }
  // Every brain run, running or not.
  virtual void Tick(double, AIContext*) {}
  // Chooses a target when the terms chose none.
  virtual void SelectDefaultTarget(AIContext*) {}
  // Multiplies the folded priority.
  virtual float GetWeight(AIContext*) { return 1.0f; }

  // Appends the term (owned); false when the behaviour already holds 16 (the caller still owns
  // the term then).
  bool AddTerm(Perception_c* term);
  // The kept target, else the parent's; null when neither has one.
  SceneObject_c* GetTarget() const;

  String_T<32> m_szName;
  Perception_c* m_apTerms[kBehaviorTerms] = {};
  int32_t m_iTermCount = 0;
  uint8_t m_bEnabled = 1;
  String_T<32> m_szDisplayName;
  String_T<32> m_szInheritBrainName;
  String_T<32> m_szInheritBehaviorName;
  float m_fSwitchDelayMin = 0.0f;
  float m_fSwitchDelayMax = 0.0f;
  float m_fProbability = 1.0f;
  int32_t m_iUsesLeft = -1;  // -1 unlimited, 0 spent
  double m_dRechargeTimer = 0.0;
  double m_dRechargeTime = 0.0;
  int32_t m_iMaxUses = -1;
  uint8_t m_bRefillOnReset = 0;
  uint8_t m_bRecharges = 0;
  Behavior_c* m_pParentBehavior = nullptr;  // not owned; never closes a cycle
  SceneObject_c* m_pTarget = nullptr;       // a reference held
  uint8_t m_bRunning = 0;
  int32_t m_iPathPriority = 0;     // 0 leaves the character's path priority alone
  int32_t m_iWalkState = -1;       // -1 leaves the walk flag alone, 0 runs, 1 walks
  int32_t m_iSavedWalkState = -1;  // the walk flag before this behaviour changed it; -1 none
};
}  // namespace ai

// The wrappers through which brains drive behaviours (null behaviours are refused: 0, false or
// nothing).
float BehaviorPriority(ai::Behavior_c* behavior, AIContext* context);
void BehaviorPrepare(ai::Behavior_c* behavior, AIContext* context);
bool BehaviorStart(ai::Behavior_c* behavior, AIContext* context);
bool BehaviorStop(ai::Behavior_c* behavior, AIContext* context);
bool BehaviorUpdate(ai::Behavior_c* behavior, double dt, AIContext* context);
void BehaviorTick(ai::Behavior_c* behavior, double dt, AIContext* context);
void BehaviorReset(ai::Behavior_c* behavior);
// A fresh copy with clones of the terms (their operators kept); null for a null behaviour.
ai::Behavior_c* BehaviorClone(const ai::Behavior_c* behavior);
// SetCharacter on every term; true when any term took the character.
bool BehaviorSetTermsCharacter(ai::Behavior_c* behavior, AIContext* context, SceneObject_c* character);
// Makes the behaviour's parent, unless that would close a chain of parents back onto it: then the
// parent stays null and a warning names the behaviour. True when the parent was set.
bool BehaviorSetParent(ai::Behavior_c* behavior, ai::Behavior_c* parent);

// The term forwarders of the brain's event fan-out: the event's hook on every term in order, and
// for the events that have one the behaviour's all hook.
using BehaviorTermHook_t = void (ai::Perception_c::*)(AIContext*, const CharacterBrainNotice_t&);
using BehaviorAllHook_t = void (ai::Behavior_c::*)(AIContext*, const CharacterBrainNotice_t&);
void BehaviorForwardEvent(ai::Behavior_c* behavior, BehaviorTermHook_t termHook, BehaviorAllHook_t allHook,
                          AIContext* context, const CharacterBrainNotice_t& notice);
