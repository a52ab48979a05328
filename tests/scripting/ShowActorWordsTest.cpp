// ShowActorWordsTest.cpp -- the "Show" words of characters, places and the clock: positions and
// their errors, ended characters as no characters, the hour and its period names, animations,
// fades, team scores, teleports, transformations and the minimap flag's odd result.
#include <cmath>

#include "HXWorld/LandGrid.h"
#include "ai/BehaviorLook.h"
#include "scene/TesselAnimStorage.h"
#include "tests/scripting/ShowWordsSupport.h"

namespace {
using showtest::ShowWordsTest;

// Fixture for scripts that act on a character or a place. A test calls a word as Lua text, then
// compares the returned text, the reports and the hero's own fields. The hero stands at 1, 2, 3
// and the gate at 4, 5, 6, so a word that swapped two axes would give a visibly wrong answer.
class ShowActorWordsTest : public ShowWordsTest {
 protected:
  void SetUp() override {
    ShowWordsTest::SetUp();
    m_pHero = Character(7, "hero", D3DXVECTOR4(1, 2, 3, 1));
    EndedCharacter("ghost");
    // A fatal failure in SetUp keeps googletest from running the test body, so no test goes on
    // without its place.
    ASSERT_TRUE(PlaceTagAdd("gate", D3DXVECTOR4(4, 5, 6, 1)));
  }
  // Kept so a test can read what a word changed directly, not only through another word.
  NPC_c* m_pHero = nullptr;
};

// A refused call still answers in its usual shape, three zeros for a position and one for a single
// coordinate, and the report alone tells it from a real zero. GetLandHeight(0/0, 2) is the quiet
// case: a NaN gives 0 with no report.
TEST_F(ShowActorWordsTest, PositionsAndTheirErrors) {
  const struct {
    const char* m_pszCall;
    const char* m_pszResult;
    const char* m_pszReport;  // null: none
  } cases[] = {
      {"Show.CharacterPos(hero)", "1 2 3", nullptr},
      {"Show.CharacterPos()", "0 0 0", "LUA_CharacterPos: args error"},
      {"Show.CharacterPos(ghost)", "0 0 0", "LUA_CharacterPos: no character"},
      {"Show.CharacterPos(nobody)", "0 0 0", "LUA_CharacterPos: no character"},
      {"Show.CharacterPos('hero')", "0 0 0", "LUA_CharacterPos: args error"},
      {"Show.CharacterX(hero)", "1", nullptr},
      {"Show.CharacterY(hero)", "2", nullptr},
      {"Show.CharacterZ(hero)", "3", nullptr},
      {"Show.CharacterY(hero, 1)", "0", "LUA_CharacterY: args error"},
      {"Show.CharacterZ(ghost)", "0", "LUA_CharacterZ: no character"},
      {"Show.PlacePos('gate')", "4 5 6", nullptr},
      {"Show.PlacePos('nowhere')", "0 0 0", "LUA_PlacePos: no place with tag name nowhere"},
      {"Show.PlacePos(5)", "0 0 0", "LUA_PlacePos: args error"},
      {"Show.GetLandHeight('a', 2)", "0", "LUA_GetLandHeight(): args error"},
      {"Show.GetLandHeight(0/0, 2)", "0", nullptr},
      {"Show.GetPlayer() == nobody", "true", nullptr},
      {"Show.GetPlayer(hero) == nobody", "true", "LUA_GetPlayer: args error"},
      {"Show.CharacterText(hero, 'anything', 3)", "true", nullptr},
      {"Show.CharacterPrecache('nobody_model')", "true", nullptr},
      {"Show.CharacterPrecache()", "false", "LUA_CharacterPrecache: args error"},
  };
  for (const auto& c : cases) {
    // Call has to start a new report list: the CharacterX row expects none straight after a row
    // that expects one.
    EXPECT_EQ(Call(c.m_pszCall), c.m_pszResult) << c.m_pszCall;
    // The whole list is compared, so a second, unexpected report fails the row too.
    EXPECT_EQ(m_Reports, c.m_pszReport ? showtest::Reports_t{c.m_pszReport} : showtest::Reports_t{})
        << c.m_pszCall;
  }
}

TEST_F(ShowActorWordsTest, TheLandsHeightUnderAPoint) {
  // The expected height is asked of the land itself at the same point, so the test doesn't depend
  // on the shape of the ground.
  EXPECT_FLOAT_EQ(std::stof(Call("Show.GetLandHeight(1, 2)")), LandGetHeight(1.0f, 2.0f));
  EXPECT_TRUE(m_Reports.empty());
}

TEST_F(ShowActorWordsTest, TheHourAndItsPeriodComeFromTheClientsClock) {
  // The clock counts seconds and the hour wraps each day: 3 * 86400 + 7200 is three whole days and
  // two hours, so the answer is 2 and "night". The rows at 3.99 and 4 stand on either side of the
  // change to morning. Evening has already begun at 15.99.
  const struct {
    double m_dTime;
    const char* m_pszHour;
    const char* m_pszPeriod;
  } cases[] = {
      {36000.0, "10", "day"},
      {0.0, "0", "night"},
      {3.99 * 3600.0, "3.99", "night"},
      {4.0 * 3600.0, "4", "morning"},
      {8.0 * 3600.0, "8", "day"},
      {15.99 * 3600.0, "15.99", "evening"},
      {16.0 * 3600.0, "16", "evening"},
      {23.5 * 3600.0, "23.5", "evening"},
      {3.0 * 86400.0 + 7200.0, "2", "night"},
  };
  for (const auto& c : cases) {
    g_pGameClient->m_Clock.m_dTime = c.m_dTime;
    const float hour = std::stof(Call("Show.GetTime()"));
    // Compared as a number with a tolerance, because the hour has been through a division and a
    // conversion to text.
    EXPECT_NEAR(hour, std::stof(c.m_pszHour), 1e-3) << c.m_dTime;
    EXPECT_EQ(Call("Show.GetTimeOfDay()"), c.m_pszPeriod) << c.m_dTime;
  }
}

TEST_F(ShowActorWordsTest, WithoutAGameClientTheClockWordsAnswerMidnight) {
  // The pointer is a global that other tests here write through, so it is put back once the two
  // calls are done.
  GameClient_c* client = g_pGameClient;
  g_pGameClient = nullptr;
  EXPECT_SHOW("Show.GetTime()", "0", "LUA_GetTime fatal: couldn't find GameClient");
  EXPECT_SHOW("Show.GetTimeOfDay()", "night", "LUA_GetTimeOfDay fatal: couldn't find GameClient");
  g_pGameClient = client;
}

// The two booleans land in the animation flags in the order given, and the optional number after
// them is the speed, 1 when left out.
TEST_F(ShowActorWordsTest, AnimationsFadesAndTheirArguments) {
  EXPECT_SHOW("Show.PlayAnimLocal(hero, 'atk1', true, false)", "true");
  EXPECT_EQ(m_pHero->m_uAnimation, AnimStateFromString("atk1"));
  EXPECT_EQ(m_pHero->m_abAnimationFlags[0], 1);
  EXPECT_EQ(m_pHero->m_abAnimationFlags[1], 0);
  EXPECT_FLOAT_EQ(m_pHero->m_fAnimationTime, 1.0f) << "the default speed";
  EXPECT_SHOW("Show.PlayAnimLocal(hero, 'idle', false, true, 2.5)", "true");
  EXPECT_FLOAT_EQ(m_pHero->m_fAnimationTime, 2.5f);
  // Counted after the two accepted plays, so the check after the refused calls shows that none of
  // them reached the character.
  const int played = m_pHero->m_iAnimations;
  // One argument too many is refused without a report, unlike the wrong calls below it.
  EXPECT_SHOW("Show.PlayAnimLocal(hero, 'idle', false, true, 2.5, 1)", "false");
  EXPECT_SHOW("Show.PlayAnimLocal(hero, 'idle', false, true, 'x')", "false", "PlayAnimLocal: args error");
  // In Lua 0/0 is a NaN and still of type number, so a check of the type alone would let it
  // through.
  EXPECT_SHOW("Show.PlayAnimLocal(hero, 'idle', false, true, 0/0)", "false", "PlayAnimLocal: args error");
  EXPECT_SHOW("Show.PlayAnimLocal(hero, 'idle', false)", "false", "PlayAnimLocal: args error");
  EXPECT_SHOW("Show.PlayAnimLocal(ghost, 'idle', false, true)", "false", "PlayAnimLocal: no character");
  EXPECT_EQ(m_pHero->m_iAnimations, played) << "no refused call played";

  EXPECT_SHOW("Show.CharacterFade(hero, 2)", "true");
  EXPECT_FLOAT_EQ(m_pHero->m_fOpacity, 0.0f);
  EXPECT_FLOAT_EQ(m_pHero->m_fFadeSeconds, 2.0f);
  // A negative time is raised to 0 and the call still succeeds.
  EXPECT_SHOW("Show.CharacterFade(hero, -1)", "true");
  EXPECT_FLOAT_EQ(m_pHero->m_fFadeSeconds, 0.0f) << "at once";
  EXPECT_SHOW("Show.CharacterFade(hero)", "false", "CharacterFade: args error");
  EXPECT_SHOW("Show.CharacterFade(nobody, 1)", "false", "CharacterFade: no character");
}

TEST_F(ShowActorWordsTest, TeamScoresComeFromTheAnnouncedSlots) {
  TeamSlot_t* slot = g_pGameClient->m_TeamPool.IndexPoolTake(5);
  ASSERT_NE(slot, nullptr);
  slot->m_iValue = 42;
  // The score is found in two steps: the script's number picks an entry of m_aiTeamGroups, and
  // that entry names the slot in the pool. So 1 leads to 5, and slot 5 holds 42. The argument 1.9
  // is cut to 1 and gives 42 as well, while 2, which was given no slot here, gives 0 without a
  // report.
  g_pGameClient->m_aiTeamGroups[1] = 5;
  const struct {
    const char* m_pszCall;
    const char* m_pszResult;
  } cases[] = {
      {"Show.GetTeamScore(1)", "42"}, {"Show.GetTeamScore(1.9)", "42"}, {"Show.GetTeamScore(0)", "0"},
      {"Show.GetTeamScore(2)", "0"},  {"Show.GetTeamScore(-1)", "0"},   {"Show.GetTeamScore(0/0)", "0"},
  };
  for (const auto& c : cases) EXPECT_SHOW(c.m_pszCall, c.m_pszResult);
  // A string is refused even when it spells a number, although Lua itself could convert it.
  EXPECT_SHOW("Show.GetTeamScore('1')", "0", "ClientScriptSystem_c::GetTeamScore error");
}

TEST_F(ShowActorWordsTest, TeleportsTransformsAndTheMinimapFlag) {
  EXPECT_SHOW("Show.Teleport(hero, 5, 0, 6)", "true");
  EXPECT_FLOAT_EQ(m_pHero->GetPosition()->x, 5.0f);
  EXPECT_FLOAT_EQ(m_pHero->GetPosition()->z, 6.0f);
  EXPECT_SHOW("Show.Teleport(hero, 7, 0, 8, false, true)", "true");
  EXPECT_FLOAT_EQ(m_pHero->GetPosition()->x, 7.0f);
  // A string for a coordinate, too few numbers, a number where a boolean belongs, an ended
  // character and a NaN share one message.
  for (const char* wrong :
       {"Show.Teleport(hero, 'a', 0, 0)", "Show.Teleport(hero, 1, 2)", "Show.Teleport(hero, 1, 2, 3, 1)",
        "Show.Teleport(ghost, 1, 2, 3)", "Show.Teleport(hero, 0/0, 2, 3)"})
    EXPECT_SHOW(wrong, "false", "Show.Teleport: error");
  // Still the 7 of the last accepted call; a refused call that moved the hero before failing could
  // have left a 1 here.
  EXPECT_FLOAT_EQ(m_pHero->GetPosition()->x, 7.0f) << "no refused teleport moved";

  EXPECT_SHOW("Show.TransformTo(hero)", "false", "Show.TransformTo: args error");
  EXPECT_SHOW("Show.TransformTo(hero, 7)", "false", "Show.TransformTo: args error");
  EXPECT_SHOW("Show.TransformTo(ghost, 'wolf')", "false", "Show.TransformTo: no character");

  // The word pushes nothing of its own: Lua sees the last argument, nil without one.
  uint32_t flags = 0;
  // The visible case goes first, so the bit is known to be clear in the shared flags variable
  // before the hidden case expects it set. The render bit is the opposite of m_bOnMinimap.
  EXPECT_SHOW("Show.VisibleForMinimap(hero, true)", "true");
  m_pHero->GetRenderFlags(&flags);
  EXPECT_EQ(flags & ai::kRenderHiddenOnMinimap, 0u);
  EXPECT_EQ(m_pHero->m_bOnMinimap, 1);
  EXPECT_SHOW("Show.VisibleForMinimap(hero, false)", "false");
  m_pHero->GetRenderFlags(&flags);
  EXPECT_EQ(m_pHero->m_bOnMinimap, 0);
  EXPECT_NE(flags & ai::kRenderHiddenOnMinimap, 0u);
  EXPECT_SHOW("Show.VisibleForMinimap()", "nil", "LUA_VisibleForMinimap: args error");
  // The answer is true although the call failed, because true was the last argument; only the
  // report shows the failure.
  EXPECT_SHOW("Show.VisibleForMinimap(ghost, true)", "true", "LUA_VisibleForMinimap: no character");
}
}  // namespace
