// ServerSpellHandlersTest.cpp -- the game server's spell, projectile and effect handlers on a
// played map: casts, selection, memorising and the belt for the sender's own characters only, the
// projectiles the sender manages, spread effects and shakes, and the map's game effects.
#include <algorithm>
#include <cmath>
#include <array>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "net/GameNetSpellMessages.h"
#include "net/GameServerObjects.h"
#include "net/handlers/ServerMessageHandlers.h"
#include "objects/ServerObjectClasses.h"
#include "objects/ServerWorld.h"
#include "objects/rpgGameEffect.h"
#include "rpg/RpgSpellLinks.h"
#include "rpg/rpgCharacter.h"
#include "spells/ServerSpellTable.h"
#include "spells/rpgCast.h"
#include "spells/rpgSpell.h"
#include "spells/rpgSpellInfo.h"
#include "tests/net/GameServerTestSupport.h"

namespace {
class ServerSpellHandlersTest : public GameServerTest {
 protected:
  void SetUp() override {
    // The worlds are the server's own, which hold the rule objects.
    ServerObjectClassesRegister();
    ServerWorldInstallFactory();
    GameServerTest::SetUp();
    ASSERT_TRUE(StartGame());
    GenerateMap();
    ToClient();
    m_pHero = dynamic_cast<rpgCharacter_c*>(Game()->GetGameClient().m_Party[0]);
    ASSERT_NE(m_pHero, nullptr);
    ASSERT_EQ(m_pHero->GetOwner(), 0);
    // The hero's first recomputes are replicated before the requests begin.
    Step(2.5);
    ToClient();
    TakeLines();
  }
  void TearDown() override {
    GameServerTest::TearDown();
    GameServerSetWorldFactory(nullptr);
  }
  int32_t HeroId() const { return static_cast<int32_t>(m_pHero->GetNetworkId()); }
  // Sends the record and runs a frame; the packets the client got.
  template <typename R>
  std::vector<Bytes> Exchange(const R& record) {
    Send(record);
    Step(0.0);
    return ToClient();
  }
  static int Count(const std::vector<Bytes>& packets, uint8_t tag, int id = -1) {
    int n = 0;
    for (const Bytes& packet : packets)
      if (!packet.empty() && packet[0] == tag && (id < 0 || (packet.size() > 1 && packet[1] == id))) ++n;
    return n;
  }

  rpgCharacter_c* m_pHero = nullptr;
};

NetMsgRequestCast_t Cast(int32_t caster, int32_t target, int32_t page, int32_t index, bool instant,
                         bool second = false) {
  NetMsgRequestCast_t r = {};
  r.m_uId = NET_MSG_REQUEST_CAST;
  r.m_iCaster = caster;
  r.m_afFirst[0] = 5.0f;
  r.m_afSecond[1] = 6.0f;
  r.m_iTarget = target;
  r.m_iPage = page;
  r.m_iIndex = index;
  r.m_bInstant = instant ? 1 : 0;
  r.m_bSecond = second ? 1 : 0;
  return r;
}

NetMsgRequestCast_t AtOrigin(NetMsgRequestCast_t r) {
  r.m_afSecond[0] = r.m_afSecond[1] = r.m_afSecond[2] = 0.0f;
  return r;
}

// The second point's height not a number, or the first point's x infinite.
NetMsgRequestCast_t NotFinite(NetMsgRequestCast_t r, int which) {
  if (which == 1)
    r.m_afSecond[1] = std::numeric_limits<float>::quiet_NaN();
  else
    r.m_afFirst[0] = std::numeric_limits<float>::infinity();
  return r;
}

// The server table's behaviour at every place: it takes any target and counts what it applies.
class CountingSpell_c : public rpgSpell_c {
 public:
  CountingSpell_c() : rpgSpell_c(new rpgSpellInfo_c) {
    m_pInfo->m_iPage = 2;
    m_pInfo->m_iIndex = 3;
    m_pInfo->m_uFlags = 0x4;  // castable
  }
  bool CanApply(rpgCast_c*, rpgCharacter_c*) override { return true; }
  bool Apply(rpgCast_c* cast, rpgCharacter_c* target, const D3DXVECTOR4& point) override {
    ++m_iCasts;
    m_fLevel = cast->m_fLevel;
    m_vPosition = cast->m_vPosition;
    m_vPoint = point;
    m_pTarget = target;
    return true;
  }
  int32_t m_iCasts = 0;
  float m_fLevel = 0.0f;
  D3DXVECTOR3 m_vPosition = D3DXVECTOR3(0, 0, 0);
  D3DXVECTOR4 m_vPoint;
  rpgCharacter_c* m_pTarget = nullptr;
};

TEST_F(ServerSpellHandlersTest, CastsAreTakenForTheSendersOwnCharactersOnly) {
  auto* spell = new CountingSpell_c;
  ServerSpellTableFill(spell);
  m_pHero->CreateSpellBook();
  m_pHero->m_SpellBook.Change(2, 3, 4.0f);
  struct Case {
    const char* what;
    NetMsgRequestCast_t request;
    int owner;
    int casts;         // casts applied after the request
    const char* line;  // the refusal, or null
  } cases[] = {
      {"begun, page 0", Cast(HeroId(), -1, 0, 0, false), 0, 1, nullptr},
      {"instant at the hero", Cast(HeroId(), HeroId(), 2, 3, true), 0, 2, nullptr},
      // Page and index both non-zero: a point of the ground without a character is cast (a
      // summoning); a character that is gone, or no point at all, is dropped.
      {"at a point of the ground", Cast(HeroId(), -1, 2, 3, false), 0, 3, nullptr},
      {"at a character that is gone", Cast(HeroId(), 9999, 2, 3, false), 0, 3, nullptr},
      {"at no character and the origin", AtOrigin(Cast(HeroId(), -1, 2, 3, false)), 0, 3, nullptr},
      {"a point that is not a number", NotFinite(Cast(HeroId(), -1, 2, 3, false), 1), 0, 3,
       "\tcast point isn't finite, cast ignored"},
      {"a position that is infinite", NotFinite(Cast(HeroId(), HeroId(), 0, 0, false), 0), 0, 3,
       "\tcast point isn't finite, cast ignored"},
      {"another client's character", Cast(HeroId(), -1, 0, 0, false), 1, 3,
       "\tcharacter doesn't belong to this client, so cast is ignored"},
      {"nobody", Cast(9999, -1, 0, 0, false), 0, 3, "\tnpc not found"},
  };
  for (Case& c : cases) {
    m_pHero->SetOwner(c.owner);
    m_pHero->m_SpellDelays.SetAll(0.0f);
    Exchange(c.request);
    const std::vector<std::string> lines = TakeLines();
    EXPECT_EQ(spell->m_iCasts, c.casts) << c.what;
    if (c.line) {
      EXPECT_NE(std::find(lines.begin(), lines.end(), c.line), lines.end()) << c.what;
    }
  }
  // The last cast was the one at the ground: its point and no character reached the spell.
  EXPECT_EQ(spell->m_pTarget, nullptr);
  EXPECT_EQ(spell->m_vPoint, D3DXVECTOR4(0, 6, 0, 1));
  m_pHero->SetOwner(0);
  // The instant cast without the forced flag: the learned level, at the hero, from the first point
  // to the second.
  Exchange(Cast(HeroId(), HeroId(), 2, 3, true));
  EXPECT_EQ(spell->m_fLevel, 4.0f);
  EXPECT_EQ(spell->m_pTarget, m_pHero);
  EXPECT_EQ(spell->m_vPosition.x, 5.0f);
  EXPECT_EQ(spell->m_vPoint, D3DXVECTOR4(0, 6, 0, 1));
  // A begun cast takes the server table's spell at the learned level; a page or an index outside
  // the pages (page 0 holds one spell) names none.
  const int32_t casts = spell->m_iCasts;
  for (int32_t index : {1, 40, -1}) {
    m_pHero->m_SpellDelays.SetAll(0.0f);
    Exchange(Cast(HeroId(), -1, 0, index, false));
    EXPECT_EQ(spell->m_iCasts, casts) << index;
  }
  m_pHero->m_SpellDelays.SetAll(0.0f);
  Exchange(Cast(HeroId(), -1, 0, 0, false));
  EXPECT_EQ(spell->m_iCasts, casts + 1);
  EXPECT_EQ(spell->m_fLevel, 4.0f);
  ServerSpellTableDelete();

  // Not in game: the world is being generated again.
  Game()->GetWorld(0)->m_iState = SERVER_WORLD_GENERATING;
  Exchange(Cast(HeroId(), -1, 0, 3, false));
  EXPECT_TRUE(Logged("\tserver isn't in game, cast ignored"));
}

TEST_F(ServerSpellHandlersTest, AForcedCastIsTakenOnlyForTheCreaturesTheClientRunsNotForItsParty) {
  auto* spell = new CountingSpell_c;
  ServerSpellTableFill(spell);
  m_pHero->CreateSpellBook();
  struct Case_t {
    const char* what;
    bool party;
    int32_t owner;
    float learned;  // the book's level of the spell
    bool instant, forced;
    float level;  // the level cast at; 0 for no cast
    const char* line;
  } const cases[] = {
      {"a creature the client runs, forced", false, 0, 0.0f, true, true, 1.0f, nullptr},
      {"a creature the client runs, instant", false, 0, 3.0f, true, false, 3.0f, nullptr},
      {"a creature of another client, forced", false, 1, 0.0f, true, true, 0.0f,
       "\tcharacter doesn't belong to this client, so cast is ignored"},
      {"a party character, forced", true, 0, 0.0f, true, true, 0.0f,
       "\tforced cast of a party character, cast ignored"},
      {"a party character, forced, the spell learned", true, 0, 5.0f, true, true, 0.0f,
       "\tforced cast of a party character, cast ignored"},
      {"a party character, instant at its level", true, 0, 2.0f, true, false, 2.0f, nullptr},
      {"a party character, instant, never learned", true, 0, 0.0f, true, false, 0.0f, nullptr},
      {"a party character, begun with its costs", true, 0, 6.0f, false, true, 6.0f, nullptr},
  };
  for (const Case_t& c : cases) {
    m_pHero->m_bPartyCharacter = c.party ? 1 : 0;
    m_pHero->SetOwner(c.owner);
    m_pHero->m_SpellBook.Change(2, 3, c.learned);
    m_pHero->m_SpellDelays.SetAll(0.0f);
    const int32_t before = spell->m_iCasts;
    spell->m_fLevel = 0.0f;
    TakeLines();
    Exchange(Cast(HeroId(), HeroId(), 2, 3, c.instant, c.forced));
    const std::vector<std::string> lines = TakeLines();
    EXPECT_EQ(spell->m_iCasts, before + (c.level > 0.0f ? 1 : 0)) << c.what;
    EXPECT_EQ(spell->m_fLevel, c.level) << c.what;
    if (c.line) {
      EXPECT_NE(std::find(lines.begin(), lines.end(), c.line), lines.end()) << c.what;
    }
  }
  m_pHero->m_bPartyCharacter = 1;
  m_pHero->SetOwner(0);
  ServerSpellTableDelete();
}

TEST_F(ServerSpellHandlersTest, SelectionMemorisingAndTheBeltReplicateAndRelay) {
  // The selection is the plain attack's spell.
  const auto attack = [this] {
    return std::array<int32_t, 2>{m_pHero->m_aiSelectedAttack[0], m_pHero->m_aiSelectedAttack[1]};
  };
  NetMsgSpellFlag_t select = {NET_MSG_SELECT_SPELL, HeroId(), 1, 4, 1};
  Exchange(select);
  EXPECT_EQ(attack(), (std::array<int32_t, 2>{1, 4}));
  select.m_bFlag = 0;
  std::vector<Bytes> packets = Exchange(select);
  EXPECT_EQ(attack(), (std::array<int32_t, 2>{-1, -1})) << "a clear flag selects no spell";
  EXPECT_EQ(Count(packets, 2), 1) << "and still replicates";
  select.m_bFlag = 1;
  for (const std::array<int32_t, 2>& place : {std::array<int32_t, 2>{1, 19}, std::array<int32_t, 2>{16, 0},
                                              std::array<int32_t, 2>{-1, 3}}) {
    m_pHero->m_aiSelectedAttack[0] = 3, m_pHero->m_aiSelectedAttack[1] = 5;
    select.m_iPage = place[0];
    select.m_iIndex = place[1];
    Exchange(select);
    EXPECT_EQ(attack(), (std::array<int32_t, 2>{-1, -1})) << "a place off the pages is no spell: " << place[0]
                                                          << ", " << place[1];
  }

  NetMsgSpellComboSet_t combo = {NET_MSG_SPELL_COMBO_SET, HeroId(), 9, 1, 2, -1, 0};
  packets = Exchange(combo);
  EXPECT_EQ(m_pHero->m_aaiSpellBelt[9][1], 2);
  EXPECT_EQ(Count(packets, kGameNetMessageTag, NET_MSG_SPELL_COMBO_SET), 1);
  for (int32_t slot : {10, -1}) {
    combo.m_iSlot = slot;
    EXPECT_TRUE(Exchange(combo).empty()) << slot;
  }
  // What the belt refuses: a kind it does not know, an item the first slot may not hold, a spell
  // off the table, an item the character does not carry.
  struct Refusal_t {
    const char* name;
    NetMsgSpellComboSet_t record;
  } const refusals[] = {
      {"kind 5", {NET_MSG_SPELL_COMBO_SET, HeroId(), 8, 1, 2, -1, 5}},
      {"kind -2", {NET_MSG_SPELL_COMBO_SET, HeroId(), 8, 1, 2, -1, -2}},
      {"an item to use in slot 0", {NET_MSG_SPELL_COMBO_SET, HeroId(), 0, 1, 2, -1, 2}},
      {"an empty weapon entry in slot 0", {NET_MSG_SPELL_COMBO_SET, HeroId(), 0, 5, 0, -1, -1}},
      {"a page past the table", {NET_MSG_SPELL_COMBO_SET, HeroId(), 8, 16, 0, -1, 0}},
      {"an index past the page", {NET_MSG_SPELL_COMBO_SET, HeroId(), 8, 1, 19, -1, 0}},
      {"an item it does not carry", {NET_MSG_SPELL_COMBO_SET, HeroId(), 8, 1, 2, 999, 3}},
  };
  for (const Refusal_t& refusal : refusals) {
    EXPECT_TRUE(Exchange(refusal.record).empty()) << refusal.name;
    EXPECT_EQ(m_pHero->m_aaiSpellBelt[refusal.record.m_iSlot][3], -1) << refusal.name;
  }

  // Another client's character is refused by both.
  m_pHero->SetOwner(1);
  select.m_iIndex = 2;
  combo.m_iSlot = 0;
  EXPECT_TRUE(Exchange(select).empty());
  EXPECT_TRUE(Exchange(combo).empty());
  EXPECT_EQ(m_pHero->m_iSelectedSpell, -1);
  EXPECT_EQ(m_pHero->m_aaiSpellBelt[0][0], -1);
}

TEST_F(ServerSpellHandlersTest, ARaiseSpendsAPointAndALoweringGivesOneBackOnlyWhereTheRulesAllow) {
  ServerSpellTableFill(new CountingSpell_c);
  const RpgSpellLinks_t savedLinks = g_RpgSpellLinks;
  g_RpgSpellLinks.m_pfnCanLearnSpell = [](rpgCharacter_c* character, int32_t page, int32_t index) {
    return character->CanLearnSpell(page, index);
  };
  m_pHero->CreateSpellBook();
  m_pHero->m_fLevel = 5.0f;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const int32_t hero = HeroId();
  struct Case_t {
    const char* what;
    NetMsgSpellFlag_t record;
    int32_t owner;
    float level;        // the book's level of the record's spell before
    int32_t points;     // the free points of the spell's kind before
    float levelAfter;
    int32_t pointsAfter;
    const char* refusal;  // the line of a refusal, or null when done and told
  } const cases[] = {
      {"a raise", {NET_MSG_SPELL_MEMORIZE, hero, 2, 3, 1}, 0, 2.0f, 1, 3.0f, 0, nullptr},
      {"a raise with any flag but 0", {NET_MSG_SPELL_MEMORIZE, hero, 2, 3, 255}, 0, 0.0f, 2, 1.0f, 1, nullptr},
      {"a raise without a point", {NET_MSG_SPELL_MEMORIZE, hero, 2, 3, 1}, 0, 2.0f, 0, 2.0f, 0,
       "	spell at page 2 index 3 can't be raised"},
      {"a raise past 20", {NET_MSG_SPELL_MEMORIZE, hero, 2, 3, 1}, 0, 20.0f, 3, 20.0f, 3,
       "	spell at page 2 index 3 can't be raised"},
      {"a raise of a level that is no number", {NET_MSG_SPELL_MEMORIZE, hero, 2, 3, 1}, 0, nan, 3, nan, 3,
       "	spell at page 2 index 3 can't be raised"},
      {"a skill without a perk point", {NET_MSG_SPELL_MEMORIZE, hero, 0, 0, 1}, 0, 1.0f, 4, 1.0f, 4,
       "	spell at page 0 index 0 can't be raised"},
      {"a perk not offered", {NET_MSG_SPELL_MEMORIZE, hero, 12, 3, 1}, 0, 0.0f, 1, 0.0f, 1,
       "	spell at page 12 index 3 can't be raised"},
      {"a lowering", {NET_MSG_SPELL_MEMORIZE, hero, 2, 3, 0}, 0, 3.0f, 0, 2.0f, 1, nullptr},
      {"a lowering to nothing", {NET_MSG_SPELL_MEMORIZE, hero, 12, 3, 0}, 0, 1.0f, 0, 0.0f, 1, nullptr},
      {"a lowering below 1", {NET_MSG_SPELL_MEMORIZE, hero, 2, 3, 0}, 0, 0.5f, 0, 0.5f, 0,
       "	spell at page 2 index 3 can't be lowered"},
      {"a lowering of a spell never learned", {NET_MSG_SPELL_MEMORIZE, hero, 2, 3, 0}, 0, 0.0f, 7, 0.0f, 7,
       "	spell at page 2 index 3 can't be lowered"},
      {"a lowering of a level that is no number", {NET_MSG_SPELL_MEMORIZE, hero, 2, 3, 0}, 0, nan, 0, nan, 0,
       "	spell at page 2 index 3 can't be lowered"},
      {"a lowering of a weapon spell given at the start", {NET_MSG_SPELL_MEMORIZE, hero, 5, 2, 0}, 0, 1.0f, 0,
       1.0f, 0, "	spell at page 5 index 2 can't be lowered"},
      {"a lowering of a skill given at the start", {NET_MSG_SPELL_MEMORIZE, hero, 0, 0, 0}, 0, 1.0f, 0, 1.0f, 0,
       "	spell at page 0 index 0 can't be lowered"},
      {"a lowering of an unofficial spell given at the start", {NET_MSG_SPELL_MEMORIZE, hero, 15, 4, 0}, 0, 1.0f,
       0, 1.0f, 0, "	spell at page 15 index 4 can't be lowered"},
      {"a lowering of a weapon level bought above the start", {NET_MSG_SPELL_MEMORIZE, hero, 5, 2, 0}, 0, 2.0f, 0,
       1.0f, 1, nullptr},
      {"a page past the table", {NET_MSG_SPELL_MEMORIZE, hero, 16, 0, 1}, 0, 0.0f, 1, 0.0f, 1,
       "	no spell at page 16 index 0"},
      {"an index past the page", {NET_MSG_SPELL_MEMORIZE, hero, 2, 19, 1}, 0, 0.0f, 1, 0.0f, 1,
       "	no spell at page 2 index 19"},
      {"a negative place", {NET_MSG_SPELL_MEMORIZE, hero, -1, -7, 1}, 0, 0.0f, 1, 0.0f, 1,
       "	no spell at page -1 index -7"},
      {"another client's character", {NET_MSG_SPELL_MEMORIZE, hero, 2, 3, 1}, 1, 2.0f, 1, 2.0f, 1,
       "	character doesn't belong to this client, message ignored"},
      {"a character that does not exist", {NET_MSG_SPELL_MEMORIZE, 9999, 2, 3, 1}, 0, 2.0f, 1, 2.0f, 1,
       "	unknown character id"},
  };
  for (const Case_t& c : cases) {
    // The record's spell, or the water page's when the record names none.
    const bool held = SpellBookHolds(c.record.m_iPage, c.record.m_iIndex);
    const int32_t page = held ? c.record.m_iPage : 2, index = held ? c.record.m_iIndex : 3;
    m_pHero->SetOwner(c.owner);
    m_pHero->m_SpellBook.m_aiPoints[0] = m_pHero->m_SpellBook.m_aiPoints[1] = m_pHero->m_SpellBook.m_aiPoints[2] = 0;
    *m_pHero->m_SpellBook.FindPoints(SpellPagePointKind(page)) = c.points;
    m_pHero->m_SpellBook.Change(page, index, c.level);
    TakeLines();
    const std::vector<Bytes> packets = Exchange(c.record);
    const std::vector<std::string> lines = TakeLines();
    const float level = m_pHero->m_SpellBook.Level(page, index);
    if (std::isnan(c.levelAfter))
      EXPECT_TRUE(std::isnan(level)) << c.what;
    else
      EXPECT_EQ(level, c.levelAfter) << c.what;
    EXPECT_EQ(*m_pHero->m_SpellBook.FindPoints(SpellPagePointKind(page)), c.pointsAfter) << c.what;
    if (c.refusal) {
      EXPECT_NE(std::find(lines.begin(), lines.end(), c.refusal), lines.end()) << c.what;
      EXPECT_EQ(Count(packets, kGameNetMessageTag, NET_MSG_SPELL_MEMORIZE), 0) << c.what;
      EXPECT_EQ(Count(packets, kGameNetMessageTag, NET_MSG_SPELLBOOK_CHANGE), 0) << c.what;
      continue;
    }
    // Told: the new level, the points, the character whole, then the record with a plain flag.
    EXPECT_EQ(Count(packets, kGameNetMessageTag, NET_MSG_SPELLBOOK_CHANGE), 1) << c.what;
    EXPECT_GE(Count(packets, kGameNetMessageTag, NET_MSG_SPELLBOOK_SKILLSPELLPERK_POINTS), 1) << c.what;
    EXPECT_EQ(Count(packets, 2), 1) << c.what;
    NetMsgSpellFlag_t echo = {};
    ASSERT_TRUE(Unpack(packets, NET_MSG_SPELL_MEMORIZE, &echo)) << c.what;
    EXPECT_EQ(echo.m_bFlag, c.record.m_bFlag != 0 ? 1 : 0) << c.what;
  }
  // The marks follow each change: two perks offered and one perk point; the one bought takes
  // the point and the other's mark with it, and given back they return.
  m_pHero->SetOwner(0);
  m_pHero->m_bPartyCharacter = 1;
  m_pHero->m_SpellBook.m_abPerkOffer[3] = m_pHero->m_SpellBook.m_abPerkOffer[4] = 1;
  m_pHero->m_SpellBook.m_aiPoints[2] = 1;
  m_pHero->m_SpellBook.Change(12, 3, 0.0f);
  m_pHero->m_SpellBook.Change(12, 4, 0.0f);
  Exchange(NetMsgSpellFlag_t{NET_MSG_SPELL_MEMORIZE, hero, 12, 3, 1});
  EXPECT_EQ(m_pHero->m_SpellBook.Level(12, 3), 1.0f);
  EXPECT_FALSE(m_pHero->m_SpellBook.IsMemorized(12, 4)) << "no perk point left";
  Exchange(NetMsgSpellFlag_t{NET_MSG_SPELL_MEMORIZE, hero, 12, 3, 0});
  EXPECT_TRUE(m_pHero->m_SpellBook.IsMemorized(12, 3));
  EXPECT_TRUE(m_pHero->m_SpellBook.IsMemorized(12, 4));
  g_RpgSpellLinks = savedLinks;
  ServerSpellTableDelete();
}

class Projectile_c : public GameServerProjectile_i {
 public:
  int32_t GetManager() override { return m_iManager; }
  int32_t GetWorld() override { return 0; }
  void OnHit(GameServerCharacter_i* target, const D3DXVECTOR4& position) override {
    m_Calls.push_back("hit");
    m_pTarget = target;
    m_vPosition = position;
  }
  void Explode() override { m_Calls.push_back("explode"); }
  void Vanish() override { m_Calls.push_back("vanish"); }
  void OnFlyBy(GameServerCharacter_i* target) override {
    m_Calls.push_back("flyby");
    m_pTarget = target;
  }
  void ProduceCast(GameServerCharacter_i* target, const D3DXVECTOR4&, const D3DXVECTOR4& direction,
                   int32_t value) override {
    m_Calls.push_back("cast " + std::to_string(value));
    m_pTarget = target;
    m_vPosition = direction;
  }

  int32_t m_iManager = 0;
  std::vector<std::string> m_Calls;
  GameServerCharacter_i* m_pTarget = nullptr;
  D3DXVECTOR4 m_vPosition;
};

TEST_F(ServerSpellHandlersTest, OnlyTheManagingClientMovesAProjectile) {
  Projectile_c projectile;
  ASSERT_EQ(Game()->m_Projectiles.m_Table.Insert(600, &projectile), HASH_INSERTED);
  NetMsgProjectileHit_t hit = {NET_MSG_PROJECTILE_HIT, 600, {1, 2, 3}, {0, 0, 1}, HeroId()};
  std::vector<Bytes> packets = Exchange(hit);
  EXPECT_EQ(Count(packets, kGameNetMessageTag, NET_MSG_PROJECTILE_HIT), 1) << "relayed to the world";
  EXPECT_EQ(projectile.m_pTarget, m_pHero);
  EXPECT_EQ(projectile.m_vPosition, D3DXVECTOR4(1, 2, 3, 1));

  NetMsgProjectileDestroy_t destroy = {NET_MSG_PROJECTILE_DESTROY, 600, 1, 1};
  EXPECT_TRUE(Exchange(destroy).empty()) << "explode and vanish tell the clients themselves";
  destroy.m_bExplode = 0;
  Exchange(destroy);
  destroy.m_bVanish = 0;
  Exchange(destroy);
  NetMsgProjectileFlyBy_t flyBy = {NET_MSG_PROJECTILE_FLYBY, 600, -1};
  EXPECT_EQ(Count(Exchange(flyBy), kGameNetMessageTag, NET_MSG_PROJECTILE_FLYBY), 1);
  EXPECT_EQ(projectile.m_pTarget, nullptr);
  NetMsgProjectileProduceCast_t produce = {NET_MSG_PROJECTILE_PRODUCECAST, 600, HeroId(), {}, {1, 0, 0}, -5};
  Exchange(produce);
  EXPECT_EQ(projectile.m_vPosition, D3DXVECTOR4(1, 0, 0, 1));
  EXPECT_EQ(projectile.m_Calls, (std::vector<std::string>{"hit", "explode", "vanish", "flyby", "cast -5"}));

  // Another client's projectile, an unknown one and a world not in game change nothing.
  projectile.m_Calls.clear();
  projectile.m_iManager = 1;
  EXPECT_TRUE(Exchange(hit).empty());
  EXPECT_TRUE(Logged("\tprojectile isn't managed by this client"));
  projectile.m_iManager = 0;
  hit.m_iProjectile = 601;
  EXPECT_TRUE(Exchange(hit).empty());
  EXPECT_TRUE(Logged("\tunknown projectile id"));
  Game()->GetWorld(0)->m_iState = SERVER_WORLD_STOPPED;
  Exchange(destroy);
  EXPECT_TRUE(Logged("\tserver isn't in game, destroy ignored"));
  Exchange(flyBy);
  EXPECT_TRUE(Logged("\tserver isn't in game, hit ignored"));
  EXPECT_TRUE(projectile.m_Calls.empty());
  Game()->m_Projectiles.m_Table.Remove(600);
}

TEST_F(ServerSpellHandlersTest, EffectsAndShakesSpreadOnlyForOwnCharactersInGame) {
  NetMsgPlayEffect_t effect = {NET_MSG_PLAY_EFFECT, HeroId(), HeroId(), "fx_heal"};
  NetMsgCameraShake_t shake = {NET_MSG_CAMERA_SHAKE, HeroId(), 0.5f, 2.0f};
  EXPECT_EQ(Count(Exchange(effect), kGameNetMessageTag, NET_MSG_PLAY_EFFECT), 1);
  EXPECT_EQ(Count(Exchange(shake), kGameNetMessageTag, NET_MSG_CAMERA_SHAKE), 1);
  m_pHero->SetOwner(1);
  EXPECT_TRUE(Exchange(effect).empty());
  EXPECT_TRUE(Logged("\t\t=>client request to play effect ignored"));
  EXPECT_TRUE(Exchange(shake).empty());
  EXPECT_TRUE(Logged("\t\t=>client request to shake camera ignored"));
  // Owned, but on a world being generated.
  m_pHero->SetOwner(0);
  Game()->GetWorld(0)->m_iState = SERVER_WORLD_GENERATING;
  EXPECT_TRUE(Exchange(effect).empty());
  EXPECT_TRUE(Logged("\t\t=>client request to play effect ignored"));
}

TEST_F(ServerSpellHandlersTest, GameEffectsAreFiledOnceAndEndOnlyFromTheirOwnWorld) {
  NetMsgGameEffectSeed_t seed = {NET_MSG_GAME_EFFECT_SEED, 77};
  Exchange(seed);
  EXPECT_EQ(Game()->m_GameEffects.m_uNextId, 77u);

  auto& effects = Game()->m_GameEffects.m_Table;
  NetMsgGameEffectCreate_t create = {};
  create.m_uId = NET_MSG_GAME_EFFECT_CREATE;
  create.m_iEffect = 12;
  std::strcpy(create.m_szEffectName, "fx_torch");
  std::strcpy(create.m_szTagName, "torches");
  Exchange(create);
  ASSERT_EQ(effects.Count(), 1);
  auto* first = static_cast<rpgGameEffect_c*>(effects.Lookup(12)->m_Value);
  EXPECT_STREQ(first->m_szTagName.Get(), "torches");
  // The effect is an object of the sender's world, of the class "server_gameeffect".
  auto* world = dynamic_cast<ServerWorld_c*>(Game()->GetWorld(0));
  ASSERT_NE(world, nullptr);
  EXPECT_EQ(first->m_pWorld, world);
  EXPECT_EQ(first->GetClassIndex(), SERVER_CLASS_GAMEEFFECT);
  EXPECT_EQ(first->GetRefCount(), 2u);  // the table's and the world's
  // The same id again keeps the first effect.
  std::strcpy(create.m_szEffectName, "fx_other");
  Exchange(create);
  EXPECT_EQ(effects.Count(), 1);
  EXPECT_EQ(effects.Lookup(12)->m_Value, first);
  EXPECT_TRUE(Logged("\tgame effect id=12 refused"));

  // An effect of another world is not the sender's to end; its own is, and leaves the table.
  first->m_iWorld = 1;
  NetMsgGameEffectDestroyed_t destroyed = {NET_MSG_GAME_EFFECT_DESTROYED, 12};
  Exchange(destroyed);
  EXPECT_EQ(effects.Count(), 1);
  first->m_iWorld = 0;
  first->AddRef();  // kept to look at after its end
  Exchange(destroyed);
  EXPECT_EQ(effects.Count(), 0);
  EXPECT_EQ(first->m_pWorld, nullptr);
  EXPECT_TRUE(first->m_bFinished);
  EXPECT_EQ(first->GetRefCount(), 1u);
  first->Release();
  EXPECT_EQ(effects.Lookup(12), nullptr);
  Exchange(destroyed);  // a second end finds nothing
  // A game effect made while the world is generated is taken, whatever the sender's state.
  Game()->GetWorld(0)->m_iState = SERVER_WORLD_GENERATING;
  create.m_iEffect = 13;
  Exchange(create);
  EXPECT_EQ(effects.Count(), 1);

  // A table whose slots on an id's path are all taken makes no effect of it and keeps the rest.
  auto* filler = new rpgGameEffect_c(0, "fx_filler", "", 0);
  std::vector<uint32_t> filled;
  uint32_t id = 1000;
  for (; effects.Insert(id, filler) == HASH_INSERTED; ++id) filled.push_back(id);
  const int count = effects.Count();
  create.m_iEffect = static_cast<int32_t>(id);
  TakeLines();
  Exchange(create);
  EXPECT_EQ(effects.Count(), count);
  EXPECT_EQ(effects.Lookup(id), nullptr);
  EXPECT_TRUE(Logged("\tgame effect id=" + std::to_string(id) + " refused"));
  for (uint32_t each : filled) effects.Remove(each);
  filler->Release();
  EXPECT_EQ(effects.Count(), 1);
}
}  // namespace
