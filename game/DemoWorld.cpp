// DemoWorld.cpp -- the demo landscape with its lake and its house, seen through the player camera
// (looking at the party member with the focus once the party has one) and, every so often while
// the party is empty, a scene camera flying the demo track around it, with a figure walking round
// the hill.
#include "game/DemoWorld.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "HXRender/rmode.h"
#include "HXRender/rmode_texload.h"
#include "HXRender/rscreen.h"
#include "HXWorld/LandTileCache.h"
#include "HXWorld/ModuleTessel.h"
#include "HXWorld/TesselLandObject.h"
#include "HXWorld/TesselLandscape.h"
#include "HXWorld/TesselWorld.h"
#include "HXWorld/GameCameraControllers.h"
#include "HXWorld/LandGrid.h"
#include "HXWorld/TesselBuildingInfo.h"
#include "HXWorld/Water.h"
#include "characters/NPC.h"
#include "characters/NavGrid.h"
#include "characters/Party.h"
#include "characters/PlayerCamera.h"
#include "core/ConsoleCommand.h"
#include "core/CurrentWorld.h"
#include "core/LandGrid.h"
#include "core/ModuleQrnConfig.h"
#include "scene/Camera.h"
#include "scene/CameraRegistry.h"
#include "scene/SceneCamera.h"
#include "scene/MeshInstance.h"
#include "scene/SceneMeshObject.h"
#include "scene/Pers.h"
#include "scene/SceneFrame.h"
#include "scene/TesselAnimatedActor.h"

namespace {

constexpr int kTiles = 8;
constexpr int kCells = kTiles * TesselWorld_c::kTileSize;
constexpr float kWaterLevel = 98.5f;
double g_dTime = 0.0;
bool g_bStarted = false;
SceneCameraTrack_c* g_pFlight = nullptr;  // one reference
constexpr double kFirstFlight = 3.0;           // seconds into the demo
constexpr double kFlightEvery = 20.0;          // seconds from one flight to the next
// The demo turns the player camera slowly round its target from the start yaw.
constexpr double kStartYaw = 3.1415927;
constexpr double kYawSpeed = 0.1;  // radians a second
NPC_c* g_pFocus = nullptr;         // the member the camera was last aimed at (not counted)
// The demo's house, a few steps from the land's centre with its door to the camera's start, and
// the building that holds it.
constexpr float kHouseX = 69.0f, kHouseZ = 57.0f, kHouseTurn = 2.6f;
TesselBuildingInfo_c* g_pBuilding = nullptr;  // one reference, the world another
SceneStaticMesh_c* g_pHouse = nullptr;        // one reference, the world another
// The wall: fences of 3 units side by side along x at z = kWallZ, between the land's centre and
// the house.
constexpr int kWallFences = 4;
// Each fence is a strip of one side: a second turned round shows the wall from the other side.
constexpr int kWallMeshes = 2 * kWallFences;
constexpr float kWallX0 = 61.0f, kWallZ = 61.5f, kFenceWidth = 3.0f;
// On the first map's land the wall stands on the valley's floor south-west of the house, clear of
// the ridge's steep edge, with room to walk round both its ends.
constexpr float kLandWallX0 = 50.0f, kLandWallZ = 46.5f;
float g_fWallX0 = kWallX0, g_fWallZ = kWallZ;
SceneStaticMesh_c* g_apWall[kWallMeshes] = {};  // one reference each, the world another
// The house's waypoints in its own frame: the entry before its door (-z), two inside, the exit
// behind it; links run along the chain both ways.
struct DemoWaypoint_t {
  float x, y, z;
  uint32_t flags;
};
constexpr DemoWaypoint_t kHouseWays[] = {
    {0.0f, 0.0f, -2.0f, 1}, {0.0f, 0.05f, -0.5f, 0}, {0.0f, 0.05f, 0.5f, 0}, {0.0f, 0.0f, 2.0f, 2}};
constexpr int kHouseWayCount = static_cast<int>(sizeof(kHouseWays) / sizeof(kHouseWays[0]));
Pers_c* g_pFigureKind = nullptr;
TesselAnimatedActor_c* g_pFigure = nullptr;  // one reference, the world another
float g_fFigureAngle = 0.0f;
int g_iFigurePhase = -1;
// The figure walks round the hill of the demo landscape, and on the first map's land round a
// meadow north-west of the valley, clear of the road, the pond and the ridge.
constexpr float kHillX = 84.0f, kHillZ = 70.0f;
constexpr float kMeadowX = 44.0f, kMeadowZ = 84.0f;
float g_fFigureCentreX = kHillX, g_fFigureCentreZ = kHillZ;
// The lake of the first map's land: its pond west of the valley lies below this height, the
// valley above it.
constexpr float kLandLakeLevel = 1000.0f;

float Height(int cx, int cz) {
  const float x = static_cast<float>(cx), z = static_cast<float>(cz);
  const float hill = (x - 84.0f) * (x - 84.0f) + (z - 70.0f) * (z - 70.0f);
  return 100.0f + 5.0f * std::sin(x * 0.07f) * std::cos(z * 0.05f) + 2.0f * std::sin((x + z) * 0.13f) +
         14.0f * std::exp(-hill / 300.0f);
}

uint8_t Weight(float v) {
  return static_cast<uint8_t>(std::lround(std::fmin(std::fmax(v, 0.0f), 1.0f) * 255.0f));
}

// A landscape texture of the media, repeated every `repeat` cells.
int32_t Layer(TesselWorld_c* world, const char* file, float repeat) {
  auto* record = new TesselTextureObject_t;
  record->SetTexture(RenderTextureLoadNamed(file, D3DPOOL_MANAGED));
  const float scale = 1.0f / repeat, zero = 0.0f;
  std::memcpy(&record->m_auParams[0], &scale, sizeof scale);
  std::memcpy(&record->m_auParams[1], &scale, sizeof scale);
  std::memcpy(&record->m_auParams[2], &zero, sizeof zero);
  std::memcpy(&record->m_auParams[3], &zero, sizeof zero);
  return world->AddLandscapeTexture(record);
}

// The player camera's spectator controller, or null. It is looked up each time, never kept: the
// camera system's reset on leaving a game deletes the camera with its controller, and the next
// game makes them again.
mqCamCtl_Spectator_c* Spectator() {
  Camera_c* camera = CameraFind(kPlayerCameraName);
  return camera ? dynamic_cast<mqCamCtl_Spectator_c*>(camera->GetController()) : nullptr;
}

// The "playercamera" over the land's centre, as the game makes it, with its spectator
// controller; and the scene camera of the demo flight.
void StartCameras() {
  EnsurePlayerCamera();
  if (!Spectator()) return;
  CameraTrackPrefetch("demo_flight");
  g_pFlight = new SceneCameraTrack_c("demo_flight", "demo_flight", 1.0, SCENE_CAMERA_MIDDLE);
  g_pFlight->m_Track.SetLoop(false);
  g_pFocus = nullptr;
}

// The party member with the camera focus, or null.
NPC_c* FocusedMember() {
  for (int32_t i = 0; i < PartyCount(); ++i)
    if (NPC_c* member = PartyMember(i); member->m_uPartyFlags & NPC_PARTY_FOCUS) return member;
  return nullptr;
}

// The player camera looks at the member that took the focus, once each time the focus moves.
void CameraFollowFocus() {
  NPC_c* focus = FocusedMember();
  if (focus == g_pFocus) return;
  g_pFocus = focus;
  mqCamCtl_Spectator_c* spectator = Spectator();
  if (!focus || !spectator) return;
  const D3DXMATRIX& at = focus->GetTransform();
  spectator->FocusOnActor(D3DXVECTOR4(at._41, at._42, at._43, 1.0f));
}

// The house's waypoint graph, as a building script gives it: the waypoint box over the house's
// bounds (with room for the entry and exit before and behind it), each waypoint in the group of
// its cell, one more that no cell holds, then the links.
void HouseWaypoints(const D3DXMATRIX& placement) {
  const D3DXVECTOR4 min(-4.0f, -1.0f, -4.0f, 1.0f), max(4.0f, 4.0f, 4.0f, 1.0f);
  if (!g_pBuilding->StartWays(kHouseWayCount + 1)) return;
  g_pBuilding->SetWaysBox(min, max);
  int stored[kHouseWayCount];
  int next = 0;
  for (int cell = 0; cell < 256; ++cell) {
    g_pBuilding->SetWaysGroup(cell);
    for (int i = 0; i < kHouseWayCount; ++i) {
      const DemoWaypoint_t& w = kHouseWays[i];
      const int column = static_cast<int>((w.x - min.x) / (max.x - min.x) * 16.0f);
      const int row = static_cast<int>((w.z - min.z) / (max.z - min.z) * 16.0f);
      if (row * 16 + column != cell) continue;
      g_pBuilding->AddWaypoint(D3DXVECTOR4(w.x, w.y, w.z, 1.0f), w.flags, placement);
      stored[i] = next++;
    }
  }
  g_pBuilding->AddWaypoint(D3DXVECTOR4(0.0f, 0.0f, 0.0f, 1.0f), 0, placement);
  g_pBuilding->StartWayLinks(2 * kHouseWayCount);
  for (int k = 0; k < next; ++k)
    for (int i = 0; i < kHouseWayCount; ++i) {
      if (stored[i] != k) continue;
      if (i > 0) g_pBuilding->AddWayLink(k, stored[i - 1]);
      if (i + 1 < kHouseWayCount) g_pBuilding->AddWayLink(k, stored[i + 1]);
    }
  g_pBuilding->EndWays();
}

// A lake below the level, the sky reflected in it and the land refracted through it (the screen
// keeps the front copy for that), foam along its shores.
void LakeStart(float level) {
  ScreenSetBuffers(ScreenGetBufferFlags() | SCREEN_FLAG_FRONT_COPY);
  WaterSettings_t water;
  water.fHeight = level;
  std::strcpy(water.szEnvTexture, "sky.dds");
  std::strcpy(water.szFoamTexture[0], "white.tga");
  water.fTexScaleX = water.fTexScaleZ = 0.125f;
  WaterSetup(&water, false);
  WaterBuildCoverage(level);
}

// The fences of the wall, standing on the land; their collision is the fence's own.
void WallStart() {
  for (int i = 0; i < kWallMeshes; ++i) {
    SceneStaticMesh_c* fence = SceneMeshCreate("fence.msh", 0, nullptr);
    if (!fence) return;
    fence->SetCollisionMesh("demo_wall.cms", false);
    const float x = g_fWallX0 + kFenceWidth * (static_cast<float>(i % kWallFences) + 0.5f);
    D3DXMATRIX turn, move, at;
    D3DXMatrixRotationY(&turn, i < kWallFences ? 0.0f : 3.1415927f);
    D3DXMatrixTranslation(&move, x, LandGetHeight(x, g_fWallZ), g_fWallZ);
    D3DXMatrixMultiply(&at, &turn, &move);
    fence->SetTransform(at);
    // The world takes the reference it was made with; the wall keeps one of its own.
    WorldAddObject(fence);
    fence->AddRef();
    g_apWall[i] = fence;
  }
}

void WallStop() {
  for (SceneStaticMesh_c*& fence : g_apWall) {
    if (!fence) continue;
    WorldDeleteObject(fence);
    fence->Release();
    fence = nullptr;
  }
}

// The house of the demo on the ground, turned a little, as a building holding it with one zone
// round its rooms, so that its roof fades while the focus is inside, a floor that routes find
// under a goal and under the walker, and its waypoints.
void BuildingStart() {
  g_pHouse = SceneMeshCreate("house.msh", 0, nullptr);
  if (!g_pHouse) return;
  const BoundingBox_t bounds = g_pHouse->GetInstance()->GetLocalBounds();
  g_pBuilding = new TesselBuildingInfo_c(bounds);
  auto* rooms = new BoxZone_t;
  std::snprintf(rooms->m_szName, sizeof(rooms->m_szName), "rooms");
  rooms->m_LocalBox = bounds;
  // A zone of the fade only: a zone characters ask for (flag 1) would be open ground to routes,
  // and the house's floor is the building's own.
  rooms->m_uFlags = 0;
  g_pBuilding->AddZone(rooms);
  g_pBuilding->SetMainBuilding(g_pHouse);
  g_pHouse->m_pBuilding = g_pBuilding;
  D3DXMATRIX turn, move, placement;
  D3DXMatrixRotationY(&turn, kHouseTurn);
  D3DXMatrixTranslation(&move, kHouseX, LandGetHeight(kHouseX, kHouseZ), kHouseZ);
  D3DXMatrixMultiply(&placement, &turn, &move);
  g_pHouse->SetTransform(placement);
  g_pBuilding->Place(placement);
  // Its floor is the building's, which routes look for under a goal and under the walker.
  g_pHouse->SetCollisionMesh("house_floor.cms", false);
  HouseWaypoints(placement);
  // The world takes the references they were made with.
  WorldAddObject(g_pHouse);
  g_pHouse->AddRef();
  WorldAddObject(g_pBuilding);
  g_pBuilding->AddRef();
}

void BuildingStop() {
  if (g_pHouse) {
    WorldDeleteObject(g_pHouse);
    g_pHouse->m_pBuilding = nullptr;
    g_pHouse->Release();
  }
  if (g_pBuilding) {
    WorldDeleteObject(g_pBuilding);
    g_pBuilding->Release();
  }
  g_pBuilding = nullptr;
  g_pHouse = nullptr;
}

// The figure of "demo_figure.per" on the hill, walking round it; none without its setup or mesh.
void FigureStart() {
  g_pFigureKind = PersLock("demo_figure");
  MeshInstance_c* instance = g_pFigureKind ? MeshInstanceCreate(g_pFigureKind->GetBodyMesh(), 0) : nullptr;
  if (!instance) return;
  g_pFigure = new TesselAnimatedActor_c(instance, nullptr);
  const PersPhysic_t* physic = g_pFigureKind->GetPhysic();
  g_pFigure->InitAnimations(g_pFigureKind->GetAnimStorage(), physic->WalkFactor(), physic->RunFactor(),
                            physic->RotationFactor());
  g_pFigure->ScaleTo(physic->m_fScale, 0.0);
  g_pFigure->m_uFlags |= SCENE_OBJECT_ALWAYS_UPDATED;
  WorldAddObject(g_pFigure);
  g_pFigure->AddRef();
  g_fFigureAngle = 0.0f;
  g_iFigurePhase = -1;
}

void FigureStop() {
  if (g_pFigure) {
    WorldDeleteObject(g_pFigure);
    g_pFigure->Release();
  }
  if (g_pFigureKind) g_pFigureKind->Release();
  g_pFigure = nullptr;
  g_pFigureKind = nullptr;
}

// A round of 16 seconds: walking, standing and waving, running, walking again.
void FigureFrame(double dt) {
  if (!g_pFigure) return;
  const double t = std::fmod(g_dTime, 16.0);
  const int phase = t < 6.0 ? 0 : t < 9.0 ? 1 : t < 13.0 ? 2 : 0;
  if (phase != g_iFigurePhase) {
    g_iFigurePhase = phase;
    g_pFigure->StopHalf(1);
    static const char* const kStates[] = {"walk", "idle", "run "};
    g_pFigure->PlayAnimState(AnimStateFromString(kStates[phase]), 0, 0);
    if (phase == 1) g_pFigure->PlayAnimState(AnimStateFromString("wave"), 0, 1);
  }
  const PersPhysic_t* physic = g_pFigureKind->GetPhysic();
  const float speed = phase == 0 ? physic->m_fWalkGameSpeed : phase == 2 ? physic->m_fRunGameSpeed : 0.0f;
  constexpr float kRadius = 14.0f;
  g_fFigureAngle += static_cast<float>(speed * physic->m_fScale * dt / kRadius);
  const float x = g_fFigureCentreX + kRadius * std::cos(g_fFigureAngle);
  const float z = g_fFigureCentreZ + kRadius * std::sin(g_fFigureAngle);
  g_pFigure->SetPosition(D3DXVECTOR4(x, LandGetHeight(x, z), z, 1));
  // Facing along the circle, the way it walks.
  g_pFigure->TurnTo(D3DXVECTOR4(-std::sin(g_fFigureAngle), 0, std::cos(g_fFigureAngle), 1), 0.25);
}

}  // namespace

void DemoWorldStart() {
  if (!GetModuleTessel()->IsStarted() || g_pTesselWorld) return;
  auto* world = new TesselWorld_c(kTiles, kTiles);
  SetCurrentTesselWorld(world, false);
  world->Release();
  const int32_t layers[3] = {Layer(world, "land_soil.dds", 8.0f), Layer(world, "land_grass.dds", 6.0f),
                             Layer(world, "land_rock.dds", 10.0f)};
  for (int cz = 0; cz < kCells; ++cz)
    for (int cx = 0; cx < kCells; ++cx) {
      LandCell_t* cell = LandGridCell(cx, cz);
      const float h = Height(cx, cz);
      cell->m_iHeight = static_cast<int16_t>(std::lround(h * 16.0f));
      // Grass on the low ground, rock on the heights, soil between and under both.
      cell->m_aWeights[0] = 255;
      cell->m_aWeights[1] = Weight((104.0f - h) / 6.0f);
      cell->m_aWeights[2] = Weight((h - 110.0f) / 5.0f);
    }
  for (int tz = 0; tz < kTiles; ++tz)
    for (int tx = 0; tx < kTiles; ++tx) {
      TesselLandObject_c* patch = world->GetLandObjectAt(tx, tz);
      for (int k = 0; k < TesselLandObject_c::kLayers; ++k) patch->m_aiTextures[k] = k < 3 ? layers[k] : -1;
      world->ReleaseLandObject(patch, false);
    }
  world->RefreshLandObjects();
  world->FinishLoad();
  LandTileCacheInvalidate();
  // The lighting keys of the day and the running clock.
  ConsoleCommandCall("exec", "demo.ls");
  LakeStart(kWaterLevel);
  StartCameras();
  // The demo land's navigation grid; a map's loading builds it over what stands on the land.
  NavGridCreate(kCells, kCells);
  BuildingStart();
  WallStart();
  FigureStart();
  // The demo's cut-scene definitions.
  ConsoleCommandCall("cs");
  g_dTime = 0.0;
  g_bStarted = true;
}

void DemoWorldPlaceOnLand() {
  if (!g_bStarted || !g_pTesselWorld) return;
  // The objects still stand in the current world when the level made no world of its own.
  const SceneObject_c* placed[] = {g_pHouse, g_pBuilding, g_apWall[0], g_pFigure};
  bool gone = false;
  for (const SceneObject_c* object : placed)
    gone = gone || (object && (object->m_uFlags & SCENE_OBJECT_REMOVED));
  if (!gone) return;
  // Their world deleted them with itself: the demo lets go of them and makes them again on the land.
  FigureStop();
  WallStop();
  BuildingStop();
  g_fFigureCentreX = kMeadowX, g_fFigureCentreZ = kMeadowZ;
  g_fWallX0 = kLandWallX0, g_fWallZ = kLandWallZ;
  BuildingStart();
  WallStart();
  FigureStart();
  LakeStart(kLandLakeLevel);
  // The player camera looks at the new land's middle until the party takes the focus, at its
  // height at once (the land lies far above or below the demo landscape). A game left before
  // this load took the camera with it: the land's is made as the game makes it.
  EnsurePlayerCamera();
  if (mqCamCtl_Spectator_c* spectator = Spectator()) {
    spectator->FocusOnActor(LandGetCentreHeight());
    spectator->m_Height.m_fValue = spectator->m_Height.m_fTarget;
    spectator->m_Height.m_dTimeLeft = 0.0;
  }
}

void DemoWorldStep(double dt) {
  if (!g_bStarted || !g_pTesselWorld) return;
  const double before = g_dTime;
  g_dTime += dt;
  // The player camera turns slowly round its target, which is the focused member once the party
  // has one; until then the flight takes the view now and then.
  CameraFollowFocus();
  if (mqCamCtl_Spectator_c* spectator = Spectator())
    FadeValueStart(&spectator->m_Yaw, static_cast<float>(kStartYaw + g_dTime * kYawSpeed), 0.0);
  auto flights = [](double t) { return std::floor((t - kFirstFlight) / kFlightEvery); };
  if (g_pFlight && !g_pFocus && flights(before) != flights(g_dTime)) g_pFlight->Activate();
  if (g_pFlight) g_pFlight->UpdateInList(dt);
  FigureFrame(dt);
}

void DemoWorldLeaveGame() { g_pFocus = nullptr; }

void DemoWorldStop() {
  if (!g_bStarted) return;
  g_bStarted = false;
  g_fFigureCentreX = kHillX, g_fFigureCentreZ = kHillZ;
  g_fWallX0 = kWallX0, g_fWallZ = kWallZ;
  FigureStop();
  WallStop();
  BuildingStop();
  g_pFocus = nullptr;
  if (g_pFlight) g_pFlight->Release();
  g_pFlight = nullptr;
  WaterSettings_t none;
  WaterSetup(&none, false);
  WaterFreeCoverage();
  CameraClearAll();
  SetCurrentTesselWorld(nullptr, false);
}

TesselBuildingInfo_c* DemoWorldHouse() { return g_bStarted ? g_pBuilding : nullptr; }

bool DemoWorldWallEnds(float* x0, float* z0, float* x1, float* z1) {
  if (!g_bStarted || !g_apWall[0]) return false;
  *x0 = g_fWallX0, *z0 = g_fWallZ, *x1 = g_fWallX0 + kFenceWidth * kWallFences, *z1 = g_fWallZ;
  return true;
}

int DemoWorldWallToGrid() {
  int drawn = 0;
  for (int i = 0; i < kWallFences; ++i)
    if (g_apWall[i] && g_apWall[i]->AddToNavGridLayer4(false)) ++drawn;
  return drawn;
}
