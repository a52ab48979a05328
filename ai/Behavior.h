// Behavior.h -- the brains of non-player characters, as far as the network's handlers and scripts
// reach them: the immortality behaviour and the random horizontal direction, with the behaviour base
// (ai/BehaviorBase.h), the brain base (ai/Brain.h) and the brain registries (ai/BrainRegistry.h).
// Main thread only.
#pragma once
#include "ai/BehaviorBase.h"
#include "ai/Brain.h"
#include "ai/BrainRegistry.h"
#include "platform/d3dx/D3DXMath.h"

class AIContext;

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
}  // namespace ai

// A unit direction in the horizontal plane, (sin a, 0, cos a, 1), the angle a drawn uniformly
// from 0 to 2 pi from the "BehaviorRandom" generator.
D3DXVECTOR4 RandomHorizontalDirection();
