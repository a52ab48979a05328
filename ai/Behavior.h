// Behavior.h -- the brains and behaviours of non-player characters, as far as the network's
// handlers and scripts reach them: a brain's behaviours by name, the orders scripts give a
// behaviour, the custom-character operation, the immortality behaviour, the brain sets and the
// random ground direction.
//
// The behaviours' own logic comes with the AI: an order here records what was asked and reports
// success. Main thread only.
#pragma once
#include <cstdint>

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

// The character a behaviour runs for.
struct AIContext_t {
  NPC_c* m_pCharacter;
};

class Behavior_c {
 public:
  Behavior_c(const char* name, const char* displayName) : m_szName(name), m_szDisplayName(displayName) {}
  virtual ~Behavior_c() = default;
  // Runs the behaviour's step for its character.
  virtual void Run(AIContext_t*) {}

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
  void Run(AIContext_t* context) override;

  bool m_bOn;
};

// A brain: its behaviours in order (owned).
class Brain_c {
 public:
  explicit Brain_c(const char* name) : m_szName(name) {}
  ~Brain_c();
  Brain_c(const Brain_c&) = delete;
  Brain_c& operator=(const Brain_c&) = delete;
  void Add(Behavior_c* behavior) { m_Behaviors.Push(behavior); }

  String_T<32> m_szName;
  GrowArray_T<Behavior_c*, 8> m_Behaviors;
};
}  // namespace ai

// The brain of the name among the character's brains (the brain sets its stack names), or null.
ai::Brain_c* CharacterFindBrain(NPC_c* character, const char* name);
// The brain's behaviour whose display name equals the name ignoring case, else the one whose name
// equals it exactly; null when none does.
ai::Behavior_c* BrainFindBehavior(ai::Brain_c* brain, const char* name);
// The custom-character operation of the named behaviour (the brain's first without a name) for
// the other character; false without such a behaviour.
bool BehaviorRunCustomCharacter(ai::Brain_c* brain, ai::AIContext_t* context, NPC_c* other, const char* name);
// The orders of scripts, each on a behaviour with its target; true on success.
bool OnScriptWalkToPlace(ai::Behavior_c* behavior, ai::AIContext_t* context, NPC_c* target,
                         const char* place);
bool OnScriptWalkOnRoad(ai::Behavior_c* behavior, ai::AIContext_t* context, NPC_c* target, const char* road);
bool OnScriptFollow(ai::Behavior_c* behavior, ai::AIContext_t* context, NPC_c* target);
bool OnScriptAttack(ai::Behavior_c* behavior, ai::AIContext_t* context, NPC_c* target);
bool OnScriptChat(ai::Behavior_c* behavior, ai::AIContext_t* context, NPC_c* target);
bool OnScriptTalkTo(ai::Behavior_c* behavior, ai::AIContext_t* context, NPC_c* target);

// The brain sets that brain scripts define, by name; BrainSetsClear destroys every one.
ai::Brain_c* BrainSetAdd(const char* name);
ai::Brain_c* BrainSetFind(const char* name);
int32_t BrainSetCount();
void BrainSetsClear();

// A unit direction in the horizontal plane, (sin a, 0, cos a, 1), the angle a drawn uniformly
// from 0 to 2 pi from the "BehaviorRandom" generator.
D3DXVECTOR4 RandomGroundDirection();
