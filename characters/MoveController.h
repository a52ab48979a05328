// MoveController.h -- every character's movement controller: it takes movement orders (go to a
// point, go to an object, step away, follow, stop), has a route made for each (MoveRoute.h), walks
// the character along it every frame by turning it and setting its motion, halts it when it
// arrived or stalled, finishes routes through buildings in two legs, and in the AI's movement
// step makes characters that bump into each other give way and followers re-plan.
//
// The controller is a member of its character (NPC_c::m_MoveCtl) and lives as long as it, so it
// holds no reference on its owner; it holds one on the building its route goes through and one
// on the object it follows. Main thread only.
#pragma once
#include <cstdint>

#include "platform/d3dx/D3DXMath.h"

class NPC_c;
class SceneObject_c;
class TesselBuildingInfo_c;

constexpr int32_t kMoveRouteMax = 256;
constexpr float kMoveArrivalDistance = 0.1f;

// The controller's flag bits.
enum MoveCtlFlag_t : uint8_t {
  MOVECTL_TRANSIT = 0x1,        // the route passes an entry or exit waypoint of a building
  MOVECTL_REGION_CHANGE = 0x2,  // the route first leads to a building that joins two regions
  MOVECTL_IDLE = 0x4,
  MOVECTL_YIELDING = 0x8,    // moving aside for another character: new orders wait
  MOVECTL_SIDE_STEP = 0x10,  // side-stepping: the halt resumes the pending goal
  MOVECTL_PARTY = 0x80,
};

// Right-of-way classes: the lower number gives way.
constexpr int32_t kMovePriorityWalker = 2;
constexpr int32_t kMovePriorityParty = 3;
constexpr int32_t kMovePriorityStill = 5;

struct MoveController_t {
  NPC_c* m_pOwner = nullptr;
  D3DXVECTOR4 m_vGoal{0, 0, 0, 1};
  D3DXVECTOR4 m_vTransitGoal{0, 0, 0, 0};
  D3DXVECTOR4 m_vFinalGoal{0, 0, 0, 0};
  D3DXVECTOR4 m_vLastPosition{0, 0, 0, 0};
  D3DXVECTOR4 m_vPendingGoal{0, 0, 0, 0};
  float m_fArrivalDistance = kMoveArrivalDistance;
  int32_t m_iRouteCount = 0;
  D3DXVECTOR4 m_avRoute[kMoveRouteMax];
  int32_t m_iCurrentWaypoint = -1;              // -1: no route to follow
  TesselBuildingInfo_c* m_pBuilding = nullptr;  // a reference held
  uint8_t m_uFlags = MOVECTL_IDLE;
  uint8_t m_bPaused = 0;  // set by walkers while the character must not be moved
  int32_t m_iRetryCount = 0;
  uint8_t m_bEntering = 0;  // the transit leg leads into a building
  double m_dStuckTime = 0.0;
  int32_t m_iPriority = kMovePriorityWalker;
  // Whether routes may pass through the path nodes of buildings; the waiting behaviours turn it off
  // while they run.
  uint8_t m_bAllowBuildingRoutes = 1;
  SceneObject_c* m_pFollowTarget = nullptr;  // a reference held
  D3DXVECTOR4 m_vFollowLastPosition{0, 0, 0, 0};
  D3DXVECTOR4 m_vFollowOffset{0, 0, 0, 0};
  float m_fFollowDistance = 0.0f;
  D3DXVECTOR4 m_vSteeringVelocity{0, 0, 0, 0};
  D3DXVECTOR4 m_vRememberedWaypoint{0, 0, 0, 0};
  D3DXVECTOR4 m_vApproachDirection{0, 0, 0, 0};
  D3DXVECTOR4 m_vLastGoodGoal{0, 0, 0, 0};
  D3DXVECTOR4 m_vPickOrigin{0, 0, 0, 0};

  bool Has(uint8_t flag) const { return (m_uFlags & flag) != 0; }
  bool IsPartyMember() const { return Has(MOVECTL_PARTY); }
};

// The defaults, the owner's position as the goal.
void MoveCtlInit(MoveController_t* ctl, NPC_c* owner);
// The right-of-way class a character has when nothing overrides it: a party member's, else a
// walker's when it can move, else a still one's.
int32_t CharacterDefaultPathPriority(NPC_c* character);
// On entering the world: a party member is a Player_c the party holds; the priority follows.
void MoveCtlRegister(MoveController_t* ctl);
void MoveCtlSetPartyMember(MoveController_t* ctl, bool member);
// Starts an order; true when a route was made. Refused (false, nothing changed) while yielding or
// side-stepping.
bool MoveCtlGoTo(MoveController_t* ctl, const D3DXVECTOR4& goal);
// To the object's position, a character's collision switched off while the route is made.
bool MoveCtlGoToObject(MoveController_t* ctl, SceneObject_c* object);
// Distance away from the point, straight from it through the owner.
bool MoveCtlGoAway(MoveController_t* ctl, const D3DXVECTOR4& point, float distance);
// Follows the object at the distance (the offset added to its position); the AI's movement step
// makes the routes.
void MoveCtlFollow(MoveController_t* ctl, SceneObject_c* target, float distance, const D3DXVECTOR4& offset);
void MoveCtlStop(MoveController_t* ctl);
// The building and the follow target let go, then MoveCtlStop.
void MoveCtlRelease(MoveController_t* ctl);
// The frame's step along the route (dt in seconds, clamped to 0..0.1).
void MoveCtlUpdate(MoveController_t* ctl, double dt);
// The AI's movement step: giving way and re-planning a follow.
void MoveCtlReplan(MoveController_t* ctl);

// The way an idle character moves aside: the unit of 2 x away (the unit direction from the other
// character to it) + its heading, horizontally; false when that sums to (almost) nothing.
bool MoveAsideDirection(const D3DXVECTOR4& away, const D3DXVECTOR4& heading, D3DXVECTOR4* out);
// Of two characters, the one that gives way: the lower priority number, else the slower one,
// else a fixed order by network id.
NPC_c* CharacterRightOfWay(NPC_c* a, NPC_c* b);
// Whether the square of side body_width around the point is free in the current cost layer.
bool CharacterAreaFree(NPC_c* character, const D3DXVECTOR4& point);
// Whether the square around the box's centre with the larger of its horizontal sides is free.
bool BoxAreaFree(const D3DXVECTOR4& min, const D3DXVECTOR4& max);
