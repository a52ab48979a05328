// MinimapMarkersGLTest.cpp -- the minimap's markers as the play screen draws them, on the OpenGL
// device (Mesa, off-screen), against a small reference image: over the minimap of a small world
// (its fixture is the world's minimap test's) the hero in the party's green at the middle, a
// hostile character in red, a stranger in white, a character targeting the hero in light yellow
// at two thirds of the pulse, a dead party member as kind 3, the tracked quest's place in cyan at two
// thirds of the pulse and another quest's place in its own colour; a dead stranger and a place of
// opaque black show nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "HXRender/rdraw.h"
#include "HXRender/rmode.h"
#include "HXRender/rmode_states.h"
#include "HXRender/rmode_texload.h"
#include "HXRender/rmode_textures.h"
#include "HXWorld/Minimap.h"
#include "HXWorld/TesselLandscape.h"
#include "HXWorld/TesselWorld.h"
#include "characters/CharacterLinks.h"
#include "characters/NPC.h"
#include "characters/Party.h"
#include "core/FileSystem.h"
#include "gameui/MinimapMarkers.h"
#include "objects/PlaceTags.h"
#include "platform/d3d9/D3D9Control.h"
#include "rpg/CharacterMarks.h"
#include "rpg/QuestTables.h"
#include "rpg/RpgHostility.h"
#include "rpg/rpgCharacterInfo.h"
#include "scene/SceneMeshObject.h"
#include "tests/HXWorld/MinimapTestSupport.h"
#include "tests/HXWorld/WorldDrawSupport.h"
#include "tests/TestSupport.h"
#include "tests/gameui/MinimapMarkersSupport.h"

namespace {
using namespace markerstest;

constexpr int kEdge = 64;
// Rasterisation, filtering and the map's DXT1 blocks may differ a little between GL drivers, as
// in the world's minimap images: 6 of 255 per channel.
constexpr int kTolerance = 6;

class MinimapMarkersGL : public worlddraw::WorldDrawGLTest {
 protected:
  void SetUp() override {
    test::RenderNullTest::SetUp();
    // The world module numbers its object classes from 0: a class another test left in the
    // registry (the items' class at 17) would lose its slot to one of them.
    g_SceneObjectClasses.Clear();
    FileSystemClear();
    RenderTextureInfoClear();
    const std::string media = test::ScratchDir() + "/minimap_markers_gl";
    ASSERT_TRUE(test::WriteFile(media + "/quest_names.csv", "@head,MainQuest,Text\nbarrels,1,Barrels\nwolves,0,Wolves\n"));
    ASSERT_TRUE(test::WriteFile(media + "/quest_marks.csv", "@head,placetags\nbarrels,yard\nwolves,mill\n"));
    minimaptest::WriteMedia(media, {});
    QuestTablesLoad();
    m_SavedLinks = g_CharacterLinks;
    g_CharacterLinks.m_pfnRpgIsEnemy = [](int32_t a, int32_t b) { return RpgIsEnemy(a, b); };
    D3D9SetBackend(D3D9_BACKEND_GL);
    RenderSetPresetMode({m_iEdge, m_iEdge, 1});
    Start("ps20");
    MinimapTablesLoad();
    // The world of the minimap's own images: 32 units (a 64-texel map) at 1000 with a road.
    TesselWorld_c* world = MakeWorld(2, 2, [](int, int) { return 1000.0f; });
    AddLayer(0, worlddraw::Checker(0xFF306030u, 0xFF408040u, 4), 8.0f,
             [](int cx, int) { return cx >= 14 && cx < 18 ? 255 : 0; });
    world->GetLandscapeTexture(0)->m_bRoad = 1;
    MinimapBuild();
    ASSERT_TRUE(MinimapExists());
    ASSERT_EQ(MinimapGetSize(), kEdge);
    if (!g_SceneObjectClasses.FindClass("actor"))
      m_pActors = new SceneObjectClass_Mesh_c("actor", 24, &g_SceneObjectClasses);
    m_pHero = Add(GOOD, 16.0f, 16.0f);
    m_pHero->m_uPartyFlags |= NPC_PARTY_ACTIVE;
    PartyAdd(m_pHero);
  }
  void TearDown() override {
    MinimapIconsReset();
    PartyRemoveAll();
    PlaceTagsClear();
    SetCurrentTesselWorld(nullptr, false);
    for (NPC_c* character : m_Characters) character->Release();
    delete m_pActors;
    MinimapRelease();
    MinimapTablesFree();
    MinimapFogSetDisplay(true);
    g_CharacterLinks = m_SavedLinks;
    QuestTablesFree();
    WorldDrawGLTest::TearDown();
    FileSystemClear();
    RenderTextureInfoClear();
  }
  Placed_c* Add(int32_t alignment, float x, float z) {
    auto* character = new Placed_c(uint32_t(m_Characters.size() + 1), alignment);
    EXPECT_TRUE(character->SetClass(g_SceneObjectClasses.FindClass("actor")));
    EXPECT_TRUE(character->EnterWorld());
    character->PlaceAt(D3DXVECTOR4(x, 1000.0f, z, 1.0f));
    m_Characters.push_back(character);
    return character;
  }

  void PlaceTheScene();
  void DrawAndMatch();

  CharacterLinks_t m_SavedLinks;
  SceneObjectClass_c* m_pActors = nullptr;
  Placed_c* m_pHero = nullptr;
  std::vector<NPC_c*> m_Characters;
};

// The characters and places of the reference: five characters and two places marked.
void MinimapMarkersGL::PlaceTheScene() {
  Add(EVIL, 23.0f, 11.0f);                                          // hostile: red
  Add(NEUTRAL, 9.0f, 21.0f);                                        // a stranger: white
  Add(EVIL, 12.0f, 10.0f)->Rpg()->m_fHealth = 0.0f;                 // a dead stranger: nothing
  Placed_c* attacker = Add(EVIL, 17.0f, 24.0f);                     // after the hero: light yellow
  attacker->m_iTargetId = static_cast<int32_t>(m_pHero->m_uNetworkId);
  Placed_c* fallen = Add(GOOD, 9.0f, 13.0f);                        // a dead member: kind 3
  PartyAdd(fallen);
  fallen->Rpg()->m_fHealth = 0.0f;
  ASSERT_TRUE(PlaceTagAdd("yard", D3DXVECTOR4(24.0f, 1000.0f, 19.0f, 1.0f)));
  ASSERT_TRUE(PlaceTagAdd("mill", D3DXVECTOR4(14.0f, 1000.0f, 8.0f, 1.0f)));
  ASSERT_TRUE(PlaceTagAdd("well", D3DXVECTOR4(24.0f, 1000.0f, 16.0f, 1.0f)));
  m_pHero->Rpg()->AllocLookupTables();
  ASSERT_TRUE(m_pHero->Rpg()->m_pMarks);
  PlaceMarkSet(m_pHero->Rpg()->m_pMarks.get(), "yard", 0xFF8000FFu);  // tracked: cyan
  PlaceMarkSet(m_pHero->Rpg()->m_pMarks.get(), "mill", 0xFFFF8000u);  // its own orange
  PlaceMarkSet(m_pHero->Rpg()->m_pMarks.get(), "well", 0xFF000000u);  // nothing

  // The frame's markers at the pulse's two thirds: the tracked place's cyan and the attacker's
  // yellow both two thirds bright.
  CollectMinimapMarkers(QuestNameFind("barrels")->m_iIndex, std::acos(0.0) / 4.0);
  const int32_t markers = MinimapGetIconCount();
  EXPECT_EQ(markers, 7) << "five characters and two places";
}

// The minimap drawn over the whole target with its markers, against the reference.
void MinimapMarkersGL::DrawAndMatch() {
  RenderSetRenderTarget(RenderDefaultColorBufferObject(), RenderDefaultZBufferObject());
  RenderSetViewport(nullptr);
  RenderClear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000040u, 1.0f, 0);
  MinimapSetLayout(0, 0, 1, 1, 0.5f, 1.0f);
  MinimapSetFocus(D3DXVECTOR4(16, 1005, 16, 1));
  MinimapFogSetDisplay(false);
  MinimapDraw(true, D3DXVECTOR4(0, 0, 1, 0));
  const std::vector<uint32_t> pixels = Pixels();
  ASSERT_EQ(pixels.size(), size_t(kEdge * kEdge));
  std::string message;
  EXPECT_TRUE(test::MatchReference("gameui/reference/minimap_markers.ppm", pixels, kEdge, kEdge, kTolerance, &message))
      << message;
}

TEST_F(MinimapMarkersGL, CharactersAndQuestPlacesOverTheMinimap) {
  PlaceTheScene();
  DrawAndMatch();
}

TEST_F(MinimapMarkersGL, TheMarkersDoNotDependOnWhatWasDrawnOrBoundBefore) {
  PlaceTheScene();
  // As the HUD's frames draw before the minimap: pictures of another texture through the
  // immediate drawing, and that texture left on the stages the map's drawing uses.
  RenderTextureObject_c* other = RenderTextureLoadNamed("red.tga", D3DPOOL_MANAGED);
  ASSERT_NE(other, nullptr);
  RenderSetRenderTarget(RenderDefaultColorBufferObject(), RenderDefaultZBufferObject());
  RenderSetViewport(nullptr);
  DrawBegin();
  DrawSetDefaults();
  D3DXMATRIX projection;
  D3DXMatrixOrthoOffCenterLH(&projection, 0, kEdge, 0, kEdge, 0, 1);
  DrawSetTransform(D3DTS_PROJECTION, &projection);
  DrawSetTexture(other);
  DrawSetTextureCombiner(DRAW_COMBINE_MODULATE);
  DrawPrimBegin(D3DPT_TRIANGLELIST);
  const uint32_t white = 0xFFFFFFFFu;
  DrawColor(&white);
  constexpr float kCorners[3][2] = {{0, 0}, {0, 8}, {8, 0}};
  for (const auto& corner : kCorners) {
    DrawTexCoord(corner[0] / 8.0f, corner[1] / 8.0f);
    DrawVertex3(corner[0], corner[1], 0.0f);
  }
  DrawPrimEnd();
  DrawEnd();
  for (DWORD stage = 0; stage < 3; ++stage) other->Bind(stage);
  DrawAndMatch();
  other->Release();
}

}  // namespace
