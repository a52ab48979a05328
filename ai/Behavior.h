// Behavior.h -- the brains of non-player characters, as far as the network's handlers and scripts
// reach them: a brain's behaviours by name, the custom-character operation, the immortality
// behaviour, the brain sets and the random ground direction. The behaviour base is in
// ai/BehaviorBase.h. Main thread only.
#pragma once
#include <cstdint>

#include "ai/BehaviorBase.h"
#include "characters/CharacterBrain.h"
#include "characters/SenseCache.h"
#include "core/PointerArray.h"
#include "core/String.h"
#include "platform/d3dx/D3DXMath.h"

class NPC_c;
class SceneObject_c;

namespace ai {
// Sends NET_MSG_CHEAT_ON when its setting is on and NET_MSG_CHEAT_OFF when it is off, for its
// character, with immortality alone set.
class BehaviorSetImmortality_c : public Behavior_c {
 public:
  BehaviorSetImmortality_c(const char* name, bool on) : Behavior_c(name), m_bOn(on) {}
  BehaviorSetImmortality_c(const BehaviorSetImmortality_c&) = default;
  void Run(AIContext* context);
  Behavior_c* Clone() const override { return new BehaviorSetImmortality_c(*this); }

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

// The most behaviours a brain holds.
constexpr int32_t kBrainBehaviors = 32;
// Appends the behaviour (the brain owns it then); false, the caller keeping it, when the brain
// already holds 32.
bool BrainAddBehavior(ai::Brain_c* brain, ai::Behavior_c* behavior);

// The first of the character's brains whose name equals the name exactly, or null.
ai::Brain_c* CharacterFindBrain(NPC_c* character, const char* name);
// The brain's behaviour whose display name equals the name ignoring case, else the one whose name
// equals it exactly; null when none does.
ai::Behavior_c* BrainFindBehavior(ai::Brain_c* brain, const char* name);
// The terms of the named behaviour take the character (BehaviorSetTermsCharacter); with no name,
// the terms of every behaviour. False when the named behaviour does not exist, or no term took it.
bool BrainSetCharacterParam(ai::Brain_c* brain, const char* name, AIContext* context,
                            SceneObject_c* character);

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
