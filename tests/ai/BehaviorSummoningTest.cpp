// BehaviorSummoningTest.cpp -- the summoning behaviours: the words' forms and warnings; the free
// summon slots from the spell's count at the book level, the behaviour's limit and the summons the
// character has (a limit that does not fit an integer, no spell, a spell that summons nothing);
// the weight; the cast on the ground halfway to the enemy, and on a dead body.
#include <gtest/gtest.h>

#include <memory>

#include "ai/BehaviorSummoning.h"
#include "tests/ai/BehaviorCastSupport.h"
#include "tests/core/ScriptTestSupport.h"

namespace {
using behaviortest::P;
using Errors_t = std::vector<std::string>;

// A summoning spell that keeps 1, 2 or 3 creatures at book levels 1, 2 and 3 and above.
class KeepsByLevel_c : public rpgSpellInfo_c {
 public:
  // The comparisons are strict, so a whole level already earns its count: 1.0 gives 1 and 1.9
  // still gives 1. Any level below 1 gives 0, which is what the "not learnt" row further down
  // relies on.
  int32_t GetSummonCount(float level) const override { return level < 1.0f ? 0 : level < 2.0f ? 1 : level < 3.0f ? 2 : 3; }
};

class BehaviorSummoningTest : public behaviortest::BehaviorCastTest {
 protected:
  void SetUp() override {
    BehaviorCastTest::SetUp();
    // The third argument is the spell's index, which the casts are checked against later: 1 for
    // the summon, 2 for the raising. The bolt gets no KeepsByLevel_c, so it can stand for a spell
    // that summons nothing.
    m_pSummon = Spell("raise_imps", 7, 1, SPELL_TYPE_SUMMON, 0, new KeepsByLevel_c);
    m_pRaise = Spell("raise_dead", 7, 2, SPELL_TYPE_SUMMON_ON_DEAD_BODIES, 0, new KeepsByLevel_c);
    m_pBolt = Spell("bolt", 7, 3, SPELL_TYPE_HORIZONTAL_ATTACK);
    // The two stand at different heights on purpose. Halfway between them is x (10 + 16) / 2 = 13
    // and z (10 + 14) / 2 = 12, while an averaged height would be 4, so a cast at height 0 can be
    // told from it.
    m_pOwner = Caster(1, P(10, 3, 10), 1);
    m_pEnemy = Caster(2, P(16, 5, 14), 0);
    for (const hxSpell_c* spell : {m_pSummon, m_pRaise, m_pBolt}) Learn(m_pOwner, spell, 3.0f);
    SetEnemy(m_pOwner, m_pEnemy);
  }
  AIContext* Context() { return &m_pOwner->m_AIContext; }

  hxSpell_c* m_pSummon = nullptr;
  hxSpell_c* m_pRaise = nullptr;
  hxSpell_c* m_pBolt = nullptr;
  NPC_c* m_pOwner = nullptr;
  NPC_c* m_pEnemy = nullptr;
};

TEST_F(BehaviorSummoningTest, TheWordsTakeASpellAndALimit) {
  // The limit arrives as a script number and is cut to an integer: 2.9 becomes 2, and 0/0, which
  // is not a number, becomes INT32_MIN. Left out, it is -1. The raising word insists on its limit.
  const struct {
    const char* m_pszCall;
    bool m_bMade;
    const char* m_pszError;
    int32_t m_iLimit;
  } kCases[] = {
      {"Summon('raise_imps')", true, "", -1},
      {"Summon('raise_imps', 2.9)", true, "", 2},
      {"Summon('raise_imps', 0/0)", true, "", INT32_MIN},
      {"Summon('raise_imps', 'x')", false, "Behavior_Summon error", 0},
      {"Summon()", false, "Behavior_Summon error", 0},
      {"SummonOnDeadBody('raise_dead', 1)", true, "", 1},
      {"SummonOnDeadBody('raise_dead')", false, "Behavior_SummonOnDeadBody error", 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.m_pszCall);
    EXPECT_EQ(Run(std::string("result = Behavior.") + c.m_pszCall), c.m_bMade ? "true" : "false");
    EXPECT_EQ(Errors(), *c.m_pszError ? Errors_t{c.m_pszError} : Errors_t{});
    // The raising word's behaviour is fetched through the same type and bears the same name,
    // "Summon". Rows that are refused leave the loop before their limit is compared.
    auto* made = Made<ai::BehaviorSummon_c>();
    ASSERT_EQ(made != nullptr, c.m_bMade);
    if (!made) continue;
    EXPECT_EQ(made->m_szName.Get(), std::string("Summon"));
    EXPECT_EQ(made->m_iSummonLimit, c.m_iLimit);
  }
  // The catcher has to exist before the behaviours, because the warnings come from their
  // constructors. A wrong spell only warns; the object is still made, and the next test uses two
  // such objects.
  test::WarningCatcher warnings;
  ai::BehaviorSummon_c none("nothing", -1);
  ai::BehaviorSummon_c bolt("bolt", -1);
  ai::BehaviorSummonOnDeadBody_c notDead("raise_imps", 1);
  EXPECT_EQ(warnings.All(),
            "BehaviorSummon_c: No such spell 'nothing'|BehaviorSummon_c: Spell 'bolt' isn't SPELL_TYPE_SUMMON|"
            "BehaviorSummonOnDeadBody_c: Spell raise_imps isn't SPELL_TYPE_SUMMON_ON_DEAD_BODIES|");
}

TEST_F(BehaviorSummoningTest, TheFreeSlotsComeFromTheSpellTheLimitAndTheSummonsAlive) {
  // Free slots are the smaller of the spell's count and the limit, less the summons alive; -1 sets
  // no limit. INT32_MIN does count as a limit, and taking one summon from it leaves the 32-bit
  // range, hence the 64-bit result.
  const struct {
    float m_fLevel;
    int32_t m_iLimit;
    int32_t m_iSummons;
    int64_t m_iFree;
  } kCases[] = {
      {3.0f, -1, 1, 2},        // 3 - 1
      {3.0f, 1, 1, 0},         // the limit of 1 reached
      {2.0f, 5, 0, 2},         // the spell's 2 is the limit
      {0.0f, -1, 0, 0},        // not learnt
      {3.0f, INT32_MIN, 1, static_cast<int64_t>(INT32_MIN) - 1},  // a limit past the integers
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.m_iLimit);
    Learn(m_pOwner, m_pSummon, c.m_fLevel);
    m_pOwner->m_iSummonCount = c.m_iSummons;
    ai::BehaviorSummon_c summon("raise_imps", c.m_iLimit);
    EXPECT_EQ(summon.FreeSummonSlots(m_pOwner), c.m_iFree);
    // Weight and Start follow the sign of the free slots, so the hugely negative row must give 0
    // and a refusal just like a full one.
    EXPECT_EQ(summon.GetWeight(Context()), c.m_iFree > 0 ? 1.0f : 0.0f);
    EXPECT_EQ(summon.Start(Context()), c.m_iFree > 0);
  }
  // With no summons alive, the zeros below can come only from the spell.
  m_pOwner->m_iSummonCount = 0;
  ai::BehaviorSummon_c none("nothing", -1);
  EXPECT_EQ(none.FreeSummonSlots(m_pOwner), 0);
  EXPECT_FALSE(none.Start(Context()));
  ai::BehaviorSummon_c bolt("bolt", -1);
  EXPECT_EQ(bolt.FreeSummonSlots(m_pOwner), 0) << "a spell that summons nothing";
}

TEST_F(BehaviorSummoningTest, ASummonGoesOnTheGroundHalfwayAndARaisingOnTheBody) {
  ai::BehaviorSummon_c summon("raise_imps", -1);
  ASSERT_TRUE(summon.Start(Context()));
  EXPECT_FALSE(summon.Update(0.1, Context()));
  behaviortest::CastSeen_t cast = TakeCast(m_pOwner);
  EXPECT_EQ(cast.m_iIndex, 1);
  EXPECT_EQ(cast.m_pTarget, nullptr) << "no target character";
  EXPECT_NEAR(cast.m_vTo.x, 13.0f, 1e-5f);
  EXPECT_NEAR(cast.m_vTo.z, 12.0f, 1e-5f);
  EXPECT_EQ(cast.m_vTo.y, 0.0f) << "height 0";
  // Three is the spell's whole count at level 3, so no slot is left and the running behaviour
  // finishes.
  m_pOwner->m_iSummonCount = 3;
  EXPECT_TRUE(summon.Update(0.1, Context())) << "the summons complete";
  m_pOwner->m_iSummonCount = 0;
  SetEnemy(m_pOwner, nullptr);
  EXPECT_TRUE(summon.Update(0.1, Context())) << "no enemy";

  NPC_c* body = Caster(3, P(12, 0, 8), 0);
  ai::BehaviorSummonOnDeadBody_c raise("raise_dead", -1);
  EXPECT_FALSE(raise.Start(Context())) << "no dead body";
  body->AddRef();
  m_pOwner->m_AIContext.m_pDeadBody = body;
  // The enemy is still cleared from the step above, so this also shows that a raising needs a body
  // but no enemy.
  ASSERT_TRUE(raise.Start(Context()));
  EXPECT_FALSE(raise.Update(0.1, Context()));
  cast = TakeCast(m_pOwner);
  EXPECT_EQ(cast.m_iIndex, 2);
  EXPECT_EQ(cast.m_pTarget, body);
  EXPECT_NEAR(cast.m_vTo.x, 12.0f, 1e-5f);
  EXPECT_NEAR(cast.m_vTo.z, 8.0f, 1e-5f);
}
}  // namespace
