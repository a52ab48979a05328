// LandFixture.h -- the level tests' fixture: the mesh media with the land patches' class, the level
// commands registered, a fresh land description and the warnings the test gave.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HXWorld/LandGrid.h"
#include "HXWorld/TesselLandObject.h"
#include "HXWorld/TesselWorld.h"
#include "characters/NavGrid.h"
#include "core/CallbackLists.h"
#include "core/ConsoleCommand.h"
#include "level/LandGenerate.h"
#include "level/LandRegion.h"
#include "level/LandCommands.h"
#include "level/LandEffectHooks.h"
#include "level/LevelBuild.h"
#include "level/LandMaterial.h"
#include "level/LevelLandGrid.h"
#include "tests/scene/MeshObjectFixture.h"

namespace test {

class LandTest : public MeshObjectTest {
 protected:
  void SetUp() override {
    MeshObjectTest::SetUp();
    new TesselObjectClass_LandObject_c(0, &g_SceneObjectClasses);
    g_LevelBuild = {};
    // The current region is the level's: a test starts from the map's own origin.
    g_LandRegion = LandRegionState_t{};
    // A material an earlier script set would paint this test's land.
    g_LandCurrentMaterial = {};
    LandMaterialListClear();
    LandCommandsRegister();
    Warnings().clear();
    g_WarningCallbacks.Add(OnWarning);
  }
  void TearDown() override {
    g_WarningCallbacks.Unregister(OnWarning);
    level::LandGridFree();
    LandEffectListClear();
    // What a generation left in the road network and the route table goes with the test.
    LandRoadNetworkReset();
    LandRouteTableClear();
    g_LandCurrentMaterial = {};
    LandMaterialListClear();
    NavGridFree();
    SetCurrentTesselWorld(nullptr, false);
    g_LevelBuild = {};
    MeshObjectTest::TearDown();
  }
  static std::vector<std::string>& Warnings() {
    static std::vector<std::string> texts;
    return texts;
  }
  static void OnWarning(const char* text) { Warnings().push_back(text); }

  // Every cell of the land at the height (in world units, 1024 above the script's).
  static void SetHeights(float (*height)(int32_t cx, int32_t cz)) {
    for (int32_t cz = 0; cz < g_iLandGridRowCount; ++cz)
      for (int32_t cx = 0; cx < g_iLandGridRowLength; ++cx)
        LandGridCell(cx, cz)->m_iHeight = static_cast<int16_t>(height(cx, cz) * 16.0f);
    if (g_pTesselWorld) g_pTesselWorld->RefreshLandObjects();
  }
  // The navigation grid's cell inside land cell (x, z).
  static int NavAt(int32_t x, int32_t z) {
    const uint8_t* cell = NavGridCell(x * kNavCellsPerLandCell + 1, z * kNavCellsPerLandCell + 2);
    return cell ? *cell : -1;
  }
};

}  // namespace test
