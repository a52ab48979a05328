// PerceptionIdentityTest.cpp -- the presence, relation and identity tests: hostility one-sided for
// chatter, alignment and strategy parsing and its warning, the names of actors (brain "0", the
// special name and brain on one character), scary points over a scale (0 included), the child
// limit truncated, the active party character, dead bodies, and the 0.125 s swing.
#include <gtest/gtest.h>

#include <cstdio>
#include <deque>

#include "ai/PerceptionIdentity.h"
#include "rpg/CharacterQuestTable.h"
#include "rpg/rpgCharacterTable.h"
#include "tests/ai/PerceptionTestSupport.h"

namespace {
using namespace perceptiontest;

// Fixture for terms built from script text. A test builds a term, sets plain fields on the owner
// and the added characters, then refreshes the context with Sense or Select before asking. Holds
// asks a yes-or-no term for its bare condition; Eval asks for the value, which may still be
// swinging.
class PerceptionIdentityTest : public PerceptionWorldTest {
 protected:
  void SetUp() override {
    PerceptionWorldTest::SetUp();
    Words(g_PerceptionIdentityWords);
  }
  void TearDown() override {
    // Tests lend characters brains they do not own, such as m_Patrol, which is a member of this
    // fixture. The pointers are dropped before the base teardown, so nothing there can reach a
    // brain through them.
    for (NPC_c* character : m_Characters) character->m_pActiveBrain = nullptr;
    PerceptionWorldTest::TearDown();
  }
  // The character's row of the character table (its tech name) and quest record (its special name).
  void Name(NPC_c* character, const char* tech, const char* special = "") {
    m_Records.emplace_back();
    m_Records.back().m_szTechName = tech;
    Rpg(character)->m_pCharacterRecord = &m_Records.back();
    m_Quests.emplace_back();
    // The copy is bounded by the size of the key array and always ends with a zero; a longer name
    // would be cut, not written past the end.
    std::snprintf(m_Quests.back().m_szKey, sizeof m_Quests.back().m_szKey, "%s", special);
    Rpg(character)->m_pQuestRecord = &m_Quests.back();
  }
  // The cast is unchecked, so the term must derive from PerceptionBinary_c. Test skips the swing
  // that Update gives to Eval, so the answer follows the current state at once.
  bool Holds(ai::Perception_c* term) { return static_cast<ai::PerceptionBinary_c*>(term)->Test(Context()); }

  // Characters keep pointers to these elements. A deque leaves existing elements in place when
  // another is appended at its end; a vector could move them and leave earlier characters with
  // dangling pointers.
  std::deque<RpgCharacterRecord_t> m_Records;
  std::deque<CharacterQuestRecord_t> m_Quests;
  // A second brain, so that two actors can run brains with different names in one test.
  ai::BrainFuzzy_c m_Patrol{"patrol"};
};

TEST_F(PerceptionIdentityTest, HostilityIsTheOwnersViewAndOneSidedForChatter) {
  ai::Perception_c* hostile = Build("Perception.CharacterHostile(1)");
  ai::Perception_c* friendly = Build("Perception.CharacterFriendly(1)");
  ASSERT_TRUE(hostile && friendly);
  NPC_c* target = Add(EVIL, 10.0f);
  const struct {
    int32_t m_iOwner, m_iTarget;
    bool m_bHostile;
  } rows[] = {{CHATTER, EVIL, true}, {EVIL, CHATTER, false}, {GOOD, EVIL, true},
              {EVIL, GOOD, true},    {NEUTRAL, EVIL, false}, {CHATTER, CHATTER, false}};
  // The order of the pair matters: a CHATTER owner finds an EVIL target hostile, while an EVIL
  // owner finds a CHATTER target friendly. GOOD and EVIL are hostile both ways.
  for (const auto& row : rows) {
    m_pOwner->m_iAlignment = row.m_iOwner;
    target->m_iAlignment = row.m_iTarget;
    Select(target);
    EXPECT_EQ(Holds(hostile), row.m_bHostile) << row.m_iOwner << " " << row.m_iTarget;
    // With a target the two terms are opposites. The checks after the loop show that friendly is
    // still not a plain negation of hostile, since a missing target makes both false.
    EXPECT_EQ(Holds(friendly), !row.m_bHostile) << row.m_iOwner << " " << row.m_iTarget;
  }
  // Without a target neither holds.
  Sense();
  EXPECT_FALSE(Holds(hostile));
  EXPECT_FALSE(Holds(friendly));
}

TEST_F(PerceptionIdentityTest, AlignmentsAndStrategiesParseAndOnlyTheTargetsStrategyWarns) {
  test::WarningCatcher warnings;
  const struct {
    const char* m_pWord;
    const char* m_pText;
    int32_t m_iValue;
    bool m_bWarns;
  } rows[] = {
      {"SelfAlignment", "evil", EVIL, false},      {"SelfAlignment", " Chatter ", CHATTER, false},
      {"SelfAlignment", "wicked", NEUTRAL, false}, {"CharacterAlignment", "GOOD", GOOD, false},
      {"SelfStrategy", " beast ", 2, false},       {"SelfStrategy", "dunno", 3, false},
      {"CharacterStrategy", "Beast", 2, false},    {"CharacterStrategy", "cleric", 1, false},
      {"CharacterStrategy", " beast", 3, true},    {"CharacterStrategy", "dunno", 3, true},
  };
  // In these rows letter case does not matter, but blanks can: ' beast ' gives 2 for SelfStrategy,
  // while ' beast' falls to 3 for CharacterStrategy and warns. An unknown alignment becomes
  // NEUTRAL silently.
  for (const auto& row : rows) {
    // Cleared for each row, so that the comparison at the end of the loop sees the text of this
    // row's term alone.
    warnings.Clear();
    ClearTerms();
    ai::Perception_c* term = Build(std::string("Perception.") + row.m_pWord + "(1, '" + row.m_pText + "')");
    ASSERT_TRUE(term) << row.m_pWord;
    const bool alignment = std::string(row.m_pWord).find("Alignment") != std::string::npos;
    // The Character terms are read through the Self classes as well. These unchecked casts hold as
    // long as CharacterAlignment and CharacterStrategy terms are built on those classes.
    const int32_t value = alignment ? static_cast<ai::PerceptionSelfAlignment_c*>(term)->m_iAlignment
                                    : static_cast<ai::PerceptionSelfStrategy_c*>(term)->m_iStrategy;
    EXPECT_EQ(value, row.m_iValue) << row.m_pWord << " '" << row.m_pText << "'";
    // The text names the class and not the script word, and the bar closes one warning. Comparing
    // the whole string also rules out a second warning.
    const std::string expected = row.m_bWarns ? std::string("PerceptionSelfStrategy_c: bad strategy '") +
                                                    row.m_pText + "', treating as UNDEFINED|"
                                              : "";
    EXPECT_EQ(warnings.All(), expected) << row.m_pWord << " '" << row.m_pText << "'";
  }
  // The tests compare the owner's or the target's values.
  ClearTerms();
  ai::Perception_c* self = Build("Perception.SelfAlignment(1, 'evil')");
  ai::Perception_c* other = Build("Perception.CharacterStrategy(1, 'cleric')");
  ai::Perception_c* selfStrategy = Build("Perception.SelfStrategy(1, 'BEAST')");
  // Owner and target get different values, strategy 2 against 1 and EVIL against GOOD, so a term
  // that read the wrong character would fail.
  m_pOwner->m_iAlignment = EVIL;
  Rpg(m_pOwner)->m_iStrategy = 2;
  NPC_c* cleric = Add(GOOD, 10.0f);
  Rpg(cleric)->m_iStrategy = 1;
  Select(cleric);
  EXPECT_TRUE(Holds(self));
  EXPECT_TRUE(Holds(other));
  EXPECT_TRUE(Holds(selfStrategy));
  Sense();
  EXPECT_FALSE(Holds(other)) << "no target";
}

TEST_F(PerceptionIdentityTest, NamesAreLookedForAmongTheActorsExactly) {
  NPC_c* wolf = Add(NEUTRAL, 10.0f);
  NPC_c* mage = Add(NEUTRAL, 11.0f);
  NPC_c* other = Add(NEUTRAL, 12.0f);
  Name(wolf, "wolf");
  Name(mage, "mage", "old_mage");
  Name(other, "villager");
  // The mage runs the fixture's brain, which the rows call 'guard', and the villager runs
  // 'patrol'. So 'old_mage' with 'patrol' finds each half on a different actor and must fail.
  mage->m_pActiveBrain = m_pBrain;
  other->m_pActiveBrain = &m_Patrol;
  const struct {
    const char* m_pLine;
    bool m_bHolds;
  } rows[] = {
      {"Perception.SpecialBrain(1, '0')", true},  // the wolf has no active brain
      {"Perception.SpecialBrain(1, 'patrol')", true},
      {"Perception.SpecialBrain(1, 'Patrol')", false},
      {"Perception.SpecialTechname(1, 'wolf')", true},
      {"Perception.SpecialTechname(1, 'old_mage')", false},
      {"Perception.SpecialCharacterBrain(1, 'old_mage', 'guard')", true},
      // The name on one character and the brain on another do not do.
      {"Perception.SpecialCharacterBrain(1, 'old_mage', 'patrol')", false},
      {"Perception.SpecialCharacterBrain(1, 'villager', 'patrol')", true},
      {"Perception.SpecialCharacter(1, 'old_mage')", true},
      {"Perception.SpecialCharacter(1, 'mage')", false},
      {"Perception.SpecialCharacter(1, 'wolf')", true},  // no quest name: the tech name
  };
  for (const auto& row : rows) {
    ClearTerms();
    ai::Perception_c* term = Build(row.m_pLine);
    ASSERT_TRUE(term) << row.m_pLine;
    // The order counts: Sense refreshes the context, SelectTarget lets the term look through it,
    // and Eval then reports on what was found.
    Sense();
    term->SelectTarget(Context());
    EXPECT_EQ(Eval(term), row.m_bHolds ? 1.0f : 0.0f) << row.m_pLine;
  }
  ClearTerms();
  // This word accepts the special name that SpecialTechname refused above. It judges the selected
  // target alone: with the wolf selected the answer is 0, although the mage is still among the
  // actors.
  ai::Perception_c* targetName = Build("Perception.CharacterSpecialTechname(1, 'old_mage')");
  Select(mage);
  EXPECT_EQ(Eval(targetName), 1.0f);
  Select(wolf);
  EXPECT_EQ(Eval(targetName), 0.0f);
}

TEST_F(PerceptionIdentityTest, ScaryPointsOverTheScaleAndTheChildLimitTruncated) {
  ai::Perception_c* scary = Build("Perception.CharacterScary(1, 50)");
  ai::Perception_c* byZero = Build("Perception.CharacterScary(1, 0)");
  ai::Perception_c* children = Build("Perception.NumChildrenLow(1, 'imp', 2.9)");
  ai::Perception_c* nan = Build("Perception.NumChildrenLow(1, 'imp', 0/0)");
  ASSERT_TRUE(scary && byZero && children && nan);
  NPC_c* target = Add(NEUTRAL, 10.0f);
  const struct {
    float m_fPoints, m_fScaled, m_fByZero;
  } rows[] = {{25, 0.5f, 1}, {80, 1, 1}, {0, 0, 0}, {-5, 0, 0}};
  // The value is points over scale, held between 0 and 1: 25 / 50 is 0.5, 80 / 50 is cut to 1, and
  // -5 gives 0. With a scale of 0, positive points give 1 and the others 0.
  for (const auto& row : rows) {
    Rpg(target)->m_fScaryPoints = row.m_fPoints;
    Select(target);
    EXPECT_EQ(Eval(scary), row.m_fScaled) << row.m_fPoints;
    EXPECT_EQ(Eval(byZero), row.m_fByZero) << row.m_fPoints;
  }
  Sense();
  EXPECT_EQ(Eval(scary), 0.0f) << "no target";
  // 2.9 becomes 2 and the comparison is strict: one child is below the limit, two are not. Without
  // the truncation two children would still count as low.
  EXPECT_EQ(static_cast<ai::PerceptionNumChildrenLow_c*>(children)->m_iLimit, 2);
  m_pOwner->m_iChildCount = 1;
  EXPECT_TRUE(Holds(children));
  m_pOwner->m_iChildCount = 2;
  EXPECT_FALSE(Holds(children));
  // The NaN from 0/0 is pinned to the smallest 32-bit integer. No count can be below that, so the
  // term does not hold.
  EXPECT_EQ(static_cast<ai::PerceptionNumChildrenLow_c*>(nan)->m_iLimit, INT32_MIN);
  EXPECT_FALSE(Holds(nan));
}

TEST_F(PerceptionIdentityTest, ThePartysActiveCharacterAndThePlayersAround) {
  ai::Perception_c* playerHostile = Build("Perception.PlayerHostile(1)");
  ai::Perception_c* inRange = Build("Perception.PlayerInVisionRange(1)");
  ai::Perception_c* seen = Build("Perception.VisibleByPlayers(1)");
  ASSERT_TRUE(playerHostile && inRange && seen);
  EXPECT_FALSE(Holds(playerHostile)) << "no active party character";
  m_pOwner->m_iAlignment = EVIL;
  NPC_c* hero = Add(GOOD, 12.0f, true);
  PartyAdd(hero);
  // Set after joining the party; this flag marks the member whose alignment PlayerHostile compares
  // with the owner's.
  hero->m_uPartyFlags |= NPC_PARTY_ACTIVE;
  // No Sense has run since the hero was added, so this term reads the party directly. The two
  // terms about seeing players are asked after Sense and SelectTarget.
  EXPECT_TRUE(Holds(playerHostile));
  Sense();
  for (ai::Perception_c* term : {playerHostile, inRange, seen}) term->SelectTarget(Context());
  EXPECT_TRUE(Holds(inRange));
  EXPECT_TRUE(Holds(seen));
  // The character the player controls is never hostile to itself.
  PartyRemoveAll();
  PartyAdd(m_pOwner);
  m_pOwner->m_uPartyFlags |= NPC_PARTY_ACTIVE;
  EXPECT_FALSE(Holds(playerHostile));
}

TEST_F(PerceptionIdentityTest, ADeadBodyCountsWhileItLiesDeadOffTheMinimap) {
  ai::Perception_c* body = Build("Perception.DeadBody(1)");
  ai::Perception_c* noBody = Build("Perception.NoDeadBody(1)");
  ASSERT_TRUE(body && noBody);
  body->SelectTarget(Context());
  EXPECT_FALSE(Holds(body));
  EXPECT_TRUE(Holds(noBody)) << "no body";
  NPC_c* corpse = Add(NEUTRAL, 10.0f);
  Rpg(corpse)->m_fHealth = 0.0f;
  Sense();
  body->SelectTarget(Context());
  // The context remembers the corpse from here on. The later changes to the minimap flag and the
  // health come without a new Sense, so the terms must check both each time they are asked.
  ASSERT_EQ(Context()->m_pDeadBody, corpse);
  EXPECT_FALSE(Holds(body)) << "still on the minimap";
  // SelectTarget is called on the DeadBody term alone, yet NoDeadBody gives the opposite answer at
  // each step, through the same context.
  EXPECT_TRUE(Holds(noBody));
  corpse->m_bOnMinimap = 0;
  EXPECT_TRUE(Holds(body));
  EXPECT_FALSE(Holds(noBody));
  Rpg(corpse)->m_fHealth = 5.0f;  // raised meanwhile
  EXPECT_FALSE(Holds(body));
  EXPECT_TRUE(Holds(noBody));
}

TEST_F(PerceptionIdentityTest, ATestThatTurnsTrueSwingsUpOverAnEighthOfASecond) {
  ai::Perception_c* term = Build("Perception.SelfAlignment(2, 'good')");
  ASSERT_TRUE(term);
  EXPECT_EQ(term->m_fWeight, 2.0f) << "kept as given";
  auto* binary = static_cast<ai::PerceptionBinary_c*>(term);
  EXPECT_EQ(binary->m_fTimeConstant, 0.125f);
  m_pOwner->m_iAlignment = EVIL;
  // Forty steps of 0.05 s make 2 s, far more than the 0.125 s swing, so the term has settled at 0
  // before the condition changes.
  for (int i = 0; i < 40; ++i) term->Update(0.05, Context());
  EXPECT_EQ(Eval(term), 0.0f);
  m_pOwner->m_iAlignment = GOOD;
  term->Update(0.05, Context());
  // The rise is linear: 0.05 / 0.125 is 0.4, and the next 0.075 s adds 0.6 to reach 1. The weight
  // of 2 does not enter this value.
  EXPECT_NEAR(Eval(term), 0.4f, 1e-6f);
  term->Update(0.075, Context());
  EXPECT_NEAR(Eval(term), 1.0f, 1e-6f);
  // Stopping drops the swing. Without an Update the next Eval goes straight from 1 to 0 instead of
  // sliding down.
  term->OnBehaviorStop();
  m_pOwner->m_iAlignment = EVIL;
  EXPECT_EQ(Eval(term), 0.0f) << "after a stop the bare condition";
}

TEST_F(PerceptionIdentityTest, TheWordsRefuseWrongArgumentsWithTheirTexts) {
  const struct {
    const char* m_pLine;
    const char* m_pError;
  } lines[] = {
      {"Perception.CharacterFriendly()", "Perception_CharacterFriendly error"},
      {"Perception.DeadBody(1, 2)", "Perception_DeadBody error"},
      {"Perception.CustomInVisionRange('x')", "Perception_PlayerInVisionRange: error"},
      {"Perception.VisibleByPlayers()", "Perception_VisiblePlayers error"},
      {"Perception.SelfAlignment(1)", "Perception_SelfAlignment: error"},
      {"Perception.CharacterStrategy(1, 2)", "Perception_CharacterStrategy: error"},
      {"Perception.NumChildrenLow(1, 2, 3)", "Perception_NumChildrenLow error"},
      {"Perception.SpecialCharacterBrain(1, 'a')", "Perception_SpecialCharacterBrain: error"},
      {"Perception.CharacterScary(1, 'big')", "Perception_CharacterScary: error"},
  };
  // The expected texts are written out in full because they cannot be derived from the words:
  // CustomInVisionRange reports as PlayerInVisionRange, VisibleByPlayers as VisiblePlayers, and
  // some have a colon while others do not.
  for (const auto& line : lines) {
    EXPECT_EQ(Run(std::string("result = ") + line.m_pLine), "false") << line.m_pLine;
    EXPECT_EQ(Errors(), Errors_t{line.m_pError}) << line.m_pLine;
  }
  // A refused line must leave nothing behind: none of the nine calls may have added a term.
  EXPECT_EQ(TermCount(), 0);
  // Names are cut to 31 characters.
  ai::Perception_c* term = Build("Perception.SpecialBrain(1, '" + std::string(40, 'b') + "')");
  ASSERT_TRUE(term);
  EXPECT_EQ(std::string(static_cast<ai::PerceptionSpecialBrain_c*>(term)->m_szName.Get()),
            std::string(31, 'b'));
}
}  // namespace
