// MinimapMarkersTest.cpp -- the minimap's markers over a small world: a dead party member's kind 3
// and a dead stranger's none, the hidden and the faded, a character targeting a party member
// pulsing from light yellow to black, the relation colours, an "actor" object that is no
// character, the tracked quest's place pulsing cyan and another quest's in its own colour, a place
// of opaque black with no marker, and the 513th marker of a frame dropped.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "HXWorld/Minimap.h"
#include "HXWorld/TesselWorld.h"
#include "characters/CharacterLinks.h"
#include "characters/NPC.h"
#include "characters/Party.h"
#include "core/CurrentWorld.h"
#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "gameui/MinimapMarkers.h"
#include "gameui/ModuleUI.h"
#include "objects/PlaceTags.h"
#include "rpg/CharacterMarks.h"
#include "rpg/QuestTables.h"
#include "rpg/RpgHostility.h"
#include "rpg/rpgCharacterInfo.h"
#include "scene/SceneMeshObject.h"
#include "tests/HXWorld/WorldTestSupport.h"
#include "tests/TestSupport.h"
#include "tests/gameui/MinimapMarkersSupport.h"

namespace {
using namespace markerstest;

// An object whose class is "actor" but which is not an NPC_c. It checks that collecting markers
// does not take an object for a character by its class alone.
class ActorProp_c : public SceneObject_c {
 public:
  explicit ActorProp_c(SceneObjectClass_c* actors) : SceneObject_c(actors) {}
  void OnTransformChanged() override {}
};

class MinimapMarkersTest : public worldtest::WorldTest {
 protected:
  void SetUp() override {
    FileSystemClear();
    const std::string media = test::ScratchDir() + "/minimap_markers";
    // The tests find these quests by name. The marks table below ties barrels to the place yard
    // and wolves to mill, so tracking one quest decides which of the two places pulses.
    ASSERT_TRUE(test::WriteFile(media + "/quest_names.csv", "@head,MainQuest,Text\nbarrels,1,Barrels\nwolves,0,Wolves\n"));
    ASSERT_TRUE(test::WriteFile(media + "/quest_marks.csv", "@head,placetags\nbarrels,yard\nwolves,mill\n"));
    // The search path has to be in place before QuestTablesLoad, which finds both tables through
    // it.
    ASSERT_TRUE(FileAddSearchPath(media.c_str(), false, false));
    QuestTablesLoad();
    // The links are global, so the whole set is kept here and put back in TearDown. Otherwise the
    // hostility hook set below would stay for later tests.
    m_SavedLinks = g_CharacterLinks;
    g_CharacterLinks.m_pfnRpgIsEnemy = [](int32_t a, int32_t b) { return RpgIsEnemy(a, b); };
    m_pWorld = new TesselWorld_c(4, 4);
    SetCurrentTesselWorld(m_pWorld, false);
    m_pActors = new SceneObjectClass_Mesh_c("actor", 24, &g_SceneObjectClasses);
    // The hero is the first character added, so he gets id 1 and stands at x 20. Each test starts
    // with him in the world and in the party, which is why he counts in every total of markers.
    m_pHero = Add(GOOD, 20.0f);
    m_pHero->m_uPartyFlags |= NPC_PARTY_ACTIVE;
    PartyAdd(m_pHero);
    MinimapIconsReset();
  }
  // The order matters: the world stops being current before it is released, and the class is
  // deleted only after the world, which holds the prop, and the characters have let go of their
  // objects. Those objects were built on or set to that class.
  void TearDown() override {
    MinimapIconsReset();
    PartyRemoveAll();
    PlaceTagsClear();
    SetCurrentTesselWorld(nullptr, false);
    m_pWorld->Release();
    for (NPC_c* character : m_Characters) character->Release();
    delete m_pActors;
    g_CharacterLinks = m_SavedLinks;
    QuestTablesFree();
    FileSystemClear();
    WorldTest::TearDown();
  }
  // Puts a character into the current world at the given x, always at z 20. Ids follow the count,
  // so the hero is 1 and the next character 2. The fixture keeps the pointer and releases it in
  // TearDown, so a test must not release it.
  Placed_c* Add(int32_t alignment, float x) {
    auto* character = new Placed_c(uint32_t(m_Characters.size() + 1), alignment);
    EXPECT_TRUE(character->SetClass(m_pActors));
    EXPECT_TRUE(character->EnterWorld());
    character->PlaceAt(D3DXVECTOR4(x, 0.0f, 20.0f, 1.0f));
    m_Characters.push_back(character);
    return character;
  }
  // The icons of the frame by position x: colour and kind, or none.
  const MinimapIcon_t* IconAt(float x) {
    // Only x is compared and the first match wins, so everything a test places needs an x of its
    // own, more than 0.01 from the others.
    for (int i = 0; i < MinimapGetIconCount(); ++i)
      if (std::fabs(MinimapGetIcon(i)->m_vPosition.x - x) < 0.01f) return MinimapGetIcon(i);
    return nullptr;
  }

  CharacterLinks_t m_SavedLinks;
  TesselWorld_c* m_pWorld = nullptr;
  SceneObjectClass_c* m_pActors = nullptr;
  Placed_c* m_pHero = nullptr;
  std::vector<NPC_c*> m_Characters;
};

TEST_F(MinimapMarkersTest, CharactersShowInTheirRelationColoursTheDeadMemberAsKindThree) {
  Placed_c* enemy = Add(EVIL, 30.0f);
  Placed_c* stranger = Add(NEUTRAL, 31.0f);
  Placed_c* deadStranger = Add(EVIL, 32.0f);
  // No health left is what makes a character dead here; the party member below dies the same way
  // and yet keeps a marker.
  deadStranger->Rpg()->m_fHealth = 0.0f;
  Placed_c* hidden = Add(NEUTRAL, 33.0f);
  hidden->m_bOnMinimap = 0;
  Placed_c* faded = Add(NEUTRAL, 34.0f);
  faded->m_fOpacity = 0.0f;
  Placed_c* painted = Add(EVIL, 35.0f);
  painted->Rpg()->m_uOverride = 0xFF123456u;
  Placed_c* friendMember = Add(GOOD, 36.0f);
  PartyAdd(friendMember);
  friendMember->Rpg()->m_fHealth = 0.0f;
  ActorProp_c* prop = new ActorProp_c(m_pActors);
  m_pWorld->AddObject(prop);  // the world keeps the reference

  // Quest -1 tracks nothing, so this frame is about the characters alone.
  CollectMinimapMarkers(-1, 0.0);
  // Each row is looked up by the x its character was given above. The colour, kind and fog of a
  // row that is not shown are never compared.
  const struct {
    float m_fX;
    bool m_bShown;
    uint32_t m_uColour;
    int32_t m_iKind;
    bool m_bFogBound;
  } cases[] = {
      {20.0f, true, 0xFF007D00u, 0, false},  // the hero, in the party
      {30.0f, true, 0xFFE61818u, 0, true},   // hostile to the active character
      {31.0f, true, 0xFFFFFFFFu, 0, true},
      {32.0f, false, 0, 0, false},           // a dead stranger
      {33.0f, false, 0, 0, false},           // off the minimap
      {34.0f, false, 0, 0, false},           // faded out
      {35.0f, true, 0xFF123456u, 0, false},  // its own colour, not bound by the fog
      {36.0f, true, 0xFF007D00u, 3, false},  // a dead party member
  };
  for (const auto& c : cases) {
    const MinimapIcon_t* icon = IconAt(c.m_fX);
    ASSERT_EQ(icon != nullptr, c.m_bShown) << c.m_fX;
    if (!icon) continue;
    EXPECT_EQ(icon->m_uColour, c.m_uColour) << c.m_fX;
    EXPECT_EQ(icon->m_iKind, c.m_iKind) << c.m_fX;
    EXPECT_EQ(icon->m_bFogBound != 0, c.m_bFogBound) << c.m_fX;
  }
  // Five rows of the table are shown: x 20, 30, 31, 35 and 36. A sixth icon would be one the
  // lookups by x missed, such as the prop's.
  EXPECT_EQ(MinimapGetIconCount(), 5) << "no marker for the object that is no character";
  (void)enemy, (void)stranger;
}

TEST_F(MinimapMarkersTest, ACharacterTargetingAPartyMemberPulsesFromYellowToBlack) {
  Placed_c* attacker = Add(EVIL, 30.0f);
  // By relation alone this enemy would be plain red, as in the test before; having the hero as its
  // target puts the pulse in place of that colour.
  attacker->m_iTargetId = static_cast<int32_t>(m_pHero->m_uNetworkId);
  // The times are 0, pi/4 and pi/8, since acos(-1) is pi and acos(0) is pi/2. The expected values
  // fit (2 + cos 4t) / 3: cos 0 = 1 gives 1, cos pi = -1 gives 1/3, and cos(pi/2) = 0 gives 2/3.
  const struct {
    double m_dTime;
    float m_fPulse;
  } times[] = {{0.0, 1.0f}, {std::acos(-1.0) / 4.0, 1.0f / 3.0f}, {std::acos(0.0) / 4.0, 2.0f / 3.0f}};
  for (const auto& t : times) {
    EXPECT_NEAR(MinimapMarkerPulse(t.m_dTime), t.m_fPulse, 1e-5f);
    CollectMinimapMarkers(-1, t.m_dTime);
    ASSERT_NE(IconAt(30.0f), nullptr);
    EXPECT_EQ(IconAt(30.0f)->m_uColour, ColorLerp(0xFFFFFF20u, 0xFF000000u, MinimapMarkerPulse(t.m_dTime)));
  }
  // The loop computes its expected colour with ColorLerp and MinimapMarkerPulse themselves, so
  // this literal is what pins the direction of the blend: a pulse of 1 must give the first colour.
  CollectMinimapMarkers(-1, 0.0);
  EXPECT_EQ(IconAt(30.0f)->m_uColour, 0xFFFFFF20u) << "at full pulse, light yellow";
}

TEST_F(MinimapMarkersTest, TheTrackedQuestsPlacesPulseCyanOthersKeepTheirColour) {
  ASSERT_TRUE(PlaceTagAdd("yard", D3DXVECTOR4(50.0f, 0.0f, 50.0f, 1.0f)));
  ASSERT_TRUE(PlaceTagAdd("mill", D3DXVECTOR4(60.0f, 0.0f, 50.0f, 1.0f)));
  ASSERT_TRUE(PlaceTagAdd("well", D3DXVECTOR4(70.0f, 0.0f, 50.0f, 1.0f)));
  auto* rpg = static_cast<rpgCharacterInfo_c*>(m_pHero->m_pRpgData);
  // The marks hang off the lookup tables, so these must be allocated before a mark can be set.
  rpg->AllocLookupTables();
  ASSERT_TRUE(rpg->m_pMarks);
  PlaceMarkSet(rpg->m_pMarks.get(), "yard", 0xFF8000FFu);
  PlaceMarkSet(rpg->m_pMarks.get(), "mill", 0xFF00FF00u);
  PlaceMarkSet(rpg->m_pMarks.get(), "well", 0xFF000000u);
  // No place carries this tag, so the mark has no position to be drawn at, and collecting has to
  // get past it.
  PlaceMarkSet(rpg->m_pMarks.get(), "nowhere", 0xFF00FF00u);
  const int32_t barrels = QuestNameFind("barrels")->m_iIndex;
  const int32_t wolves = QuestNameFind("wolves")->m_iIndex;

  const double half = std::acos(0.0) / 4.0;  // the pulse at 2/3
  CollectMinimapMarkers(barrels, half);
  ASSERT_NE(IconAt(50.0f), nullptr);
  // Two thirds of 255 is 170, or 0xAA, in green and blue; alpha stays full.
  EXPECT_EQ(IconAt(50.0f)->m_uColour, 0xFF00AAAAu) << "cyan at two thirds";
  EXPECT_EQ(IconAt(60.0f)->m_uColour, 0xFF00FF00u);
  EXPECT_EQ(IconAt(70.0f), nullptr) << "opaque black marks nothing";
  // The same marks and the same time with the other quest tracked: the two places swap roles,
  // which shows that the pulse comes from the quest and not from the mark.
  CollectMinimapMarkers(wolves, half);
  EXPECT_EQ(IconAt(50.0f)->m_uColour, 0xFF8000FFu) << "another quest tracked: its own colour";
  EXPECT_EQ(IconAt(60.0f)->m_uColour, 0xFF00AAAAu);
}

TEST_F(MinimapMarkersTest, TheRenderHookMarksPlacesOnlyWhileTheMinimapIsOnTheCurrentQuestsPulsing) {
  ASSERT_TRUE(PlaceTagAdd("yard", D3DXVECTOR4(50.0f, 0.0f, 50.0f, 1.0f)));
  auto* rpg = static_cast<rpgCharacterInfo_c*>(m_pHero->m_pRpgData);
  rpg->AllocLookupTables();
  PlaceMarkSet(rpg->m_pMarks.get(), "yard", 0xFF8000FFu);
  UISetCurrentQuest(QuestNameFind("barrels")->m_iIndex);
  DrawMinimapMarkers(false);
  EXPECT_NE(IconAt(20.0f), nullptr) << "the characters are marked";
  EXPECT_EQ(IconAt(50.0f), nullptr) << "no places while the minimap is off";
  DrawMinimapMarkers(true);
  const MinimapIcon_t* place = IconAt(50.0f);
  ASSERT_NE(place, nullptr);
  // The hook takes no time, so the exact shade is unknown here. The test checks what holds at any
  // point of the pulse: full alpha, no red, and equal green and blue.
  const uint32_t green = (place->m_uColour >> 8) & 0xFF, blue = place->m_uColour & 0xFF;
  EXPECT_EQ(place->m_uColour & 0xFFFF0000u, 0xFF000000u) << "cyan: no red";
  EXPECT_EQ(green, blue);
  // A third of 255 is 85; the bound of 84 leaves one step for rounding.
  EXPECT_GE(green, 84u) << "the pulse keeps a third at least";
  UISetCurrentQuest(-1);
  DrawMinimapMarkers(true);
  EXPECT_EQ(IconAt(50.0f)->m_uColour, 0xFF8000FFu) << "no quest followed: the place's own colour";
}

TEST_F(MinimapMarkersTest, AFramesMarkersBeyond512AreDropped) {
  MinimapIconsReset();
  int added = 0;
  // The sum counts the calls that report a marker added: the first 512 give 1 each and the other
  // 88 give 0.
  for (int i = 0; i < 600; ++i) added += AddCharacterMarker(m_pHero, 1.0f);
  EXPECT_EQ(added, 512);
  EXPECT_EQ(MinimapGetIconCount(), 512);
  // The list is still full at this point, so the hero's single marker can appear only if
  // collecting empties it first.
  CollectMinimapMarkers(-1, 0.0);
  EXPECT_EQ(MinimapGetIconCount(), 1) << "each frame starts empty";
}
}  // namespace
