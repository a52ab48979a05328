// WorldStreamTest.cpp -- the level world in a stream: round trips of empty and filled worlds, the
// land grid's bytes, shared texture objects, list order, and the errors of broken streams.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "HXWorld/TesselLandscape.h"
#include "core/Serializer.h"
#include "scene/SceneLight.h"
#include "tests/HXWorld/WorldTestSupport.h"
#include "tests/TestSupport.h"
#include "tools/WorldFixtures.h"

using namespace worldtest;

namespace {

std::string U32(uint32_t value) { return std::string(reinterpret_cast<const char*>(&value), 4); }
std::string Label(const char* label) { return U32(LabelHash(label)); }

class WorldStreamTest : public WorldTest {
 protected:
  void TearDown() override {
    WorldTest::TearDown();
    SerializerReset();
  }
  std::string Path(const char* name) const { return test::ScratchDir() + "/" + name; }
  // Builds, writes and drops a world; the file's bytes.
  std::string WriteBuilt(const WorldFixtureSpec_t& spec, const char* name) {
    TesselWorld_c* world = WorldFixtureBuild(spec);
    EXPECT_TRUE(WorldFixtureWrite(Path(name), world));
    world->Release();
    return test::ReadFile(Path(name));
  }
  // Reads bytes as a world file: the world, or null.
  TesselWorld_c* ReadBytes(const std::string& bytes, const char* name) {
    EXPECT_TRUE(test::WriteFile(Path(name), bytes));
    return WorldFixtureRead(Path(name));
  }

  SceneObjectClass_Light_c m_LightClass{2, &g_SceneObjectClasses};
};

std::vector<SceneObject_c*> List(const SceneWorld_c* world, int classIndex) {
  std::vector<SceneObject_c*> objects;
  for (QLink_T<0>* link = world->m_apClassLists[classIndex]; link; link = link->m_pNext)
    objects.push_back(SceneObjectFromClassLink(link));
  return objects;
}

// Where the land grid's two sizes begin: after the header, the registry label, the world's id,
// "composite object begin", its class name and its own label and grid size.
size_t GridOffset() { return 4 + 4 + 4 + 4 + (4 + sizeof("TesselWorld_c")) + 4 + 8; }

// Where the light world part begins.
size_t SceneWorldPart(const std::string& bytes) {
  return bytes.find(Label("SceneLightWorld_c") + Label("SceneWorld_c"));
}

}  // namespace

TEST_F(WorldStreamTest, AnEmptyWorldRoundTrips) {
  WorldFixtureSpec_t spec;
  spec.m_iTilesX = 3;
  spec.m_iTilesZ = 2;
  spec.m_bPatches = false;
  const std::string written = WriteBuilt(spec, "empty.bin");
  TesselWorld_c* read = ReadBytes(written, "empty.bin");
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(g_pTesselWorld, read);
  EXPECT_EQ(read->GetRefCount(), 2u);  // the reader's and the current world's
  EXPECT_EQ(read->m_aiGridSize[0], 3);
  EXPECT_EQ(read->m_aiGridSize[2], 2);
  EXPECT_EQ(read->m_pLandscape->GetCount(), 0);
  for (int c = 0; c < 32; ++c) EXPECT_EQ(read->m_apClassLists[c], nullptr) << c;
  EXPECT_EQ(LandGridCell(47, 31)->m_iHeight, int16_t(16 * (1000 + 47 + 62) + (47 * 7 + 31 * 3) % 16));

  // Written again: the same land and, after the world's reference count (now the reader's and the
  // current world's), the same tiles and lists.
  ASSERT_TRUE(WorldFixtureWrite(Path("again.bin"), read));
  const std::string again = test::ReadFile(Path("again.bin"));
  ASSERT_EQ(again.size(), written.size());
  EXPECT_TRUE(again.substr(GridOffset(), 8 + 48 * 32 * 12) == written.substr(GridOffset(), 8 + 48 * 32 * 12));
  const size_t part = SceneWorldPart(written);
  ASSERT_EQ(SceneWorldPart(again), part);
  EXPECT_EQ(written.substr(part + 8, 4), U32(1));
  EXPECT_EQ(again.substr(part + 8, 4), U32(2));
  EXPECT_TRUE(again.substr(part + 12) == written.substr(part + 12));
  EXPECT_EQ(written.size(), part + 12 + 4 + 32 * 4 + 4);  // and "composite object end"
  read->Release();
}

TEST_F(WorldStreamTest, AFilledWorldRoundTrips) {
  WorldFixtureSpec_t spec;
  spec.m_iTilesX = 2;
  spec.m_iTilesZ = 3;
  spec.m_iTextures = 3;
  spec.m_iLights = 5;
  TesselWorld_c* built = WorldFixtureBuild(spec);
  built->m_bImmediateLandRefresh = 1;
  // A height set to 0 on purpose, and a patch box out of date: the one stays, the other follows
  // the land once the world is read.
  LandGridCell(3, 4)->m_iHeight = 0;
  TesselLandObject_c* stale =
      static_cast<TesselLandObject_c*>(SceneObjectFromClassLink(built->m_apClassLists[0]));
  const BoundingBox_t box = stale->m_Box;
  stale->m_Box.max.y = stale->m_Box.min.y = -5;
  ASSERT_TRUE(WorldFixtureWrite(Path("filled.bin"), built));
  const std::string written = test::ReadFile(Path("filled.bin"));
  // Writing changes nothing: a second write is the same.
  ASSERT_TRUE(WorldFixtureWrite(Path("filled2.bin"), built));
  EXPECT_EQ(test::ReadFile(Path("filled2.bin")), written);

  struct Seen_t {
    D3DXVECTOR4 centre;
    float radius;
  };
  std::vector<Seen_t> lights;
  for (SceneObject_c* object : List(built, 2)) {
    auto* light = static_cast<SceneLight_c*>(object);
    lights.push_back({light->m_Sphere.centre, light->m_Sphere.radius});
  }
  std::vector<std::vector<int32_t>> patches;
  for (SceneObject_c* object : List(built, 0)) {
    auto* patch = static_cast<TesselLandObject_c*>(object);
    std::vector<int32_t> fields = {patch->m_iTileX, patch->m_iTileZ, patch->m_iLod};
    fields.insert(fields.end(), patch->m_aiTextures, patch->m_aiTextures + 6);
    patches.push_back(fields);
  }
  built->Release();

  TesselWorld_c* read = WorldFixtureRead(Path("filled.bin"));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->m_bImmediateLandRefresh, 1);
  EXPECT_EQ(LandGridCell(3, 4)->m_iHeight, 0);
  const auto* fresh = static_cast<TesselLandObject_c*>(SceneObjectFromClassLink(read->m_apClassLists[0]));
  EXPECT_EQ(fresh->m_Box.max, box.max);
  // The lists come back in their order, each object filed again.
  const std::vector<SceneObject_c*> readLights = List(read, 2);
  ASSERT_EQ(readLights.size(), lights.size());
  for (size_t i = 0; i < lights.size(); ++i) {
    auto* light = static_cast<SceneLight_c*>(readLights[i]);
    EXPECT_EQ(light->m_Sphere.centre, lights[i].centre) << i;
    EXPECT_EQ(light->m_Sphere.radius, lights[i].radius) << i;
    EXPECT_NE(light->m_pTileEntries, nullptr);
    EXPECT_EQ(light->GetRefCount(), 1u);
  }
  const std::vector<SceneObject_c*> readPatches = List(read, 0);
  ASSERT_EQ(readPatches.size(), patches.size());
  for (size_t i = 0; i < patches.size(); ++i) {
    auto* patch = static_cast<TesselLandObject_c*>(readPatches[i]);
    std::vector<int32_t> fields = {patch->m_iTileX, patch->m_iTileZ, patch->m_iLod};
    fields.insert(fields.end(), patch->m_aiTextures, patch->m_aiTextures + 6);
    EXPECT_EQ(fields, patches[i]) << i;
    EXPECT_EQ(patch->m_pBox, &patch->m_Box);
    EXPECT_EQ(patch->m_pTileEntries->m_pTile, read->GetTileIndex()->Get(patch->m_iTileX, 0, patch->m_iTileZ));
    EXPECT_GT(patch->m_Box.max.y, 1000.0f);
  }
  // The shared texture object is one object in two entries.
  ASSERT_EQ(read->m_pLandscape->GetCount(), 4);
  EXPECT_EQ(read->GetLandscapeTexture(3), read->GetLandscapeTexture(0));
  EXPECT_NE(read->GetLandscapeTexture(1), read->GetLandscapeTexture(0));
  EXPECT_EQ(read->GetLandscapeTexture(2)->m_auParams[3], 0x303u);
  EXPECT_EQ(read->GetLandscapeTexture(4), nullptr);
  EXPECT_EQ(read->GetLandscapeTexture(-1), nullptr);

  // The read world writes the same land, landscape and sizes.
  ASSERT_TRUE(WorldFixtureWrite(Path("filled3.bin"), read));
  const std::string again = test::ReadFile(Path("filled3.bin"));
  ASSERT_EQ(again.size(), written.size());
  const size_t grid = GridOffset(), cells = 8 + 32 * 48 * 12;
  EXPECT_TRUE(again.substr(grid, cells) == written.substr(grid, cells));
  read->Release();
}

TEST_F(WorldStreamTest, LandCellsRowByRowAndTexturesOnce) {
  WorldFixtureSpec_t spec;
  spec.m_iTilesX = 2;
  spec.m_iTilesZ = 3;
  spec.m_iTextures = 2;
  spec.m_bPatches = false;
  const std::string written = WriteBuilt(spec, "cells.bin");

  // 32 x 48 cells: the sizes, then 48 rows of 32 cells of 12 bytes, nothing between.
  std::string cells = U32(32) + U32(48);
  for (int cz = 0; cz < 48; ++cz)
    for (int cx = 0; cx < 32; ++cx) {
      const int16_t height = int16_t(16 * (1000 + cx + 2 * cz) + (cx * 7 + cz * 3) % 16);
      cells += std::string(reinterpret_cast<const char*>(&height), 2);
      // Two layers weighed while the patches were there: the first full, the second by place.
      cells += char(0xFF);
      cells += char(((cx % 16) * 16 + (cz % 16)) & 0xFF);
      for (int k = 2; k < 6; ++k) cells += char(0);
      cells += char(cx);
      cells += char(0);
      cells += char(cz);
      cells += char(cx ^ cz);
    }
  ASSERT_GT(written.size(), GridOffset() + cells.size());
  EXPECT_TRUE(written.substr(GridOffset(), cells.size()) == cells);

  // Then the refresh switch and the landscape: three entries of two objects, the first written
  // once and then as a reference.
  size_t at = GridOffset() + cells.size() + 1;
  at += 4 + 4 + 4 + sizeof("TesselLandscape_c");  // id, "composite object begin", the class name
  EXPECT_EQ(written.substr(at, 12), Label("TesselLandscape_c") + Label("Landscape textures") + U32(3));
  at += 12;
  std::vector<size_t> entries;
  for (size_t found = written.find(Label("Landscape texture"), at); found != std::string::npos;
       found = written.find(Label("Landscape texture"), found + 4))
    entries.push_back(found);
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0], at);
  const std::string begin = Label("non-poly object begin"), reference = Label("just a binary pointer");
  EXPECT_EQ(written.substr(entries[0] + 8, 4), begin);
  EXPECT_EQ(written.substr(entries[1] + 8, 4), begin);
  EXPECT_EQ(written.substr(entries[2] + 4, 4), written.substr(entries[0] + 4, 4));  // the first object's id
  EXPECT_EQ(written.substr(entries[2] + 8, 4), reference);
  // A texture object: its label, four parameters, an empty name and its road flag.
  EXPECT_EQ(written.substr(entries[0] + 12, 4 + 16 + 5 + 1), Label("TesselTextureObject_t") + U32(0x100) +
                                                                 U32(0x101) + U32(0x102) + U32(0x103) +
                                                                 U32(0) + '\0' + '\0');
  EXPECT_EQ(written.substr(entries[1] + 12 + 4 + 16 + 5, 1), "\x01");
}

TEST_F(WorldStreamTest, RoadFlagsFromTheFirstMinorVersionOn) {
  WorldFixtureSpec_t spec;
  spec.m_iTilesX = 1;
  spec.m_iTilesZ = 1;
  spec.m_iTextures = 2;
  spec.m_bPatches = false;
  TesselWorld_c* built = WorldFixtureBuild(spec);
  ASSERT_TRUE(WorldFixtureWrite(Path("roads.bin"), built));
  ASSERT_TRUE(WorldFixtureWrite(Path("roads-1.0.bin"), built, 0x00010000));
  built->Release();

  // Version 1.0 holds a texture object as label, four parameters and name, nothing after them.
  const std::string old = test::ReadFile(Path("roads-1.0.bin"));
  const size_t first = old.find(Label("TesselTextureObject_t"));
  ASSERT_NE(first, std::string::npos);
  EXPECT_EQ(old.substr(first + 4 + 16 + 5, 4), Label("non-poly object end"));

  struct Case {
    const char* what;
    std::string bytes;
    uint8_t roads[2];
  } cases[] = {
      {"current", test::ReadFile(Path("roads.bin")), {0, 1}},
      {"1.0", old, {0, 0}},
  };
  for (Case& c : cases) {
    TesselWorld_c* read = ReadBytes(c.bytes, "road-read.bin");
    ASSERT_NE(read, nullptr) << c.what;
    for (int t = 0; t < 2; ++t) EXPECT_EQ(read->GetLandscapeTexture(t)->m_bRoad, c.roads[t]) << c.what << t;
    EXPECT_EQ(read->GetLandscapeTexture(1)->m_auParams[2], 0x202u) << c.what;
    SetCurrentTesselWorld(nullptr, false);
    read->Release();
  }
}

TEST_F(WorldStreamTest, AStoredReferenceCountIsNotTheLoadedOne) {
  // One light whose stored count is far above its holders' (or below): it is held by its world
  // alone and goes with it.
  WorldFixtureSpec_t spec;
  spec.m_iTilesX = 1;
  spec.m_iTilesZ = 1;
  spec.m_iLights = 1;
  const std::string good = WriteBuilt(spec, "onelight.bin");
  const size_t light = good.find(Label("SceneLight_c"));
  ASSERT_NE(light, std::string::npos);
  const size_t count = good.find(Label("SceneObject_c"), light) + 4;
  ASSERT_EQ(good.substr(count, 4), U32(1));
  for (uint32_t stored : {0x01000000u, 0u}) {
    std::string bytes = good;
    std::memcpy(&bytes[count], &stored, 4);
    TesselWorld_c* read = ReadBytes(bytes, "count.bin");
    ASSERT_NE(read, nullptr) << stored;
    const std::vector<SceneObject_c*> lights = List(read, 2);
    ASSERT_EQ(lights.size(), 1u);
    EXPECT_EQ(lights[0]->GetRefCount(), 1u) << stored;
    SetCurrentTesselWorld(nullptr, false);
    read->Release();
    EXPECT_EQ(SceneLightNextLive(nullptr), nullptr) << stored;
  }
}

TEST_F(WorldStreamTest, LoadedObjectsAreHeldByTheirHoldersOnly) {
  WorldFixtureSpec_t spec;
  spec.m_bPatches = true;
  spec.m_iLights = 4;
  TesselWorld_c* built = WorldFixtureBuild(spec);
  // The list holds L3, L2, L1, L0 and is written from its end: L0 first.
  std::vector<SceneObject_c*> order = List(built, 2);
  ASSERT_EQ(order.size(), 4u);
  SceneLight_c* l[4];
  for (int i = 0; i < 4; ++i) l[i] = static_cast<SceneLight_c*>(order[3 - i]);
  auto share = [](SceneLight_c* holder, SceneLight_c* light) {
    light->AddRef();
    holder->m_pOwnLight = light;
  };
  share(l[1], l[0]);      // an own light the list carried before
  share(l[2], l[3]);      // an own light carried before the list reaches it
  l[0]->m_pOwner = l[2];  // an owner first carried in its owner field, later by the list
  auto* stray = new SceneLight_c(D3DXVECTOR4(1, 1030, 1, 1), 1.0f);
  l[3]->m_pOwner = stray;  // an owner in no world
  ASSERT_TRUE(WorldFixtureWrite(Path("holders.bin"), built));
  l[0]->m_pOwner = l[3]->m_pOwner = nullptr;
  stray->Release();
  built->Release();
  ASSERT_EQ(SceneLightNextLive(nullptr), nullptr);

  TesselWorld_c* read = WorldFixtureRead(Path("holders.bin"));
  ASSERT_NE(read, nullptr);
  order = List(read, 2);
  ASSERT_EQ(order.size(), 4u);
  for (int i = 0; i < 4; ++i) l[i] = static_cast<SceneLight_c*>(order[3 - i]);
  EXPECT_EQ(l[0]->GetRefCount(), 2u) << "the world's and L1's";
  EXPECT_EQ(l[1]->GetRefCount(), 1u);
  EXPECT_EQ(l[2]->GetRefCount(), 1u) << "the world's";
  EXPECT_EQ(l[3]->GetRefCount(), 2u) << "the world's and L2's";
  EXPECT_EQ(l[1]->m_pOwnLight, l[0]);
  EXPECT_EQ(l[2]->m_pOwnLight, l[3]);
  EXPECT_EQ(l[0]->m_pOwner, l[2]);
  EXPECT_EQ(l[3]->m_pOwner, nullptr) << "an owner nothing holds is let go, and forgotten";
  int live = 0;
  for (SceneLight_c* light = SceneLightNextLive(nullptr); light; light = SceneLightNextLive(light)) ++live;
  EXPECT_EQ(live, 4);
  SetCurrentTesselWorld(nullptr, false);
  read->Release();
  EXPECT_EQ(SceneLightNextLive(nullptr), nullptr);
}

// An object its world lists but that is never stored (it has no factory) is left out of the
// written world, whose other objects read back.
TEST_F(WorldStreamTest, AnObjectWithoutAFactoryIsLeftOutOfTheWrittenWorld) {
  struct Unstored_c : SceneObject_c {
    using SceneObject_c::SceneObject_c;
    void OnTransformChanged() override {}
  };
  SceneObjectClass_c unstoredClass("unstored", 5, &g_SceneObjectClasses);
  WorldFixtureSpec_t spec;
  spec.m_iLights = 1;
  TesselWorld_c* built = WorldFixtureBuild(spec);
  built->AddObject(new Unstored_c(&unstoredClass));  // the world takes its reference
  ASSERT_EQ(List(built, 5).size(), 1u);
  ASSERT_TRUE(WorldFixtureWrite(Path("unstored.bin"), built));
  built->Release();

  TesselWorld_c* read = WorldFixtureRead(Path("unstored.bin"));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(List(read, 2).size(), 1u);
  EXPECT_TRUE(List(read, 5).empty());
  SetCurrentTesselWorld(nullptr, false);
  read->Release();
}

TEST_F(WorldStreamTest, BrokenWorldsAreTheStreamsErrorAndLeaveNothing) {
  WorldFixtureSpec_t spec;
  spec.m_iTilesX = 2;
  spec.m_iTilesZ = 2;
  spec.m_iLights = 2;
  const std::string good = WriteBuilt(spec, "good.bin");
  TesselWorld_c* fine = ReadBytes(good, "good.bin");
  ASSERT_NE(fine, nullptr);
  SetCurrentTesselWorld(nullptr, false);
  fine->Release();
  const size_t sizes = GridOffset() - 8;  // the world's grid size
  auto patched = [&](size_t offset, uint32_t value) {
    std::string bytes = good;
    std::memcpy(&bytes[offset], &value, 4);
    return bytes;
  };
  // The tile count and the first tile's x, found after the light world's labels.
  const size_t sceneWorld = SceneWorldPart(good);
  ASSERT_NE(sceneWorld, std::string::npos);
  const size_t tileCount = sceneWorld + 12;
  const size_t firstTile = tileCount + 4;

  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"no tiles along x", patched(sizes, 0)},
      {"more than 2048 tiles", patched(sizes, 64).replace(sizes + 4, 4, U32(33))},
      {"an axis beyond 128", patched(sizes, 129).replace(sizes + 4, 4, U32(1))},
      {"cells not 16 per tile", patched(GridOffset(), 31)},
      {"a tile outside the grid", patched(firstTile, 2)},
      {"more tiles than the grid", patched(tileCount, 5)},
      {"a count past the bytes left", patched(tileCount, 0x7FFFFFFF)},
      {"cut short", good.substr(0, good.size() - 9)},
  };
  for (const Case& c : cases) {
    TesselWorld_c* read = ReadBytes(c.bytes, "broken.bin");
    EXPECT_EQ(read, nullptr) << c.what;
    EXPECT_EQ(g_pTesselWorld, nullptr) << c.what;
    EXPECT_EQ(g_ppLandGridRows, nullptr) << c.what;
    EXPECT_EQ(LandGridUseCount(), 0) << c.what;
  }

  // The same tile twice.
  std::string twice = good;
  const size_t secondTile = good.find(Label("composite object end"), firstTile) + 4;
  std::memcpy(&twice[secondTile], &good[firstTile], 12);
  EXPECT_EQ(ReadBytes(twice, "twice.bin"), nullptr);
  EXPECT_EQ(g_pTesselWorld, nullptr);
}

TEST(WorldStreamClassTest, ObjectsOfAnotherClassThanTheirListAreRefused) {
  // Written while lights are class 1, read while they are class 2: the light in list 1 is refused.
  TesselObjectClass_LandObject_c landClass(0, &g_SceneObjectClasses);
  auto* lightClass = new SceneObjectClass_Light_c(1, &g_SceneObjectClasses);
  WorldFixtureSpec_t spec;
  spec.m_iTilesX = 1;
  spec.m_iTilesZ = 1;
  spec.m_iLights = 1;
  TesselWorld_c* world = WorldFixtureBuild(spec);
  ASSERT_NE(world->m_apClassLists[1], nullptr);
  const std::string path = test::ScratchDir() + "/classes.bin";
  ASSERT_TRUE(WorldFixtureWrite(path, world));
  world->Release();
  delete lightClass;
  SceneObjectClass_Light_c movedClass(2, &g_SceneObjectClasses);
  EXPECT_EQ(WorldFixtureRead(path), nullptr);
  EXPECT_EQ(g_pTesselWorld, nullptr);
  EXPECT_EQ(LandGridUseCount(), 0);
  SerializerReset();
}

TEST(WorldStreamDeathTest, AWrongLabelIsFatal) {
  TesselObjectClass_LandObject_c landClass(0, &g_SceneObjectClasses);
  WorldFixtureSpec_t spec;
  spec.m_iTilesX = 1;
  spec.m_iTilesZ = 1;
  TesselWorld_c* world = WorldFixtureBuild(spec);
  const std::string path = test::ScratchDir() + "/label.bin";
  ASSERT_TRUE(WorldFixtureWrite(path, world));
  world->Release();
  std::string bytes = test::ReadFile(path);
  const uint32_t label = LabelHash("SceneLightWorld_c");
  const size_t at = bytes.find(std::string(reinterpret_cast<const char*>(&label), 4));
  ASSERT_NE(at, std::string::npos);
  bytes[at] ^= 1;
  ASSERT_TRUE(test::WriteFile(path, bytes));
  EXPECT_EXIT(WorldFixtureRead(path), testing::ExitedWithCode(1), "Label 'SceneLightWorld_c' expected in");
}
