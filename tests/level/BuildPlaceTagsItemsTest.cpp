// BuildPlaceTagsItemsTest.cpp -- a building script's place tags, map items and game cameras: a tag
// filed in the client's table at its world point and told to the game server unless the level is
// static; an item asked of the game server at its world point, static level or not, but never on
// the map's border cells or without an item name; a camera view at the building's eye, named
// after its portal when the script names none, and none for a plain building; a camera track's
// warnings for an empty or missing track.
#include <gtest/gtest.h>

#include <string>

#include "level/LevelBuild.h"
#include "net/GameNetItemMessages.h"
#include "net/GameNetWorldObjectMessages.h"
#include "level/GameCamera.h"
#include "objects/PlaceTags.h"
#include "scene/CameraView.h"
#include "scene/SceneCamera.h"
#include "tests/level/BuildingScriptFixture.h"

namespace {

class BuildPlaceTagsItemsTest : public test::BuildingScriptTest {
 protected:
  void TearDown() override {
    PlaceTagsClear();
    g_LevelBuild.m_bStaticOnly = 0;
    BuildingScriptTest::TearDown();
  }
};

TEST_F(BuildPlaceTagsItemsTest, ATagIsFiledAtItsWorldPointAndToldToTheServerUnlessTheLevelIsStatic) {
  for (bool staticOnly : {false, true}) {
    SCOPED_TRACE(staticOnly ? "static" : "not static");
    PlaceTagsClear();
    g_LevelBuild.m_bStaticOnly = staticOnly ? 1 : 0;
    Build(
        "build_global_boundingbox -1 0 -1 1 1 1\nbuild_find_position\n"
        "build_place_tag 1 0.5 2 \"cellar_door_of_the_old_house_by_the_road\"\n");
    ASSERT_TRUE(g_LandBuild.m_bPlaced);
    const D3DXMATRIX& m = g_LandBuild.m_Matrix;
    D3DXVECTOR4 at;
    // The name is cut to 31 characters.
    ASSERT_TRUE(PlaceTagGetRandom("cellar_door_of_the_old_house_by", &at));
    EXPECT_NEAR(at.x, 1.0f * m._11 + 2.0f * m._31 + m._41, 1e-3f);
    EXPECT_NEAR(at.y, 0.5f + m._42, 1e-3f);
    EXPECT_NEAR(at.z, 1.0f * m._13 + 2.0f * m._33 + m._43, 1e-3f);
    int told = 0;
    for (const Sent_t& sent : Sent()) {
      if (sent.m_iId != NET_MSG_PLACE_TAG_CREATE) continue;
      ++told;
      const auto& message = sent.As<NetMsgPlaceTagCreate_t>();
      EXPECT_STREQ(message.m_szName, "cellar_door_of_the_old_house_by");
      EXPECT_NEAR(message.m_afPosition[0], at.x, 1e-3f);
      EXPECT_NEAR(message.m_afPosition[2], at.z, 1e-3f);
    }
    EXPECT_EQ(told, staticOnly ? 0 : 1);
  }
}

TEST_F(BuildPlaceTagsItemsTest, AnItemIsAskedForAtItsWorldPointButNeverOnTheBorderOrWithoutAName) {
  struct Case {
    const char* m_pszWhat;
    const char* m_pszLine;
    bool m_bStaticOnly;
    bool m_bAsked;
  };
  // The building stands near (20, 20) of the 64 x 64 map.
  const Case cases[] = {
      {"an item", "build_game_item 1 0 2 0 0 0 3 \"sword\"", false, true},
      {"an item of a static level", "build_game_item 1 0 2 0 0 0 3 \"sword\"", true, true},
      {"on the border", "build_game_item -60 0 2 0 0 0 3 \"sword\"", false, false},
      {"no name", "build_game_item 1 0 2 0 0 0 3 \"\"", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_pszWhat);
    g_LevelBuild.m_bStaticOnly = c.m_bStaticOnly ? 1 : 0;
    Build(std::string("build_global_boundingbox -1 0 -1 1 1 1\nbuild_find_position\n") + c.m_pszLine + "\n");
    ASSERT_TRUE(g_LandBuild.m_bPlaced);
    const D3DXMATRIX& m = g_LandBuild.m_Matrix;
    int asked = 0;
    for (const Sent_t& sent : Sent()) {
      if (sent.m_iId != NET_MSG_ITEM_CREATE_MAP) continue;
      ++asked;
      const auto& message = sent.As<NetMsgItemCreateMap_t>();
      EXPECT_EQ(message.m_iCreationValue, -1);
      EXPECT_NEAR(message.m_afPosition[0], 1.0f * m._11 + 2.0f * m._31 + m._41, 1e-3f);
      EXPECT_NEAR(message.m_afPosition[1], m._42, 1e-3f);
      EXPECT_NEAR(message.m_afPosition[2], 1.0f * m._13 + 2.0f * m._33 + m._43, 1e-3f);
      EXPECT_STREQ(message.m_szItemText, "sword");
      EXPECT_EQ(message.m_iValue, 3);
      EXPECT_EQ(message.m_bFlag, 0) << "a building's item sends the switch off";
    }
    EXPECT_EQ(asked, c.m_bAsked ? 1 : 0);
  }
}

TEST_F(BuildPlaceTagsItemsTest, ACameraOfNoNameIsThePortalsAndAPlainBuildingMakesNone) {
  new SceneObjectClass_Camera_c(30, &g_SceneObjectClasses);
  const std::string script =
      "build_global_boundingbox -1 0 -1 1 1 1\nbuild_find_position\n"
      "build_game_camera 0 3 -4 0 0 1 1.0 0.15 150 1.3333 \"\" 3\n"
      "build_game_camera 1 3 -4 0 0 1 1.0 0.15 150 1.3333 \"porch_view\" 2\n";
  Build(script, 1, 4, "landscape_portal", " \"east_gate\"");
  ASSERT_TRUE(g_LandBuild.m_bPlaced);
  auto* gate = dynamic_cast<hxCameraView_c*>(SceneCameraFind("east_gate"));
  ASSERT_NE(gate, nullptr) << "named after its portal";
  EXPECT_FLOAT_EQ(static_cast<float>(gate->GetDuration()), 3.0f);
  const D3DXMATRIX& m = g_LandBuild.m_Matrix;
  const D3DXVECTOR4 eye = CameraViewGetPosition(reinterpret_cast<const CameraView_t*>(gate->m_aMatrices));
  EXPECT_NEAR(eye.x, m._41, 1e-3f);
  EXPECT_NEAR(eye.y, 3.0f + m._42, 1e-3f);
  EXPECT_NEAR(eye.z, -4.0f + m._43, 1e-3f);
  EXPECT_NE(SceneCameraFind("porch_view"), nullptr);

  // A plain building's camera of no name is none; its track warns of what it lacks.
  Warnings().clear();
  Build(
      "build_global_boundingbox -1 0 -1 1 1 1\nbuild_find_position\n"
      "build_game_camera 0 3 -4 0 0 1 1.0 0.15 150 1.3333 \"\" 3\n"
      "build_game_camera_track \"flyby\" \"\"\n"
      "build_game_camera_track \"flyby2\" \"nowhere.cam\"\n");
  EXPECT_EQ(SceneCameraFind(""), nullptr);
  auto Warned = [](const std::string& text) {
    for (const std::string& w : Warnings())
      if (w == text) return true;
    return false;
  };
  EXPECT_TRUE(Warned("kvenmoor, game_camera_track: Track name is empty for camera 'flyby'"));
  EXPECT_TRUE(Warned("kvenmoor, game_camera_track: Can't load 'nowhere.cam' for 'flyby2'"));
  EXPECT_NE(dynamic_cast<hxCameraTrack_c*>(SceneCameraFind("flyby2")), nullptr) << "in the world still";
}

}  // namespace
