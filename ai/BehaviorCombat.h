// BehaviorCombat.h -- the close-combat behaviours: a character fights its target at contact range,
// with the blow of its weapon (Bash) or with its selected spell, falling back to the weapon
// (Attack). Each runs two steps, the approach into reach and the strike (turn to the target, then
// cast), with a pause before every approach.
//
// The target is the character a script fixed, else the selected one, else the nearest enemy. A
// blow under way (from the spell's use to the end of its action animation) is never cut short: the
// brain's stop is refused meanwhile. Main thread only.
#pragma once
#include <cstdint>

#include "ai/BehaviorFixedTarget.h"

struct luaL_Reg;

namespace ai {
enum BehaviorCombatStep_t : int32_t {
  COMBAT_STEP_NONE,
  COMBAT_STEP_APPROACH,
  COMBAT_STEP_STRIKE,
};

// What both close-combat behaviours hold: the pause, the fixed target (a counted reference, let go
// when its character leaves the world), the step and the blow under way.
class BehaviorCloseCombat_c : public BehaviorFixedTarget_c {
 public:
  BehaviorCloseCombat_c(const char* name, double delay) : BehaviorFixedTarget_c(name), m_dDelay(delay) {}
  void OnSpellUsed(AIContext*, const CharacterBrainNotice_t&) override { m_bSwinging = true; }
  void OnMotionEventB(AIContext*, const CharacterBrainNotice_t&) override { m_bSwinging = false; }

  NPC_c* Target(AIContext* context) const { return FixedSelectedOrEnemy(context); }

  double m_dDelay;
  double m_dDelayLeft = 0.0;
  int32_t m_iStep = COMBAT_STEP_NONE;
  bool m_bSwinging = false;
};

class BehaviorBash_c : public BehaviorCloseCombat_c {
 public:
  explicit BehaviorBash_c(double delay) : BehaviorCloseCombat_c("Bash", delay) {}
  BehaviorBash_c(const BehaviorBash_c&) = default;
  Behavior_c* Clone() const override { return new BehaviorBash_c(*this); }
  bool Start(AIContext* context) override;
  // Refused during a blow; else the spell selected before the first blow comes back.
  bool Stop(AIContext* context) override;
  // Finished only when no target is left.
  bool Update(double dt, AIContext* context) override;

  void Approach(NPC_c* owner, NPC_c* target);
  void Strike(NPC_c* owner, NPC_c* target);

  int32_t m_aiSavedSpell[2] = {-1, -1};  // page, index; -1 none
};

class BehaviorAttack_c : public BehaviorCloseCombat_c {
 public:
  explicit BehaviorAttack_c(double delay) : BehaviorCloseCombat_c("Attack", delay) {}
  BehaviorAttack_c(const BehaviorAttack_c&) = default;
  Behavior_c* Clone() const override { return new BehaviorAttack_c(*this); }
  bool Start(AIContext* context) override;
  // Refused during a blow; else the approach is forgotten.
  bool Stop(AIContext* context) override;
  // Finished when no target is left, the selected spell does not suit the target (or stays on it
  // already), or a player character ran out of ammunition.
  bool Update(double dt, AIContext* context) override;

  bool Approach(NPC_c* owner, NPC_c* target);
  bool Strike(NPC_c* owner, NPC_c* target);
  // Whether the selected spell ends the attack on the target.
  static bool SpellUnfit(NPC_c* owner, NPC_c* target);
};
}  // namespace ai

// "Bash", "Attack"; ends with a null name.
extern const luaL_Reg g_BehaviorCombatWords[];
