// BehaviorFixedTarget.cpp -- the fixed character of the fighting behaviours.
#include "ai/BehaviorFixedTarget.h"

#include "ai/BehaviorCasting.h"
#include "ai/BehaviorMoves.h"
#include "characters/NPC.h"

namespace ai {
// The pointer begins as null through its member initialiser, so HoldCharacter takes a new
// reference for this copy. Copying the bare pointer would have two destructors let go of one
// reference.
BehaviorFixedTarget_c::BehaviorFixedTarget_c(const BehaviorFixedTarget_c& other) : Behavior_c(other) {
  HoldCharacter(m_pFixedTarget, other.m_pFixedTarget);
}

BehaviorFixedTarget_c::~BehaviorFixedTarget_c() { HoldCharacter(m_pFixedTarget, nullptr); }

void BehaviorFixedTarget_c::OnObjectRemoved(SceneObject_c* object) {
  Behavior_c::OnObjectRemoved(object);
  if (object && object == m_pFixedTarget) HoldCharacter(m_pFixedTarget, nullptr);
}

bool BehaviorFixedTarget_c::SetAttackCharacter(AIContext* context, NPC_c* character) {
  // The new character is held before the restart, so that Start already chooses it.
  HoldCharacter(m_pFixedTarget, character);
  if (m_bRunning) {
    Stop(context);
    Start(context);
  }
  return true;
}

void BehaviorFixedTarget_c::SelectDefaultTarget(AIContext* context) {
  if (!m_pFixedTarget) SelectTargetsByDefault(context);
}

NPC_c* BehaviorFixedTarget_c::FixedSelectedOrEnemy(AIContext* context) const {
  // The ai:: is needed: inside the class the member's name hides the free function of the same
  // name.
  return ai::FixedSelectedOrEnemy(context, m_pFixedTarget);
}
}  // namespace ai
