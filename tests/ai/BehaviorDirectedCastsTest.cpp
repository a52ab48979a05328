// BehaviorDirectedCastsTest.cpp -- the scripted casts, their forced requests read at the
// in-process link's server end: the words' forms and warnings; one forced cast per run past the
// rules' refusal (none for a remote owner; the teleport skill not animated); the cast on the
// selected target repeated until the spell's own use, the stop refused until then; the point by
// the target at the angles 0, pi/2 and pi, with the owner on the target; the quick turn first;
// remote and held owners.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "ai/BehaviorCasting.h"
#include "ai/BehaviorDirectedCasts.h"
#include "characters/MoveTargets.h"
#include "characters/NPCWalker.h"
#include "tests/ai/BehaviorCastSupport.h"
#include "tests/core/ScriptTestSupport.h"

namespace {
using behaviortest::P;
using Errors_t = std::vector<std::string>;
using Packets_t = std::vector<std::vector<uint8_t>>;

// Runs the scripted casts on a logged-in client and watches two outlets: the request packets at
// the link's server end, which show what was sent at once, and the character's pending cast, which
// shows what its animation started. Reading either one empties it, so a check sees just what
// happened since the last read. The owner stands at (10, 0, 10) facing +x with the enemy at (14,
// 0, 10), and the expected packets are built from those places. Tests switch the owner between
// blocked, remote and held and put it back before the next case, so that a single cause explains
// each refusal.
class BehaviorDirectedCastsTest : public behaviortest::BehaviorCastClientTest {
 protected:
  void SetUp() override {
    BehaviorCastClientTest::SetUp();
    m_pFire = Spell("fire_bolt", 7, 1, SPELL_TYPE_HORIZONTAL_ATTACK, 0x4);
    m_pCurse = Spell("curse", 7, 2, SPELL_TYPE_CURSES);
    m_pTeleport = Spell("teleport", 0, 0, SPELL_TYPE_OTHER, 0x4);
    // Made as a walker because the tests set its hold count; the static cast in Walker() relies on
    // this type.
    m_pOwner = Caster<behaviortest::Casting_T<NPC_Walker_c>>(1, P(10, 0, 10), 1);
    m_pEnemy = Caster(2, P(14, 0, 10), 0);
    // All three must be in the spell book, since a cast whose spell is not learnt does not start.
    for (const hxSpell_c* spell : {m_pFire, m_pCurse, m_pTeleport}) Learn(m_pOwner, spell);
    SetEnemy(m_pOwner, m_pEnemy);
    // Empties the link after the login, so that a test's first read holds only its own requests.
    SentCasts();
  }
  AIContext* Context() { return &m_pOwner->m_AIContext; }
  NPC_Walker_c* Walker() { return static_cast<NPC_Walker_c*>(m_pOwner); }

  hxSpell_c* m_pFire = nullptr;
  hxSpell_c* m_pCurse = nullptr;
  hxSpell_c* m_pTeleport = nullptr;
  NPC_c* m_pOwner = nullptr;
  NPC_c* m_pEnemy = nullptr;
};

TEST_F(BehaviorDirectedCastsTest, TheWordsTakeASpellAForceAnAngleAndADistance) {
  // ProduceForcedCast takes the spell alone and fails on a second argument. The force of the other
  // two must be a boolean, so 1 is refused, and the angle and the distance come as a pair of
  // numbers or not at all. The made name can differ from the word: CastToCharactersPosition makes
  // "CastToPosition".
  const struct {
    const char* m_pszCall;
    const char* m_pszError;  // empty: made
    const char* m_pszName;
    bool m_bForced;
    float m_fAngle;
    float m_fDistance;
  } kCases[] = {
      {"ProduceForcedCast('fire_bolt')", "", "ProduceForcedCast", false, 0, 0},
      {"ProduceForcedCast()", "Behavior_ProduceForcedCast: error", "", false, 0, 0},
      {"ProduceForcedCast('fire_bolt', true)", "Behavior_ProduceForcedCast: error", "", false, 0, 0},
      {"CastOnCharacter('fire_bolt')", "", "CastOnCharacter", false, 0, 0},
      {"CastOnCharacter('fire_bolt', true)", "", "CastOnCharacter", true, 0, 0},
      {"CastOnCharacter('fire_bolt', 1)", "Behavior_CastOnCharacter: args error", "", false, 0, 0},
      {"CastOnCharacter(3)", "Behavior_CastOnCharacter: args error", "", false, 0, 0},
      {"CastToCharactersPosition('fire_bolt')", "", "CastToPosition", false, 0, 0},
      {"CastToCharactersPosition('fire_bolt', true)", "", "CastToPosition", true, 0, 0},
      {"CastToCharactersPosition('fire_bolt', false, 1.5, 2)", "", "CastToPosition", false, 1.5f, 2.0f},
      {"CastToCharactersPosition('fire_bolt', false, 1.5)", "Behavior_CastToCharactersPosition: args error", "",
       false, 0, 0},
      {"CastToCharactersPosition('fire_bolt', false, 'a', 2)", "Behavior_CastToCharactersPosition: args error", "",
       false, 0, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.m_pszCall);
    const bool made = !*c.m_pszError;
    EXPECT_EQ(Run(std::string("result = Behavior.") + c.m_pszCall), made ? "true" : "false");
    EXPECT_EQ(Errors(), made ? Errors_t{} : Errors_t{c.m_pszError});
    ai::Behavior_c* behavior = Made<ai::Behavior_c>();
    ASSERT_EQ(behavior != nullptr, made);
    // A refused word leaves no behaviour, so there are no fields to compare.
    if (!behavior) continue;
    EXPECT_EQ(behavior->m_szName.Get(), std::string(c.m_pszName));
    // This cast is not one of the kind repeated until used, so it must be sorted out before the
    // static cast below.
    if (auto* once = dynamic_cast<ai::BehaviorProduceForcedCast_c*>(behavior)) {
      EXPECT_EQ(once->m_pSpell, m_pFire);
      continue;
    }
    auto* cast = static_cast<ai::BehaviorCastUntilUsed_c*>(behavior);
    EXPECT_EQ(cast->m_pSpell, m_pFire);
    EXPECT_EQ(cast->m_bForced, c.m_bForced);
    if (auto* point = dynamic_cast<ai::BehaviorCastToCharactersPosition_c*>(behavior)) {
      EXPECT_EQ(point->m_fAngle, c.m_fAngle);
      EXPECT_EQ(point->m_fDistance, c.m_fDistance);
    }
  }
  m_Record.m_pBrain = nullptr;
  EXPECT_EQ(Run("result = Behavior.CastOnCharacter('fire_bolt')"), "false");
  EXPECT_EQ(Errors(), Errors_t{"Behavior_CastOnCharacter: no brain or already opened behavior"});
  EXPECT_EQ(Run("result = Behavior.CastToCharactersPosition('fire_bolt')"), "false");
  EXPECT_EQ(Errors(), Errors_t{"Behavior_CastToCharactersPosition: no brain or already opened behavior"});
  m_Record.m_pBrain = &m_Brain;

  // Cleared only after the table of words is done; the curse is still in the spell table, but no
  // longer castable.
  m_pCurse->m_pInfo->m_uFlags &= ~kSpellInfoCastable;
  test::WarningCatcher warnings;
  ai::BehaviorProduceForcedCast_c none("nothing");
  ai::BehaviorProduceForcedCast_c curse("curse");
  ai::BehaviorCastOnCharacter_c noneOn("nothing", false);
  ai::BehaviorCastToCharactersPosition_c noneAt("nothing", false, 0.0f, 0.0f);
  // The warnings come in the order of the constructors above, each closed by a '|'. A spell that
  // is not castable is warned about and kept, while an unknown name leaves no spell.
  EXPECT_EQ(warnings.All(),
            "BehaviorProduceForcedCast_c: No such spell 'nothing'|BehaviorProduceForcedCast_c: Spell 'curse' isn't "
            "primary spell|BehaviorCastOnCharacter_c: No such spell 'nothing'|BehaviorCastToCharactersPosition_c: No "
            "such spell 'nothing'|");
  EXPECT_EQ(curse.m_pSpell, m_pCurse) << "used all the same";
  for (ai::Behavior_c* behavior : std::initializer_list<ai::Behavior_c*>{&none, &noneOn, &noneAt}) {
    // With a target selected and an enemy near, the missing spell is the only reason left for the
    // start to fail.
    Select(m_pOwner, m_pEnemy);
    EXPECT_FALSE(behavior->Start(Context())) << behavior->m_szName.Get();
  }
}

TEST_F(BehaviorDirectedCastsTest, AForcedCastGoesOncePerRunPastTheRulesRefusal) {
  ai::BehaviorProduceForcedCast_c once("fire_bolt");
  Rpg(m_pOwner)->m_iCastBlock = 1;  // the rules refuse every cast now
  ASSERT_TRUE(once.Start(Context()));
  EXPECT_TRUE(once.Update(0.1, Context())) << "one cast, then finished";
  // This cast is sent from the owner's own place, at height 0, whereas the other two forced casts
  // go out from height 1.
  EXPECT_EQ(SentCasts(), Packets_t{CastRequest(m_pOwner, m_pFire, m_pEnemy, P(10, 0, 10), P(14, 0, 10))});
  EXPECT_EQ(TakeCast(m_pOwner).m_iPage, 7) << "its animation plays after the request";
  Rpg(m_pOwner)->m_iCastBlock = 0;

  // The teleport skill goes at once, with no animation.
  ai::BehaviorProduceForcedCast_c jump("teleport");
  ASSERT_TRUE(jump.Start(Context()));
  EXPECT_TRUE(jump.Update(0.1, Context()));
  EXPECT_EQ(SentCasts(), Packets_t{CastRequest(m_pOwner, m_pTeleport, m_pEnemy, P(10, 0, 10), P(14, 0, 10))});
  // The fire bolt's pending cast was taken above, so page -1 here means that the teleport started
  // no animation.
  EXPECT_EQ(TakeCast(m_pOwner).m_iPage, -1);

  // A remote owner casts nothing, and the run finishes all the same; without the spell in the book,
  // or without a target, it never starts.
  m_pOwner->m_bNetworkManaged = 1;
  EXPECT_TRUE(once.Update(0.1, Context()));
  EXPECT_EQ(SentCasts(), Packets_t{});
  m_pOwner->m_bNetworkManaged = 0;
  // Level 0 takes the spell out of the book. It is learnt again before the enemy is removed, so
  // that the next refusal comes from the missing target alone.
  Learn(m_pOwner, m_pFire, 0.0f);
  EXPECT_FALSE(once.Start(Context()));
  Learn(m_pOwner, m_pFire);
  SetEnemy(m_pOwner, nullptr);
  EXPECT_FALSE(once.Start(Context()));
  ASSERT_TRUE(once.SetAttackCharacter(Context(), m_pEnemy));
  EXPECT_TRUE(once.Start(Context())) << "the fixed character";
}

TEST_F(BehaviorDirectedCastsTest, TheCastOnTheSelectedTargetRepeatsUntilItsSpellIsUsed) {
  ai::BehaviorCastOnCharacter_c cast("fire_bolt", false);
  // The enemy set in SetUp is near, yet the start fails: this cast asks for the selected target
  // and does not fall back on the nearest enemy.
  EXPECT_FALSE(cast.Start(Context())) << "no selected target";
  EXPECT_TRUE(cast.Update(0.1, Context())) << "finished at once";
  Select(m_pOwner, m_pEnemy);
  ASSERT_TRUE(cast.Start(Context()));
  // Two rounds are needed to see the repeat. TakeCast clears the pending cast each time, so the
  // second one must come from a new request.
  for (int run = 0; run < 2; ++run) {
    EXPECT_FALSE(cast.Update(0.1, Context()));
    const behaviortest::CastSeen_t seen = TakeCast(m_pOwner);
    EXPECT_EQ(seen.m_iIndex, 1) << "requested on every update";
    EXPECT_EQ(seen.m_pTarget, m_pEnemy);
    EXPECT_EQ(seen.m_vTo, P(14, 0, 10));
    EXPECT_FALSE(cast.Stop(Context())) << "stop refused until the spell is used";
  }
  EXPECT_EQ(m_pOwner->m_aiSelectedSpell[1], 1);
  // The curse (7, 2) shares its page with the fire bolt (7, 1), so a match on the page alone would
  // wrongly end the cast here.
  cast.OnSpellUsed(Context(), Used(m_pCurse));
  cast.OnSpellUsed(Context(), Used(nullptr));
  EXPECT_FALSE(cast.Update(0.1, Context())) << "another spell's use, or none, counts for nothing";
  EXPECT_EQ(TakeCast(m_pOwner).m_iIndex, 1);
  cast.OnSpellUsed(Context(), Used(m_pFire));
  EXPECT_TRUE(cast.Update(0.1, Context()));
  EXPECT_EQ(TakeCast(m_pOwner).m_iPage, -1) << "no second cast once the spell was used";
  EXPECT_TRUE(cast.Stop(Context()));
  // The accepted stop clears the mark of the use, which lets the same object cast again in the
  // checks below.
  EXPECT_FALSE(cast.m_bCast);

  // The rules' refusal holds the unforced cast back; a remote or held owner requests nothing.
  TakeCast(m_pOwner);
  Rpg(m_pOwner)->m_iCastBlock = 1;
  EXPECT_FALSE(cast.Update(0.1, Context()));
  EXPECT_EQ(TakeCast(m_pOwner).m_iPage, -1);
  Rpg(m_pOwner)->m_iCastBlock = 0;
  // Divide(true) makes the owner a remote one, and Divide(false) gives it back to this client.
  m_pOwner->Divide(true);
  EXPECT_FALSE(cast.Update(0.1, Context()));
  EXPECT_EQ(TakeCast(m_pOwner).m_iPage, -1);
  m_pOwner->Divide(false);
  Walker()->m_iHoldCount = 1;
  EXPECT_FALSE(cast.Update(0.1, Context()));
  EXPECT_EQ(TakeCast(m_pOwner).m_iPage, -1);
  Walker()->m_iHoldCount = 0;

  // Forced, it goes past the refusal from the owner raised by 1.0; a remote owner still sends none.
  ai::BehaviorCastOnCharacter_c forced("fire_bolt", true);
  Rpg(m_pOwner)->m_iCastBlock = 1;
  EXPECT_FALSE(forced.Update(0.1, Context()));
  // The link has not been read since SetUp, so exactly one packet here also proves that the
  // unforced casts above sent nothing.
  EXPECT_EQ(SentCasts(), Packets_t{CastRequest(m_pOwner, m_pFire, m_pEnemy, P(10, 1, 10), P(14, 0, 10))});
  m_pOwner->Divide(true);
  EXPECT_FALSE(forced.Update(0.1, Context()));
  EXPECT_EQ(SentCasts(), Packets_t{});
  m_pOwner->Divide(false);
  Rpg(m_pOwner)->m_iCastBlock = 0;
}

TEST_F(BehaviorDirectedCastsTest, TheCastAtThePointGoesByTheTargetAtItsAngle) {
  const float pi = 3.14159265f;
  // The point lies the distance away from the target, along the line from owner to target turned
  // by the angle, and 1 higher. From (10, 0, 10) to (14, 0, 10) the line is +x, so distance 2
  // gives x = 16 at angle 0, z = 12 at pi/2 and x = 12 at pi. In the last row the gap of 0.0005 is
  // too small to give a direction, and +z stands in: z = 10 + 2.
  const struct {
    float m_fAngle;
    float m_fDistance;
    D3DXVECTOR4 m_vTarget;
    D3DXVECTOR4 m_vPoint;
  } kCases[] = {
      {0.0f, 0.0f, P(14, 0, 10), P(14, 1, 10)},          // the target raised
      {0.0f, 2.0f, P(14, 0, 10), P(16, 1, 10)},          // beyond it
      {pi / 2.0f, 2.0f, P(14, 0, 10), P(14, 1, 12)},     // to its side
      {pi, 2.0f, P(14, 0, 10), P(12, 1, 10)},            // between the two
      {0.0f, 2.0f, P(10.0005f, 0, 10), P(10.0005f, 1, 12)},  // on the owner: along +z
  };
  Select(m_pOwner, m_pEnemy);
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.m_fAngle);
    // Every row keeps the target on the +x side the owner already faces, so no turn comes before
    // the cast.
    m_pEnemy->PlaceAt(c.m_vTarget);
    for (bool forced : {false, true}) {
      ai::BehaviorCastToCharactersPosition_c cast("fire_bolt", forced, c.m_fAngle, c.m_fDistance);
      ASSERT_TRUE(cast.Start(Context()));
      EXPECT_FALSE(cast.Update(0.1, Context()));
      const behaviortest::CastSeen_t seen = TakeCast(m_pOwner);
      EXPECT_EQ(seen.m_iIndex, 1);
      // The spell goes to a place, so neither the pending cast nor the packet names a character,
      // though the place is worked out from one.
      EXPECT_EQ(seen.m_pTarget, nullptr) << "no target character";
      EXPECT_NEAR(seen.m_vTo.x, c.m_vPoint.x, 1e-4f);
      EXPECT_NEAR(seen.m_vTo.y, c.m_vPoint.y, 1e-4f);
      EXPECT_NEAR(seen.m_vTo.z, c.m_vPoint.z, 1e-4f);
      const Packets_t sent = SentCasts();
      EXPECT_EQ(sent.size(), forced ? 1u : 0u) << "only the forced cast goes at once";
      if (forced) {
        // Packets are compared byte by byte, so the expected one uses the point actually cast at;
        // the table's point is only matched to within 1e-4.
        EXPECT_EQ(sent[0], CastRequest(m_pOwner, m_pFire, nullptr, P(10, 1, 10), seen.m_vTo));
      }
      EXPECT_FALSE(cast.Stop(Context()));
      cast.OnSpellUsed(Context(), Used(m_pFire));
      EXPECT_TRUE(cast.Update(0.1, Context()));
      EXPECT_EQ(SentCasts(), Packets_t{}) << "no second cast once the spell was used";
      EXPECT_EQ(TakeCast(m_pOwner).m_iPage, -1);
      EXPECT_TRUE(cast.Stop(Context()));
    }
  }
}

TEST_F(BehaviorDirectedCastsTest, TheCastAtThePointTurnsFirstAndAHeldOwnerNeverCasts) {
  ai::BehaviorCastToCharactersPosition_c cast("fire_bolt", true, 0.0f, 0.0f);
  SetEnemy(m_pOwner, m_pEnemy);
  // Unlike the cast on the selected target, this one accepts the nearest enemy when nothing is
  // selected.
  ASSERT_TRUE(cast.Start(Context())) << "the nearest enemy without a selection";
  // Being forced gets a cast past the rules' refusal but not past a hold.
  Walker()->m_iHoldCount = 1;
  EXPECT_FALSE(cast.Update(0.1, Context()));
  EXPECT_EQ(SentCasts(), Packets_t{}) << "held: nothing, forced or not";
  Walker()->m_iHoldCount = 0;
  // The enemy is now along +z, a quarter turn from the owner's +x facing, so the next update
  // starts the turn and sends nothing.
  m_pEnemy->PlaceAt(P(10, 0, 14));  // to the owner's side
  EXPECT_FALSE(cast.Update(0.1, Context()));
  EXPECT_EQ(SentCasts(), Packets_t{}) << "turning first";
  // The turn runs in the owner's own Update, without the behaviour. At most five steps of 0.01 s
  // are given, so a slow turn fails the assertion instead of looping on.
  for (int step = 0; step < 5 && !CharacterFacesWithin(m_pOwner, m_pEnemy, ai::kCastFacingAngle); ++step)
    m_pOwner->Update(0.01);
  ASSERT_TRUE(CharacterFacesWithin(m_pOwner, m_pEnemy, ai::kCastFacingAngle)) << "turned in 0.02 s";
  // Facing the enemy at last, the behaviour sends its one request on the first update after the
  // turn.
  EXPECT_FALSE(cast.Update(0.1, Context()));
  EXPECT_EQ(SentCasts().size(), 1u);
}
}  // namespace
