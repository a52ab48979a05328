// BehaviorFixedTarget.h -- the base of the fighting behaviours a server script can turn on one
// character: the character it fixed is held counted (each copy holding its own), let go when it
// leaves the world, and an order for a new one restarts a running behaviour. Without a fixed
// character the senses find the default targets. Main thread only.
#pragma once
#include "ai/BehaviorBase.h"

namespace ai {
class BehaviorFixedTarget_c : public Behavior_c {
 public:
  explicit BehaviorFixedTarget_c(const char* name) : Behavior_c(name) {}
  BehaviorFixedTarget_c(const BehaviorFixedTarget_c& other);
  ~BehaviorFixedTarget_c() override;
  void OnObjectRemoved(SceneObject_c* object) override;
  // The character becomes the fixed one; a running behaviour stops and starts again. True.
  bool SetAttackCharacter(AIContext* context, NPC_c* character) override;
  // The senses' targets, unless a character is fixed or selected.
  void SelectDefaultTarget(AIContext* context) override;

  // The fixed character, else the selected one, else the nearest enemy.
  NPC_c* FixedSelectedOrEnemy(AIContext* context) const;

  NPC_c* m_pFixedTarget = nullptr;  // a reference held
};
}  // namespace ai
