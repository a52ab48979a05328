// LandGenerate.cpp -- the landscape generation.
#include "level/LandGenerate.h"

#include <cmath>

#include "HXWorld/TesselWorld.h"
#include "core/LinkList.h"
#include "core/PointerArray.h"
#include "level/LandBuilding.h"
#include "level/LandMarks.h"
#include "level/LevelLandGrid.h"

int32_t g_aiLandPassOrder[kLandPasses] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
int32_t g_iLandCurrentPass = 0;
LandProgressLinks_t g_LandProgressLinks = {};

namespace {
const Link_c kLinks[] = {LINK_ENTRY(g_LandProgressLinks.m_pfnBegin),
                         LINK_ENTRY(g_LandProgressLinks.m_pfnStep)};

// The pass that marks steep land with the level's angle before its effects run.
constexpr int32_t kSteepPass = 6;

PtrArray64_T<LandEffect_c> g_Effects;
float g_afAngles[kLandAngleTableSide * kLandAngleTableSide];
}  // namespace

void LandEffectListAdd(LandEffect_c* effect) {
  if (effect) g_Effects.Push(effect);
}

void LandEffectListClear() {
  for (LandEffect_c* effect : g_Effects) delete effect;
  g_Effects.Free();
}

int32_t LandEffectListCount() { return g_Effects.Count(); }

namespace {
// The effects the pass order will run (a pass listed twice runs its effects twice).
int32_t EffectsToRun() {
  int32_t count = 0;
  for (int32_t pass : g_aiLandPassOrder)
    for (LandEffect_c* effect : g_Effects) count += effect->m_iPass == pass;
  return count;
}
}  // namespace

bool LandscapeGenerate() {
  if (!g_pTesselWorld) return false;
  level::LandGridCreate();
  if (g_LandProgressLinks.m_pfnBegin) g_LandProgressLinks.m_pfnBegin(EffectsToRun());
  for (int32_t pass : g_aiLandPassOrder) {
    g_iLandCurrentPass = pass;
    if (pass == kSteepPass) LandMarkSteepCells(true);
    // An effect may add effects as it runs: the list is walked by index.
    for (int i = 0; i < g_Effects.Count(); ++i)
      if (g_Effects[i]->m_iPass == pass) {
        g_Effects[i]->Exec();
        if (g_LandProgressLinks.m_pfnStep) g_LandProgressLinks.m_pfnStep();
      }
  }
  LandMarkSteepCells(false);
  level::LandGridFree();
  LandEffectListClear();
  return true;
}

void LevelBuilderClose() {
  LandEffectListClear();
  LandBuildContextReset();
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
