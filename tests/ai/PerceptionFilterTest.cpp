// PerceptionFilterTest.cpp -- the target filters on a small world: which proposal survives in
// attachment order (and the overriding ones), the untouched filters, the scans' criteria and
// ties, the random choice, names, heal thresholds, the spell filters, the remembered characters
// (counted, forgotten when removed, streamed by id), the Lua and dialogue filters, the words'
// texts, and that choosing allocates nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <memory>
#include <set>

#include "ai/PerceptionFilter.h"
#include "characters/ObjectIdTables.h"
#include "characters/PlayerCerebellum.h"
#include "core/NamedRandomGenerators.h"
#include "core/RandomLcg.h"
#include "net/GameClient.h"
#include "rpg/rpgCharacterTable.h"
#include "spells/hxSpell.h"
#include "tests/ai/PerceptionTestSupport.h"

namespace {
using namespace perceptiontest;

// What the filters of the behaviour chose: whether a target was selected, and whom.
struct Choice_t {
  // Tells an untouched selection from an empty one: both have a null target, but a filter that
  // looked and found nobody has marked the selection as made.
  bool m_bSelected;
  SceneObject_c* m_pTarget;
};

// A party member's order machine frozen in one state.
class FixedCerebellum_c : public PlayerCerebellum_i {
 public:
  explicit FixedCerebellum_c(int32_t state) : m_iState(state) {}
  void Run() override {}
  void Update(double) override {}
  int32_t GetStateKind() const override { return m_iState; }
  String_T<256> GetStateName() const override { return "fixed"; }
  void OnAttackHit() override {}
  void OnActionAnimationOver() override {}
  void RestorePartyMark() override {}
  // Open to the tests, which change it on a living player, for example from bashing to walking.
  int32_t m_iState;
};

// Builds filters from their words and runs one selection round over a small set of characters.
// Filters replaces the terms, Choose senses afresh and collects the proposals, and Name,
// Registered and Earlier prepare or order the characters that the expectations refer to.
class PerceptionFilterTest : public PerceptionWorldTest {
 protected:
  void SetUp() override {
    PerceptionWorldTest::SetUp();
    Words(g_PerceptionFilterWords);
    ResetObjectIdTables();
    // A fixed seed lets the strategy test follow the generator with a local state that also starts
    // at 0.
    g_PerceptionFilterRandom.SetSeed(0);
  }
  void TearDown() override {
    for (NPC_c* character : m_Characters) {
      // A test may lend a character the fixture's brain, which the character does not own, so the
      // pointer is taken away before the characters are destroyed.
      character->m_pActiveBrain = nullptr;
      if (auto* player = dynamic_cast<Player_c*>(character)) {
        // The orders go first, because the tests count a reference for each order target they set;
        // the state machine was created by the test and is deleted here.
        player->ClearOrders();
        delete player->m_pCerebellum;
        player->m_pCerebellum = nullptr;
      }
    }
    // Memory filters hold counted references to characters, so they are destroyed before the base
    // teardown deals with the world.
    ClearTerms();
    ResetObjectIdTables();
    PerceptionWorldTest::TearDown();
  }
  // A fresh sense step, then every term's proposal in attachment order.
  Choice_t Choose() {
    Sense();
    // The loop does not stop at the first choice. Whether a later filter respects an earlier
    // target or overrides it is decided inside the filters, and that is what the tests look at.
    for (int32_t i = 0; i < TermCount(); ++i) Term(i)->SelectTarget(Context());
    // The target alone cannot tell whether somebody chose, so the flag of the sense step is read
    // along with it.
    return {(Context()->m_Computed2 & SENSE2_CUSTOM) != 0, Context()->m_pCustom};
  }
  // Builds the filters of the lines on a fresh behaviour.
  void Filters(std::initializer_list<const char*> lines) {
    ClearTerms();
    for (const char* line : lines) ASSERT_TRUE(Build(std::string("Perception.") + line)) << line;
  }
  void Name(NPC_c* character, const char* tech) {
    m_Records.emplace_back();
    m_Records.back().m_szTechName = tech;
    Rpg(character)->m_pCharacterRecord = &m_Records.back();
  }
  // Of the two, the one met first among the gathered actors (the world files the characters of
  // one tile in an order of its own).
  NPC_c* Earlier(NPC_c* a, NPC_c* b) {
    // Gathering works on the current sense step, so a fresh one is started to keep the order in
    // line with the characters' present places.
    Sense();
    Context()->SenseGatherActors();
    for (int32_t i = 0; i < Context()->m_iActorCount; ++i)
      if (Context()->m_apActors[i] == a || Context()->m_apActors[i] == b) return Context()->m_apActors[i];
    return nullptr;
  }
  NPC_c* Registered(int32_t alignment, float x, bool player = false) {
    NPC_c* character = Add(alignment, x, player);
    // An expectation instead of an assertion, since GoogleTest's fatal assertions can only be used
    // in functions that return void. The entry is what lets a parent id or a streamed id find the
    // character again.
    EXPECT_TRUE(ObjectIdRegister(OBJECT_IDS_CHARACTERS, character->m_uNetworkId, character));
    return character;
  }

  // Characters keep plain pointers to these records. A deque leaves its elements in place when
  // more are added at the end, where a growing vector would move them.
  std::deque<RpgCharacterRecord_t> m_Records;
  CharacterBrainNotice_t m_Notice;
};

// A filter that finds nobody still makes a proposal, but an empty one, and the next filter may
// fill it. Once somebody is proposed, ordinary filters leave the choice alone, so swapping the two
// lines swaps the result.
TEST_F(PerceptionFilterTest, TheFirstProposalOfSomebodyWinsInAttachmentOrder) {
  m_pOwner->m_iAlignment = GOOD;
  Filters({"FilterNearestEnemy()", "FilterSelf()"});
  EXPECT_EQ(Choose().m_pTarget, m_pOwner) << "no enemy yet: the empty proposal leaves it open";
  NPC_c* enemy = Add(EVIL, 12.0f);
  EXPECT_EQ(Choose().m_pTarget, enemy);
  Filters({"FilterSelf()", "FilterNearestEnemy()"});
  EXPECT_EQ(Choose().m_pTarget, m_pOwner);
  // Hitman overrides an earlier choice while it remembers somebody.
  Filters({"FilterSelf()", "FilterHitman()"});
  EXPECT_EQ(Choose().m_pTarget, m_pOwner);
  m_Notice.m_pFirst = enemy;
  // Term 1 is the hitman filter, second in the list. Before this hit it remembers nobody and lets
  // the earlier choice stand.
  Term(1)->OnHit(Context(), m_Notice);
  EXPECT_EQ(Choose().m_pTarget, enemy);
  // A filter weighs 0 and keeps the pending operators.
  m_Record.m_iPendingBinary = 1;
  ai::Perception_c* filter = Build("Perception.FilterSelf()");
  EXPECT_EQ(filter->m_fWeight, 0.0f);
  EXPECT_EQ(filter->m_iBinaryOp, 1);
  // The reading of 1 is not multiplied by the weight of 0, so Evaluate gives the bare value and
  // the weight is kept apart.
  EXPECT_EQ(filter->Evaluate(Context()), 1.0f);
}

TEST_F(PerceptionFilterTest, UntouchedFiltersLeaveTheSelectionOpenAndOthersMarkIt) {
  const struct {
    const char* m_pLine;
    // True where the filter marks the selection even though the world holds nobody for it to find.
    bool m_bSelected;
  } rows[] = {
      {"FilterPlayer()", false},
      {"FilterEnemyPlayer()", true},
      {"FilterNearestEnemyAny()", false},
      {"FilterNearestEnemy()", true},
      {"FilterCustom()", false},
      {"FilterCryMenace()", false},
      {"FilterPlayerByName('hero')", false},
      {"FilterParentTarget(1, 2)", false},
      {"FilterDeadBody()", true},
      {"FilterScariestEnemy()", true},
      {"FilterDialog(1)", false},
  };
  for (const auto& row : rows) {
    Filters({row.m_pLine});
    const Choice_t choice = Choose();
    EXPECT_EQ(choice.m_bSelected, row.m_bSelected) << row.m_pLine;
    EXPECT_EQ(choice.m_pTarget, nullptr) << row.m_pLine;
  }
  // With a hostile player in sight both player filters take it; a friendly one only FilterPlayer.
  m_pOwner->m_iAlignment = EVIL;
  NPC_c* hero = Add(GOOD, 14.0f, true);
  Filters({"FilterPlayer()"});
  EXPECT_EQ(Choose().m_pTarget, hero);
  // The hero is in sight as before, and only its hostility ends. This separates the filter for any
  // player from the one for enemies, which then makes an empty proposal.
  hero->m_iAlignment = NEUTRAL;
  EXPECT_EQ(Choose().m_pTarget, hero);
  Filters({"FilterEnemyPlayer()"});
  const Choice_t choice = Choose();
  EXPECT_TRUE(choice.m_bSelected);
  EXPECT_EQ(choice.m_pTarget, nullptr);
}

TEST_F(PerceptionFilterTest, TheEnemyScansFollowTheirCriteriaAndHostilityIsTheOwnersView) {
  m_pOwner->m_iAlignment = GOOD;
  NPC_c* big = Add(EVIL, 10.0f);
  NPC_c* small = Add(EVIL, 11.0f);
  NPC_c* friendly = Add(GOOD, 9.0f);
  Rpg(big)->m_afCharacteristics[RPG_MAX_HP] = 300.0f;
  Rpg(small)->m_afCharacteristics[RPG_MAX_HP] = 80.0f;
  Rpg(small)->m_fHealth = 80.0f;
  Rpg(big)->m_fHealth = 1.0f;  // nearly dead, yet the largest maximum
  // The smallest maximum of all belongs to a character that is not hostile, so the weakest scan
  // would pick it if hostility were not checked.
  Rpg(friendly)->m_afCharacteristics[RPG_MAX_HP] = 5.0f;
  Filters({"FilterWeakestEnemy()"});
  EXPECT_EQ(Choose().m_pTarget, small);
  Filters({"FilterStrongestEnemy()"});
  EXPECT_EQ(Choose().m_pTarget, big);
  // The maximum health of 80 stays below the other's 300, so only the damage of 400 can turn the
  // choice of the strongest.
  Rpg(small)->m_afCharacteristics[RPG_PHYSICAL_DAMAGE_MIN] = 400.0f;
  Rpg(small)->m_afCharacteristics[RPG_PHYSICAL_DAMAGE_MAX] = 400.0f;
  EXPECT_EQ(Choose().m_pTarget, small) << "the damage counts too";
  // Scary points must exceed -10; equal points go to the earlier actor.
  Filters({"FilterScariestEnemy()"});
  Rpg(big)->m_fScaryPoints = -10.0f;
  // One value lies exactly on the bound and one below it, so neither exceeds -10 and nobody is
  // proposed.
  Rpg(small)->m_fScaryPoints = -12.0f;
  EXPECT_EQ(Choose().m_pTarget, nullptr);
  Rpg(big)->m_fScaryPoints = 4.0f;
  Rpg(small)->m_fScaryPoints = 4.0f;
  EXPECT_EQ(Choose().m_pTarget, Earlier(big, small));
  // Chatter is hostile to evil, evil not to chatter.
  m_pOwner->m_iAlignment = CHATTER;
  Filters({"FilterWeakestEnemy()"});
  // The weakest is still the one with a maximum of 80 against 300, although its damage has just
  // made it the strongest; the two scans do not use the same measure.
  EXPECT_EQ(Choose().m_pTarget, small);
  m_pOwner->m_iAlignment = EVIL;
  // Now the roles are turned round: the evil owner passes over both chatter characters and takes
  // the good one, the only one left that it is hostile to.
  big->m_iAlignment = small->m_iAlignment = CHATTER;
  EXPECT_EQ(Choose().m_pTarget, friendly);
}

// The owner stands at x = 8, which puts the clerics 6, 2 and 3 away and the beast 1. Strategy 1
// answers to the cleric word and 2 to the beast word. The beast is both the weakest and the
// nearest, so it would win the cleric rows if the strategy were ignored.
TEST_F(PerceptionFilterTest, StrategiesChooseByModeAndAnyShufflesWithItsOwnGenerator) {
  m_pOwner->m_iAlignment = GOOD;
  NPC_c* far = Add(GOOD, 2.0f);
  NPC_c* nearOne = Add(GOOD, 6.0f);
  NPC_c* nearTwo = Add(GOOD, 11.0f);
  NPC_c* beast = Add(GOOD, 9.0f);
  for (NPC_c* cleric : {far, nearOne, nearTwo}) {
    Rpg(cleric)->m_iStrategy = 1;
    Rpg(cleric)->m_fHealth = 40.0f;
  }
  Rpg(far)->m_fHealth = 70.0f;
  Rpg(beast)->m_iStrategy = 2;
  Rpg(beast)->m_fHealth = 10.0f;
  // 40 % and 40 %: the nearer (3D) of the two.
  Filters({"FilterFriendByStrategy('CLERIC', 'weakest')"});
  EXPECT_EQ(Choose().m_pTarget, nearOne);
  // At x = 9 this cleric is 1 away instead of 3, nearer than the other one at 2, and the tie at 40
  // percent falls to it.
  MoveTo(nearTwo, 9.0f);
  EXPECT_EQ(Choose().m_pTarget, nearTwo);
  Filters({"FilterFriendByStrategy(' cleric ', 'Farthest')"});
  // The blanks around the strategy and the capital in the mode change nothing: both words are
  // compared without them.
  EXPECT_EQ(Choose().m_pTarget, far);
  Filters({"FilterFriendByStrategy('cleric', 'closest')"});
  EXPECT_EQ(Choose().m_pTarget, nearTwo);
  // "any" (and an unknown mode word) shuffles a copy of the actors with its generator.
  Filters({"FilterFriendByStrategy('cleric', 'whoever')"});
  std::set<SceneObject_c*> chosen;
  // Starts where SetUp seeded the filters' generator. It still matches here only because the
  // weakest, farthest and closest modes above drew nothing from it.
  uint32_t state = 0;
  for (int i = 0; i < 12; ++i) {
    Sense();
    Context()->SenseGatherActors();
    NPC_c* copy[kSenseActors];
    const int32_t count = Context()->m_iActorCount;
    // The expected shuffle works on a copy too, so the gathered order that both sides start from
    // stays as it is.
    for (int32_t a = 0; a < count; ++a) copy[a] = Context()->m_apActors[a];
    // One draw for each gathered actor, taken over the whole range every time. The number of draws
    // matters as much as their values: a single one more or less would shift every later round.
    for (int32_t a = 0; a < count; ++a) std::swap(copy[a], copy[RandomLcgIndex(&state, uint32_t(count))]);
    NPC_c* expected = nullptr;
    // The first cleric in shuffled order is the pick; the beast may come earlier and is skipped.
    for (int32_t a = 0; a < count && !expected; ++a)
      if (Rpg(copy[a])->m_iStrategy == 1) expected = copy[a];
    const Choice_t choice = Choose();
    EXPECT_EQ(choice.m_pTarget, expected) << i;
    chosen.insert(choice.m_pTarget);
  }
  EXPECT_GT(chosen.size(), 1u) << "the pick varies with the generator's state";
  // Enemies of a strategy: hostile ones only.
  Filters({"FilterEnemyByStrategy('beast', 'closest')"});
  // The beast shares the owner's alignment at first, so a matching strategy alone is not enough
  // for the enemy filter.
  EXPECT_EQ(Choose().m_pTarget, nullptr);
  beast->m_iAlignment = EVIL;
  EXPECT_EQ(Choose().m_pTarget, beast);
}

TEST_F(PerceptionFilterTest, NamesPickTheFirstActorAndCharTargetStopsThere) {
  NPC_c* wolf = Add(EVIL, 10.0f);
  NPC_c* guard = Add(GOOD, 11.0f);
  NPC_c* hero = Add(GOOD, 12.0f, true);
  NPC_c* heroTwo = Add(GOOD, 13.0f, true);
  Name(wolf, "wolf");
  Name(guard, "guard");
  Name(hero, "hero");
  Name(heroTwo, "hero");
  // The brain filters compare the name of the active brain, so the guard needs one; the wolf and
  // the heroes have none.
  guard->m_pActiveBrain = m_pBrain;
  guard->m_szCustomName = "captain";
  const struct {
    const char* m_pLine;
    NPC_c* m_pExpected;
    // Which hero is gathered first is only known when the test runs, so these rows set a flag
    // instead of naming one. The default lets the other rows leave it out.
    bool m_bFirstHero = false;  // the hero met first
  } rows[] = {
      {"FilterBrain('0')", nullptr, true},  // the first player: players come first; no active brain
      {"FilterBrain('guard')", guard},
      {"FilterTechname('wolf')", wolf},
      {"FilterTechnameBrain('captain', 'guard')", guard},
      {"FilterTechnameBrain('guard', 'guard')", guard},
      {"FilterTechnameBrain('wolf', 'guard')", nullptr},
      {"FilterSpecialTechname('captain')", guard},
      {"FilterSpecialTechname('guard')", nullptr},  // its display name is its custom name
      {"FilterSpecialTechname('hero', 'farthest')", heroTwo},
      {"FilterSpecialTechname('hero', 'whoever')", nullptr, true},  // any: the first of the name
      {"FilterSpecialTechname('hero', 'CLOSEST')", hero},
  };
  for (const auto& row : rows) {
    Filters({row.m_pLine});
    // The order of the heroes is looked up anew for the flagged rows, after the filter has chosen,
    // since nobody moves in between.
    EXPECT_EQ(Choose().m_pTarget, row.m_bFirstHero ? Earlier(hero, heroTwo) : row.m_pExpected) << row.m_pLine;
  }
  // Of a player bashing a character hostile to it, the order target; only the first of the name.
  NPC_c* firstHero = Earlier(hero, heroTwo);
  NPC_c* secondHero = firstHero == hero ? heroTwo : hero;
  auto* second = static_cast<Player_c*>(secondHero);
  second->m_pCerebellum = new FixedCerebellum_c(PLAYER_STATE_BASH);
  // The order holds a counted reference, so one is added by hand when the target is written
  // directly into it.
  wolf->AddRef();
  second->m_Order.m_pCharacter = wolf;
  Filters({"FilterCharTarget('hero')"});
  // The second hero is bashing and has a valid target, yet the search ends at the first character
  // of that name instead of going on to the next.
  EXPECT_EQ(Choose().m_pTarget, nullptr) << "the first hero does not bash";
  auto* first = static_cast<Player_c*>(firstHero);
  first->m_pCerebellum = new FixedCerebellum_c(PLAYER_STATE_BASH);
  wolf->AddRef();
  first->m_Order.m_pCharacter = wolf;
  EXPECT_EQ(Choose().m_pTarget, wolf);
  wolf->m_iAlignment = NEUTRAL;
  EXPECT_EQ(Choose().m_pTarget, nullptr) << "the target must be hostile to the bashing player";
  static_cast<FixedCerebellum_c*>(first->m_pCerebellum)->m_iState = PLAYER_STATE_WALK;
  // Hostility is restored so that only the walking state can explain the empty result; the order
  // still holds its target.
  wolf->m_iAlignment = EVIL;
  EXPECT_EQ(Choose().m_pTarget, nullptr) << "only while bashing";
}

TEST_F(PerceptionFilterTest, TheSummonersTargetAndTheParty) {
  NPC_c* summoner = Registered(GOOD, 20.0f, true);
  NPC_c* wolf = Add(EVIL, 10.0f);
  Filters({"FilterParentTarget()"});
  EXPECT_FALSE(Choose().m_bSelected) << "no summoner";
  // No character is registered under this number, which must count as having no summoner and leave
  // the selection untouched.
  m_pOwner->m_iParentId = 999;
  EXPECT_FALSE(Choose().m_bSelected) << "an id that names nothing";
  m_pOwner->m_iParentId = int32_t(summoner->m_uNetworkId);
  Choice_t choice = Choose();
  // From here on the filter has found a summoner, so it marks the selection even when there is no
  // target to propose.
  EXPECT_TRUE(choice.m_bSelected);
  EXPECT_EQ(choice.m_pTarget, nullptr) << "the summoner does not bash";
  auto* player = static_cast<Player_c*>(summoner);
  player->m_pCerebellum = new FixedCerebellum_c(PLAYER_STATE_BASH);
  wolf->AddRef();
  player->m_Order.m_pCharacter = wolf;
  EXPECT_EQ(Choose().m_pTarget, wolf);
  // The party: by tech name, and the character the player controls.
  Name(summoner, "victor");
  PartyAdd(summoner);
  Filters({"FilterPlayerByName('victor')"});
  EXPECT_EQ(Choose().m_pTarget, summoner);
  Filters({"FilterSelectedPlayer()"});
  // The complement is computed as an int, so it is cast back to the width of the flags before it
  // is applied. Without the flag the member stays in the party but is not the one being
  // controlled.
  summoner->m_uPartyFlags &= static_cast<uint8_t>(~NPC_PARTY_ACTIVE);
  choice = Choose();
  EXPECT_TRUE(choice.m_bSelected);
  EXPECT_EQ(choice.m_pTarget, nullptr);
  summoner->m_uPartyFlags |= NPC_PARTY_ACTIVE;
  EXPECT_EQ(Choose().m_pTarget, summoner);
}

// Only health below the threshold counts: 30 passes for 31 but not for 30. A negative threshold
// falls back to the default, while 0 is taken as given and finds nobody. Where two candidates
// qualify, 45 and 30 under the default of 50, the lower one wins.
TEST_F(PerceptionFilterTest, HealFiltersTakeTheirThresholdAndFiftyByDefault) {
  NPC_c* a = Add(NEUTRAL, 10.0f);
  NPC_c* b = Add(NEUTRAL, 12.0f);
  NPC_c* stranger = Add(GOOD, 9.0f);
  Rpg(a)->m_bParty = Rpg(b)->m_bParty = true;
  Rpg(a)->m_fHealth = 45.0f;
  Rpg(b)->m_fHealth = 30.0f;
  // The lowest health belongs to somebody who is neither in the party nor a friend of the owner,
  // so picking by health alone would fail the rows.
  Rpg(stranger)->m_fHealth = 5.0f;
  const struct {
    const char* m_pLine;
    NPC_c* m_pExpected;
  } rows[] = {
      {"FilterPartyMemberForHeal()", b},
      {"FilterPartyMemberForHeal(-3)", b},
      {"FilterPartyMemberForHeal(0)", nullptr},
      {"FilterPartyMemberForHeal(40)", b},
      {"FilterFriendForHeal()", b},
      {"FilterFriendForHeal(31)", b},
      {"FilterFriendForHeal(30)", nullptr},
      {"FilterWeakestPartyMember()", b},
  };
  for (const auto& row : rows) {
    Filters({row.m_pLine});
    EXPECT_EQ(Choose().m_pTarget, row.m_pExpected) << row.m_pLine;
  }
}

TEST_F(PerceptionFilterTest, RememberedCharactersAreCountedAndForgottenWhenRemoved) {
  NPC_c* hitter = Registered(EVIL, 10.0f);
  NPC_c* caster = Registered(EVIL, 11.0f);
  // The positions in this list are the indices used below: 5 is the menace of a cry and 7 the
  // killer of a fight, the two that remember the second character of a notice.
  Filters({"FilterCustom()", "FilterHitman()", "FilterCaster()", "FilterBrawler()", "FilterCryInitiator()",
           "FilterCryMenace()", "FilterCombatVictim()", "FilterCombatKiller()", "FilterClicker()"});
  // Taken after the filters are built and before any event, so later differences come from
  // remembering alone.
  const int32_t before = hitter->GetRefCount();
  m_Notice.m_pFirst = hitter;
  m_Notice.m_pSecond = caster;
  // Every filter gets every event, which shows that each one reacts to its own kind and picks the
  // right one of the two characters.
  for (int32_t i = 0; i < TermCount(); ++i) {
    Term(i)->SetCharacter(Context(), hitter);
    Term(i)->OnHit(Context(), m_Notice);
    Term(i)->OnCastReceived(Context(), m_Notice);
    Term(i)->OnContainerHit(Context(), m_Notice);
    Term(i)->OnCry(Context(), m_Notice);
    Term(i)->OnCombat(Context(), m_Notice);
    Term(i)->OnClick(Context(), m_Notice);
  }
  const auto remembered = [this](int32_t i) {
    return static_cast<ai::PerceptionFilterMemory_c*>(Term(i))->m_pRemembered;
  };
  NPC_c* const expected[] = {hitter, hitter, hitter, hitter, hitter, caster, hitter, caster, hitter};
  for (int32_t i = 0; i < TermCount(); ++i) EXPECT_EQ(remembered(i), expected[i]) << i;
  // Seven of the nine filters remember the hitter; the other two hold the caster.
  EXPECT_EQ(hitter->GetRefCount(), before + 7);
  // A clone holds references of its own.
  std::unique_ptr<ai::Behavior_c> copy(BehaviorClone(m_Record.m_pBehavior));
  // The clone remembers the same seven, each with a count of its own, so deleting it later cannot
  // take away the references of the original.
  EXPECT_EQ(hitter->GetRefCount(), before + 14);
  copy.reset();
  // Empty events: some keep, some empty.
  CharacterBrainNotice_t empty;
  for (int32_t i = 0; i < TermCount(); ++i) {
    Term(i)->OnCry(Context(), empty);
    Term(i)->OnCombat(Context(), empty);
    Term(i)->OnClick(Context(), empty);
  }
  EXPECT_EQ(remembered(4), hitter) << "an empty crier is not kept";
  EXPECT_EQ(remembered(5), nullptr) << "an empty menace empties";
  EXPECT_EQ(remembered(6), hitter);
  // The filters of the second character accept an empty one and forget, while those of the first
  // keep whom they had.
  EXPECT_EQ(remembered(7), nullptr);
  EXPECT_EQ(remembered(8), hitter);
  // Removal forgets at once; the filter is untouched until the next event.
  for (int32_t i = 0; i < TermCount(); ++i) Term(i)->OnObjectRemoved(hitter);
  for (int32_t i = 0; i < TermCount(); ++i) EXPECT_EQ(remembered(i), nullptr) << i;
  EXPECT_EQ(hitter->GetRefCount(), before);
  // Having forgotten everybody, the filters do not even propose an empty target, so others may
  // still choose.
  EXPECT_FALSE(Choose().m_bSelected);
  // Destroying the filters drops their references.
  for (int32_t i = 0; i < TermCount(); ++i)
    Term(i)->SetCharacter(Context(), caster), Term(i)->OnHit(Context(), m_Notice);
  ClearTerms();
  EXPECT_EQ(hitter->GetRefCount(), before);
}

TEST_F(PerceptionFilterTest, TheCustomCharacterStreamsAsAnIdAndBadIdsEmptyIt) {
  NPC_c* chosen = Registered(NEUTRAL, 10.0f);
  Filters({"FilterCustom()"});
  Term(0)->SetCharacter(Context(), chosen);
  test::MemoryStream out;
  ASSERT_TRUE(m_Record.m_pBehavior->Serialize(&out));
  // A clone of the behaviour emptied, then read back from the stream, remembers the character.
  std::unique_ptr<ai::Behavior_c> copy(BehaviorClone(m_Record.m_pBehavior));
  auto* copied = static_cast<ai::PerceptionFilterMemory_c*>(copy->m_apTerms[0]);
  // The clone already remembers the character, so it is emptied first; otherwise the check after
  // reading would prove nothing about the stream.
  copied->SetCharacter(Context(), nullptr);
  test::MemoryStream in(out.m_Bytes);
  ASSERT_TRUE(copy->Serialize(&in));
  EXPECT_EQ(copied->m_pRemembered, chosen);
  copy.reset();
  ai::PerceptionFilter_Custom_c reader;
  {
    // The filter is the only term and its id is the last thing written, so the final 4 bytes are
    // its whole record and can be read without the behaviour.
    const std::vector<uint8_t> id(out.m_Bytes.end() - 4, out.m_Bytes.end());
    test::MemoryStream in(id);
    ASSERT_TRUE(reader.Serialize(&in));
    EXPECT_EQ(reader.m_pRemembered, chosen);
  }
  // -1, an id without an entry, and an entry that is no live character all empty it.
  NPC_c* gone = Add(NEUTRAL, 11.0f);
  // A plain int registered as if it were a character: the table finds an entry for 4242, but the
  // reader must notice that it is no living character.
  int fake = 0;
  ASSERT_TRUE(ObjectIdRegister(OBJECT_IDS_CHARACTERS, 4242, &fake));
  for (const int32_t id : {-1, 777, 4242, int32_t(gone->m_uNetworkId)}) {
    // The reader is filled before each id, so a null afterwards means that the bad id emptied it
    // and not that it was empty all along.
    reader.SetCharacter(Context(), chosen);
    std::vector<uint8_t> bytes(4);
    std::memcpy(bytes.data(), &id, 4);
    test::MemoryStream in(bytes);
    // A bad id is not an error of the stream: reading succeeds and only the memory is emptied.
    EXPECT_TRUE(reader.Serialize(&in)) << id;
    EXPECT_EQ(reader.m_pRemembered, nullptr) << id;
  }
  // A short stream is the stream's error and leaves nobody.
  reader.SetCharacter(Context(), chosen);
  // Two bytes where the id needs four.
  test::MemoryStream shortStream(std::vector<uint8_t>(2, 0));
  EXPECT_FALSE(reader.Serialize(&shortStream));
  EXPECT_TRUE(shortStream.HasError());
  EXPECT_EQ(reader.m_pRemembered, nullptr);
  // The entry points to a local variable, so it has to leave the table before the function
  // returns.
  ObjectIdUnregister(OBJECT_IDS_CHARACTERS, 4242);
}

TEST_F(PerceptionFilterTest, TheLuaFilterProposesTheCharacterItsFunctionAnswers) {
  AILinks_t links = g_AILinks;
  // The link is a plain function pointer, which a lambda can only become without captures. The
  // system is therefore passed through a static, set again on each run because its initialiser
  // runs only once.
  static ScriptSystem_c* s_pSystem = nullptr;
  s_pSystem = &m_System;
  g_AILinks.m_pfnClientScripts = [] { return s_pSystem; };
  NPC_c* wolf = Add(EVIL, 10.0f);
  // The first function answers with the first character of the table it is given, the second with
  // a number, which is no character.
  ASSERT_TRUE(m_System.RunText("function pick(t) return t[1] end function none(t) return 3 end"));
  Filters({"FilterLua('pick')"});
  const int32_t before = wolf->GetRefCount();
  EXPECT_EQ(Choose().m_pTarget, wolf);
  Filters({"FilterLua('none')", "FilterSelf()"});
  EXPECT_EQ(Choose().m_pTarget, m_pOwner) << "no character: an empty proposal";
  // A new sense step drops the selection, so a count that was still raised here would have to come
  // from a filter.
  Sense();
  EXPECT_EQ(wolf->GetRefCount(), before) << "the filter keeps no reference";
  // The links are global and would otherwise go on pointing at a system that ends with this test.
  g_AILinks = links;
}

TEST_F(PerceptionFilterTest, TheDialogueFilterReadsTheGameClientsFlag) {
  Filters({"FilterDialog(0.5)"});
  ai::Perception_c* dialog = Term(0);
  // Unlike the selecting filters, which weigh 0, this one keeps its argument and acts as an
  // ordinary term.
  EXPECT_EQ(dialog->m_fWeight, 0.5f) << "the weight is stored";
  EXPECT_EQ(Eval(dialog), 0.0f) << "no game client";
  GameClient_c client;
  g_pGameClient = &client;
  EXPECT_EQ(Eval(dialog), 0.0f);
  client.m_bDialogRunning = 1;
  EXPECT_EQ(Eval(dialog), 1.0f);
  EXPECT_FALSE(Choose().m_bSelected) << "it selects nothing";
  // The client is a local object, so the global pointer must be emptied before it goes out of
  // scope.
  g_pGameClient = nullptr;
}

TEST_F(PerceptionFilterTest, SpellFiltersNeedTheKindAndAFreeCandidate) {
  hxSpell_c bless, curse;
  bless.m_pInfo->m_iPage = 3;
  bless.m_pInfo->m_iIndex = 7;
  bless.m_pInfo->m_iKind = SPELL_TYPE_BLESS;
  bless.m_pInfo->m_Record.m_iTarget = RPG_TARGET_FRIEND;
  curse.m_pInfo->m_iPage = 3;
  curse.m_pInfo->m_iIndex = 8;
  curse.m_pInfo->m_iKind = SPELL_TYPE_CURSES;
  ASSERT_TRUE(SpellTableRegister(&bless));
  ASSERT_TRUE(SpellTableRegister(&curse));
  m_pOwner->m_iAlignment = GOOD;
  NPC_c* friendOne = Add(GOOD, 10.0f);
  NPC_c* friendTwo = Add(GOOD, 11.0f);
  NPC_c* enemy = Add(EVIL, 12.0f);
  Rpg(friendTwo)->m_bParty = true;
  // A spell's number carries the page in the upper 16 bits and the index in the lower ones: page
  // 3, index 7 gives 196608 + 7 = 196615.
  const int32_t blessed = (3 << 16) | 7;
  const auto select = [this](int32_t index) {
    Rpg(m_pOwner)->m_iSelectedPage = 3;
    Rpg(m_pOwner)->m_iSelectedSpell = index;
  };
  const struct {
    const char* m_pLine;
    // The index selected on page 3: 7 is the blessing, 8 the curse, 9 has no spell registered and
    // -1 stands for no selection.
    int32_t m_iSpell;
    NPC_c* m_pExpected;
  } rows[] = {
      {"FilterFriendForSpell()", 7, Earlier(friendOne, friendTwo)},
      {"FilterPartyMemberForSpell()", 7, friendTwo},
      {"FilterSelfForSpell()", 7, m_pOwner},
      {"FilterEnemyForSpell()", 7, nullptr},
      {"FilterEnemyForSpell()", 8, enemy},
      {"FilterFriendForSpell()", 8, nullptr},
      {"FilterFriendForSpell()", -1, nullptr},
      {"FilterSelfForSpell()", 9, nullptr},
  };
  for (const auto& row : rows) {
    select(row.m_iSpell);
    Filters({row.m_pLine});
    const Choice_t choice = Choose();
    // These filters mark the selection even when the spell does not suit them, so the null rows
    // are empty proposals, not untouched ones.
    EXPECT_TRUE(choice.m_bSelected) << row.m_pLine;
    EXPECT_EQ(choice.m_pTarget, row.m_pExpected) << row.m_pLine << " " << row.m_iSpell;
  }
  // A candidate already under the spell is passed over; a spell for oneself has no friend target.
  select(7);
  NPC_c* firstFriend = Earlier(friendOne, friendTwo);
  firstFriend->AttachCast(blessed);
  m_pOwner->AttachCast(blessed);
  Filters({"FilterFriendForSpell()"});
  // The first friend was the choice before; now that it bears the spell, the next one still free
  // is taken.
  EXPECT_EQ(Choose().m_pTarget, firstFriend == friendOne ? friendTwo : friendOne);
  Filters({"FilterSelfForSpell()"});
  EXPECT_EQ(Choose().m_pTarget, nullptr);
  // The second friend is still free of the spell, so only the changed target kind can leave the
  // filter without a candidate.
  bless.m_pInfo->m_Record.m_iTarget = RPG_TARGET_SELF;
  Filters({"FilterFriendForSpell()"});
  EXPECT_EQ(Choose().m_pTarget, nullptr);
  // The table holds pointers to the two local spells and is cleared before they are destroyed.
  SpellTableClear();
}

TEST_F(PerceptionFilterTest, ChoosingAllocatesNothing) {
  m_pOwner->m_iAlignment = GOOD;
  // Odd turns add enemies and even ones friends, five of each, all with the same strategy, so the
  // scans and the shuffle have several candidates to go through.
  for (int i = 0; i < 10; ++i) Rpg(Add(i % 2 ? EVIL : GOOD, 9.0f + float(i)))->m_iStrategy = 1;
  Filters({"FilterNearestEnemy()", "FilterFriendByStrategy('cleric')", "FilterWeakestEnemy()",
           "FilterScariestEnemy()", "FilterSpecialTechname('x', 'closest')", "FilterFriendForHeal()"});
  // One round before the count, so that anything set up on first use is not taken for a cost of
  // choosing.
  Choose();
  const int64_t before = PoolAllocations();
  for (int i = 0; i < 20; ++i) Choose();
  EXPECT_EQ(PoolAllocations(), before);
}

TEST_F(PerceptionFilterTest, TheWordsRefuseWrongArgumentsWithTheirTexts) {
  const struct {
    const char* m_pLine;
    // Each text is written out in full because it cannot be derived from the word: some repeat a
    // prefix, some end in _c, and one has no colon.
    const char* m_pError;
  } lines[] = {
      {"FilterCustom(1)", "PerceptionFilter_Custom: error"},
      {"FilterVictor(1)", "PerceptionFilter_Victor: error"},
      {"FilterWeakestEnemy(1)", "PerceptionFilter_WeakestEnemy_c: error"},
      {"FilterPartyMemberForSpell(1)", "PerceptionFilter_PerceptionFilter_FriendForSpell: error"},
      {"FilterFriendForSpell(1)", "PerceptionFilter_FriendForSpell_c: error"},
      {"FilterSelfForSpell(1)", "PerceptionFilter_PerceptionFilter_SelfForSpell: error"},
      {"FilterEnemyForSpell(1)", "PerceptionFilter_PerceptionFilter_EnemyForSpell: error"},
      {"FilterBrain()", "PerceptionFilter_Brain: error"},
      {"FilterTechnameBrain('a')", "PerceptionFilter_TechnameBrain: error"},
      {"FilterSpecialTechname('a', 'b', 'c')", "PerceptionFilter_SpecialTechname: error"},
      {"FilterFriendByStrategy(1)", "PerceptionFilter_FriendByStrategy: error"},
      {"FilterEnemyByStrategy()", "PerceptionFilter_EnemyByStrategy: error"},
      {"FilterSelectedPlayer(1)", "PerceptionFilter_SelectedPlayer: error"},
      {"FilterPartyMemberForHeal('x')", "PerceptionFilter_PartyMemberForHeal: error"},
      {"FilterLua(1)", "PerceptionFilter_Lua: error"},
      {"FilterDialog()", "PerceptionFilter_Dialog: error"},
      {"FilterCharTarget()", "PerceptionFilter_CharTarget error"},
  };
  for (const auto& line : lines) {
    EXPECT_EQ(Run(std::string("result = Perception.") + line.m_pLine), "false") << line.m_pLine;
    // Exactly one report is expected for each line, with nothing carried over from the line
    // before.
    EXPECT_EQ(Errors(), Errors_t{line.m_pError}) << line.m_pLine;
  }
  EXPECT_EQ(TermCount(), 0);
  delete m_Record.m_pBehavior;
  m_Record.m_pBehavior = nullptr;
  EXPECT_EQ(Run("result = Perception.FilterParentTarget()"), "false");
  EXPECT_EQ(Errors(), Errors_t{"PerceptionFilter_ParentTarget: error"});
  // Gives the fixture a behaviour again, since building the next terms and the teardown both work
  // on it.
  m_Record.m_pBehavior = new test::RecordingBehavior("watch");
  // Names keep 31 characters, a Lua function's name 255.
  auto* brain = static_cast<ai::PerceptionFilter_Brain_c*>(
      Build("Perception.FilterBrain('" + std::string(40, 'b') + "')"));
  ASSERT_TRUE(brain);
  // The word still succeeds with 40 characters; the name is cut, not refused.
  EXPECT_EQ(std::string(brain->m_szName.Get()), std::string(31, 'b'));
  auto* lua = static_cast<ai::PerceptionFilter_Lua_c*>(
      Build("Perception.FilterLua('" + std::string(300, 'f') + "')"));
  ASSERT_TRUE(lua);
  EXPECT_EQ(std::string(lua->m_szFunction.Get()), std::string(255, 'f'));
}
}  // namespace
