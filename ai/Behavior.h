// Behavior.h -- the brains and behaviours of non-player characters, as far as the network's
// handlers and scripts reach them: a brain's behaviours by name, the orders scripts give a
// behaviour, the custom-character operation, the immortality behaviour, the brain sets and the
// random ground direction.
//
// The behaviours' own logic comes with the AI: an order here records what was asked and reports
// success. Main thread only.
#pragma once
#include <cstdint>

#include "characters/CharacterBrain.h"
#include "characters/SenseCache.h"
#include "core/PointerArray.h"
#include "core/String.h"
#include "platform/d3dx/D3DXMath.h"

class NPC_c;

namespace ai {
// What a behaviour was last asked to do by a script.
enum BehaviorOrder_t : int32_t {
  BEHAVIOR_ORDER_NONE = 0,
  BEHAVIOR_ORDER_WALK_TO_PLACE,
  BEHAVIOR_ORDER_WALK_ON_ROAD,
  BEHAVIOR_ORDER_FOLLOW,
  BEHAVIOR_ORDER_ATTACK,
  BEHAVIOR_ORDER_CHAT,
  BEHAVIOR_ORDER_TALK_TO,
  BEHAVIOR_ORDER_CUSTOM_CHARACTER,
};

class Behavior_c {
 public:
  Behavior_c(const char* name, const char* displayName) : m_szName(name), m_szDisplayName(displayName) {}
  virtual ~Behavior_c() = default;
  // Runs the behaviour's step for its character.
  virtual void Run(AIContext*) {}
  // A behaviour of the same kind and names, for a brain's clone (no orders yet).
  virtual Behavior_c* Clone() const { return new Behavior_c(m_szName.Get(), m_szDisplayName.Get()); }

  String_T<32> m_szName;
  String_T<32> m_szDisplayName;
  BehaviorOrder_t m_eLastOrder = BEHAVIOR_ORDER_NONE;
  NPC_c* m_pLastTarget = nullptr;  // not a reference
  String_T<64> m_szLastPlace;      // a place or road name
  int32_t m_iOrders = 0;
};

// Sends NET_MSG_CHEAT_ON when its setting is on and NET_MSG_CHEAT_OFF when it is off, for its
// character, with immortality alone set.
class BehaviorSetImmortality_c : public Behavior_c {
 public:
  BehaviorSetImmortality_c(const char* name, bool on) : Behavior_c(name, name), m_bOn(on) {}
  void Run(AIContext* context) override;
  Behavior_c* Clone() const override { return new BehaviorSetImmortality_c(m_szName.Get(), m_bOn); }

  bool m_bOn;
};

// A brain: its behaviours in order (owned). A prototype takes the next brain id and enters the
// prototype registry until it is deleted; its clones keep the id and own clones of its
// behaviours.
class Brain_c : public CharacterBrain_i {
 public:
  explicit Brain_c(const char* name);
  ~Brain_c() override;
  Brain_c(const Brain_c&) = delete;
  Brain_c& operator=(const Brain_c&) = delete;
  void Add(Behavior_c* behavior) { m_Behaviors.Push(behavior); }

  const char* GetBrainName() const override { return m_szName.Get(); }
  int32_t GetBrainId() const override { return m_iId; }
  CharacterBrain_i* Clone() const override;
  void Bind(NPC_c* character) override { m_pCharacter = character; }
  void Start(AIContext*) override { ++m_iStarts; }
  void Stop(AIContext*) override { ++m_iStops; }
  void Reset(AIContext*) override {}
  bool Run(double, AIContext*) override { return false; }
  bool Think(double, AIContext*) override { return false; }
  void Sense(AIContext*) override {}
  void PassLevelState(uint32_t, int32_t) override {}
  // One byte: whether a behaviour runs (none yet), and the behaviour count; a reader refuses more
  // behaviours than the brain has.
  bool Transfer(Serializeable_c* stream) override;
  bool WantsTargets() const override { return m_szEnemyBrain.Get()[0] != 0; }
  void Notify(CharacterBrainEvent_t event, AIContext*, const CharacterBrainNotice_t&) override {
    if (event >= 0 && event < BRAIN_EVENTS) ++m_aiNotices[event];
  }
  void TellBehavior(CharacterBehaviorEvent_t, AIContext*, const CharacterBrainNotice_t&) override {}
  bool SetPlace(AIContext*, const void*) override { return true; }

  String_T<32> m_szName;
  int32_t m_iId = 0;
  uint8_t m_bIsInstance = 0;
  NPC_c* m_pCharacter = nullptr;  // not a reference
  String_T<32> m_szEnemyBrain;    // pushed when enemies are found
  GrowArray_T<Behavior_c*, 8> m_Behaviors;
  int32_t m_iStarts = 0;
  int32_t m_iStops = 0;
  int32_t m_aiNotices[BRAIN_EVENTS] = {};

 private:
  // A clone keeps the prototype's id and stays out of the registry.
  enum Instance_t { kInstance };
  Brain_c(const Brain_c& prototype, Instance_t);
};
}  // namespace ai

// The first of the character's brains whose name equals the name exactly, or null.
ai::Brain_c* CharacterFindBrain(NPC_c* character, const char* name);
// The brain's behaviour whose display name equals the name ignoring case, else the one whose name
// equals it exactly; null when none does.
ai::Behavior_c* BrainFindBehavior(ai::Brain_c* brain, const char* name);
// The custom-character operation of the named behaviour (the brain's first without a name) for
// the other character; false without such a behaviour.
bool BehaviorRunCustomCharacter(ai::Brain_c* brain, AIContext* context, NPC_c* other, const char* name);
// The orders of scripts, each on a behaviour with its target; true on success.
bool OnScriptWalkToPlace(ai::Behavior_c* behavior, AIContext* context, NPC_c* target, const char* place);
bool OnScriptWalkOnRoad(ai::Behavior_c* behavior, AIContext* context, NPC_c* target, const char* road);
bool OnScriptFollow(ai::Behavior_c* behavior, AIContext* context, NPC_c* target);
bool OnScriptAttack(ai::Behavior_c* behavior, AIContext* context, NPC_c* target);
bool OnScriptChat(ai::Behavior_c* behavior, AIContext* context, NPC_c* target);
bool OnScriptTalkTo(ai::Behavior_c* behavior, AIContext* context, NPC_c* target);

// The prototype registry by brain id: every prototype brain is in it (it may be instanced), and
// so is a brain another kind enters (with its own flag); false when the id is taken.
bool BrainPrototypeAdd(CharacterBrain_i* prototype, bool mayInstance);
void BrainPrototypeRemove(CharacterBrain_i* prototype);
CharacterBrain_i* BrainPrototypeFind(int32_t id, bool* mayInstance);
// Installs the AI's links of the characters.
void AIInstallCharacterLinks();

// The brain sets that brain scripts define, by name; BrainSetsClear destroys every one (and
// starts the brain ids again at 0).
ai::Brain_c* BrainSetAdd(const char* name);
ai::Brain_c* BrainSetFind(const char* name);
int32_t BrainSetCount();
void BrainSetsClear();

// A unit direction in the horizontal plane, (sin a, 0, cos a, 1), the angle a drawn uniformly
// from 0 to 2 pi from the "BehaviorRandom" generator.
D3DXVECTOR4 RandomGroundDirection();
