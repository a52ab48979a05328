// BehaviorWalking.h -- the behaviours that walk a character somewhere fixed: to a place tag, to a
// place tag with a companion close by, along a road route without end, and home.
//
// A walk is ordered from the movement controller and is over when the controller goes idle (the
// character arrived, stalled or found no route); the behaviour then measures what is left: within
// 2.0 of the place it is done, else it asks for the same goal again. They never give up on their
// own: the brain switches away. Main thread only.
#pragma once
#include <cstdint>

#include "ai/BehaviorBase.h"
#include "core/String.h"
#include "platform/d3dx/D3DXMath.h"

struct LandRoute_t;
struct luaL_Reg;

namespace ai {
// Closeness to a place: a squared 3D distance of at most 4.0 is there.
constexpr float kPlaceReachedSquared = 4.0f;

// A place tag's chosen position and its name; a position whose x, y and z are 0 is no place.
struct BehaviorPlace_t {
  D3DXVECTOR4 m_Position{0.0f, 0.0f, 0.0f, 0.0f};
  String_T<32> m_szName;
  bool IsKnown() const { return m_Position.x != 0.0f || m_Position.y != 0.0f || m_Position.z != 0.0f; }
};

class BehaviorWalkToPlace_c : public Behavior_c {
 public:
  BehaviorWalkToPlace_c(const char* place, const char* name = "WalkToPlace");
  BehaviorWalkToPlace_c(const BehaviorWalkToPlace_c&) = default;
  bool Serialize(Serializeable_c* stream) override;
  bool SetPlaceName(AIContext* context, const char* name) override;
  // Takes the record (a PlaceTagPick_t) when it names this behaviour's place exactly.
  bool SetPlace(AIContext* context, const void* place) override;
  Behavior_c* Clone() const override { return new BehaviorWalkToPlace_c(*this); }
  bool Start(AIContext* context) override;
  bool Update(double dt, AIContext* context) override;

  // Looks the place tag up again: one of its positions at random, or no place.
  void PickPlace();
  // The first start step: a missing place is looked up again, unless it is the home tag, whose
  // place only a record brings. Whether the place is known.
  bool RefreshPlace();

  String_T<32> m_szPlaceName;
  BehaviorPlace_t m_Place;
};

// The companion is the behaviour's target; the walker waits while it is farther than the distance.
class BehaviorWalkToPlaceWithCharacter_c : public BehaviorWalkToPlace_c {
 public:
  BehaviorWalkToPlaceWithCharacter_c(const char* place, float companionDistance);
  BehaviorWalkToPlaceWithCharacter_c(const BehaviorWalkToPlaceWithCharacter_c&) = default;
  Behavior_c* Clone() const override { return new BehaviorWalkToPlaceWithCharacter_c(*this); }
  bool Start(AIContext* context) override;
  bool Update(double dt, AIContext* context) override;

  float m_fCompanionDistance;
};

enum BehaviorRoadStep_t : int32_t {
  ROAD_STEP_NONE,
  ROAD_STEP_TO_ROAD,
  ROAD_STEP_ON_ROAD,
};

class BehaviorWalkOnRoad_c : public Behavior_c {
 public:
  explicit BehaviorWalkOnRoad_c(const char* route);
  BehaviorWalkOnRoad_c(const BehaviorWalkOnRoad_c&) = default;
  // The route is not streamed: it is looked up by its name again.
  bool Serialize(Serializeable_c* stream) override;
  bool SetRoute(AIContext* context, const char* name) override;
  Behavior_c* Clone() const override { return new BehaviorWalkOnRoad_c(*this); }
  bool Start(AIContext* context) override;
  bool Stop(AIContext* context) override;
  bool Update(double dt, AIContext* context) override;

  // To the route's point nearest the character; the step none when the route gives none.
  void GoToNearest(NPC_c* owner);
  // To a point of the ring 5 to 64 units away, else one drawn over the whole route.
  void PickNext(NPC_c* owner);

  // The route of the name last found, looked up again at each use: the level's route table goes
  // with its level, so a kept pointer could outlive its route. Null when there is none.
  LandRoute_t* CurrentRoute();

  int32_t m_iStep = ROAD_STEP_NONE;
  LandRoute_t* m_pRoute = nullptr;  // the level's, as CurrentRoute last found it; not owned
  String_T<32> m_szRouteName;
  String_T<256> m_szFoundRoute;  // the name m_pRoute was found by; empty before the first find
};

class BehaviorGotoHomepoint_c : public Behavior_c {
 public:
  explicit BehaviorGotoHomepoint_c(float distance) : Behavior_c("GotoHomepoint"), m_fDistance(distance) {}
  BehaviorGotoHomepoint_c(const BehaviorGotoHomepoint_c&) = default;
  Behavior_c* Clone() const override { return new BehaviorGotoHomepoint_c(*this); }
  bool Start(AIContext* context) override;
  bool Stop(AIContext* context) override;
  bool Update(double dt, AIContext* context) override;

  float m_fDistance;
};

// The point of a route node: the centre of its cell, at the land's height there.
D3DXVECTOR4 RouteNodePoint(int32_t x, int32_t z);
}  // namespace ai

// "WalkToPlace", "WalkToPlaceWithCharacter", "WalkOnRoad", "GotoHomepoint"; ends with a null name.
extern const luaL_Reg g_BehaviorWalkingWords[];
