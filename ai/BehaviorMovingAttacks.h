// BehaviorMovingAttacks.h -- attacks on the move. CastOnRun (and BashOnRun, with the weapon's
// blow) charges through its target to a point beyond it and casts its spell whenever the target
// is within reach on the way; HitRun and HitStrafe close in, strike with the weapon and after each
// blow move off (straight away from the target, or to a random side of it) before closing in
// again. Main thread only.
#pragma once
#include <cstdint>

#include "ai/BehaviorFixedTarget.h"
#include "platform/d3dx/D3DXMath.h"

struct luaL_Reg;
class hxSpell_c;

namespace ai {
class BehaviorCastOnRun_c : public BehaviorFixedTarget_c {
 public:
  // The spell found by name (a warning when none has it: the run then casts nothing).
  BehaviorCastOnRun_c(const char* spell, float runBeyond);
  BehaviorCastOnRun_c(const BehaviorCastOnRun_c&) = default;
  Behavior_c* Clone() const override { return new BehaviorCastOnRun_c(*this); }
  // Heads for the point the run's length beyond the target; refused without a target.
  bool Start(AIContext* context) override;
  // The spell selected before the run's first cast comes back.
  bool Stop(AIContext* context) override;
  // Finished when no target is left or the run is over.
  bool Update(double dt, AIContext* context) override;

  // The point runBeyond past the target on the line from the owner through it; the target's own
  // position when the owner stands on it.
  static D3DXVECTOR4 RunGoal(NPC_c* owner, NPC_c* target, float runBeyond);

  hxSpell_c* m_pSpell = nullptr;
  float m_fRunBeyond;
  int32_t m_aiSavedSpell[2] = {-1, -1};  // page, index; -1 none
  bool m_bSpellSaved = false;            // the selection before the run's first cast was looked at
};

enum BehaviorHitStep_t : int32_t {
  HIT_STEP_NONE,
  HIT_STEP_APPROACH,
  HIT_STEP_STRIKE,
  HIT_STEP_RETREAT,
};

// What HitRun and HitStrafe share: the selected target followed, struck while in reach and
// facing, and left after each blow (the move is each class's own).
class BehaviorHitAndMove_c : public Behavior_c {
 public:
  BehaviorHitAndMove_c(const char* name, float distance) : Behavior_c(name), m_fDistance(distance) {}
  bool Start(AIContext* context) override;
  // Stops the owner; true.
  bool Stop(AIContext* context) override;
  // Finished only when the selected target is gone.
  bool Update(double dt, AIContext* context) override;

  void Approach(NPC_c* owner, NPC_c* target);
  void Strike(NPC_c* owner, NPC_c* target);
  void Retreat(NPC_c* owner, NPC_c* target);
  // The character of the blow that ended: the behaviour's target, else its parent's.
  NPC_c* StruckTarget() const;

  float m_fDistance;
  int32_t m_iStep = HIT_STEP_NONE;
};

class BehaviorHitRun_c : public BehaviorHitAndMove_c {
 public:
  explicit BehaviorHitRun_c(float distance) : BehaviorHitAndMove_c("HitRun", distance) {}
  BehaviorHitRun_c(const BehaviorHitRun_c&) = default;
  Behavior_c* Clone() const override { return new BehaviorHitRun_c(*this); }
  // The blow over: straight away from the target by the distance.
  void OnMotionEventB(AIContext* context, const CharacterBrainNotice_t& notice) override;
};

class BehaviorHitStrafe_c : public BehaviorHitAndMove_c {
 public:
  explicit BehaviorHitStrafe_c(float distance) : BehaviorHitAndMove_c("HitStrafe", distance) {}
  BehaviorHitStrafe_c(const BehaviorHitStrafe_c&) = default;
  Behavior_c* Clone() const override { return new BehaviorHitStrafe_c(*this); }
  // The blow over: to the point the distance from the target on a random side of it.
  void OnMotionEventB(AIContext* context, const CharacterBrainNotice_t& notice) override;
};
}  // namespace ai

// "CastOnRun", "BashOnRun", "HitRun", "HitStrafe"; ends with a null name.
extern const luaL_Reg g_BehaviorMovingAttackWords[];
