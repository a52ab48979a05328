// PerceptionConditionTest.cpp -- the owner's condition and the clock: health and chi ramps, the
// health limit and its setting, the casting tests' step orders (target, range, a lasting spell
// the owner carries, a missing spell warned of once), the day parts and hour windows, and no
// clock at all.
#include <gtest/gtest.h>

#include "ai/PerceptionCondition.h"
#include "core/ModuleQrnConfig.h"
#include "net/GameClient.h"
#include "rpg/RpgSpellLinks.h"
#include "spells/hxSpell.h"
#include "tests/ai/PerceptionTestSupport.h"

namespace {
using namespace perceptiontest;

// Runs each term against an owner at x 8 whose health is out of 100 and chi out of 50. The fixture
// owns the spells and the client that global tables and pointers refer to, so TearDown unhooks
// those before the members are destroyed.
class PerceptionConditionTest : public PerceptionWorldTest {
 protected:
  void SetUp() override {
    PerceptionWorldTest::SetUp();
    Words(g_PerceptionConditionWords);
    // Must be saved before the install call, which changes the global links; TearDown puts this
    // copy back.
    m_SavedSpellLinks = g_RpgSpellLinks;
    RpgSpellLinksInstall();
  }
  void TearDown() override {
    // The spell table was handed raw pointers to objects owned by m_Spells, so it is emptied while
    // they still exist.
    SpellTableClear();
    g_RpgSpellLinks = m_SavedSpellLinks;
    // Clock may have pointed this at m_Client, which dies with the fixture.
    g_pGameClient = nullptr;
    PerceptionWorldTest::TearDown();
  }
  // A castable spell of the kind at (4, index) with a range of 10, learned by the owner.
  hxSpell_c* Spell(const char* name, int32_t index, int32_t kind) {
    // Held by unique_ptr so that a spell's address stays the same when a later call makes the
    // vector grow; the table and the returned pointer depend on it.
    m_Spells.emplace_back(std::make_unique<hxSpell_c>());
    rpgSpellInfo_c* info = m_Spells.back()->m_pInfo;
    info->m_iPage = 4;
    info->m_iIndex = index;
    info->m_iKind = kind;
    info->m_uFlags = kSpellInfoCastable;
    info->m_szName = name;
    info->m_Record.m_Range = {10.0f, 10.0f};
    EXPECT_TRUE(SpellTableRegister(m_Spells.back().get()));
    // Called again for each spell. A test with two spells relies on the second call keeping the
    // level already set for the first.
    Rpg(m_pOwner)->CreateSpellBook();
    Rpg(m_pOwner)->SetSpellLevel(info, 1.0f);
    return m_Spells.back().get();
  }
  // The cast is unchecked, so pass only terms derived from PerceptionBinary_c; the ramps and hour
  // windows go through Eval instead.
  bool Holds(ai::Perception_c* term) { return static_cast<ai::PerceptionBinary_c*>(term)->Test(Context()); }
  void Clock(float hour) {
    // The client is hooked up at the first call and not in SetUp, so a test can look at the terms
    // without a clock first.
    if (!g_pGameClient) g_pGameClient = &m_Client;
    // Seconds, with three whole days in front: hour 12 gives 259200 + 43200 = 302400. The terms
    // must therefore reduce the time to an hour of the day before comparing it.
    m_Client.m_Clock.m_dTime = 86400.0 * 3 + hour * 3600.0;
  }

  RpgSpellLinks_t m_SavedSpellLinks = {};
  std::vector<std::unique_ptr<hxSpell_c>> m_Spells;
  GameClient_c m_Client;
};

TEST_F(PerceptionConditionTest, HealthAndChiRampsOverTheirFractions) {
  ai::Perception_c* low = Build("Perception.LowHealth(2, 0.5)");
  ai::Perception_c* high = Build("Perception.HighHealth(1, 0.5)");
  ai::Perception_c* top = Build("Perception.HighHealth(1, 1)");
  ai::Perception_c* lowChi = Build("Perception.LowChi(1, 0.5)");
  ai::Perception_c* highChi = Build("Perception.HighChi(1, 0.5)");
  ASSERT_TRUE(low && high && top && lowChi && highChi);
  EXPECT_EQ(low->m_fWeight, 2.0f) << "kept as given";
  // With a limit of 0.5 the low ramp is (0.5 - fraction) / 0.5, so 25 of 100 gives 0.5, and the
  // high ramp is (fraction - 0.5) / 0.5, so 80 gives 0.6. A high limit of 1 leaves a ramp of no
  // width: 0 at 80 and 1 only at 100. The weight of 2 does not enter these values, as low reads 1
  // at no health.
  const struct {
    float m_fHealth, m_fLow, m_fHigh, m_fTop;
  } rows[] = {{0, 1, 0, 0},     {25, 0.5f, 0, 0}, {50, 0, 0, 0},
              {75, 0, 0.5f, 0}, {80, 0, 0.6f, 0}, {100, 0, 1, 1}};
  for (const auto& row : rows) {
    Rpg(m_pOwner)->m_fHealth = row.m_fHealth;
    // Half the health number, out of a maximum of 50, is the same fraction, so the chi terms share
    // the health columns: 25 health goes with 12.5 chi, both a quarter.
    Rpg(m_pOwner)->m_fMana = row.m_fHealth / 2.0f;  // of 50
    EXPECT_FLOAT_EQ(Eval(low), row.m_fLow) << row.m_fHealth;
    EXPECT_FLOAT_EQ(Eval(high), row.m_fHigh) << row.m_fHealth;
    EXPECT_FLOAT_EQ(Eval(top), row.m_fTop) << row.m_fHealth;
    EXPECT_FLOAT_EQ(Eval(lowChi), row.m_fLow) << row.m_fHealth;
    EXPECT_FLOAT_EQ(Eval(highChi), row.m_fHigh) << row.m_fHealth;
  }
  // A damaged value never reaches the priority as NaN.
  Rpg(m_pOwner)->m_fHealth = __builtin_nanf("");
  EXPECT_EQ(Eval(low), 0.0f);
}

TEST_F(PerceptionConditionTest, TheHealthLimitIsStrictAndANegativeLimitTakesTheSetting) {
  // The setting is global to the process, so it is kept here and put back on the last line.
  const float saved = g_EngineSettings.m_fClHealHealthLimit;
  g_EngineSettings.m_fClHealHealthLimit = 50.0f;
  // The setting is in percent and the argument is a fraction: -1 takes the 50 set above, while 0.3
  // in the next terms means 30 of 100.
  ai::Perception_c* setting = Build("Perception.HealthLimit(1, -1)");
  ai::Perception_c* ignored = Build("Perception.HealthLimit(1, 0.3, 7)");
  ai::Perception_c* target = Build("Perception.HealthLimit(1, 0.3, false)");
  ASSERT_TRUE(setting && ignored && target);
  EXPECT_TRUE(static_cast<ai::PerceptionHealthLimit_c*>(ignored)->m_bOnSelf) << "a number third is ignored";
  EXPECT_FALSE(static_cast<ai::PerceptionHealthLimit_c*>(target)->m_bOnSelf);
  Rpg(m_pOwner)->m_fHealth = 49.0f;
  EXPECT_TRUE(Holds(setting));
  Rpg(m_pOwner)->m_fHealth = 50.0f;
  EXPECT_FALSE(Holds(setting)) << "strictly below";
  Rpg(m_pOwner)->m_fHealth = 29.0f;
  EXPECT_TRUE(Holds(ignored));
  EXPECT_FALSE(Holds(target)) << "no target";
  NPC_c* wounded = Add(GOOD, 10.0f);
  Rpg(wounded)->m_fHealth = 20.0f;
  // With false as the third argument the selected character's health counts. The owner's 29 is
  // also below the limit, yet did not pass while no target was chosen.
  Select(wounded);
  EXPECT_TRUE(Holds(target));
  g_EngineSettings.m_fClHealHealthLimit = saved;
}

TEST_F(PerceptionConditionTest, CastingTestsKeepTheirStepOrders) {
  hxSpell_c* shield = Spell("steam_shield", 1, SPELL_TYPE_SHIELD);
  Spell("fire_bolt", 2, SPELL_TYPE_HORIZONTAL_ATTACK);
  // The capitals differ from the registered name on purpose of the test: the lookup has to ignore
  // case.
  ai::Perception_c* can = Build("Perception.CanCast(1, 'Steam_Shield')");
  ai::Perception_c* cannot = Build("Perception.CannotCast(1, 'steam_shield')");
  // The third argument false turns the range test off; left out, the range counts.
  ai::Perception_c* anyRange = Build("Perception.CanCast(1, 'fire_bolt', false)");
  ai::Perception_c* inRange = Build("Perception.CanCast(1, 'fire_bolt')");
  ai::Perception_c* self = Build("Perception.CanCastSelf(1, 'steam_shield')");
  ASSERT_TRUE(can && cannot && anyRange && inRange && self);
  // No target: castable now is enough for CanCast, never for CannotCast, whatever the shield.
  m_pOwner->AttachCast((4 << 16) | 1);
  // The cast id packs the page into the upper 16 bits and the index into the lower, (4 << 16) | 1
  // = 262145, which must match the page and index given to Spell for the shield.
  EXPECT_TRUE(Holds(can));
  EXPECT_FALSE(Holds(cannot));
  // With a target in range, the shield the owner carries decides.
  NPC_c* target = Add(EVIL, 14.0f);
  // The target at 14 is 6 from the owner, inside the range of 10.
  Select(target);
  EXPECT_FALSE(Holds(can));
  EXPECT_TRUE(Holds(cannot));
  EXPECT_FALSE(Holds(self));
  m_pOwner->DetachCast((4 << 16) | 1);
  EXPECT_TRUE(Holds(can));
  EXPECT_FALSE(Holds(cannot));
  EXPECT_TRUE(Holds(self));
  // Beyond the range only the range-free term passes; CannotCast always tests the range.
  MoveTo(target, 30.0f);
  // At 30 the target is 22 away.
  EXPECT_TRUE(Holds(anyRange));
  EXPECT_FALSE(Holds(inRange));
  EXPECT_TRUE(Holds(cannot));
  // Not castable now: a spell delay runs.
  MoveTo(target, 14.0f);
  // The target is back within range and the shield is detached, so the delay alone turns the
  // answers round.
  Rpg(m_pOwner)->SetSpellDelay(1, 4, 5.0f, 5.0f);
  EXPECT_FALSE(Holds(can));
  EXPECT_TRUE(Holds(cannot));
  EXPECT_FALSE(Holds(self));
  (void)shield;
}

TEST_F(PerceptionConditionTest, AttackTestsTakeTheNearestEnemyAndAMissingSpellWarnsOnce) {
  Spell("fire_bolt", 2, SPELL_TYPE_HORIZONTAL_ATTACK);
  Spell("stone_rain", 3, SPELL_TYPE_VERTICAL_ATTACK);
  // Has to exist before the first Build, because the texts are given while the terms are made;
  // they are compared below before any term is tested.
  test::WarningCatcher warnings;
  ai::Perception_c* vertical = Build("Perception.CanCastVertical(1, 'fire_bolt')");
  ai::Perception_c* cannotHorizontal = Build("Perception.CannotCastHorizontal(1, 'stone_rain')");
  ai::Perception_c* missing = Build("Perception.CanCast(1, 'nothing')");
  ai::Perception_c* missingNot = Build("Perception.CannotCastHorizontal(1, 'nothing')");
  ai::Perception_c* horizontal = Build("Perception.CanCastHorizontal(1, 'stone_rain')");
  ASSERT_TRUE(vertical && cannotHorizontal && missing && missingNot && horizontal);
  // One text per term in build order, each closed by a bar. A wrong kind warns but still yields a
  // working term. CanCastHorizontal with 'stone_rain', built last, adds no text.
  EXPECT_EQ(warnings.All(),
            "PerceptionCanCastVertical_c: Spell 'fire_bolt' isn't SPELL_TYPE_VERTICAL_ATTACK|"
            "PerceptionCannotCastHorizontal_c: Spell 'stone_rain' isn't SPELL_TYPE_HORIZONTAL_ATTACK|"
            "PerceptionCanCast_c: No such spell 'nothing'|"
            "PerceptionCannotCastHorizontal_c: No such spell 'nothing'|");
  warnings.Clear();
  // No subject: false (the negation true).
  Sense();
  // The term asks the context for the nearest enemy here, and Test then reads what was found.
  // After each Sense this step has to run again.
  vertical->SelectTarget(Context());
  EXPECT_FALSE(Holds(vertical));
  EXPECT_TRUE(Holds(cannotHorizontal));
  m_pOwner->m_iAlignment = GOOD;
  NPC_c* enemy = Add(EVIL, 14.0f);
  Sense();
  vertical->SelectTarget(Context());
  EXPECT_EQ(Context()->m_pEnemy, enemy) << "asked for in the sense step";
  EXPECT_TRUE(Holds(vertical)) << "a range test only, despite the kind";
  // 19 is 11 from the owner, one past the range.
  MoveTo(enemy, 19.0f);
  EXPECT_FALSE(Holds(vertical));
  EXPECT_TRUE(Holds(cannotHorizontal));
  // A missing spell: the positive tests are false, the negative ones true, no warning again.
  EXPECT_FALSE(Holds(missing));
  EXPECT_TRUE(Holds(missingNot));
  // Copying a term whose spell is missing must not repeat the warning either.
  std::unique_ptr<ai::Perception_c> clone(missing->Clone());
  EXPECT_TRUE(warnings.Texts().empty());
}

TEST_F(PerceptionConditionTest, DayPartsAndHourWindowsFollowTheGameClock) {
  ai::Perception_c* sunset = Build("Perception.DayTime(1, 'SunSet')");
  // An unknown day part is not refused: the term is made and holds at hours 2 and 3.99, but at
  // none of the later hours in the table.
  ai::Perception_c* misspelt = Build("Perception.DayTime(1, 'sunsett')");
  ai::Perception_c* day = Build("Perception.Time(1, 8, 20)");
  // A start later than the end wraps past midnight: 23 and 2 lie inside 22 to 6, 12 does not.
  ai::Perception_c* night = Build("Perception.Time(1, 22, 6)");
  // Equal ends mean the whole day, not an empty window.
  ai::Perception_c* always = Build("Perception.Time(1, 5, 5)");
  ASSERT_TRUE(sunset && misspelt && day && night && always);
  // No clock: the day part is never met and the window reads 0.
  for (ai::Perception_c* term : {sunset, misspelt}) EXPECT_FALSE(Holds(term));
  for (ai::Perception_c* term : {day, night, always}) EXPECT_EQ(Eval(term), 0.0f);
  // The hours probe the edges: 22 already counts as night, so the start of a window is inclusive,
  // and 19.9 is still sunset while 22 is not.
  const struct {
    float m_fHour;
    bool m_bSunset, m_bNight0;
    float m_fDay, m_fNight;
  } rows[] = {
      {2, false, true, 0, 1},   {3.99f, false, true, 0, 1}, {12, false, false, 1, 0},
      {16, true, false, 1, 0},  {19.9f, true, false, 1, 0}, {22, false, false, 0, 1},
      {23, false, false, 0, 1},
  };
  for (const auto& row : rows) {
    Clock(row.m_fHour);
    EXPECT_EQ(Holds(sunset), row.m_bSunset) << row.m_fHour;
    EXPECT_EQ(Holds(misspelt), row.m_bNight0) << row.m_fHour;
    EXPECT_EQ(Eval(day), row.m_fDay) << row.m_fHour;
    EXPECT_EQ(Eval(night), row.m_fNight) << row.m_fHour;
    EXPECT_EQ(Eval(always), 1.0f) << row.m_fHour;
  }
}

TEST_F(PerceptionConditionTest, TheWordsRefuseWrongArgumentsWithTheirTexts) {
  const struct {
    const char* m_pLine;
    const char* m_pError;
  } lines[] = {
      {"Perception.LowHealth(1)", "Perception_LowHealth error"},
      {"Perception.HighChi('a', 1)", "Perception_HighChi error"},
      {"Perception.HealthLimit(1)", "Perception_HealthLimit: error"},
      {"Perception.CanCast(1, 'a', 2)", "Perception_CanCast error"},
      {"Perception.CanCastSelf(1, 'a', true)", "Perception_CanCastSelf error"},
      {"Perception.CannotCastHorizontal(1)", "Perception_CannotCastHorizontal error"},
      {"Perception.DayTime(1, 2)", "Perception_DayTime error"},
      {"Perception.Time(1, 2)", "Perception_Time args error"},
  };
  for (const auto& line : lines) {
    // A refused word returns false to the script and leaves exactly one text, compared literally,
    // since the wording differs from word to word.
    EXPECT_EQ(Run(std::string("result = ") + line.m_pLine), "false") << line.m_pLine;
    EXPECT_EQ(Errors(), Errors_t{line.m_pError}) << line.m_pLine;
  }
  EXPECT_EQ(TermCount(), 0);
  // None of the refused lines attached a term, so these sixteen fill the behavior and the next one
  // finds no room.
  for (int i = 0; i < 16; ++i) ASSERT_TRUE(Build("Perception.Time(1, 2, 3)"));
  EXPECT_EQ(Run("result = Perception.Time(1, 2, 3)"), "false");
  EXPECT_TRUE(Errors().empty()) << "attaching refused: no message";
  delete m_Record.m_pBehavior;
  // Cleared after the delete so that the word finds no behavior instead of a dangling pointer;
  // this case does give a text, unlike the full behavior.
  m_Record.m_pBehavior = nullptr;
  EXPECT_EQ(Run("result = Perception.Time(1, 2, 3)"), "false");
  EXPECT_EQ(Errors(), Errors_t{"Perception_Time unexpected here"});
  // Leaves the record with a behavior again for the shared teardown.
  m_Record.m_pBehavior = new test::RecordingBehavior("watch");
}
}  // namespace
