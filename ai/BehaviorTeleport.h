// BehaviorTeleport.h -- the behaviours that teleport a character: next to its enemy, behind the
// enemy's back, next to its summoner, to a random point near a character or near itself, and onto
// a random path node of the building it stands in.
//
// A teleport is the character's teleport skill cast at the chosen point; the spell moves it, and
// the brain tells the current behaviour through OnTeleported, which is how it knows it is done.
// While the skill cannot be cast the behaviour waits. Main thread only.
#pragma once
#include "ai/BehaviorBase.h"
#include "platform/d3dx/D3DXMath.h"

struct luaL_Reg;

namespace ai {
// The frame every teleport shares: done at the update after the teleport, waits while the skill
// cannot be cast, casts at the destination each update until the teleport arrives.
class BehaviorTeleport_c : public Behavior_c {
 public:
  BehaviorTeleport_c(const char* name, float distance) : Behavior_c(name), m_fDistance(distance) {}
  BehaviorTeleport_c(const BehaviorTeleport_c&) = default;
  void OnTeleported(AIContext* context, const CharacterBrainNotice_t& notice) override;
  bool Start(AIContext* context) override;
  bool Update(double dt, AIContext* context) override;

  // The character the destination is measured from; the owner for the classes without one.
  virtual NPC_c* Reference(AIContext* context) const;
  // The destination; false when none can be found this time.
  virtual bool Destination(AIContext* context, NPC_c* reference, D3DXVECTOR4* out) = 0;
  // The character the teleported one turns to; null for none.
  virtual NPC_c* TurnTowards(AIContext*) { return nullptr; }

  float m_fDistance;
  bool m_bTeleported = false;
};

class BehaviorTeleportToEnemy_c : public BehaviorTeleport_c {
 public:
  explicit BehaviorTeleportToEnemy_c(float distance, const char* name = "TeleportToEnemy")
      : BehaviorTeleport_c(name, distance) {}
  Behavior_c* Clone() const override { return new BehaviorTeleportToEnemy_c(*this); }
  void SelectDefaultTarget(AIContext* context) override;
  NPC_c* Reference(AIContext* context) const override;
  bool Destination(AIContext* context, NPC_c* reference, D3DXVECTOR4* out) override;
  NPC_c* TurnTowards(AIContext* context) override;
};

class BehaviorTeleportToEnemyBack_c : public BehaviorTeleportToEnemy_c {
 public:
  explicit BehaviorTeleportToEnemyBack_c(float distance)
      : BehaviorTeleportToEnemy_c(distance, "TeleportToEnemyBack") {}
  Behavior_c* Clone() const override { return new BehaviorTeleportToEnemyBack_c(*this); }
  bool Destination(AIContext* context, NPC_c* reference, D3DXVECTOR4* out) override;
};

class BehaviorTeleportToParent_c : public BehaviorTeleport_c {
 public:
  explicit BehaviorTeleportToParent_c(float distance) : BehaviorTeleport_c("TeleportToParent", distance) {}
  Behavior_c* Clone() const override { return new BehaviorTeleportToParent_c(*this); }
  void SelectDefaultTarget(AIContext* context) override;
  NPC_c* Reference(AIContext* context) const override;
  bool Destination(AIContext* context, NPC_c* reference, D3DXVECTOR4* out) override;
  NPC_c* TurnTowards(AIContext* context) override;
};

class BehaviorTeleportToCharacterRandom_c : public BehaviorTeleportToEnemy_c {
 public:
  explicit BehaviorTeleportToCharacterRandom_c(float distance)
      : BehaviorTeleportToEnemy_c(distance, "TeleportToCharacterRandom") {}
  Behavior_c* Clone() const override { return new BehaviorTeleportToCharacterRandom_c(*this); }
  bool Destination(AIContext* context, NPC_c* reference, D3DXVECTOR4* out) override;
  NPC_c* TurnTowards(AIContext*) override { return nullptr; }
};

class BehaviorTeleportRandom_c : public BehaviorTeleport_c {
 public:
  explicit BehaviorTeleportRandom_c(float distance) : BehaviorTeleport_c("TeleportRandom", distance) {}
  Behavior_c* Clone() const override { return new BehaviorTeleportRandom_c(*this); }
  bool Destination(AIContext* context, NPC_c* reference, D3DXVECTOR4* out) override;
};

class BehaviorTeleportOnRandomNode_c : public BehaviorTeleport_c {
 public:
  BehaviorTeleportOnRandomNode_c() : BehaviorTeleport_c("TeleportOnNode", 0.0f) {}
  Behavior_c* Clone() const override { return new BehaviorTeleportOnRandomNode_c(*this); }
  // Refused outside a building and in one without a free node.
  bool Start(AIContext* context) override;
  bool Destination(AIContext*, NPC_c*, D3DXVECTOR4* out) override {
    *out = m_vNodePoint;
    return true;
  }

  D3DXVECTOR4 m_vNodePoint{0.0f, 0.0f, 0.0f, 1.0f};
};

// The collision object under the character (what it stands on), or null.
SceneObject_c* CharacterGroundObject(NPC_c* character);
}  // namespace ai

// "TeleportToEnemy", "TeleportToEnemyBack", "TeleportToParent", "TeleportToCharacterRandom",
// "TeleportRandom", "TeleportOnRandomNode"; ends with a null name.
extern const luaL_Reg g_BehaviorTeleportWords[];
