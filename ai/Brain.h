// Brain.h -- the brain base: a named list of behaviours with a policy that decides which one runs,
// the event brains it pushes, and the operations every brain kind shares (clone, link to the
// character's other brains, restart, the run step with its switches, the event fan-out).
//
// Brain scripts define prototypes once; every character gets clones and owns them. A brain owns
// its behaviours; its inherited behaviours belong to the character's other brains and are only
// pointed at (rebuilt whenever the character's brain list changes). The fuzzy, one-by-one and
// scripted kinds fill the policy slots. Main thread only.
#pragma once
#include <cstddef>
#include <cstdint>

#include "ai/BehaviorBase.h"
#include "ai/MemPoolObject.h"
#include "characters/CharacterBrain.h"
#include "core/String.h"

class AIContext;
class NPC_c;
class SceneObject_c;
class Serializeable_c;

// The most behaviours a brain holds.
constexpr int32_t kBrainBehaviors = 32;

namespace ai {

// One line of a brain's priority list (for a debugging display).
struct BrainPriority_t {
  const char* m_pszName;
  float m_fPriority;
};

// The events the fan-out knows, each with its hooks and event brain (see BrainNotify).
enum BrainNotice_t : int32_t {
  BRAIN_NOTICE_USER_COMMAND,
  BRAIN_NOTICE_DAMAGE,
  BRAIN_NOTICE_PARTY_MEMBER_HIT,
  BRAIN_NOTICE_CAST_RECEIVED,
  BRAIN_NOTICE_TELEPORTED,
  BRAIN_NOTICE_CLICK,
  BRAIN_NOTICE_DIALOG_BEGIN,
  BRAIN_NOTICE_DIALOG_END,
  BRAIN_NOTICE_DEATH,
  BRAIN_NOTICE_SPELL_USED,
  BRAIN_NOTICE_CRY,
  BRAIN_NOTICE_COMBAT,
  BRAIN_NOTICE_ITEM,
  BRAIN_NOTICE_GENERATOR_ALERT,
  BRAIN_NOTICE_CONTAINER_HIT,
  BRAIN_NOTICE_CONTAINER_EVENT,
  BRAIN_NOTICE_TALK_REQUEST_TO,
  BRAIN_NOTICE_TALK,
  BRAIN_NOTICE_PLAY_EFFECT,
  BRAIN_NOTICE_CAMERA_SHAKE,
  BRAIN_NOTICE_OBJECT_REMOVED,
  BRAIN_NOTICES,
};

class Brain_c : public MemPoolObject_c, public CharacterBrain_i {
 public:
  // A prototype: it takes the next brain id and enters the prototype registry.
  explicit Brain_c(const char* name);
  // Destroys the behaviours (not the inherited ones); a prototype leaves the registry.
  ~Brain_c() override;
  Brain_c& operator=(const Brain_c&) = delete;

  void GetTypeName(char* buffer, size_t size) const override;
  // Appends the behaviour (the brain owns it then); false, the caller keeping it, when the brain
  // already holds 32.
  bool Add(Behavior_c* behavior);

  // What the character asks of a brain, through the brain operations below.
  const char* GetBrainName() const override { return m_szName.Get(); }
  int32_t GetBrainId() const override { return m_iId; }
  // A finished clone (BrainClone).
  CharacterBrain_i* Clone() const override;
  // BrainLinkInherited: the character has all its brains now.
  void Bind(NPC_c* character) override;
  // BrainRestart: it became the running brain.
  void Start(AIContext* context) override;
  // BrainResetBehaviors: it stops being the running brain (covered by a push, or popped).
  void Stop(AIContext* context) override;
  // BrainRunWithSwitch.
  bool Run(double dt, AIContext* context) override;
  // The stack word of its level: restored when value is not 0.
  void PassLevelState(uint32_t state, int32_t value) override;
  bool Transfer(Serializeable_c* stream) override { return Serialize(stream); }
  bool WantsTargets() const override { return m_szEnemyBrain.Get()[0] != 0; }
  // The fan-out of the character's event (BrainNotify).
  void Notify(CharacterBrainEvent_t event, AIContext* context, const CharacterBrainNotice_t& notice) override;
  // The current hooks the character calls directly (animation, motion, talk ended, pushed, ...).
  void TellBehavior(CharacterBehaviorEvent_t hook, AIContext* context,
                    const CharacterBrainNotice_t& notice) override;
  // BrainSetPlace.
  bool SetPlace(AIContext* context, const void* place) override;
  // BrainNotifyTalkRequest.
  void OnTalkRequest(AIContext* context, NPC_c* speaker, bool* accepted) override;
  // The current behaviour's display name (its name when that is empty).
  const char* GetCurrentBehaviorName() const override;

  // The policy of each brain kind.
  virtual void OnRestart() {}
  virtual void OnResetBehaviors() {}
  // Stops the current behaviour.
  void Reset(AIContext*) override {}
  // One run of the current behaviour; true when the brain has finished.
  virtual bool RunStep(double dt, AIContext* context) = 0;
  // True when it switched behaviour.
  bool Think(double dt, AIContext* context) override = 0;
  void Sense(AIContext* context) override = 0;
  // Saves (value := position) or restores the brain's position on the character's stack.
  virtual void StackState(int32_t* value, bool restore);
  // Up to capacity lines; the count written.
  virtual int32_t ListPriorities(AIContext* context, BrainPriority_t* list, int32_t capacity) = 0;
  // A new brain of the same kind with the fields copied (BrainClone completes it).
  virtual Brain_c* CloneKind() const = 0;
  virtual Behavior_c* GetCurrent() const = 0;
  // Write or Read by the stream's direction; false when the stream has an error.
  virtual bool Serialize(Serializeable_c* stream);
  // Whether a behaviour runs (1 byte), the behaviour count (4 bytes), each behaviour's state.
  virtual bool Write(Serializeable_c* stream);
  // The running byte into RestartCurrent, the count, then that many of its own behaviours; false
  // for a count below 0 or above the brain's, a failing behaviour or a stream error.
  virtual bool Read(Serializeable_c* stream);

  String_T<32> m_szName;
  int32_t m_iSeenCache = -1;
  int32_t m_iUnseenCache = -1;
  int32_t m_iId = 0;
  uint8_t m_bIsInstance = 0;
  Behavior_c* m_apBehaviors[kBrainBehaviors] = {};
  int32_t m_iBehaviorCount = 0;
  Behavior_c* m_apInheritedBehaviors[kBrainBehaviors] = {};  // not owned
  int32_t m_iInheritedCount = 0;
  uint8_t m_bRestartCurrent = 0;
  // The brains pushed on events (empty: none).
  String_T<32> m_szReturnBrain;
  String_T<32> m_szTalkBrain;
  String_T<32> m_szClickBrain;
  String_T<32> m_szContainerHitBrain;
  String_T<32> m_szHitBrain;
  String_T<32> m_szCastBrain;
  String_T<32> m_szCryBrain;
  String_T<32> m_szCombatBrain;
  String_T<32> m_szEnemyBrain;
  String_T<32> m_szHandlerBrain;
  String_T<64> m_szHandlerItem;
  uint8_t m_bSenseGateAny = 0;  // carried along, not consulted
  uint8_t m_bSenseGateCry = 0;
  uint8_t m_bSenseGateCombat = 0;

 protected:
  // A clone's copy of the base fields: the id is kept, the behaviours are left to BrainClone.
  Brain_c(const Brain_c& other);
};
}  // namespace ai

// The brain's Add, for the brain-script words.
bool BrainAddBehavior(ai::Brain_c* brain, ai::Behavior_c* behavior);
// A finished instance of the prototype: its kind's copy with the prototype's id, marked an
// instance, its behaviours cloned in order and no inherited ones yet; null for a null prototype.
ai::Brain_c* BrainClone(const ai::Brain_c* prototype);
// For every behaviour with both inherit names: the parent becomes the behaviour of that name in
// the character's brain of that name (null when that brain has none; unchanged when the character
// has no such brain). Then InheritedBehaviors is rebuilt from the parents, each once.
void BrainLinkInherited(ai::Brain_c* brain, NPC_c* character);
// The behaviour whose display name (its name when that is empty) equals the name ignoring case,
// else the one whose name equals it exactly; null when none does.
ai::Behavior_c* BrainFindBehavior(ai::Brain_c* brain, const char* name);
// The character's own brain of exactly that name, or null.
ai::Brain_c* CharacterFindBrain(NPC_c* character, const char* name);
// The line-of-sight cache is emptied, every term of every inherited and own behaviour hears of
// the restart, then the kind's OnRestart.
void BrainRestart(ai::Brain_c* brain);
// BehaviorReset on every inherited and own behaviour, then the kind's OnResetBehaviors.
void BrainResetBehaviors(ai::Brain_c* brain);
// When the brain was replicated with a running behaviour: prepares and starts it again; true when
// it started. Every kind's Think calls it first.
bool BrainRestartFlagged(ai::Brain_c* brain, AIContext* context);
// The character's run step: the handler brain when the main player carries the handler item
// equipped, else the return and enemy brains when an enemy is in sight; then the kind's run.
bool BrainRunWithSwitch(ai::Brain_c* brain, double dt, AIContext* context);
// The place record to every inherited and own behaviour; true.
bool BrainSetPlace(ai::Brain_c* brain, AIContext* context, const void* place);
// With a name, the terms of that behaviour take the character (false without such a behaviour);
// without one, those of every behaviour, true when any term took it.
bool BrainSetCharacterParam(ai::Brain_c* brain, const char* behavior, AIContext* context,
                            SceneObject_c* character);
// The event fan-out: the current behaviour's hook (its parent first), the term and all hooks of
// every inherited then own behaviour, then the event brain (pushed, and the fan-out repeated on
// it) while the sense gate lets it through. One event reaches a brain once: a chain of event
// brains, or an interrupt handing the event on, ends at the first brain that has already heard it
// (fan-outs started while the same event is handed round share that record).
void BrainNotify(ai::Brain_c* brain, AIContext* context, ai::BrainNotice_t event,
                 const CharacterBrainNotice_t& notice);
// A speaker asks to talk: every inherited and own behaviour's OnTalkRequest, which may set
// *accepted.
void BrainNotifyTalkRequest(ai::Brain_c* brain, AIContext* context, NPC_c* speaker, bool* accepted);
