// TesselWorldTest.cpp -- the level world: its patches and grid, the current worlds and the core's
// forwarding, tile uses of the land patches, and the land grid's uses.
#include <gtest/gtest.h>

#include "core/CurrentWorld.h"
#include "HXWorld/ColLand.h"
#include "scene/ColWorld.h"
#include "scene/SceneWorld.h"
#include "tests/HXWorld/WorldTestSupport.h"

using namespace worldtest;

namespace {

int ListLength(const QLink_T<0>* head) {
  int n = 0;
  for (; head; head = head->m_pNext) ++n;
  return n;
}

TesselLandObject_c* Patch(QLink_T<0>* link) {
  return static_cast<TesselLandObject_c*>(SceneObjectFromClassLink(link));
}

}  // namespace

TEST_F(WorldTest, AWorldOfFourByThreeTiles) {
  auto* world = new TesselWorld_c(4, 3);
  EXPECT_EQ(world->m_aiGridSize[0], 4);
  EXPECT_EQ(world->m_aiGridSize[1], 1);
  EXPECT_EQ(world->m_aiGridSize[2], 3);
  EXPECT_EQ(world->m_aiTileSize[1], 2047);
  EXPECT_EQ(g_iLandGridRowLength, 64);
  EXPECT_EQ(g_iLandGridRowCount, 48);
  EXPECT_EQ(LandGridUseCount(), 1);
  // The collision world: cubes of 8 units, twice as many tiles across, 2047 / 8 high.
  ASSERT_NE(world->m_pColWorld, nullptr);
  EXPECT_EQ(world->m_pColWorld->m_aiTileSize[0], 8);
  EXPECT_EQ(world->m_pColWorld->m_aiTileSize[1], 8);
  EXPECT_EQ(world->m_pColWorld->m_aiGridSize[0], 8);
  EXPECT_EQ(world->m_pColWorld->m_aiGridSize[1], 255);
  EXPECT_EQ(world->m_pColWorld->m_aiGridSize[2], 6);
  EXPECT_EQ(world->m_pColWorld->m_iEntryCapacity, 65536);

  // Twelve patches made z row by z row, each at the head of the list: the last one first.
  QLink_T<0>* head = world->m_apClassLists[0];
  ASSERT_EQ(ListLength(head), 12);
  int expected = 11;
  for (QLink_T<0>* link = head; link; link = link->m_pNext, --expected) {
    TesselLandObject_c* patch = Patch(link);
    EXPECT_EQ(patch->m_iTileX, expected % 4);
    EXPECT_EQ(patch->m_iTileZ, expected / 4);
    EXPECT_EQ(patch->m_iCellX, 16 * (expected % 4));
    EXPECT_EQ(patch->m_iCellZ, 16 * (expected / 4));
    // Each is filed in its own tile only.
    ASSERT_NE(patch->m_pTileEntries, nullptr);
    EXPECT_EQ(patch->m_pTileEntries->m_pObjectNext, nullptr);
    EXPECT_EQ(patch->m_pTileEntries->m_pTile->m_aiPosition[0], patch->m_iTileX);
    EXPECT_EQ(patch->m_pTileEntries->m_pTile->m_aiPosition[2], patch->m_iTileZ);
  }
  EXPECT_EQ(world->m_iEntriesInUse, 12);
  world->Release();
  EXPECT_EQ(g_ppLandGridRows, nullptr);
  EXPECT_EQ(LandGridUseCount(), 0);
}

TEST_F(WorldTest, CurrentWorldsAndTheirReferences) {
  auto* first = new TesselWorld_c(2, 2);
  SetCurrentTesselWorld(first, false);
  EXPECT_EQ(first->GetRefCount(), 2u);
  EXPECT_EQ(g_pTesselWorld, first);
  EXPECT_EQ(g_pSceneWorld, first);
  EXPECT_EQ(g_pCurrentColWorld, first->m_pColWorld);
  SetCurrentTesselWorld(first, false);  // the same world again: its count stays
  EXPECT_EQ(first->GetRefCount(), 2u);
  first->Release();

  // The new world is current, the old one gone; its grid use went with it and the new one's
  // grid is still there.
  auto* second = new TesselWorld_c(2, 2);
  EXPECT_EQ(LandGridUseCount(), 2);
  SetCurrentTesselWorld(second, false);
  second->Release();
  EXPECT_EQ(g_pTesselWorld, second);
  EXPECT_EQ(g_pCurrentColWorld, second->m_pColWorld);
  EXPECT_EQ(second->GetRefCount(), 1u);
  EXPECT_EQ(LandGridUseCount(), 1);
  ASSERT_NE(g_ppLandGridRows, nullptr);
  EXPECT_EQ(LandGridCell(31, 31)->m_iHeight, 0x3FFF);

  SetCurrentTesselWorld(nullptr, false);
  EXPECT_EQ(g_pTesselWorld, nullptr);
  EXPECT_EQ(g_pSceneWorld, nullptr);
  EXPECT_EQ(g_pCurrentColWorld, nullptr);
  EXPECT_EQ(g_ppLandGridRows, nullptr);
}

TEST_F(WorldTest, ForwardingReachesTheCurrentWorldOrNothing) {
  int destroyed = 0;
  auto* object = new BoxObject_c(&m_BoxClass, &destroyed);
  object->SetBox(1, 0, 1, 2, 1, 2);
  WorldAddObject(object);
  WorldUpdateObject(object);
  WorldDeleteObject(object);
  WorldRemoveObject(object);
  WorldDeleteObject(nullptr);
  EXPECT_EQ(WorldGetLandObjectAt(0, 0), nullptr);
  EXPECT_FALSE(object->IsLinked());
  EXPECT_EQ(object->GetRefCount(), 1u);

  auto* world = new TesselWorld_c(2, 2);
  SetCurrentTesselWorld(world, false);
  world->Release();
  WorldAddObject(object);
  EXPECT_EQ(world->m_apClassLists[5], static_cast<QLink_T<0>*>(object));
  EXPECT_EQ(object->m_iCollisionAdds, 1);
  object->SetBox(20, 0, 20, 21, 1, 21);
  WorldUpdateObject(object);
  EXPECT_EQ(object->m_pTileEntries->m_pTile->m_aiPosition[0], 1);

  // Deleting: once; the collision entry goes, the object is told, its reference dropped.
  object->AddRef();
  WorldDeleteObject(object);
  EXPECT_NE(object->m_uFlags & SCENE_OBJECT_REMOVED, 0u);
  EXPECT_EQ(object->m_iDeletes, 1);
  EXPECT_GE(object->m_iCollisionRemovals, 1);
  EXPECT_EQ(world->m_apClassLists[5], nullptr);
  EXPECT_FALSE(world->DeleteObject(object));
  WorldUpdateObject(object);  // a removed object is not filed again
  EXPECT_EQ(object->m_pTileEntries, nullptr);
  EXPECT_EQ(object->GetRefCount(), 1u);
  object->Release();
  EXPECT_EQ(destroyed, 1);

  // Removing unlinks without the delete notice.
  auto* other = new BoxObject_c(&m_BoxClass, &destroyed);
  other->SetBox(1, 0, 1, 2, 1, 2);
  other->m_bCollisionDisabled = 1;
  WorldAddObject(other);
  EXPECT_EQ(other->m_iCollisionAdds, 0);
  other->AddRef();
  WorldRemoveObject(other);
  EXPECT_EQ(other->m_iDeletes, 0);
  EXPECT_EQ(other->m_iCollisionRemovals, 1);
  EXPECT_FALSE(other->IsLinked());
  other->Release();
  EXPECT_EQ(destroyed, 2);
}

TEST_F(WorldTest, LandPatchesHoldTheirTileWhileTaken) {
  auto* world = new TesselWorld_c(3, 2);
  SetCurrentTesselWorld(world, false);
  world->Release();
  EXPECT_EQ(world->GetLandObjectAt(3, 0), nullptr);
  EXPECT_EQ(world->GetLandObjectAt(0, -1), nullptr);

  TesselLandObject_c* patch = world->GetLandObjectAt(2, 1);
  ASSERT_NE(patch, nullptr);
  EXPECT_EQ(patch->m_iTileX, 2);
  SceneTile_c* tile = patch->m_pTileEntries->m_pTile;
  EXPECT_EQ(tile->m_iUseCount, 1);
  EXPECT_TRUE(tile->m_bBoundsValid);
  EXPECT_EQ(WorldGetLandObjectAt(2, 1), patch);
  EXPECT_EQ(tile->m_iUseCount, 2);
  WorldReleaseLandObject(patch, false);

  // Changed without immediate refresh: only the tile is given back.
  patch->Cell(3, 3)->m_iHeight = 2000 * 16;
  world->ReleaseLandObject(patch, true);
  EXPECT_EQ(tile->m_iUseCount, 0);
  EXPECT_TRUE(tile->m_bBoundsValid);
  EXPECT_FLOAT_EQ(patch->m_Box.max.y, 1023.9395f);

  // With immediate refresh the box follows at once, and the tile's bounds with it.
  world->m_bImmediateLandRefresh = 1;
  ASSERT_EQ(world->GetLandObjectAt(2, 1), patch);
  world->ReleaseLandObject(patch, true);
  EXPECT_EQ(patch->m_Box.max.y, 2000.0f);
  EXPECT_EQ(tile->m_iUseCount, 0);
  ASSERT_NE(world->AcquireTile(2, 0, 1), nullptr);
  EXPECT_EQ(tile->m_Bounds.max.y, 2000.0f);
  SceneTileRelease(tile, false);

  // A refresh of all patches clears the switch and brings every box and tile up to date.
  TesselLandObject_c* first = world->GetLandObjectAt(0, 0);
  first->Cell(0, 0)->m_iHeight = 100 * 16;
  world->ReleaseLandObject(first, false);
  world->RefreshLandObjects();
  EXPECT_EQ(world->m_bImmediateLandRefresh, 0);
  ASSERT_EQ(world->GetLandObjectAt(0, 0), first);
  EXPECT_EQ(first->m_Box.min.y, 100.0f);
  EXPECT_LE(first->m_pTileEntries->m_pTile->m_Bounds.min.y, 100.0f);  // bounds only ever stay conservative
  world->ReleaseLandObject(first, false);
}

TEST_F(WorldTest, PatchesCarryFourCollisionPiecesWhileTheirWorldIsCurrent) {
  ColObjectClass_Land_c landPieces;
  auto* world = new TesselWorld_c(2, 2);
  SetCurrentTesselWorld(world, true);
  ColWorld_c* col = world->m_pColWorld;
  for (QLink_T<0>* link = world->m_apClassLists[0]; link; link = link->m_pNext) {
    TesselLandObject_c* patch = Patch(link);
    EXPECT_EQ(patch->GetRefCount(), 5u) << "the world's and one per piece";
    for (int i = 0; i < 4; ++i) {
      ColLand_c* piece = patch->m_apPieces[i];
      ASSERT_NE(piece, nullptr);
      EXPECT_EQ(piece->GetRefCount(), 2u);
      EXPECT_EQ(piece->m_iCellX, 8 * (i & 1));
      EXPECT_EQ(piece->m_iCellZ, 8 * (i >> 1));
      EXPECT_NE(piece->m_pTileEntries, nullptr);
    }
  }
  EXPECT_EQ(ListLength(col->m_apClassLists[landPieces.m_iIndex]), 16);

  // A changed patch moves its pieces with its box.
  world->m_bImmediateLandRefresh = 1;
  TesselLandObject_c* patch = world->GetLandObjectAt(1, 1);
  ASSERT_NE(patch, nullptr);
  patch->Cell(12, 12)->m_iHeight = 1500 * 16;
  world->ReleaseLandObject(patch, true);
  EXPECT_EQ(patch->m_apPieces[3]->m_Box.max.y, 1500.0f);
  EXPECT_LT(patch->m_apPieces[0]->m_Box.max.y, 1500.0f);
  const SceneTileEntry_t* entry = patch->m_apPieces[3]->m_pTileEntries;
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->m_pTile->m_aiPosition[1], 1500 / 8) << "refiled up to its new height";

  // The world stops being current: the pieces go and the patches are the world's alone.
  SetCurrentTesselWorld(nullptr, false);
  EXPECT_EQ(patch->m_apPieces[0], nullptr);
  EXPECT_EQ(patch->GetRefCount(), 1u);
  EXPECT_EQ(col->m_iEntriesInUse, 0);
  world->Release();
}

TEST(WorldTilePoolTest, TheLevelWorldHasAtMost2048Tiles) {
  TileSlotPool pool;
  std::vector<void*> slots;
  for (int i = 0; i < TileSlotPool::kSlotCount; ++i) slots.push_back(pool.Take());
  EXPECT_EQ(pool.FreeCount(), 0);
  EXPECT_EQ(pool.Take(), nullptr);
  pool.Give(slots.back());
  EXPECT_EQ(pool.Take(), slots.back());

  TesselObjectClass_LandObject_c landClass(0, &g_SceneObjectClasses);
  auto* world = new TesselWorld_c(64, 32);
  EXPECT_EQ(world->m_iEntriesInUse, 2048);
  EXPECT_EQ(world->NewTile(0, 0, 0), nullptr);
  world->Release();
}

TEST(WorldDeathTest, GridSizesAndGridUsesThatCannotBe) {
  TesselObjectClass_LandObject_c landClass(0, &g_SceneObjectClasses);
  for (const auto& size : {std::pair{0, 4}, {4, -1}, {129, 1}, {64, 33}})
    EXPECT_EXIT(new TesselWorld_c(size.first, size.second), testing::ExitedWithCode(1),
                "TesselWorld_c: a grid of");
  EXPECT_TRUE(TesselWorld_c::IsGridSizeValid(128, 16));
  EXPECT_FALSE(TesselWorld_c::IsGridSizeValid(128, 17));

  auto* world = new TesselWorld_c(2, 2);
  EXPECT_EXIT(new TesselWorld_c(3, 2), testing::ExitedWithCode(1),
              "LandGridAlloc: a grid of 48 x 32 cells asked for while the grid of 32 x 32 cells is in use");
  world->Release();
}
