// BehaviorCombatTest.cpp -- the close-combat behaviours: the words' forms, the pause before an
// approach (0.5 and none), the approach and the blow one unit ahead, a target stepping out of reach
// mid-strike, the spell selected before the blows coming back at the stop, the stop refused during
// a blow, the attack ending on a spell that stays on a target holding it and on a target the spell
// does not suit, the weapon taken when nothing is selected, a player out of ammunition with the
// pause option on and off, and a fixed target cloned, removed and destroyed.
#include <gtest/gtest.h>

#include <memory>

#include "ai/BehaviorCasting.h"
#include "ai/BehaviorCombat.h"
#include "characters/CharacterRequests.h"
#include "core/ModuleQrnConfig.h"
#include "tests/ai/BehaviorCastSupport.h"

namespace {
using behaviortest::P;
using Errors_t = std::vector<std::string>;

// Drives the close-combat behaviours by hand: a test starts one on the fixture's owner, passes
// Update the seconds gone by and reads the outcome from the step, the follow target, the selected
// spell and the pending cast. The owner begins at x = 10 and the enemy at x = 20, far outside the
// reach of 2.1, so a test that wants a blow moves the owner to x = 18.5. One update finds the
// target in reach and the next one strikes, which is why updates come in pairs. Spell uses and
// motion events are handed to the behaviour directly by the test.
class BehaviorCombatTest : public behaviortest::BehaviorFightTest {};

TEST_F(BehaviorCombatTest, TheWordsTakeADelayAndAWalkFlag) {
  // A first argument that is no number leaves the pause at 0.5, and nil there still lets the walk
  // flag be read. The flag must be a boolean: 'walk' leaves it 0. A third argument drops it too,
  // so Bash(1.5, true, 2) keeps the 1.5 but does not walk.
  const struct {
    const char* m_pszCall;
    const char* m_pszName;
    double m_dDelay;
    int32_t m_iWalk;
  } kCases[] = {
      {"Bash()", "Bash", 0.5, 0},
      {"Bash(0)", "Bash", 0.0, 0},
      {"Bash('fast')", "Bash", 0.5, 0},
      {"Bash(1.5, true)", "Bash", 1.5, 1},
      {"Bash(1.5, true, 2)", "Bash", 1.5, 0},
      {"Attack(2)", "Attack", 2.0, 0},
      {"Attack(2, 'walk')", "Attack", 2.0, 0},
      {"Attack(nil, true)", "Attack", 0.5, 1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.m_pszCall);
    EXPECT_EQ(Run(std::string("result = Behavior.") + c.m_pszCall), "true");
    EXPECT_EQ(Errors(), Errors_t{});
    auto* made = Made<ai::BehaviorCloseCombat_c>();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->m_szName.Get(), std::string(c.m_pszName));
    EXPECT_EQ(made->m_dDelay, c.m_dDelay);
    EXPECT_EQ(made->m_iWalkState, c.m_iWalk);
  }
  // No brain being defined, or a behaviour still open.
  EXPECT_EQ(Run("result = Behavior.Bash()"), "true");
  // The Bash made just above is still open, so the next word is refused. Made then takes it away,
  // which leaves the missing brain as the only cause of the failure after it.
  EXPECT_EQ(Run("result = Behavior.Attack()"), "false");
  EXPECT_EQ(Errors(), Errors_t{"Behavior_Attack error"});
  Made<ai::Behavior_c>();
  m_Record.m_pBrain = nullptr;
  EXPECT_EQ(Run("result = Behavior.Bash()"), "false");
  EXPECT_EQ(Errors(), Errors_t{"Behavior_Bash error"});
  m_Record.m_pBrain = &m_Brain;
}

TEST_F(BehaviorCombatTest, BashPausesApproachesAndStrikesOneUnitAhead) {
  for (double delay : {0.5, 0.0}) {
    SCOPED_TRACE(delay);
    // The first pass ends with the owner in reach at x = 18.5, so it must go back to 10 for the
    // second pass to see an approach at all.
    m_pOwner->PlaceAt(P(10, 0, 10));
    ai::BehaviorBash_c bash(delay);
    // An older walk towards the same enemy, given the distance 3.0 so that it can be told from the
    // behaviour's own approach.
    MoveCtlFollow(&m_pOwner->m_MoveCtl, m_pEnemy, 3.0f, D3DXVECTOR4(0, 0, 0, 0));
    ASSERT_TRUE(bash.Start(Context()));
    EXPECT_EQ(m_pOwner->m_MoveCtl.m_pFollowTarget == nullptr, delay == 0.0) << "no pause stops the character at once";
    if (delay != 0.0) {
      // The first 0.3 leaves 0.2 of the pause of 0.5, and the second 0.3 uses it up.
      EXPECT_FALSE(bash.Update(0.3, Context()));
      EXPECT_EQ(m_pOwner->m_MoveCtl.m_pFollowTarget, m_pEnemy) << "the old walk goes on during the pause";
      EXPECT_FALSE(bash.Update(0.3, Context())) << "the pause over: stopped, then the approach";
    } else {
      EXPECT_FALSE(bash.Update(0.1, Context()));
    }
    EXPECT_EQ(m_pOwner->m_MoveCtl.m_pFollowTarget, m_pEnemy) << "following at no distance";
    // Both walks follow the enemy, so only the distance, 0.0 in place of 3.0, proves that the
    // approach has replaced the old walk.
    EXPECT_EQ(m_pOwner->m_MoveCtl.m_fFollowDistance, 0.0f);
    EXPECT_EQ(TakeCast(m_pOwner).m_iPage, -1) << "no blow out of reach";
    // The gap becomes 20 - 18.5 = 1.5, inside the reach of 2.1.
    Arrive(m_pOwner, P(18.5f, 0, 10));
    EXPECT_FALSE(bash.Update(0.1, Context())) << "in reach: the strike step";
    EXPECT_EQ(bash.m_iStep, ai::COMBAT_STEP_STRIKE);
    EXPECT_FALSE(bash.Update(0.1, Context()));
    const behaviortest::CastSeen_t blow = TakeCast(m_pOwner);
    EXPECT_EQ(blow.m_iPage, 5);
    EXPECT_EQ(blow.m_iIndex, 0);
    EXPECT_EQ(blow.m_pTarget, m_pEnemy);
    // The aim comes from the owner's own place and its +x facing, 18.5 + 1 = 19.5, and not from
    // the enemy's x of 20.
    EXPECT_NEAR(blow.m_vTo.x, 19.5f, 1e-4f) << "one unit ahead of the facing";
    EXPECT_NEAR(blow.m_vTo.z, 10.0f, 1e-4f);
    // A cast was made, but no spell use was reported to the behaviour, so no blow counts as under
    // way and the stop is accepted.
    ASSERT_TRUE(bash.Stop(Context()));
  }
}

TEST_F(BehaviorCombatTest, ATargetSteppingOutOfReachMidStrikeBringsANewPauseAndApproach) {
  ai::BehaviorBash_c bash(0.5);
  m_pOwner->PlaceAt(P(18.5f, 0, 10));
  ASSERT_TRUE(bash.Start(Context()));
  // 0.6 outlasts the pause of 0.5, and as the gap is already 1.5 the same update goes on to the
  // strike step without a walk.
  EXPECT_FALSE(bash.Update(0.6, Context()));
  EXPECT_EQ(bash.m_iStep, ai::COMBAT_STEP_STRIKE);
  // The gap grows to 25 - 18.5 = 6.5, so the strike step has to check the reach again before it
  // casts.
  m_pEnemy->PlaceAt(P(25, 0, 10));
  EXPECT_FALSE(bash.Update(0.1, Context()));
  EXPECT_EQ(bash.m_iStep, ai::COMBAT_STEP_APPROACH);
  // The full pause is set again, so the next 0.3 leaves 0.2 with the owner standing still, and the
  // 0.3 after that starts the walk.
  EXPECT_EQ(bash.m_dDelayLeft, 0.5);
  EXPECT_EQ(TakeCast(m_pOwner).m_iPage, -1) << "no blow at a target out of reach";
  EXPECT_FALSE(bash.Update(0.3, Context()));
  EXPECT_TRUE(Idle(m_pOwner)) << "pausing again";
  EXPECT_FALSE(bash.Update(0.3, Context()));
  EXPECT_EQ(m_pOwner->m_MoveCtl.m_pFollowTarget, m_pEnemy);
  SetEnemy(m_pOwner, nullptr);
  EXPECT_TRUE(bash.Update(0.1, Context())) << "no target left: finished";
  EXPECT_TRUE(Idle(m_pOwner));
}

TEST_F(BehaviorCombatTest, TheSpellSelectedBeforeTheBlowsComesBackAndABlowIsNeverCut) {
  // The selection (7, 1) is what the weapon's (5, 0) displaces; the behaviour keeps it in
  // m_aiSavedSpell until a stop is accepted.
  ai::SelectCharacterSpell(m_pOwner, m_pFire);
  m_pOwner->PlaceAt(P(18.5f, 0, 10));
  ai::BehaviorBash_c bash(0.0);
  ASSERT_TRUE(bash.Start(Context()));
  EXPECT_FALSE(bash.Update(0.1, Context()));
  EXPECT_FALSE(bash.Update(0.1, Context()));
  EXPECT_EQ(TakeCast(m_pOwner).m_iPage, 5) << "the weapon strikes";
  EXPECT_EQ(m_pOwner->m_aiSelectedSpell[0], 5);
  EXPECT_EQ(bash.m_aiSavedSpell[0], 7);
  // From this notice until the motion event the stop is refused, and a refused stop must leave the
  // weapon selected, since the blow still needs it.
  bash.OnSpellUsed(Context(), Used(m_pWeapon));
  EXPECT_FALSE(bash.Stop(Context())) << "the blow under way";
  EXPECT_EQ(m_pOwner->m_aiSelectedSpell[0], 5);
  bash.OnMotionEventB(Context(), CharacterBrainNotice_t());
  EXPECT_TRUE(bash.Stop(Context()));
  EXPECT_EQ(m_pOwner->m_aiSelectedSpell[0], 7) << "the fire spell selected again";
  EXPECT_EQ(m_pOwner->m_aiSelectedSpell[1], 1);
  // The saved place is emptied once it is given back, with -1 standing for nothing saved.
  EXPECT_EQ(bash.m_aiSavedSpell[0], -1);

  // The attack refuses its stop the same way.
  ai::BehaviorAttack_c attack(0.0);
  ASSERT_TRUE(attack.Start(Context()));
  attack.OnSpellUsed(Context(), Used(m_pFire));
  EXPECT_FALSE(attack.Stop(Context()));
  attack.OnMotionEventB(Context(), CharacterBrainNotice_t());
  EXPECT_TRUE(attack.Stop(Context()));
}

TEST_F(BehaviorCombatTest, TheAttackEndsOnASpellThatDoesNotFitTheTarget) {
  // The effect group, the target kind and the learnt level are all set before the start, because
  // the checks below turn on the first two.
  hxSpell_c* curse = Spell("curse", 7, 2, SPELL_TYPE_CURSES, 0x1);
  curse->m_pInfo->m_iEffectGroup = 3;
  curse->m_pInfo->m_Record.m_iTarget = RPG_TARGET_ENEMY;
  Learn(m_pOwner, curse);
  m_pOwner->PlaceAt(P(18.5f, 0, 10));
  ai::SelectCharacterSpell(m_pOwner, curse);
  ai::BehaviorAttack_c attack(0.0);
  ASSERT_TRUE(attack.Start(Context()));
  EXPECT_FALSE(attack.Update(0.1, Context())) << "an enemy not cursed yet: in place, the strike step";
  EXPECT_FALSE(attack.Update(0.1, Context()));
  const behaviortest::CastSeen_t cast = TakeCast(m_pOwner);
  EXPECT_EQ(cast.m_iIndex, 2) << "the selected spell, not the weapon";
  EXPECT_EQ(cast.m_pTarget, m_pEnemy);
  // The same running attack is updated again after each change, so a result of true is not
  // remembered: the fit of spell and target is judged afresh every time.
  m_pEnemy->AddSpell(7, 2);
  EXPECT_TRUE(attack.Update(0.1, Context())) << "the curse stays on a target that holds it";
  m_pEnemy->RemoveSpell(7, 2);
  EXPECT_FALSE(attack.Update(0.1, Context()));
  // The fixture's target test compares the role-playing data of both characters, so the alignment
  // is changed there. The owner's is 1, which makes an enemy of 1 a friend.
  Rpg(m_pEnemy)->m_iAlignment = 1;
  EXPECT_TRUE(attack.Update(0.1, Context())) << "a friend is no target of the curse";
  // The alignment has to return to 0 as well, or the attack would still end because of the friend
  // and the effect group would go untested.
  curse->m_pInfo->m_iEffectGroup = -1;
  Rpg(m_pEnemy)->m_iAlignment = 0;
  m_pEnemy->AddSpell(7, 2);
  EXPECT_FALSE(attack.Update(0.1, Context())) << "a spell with no effect does not stay on the target";
}

TEST_F(BehaviorCombatTest, ANonPlayerWithoutASelectedSpellAttacksWithItsWeapon) {
  // The fixture's weapon link answers (5, 0) and then (5, 3). It reports success for both, but
  // only (5, 0) is filed in the spell table.
  for (int32_t weapon : {0, 3}) {
    SCOPED_TRACE(weapon);
    behaviortest::g_iWeaponIndex = weapon;
    m_pOwner->SetSpell(-1, -1, false);
    m_pOwner->m_aiSelectedSpell[0] = m_pOwner->m_aiSelectedSpell[1] = -1;
    m_pOwner->PlaceAt(P(18.5f, 0, 10));
    ai::BehaviorAttack_c attack(0.0);
    ASSERT_TRUE(attack.Start(Context()));
    EXPECT_FALSE(attack.Update(0.1, Context()));
    EXPECT_FALSE(attack.Update(0.1, Context()));
    // A weapon spell outside the table selects nothing and strikes nothing.
    EXPECT_EQ(TakeCast(m_pOwner).m_iPage, weapon == 0 ? 5 : -1);
    EXPECT_EQ(m_pOwner->m_aiSelectedSpell[0], weapon == 0 ? 5 : -1);
  }
}

TEST_F(BehaviorCombatTest, APlayerOutOfAmmunitionPausesTheGameOnlyWithTheOption) {
  hxSpell_c* arrow = Spell("arrow", 5, 1, kRpgActionRangedAttack);
  for (bool option : {true, false}) {
    SCOPED_TRACE(option);
    g_EngineSettings.m_bClPauseOutofammo = option ? 1 : 0;
    behaviortest::g_iAutoPauses = 0;
    // The heroes of both passes live until the teardown, so each needs an id of its own. The
    // fixture gives every spell the range 2.0, so the gap of 1.5 is in reach for the arrow too.
    auto* hero = Caster<behaviortest::CastingPlayer_c>(option ? 10 : 11, P(18.5f, 0, 10), 1);
    Learn(hero, arrow);
    ai::SelectCharacterSpell(hero, arrow);
    static_cast<hxCharacterInfo_c*>(hero->m_pRpgData)->m_bAmmoUsable = 0;
    hero->m_bCastingDisabled = 1;
    SetEnemy(hero, m_pEnemy);
    ai::BehaviorAttack_c attack(0.0);
    ASSERT_TRUE(attack.Start(&hero->m_AIContext));
    EXPECT_FALSE(attack.Update(0.1, &hero->m_AIContext));
    EXPECT_EQ(attack.Update(0.1, &hero->m_AIContext), option) << "out of ammunition";
    EXPECT_EQ(behaviortest::g_iAutoPauses, option ? 1 : 0);
    // The weapon link would have given index 0, so index 1 shows that the arrow was not replaced
    // by the weapon.
    EXPECT_EQ(hero->m_aiSelectedSpell[1], 1) << "a player keeps its own selection";
    hero->m_AIContext.SenseReset();
  }
}

TEST_F(BehaviorCombatTest, AFixedTargetIsCountedInEveryCopyAndLetGoWhenItLeavesTheWorld) {
  NPC_c* fixed = Caster(3, P(12, 0, 10), 0);
  auto bash = std::make_unique<ai::BehaviorBash_c>(0.0);
  ASSERT_TRUE(bash->SetAttackCharacter(Context(), fixed));
  EXPECT_EQ(bash->Target(Context()), fixed) << "before the nearest enemy";
  // Clone returns a raw pointer that the caller owns. The typed pointer below only looks into it
  // and is dead once copy is reset.
  std::unique_ptr<ai::Behavior_c> copy(bash->Clone());
  auto* clone = static_cast<ai::BehaviorBash_c*>(copy.get());
  EXPECT_EQ(clone->m_pFixedTarget, fixed);
  bash->OnObjectRemoved(fixed);
  EXPECT_EQ(bash->m_pFixedTarget, nullptr);
  EXPECT_EQ(bash->Target(Context()), m_pEnemy);
  EXPECT_EQ(clone->m_pFixedTarget, fixed) << "the copy holds its own reference";
  // The two are destroyed in different states, the first with its fixed target already let go and
  // the copy still holding its own.
  bash.reset();
  copy.reset();
  // A running behaviour restarts on a new fixed target.
  ai::BehaviorAttack_c attack(0.5);
  // The running state is set by hand, and -1.0 is a value the restart must overwrite with the full
  // pause of 0.5.
  attack.m_bRunning = 1;
  attack.m_dDelayLeft = -1.0;
  ASSERT_TRUE(attack.SetAttackCharacter(Context(), fixed));
  EXPECT_EQ(attack.m_dDelayLeft, 0.5);
  attack.OnObjectRemoved(fixed);
}
}  // namespace
