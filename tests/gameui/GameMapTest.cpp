// GameMapTest.cpp -- the map window: the fog picture's alphas (all explored, none, the edges that
// sample outside the matrix, and the same alphas by row sums on a random matrix), the coordinate
// conversions (the centred point, an off-centre round trip, an empty matrix), the camera marker's
// rotation; and the window on the game's layout over a logged-in client: one fog request per
// opening, the shared matrix taken over, the view buttons, the visited locations of the global
// view leaving the window's own objects alone, and the party's markers; the quest points (made
// from their template once), their tooltips and clicks, and a click that turns the camera.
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
#include "rpg/QuestTables.h"
#include "objects/PlaceTags.h"
#include "gameui/ModuleUI.h"
#include "gameui/UITables.h"
#include "HXWorld/GameCameraControllers.h"
#include "scene/Camera.h"
#include "scene/CameraRegistry.h"
#include "input/ModuleInput.h"
#include "tests/ui/FrameTestSupport.h"
#include "tests/TestSupport.h"
#include "tests/net/handlers/ClientHandlersTestSupport.h"
#include "ui/FrameButtons.h"
#include "ui/FrameDescription.h"
#include "ui/FrameEngine.h"
#include "ui/FramePictures.h"

namespace {
constexpr float kPi = 3.14159265f;

// The unexplored case relies on Resize leaving every bit clear. Filling whole bytes with 0xFF
// marks every cell explored without going through cell coordinates.
WarFogMatrix_t Matrix(int32_t width, int32_t height, bool explored) {
  WarFogMatrix_t fog;
  fog.Resize(width, height);
  if (explored)
    for (uint8_t& byte : fog.m_Bits) byte = 0xFF;
  return fog;
}

// The picture is stored row by row at four bytes a pixel, with alpha last. With an edge of 128,
// row 1, column 2 is byte (128 + 2) * 4 + 3 = 523.
uint8_t Alpha(const std::vector<uint8_t>& image, int32_t row, int32_t column) {
  return image[(row * kFogEdge + column) * 4 + 3];
}

TEST(GameMapFogTest, AlphasFollowTheShareOfUnexploredCells) {
  // The buffer starts at 7, so the zero colour bytes checked below can only come from
  // BuildFogImage and not from a buffer that was zero already.
  std::vector<uint8_t> image(kFogImageBytes, 7);
  BuildFogImage(Matrix(256, 256, false), image.data());
  // Cells outside the matrix count as unexplored, so with nothing explored the corners and edges
  // must reach the same full alpha as the middle.
  for (int32_t row : {0, 64, 127})
    for (int32_t column : {0, 64, 127}) EXPECT_EQ(Alpha(image, row, column), 190) << row << " " << column;
  for (size_t i = 0; i < image.size(); ++i)
    if (i % 4 != 3) {
      ASSERT_EQ(image[i], 0) << "only the alpha byte is written, at " << i;
    }

  // The same buffer is used again, so every 190 left by the first build has to be overwritten.
  BuildFogImage(Matrix(256, 256, true), image.data());
  EXPECT_EQ(Alpha(image, 64, 64), 0) << "inside: all explored";
  // Column 0 samples about x = 0 and the top row about y = H: half of their circles lies outside
  // the matrix and counts unexplored. The bottom row samples about H / 128 and the last column
  // about W - W / 128: less of theirs lies outside.
  EXPECT_GT(Alpha(image, 64, 0), 100);
  // These equalities hold because the matrix is square. The top row and column 0 both sample right
  // on an edge; the bottom row and the last column both sample 256 / 128 = 2 cells inside one (y =
  // 2 and x = 254).
  EXPECT_EQ(Alpha(image, 0, 64), Alpha(image, 64, 0));
  EXPECT_GT(Alpha(image, 127, 64), 0);
  EXPECT_LT(Alpha(image, 127, 64), Alpha(image, 64, 0));
  EXPECT_EQ(Alpha(image, 64, 127), Alpha(image, 127, 64));

  // The buffer still holds the edge alphas of the build before, so an empty matrix must clear the
  // picture and not merely return early.
  BuildFogImage(WarFogMatrix_t(), image.data());
  for (uint8_t byte : image) ASSERT_EQ(byte, 0) << "an empty matrix gives no fog";
}

TEST(GameMapFogTest, RowSumsGiveTheSameAlphas) {
  // A fixed seed gives the same matrices on each run, so a mismatch can be reproduced.
  std::mt19937 random(92);
  // The sizes cover a whole step of 2 cells a pixel, uneven steps (300 / 128 and 130 / 128), and a
  // matrix narrower than the picture, where neighbouring columns are half a cell apart.
  for (const auto& [width, height] : {std::pair{256, 256}, std::pair{300, 130}, std::pair{64, 512}}) {
    WarFogMatrix_t fog = Matrix(width, height, false);
    for (uint8_t& byte : fog.m_Bits) byte = static_cast<uint8_t>(random() & 0xFF);
    std::vector<uint8_t> cells(kFogImageBytes), sums(kFogImageBytes);
    BuildFogImage(fog, cells.data());
    BuildFogImageBySums(fog, sums.data());
    // The comparison is byte for byte with no tolerance, so both builders must agree in their
    // rounding and in how they count cells outside the matrix.
    EXPECT_EQ(cells, sums) << width << " x " << height;
  }
}

TEST(GameMapFogTest, TheCameraMarkerTurnsWithTheViewsHeading) {
  // The angle grows from +z through +x: +x gives a quarter turn, -z a half, -x three quarters.
  // Straight along +z the expected value is a full turn and not zero, and the comparison does not
  // treat the two as equal. The 0.25 passed in is the rotation kept when the view has no
  // horizontal heading.
  const struct {
    float m_fX, m_fZ, m_fRotation;
  } cases[] = {{0.0f, 1.0f, 2.0f * kPi}, {0.0f, -1.0f, kPi}, {1.0f, 0.0f, kPi / 2.0f},
               {-1.0f, 0.0f, 1.5f * kPi}, {0.0f, 0.0f, 0.25f}};  // straight down keeps the rotation
  for (const auto& c : cases)
    EXPECT_NEAR(MapCameraRotation(c.m_fX, c.m_fZ, 0.25f), c.m_fRotation, 1e-5f) << c.m_fX << " " << c.m_fZ;
  // An x this close to zero, but not zero, must not turn the angle into an infinity or a NaN.
  EXPECT_TRUE(std::isfinite(MapCameraRotation(1e-30f, 1.0f, 0.0f)));
}

// The window on the game's layout over a logged-in client.
class GameMapTest : public ClientHandlersTest {
 protected:
  void SetUp() override {
    ClientHandlersTest::SetUp();
    // The layout and a small map table go to a scratch folder. It must be on the search path
    // before the table is loaded and the window created, as both read their files through it.
    const std::string media = test::ScratchDir() + "/game_map";
    ASSERT_TRUE(test::WriteFile(media + "/map_dialog.ui",
                                test::ReadFile(std::string(MORQUIST_SOURCE_DIR) + "/media/ui/map_dialog.ui")));
    ASSERT_TRUE(test::WriteFile(media + "/maps.csv", "@head,lit_name\nloc01heightmap.ls,The Vale\nloc02.ls,Hills\n"));
    ASSERT_TRUE(FileAddSearchPath(media.c_str(), false, false));
    ASSERT_TRUE(MapInfoTableLoad());
    ConsoleRegisterCoreCommands();
    FrameDescriptionRegister();
    // The setting is a character buffer that the next line overwrites, so its text is copied here
    // for TearDown to put back. "victor" is the name the layout's own party marker carries.
    m_sMainCharacter = g_EngineSettings.m_szClCharacter;
    std::strcpy(g_EngineSettings.m_szClCharacter, "victor");
    m_SavedMapName = g_GameClientHooks.m_pfnCurrentMapName;
    // The current map is named without its extension, while the table's rows and the global view's
    // location objects carry ".ls". The hero's global marker, "victor_loc01heightmap", uses the
    // short form.
    g_GameClientHooks.m_pfnCurrentMapName = [] { return "loc01heightmap"; };
    MapWindowCreate();
    ASSERT_NE(m_pWindow = GetMapWindow(), nullptr);
    // Reading the sent packets also empties the list, so whatever the login and the setup sent is
    // dropped here and FogRequests counts only what a test causes.
    Sent();
  }
  void TearDown() override {
    // The party lets go of its members before the fixture releases the references it got when
    // creating them.
    PartyRemoveAll();
    for (NPC_c* character : m_Characters) character->Release();
    g_GameClientHooks.m_pfnCurrentMapName = m_SavedMapName;
    std::strcpy(g_EngineSettings.m_szClCharacter, m_sMainCharacter.c_str());
    // The shared matrix is global; an answer the window never took over would otherwise reach the
    // next test.
    SharedWarFog() = WarFogMatrix_t();
    while (FrameListNode_t* head = FramesGetListHead()) delete head->m_pFrame;
    FrameDescriptionReset();
    MapInfoTableFree();
    FileSystemClear();
    ClientHandlersTest::TearDown();
  }
  // Ids start at 1 and stay unique because the list only grows during a test. Health is set above
  // zero, since a dead member gets no marker. The name matters too: the window looks for
  // "lcl_btn_" followed by it.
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
  // Compares each sent packet with the whole packed request, so other messages are not counted.
  // The call consumes the packets: a second call reports only requests sent since the first.
  int32_t FogRequests() {
    const Bytes request = Packed(NetMsgFlag_t{NET_MSG_WAR_FOG_REQUEST, 0});
    int32_t count = 0;
    for (const Bytes& packet : Sent()) count += packet == request;
    return count;
  }
  // The server's answer: its matrix shared, then the client's handler.
  void Answer(const WarFogMatrix_t& fog) {
    // The matrix has to be in place before the handler runs, because the handler takes it from
    // there and leaves the shared one empty.
    SharedWarFog() = fog;
    MapWindowRebuildFog();
  }
  // The object must exist, as the result is used directly. Where an object may rightly be absent,
  // the tests call FindObject themselves with false.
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
  // Both start at 1 so that the zeros expected below prove the conversion wrote them, even with no
  // matrix to convert by.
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
  // Taking over the answer must not send another request; only an opening does.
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
  // One matrix cell is one world unit, so this map spans 200 along x and 100 along z. The
  // different sides would expose a mix-up of width and height.
  Answer(Matrix(200, 100, true));
  FrameMultiPicture_c* map = m_pWindow->m_pMap;
  struct Case_t {
    float m_fX0, m_fY0, m_fW, m_fH;
  };
  map->m_fX0 = 0.1f, map->m_fY0 = 0.1f, map->m_fW = 0.8f, map->m_fH = 0.8f;
  float x, y;
  // The point is halfway along both sides: 0.1 + 0.5 * 0.8 = 0.5 on each axis. The height of 7
  // plays no part.
  m_pWindow->WorldToMap(D3DXVECTOR4(100.0f, 7.0f, 50.0f, 1.0f), nullptr, &x, &y);
  EXPECT_NEAR(x, 0.5f, 1e-6f);
  EXPECT_NEAR(y, 0.5f, 1e-6f);
  m_pWindow->WorldToMap(D3DXVECTOR4(100.0f, 7.0f, 100.0f, 1.0f), nullptr, &x, &y);
  EXPECT_NEAR(y, 0.1f, 1e-6f) << "the far edge of the map at the picture's top";

  // Worked for the first place: x = 0.2 + 30 / 200 * 0.5 = 0.275 and y = 0.05 + (1 - 20 / 100) *
  // 0.7 = 0.61, as z runs up the picture while y runs down. Going back must return (30, 20).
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
  // The picture still has the last place of the loop, and x and y still hold the bare point worked
  // out there (0.09, 0.62), so the two results differ by half the marker's size alone.
  m_pWindow->WorldToMap(D3DXVECTOR4(30.0f, 0.0f, 20.0f, 1.0f), marker, &cx, &cy);
  EXPECT_NEAR(cx, x - marker->m_fW / 2.0f, 1e-6f);
  EXPECT_NEAR(cy, y - marker->m_fH / 2.0f, 1e-6f);
}

TEST_F(GameMapTest, TheViewsShowTheirObjectsAndTheGlobalViewTheVisitedMaps) {
  NPC_c* hero = Member("victor", 50.0f, 50.0f);
  NPC_c* figure = Member("demo_figure", 60.0f, 40.0f);
  m_pWindow->Show(true, true);
  // Nothing is explored here, yet the party's markers are expected below: the fog does not hide
  // them.
  Answer(Matrix(128, 128, false));
  EXPECT_TRUE(Shown("lcl_btn_victor"));
  EXPECT_TRUE(Shown("lcl_btn_demo_figure"));
  EXPECT_TRUE(Shown("lcl_warfog"));
  EXPECT_TRUE(Shown("btn_local_frame"));
  EXPECT_FALSE(Shown("btn_global_frame"));
  EXPECT_FALSE(Shown("lcl_point_for_move"));
  EXPECT_FALSE(Shown("loc01heightmap.ls")) << "the global view's location";
  EXPECT_FALSE(Shown("victor_loc01heightmap"));

  // A dead member and a dug-in one have no marker.
  static_cast<rpgCharacterInfo_c*>(figure->m_pRpgData)->m_fHealth = 0.0f;
  m_pWindow->RefreshView();
  EXPECT_FALSE(Shown("lcl_btn_demo_figure"));
  // Health comes back first, so that being dug in is the only reason left for the marker to stay
  // hidden.
  static_cast<rpgCharacterInfo_c*>(figure->m_pRpgData)->m_fHealth = 10.0f;
  figure->m_bDugIn = 1;
  m_pWindow->RefreshView();
  EXPECT_FALSE(Shown("lcl_btn_demo_figure"));
  // Asking for the view already shown still counts as handled and must not disturb its objects.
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
  // The tables are allocated before the visited map is recorded. The name includes ".ls", matching
  // both the map table's row and the location object that then appears.
  rpg->AllocLookupTables();
  ASSERT_TRUE(rpg->MarkMapVisited("loc01heightmap.ls"));
  m_pWindow->RefreshView();
  EXPECT_TRUE(Shown("loc01heightmap.ls"));

  EXPECT_TRUE(m_pWindow->OnCommand("btn_local"));
  EXPECT_TRUE(Shown("lcl_btn_victor"));
  EXPECT_TRUE(Shown("lcl_warfog"));
  EXPECT_FALSE(Shown("loc01heightmap.ls")) << "back in the local view";
  EXPECT_FALSE(Shown("victor_loc01heightmap"));
  // An unknown name is reported as not handled, and a right click is refused even on a button that
  // exists.
  EXPECT_FALSE(m_pWindow->OnCommand("something_else"));
  EXPECT_FALSE(m_pWindow->OnRightCommand("btn_close"));
}
// The quest points of the main character's marks on this map, from the layout or from the
// template of their kind; their tooltips, their clicks; and the camera's click.
class GameMapQuestPointsTest : public GameMapTest {
 protected:
  void SetUp() override {
    GameMapTest::SetUp();
    const std::string media = test::ScratchDir() + "/game_map_points";
    // One marked row for each outcome: the yard lies on this map, its name in capitals to show
    // that case does not matter; the cave lies on loc02; the tower is on this map, but its type
    // has no template file. A type's name is also the template's, so "point" leads to "point.uit".
    ASSERT_TRUE(test::WriteFile(media + "/quests.csv",
                                "@head,PlaceTagTechName,LocTechName,PointName,Description,Type,Effect\n"
                                "yard,Barrels_Yard,LOC01HEIGHTMAP,The yard,Where the barrels stand,point,\n"
                                "cave,Far_Cave,loc02,The cave,Dark,point,\n"
                                "tower,Old_Tower,loc01heightmap,The tower,High,nothing,\n"));
    // "old_debt" stands first but marks no place, so a click that simply took the first quest in
    // the table would be noticed.
    ASSERT_TRUE(test::WriteFile(media + "/quest_names.csv",
                                "@head,MainQuest,Text\nold_debt,0,An old debt\ndemo_barrels,1,The barrels\n"));
    ASSERT_TRUE(test::WriteFile(media + "/quest_marks.csv", "@head,placetags\ndemo_barrels,Barrels_Yard\n"));
    ASSERT_TRUE(test::WriteFile(media + "/point.uit",
                                "frame_begin\nframe_object_begin button\nframe_object_name template_point\n"
                                "frame_object_position 0.0 0.0 0.02 0.02\nframe_object_end\nframe_end\n"));
    ASSERT_TRUE(FileAddSearchPath(media.c_str(), false, false));
    QuestTablesLoad();
    ASSERT_TRUE(UILocalizationTableLoadMemory(kTexts, sizeof(kTexts) - 1));
    // All three places get a point on the map, so a missing marker cannot be put down to a missing
    // position.
    for (const char* tag : {"Barrels_Yard", "Far_Cave", "Old_Tower"})
      ASSERT_TRUE(PlaceTagAdd(tag, D3DXVECTOR4(32.0f, 0.0f, 96.0f, 1.0f)));
    m_pHero = Member("victor", 50.0f, 50.0f);
    auto* rpg = static_cast<rpgCharacterInfo_c*>(m_pHero->m_pRpgData);
    rpg->AllocLookupTables();
    // The fraction shows whether the tooltip rounds down: 7.9 must appear as 7.
    rpg->m_fMana = 7.9f;
    // "Nowhere" is marked although no quest record names it; the window has to pass over such a
    // mark.
    for (const char* tag : {"Barrels_Yard", "Far_Cave", "Old_Tower", "Nowhere"})
      PlaceMarkSet(rpg->m_pMarks.get(), tag, 0xFF00FF00u);
    // With a screen of 100 by 100, a mouse position in pixels is a percentage of the screen.
    FramesSetScreenSize(100, 100);
    g_pMouse = &m_Mouse;
    CameraClearAll();  // the party's focus may have made a player camera
  }
  void TearDown() override {
    // The global pointer refers to a member of this fixture, so it is cleared before the fixture
    // goes away.
    g_pMouse = nullptr;
    UISetCurrentQuest(-1);
    UILocalizationTableClear();
    PlaceTagsClear();
    QuestTablesFree();
    CameraClearAll();
    GameMapTest::TearDown();
  }
  int32_t Count() const {
    int32_t count = 0;
    for (FrameObject_c* o = m_pWindow->GetFirstObject(); o; o = o->Next()) ++count;
    return count;
  }
  static constexpr char kTexts[] = "@head,message\nplayer_info_format,%s: %d/%d\n";
  NPC_c* m_pHero = nullptr;
  test::FrameTestMouse m_Mouse;
};

TEST_F(GameMapQuestPointsTest, AMarkedPlaceOfThisMapTakesItsMarkerOrOneMadeFromItsTemplateOnce) {
  // Counted before the first opening, so that any object the window adds while refreshing shows up
  // as a difference.
  const int32_t objects = Count();
  m_pWindow->Show(true, true);
  Answer(Matrix(128, 128, true));
  // The yard's marker comes from "point.uit"; the cave lies on another map, the tower's kind has
  // no template and "Nowhere" no record: none of them.
  FrameObject_c* yard = m_pWindow->FindObject("lcl_Barrels_Yard", false);
  ASSERT_NE(yard, nullptr);
  EXPECT_NE(dynamic_cast<FrameButton_c*>(yard), nullptr);
  EXPECT_TRUE(yard->IsShown());
  EXPECT_EQ(m_pWindow->FindObject("lcl_Far_Cave", false), nullptr);
  EXPECT_EQ(m_pWindow->FindObject("lcl_Old_Tower", false), nullptr);
  EXPECT_EQ(Count(), objects + 1);
  float x, y;
  // On a map of 128 by 128 the place (32, 96) is a quarter from the left and a quarter from the
  // top. Passing the marker shifts the result by half its size, which must match its stored
  // corner.
  m_pWindow->WorldToMap(D3DXVECTOR4(32.0f, 0.0f, 96.0f, 1.0f), yard, &x, &y);
  EXPECT_NEAR(yard->m_fX0, x, 1e-6f);
  EXPECT_NEAR(yard->m_fY0, y, 1e-6f);
  // Refreshed again it is the same marker; in the global view it hides.
  m_pWindow->RefreshView();
  EXPECT_EQ(Count(), objects + 1);
  EXPECT_TRUE(m_pWindow->OnCommand("btn_global"));
  EXPECT_FALSE(yard->IsShown());
  EXPECT_FALSE(m_pWindow->OnCommand("lcl_Barrels_Yard")) << "the global view takes no quest point";
  EXPECT_TRUE(m_pWindow->OnCommand("btn_local"));
  // The place's colour gone, its marker hides.
  PlaceMarksRemove(static_cast<rpgCharacterInfo_c*>(m_pHero->m_pRpgData)->m_pMarks.get(), "Barrels_Yard");
  // The marker is hidden and not deleted, so the pointer taken earlier can still be asked.
  m_pWindow->RefreshView();
  EXPECT_FALSE(yard->IsShown());

  EXPECT_EQ(FrameLoadTemplateObject(""), nullptr);
  EXPECT_EQ(FrameLoadTemplateObject("missing.uit"), nullptr);
}

TEST_F(GameMapQuestPointsTest, AClickOnAQuestPointFollowsTheFirstQuestThatMarksIt) {
  m_pWindow->Show(true, true);
  Answer(Matrix(128, 128, true));
  EXPECT_TRUE(m_pWindow->OnCommand("lcl_Barrels_Yard"));
  EXPECT_EQ(UICurrentQuest(), QuestNameFind("demo_barrels")->m_iIndex);
  // Cleared so that the check at the end proves none of the refused clicks below chose a quest.
  UISetCurrentQuest(-1);
  // The tower has a record, a mark and a point on the map; the missing quest alone makes the click
  // fail.
  EXPECT_FALSE(m_pWindow->OnCommand("lcl_Old_Tower")) << "no quest marks the tower";
  EXPECT_FALSE(m_pWindow->OnCommand("lcl_Nowhere")) << "no record";
  EXPECT_FALSE(m_pWindow->OnCommand("lcl_btn_victor")) << "a party marker";
  PlaceTagsClear();
  EXPECT_FALSE(m_pWindow->OnCommand("lcl_Barrels_Yard")) << "the place is not on the map";
  EXPECT_EQ(UICurrentQuest(), -1);
}

TEST_F(GameMapQuestPointsTest, AQuestPointsNameTurnsToItsDescriptionAfter175SecondsAndAMemberShowsItsState) {
  m_pWindow->Show(true, true);
  Answer(Matrix(128, 128, true));
  FrameObject_c* yard = m_pWindow->FindObject("lcl_Barrels_Yard", true);
  FrameObject_c* victor = m_pWindow->FindObject("lcl_btn_victor", true);
  FrameTooltip_t tip;
  EXPECT_FALSE(m_pWindow->GetTooltip(&tip)) << "nothing hovered";
  yard->Activate(true, false);
  ASSERT_TRUE(m_pWindow->GetTooltip(&tip));
  EXPECT_STREQ(tip.m_szText, "The yard");
  EXPECT_EQ(tip.m_iOwner, kMapTooltipKind);
  EXPECT_EQ(tip.m_iWord, 0);
  EXPECT_EQ(tip.m_dTime, kMapTooltipDelay);
  // The limit is exclusive, and 1.75 is exact in binary, so this lands right on it and the name
  // must stay. The next 0.01 s passes it.
  m_pWindow->Update(1.75);
  ASSERT_TRUE(m_pWindow->GetTooltip(&tip));
  EXPECT_STREQ(tip.m_szText, "The yard") << "not more than 1.75 s yet";
  m_pWindow->Update(0.01);
  ASSERT_TRUE(m_pWindow->GetTooltip(&tip));
  EXPECT_STREQ(tip.m_szText, "Where the barrels stand");
  // Off the point the timer stops; back on it, it starts again.
  yard->Activate(false, false);
  victor->Activate(true, false);
  ASSERT_TRUE(m_pWindow->GetTooltip(&tip));
  EXPECT_STREQ(tip.m_szText, "victor: 50/7") << "health and mana rounded down";
  victor->Activate(false, false);
  EXPECT_FALSE(m_pWindow->GetTooltip(&tip));
  // Had the earlier 1.76 s been kept, the description would appear at once; the name shows that
  // the count began anew.
  yard->Activate(true, false);
  ASSERT_TRUE(m_pWindow->GetTooltip(&tip));
  EXPECT_STREQ(tip.m_szText, "The yard");
  EXPECT_TRUE(m_pWindow->OnCommand("btn_global"));
  EXPECT_FALSE(m_pWindow->GetTooltip(&tip)) << "the global view has none";
}

TEST_F(GameMapQuestPointsTest, AClickOnTheMapTurnsTheSpectatorCameraToThePointAtOnce) {
  m_pWindow->Show(true, true);
  Answer(Matrix(200, 100, true));
  EXPECT_TRUE(m_pWindow->OnCommand("multipicture_map_local")) << "without a camera only the marker";
  auto* camera = new Camera_c("playercamera");
  ASSERT_TRUE(CameraAdd(camera));
  auto* spectator = new mqCamCtl_Spectator_c();
  camera->SetController(spectator);
  FrameMultiPicture_c* map = m_pWindow->m_pMap;
  // The picture fills the screen, so a mouse position's share of the screen is also its share of
  // the map.
  map->m_fX0 = 0.0f, map->m_fY0 = 0.0f, map->m_fW = 1.0f, map->m_fH = 1.0f;
  // Pixel (25, 75) is 0.25 across and 0.75 down: x = 0.25 * 200 = 50 and z = (1 - 0.75) * 100 =
  // 25.
  m_Mouse.At(25, 75);
  EXPECT_TRUE(m_pWindow->OnCommand("multipicture_map_local"));
  float target[4] = {};
  // The target is read with no update in between, so the click itself must have moved it, not a
  // gradual turn over later frames.
  ASSERT_TRUE(spectator->GetTargetPoint(target));
  EXPECT_NEAR(target[0], 50.0f, 1e-3f);
  EXPECT_NEAR(target[2], 25.0f, 1e-3f);
  EXPECT_TRUE(m_pWindow->FindObject("lcl_camera", true)->IsShown());
}
}  // namespace
