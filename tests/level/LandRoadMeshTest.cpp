// LandRoadMeshTest.cpp -- road meshes: the piece sizes, a simple tiling with its skip percentage,
// batches whose pieces never overlap (a skipped piece reserving its area), weights, the border
// pieces by band and period, the table's limit and a second batch building the first.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "characters/NavGrid.h"
#include "core/NamedRandomGenerators.h"
#include "level/LandRoadMesh.h"
#include "scene/SceneMeshObject.h"
#include "tests/level/LandFixture.h"

namespace {

class LandRoadMeshes : public test::LandTest {
 protected:
  void SetUp() override {
    LandTest::SetUp();
    ASSERT_TRUE(ConsoleExecuteLine("landscape_main 64 64 4 4 \"\""));
    SetHeights([](int32_t, int32_t) { return 1040.0f; });
    WriteMesh("crate.msh", test::Box());              // 1 x 1 cells
    WriteMesh("slab.msh", test::Box("crate", 1.0f));  // 2 x 2 cells
    g_LandRegion.m_iCentreX = g_LandRegion.m_iCentreZ = 32;
    g_LandRegion.m_iHalfX = g_LandRegion.m_iHalfZ = 32;
    g_LandRandom.SetSeed(5);
  }
  void TearDown() override {
    LandRoadMeshTablesClear();
    LandTest::TearDown();
  }
  // Road cells x0 .. x1 - 1 by z0 .. z1 - 1, of the band level given.
  static void Road(int32_t x0, int32_t z0, int32_t x1, int32_t z1, int32_t band = 0) {
    for (int32_t z = z0; z < z1; ++z)
      for (int32_t x = x0; x < x1; ++x)
        *LandCellFlagsPtr(x, z) = static_cast<uint8_t>(kLandRoadClosedBit | (band << kLandRoadBandShift));
  }
  // The command's line: the mesh, flags 1 (no collision test), drop 0, no footprints, angle 0,
  // scale and its spread 0, quarter turns 0, the skip percentage, then the tail.
  static LandEffect_c* Command(const char* command, const std::string& mesh, float skip, float scale,
                               const std::string& tail) {
    std::string line = std::string(command) + " \"" + mesh + "\" 1 0";
    for (int i = 3; i < 20; ++i) line += " 0";
    line += " 0 0 " + std::to_string(scale) + " 0 0 " + std::to_string(skip) + tail;
    EXPECT_TRUE(ConsoleExecuteLine(line.c_str())) << line;
    // Every piece works over the current region.
    EXPECT_TRUE(ConsoleExecuteLine("landscape_road_land_region 1"));
    return g_pLastLandEffect;
  }
  static void RoadMesh(const std::string& mesh, float weight, float skip = 0.0f) {
    Command("landscape_road_mesh", mesh, skip, 1.0f, " " + std::to_string(weight))->Exec();
  }
  static void Batch() {
    ASSERT_TRUE(ConsoleExecuteLine("landscape_road_mesh_set 0"));
    ASSERT_TRUE(ConsoleExecuteLine("landscape_road_land_region 1"));
    g_pLastLandEffect->Exec();
  }
  // The (x, z) of every piece in the world, in order.
  static std::vector<std::pair<float, float>> Pieces() {
    std::vector<std::pair<float, float>> found;
    for (QLink_T<0>* head : g_pSceneWorld->m_apClassLists)
      for (QLink_T<0>* link = head; link; link = link->m_pNext)
        if (auto* mesh = dynamic_cast<SceneStaticMesh_c*>(static_cast<SceneObject_c*>(link)))
          found.emplace_back(mesh->GetTransform()._41, mesh->GetTransform()._43);
    std::sort(found.begin(), found.end());
    return found;
  }
  static bool AllRoadFree(int32_t x0, int32_t z0, int32_t x1, int32_t z1) {
    for (int32_t z = z0; z < z1; ++z)
      for (int32_t x = x0; x < x1; ++x)
        if (!NavGridCellFree(x, z)) return false;
    return true;
  }
};

TEST_F(LandRoadMeshes, ThePieceSizeIsItsBoundsInCellsAtTheBaseScaleWithinOneTo255) {
  const struct {
    const char* m_pMesh;
    float m_fScale;
    int32_t m_iStep;
  } cases[] = {{"crate.msh", 1.0f, 1}, {"crate.msh", 0.3f, 1},     {"crate.msh", 2.6f, 3},
               {"slab.msh", 1.0f, 2},  {"crate.msh", 300.0f, 255}, {"", 1.0f, -1}};
  for (const auto& each : cases) {
    auto* piece = dynamic_cast<LandRoadMeshSimple_c*>(
        Command("landscape_road_mesh_simple", each.m_pMesh, 0.0f, each.m_fScale, ""));
    ASSERT_NE(piece, nullptr);
    piece->ComputeSteps();
    EXPECT_EQ(piece->m_aiStep[0], each.m_iStep) << each.m_pMesh << " " << each.m_fScale;
    EXPECT_EQ(piece->m_aiStep[1], each.m_iStep) << each.m_pMesh << " " << each.m_fScale;
  }
}

TEST_F(LandRoadMeshes, ASimplePieceTilesTheRoadCellsUnlessItsSkipPercentageLeavesThemOut) {
  Road(10, 10, 20, 12);
  const struct {
    float m_fSkip;
    size_t m_uPieces;
  } cases[] = {{0.0f, 20}, {100.0f, 0}, {150.0f, 0}};
  for (const auto& each : cases) {
    const size_t before = Pieces().size();
    Command("landscape_road_mesh_simple", "crate.msh", each.m_fSkip, 1.0f, "")->Exec();
    EXPECT_EQ(Pieces().size() - before, each.m_uPieces) << each.m_fSkip;
  }
  // Each piece stands one step beyond its cell, on the ground; the simple kind blocks nothing.
  ASSERT_FALSE(Pieces().empty());
  EXPECT_EQ(Pieces()[0], std::make_pair(11.0f, 11.0f));
  EXPECT_TRUE(AllRoadFree(10, 10, 20, 12));
}

TEST_F(LandRoadMeshes, ABatchNeverOverlapsItsPiecesAndFreesTheRoadAfter) {
  // A 2 x 2 slab on a road 4 cells long and 2 wide fits twice, not eight times.
  Road(10, 10, 14, 12);
  RoadMesh("slab.msh", 1.0f);
  Batch();
  EXPECT_TRUE(Pieces().empty()) << "the batch waits for the road network";
  EXPECT_TRUE(LandRoadMeshesPending());
  LandRoadMeshesBuildPending();
  EXPECT_FALSE(LandRoadMeshesPending());
  EXPECT_EQ(Pieces().size(), 2u);
  EXPECT_TRUE(AllRoadFree(10, 10, 14, 12)) << "every road cell is free again";
}

TEST_F(LandRoadMeshes, ASkippedPieceReservesItsAreaAndAWeightOfZeroIsTheFallback) {
  // The slab is always drawn and always skipped; the crate of weight 0 is put only where no slab
  // fits. Had the skipped slabs left their areas free, the crate would fill the last column.
  Road(10, 10, 14, 12);
  RoadMesh("slab.msh", 1.0f, 100.0f);
  RoadMesh("crate.msh", 0.0f);
  Batch();
  LandRoadMeshesBuildPending();
  EXPECT_TRUE(Pieces().empty());
  // One column more: no slab fits there, so the crate of weight 0 is put in its two cells.
  LandRoadMeshTablesClear();
  Road(10, 10, 15, 12);
  RoadMesh("slab.msh", 1.0f, 100.0f);
  RoadMesh("crate.msh", 0.0f);
  Batch();
  LandRoadMeshesBuildPending();
  EXPECT_EQ(Pieces(), (std::vector<std::pair<float, float>>{{15.0f, 11.0f}, {15.0f, 12.0f}}));
}

TEST_F(LandRoadMeshes, NegativeWeightsCountAsZeroSoTheDrawEnds) {
  Road(10, 10, 13, 11);
  RoadMesh("crate.msh", -2.0f);
  RoadMesh("crate.msh", -1.0f);
  Batch();
  LandRoadMeshesBuildPending();
  EXPECT_EQ(Pieces().size(), 3u);
}

TEST_F(LandRoadMeshes, BordersStandBesideTheRoadWithinTheirBandEveryPeriod) {
  // Band 1 at x 10 .. 17, band 3 at x 18 .. 19, one row.
  Road(10, 20, 18, 21, 1);
  Road(18, 20, 20, 21, 3);
  // Bands 1 to 2, every second column: at 10, 12, 14, 16, each put a step to the left plus one.
  Command("landscape_road_mesh_border", "crate.msh", 0.0f, 1.0f, " 1 2 2 1")->Exec();
  EXPECT_EQ(LandRoadMeshBorderCount(), 1);
  Batch();
  LandRoadMeshesBuildPending();
  const auto pieces = Pieces();
  ASSERT_EQ(pieces.size(), 4u);
  for (size_t i = 0; i < pieces.size(); ++i)
    EXPECT_EQ(pieces[i], std::make_pair(11.0f + 2.0f * static_cast<float>(i), 21.0f));
  // A period of 0 counts as 1: band 3 gets a piece at each of its cells.
  LandRoadMeshTablesClear();
  Command("landscape_road_mesh_border", "crate.msh", 0.0f, 1.0f, " 3 3 0 0")->Exec();
  Batch();
  LandRoadMeshesBuildPending();
  EXPECT_EQ(Pieces().size(), 6u);
  // A piece 3 cells wide beside the road's first column starts at the map's edge.
  LandRoadMeshTablesClear();
  Road(0, 30, 1, 31, 5);
  Command("landscape_road_mesh_border", "crate.msh", 0.0f, 3.0f, " 5 5 1 1")->Exec();
  Batch();
  LandRoadMeshesBuildPending();
  const auto edge = Pieces();
  EXPECT_NE(std::find(edge.begin(), edge.end(), std::make_pair(3.0f, 33.0f)), edge.end());
}

TEST_F(LandRoadMeshes, The65thRecordIsIgnoredWithAWarningAndASecondBatchBuildsTheFirst) {
  for (int i = 0; i < 65; ++i) RoadMesh("crate.msh", 1.0f);
  EXPECT_EQ(LandRoadMeshCount(), 64);
  ASSERT_EQ(Warnings().size(), 1u);
  EXPECT_NE(Warnings()[0].find("'crate.msh' ignored"), std::string::npos) << Warnings()[0];
  Road(10, 10, 12, 11);
  Batch();
  EXPECT_TRUE(Pieces().empty());
  Batch();
  EXPECT_EQ(Pieces().size(), 2u) << "the first batch was built";
  EXPECT_TRUE(LandRoadMeshesPending()) << "the second waits";
  // A new map forgets the pieces and the batch.
  LandRoadNetworkReset();
  EXPECT_EQ(LandRoadMeshCount(), 0);
  EXPECT_FALSE(LandRoadMeshesPending());
}

}  // namespace
