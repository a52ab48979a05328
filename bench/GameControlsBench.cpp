// GameControlsBench.cpp -- a frame of the game controls among 200 characters standing in a world,
// a party of eight selected, against the one pick under the cursor that the frame makes.
//
// The cursor's ray runs down through the crowd, so the pick's queries walk the tiles the
// characters fill. BM_GameControlsFrame reports the frame's time; each iteration then runs the pick
// alone (the cache cleared first). The "ratio" counter is the frame's time divided by the pick's
// (what the rest of the frame adds to its one world query; near 1 is the point), and "us_frame" one
// frame in microseconds.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "HXWorld/TesselLandObject.h"
#include "HXWorld/TesselWorld.h"
#include "characters/KeyBindings.h"
#include "characters/NPC.h"
#include "characters/Party.h"
#include "characters/Player.h"
#include "characters/UserInput.h"
#include "collision/BoundingVolumes.h"
#include "core/CurrentWorld.h"
#include "core/ExtConCommand.h"
#include "core/ModuleExtCon.h"
#include "gameui/GameControls.h"
#include "input/ScreenPick.h"
#include "net/GameClient.h"
#include "rpg/rpgCharacterInfo.h"
#include "scene/SceneMeshObject.h"

namespace {
using Clock = std::chrono::steady_clock;
constexpr int kCharacters = 200;
constexpr int kParty = 8;

class Placed_c : public NPC_c {
 public:
  Placed_c(uint32_t id, float x, float z) : NPC_c(id, "placed") {
    m_pSphere = &m_Sphere;
    m_pRpgData = new rpgCharacterInfo_c;
    PlaceAt(D3DXVECTOR4(x, 0.0f, z, 1.0f));
  }
  void OnTransformChanged() override { m_Sphere = BoundingSphere_t(GetScenePosition(), 0.5f); }
  BoundingSphere_t m_Sphere;
};

// The cursor's ray from above the crowd's middle, straight down.
class DownRay_c : public AIUserInput_c {
 public:
  bool GetPickRay(ScreenPickRay_t* ray) override {
    ray->m_Origin = D3DXVECTOR4(24.0f, 60.0f, 14.0f, 1.0f);
    ray->m_Direction = D3DXVECTOR4(0.0f, -1.0f, 0.0f, 0.0f);
    return true;
  }
};

const char kBindings[] =
    "game_pad { select1 = { device=\"mouse\" button=\"1\" } move_do1 = { device=\"mouse\" button=\"2\" } }";

void BM_GameControlsFrame(benchmark::State& state) {
  TesselObjectClass_LandObject_c landClass{0, &g_SceneObjectClasses};
  TesselWorld_c* world = new TesselWorld_c(4, 4);
  SetCurrentTesselWorld(world, false);
  auto* actors = new SceneObjectClass_Mesh_c("actor", 24, &g_SceneObjectClasses);
  std::vector<NPC_c*> characters;
  for (int i = 0; i < kCharacters; ++i) {
    NPC_c* character =
        new Placed_c(uint32_t(i + 1), 4.0f + float(i % 20) * 2.0f, 4.0f + float(i / 20) * 2.0f);
    character->SetClass(actors);
    character->EnterWorld();
    characters.push_back(character);
  }
  std::vector<Player_c*> party;
  for (int i = 0; i < kParty; ++i) {
    auto* member = new Player_c(uint32_t(1000 + i), "member");
    member->m_pRpgData = new rpgCharacterInfo_c;
    member->m_pRpgData->SetHealthValue(10.0f);
    member->PlaceAt(D3DXVECTOR4(10.0f + float(i), 0.0f, 10.0f, 1.0f));
    PartyAdd(member);
    party.push_back(member);
  }
  for (Player_c* member : party) PartySelect(member, false);
  GamePadRegisterCommands();
  ExtConExecuteBlock(kBindings, std::strlen(kBindings));
  ControlsReset(true);
  SetUserInput(new DownRay_c);
  CreateGameClient();
  g_pGameClient->m_iGameState = GAME_STATE_PLAYING;
  g_ControlsLinks.m_pfnGameStarted = [] { return true; };

  const double dt = 1.0 / 30.0;
  double frameSeconds = 0.0, pickSeconds = 0.0;
  for (auto _ : state) {
    auto start = Clock::now();
    ControlsUpdate(dt);
    auto middle = Clock::now();
    benchmark::DoNotOptimize(PickUnderCursor());
    auto end = Clock::now();
    ControlsClearPickCache();
    const double s = std::chrono::duration<double>(middle - start).count();
    frameSeconds += s;
    pickSeconds += std::chrono::duration<double>(end - middle).count();
    state.SetIterationTime(s);
  }
  state.counters["ratio"] = pickSeconds > 0.0 ? frameSeconds / pickSeconds : 0.0;
  state.counters["us_frame"] = state.iterations() ? frameSeconds / double(state.iterations()) * 1e6 : 0.0;
  g_pGameClient->Release();
  g_pGameClient = nullptr;
  DeleteUserInput();
  GamePadUnload();
  GetModuleExtCon()->Shutdown();
  PartyRemoveAll();
  for (Player_c* member : party) member->Release();
  SetCurrentTesselWorld(nullptr, false);
  world->Release();
  for (NPC_c* character : characters) character->Release();
  delete actors;
}
}  // namespace

BENCHMARK(BM_GameControlsFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
