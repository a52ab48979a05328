// RestWindowTest.cpp -- the rest window: the danger texts at their edges, the slider's steps, the
// wake time, the ambush roll and the hours it leaves, the darkening; the rest check over a small
// world (a home point at 50, an enemy at 25, a friend, a dead enemy, an "actor" object that is no
// character); and the window on the game's layout over a logged-in client: the proposed time,
// the danger hiding the confirm button, the rest's timeline to NET_MSG_REST and the fade back,
// an ambush that leaves no hours, and a window hidden while the screen darkens; and the copies of
// the play screen's portraits the window shows, at most six, gone when it hides.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "HXWorld/TesselWorld.h"
#include "characters/NPC.h"
#include "characters/Party.h"
#include "characters/Player.h"
#include "core/ConsoleCoreCommands.h"
#include "core/CurrentWorld.h"
#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "gameui/BackgroundFader.h"
#include "gameui/InputBlock.h"
#include "gameui/JournalWindow.h"
#include "gameui/PlayScreen.h"
#include "gameui/PlayScreenHud.h"
#include "gameui/PlayersIcons.h"
#include "gameui/RestWindow.h"
#include "net/GameNetMapMessages.h"
#include "objects/PlaceTags.h"
#include "rpg/rpgCharacterInfo.h"
#include "scene/SceneMeshObject.h"
#include "tests/HXRender/RenderTestSupport.h"
#include "tests/HXWorld/WorldTestSupport.h"
#include "tests/TestSupport.h"
#include "tests/gameui/KeyTextsSupport.h"
#include "tests/net/handlers/ClientHandlersTestSupport.h"
#include "ui/FrameButtons.h"
#include "ui/FrameDescription.h"
#include "ui/FrameEngine.h"
#include "ui/FramePictures.h"
#include "ui/FrameTextWidgets.h"

namespace {
// The alignment values the tests put into m_iAlignment. The hero is GOOD, and in the cases below
// only an EVIL neighbour denies rest.
enum : int32_t { GOOD = 0, EVIL = 1, NEUTRAL = 2 };

// The rows come in pairs that hold both ends of a band: 1 and 25 share a text, 26 already takes
// the next one. 0 has a text of its own, a negative danger gets "rest_danger6", and from 91 on the
// key is an empty string, not null.
TEST(RestRulesTest, DangerTextsByTheirEdges) {
  const struct {
    int32_t m_iPercent;
    const char* m_pKey;
  } cases[] = {{-1, "rest_danger6"}, {0, "rest_danger1"},  {1, "rest_danger2"},  {25, "rest_danger2"},
               {26, "rest_danger3"}, {50, "rest_danger3"}, {51, "rest_danger4"}, {70, "rest_danger4"},
               {71, "rest_danger5"}, {90, "rest_danger5"}, {91, ""},             {100, ""}};
  for (const auto& c : cases) EXPECT_STREQ(RestDangerKey(c.m_iPercent), c.m_pKey) << c.m_iPercent;
}

TEST(RestRulesTest, SliderStepsWakeTimesAndTheDarkening) {
  // A step goes to the next multiple of four in its direction: 5 gives 8 or 4, and 8, already on a
  // multiple, gives 12 or 4. The function does not clamp, so 0 steps down to -4. A value just
  // above a multiple counts as standing on it, which is why 4.05 steps down to 0 and not to 4.
  const struct {
    float m_fValue;
    float m_fUp, m_fDown;
  } steps[] = {{5.0f, 8.0f, 4.0f}, {8.0f, 12.0f, 4.0f}, {0.0f, 4.0f, -4.0f}, {4.05f, 8.0f, 0.0f}};
  for (const auto& s : steps) {
    EXPECT_FLOAT_EQ(RestSliderStep(s.m_fValue, true), s.m_fUp) << s.m_fValue;
    EXPECT_FLOAT_EQ(RestSliderStep(s.m_fValue, false), s.m_fDown) << s.m_fValue;
  }
  // Hours and minutes are each padded with a space to two places, and the semicolon stays even
  // when the danger text is empty.
  EXPECT_STREQ(RestTimeText(2, 30, "some danger").Get(), " 2:30;some danger");
  EXPECT_STREQ(RestTimeText(22, 5, "").Get(), "22: 5;");

  // Opacity rises from 128 with 0.75 seconds remaining to 255 with none, and half the time gives
  // 192. Times outside that range hold the nearer end, so a frame that overshoots (-0.2) still
  // gives 255.
  const struct {
    double m_dRemaining;
    int32_t m_iOpacity;
  } darkening[] = {{0.75, 128}, {0.375, 192}, {0.0, 255}, {-0.2, 255}, {1.0, 128}};
  for (const auto& d : darkening) EXPECT_EQ(RestDarkeningOpacity(d.m_dRemaining), d.m_iOpacity) << d.m_dRemaining;
}

TEST(RestRulesTest, TheAmbushRollAndTheHoursItLeaves) {
  // The draw is a fraction of 32767 set against the danger in percent: at 50, 16383 falls just
  // under one half and ambushes, while 16384 falls just over and does not. The ends are certain
  // whatever the draw: danger 0 never ambushes on a draw of 0, and danger 100 does even on the
  // highest draw. One plain comparison, strict or not, could not satisfy both of those rows.
  const struct {
    int32_t m_iDanger, m_iDraw;
    bool m_bAmbushed;
  } rolls[] = {{0, 0, false},        {-5, 0, false},      {100, 32767, true}, {50, 16383, true},
               {50, 16384, false},   {1, 0, true},        {1, 328, false},    {99, 32767, false}};
  for (const auto& r : rolls)
    EXPECT_EQ(RestAmbushed(r.m_iDanger, static_cast<float>(r.m_iDraw) / 32767.0f), r.m_bAmbushed)
        << r.m_iDanger << " " << r.m_iDraw;
  // Without an ambush the danger is ignored and the hours are cut to whole ones. An ambush keeps
  // the share left by the danger, cut the same way: 7 hours at 30 percent leave 4.9, so 4.
  EXPECT_EQ(RestHours(8.7f, 50, false), 8);
  EXPECT_EQ(RestHours(8.0f, 50, true), 4);
  EXPECT_EQ(RestHours(8.0f, 100, true), 0);
  EXPECT_EQ(RestHours(7.0f, 30, true), 4);
}

// Rules data with an alignment and health the test sets.
class RestRpg_c : public rpgCharacterInfo_c {
 public:
  // Maximum health is fixed at 100 so that a case need only give the current health; 0 makes the
  // character dead.
  RestRpg_c(int32_t alignment, float health) {
    m_iAlignment = alignment;
    m_fHealth = health;
    m_afCharacteristics[RPG_MAX_HP] = 100.0f;
  }
};

// A character whose bounds follow it, so the world files it where it stands.
class Placed_c : public NPC_c {
 public:
  // m_pSphere points into the object itself, so a Placed_c must not be copied.
  Placed_c(uint32_t id, int32_t alignment, float health) : NPC_c(id, "n") {
    m_pBox = nullptr;  // no mesh: the sphere is its bounds
    m_pSphere = &m_Sphere;
    m_pRpgData = new RestRpg_c(alignment, health);
  }
  // PlaceAt() reaches the bounds through this hook. Without it the sphere would stay at the
  // origin, where it is initialised, while the character stood elsewhere.
  void OnTransformChanged() override { m_Sphere = BoundingSphere_t(GetScenePosition(), 0.5f); }
  BoundingSphere_t m_Sphere{D3DXVECTOR4(0.0f, 0.0f, 0.0f, 1.0f), 0.5f};
};

// An object of the class "actor" that is not a character.
class ActorProp_c : public SceneObject_c {
 public:
  // The bounds are fixed at x 30, z 20, ten units from the hero and so well inside the enemy
  // range. The empty transform hook keeps them there.
  explicit ActorProp_c(SceneObjectClass_c* actors) : SceneObject_c(actors) { m_pSphere = &m_Sphere; }
  void OnTransformChanged() override {}
  BoundingSphere_t m_Sphere{D3DXVECTOR4(30.0f, 0.0f, 20.0f, 1.0f), 2.0f};
};

// A small world with the hero at x 20, z 20. The distances in the tests below are measured from
// that point.
class RestCheckTest : public worldtest::WorldTest {
 protected:
  void SetUp() override {
    m_pWorld = new TesselWorld_c(4, 4);
    // EnterWorld() in Add() is given no world, so the current one has to be set before the hero is
    // added.
    SetCurrentTesselWorld(m_pWorld, false);
    m_pActors = new SceneObjectClass_Mesh_c("actor", 24, &g_SceneObjectClasses);
    m_pHero = Add(GOOD, 100.0f, 20.0f);
    PartyAdd(m_pHero);
  }
  // The world goes before the characters' own references are dropped, and the object class goes
  // last because the characters were given a pointer to it. The prop is not released here, since
  // its reference was handed to the world.
  void TearDown() override {
    PartyRemoveAll();
    PlaceTagsClear();
    SetCurrentTesselWorld(nullptr, false);
    m_pWorld->Release();
    for (NPC_c* character : m_Characters) character->Release();
    delete m_pActors;
    WorldTest::TearDown();
  }
  // Ids follow the order of creation, so the hero is 1. Since z is the same for everyone, the
  // distance to the hero is simply the difference in x.
  NPC_c* Add(int32_t alignment, float health, float x) {
    auto* character = new Placed_c(uint32_t(m_Characters.size() + 1), alignment, health);
    EXPECT_TRUE(character->SetClass(m_pActors));
    EXPECT_TRUE(character->EnterWorld());
    character->PlaceAt(D3DXVECTOR4(x, 0.0f, 20.0f, 1.0f));  // filed where it stands
    m_Characters.push_back(character);
    return character;
  }

  TesselWorld_c* m_pWorld = nullptr;
  SceneObjectClass_c* m_pActors = nullptr;
  NPC_c* m_pHero = nullptr;
  ActorProp_c* m_pProp = nullptr;
  // Holds the reference each character got from new; TearDown() releases them.
  std::vector<NPC_c*> m_Characters;
};

TEST_F(RestCheckTest, ATownPointWithinFiftyDeniesRest) {
  EXPECT_EQ(RestCheck(), REST_ALLOWED) << "no home point at all";
  ASSERT_TRUE(PlaceTagAdd("home_tag", D3DXVECTOR4(20.0f + 50.5f, 0.0f, 20.0f, 1.0f)));
  EXPECT_EQ(RestCheck(), REST_ALLOWED) << "50.5 away";
  PlaceTagsClear();
  // Offsets of 30 and 40 make a distance of exactly 50, so this case shows that the limit itself
  // still denies rest.
  ASSERT_TRUE(PlaceTagAdd("home_tag", D3DXVECTOR4(20.0f + 30.0f, 0.0f, 20.0f + 40.0f, 1.0f)));
  EXPECT_EQ(RestCheck(), REST_DENIED_TOWN) << "exactly 50 away";
  // A dug-in member is not asked.
  m_pHero->m_bDugIn = 1;
  // The home point is still in place, so the changed answer comes from the member being skipped
  // and not from the distance.
  EXPECT_EQ(RestCheck(), REST_ALLOWED);
  m_pHero->m_bDugIn = 0;
}

TEST_F(RestCheckTest, OnlyALivingHostileCharacterWithin25DeniesRest) {
  struct Case_t {
    const char* m_pWhat;
    int32_t m_iAlignment;
    float m_fHealth, m_fX;
    int32_t m_iResult;
  };
  // x 45 is exactly 25 from the hero and is denied, so this limit is inclusive too. x 46.6 is 26.6
  // away, and even the near side of its 0.5 sphere is at 26.1, so it is out of range whether
  // measured to the centre or to the bounds.
  const Case_t cases[] = {
      {"an enemy 10 away", EVIL, 100.0f, 30.0f, REST_DENIED_ENEMY},
      {"an enemy 25 away", EVIL, 100.0f, 45.0f, REST_DENIED_ENEMY},
      {"an enemy 26 away", EVIL, 100.0f, 46.6f, REST_ALLOWED},
      {"a dead enemy", EVIL, 0.0f, 30.0f, REST_ALLOWED},
      {"a neutral one", NEUTRAL, 100.0f, 30.0f, REST_ALLOWED},
      {"a friend", GOOD, 100.0f, 30.0f, REST_ALLOWED},
  };
  for (const Case_t& c : cases) {
    SCOPED_TRACE(c.m_pWhat);
    NPC_c* other = Add(c.m_iAlignment, c.m_fHealth, c.m_fX);
    EXPECT_EQ(RestCheck(), c.m_iResult);
    // Characters stay in the world from case to case, so a living enemy left behind would deny
    // rest in the later ones. The cast holds because Placed_c always creates its rules data as a
    // RestRpg_c.
    static_cast<RestRpg_c*>(other->m_pRpgData)->m_fHealth = 0.0f;  // out of the next case
  }
  // An "actor" object that is no character stands beside the hero: it is looked at, never cast.
  m_pProp = new ActorProp_c(m_pActors);
  m_pWorld->AddObject(m_pProp);  // the world keeps the reference
  EXPECT_EQ(RestCheck(), REST_ALLOWED);
}

// The window on the game's layout over a logged-in client, with the background fader.
class RestWindowTest : public ClientHandlersTest {
 protected:
  void SetUp() override {
    ClientHandlersTest::SetUp();
    const std::string media = test::ScratchDir() + "/rest_window";
    ASSERT_TRUE(test::WriteFile(media + "/mqrest.ui",
                                test::ReadFile(std::string(MORQUIST_SOURCE_DIR) + "/media/ui/mqrest.ui")));
    ASSERT_TRUE(FileAddSearchPath(media.c_str(), false, false));
    ConsoleRegisterCoreCommands();
    FrameDescriptionRegister();
    InputBlockReset();
    // The fader is created ahead of the window, whose opening and darkening the tests read back
    // from it.
    m_pFader = BackgroundFaderCreate();
    RestWindowCreate();
    ASSERT_NE(m_pWindow = GetRestWindow(), nullptr);
    // These hooks are globals, so the old values are kept for TearDown(). The replacements only
    // record their calls, which means that no fade back really runs in these tests. They capture
    // nothing, as plain function pointers require, and so write to a static list.
    m_SavedClose = g_pfnPlayScreenClosePanel;
    m_SavedFade = g_pfnBackgroundFadeLater;
    g_pfnPlayScreenClosePanel = [] { s_Calls().push_back("close panel"); };
    g_pfnBackgroundFadeLater = [](uint32_t opacity, double time, double delay, bool paused) {
      char text[96];
      std::snprintf(text, sizeof(text), "fade to %u over %.2f after %.2f%s", opacity, time, delay,
                    paused ? " while paused" : "");
      s_Calls().push_back(text);
    };
    // The list is static and outlives a test, so calls recorded by the previous one must be
    // dropped.
    s_Calls().clear();
    g_pGameClient->m_Clock.m_dTime = 22.0 * 3600.0 + 30.0 * 60.0;  // 22:30
    // Takes away the packets sent during the set-up, so that RestMessages() counts just those of
    // the test.
    Sent();
  }
  void TearDown() override {
    g_pfnPlayScreenClosePanel = m_SavedClose;
    g_pfnBackgroundFadeLater = m_SavedFade;
    while (FrameListNode_t* head = FramesGetListHead()) delete head->m_pFrame;
    FrameDescriptionReset();
    InputBlockReset();
    FileSystemClear();
    ClientHandlersTest::TearDown();
  }
  static std::vector<std::string>& s_Calls() {
    static std::vector<std::string> calls;
    return calls;
  }
  // The rest messages among the packets sent since the last call.
  int32_t RestMessages(int32_t hours, bool ambushed) {
    // Whole packets are compared, so hours and ambush flag must both match. A call also uses up
    // the packets it looks at: one with other hours is gone afterwards, and a second call will not
    // find it.
    const Bytes rest = Packed(NetMsgRest_t{NET_MSG_REST, hours, ambushed});
    int32_t count = 0;
    for (const Bytes& packet : Sent()) count += packet == rest;
    return count;
  }

  UIBackgroundFader_c* m_pFader = nullptr;
  UIRestWindow_c* m_pWindow = nullptr;
  void (*m_SavedClose)() = nullptr;
  void (*m_SavedFade)(uint32_t, double, double, bool) = nullptr;
};

TEST_F(RestWindowTest, ShowingSetsTheWakeTimeAndTheDangerHidesTheConfirmButton) {
  test::KeyTexts_c texts({"rest_danger1"});
  ASSERT_TRUE(texts.Loaded());
  ASSERT_TRUE(m_pWindow->Open(true));
  ASSERT_TRUE(m_pWindow->IsVisible());
  // The same 128 the darkening starts from, so beginning a rest causes no jump in brightness.
  EXPECT_EQ(m_pFader->m_Fader.m_iTarget, 128);
  m_pWindow->m_pSlider->SetValue(4.0f);
  m_pWindow->Update(0.0);
  // 22:30 plus the slider's 4 hours wraps past midnight to 2:30.
  EXPECT_STREQ(m_pWindow->m_pTime->GetText(), " 2:30;rest_danger1") << "no maps.csv: danger 0";
  // The disk and the hands show the present time, not the wake time. The disk and the hour hand
  // use the whole hour alone: 22 of 24 for the disk, and 22 - 12 = 10 of 12 for the hand. The 30
  // minutes move just the minute hand, by half a turn.
  EXPECT_FLOAT_EQ(m_pWindow->m_pDisk->m_fAngle, 3.14159265f - 22.0f * 6.2831853f / 24.0f);
  EXPECT_FLOAT_EQ(m_pWindow->m_pHourHand->m_fAngle, 6.2831853f * 10.0f / 12.0f);
  EXPECT_FLOAT_EQ(m_pWindow->m_pMinuteHand->m_fAngle, 6.2831853f * 0.5f);

  // The step buttons, the slider's ends holding.
  const struct {
    float m_fFrom;
    const char* m_pButton;
    float m_fTo;
  } steps[] = {{5.0f, "rest_win_btn_slider_right", 8.0f},
               {5.0f, "rest_win_btn_slider_left", 4.0f},
               {8.0f, "rest_win_btn_slider_left", 4.0f},
               {0.0f, "rest_win_btn_slider_left", 0.0f},
               {23.0f, "rest_win_btn_slider_right", 24.0f}};
  // From 0 the step itself would be -4; the slider's lower end is what keeps the value at 0.
  for (const auto& s : steps) {
    m_pWindow->m_pSlider->SetValue(s.m_fFrom);
    EXPECT_TRUE(m_pWindow->OnCommand(s.m_pButton));
    EXPECT_FLOAT_EQ(m_pWindow->m_pSlider->GetValue(), s.m_fTo) << s.m_fFrom << " " << s.m_pButton;
  }

  const struct {
    int32_t m_iDanger;
    bool m_bOkShown;
  } dangers[] = {{0, true}, {89, true}, {90, false}, {100, false}};
  // The button disappears at 90, although the danger text changes only at 91.
  for (const auto& d : dangers) {
    m_pWindow->SetDanger(d.m_iDanger);
    EXPECT_EQ(m_pWindow->m_pOk->IsShown(), d.m_bOkShown) << d.m_iDanger;
  }
}

TEST_F(RestWindowTest, ARestDarkensTheScreenThenTellsTheServerAndFadesBack) {
  ASSERT_TRUE(m_pWindow->Open(true));
  m_pWindow->m_pSlider->SetValue(8.0f);
  // The danger is 0 here, so the ambush roll cannot succeed and the outcome does not depend on the
  // random draw.
  ASSERT_TRUE(m_pWindow->OnCommand("btn_ok"));
  EXPECT_TRUE(m_pWindow->IsResting());
  EXPECT_EQ(InputBlockCount(), 1);
  EXPECT_TRUE(m_pWindow->OnCommand("btn_ok")) << "taken, but no second rest";
  EXPECT_EQ(InputBlockCount(), 1);
  // Update() sets the opacity from the time remaining before it takes off the time passed, so the
  // screen lags one call behind: this call shows 128, the next shows the 192 of 0.375 remaining,
  // and the third passes 0.75 in total and ends the rest.
  m_pWindow->Update(0.375);
  EXPECT_EQ(m_pFader->GetOpacity(), 128) << "the opacity of the darkening's start";
  m_pWindow->Update(0.3);
  EXPECT_EQ(m_pFader->GetOpacity(), 192);
  EXPECT_EQ(RestMessages(8, false), 0) << "nothing before the end";
  EXPECT_TRUE(s_Calls().empty());
  m_pWindow->Update(0.1);
  EXPECT_EQ(RestMessages(8, false), 1);
  EXPECT_EQ(s_Calls(), (std::vector<std::string>{"close panel", "fade to 0 over 1.00 after 2.25 while paused"}));
  EXPECT_FALSE(m_pWindow->IsVisible());
  EXPECT_FALSE(m_pWindow->IsResting());
  EXPECT_EQ(m_pFader->GetOpacity(), 255) << "dark until the fade back";
  EXPECT_EQ(InputBlockCount(), 0);
}

TEST_F(RestWindowTest, AnAmbushThatLeavesNoHoursClosesWithoutAMessage) {
  ASSERT_TRUE(m_pWindow->Open(true));
  // Danger 100 makes the ambush certain and leaves 0 of the 8 hours. The command is sent directly,
  // so the confirm button being hidden at this danger does not matter.
  m_pWindow->SetDanger(100);
  m_pWindow->m_pSlider->SetValue(8.0f);
  ASSERT_TRUE(m_pWindow->OnCommand("btn_ok"));
  EXPECT_FALSE(m_pWindow->IsResting());
  EXPECT_FALSE(m_pWindow->IsVisible());
  // No fade is recorded, because the darkening never began.
  EXPECT_EQ(s_Calls(), (std::vector<std::string>{"close panel"}));
  EXPECT_EQ(InputBlockCount(), 0);
  EXPECT_EQ(RestMessages(0, true), 0);
}

TEST_F(RestWindowTest, AWindowHiddenWhileTheScreenDarkensCancelsTheRest) {
  ASSERT_TRUE(m_pWindow->Open(true));
  m_pWindow->m_pSlider->SetValue(6.0f);
  ASSERT_TRUE(m_pWindow->OnCommand("btn_ok"));
  m_pWindow->Update(0.2);
  m_pWindow->Open(false);
  EXPECT_FALSE(m_pWindow->IsResting());
  EXPECT_EQ(InputBlockCount(), 0);
  EXPECT_EQ(m_pFader->m_Fader.m_iTarget, 0) << "the screen fades back";
  // Longer than the whole darkening, so a countdown that had survived the cancel would end here
  // and send its message.
  m_pWindow->Update(1.0);
  EXPECT_EQ(RestMessages(6, false), 0);
  EXPECT_TRUE(s_Calls().empty());
}

// The window over the HUD's own layout with its portraits of party members.
class RestIconsTest : public test::RenderMediaTest {
 protected:
  RestIconsTest() : RenderMediaTest("rest_icons", false) {}
  void FillMedia() override {
    for (const char* layout : {"play_screen.ui", "mqrest.ui"})
      ASSERT_TRUE(test::WriteFile(m_sMedia + "/" + layout,
                                  test::ReadFile(std::string(MORQUIST_SOURCE_DIR) + "/media/ui/" + layout)));
    Picture("gradient.dds");  // the portraits'
  }
  void SetUp() override {
    RenderMediaTest::SetUp();
    ConsoleRegisterCoreCommands();
    FrameDescriptionRegister();
    InputBlockReset();
    ASSERT_NE(PlayScreenHudCreate(), nullptr);
    // The row is a member of the play screen, so this pointer is valid only until
    // PlayScreenDestroy().
    m_pRow = &PlayScreenCreate()->m_PlayersIcons;
    RestWindowCreate();
    ASSERT_NE(m_pWindow = GetRestWindow(), nullptr);
    // Eight members, two more than the window copies, so that the limit is really reached.
    for (int32_t i = 0; i < 8; ++i) m_apPlayers[i] = new Player_c(60 + i, ("member" + std::to_string(i)).c_str());
  }
  void TearDown() override {
    PlayScreenDestroy();
    while (PartyCount() > 0) PartyRemove(PartyMember(0));
    for (Player_c* player : m_apPlayers) player->Release();
    while (FrameListNode_t* head = FramesGetListHead()) delete head->m_pFrame;
    FrameDescriptionReset();
    InputBlockReset();
    RenderMediaTest::TearDown();
  }
  // Copies are found by name and numbered from 1. The result is null when there is no such copy,
  // which the tests use to show that one is absent.
  FramePicture_c* Copy(int32_t n) {
    return dynamic_cast<FramePicture_c*>(m_pWindow->FindObject(("rest_icon" + std::to_string(n)).c_str(), false));
  }

  UIPlayersIcons_c* m_pRow = nullptr;
  UIRestWindow_c* m_pWindow = nullptr;
  Player_c* m_apPlayers[8] = {};
};

TEST_F(RestIconsTest, TheWindowShowsCopiesOfThePartysPortraitsAtMostSix) {
  const struct {
    int32_t m_iMembers;
    int32_t m_iCopies;
  } cases[] = {{0, 0}, {2, 2}, {8, 6}};
  for (const auto& c : cases) {
    while (PartyCount() > 0) PartyRemove(PartyMember(0));
    for (int32_t i = 0; i < c.m_iMembers; ++i) PartyAdd(m_apPlayers[i]);
    // The row itself holds all eight portraits; the limit of six belongs to the window.
    ASSERT_EQ(m_pRow->Count(), c.m_iMembers);
    m_pWindow->Show(true, true);
    EXPECT_EQ(m_pWindow->m_iIconCopies, c.m_iCopies) << c.m_iMembers;
    float right = 0.0f;
    for (int32_t n = 1; n <= c.m_iCopies; ++n) {
      FramePicture_c* copy = Copy(n);
      ASSERT_NE(copy, nullptr) << n;
      // Copies count from 1 and the row from 0, so copy n stands for icon n - 1.
      const FramePicture_c* portrait = m_pRow->IconAt(n - 1)->m_pPicture;
      ASSERT_NE(portrait, nullptr);
      ASSERT_NE(portrait->GetTexture(), nullptr);
      EXPECT_NE(copy, portrait);
      EXPECT_TRUE(copy->IsShown());
      EXPECT_EQ(copy->GetTexture(), portrait->GetTexture()) << "the portrait's picture";
      EXPECT_EQ(copy->GetColor(), portrait->GetColor());
      EXPECT_FLOAT_EQ(copy->m_fW, portrait->m_fW);
      EXPECT_FLOAT_EQ(copy->m_fH, portrait->m_fH);
      float x, y;
      copy->GetPosition(&x, &y);
      EXPECT_FLOAT_EQ(y, kRestIconRowTop);
      // right is the right edge of the copy before, or 0 for the first. The strict comparison
      // therefore asks for a gap between neighbours and a margin at the left of the screen.
      EXPECT_GT(x, right) << "in the row's order, apart";
      right = x + copy->m_fW;
    }
    EXPECT_EQ(Copy(c.m_iCopies + 1), nullptr);
    if (c.m_iCopies > 0) {
      float left, y;
      Copy(1)->GetPosition(&left, &y);
      // The screen is 1 wide, so equal margins make the two edges add up to 1: a row from 0.3 to
      // 0.7, for instance.
      EXPECT_NEAR(left + right, 1.0f, 1e-5f) << "centred across the screen";
    }
    m_pWindow->Show(false, false);
    EXPECT_EQ(m_pWindow->m_iIconCopies, 0);
    EXPECT_EQ(Copy(1), nullptr) << "the copies go with the window";
  }
  // Shown again, the window makes its copies afresh, once.
  m_pWindow->Show(true, true);
  // Showing a window that is already visible must not add a second set, so the count stays at 6
  // and no seventh name appears.
  m_pWindow->Show(true, true);
  EXPECT_EQ(m_pWindow->m_iIconCopies, 6);
  EXPECT_EQ(Copy(7), nullptr);
}
}  // namespace
