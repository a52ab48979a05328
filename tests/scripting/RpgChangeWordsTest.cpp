// RpgChangeWordsTest.cpp -- the "Rpg" words that change characters on a played map: each word's
// argument checks and defaults, killing at once, later and not at all, health and mana by
// fractions that never revive, cures, resurrections that answer false, scary points held at 0,
// protection from death, the words that answer nothing, and death events that remove the
// character from inside the word.
#include <algorithm>

#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "net/GameNetCharacterMessages.h"
#include "net/GameNetMapMessages.h"
#include "net/GameNetOrderMessages.h"
#include "net/handlers/ServerMessageHandlers.h"
#include "spells/ServerSpellTable.h"
#include "spells/SpellInfoClasses.h"
#include "spells/SpellTables.h"
#include "spells/rpgAttachedCast.h"
#include "spells/rpgCast.h"
#include "spells/rpgSpell.h"
#include "tests/scripting/RpgWordsTestSupport.h"

namespace {
// Runs Lua calls that kill, heal, cure, revive, frighten or delete a character on a played map,
// and compares the answers, the reports, the packets to the client and the character's own fields
// with what is expected. SetUp binds a wounded guard, the hero and a null character to Lua
// globals, so scripts and C++ checks work on the same objects. ToClient and Said hand over what
// has gathered since their last call, so a test empties them before the step it measures. A test
// that needs a living guard after a death sets its health again or makes a new one.
class RpgChangeWordsTest : public RpgWordsTest {
 protected:
  void SetUp() override {
    RpgWordsTest::SetUp();
    m_pGuard = Make("guard", false);
    // The expected numbers below rest on these maxima: a fraction of 0.5 is 100 health, 0.25 is 25
    // mana. The guard starts at 40 of 200, so that both a gain and a loss show.
    m_pGuard->m_afCharacteristics[RPG_MAX_HP] = 200.0f;
    m_pGuard->m_afCharacteristics[RPG_MAX_MP] = 100.0f;
    m_pGuard->SetHealthValue(40.0f);
    SetCharacter("hero", m_pHero);
    SetCharacter("guard", m_pGuard);
    // Two kinds of missing character are tested: "nobody" holds a null character, while "ghost"
    // stands for one that has ended. The words must refuse both with the same "no character" text.
    SetCharacter("nobody", nullptr);
    SetEndedCharacter();
    // Both results are dropped on purpose: packets and reports caused by the setup would otherwise
    // be counted as the work of the first word a test calls.
    ToClient();
    Said();
  }

  rpgCharacter_c* m_pGuard = nullptr;
};

TEST_F(RpgChangeWordsTest, EachWordChecksItsArgumentsAndGivesItsDefault) {
  // The texts are compared letter by letter, so their oddities belong to the contract: Cure
  // reports as GiveMaxLife, one text has two spaces before "error", and SetLifeBar and
  // GameOverStart report without the "Lua Error: " prefix. The answer on failure is not uniform
  // either: CharacterImmortality with an ended character and GameOverStart with a number answer
  // true. 0/0 is NaN in Lua, a number by type that the words must still refuse.
  const struct {
    const char* m_pszCall;
    const char* m_pszResult;
    const char* m_pszSaid;
  } cases[] = {
      {"Rpg.SetAlignment(guard)", "false", "Lua Error: Lua SetAlignment: args error"},
      {"Rpg.SetAlignment(ghost, 1)", "false", "Lua Error: Lua SetAlignment: no character"},
      {"Rpg.KillCharacter(guard)", "false", "Lua Error: Lua KillCharacter error"},
      {"Rpg.KillCharacter(ghost, true)", "false", "Lua Error: Lua KillCharacter error"},
      {"Rpg.KillCharacter(guard, true, 0/0)", "false", "Lua Error: Lua KillCharacter error"},
      {"Rpg.SetLifeBar(guard, 1)", "false", "Lua SetLifeBar: args error"},
      {"Rpg.SetLifeBar(nobody, true)", "false", "Lua SetLifeBar: no character"},
      {"Rpg.DeleteCharacter(guard, 1)", "false", "Lua Error: Lua DeleteCharacter error"},
      {"Rpg.DeleteCharacter(ghost)", "false", "Lua Error: Lua DeleteCharacter error"},
      {"Rpg.GiveLife(guard, 'all')", "false", "Lua Error: Lua GiveLife: args error"},
      {"Rpg.GiveLife(guard, 0/0)", "false", "Lua Error: Lua GiveLife: args error"},
      {"Rpg.GiveLife(ghost, 1)", "false", "Lua Error: Lua GiveLife: no character"},
      {"Rpg.GiveMana(nobody, 1)", "false", "Lua Error: Lua GiveMana: no character"},
      {"Rpg.Cure()", "false", "Lua Error: Lua GiveMaxLife: args error"},
      {"Rpg.Cure(1, 2)", "false", "Lua Error: Lua GiveMaxLife: args error"},
      {"Rpg.Cure(ghost)", "false", "Lua Error: Lua GiveMaxLife: no character"},
      {"Rpg.Ressurect(guard, 1, 2)", "false", "Lua Error: Lua Ressurect: args error"},
      {"Rpg.Ressurect(ghost)", "false", "Lua Error: Lua Ressurect: no character"},
      {"Rpg.CharacterImmortality(guard)", "false", "Lua Error: Lua CharacterImmortality: args error"},
      {"Rpg.CharacterImmortality(ghost, true)", "true", "Lua Error: Lua CharacterImmortality: no character"},
      {"Rpg.AddScaryPoints(guard, '1')", "false", "Lua Error: Lua AddScaryPoints: args error"},
      {"Rpg.AddScaryPoints(ghost, 1)", "false", "Lua Error: Lua AddScaryPoints: no character"},
      {"Rpg.CharacterAlertGenerator(1)", "false", "Lua Error: Lua CharacterAlertGenerator: args  error"},
      {"Rpg.CharacterAlertGenerator(ghost)", "false", "Lua Error: Lua CharacterAlertGenerator: no character"},
      {"Rpg.CharacterAlertCry()", "false", "Lua Error: Lua CharacterAlertCry: args error"},
      {"Rpg.CharacterAlertCry(ghost, hero)", "false", "Lua Error: Lua CharacterAlertCry: no character"},
      {"Rpg.GameOverStart(1)", "true", "Lua GameOverStart: args error"},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> said = CallTwice(c.m_pszCall, c.m_pszResult);
    // This has to be an ASSERT, because calling back() on an empty vector in the next line is
    // undefined.
    ASSERT_FALSE(said.empty()) << c.m_pszCall;
    EXPECT_EQ(said.back(), c.m_pszSaid) << c.m_pszCall;
  }
  // Nothing changed on the way.
  EXPECT_FLOAT_EQ(m_pGuard->GetHealth(), 40.0f);
  EXPECT_FALSE(m_pGuard->m_bDeleted);
  // The no-character texts of the logging words come before their report.
  ASSERT_TRUE(Run("Rpg.KillCharacter(ghost, true)"));
  // Two reports come from one call here. The loop compares just the last one, so the first text
  // and the order of the two are checked in this place.
  EXPECT_EQ(Said(), (std::vector<std::string>{"Lua KillCharacter: no character", "Lua Error: Lua KillCharacter error"}));
}

// The kill goes through the ordinary damage path. With 40 health the blow is 40 + 1 = 41, so it
// exceeds the health that is left, and the guard is both source and target. The call that kills is
// run once, not through CallTwice, because a second kill would meet a dead guard.
TEST_F(RpgChangeWordsTest, AnInstantKillIsMagicDamageOfTheHealthAndOneFromTheCharacterItself) {
  EXPECT_TRUE(CallTwice("Rpg.KillCharacter(guard, false)", "true").empty()) << "no pending kill: nothing";
  EXPECT_FLOAT_EQ(m_pGuard->GetHealth(), 40.0f);
  ASSERT_TRUE(Run("r = Rpg.KillCharacter(guard, true)"));
  EXPECT_EQ(Global("r"), "true");
  NetMsgDamageInstant_t damage;
  ASSERT_TRUE(Unpack(ToClient(), NET_MSG_DAMAGE_INSTANT, &damage));
  EXPECT_EQ(damage.m_iTarget, static_cast<int32_t>(m_pGuard->GetNetworkId()));
  EXPECT_EQ(damage.m_iSource, static_cast<int32_t>(m_pGuard->GetNetworkId()));
  EXPECT_EQ(damage.m_iKind, RPG_MAGIC_DAMAGE);
  EXPECT_FLOAT_EQ(damage.m_fAmount, 41.0f);
  EXPECT_FALSE(m_pGuard->IsAlive());
}

// The delayed kill is carried by a spell's lasting effect, so this test needs real spell data,
// which the fixture's SetUp does not load. The order matters: the search path must be there before
// the tables are opened, and the spells are registered from the open tables. The end of the test
// takes these down in the reverse order.
TEST_F(RpgChangeWordsTest, ADelayedKillWaitsInTheKillSpellsEffectAndKillFalseEndsIt) {
  FileSystemClear();
  ASSERT_TRUE(FileAddSearchPath(MORQUIST_SOURCE_DIR "/media", true, false));
  SpellTablesOpen();
  ASSERT_GT(SpellServerRegisterAll(), 0);
  rpgSpell_c* kill = ServerSpellGet(15, 8);
  ASSERT_NE(kill, nullptr);
  m_pGuard->CreateSpellBook();
  // The guard is given the spell and the mana for it, because it is the guard's own list of cast
  // effects that is searched for the kill further down.
  m_pGuard->m_SpellBook.Change(15, 8, 1.0f);
  m_pGuard->m_fMana = 100.0f;
  ASSERT_TRUE(Run("r = Rpg.KillCharacter(guard, true, 7.5)"));
  EXPECT_EQ(Global("r"), "true");
  // The delay is written into the info of the registered spell itself, not into the single cast,
  // so the value can be read back from the shared spell object.
  EXPECT_DOUBLE_EQ(dynamic_cast<rpgSpellInfoInjected_c*>(kill->m_pInfo)->m_dInjectedDuration, 7.5);
  EXPECT_TRUE(m_pGuard->IsAlive()) << "the kill waits";
  // Walks the guard's linked list of cast effects and looks for one whose cast comes from the kill
  // spell, compared by pointer. An entry may lack an attached part or a cast, hence the null
  // checks on the way.
  const auto pending = [&] {
    for (rpgCastIntersect_t* r = m_pGuard->m_pCastIntersects; r; r = r->m_pNextCharacter)
      if (r->m_pAttached && r->m_pAttached->m_pCast && r->m_pAttached->m_pCast->m_pSpell == kill) return true;
    return false;
  };
  EXPECT_TRUE(pending());
  ASSERT_TRUE(Run("r = Rpg.KillCharacter(guard, false)"));
  EXPECT_EQ(Global("r"), "true");
  // Calling off the kill has to remove the effect without harming the guard, so both the list and
  // the guard's life are checked.
  EXPECT_FALSE(pending()) << "the pending kill is called off";
  EXPECT_TRUE(m_pGuard->IsAlive());
  ServerSpellTableDelete();
  SpellTableClose();
  FileSystemClear();
}

// The rows run in order on one guard, each starting from the values the row before left. Health
// goes 50 + 0.5 * 200 = 150, then 150 + 400 is held at 200. Mana goes 10 + 0.25 * 100 = 35, then
// 35 - 100 is held at 0. The fifth row takes all 200 health, so the last two meet a dead guard:
// they answer false, change nothing and report nothing.
TEST_F(RpgChangeWordsTest, LifeAndManaChangeByFractionsOfTheMaximumAndNeverRevive) {
  m_pGuard->SetHealthValue(50.0f);
  m_pGuard->m_fMana = 10.0f;
  const struct {
    const char* m_pszCall;
    const char* m_pszResult;
    float m_fHealth;
    float m_fMana;
  } cases[] = {
      {"Rpg.GiveLife(guard, 0.5)", "true", 150.0f, 10.0f},
      {"Rpg.GiveLife(guard, 2)", "true", 200.0f, 10.0f},
      {"Rpg.GiveMana(guard, 0.25)", "true", 200.0f, 35.0f},
      {"Rpg.GiveMana(guard, -1)", "true", 200.0f, 0.0f},
      {"Rpg.GiveLife(guard, -1)", "true", 0.0f, 0.0f},
      {"Rpg.GiveLife(guard, 1)", "false", 0.0f, 0.0f},
      {"Rpg.GiveMana(guard, 1)", "false", 0.0f, 0.0f},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(Run(std::string("r = ") + c.m_pszCall)) << c.m_pszCall;
    EXPECT_EQ(Global("r"), c.m_pszResult) << c.m_pszCall;
    EXPECT_TRUE(Said().empty()) << c.m_pszCall;
    EXPECT_FLOAT_EQ(m_pGuard->GetHealth(), c.m_fHealth) << c.m_pszCall;
    EXPECT_FLOAT_EQ(m_pGuard->GetMana(), c.m_fMana) << c.m_pszCall;
  }
  NetMsgCharacterValue_t died;
  m_pGuard->SetHealthValue(10.0f);
  // The fifth row has already killed the guard once. Emptying the packets here makes sure that the
  // death message found below comes from the next call.
  ToClient();
  ASSERT_TRUE(Run("Rpg.GiveLife(guard, -1)"));
  EXPECT_TRUE(Unpack(ToClient(), NET_MSG_CHARACTER_DIE, &died)) << "death by the rules";
}

TEST_F(RpgChangeWordsTest, CureHealsTheLivingAndTellsTheWorldWithItsValue) {
  // The second argument does not change the healing; it is just passed on in the message as a
  // whole number. 7.9 is cut to 7, and a missing value or a string gives 0 without making the call
  // fail.
  const struct {
    const char* m_pszCall;
    int32_t m_iValue;
  } cases[] = {{"Rpg.Cure(guard)", 0}, {"Rpg.Cure(guard, 7.9)", 7}, {"Rpg.Cure(guard, 'x')", 0}};
  for (const auto& c : cases) {
    // Wounded again for each row, otherwise the rows after the first would find the guard at 200
    // already and prove nothing.
    m_pGuard->SetHealthValue(40.0f);
    ASSERT_TRUE(Run(std::string("r = ") + c.m_pszCall)) << c.m_pszCall;
    EXPECT_EQ(Global("r"), "true") << c.m_pszCall;
    EXPECT_FLOAT_EQ(m_pGuard->GetHealth(), 200.0f) << c.m_pszCall;
    NetMsgCharacterValue_t cure;
    ASSERT_TRUE(Unpack(ToClient(), NET_MSG_CHARACTER_CURE, &cure)) << c.m_pszCall;
    EXPECT_EQ(cure.m_iCharacter, static_cast<int32_t>(m_pGuard->GetNetworkId()));
    EXPECT_EQ(cure.m_iValue, c.m_iValue) << c.m_pszCall;
  }
  m_pGuard->SetHealthValue(0.0f);
  ASSERT_TRUE(Run("r = Rpg.Cure(guard)"));
  // The answer is true even though nothing was healed, so a script cannot tell from it whether the
  // character was alive.
  EXPECT_EQ(Global("r"), "true");
  EXPECT_FLOAT_EQ(m_pGuard->GetHealth(), 0.0f) << "the dead stay dead";
}

TEST_F(RpgChangeWordsTest, AResurrectionAnswersFalseEvenWhenItWorked) {
  m_pGuard->SetHealthValue(0.0f);
  // The first call revives the guard with 200 / 10 = 20 health, and the second finds it alive.
  // Both answer false without a report, so the answer says nothing about success. The health of 20
  // also shows that the second call did not add to it.
  EXPECT_TRUE(CallTwice("Rpg.Ressurect(guard, 'any')", "false").empty());
  EXPECT_FLOAT_EQ(m_pGuard->GetHealth(), 20.0f) << "a tenth of the maximum";
}

// 4 - 10 would be -6, which is held at 0. The client is sent the -10 that was asked for, not the
// -4 that took effect, so a receiver has to apply the limit itself.
TEST_F(RpgChangeWordsTest, ScaryPointsAreToldBeforeTheyAreAddedAndStayAtZeroOrAbove) {
  m_pGuard->m_fScaryPoints = 4.0f;
  ASSERT_TRUE(Run("r = Rpg.AddScaryPoints(guard, -10)"));
  EXPECT_EQ(Global("r"), "true");
  EXPECT_FLOAT_EQ(m_pGuard->GetScariness(), 0.0f);
  NetMsgCharacterFloat_t told;
  ASSERT_TRUE(Unpack(ToClient(), NET_MSG_CHARACTER_SCARYPOINTS, &told));
  EXPECT_FLOAT_EQ(told.m_fValue, -10.0f) << "the amount added";
}

TEST_F(RpgChangeWordsTest, FlagsAlignmentCriesAndTheGameOverAreSetOrSent) {
  ASSERT_TRUE(Run("a = Rpg.SetLifeBar(guard, true) b = Rpg.CharacterImmortality(guard, true) "
                  "c = Rpg.SetAlignment(guard, 1.9) d = Rpg.CharacterAlertCry(guard, hero) "
                  "e = Rpg.CharacterAlertGenerator(guard, hero) f = Rpg.GameOverStart(false) "
                  "g = Rpg.GameOverEnd(1, 2)"));
  // Global gives text, so the seven answers are joined into one string in the order of the
  // letters. The closing "false" belongs to GameOverEnd, which answers false although its message
  // is found among the packets below.
  EXPECT_EQ(Global("a") + Global("b") + Global("c") + Global("d") + Global("e") + Global("f") + Global("g"),
            "truetruetruetruetruetruefalse");
  EXPECT_TRUE(m_pGuard->m_bLifeBar);
  EXPECT_EQ(m_pGuard->GetAlignment(), 1) << "truncated";
  // The packets are taken once and kept, because several messages are looked up in the same batch.
  const std::vector<Bytes> packets = ToClient();
  NetMsgObjectPair_t cry;
  ASSERT_TRUE(Unpack(packets, NET_MSG_ALERT_CRY, &cry));
  EXPECT_EQ(cry.m_iFirst, static_cast<int32_t>(m_pGuard->GetNetworkId()));
  EXPECT_EQ(cry.m_iSecond, HeroId());
  NetMsgFlag_t start;
  ASSERT_TRUE(Unpack(packets, NET_MSG_GAME_OVER_START, &start));
  EXPECT_EQ(start.m_bFlag, 0);
  const std::vector<int> ids = MessageIds(packets);
  EXPECT_NE(std::find(ids.begin(), ids.end(), NET_MSG_GAME_OVER_END), ids.end());
  // Protected from death: a blow of all its health leaves it the least health there is.
  ASSERT_TRUE(Run("r = Rpg.GiveLife(guard, -5)"));
  // The blow is -5 * 200 = -1000, far more than the guard has. It survives through the protection
  // that CharacterImmortality switched on in the first script of this test.
  EXPECT_TRUE(m_pGuard->IsAlive());
}

TEST_F(RpgChangeWordsTest, KeepingACharacterActiveAnswersNothing) {
  // select('#', ...) counts the values returned. It is needed because assigning the result to r
  // gives nil both for a word that returns nil and for one that returns nothing.
  ASSERT_TRUE(Run("n = select('#', Rpg.CharacterAlwaysActive(guard, true)) r = Rpg.CharacterAlwaysActive(guard, true)"));
  EXPECT_EQ(Global("n"), "0");
  EXPECT_EQ(Global("r"), "nil");
  EXPECT_TRUE(m_pGuard->IsAlwaysActive());
  ASSERT_TRUE(Run("n = select('#', Rpg.CharacterAlwaysActive(ghost, true))"));
  EXPECT_EQ(Global("n"), "0");
  EXPECT_EQ(Said().back(), "Lua Error: Lua CharacterAlwaysActive: no character");
}

TEST_F(RpgChangeWordsTest, DeathAndRemovalEventsMayEndTheCharacterInsideTheWord) {
  // The game's events reach the scripts; the guard's own call back into the words with the
  // character they are ending.
  const GameServerHooks_t kept = g_GameServerHooks;
  ServerSetScriptHooks();
  const auto forward = g_GameServerHooks.m_pfnFireEvent;
  // ServerSetScriptHooks replaces hooks in the global table, but this test wants just the event
  // hook. So that one is picked out, the earlier table is put back, and the picked hook is set on
  // top of it.
  g_GameServerHooks = kept;
  g_GameServerHooks.m_pfnFireEvent = forward;
  ASSERT_TRUE(Run("function guard_die() died = (died or 0) + 1 Rpg.DeleteCharacter(guard) end "
                  "function guard_del() deleted = (deleted or 0) + 1 Rpg.KillCharacter(guard, true) end"));
  // Each word must survive its character being ended under it. The death raises guard_die, which
  // deletes the guard; the deletion raises guard_del, which tries to kill it again. Both counters
  // must stop at 1: a 2 would mean that the nested call raised its event once more.
  const char* words[] = {"Rpg.GiveLife(guard, -1)", "Rpg.KillCharacter(guard, true)"};
  for (const char* call : words) {
    // The row before has deleted its guard, so each row makes a new one and binds it to the same
    // global. The Lua handlers look the global up when they run and so reach the new guard.
    rpgCharacter_c* guard = Make("guard", false);
    guard->m_afCharacteristics[RPG_MAX_HP] = 200.0f;
    guard->SetHealthValue(40.0f);
    SetCharacter("guard", guard);
    ASSERT_TRUE(Run(std::string("died = 0 deleted = 0 r = ") + call)) << call;
    EXPECT_EQ(Global("r"), "true") << call;
    EXPECT_EQ(Global("died"), "1") << call;
    EXPECT_EQ(Global("deleted"), "1") << call;
    EXPECT_TRUE(guard->m_bDeleted) << call;
  }
  // A deleted player character leaves its client's list too.
  rpgCharacter_c* member = Make("member", true);
  SetCharacter("member", member);
  ASSERT_TRUE(Run("r = Rpg.DeleteCharacter(member)"));
  EXPECT_EQ(Global("r"), "true");
  EXPECT_FALSE(Game()->IsClientCharacter(0, member->GetNetworkId()));
}
}  // namespace
