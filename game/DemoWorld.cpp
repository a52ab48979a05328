// DemoWorld.cpp -- the demo landscape, seen through the player camera and, every so often, a
// scene camera flying the demo track around it.
#include "game/DemoWorld.h"

#include <cmath>
#include <cstring>

#include "HXRender/rmode.h"
#include "HXRender/rmode_texload.h"
#include "HXRender/rscreen.h"
#include "HXWorld/LandTileCache.h"
#include "HXWorld/ModuleTessel.h"
#include "HXWorld/ScreenFade.h"
#include "HXWorld/TesselLandObject.h"
#include "HXWorld/TesselLandscape.h"
#include "HXWorld/TesselWorld.h"
#include "HXWorld/GameCameraControllers.h"
#include "HXWorld/Water.h"
#include "HXWorld/WorldRender.h"
#include "HXWorld/WorldView.h"
#include "core/ConsoleCommand.h"
#include "core/LandGrid.h"
#include "core/ModuleQrnConfig.h"
#include "scene/Camera.h"
#include "scene/CameraRegistry.h"
#include "scene/SceneCamera.h"

namespace {

constexpr int kTiles = 8;
constexpr int kCells = kTiles * TesselWorld_c::kTileSize;
constexpr float kCentre = kCells / 2.0f;
constexpr float kWaterLevel = 98.5f;
double g_dTime = 0.0;
bool g_bStarted = false;
mqCamCtl_Spectator_c* g_pSpectator = nullptr;  // the player camera's, owned by the camera
SceneCameraTrack_c* g_pFlight = nullptr;       // one reference
constexpr double kFirstFlight = 3.0;           // seconds into the demo
constexpr double kFlightEvery = 20.0;          // seconds from one flight to the next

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
  record->SetTexture(RenderTextureLoad(file, false, D3DPOOL_MANAGED));
  const float scale = 1.0f / repeat, zero = 0.0f;
  std::memcpy(&record->m_auParams[0], &scale, sizeof scale);
  std::memcpy(&record->m_auParams[1], &scale, sizeof scale);
  std::memcpy(&record->m_auParams[2], &zero, sizeof zero);
  std::memcpy(&record->m_auParams[3], &zero, sizeof zero);
  return world->AddLandscapeTexture(record);
}

// The "playercamera" over the land's centre, looking down the way the game's camera starts, with
// the spectator controller; and the scene camera of the demo flight.
void StartCameras() {
  auto* camera = new Camera_c("playercamera");
  camera->SetFov(g_EngineSettings.m_fClCameraFov * 0.017453292f, 0.0);
  camera->SetClipPlanes(0.6f, 400.0f);
  if (!CameraAdd(camera)) return;
  g_pSpectator = new mqCamCtl_Spectator_c();
  float target[3];
  g_pSpectator->GetTargetPoint(target);
  const D3DXVECTOR4 direction(0.0f, -0.70710677f, 0.70710677f, 1.0f);
  const float distance = g_pSpectator->m_Distance.m_fValue;
  camera->SetPosition(
      D3DXVECTOR4(target[0], target[1] - direction.y * distance, target[2] - direction.z * distance, 1.0f),
      0.0);
  camera->SetDirection(direction, 0.0);
  camera->SetController(g_pSpectator);
  g_pSpectator->Activate();
  CameraSwitchTo("playercamera", 0.0);
  CameraTrackPrefetch("demo_flight");
  g_pFlight = new SceneCameraTrack_c("demo_flight", "demo_flight", 1.0, SCENE_CAMERA_MIDDLE);
  g_pFlight->m_Track.SetLoop(false);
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
  // A lake in the low ground, the sky reflected in it and the land refracted through it (the screen
  // keeps the front copy for that), foam along its shores.
  ScreenSetBuffers(ScreenGetBufferFlags() | SCREEN_FLAG_FRONT_COPY);
  WaterSettings_t water;
  water.fHeight = kWaterLevel;
  std::strcpy(water.szEnvTexture, "sky.dds");
  std::strcpy(water.szFoamTexture[0], "white.tga");
  water.fTexScaleX = water.fTexScaleZ = 0.125f;
  WaterSetup(&water, false);
  WaterBuildCoverage(kWaterLevel);
  StartCameras();
  g_dTime = 0.0;
  g_bStarted = true;
}

bool DemoWorldFrame(double dt) {
  if (!g_bStarted || !g_pTesselWorld) return false;
  const double before = g_dTime;
  g_dTime += dt;
  // The player camera turns slowly round its target; now and then the flight takes the view.
  if (g_pSpectator) FadeValueStart(&g_pSpectator->m_Yaw, static_cast<float>(g_dTime * 0.1), 0.0);
  auto flights = [](double t) { return std::floor((t - kFirstFlight) / kFlightEvery); };
  if (g_pFlight && flights(before) != flights(g_dTime)) g_pFlight->Activate();
  CamerasUpdate(dt);
  if (g_pFlight) g_pFlight->UpdateInList(dt);
  const CameraView_t* view = CameraComputeView();
  if (!view) return false;
  WorldViewReset();
  WorldViewSetProjection(view->m_Projection);
  WorldViewSetView(view->m_View);
  WorldRender(WorldGameFlags(), kWorldGameClearColour, nullptr, nullptr);
  WorldFrameEnd();
  ScreenFadeUpdate(dt);
  return true;
}

void DemoWorldStop() {
  if (!g_bStarted) return;
  g_bStarted = false;
  if (g_pFlight) g_pFlight->Release();
  g_pFlight = nullptr;
  g_pSpectator = nullptr;
  WaterSettings_t none;
  WaterSetup(&none, false);
  WaterFreeCoverage();
  CameraClearAll();
  SetCurrentTesselWorld(nullptr, false);
}
