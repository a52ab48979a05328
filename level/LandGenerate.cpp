// LandGenerate.cpp -- the effect list and the landscape generation.
#include "level/LandGenerate.h"

#include <cmath>

#include "HXWorld/TesselWorld.h"
#include "core/CallbackLists.h"
#include "core/PerlinNoise.h"
#include "core/PointerArray.h"
#include "level/BuildCharacters.h"
#include "level/LandBuilding.h"
#include "level/LandEffectHooks.h"
#include "level/LandMarks.h"
#include "level/LevelLandGrid.h"
#include "level/LevelLinks.h"
#include "net/NetLog.h"
#include "platform/crt/CrtRandom.h"

LandEffect_c* g_pLastLandEffect = nullptr;
int32_t g_aiLandPassOrder[kLandPasses] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
int32_t g_iLandCurrentPass = 0;
float g_fLandGenerateProgressStep = 0.0f;

namespace {
// The pass that marks steep land with the level's angle before its effects run and from which
// the buildings apply their records.
constexpr int32_t kSteepPass = 6;
// The pass that finishes the road network before its effects run.
constexpr int32_t kRoadPass = 7;

PtrArray64_T<LandEffect_c> g_Effects;
float g_afAngles[kLandAngleTableSide * kLandAngleTableSide];
}  // namespace

void LandEffectListAdd(LandEffect_c* effect) {
  if (effect) g_Effects.Push(effect);
}

void LandEffectListClear() {
  for (LandEffect_c* effect : g_Effects) delete effect;
  g_Effects.Free();
  // Whatever pointed into the list points at nothing now.
  g_pLastLandEffect = nullptr;
  g_pLastLandGameCharacter = nullptr;
  g_pLastRoadLink = nullptr;
  g_pLastRoadPoint = nullptr;
}

int32_t LandEffectListCount() { return g_Effects.Count(); }

namespace {
bool RunsEveryPass(const LandEffect_c* effect) { return effect->m_eKind != LandEffect_c::KIND_EFFECT; }

void Progress() {
  if (g_LevelLinks.m_pfnLoadingRender) g_LevelLinks.m_pfnLoadingRender(0);
}
}  // namespace

bool LandGenerate() {
  if (!g_pTesselWorld) return false;
  level::LandGridCreate();
  // An effect may add effects as it runs: the list is walked by index throughout.
  for (int i = 0; i < g_Effects.Count(); ++i)
    if (g_Effects[i]->m_eKind == LandEffect_c::KIND_ORIGIN) g_Effects[i]->JoinOriginGroup();
  int32_t counted = 0;
  for (int i = 0; i < g_Effects.Count(); ++i) {
    LandEffect_c* effect = g_Effects[i];
    if (RunsEveryPass(effect))
      effect->PrepareGeneration();
    else
      ++counted;
  }
  g_fLandGenerateProgressStep = counted > 0 ? 1.0f / static_cast<float>(counted) : 0.0f;
  if (g_LevelLinks.m_pfnLoadingSetStep) g_LevelLinks.m_pfnLoadingSetStep(0, g_fLandGenerateProgressStep);
  bool applyRecords = false;
  for (int32_t pass : g_aiLandPassOrder) {
    g_iLandCurrentPass = pass;
    if (pass == kSteepPass) LandMarkSteepCells(true);
    if (pass == kRoadPass) {
      LandRoadNetworkFinish();
      LandRoadMeshesBuildPending();
    }
    if (pass == kSteepPass) applyRecords = true;
    for (int i = 0; i < g_Effects.Count(); ++i) {
      LandEffect_c* effect = g_Effects[i];
      if (RunsEveryPass(effect)) {
        effect->Exec();
        continue;
      }
      if (effect->m_iPass == pass) {
        effect->Exec();
        Progress();
      }
      if (applyRecords) LandBuildingApplyRecords(effect);
      // Module idle work (the file loader among it) goes on during a long generation, unless the
      // generation itself runs from an idle callback.
      if (!g_IdleCallbacks.IsRunning()) g_IdleCallbacks.Run();
      NetLogDrainAll();
    }
  }
  LandMarkSteepCells(false);
  LandBuildingContentsInstantiate();
  level::LandGridFree();
  LandEffectListClear();
  return true;
}

void LevelBuilderClose() {
  LandEffectListClear();
  BuildCharacterListFree();
  LandBuildContextReset();
}

void LandNoiseTablesBuild() {
  crt::srand(0);
  // The state the noise generator has before its first build in a process.
  PerlinNoiseSetState(1);
  PerlinNoiseInitTables();
}

void LandRegionInit() {
  for (int i = 0; i < kLandAngleTableSide * kLandAngleTableSide; ++i) {
    const int row = i >> 9, column = i & 511;
    g_afAngles[i] =
        static_cast<float>(std::atan2(static_cast<double>(row - 256), static_cast<double>(column - 256)));
  }
}

float LandAngleAt(int32_t row, int32_t column) {
  if (row < 0 || column < 0 || row >= kLandAngleTableSide || column >= kLandAngleTableSide) return 0.0f;
  return g_afAngles[row * kLandAngleTableSide + column];
}
