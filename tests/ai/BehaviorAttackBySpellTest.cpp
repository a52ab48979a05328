// BehaviorAttackBySpellTest.cpp -- the spell attack: the word's forms; the distance lowered to the
// reach at the start (and a limit below 0.1 giving no negative band); the approach, the turn and
// the cast one unit ahead; a blessing cast at the character itself; staying in place; the wait
// after a cast and each of its ends; the combat cry at an enemy; a character that cannot cast;
// and the held characters of a copy let go in any order.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "ai/BehaviorAttackBySpell.h"
#include "ai/BehaviorCasting.h"
#include "tests/ai/BehaviorCastSupport.h"
#include "tests/core/ScriptTestSupport.h"

namespace {
using behaviortest::P;
using Errors_t = std::vector<std::string>;

// The fixture puts a caster at x 10 and its enemy at x 20 on the same z, so distances can be read
// off the x axis alone. Tests call Start, Update, Tick and Stop on the attack by hand and read
// each cast back with TakeCast. An attack approaches, strikes, then waits for its cast to end. No
// frame loop runs, so every step comes from an explicit call, and a test that moves a character
// must place it again before the next round.
class BehaviorAttackBySpellTest : public behaviortest::BehaviorCastTest {
 protected:
  void SetUp() override {
    BehaviorCastTest::SetUp();
    behaviortest::g_fSpellRange = 2.9f;  // a reach of 3.0 between two characters of no body
    // Both spells sit on page 7 and differ only in their index, 1 here and 2 for the blessing, so
    // the index tells which of the two was cast.
    m_pFire = Spell("fire_bolt", 7, 1, SPELL_TYPE_HORIZONTAL_ATTACK);
    m_pBless = Spell("bless", 7, 2, SPELL_TYPE_BLESS);
    m_pOwner = Caster(1, P(10, 0, 10), 1);
    m_pEnemy = Caster(2, P(20, 0, 10), 0);
    Learn(m_pOwner, m_pFire);
    Learn(m_pOwner, m_pBless);
    SetEnemy(m_pOwner, m_pEnemy);
  }
  AIContext* Context() { return &m_pOwner->m_AIContext; }
  // The owner runs the attack until it casts, from where it stands within the distance.
  void CastOnce(ai::BehaviorAttackBySpell_c* attack) {
    ASSERT_TRUE(attack->Start(Context()));
    m_pOwner->PlaceAt(P(18, 0, 10));
    EXPECT_FALSE(attack->Update(0.1, Context()));
    EXPECT_EQ(attack->m_iStep, ai::SPELL_ATTACK_STEP_STRIKE);
    EXPECT_FALSE(attack->Update(0.1, Context()));
    ASSERT_EQ(TakeCast(m_pOwner).m_iPage, 7) << "the cast went";
    ASSERT_EQ(attack->m_dCastWait, ai::kSpellAttackCastWait);
  }

  hxSpell_c* m_pFire = nullptr;
  hxSpell_c* m_pBless = nullptr;
  NPC_c* m_pOwner = nullptr;
  NPC_c* m_pEnemy = nullptr;
};

TEST_F(BehaviorAttackBySpellTest, TheWordTakesASpellADistanceAWalkAndAStay) {
  // Left-out arguments fall back to distance 0, no walk and no stay. The refused rows cover a
  // missing spell, a wrong type in each place, one argument too many, and 0/0, which in Lua is not
  // a number and so passes a plain type check.
  const struct {
    const char* m_pszCall;
    bool m_bMade;
    float m_fDistance;
    int32_t m_iWalk;
    bool m_bStay;
  } kCases[] = {
      {"AttackBySpell('fire_bolt')", true, 0.0f, 0, false},
      {"AttackBySpell('fire_bolt', 2.5)", true, 2.5f, 0, false},
      {"AttackBySpell('fire_bolt', 2, true)", true, 2.0f, 1, false},
      {"AttackBySpell('fire_bolt', 2, false, true)", true, 2.0f, 0, true},
      {"AttackBySpell()", false, 0, 0, false},
      {"AttackBySpell(2)", false, 0, 0, false},
      {"AttackBySpell('fire_bolt', 'far')", false, 0, 0, false},
      {"AttackBySpell('fire_bolt', 2, 3)", false, 0, 0, false},
      {"AttackBySpell('fire_bolt', 2, true, 1)", false, 0, 0, false},
      {"AttackBySpell('fire_bolt', 2, true, true, true)", false, 0, 0, false},
      {"AttackBySpell('fire_bolt', 0/0)", false, 0, 0, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.m_pszCall);
    EXPECT_EQ(Run(std::string("result = Behavior.") + c.m_pszCall), c.m_bMade ? "true" : "false");
    EXPECT_EQ(Errors(), c.m_bMade ? Errors_t{} : Errors_t{"Behavior_AttackBySpell: error"});
    // A refused word must also leave no behaviour behind, so the pointer is compared with the
    // expected outcome before anything is read through it.
    auto* made = Made<ai::BehaviorAttackBySpell_c>();
    ASSERT_EQ(made != nullptr, c.m_bMade);
    if (!made) continue;
    EXPECT_EQ(made->m_szName.Get(), std::string("AttackBySpell"));
    EXPECT_EQ(made->m_pSpell, m_pFire);
    EXPECT_EQ(made->m_fDistance, c.m_fDistance);
    EXPECT_EQ(made->m_iWalkState, c.m_iWalk);
    EXPECT_EQ(made->m_bStayInPlace, c.m_bStay);
  }
  // The word needs a brain to give the behaviour to. Without one, even a valid call fails with the
  // same error as bad arguments.
  m_Record.m_pBrain = nullptr;
  EXPECT_EQ(Run("result = Behavior.AttackBySpell('fire_bolt')"), "false");
  EXPECT_EQ(Errors(), Errors_t{"Behavior_AttackBySpell: error"});
  m_Record.m_pBrain = &m_Brain;

  // The catcher must exist before the behaviour, because the warning comes from the constructor
  // and not from the start.
  test::WarningCatcher warnings;
  ai::BehaviorAttackBySpell_c none("nothing", 0.0f, false);
  EXPECT_EQ(warnings.All(), "BehaviorAttackBySpell_c: No such spell 'nothing'|");
  EXPECT_FALSE(none.Start(Context())) << "no spell never starts";
}

TEST_F(BehaviorAttackBySpellTest, TheDistanceFallsToTheReachAndTheOwnerKeepsItsBand) {
  // With a reach of 3.0, a distance of 5 is lowered to 3, 2 stays, and 0 stands for the reach
  // itself. The owner follows 0.1 closer than the kept distance, so it ends up inside it: 3.0
  // gives 2.9, while 0.05 would give -0.05 and is held at 0.
  const struct {
    float m_fDistance;
    float m_fKept;
    float m_fFollow;  // the distance the owner follows at
  } kCases[] = {
      {5.0f, 3.0f, 2.9f},
      {2.0f, 2.0f, 1.9f},
      {0.0f, 3.0f, 2.9f},
      {0.05f, 0.05f, 0.0f},  // a band below 0.1 starts at 0
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.m_fDistance);
    // The previous round left the owner beside the enemy, where there would be no approach to see.
    m_pOwner->PlaceAt(P(10, 0, 10));
    ai::BehaviorAttackBySpell_c attack("fire_bolt", c.m_fDistance, false);
    ASSERT_TRUE(attack.Start(Context()));
    EXPECT_FLOAT_EQ(attack.m_fDistance, c.m_fKept);
    EXPECT_EQ(attack.m_iStep, ai::SPELL_ATTACK_STEP_APPROACH);
    EXPECT_FALSE(attack.Update(0.1, Context()));
    EXPECT_EQ(m_pOwner->m_MoveCtl.m_pFollowTarget, m_pEnemy);
    EXPECT_NEAR(m_pOwner->m_MoveCtl.m_fFollowDistance, c.m_fFollow, 1e-5f);
    // A page of -1 from TakeCast means that nothing was cast.
    EXPECT_EQ(TakeCast(m_pOwner).m_iPage, -1) << "no cast on the way";
    // Within the distance the owner stops facing the target, and casts one unit ahead.
    m_pOwner->PlaceAt(P(20.0f - c.m_fKept + 0.01f, 0, 10));
    // For a kept distance of 3.0 the owner now stands at x 17.01, 2.99 from the enemy. The extra
    // 0.01 keeps rounding from putting it just outside.
    EXPECT_FALSE(attack.Update(0.1, Context()));
    EXPECT_EQ(attack.m_iStep, ai::SPELL_ATTACK_STEP_STRIKE);
    EXPECT_TRUE(Idle(m_pOwner));
    EXPECT_FALSE(attack.Update(0.1, Context()));
    const behaviortest::CastSeen_t cast = TakeCast(m_pOwner);
    EXPECT_EQ(cast.m_iPage, 7);
    EXPECT_EQ(cast.m_iIndex, 1);
    EXPECT_EQ(cast.m_pTarget, m_pEnemy);
    // From x 17.01 the cast goes to 18.01, which is 21.01 - 3.0. For 0.05 the owner stands at
    // 19.96 and the point, 20.96, lies beyond the enemy, so the aim follows the facing and not the
    // target's place.
    EXPECT_NEAR(cast.m_vTo.x, 21.01f - c.m_fKept, 1e-4f) << "one unit ahead, whatever the distance";
    EXPECT_NEAR(cast.m_vTo.z, 10.0f, 1e-4f);
    // The use ends the wait after the cast; until then the stop below would be refused.
    attack.OnSpellUsed(Context(), Used(m_pFire));
    // A second start keeps the lowered distance.
    ASSERT_TRUE(attack.Stop(Context()));
    ASSERT_TRUE(attack.Start(Context()));
    EXPECT_FLOAT_EQ(attack.m_fDistance, c.m_fKept);
    ASSERT_TRUE(attack.Stop(Context()));
  }
}

TEST_F(BehaviorAttackBySpellTest, ABlessingGoesToTheCharacterItselfAndStayingInPlaceOnlyTurns) {
  // With no enemy set, only the caster itself is left as a target, which suits the blessing and
  // makes the fire bolt's start fail.
  SetEnemy(m_pOwner, nullptr);
  ai::BehaviorAttackBySpell_c bless("bless", 0.0f, false);
  ASSERT_TRUE(bless.Start(Context()));
  EXPECT_FALSE(bless.Update(0.1, Context()));
  EXPECT_EQ(bless.m_iStep, ai::SPELL_ATTACK_STEP_STRIKE) << "in place at once on itself";
  EXPECT_FALSE(bless.Update(0.1, Context()));
  const behaviortest::CastSeen_t blessing = TakeCast(m_pOwner);
  EXPECT_EQ(blessing.m_iIndex, 2);
  EXPECT_EQ(blessing.m_pTarget, m_pOwner);
  ai::BehaviorAttackBySpell_c fire("fire_bolt", 0.0f, false);
  EXPECT_FALSE(fire.Start(Context())) << "any other spell wants an enemy";

  SetEnemy(m_pOwner, m_pEnemy);
  // The enemy is 15 units away along +z, five times the reach, so an attack that was free to move
  // would have to approach.
  m_pEnemy->PlaceAt(P(10, 0, 25));  // far out of reach, to the side
  ai::BehaviorAttackBySpell_c stay("fire_bolt", 0.0f, true);
  ASSERT_TRUE(stay.Start(Context()));
  // Staying in place skips the approach already in the start, whatever the distance.
  EXPECT_EQ(stay.m_iStep, ai::SPELL_ATTACK_STEP_STRIKE);
  EXPECT_FALSE(stay.Update(0.1, Context()));
  EXPECT_TRUE(Idle(m_pOwner)) << "never moves toward the target";
  EXPECT_EQ(m_pOwner->m_MoveCtl.m_pFollowTarget, nullptr);
  // The qualified name calls the base actor's own update rather than an override, with no time
  // passing, so the facing is read without any movement.
  m_pOwner->TesselActor_c::Update(0.0);
  D3DXVECTOR4 facing;
  m_pOwner->GetDirection(&facing);
  EXPECT_NEAR(facing.z, 1.0f, 1e-3f) << "turned to the target";
  const behaviortest::CastSeen_t cast = TakeCast(m_pOwner);
  EXPECT_EQ(cast.m_pTarget, m_pEnemy) << "cast once it faces it";
  EXPECT_NEAR(cast.m_vTo.z, 11.0f, 1e-3f);
  EXPECT_EQ(*m_pOwner->GetPosition(), P(10, 0, 10));
}

TEST_F(BehaviorAttackBySpellTest, TheWaitAfterACastEndsOnAUseTheAnimationARemovalOrTenSeconds) {
  // Each end must leave the same state: no wait, no cast target, and a stop that is accepted.
  enum End_t { USED, MOTION, REMOVED, TIMED };
  for (End_t end : {USED, MOTION, REMOVED, TIMED}) {
    SCOPED_TRACE(end);
    // CastOnce leaves the owner at x 18 and the turn below leaves it facing -x, so place and
    // facing are both set again for each round.
    m_pOwner->PlaceAt(P(10, 0, 10));
    Face(m_pOwner, 1, 0);
    ai::BehaviorAttackBySpell_c attack("fire_bolt", 0.0f, false);
    CastOnce(&attack);
    EXPECT_EQ(attack.m_pCastTarget, m_pEnemy);
    EXPECT_FALSE(attack.Stop(Context())) << "a cast in flight is never cut off";
    // The target steps behind: the owner only turns, and casts nothing more.
    m_pEnemy->PlaceAt(P(16, 0, 10));
    EXPECT_FALSE(attack.Update(0.1, Context()));
    m_pOwner->TesselActor_c::Update(0.0);
    D3DXVECTOR4 facing;
    m_pOwner->GetDirection(&facing);
    EXPECT_NEAR(facing.x, -1.0f, 1e-3f);
    EXPECT_EQ(TakeCast(m_pOwner).m_iPage, -1);
    // After 9.9 of the ten seconds a little of the wait remains, so the stop is still refused; the
    // 0.2 of the timed case then carries it past the end.
    attack.Tick(9.9, Context());
    EXPECT_FALSE(attack.Stop(Context()));
    switch (end) {
      // The use names no spell here and still ends the wait.
      case USED: attack.OnSpellUsed(Context(), Used(nullptr)); break;
      case MOTION: attack.OnMotionEventB(Context(), CharacterBrainNotice_t()); break;
      case REMOVED: attack.OnObjectRemoved(m_pEnemy); break;
      case TIMED: attack.Tick(0.2, Context()); break;
    }
    // The wait ends at exactly 0, also in the timed case, where the tick is longer than what was
    // left.
    EXPECT_EQ(attack.m_dCastWait, 0.0);
    EXPECT_EQ(attack.m_pCastTarget, nullptr);
    EXPECT_TRUE(attack.Stop(Context()));
    m_pEnemy->PlaceAt(P(20, 0, 10));
  }
}

TEST_F(BehaviorAttackBySpellTest, ACombatSpellCriesAtAnEnemyAndACharacterThatCannotCastStops) {
  // A cry needs both the hostile flag and an enemy as target. The fire bolt lacks the flag; the
  // war song has it but is cast at the owner itself.
  hxSpell_c* cry = Spell("war_bolt", 7, 3, SPELL_TYPE_HORIZONTAL_ATTACK, kSpellInfoHostile);
  hxSpell_c* song = Spell("war_song", 7, 4, SPELL_TYPE_BLESS, kSpellInfoHostile);
  Learn(m_pOwner, cry);
  Learn(m_pOwner, song);
  const struct {
    const char* m_pszSpell;
    bool m_bCry;
  } kCases[] = {{"war_bolt", true}, {"fire_bolt", false}, {"war_song", false}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.m_pszSpell);
    // The cooldown is cleared first, so the 30 seconds set by a cry can only come from this start.
    m_pOwner->m_pRpgData->SetVoiceCooldown(0.0f);
    if (std::string(c.m_pszSpell) == "war_song") SetEnemy(m_pOwner, nullptr);  // blessing itself
    ai::BehaviorAttackBySpell_c attack(c.m_pszSpell, 0.0f, false);
    ASSERT_TRUE(attack.Start(Context()));
    EXPECT_EQ(m_pOwner->m_pRpgData->GetVoiceCooldown(), c.m_bCry ? 30.0f : 0.0f);
  }
  SetEnemy(m_pOwner, m_pEnemy);
  ai::BehaviorAttackBySpell_c attack("fire_bolt", 0.0f, false);
  Rpg(m_pOwner)->m_iCastBlock = 1;
  EXPECT_FALSE(attack.Start(Context())) << "the rules refuse the cast now";
  Rpg(m_pOwner)->m_iCastBlock = 0;
  ASSERT_TRUE(attack.Start(Context()));
  EXPECT_FALSE(attack.Update(0.1, Context()));
  EXPECT_EQ(m_pOwner->m_MoveCtl.m_pFollowTarget, m_pEnemy);
  EXPECT_EQ(m_pOwner->m_pApproachTarget, m_pEnemy);
  // The block arrives in the middle of the approach. The update has to undo both the follow and
  // the approach target, or the owner would keep walking toward an enemy it cannot attack.
  Rpg(m_pOwner)->m_iCastBlock = 1;
  EXPECT_FALSE(attack.Update(0.1, Context()));
  EXPECT_TRUE(Idle(m_pOwner)) << "stopped instead of moving on";
  EXPECT_EQ(m_pOwner->m_MoveCtl.m_pFollowTarget, nullptr);
  EXPECT_EQ(m_pOwner->m_pApproachTarget, nullptr) << "the approach forgotten";
  Rpg(m_pOwner)->m_iCastBlock = 0;
}

TEST_F(BehaviorAttackBySpellTest, ACopyHoldsItsOwnCharactersWhateverGoesFirst) {
  auto attack = std::make_unique<ai::BehaviorAttackBySpell_c>("fire_bolt", 0.0f, false);
  ASSERT_TRUE(attack->SetAttackCharacter(Context(), m_pEnemy));
  CastOnce(attack.get());
  // The copy is taken during the wait, so it has to carry over the fixed target, the cast target
  // and the time left.
  std::unique_ptr<ai::Behavior_c> copy(attack->Clone());
  auto* clone = static_cast<ai::BehaviorAttackBySpell_c*>(copy.get());
  EXPECT_EQ(clone->m_pFixedTarget, m_pEnemy);
  EXPECT_EQ(clone->m_pCastTarget, m_pEnemy);
  EXPECT_EQ(clone->m_dCastWait, ai::kSpellAttackCastWait);
  attack->OnObjectRemoved(m_pEnemy);
  EXPECT_EQ(attack->m_pFixedTarget, nullptr);
  EXPECT_EQ(attack->m_pCastTarget, nullptr);
  // The original has already dropped its targets and is now destroyed. Had the copy taken the
  // pointers without references of its own, its target would not be held any more.
  attack.reset();
  EXPECT_EQ(clone->Target(Context()), m_pEnemy) << "the copy's references stand";
  clone->OnObjectRemoved(m_pEnemy);
  // The pointer is the same as before but comes by another way: the fixed target is gone, and the
  // enemy set in SetUp takes its place.
  EXPECT_EQ(clone->Target(Context()), m_pEnemy) << "the nearest enemy of the senses";
}
}  // namespace
