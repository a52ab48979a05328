// PerceptionCrowd.h -- the owner's surroundings through the sense context: how many enemies stand
// around, how close the target's own enemy is, how near friends and allies of one strategy keep,
// whether an item lies within reach, how squarely the owner and its target face and see each
// other, and how high a character stands above the land.
//
// The terms that need a target read 0 (or false) without one. The friends and strategy terms read
// the context's means as they stand, without gathering. The two-state terms follow their test
// with a lag of an eighth of a second. Main thread only.
#pragma once
#include "ai/Perception.h"

namespace ai {
constexpr float kCrowdTimeConstant = 0.125f;

// A free item lies within the range (7 by default).
class PerceptionItemInRange_c : public PerceptionBinary_c {
 public:
  PerceptionItemInRange_c(float weight, float range)
      : PerceptionBinary_c(weight, kCrowdTimeConstant), m_fRange(range) {}
  void SelectTarget(AIContext* context) override;
  Perception_c* Clone() const override { return new PerceptionItemInRange_c(*this); }
  bool Test(AIContext* context) override;

  float m_fRange;
};

// 1 while the target's nearest enemy stands within Near of the owner, falling to 0 at Far; 0 when
// the target has no enemy or its enemy is the owner.
class PerceptionCharactersEnemyNear_c : public Perception_c {
 public:
  PerceptionCharactersEnemyNear_c(float weight, float nearDistance, float farDistance)
      : Perception_c(weight), m_fNear(nearDistance), m_fFar(farDistance) {}
  Perception_c* Clone() const override { return new PerceptionCharactersEnemyNear_c(*this); }
  float Evaluate(AIContext* context) override;

  float m_fNear;
  float m_fFar;
};

// With a target: 1 when the hostile actors of the owner's gathering number Minimum..Maximum (read
// bare, not smoothed).
class PerceptionCharactersEnemyNum_c : public PerceptionBinary_c {
 public:
  PerceptionCharactersEnemyNum_c(float weight, float minimum, float maximum)
      : PerceptionBinary_c(weight, kCrowdTimeConstant), m_fMinimum(minimum), m_fMaximum(maximum) {}
  void SelectTarget(AIContext* context) override;
  Perception_c* Clone() const override { return new PerceptionCharactersEnemyNum_c(*this); }
  float Evaluate(AIContext* context) override;

  float m_fMinimum;
  float m_fMaximum;
};

// Whose means a friends term reads, and which mean.
enum CrowdFriends_t : int32_t {
  CROWD_FRIENDS_OF_TARGET_OR_OWNER,  // the non-hostile mean of the target's context, else the owner's
  CROWD_STRATEGY_OF_TARGET,          // the same-strategy mean of the target's context
  CROWD_STRATEGY_OF_OWNER,           // the same-strategy mean of the owner's context
};

// True when the mean closeness (1 / (d + 1)) is above the threshold.
template <CrowdFriends_t Kind>
class PerceptionFriends_T : public PerceptionBinary_c {
 public:
  PerceptionFriends_T(float weight, float threshold)
      : PerceptionBinary_c(weight, kCrowdTimeConstant), m_fThreshold(threshold) {}
  Perception_c* Clone() const override { return new PerceptionFriends_T(*this); }
  bool Test(AIContext* context) override;

  float m_fThreshold;
};
using PerceptionCharactersFriendsNear_c = PerceptionFriends_T<CROWD_FRIENDS_OF_TARGET_OR_OWNER>;
using PerceptionCharactersFriendsStrategyNear_c = PerceptionFriends_T<CROWD_STRATEGY_OF_TARGET>;
using PerceptionSelfFriendsStrategyNear_c = PerceptionFriends_T<CROWD_STRATEGY_OF_OWNER>;

// The target (else the owner) stands more than the threshold above the land; the threshold is the
// word's height plus 0.1.
class PerceptionCharacterAboveGround_c : public PerceptionBinary_c {
 public:
  PerceptionCharacterAboveGround_c(float weight, float threshold)
      : PerceptionBinary_c(weight, kCrowdTimeConstant), m_fThreshold(threshold) {}
  Perception_c* Clone() const override { return new PerceptionCharacterAboveGround_c(*this); }
  bool Test(AIContext* context) override;

  float m_fThreshold;
};

// The cosine ramp of one facing toward the other: 0 for two on one spot; 0 up to A, 1 from B.
float VisibilityRamp(NPC_c* observer, NPC_c* other, float low, float high);

// How squarely the owner faces its target (Self: the target faces the owner).
template <bool Self>
class PerceptionVisibility_T : public Perception_c {
 public:
  PerceptionVisibility_T(float weight, float low, float high)
      : Perception_c(weight), m_fLow(low), m_fHigh(high) {}
  Perception_c* Clone() const override { return new PerceptionVisibility_T(*this); }
  float Evaluate(AIContext* context) override;

  float m_fLow;
  float m_fHigh;
};
using PerceptionCharacterVisibility_c = PerceptionVisibility_T<false>;
using PerceptionSelfVisibility_c = PerceptionVisibility_T<true>;

// 1 when the target stands within the owner's vision range and the owner's cached sight of it is
// clear.
class PerceptionCharacterSeen_c : public Perception_c {
 public:
  explicit PerceptionCharacterSeen_c(float weight) : Perception_c(weight) {}
  Perception_c* Clone() const override { return new PerceptionCharacterSeen_c(*this); }
  float Evaluate(AIContext* context) override;
};

// 1 when the target faces the owner within 60 degrees with nothing between them.
class PerceptionSelfSeen_c : public Perception_c {
 public:
  explicit PerceptionSelfSeen_c(float weight) : Perception_c(weight) {}
  Perception_c* Clone() const override { return new PerceptionSelfSeen_c(*this); }
  float Evaluate(AIContext* context) override;
};
}  // namespace ai

// The "Perception" words of the crowd and sight terms ("ItemInRange" ... "SelfSeen"), ending with
// a null name.
struct luaL_Reg;
extern const luaL_Reg g_PerceptionCrowdWords[];
