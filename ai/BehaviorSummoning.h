// BehaviorSummoning.h -- the summoning behaviours: a character summons creatures on the ground
// halfway to its enemy (Summon) or raises them from a dead body (SummonOnDeadBody), as long as it
// has fewer summons than its spell keeps at its book level (and than the behaviour's own limit).
//
// Both are worth 1.0 to the brain while a summon may still come and 0.0 once the summons are
// complete; casting is paced by the rules' can-cast test alone. Main thread only.
#pragma once
#include <cstdint>

#include "ai/BehaviorBase.h"

struct luaL_Reg;
class hxSpell_c;

namespace ai {
class BehaviorSummon_c : public Behavior_c {
 public:
  // The spell found by name (warnings for none or another kind); a limit of -1 is none.
  BehaviorSummon_c(const char* spell, int32_t limit, bool onDeadBody = false);
  BehaviorSummon_c(const BehaviorSummon_c&) = default;
  Behavior_c* Clone() const override { return new BehaviorSummon_c(*this); }
  bool Start(AIContext* context) override;
  bool Update(double dt, AIContext* context) override;
  void SelectDefaultTarget(AIContext* context) override;
  float GetWeight(AIContext* context) override;

  // The character the spell goes to: the nearest enemy (the selected target, else the dead body,
  // for the raising).
  virtual NPC_c* Target(AIContext* context) const;
  // Where the spell goes and on whom.
  virtual void Cast(NPC_c* owner, NPC_c* target);
  // How many more creatures may be summoned now: the spell's count at the book level, no more
  // than the limit, less the summons the character has; 0 without a spell. Never overflows.
  int64_t FreeSummonSlots(NPC_c* owner) const;

  hxSpell_c* m_pSpell = nullptr;
  int32_t m_iSummonLimit;
};

class BehaviorSummonOnDeadBody_c : public BehaviorSummon_c {
 public:
  BehaviorSummonOnDeadBody_c(const char* spell, int32_t limit) : BehaviorSummon_c(spell, limit, true) {}
  BehaviorSummonOnDeadBody_c(const BehaviorSummonOnDeadBody_c&) = default;
  Behavior_c* Clone() const override { return new BehaviorSummonOnDeadBody_c(*this); }
  void SelectDefaultTarget(AIContext* context) override;
  NPC_c* Target(AIContext* context) const override;
  void Cast(NPC_c* owner, NPC_c* target) override;
};
}  // namespace ai

// "Summon", "SummonOnDeadBody"; ends with a null name.
extern const luaL_Reg g_BehaviorSummoningWords[];
