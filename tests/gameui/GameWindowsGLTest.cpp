// GameWindowsGLTest.cpp -- the map, journal and rest windows on the OpenGL device (Mesa,
// off-screen) over the game's own layouts (with the block font of the picture tests): the local
// map under its fog with the party's and a quest point's markers, the global map, the journal's
// open quests, the rest window while the screen darkens and the names over two ground items; each
// compared with a small reference.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "HXRender/FXGlobals.h"
#include "HXRender/rdraw.h"
#include "HXRender/rmode_states.h"
#include "HXRender/rmode_textures.h"
#include "characters/NPC.h"
#include "characters/ObjectIdTables.h"
#include "characters/Party.h"
#include "core/ConsoleCoreCommands.h"
#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "core/ModuleQrnConfig.h"
#include "gameui/BackgroundFader.h"
#include "gameui/GameMap.h"
#include "gameui/GameWindows.h"
#include "gameui/ItemLabels.h"
#include "gameui/JournalWindow.h"
#include "gameui/PlayScreen.h"
#include "gameui/RestWindow.h"
#include "gameui/UIFrame.h"
#include "gameui/UITables.h"
#include "net/GameClient.h"
#include "net/MapInfoTable.h"
#include "net/WarFog.h"
#include "objects/hxItem.h"
#include "objects/PlaceTags.h"
#include "rpg/QuestTables.h"
#include "rpg/rpgCharacterInfo.h"
#include "rpg/rpgItemTable.h"
#include "scene/SceneMeshObject.h"
#include "scene/SceneObjectClass.h"
#include "collision/BoundingVolumes.h"
#include "tests/HXRender/RenderTestSupport.h"
#include "scene/CameraRegistry.h"
#include "tests/TestSupport.h"
#include "tools/FontMedia.h"
#include "ui/FrameDescription.h"
#include "ui/FrameEngine.h"
#include "ui/ModuleFont.h"

namespace {
constexpr int kEdge = 128;
// Pixel-aligned quads and point-sampled glyphs: only the rounding of blends may differ.
constexpr int kTolerance = 2;
constexpr char kFonts[] = "@head,name,kerning,linespacing\nitem_name_picker,block,0,0\n";

// A layout of the game's media with the picture tests' block font in place of the game's.
std::string Layout(const char* name) {
  std::string text = test::ReadFile(std::string(MORQUIST_SOURCE_DIR) + "/media/ui/" + name);
  for (size_t at; (at = text.find("courier_new")) != std::string::npos;) text.replace(at, 11, "block");
  return text;
}

class GameWindowsGL : public test::RenderGLDrawTest {
 protected:
  GameWindowsGL() : test::RenderGLDrawTest(kEdge) {}
  void SetUp() override {
    test::RenderGLDrawTest::SetUp();
    // The local map marks the player camera where one stands: no camera another test left.
    CameraClearAll();
    const std::string media = test::ScratchDir() + "/gamewindowsgl";
    for (const char* layout : {"map_dialog.ui", "mqjournal.ui", "mqrest.ui", "point.uit"})
      ASSERT_TRUE(test::WriteFile(media + "/" + layout, Layout(layout)));
    ASSERT_TRUE(test::WriteFile(media + "/frames.csv", "@head,type\nmap_dialog,ECONOM\nmqjournal,ECONOM\nmqrest,ECONOM\n"));
    ASSERT_TRUE(test::WriteFile(media + "/quests.csv",
                                "@head,PlaceTagTechName,LocTechName,PointName,Description,Type,Effect\n"
                                "yard,Barrels_Yard,loc01heightmap,The yard,The barrels,point,\n"));
    ASSERT_TRUE(test::WriteFile(media + "/quest_names.csv",
                                "@head,MainQuest,Text\ndemo_barrels,1,BARRELS\nold_debt,0,DEBT\nold_road,0,ROAD\n"));
    ASSERT_TRUE(test::WriteFile(media + "/maps.csv", "@head,lit_name\nloc01heightmap.ls,The Vale\n"));
    ASSERT_TRUE(test::WriteFile(media + "/quest_desc.csv", "@head,Text\nbarrels_1,COUNT THEM\n"));
    ASSERT_TRUE(test::WriteFile(media + "/quest_marks.csv", "@head,placetags\ndemo_barrels,Barrels_Yard\n"));
    ASSERT_TRUE(test::WriteFile(media + "/ui_localization.csv",
                                "@head,message\nmap_header_local,LOCAL\nmap_header_global,WORLD\n"
                                "rest_danger2,LOW\nui_item_tooltip,%s X%d\n"));
    test::WritePicture(media + "/white.tga", TEXPATTERN_SOLID, 0xFFFFFFFFu, 0xFFFFFFFFu);
    test::WritePicture(media + "/grey.tga", TEXPATTERN_SOLID, 0xFF606060u, 0xFF606060u);
    test::WritePicture(media + "/land_grass.dds", TEXPATTERN_CHECKER, 0xFF3C8C28u, 0xFF64B43Cu);
    test::WritePicture(media + "/gradient.dds", TEXPATTERN_GRADIENT, 0xFF203060u, 0xFF80A0E0u);
    ASSERT_TRUE(FontMediaWrite(FontMediaBlockSpec(kEdge), media));
    FileSystemClear();
    ASSERT_TRUE(FileAddSearchPath(media.c_str(), true, false));
    ASSERT_TRUE(GetModuleFont()->Init());
    ConsoleRegisterCoreCommands();
    FrameDescriptionRegister();
    FramesTableInit();
    UILocalizationTableInit();
    QuestTablesLoad();
    ASSERT_TRUE(MapInfoTableLoad());
    FramesSetScreenSize(kEdge, kEdge);
    FramesInitProjection();
    m_sMainCharacter = g_EngineSettings.m_szClCharacter;
    std::strcpy(g_EngineSettings.m_szClCharacter, "victor");
    m_SavedMapName = g_GameClientHooks.m_pfnCurrentMapName;
    g_GameClientHooks.m_pfnCurrentMapName = [] { return "loc01heightmap"; };

    m_pHero = new NPC_c(41, "victor");
    m_pRpg = new rpgCharacterInfo_c;
    m_pRpg->m_fHealth = 50.0f;
    m_pRpg->AllocLookupTables();
    m_pRpg->m_pJournal = std::make_unique<QuestJournal_c>();
    m_pHero->m_pRpgData = m_pRpg;
    m_pHero->PlaceAt(D3DXVECTOR4(40.0f, 0.0f, 90.0f, 1.0f));
    ASSERT_TRUE(ObjectIdRegister(OBJECT_IDS_CHARACTERS, 41, m_pHero));
    PartyAdd(m_pHero);
    PartySetActive(m_pHero);
    m_pScreen = PlayScreenCreate();
    BackgroundFaderCreate();
    MapWindowCreate();
    JournalWindowCreate();
    RestWindowCreate();
  }
  void TearDown() override {
    while (FrameListNode_t* head = FramesGetListHead()) delete head->m_pFrame;
    FrameDescriptionReset();
    PlayScreenDestroy();
    PartyRemoveAll();
    ObjectIdUnregister(OBJECT_IDS_CHARACTERS, 41);
    m_pHero->Release();
    SharedWarFog() = WarFogMatrix_t();
    PlaceTagsClear();
    QuestTablesFree();
    MapInfoTableFree();
    UILocalizationTableClear();
    g_GameClientHooks.m_pfnCurrentMapName = m_SavedMapName;
    std::strcpy(g_EngineSettings.m_szClCharacter, m_sMainCharacter.c_str());
    GetModuleFont()->Shutdown();
    FileSystemClear();
    test::RenderGLDrawTest::TearDown();
  }
  // Two passes of the frames over a screen of the colour, then the picture.
  static std::vector<uint32_t> Draw(double dt = 0.5, uint32_t clear = 0xFF000000u) {
    for (int i = 0; i < 2; ++i) {
      RenderSetRenderTarget(RenderDefaultColorBufferObject(), RenderDefaultZBufferObject());
      RenderClear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, clear, 1.0f, 0);
      FramesUpdate(dt);
    }
    return test::ReadRenderTarget(RenderDefaultColorBufferObject());
  }
  static void Match(const char* reference, const std::vector<uint32_t>& pixels) {
    ASSERT_EQ(pixels.size(), size_t(kEdge * kEdge));
    std::string message;
    EXPECT_TRUE(test::MatchReference(reference, pixels, kEdge, kEdge, kTolerance, &message)) << message;
  }
  // The map opened over the server's answer: the western half of a 128 x 128 map explored.
  UIGameMap_c* OpenMap() {
    UIGameMap_c* map = GetMapWindow();
    EXPECT_NE(map, nullptr);
    map->Show(true, true);
    WarFogMatrix_t fog;
    fog.Resize(128, 128);
    for (int32_t y = 0; y < 128; ++y)
      for (int32_t x = 0; x < 64; ++x) fog.m_Bits[static_cast<size_t>(y * fog.RowBytes() + x / 8)] |= 0x80u >> (x % 8);
    SharedWarFog() = fog;
    MapWindowRebuildFog();
    return map;
  }

  NPC_c* m_pHero = nullptr;
  rpgCharacterInfo_c* m_pRpg = nullptr;
  UIPlayScreen_c* m_pScreen = nullptr;
  std::string m_sMainCharacter;
  const char* (*m_SavedMapName)() = nullptr;
};

TEST_F(GameWindowsGL, TheLocalMapUnderItsFogWithTheHeroAndAQuestPoint) {
  ASSERT_TRUE(PlaceTagAdd("Barrels_Yard", D3DXVECTOR4(96.0f, 0.0f, 32.0f, 1.0f)));
  PlaceMarkSet(m_pRpg->m_pMarks.get(), "Barrels_Yard", 0xFFFFD040u);
  UIGameMap_c* map = OpenMap();
  ASSERT_NE(map->FindObject("lcl_Barrels_Yard", false), nullptr);
  Match("gameui/reference/map_local.ppm", Draw());
}

TEST_F(GameWindowsGL, TheGlobalMapWithTheHerosPlace) {
  m_pRpg->MarkMapVisited("loc01heightmap.ls");
  UIGameMap_c* map = OpenMap();
  ASSERT_TRUE(map->OnCommand("btn_global"));
  Match("gameui/reference/map_global.ppm", Draw());
}

TEST_F(GameWindowsGL, TheJournalsOpenQuestsTheMainOneInItsColour) {
  QuestJournal_c* journal = m_pRpg->m_pJournal.get();
  QuestJournalOpenQuest("demo_barrels", journal, 10.0);
  QuestJournalAddDesc("demo_barrels", "barrels_1", 11.0, journal);
  QuestJournalOpenQuest("old_debt", journal, 20.0);
  QuestJournalOpenQuest("old_road", journal, 30.0);
  QuestJournalSetState("old_road", 2, 31.0, journal);
  m_pScreen->m_Journal.Show(true);
  ASSERT_NE(GetJournalWindow(), nullptr);
  ASSERT_TRUE(GetJournalWindow()->IsVisible());
  Match("gameui/reference/journal.ppm", Draw());
}

TEST_F(GameWindowsGL, TheRestWindowHalfWayThroughTheDarkening) {
  constexpr uint32_t kScene = 0xFF808080u;  // a grey scene behind the window
  UIRestWindow_c* rest = GetRestWindow();
  ASSERT_NE(rest, nullptr);
  ASSERT_TRUE(rest->Open(true));
  ASSERT_TRUE(rest->IsVisible());
  Draw(0.5, kScene);  // the window and the fader behind it come up
  rest->StartRest(4, false);
  ASSERT_TRUE(rest->IsResting());
  rest->Update(kRestDarkening / 2.0);
  // The frames' update sets the opacity of now: the grey scene behind darkens to about a quarter.
  const std::vector<uint32_t> pixels = Draw(0.0, kScene);
  UIBackgroundFader_c* fader = GetBackgroundFader();
  ASSERT_NE(fader, nullptr);
  EXPECT_EQ(fader->GetOpacity(), RestDarkeningOpacity(kRestDarkening / 2.0));
  Match("gameui/reference/rest_darkening.ppm", pixels);
  rest->Open(false);
}
TEST_F(GameWindowsGL, TheNamesOfASwordAndAStackOverTheirItems) {
  ASSERT_TRUE(UIFontTableLoadMemory(kFonts, sizeof(kFonts) - 1));
  // A view that keeps x and y and puts w = z: an item at depth 2 stands at half its x.
  const D3DXMATRIX saved = FXGetViewProjMatrix();
  D3DXMATRIX view;
  D3DXMatrixIdentity(&view);
  view.m[2][3] = 1.0f;
  view.m[3][3] = 0.0f;
  FXSetViewProjMatrix(view);
  SceneObjectClass_c* itemClass = g_SceneObjectClasses.FindClass("hx_item")
                                      ? nullptr
                                      : new SceneObjectClass_Mesh_c("hx_item", 25, &g_SceneObjectClasses);
  rpgItemClass_t sword, arrows;
  sword.m_szName = "sword";
  sword.m_szDisplayName = "Sword";
  sword.m_uColor = 0xFFE1E127u;
  arrows.m_szName = "arrows";
  arrows.m_szDisplayName = "Arrows";
  arrows.m_uColor = 0xFF40C0FFu;
  arrows.m_bStackable = 1;
  BoundingBox_t boxes[2] = {
      BoundingBox_t(D3DXVECTOR4(-0.7f, -0.45f, 1.9f, 1.0f), D3DXVECTOR4(-0.5f, 0.05f, 2.1f, 1.0f)),
      BoundingBox_t(D3DXVECTOR4(0.3f, 0.25f, 1.9f, 1.0f), D3DXVECTOR4(0.5f, 0.75f, 2.1f, 1.0f))};
  hxItem_c* items[2] = {new hxItem_c(nullptr), new hxItem_c(nullptr)};
  for (int i = 0; i < 2; ++i) {
    items[i]->m_pClass = i == 0 ? &sword : &arrows;
    items[i]->m_iNetworkId = 70 + i;
    items[i]->m_iCount = i == 0 ? 1 : 5;
    items[i]->m_pBox = &boxes[i];
  }
  UIItems_c* labels = ItemLabelsCreate();
  labels->Show(true, false);  // showing clears the labels: the items add theirs as they are drawn
  for (hxItem_c* item : items) labels->AddLabel(item);
  ASSERT_EQ(labels->m_iCount, 2);
  Match("gameui/reference/item_labels.ppm", Draw(0.5, 0xFF808080u));
  delete labels;
  for (hxItem_c* item : items) item->Release();
  delete itemClass;
  FXSetViewProjMatrix(saved);
  UIFontTableClear();
}
}  // namespace
