// LandGameObjectsTest.cpp -- the level script's gameplay objects as the game server receives their
// requests: items within the map's inner cells, zones also when the map is static only, place
// tags, generators with their wire order and their missing kinds, containers dropped at free
// places of the region (or none, or an "Info" box), and the queue of characters that the level's
// end empties.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "characters/ObjectIdTables.h"
#include "core/NamedRandomGenerators.h"
#include "level/BuildCharacters.h"
#include "level/GameCamera.h"
#include "level/LandEffectHooks.h"
#include "level/LandGameObjects.h"
#include "net/GameNetCharacterMessages.h"
#include "net/GameNetItemMessages.h"
#include "HXWorld/ColLand.h"
#include "objects/PlaceTags.h"
#include "objects/hxContainer.h"
#include "platform/win32/Win32MessageBox.h"
#include "rpg/rpgCharacterTable.h"
#include "scene/CameraView.h"
#include "scene/ColMeshClass.h"
#include "scene/SceneMeshObject.h"
#include "tests/scene/MeshFixture.h"
#include "tools/CollisionMeshes.h"
#include "tests/level/BuildingScriptFixture.h"

namespace {

// Runs landscape script lines through the console and the land generation, then checks the
// messages received, the objects left in the world and the warnings. Most tests go through
// Generate, which returns just the messages of its own call, while the world and the id tables
// carry on from one call to the next. The static-only flag, the place tags, the character table
// and the character queue are globals, so TearDown resets them before the base fixture's teardown.
// The container tests derive a second fixture that adds models, collision classes and flat land.
class LandGameObjects : public test::BuildingScriptTest {
 protected:
  void TearDown() override {
    g_LevelBuild.m_bStaticOnly = 0;
    PlaceTagTableClear(&g_PlaceTags);
    RpgCharacterTableFree();
    BuildCharacterListFree();
    BuildingScriptTest::TearDown();
  }
  // Runs the level lines through the generation; what the server received.
  std::vector<Sent_t> Generate(const std::vector<std::string>& lines) {
    // A function that returns a value cannot use the fatal ASSERT macros, so a refused line is
    // only reported and the generation still runs.
    for (const std::string& line : lines) EXPECT_TRUE(ConsoleExecuteLine(line.c_str())) << line;
    EXPECT_TRUE(LandGenerate());
    return Sent();
  }
};

TEST_F(LandGameObjects, AnItemIsAskedForOnlyWithinTheInnerCellsAndNotWhenStaticOnly) {
  struct Case {
    const char* m_pszLine;
    bool m_bStaticOnly;
    bool m_bSent;
  };
  // The first and last rows ask at the same place and differ in the static-only flag; the middle
  // two are too near the map's low and high x borders. A message left over from the first row
  // would break the zero count of the second.
  const Case cases[] = {
      {"landscape_game_item 20 30 0 7 8 3 \"sword, shield\"", false, true},
      {"landscape_game_item 0.5 30 0 0 0 1 sword", false, false},  // half a cell from the border
      {"landscape_game_item 63.5 30 0 0 0 1 sword", false, false},
      {"landscape_game_item 20 30 0 0 0 1 sword", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_pszLine);
    // Set on every turn, since the flag lives in a global and would otherwise carry over from the
    // row before.
    g_LevelBuild.m_bStaticOnly = c.m_bStaticOnly ? 1 : 0;
    const auto sent = Generate({c.m_pszLine});
    // Fatal on purpose: the lines below index sent[0], which must not be reached with an empty
    // list.
    ASSERT_EQ(sent.size(), c.m_bSent ? 1u : 0u);
    if (!c.m_bSent) continue;
    const auto& item = sent[0].As<NetMsgItemCreateMap_t>();
    EXPECT_EQ(sent[0].m_iId, NET_MSG_ITEM_CREATE_MAP);
    EXPECT_EQ(item.m_iCreationValue, -1);
    EXPECT_EQ(item.m_afPosition[0], 20.0f);
    // Heights in messages are world heights, 1024 above the script's: 1024 + 16 of land + 0.5
    // gives 1040.5.
    EXPECT_FLOAT_EQ(item.m_afPosition[1], 1040.5f) << "half a unit over the ground";
    EXPECT_EQ(item.m_afPosition[2], 30.0f);
    EXPECT_STREQ(item.m_szItemText, "sword, shield");
    EXPECT_EQ(item.m_iValue, 3);
    EXPECT_EQ(item.m_bFlag, 1);
  }
}

TEST_F(LandGameObjects, AnItemsSpreadIsDrawnFromTheGameplayGenerator) {
  g_LandRpgRandom.SetSeed(7);
  // GetSeed returns the generator's running state, which moves with each draw, so comparing it
  // before and after shows whether a generator was used. The land's has to stay put, or adding an
  // item to a script would change the terrain generated from the same seed.
  const uint32_t land = g_LandRandom.GetSeed();
  const auto sent = Generate({"landscape_game_item 30 30 4 0 0 1 sword"});
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_NE(g_LandRpgRandom.GetSeed(), 7u);
  EXPECT_EQ(g_LandRandom.GetSeed(), land) << "the land's draws stay as they were";
  const auto& item = sent[0].As<NetMsgItemCreateMap_t>();
  EXPECT_NEAR(item.m_afPosition[0], 30.0f, 4.0f);
  EXPECT_NEAR(item.m_afPosition[2], 30.0f, 4.0f);
}

TEST_F(LandGameObjects, AZoneIsAskedForAlsoWhenStaticOnlyAndAPlaceTagIsStillFiled) {
  g_LevelBuild.m_bStaticOnly = 1;
  const auto sent =
      Generate({"landscape_game_zone 10 2 12 1 2 3 in out 3", "landscape_place_tag well 5 6 0"});
  // Two lines but one message: under static only the zone is still sent, while the place tag goes
  // into the local table alone.
  ASSERT_EQ(sent.size(), 1u);
  ASSERT_EQ(sent[0].m_iId, NET_MSG_TRIGGER_ZONE_CREATE);
  const auto& zone = sent[0].As<NetMsgTriggerZoneCreate_t>();
  EXPECT_STREQ(zone.m_EnterEvent.m_szName, "in");
  EXPECT_EQ(zone.m_EnterEvent.m_iArgument, -1);
  EXPECT_STREQ(zone.m_LeaveEvent.m_szName, "out");
  // The box is the centre less and plus the half sizes 1 2 3: x 10 - 1 = 9, y 1040 + 2 - 2 = 1040,
  // z 12 + 3 = 15.
  EXPECT_EQ(zone.m_afBoxMin[0], 9.0f);
  EXPECT_FLOAT_EQ(zone.m_afBoxMin[1], 1040.0f);  // the ground plus 2, less the half height 2
  EXPECT_EQ(zone.m_afBoxMax[2], 15.0f);
  EXPECT_EQ(zone.m_fScale, 1.0f);
  EXPECT_EQ(zone.m_bFlag, 1);
  const PlaceTag_t* tag = PlaceTagFind("well", &g_PlaceTags);
  ASSERT_NE(tag, nullptr);
  ASSERT_EQ(tag->m_Points.Count(), 1);
  EXPECT_EQ(tag->m_Points[0].x, 5.0f);
  EXPECT_FLOAT_EQ(tag->m_Points[0].y, 1040.0f);

  g_LevelBuild.m_bStaticOnly = 0;
  const auto played = Generate({"landscape_place_tag well 7 8 0"});
  ASSERT_EQ(played.size(), 1u);
  EXPECT_STREQ(played[0].As<NetMsgPlaceTagCreate_t>().m_szName, "well");
  EXPECT_EQ(played[0].As<NetMsgPlaceTagCreate_t>().m_afPosition[2], 8.0f);
  // The record found before the second generation is read again: a tag of a known name adds its
  // point to that record, so the count goes from 1 to 2 and the first point is kept.
  EXPECT_EQ(tag->m_Points.Count(), 2);
}

TEST_F(LandGameObjects, AGeneratorSendsItsValuesInTheServersOrderAndNothingWithoutAKnownKind) {
  const std::string table = "@head;Class;Level\nwolf;CIVIL;1\nbear;CIVIL;1\n";
  ASSERT_TRUE(RpgCharacterTableLoadMemory(table.data(), static_cast<uint32_t>(table.size())));
  // x z r, kind 1, literary name, character name, parameters, A, switch A, B C D E, F, zone,
  // switch B, kinds 2-5.
  const std::string line =
      "landscape_game_character_generator 10 12 5 bear lit pack p=1 1 1 2 3 4 5 6.5 \"\" 1 nobody wolf \"\" "
      "\"\"";
  // The timesmooth and period lines make nothing of their own; they alter the generator made just
  // before them, so three lines give one message and their order matters.
  const auto sent = Generate({line, "landscape_game_character_generator_timesmooth 1 0.25 0.75",
                              "landscape_game_character_generator_period 2 4"});
  ASSERT_EQ(sent.size(), 1u);
  const auto& generator = sent[0].As<NetMsgGeneratorCreateMap_t>();
  EXPECT_EQ(generator.m_bFirstFlag, 1);
  // Of the five kinds bear, nobody, wolf and two empty names, the unknown one is dropped with a
  // warning and the empty ones are passed over. The records keep the line's order, bear first,
  // although the table lists wolf first.
  ASSERT_EQ(generator.m_iRecordCount, 2);
  EXPECT_EQ(generator.m_aiRecords[0], RpgCharacterRecordFind("bear"));
  EXPECT_EQ(generator.m_aiRecords[1], RpgCharacterRecordFind("wolf"));
  EXPECT_STREQ(generator.m_szThirdName, "lit");
  EXPECT_STREQ(generator.m_szFourthName, "pack");
  EXPECT_STREQ(generator.m_szFifthName, "p=1");
  // The wire order is not the line's: 2 3 4 5 keep their sequence, but a 1 that stands before them
  // in the line is sent between the 3 and the 4.
  EXPECT_EQ(std::vector<int32_t>(generator.m_aiSettings, generator.m_aiSettings + 5),
            (std::vector<int32_t>{2, 3, 1, 4, 5}));
  EXPECT_EQ(generator.m_fSetting, 6.5f);
  // The area is wider than the radius of 5: it reaches 25 below x = 10, to -15, which may lie off
  // the map, and 20 above the ground at 1040.
  EXPECT_EQ(generator.m_afAreaMin[0], 10.0f - 25.0f);
  EXPECT_FLOAT_EQ(generator.m_afAreaMax[1], 1060.0f);
  EXPECT_EQ(generator.m_fSettingAfter, 5.0f);
  EXPECT_EQ(generator.m_bUseZone, 1) << "no zone name";
  EXPECT_EQ(generator.m_fShortestPeriod, 2.0f);
  EXPECT_EQ(generator.m_bTimeSmoothing, 1);
  EXPECT_EQ(generator.m_afTimeSmoothing[0], 0.75f) << "the second value first";
  EXPECT_EQ(generator.m_afTimeSmoothing[1], 0.25f);
  bool missing = false;
  for (const std::string& w : Warnings())
    missing |= w.find("Landscape error: no character nobody in characters.csv") != std::string::npos;
  EXPECT_TRUE(missing);

  // The warnings pile up in one static list, so it is emptied for the count of two below to belong
  // to the second generator alone.
  Warnings().clear();
  EXPECT_TRUE(
      Generate({"landscape_game_character_generator 10 12 5 nobody a b c 0 0 0 0 0 0 0 \"\" 0 \"\" \"\" "
                "\"\" \"\""})
          .empty());
  ASSERT_EQ(Warnings().size(), 2u);
  EXPECT_NE(Warnings()[1].find("No technames added to generator"), std::string::npos);
}

TEST_F(LandGameObjects, AGeneratorWhollyOffTheMapIsSentOnlyAsAGameplayObject) {
  const std::string table = "@head;Class;Level\nwolf;CIVIL;1\n";
  ASSERT_TRUE(RpgCharacterTableLoadMemory(table.data(), static_cast<uint32_t>(table.size())));
  const std::string line =
      "landscape_game_character_generator -50 12 10 wolf a b c 0 0 0 0 0 0 0 z 0 \"\" \"\" \"\" \"\"";
  EXPECT_TRUE(Generate({line}).empty());
  // The generator's line is given again because the first generation has used it up; the added
  // line marks the generator just made, and that alone gets it sent.
  const auto sent = Generate({line, "landscape_object_is_gameplay_object 1"});
  ASSERT_EQ(sent.size(), 1u);
  const auto& generator = sent[0].As<NetMsgGeneratorCreateMap_t>();
  // The position is sent as written, not pulled back to the map; only the ground height is taken
  // from the edge, 1040 less 20 for the area's lower side.
  EXPECT_EQ(generator.m_fGeneratorX, -50.0f);
  EXPECT_FLOAT_EQ(generator.m_afAreaMin[1], 1020.0f) << "the ground at the map's edge";
  EXPECT_EQ(generator.m_bPeriodFlag, 1);
  EXPECT_EQ(generator.m_bUseZone, 0) << "a zone name";
}

// Chests of 1 x 1 x 1 on the land at 1040 (the level's 16); the container table counts from 5.
class LandGameContainers : public LandGameObjects {
 protected:
  // The order counts: the classes are registered first, then the world is made, then its heights
  // are set, because landscape_main brings a new land grid and would drop heights set earlier.
  void SetUp() override {
    LandGameObjects::SetUp();
    new SceneObjectClass_Mesh_c("hx_container", 23, &g_SceneObjectClasses);
    g_ColObjectClasses.Clear();
    new ColObjectClass_Mesh_c("staticcolmesh", "hx_container");
    new ColObjectClass_Land_c();
    // A new world, now that the land and the containers have collision classes.
    ASSERT_TRUE(ConsoleExecuteLine("landscape_main 64 64 4 4 \"\""));
    // SetHeights stores sixteenths in 16 bits: 1040 * 16 = 16640 fits, while a height of 2048 or
    // more would not.
    SetHeights([](int32_t, int32_t) { return 1040.0f; });
    WriteMesh("chest.hxs", test::Box());
    WriteMesh("chest_crack.hxa", test::Box());
    WriteMesh("keg.hxs", test::Box());
    WriteMesh("keg_crack.hxa", test::Box());
    // Only the chest gets a collision file; the keg has none, so the tests cover containers with
    // and without a collision mesh.
    const std::string collision = m_sMedia + "/collision_chest.cms";
    ASSERT_TRUE(CollisionMeshWrite(
        collision, CollisionMeshBuild(kColMeshVersion, {{0, CollisionSoupBox(D3DXVECTOR3(-0.5f, 0, -0.5f),
                                                                              D3DXVECTOR3(0.5f, 1, 0.5f))}})));
    ASSERT_TRUE(FileRegister(collision.c_str()));
    ObjectIdSetNext(OBJECT_IDS_CONTAINERS, 5);
    // The region spans x 24 to 40 and z 24 to 36, well inside the 64 x 64 map, so the search can
    // widen without meeting the border.
    g_LandRegion.m_iCentreX = 32;
    g_LandRegion.m_iCentreZ = 30;
    g_LandRegion.m_iHalfX = 8;
    g_LandRegion.m_iHalfZ = 6;
    Win32ClearMessageBoxes();
    g_LandRandom.SetSeed(3);
  }
  // The collision entries are taken out while the land's world and the collision world still
  // exist, then the world is let go. The collision classes are cleared last, after the base
  // teardown.
  void TearDown() override {
    Win32ClearMessageBoxes();
    g_LandRandom.SetSeed(0);
    LandEffectListClear();
    if (g_pTesselWorld) g_pTesselWorld->RemoveCollisionEntries();
    if (g_pCurrentColWorld) g_pCurrentColWorld->RemoveAllObjects();
    SetCurrentTesselWorld(nullptr, false);
    LandGameObjects::TearDown();
    g_ColObjectClasses.Clear();
  }
  // The warnings that begin with the text.
  static size_t WarningsStarting(const char* text) {
    // With a start position of 0, rfind can match only at the beginning, so this is a prefix test;
    // a warning holding the text further on is not counted.
    size_t count = 0;
    for (const std::string& warning : Warnings()) count += warning.rfind(text, 0) == 0;
    return count;
  }
  // The containers of the level's world.
  static std::vector<hxContainer_c*> Containers() {
    std::vector<hxContainer_c*> found;
    for (SceneObject_c* object : WorldObjects())
      if (auto* container = dynamic_cast<hxContainer_c*>(object)) found.push_back(container);
    return found;
  }
};

TEST_F(LandGameContainers, ContainersAreDroppedAtFreePlacesOfTheRegionEachWithItsTwin) {
  struct Case {
    const char* line;
    size_t placed;
    const char* models;  // the models of the containers in id order, one letter each
  };
  // Empty names and "none" are not models to choose from. A negative count places nothing, and a
  // negative spread does not stop the placing. The mixed row has null models because the draw
  // decides between chest and keg.
  const Case cases[] = {
      {"landscape_game_container 2 0 0 1 chest none \"\" none \"\" chest_broken", 2, "cc"},
      {"landscape_game_container 3 0 0 1 none keg \"\" \"\" \"\" keg_broken", 3, "kkk"},
      {"landscape_game_container 6 0 0 0 chest keg \"\" \"\" \"\" mixed", 6, nullptr},
      {"landscape_game_container -4 0 0 1 chest \"\" \"\" \"\" \"\" none_asked", 0, ""},
      {"landscape_game_container 2 -3 0 1 chest \"\" \"\" \"\" \"\" spread_refused", 2, "cc"},
  };
  // Ids run on across the rows as the containers stay in the world: 5-6, 7-9, 10-15, none for the
  // negative count, then 16-17.
  uint32_t nextId = 5;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const size_t before = Containers().size();
    const auto sent = Generate({c.line});
    ASSERT_EQ(sent.size(), c.placed);
    const std::vector<hxContainer_c*> all = Containers();
    ASSERT_EQ(all.size(), before + c.placed);
    std::string models;
    for (size_t i = 0; i < sent.size(); ++i) {
      ASSERT_EQ(sent[i].m_iId, NET_MSG_CONTAINER_CREATE);
      const auto& message = sent[i].As<NetMsgContainerCreate_t>();
      EXPECT_EQ(message.m_iContainer, int32_t(nextId));
      EXPECT_STREQ(message.m_szContents, "") << "no destruction event";
      auto* container = static_cast<hxContainer_c*>(ObjectIdFind(OBJECT_IDS_CONTAINERS, nextId++));
      ASSERT_NE(container, nullptr);
      EXPECT_EQ(container->m_iId, message.m_iContainer);
      // The event is the line's last word, so the text after the last space is the expected name;
      // this holds while the rows end in an unquoted name without spaces.
      EXPECT_STREQ(message.m_szName, std::strrchr(c.line, ' ') + 1) << "the command's event";
      EXPECT_NEAR(message.m_afBoxMin[0], container->GetBox().min.x, 1e-4f);
      EXPECT_NEAR(message.m_afBoxMax[2], container->GetBox().max.z, 1e-4f);
      const D3DXMATRIX& placed = container->GetTransform();
      const D3DXVECTOR4 at(placed._41, placed._42, placed._43, 1.0f);
      EXPECT_NEAR(at.y, 1040.1f, 1e-3f) << "its lowest point 0.1 above the land";
      // The region's rectangle, grown by 1 every 16 tries.
      EXPECT_LE(std::fabs(at.x - 32.0f), 8.0f + 2.0f);
      // The slack of 2 allows for two widenings of the rectangle, so z may lie from 22 to 38 and x
      // from 22 to 42.
      EXPECT_LE(std::fabs(at.z - 30.0f), 6.0f + 2.0f);
      if (container->GetCollisionMesh()) {
        EXPECT_NE(container->m_pCollisionProxy, nullptr) << "its collision is on";
      }
      models += container->GetName()[0];
    }
    // Null means the mix is not checked, whereas the empty string is compared and demands that no
    // container was made.
    if (c.models) {
      EXPECT_EQ(models, c.models);
    }
  }
  EXPECT_TRUE(Win32GetMessageBoxes().empty());
}
TEST_F(LandGameContainers, NoPlaceDeletesTheContainerUnlessItIsAGameplayObjectAndNoModelShowsTheInfoBox) {
  // No land height of the map in the impassable band (1124 .. 1224 against 1040).
  g_LevelBuild.m_fImpassableLow = 100.0f;
  g_LevelBuild.m_fImpassableHigh = 200.0f;
  // The line itself is valid and the model exists; only the search for a place fails, so this
  // covers the path where a container is made and then deleted.
  EXPECT_TRUE(Generate({"landscape_game_container 2 0 0 1 chest \"\" \"\" \"\" \"\" lost"}).empty());
  EXPECT_TRUE(Containers().empty()) << "each deleted at once";
  EXPECT_EQ(ObjectIdNext(OBJECT_IDS_CONTAINERS), 5u) << "no id taken";
  ObjectIdSetNext(OBJECT_IDS_CONTAINERS, 5);
  // As a gameplay object the search ends with its last candidate.
  const auto forced = Generate({"landscape_game_container 1 0 0 1 chest \"\" \"\" \"\" \"\" kept",
                                "landscape_object_is_gameplay_object 1"});
  ASSERT_EQ(forced.size(), 1u);
  EXPECT_EQ(forced[0].As<NetMsgContainerCreate_t>().m_iContainer, 5);
  EXPECT_EQ(Containers().size(), 1u);
  EXPECT_EQ(WarningsStarting("Landscape"), 0u);

  // Only "none" and empty names: the box, and nothing drawn or placed.
  const uint32_t seed = g_LandRandom.GetSeed();
  // Count 3 and spread 1 would need random draws, so the unchanged seed shows that the command
  // ends before it draws anything.
  EXPECT_TRUE(Generate({"landscape_game_container 3 1 0 0 none \"\" none none \"\" nothing"}).empty());
  EXPECT_EQ(g_LandRandom.GetSeed(), seed);
  ASSERT_EQ(Win32GetMessageBoxes().size(), 1u);
  EXPECT_EQ(Win32GetMessageBoxes()[0].caption, "Info");
  EXPECT_EQ(Win32GetMessageBoxes()[0].text, "Empty container generator found!");
  // The one container is the gameplay object kept above.
  EXPECT_EQ(Containers().size(), 1u);

  // A count past the container table is cut to it; models that cannot be made are skipped.
  Warnings().clear();
  // No file was written for "cask", so each of the 4096 attempts fails and warns: the loop goes on
  // past a failure, and the cut keeps two billion attempts from being made.
  EXPECT_TRUE(Generate({"landscape_game_container 2000000000 0 0 1 cask \"\" \"\" \"\" \"\" many"}).empty());
  ASSERT_FALSE(Warnings().empty());
  EXPECT_EQ(Warnings()[0],
            "Landscape warning: 2000000000 containers asked of one command, 4096 placed "
            "[LandGameContainer_c::Exec]");
  EXPECT_EQ(WarningsStarting("Can't spawn container"), 4096u) << "each container that could not be made";
}

TEST_F(LandGameObjects, QueuedCharactersAreEmptiedByTheLevelsEndAndOneThatCannotBeMadeTakesNoId) {
  // Static only: nothing queued.
  g_LevelBuild.m_bStaticOnly = 1;
  ASSERT_TRUE(ConsoleExecuteLine("landscape_game_character 10 10 0 ghost x"));
  // The effect is executed directly rather than through LandGenerate, so the queue can be looked
  // at before LandBuildingContentsInstantiate empties it.
  g_pLastLandEffect->Exec();
  EXPECT_EQ(BuildCharacterListCount(), 0);
  g_LevelBuild.m_bStaticOnly = 0;
  ASSERT_TRUE(ConsoleExecuteLine("landscape_game_character 10 12 3 ghost x"));
  ASSERT_TRUE(ConsoleExecuteLine("landscape_game_character_name \"Old Ghost\""));
  // Like the name line, this changes the character made last, so both have to come before Exec,
  // which files the record.
  ASSERT_TRUE(ConsoleExecuteLine("landscape_game_character_angle 90 10"));
  g_pLastLandEffect->Exec();
  ASSERT_EQ(BuildCharacterListCount(), 1);
  // The pointer leads into the queue and is read only before the queue is emptied below.
  const BuildCharacterRecord_t* record = BuildCharacterListAt(0);
  EXPECT_STREQ(record->m_szName.Get(), "ghost");
  EXPECT_STREQ(record->m_szSpecialName.Get(), "Old Ghost");
  EXPECT_EQ(record->m_afSearch[1], 12.0f);
  EXPECT_EQ(record->m_afSearch[2], 3.0f);
  EXPECT_EQ(record->m_fYawSpread, 10.0f);
  EXPECT_EQ(record->m_bBuilding, 0);
  EXPECT_EQ(record->m_Matrix._11, 1.0f);
  // No such kind: nothing made, no id taken, nothing sent; the queue is empty after.
  ObjectIdSetNext(OBJECT_IDS_CHARACTERS, 40);
  LandBuildingContentsInstantiate();
  EXPECT_EQ(BuildCharacterListCount(), 0);
  EXPECT_EQ(ObjectIdNext(OBJECT_IDS_CHARACTERS), 40u);
  EXPECT_TRUE(Sent().empty());
  // A second call on the empty queue must do nothing, so the level's end may run it again.
  LandBuildingContentsInstantiate();
  EXPECT_EQ(BuildCharacterListCount(), 0);
}

TEST_F(LandGameObjects, ACameraViewIsAGameViewInTheWorldAndNothingIsSent) {
  // Registered only if index 30 is free, so a class already entered there is kept.
  if (!g_SceneObjectClasses.GetClassByIndex(30)) new SceneObjectClass_Camera_c(30, &g_SceneObjectClasses);
  const std::vector<Sent_t> sent =
      Generate({"landscape_game_camera 10 5 10 0 0 1 1.2 0.15 150 1.3333 \"gate_view\" 4"});
  EXPECT_TRUE(sent.empty());
  // dynamic_cast passes null through, so a view that is missing and a camera of another type both
  // stop at the assertion below.
  auto* view = dynamic_cast<hxCameraView_c*>(SceneCameraFind("gate_view"));
  ASSERT_NE(view, nullptr);
  EXPECT_FLOAT_EQ(static_cast<float>(view->GetDuration()), 4.0f) << "the camera value";
  EXPECT_EQ(view->m_iMode, SCENE_CAMERA_SINGLE);
  // The eye is worked back from the view's matrices, hence the small tolerance. Its height stays
  // the script's 5, with no ground height added, unlike the items and zones above.
  const D3DXVECTOR4 eye = CameraViewGetPosition(reinterpret_cast<const CameraView_t*>(view->m_aMatrices));
  EXPECT_NEAR(eye.x, 10.0f, 1e-4f);
  EXPECT_NEAR(eye.y, 5.0f, 1e-4f);
  EXPECT_NEAR(eye.z, 10.0f, 1e-4f);
}

}  // namespace
