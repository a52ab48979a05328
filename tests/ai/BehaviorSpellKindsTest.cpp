// BehaviorSpellKindsTest.cpp -- the spell-kind casting behaviours: the words' forms, counts and
// warnings; a cast at the target raised by 1.0 and the cooldown with its weight, run down by the
// tick whether the behaviour runs or not; the casts counted as the character reports them (a
// report naming no spell counts for none), a count of 0 and one that never runs out; the line of
// sight; blesses and shields on the character itself without a turn; a held caster that only
// turns; an unknown and a wrong-kind spell; the unsummon that takes its spell from the book.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "ai/BehaviorCasting.h"
#include "ai/BehaviorSpellKinds.h"
#include "characters/NPCWalker.h"
#include "tests/ai/BehaviorCastSupport.h"
#include "tests/core/ScriptTestSupport.h"

namespace {
using behaviortest::P;
using Errors_t = std::vector<std::string>;

// Steps the spell-kind behaviours call by call on an owner who knows four spells and stands six
// units from its enemy along x. Start decides whether a run may begin, Update turns the caster and
// casts, Tick wears the cooldown down and OnSpellUsed lowers the count of casts left. The casting
// character records its cast, and TakeCast fetches and clears that record, where a page of -1
// means that nothing was cast. The enemy set in SetUp is the target whenever a test selects nobody
// and fixes nobody.
class BehaviorSpellKindsTest : public behaviortest::BehaviorCastTest {
 protected:
  void SetUp() override {
    BehaviorCastTest::SetUp();
    // The second number returns as the index of a recorded cast, so the tests know the bolt by its
    // 1.
    m_pBolt = Spell("bolt", 7, 1, SPELL_TYPE_HORIZONTAL_ATTACK);
    m_pBless = Spell("bless", 7, 2, SPELL_TYPE_BLESS);
    m_pShield = Spell("shield", 7, 3, SPELL_TYPE_SHIELD);
    m_pCurse = Spell("curse", 7, 4, SPELL_TYPE_CURSES);
    // The owner is built on the walker class because the held-caster test casts it to NPC_Walker_c
    // to set its hold count.
    m_pOwner = Caster<behaviortest::Casting_T<NPC_Walker_c>>(1, P(10, 0, 10), 1);
    m_pEnemy = Caster(2, P(16, 0, 10), 0);
    for (const hxSpell_c* spell : {m_pBolt, m_pBless, m_pShield, m_pCurse}) Learn(m_pOwner, spell);
    SetEnemy(m_pOwner, m_pEnemy);
    m_pBrain = GiveBrain(m_pOwner);
    ASSERT_NE(m_pBrain, nullptr);
  }
  AIContext* Context() { return &m_pOwner->m_AIContext; }
  D3DXVECTOR4 Facing() const {
    D3DXVECTOR4 facing;
    m_pOwner->GetDirection(&facing);
    return facing;
  }

  hxSpell_c* m_pBolt = nullptr;
  hxSpell_c* m_pBless = nullptr;
  hxSpell_c* m_pShield = nullptr;
  hxSpell_c* m_pCurse = nullptr;
  NPC_c* m_pOwner = nullptr;
  NPC_c* m_pEnemy = nullptr;
  ai::Brain_c* m_pBrain = nullptr;
};

// A missing count becomes 2147483647, a fraction is cut off (2.9 gives 2), and a value no 32-bit
// integer can hold, such as 1e10 or 0/0, becomes INT32_MIN. A delay that is not a number is read
// as 0, yet a missing or non-string spell name makes most of the words fail.
TEST_F(BehaviorSpellKindsTest, TheWordsReadASpellADelayAndACount) {
  const struct {
    const char* m_pszCall;
    const char* m_pszName;  // "" when the word fails
    const char* m_pszError;
    float m_fDelay;
    int32_t m_iCount;
  } kCases[] = {
      {"AttackHorizontal('bolt')", "AttackHorizontal", "", 0.0f, 2147483647},
      {"AttackHorizontal('bolt', 1.5, 2.9)", "AttackHorizontal", "", 1.5f, 2},
      {"AttackHorizontal('bolt', 'x', -1)", "AttackHorizontal", "", 0.0f, -1},
      {"AttackHorizontal(3)", "", "Behavior_AttackHorizontal error", 0.0f, 0},
      {"AttackVertical()", "", "Behavior_AttackVertical error", 0.0f, 0},
      {"UseCurses('curse', 0, 0)", "UseCurses", "", 0.0f, 0},
      {"UseCurses(true)", "", "Behavior_UseCurses: error", 0.0f, 0},
      {"UseBlesses('bless', 0, 1e10)", "UseBlesses", "", 0.0f, INT32_MIN},
      {"UseBlesses()", "", "Behavior_UseBlesses: error", 0.0f, 0},
      {"DefendShields('shield', 2, 0/0)", "DefendShields", "", 2.0f, INT32_MIN},
      {"DefendShields(nil)", "", "Behavior_DefendShields: error", 0.0f, 0},
      {"SelfCast('bless', 1)", "CastSelf", "", 1.0f, 2147483647},
      {"SelfCast()", "", "BehaviorSelfCast_c: error", 0.0f, 0},
      {"AttackInstant('bolt', 0, 1)", "AttackInstant", "", 0.0f, 1},
      {"AttackInstant(1)", "", "Behavior_AttackInstant: error", 0.0f, 0},
      {"UseDeadbodies('bolt', 4)", "UseDeadbodies", "", 4.0f, 2147483647},
      {"UseDeadbodies()", "", "Behavior_UseDeadbodies: error", 0.0f, 0},
      {"Unsummon()", "Unsummon", "", 0.0f, 2147483647},
      {"Unsummon(2, 3)", "Unsummon", "", 2.0f, 3},
      {"TurnUndead('x')", "TurnUndead", "", 0.0f, 2147483647},
  };
  // The catcher has to exist before the words run, because the warnings are given while a
  // behaviour is being made.
  test::WarningCatcher warnings;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.m_pszCall);
    // An empty expected name marks a row whose word must fail and leave no behaviour behind.
    EXPECT_EQ(Run(std::string("result = Behavior.") + c.m_pszCall), *c.m_pszName ? "true" : "false");
    EXPECT_EQ(Errors(), *c.m_pszError ? Errors_t{c.m_pszError} : Errors_t{});
    auto* made = Made<ai::BehaviorSpellKind_c>();
    if (!*c.m_pszName) {
      EXPECT_EQ(made, nullptr);
      continue;
    }
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->m_szName.Get(), std::string(c.m_pszName));
    EXPECT_EQ(made->m_fDelay, c.m_fDelay);
    EXPECT_EQ(made->m_iMaxCasts, c.m_iCount);
    EXPECT_EQ(made->m_iWalkState, -1);
  }
  // The warnings follow the order of the rows. Both behaviours were made all the same, so a spell
  // of the wrong kind is reported but not refused.
  EXPECT_EQ(warnings.All(),
            "BehaviorAttackInstant_c: Spell 'bolt' isn't SPELL_TYPE_INSTANT_ATTACK|"
            "BehaviorUseDeadbodies_c: Spell 'bolt' isn't SPELL_TYPE_DEAD_BODIES|")
      << "SelfCast checks no kind; Unsummon and TurnUndead look no spell up";
  warnings.Clear();
  // An unknown spell also yields a behaviour with a warning; the refusal comes only when it is
  // started.
  EXPECT_EQ(Run("result = Behavior.AttackVertical('nothing')"), "true");
  EXPECT_EQ(warnings.All(), "BehaviorAttackVertical_c: No such spell 'nothing'|");
  auto* missing = Made<ai::BehaviorSpellKind_c>();
  ASSERT_NE(missing, nullptr);
  EXPECT_FALSE(missing->Start(Context())) << "no spell: never started";
}

TEST_F(BehaviorSpellKindsTest, ACastAtTheTargetStartsTheCooldownAndCountsWhenUsed) {
  ai::BehaviorAttackHorizontal_c attack("bolt", 1.0f, 2);
  // The owner is set to follow the enemy first, so that the cleared follow target below can only
  // come from Start.
  MoveCtlFollow(&m_pOwner->m_MoveCtl, m_pEnemy, 3.0f, D3DXVECTOR4(0, 0, 0, 0));
  ASSERT_TRUE(attack.Start(Context()));
  EXPECT_EQ(m_pOwner->m_MoveCtl.m_pFollowTarget, nullptr) << "the start stops the caster";
  EXPECT_EQ(attack.GetWeight(Context()), 1.0f);
  // The cast does not finish the behaviour, as two casts are allowed and none has been reported as
  // used yet.
  EXPECT_FALSE(attack.Update(0.1, Context()));
  const behaviortest::CastSeen_t cast = TakeCast(m_pOwner);
  EXPECT_EQ(cast.m_iIndex, 1);
  EXPECT_EQ(cast.m_pTarget, m_pEnemy);
  EXPECT_NEAR(cast.m_vTo.x, 16.0f, 1e-5f);
  EXPECT_NEAR(cast.m_vTo.y, 1.0f, 1e-5f) << "the target raised by 1.0";
  EXPECT_EQ(attack.GetWeight(Context()), 0.0f) << "cooling down";
  // This Update falls within the 1.0 delay, so it neither casts nor finishes.
  EXPECT_FALSE(attack.Update(0.1, Context()));
  EXPECT_EQ(TakeCast(m_pOwner).m_iPage, -1) << "no cast while cooling down";
  // The tick runs the cooldown down while the behaviour is not current as well; never below 0.
  attack.Tick(0.6, Context());
  // 1.0 less the tick of 0.6 leaves 0.4. The Updates of 0.1 before it took nothing off, so only
  // Tick may run the cooldown down, or time would count twice.
  EXPECT_FLOAT_EQ(attack.m_fCooldown, 0.4f);
  attack.Tick(5.0, Context());
  EXPECT_EQ(attack.m_fCooldown, 0.0f);
  EXPECT_EQ(attack.GetWeight(Context()), 1.0f);
  // Casts count when used: a report naming no spell, or another spell, counts for none.
  attack.OnSpellUsed(Context(), Used(nullptr));
  attack.OnSpellUsed(Context(), Used(m_pCurse));
  // The count is still the full 2, although a cast was already made above: making a cast does not
  // lower it, only a matching report does.
  EXPECT_EQ(attack.m_iCastsLeft, 2);
  attack.OnSpellUsed(Context(), Used(m_pBolt));
  attack.OnSpellUsed(Context(), Used(m_pBolt));
  // The third report comes with the count already at 0 and must leave it there. Going on to -1
  // would turn a finished run into an unlimited one.
  attack.OnSpellUsed(Context(), Used(m_pBolt));
  EXPECT_EQ(attack.m_iCastsLeft, 0);
  EXPECT_TRUE(attack.Update(0.1, Context())) << "the count used up";
  ASSERT_TRUE(attack.Start(Context()));
  EXPECT_EQ(attack.m_iCastsLeft, 2) << "each run has its full count";

  // A count of 0 finishes at once; a negative or unlimited one never runs out.
  for (int32_t count : {0, -1, INT32_MIN, 2147483647}) {
    // After three reports only the count that began at 0 is finished.
    SCOPED_TRACE(count);
    ai::BehaviorAttackInstant_c instant("bolt", 0.0f, count);
    ASSERT_TRUE(instant.Start(Context()));
    for (int i = 0; i < 3; ++i) instant.OnSpellUsed(Context(), Used(m_pBolt));
    EXPECT_EQ(instant.Update(0.1, Context()), count == 0);
  }
  // The spell-less self cast: no report counts for it, and it stays running without casting.
  ai::BehaviorSelfCast_c none("nothing", 0.0f, 2);
  none.Start(Context());
  // The behaviour has no spell and the report names none. The two nulls must not be taken for a
  // match, or the count would fall to 1.
  none.OnSpellUsed(Context(), Used(nullptr));
  EXPECT_EQ(none.m_iCastsLeft, 2);
  EXPECT_FALSE(none.Update(0.1, Context()));
}

// Two rules differ from class to class: whether the first cast ends the run even with casts to
// spare, and whether a count of 0 ends it. The self cast is the exception to the second, as it
// goes on running without casting.
TEST_F(BehaviorSpellKindsTest, EachClassFinishesAfterItsOwnCastsAndCounts) {
  const struct {
    const char* m_pszName;
    std::unique_ptr<ai::BehaviorSpellKind_c> m_pBehavior;
    bool m_bFinishedAfterCast;
    bool m_bFinishedOnCountZero;
  } kCases[] = {
      {"curse", std::make_unique<ai::BehaviorUseCurses_c>("curse", 0.0f, 2147483647), true, true},
      {"bless", std::make_unique<ai::BehaviorUseBlesses_c>("bless", 0.0f, 2147483647), true, true},
      {"self", std::make_unique<ai::BehaviorSelfCast_c>("bless", 0.0f, 2147483647), true, false},
      {"shield", std::make_unique<ai::BehaviorDefendShields_c>("shield", 0.0f, 2147483647), false, true},
      {"instant", std::make_unique<ai::BehaviorAttackInstant_c>("bolt", 0.0f, 2147483647), false, true},
      {"vertical", std::make_unique<ai::BehaviorAttackVertical_c>("bolt", 0.0f, 2147483647), false, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.m_pszName);
    ai::BehaviorSpellKind_c* behavior = c.m_pBehavior.get();
    ASSERT_TRUE(behavior->Start(Context()));
    EXPECT_EQ(behavior->Update(0.1, Context()), c.m_bFinishedAfterCast);
    EXPECT_NE(TakeCast(m_pOwner).m_iPage, -1);
    // Start copies the maximum into the casts left, so the new limit takes effect only with the
    // Start that follows.
    behavior->m_iMaxCasts = 0;
    ASSERT_TRUE(behavior->Start(Context()));
    EXPECT_EQ(behavior->Update(0.1, Context()), c.m_bFinishedOnCountZero);
    EXPECT_EQ(TakeCast(m_pOwner).m_iPage, -1) << "a count of 0 casts nothing";
  }
}

TEST_F(BehaviorSpellKindsTest, BlessesAndShieldsWithoutATargetGoToTheCasterWithoutATurn) {
  // The owner looks along +z, away from the line to the enemy, so a turn toward the enemy would
  // show in the facing as well.
  Face(m_pOwner, 0, 1);
  for (bool shield : {false, true}) {
    SCOPED_TRACE(shield);
    std::unique_ptr<ai::BehaviorSpellKind_c> behavior;
    if (shield)
      behavior = std::make_unique<ai::BehaviorDefendShields_c>("shield", 0.0f, 2147483647);
    else
      behavior = std::make_unique<ai::BehaviorUseBlesses_c>("bless", 0.0f, 2147483647);
    ASSERT_TRUE(behavior->Start(Context()));
    // The result is not checked, because the two kinds differ here: a bless finishes after its
    // cast and a shield goes on.
    behavior->Update(0.1, Context());
    const behaviortest::CastSeen_t cast = TakeCast(m_pOwner);
    EXPECT_EQ(cast.m_pTarget, m_pOwner);
    // The aim is the owner's own place, (10, 0, 10), raised by 1.0.
    EXPECT_NEAR(cast.m_vTo.x, 10.0f, 1e-5f);
    EXPECT_NEAR(cast.m_vTo.y, 1.0f, 1e-5f);
    EXPECT_NEAR(Facing().z, 1.0f, 1e-5f) << "no turn toward itself";
  }
  // A selected friend is blessed, and turned to.
  NPC_c* friendly = Caster(3, P(10, 0, 4), 1);
  Select(m_pOwner, friendly);
  ai::BehaviorUseBlesses_c bless("bless", 0.0f, 2147483647);
  ASSERT_TRUE(bless.Start(Context()));
  EXPECT_TRUE(bless.Update(0.1, Context()));
  EXPECT_EQ(TakeCast(m_pOwner).m_pTarget, friendly);
  EXPECT_NEAR(Facing().z, -1.0f, 1e-5f);
  Select(m_pOwner, nullptr);
}

TEST_F(BehaviorSpellKindsTest, NoLineOfSightHoldsTheHorizontalAttackAlone) {
  // The brain remembers whom it could not see. Putting the enemy's id there makes the sight
  // blocked without any obstacle on the land.
  m_pBrain->m_iUnseenCache = static_cast<int32_t>(m_pEnemy->GetNetworkId());
  ai::BehaviorAttackHorizontal_c horizontal("bolt", 0.0f, 2147483647);
  EXPECT_FALSE(horizontal.Start(Context()));
  ai::BehaviorAttackVertical_c vertical("bolt", 0.0f, 2147483647);
  ASSERT_TRUE(vertical.Start(Context())) << "the vertical attack needs no line of sight";
  EXPECT_FALSE(vertical.Update(0.1, Context()));
  EXPECT_EQ(TakeCast(m_pOwner).m_pTarget, m_pEnemy);
  // With the entry cleared the sight is judged afresh, and on the open land the attack may start.
  m_pBrain->m_iUnseenCache = -1;
  ASSERT_TRUE(horizontal.Start(Context()));
  // The Start just made may have remembered the enemy as seen, so that entry is cleared before the
  // opposite one is written; otherwise the old answer could win.
  m_pBrain->m_iSeenCache = -1;
  m_pBrain->m_iUnseenCache = static_cast<int32_t>(m_pEnemy->GetNetworkId());
  // Sight is asked for again during the run. Losing it holds the cast back but does not end the
  // behaviour.
  EXPECT_FALSE(horizontal.Update(0.1, Context()));
  EXPECT_EQ(TakeCast(m_pOwner).m_iPage, -1) << "the sight lost: fire held";
}

TEST_F(BehaviorSpellKindsTest, AHeldCasterTurnsButDoesNotCast) {
  // The owner looks straight away from the enemy at +x, so a completed turn changes the facing's x
  // from -1 to 1.
  Face(m_pOwner, -1, 0);
  static_cast<NPC_Walker_c*>(m_pOwner)->m_iHoldCount = 1;
  ai::BehaviorAttackInstant_c instant("bolt", 0.0f, 2147483647);
  ASSERT_TRUE(instant.Start(Context()));
  EXPECT_FALSE(instant.Update(0.1, Context()));
  // An actor update of zero length brings the facing up to date before it is read, without letting
  // time pass.
  m_pOwner->TesselActor_c::Update(0.0);
  EXPECT_NEAR(Facing().x, 1.0f, 1e-5f) << "turned toward the enemy";
  EXPECT_EQ(TakeCast(m_pOwner).m_iPage, -1);
  static_cast<NPC_Walker_c*>(m_pOwner)->m_iHoldCount = 0;
  // The same run casts as soon as the hold is gone; no new Start is needed.
  EXPECT_FALSE(instant.Update(0.1, Context()));
  EXPECT_EQ(TakeCast(m_pOwner).m_pTarget, m_pEnemy);
}

TEST_F(BehaviorSpellKindsTest, AWrongKindIsCastAllTheSameAndUnsummonTakesItsSpellFromTheBook) {
  {
    test::WarningCatcher warnings;
    ai::BehaviorUseCurses_c curses("bolt", 0.0f, 2147483647);
    // The block keeps the catcher to this one behaviour, whose constructor has already looked the
    // spell up and compared its kind.
    EXPECT_EQ(warnings.All(), "BehaviorUseCurses_c: Spell 'bolt' isn't SPELL_TYPE_CURSES|");
    ASSERT_TRUE(curses.Start(Context()));
    EXPECT_TRUE(curses.Update(0.1, Context()));
    EXPECT_EQ(TakeCast(m_pOwner).m_iIndex, 1);
  }
  NPC_c* summon = Caster(4, P(14, 0, 10), 0);
  // The context's pointer is counted, as with m_pEnemy in SetEnemy, so a reference is taken before
  // the summon is stored there.
  summon->AddRef();
  m_pOwner->m_AIContext.m_pEnemySummon = summon;
  ai::BehaviorUnsummon_c unsummon(nullptr, 0.0f, 2147483647);
  EXPECT_FALSE(unsummon.Start(Context())) << "no antisummon spell in the book";
  hxSpell_c* banish = Spell("banish", 8, 2, SPELL_TYPE_ANTISUMMON);
  // This spell has the lower index but is not taught to the owner, so a search that ignored
  // learning would choose it. Before Learn, having spells of the right kind in existence is not
  // enough to start.
  Spell("banish_unlearnt", 8, 1, SPELL_TYPE_ANTISUMMON);
  EXPECT_FALSE(unsummon.Start(Context()));
  Learn(m_pOwner, banish);
  // The same object was refused twice and now starts, so the spell is looked up at each Start and
  // not once when the behaviour is made.
  ASSERT_TRUE(unsummon.Start(Context()));
  EXPECT_EQ(unsummon.m_pSpell, banish) << "the first learnt spell of the kind";
  EXPECT_FALSE(unsummon.Update(0.1, Context()));
  const behaviortest::CastSeen_t cast = TakeCast(m_pOwner);
  EXPECT_EQ(cast.m_iIndex, 2);
  // The cast goes to the enemy's summon and not to the enemy, who is still set.
  EXPECT_EQ(cast.m_pTarget, summon);
  ai::BehaviorTurnUndead_c undead(nullptr, 0.0f, 2147483647);
  EXPECT_FALSE(undead.Start(Context())) << "no undead enemy, no antiundead spell";
}

TEST_F(BehaviorSpellKindsTest, TheFixedTargetIsCountedClonedAndDroppedOnRemoval) {
  NPC_c* fixed = Caster(5, P(10, 0, 16), 0);
  auto curses = std::make_unique<ai::BehaviorUseCurses_c>("curse", 0.0f, 2147483647);
  // A fixed target goes before the enemy from the context.
  ASSERT_TRUE(curses->SetAttackCharacter(Context(), fixed));
  EXPECT_EQ(curses->Target(Context()), fixed);
  std::unique_ptr<ai::Behavior_c> copy(curses->Clone());
  // The notice of removal reaches the original alone. It falls back to the enemy, while the clone
  // keeps its own pointer to the fixed character.
  curses->OnObjectRemoved(fixed);
  EXPECT_EQ(curses->Target(Context()), m_pEnemy);
  EXPECT_EQ(static_cast<ai::BehaviorSpellKind_c*>(copy.get())->m_pFixedTarget, fixed);
  curses.reset();
  copy.reset();
  ai::BehaviorSelfCast_c self("bless", 0.0f, 2147483647);
  // The self cast answers true without storing anyone, so a true result does not prove that a
  // target was taken. The shields below refuse with false.
  EXPECT_TRUE(self.SetAttackCharacter(Context(), fixed));
  EXPECT_EQ(self.m_pFixedTarget, nullptr) << "the self cast stores nobody";
  ai::BehaviorDefendShields_c shields("shield", 0.0f, 2147483647);
  EXPECT_FALSE(shields.SetAttackCharacter(Context(), fixed));
}
}  // namespace
