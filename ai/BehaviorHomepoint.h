// BehaviorHomepoint.h -- the behaviours that move or turn a character with a purpose other than
// fighting or following: walk to a free item and pick it up, guard the homepoint with horizontal
// attacks cast outward, step along a circle round the homepoint, and turn to a named place or to
// the Target.
//
// The homepoint is the character's m_Home, set by the server and by SetHomepoint. Horizontal
// means with the height set to 0. Main thread only.
#pragma once
#include <cstdint>

#include "ai/BehaviorWalking.h"
#include "platform/d3dx/D3DXMath.h"

class hxSpell_c;
struct luaL_Reg;

namespace ai {
// The range the items are searched within; its pick-up request is sent when the owner stands at
// the item.
class BehaviorGoForItem_c : public Behavior_c {
 public:
  explicit BehaviorGoForItem_c(float range) : Behavior_c("GoForItem"), m_fRange(range) {}
  BehaviorGoForItem_c(const BehaviorGoForItem_c&) = default;
  Behavior_c* Clone() const override { return new BehaviorGoForItem_c(*this); }
  // Only with an item in range.
  bool Start(AIContext* context) override;
  bool Update(double dt, AIContext* context) override;
  void SelectDefaultTarget(AIContext* context) override;

  float m_fRange;
};

class BehaviorDefendHomepointHorizontal_c : public Behavior_c {
 public:
  // A spell not found warns and leaves none; one of another kind warns and serves all the same.
  BehaviorDefendHomepointHorizontal_c(const char* spell, int32_t count);
  BehaviorDefendHomepointHorizontal_c(const BehaviorDefendHomepointHorizontal_c&) = default;
  Behavior_c* Clone() const override { return new BehaviorDefendHomepointHorizontal_c(*this); }
  // Only with the spell in the owner's book.
  bool Start(AIContext* context) override;
  bool Stop(AIContext*) override {
    m_iCastsDone = 0;
    return true;
  }
  bool Update(double dt, AIContext* context) override;
  float GetWeight(AIContext*) override { return m_iCastsDone < m_iCastCount ? 1.0f : 0.0f; }

  const hxSpell_c* m_pSpell = nullptr;
  int32_t m_iCastCount;
  int32_t m_iCastsDone = 0;
};

// One step along the circle of the radius round the homepoint, StepAngle degrees on (positive
// or negative); first to the circle's nearest point when the owner stands off it.
class BehaviorRunAroundHomepoint_c : public Behavior_c {
 public:
  BehaviorRunAroundHomepoint_c(float radius, float stepAngle, bool positive)
      : Behavior_c("RunAroundHomepoint"), m_fRadius(radius), m_fStepAngle(stepAngle), m_bTurnPositive(positive) {}
  BehaviorRunAroundHomepoint_c(const BehaviorRunAroundHomepoint_c&) = default;
  Behavior_c* Clone() const override { return new BehaviorRunAroundHomepoint_c(*this); }
  // Whether a route to the first goal was found.
  bool Start(AIContext* context) override;
  bool Stop(AIContext* context) override;
  bool Update(double dt, AIContext* context) override;

  // The point of the circle at the offset's direction, turned by the step.
  D3DXVECTOR4 StepFrom(const D3DXVECTOR4& home, const D3DXVECTOR4& offset, float length) const;

  float m_fRadius;
  float m_fStepAngle;
  bool m_bTurnPositive;
  bool m_bOnCircle = false;
  D3DXVECTOR4 m_vGoal{0.0f, 0.0f, 0.0f, 1.0f};
};

// Turns to the place of the tag, picked as the walk to a place picks it.
class BehaviorRotateToPlace_c : public BehaviorWalkToPlace_c {
 public:
  explicit BehaviorRotateToPlace_c(const char* place) : BehaviorWalkToPlace_c(place, "RotateToPlace") {}
  BehaviorRotateToPlace_c(const BehaviorRotateToPlace_c&) = default;
  Behavior_c* Clone() const override { return new BehaviorRotateToPlace_c(*this); }
  bool Start(AIContext* context) override;
  bool Update(double dt, AIContext* context) override;
};

class BehaviorRotateToCharacter_c : public Behavior_c {
 public:
  BehaviorRotateToCharacter_c() : Behavior_c("RotateToCharacter") {}
  BehaviorRotateToCharacter_c(const BehaviorRotateToCharacter_c&) = default;
  Behavior_c* Clone() const override { return new BehaviorRotateToCharacter_c(*this); }
  bool Start(AIContext* context) override;
  bool Update(double dt, AIContext* context) override;
};

// Whether the character is turning: a turn asked and not yet taken up, or one under way.
bool CharacterTurning(NPC_c* character);
}  // namespace ai

// "GoForItem", "DefendHomepointHorizontal", "RunAroundHomepoint", "RotateToPlace",
// "RotateToCharacter"; ends with a null name.
extern const luaL_Reg g_BehaviorHomepointWords[];
