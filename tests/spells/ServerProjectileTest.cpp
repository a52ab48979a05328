// ServerProjectileTest.cpp -- the server's projectiles and stunts over the in-process link: the
// checks of the managing client's reports, the hit of each kind (a plain damage hit, an
// explosion's choice of victims, the stunts along their way), both end flags, the reported
// characters of other worlds, the projectile's life while its hit ends it, and the weapon's and
// the attaching shot's own hits.
#include <cstring>
#include <string>
#include <vector>

#include "core/NamedRandomGenerators.h"
#include "core/RandomLcg.h"
#include "net/GameNetSpellMessages.h"
#include "spells/rpgAttachedCast.h"
#include "spells/rpgProjectile.h"
#include "spells/rpgStunt.h"
#include "tests/spells/CastObjectsTestSupport.h"

namespace {
using test::CastObjectsTest;
using test::kEvil;
using test::kGood;
using test::TestHostileSpell_c;

// Builds the report a client sends for a hit. A target of -1 means no character was hit. The
// position's x and z go into elements 0 and 2, and whatever isn't set here stays zero from the
// empty initialiser.
NetMsgProjectileHit_t Hit(int32_t projectile, int32_t target, float x = 0.0f, float z = 0.0f) {
  NetMsgProjectileHit_t hit = {};
  hit.m_uId = NET_MSG_PROJECTILE_HIT;
  hit.m_iProjectile = projectile;
  hit.m_afPosition[0] = x;
  hit.m_afPosition[2] = z;
  hit.m_iObject = target;
  return hit;
}

int32_t Id(rpgCharacter_c* character) { return static_cast<int32_t>(character->GetNetworkId()); }

// Gives the tests a hero, an enemy at (14, 10) and a cast of the hero's. A test launches
// projectiles from that cast, sends reports through Report as the client would, and then looks at
// health, log lines and the server's list of projectiles.
class ServerProjectileTest : public CastObjectsTest {
 protected:
  void SetUp() override {
    CastObjectsTest::SetUp();
    m_pEnemy = Spawn(kEvil, 14.0f, 10.0f);
    ASSERT_NE(m_pEnemy, nullptr);
    // The fixture owns one reference to this cast, and a projectile launched from it holds another
    // until it ends. That is why a count of 1 later proves that the projectile let go.
    m_pCast = MakeCast(&m_Spell, m_pHero, m_pHero->GetPosition());
    // Packets and log lines of the set-up are taken off here, so that a test counts what its own
    // reports cause.
    ToClient();
    TakeLines();
  }
  void TearDown() override {
    // SetUp can stop at its assertion before the cast is made, and TearDown runs even then, hence
    // the null check.
    if (m_pCast) m_pCast->Release();
    CastObjectsTest::TearDown();
  }
  // One round trip: the record goes to the server, a step of zero length lets it be handled
  // without time passing, and the packets that came back to the client are returned.
  template <typename R>
  std::vector<Bytes> Report(const R& record) {
    Send(record);
    Step(0.0);
    return ToClient();
  }
  // Compares the pointer too, so another projectile under the same id doesn't pass. It reads the
  // id through the projectile, so it suits live ones; tests that expect an end copy the id first
  // and look that up.
  bool Filed(rpgProjectile_c* projectile) {
    return FindById(Game()->m_Projectiles, static_cast<uint32_t>(projectile->m_iNetworkId)) == projectile;
  }

  // Held by value, so it outlives m_pCast, which TearDown releases before the fixture's members
  // are destroyed.
  TestHostileSpell_c m_Spell{1, 2, 0, 4.0f};
  rpgCharacter_c* m_pEnemy = nullptr;
  rpgCast_c* m_pCast = nullptr;
};

TEST_F(ServerProjectileTest, AProjectileIsFiledUnderItsIdAndManagedByItsCastersClient) {
  auto* projectile = Launch<rpgProjectile_Damage_c>(m_pCast);
  EXPECT_TRUE(Filed(projectile));
  EXPECT_EQ(projectile->GetManager(), 0);
  EXPECT_EQ(projectile->GetWorld(), 0);
  EXPECT_EQ(projectile->GetClassIndex(), SERVER_CLASS_PROJECTILE);
  const int32_t id = projectile->m_iNetworkId;
  // A cast without a caster (a trap's) is managed by the client on its world that its
  // announcement names.
  rpgCast_c* trap = MakeCast(&m_Spell, nullptr, D3DXVECTOR4(1.0f, 0.0f, 1.0f, 1.0f));
  auto* orphan = Launch<rpgProjectile_Damage_c>(trap);
  // The trap can still be read after this, because the launched projectile keeps its own reference
  // to the cast.
  trap->Release();
  EXPECT_EQ(orphan->GetManager(), RpgCastManagingClient(trap));
  EXPECT_EQ(orphan->GetManager(), 0);
  EXPECT_NE(orphan->m_iNetworkId, id);
  // Its end gives the id back.
  projectile->DestroyQuiet();
  EXPECT_EQ(FindById(Game()->m_Projectiles, static_cast<uint32_t>(id)), nullptr);
}

TEST_F(ServerProjectileTest, ReportsOfAnotherClientUnknownIdsOrAStoppedWorldChangeNothing) {
  auto* projectile = Launch<rpgProjectile_Damage_c>(m_pCast);
  const int32_t id = projectile->m_iNetworkId;
  struct Case {
    const char* what;
    int32_t projectile;
    int32_t owner;
    int32_t state;
    const char* line;
  } cases[] = {
      {"unknown id", id + 100, 0, SERVER_WORLD_RUNNING, "\tunknown projectile id"},
      {"another client's", id, 1, SERVER_WORLD_RUNNING, "\tprojectile isn't managed by this client"},
      {"world stopped", id, 0, SERVER_WORLD_STOPPED, "\tserver isn't in game, hit ignored"},
  };
  // Each row spoils one condition and leaves the other two good. In the second, the id is right
  // and the world runs, but the owner is 1 while the report comes from client 0. A refused hit
  // leaves the projectile filed, so one projectile serves all rows.
  for (const Case& c : cases) {
    projectile->m_iOwner = c.owner;
    m_pWorld->m_iState = c.state;
    EXPECT_TRUE(Report(Hit(c.projectile, Id(m_pEnemy))).empty()) << c.what;
    EXPECT_TRUE(Logged(c.line)) << c.what;
    EXPECT_FALSE(Hurt(m_pEnemy)) << c.what;
    EXPECT_TRUE(Filed(projectile)) << c.what;
  }
  m_pWorld->m_iState = SERVER_WORLD_RUNNING;
  projectile->m_iOwner = 0;
  // Loud 1 and quiet 0 would end the projectile in a running world. With the owner back at 0, the
  // stopped world is the one reason left to refuse it.
  NetMsgProjectileDestroy_t destroy = {NET_MSG_PROJECTILE_DESTROY, id, 1, 0};
  m_pWorld->m_iState = SERVER_WORLD_STOPPED;
  Report(destroy);
  EXPECT_TRUE(Logged("\tserver isn't in game, destroy ignored"));
  EXPECT_TRUE(Filed(projectile));
  m_pWorld->m_iState = SERVER_WORLD_RUNNING;
}

TEST_F(ServerProjectileTest, AHitWithoutACharacterKeepsADamageProjectileAndEndsTheOthers) {
  struct Case {
    const char* what;
    // A function pointer per class lets one loop launch different projectiles and handle them
    // through the base class.
    Launch_t launch;
    bool stays;
  } cases[] = {
      {"damage", &LaunchAs<rpgProjectile_Damage_c>, true},
      {"explosive", &LaunchAs<rpgProjectile_ExplosiveDamage_c>, false},
      {"ray", &LaunchAs<rpgStunt_Damage_c>, false},
      {"rail", &LaunchAs<rpgStunt_Rail_c>, false},
      {"soul eater", &LaunchAs<rpgProjectile_Tel_SoulEater_c>, true},
  };
  for (const Case& c : cases) {
    rpgProjectile_c* projectile = c.launch(this, m_pCast);
    // Copied before the report, because in the rows that don't stay the projectile is gone by the
    // time it is looked up.
    const int32_t id = projectile->m_iNetworkId;
    // The enemy stands at the explosion's centre: an explosion without a target hurts nobody.
    const std::vector<Bytes> packets = Report(Hit(id, -1, 14.0f, 10.0f));
    EXPECT_EQ(Count(packets, NET_MSG_PROJECTILE_HIT), 1) << c.what;  // relayed to the playing client
    EXPECT_FALSE(Hurt(m_pEnemy)) << c.what;
    EXPECT_EQ(FindById(Game()->m_Projectiles, static_cast<uint32_t>(id)) != nullptr, c.stays) << c.what;
    // Only a survivor may be touched here; for the other rows the pointer no longer leads to a
    // live projectile.
    if (c.stays) projectile->DestroyQuiet();
  }
}

TEST_F(ServerProjectileTest, ADamageHitHurtsTheTargetAndRemovesTheProjectile) {
  auto* projectile = Launch<rpgProjectile_Damage_c>(m_pCast);
  const int32_t id = projectile->m_iNetworkId;
  // The report leaves the position at (0, 0) although the enemy stands at (14, 10). A plain damage
  // hit goes by the reported character and not by the reported place.
  Report(Hit(id, Id(m_pEnemy)));
  EXPECT_TRUE(Hurt(m_pEnemy));
  EXPECT_EQ(FindById(Game()->m_Projectiles, static_cast<uint32_t>(id)), nullptr);
  EXPECT_EQ(ObjectsOfClass(SERVER_CLASS_PROJECTILE), 0);
  // The projectile held the cast's one other reference.
  EXPECT_EQ(m_pCast->GetRefCount(), 1u);
}

TEST_F(ServerProjectileTest, ATrapsProjectileWithoutACasterHurtsWhatTheManagingClientReportsItHit) {
  struct Case {
    const char* what;
    Launch_t launch;
  } cases[] = {
      {"a damage shot", &LaunchAs<rpgProjectile_Damage_c>},
      {"a splash that bursts", &LaunchAs<rpgProjectile_ExplosiveDamage_c>},
  };
  for (const Case& c : cases) {
    // Undoes the damage of the row before, so that Hurt speaks for this row's shot alone.
    m_pEnemy->SetHealthValue(100.0f);
    // From the trap's place toward the character that stepped in.
    rpgCast_c* trap = MakeCast(&m_Spell, nullptr, D3DXVECTOR4(12.0f, 0.0f, 10.0f, 1.0f));
    rpgProjectile_c* projectile = c.launch(this, trap);
    trap->Release();
    EXPECT_EQ(projectile->GetManager(), 0) << c.what;
    // The position is the enemy's own place, which matters to the bursting shot, since it picks
    // its victims around the reported centre.
    Report(Hit(projectile->m_iNetworkId, Id(m_pEnemy), 14.0f, 10.0f));
    EXPECT_FALSE(Logged("\tprojectile isn't managed by this client")) << c.what;
    EXPECT_TRUE(Hurt(m_pEnemy)) << c.what;
    EXPECT_EQ(ObjectsOfClass(SERVER_CLASS_PROJECTILE), 0) << c.what;
  }
}

TEST_F(ServerProjectileTest, AReportedCharacterOfAnotherWorldIsNone) {
  auto* projectile = Launch<rpgProjectile_Damage_c>(m_pCast);
  const int32_t id = projectile->m_iNetworkId;
  // The enemy keeps its id but now counts as being in world 3, while the projectile is in world 0.
  // The report is then handled like one with target -1.
  m_pEnemy->m_iWorld = 3;
  Report(Hit(id, Id(m_pEnemy)));
  m_pEnemy->m_iWorld = 0;
  EXPECT_FALSE(Hurt(m_pEnemy));
  EXPECT_TRUE(Filed(projectile));  // a damage projectile without a target stays
  projectile->DestroyQuiet();
}

TEST_F(ServerProjectileTest, AnExplosionHurtsTheLivingEnemiesOfTheCasterAroundItsCentreOnly) {
  rpgCharacter_c* ally = Spawn(kGood, 15.0f, 10.0f);
  rpgCharacter_c* dead = Spawn(kEvil, 13.0f, 10.0f);
  rpgCharacter_c* far = Spawn(kEvil, 40.0f, 40.0f);
  rpgCharacter_c* neutral = Spawn(test::kNeutral, 14.0f, 11.0f);
  dead->SetHealthValue(0.0f);
  // Ally, dead enemy, neutral and caster each stand exactly one unit from the centre (14, 10), so
  // distance can't be what spares them. The far enemy is about 40 units away and is spared by
  // distance alone.
  Place(m_pHero, 14.0f, 9.0f);  // the caster stands in the blast
  auto* projectile = Launch<rpgProjectile_ExplosiveDamage_c>(m_pCast);
  Report(Hit(projectile->m_iNetworkId, Id(m_pEnemy), 14.0f, 10.0f));
  EXPECT_TRUE(Hurt(m_pEnemy));
  EXPECT_FALSE(Hurt(ally));
  EXPECT_FALSE(Hurt(m_pHero));
  EXPECT_FALSE(Hurt(far));
  EXPECT_FALSE(Hurt(neutral));
  EXPECT_EQ(dead->GetHealth(), 0.0f);
  EXPECT_EQ(ObjectsOfClass(SERVER_CLASS_PROJECTILE), 0);
}

TEST_F(ServerProjectileTest, ADestroyReportWithBothFlagsEndsLoudlyOnce) {
  // The loud flag wins: a report with both flags gives the same single message as loud alone, with
  // m_bExplode 1 and m_bVanish 0. With neither flag nothing is sent and the projectile stays.
  struct Case {
    uint8_t loud, quiet;
    int messages;  // NET_MSG_PROJECTILE_DESTROY to the client
    uint8_t sentLoud, sentQuiet;
    bool ends;
  } cases[] = {
      {1, 1, 1, 1, 0, true},
      {1, 0, 1, 1, 0, true},
      {0, 1, 1, 0, 1, true},
      {0, 0, 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    auto* projectile = Launch<rpgProjectile_Damage_c>(m_pCast);
    const int32_t id = projectile->m_iNetworkId;
    const NetMsgProjectileDestroy_t destroy = {NET_MSG_PROJECTILE_DESTROY, id, c.loud, c.quiet};
    const std::vector<Bytes> packets = Report(destroy);
    EXPECT_EQ(Count(packets, NET_MSG_PROJECTILE_DESTROY), c.messages);
    NetMsgProjectileDestroy_t sent = {};
    // The last row sends no message, so there is nothing to unpack.
    if (c.messages) {
      ASSERT_TRUE(Unpack(packets, NET_MSG_PROJECTILE_DESTROY, &sent));
      EXPECT_EQ(sent.m_iProjectile, id);
      EXPECT_EQ(sent.m_bExplode, c.sentLoud);
      EXPECT_EQ(sent.m_bVanish, c.sentQuiet);
    }
    EXPECT_EQ(FindById(Game()->m_Projectiles, static_cast<uint32_t>(id)) == nullptr, c.ends);
    if (!c.ends) projectile->DestroyQuiet();
  }
}

TEST_F(ServerProjectileTest, ARailHurtsTheDeadAlongItsWayARayOnlyTheLivingAndAHitEndsBoth) {
  struct Case {
    const char* what;
    Launch_t launch;
    bool hurtsDead;
  } cases[] = {
      {"ray", &LaunchAs<rpgStunt_Damage_c>, false},
      {"rail", &LaunchAs<rpgStunt_Rail_c>, true},
  };
  for (const Case& c : cases) {
    // Each row spawns its own pair, so the damage done in the ray's row can't count for the
    // rail's.
    rpgCharacter_c* living = Spawn(kEvil, 12.0f, 12.0f);
    rpgCharacter_c* dead = Spawn(kEvil, 12.0f, 13.0f);
    dead->SetHealthValue(0.0f);
    rpgProjectile_c* stunt = c.launch(this, m_pCast);
    // The count runs on from row to row, so the check takes its growth: 1 over the ray's row, 2
    // over the rail's.
    const int32_t computed = m_Spell.m_iComputed;
    const int32_t id = stunt->m_iNetworkId;
    for (rpgCharacter_c* character : {living, dead}) {
      NetMsgProjectileProduceCast_t along = {};
      along.m_uId = NET_MSG_PROJECTILE_PRODUCECAST;
      along.m_iProjectile = id;
      along.m_iTarget = Id(character);
      // The message is relayed for the dead character as well, even on a ray, where it does no
      // damage.
      EXPECT_EQ(Count(Report(along), NET_MSG_PROJECTILE_PRODUCECAST), 1) << c.what;
    }
    EXPECT_TRUE(Hurt(living)) << c.what;
    // The living one's hit rolled the damage once; the dead one's only on a rail.
    EXPECT_EQ(m_Spell.m_iComputed - computed, c.hurtsDead ? 2 : 1) << c.what;
    EXPECT_TRUE(Filed(stunt)) << c.what;  // along its way the stunt stays
    NetMsgProjectileFlyBy_t flyBy = {NET_MSG_PROJECTILE_FLYBY, id, Id(living)};
    EXPECT_EQ(Count(Report(flyBy), NET_MSG_PROJECTILE_FLYBY), 1) << c.what;
    // No target is named, yet this ends both kinds: for a stunt the hit marks the end of its way.
    Report(Hit(id, -1));
    EXPECT_EQ(FindById(Game()->m_Projectiles, static_cast<uint32_t>(id)), nullptr) << c.what;
  }
}

// A behaviour whose hit ends the projectile that carries it, and the cast with it, from inside
// the hit: the projectile must outlive its own call.
class EndingSpell_c : public TestHostileSpell_c {
 public:
  using TestHostileSpell_c::TestHostileSpell_c;
  bool ComputeDamage(rpgCharacter_c* caster, int32_t time, float level, rpgDamageRange_t& range) override {
    // The projectile ends while its own hit is still being worked out. Clearing the pointer
    // afterwards keeps a second call from ending it again.
    if (m_pProjectile) m_pProjectile->DestroyLoud();
    m_pProjectile = nullptr;
    // The damage is still computed after the end, so the hit carries on with a real range and
    // returns through the projectile's code.
    return TestHostileSpell_c::ComputeDamage(caster, time, level, range);
  }
  // Not owned; the test sets it before each report.
  rpgProjectile_c* m_pProjectile = nullptr;
};

TEST_F(ServerProjectileTest, AProjectileThatEndsInsideItsOwnHitIsKeptUntilTheHitReturns) {
  EndingSpell_c spell(1, 2, 0);
  rpgCast_c* cast = MakeCast(&spell, m_pHero, m_pHero->GetPosition());
  for (int kind = 0; kind < 3; ++kind) {
    // The base class, the damage projectile and the rail are each put through an end in the middle
    // of their hit.
    const Launch_t launches[] = {&LaunchAs<rpgProjectile_c>, &LaunchAs<rpgProjectile_Damage_c>,
                                 &LaunchAs<rpgStunt_Rail_c>};
    rpgProjectile_c* projectile = launches[kind](this, cast);
    spell.m_pProjectile = projectile;
    const int32_t id = projectile->m_iNetworkId;
    Report(Hit(id, Id(m_pEnemy)));
    EXPECT_EQ(FindById(Game()->m_Projectiles, static_cast<uint32_t>(id)), nullptr);
    m_pEnemy->SetHealthValue(100.0f);
  }
  // All three projectiles have given their reference back, although each ended inside its own hit.
  EXPECT_EQ(cast->GetRefCount(), 1u);
  cast->Release();
}
}  // namespace

TEST_F(ServerProjectileTest, AWeaponShotRollsItsOwnHitAndAnAttachingShotLeavesItsEffect) {
  // At the least chance (0.10) and a draw above one half, the weapon's roll misses where a plain
  // damage shot always hurts.
  m_pHero->m_afCharacteristics[RPG_ACCURACY] = 0.0f;
  m_pEnemy->m_afCharacteristics[RPG_EVASION] = 1000.0f;
  // Looks for a seed whose first draw exceeds one half. The trial runs on a copy of the state, so
  // the seed itself stays unused for the real generator.
  uint32_t seed = 1;
  for (;; ++seed) {
    uint32_t state = seed;
    if (RandomLcgFloatRange(&state, 0.0f, 1.0f) > 0.5f) break;
  }
  // Set just before the shot, since any other draw from this generator in between would use up the
  // number that was searched for.
  g_CharacterRandom.SetSeed(seed);
  auto* weapon = Launch<rpgProjectileWeapon_Damage_c>(m_pCast);
  Report(Hit(weapon->m_iNetworkId, Id(m_pEnemy)));
  EXPECT_FALSE(Hurt(m_pEnemy));
  // A missed roll still ends the weapon's projectile; the miss costs the damage, not the end.
  EXPECT_EQ(ObjectsOfClass(SERVER_CLASS_PROJECTILE), 0);

  auto* attaching = Launch<rpgProjectile_Attach_c>(m_pCast);
  Report(Hit(attaching->m_iNetworkId, Id(m_pEnemy)));
  // It hits first, then attaches.
  EXPECT_TRUE(Hurt(m_pEnemy));
  ASSERT_NE(m_pEnemy->m_pCastIntersects, nullptr);
  ASSERT_NE(m_pEnemy->m_pCastIntersects->m_pAttached, nullptr);
  // The effect left on the enemy refers to the very cast that launched the shot, not to a copy.
  EXPECT_EQ(m_pEnemy->m_pCastIntersects->m_pAttached->m_pCast, m_pCast);
}
