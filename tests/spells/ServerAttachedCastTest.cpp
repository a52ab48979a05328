// ServerAttachedCastTest.cpp -- the server's attached effects over the in-process link: their
// duration (unlimited, none), the bindings of an area walked in and out of, the periodic hits of a
// quake, the first tick of damage over time, the over-time operation for the first bound
// character only, casts without a caster, a full pool of binding records, an end that runs once
// and lets every record go, and the effects a party carries to another map.
#include <string>
#include <vector>

#include "net/GameNetMapMessages.h"
#include "net/GameNetSpellMessages.h"
#include "objects/ServerWorld.h"
#include "rpg/RpgSpellLinks.h"
#include "spells/rpgAttachedCast.h"
#include "tests/spells/CastObjectsTestSupport.h"

namespace {
using test::CastObjectsTest;
using test::kEvil;
using test::kGood;
using test::TestHostileSpell_c;

class ServerAttachedCastTest : public CastObjectsTest {
 protected:
  // The effect messages of the packets: id and character id.
  static std::vector<std::string> EffectMessages(const std::vector<Bytes>& packets) {
    std::vector<std::string> messages;
    for (const Bytes& packet : packets) {
      if (packet.size() < 2 || packet[0] != 14) continue;
      const int id = packet[1];
      const char* name = id == NET_MSG_ATTACHEDCAST_ENTER             ? "enter"
                         : id == NET_MSG_ATTACHEDCAST_EXIT            ? "exit"
                         : id == NET_MSG_ATTACHEDCAST_ATTACHED        ? "attached"
                         : id == NET_MSG_ATTACHEDCAST_DETTACHED       ? "detached"
                         : id == NET_MSG_ATTACHED_CAST_DESTROY        ? "destroy"
                         : id == NET_MSG_ATTACHED_CAST_PERFORM_ACTION ? "action"
                                                                      : nullptr;
      if (name) messages.emplace_back(name);
    }
    return messages;
  }
  static bool Bound(rpgAttachedCast_c* effect, rpgCharacter_c* character) {
    return rpgCastIntersects_c::Find(character, effect) != nullptr;
  }
};

TEST_F(ServerAttachedCastTest, AnUnlimitedEffectNeverRunsOutAndOneOfNoTimeEndsAtItsFirstUpdate) {
  struct Case {
    float duration;
    bool lasts;
  } cases[] = {{3.4028235e38f, true}, {0.0f, false}, {2.0f, true}};
  for (const Case& c : cases) {
    TestHostileSpell_c spell(1, 2, 0, 0.0f, c.duration);
    rpgCast_c* cast = MakeCast(&spell, m_pHero, m_pHero->GetPosition());
    auto* effect = Attach<rpgAttachedCast_c>(cast);
    cast->Release();
    effect->AddRef();
    const double before = effect->m_dRemaining;
    for (int i = 0; i < 30; ++i) Step(kGameServerWorldStep);
    EXPECT_EQ(effect->m_bEnded == 0, c.lasts) << c.duration;
    if (c.duration > 1e30f) {
      EXPECT_EQ(effect->m_dRemaining, before);
    }
    EXPECT_EQ(spell.m_iEnded, c.lasts ? 0 : 1) << c.duration;
    effect->Destroy();
    effect->Destroy();  // a second end does nothing
    EXPECT_EQ(spell.m_iEnded, 1) << c.duration;
    EXPECT_EQ(ObjectsOfClass(SERVER_CLASS_ATTACHEDCAST), 0);
    effect->Release();
  }
}

TEST_F(ServerAttachedCastTest, AnAreaBindsWhoWalksInAndLetsGoWhoWalksOut) {
  TestHostileSpell_c spell(3, 2, kSpellFlagArea, 5.0f, 10.0f);
  rpgCharacter_c* enemy = Spawn(kEvil, 12.0f, 10.0f);
  rpgCharacter_c* walker = Spawn(kEvil, 40.0f, 40.0f);
  rpgCast_c* cast = MakeCast(&spell, m_pHero, m_pHero->GetPosition());
  auto* area = Attach<rpgAttachedCast_c>(cast);
  area->m_bAreaIndependent = 1;
  cast->Release();
  // The world has just replicated: its next round, whose recompute would take the change flags,
  // waits past these steps.
  Game()->GetWorld(0)->ReplicateChanges(Game(), 0);
  ToClient();
  Step(0.1);
  std::vector<std::string> messages = EffectMessages(ToClient());
  EXPECT_TRUE(Bound(area, enemy));
  EXPECT_TRUE(Bound(area, m_pHero));
  EXPECT_FALSE(Bound(area, walker));
  EXPECT_EQ(messages, (std::vector<std::string>{"enter", "attached", "enter", "attached"}));
  EXPECT_EQ(enemy->m_abChangeFlags[4], 1);
  enemy->m_abChangeFlags[4] = 0;
  // One walks in, one walks out.
  Place(walker, 12.0f, 11.0f);
  Place(enemy, 60.0f, 60.0f);
  Step(0.1);
  messages = EffectMessages(ToClient());
  EXPECT_TRUE(Bound(area, walker));
  EXPECT_FALSE(Bound(area, enemy));
  EXPECT_EQ(messages, (std::vector<std::string>{"detached", "exit", "enter", "attached"}));
  EXPECT_EQ(enemy->m_abChangeFlags[4], 1);
  EXPECT_EQ(enemy->m_pCastIntersects, nullptr);
  // The end tells of every binding, then of itself, and gives every record back.
  area->Destroy();
  messages = EffectMessages(ToClient());
  EXPECT_EQ(messages, (std::vector<std::string>{"detached", "detached", "destroy"}));
  EXPECT_EQ(m_pWorld->m_CastIntersects.GetUsedCount(), 0);
  EXPECT_EQ(walker->m_pCastIntersects, nullptr);
  EXPECT_EQ(spell.m_iEnded, 1);
}

TEST_F(ServerAttachedCastTest, OnlyTheFirstBoundCharacterGetsTheOverTimeOperation) {
  TestHostileSpell_c spell(1, 2, 0, 0.0f, 5.0f);
  rpgCharacter_c* first = Spawn(kEvil, 12.0f, 10.0f);
  rpgCharacter_c* second = Spawn(kEvil, 13.0f, 10.0f);
  rpgCast_c* cast = MakeCast(&spell, m_pHero, first->GetPosition());
  auto* effect = Attach<rpgAttachedCast_c>(cast);
  cast->Release();
  ASSERT_TRUE(effect->Bind(second));
  ASSERT_TRUE(effect->Bind(first));  // bound last: the head of the list
  EXPECT_EQ(effect->GetFirstCharacter(), first);
  EXPECT_EQ(effect->GetBoundCount(), 2);
  Step(0.1);
  Step(0.1);
  ASSERT_EQ(spell.m_Stepped.size(), 2u);
  EXPECT_EQ(spell.m_Stepped[0], first);
  EXPECT_EQ(spell.m_Stepped[1], first);
  // The first one's death ends an effect that is not kept past it.
  first->SetHealthValue(0.0f);
  Step(0.1);
  EXPECT_EQ(spell.m_iEnded, 1);
  EXPECT_EQ(second->m_pCastIntersects, nullptr);
}

// The saved form leaves out the flag that keeps an effect past its first bound character (a read
// effect has it clear): a rain read back ends with that character only when its spell is no area
// spell; the stone rains, storms and ultima of the tables carry the area flag and go on.
TEST_F(ServerAttachedCastTest, AReloadedRainEndsWithItsFirstBoundCharacterOnlyWhenItsSpellIsNoAreaSpell) {
  for (uint32_t flags : {kSpellFlagArea, 0u}) {
    SCOPED_TRACE(flags);
    TestHostileSpell_c spell(3, 2, flags, 5.0f, 10.0f);
    rpgCharacter_c* first = Spawn(kEvil, 12.0f, 10.0f);
    rpgCharacter_c* second = Spawn(kEvil, 13.0f, 10.0f);
    rpgCast_c* cast = MakeCast(&spell, m_pHero, first->GetPosition());
    auto* rain = Attach<rpgAttachedCast_c>(cast);
    cast->Release();
    ASSERT_EQ(rain->m_bAreaIndependent, 0);
    ASSERT_TRUE(rain->Bind(second));
    ASSERT_TRUE(rain->Bind(first));
    ASSERT_EQ(rain->GetFirstCharacter(), first);
    first->SetHealthValue(0.0f);
    Step(0.1);
    EXPECT_EQ(spell.m_iEnded, flags ? 0 : 1);
    if (flags) rain->Destroy();
  }
}

TEST_F(ServerAttachedCastTest, AFullPoolRefusesARecordAndTheAreaPassesOverTheCharacter) {
  TestHostileSpell_c spell(3, 2, kSpellFlagArea, 5.0f, 10.0f);
  rpgCharacter_c* enemy = Spawn(kEvil, 12.0f, 10.0f);
  rpgCast_c* cast = MakeCast(&spell, m_pHero, m_pHero->GetPosition());
  // Every record binds a holder effect to the hero.
  auto* holder = new rpgAttachedCast_c(m_pWorld);
  rpgCastIntersects_c& pool = m_pWorld->m_CastIntersects;
  while (pool.Allocate(m_pHero, holder)) {
  }
  EXPECT_EQ(pool.GetUsedCount(), rpgCastIntersects_c::kRecords);
  EXPECT_EQ(pool.Allocate(enemy, holder), nullptr);
  auto* area = Attach<rpgAttachedCast_c>(cast);
  area->m_bAreaIndependent = 1;
  cast->Release();
  Step(0.1);
  EXPECT_EQ(area->GetBoundCount(), 0);
  EXPECT_FALSE(area->Bind(enemy));
  // The holder's end gives every record back; the area binds at its next update.
  holder->Destroy();
  holder->Release();
  EXPECT_EQ(pool.GetUsedCount(), 0);
  Step(0.1);
  EXPECT_TRUE(Bound(area, enemy));
  area->Destroy();
}

TEST_F(ServerAttachedCastTest, AnEffectOfAFallenCasterEndsForSpellsThatEndWithTheirCaster) {
  struct Case {
    uint32_t flags;
    bool ends;
  } cases[] = {{kSpellFlagEndsWithCaster, true}, {0, false}};
  for (const Case& c : cases) {
    TestHostileSpell_c spell(1, 2, c.flags, 0.0f, 5.0f);
    rpgCharacter_c* caster = Spawn(kEvil, 12.0f, 10.0f);
    rpgCast_c* cast = MakeCast(&spell, caster, caster->GetPosition());
    auto* effect = Attach<rpgAttachedCast_c>(cast);
    effect->m_bAreaIndependent = 1;
    cast->Release();
    ASSERT_TRUE(effect->Bind(m_pHero));
    caster->SetHealthValue(0.0f);
    Step(0.1);
    EXPECT_EQ(spell.m_iEnded == 1, c.ends) << c.flags;
    if (!c.ends) effect->Destroy();
  }
}

TEST_F(ServerAttachedCastTest, AWorldsResetEndsItsEffectsAndFreesEveryRecord) {
  TestHostileSpell_c spell(1, 2, 0, 0.0f, 5.0f);
  rpgCharacter_c* enemy = Spawn(kEvil, 12.0f, 10.0f);
  rpgCast_c* cast = MakeCast(&spell, m_pHero, enemy->GetPosition());
  auto* inWorld = Attach<rpgAttachedCast_c>(cast);
  auto* outside = new rpgAttachedCast_c(m_pWorld);
  outside->Begin(cast);
  cast->Release();
  ASSERT_TRUE(inWorld->Bind(enemy));
  ASSERT_TRUE(inWorld->Bind(m_pHero));
  ASSERT_TRUE(outside->Bind(enemy));
  outside->AddRef();
  m_pWorld->DestroyAttachedCasts();
  EXPECT_EQ(spell.m_iEnded, 2);
  EXPECT_EQ(m_pWorld->m_CastIntersects.GetUsedCount(), 0);
  EXPECT_EQ(enemy->m_pCastIntersects, nullptr);
  EXPECT_EQ(ObjectsOfClass(SERVER_CLASS_ATTACHEDCAST), 0);
  outside->Release();
  outside->Release();
}

TEST_F(ServerAttachedCastTest, ThePoolKeepsBothListsHeadsAndGivesBackTheLastRecordFirst) {
  rpgCharacter_c* enemy = Spawn(kEvil, 12.0f, 10.0f);
  auto* first = new rpgAttachedCast_c(m_pWorld);
  auto* second = new rpgAttachedCast_c(m_pWorld);
  rpgCastIntersects_c& pool = m_pWorld->m_CastIntersects;
  rpgCastIntersect_t* a = pool.Allocate(enemy, first);
  rpgCastIntersect_t* b = pool.Allocate(enemy, second);
  rpgCastIntersect_t* c = pool.Allocate(m_pHero, first);
  ASSERT_TRUE(a && b && c);
  EXPECT_EQ(pool.GetUsedCount(), 3);
  // Each list has its newest record at its head.
  EXPECT_EQ(enemy->m_pCastIntersects, b);
  EXPECT_EQ(b->m_pNextCharacter, a);
  EXPECT_EQ(first->m_pCastIntersects, c);
  EXPECT_EQ(c->m_pNextAttached, a);
  // A record that binds already is not linked again.
  EXPECT_FALSE(rpgCastIntersects_c::Link(a, m_pHero, second));
  // Taking out the middle and the head mends both lists.
  pool.Release(a);
  EXPECT_EQ(b->m_pNextCharacter, nullptr);
  EXPECT_EQ(c->m_pNextAttached, nullptr);
  EXPECT_EQ(a->m_pCharacter, nullptr);
  pool.Release(a);  // free already: nothing
  EXPECT_EQ(pool.GetUsedCount(), 2);
  EXPECT_EQ(pool.Allocate(enemy, first), a);  // the record given back last comes first
  // A record of another pool is not this pool's to give back.
  ServerWorld_c other;
  pool.Release(nullptr);
  other.m_CastIntersects.Release(b);
  EXPECT_EQ(enemy->m_pCastIntersects, a);
  EXPECT_EQ(pool.GetUsedCount(), 3);
  // An effect that goes lets its records go; so does a character.
  first->Release();
  EXPECT_EQ(pool.GetUsedCount(), 1);
  EXPECT_EQ(m_pHero->m_pCastIntersects, nullptr);
  EXPECT_EQ(enemy->m_pCastIntersects, b);
  second->Release();
  EXPECT_EQ(pool.GetUsedCount(), 0);
  EXPECT_EQ(enemy->m_pCastIntersects, nullptr);
}

TEST_F(ServerAttachedCastTest, APartyMembersEffectsGoAlongToAnotherMapOnlyWhenTheirCasterIsItsClients) {
  TestHostileSpell_c spell(1, 2, 0, 0.0f, 5.0f);
  rpgCharacter_c* enemy = Spawn(kEvil, 12.0f, 10.0f);
  enemy->SetOwner(-1);
  ASSERT_TRUE(m_pHero->IsPartyCharacter());
  ASSERT_TRUE(Game()->IsCharacterOwnedByItsClient(m_pHero));
  rpgCast_c* own = MakeCast(&spell, m_pHero, m_pHero->GetPosition());
  rpgCast_c* hostile = MakeCast(&spell, enemy, enemy->GetPosition());
  auto* kept = Attach<rpgAttachedCast_c>(own);
  auto* ended = Attach<rpgAttachedCast_c>(hostile);
  own->Release();
  hostile->Release();
  ASSERT_TRUE(kept->Bind(m_pHero));
  ASSERT_TRUE(ended->Bind(m_pHero));
  ASSERT_TRUE(kept->Bind(enemy));  // not a party member: stays behind, bound
  kept->AddRef();
  ended->AddRef();
  auto* target = new ServerWorld_c();
  m_pWorld->m_CastIntersects.CarryToWorld(&target->m_CastIntersects, target);
  EXPECT_TRUE(ended->m_bEnded);
  EXPECT_EQ(spell.m_iEnded, 1);
  EXPECT_FALSE(kept->m_bEnded);
  EXPECT_EQ(kept->m_pWorld, target);
  EXPECT_EQ(kept->GetHome(), target);
  EXPECT_EQ(target->m_CastIntersects.GetUsedCount(), 1);
  EXPECT_NE(rpgCastIntersects_c::Find(m_pHero, kept), nullptr);
  EXPECT_EQ(m_pWorld->m_CastIntersects.GetUsedCount(), 1);  // the enemy's binding stays
  EXPECT_EQ(ObjectsOfClass(SERVER_CLASS_ATTACHEDCAST), 0);
  kept->Destroy();
  kept->Release();
  ended->Release();
  delete target;
}
// Through the portal message: the party's effect of its own caster moves into the next world's
// pool; the effect an enemy cast on it ends in the world it leaves.
TEST_F(ServerAttachedCastTest, ThePartysOwnEffectsTravelThroughAPortalIntoTheNextWorld) {
  g_GameServerHooks.m_pfnFindPortal = [](int32_t index, String256_c* map) {
    *map = "loc02";
    return index == 1;
  };
  TestHostileSpell_c spell(1, 2, 0, 0.0f, 5.0f);
  rpgCharacter_c* enemy = Spawn(kEvil, 12.0f, 10.0f);
  enemy->SetOwner(-1);
  rpgCast_c* own = MakeCast(&spell, m_pHero, m_pHero->GetPosition());
  rpgCast_c* hostile = MakeCast(&spell, enemy, enemy->GetPosition());
  auto* kept = Attach<rpgAttachedCast_c>(own);
  auto* ended = Attach<rpgAttachedCast_c>(hostile);
  own->Release();
  hostile->Release();
  ASSERT_TRUE(kept->Bind(m_pHero));
  ASSERT_TRUE(ended->Bind(m_pHero));
  kept->AddRef();
  ended->AddRef();

  Send(NetMsgNavigateMapRequest_t{NET_MSG_NAVIGATE_MAP_REQUEST, 1});
  Step();
  auto* next = dynamic_cast<ServerWorld_c*>(Game()->GetWorld(1));
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(kept->GetHome(), next);
  EXPECT_EQ(kept->m_pWorld, next);
  EXPECT_FALSE(kept->m_bEnded);
  EXPECT_TRUE(ended->m_bEnded);
  EXPECT_EQ(next->m_CastIntersects.GetUsedCount(), 1);
  EXPECT_EQ(m_pWorld->m_CastIntersects.GetUsedCount(), 0);
  EXPECT_NE(rpgCastIntersects_c::Find(m_pHero, kept), nullptr);
  // A portal that leads nowhere moves nothing.
  Send(NetMsgNavigateMapRequest_t{NET_MSG_NAVIGATE_MAP_REQUEST, 7});
  Step();
  EXPECT_EQ(kept->GetHome(), next);
  kept->Destroy();
  kept->Release();
  ended->Release();
}

TEST_F(ServerAttachedCastTest, AQuakeBindsWhoWalksInHitsItsEnemiesEachPeriodAndLetsGoWhoWalksOut) {
  TestHostileSpell_c spell(3, 2, kSpellFlagArea, 5.0f, 10.0f);
  rpgCharacter_c* enemy = Spawn(kEvil, 12.0f, 10.0f);
  rpgCharacter_c* ally = Spawn(kGood, 11.0f, 11.0f);
  rpgCharacter_c* walker = Spawn(kEvil, 40.0f, 40.0f);
  rpgCast_c* cast = MakeCast(&spell, m_pHero, m_pHero->GetPosition());
  auto* quake = Attach<rpgAC_Earth_Quake_c>(cast);
  quake->m_bAreaIndependent = 1;
  cast->Release();
  ToClient();
  Step(0.1);
  std::vector<Bytes> packets = ToClient();
  EXPECT_TRUE(Bound(quake, enemy));
  EXPECT_TRUE(Bound(quake, ally));
  EXPECT_TRUE(Bound(quake, m_pHero));
  EXPECT_FALSE(Bound(quake, walker));
  // Each binding: ENTER, then ATTACHED.
  std::vector<std::string> messages = EffectMessages(packets);
  EXPECT_EQ(std::count(messages.begin(), messages.end(), "enter"), 3);
  EXPECT_EQ(std::count(messages.begin(), messages.end(), "attached"), 3);
  // The first period counts from the first tick: nobody is hit before it is over.
  EXPECT_FALSE(Hurt(enemy));
  for (int i = 0; i < 12; ++i) Step(0.1);
  packets = ToClient();
  EXPECT_TRUE(Hurt(enemy));
  EXPECT_FALSE(Hurt(ally));
  EXPECT_FALSE(Hurt(m_pHero));
  messages = EffectMessages(packets);
  EXPECT_GE(std::count(messages.begin(), messages.end(), "action"), 1);  // the quake at its caster
  // One walks in, one walks out.
  Place(walker, 12.0f, 11.0f);
  Place(enemy, 60.0f, 60.0f);
  Step(0.1);
  messages = EffectMessages(ToClient());
  EXPECT_TRUE(Bound(quake, walker));
  EXPECT_FALSE(Bound(quake, enemy));
  EXPECT_EQ(std::count(messages.begin(), messages.end(), "exit"), 1);
  EXPECT_EQ(std::count(messages.begin(), messages.end(), "detached"), 1);
  EXPECT_EQ(std::count(messages.begin(), messages.end(), "enter"), 1);
  EXPECT_EQ(enemy->m_abChangeFlags[4], 1);
  quake->Destroy();
  messages = EffectMessages(ToClient());
  EXPECT_EQ(std::count(messages.begin(), messages.end(), "detached"), 3);
  EXPECT_EQ(std::count(messages.begin(), messages.end(), "destroy"), 1);
  EXPECT_EQ(m_pWorld->m_CastIntersects.GetUsedCount(), 0);
  EXPECT_EQ(walker->m_pCastIntersects, nullptr);
}

TEST_F(ServerAttachedCastTest, AQuakeWithoutACasterHitsEveryLivingCharacterAndShakesAtItsOwnPlace) {
  TestHostileSpell_c spell(3, 2, kSpellFlagArea, 5.0f, 10.0f);
  rpgCharacter_c* enemy = Spawn(kEvil, 12.0f, 10.0f);
  rpgCast_c* cast = MakeCast(&spell, nullptr, D3DXVECTOR4(11.0f, 0.0f, 10.0f, 1.0f));
  auto* quake = Attach<rpgAC_Earth_Quake_c>(cast);
  quake->m_bAreaIndependent = 1;
  cast->Release();
  for (int i = 0; i < 13; ++i) Step(0.1);
  NetMsgAttachedCastAction_t action = {};
  ASSERT_TRUE(Unpack(ToClient(), NET_MSG_ATTACHED_CAST_PERFORM_ACTION, &action));
  EXPECT_EQ(action.m_iObject, -1);
  EXPECT_FLOAT_EQ(action.m_afPoint[0], 11.0f);
  EXPECT_TRUE(Hurt(enemy));
  EXPECT_TRUE(Hurt(m_pHero));
  quake->Destroy();
}

TEST_F(ServerAttachedCastTest, DamageOverTimeRecordsItsFirstTickAndHitsOnceASecondAfter) {
  TestHostileSpell_c spell(1, 2, 0, 0.0f, 5.0f);
  spell.m_pInfo->m_Record.m_iDelayedDamageType = 0;
  spell.m_pInfo->m_Record.m_DelayedDamage = {6.0f, 6.0f};
  rpgCharacter_c* enemy = Spawn(kEvil, 12.0f, 10.0f);
  rpgCast_c* cast = MakeCast(&spell, m_pHero, enemy->GetPosition());
  auto* effect = Attach<rpgAC_DOT_c>(cast);
  cast->Release();
  ASSERT_TRUE(effect->Bind(enemy));
  Step(0.5);
  EXPECT_DOUBLE_EQ(effect->m_dLastTime, 4.5);  // the first tick only records
  const float full = enemy->GetHealth();
  Step(0.5);  // 0.5 s on: no tick yet
  EXPECT_EQ(enemy->GetHealth(), full);
  Step(0.5);  // a whole second after the first tick
  EXPECT_LT(enemy->GetHealth(), full);
  EXPECT_DOUBLE_EQ(effect->m_dLastTime, 3.5);
  effect->Destroy();
}

}  // namespace

namespace {
class ServerAttachedCastPartyTest : public CastObjectsTest {
 protected:
  void TearDown() override {
    RpgSpellLinksReset();
    CastObjectsTest::TearDown();
  }
};

TEST_F(ServerAttachedCastPartyTest, AGeneratedMapNumbersEachCharactersEffectsAnewAndAnnouncesThem) {
  g_RpgSpellLinks.m_pfnReissueAttachedCasts = [](rpgCharacter_c* character) {
    character->ReissueAttachedCasts();
  };
  TestHostileSpell_c spell(1, 2, 0, 0.0f, 50.0f);
  rpgCast_c* cast = MakeCast(&spell, m_pHero, m_pHero->GetPosition());
  rpgAttachedCast_c* effect = m_pHero->AttachCast(cast);
  cast->Release();
  ASSERT_NE(effect, nullptr);
  const int32_t before = effect->m_iNetworkId;
  // Another effect takes the next id, so the old one's is not simply given back.
  rpgCast_c* other = MakeCast(&spell, m_pHero, m_pHero->GetPosition());
  rpgCharacter_c* enemy = Spawn(kEvil, 12.0f, 10.0f);
  ASSERT_NE(enemy->AttachCast(other), nullptr);
  other->Release();
  ToClient();
  m_pWorld->OnMapGenerated(0);
  NetMsgAttachedCastCharacter_t attached;
  const std::vector<Bytes> told = ToClient();
  ASSERT_TRUE(Unpack(told, NET_MSG_ATTACHEDCAST_ATTACHED, &attached));
  EXPECT_NE(effect->m_iNetworkId, before);
  EXPECT_EQ(FindById(Game()->m_AttachedCasts, static_cast<uint32_t>(effect->m_iNetworkId)), effect);
  int announced = 0;
  for (const Bytes& packet : told) {
    NetMsgAttachedCastCharacter_t each;
    if (Unpack(std::vector<Bytes>{packet}, NET_MSG_ATTACHEDCAST_ATTACHED, &each) &&
        each.m_iCast == effect->m_iNetworkId &&
        each.m_iCharacter == static_cast<int32_t>(m_pHero->GetNetworkId()))
      ++announced;
  }
  EXPECT_EQ(announced, 1);
  m_pHero->DestroyAttachedCasts();
  enemy->DestroyAttachedCasts();
}

TEST_F(ServerAttachedCastPartyTest, APartyCastAttachesToEachLivingMemberInPlayOfTheCastersClient) {
  TestHostileSpell_c spell(1, 2, 0, 0.0f, 50.0f);
  rpgCharacter_c* member = Spawn(kGood, 11.0f, 10.0f);
  rpgCharacter_c* dead = Spawn(kGood, 12.0f, 10.0f);
  rpgCharacter_c* dugIn = Spawn(kGood, 13.0f, 10.0f);
  rpgCharacter_c* stranger = Spawn(kGood, 14.0f, 10.0f);
  for (rpgCharacter_c* each : {member, dead, dugIn}) {
    each->SetOwner(0);
    Game()->AppendClientObject(0, each->GetNetworkId());
  }
  dead->SetHealthValue(0.0f);
  dugIn->m_bDugIn = 1;
  struct Case_t {
    const char* m_pName;
    int32_t m_iOwner;  // the caster's
    bool m_bAttaches;
  } const cases[] = {{"the caster's client", 0, true}, {"a caster of no client", -1, false}};
  for (const Case_t& c : cases) {
    m_pHero->SetOwner(c.m_iOwner);
    rpgCast_c* cast = MakeCast(&spell, m_pHero, m_pHero->GetPosition());
    rpgCast_c::AttachToParty(cast);
    cast->Release();
    EXPECT_EQ(m_pHero->m_pCastIntersects != nullptr, c.m_bAttaches) << c.m_pName;
    EXPECT_EQ(member->m_pCastIntersects != nullptr, c.m_bAttaches) << c.m_pName;
    for (rpgCharacter_c* left : {dead, dugIn, stranger})
      EXPECT_EQ(left->m_pCastIntersects, nullptr) << c.m_pName;
    for (rpgCharacter_c* each : {m_pHero, member}) each->DestroyAttachedCasts();
  }
  m_pHero->SetOwner(0);
}
}  // namespace
