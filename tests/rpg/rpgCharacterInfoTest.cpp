// rpgCharacterInfoTest.cpp -- a character's role-playing data: its defaults, health and mana,
// hostility and targets, the cast delay, the lifetime timer and delays, and set-up from the tables.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "core/NamedRandomGenerators.h"
#include "core/RandomLcg.h"
#include "net/MapInfoTable.h"
#include "rpg/RpgSpellLinks.h"
#include "rpg/rpgCharacterInfo.h"
#include "rpg/rpgCharacterTable.h"
#include "tests/rpg/RpgInfoTestSupport.h"

namespace {

using test::rpg::FakeSpell_t;

// Each test gets a fresh fixture, so the character table is loaded anew and the global spell links
// are put back afterwards. Tests may therefore swap the table, edit a record or replace a link
// without restoring it themselves.
class rpgCharacterInfoTest : public testing::Test {
 protected:
  void SetUp() override { test::rpg::LoadCharacterTable(); }
  void TearDown() override {
    RpgCharacterTableFree();
    RpgSpellLinksReset();
  }
};

TEST_F(rpgCharacterInfoTest, ANewCharacterHasTheDefaultsOfTheRules) {
  rpgCharacterInfo_c info;
  // Far above the maximum of 100 checked below, so a new character's health and mana stand over
  // their bounds until the first change cuts them down to the maximum.
  EXPECT_EQ(info.m_fHealth, 1.7014117e38f);
  EXPECT_EQ(info.m_fMana, 1.7014117e38f);
  EXPECT_EQ(info.m_fLevel, 1.0f);
  EXPECT_EQ(info.m_uSelection, 1u);
  EXPECT_EQ(info.m_bBrainControlled, 1);
  EXPECT_EQ(info.m_bAuxiliaryFlag3, 1);
  EXPECT_EQ(info.m_bSetupFlag, 1);
  EXPECT_EQ(info.m_iAlignment, 2);
  EXPECT_EQ(info.m_iTeamEntry, -1);
  EXPECT_EQ(info.m_iSpecialization, -1);
  // This equals kRpgTimerStopped, as the failed set-up further down shows: a new character's
  // lifetime timer does not run.
  EXPECT_EQ(info.m_fLifetime, 3.4028235e38f);
  EXPECT_EQ(info.m_Direction, D3DXVECTOR4(1.0f, 0.0f, 0.0f, 1.0f));
  EXPECT_EQ(info.m_aiSelectedAttack[0], -1);
  for (int i = 0; i < kRpgAuxiliaryInts; ++i) EXPECT_EQ(info.m_aiAuxiliary[i], i < 7 ? 0 : -1) << i;
  // The check is on the sum of the two arrays, so a failure here does not tell which of them has
  // moved.
  for (int i = 0; i < kRpgInfoStats; ++i) EXPECT_EQ(info.m_aiStats[i] + info.m_aiLevelStats[i], 2) << i;
  for (int i = 0; i < kRpgInfoCharacteristics; ++i) {
    // The first two entries are the health and mana maxima. The tests below set neither before
    // expecting caps at 100, so changing this default breaks them too.
    EXPECT_EQ(info.m_afCharacteristics[i], i < 2 ? 100.0f : 1.0f) << i;
    EXPECT_EQ(info.m_afBaseCharacteristics[i], 1.0f) << i;
  }
  for (int32_t i = 0; i < kSpellCountAll; ++i) EXPECT_EQ(info.m_SpellDelays.GetAll()[i], 0.0f);
}

TEST_F(rpgCharacterInfoTest, ResetClearsTheValuesASetUpFillsAndLeavesTheTeam) {
  rpgCharacterInfo_c info;
  info.m_iTeamEntry = 4;
  info.m_iStatPoints = 9;
  info.m_fHealth = 50.0f;
  info.m_aiStats[3] = 12;
  info.Reset();
  // The team entry goes back to -1, its value on a new character, and not to 0 like the other
  // values checked here.
  EXPECT_EQ(info.m_iTeamEntry, -1);
  EXPECT_EQ(info.m_iStatPoints, 0);
  // A reset character is not the same as a new one: its health of 0 counts as dead and its level
  // is 0 instead of 1, until a set-up or the caller fills them.
  EXPECT_EQ(info.m_fHealth, 0.0f);
  EXPECT_EQ(info.m_fMana, 0.0f);
  EXPECT_EQ(info.m_fLevel, 0.0f);
  EXPECT_EQ(info.m_aiStats[3], 0);
}

TEST_F(rpgCharacterInfoTest, HealthFallsToZeroOrTheLeastHealthAndNeverPassesTheMaximum) {
  struct Case_t {
    const char* m_pWhat;
    float m_fHealth;
    uint8_t m_bImmortal, m_bCannotDie;
    float m_fAmount;
    float m_fAfter;
  };
  // For a float, min() is the smallest positive normal value, not the most negative one. A
  // character that cannot die is held at it, which still counts as above 0 and so as alive.
  const float least = std::numeric_limits<float>::min();
  for (const Case_t& c : {
           // The result is bounded on both sides: 20 - 30 = -10 becomes 0, or the least health for
           // one that cannot die, and 90 + 25 = 115 becomes 100. The dead are left alone even by a
           // negative amount, which would otherwise bring them to 50. An immortal goes to the full
           // 100 whatever the amount.
           Case_t{"a hit", 80.0f, 0, 0, 30.0f, 50.0f},
           Case_t{"a fatal hit", 20.0f, 0, 0, 30.0f, 0.0f},
           Case_t{"an exact kill", 30.0f, 0, 0, 30.0f, 0.0f},
           Case_t{"the dead stay dead", 0.0f, 0, 0, -50.0f, 0.0f},
           Case_t{"one that cannot die", 20.0f, 0, 1, 30.0f, least},
           Case_t{"the immortal heal", 40.0f, 1, 0, 30.0f, 100.0f},
           Case_t{"a negative amount heals", 90.0f, 0, 0, -25.0f, 100.0f},
           Case_t{"a new character's health", 1.7014117e38f, 0, 0, 1.0f, 100.0f},
       }) {
    SCOPED_TRACE(c.m_pWhat);
    rpgCharacterInfo_c info;
    info.m_fHealth = c.m_fHealth;
    info.m_bImmortal = c.m_bImmortal;
    info.m_bCannotDie = c.m_bCannotDie;
    info.ReduceHealth(c.m_fAmount);
    EXPECT_EQ(info.m_fHealth, c.m_fAfter);
    EXPECT_EQ(info.IsAlive(), c.m_fAfter > 0.0f);
  }
  EXPECT_EQ(least, kRpgLeastHealth);

  // Damage is the seven channels' sum, taken only when above 0.
  rpgCharacterInfo_c info;
  info.m_fHealth = 100.0f;
  rpgDamageRecord_t damage;
  damage.m_aChannels[0].m_fValue = 10.0f;
  // The first and last channels are filled, so a sum that misses either end shows: 10 + 5.5 =
  // 15.5, and 100 - 15.5 = 84.5.
  damage.m_aChannels[6].m_fValue = 5.5f;
  info.ApplyDamage(damage);
  EXPECT_EQ(info.m_fHealth, 84.5f);
  // The other two channels keep their values, so the sum is 10 + 5.5 - 20 = -4.5. Unlike
  // ReduceHealth, which heals on a negative amount, ApplyDamage then changes nothing.
  damage.m_aChannels[3].m_fValue = -20.0f;
  info.ApplyDamage(damage);
  EXPECT_EQ(info.m_fHealth, 84.5f);

  // Mana stays within 0..MAX_MP; with infinite mana it is full.
  info.m_fMana = 30.0f;
  info.ReduceMana(50.0f);
  EXPECT_EQ(info.m_fMana, 0.0f);
  // A negative amount restores mana: 0 + 500 is cut to the maximum of 100.
  info.ReduceMana(-500.0f);
  EXPECT_EQ(info.m_fMana, 100.0f);
  info.m_fMana = 10.0f;
  info.m_bInfiniteMana = 1;
  info.ReduceMana(5.0f);
  EXPECT_EQ(info.m_fMana, 100.0f);
}

TEST_F(rpgCharacterInfoTest, HealthLevelsAndPercentagesFollowTheShareOfTheMaximum) {
  struct Case_t {
    float m_fHealth;
    uint32_t m_uLevel;
  };
  rpgCharacterInfo_c info;
  // The maximum is 100, so each health is also its percentage. A higher level means worse health,
  // and the limits belong to the worse side: 60 is already level 1 and 20 already level 2. Level 3
  // is kept for exactly 0, since 0.5 is still level 2.
  for (const Case_t& c : {Case_t{61.0f, 0}, Case_t{60.0f, 1}, Case_t{21.0f, 1}, Case_t{20.0f, 2},
                          Case_t{0.5f, 2}, Case_t{0.0f, 3}}) {
    info.m_fHealth = c.m_fHealth;
    EXPECT_EQ(info.GetHealthLevel(), c.m_uLevel) << c.m_fHealth;
  }
  info.m_fHealth = 250.0f;
  EXPECT_EQ(info.GetHealthPercent(), 100.0f);
  // Health is still 250 here, so this covers a character with health left but a maximum of 0: the
  // answer stays a usable 100.
  info.m_afCharacteristics[0] = 0.0f;
  EXPECT_EQ(info.GetHealthPercent(), 100.0f);
  info.m_fMana = 25.0f;
  EXPECT_EQ(info.GetManaPercent(), 25.0f);
}

TEST_F(rpgCharacterInfoTest, HostilityAndTargetKindsFollowAlignmentLifeAndOwnership) {
  // Ownership is a virtual question that the plain record does not answer with true. The override
  // makes this character count as a party member in the target cases below.
  struct Player_c : rpgCharacterInfo_c {
    bool IsOwnedByClient() const override { return true; }
  };
  rpgCharacterInfo_c good, evil, chatter, neutral, corpse;
  Player_c member;
  good.m_iAlignment = 0, evil.m_iAlignment = 1, neutral.m_iAlignment = 2, chatter.m_iAlignment = 3;
  corpse.m_iAlignment = 1;
  member.m_iAlignment = 0;
  // The ids must differ, because two records under one id are taken for the same character and
  // could then not be enemies.
  good.m_uNetworkId = 1, evil.m_uNetworkId = 2, chatter.m_uNetworkId = 3, neutral.m_uNetworkId = 4;
  corpse.m_uNetworkId = 5, member.m_uNetworkId = 6;
  // The corpse keeps the hostile alignment 1, so the cases that refuse it as an enemy depend on
  // its health alone.
  corpse.m_fHealth = 0.0f;

  EXPECT_TRUE(RpgIsEnemy(&good, &evil));
  EXPECT_TRUE(RpgIsEnemy(&evil, &good));
  // Hostility is not symmetric: alignment 3 sees alignment 1 as an enemy, but not the other way
  // round. The first argument is the one whose view is asked, so the two must not be swapped.
  EXPECT_TRUE(RpgIsEnemy(&chatter, &evil));
  EXPECT_FALSE(RpgIsEnemy(&evil, &chatter));
  EXPECT_FALSE(RpgIsEnemy(&neutral, &evil));
  EXPECT_FALSE(RpgIsEnemy(&evil, &neutral));
  EXPECT_FALSE(RpgIsEnemy(&evil, &evil));

  struct Case_t {
    int32_t m_iKind;
    const rpgCharacterInfo_c* m_pTarget;
    bool m_bValid;
  };
  for (const Case_t& c : {
           // All cases are asked from the view of good. NONE and ANY accept even a corpse, yet a
           // null target is refused under ANY. ENEMY needs a target both hostile and alive. PARTY
           // follows ownership: member passes, while good, alive and of the same alignment, does
           // not. The numbers 8, -1 and INT32_MIN are no target kind and must give false.
           Case_t{RPG_TARGET_NONE, &corpse, true},
           Case_t{RPG_TARGET_ANY, &corpse, true},
           Case_t{RPG_TARGET_AREA, &evil, true},
           Case_t{RPG_TARGET_SELF, &good, true},
           Case_t{RPG_TARGET_SELF, &member, false},
           Case_t{RPG_TARGET_ENEMY, &evil, true},
           Case_t{RPG_TARGET_ENEMY, &corpse, false},
           Case_t{RPG_TARGET_ENEMY, &neutral, false},
           Case_t{RPG_TARGET_FRIEND, &member, true},
           Case_t{RPG_TARGET_FRIEND, &evil, false},
           Case_t{RPG_TARGET_DEAD, &corpse, true},
           Case_t{RPG_TARGET_DEAD, &evil, false},
           Case_t{RPG_TARGET_PARTY, &member, true},
           Case_t{RPG_TARGET_PARTY, &good, false},
           Case_t{8, &evil, false},
           Case_t{-1, &evil, false},
           Case_t{INT32_MIN, &evil, false},
           Case_t{RPG_TARGET_ANY, nullptr, false},
       }) {
    SCOPED_TRACE(testing::Message() << "kind " << c.m_iKind << " target "
                                    << (c.m_pTarget ? c.m_pTarget->m_uNetworkId : 0));
    EXPECT_EQ(RpgIsValidTarget(&good, c.m_iKind, c.m_pTarget), c.m_bValid);
  }
  // The same member was a valid party target in the cases above, so this flag alone turns the
  // answer.
  member.m_bDugIn = 1;
  EXPECT_FALSE(RpgIsValidTarget(&good, RPG_TARGET_PARTY, &member));

  // The client's records carry no network id: two of them are still two characters, and one is
  // itself only as the same record; two records under one id are one character.
  rpgCharacterInfo_c hero, wolf, twin;
  hero.m_iAlignment = 0, wolf.m_iAlignment = 1, twin.m_iAlignment = 1;
  EXPECT_TRUE(RpgIsEnemy(&hero, &wolf));
  EXPECT_TRUE(RpgIsEnemy(&wolf, &hero));
  EXPECT_FALSE(RpgIsEnemy(&wolf, &wolf));
  EXPECT_TRUE(RpgIsValidTarget(&hero, RPG_TARGET_ENEMY, &wolf));
  EXPECT_FALSE(RpgIsValidTarget(&hero, RPG_TARGET_SELF, &wolf));
  EXPECT_TRUE(RpgIsValidTarget(&hero, RPG_TARGET_SELF, &hero));
  // All three records now share id 9. Identity is decided before alignment: hero and wolf are 0
  // and 1 and were enemies a moment ago, but no longer are, and twin counts as hero's own self.
  wolf.m_uNetworkId = twin.m_uNetworkId = 9;
  hero.m_uNetworkId = 9;
  EXPECT_FALSE(RpgIsEnemy(&hero, &wolf)) << "one id, one character";
  EXPECT_TRUE(RpgIsValidTarget(&hero, RPG_TARGET_SELF, &twin));
}

TEST_F(rpgCharacterInfoTest, TheCastDelayIsShortenedByAttackSpeedButNeverBelowAFifthOfASecond) {
  test::rpg::InstallFakeSpells();
  // The values are page, index, flags, mana cost and delay in seconds. The page decides whether
  // the item and the attack speed matter at all.
  FakeSpell_t weapon{SPELL_PAGE_WEAPON, 1, kRpgSpellCastable, 5.0f, 1.5f};
  FakeSpell_t frost{1, 4, kRpgSpellCastable, 5.0f, 0.0f};
  FakeSpell_t slow{1, 5, kRpgSpellCastable, 5.0f, 3.0f};
  const float itemSpeed = 1.0f;
  struct Case_t {
    const FakeSpell_t* m_pSpell;
    const float* m_pItem;
    float m_fAttackSpeed;
    float m_fDelay;
  };
  for (const Case_t& c : {
           // The weapon values agree with a cut of speed / 200 seconds: 1.0 - 40 / 200 = 0.8 and,
           // from the spell's own delay, 1.5 - 100 / 200 = 1.0. At speed 1000 the result would be
           // negative and is held at 0.2. A negative speed does not lengthen the delay, so -10
           // leaves 1.0.
           Case_t{&weapon, &itemSpeed, 40.0f, 0.8f}, Case_t{&weapon, &itemSpeed, 160.0f, 0.2f},
           Case_t{&weapon, &itemSpeed, 1000.0f, 0.2f}, Case_t{&weapon, &itemSpeed, -10.0f, 1.0f},
           Case_t{&weapon, nullptr, 100.0f, 1.0f},   // the spell's own delay without an item
           Case_t{&frost, &itemSpeed, 40.0f, 0.2f},  // no delay at any level
           Case_t{&slow, &itemSpeed, 400.0f, 3.0f},  // not a weapon: neither the item nor the speed
       }) {
    SCOPED_TRACE(testing::Message() << "page " << c.m_pSpell->m_iPage << " speed " << c.m_fAttackSpeed);
    rpgCharacterInfo_c caster;
    // Entry 16 is where RpgCastDelay reads the caster's attack speed.
    caster.m_afCharacteristics[16] = c.m_fAttackSpeed;
    EXPECT_NEAR(RpgCastDelay(test::rpg::Info(c.m_pSpell), c.m_pItem, &caster, 3.0f), c.m_fDelay, 1e-6f);
  }
  rpgCharacterInfo_c caster;
  // Without a spell the answer is 0, below the floor of 0.2 that holds for a real one.
  EXPECT_EQ(RpgCastDelay(nullptr, &itemSpeed, &caster, 1.0f), 0.0f);
}

TEST_F(rpgCharacterInfoTest, ASpellIsCastableOnlyWhenLearnedReadyAffordableAndUnblocked) {
  test::rpg::InstallFakeSpells();
  FakeSpell_t spell{2, 7, kRpgSpellCastable, 20.0f, 1.0f};
  FakeSpell_t passive{2, 8, 0, 0.0f, 1.0f};
  struct Case_t {
    const char* m_pWhat;
    // A plain function pointer is enough because the lambdas capture nothing; one that captures
    // would not convert to it.
    void (*m_pfnSetUp)(rpgCharacterInfo_c*);
    bool m_bCastable;
  };
  for (const Case_t& c : {
           // Each case starts from a caster who can cast and changes one thing, so a false answer
           // has one cause. The cost is 20: mana of 19.5 is short and exactly 20 is enough. Mind
           // the argument order: SetSpellDelay takes the index before the page, while the book's
           // Change takes the page first.
           Case_t{"learned and ready", [](rpgCharacterInfo_c*) {}, true},
           Case_t{"not learned", [](rpgCharacterInfo_c* i) { i->m_SpellBook.Change(2, 7, 0.0f); }, false},
           Case_t{"without a book", [](rpgCharacterInfo_c* i) { i->m_bHasSpellBook = 0; }, false},
           Case_t{"still delayed", [](rpgCharacterInfo_c* i) { i->SetSpellDelay(7, 2, 0.5f, 0.0f); }, false},
           Case_t{"blocked", [](rpgCharacterInfo_c* i) { i->m_iCastBlock = 1; }, false},
           Case_t{"short of mana", [](rpgCharacterInfo_c* i) { i->m_fMana = 19.5f; }, false},
           Case_t{"just enough mana", [](rpgCharacterInfo_c* i) { i->m_fMana = 20.0f; }, true},
       }) {
    SCOPED_TRACE(c.m_pWhat);
    rpgCharacterInfo_c caster;
    caster.CreateSpellBook();
    caster.m_SpellBook.Change(2, 7, 1.0f);
    caster.m_fMana = 50.0f;
    // This must come after the learning and the mana above, which would otherwise overwrite what
    // the case sets.
    c.m_pfnSetUp(&caster);
    EXPECT_EQ(RpgCanCastNow(test::rpg::Info(&spell), &caster, -1), c.m_bCastable);
  }
  rpgCharacterInfo_c caster;
  caster.CreateSpellBook();
  caster.m_SpellBook.Change(2, 8, 1.0f);
  EXPECT_FALSE(RpgCanCastNow(test::rpg::Info(&passive), &caster, -1));
  EXPECT_FALSE(RpgCanCastNow(nullptr, &caster, -1));
  // The mana cost is asked at the caller's time of day.
  static int32_t s_iAskedTime = 99;
  // The lambda cannot capture, so it reports through a static variable. That starts at 99 so that
  // a link that was not called cannot pass for the expected 4.
  g_RpgSpellLinks.m_pfnManaCost = [](const rpgSpellInfo_c*, float, int32_t timeOfDay) {
    s_iAskedTime = timeOfDay;
    return 0.0f;
  };
  caster.m_SpellBook.Change(2, 7, 1.0f);
  EXPECT_TRUE(RpgCanCastNow(test::rpg::Info(&spell), &caster, 4));
  EXPECT_EQ(s_iAskedTime, 4);
}

TEST_F(rpgCharacterInfoTest, TheLifetimeTimerExpiresAtEveryUpdateOnceRunOut) {
  struct Timed_c : rpgCharacterInfo_c {
    void TimerExpired() override { ++m_iExpired; }
    int m_iExpired = 0;
  } info;
  info.Update(10.0f);
  EXPECT_EQ(info.m_iExpired, 0);  // not running
  info.SetTimer(0.5f);
  info.Update(0.3f);
  EXPECT_EQ(info.m_iExpired, 0);
  // 0.5 - 0.3 leaves 0.2, and 0.2 - 0.3 would be below 0, so the lifetime is held at exactly 0 and
  // the expiry is told.
  info.Update(0.3f);
  EXPECT_EQ(info.m_fLifetime, 0.0f);
  EXPECT_EQ(info.m_iExpired, 1);
  // The timer does not stop itself: at 0 it tells the expiry again on this update too. An override
  // of TimerExpired must bear repeated calls until SetTimer gives a new time.
  info.Update(0.3f);
  EXPECT_EQ(info.m_iExpired, 2);
  info.SetTimer(5.0f);
  info.Update(0.3f);
  EXPECT_EQ(info.m_iExpired, 2);
}

TEST_F(rpgCharacterInfoTest, DelaysRunDownPerSpellAndRegenerationOnlyWhileAlive) {
  rpgCharacterInfo_c info;
  // SetSpellDelay takes the index first and then the page, while Get, GetSpellDelay and
  // IsSpellReady take the page first.
  EXPECT_TRUE(info.SetSpellDelay(3, 1, 2.0f, 0.0f));
  EXPECT_EQ(info.m_FullDelays.Get(1, 3), 2.0f);  // a full delay of 0 is the delay itself
  EXPECT_TRUE(info.SetSpellDelay(78, 12, 1.0f, 4.0f));
  EXPECT_EQ(info.m_FullDelays.Get(12, 78), 4.0f);
  // Places outside a page's spells are refused and read as ready.
  struct Place_t {
    int32_t m_iPage, m_iIndex;
  };
  // Index 78 on page 12 was accepted above, so 79 is the first one past its end. The INT32_MAX
  // pair would overflow an offset computed before the bounds are checked.
  for (const Place_t& p : {Place_t{0, 1}, Place_t{12, 79}, Place_t{16, 0}, Place_t{-1, 0}, Place_t{1, -1},
                           Place_t{14, 5}, Place_t{INT32_MAX, INT32_MAX}}) {
    EXPECT_FALSE(info.SetSpellDelay(p.m_iIndex, p.m_iPage, 1.0f, 1.0f)) << p.m_iPage << "," << p.m_iIndex;
    EXPECT_EQ(info.GetSpellDelay(p.m_iPage, p.m_iIndex), 0.0f);
    EXPECT_TRUE(info.IsSpellReady(p.m_iPage, p.m_iIndex));
  }
  info.m_fHealth = 50.0f;
  info.m_fMana = 99.5f;
  info.m_afCharacteristics[2] = 2.0f;
  info.m_afCharacteristics[3] = 2.0f;
  // Entries 2 and 3 are gains per second: health becomes 50 + 2 * 1.5 = 53, and mana 99.5 + 3 =
  // 102.5 is cut to 100. The delays become 2.0 - 1.5 = 0.5 and, for 1.0 - 1.5, 0.
  info.Update(1.5f);
  EXPECT_FLOAT_EQ(info.GetSpellDelay(1, 3), 0.5f);
  EXPECT_EQ(info.GetSpellDelay(12, 78), 0.0f);
  EXPECT_EQ(info.m_FullDelays.Get(12, 78), 0.0f);  // ended: its full delay goes with it
  EXPECT_EQ(info.m_FullDelays.Get(1, 3), 2.0f);
  EXPECT_FALSE(info.IsSpellReady(1, 3));
  EXPECT_EQ(info.m_fHealth, 53.0f);
  EXPECT_EQ(info.m_fMana, 100.0f);
  // With health at 0 both gains stop. Otherwise one second would bring health to 2, reviving the
  // dead, and mana to 12.
  info.m_fHealth = 0.0f;
  info.m_fMana = 10.0f;
  info.Update(1.0f);
  EXPECT_EQ(info.m_fHealth, 0.0f);
  EXPECT_EQ(info.m_fMana, 10.0f);
}

TEST_F(rpgCharacterInfoTest, SetUpTakesTheRecordOrDefaultAndShiftsTheLevel) {
  struct Case_t {
    const char* m_pKey;
    float m_fShift, m_fBonus;
    const char* m_pRecord;
    float m_fLevel;
  };
  for (const Case_t& c : {
           // The wolf's record is level 3, and a shift of 1 is worth 20 levels: 3 + 20 = 23. The
           // bonus is in whole levels: 3 + 2 = 5. A shift of -1 gives -17, which is raised to 1.
           Case_t{"wolf", 1.0f, 0.0f, "wolf", 23.0f},
           Case_t{"wolf", 0.0f, 2.0f, "wolf", 5.0f},
           Case_t{"wolf", -1.0f, 0.0f, "wolf", 1.0f},  // never below 1
           Case_t{"unknown", 0.0f, 0.0f, "default", 1.0f},
           Case_t{nullptr, 0.0f, 0.0f, "default", 1.0f},
       }) {
    SCOPED_TRACE(c.m_pKey ? c.m_pKey : "(null)");
    rpgCharacterInfo_c info;
    ASSERT_TRUE(info.SetupInfo(c.m_pKey, "", c.m_fShift, 12.0f, false, c.m_fBonus));
    ASSERT_NE(info.m_pCharacterRecord, nullptr);
    EXPECT_STREQ(info.m_pCharacterRecord->m_szTechName.Get(), c.m_pRecord);
    EXPECT_EQ(info.m_fLevel, c.m_fLevel);
    EXPECT_EQ(info.m_fLifetime, 12.0f);
    EXPECT_EQ(info.m_bSetupFlag, 0);
  }
  rpgCharacterInfo_c wolf;
  ASSERT_TRUE(wolf.SetupInfo("wolf", "", 0.0f, kRpgTimerStopped, true, 0.0f));
  EXPECT_EQ(wolf.m_iAlignment, 1);

  // Without "default" an unknown key finds nothing and changes nothing else.
  test::rpg::LoadCharacterTable(false);
  rpgCharacterInfo_c stranger;
  // The shift of 1 and the lifetime of 5 would both show if the set-up wrote anything before it
  // had found a record.
  EXPECT_FALSE(stranger.SetupInfo("unknown", "", 1.0f, 5.0f, false, 0.0f));
  EXPECT_EQ(stranger.m_pCharacterRecord, nullptr);
  EXPECT_EQ(stranger.m_fLevel, 1.0f);
  EXPECT_EQ(stranger.m_fLifetime, kRpgTimerStopped);
}

TEST_F(rpgCharacterInfoTest, TheCharactersClassStrategyAndSightAreTheRecordsOnceItHasOne) {
  // What the senses, the walker and the player's talk rule read of a character.
  rpgCharacterInfo_c nobody;
  EXPECT_EQ(nobody.GetRpgClass(), 0);
  EXPECT_EQ(nobody.GetStrategy(), 0);
  // Without a record the sight falls back to a fixed 16, not to 0.
  EXPECT_EQ(nobody.GetVisionRange(false), 16.0f);

  rpgCharacterInfo_c wolf, hero;
  ASSERT_TRUE(wolf.SetupInfo("wolf", "", 0.0f, kRpgTimerStopped, false, 0.0f));
  ASSERT_TRUE(hero.SetupInfo("hero", "", 0.0f, kRpgTimerStopped, false, 0.0f));
  EXPECT_EQ(wolf.GetRpgClass(), RPG_CLASS_ANIMAL);
  EXPECT_EQ(hero.GetRpgClass(), RPG_CLASS_HERO);
  EXPECT_EQ(wolf.GetStrategy(), RPG_STRATEGY_OTHER);  // an empty "Strategy" cell

  // The cast allows writing to the record that wolf points to, which sets two different ranges, so
  // that a mix-up of day and night shows.
  RpgCharacterRecord_t* record = const_cast<RpgCharacterRecord_t*>(wolf.m_pCharacterRecord);
  record->m_fVisionRangeDay = 30.0f;
  record->m_fVisionRangeNight = 10.0f;
  EXPECT_EQ(wolf.GetVisionRange(false), 30.0f);
  EXPECT_EQ(wolf.GetVisionRange(true), 10.0f);
}

TEST_F(rpgCharacterInfoTest, RandomSetUpDrawsAmongTheClassInTheLevelWindow) {
  // Class 1 records: wolf (3), bear (8), rat (1); the window 3 +- 2 holds wolf and rat, in table order.
  g_CharacterRandom.SetSeed(77);
  // The test repeats the draw on its own copy of the seed, so it holds whichever record the
  // generator picks.
  uint32_t state = 77;
  const uint32_t pick = RandomLcgRange(&state, 0, 2);
  rpgCharacterInfo_c info;
  ASSERT_TRUE(info.SetupRandomInfo(0.0f, 3.0f, 1, "", 0.0f, 2.0f, 9.0f));
  EXPECT_STREQ(info.m_pCharacterRecord->m_szTechName.Get(), pick == 0 ? "wolf" : "rat");
  // Equal seeds show that the set-up made just this one draw; another would shift every later
  // result of the shared generator.
  EXPECT_EQ(g_CharacterRandom.GetSeed(), state);
  EXPECT_EQ(info.m_fLifetime, 9.0f);

  // No level floor: a negative shift takes the level below 1.
  rpgCharacterInfo_c low;
  // The asked level is shifted before the search: 28 - 20 = 8, and a window of 0 leaves just the
  // bear. Its own level is then shifted as well: 8 - 20 = -12.
  ASSERT_TRUE(low.SetupRandomInfo(-1.0f, 28.0f, 1, "", 0.0f, 0.0f, 1.0f));
  EXPECT_STREQ(low.m_pCharacterRecord->m_szTechName.Get(), "bear");
  EXPECT_EQ(low.m_fLevel, -12.0f);

  // No candidate: "default"; without it, false.
  rpgCharacterInfo_c none;
  ASSERT_TRUE(none.SetupRandomInfo(0.0f, 50.0f, 1, "", 0.0f, 1.0f, 1.0f));
  EXPECT_STREQ(none.m_pCharacterRecord->m_szTechName.Get(), "default");
  test::rpg::LoadCharacterTable(false);
  rpgCharacterInfo_c lost;
  EXPECT_FALSE(lost.SetupRandomInfo(0.0f, 50.0f, 1, "", 0.0f, 1.0f, 1.0f));
}

TEST_F(rpgCharacterInfoTest, TheSpellBookStartsWithTheRecordsPointsAndTheInitialSpells) {
  struct Counted_c : rpgCharacterInfo_c {
    void OnSpellChanged(int32_t, int32_t) override { ++m_iChanges; }
    int m_iChanges = 0;
  } hero;
  ASSERT_TRUE(hero.SetupInfo("hero", "", 0.0f, kRpgTimerStopped, true, 0.0f));
  hero.CreateSpellBook();
  EXPECT_EQ(*hero.m_SpellBook.FindPoints(2), 3);  // the values of its "Spells"
  EXPECT_EQ(hero.m_aaiSpellBelt[0][3], 1);
  EXPECT_EQ(hero.m_aaiSpellBelt[9][3], -1);
  EXPECT_EQ(hero.m_aiSelectedAttack[0], 5);
  hero.m_SpellBook.Change(5, 3, 1.0f);  // already at 1: no change to tell
  const rpgCharacterInfo_c::InitialSpell_t list[] = {
      {1, 4, 3.0f}, {1, 4, 30.0f}, {12, 79, 1.0f}, {2, 2, 0.0f}};
  // The first entry raises spell 4 of page 1 to 3 and the second takes it to the cap of 20, which
  // makes two changes. Index 79 lies past the end of page 12 and level 0 teaches nothing, so
  // neither counts. The total is 11 + 1 + 9 + 2 = 23.
  hero.GrantInitialSpells(list, 4);
  // 12 weapon spells but one, the skill and 9 unofficial ones, then two raises of one spell.
  EXPECT_EQ(hero.m_iChanges, 11 + 1 + 9 + 2);
  EXPECT_EQ(hero.GetSpellLevel(5, 11), 1.0f);
  EXPECT_EQ(hero.GetSpellLevel(15, 8), 1.0f);
  EXPECT_EQ(hero.GetSpellLevel(1, 4), 20.0f);
  EXPECT_EQ(hero.GetSpellLevel(2, 2), 0.0f);

  test::rpg::InstallFakeSpells();
  FakeSpell_t frost{1, 4, kRpgSpellCastable, 5.0f, 1.0f};
  hero.m_iChanges = 0;
  hero.SetSpellLevel(test::rpg::Info(&frost), 25.0f);
  EXPECT_EQ(hero.GetSpellLevel(1, 4), 20.0f);
  EXPECT_EQ(hero.m_iChanges, 1);  // 25 is not 20, even if the level stays 20
  hero.SetSpellLevel(test::rpg::Info(&frost), 4.0f);
  EXPECT_EQ(hero.GetSpellLevel(1, 4), 4.0f);
  EXPECT_EQ(hero.m_iChanges, 2);
  // The asked level equals the stored one, so nothing is told. The comparison uses the level
  // before capping, which is why asking for 25 at level 20 did count.
  hero.SetSpellLevel(test::rpg::Info(&frost), 4.0f);
  EXPECT_EQ(hero.m_iChanges, 2);
  rpgCharacterInfo_c bookless;
  // Without a spell book the call has no effect, and the level reads as 0.
  bookless.SetSpellLevel(test::rpg::Info(&frost), 4.0f);
  EXPECT_EQ(bookless.GetSpellLevel(1, 4), 0.0f);
}

TEST_F(rpgCharacterInfoTest, NamesAndVisitedMapsComeFromTheirTables) {
  rpgCharacterInfo_c wolf, nobody;
  ASSERT_TRUE(wolf.SetupInfo("wolf", "", 0.0f, kRpgTimerStopped, true, 0.0f));
  EXPECT_STREQ(wolf.GetDisplayName(), "Grey Wolf");
  EXPECT_STREQ(nobody.GetDisplayName(), "");

  const char maps[] = "@head;map_level\nloc07;5\nloc08;0\n";
  // The length leaves out the literal's closing zero byte, which is not part of the table's text.
  ASSERT_TRUE(MapInfoTableLoadMemory(maps, sizeof(maps) - 1));
  EXPECT_FALSE(wolf.HasVisitedMap("loc08"));
  // True means newly marked; the same call again returns false, so a caller can tell a first
  // visit.
  EXPECT_TRUE(wolf.MarkMapVisited("loc08"));
  EXPECT_FALSE(wolf.MarkMapVisited("loc08"));
  EXPECT_TRUE(wolf.HasVisitedMap("loc08"));
  EXPECT_FALSE(wolf.HasVisitedMap("loc07"));
  EXPECT_FALSE(wolf.MarkMapVisited("nowhere"));
  EXPECT_FALSE(wolf.HasVisitedMap(nullptr));
  // The fixture does not free this table, so the test does. A visit is looked up through the
  // table, so with it gone even the marked map reads as not visited.
  MapInfoTableFree();
  EXPECT_FALSE(wolf.HasVisitedMap("loc08"));
}

}  // namespace
