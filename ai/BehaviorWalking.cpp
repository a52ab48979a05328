// BehaviorWalking.cpp -- place, road and home walking, and the words that make them.
#include "ai/BehaviorWalking.h"

#include <cmath>
#include <cstring>

#include "HXWorld/LandGrid.h"
#include "ai/AILinks.h"
#include "ai/BehaviorMoves.h"
#include "ai/BehaviorWords.h"
#include "characters/ApproachOrders.h"
#include "characters/MoveController.h"
#include "characters/MoveRoute.h"
#include "characters/NPC.h"
#include "core/Report.h"
#include "core/NamedRandomGenerators.h"
#include "core/RandomLcg.h"
#include "core/Serialize.h"
#include "objects/PlaceTags.h"

namespace ai {
namespace {
// Walks characters to a tagged place, along a road route or home. Start checks that there is a
// goal, and Update is then called until it returns true; place and road walks leave a running
// movement alone and choose the next order once the controller is idle. Place walks keep their
// chosen position in m_Place, while road walks keep route names and resolve them to a pointer
// again before use. The script words at the end check their arguments and hand a new behaviour
// with its walk setting to the definition record.
constexpr char kHomeTag[] = "home_tag";
constexpr float kRingInner = 5.0f;
constexpr float kRingOuter = 64.0f;

// A name in its fixed field of 32 bytes; what is read is cut at the 32nd byte.
bool TransferName(Serializeable_c* stream, String_T<32>& name) {
  char* text = name.GetBuffer();
  // All 32 bytes travel in both directions, so writer and reader stay in step whatever the name's
  // length. A field read without a terminator keeps its first 31 characters.
  if (!stream->Transfer(text, 32)) return false;
  if (stream->IsReading()) text[31] = 0;
  return !stream->HasError();
}

// A position that is no finite number is the stream's error.
bool TransferPosition(Serializeable_c* stream, D3DXVECTOR4& position) {
  if (!stream->TransferValue(position)) return false;
  // A NaN in x, y or z would make the distance test in ArriveAtPlace false, and the walk would
  // count as arrived.
  if (stream->IsReading() && !(std::isfinite(position.x) && std::isfinite(position.y) &&
                               std::isfinite(position.z) && std::isfinite(position.w)))
    stream->SetError();
  return !stream->HasError();
}

// Asks for the place again when the last walk is over and the place is not reached yet; whether
// it is reached (the walk then stopped).
bool ArriveAtPlace(NPC_c* owner, const BehaviorPlace_t& place) {
  if (!MoveIdle(owner)) return false;
  // Height counts too, as the distance is 3D. At 1.5 units the square is 2.25 and the place is
  // reached; at 3 units it is 9 and the same goal is ordered again.
  if (DistanceSquared3(place.m_Position, *owner->GetPosition()) > kPlaceReachedSquared) {
    MoveCtlGoTo(&owner->m_MoveCtl, place.m_Position);
    return false;
  }
  MoveCtlStop(&owner->m_MoveCtl);
  return true;
}

// The route functions are links that may be unset; an unset one reads as no route, and the other
// route links are tested before their calls as well.
LandRoute_t* FindRoute(const char* name) {
  return g_AILinks.m_pfnRouteFind ? g_AILinks.m_pfnRouteFind(name) : nullptr;
}
}  // namespace

D3DXVECTOR4 RouteNodePoint(int32_t x, int32_t z) {
  // Cell (10, 20) gives x 10.5 and z 20.5, and the height is read at that centre rather than at
  // the cell's corner.
  const float px = static_cast<float>(x) + 0.5f, pz = static_cast<float>(z) + 0.5f;
  return D3DXVECTOR4(px, LandGetHeight(px, pz), pz, 1.0f);
}

BehaviorWalkToPlace_c::BehaviorWalkToPlace_c(const char* place, const char* name) : Behavior_c(name) {
  m_szPlaceName = place ? place : "";
  // The position is drawn at construction, and Clone copies it, so clones share this draw until
  // one of them picks or is given another place.
  PickPlace();
}

void BehaviorWalkToPlace_c::PickPlace() {
  D3DXVECTOR4 position(0.0f, 0.0f, 0.0f, 0.0f);
  if (PlaceTagGetRandom(m_szPlaceName.Get(), &position)) {
    m_Place.m_Position = position;
  } else {
    // Zeroes mark the place as unknown, which makes RefreshPlace try again at the next start. The
    // name is stored either way.
    m_Place.m_Position = D3DXVECTOR4(0.0f, 0.0f, 0.0f, 0.0f);
  }
  m_Place.m_szName = m_szPlaceName.Get();
}

bool BehaviorWalkToPlace_c::RefreshPlace() {
  // A known place is not drawn again, so a restarted walk keeps its goal.
  if (!m_Place.IsKnown() && std::strcmp(m_szPlaceName.Get(), kHomeTag) != 0) PickPlace();
  return m_Place.IsKnown();
}

bool BehaviorWalkToPlace_c::Serialize(Serializeable_c* stream) {
  // The order of the fields is the stream format, and the chain stops at the first one that fails.
  // The chosen position travels with the name, so the reader takes over the writer's random pick.
  return Behavior_c::Serialize(stream) && TransferName(stream, m_szPlaceName) &&
         TransferPosition(stream, m_Place.m_Position) && TransferName(stream, m_Place.m_szName);
}

// A walk already under way is not redirected: Update measures against the new place once the
// controller is idle. The answer is true even when no such tag is found.
bool BehaviorWalkToPlace_c::SetPlaceName(AIContext*, const char* name) {
  m_szPlaceName = name ? name : "";
  PickPlace();
  return true;
}

bool BehaviorWalkToPlace_c::SetPlace(AIContext* context, const void* place) {
  Behavior_c::SetPlace(context, place);
  // The cast is unchecked, so callers must pass a PlaceTagPick_t or null. The comparison is
  // case-sensitive, and a record for another place is ignored while the answer stays true.
  const auto* pick = static_cast<const PlaceTagPick_t*>(place);
  if (pick && std::strcmp(pick->m_szName.Get(), m_szPlaceName.Get()) == 0) {
    m_Place.m_Position = pick->m_Current;
    m_Place.m_szName = pick->m_szName.Get();
  }
  return true;
}

bool BehaviorWalkToPlace_c::Start(AIContext* context) {
  NPC_c* owner = BehaviorOwner(context);
  if (!RefreshPlace() || !owner) return false;
  MoveController_t* ctl = &owner->m_MoveCtl;
  MoveCtlStop(ctl);
  // Already within the controller's arrival distance no walk is ordered; Update makes the arrival
  // test.
  if (ctl->m_fArrivalDistance >= MoveDistance(*owner->GetPosition(), m_Place.m_Position)) return true;
  return MoveCtlGoTo(ctl, m_Place.m_Position);
}

bool BehaviorWalkToPlace_c::Update(double, AIContext* context) {
  NPC_c* owner = BehaviorOwner(context);
  return owner && ArriveAtPlace(owner, m_Place);
}

BehaviorWalkToPlaceWithCharacter_c::BehaviorWalkToPlaceWithCharacter_c(const char* place,
                                                                       float companionDistance)
    : BehaviorWalkToPlace_c(place, "WalkToPlaceWithCharacter"), m_fCompanionDistance(companionDistance) {}

// No movement is ordered here, because the walk may only begin once Update has seen the companion
// close by.
bool BehaviorWalkToPlaceWithCharacter_c::Start(AIContext*) { return RefreshPlace(); }

bool BehaviorWalkToPlaceWithCharacter_c::Update(double, AIContext* context) {
  NPC_c* owner = BehaviorOwner(context);
  if (!owner) return false;
  NPC_c* companion = SelectedCharacter(context);
  // A companion at exactly the distance is close enough. This test comes before the arrival test,
  // so the behaviour cannot finish without the companion, even at the place itself. Once the
  // companion is back, ArriveAtPlace finds the controller idle and orders the goal again.
  if (!companion || Distance3(*companion->GetPosition(), *owner->GetPosition()) > m_fCompanionDistance) {
    // The walker waits where it is for a companion to come close.
    MoveCtlStop(&owner->m_MoveCtl);
    return false;
  }
  return ArriveAtPlace(owner, m_Place);
}

BehaviorWalkOnRoad_c::BehaviorWalkOnRoad_c(const char* route) : Behavior_c("WalkOnRoad") {
  m_szRouteName = route ? route : "";
}

bool BehaviorWalkOnRoad_c::Serialize(Serializeable_c* stream) {
  // Only the name given at construction is added to the stream; m_iStep and m_szFoundRoute keep
  // the reader's own values.
  return Behavior_c::Serialize(stream) && TransferName(stream, m_szRouteName);
}

LandRoute_t* BehaviorWalkOnRoad_c::CurrentRoute() {
  m_pRoute = m_szFoundRoute.Get()[0] ? FindRoute(m_szFoundRoute.Get()) : nullptr;
  return m_pRoute;
}

// The new name goes into m_szFoundRoute, which Start tries before m_szRouteName, so it outranks
// the constructor's route on later starts. An unknown name leaves the current route and walk
// untouched.
bool BehaviorWalkOnRoad_c::SetRoute(AIContext* context, const char* name) {
  LandRoute_t* route = FindRoute(name ? name : "");
  if (!route) {
    Warning("BehaviorWalkOnRoad_c: no such route '%s'", name ? name : "");
    return false;
  }
  m_pRoute = route;
  m_szFoundRoute = name;
  // A running walk is restarted so that it heads for the new route now. If that Start fails, the
  // step stays at none from Stop and the next Update finishes the behaviour.
  if (m_bRunning) {
    Stop(context);
    Start(context);
  }
  return true;
}

bool BehaviorWalkOnRoad_c::Start(AIContext* context) {
  NPC_c* owner = BehaviorOwner(context);
  // The constructor's name is the fallback, used when no route was found before or the last one
  // can no longer be found.
  if (!CurrentRoute()) {
    m_pRoute = FindRoute(m_szRouteName.Get());
    if (m_pRoute) m_szFoundRoute = m_szRouteName.Get();
  }
  if (!m_pRoute || !owner) return false;
  // A route without points has nowhere to lead.
  if (!g_AILinks.m_pfnRouteNodeCount || g_AILinks.m_pfnRouteNodeCount(m_pRoute) <= 0) return false;
  // If no nearest point is given, Start still succeeds, but the step is none and the first Update
  // ends the behaviour.
  GoToNearest(owner);
  return true;
}

bool BehaviorWalkOnRoad_c::Stop(AIContext*) {
  // Only the step is cleared; the movement last ordered is not halted here.
  m_iStep = ROAD_STEP_NONE;
  return true;
}

void BehaviorWalkOnRoad_c::GoToNearest(NPC_c* owner) {
  const D3DXVECTOR4& at = *owner->GetPosition();
  int32_t x = 0, z = 0;
  if (!g_AILinks.m_pfnRouteNearestNode || !g_AILinks.m_pfnRouteNearestNode(m_pRoute, at.x, at.z, &x, &z)) {
    m_iStep = ROAD_STEP_NONE;
    return;
  }
  MoveCtlGoTo(&owner->m_MoveCtl, RouteNodePoint(x, z));
  m_iStep = ROAD_STEP_TO_ROAD;
}

void BehaviorWalkOnRoad_c::PickNext(NPC_c* owner) {
  const D3DXVECTOR4& at = *owner->GetPosition();
  // The outer radius is passed before the inner one. Index 0 stands both for no point in the ring
  // and for the route's first point, so both lead to the random draw below.
  int32_t i = g_AILinks.m_pfnRouteRingNode
                  ? g_AILinks.m_pfnRouteRingNode(m_pRoute, kRingOuter, kRingInner, at.x, at.z)
                  : 0;
  const int32_t count = g_AILinks.m_pfnRouteNodeCount ? g_AILinks.m_pfnRouteNodeCount(m_pRoute) : 0;
  // No point in the ring (or the route's first one): a point drawn over the whole route.
  if (i == 0) i = static_cast<int32_t>(RandomLcgIndex(g_BehaviorRandom.State(), count > 0 ? count : 0));
  int32_t x = 0, z = 0;
  if (!g_AILinks.m_pfnRouteNode || !g_AILinks.m_pfnRouteNode(m_pRoute, i, &x, &z)) {
    m_iStep = ROAD_STEP_NONE;
    return;
  }
  MoveCtlGoTo(&owner->m_MoveCtl, RouteNodePoint(x, z));
  m_iStep = ROAD_STEP_ON_ROAD;
}

bool BehaviorWalkOnRoad_c::Update(double, AIContext* context) {
  NPC_c* owner = BehaviorOwner(context);
  // CurrentRoute must run first: it refreshes m_pRoute, which GoToNearest and PickNext use without
  // testing it. A route that is gone ends the behaviour.
  if (!CurrentRoute() || m_iStep == ROAD_STEP_NONE || !owner) return true;
  if (!MoveIdle(owner)) return false;
  const D3DXVECTOR4& at = *owner->GetPosition();
  // The lowest flag bit of the cell under the walker makes the choice, not m_iStep: set, the walk
  // goes on to another point; clear, it returns to the route's nearest one.
  if (LandCellFlags(at.x, at.z) & 1)
    PickNext(owner);
  else
    GoToNearest(owner);
  return false;
}

bool BehaviorGotoHomepoint_c::Start(AIContext* context) {
  NPC_c* owner = BehaviorOwner(context);
  // With a distance of 10, a character 6 units from home does not start and one exactly 10 away
  // does. A distance of 0 lets the walk start even at home.
  return owner && Distance3(*owner->GetPosition(), owner->m_Home) >= m_fDistance;
}

bool BehaviorGotoHomepoint_c::Update(double, AIContext* context) {
  NPC_c* owner = BehaviorOwner(context);
  // The order is repeated in each update, and the answer of GoToPosition decides when the
  // behaviour is finished.
  return owner && GoToPosition(owner, owner->m_Home);
}

bool BehaviorGotoHomepoint_c::Stop(AIContext* context) {
  StandStill(BehaviorOwner(context));
  return true;
}
}  // namespace ai

namespace {
using namespace ai::words;

int BehaviorWalkToPlace(lua_State* state) {
  const int count = Count(state);
  ai::DefinitionState_t* definition = Open(state);
  // The type test is strict: a number is not taken as a place name, although Lua could convert it.
  // With no arguments the string test already fails.
  if (!definition || !IsString(state, 1) || count < 1 || count > 2 || (count == 2 && !IsBoolean(state, 2)))
    return Fail(state, "Behavior_WalkToPlace: error");
  Define(definition, new ai::BehaviorWalkToPlace_c(lua_tostring(state, 1)),
         count == 2 && Flag(state, 2) ? 1 : 0);
  return Answer(state, true);
}

int BehaviorWalkToPlaceWithCharacter(lua_State* state) {
  const int count = Count(state);
  ai::DefinitionState_t* definition = Open(state);
  if (!definition || count < 1 || count > 3 || !IsString(state, 1) || (count >= 2 && !IsFinite(state, 2)) ||
      (count == 3 && !IsBoolean(state, 3)))
    return Fail(state, "Behavior_WalkToPlaceWithCharacter: error");
  // Without a second argument the companion may be up to 8 units away.
  const float distance = count >= 2 ? Number(state, 2) : 8.0f;
  Define(definition, new ai::BehaviorWalkToPlaceWithCharacter_c(lua_tostring(state, 1), distance),
         count == 3 && Flag(state, 3) ? 1 : 0);
  return Answer(state, true);
}

int BehaviorWalkOnRoad(lua_State* state) {
  const int count = Count(state);
  ai::DefinitionState_t* definition = Open(state);
  if (!definition || count < 1 || count > 2 || !IsString(state, 1) || (count == 2 && !IsBoolean(state, 2)))
    return Fail(state, "Behavior_WalkOnRoad error");
  Define(definition, new ai::BehaviorWalkOnRoad_c(lua_tostring(state, 1)),
         count == 2 && Flag(state, 2) ? 1 : 0);
  return Answer(state, true);
}

// Answers the number 0 whatever happens; a wrong list still makes the behaviour (0.0, running).
int BehaviorGotoHomepoint(lua_State* state) {
  const int count = Count(state);
  ai::DefinitionState_t* definition = Open(state);
  float distance = 0.0f;
  bool walk = false;
  if (definition) {
    if (count > 2 || (count >= 1 && !IsFinite(state, 1)) || (count == 2 && !IsBoolean(state, 2))) {
      Report(state, "Behavior_GotoHomepoint: invalid params");
    } else {
      distance = count >= 1 ? Number(state, 1) : 0.0f;
      walk = count == 2 && Flag(state, 2);
    }
    // One definition serves both paths: after a bad list the distance is still 0, which lets the
    // walk start from anywhere.
    Define(definition, new ai::BehaviorGotoHomepoint_c(distance), walk ? 1 : 0);
  } else {
    Report(state, "Behavior_GotoHomepoint: error");
  }
  lua_pushnumber(state, 0);
  return 1;
}
}  // namespace

const luaL_Reg g_BehaviorWalkingWords[] = {
    {"WalkToPlace", BehaviorWalkToPlace},
    {"WalkToPlaceWithCharacter", BehaviorWalkToPlaceWithCharacter},
    {"WalkOnRoad", BehaviorWalkOnRoad},
    {"GotoHomepoint", BehaviorGotoHomepoint},
    {nullptr, nullptr},
};
