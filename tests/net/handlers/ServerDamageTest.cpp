// ServerDamageTest.cpp -- a server character's harm and cure over the in-process link: the hostile
// road of a cast (who may hit whom, the range, resistances, vulnerability, absorption, the miss
// shown, a veto, the killer credited), the direct damage with the survival cut and the "hit" event,
// death once per life with its countdown, drops and corpse, healing and resurrection.
#include <algorithm>
#include <string>
#include <vector>

#include "core/RandomLcg.h"
#include "net/GameNetCharacterMessages.h"
#include "net/GameNetClientStateMessages.h"
#include "net/GameNetItemMessages.h"
#include "net/GameNetMapMessages.h"
#include "net/GameNetOrderMessages.h"
#include "net/GameNetSpellMessages.h"
#include "net/GameNetTypes.h"
#include "net/NetLog.h"
#include "objects/ServerObjectClasses.h"
#include "objects/ServerWorld.h"
#include "rpg/CharacterQuestTable.h"
#include "rpg/rpgCharacter.h"
#include "rpg/rpgCharacterSpawn.h"
#include "rpg/rpgCharacterTable.h"
#include "rpg/rpgItemTable.h"
#include "rpg/rpgServerItem.h"
#include "spells/ServerSpellTable.h"
#include "spells/SpellTables.h"
#include "spells/rpgAttachedCast.h"
#include "spells/rpgCast.h"
#include "spells/rpgSpell.h"
#include "spells/rpgSpellInfo.h"
#include "tests/net/GameServerTestSupport.h"

namespace {
// SetUp loads this table with sizeof - 1, so the closing zero is not read as part of the text. The
// two probability columns matter to the drop case: hero_ann and trader_jon stand at 1 and still
// drop nothing, which shows the class deciding before any roll, while the wolf's 0.5 leaves it to
// the roll.
constexpr char kCharacters[] =
    "@head;Class;level;Alignment;drop_probability1;drop_probability99\n"
    "hero_ann;HERO;10;GOOD;1;1\n"
    "wolf;ANIMAL;3;EVIL;0.5;0.5\n"
    "chatter;CIVIL;3;CHATTER;0;0\n"
    "trader_jon;TRADER;5;GOOD;1;1\n";

// A spell whose range is fixed per channel; false for no range.
class FixedSpell_c : public rpgSpell_c {
 public:
  FixedSpell_c() : rpgSpell_c(new rpgSpellInfo_c) {
    // Both flags are set for a cast that may strike. One case later rewrites the flags without the
    // hostile one and expects a refusal.
    m_pInfo->m_uFlags = kSpellInfoHostile | kSpellInfoCastable;
    m_pInfo->m_iPage = 4;
    m_pInfo->m_iIndex = 1;
  }
  // The same amount goes to the minimum and the maximum, so a roll between them has no spread and
  // a case can compare health exactly. Without a range it returns before touching either record.
  bool ComputeDamage(rpgCharacter_c*, int32_t, float, rpgDamageRange_t& range) override {
    if (!m_bHasRange) return false;
    for (int32_t i = 0; i < kRpgDamageTypes; ++i) {
      // The amount is added, not assigned, so whatever the caller already put in the channel is
      // kept.
      range.m_pMin->m_aChannels[i].m_fValue += m_afDamage[i];
      range.m_pMax->m_aChannels[i].m_fValue += m_afDamage[i];
    }
    return true;
  }
  float m_afDamage[kRpgDamageTypes] = {};
  bool m_bHasRange = true;
};

// A learned passive spell whose hooks give the target's vulnerability and absorption and may veto.
class PassiveSpell_c : public rpgSpell_c {
 public:
  PassiveSpell_c() : rpgSpell_c(new rpgSpellInfo_c) {
    m_pInfo->m_uFlags = kSpellInfoPassive;
    // Page 12 and index 3 are the pair a case hands to m_SpellBook.Change to make a character
    // learn this spell; the two places must stay equal or the hooks are not reached.
    m_pInfo->m_iPage = 12;
    m_pInfo->m_iIndex = 3;
  }
  // Only the fire slot is written, the one channel m_Fire deals in the case that uses this spell.
  // True is returned even for a value of 0, so "answered with 0" is what the case exercises, not
  // "did not answer".
  bool PassiveVulnerability(float, rpgCharacter_c*, float* vulnerability, rpgCast_c*) override {
    vulnerability[RPG_FIRE_DAMAGE] = m_fVulnerability;
    return true;
  }
  bool PassiveAbsorb(float, rpgCharacter_c*, float* absorbed) override {
    absorbed[RPG_FIRE_DAMAGE] = m_fAbsorbed;
    return true;
  }
  // True lets the hit through and false vetoes it, hence the negation of m_bVeto.
  bool PassiveHitVeto(float, rpgCast_c*, rpgCharacter_c*, rpgDamageRecord_t&) override { return !m_bVeto; }
  float m_fVulnerability = 0.0f;
  float m_fAbsorbed = 0.0f;
  bool m_bVeto = false;
};

class ServerDamageTest : public GameServerTest {
 protected:
  // The order counts: object classes and the world factory are registered before the base fixture
  // starts, and the character table is loaded before the game runs. Packets and events left by the
  // start are thrown away last, so a case counts only what it caused itself.
  void SetUp() override {
    ServerObjectClassesRegister();
    ServerWorldInstallFactory();
    GameServerTest::SetUp();
    ASSERT_TRUE(RpgCharacterTableLoadMemory(kCharacters, sizeof(kCharacters) - 1));
    // The hook is a plain function pointer, so the lambda can capture nothing and reaches the test
    // through the static Events() and s_pfnOnEvent. An entry reads "event:value@slot", with " by
    // id" added when another character is given, as in "wolf_hit:49@0".
    g_GameServerHooks.m_pfnFireEvent = [](GameServer_c*, const char* event, GameServerCharacter_i*,
                                          int32_t value, int32_t slot, GameServerCharacter_i* other) {
      Events().push_back(std::string(event) + ":" + std::to_string(value) + "@" + std::to_string(slot) +
                         (other ? " by " + std::to_string(other->GetNetworkId()) : std::string()));
      // The callback runs after the entry is stored, so events it sets off itself come later in
      // the list than the one that woke it.
      if (s_pfnOnEvent) s_pfnOnEvent(event);
    };
    ASSERT_TRUE(StartGame());
    GenerateMap();
    m_pWorld = dynamic_cast<ServerWorld_c*>(Game()->GetWorld(0));
    ASSERT_NE(m_pWorld, nullptr);
    ToClient();
    Events().clear();
    rpgCharacter_c::SetDropRollState(0);
  }
  void TearDown() override {
    // The callback is static and would outlive the test, firing in the next one. The spell table
    // is emptied for a like reason: a case fills it with a spell that lives on its own stack or in
    // the fixture.
    s_pfnOnEvent = nullptr;
    ServerSpellTableFill(nullptr);
    rpgItemClassesClear();
    RpgCharacterTableFree();
    GameServerTest::TearDown();
  }
  // The party's hero: GOOD, with no defence, resistance or critical chance.
  static rpgCharacter_c* Hero() {
    auto* hero = static_cast<rpgCharacter_c*>(Game()->GetGameClient().m_Party[0]);
    // The alignment doubles as a mark of the first call. Plain runs only then, so values a case
    // sets on the hero afterwards survive later calls to Hero().
    if (hero->m_iAlignment != RPG_ALIGNMENT_GOOD) {
      hero->m_iAlignment = RPG_ALIGNMENT_GOOD;
      Plain(hero);
    }
    return hero;
  }
  // No defence, resistance or critical chance: only the case's own values act.
  static void Plain(rpgCharacter_c* character) {
    std::fill(std::begin(character->m_afCharacteristics), std::end(character->m_afCharacteristics), 0.0f);
    // Set after the fill, which has just zeroed it; health is held to this maximum, so a 0 here
    // would leave the character nothing to live on.
    character->m_afCharacteristics[RPG_MAX_HP] = 100.0f;
  }
  rpgCharacter_c* Spawn(const char* name, float health = 50.0f) {
    rpgCharacter_c* character = SpawnServerCharacter(Game(), 0, name, D3DXVECTOR4(4.0f, 1.0f, 6.0f, 1.0f),
                                                     nullptr, false, 0.0f, kRpgTimerStopped);
    EXPECT_NE(character, nullptr);
    Plain(character);
    // Health is written directly and after Plain. A case can therefore pass 0 to get a dead
    // character without a death having run: no event, no corpse, no drops.
    character->m_fHealth = health;
    return character;
  }
  // A cast of the spell by the caster (none: a trap's).
  std::unique_ptr<rpgCast_c> Cast(rpgSpell_c* spell, rpgCharacter_c* caster) {
    auto cast = std::make_unique<rpgCast_c>(m_pWorld, true);
    cast->Setup(2, spell, caster);
    cast->m_fLevel = 1.0f;
    return cast;
  }
  template <typename R>
  static std::vector<R> All(const std::vector<Bytes>& packets, int id) {
    // Packets are unpacked one at a time because a call to Unpack fills a single record. Those of
    // another id are passed over, and the order of sending is kept.
    std::vector<R> records;
    for (const Bytes& packet : packets) {
      R record;
      if (Unpack(std::vector<Bytes>{packet}, id, &record)) records.push_back(record);
    }
    return records;
  }
  static int Count(const std::vector<Bytes>& packets, int id) {
    const std::vector<int> ids = MessageIds(packets);
    return static_cast<int>(std::count(ids.begin(), ids.end(), id));
  }
  static void (*s_pfnOnEvent)(const char* event);
  ServerWorld_c* m_pWorld = nullptr;
  // googletest builds a new fixture for each test, so flags and damage changed here do not carry
  // into the next one.
  FixedSpell_c m_Fire;
};
void (*ServerDamageTest::s_pfnOnEvent)(const char*) = nullptr;

TEST_F(ServerDamageTest, WhoMayHitWhomWithAHostileSpell) {
  m_Fire.m_afDamage[RPG_FIRE_DAMAGE] = 10.0f;
  rpgCharacter_c* wolf = Spawn("wolf");
  rpgCharacter_c* chatter = Spawn("chatter");
  rpgCharacter_c* other = Spawn("wolf");
  rpgCharacter_c* hero = Hero();
  hero->m_afCharacteristics[RPG_MAX_HP] = 100.0f;
  hero->m_fHealth = 100.0f;
  // The cases share their characters and run in order, so damage adds up: the wolf falls from 50
  // to 40 in the first and must still have 40 after "itself".
  struct Case_t {
    const char* name;
    rpgCharacter_c* caster;
    rpgCharacter_c* target;
    bool hits;
  } cases[] = {
      {"good on evil", hero, wolf, true},
      {"evil on good", wolf, hero, true},
      {"evil on chatter", wolf, chatter, false},
      {"chatter on evil", chatter, other, true},
      {"itself", wolf, wolf, false},
      {"evil on evil", wolf, other, false},
      {"a trap's on anyone", nullptr, chatter, true},
  };
  for (const Case_t& c : cases) {
    // Read anew for each case, since an earlier one may already have hurt the same target.
    const float before = c.target->m_fHealth;
    auto cast = Cast(&m_Fire, c.caster);
    EXPECT_EQ(c.target->ApplyHostileSpell(cast.get()), c.hits) << c.name;
    EXPECT_EQ(c.target->m_fHealth, c.hits ? before - 10.0f : before) << c.name;
  }
  // One team, or a spell that is not hostile, hits nobody.
  wolf->m_iTeamEntry = hero->m_iTeamEntry = 3;
  auto cast = Cast(&m_Fire, hero);
  EXPECT_FALSE(wolf->ApplyHostileSpell(cast.get()));
  // The wolf leaves the team first, so that the missing hostile flag alone can be the reason for
  // the next refusal.
  wolf->m_iTeamEntry = -1;
  m_Fire.m_pInfo->m_uFlags = kSpellInfoCastable;
  EXPECT_FALSE(wolf->ApplyHostileSpell(cast.get()));
}

TEST_F(ServerDamageTest, ResistanceVulnerabilityAbsorptionAndTheMissShown) {
  PassiveSpell_c passive;
  ServerSpellTableFill(&passive);
  rpgCharacter_c* hero = Hero();
  // Worked on 10 fire: resistance 150 gives 10 * (1 - 1.5) = -5, taken as 0; resistance -50 gives
  // 10 * 1.5 = 15. Absorbing 0.5 leaves 5, but with a vulnerability of -50 the result is 15, so
  // the absorption has no part in it.
  struct Case_t {
    const char* name;
    float fire, resist, vulnerability, absorbed;
    bool hasRange, veto;
    float taken;
    int32_t miss;  // shown over the caster for 1, the target for 2; 0 none
  } cases[] = {
      {"plain", 10, 0, 0, 0, true, false, 10, 0},
      {"resistance 150 turns it negative, then 0", 10, 150, 0, 0, true, false, 0, 2},
      {"resistance -50 adds half", 10, -50, 0, 0, true, false, 15, 0},
      {"vulnerability 0 lets the absorption act", 10, 0, 0, 0.5f, true, false, 5, 0},
      {"vulnerability -50 adds half, absorption or not", 10, 0, -50, 0.5f, true, false, 15, 0},
      {"a scratch of 0.5 is one point", 0.5f, 0, 0, 0, true, false, 1, 0},
      {"no range is a miss", 10, 0, 0, 0, false, false, 0, 1},
      {"a veto takes nothing and shows nothing", 10, 0, 0, 0, true, true, 0, 0},
  };
  for (const Case_t& c : cases) {
    // A new wolf for each case starts again at 50 health with an empty history, so the expected
    // health is simply 50 less the damage taken.
    rpgCharacter_c* wolf = Spawn("wolf", 50.0f);
    wolf->CreateSpellBook();
    wolf->m_SpellBook.Change(12, 3, 1.0f);
    // Set after Spawn, which zeroes the characteristics.
    wolf->m_afCharacteristics[RPG_RESIST_FIRE] = c.resist;
    passive.m_fVulnerability = c.vulnerability;
    passive.m_fAbsorbed = c.absorbed;
    passive.m_bVeto = c.veto;
    m_Fire.m_afDamage[RPG_FIRE_DAMAGE] = c.fire;
    m_Fire.m_bHasRange = c.hasRange;
    auto cast = Cast(&m_Fire, hero);
    // Discards the messages of the spawn and the spell book, so that the packets read below come
    // from the hit alone.
    ToClient();
    // True is expected even for a miss and for a veto: the answer tells that the cast was allowed
    // to act on this target, not that it hurt.
    EXPECT_TRUE(wolf->ApplyHostileSpell(cast.get())) << c.name;
    EXPECT_FLOAT_EQ(wolf->m_fHealth, 50.0f - c.taken) << c.name;
    const std::vector<Bytes> sent = ToClient();
    const auto misses = All<NetMsgObjectPair_t>(sent, NET_MSG_SHOW_MISS);
    ASSERT_EQ(misses.size(), c.miss ? 1u : 0u) << c.name;
    if (c.miss) {
      // The first id is the character the miss floats over and the second value says which side
      // that is: 1 with the caster's id, 2 with the target's.
      EXPECT_EQ(misses[0].m_iFirst, static_cast<int32_t>((c.miss == 1 ? hero : wolf)->GetNetworkId()))
          << c.name;
      EXPECT_EQ(misses[0].m_iSecond, c.miss) << c.name;
    }
    // A hit that takes nothing sends no damage message, whatever the reason.
    EXPECT_EQ(Count(sent, NET_MSG_DAMAGE_INSTANT), c.taken > 0.0f ? 1 : 0) << c.name;
  }
}

TEST_F(ServerDamageTest, ASummonsKillIsItsSummonersAndNobodysOnceTheSummonerIsGone) {
  m_Fire.m_afDamage[RPG_FIRE_DAMAGE] = 5.0f;
  rpgCharacter_c* hero = Hero();
  // Spawned from the hero's row and made GOOD below, so that its casts may strike the EVIL wolf.
  rpgCharacter_c* summon = Spawn("hero_ann");
  summon->m_iAlignment = hero->m_iAlignment = RPG_ALIGNMENT_GOOD;
  const struct {
    uint32_t summoner;
    // The all-ones summoner means none, so the summon is credited itself. The hero's id passes the
    // credit on to the hero. 12345 is meant to match no living object, and then the credit is -1
    // and does not fall back to the summon.
    int32_t credited;
  } cases[] = {{0xFFFFFFFFu, static_cast<int32_t>(summon->GetNetworkId())},
               {hero->GetNetworkId(), static_cast<int32_t>(hero->GetNetworkId())},
               {12345u, -1}};
  for (const auto& c : cases) {
    summon->m_uSummoner = c.summoner;
    rpgCharacter_c* wolf = Spawn("wolf");
    auto cast = Cast(&m_Fire, summon);
    ToClient();
    wolf->ApplyHostileSpell(cast.get());
    EXPECT_EQ(wolf->m_iLastAttacker, c.credited);
    const auto damage = All<NetMsgDamageInstant_t>(ToClient(), NET_MSG_DAMAGE_INSTANT);
    ASSERT_EQ(damage.size(), 1u);
    // The message must name the same source as m_iLastAttacker, so the client and the later kill
    // credit agree.
    EXPECT_EQ(damage[0].m_iSource, c.credited);
    EXPECT_EQ(damage[0].m_iKind, RPG_FIRE_DAMAGE);
    EXPECT_FLOAT_EQ(damage[0].m_fAmount, 5.0f);
  }
}

// A record of one channel.
rpgDamageRecord_t Damage(float value, int32_t channel = RPG_PHYSICAL_DAMAGE) {
  rpgDamageRecord_t record;
  record.m_aChannels[channel].m_fValue = value;
  return record;
}

TEST_F(ServerDamageTest, APlayerCharacterSurvivesOneKillingBlowEveryWhile) {
  rpgCharacter_c* hero = Hero();
  hero->m_afCharacteristics[RPG_MAX_HP] = 100.0f;
  // 40 health against a blow of 40: one point is kept, so the amount sent is 40 - 1 = 39. The
  // third argument of DamageDirect asks for this protection, and using it starts the 300 timer.
  hero->m_fHealth = 40.0f;
  ToClient();
  // Exactly its health: one point is left, the channel sent cut.
  EXPECT_TRUE(hero->DamageDirect(Damage(40.0f), nullptr, true));
  EXPECT_EQ(hero->m_fHealth, 1.0f);
  EXPECT_EQ(hero->m_fSurvivalTimer, 300.0f);
  auto damage = All<NetMsgDamageInstant_t>(ToClient(), NET_MSG_DAMAGE_INSTANT);
  ASSERT_EQ(damage.size(), 1u);
  EXPECT_FLOAT_EQ(damage[0].m_fAmount, 39.0f);
  EXPECT_EQ(damage[0].m_bFirstFlag, 0);
  EXPECT_EQ(damage[0].m_bSecondFlag, 1);
  // A second one within the while kills.
  EXPECT_TRUE(hero->DamageDirect(Damage(5.0f), nullptr, true));
  // The timer is still running from the first blow, so the protection is not given again and 5
  // damage ends the last point.
  EXPECT_FALSE(hero->IsAlive());
  EXPECT_EQ(Count(ToClient(), NET_MSG_CHARACTER_DIE), 1);

  // At one point of health the saved blow takes nothing and shows nothing.
  ASSERT_TRUE(hero->Resurrect(1.0f));
  // The earlier rescue left the timer running; without this reset the next blow would kill as the
  // second one did.
  hero->m_fSurvivalTimer = 0.0f;
  ToClient();
  // One point of health less the one point kept leaves 0 to take. The call still answers true, but
  // no damage message goes out.
  EXPECT_TRUE(hero->DamageDirect(Damage(7.0f, RPG_FIRE_DAMAGE), nullptr, true));
  EXPECT_EQ(hero->m_fHealth, 1.0f);
  EXPECT_EQ(Count(ToClient(), NET_MSG_DAMAGE_INSTANT), 0);
  // Without protection, or for a character not of the party, the blow kills.
  rpgCharacter_c* wolf = Spawn("wolf", 10.0f);
  // With the timer at 0 and the protection asked for, only the wolf's not being of the party can
  // explain its death.
  wolf->m_fSurvivalTimer = 0.0f;
  EXPECT_TRUE(wolf->DamageDirect(Damage(10.0f), nullptr, true));
  EXPECT_FALSE(wolf->IsAlive());
  EXPECT_FALSE(wolf->DamageDirect(Damage(10.0f), nullptr, true)) << "the dead take nothing";
}

TEST_F(ServerDamageTest, TheHitEventTellsTheHealthLeftAndAZeroMaximumGivesZero) {
  rpgCharacter_c* hero = Hero();
  // The event's slot is the attacker's owner, which is why the entry below ends in "@0".
  hero->m_iOwner = 0;
  rpgCharacter_c* wolf = Spawn("wolf", 80.0f);
  EXPECT_TRUE(wolf->DamageDirect(Damage(30.5f), hero, false));
  EXPECT_EQ(wolf->m_iLastAttacker, static_cast<int32_t>(hero->GetNetworkId()));
  ASSERT_FALSE(Events().empty());
  // 80 - 30.5 leaves 49.5, told as the whole number 49; the health itself keeps its fraction, as
  // the later check of 49.5 shows.
  EXPECT_EQ(Events().back(), "wolf_hit:49@0");
  // Outside play nothing is taken.
  Game()->m_iGameState = GAME_ENDED;
  EXPECT_FALSE(wolf->DamageDirect(Damage(1.0f), nullptr, false));
  EXPECT_FLOAT_EQ(wolf->m_fHealth, 49.5f);
  // Play must be running again, or the next blow would be refused before it reached the zero
  // maximum.
  Game()->m_iGameState = GAME_RUNNING;
  // A maximum of 0 (which the health rules hold the health to) tells 0.
  wolf->m_afCharacteristics[RPG_MAX_HP] = 0.0f;
  EXPECT_TRUE(wolf->DamageDirect(Damage(1.0f), wolf, false));
  // Searched for rather than taken from the back, because health held to a maximum of 0 means
  // death events may follow the hit. The wolf is its own attacker here and has no owner, hence
  // slot -1.
  EXPECT_NE(std::find(Events().begin(), Events().end(), "wolf_hit:0@-1"), Events().end());
}

// A global, since the callback below is a plain function pointer and cannot capture the wolf.
rpgCharacter_c* g_pKilledInHit = nullptr;

TEST_F(ServerDamageTest, AHitEventThatKillsLeavesOneDeath) {
  rpgCharacter_c* wolf = Spawn("wolf", 50.0f);
  g_pKilledInHit = wolf;
  s_pfnOnEvent = [](const char* event) {
    // The check for life ends the recursion: the inner blow may fire "wolf_hit" again, and by then
    // the wolf is dead.
    if (std::string(event) != "wolf_hit" || !g_pKilledInHit->IsAlive()) return;
    g_pKilledInHit->DamageDirect(Damage(1000.0f), nullptr, false);
  };
  const int32_t corpses = m_pWorld->GetCorpseCount();
  ToClient();
  // The outer blow leaves 40 health, then its own event kills the wolf from inside. On return the
  // outer call must notice this and not run the death a second time: one message, one corpse, one
  // event.
  EXPECT_TRUE(wolf->DamageDirect(Damage(10.0f), nullptr, false));
  EXPECT_FALSE(wolf->IsAlive());
  EXPECT_EQ(Count(ToClient(), NET_MSG_CHARACTER_DIE), 1);
  EXPECT_EQ(m_pWorld->GetCorpseCount(), corpses + 1);
  EXPECT_EQ(std::count(Events().begin(), Events().end(), "wolf_die:-1@-1"), 1);
}

TEST_F(ServerDamageTest, APartyDeathWaitsLongerWhileAMemberLives) {
  rpgCharacter_c* hero = Hero();
  rpgCharacter_c* friendly = Spawn("hero_ann", 50.0f);
  // The friend must count as a living party member of client slot 0, so the flag, the owner and
  // the client's object list are all set by hand.
  friendly->m_bPartyCharacter = 1;
  friendly->m_iOwner = 0;
  Game()->AppendClientObject(0, friendly->GetNetworkId());
  hero->m_iOwner = 0;
  hero->m_afCharacteristics[RPG_MAX_HP] = 100.0f;
  hero->m_fHealth = 10.0f;
  // A hero that learned the fake death casts it on itself while the others live.
  ServerSpellTableFill(&m_Fire);
  hero->CreateSpellBook();
  // Page 7, index 10 is where the death looks for the fake death. The table was filled with
  // m_Fire, so that spell stands in its place, and the one cast created below proves the lookup.
  hero->m_SpellBook.Change(7, 10, 2.0f);
  ToClient();
  EXPECT_TRUE(hero->DamageDirect(Damage(50.0f), nullptr, false));
  // 40 while another member lives; the second death below, with nobody left, gives 5 and starts
  // the game over.
  EXPECT_EQ(hero->m_fDeathTimer, 40.0f);
  EXPECT_EQ(hero->m_bGameOver, 0);
  std::vector<Bytes> sent = ToClient();
  EXPECT_EQ(Count(sent, NET_MSG_GAME_OVER_START), 0);
  EXPECT_EQ(Count(sent, NET_MSG_CAST_CREATE), 1);
  hero->m_SpellBook.Change(7, 10, 0.0f);
  EXPECT_FLOAT_EQ(hero->m_afCharacteristics[RPG_MAX_HP], 100.0f) << "a party character keeps its values";

  // Written directly, so the friend counts as dead without a death of its own adding events or
  // messages.
  friendly->m_fHealth = 0.0f;
  ASSERT_TRUE(hero->Resurrect(10.0f));
  ToClient();
  EXPECT_TRUE(hero->DamageDirect(Damage(50.0f), nullptr, false));
  EXPECT_EQ(hero->m_fDeathTimer, 5.0f);
  EXPECT_EQ(hero->m_bGameOver, 1);
  const auto over = All<NetMsgFlag_t>(ToClient(), NET_MSG_GAME_OVER_START);
  ASSERT_EQ(over.size(), 1u);
  EXPECT_EQ(over[0].m_bFlag, 0);
  EXPECT_NE(std::find(Events().begin(), Events().end(), "player_character_die:-1@0"), Events().end());

  // A killer goes with the victim.
  rpgCharacter_c* wolf = Spawn("wolf", 50.0f);
  // Brought back by hand in the same way, so that it can be killed once more, this time with a
  // known killer.
  friendly->m_fHealth = 10.0f;
  ASSERT_TRUE(friendly->DamageDirect(Damage(50.0f), wolf, false));
  const std::string died = "player_character_die:-1@0 by " + std::to_string(wolf->GetNetworkId());
  EXPECT_NE(std::find(Events().begin(), Events().end(), died), Events().end());
}

TEST_F(ServerDamageTest, ADeadPlayersStateIsSentWholeAndAnotherDeathKeepsWhatWasSent) {
  // Each character's data and delays sent once, so that their copies hold states.
  rpgCharacter_c* hero = Hero();
  rpgCharacter_c* wolf = Spawn("wolf");
  hero->m_bPartyCharacter = 1;
  hero->m_iOwner = 0;
  for (rpgCharacter_c* each : {hero, wolf}) {
    // The states belong to the info part of the character, and that is also the object SendCycle
    // is given.
    rpgCharacterInfo_c* info = each;
    uint8_t bytes[4000];
    GameNetBuffer_t buffer = GameNetWriteBuffer(NET_LOG_SERVER, bytes, sizeof(bytes));
    bool changed = false;
    info->m_NetState.SendCycle(info, true, &buffer, &changed);
    // The buffer is started afresh on the same bytes; only the stored copies matter here, not what
    // was written.
    buffer = GameNetWriteBuffer(NET_LOG_SERVER, bytes, sizeof(bytes));
    info->m_SpellDelays.m_NetState.SendCycle(&info->m_SpellDelays, true, &buffer, &changed);
    // Required for the checks at the end: a null state there proves a drop only if there was one
    // before.
    ASSERT_NE(info->m_NetState.GetState(0), nullptr);
    ASSERT_NE(info->m_SpellDelays.m_NetState.GetState(0), nullptr);
  }
  for (rpgCharacter_c* each : {hero, wolf}) {
    each->m_afCharacteristics[RPG_MAX_HP] = 100.0f;
    each->m_fHealth = 10.0f;
    EXPECT_TRUE(each->DamageDirect(Damage(50.0f), nullptr, false));
    ASSERT_FALSE(each->IsAlive());
  }
  // With its copy gone the next send has nothing to compare against and must be whole. The wolf is
  // of no party, so its copies must survive its death.
  EXPECT_EQ(hero->m_NetState.GetState(0), nullptr);
  EXPECT_EQ(hero->m_SpellDelays.m_NetState.GetState(0), nullptr);
  EXPECT_TRUE(hero->WasRpgChanged());
  EXPECT_NE(wolf->m_NetState.GetState(0), nullptr);
  EXPECT_NE(wolf->m_SpellDelays.m_NetState.GetState(0), nullptr);
}

TEST_F(ServerDamageTest, DropsByClassAndByTheSeededDropRoll) {
  rpgItemClass_t money;
  money.m_szName = "money";
  money.m_bStackable = 1;
  // Registered so that the money of a dead character can be dropped as an item. The class is a
  // local, and TearDown clears the registry.
  ASSERT_TRUE(rpgItemClassRegister(&money));
  rpgItemClass_t blade;
  blade.m_szName = "blade";
  struct Case_t {
    const char* name;
    uint32_t seed;
    int dropped, destroyed, moneyDrops;
    int32_t moneyKept;
  } cases[] = {
      {"hero_ann", 7, 0, 0, 0, 30},
      {"trader_jon", 7, 0, 3, 0, 30},
      {"wolf", 7, -1, -1, -1, 0},  // by the roll
  };
  for (const Case_t& c : cases) {
    rpgCharacter_c* victim = Spawn(c.name, 5.0f);
    victim->m_iMoney = 30;
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(victim->AddToInventory(CreateServerItem(Game(), &blade, 0, 0)));
    // Seeded right before the blow, after the spawn and the items, so that nothing else takes a
    // roll in between.
    rpgCharacter_c::SetDropRollState(c.seed);
    // The rolls the drops take: one per item, then one for the money (0.5 for the wolf).
    int dropped = c.dropped, destroyed = c.destroyed, moneyDrops = c.moneyDrops;
    // A negative count marks the row to be worked out here: the same generator is run from the
    // same seed in a state of its own, so the test follows the order of rolls without disturbing
    // the server's.
    if (dropped < 0) {
      uint32_t state = c.seed;
      dropped = destroyed = 0;
      // The conditional picks which of the two counters is incremented: a roll up to 0.5 is a
      // drop, a higher one a destroyed item. The three together add up to 3.
      for (int i = 0; i < 3; ++i) ++(RandomLcgFloatRange(&state, 0.0f, 1.0f) <= 0.5f ? dropped : destroyed);
      moneyDrops = RandomLcgFloatRange(&state, 0.0f, 1.0f) <= 0.5f ? 1 : 0;
    }
    ToClient();
    EXPECT_TRUE(victim->DamageDirect(Damage(100.0f), nullptr, false)) << c.name;
    const std::vector<Bytes> sent = ToClient();
    EXPECT_EQ(Count(sent, NET_MSG_PICKDROP_ITEM), dropped) << c.name;
    EXPECT_EQ(Count(sent, NET_MSG_DESTROY_ITEM), destroyed) << c.name;
    EXPECT_EQ(Count(sent, NET_MSG_DROP_SPECIAL_ITEM), moneyDrops) << c.name;
    // The wolf ends with 0 whether its money roll succeeds or not; the hero and the trader keep
    // their 30.
    EXPECT_EQ(victim->m_iMoney, c.moneyKept) << c.name;
    // Only the hero's row has both counts at 0. The trader drops nothing either, but its three
    // items are destroyed.
    if (c.dropped == 0 && c.destroyed == 0) {
      EXPECT_EQ(std::count(std::begin(victim->m_apInventory), std::end(victim->m_apInventory), nullptr),
                kInventorySlots - 3)
          << "a hero keeps what it holds";
    }
  }
}

TEST_F(ServerDamageTest, HealingRestoringAndTheRefusalsOfResurrection) {
  rpgCharacter_c* wolf = Spawn("wolf", 90.0f);
  wolf->m_afCharacteristics[RPG_MAX_MP] = 50.0f;
  wolf->m_fMana = 10.0f;
  ToClient();
  // 90 + 25 is held to the maximum of 100, so the text shows the 10 gained and not the 25 asked
  // for.
  wolf->Heal(25.0f);
  EXPECT_EQ(wolf->m_fHealth, 100.0f);
  auto shown = All<NetMsgShowTextbox_t>(ToClient(), NET_MSG_SHOW_TEXTBOX);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_STREQ(shown[0].m_szText, "+10");
  EXPECT_EQ(shown[0].m_iColour, 0x00FF00);
  wolf->Heal(5.0f);
  EXPECT_EQ(Count(ToClient(), NET_MSG_SHOW_TEXTBOX), 0) << "nothing gained, nothing shown";

  wolf->m_fHealth = 0.0f;
  wolf->Heal(25.0f);
  EXPECT_EQ(wolf->m_fHealth, 0.0f) << "the dead are not healed";
  // 10 + 15.5 gives 25.5 mana, while the text drops the fraction and shows "+15".
  wolf->RestoreMana(15.5f);
  EXPECT_EQ(wolf->m_fMana, 25.5f) << "but their mana comes back";
  shown = All<NetMsgShowTextbox_t>(ToClient(), NET_MSG_SHOW_TEXTBOX);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_STREQ(shown[0].m_szText, "+15");
  EXPECT_EQ(shown[0].m_iColour, 0x0000FF);

  // Resurrection: the living, one raised before (unless a hero) and one its quest record keeps
  // dead are refused.
  rpgCharacter_c* alive = Spawn("wolf", 10.0f);
  EXPECT_FALSE(alive->Resurrect(10.0f));
  ASSERT_TRUE(wolf->Resurrect(30.0f));
  EXPECT_EQ(wolf->m_fHealth, 30.0f);
  const std::vector<Bytes> sent = ToClient();
  const auto risen = All<NetMsgCharacterValue_t>(sent, NET_MSG_CHARACTER_RESURRECT);
  ASSERT_EQ(risen.size(), 1u);
  EXPECT_EQ(risen[0].m_iValue, -1);
  // Dead again by a direct write, so that only the earlier raising can make the next call refuse.
  wolf->m_fHealth = 0.0f;
  EXPECT_FALSE(wolf->Resurrect(30.0f)) << "raised once";
  rpgCharacter_c* hero = Spawn("hero_ann", 0.0f);
  hero->m_iClass = RPG_CLASS_HERO;
  // Marked as raised already, which would refuse anyone but a hero.
  hero->m_bRaised = 1;
  EXPECT_TRUE(hero->Resurrect(1000.0f));
  EXPECT_EQ(hero->m_fHealth, 100.0f) << "held within the maximum";
  CharacterQuestRecord_t record{};
  record.m_bNonResurrectable = true;
  rpgCharacter_c* kept = Spawn("chatter", 0.0f);
  kept->m_pQuestRecord = &record;
  EXPECT_FALSE(kept->Resurrect(10.0f));
  // The record is a local and the character outlives this scope, so the pointer is taken back
  // before the record goes.
  kept->m_pQuestRecord = nullptr;
}

TEST_F(ServerDamageTest, ACorpseIsZeroedAndItsSummonerCountsOneLess) {
  rpgCharacter_c* hero = Hero();
  // Starts at 2, so that the expected 1 shows a count lowered by one and not one cleared.
  hero->m_iSummoned = 2;
  rpgCharacter_c* wolf = Spawn("wolf", 5.0f);
  wolf->m_uSummoner = hero->GetNetworkId();
  wolf->m_iTeamEntry = 4;
  const int32_t corpses = m_pWorld->GetCorpseCount();
  EXPECT_TRUE(wolf->DamageDirect(Damage(5.0f), hero, false));
  EXPECT_EQ(hero->m_iSummoned, 1);
  EXPECT_EQ(wolf->m_uSummoner, 0xFFFFFFFFu);
  EXPECT_EQ(wolf->m_iTeamEntry, -1);
  // The level is zeroed with the rest, unlike a party character, which keeps its values through
  // death.
  EXPECT_EQ(wolf->m_fLevel, 0.0f);
  EXPECT_EQ(m_pWorld->GetCorpseCount(), corpses + 1);
  // The killer is the event's argument; a party killer's client is told.
  const std::string died = "wolf_die:-1@" + std::to_string(hero->m_iOwner);
  EXPECT_NE(std::find(Events().begin(), Events().end(), died), Events().end());
}

// An effect whose spell raises the fire its bearer's casts deal, or keeps the effects after it out.
class BoostSpell_c : public rpgSpell_c {
 public:
  BoostSpell_c(float boost, bool passes) : m_fBoost(boost), m_bPasses(passes) {}
  // Only the maximum is raised, so a test can read from it which effects were asked while the
  // minimum stays as the spell set it. Answering false ends the walk through the bearer's effects.
  bool BoostCastDamage(rpgCast_c*, rpgDamageRange_t& range) override {
    range.m_pMax->m_aChannels[RPG_FIRE_DAMAGE].m_fValue += m_fBoost;
    return m_bPasses;
  }
  float m_fBoost;
  bool m_bPasses;
};

TEST_F(ServerDamageTest, TheCastersEffectsBoostItsInstantDamageUntilOneAnswersFalse) {
  rpgCharacter_c* hero = Hero();
  BoostSpell_c first(1.0f, true), stopper(10.0f, false), hidden(100.0f, true);
  rpgCast_c casts[3] = {rpgCast_c(m_pWorld, true), rpgCast_c(m_pWorld, true), rpgCast_c(m_pWorld, true)};
  // Listed in reverse of the order they are asked, because a new binding goes to the head of the
  // list.
  rpgSpell_c* spells[3] = {&hidden, &stopper, &first};
  rpgAttachedCast_c* effects[3];
  // The newest binding is the head of the list: first, then the stopper, then the hidden one.
  for (int i = 0; i < 3; ++i) {
    casts[i].m_pSpell = spells[i];
    // m_pCast is set by hand below, so the reference that goes with it is taken by hand too.
    casts[i].AddRef();
    effects[i] = new rpgAttachedCast_c(m_pWorld);
    effects[i]->m_pCast = &casts[i];
    ASSERT_NE(m_pWorld->m_CastIntersects.Allocate(hero, effects[i]), nullptr);
  }
  SpellStateTablesInit();
  rpgSpell_c fire(new rpgSpellInfo_c);
  fire.m_pInfo->m_iPage = 4;
  fire.m_pInfo->m_Record.m_aInstantDamage[RPG_FIRE_DAMAGE] = {4.0f, 4.0f};
  rpgDamageRecord_t min, max;
  rpgDamageRange_t range{hero, &min, &max, nullptr};
  EXPECT_TRUE(fire.ComputeInstantDamage(hero, 2, 1.0f, range));
  EXPECT_FLOAT_EQ(min.m_aChannels[RPG_FIRE_DAMAGE].m_fValue, 4.0f);
  // 4 + 1 from the first + 10 from the stopper = 15. The stopper's own boost counts although it
  // answers false; had the hidden one been asked, the result would be 115.
  EXPECT_FLOAT_EQ(max.m_aChannels[RPG_FIRE_DAMAGE].m_fValue, 15.0f);
  // Releasing the effects must also unlink them from the hero, which the empty list head then
  // confirms.
  for (rpgAttachedCast_c* effect : effects) effect->Release();
  EXPECT_EQ(hero->m_pCastIntersects, nullptr);
}

}  // namespace
