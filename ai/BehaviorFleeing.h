// BehaviorFleeing.h -- the behaviours that move a character with respect to an enemy: running
// away in legs until far enough, one long dash away, and standing guard between the summoner and
// the enemy.
//
// The enemy is the behaviour's target while one is selected, else the nearest enemy of the
// senses; a walk is over when the movement controller goes idle. Main thread only.
#pragma once
#include "ai/BehaviorBase.h"

struct luaL_Reg;

namespace ai {
class BehaviorRunaway_c : public Behavior_c {
 public:
  explicit BehaviorRunaway_c(float distance) : Behavior_c("Runaway"), m_fDistance(distance) {}
  BehaviorRunaway_c(const BehaviorRunaway_c&) = default;
  Behavior_c* Clone() const override { return new BehaviorRunaway_c(*this); }
  bool Start(AIContext* context) override;
  bool Stop(AIContext* context) override;
  bool Update(double dt, AIContext* context) override;
  void SelectDefaultTarget(AIContext* context) override;

  float m_fDistance;
};

class BehaviorRunFromCharacter_c : public Behavior_c {
 public:
  explicit BehaviorRunFromCharacter_c(float factor) : Behavior_c("RunFromChar"), m_fFactor(factor) {}
  BehaviorRunFromCharacter_c(const BehaviorRunFromCharacter_c&) = default;
  Behavior_c* Clone() const override { return new BehaviorRunFromCharacter_c(*this); }
  bool Start(AIContext* context) override;
  bool Stop(AIContext* context) override;
  bool Update(double dt, AIContext* context) override;
  void SelectDefaultTarget(AIContext* context) override;

  float m_fFactor;
};

// The guard point is the middle of the summoner and the enemy on the ground plane, at height 0.
class BehaviorStayBetweenParentAndEnemy_c : public Behavior_c {
 public:
  explicit BehaviorStayBetweenParentAndEnemy_c(float distance)
      : Behavior_c("StayBetweenParentAndEnemy"), m_fDistance(distance) {}
  BehaviorStayBetweenParentAndEnemy_c(const BehaviorStayBetweenParentAndEnemy_c&) = default;
  Behavior_c* Clone() const override { return new BehaviorStayBetweenParentAndEnemy_c(*this); }
  bool Start(AIContext* context) override;
  bool Update(double dt, AIContext* context) override;
  void SelectDefaultTarget(AIContext* context) override;

  float m_fDistance;
};
}  // namespace ai

// "Runaway", "RunFromCharacter", "StayBetweenParentAndEnemy"; ends with a null name.
extern const luaL_Reg g_BehaviorFleeingWords[];
