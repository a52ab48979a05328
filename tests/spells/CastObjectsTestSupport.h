// CastObjectsTestSupport.h -- a played map of the game server over the in-process link for the
// tests of the server's projectiles, stunts and attached effects: the server's own world, a hero
// of the client, characters of the table spawned beside it, test behaviours whose hostile hits
// take a fixed amount, and casts of them.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "net/GameNetSpellMessages.h"
#include "objects/ServerObjectClasses.h"
#include "objects/ServerWorld.h"
#include "rpg/rpgCharacter.h"
#include "rpg/rpgCharacterSpawn.h"
#include "rpg/rpgCharacterTable.h"
#include "spells/rpgAttachedCast.h"
#include "spells/rpgCast.h"
#include "spells/rpgProjectile.h"
#include "spells/rpgSpell.h"
#include "spells/rpgSpellInfo.h"
#include "tests/net/GameServerTestSupport.h"

namespace test {
// Both kinds have a full health of 100, below which Hurt tells of a hit.
constexpr char kCastObjectCharacters[] =
    "@head;Class;level;StatPoints1;StatPoints99;Spells;Spells_value;Life1;Life99\n"
    "hero_ann;HERO;50;10;108;;;100;100\n"
    "wolf;INSECT;3;0;0;;;100;100\n";

// The alignments of RpgIsEnemy: the good and the evil are enemies; the neutral nobody's.
constexpr int32_t kGood = 0;
constexpr int32_t kEvil = 1;
constexpr int32_t kNeutral = 2;

// A hostile spell whose hits take kHitDamage physical damage; it counts what its effects ask.
class TestHostileSpell_c : public rpgSpell_c {
 public:
  static constexpr float kHitDamage = 10.0f;
  TestHostileSpell_c(int32_t page, int32_t index, uint32_t flags, float radius = 0.0f, float duration = 0.0f)
      : rpgSpell_c(new rpgSpellInfo_c) {
    m_pInfo->m_iPage = page;
    m_pInfo->m_iIndex = index;
    m_pInfo->m_uFlags = flags | kSpellInfoHostile | kSpellInfoCastable;
    m_pInfo->m_szName = "test_spell";
    m_pInfo->m_Record.m_Radius = {radius, radius};
    m_pInfo->m_Record.m_Duration = {duration, duration};
  }
  bool ComputeDamage(rpgCharacter_c*, int32_t, float, rpgDamageRange_t& range) override {
    ++m_iComputed;
    range.m_pMin->m_aChannels[0].m_fValue += kHitDamage;
    range.m_pMax->m_aChannels[0].m_fValue += kHitDamage;
    return true;
  }
  void OnAttachedStep(rpgCast_c*, rpgCharacter_c* character, float) override {
    m_Stepped.push_back(character);
  }
  void OnAttachedDestroy(rpgCast_c*) override { ++m_iEnded; }

  std::vector<rpgCharacter_c*> m_Stepped;
  int32_t m_iEnded = 0;
  int32_t m_iComputed = 0;  // the hits that rolled its damage
};

class CastObjectsTest : public GameServerTest {
 protected:
  void SetUp() override {
    ServerObjectClassesRegister();
    ServerWorldInstallFactory();
    GameServerTest::SetUp();
    ASSERT_TRUE(RpgCharacterTableLoadMemory(kCastObjectCharacters, sizeof(kCastObjectCharacters) - 1));
    ASSERT_TRUE(StartGame());
    GenerateMap();
    m_pWorld = dynamic_cast<ServerWorld_c*>(Game()->GetWorld(0));
    ASSERT_NE(m_pWorld, nullptr);
    m_pHero = dynamic_cast<rpgCharacter_c*>(Game()->GetGameClient().m_Party[0]);
    ASSERT_NE(m_pHero, nullptr);
    m_pHero->SetAlignment(kGood);
    m_pHero->SetOwner(0);
    Place(m_pHero, 10.0f, 10.0f);
    ToClient();
    TakeLines();
  }
  void TearDown() override {
    GameServerTest::TearDown();
    GameServerSetWorldFactory(nullptr);
    RpgCharacterTableFree();
  }

  // A wolf of the alignment at (x, z), with full health.
  rpgCharacter_c* Spawn(int32_t alignment, float x, float z) {
    rpgCharacter_c* character = SpawnServerCharacter(Game(), 0, "wolf", D3DXVECTOR4(x, 0.0f, z, 1.0f),
                                                     nullptr, true, 0.0f, kRpgTimerStopped);
    EXPECT_NE(character, nullptr);
    if (!character) return nullptr;
    character->SetAlignment(alignment);
    Place(character, x, z);
    return character;
  }
  static void Place(rpgCharacter_c* character, float x, float z) {
    character->SetPosition(D3DXVECTOR4(x, 0.0f, z, 1.0f));
    character->SetHealthValue(std::max(100.0f, character->GetMaxHealth()));
  }
  // A cast of the spell by the caster (none for a trap's) at its position, level 5; the caller's
  // reference.
  rpgCast_c* MakeCast(rpgSpell_c* spell, rpgCharacter_c* caster, const D3DXVECTOR4& at) {
    auto* cast = new rpgCast_c(m_pWorld, false);
    cast->Setup(-1, spell, caster);  // no time of day: every coefficient 1.0
    cast->m_fLevel = 5.0f;
    cast->m_vPosition = D3DXVECTOR3(at.x, at.y, at.z);
    return cast;
  }
  // A projectile of the class for the cast, put into the world as a spell's Apply does; the world
  // holds it.
  template <typename T>
  T* Launch(rpgCast_c* cast) {
    auto* projectile = new T(Game());
    projectile->PlaceAt(D3DXVECTOR4(cast->m_vPosition.x, cast->m_vPosition.y, cast->m_vPosition.z, 1.0f));
    projectile->SetCast(cast);
    m_pWorld->AddObject(static_cast<ServerObject_c*>(projectile));
    return projectile;
  }
  // An effect of the class begun with the cast and put into the world; the world holds it.
  template <typename T>
  T* Attach(rpgCast_c* cast) {
    auto* effect = new T(m_pWorld);
    effect->Begin(cast);
    m_pWorld->AddObject(static_cast<ServerObject_c*>(effect));
    return effect;
  }
  // A projectile of the class, for tables of classes.
  using Launch_t = rpgProjectile_c* (*)(CastObjectsTest* test, rpgCast_c* cast);
  template <typename T>
  static rpgProjectile_c* LaunchAs(CastObjectsTest* test, rpgCast_c* cast) {
    return test->Launch<T>(cast);
  }
  static int Count(const std::vector<Bytes>& packets, int id) {
    int n = 0;
    for (const Bytes& packet : packets) n += packet.size() > 1 && packet[0] == 14 && packet[1] == id ? 1 : 0;
    return n;
  }
  static bool Hurt(rpgCharacter_c* character) { return character->GetHealth() < 100.0f; }
  int32_t ObjectsOfClass(int32_t index) const {
    int32_t count = 0;
    for (QLink_T<0>* link = m_pWorld->m_apClassLists[index]; link; link = link->m_pNext) ++count;
    return count;
  }

  ServerWorld_c* m_pWorld = nullptr;
  rpgCharacter_c* m_pHero = nullptr;
};
}  // namespace test
