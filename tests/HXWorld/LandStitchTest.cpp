// LandStitchTest.cpp -- sharing edge textures between land patches, the order of the neighbours,
// the level world's finishing step and its landscape table.
#include <gtest/gtest.h>

#include <algorithm>

#include "HXWorld/TesselLandscape.h"
#include "tests/HXWorld/WorldTestSupport.h"

using namespace worldtest;

namespace {

class LandStitchTest : public WorldTest {
 protected:
  void SetUp() override {
    auto* world = new TesselWorld_c(3, 3);
    SetCurrentTesselWorld(world, false);
    world->Release();
    for (int z = 0; z < 3; ++z)
      for (int x = 0; x < 3; ++x) Slots(x, z, {-1, -1, -1, -1, -1, -1});
  }
  // The patch of the tile, its tile use given back at once.
  static TesselLandObject_c* Patch(int x, int z) {
    TesselLandObject_c* patch = g_pTesselWorld->GetLandObjectAt(x, z);
    g_pTesselWorld->ReleaseLandObject(patch, false);
    return patch;
  }
  static void Slots(int x, int z, std::initializer_list<int32_t> slots) {
    std::copy(slots.begin(), slots.end(), Patch(x, z)->m_aiTextures);
  }
  static bool Holds(int x, int z, int32_t texture) {
    const int32_t* slots = Patch(x, z)->m_aiTextures;
    return std::find(slots, slots + 6, texture) != slots + 6;
  }
};

}  // namespace

TEST_F(LandStitchTest, EdgeCellsShareTheirLayers) {
  TesselLandObject_c* patch = Patch(1, 1);
  Slots(1, 1, {3, 4, 7, -1, -1, -1});
  LandCell_t* cell = patch->Cell(15, 4);  // an edge cell facing (2, 1)
  cell->m_aWeights[2] = 90;

  // The neighbour takes texture 7 into its first free slot, once.
  Slots(2, 1, {1, -1, 2, -1, -1, -1});
  TesselWorld_c::ShareEdgeTextures(patch, Patch(2, 1), 15, 4);
  EXPECT_EQ(Patch(2, 1)->m_aiTextures[1], 7);
  TesselWorld_c::ShareEdgeTextures(patch, Patch(2, 1), 15, 4);
  EXPECT_EQ(std::count(Patch(2, 1)->m_aiTextures, Patch(2, 1)->m_aiTextures + 6, 7), 1);
  EXPECT_EQ(cell->m_aWeights[2], 90);

  // A neighbour with every slot taken by others: the layer leaves the cell; a full layer first
  // makes all six full.
  Slots(2, 1, {10, 11, 12, 13, 14, 15});
  TesselWorld_c::ShareEdgeTextures(patch, Patch(2, 1), 15, 4);
  EXPECT_EQ(cell->m_aWeights[2], 0);
  EXPECT_EQ(cell->m_aWeights[0], 0);
  cell->m_aWeights[2] = 255;
  TesselWorld_c::ShareEdgeTextures(patch, Patch(2, 1), 15, 4);
  for (int k = 0; k < 6; ++k) EXPECT_EQ(cell->m_aWeights[k], k == 2 ? 0 : 255) << k;
  // Layers with no weight or a free slot are left alone.
  Slots(1, 1, {-1, 4, 7, -1, -1, -1});
  cell->m_aWeights[0] = 200;
  cell->m_aWeights[1] = 0;
  TesselWorld_c::ShareEdgeTextures(patch, Patch(2, 1), 15, 4);
  EXPECT_EQ(cell->m_aWeights[0], 200);
}

TEST_F(LandStitchTest, ACornerPatchStitchesWithThreeNeighbours) {
  TesselLandObject_c* corner = Patch(0, 0);
  Slots(0, 0, {5, -1, -1, -1, -1, -1});
  for (int j = 0; j < 16; ++j)
    for (int i = 0; i < 16; ++i) corner->Cell(i, j)->m_aWeights[0] = 100;
  g_pTesselWorld->StitchLandEdges(0, 0);
  for (int z = 0; z < 3; ++z)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(Holds(x, z, 5), (x <= 1 && z <= 1)) << x << "," << z;
  SceneTileIndexIter_t it;
  for (it.Begin(g_pTesselWorld->GetTileIndex()); it.IsValid(); it.Next())
    EXPECT_EQ(it.Tile()->m_iUseCount, 0);
}

TEST_F(LandStitchTest, NeighboursAreTakenInTheTablesOrder) {
  // Cell (0, 0) of patch (1, 1) faces (1, 0) first, then (0, 0), then (0, 1). With (1, 0) full the
  // layer leaves the cell there, so the two later neighbours never see it.
  TesselLandObject_c* patch = Patch(1, 1);
  Slots(1, 1, {5, -1, -1, -1, -1, -1});
  patch->Cell(0, 0)->m_aWeights[0] = 200;
  Slots(1, 0, {10, 11, 12, 13, 14, 15});
  g_pTesselWorld->StitchLandEdges(1, 1);
  EXPECT_EQ(patch->Cell(0, 0)->m_aWeights[0], 0);
  EXPECT_FALSE(Holds(0, 0, 5));
  EXPECT_FALSE(Holds(0, 1, 5));

  // With the cell at (15, 15) instead, (1, 2) comes before (2, 2) and (2, 1).
  patch->Cell(15, 15)->m_aWeights[0] = 50;
  Slots(1, 2, {20, 21, 22, 23, 24, 25});
  g_pTesselWorld->StitchLandEdges(1, 1);
  EXPECT_FALSE(Holds(2, 2, 5));
  EXPECT_FALSE(Holds(2, 1, 5));
}

TEST_F(LandStitchTest, FinishingMakesBoundsValidStitchesAndClearsMarks) {
  BoxObject_c* object = new BoxObject_c(&m_BoxClass);
  object->SetBox(1, 1020, 1, 3, 1030, 3);
  object->SetRenderFlags(0x101);
  g_pTesselWorld->AddObject(object);
  EXPECT_NE(object->m_uFlags & SCENE_OBJECT_BUILDER_MARK, 0u);
  TesselLandObject_c* patch = Patch(2, 2);
  Slots(2, 2, {9, -1, -1, -1, -1, -1});
  patch->Cell(0, 7)->m_aWeights[0] = 10;

  g_pTesselWorld->FinishLoad();
  SceneTileIndexIter_t it;
  for (it.Begin(g_pTesselWorld->GetTileIndex()); it.IsValid(); it.Next()) {
    EXPECT_TRUE(it.Tile()->m_bBoundsValid);
    EXPECT_EQ(it.Tile()->m_iUseCount, 0);
  }
  EXPECT_TRUE(Holds(1, 2, 9));
  EXPECT_EQ(object->m_uFlags & SCENE_OBJECT_BUILDER_MARK, 0u);
  EXPECT_EQ(patch->m_uFlags & SCENE_OBJECT_BUILDER_MARK, 0u);
  uint32_t flags = 0;
  object->GetRenderFlags(&flags);
  EXPECT_EQ(flags, 0x1u);
}

TEST_F(LandStitchTest, TheLandscapeTable) {
  auto* first = new TesselTextureObject_t;
  auto* second = new TesselTextureObject_t;
  EXPECT_EQ(g_pTesselWorld->AddLandscapeTexture(nullptr), -1);
  EXPECT_EQ(g_pTesselWorld->AddLandscapeTexture(first), 0);
  EXPECT_EQ(g_pTesselWorld->AddLandscapeTexture(second), 1);
  EXPECT_EQ(g_pTesselWorld->AddLandscapeTexture(first), 2);  // no search: a second entry
  EXPECT_EQ(g_pTesselWorld->GetLandscapeTexture(2), first);
  EXPECT_EQ(g_pTesselWorld->GetLandscapeTexture(3), nullptr);
  EXPECT_EQ(first->GetFileName(), std::string());
  // Clearing deletes each object once, however many entries it has.
  TesselWorldClearLandscape();
  EXPECT_EQ(g_pTesselWorld->GetLandscapeTexture(0), nullptr);
  EXPECT_EQ(g_pTesselWorld->m_pLandscape->GetCount(), 0);
}
