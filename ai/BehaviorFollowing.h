// BehaviorFollowing.h -- the behaviours that move a character relative to another: following it
// (with a teleport when left far behind), walking straight up to it, to a point behind, left or
// right of it, to a random point around it, and back to the summoner.
//
// The character followed is the behaviour's target as its terms chose it; the approaches fall
// back to the nearest enemy, the follow to a character a script fixed, the run home to the
// summoner. They finish when the character is in place and never give up while the target
// exists. Main thread only.
#pragma once
#include <cstdint>

#include "ai/BehaviorBase.h"
#include "platform/d3dx/D3DXMath.h"

struct luaL_Reg;

namespace ai {
// The follows' weight: 1.0 outside the band from near to far (the distance less the reach), else
// (m - near) x |d - m| with m the band's middle, 0 there; 0 without a target.
float FollowWeight(NPC_c* owner, NPC_c* target, float nearDistance, float farDistance, float reach);

class BehaviorFollowCharacter_c : public Behavior_c {
 public:
  BehaviorFollowCharacter_c(float nearDistance, float farDistance, double delay, bool addReach);
  // The fixed target gets a reference of the copy's own.
  BehaviorFollowCharacter_c(const BehaviorFollowCharacter_c& other);
  ~BehaviorFollowCharacter_c() override;
  // The base fields, then the fixed target's network id (-1 for none). Read back, an id of no
  // character in the id table gives none; -1 leaves the target as it is.
  bool Serialize(Serializeable_c* stream) override;
  void OnBrainPushed(AIContext* context, const CharacterBrainNotice_t& notice) override;
  void OnObjectRemoved(SceneObject_c* object) override;
  bool SetFollowCharacter(AIContext* context, NPC_c* character) override;
  Behavior_c* Clone() const override { return new BehaviorFollowCharacter_c(*this); }
  bool Start(AIContext* context) override;
  bool Stop(AIContext* context) override;
  bool Update(double dt, AIContext* context) override;
  float GetWeight(AIContext* context) override;

  // The fixed target, else the selected one.
  NPC_c* Followed(AIContext* context) const;
  void FollowNow(NPC_c* owner, NPC_c* target);

  float m_fNear;
  float m_fFar;
  double m_dDelay;
  double m_dDelayLeft = 0.0;
  float m_fReach = 0.0f;
  bool m_bAddReach;
  NPC_c* m_pFixedTarget = nullptr;  // a reference held
};

class BehaviorFollowCharacterWithTeleport_c : public Behavior_c {
 public:
  BehaviorFollowCharacterWithTeleport_c(float nearDistance, float farDistance, float teleportDistance,
                                        bool addReach, float teleportOffset);
  BehaviorFollowCharacterWithTeleport_c(const BehaviorFollowCharacterWithTeleport_c&) = default;
  void OnMotionEventA(AIContext* context, const CharacterBrainNotice_t& notice) override;
  void OnBrainPushed(AIContext* context, const CharacterBrainNotice_t& notice) override;
  Behavior_c* Clone() const override { return new BehaviorFollowCharacterWithTeleport_c(*this); }
  bool Start(AIContext* context) override;
  // Refused during the cooldown after a teleport.
  bool Stop(AIContext* context) override;
  bool Update(double dt, AIContext* context) override;
  void Tick(double dt, AIContext* context) override;
  float GetWeight(AIContext* context) override;

  void Follow(NPC_c* owner, NPC_c* target);
  // The free point short of the target by the teleport offset (the near distance and reach when
  // the offset is 0) on the line from the follower; only that point itself is tried.
  bool LeaderSpot(NPC_c* owner, NPC_c* target, D3DXVECTOR4* out) const;
  // Casts the teleport to the leader's spot; nothing without a free spot there.
  void TeleportToLeader(NPC_c* owner, NPC_c* target);

  float m_fNear;
  float m_fFar;
  float m_fTeleportDistance;
  float m_fReach = 0.0f;
  bool m_bAddReach;
  float m_fTeleportOffset;
  double m_dCooldown = 0.0;
  bool m_bRefollow = false;
};

class BehaviorGotoCharacterStraight_c : public Behavior_c {
 public:
  explicit BehaviorGotoCharacterStraight_c(float distance);
  BehaviorGotoCharacterStraight_c(const BehaviorGotoCharacterStraight_c&) = default;
  Behavior_c* Clone() const override { return new BehaviorGotoCharacterStraight_c(*this); }
  bool Start(AIContext* context) override;
  bool Stop(AIContext* context) override;
  bool Update(double dt, AIContext* context) override;
  void SelectDefaultTarget(AIContext* context) override;

  float m_fDistance;
};

enum BehaviorOutflank_t : int32_t {
  OUTFLANK_BEHIND,
  OUTFLANK_LEFT,
  OUTFLANK_RIGHT,
  OUTFLANK_RANDOM,
};

class BehaviorGotoCharacterOutflank_c : public Behavior_c {
 public:
  BehaviorGotoCharacterOutflank_c(int32_t kind, float distance);
  BehaviorGotoCharacterOutflank_c(const BehaviorGotoCharacterOutflank_c&) = default;
  Behavior_c* Clone() const override { return new BehaviorGotoCharacterOutflank_c(*this); }
  bool Start(AIContext* context) override;
  bool Stop(AIContext* context) override;
  bool Update(double dt, AIContext* context) override;
  void SelectDefaultTarget(AIContext* context) override;
  // 0 from arriving to the next stop, so that the brain prefers another behaviour.
  float GetWeight(AIContext*) override { return m_fCurrentWeight; }

  int32_t m_iOutflankKind;
  float m_fDistance;
  float m_fCurrentWeight = 1.0f;
  D3DXVECTOR4 m_vOffset{0.0f, 0.0f, 0.0f, 0.0f};
};

class BehaviorRunAroundCharacter_c : public Behavior_c {
 public:
  explicit BehaviorRunAroundCharacter_c(float distance);
  BehaviorRunAroundCharacter_c(const BehaviorRunAroundCharacter_c&) = default;
  Behavior_c* Clone() const override { return new BehaviorRunAroundCharacter_c(*this); }
  bool Start(AIContext* context) override;
  bool Stop(AIContext* context) override;
  bool Update(double dt, AIContext* context) override;
  void SelectDefaultTarget(AIContext* context) override;
  float GetWeight(AIContext*) override { return m_fCurrentWeight; }

  float m_fDistance;
  float m_fCurrentWeight = 1.0f;
  D3DXVECTOR4 m_vOffset{0.0f, 0.0f, 0.0f, 0.0f};
};

class BehaviorRunToParent_c : public Behavior_c {
 public:
  explicit BehaviorRunToParent_c(float distance);
  BehaviorRunToParent_c(const BehaviorRunToParent_c&) = default;
  Behavior_c* Clone() const override { return new BehaviorRunToParent_c(*this); }
  bool Start(AIContext* context) override;
  bool Stop(AIContext* context) override;
  bool Update(double dt, AIContext* context) override;
  void SelectDefaultTarget(AIContext* context) override;

  float m_fDistance;
  float m_fNear;
};
}  // namespace ai

// "FollowCharacter", "FollowCharacterWithTeleport", "GotoCharacterStraight",
// "GotoCharacterOutflank", "RunAroundCharacter", "RunToParent"; ends with a null name.
extern const luaL_Reg g_BehaviorFollowingWords[];
