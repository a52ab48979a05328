// BuildCharacterCommandsTest.cpp -- the building script's characters: the record a block fills
// (kind, special name, string, its place in the building, shadow and settle switches), what a
// static level and commands without a record do, the one draw of the miniboss chance, and a
// queued character made by the level's end: standing at its place in the building, numbered and
// asked of the game server with its string.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "characters/CharacterLinks.h"
#include "characters/KeptCharacters.h"
#include "characters/NPC.h"
#include "characters/ObjectIdTables.h"
#include "core/NamedRandomGenerators.h"
#include "core/RandomLcg.h"
#include "level/BuildCharacters.h"
#include "level/BuildCommands.h"
#include "level/LevelBuild.h"
#include "net/GameNetCharacterMessages.h"
#include "rpg/hxCharacterInfo.h"
#include "rpg/rpgCharacterTable.h"
#include "scene/ModulePers.h"
#include "scene/Pers.h"
#include "scene/TesselActorClass.h"
#include "tests/level/BuildingScriptFixture.h"

namespace {

class BuildCharacterCommandsTest : public test::BuildingScriptTest {
 protected:
  void TearDown() override {
    BuildCharacterListFree();
    g_LevelBuild.m_bStaticOnly = 0;
    BuildingScriptTest::TearDown();
  }
  // The script of a building whose block is the lines, after its placement.
  static std::string Placed(const std::string& lines) {
    return "build_global_boundingbox -1 0 -1 1 1 1\nbuild_find_position\n" + lines;
  }
};

constexpr const char* kBlock =
    "build_start_character \"villager\"\n"
    "build_character_name \"Olaf\"\n"
    "build_character_string \"p=1 sword\"\n"
    "build_objectflag 6\n"
    "build_properties 1 0 2 1 0.5 0 0\n"
    "build_end_character\n";

TEST_F(BuildCharacterCommandsTest, ABlockQueuesItsRecordPlacedInTheBuildingAndStaticLevelsQueueNothing) {
  // The commands as a placed building's script runs them, its building info and matrix set; the
  // level's end, which makes the queued characters, does not come.
  TesselBuildingInfo_c* info = new TesselBuildingInfo_c(BoundingBox_t(D3DXVECTOR4(-1, 0, -1, 1), D3DXVECTOR4(1, 1, 1, 1)));
  struct Case {
    const char* m_pszWhat;
    const char* m_pszLines;
    bool m_bPlaced;
    bool m_bStaticOnly;
    int32_t m_iQueued;
  };
  const Case cases[] = {
      {"a block", kBlock, true, false, 1},
      {"a static level", kBlock, true, true, 0},
      // Without an open record the name and string go nowhere and the end only clears.
      {"no record", "build_character_name \"Olaf\"\nbuild_character_string \"x\"\nbuild_end_character\n", true,
       false, 0},
      {"not placed", kBlock, false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_pszWhat);
    BuildCharacterListFree();
    g_LevelBuild.m_bStaticOnly = c.m_bStaticOnly ? 1 : 0;
    g_LandBuild.m_bPlaced = c.m_bPlaced;
    g_LandBuild.m_pInfo = info;
    D3DXMatrixTranslation(&g_LandBuild.m_Matrix, 20.0f, 1040.0f, 30.0f);
    const std::string lines = c.m_pszLines;
    for (size_t at = 0, end; (end = lines.find('\n', at)) != std::string::npos; at = end + 1)
      ASSERT_TRUE(ConsoleExecuteLine(lines.substr(at, end - at).c_str()));
    ASSERT_EQ(BuildCharacterListCount(), c.m_iQueued);
    EXPECT_EQ(BuildOpenCharacter(), nullptr) << "the end closes the record";
    EXPECT_EQ(g_LandBuild.m_uObjectFlags, 0u);
    if (c.m_iQueued == 0) continue;
    const BuildCharacterRecord_t* record = BuildCharacterListAt(0);
    EXPECT_STREQ(record->m_szName.Get(), "villager");
    EXPECT_STREQ(record->m_szSpecialName.Get(), "Olaf");
    EXPECT_STREQ(record->m_szString.Get(), "p=1 sword");
    EXPECT_EQ(record->m_bBuilding, 1);
    EXPECT_EQ(record->m_pInfo, info);
    EXPECT_EQ(record->m_vLocal.x, 1.0f);
    EXPECT_EQ(record->m_vLocal.z, 2.0f);
    EXPECT_EQ(record->m_fYaw, 0.5f);
    EXPECT_EQ(record->m_Matrix._41, 20.0f);
    EXPECT_EQ(record->m_Matrix._43, 30.0f);
    EXPECT_EQ(record->m_bShadow, 1);
    EXPECT_EQ(record->m_bSettle, 0) << "no building keeps a gravity list";
  }
  LandBuildContextReset();
  info->Release();
}

TEST_F(BuildCharacterCommandsTest, TheMinibossChanceDrawsOneNumberOfTheGameplayGeneratorAndMakesNothing) {
  g_LandRpgRandom.SetSeed(77);
  Build(Placed("build_miniboss_chance 0.5\n"));
  const uint32_t after = *g_LandRpgRandom.State();
  g_LandRpgRandom.SetSeed(77);
  RandomLcgFloatRange(g_LandRpgRandom.State(), 0.0f, 1.0f);
  EXPECT_EQ(after, *g_LandRpgRandom.State());
  EXPECT_EQ(BuildOpenCharacter(), nullptr);
  EXPECT_EQ(BuildCharacterListCount(), 0);
}

TEST_F(BuildCharacterCommandsTest, AQueuedCharacterIsMadeAtItsPlaceInTheBuildingNumberedAndAskedOfTheServer) {
  // A villager of a body with a collision sphere, its pers, its row and its role-playing data.
  MeshSource_t body = MeshFilesBox(D3DXVECTOR3(0, 0.9f, 0), D3DXVECTOR3(0.3f, 0.9f, 0.2f), "body", "");
  body.m_Spheres = {BoundingSphere_t(D3DXVECTOR4(0, 0.5f, 0, 1), 0.3f)};
  body.m_aSphereCounts[0] = 1;
  const MeshWriteSections_t withSpheres = {{MESH_SECTION_ATTACH, MESH_SECTION_SPHERES}, 2};
  WriteMesh("villager.msh", body, kMeshFileVersion, &withSpheres);
  WriteText("villager.per",
            "pers_version { major = 2 minor = 0 }\npers_body { mesh = \"villager.msh\" }\n"
            "pers_physic { body_width = 0.8 scale = 1 }\n");
  PersRegisterCommands();
  new TesselObjectClass_Actor_c(15, &g_SceneObjectClasses);
  static const char kTable[] = "@head;Class;level;StatPoints1;StatPoints99;IgnorePushes\nvillager;INSECT;3;0;0;0\n";
  ASSERT_TRUE(RpgCharacterTableLoadMemory(kTable, sizeof(kTable) - 1));
  const CharacterLinks_t saved = g_CharacterLinks;
  g_CharacterLinks.m_pfnCreateRpgData = hxCharacterInfoCreate;
  ResetObjectIdTables();
  const uint32_t id = 0;

  Build(Placed(kBlock));
  EXPECT_EQ(BuildCharacterListCount(), 0) << "the level's end empties the queue";
  auto* made = static_cast<NPC_c*>(ObjectIdFind(OBJECT_IDS_CHARACTERS, id));
  ASSERT_NE(made, nullptr) << "numbered with the table's next id";
  EXPECT_EQ(ObjectIdCount(OBJECT_IDS_CHARACTERS), 1);
  EXPECT_TRUE(made->IsLinked()) << "in the level's world";
  // At (1, 0, 2) of the building, on its ground.
  const D3DXMATRIX& m = g_LandBuild.m_Matrix;
  const D3DXVECTOR4 at = made->GetScenePosition();
  EXPECT_NEAR(at.x, 1.0f * m._11 + 2.0f * m._31 + m._41, 1e-3f);
  EXPECT_NEAR(at.z, 1.0f * m._13 + 2.0f * m._33 + m._43, 1e-3f);
  EXPECT_TRUE(made->m_uFlags & 0x40u) << "in shadow";
  bool asked = false;
  for (const Sent_t& sent : Sent()) {
    if (sent.m_iId != NET_MSG_CHARACTER_CREATE_MAP) continue;
    const auto& message = sent.As<NetMsgCharacterCreateMap_t>();
    EXPECT_EQ(message.m_iCharacter, static_cast<int32_t>(id));
    EXPECT_EQ(message.m_iRecord, RpgCharacterRecordFind("villager"));
    EXPECT_STREQ(message.m_szItems, "p=1 sword");
    asked = true;
  }
  EXPECT_TRUE(asked);

  ClientCharactersReleaseAll();
  ResetObjectIdTables();
  g_CharacterLinks = saved;
  RpgCharacterTableFree();
  PersReleaseAll();
}

}  // namespace
