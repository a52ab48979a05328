// GameMapTest.cpp -- the map window: the fog picture's alphas (all explored, none, the edges that
// sample outside the matrix, and the same alphas by row sums on a random matrix), the coordinate
// conversions (the centred point, an off-centre round trip, an empty matrix), the camera marker's
// rotation; and the window on the game's layout over a logged-in client: one fog request per
// opening, the shared matrix taken over, the view buttons, the visited locations of the global
// view leaving the window's own objects alone, and the party's markers.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "characters/NPC.h"
#include "characters/Party.h"
#include "core/ConsoleCoreCommands.h"
#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "core/ModuleQrnConfig.h"
#include "gameui/GameMap.h"
#include "gameui/GameWindows.h"
#include "gameui/JournalWindow.h"
#include "net/GameNetMapMessages.h"
#include "net/MapInfoTable.h"
#include "rpg/rpgCharacterInfo.h"
#include "tests/TestSupport.h"
#include "tests/net/handlers/ClientHandlersTestSupport.h"
#include "ui/FrameButtons.h"
#include "ui/FrameDescription.h"
#include "ui/FrameEngine.h"
#include "ui/FramePictures.h"

namespace {
constexpr float kPi = 3.14159265f;

WarFogMatrix_t Matrix(int32_t width, int32_t height, bool explored) {
  WarFogMatrix_t fog;
  fog.Resize(width, height);
  if (explored)
    for (uint8_t& byte : fog.m_Bits) byte = 0xFF;
  return fog;
}

uint8_t Alpha(const std::vector<uint8_t>& image, int32_t row, int32_t column) {
  return image[(row * kFogEdge + column) * 4 + 3];
}

TEST(GameMapFogTest, AlphasFollowTheShareOfUnexploredCells) {
  std::vector<uint8_t> image(kFogImageBytes, 7);
  BuildFogImage(Matrix(256, 256, false), image.data());
  for (int32_t row : {0, 64, 127})
    for (int32_t column : {0, 64, 127}) EXPECT_EQ(Alpha(image, row, column), 190) << row << " " << column;
  for (size_t i = 0; i < image.size(); ++i)
    if (i % 4 != 3) {
      ASSERT_EQ(image[i], 0) << "only the alpha byte is written, at " << i;
    }

  BuildFogImage(Matrix(256, 256, true), image.data());
  EXPECT_EQ(Alpha(image, 64, 64), 0) << "inside: all explored";
  // Column 0 samples about x = 0 and the top row about y = H: half of their circles lies outside
  // the matrix and counts unexplored. The bottom row samples about H / 128 and the last column
  // about W - W / 128: less of theirs lies outside.
  EXPECT_GT(Alpha(image, 64, 0), 100);
  EXPECT_EQ(Alpha(image, 0, 64), Alpha(image, 64, 0));
  EXPECT_GT(Alpha(image, 127, 64), 0);
  EXPECT_LT(Alpha(image, 127, 64), Alpha(image, 64, 0));
  EXPECT_EQ(Alpha(image, 64, 127), Alpha(image, 127, 64));

  BuildFogImage(WarFogMatrix_t(), image.data());
  for (uint8_t byte : image) ASSERT_EQ(byte, 0) << "an empty matrix gives no fog";
}

TEST(GameMapFogTest, RowSumsGiveTheSameAlphas) {
  std::mt19937 random(92);
  for (const auto& [width, height] : {std::pair{256, 256}, std::pair{300, 130}, std::pair{64, 512}}) {
    WarFogMatrix_t fog = Matrix(width, height, false);
    for (uint8_t& byte : fog.m_Bits) byte = static_cast<uint8_t>(random() & 0xFF);
    std::vector<uint8_t> cells(kFogImageBytes), sums(kFogImageBytes);
    BuildFogImage(fog, cells.data());
    BuildFogImageBySums(fog, sums.data());
    EXPECT_EQ(cells, sums) << width << " x " << height;
  }
}

TEST(GameMapFogTest, TheCameraMarkerTurnsWithTheViewsHeading) {
  const struct {
    float m_fX, m_fZ, m_fRotation;
  } cases[] = {{0.0f, 1.0f, 2.0f * kPi}, {0.0f, -1.0f, kPi}, {1.0f, 0.0f, kPi / 2.0f},
               {-1.0f, 0.0f, 1.5f * kPi}, {0.0f, 0.0f, 0.25f}};  // straight down keeps the rotation
  for (const auto& c : cases)
    EXPECT_NEAR(MapCameraRotation(c.m_fX, c.m_fZ, 0.25f), c.m_fRotation, 1e-5f) << c.m_fX << " " << c.m_fZ;
  EXPECT_TRUE(std::isfinite(MapCameraRotation(1e-30f, 1.0f, 0.0f)));
}

// The window on the game's layout over a logged-in client.
class GameMapTest : public ClientHandlersTest {
 protected:
  void SetUp() override {
    ClientHandlersTest::SetUp();
    const std::string media = test::ScratchDir() + "/game_map";
    ASSERT_TRUE(test::WriteFile(media + "/map_dialog.ui",
                                test::ReadFile(std::string(MORQUIST_SOURCE_DIR) + "/media/ui/map_dialog.ui")));
    ASSERT_TRUE(test::WriteFile(media + "/maps.csv", "@head,lit_name\nloc01heightmap.ls,The Vale\nloc02.ls,Hills\n"));
    ASSERT_TRUE(FileAddSearchPath(media.c_str(), false, false));
    ASSERT_TRUE(MapInfoTableLoad());
    ConsoleRegisterCoreCommands();
    FrameDescriptionRegister();
    m_sMainCharacter = g_EngineSettings.m_szClCharacter;
    std::strcpy(g_EngineSettings.m_szClCharacter, "victor");
    m_SavedMapName = g_GameClientHooks.m_pfnCurrentMapName;
    g_GameClientHooks.m_pfnCurrentMapName = [] { return "loc01heightmap"; };
    MapWindowCreate();
    ASSERT_NE(m_pWindow = GetMapWindow(), nullptr);
    Sent();
  }
  void TearDown() override {
    PartyRemoveAll();
    for (NPC_c* character : m_Characters) character->Release();
    g_GameClientHooks.m_pfnCurrentMapName = m_SavedMapName;
    std::strcpy(g_EngineSettings.m_szClCharacter, m_sMainCharacter.c_str());
    SharedWarFog() = WarFogMatrix_t();
    while (FrameListNode_t* head = FramesGetListHead()) delete head->m_pFrame;
    FrameDescriptionReset();
    MapInfoTableFree();
    FileSystemClear();
    ClientHandlersTest::TearDown();
  }
  NPC_c* Member(const char* name, float x, float z) {
    NPC_c* character = new NPC_c(uint32_t(m_Characters.size() + 1), name);
    auto* rpg = new rpgCharacterInfo_c;
    rpg->m_fHealth = 50.0f;
    character->m_pRpgData = rpg;
    character->PlaceAt(D3DXVECTOR4(x, 0.0f, z, 1.0f));
    PartyAdd(character);
    m_Characters.push_back(character);
    return character;
  }
  int32_t FogRequests() {
    const Bytes request = Packed(NetMsgFlag_t{NET_MSG_WAR_FOG_REQUEST, 0});
    int32_t count = 0;
    for (const Bytes& packet : Sent()) count += packet == request;
    return count;
  }
  // The server's answer: its matrix shared, then the client's handler.
  void Answer(const WarFogMatrix_t& fog) {
    SharedWarFog() = fog;
    MapWindowRebuildFog();
  }
  bool Shown(const char* name) { return m_pWindow->FindObject(name, true)->IsShown(); }

  UIGameMap_c* m_pWindow = nullptr;
  std::vector<NPC_c*> m_Characters;
  std::string m_sMainCharacter;
  const char* (*m_SavedMapName)() = nullptr;
};

TEST_F(GameMapTest, OpeningAsksOnceAndTheAnswerFillsTheFog) {
  m_pWindow->Show(true, true);
  EXPECT_EQ(FogRequests(), 1);
  EXPECT_EQ(m_pWindow->m_Fog.m_iWidth, 0) << "nothing drawn before the answer";
  float x = 1.0f, y = 1.0f;
  m_pWindow->WorldToMap(D3DXVECTOR4(5.0f, 0.0f, 5.0f, 1.0f), nullptr, &x, &y);
  EXPECT_EQ(x, 0.0f);
  EXPECT_EQ(y, 0.0f);
  const D3DXVECTOR4 none = m_pWindow->MapToWorld(0.5f, 0.5f);
  EXPECT_EQ(none.x + none.y + none.z + none.w, 0.0f);

  Answer(Matrix(256, 128, true));
  EXPECT_EQ(m_pWindow->m_Fog.m_iWidth, 256);
  EXPECT_EQ(SharedWarFog().m_iWidth, 0) << "the shared matrix is emptied";
  ASSERT_EQ(m_pWindow->m_FogImage.size(), size_t(kFogImageBytes));
  EXPECT_EQ(Alpha(m_pWindow->m_FogImage, 64, 64), 0);
  EXPECT_EQ(FogRequests(), 0);

  // Hidden and opened again: the matrix is emptied and asked for anew.
  m_pWindow->Show(false, false);
  EXPECT_EQ(m_pWindow->m_Fog.m_iWidth, 0);
  EXPECT_TRUE(m_pWindow->m_FogImage.empty());
  m_pWindow->Show(true, true);
  EXPECT_EQ(FogRequests(), 1);
}

TEST_F(GameMapTest, MarkersLandWhereTheWorldPositionLiesForAnyPlaceOfThePicture) {
  m_pWindow->Show(true, true);
  Answer(Matrix(200, 100, true));
  FrameMultiPicture_c* map = m_pWindow->m_pMap;
  struct Case_t {
    float m_fX0, m_fY0, m_fW, m_fH;
  };
  map->m_fX0 = 0.1f, map->m_fY0 = 0.1f, map->m_fW = 0.8f, map->m_fH = 0.8f;
  float x, y;
  m_pWindow->WorldToMap(D3DXVECTOR4(100.0f, 7.0f, 50.0f, 1.0f), nullptr, &x, &y);
  EXPECT_NEAR(x, 0.5f, 1e-6f);
  EXPECT_NEAR(y, 0.5f, 1e-6f);
  m_pWindow->WorldToMap(D3DXVECTOR4(100.0f, 7.0f, 100.0f, 1.0f), nullptr, &x, &y);
  EXPECT_NEAR(y, 0.1f, 1e-6f) << "the far edge of the map at the picture's top";

  for (const Case_t& c : {Case_t{0.2f, 0.05f, 0.5f, 0.7f}, Case_t{0.0f, 0.3f, 0.6f, 0.4f}}) {
    map->m_fX0 = c.m_fX0, map->m_fY0 = c.m_fY0, map->m_fW = c.m_fW, map->m_fH = c.m_fH;
    m_pWindow->WorldToMap(D3DXVECTOR4(30.0f, 0.0f, 20.0f, 1.0f), nullptr, &x, &y);
    const D3DXVECTOR4 back = m_pWindow->MapToWorld(x, y);
    EXPECT_NEAR(back.x, 30.0f, 1e-3f) << c.m_fX0 << " " << c.m_fY0;
    EXPECT_NEAR(back.z, 20.0f, 1e-3f) << c.m_fX0 << " " << c.m_fY0;
  }
  // A marker is placed by its top-left corner, centred on the point.
  FrameObject_c* marker = m_pWindow->FindObject("lcl_btn_victor", true);
  float cx, cy;
  m_pWindow->WorldToMap(D3DXVECTOR4(30.0f, 0.0f, 20.0f, 1.0f), marker, &cx, &cy);
  EXPECT_NEAR(cx, x - marker->m_fW / 2.0f, 1e-6f);
  EXPECT_NEAR(cy, y - marker->m_fH / 2.0f, 1e-6f);
}

TEST_F(GameMapTest, TheViewsShowTheirObjectsAndTheGlobalViewTheVisitedMaps) {
  NPC_c* hero = Member("victor", 50.0f, 50.0f);
  NPC_c* figure = Member("demo_figure", 60.0f, 40.0f);
  m_pWindow->Show(true, true);
  Answer(Matrix(128, 128, false));
  EXPECT_TRUE(Shown("lcl_btn_victor"));
  EXPECT_TRUE(Shown("lcl_btn_demo_figure"));
  EXPECT_TRUE(Shown("lcl_warfog"));
  EXPECT_TRUE(Shown("btn_local_frame"));
  EXPECT_FALSE(Shown("btn_global_frame"));
  EXPECT_FALSE(Shown("lcl_point_for_move"));

  // A dead member and a dug-in one have no marker.
  static_cast<rpgCharacterInfo_c*>(figure->m_pRpgData)->m_fHealth = 0.0f;
  m_pWindow->RefreshView();
  EXPECT_FALSE(Shown("lcl_btn_demo_figure"));
  static_cast<rpgCharacterInfo_c*>(figure->m_pRpgData)->m_fHealth = 10.0f;
  figure->m_bDugIn = 1;
  m_pWindow->RefreshView();
  EXPECT_FALSE(Shown("lcl_btn_demo_figure"));
  EXPECT_TRUE(m_pWindow->OnCommand("btn_local")) << "the view shown already";
  EXPECT_TRUE(Shown("lcl_btn_victor"));

  EXPECT_TRUE(m_pWindow->OnCommand("btn_global"));
  EXPECT_FALSE(Shown("lcl_btn_victor"));
  EXPECT_FALSE(Shown("lcl_warfog"));
  EXPECT_FALSE(Shown("lcl_camera"));
  EXPECT_TRUE(Shown("btn_global_frame"));
  EXPECT_TRUE(Shown("victor_loc01heightmap")) << "the hero's marker on the current map";
  EXPECT_FALSE(Shown("loc01heightmap.ls")) << "not visited yet";
  // The window's own long-named objects, which no map names, stay as they are.
  for (const char* own : {"btn_close", "btn_local", "btn_global", "multipicture_map_local"})
    EXPECT_TRUE(Shown(own)) << own;
  auto* rpg = static_cast<rpgCharacterInfo_c*>(hero->m_pRpgData);
  rpg->AllocLookupTables();
  ASSERT_TRUE(rpg->MarkMapVisited("loc01heightmap.ls"));
  m_pWindow->RefreshView();
  EXPECT_TRUE(Shown("loc01heightmap.ls"));

  EXPECT_TRUE(m_pWindow->OnCommand("btn_local"));
  EXPECT_TRUE(Shown("lcl_btn_victor"));
  EXPECT_TRUE(Shown("lcl_warfog"));
  EXPECT_FALSE(m_pWindow->OnCommand("something_else"));
  EXPECT_FALSE(m_pWindow->OnRightCommand("btn_close"));
}
}  // namespace
