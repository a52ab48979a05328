// MoveRoute.h -- the routes of the movement controller: one order turned into waypoints, a grid
// path in the open, a leg to the building that joins two path regions, and the building's own
// waypoint graph on and in buildings; and the rays that tell what the character and the goal
// stand on.
//
// Every operation works on the controller's state and returns true when a route was made. A
// route nests (a leg to a building's entry routes again) at most four deep: deeper is a failure,
// so a waypoint that leads back to its own building never recurses without end. The grid is
// searched in the layer of the character's size, and the layer is 0 again whenever a plan ends.
// Main thread only.
#pragma once
#include <cstdint>

#include "platform/d3dx/D3DXMath.h"

class ColMesh_t;
class SceneObject_c;
class TesselBuildingInfo_c;
struct ColHit_t;
struct MoveController_t;

// The deepest nesting of routes.
constexpr int32_t kMoveRouteDepthMax = 4;

// The distance in 3D when the heights differ by more than 2.0, else the horizontal one.
float MoveDistanceSq(const D3DXVECTOR4& a, const D3DXVECTOR4& b);
float MoveDistance(const D3DXVECTOR4& a, const D3DXVECTOR4& b);

// A route to the goal, clamped to the land; pick is set for an order of the player's pointer.
// A failed route keeps the character where it is (its goal becomes its position), except for a
// party member's one retry toward its last good goal.
bool MoveCtlRoute(MoveController_t* ctl, const D3DXVECTOR4& goal, bool pick);
bool MoveCtlPlanGrid(MoveController_t* ctl, const D3DXVECTOR4& start);
bool MoveCtlPlanBuilding(MoveController_t* ctl, const D3DXVECTOR4& start, bool pick);
bool MoveCtlEnterBuilding(MoveController_t* ctl, const D3DXVECTOR4& start);
bool MoveCtlWalkInBuilding(MoveController_t* ctl, const D3DXVECTOR4& start);
bool MoveCtlLeaveBuilding(MoveController_t* ctl, const D3DXVECTOR4& start, bool crossToBuilding);
// The current building's waypoints after waypoint from up to waypoint to.
bool BuildingRoute(MoveController_t* ctl, int32_t from, int32_t to);

// The static world under the point (from 2 above to 2 below), else the point itself.
D3DXVECTOR4 GroundPoint(MoveController_t* ctl, const D3DXVECTOR4& point);
// Whether a floor (mesh or static mesh) lies within 2 above or below the character.
bool StandingObject(MoveController_t* ctl, ColHit_t* hit);
// The building of the floor the character stands on, or null.
TesselBuildingInfo_c* MoveCtlCurrentBuilding(MoveController_t* ctl);
// The solid at the goal (a vertical segment of 1 above and below, or for a party member's pick
// the pick ray on to 8 beyond the goal) and the collision layer of its triangle (-1 for none).
bool GoalSurfaceLayer(MoveController_t* ctl, bool pick, int32_t* layer, ColHit_t* hit);
// Whether the same segment meets an item.
bool GoalOnItem(MoveController_t* ctl, bool pick);
// The part (0..6) whose triangle range holds the index, or -1.
int32_t CollisionLayerOfTriangle(const ColMesh_t* mesh, int32_t triangle);
