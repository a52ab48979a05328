// CharacterPlacementTest.cpp -- where characters stand: their footprints on the navigation grid
// (the cell range, counts that stop at 253, cells of 254 and 255, marks that do not repeat), the
// rings of places around a character (counts, the ring of a distance, the nearest free place and
// its wrap round the ring), the turn requests, and the random free places of characters and of
// objects on a land of 256 x 256 units at y = 1 with its collision (the height band, the grid, a
// covered land, followers; what an object's turned box may meet, the ground under it, the forced
// search).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "HXWorld/ColLand.h"
#include "HXWorld/LandGrid.h"
#include "HXWorld/TesselLandObject.h"
#include "HXWorld/TesselWorld.h"
#include "characters/CharacterFootprint.h"
#include "characters/CharacterRandomPlace.h"
#include "characters/NavGrid.h"
#include "characters/ObjectRandomPlace.h"
#include "characters/Party.h"
#include "characters/SurroundRings.h"
#include "characters/TurnRequests.h"
#include "core/NamedRandomGenerators.h"
#include "core/RandomLcg.h"
#include "scene/ColMesh.h"
#include "scene/ColMeshClass.h"
#include "scene/ColWorld.h"
#include "scene/SceneMeshObject.h"
#include "tests/characters/CharacterTestSupport.h"
#include "tools/CollisionMeshes.h"

namespace {
D3DXVECTOR4 P(float x, float y, float z) { return D3DXVECTOR4(x, y, z, 1.0f); }
float Flat(const D3DXVECTOR4& a, const D3DXVECTOR4& b) { return std::hypot(a.x - b.x, a.z - b.z); }

constexpr int kTiles = 16;  // 256 x 256 units
constexpr float kLandY = 1.0f;

class CharacterPlacementTest : public chartest::CharacterTest {
 protected:
  void SetUp() override {
    CharacterTest::SetUp();
    static const char kTable[] =
        "@head;Class;level;StatPoints1;StatPoints99;IgnorePushes;PartyFollower\n"
        "villager;INSECT;3;0;0;0;0\nstatue;INSECT;1;0;0;1;0\nsentry;INSECT;4;0;0;0;1\nhero;HERO;6;0;0;0;0\n";
    ASSERT_TRUE(RpgCharacterTableLoadMemory(kTable, sizeof(kTable) - 1));
    m_pLandClass = new TesselObjectClass_LandObject_c(0, &g_SceneObjectClasses);
    new ColObjectClass_Land_c();
    m_pWorld = new TesselWorld_c(kTiles, kTiles);
    SetCurrentTesselWorld(m_pWorld, false);
    for (int z = 0; z < kTiles * 16; ++z)
      for (int x = 0; x < kTiles * 16; ++x) LandGridCell(x, z)->m_iHeight = static_cast<int16_t>(16 * kLandY);
    m_pWorld->RefreshLandObjects();
    ColWorld_c* collision = static_cast<ColWorld_c*>(g_pCurrentColWorld);
    for (int z = 0; z < kTiles; ++z)
      for (int x = 0; x < kTiles; ++x) {
        TesselLandObject_c* patch = m_pWorld->GetLandObjectAt(x, z);
        ASSERT_NE(patch, nullptr);
        for (int piece = 0; piece < 4; ++piece)
          collision->AddObject(new ColLand_c(8 * (piece & 1), 8 * (piece >> 1), patch));
        m_pWorld->ReleaseLandObject(patch, false);
      }
    GetCharacterFootprintRecord() = {};
    g_CharacterRandom.SetSeed(99);
  }
  void TearDown() override {
    PartyRemoveAll();
    for (NPC_c* character : m_Made) character->Release();
    m_pWorld->RemoveCollisionEntries();
    g_pCurrentColWorld->RemoveAllObjects();
    SetCurrentTesselWorld(nullptr, false);
    m_pWorld->Release();
    g_ColObjectClasses.Clear();
    NavGridFree();
    CharacterTest::TearDown();
  }

  // A character of the pers standing at the point, its pers's stored radius set.
  NPC_c* Made(const char* pers, const D3DXVECTOR4& at, float radius, int32_t characterClass = 2) {
    NPC_c* character = CreateCharacter(pers, "", characterClass, 0.0f, false);
    EXPECT_NE(character, nullptr);
    character->PlaceAt(at);
    character->TesselActor_c::Update(0.0);
    character->GetPers()->GetPhysic()->m_fCollisionRadius = radius;
    m_Made.push_back(character);
    return character;
  }

  TesselObjectClass_LandObject_c* m_pLandClass = nullptr;
  TesselWorld_c* m_pWorld = nullptr;
  std::vector<NPC_c*> m_Made;
};

// The cells of layer 0 from (x0, y) to (x1, y) as their counts, for the row pictures.
std::string Row(int32_t y, int32_t x0, int32_t x1) {
  std::string row;
  for (int32_t x = x0; x <= x1; ++x) row += std::to_string(*NavGridCell(x, y)) + (x < x1 ? " " : "");
  return row;
}

TEST_F(CharacterPlacementTest, AFootprintCoversItsCellsOnceAndLeavesSaturatedAndBlockedCellsAlone) {
  NavGridCreate(8, 8);  // 32 x 32 cells
  // Radius 0.5 at (2.0, 2.0): cells ceil(4 x 1.5) = 6 .. floor(4 x 2.5) = 10 on both axes.
  NPC_c* villager = Made("villager", P(2.0f, kLandY, 2.0f), 0.5f);
  *NavGridCell(6, 8) = 253;
  *NavGridCell(7, 8) = kNavCellSaturated;
  *NavGridCell(8, 8) = kNavCellBlocked;
  *NavGridCell(9, 8) = 3;
  struct Case {
    int32_t mark;
    const char* row;  // cells 5..11 of row 8 afterwards
    int32_t marks, clears;
    const char* why;
  };
  const Case cases[] = {
      {1, "0 253 254 255 4 1 0", 1, 0, "a mark raises what is below 253; 254 and 255 stay"},
      {1, "0 253 254 255 4 1 0", 1, 0, "marked twice: the grid changes once"},
      {0, "0 252 254 255 3 0 0", 1, 1, "the clear lowers every counted cell"},
      {0, "0 252 254 255 3 0 0", 1, 1, "an unmarked character changes nothing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    NavGridMarkCharacter(villager, c.mark);
    EXPECT_EQ(Row(8, 5, 11), c.row);
    EXPECT_EQ(villager->m_bGridMarked, c.mark);
    EXPECT_EQ(GetCharacterFootprintRecord().m_iMarks, c.marks);
    EXPECT_EQ(GetCharacterFootprintRecord().m_iClears, c.clears);
  }
  NavGridMarkCharacter(villager, 1);
  EXPECT_EQ(Row(5, 5, 11), "0 0 0 0 0 0 0") << "rows outside the footprint";
  EXPECT_EQ(Row(6, 5, 11), "0 1 1 1 1 1 0");
  EXPECT_EQ(Row(10, 5, 11), "0 1 1 1 1 1 0");
  EXPECT_EQ(Row(11, 5, 11), "0 0 0 0 0 0 0");
  EXPECT_EQ(NavGridLayerCells(1)[5 * 32 + 7], 1) << "the grown layer follows the mark";
  // Its death takes the footprint off.
  villager->ClearFootprint();
  EXPECT_EQ(Row(6, 5, 11), "0 0 0 0 0 0 0");
  EXPECT_FALSE(villager->m_bGridMarked);

  // Without a grid the flag says what it said.
  NavGridFree();
  NavGridMarkCharacter(villager, 1);
  EXPECT_FALSE(villager->m_bGridMarked);
}

TEST_F(CharacterPlacementTest, AFootprintAtTheGridsEdgeMarksOnlyItsCellsInside) {
  NavGridCreate(2, 2);  // 8 x 8 cells
  NPC_c* villager = Made("villager", P(0.1f, kLandY, 1.9f), 0.5f);
  NavGridMarkCharacter(villager, 1);
  // x: ceil(-1.6) = -1 .. floor(2.4) = 2; z: ceil(5.6) = 6 .. floor(9.6) = 9, beyond row 7.
  EXPECT_EQ(Row(5, 0, 7), "0 0 0 0 0 0 0 0");
  EXPECT_EQ(Row(6, 0, 7), "1 1 1 0 0 0 0 0");
  EXPECT_EQ(Row(7, 0, 7), "1 1 1 0 0 0 0 0");
}

TEST_F(CharacterPlacementTest, RingsHoldFloorOfTwoPiRadiusPlaces) {
  const struct {
    float radius;
    int32_t ring, places;
  } cases[] = {
      {0.5f, 0, 7},   // 2 pi x 1.2 = 7.54
      {0.5f, 1, 16},  // 2 pi x 2.6 = 16.34
      {0.5f, 3, 33},  // 2 pi x 5.4 = 33.93
      {0.0f, 0, 4},   // 2 pi x 0.7 = 4.40
      {0.5f, -1, 0},  // no ring inside the first
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.radius << " " << c.ring);
    EXPECT_EQ(SurroundPlaceCount(c.radius, c.ring), c.places);
  }
}

TEST_F(CharacterPlacementTest, TheNearestFreePlaceOfTheDistancesRingWrapsRoundTheRing) {
  NPC_c* target = Made("villager", P(50, kLandY, 50), 0.5f);
  NPC_c* approacher = Made("sentry", P(50, kLandY, 60), 0.5f);
  target->m_uNetworkId = 21;
  approacher->m_uNetworkId = 22;
  const float step = 6.2831853f / 7.0f;  // ring 0's places
  struct Case {
    float bearing;   // of the approacher from the target, from +z towards +x
    float distance;  // handed to the search
    int32_t ring, place;
    const char* why;
  };
  const Case cases[] = {
      {0.0f, 1.0f, 0, 0, "within R + 0.7: ring 0"},
      {0.0f, 1.3f, 0, 0, "between R + 0.7 and 1.4 the formula's ring -1 is ring 0"},
      {0.0f, 2.9f, 1, 0, "floor(2.9 / 1.4) - 1"},
      {1.1f * step, 1.0f, 0, 1, "the place nearest the bearing"},
      {6.2f, 1.0f, 0, 0, "a bearing that rounds to 7 is place 0"},
      {3.0f * step, 1.0f, 0, 3, "straight away on the ring's middle"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    approacher->PlaceAt(P(50 + 10 * std::sin(c.bearing), kLandY, 50 + 10 * std::cos(c.bearing)));
    int32_t ring = -5, place = -5;
    ASSERT_TRUE(SurroundFindPlace(target, approacher, c.distance, &ring, &place));
    EXPECT_EQ(ring, c.ring);
    EXPECT_EQ(place, c.place);
  }

  // Held places are passed over, the later side first, and wrap past place 6 to 0 and below 0 to 6.
  approacher->PlaceAt(P(50 + 10 * std::sin(6.0f * step), kLandY, 50 + 10 * std::cos(6.0f * step)));
  const int32_t expected[] = {6, 0, 5, 1, 4, 2, 3};
  for (int32_t i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    int32_t ring = -1, place = -1;
    ASSERT_TRUE(SurroundFindPlace(target, approacher, 1.0f, &ring, &place));
    EXPECT_EQ(place, expected[i]);
    EXPECT_TRUE(SurroundTakePlace(ring, target, place, approacher));
  }
  int32_t ring = -1, place = -1;
  EXPECT_FALSE(SurroundFindPlace(target, approacher, 1.0f, &ring, &place)) << "the ring is full";
  EXPECT_FALSE(SurroundFindPlace(target, approacher, std::nanf(""), &ring, &place));
  EXPECT_FALSE(SurroundTakePlace(0, target, 7, approacher)) << "no place past the ring";

  // Freeing: by its holder or by anyone; another's place and places beyond the arrays stay.
  EXPECT_FALSE(SurroundFreePlace(0, target, 3, target));
  EXPECT_TRUE(SurroundFreePlace(0, approacher, 3, target));
  EXPECT_TRUE(SurroundFreePlace(0, nullptr, 4, target));
  EXPECT_FALSE(SurroundFreePlace(9, nullptr, 0, target));
  EXPECT_EQ(target->m_SurroundRings.Occupant(0, 3), kSurroundFree);
  EXPECT_EQ(target->m_SurroundRings.Occupant(0, 5), NPC_c::IdOf(approacher));
  ASSERT_TRUE(SurroundFindPlace(target, approacher, 1.0f, &ring, &place));
  EXPECT_EQ(place, 4);

  const D3DXVECTOR4 east = SurroundPlaceDirection(target, 1, 4);  // ring 1 has 16 places
  EXPECT_NEAR(east.x, 1.0f, 1e-6f);
  EXPECT_NEAR(east.z, 0.0f, 1e-6f);
}

TEST_F(CharacterPlacementTest, ATurnRequestWaitsForItsTurnAndIsClearedUpToAPriority) {
  NPC_c* villager = Made("villager", P(5, kLandY, 5), 0.5f);
  RequestTurnTo(villager, D3DXVECTOR4(0, 0, 2, 0));
  EXPECT_TRUE(villager->m_bTurnRequested);
  EXPECT_EQ(villager->m_vTurnDirection, D3DXVECTOR4(0, 0, 1, 0));
  EXPECT_EQ(villager->m_iTurnPriority, 2);
  RequestTurnTo(villager, D3DXVECTOR4(1, 0, 0, 0));
  EXPECT_EQ(villager->m_vTurnDirection, D3DXVECTOR4(0, 0, 1, 0)) << "one request pending at a time";
  ClearTurnUpTo(1, villager);
  EXPECT_EQ(villager->m_iTurnPriority, 2);
  ClearTurnUpTo(2, villager);
  EXPECT_EQ(villager->m_iTurnPriority, 0);
  CharacterResetAction(villager);
  EXPECT_FALSE(villager->m_bTurnRequested);
  EXPECT_EQ(villager->m_vTurnDirection, D3DXVECTOR4(0, 0, 0, 0));

  // One that may not turn, or another client's, takes no request.
  villager->m_aBlockCounters[NPC_BLOCK_TURN] = 1;
  RequestTurnTo(villager, D3DXVECTOR4(1, 0, 0, 0));
  EXPECT_FALSE(villager->m_bTurnRequested);
  villager->m_aBlockCounters[NPC_BLOCK_TURN] = 0;
  villager->m_bNetworkManaged = 1;
  RequestTurnTo(villager, D3DXVECTOR4(1, 0, 0, 0));
  EXPECT_FALSE(villager->m_bTurnRequested);
}

TEST_F(CharacterPlacementTest, ARandomPlaceStandsOnTheLandInsideTheSquareAndTheBand) {
  NPC_c* villager = Made("villager", P(0, 0, 0), 0.45f);
  struct Case {
    float x, z, radius, minHeight, maxHeight;
    bool found;
  };
  const Case cases[] = {
      {100, 120, 3, -kAnyHeight, kAnyHeight, true},
      {100, 120, 0, 0.0f, kAnyHeight, true},  // the AI's band
      {0, 0, 2, 0.5f, 1.5f, true},            // the land's corner, clamped
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << " " << c.z << " " << c.radius);
    D3DXVECTOR4 at;
    ASSERT_EQ(FindCharacterRandomPos(villager, c.x, c.z, c.radius, c.minHeight, c.maxHeight, &at), c.found);
    EXPECT_NEAR(at.y, kLandY + 0.002f, 1e-4f) << "on the land, 0.002 above it";
    EXPECT_LE(std::fabs(at.x - c.x), c.radius + 1.0f) << "the first tries lie in the square";
    EXPECT_LE(std::fabs(at.z - c.z), c.radius + 1.0f);
    EXPECT_GE(at.x, 0.0f);
    EXPECT_GE(at.z, 0.0f);
  }
  EXPECT_TRUE(Warnings().empty());

  // A character without collision spheres is never placed.
  NPC_c* statue = Made("statue", P(0, 0, 0), 1.5f);
  D3DXVECTOR4 at;
  EXPECT_FALSE(FindCharacterRandomPos(statue, 100, 100, 3, -kAnyHeight, kAnyHeight, &at));
  EXPECT_FALSE(FindCharacterRandomPos(villager, std::nanf(""), 100, 3, -kAnyHeight, kAnyHeight, &at));
}

TEST_F(CharacterPlacementTest, ARandomPlaceKeepsToFreeGridCells) {
  NavGridCreate(kTiles * 16, kTiles * 16);
  // The 16 x 16 units around the point blocked.
  uint8_t* cells = NavGridLayerCells(0);
  const int32_t width = NavGridWidth();
  for (int32_t y = 4 * 92; y < 4 * 108; ++y)
    for (int32_t x = 4 * 92; x < 4 * 108; ++x) cells[y * width + x] = kNavCellBlocked;
  NPC_c* villager = Made("villager", P(0, 0, 0), 0.45f);
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    D3DXVECTOR4 at;
    ASSERT_TRUE(FindCharacterRandomPos(villager, 100, 100, 1, -kAnyHeight, kAnyHeight, &at));
    // Its body (0.8 wide) stands on free cells only.
    EXPECT_TRUE(at.x < 92.0f - 0.3f || at.x > 108.0f + 0.3f || at.z < 92.0f - 0.3f || at.z > 108.0f + 0.3f)
        << at.x << " " << at.z;
    EXPECT_LE(std::max(std::fabs(at.x - 100), std::fabs(at.z - 100)), 60.0f) << "the square grew only so far";
  }
}

TEST_F(CharacterPlacementTest, ALandWithoutAFreePlaceIsSearchedWholeThenWarned) {
  NPC_c* villager = Made("villager", P(0, 0, 0), 0.45f);
  villager->m_szCustomName = "Wat";
  const uint32_t before = g_CharacterRandom.GetSeed();
  D3DXVECTOR4 at(7, 7, 7, 1);
  // No land height of the map lies in the band.
  EXPECT_FALSE(FindCharacterRandomPos(villager, 128, 128, 1, 5.0f, 10.0f, &at));
  ASSERT_EQ(Warnings().size(), 1u);
  EXPECT_EQ(Warnings()[0], "FindCharacterRandomPos: can't find position for character Wat");
  EXPECT_EQ(at, D3DXVECTOR4(7, 7, 7, 1)) << "nothing is written";
  // Two draws a try: 1001 tries ran, though the square covered the land after 128.
  uint32_t state = before;
  for (int i = 0; i < 2 * 1001; ++i) RandomLcgFloatRange(&state, 0.0f, 1.0f);
  EXPECT_EQ(g_CharacterRandom.GetSeed(), state);
}

TEST_F(CharacterPlacementTest, AFollowerIsPlacedWithinSightOfTheActiveMemberAndAheadOfItWhileItMoves) {
  NPC_c* hero = Made("hero", P(100, kLandY, 100), 0.45f, 9);
  PartyAdd(hero);
  PartySetActive(hero);
  hero->TurnTo(D3DXVECTOR4(1, 0, 0, 0), 0.0);
  hero->TesselActor_c::Update(0.0);
  NPC_c* sentry = Made("sentry", P(0, 0, 0), 0.45f);
  NPC_c* villager = Made("villager", P(0, 0, 0), 0.45f);
  for (bool moving : {false, true}) {
    hero->m_bMoving = moving ? 1 : 0;
    for (int i = 0; i < 20; ++i) {
      SCOPED_TRACE(testing::Message() << moving << " " << i);
      D3DXVECTOR4 at;
      // Drawn about 5 units from the member.
      ASSERT_TRUE(FindCharacterRandomPos(sentry, 95, 100, 1, -kAnyHeight, kAnyHeight, &at));
      const float d = Flat(at, *hero->GetPosition());
      EXPECT_GE(d, 20.0f - 1e-3f);
      EXPECT_LE(d, 48.0f + 1e-3f);
      if (moving) {
        EXPECT_GE(at.x, 100.0f) << "ahead of a moving member";
      }
    }
  }
  // One the table does not mark stays near the point.
  D3DXVECTOR4 at;
  ASSERT_TRUE(FindCharacterRandomPos(villager, 95, 100, 1, -kAnyHeight, kAnyHeight, &at));
  EXPECT_LE(Flat(at, P(95, 0, 100)), 3.0f);
}

// A block of collision mesh of a class, standing on its box.
class Block_c : public SceneObject_c {
 public:
  Block_c(SceneObjectClass_c* objectClass, const BoundingBox_t& box) : SceneObject_c(objectClass), m_Box(box) {
    m_pBox = &m_Box;
  }
  void OnTransformChanged() override {}
  BoundingBox_t m_Box;
};

// A crate of 1 x 1 x 1 (its mesh y 0 .. 1, its collision mesh from y = -0.2, so it stands 0.3 above
// the land) dropped among blocks of the classes "staticmesh", "hx_item" and "actor".
class ObjectPlacementTest : public CharacterPlacementTest {
 protected:
  void FillMedia() override {
    CharacterPlacementTest::FillMedia();
    ASSERT_TRUE(MeshFilesWrite(m_sMedia + "/crate.msh", kMeshFileVersion,
                               MeshFilesBox(D3DXVECTOR3(0, 0.5f, 0), D3DXVECTOR3(0.5f, 0.5f, 0.5f), "wood", "")));
    ASSERT_TRUE(CollisionMeshWrite(
        m_sMedia + "/collision_crate.cms",
        CollisionMeshBuild(kColMeshVersion,
                           {{0, CollisionSoupBox(D3DXVECTOR3(-0.4f, -0.2f, -0.4f), D3DXVECTOR3(0.4f, 1, 0.4f))}})));
  }
  void SetUp() override {
    CharacterPlacementTest::SetUp();
    ASSERT_TRUE(FileRegister((m_sMedia + "/collision_crate.cms").c_str()));
    m_pMeshes = new SceneObjectClass_c("staticmesh", 4, &g_SceneObjectClasses);
    m_pItems = new SceneObjectClass_c("hx_item", 5, &g_SceneObjectClasses);
    new ColObjectClass_Mesh_c("colmesh", "staticmesh");
    new ColObjectClass_Mesh_c("colitem", "hx_item");
    new ColObjectClass_Mesh_c("colactor", "actor");
    MeshInstance_c* instance = MeshInstanceCreate("crate.msh", 0);
    ASSERT_NE(instance, nullptr);
    m_pCrate = new SceneStaticMesh_c(instance, m_pMeshes);
    m_pCrate->SetCollisionMesh("collision_crate.cms", false);
    ASSERT_NE(m_pCrate->GetCollisionMesh(), nullptr);
    g_LandRandom.SetSeed(7);
  }
  void TearDown() override {
    m_pCrate->Release();
    for (SceneObject_c* proxy : m_Proxies) g_pCurrentColWorld->RemoveObject(proxy);
    for (SceneObject_c* block : m_Blocks) block->Release();
    for (ColMesh_t* mesh : m_Meshes) mesh->Release();
    g_LandRandom.SetSeed(0);
    CharacterPlacementTest::TearDown();
  }
  // A block of the class over the box.
  void AddBlock(SceneObjectClass_c* objectClass, const D3DXVECTOR3& min, const D3DXVECTOR3& max) {
    ColMesh_t* mesh =
        CollisionMeshReadBack(test::ScratchDir() + "/object_block.cms",
                              CollisionMeshBuild(kColMeshVersion, {{0, CollisionSoupBox(min, max)}}));
    ASSERT_NE(mesh, nullptr);
    m_Meshes.push_back(mesh);
    auto* block = new Block_c(objectClass, BoundingBox_t(P(min.x, min.y, min.z), P(max.x, max.y, max.z)));
    m_Blocks.push_back(block);
    auto* proxy = new ColMeshObject_c(block, mesh, nullptr, 1);
    g_pCurrentColWorld->AddObject(proxy);
    m_Proxies.push_back(proxy);
  }
  SceneObjectClass_c* Class(const char* name) { return g_SceneObjectClasses.FindClass(name); }

  SceneObjectClass_c* m_pMeshes = nullptr;
  SceneObjectClass_c* m_pItems = nullptr;
  SceneStaticMesh_c* m_pCrate = nullptr;
  std::vector<SceneObject_c*> m_Blocks;
  std::vector<ColMesh_t*> m_Meshes;
  std::vector<SceneObject_c*> m_Proxies;
};

TEST_F(ObjectPlacementTest, AnObjectIsDroppedWhereItsTurnedBoxMeetsNothingButItemsAndCharacters) {
  struct Case {
    const char* what;
    // A roof of 80 x 80 round (100, 100), at 1.9 .. 2.0 through every box there (which stands at
    // 1.3 .. 2.3) and over its centre; null for none.
    const char* roofClass;
    bool plank;              // a plank of 80 x 80 round (100, 100) just above the land, under the box
    float minHeight, maxHeight;
    bool force;
    bool found;
    bool near;  // found within the first rectangle (grown by at most 31)
  };
  const Case cases[] = {
      {"the open land", nullptr, false, -kAnyHeight, kAnyHeight, false, true, true},
      {"a low roof all round", "staticmesh", false, -kAnyHeight, kAnyHeight, false, false, true},
      {"a low roof all round, searched further with force", "staticmesh", false, -kAnyHeight, kAnyHeight, true,
       true, false},
      {"items are no obstacle", "hx_item", false, -kAnyHeight, kAnyHeight, false, true, true},
      {"nor are characters", "actor", false, -kAnyHeight, kAnyHeight, false, true, true},
      {"something under the box before the land", nullptr, true, -kAnyHeight, kAnyHeight, false, false, true},
      {"no land height in the band", nullptr, false, 5.0f, 10.0f, false, false, true},
      {"no land height in the band, forced", nullptr, false, 5.0f, 10.0f, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (SceneObject_c* proxy : m_Proxies) g_pCurrentColWorld->RemoveObject(proxy);
    m_Proxies.clear();
    if (c.roofClass) AddBlock(Class(c.roofClass), D3DXVECTOR3(60, 1.9f, 60), D3DXVECTOR3(140, 2.0f, 140));
    if (c.plank) AddBlock(m_pMeshes, D3DXVECTOR3(60, 1.04f, 60), D3DXVECTOR3(140, 1.08f, 140));
    D3DXVECTOR4 at(-1, -1, -1, 1);
    float yaw = -1.0f;
    ASSERT_EQ(FindObjectRandomPos(m_pCrate, &at, &yaw, c.minHeight, c.maxHeight, c.force, 100, 100, 2, 3), c.found);
    EXPECT_NEAR(at.y, kLandY + 0.3f, 1e-4f) << "0.1 above the land by its collision mesh's lowest point";
    EXPECT_GE(yaw, 0.0f);
    EXPECT_LT(yaw, 6.2831855f);
    const float reach = std::max(std::fabs(at.x - 100) - 2, std::fabs(at.z - 100) - 3);
    if (c.near) {
      EXPECT_LE(reach, 31.0f + 1e-3f) << at.x << " " << at.z;
    } else {
      EXPECT_GT(reach, 31.0f) << "the forced search went on past the first 500 tries";
    }
    if (c.found && c.roofClass && std::strcmp(c.roofClass, "staticmesh") == 0) {
      EXPECT_TRUE(at.x < 60 - 0.5f || at.x > 140 + 0.5f || at.z < 60 - 0.5f || at.z > 140 + 0.5f)
          << "clear of the roof: " << at.x << " " << at.z;
    }
  }
}

TEST_F(ObjectPlacementTest, TheDrawsComeFromTheLevelGeneratorAndTheGridMustBeFree) {
  D3DXVECTOR4 first, second;
  float yaw1 = 0.0f, yaw2 = 0.0f;
  g_LandRandom.SetSeed(21);
  ASSERT_TRUE(FindObjectRandomPos(m_pCrate, &first, &yaw1, -kAnyHeight, kAnyHeight, false, 50, 60, 4, 4));
  // A free first try draws x, z and the yaw.
  uint32_t state = 21;
  const float x = RandomLcgFloatRange(&state, 46, 54), z = RandomLcgFloatRange(&state, 56, 64);
  const float yaw = RandomLcgFloatRange(&state, 0.0f, 6.2831855f);
  EXPECT_FLOAT_EQ(first.x, x);
  EXPECT_FLOAT_EQ(first.z, z);
  EXPECT_FLOAT_EQ(yaw1, yaw);
  EXPECT_EQ(g_LandRandom.GetSeed(), state);
  g_LandRandom.SetSeed(21);
  ASSERT_TRUE(FindObjectRandomPos(m_pCrate, &second, &yaw2, -kAnyHeight, kAnyHeight, false, 50, 60, 4, 4));
  EXPECT_EQ(first, second) << "one seed, one place";
  EXPECT_EQ(yaw1, yaw2);

  // With a grid, the cells under the box must be free.
  NavGridCreate(kTiles * 16, kTiles * 16);
  uint8_t* cells = NavGridLayerCells(0);
  const int32_t width = NavGridWidth();
  for (int32_t y = 4 * 40; y < 4 * 70; ++y)
    for (int32_t x = 4 * 40; x < 4 * 70; ++x) cells[y * width + x] = kNavCellBlocked;
  D3DXVECTOR4 at;
  float turn = 0.0f;
  ASSERT_TRUE(FindObjectRandomPos(m_pCrate, &at, &turn, -kAnyHeight, kAnyHeight, false, 55, 55, 2, 2));
  EXPECT_TRUE(at.x < 40 - 0.5f || at.x > 70 + 0.5f || at.z < 40 - 0.5f || at.z > 70 + 0.5f) << at.x << " " << at.z;

  // Without an object or for a rectangle that is no number nothing is written.
  D3DXVECTOR4 untouched(7, 7, 7, 1);
  EXPECT_FALSE(FindObjectRandomPos(nullptr, &untouched, &turn, -kAnyHeight, kAnyHeight, true, 55, 55, 2, 2));
  EXPECT_FALSE(
      FindObjectRandomPos(m_pCrate, &untouched, &turn, -kAnyHeight, kAnyHeight, true, std::nanf(""), 55, 2, 2));
  EXPECT_FALSE(
      FindObjectRandomPos(m_pCrate, &untouched, &turn, -kAnyHeight, kAnyHeight, true, 55, 55, INFINITY, 2));
  EXPECT_EQ(untouched, D3DXVECTOR4(7, 7, 7, 1));
}
}  // namespace
