// BehaviorWaiting.h -- the behaviours that fill a character's idle time: waiting (standing, or
// wandering in short steps for part of the time, calm or anxious), sleeping until the brain
// switches away, and the user's command, during which the brain gives no orders.
//
// Standing still is the movement stopped and any approach in progress forgotten. Main thread
// only.
#pragma once
#include "ai/BehaviorBase.h"

struct luaL_Reg;

namespace ai {
// Steps of a wander turn at most a third of pi either side of the facing.
constexpr float kWanderTurn = 1.0471976f;

// One turn of a wander: while the character is idle and elapsed is below the wander time, a step
// of stepMin to stepMax within kWanderTurn either side of its facing (the angle, then the length,
// drawn from "BehaviorRandom"); the step under way when the wander time ends (within 1.5 dt of
// it) is cut off.
void WanderStep(NPC_c* character, double elapsed, double wanderTime, float stepMin, float stepMax, double dt);

class BehaviorWait_c : public Behavior_c {
 public:
  BehaviorWait_c(double duration, float wanderMin, float wanderMax, float stepMin, float stepMax,
                 bool avoidBuildings);
  BehaviorWait_c(const BehaviorWait_c&) = default;
  Behavior_c* Clone() const override { return new BehaviorWait_c(*this); }
  bool Start(AIContext* context) override;
  // Routes through buildings are allowed again, whatever they were before.
  bool Stop(AIContext* context) override;
  bool Update(double dt, AIContext* context) override;

  double m_dDuration;
  double m_dElapsed = 0.0;
  double m_dWanderTime = 0.0;
  float m_fWanderTimeMin;
  float m_fWanderTimeMax;
  float m_fStepMin;
  float m_fStepMax;
  bool m_bAvoidBuildings;
};

class BehaviorSleep_c : public Behavior_c {
 public:
  BehaviorSleep_c() : Behavior_c("Sleep") {}
  BehaviorSleep_c(const BehaviorSleep_c&) = default;
  Behavior_c* Clone() const override { return new BehaviorSleep_c(*this); }
  bool Start(AIContext* context) override;
};

// Nothing happens and it never finishes.
class BehaviorUserCommand_c : public Behavior_c {
 public:
  BehaviorUserCommand_c() : Behavior_c("UserCommand") {}
  BehaviorUserCommand_c(const BehaviorUserCommand_c&) = default;
  Behavior_c* Clone() const override { return new BehaviorUserCommand_c(*this); }
};
}  // namespace ai

// "Wait", "WaitCalm", "WaitAnxious", "Sleep", "UserCommand"; ends with a null name.
extern const luaL_Reg g_BehaviorWaitingWords[];
