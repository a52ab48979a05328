// rpgCastTest.cpp -- casting on the game server and its cast records, on a played map over the
// in-process link with the client recording what it is sent: the checks and costs of a begun cast,
// forced casts, ammunition and thrown weapons, the hit chance, the announcement of a cast and of a
// failed one, a client on another world, produced casts, casts without a caster (a trap's at
// whoever comes into it) and the saved record.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/CallbackLists.h"
#include "core/FileSystem.h"
#include "core/Serialize.h"
#include "core/Serializer.h"
#include "net/GameNetItemMessages.h"
#include "net/GameNetSpellMessages.h"
#include "objects/ServerObjectClasses.h"
#include "objects/ServerWorld.h"
#include "rpg/rpgCharacter.h"
#include "rpg/rpgItemTable.h"
#include "rpg/rpgServerItem.h"
#include "objects/rpgCastIntersects.h"
#include "spells/ServerSpellTable.h"
#include "spells/rpgAttachedCast.h"
#include "spells/ServerTrap.h"
#include "spells/rpgCast.h"
#include "spells/rpgSpell.h"
#include "spells/rpgSpellInfo.h"
#include "spells/rpgSpellDirectDamage.h"
#include "tests/TestSupport.h"
#include "tests/net/GameServerTestSupport.h"

namespace {
// Casts spells on a running game server and compares what the spell behaviour was asked to do,
// what changed on the character and which packets reached the client. Real behaviours are mostly
// replaced by recorders that note the cast they receive and give preset answers. The fixture
// starts a game, takes the first party member as the hero with a spell book and 100 mana, and
// collects warnings. ToClient empties the waiting packets, so tests also call it before an action
// to discard older traffic. Tests that fill the server spell table empty it again, because the
// fixture does not.
constexpr uint32_t kCastable = 0x4;

// A spell's information whose weapon factors a test sets.
class TestInfo_c : public rpgSpellInfo_c {
 public:
  TestInfo_c(int32_t page, int32_t index, uint32_t flags, int32_t group) {
    m_iPage = page;
    m_iIndex = index;
    m_uFlags = flags;
    m_iEffectGroup = group;
    // Every test spell has this same name. The trap test looks its spell up by it, in another
    // letter case.
    m_szName = "test_spell";
  }
  // In these tests a ranged factor of 1 makes a begun cast ask for ammunition, and a thrown factor
  // of 1 makes it use up the weapon itself. Both start at 0, so an ordinary test spell needs
  // neither.
  float GetRangedWeaponFactor() const override { return m_fRanged; }
  float GetThrownWeaponFactor() const override { return m_fThrown; }

  float m_fRanged = 0.0f;
  float m_fThrown = 0.0f;
};

// A behaviour that records what the cast record asks of it and answers as told.
class RecordingSpell_c : public rpgSpell_c {
 public:
  RecordingSpell_c(int32_t page, int32_t index, uint32_t flags = kCastable, int32_t group = -1)
      : rpgSpell_c(new TestInfo_c(page, index, flags, group)) {}
  // The downcast holds because the constructor always supplies a TestInfo_c.
  TestInfo_c* Info() { return static_cast<TestInfo_c*>(m_pInfo); }

  // A false here ends the cast silently, before any announcement. A false from Apply comes later
  // and is still announced, as RPG_CAST_FAILED.
  bool CanApply(rpgCast_c* cast, rpgCharacter_c* target) override { return m_bAllow; }
  bool Apply(rpgCast_c* cast, rpgCharacter_c* target, const D3DXVECTOR4& point) override {
    // The values are copied out of the record, so a test can examine them after the cast has
    // returned without holding the record.
    ++m_iApplied;
    m_fLevel = cast->m_fLevel;
    m_fDelay = cast->m_fDelay;
    m_iParentPage = cast->m_iParentPage;
    m_pCaster = cast->m_pCaster;
    m_pTarget = target;
    // The child is cast while the parent's Apply is still running, so it can take level, caster
    // and parent page from the parent's record. Its result is kept apart and does not change what
    // the parent returns.
    if (m_pSubSpell) m_bSubResult = cast->ProduceSubCast(m_pSubSpell, target, point, point);
    return m_bApplies;
  }

  bool m_bAllow = true;
  bool m_bApplies = true;
  int32_t m_iApplied = 0;
  float m_fLevel = -1.0f;
  float m_fDelay = -1.0f;
  // A cast with no parent has page -1, so -2 shows that Apply has not run at all.
  int32_t m_iParentPage = -2;
  rpgCharacter_c* m_pCaster = nullptr;
  rpgCharacter_c* m_pTarget = nullptr;
  rpgSpell_c* m_pSubSpell = nullptr;  // cast from Apply, in the cast's name
  bool m_bSubResult = false;
};

class rpgCastTest : public GameServerTest {
 public:
  void SetUp() override {
    // The object classes and the world factory are in place before the game is started and its map
    // generated.
    ServerObjectClassesRegister();
    ServerWorldInstallFactory();
    GameServerTest::SetUp();
    g_WarningCallbacks.Add(CollectWarning);
    // The list is a static shared by the tests of one process, so lines left by an earlier test
    // are dropped here.
    Warnings().clear();
    ASSERT_TRUE(StartGame());
    GenerateMap();
    // Discards what starting the game has sent, so later counts see only the test's own packets.
    ToClient();
    TakeLines();
    m_pHero = static_cast<rpgCharacter_c*>(Game()->GetGameClient().m_Party[0]);
    ASSERT_NE(m_pHero, nullptr);
    ASSERT_EQ(Game()->m_iGameState, GAME_RUNNING);
    m_pHero->CreateSpellBook();
    m_pHero->m_afCharacteristics[RPG_MAX_MP] = 100.0f;
    m_pHero->m_fMana = 100.0f;
    m_pWorld = m_pHero->m_pWorld;
    ASSERT_NE(m_pWorld, nullptr);
  }
  void TearDown() override {
    g_WarningCallbacks.Unregister(CollectWarning);
    GameServerTest::TearDown();
    GameServerSetWorldFactory(nullptr);
  }
  static std::vector<std::string>& Warnings() {
    static std::vector<std::string> warnings;
    return warnings;
  }
  // The callback receives nothing but the text, so it reaches its list through a static function
  // instead of the fixture.
  static void CollectWarning(const char* text) { Warnings().push_back(text); }

  // A character of the game on world 0 that no client simulates.
  rpgCharacter_c* Stranger() {
    auto* character = new rpgCharacter_c(0xFFFFFFFFu, "guard");
    character->m_pServer = Game();
    character->SetWorld(0);
    // The game keeps the character from here on; tests use the pointer and do not delete it.
    Game()->KeepCharacter(character);
    return character;
  }
  // Sets the level outright instead of adding to it: learning 2 again and again still leaves 2.
  // Level 0 makes the spell unlearned.
  void Learn(RecordingSpell_c& spell, float level) {
    m_pHero->m_SpellBook.Change(spell.m_pInfo->m_iPage, spell.m_pInfo->m_iIndex, level);
  }
  // An item of the class in the hero's inventory, equipped in the place of the bit.
  rpgServerItem_c* Equip(const rpgItemClass_t* itemClass, int32_t count, uint32_t bit) {
    rpgServerItem_c* item = CreateServerItem(Game(), itemClass, 0, ServerItemCountFor(itemClass, count));
    EXPECT_TRUE(m_pHero->AddToInventory(item));
    const int32_t slot = m_pHero->FindInventorySlot(item);
    EXPECT_GE(slot, 0);
    // EXPECT_GE only records a failure and carries on, and ASSERT cannot be used in a function
    // that returns a value. Without this return the lines below would write at index -1.
    if (slot < 0) return item;
    m_pHero->m_auEquipBits[slot] = static_cast<uint16_t>(bit);
    m_pHero->m_aiPlace[slot] = 0;
    return item;
  }
  static int Count(const std::vector<Bytes>& packets, int id) {
    int n = 0;
    // The comparison adds 1 for each packet with the wanted id and 0 for the others.
    for (int each : MessageIds(packets)) n += each == id;
    return n;
  }

  rpgCharacter_c* m_pHero = nullptr;
  ServerWorld_c* m_pWorld = nullptr;
  const D3DXVECTOR4 m_Here = D3DXVECTOR4(3.0f, 0.0f, 4.0f, 1.0f);
};

TEST_F(rpgCastTest, ABegunCastRefusedByAnyCheckLeavesNoTrace) {
  RecordingSpell_c spell(2, 3);
  Learn(spell, 2.0f);
  const float cost = spell.m_pInfo->GetManaCost(2.0f, Game()->m_Clock.GetTimeOfDay());
  // Each case breaks a single condition of an otherwise valid cast. The cast is passed by pointer
  // to pointer, so the "no spell" case can null the caller's variable while the spell itself stays
  // usable for the cases after it.
  struct Case_t {
    const char* m_pName;
    void (*m_pfnBreak)(rpgCastTest& test, RecordingSpell_c& spell, rpgSpell_c** cast);
  } const cases[] = {
      {"the game not started",
       [](rpgCastTest&, RecordingSpell_c&, rpgSpell_c**) { Game()->m_iGameState = 0; }},
      {"the game ended",
       [](rpgCastTest&, RecordingSpell_c&, rpgSpell_c**) { Game()->m_iGameState = GAME_ENDED; }},
      {"no spell", [](rpgCastTest&, RecordingSpell_c&, rpgSpell_c** cast) { *cast = nullptr; }},
      {"not castable",
       [](rpgCastTest&, RecordingSpell_c& spell, rpgSpell_c**) { spell.Info()->m_uFlags = 0; }},
      {"its delay running", [](rpgCastTest& test, RecordingSpell_c&,
                               rpgSpell_c**) { test.m_pHero->SetSpellDelay(3, 2, 0.01f, 1.0f); }},
      {"not learned",
       [](rpgCastTest& test, RecordingSpell_c& spell, rpgSpell_c**) { test.Learn(spell, 0.0f); }},
      {"no spell book",
       [](rpgCastTest& test, RecordingSpell_c&, rpgSpell_c**) { test.m_pHero->m_bHasSpellBook = 0; }},
      {"mana below the cost",
       [](rpgCastTest& test, RecordingSpell_c& spell, rpgSpell_c**) {
         spell.Info()->m_Record.m_ManaCost = {30.0f, 30.0f};
         // Half a point under the cost for the same level and time of day, so mana is the only
         // condition that fails.
         test.m_pHero->m_fMana = spell.m_pInfo->GetManaCost(2.0f, Game()->m_Clock.GetTimeOfDay()) - 0.5f;
       }},
  };
  for (const Case_t& c : cases) {
    rpgSpell_c* cast = &spell;
    c.m_pfnBreak(*this, spell, &cast);
    // Read after the break, because some cases change mana or delay themselves. The comparison
    // asks whether BeginCast altered anything, not whether the fixture's values are intact.
    const float mana = m_pHero->m_fMana;
    const float delay = m_pHero->GetSpellDelay(2, 3);
    EXPECT_FALSE(m_pHero->BeginCast(cast, nullptr, m_Here, m_Here)) << c.m_pName;
    EXPECT_EQ(spell.m_iApplied, 0) << c.m_pName;
    EXPECT_EQ(m_pHero->m_fMana, mana) << c.m_pName;
    EXPECT_EQ(m_pHero->GetSpellDelay(2, 3), delay) << c.m_pName;
    EXPECT_EQ(Count(ToClient(), NET_MSG_CAST_CREATE), 0) << c.m_pName;
    // Mended for the next case.
    Game()->m_iGameState = GAME_RUNNING;
    spell.Info()->m_uFlags = kCastable;
    spell.Info()->m_Record.m_ManaCost = {};
    m_pHero->m_bHasSpellBook = 1;
    // A delay left over from one case would refuse the next one for the wrong reason.
    m_pHero->m_SpellDelays.SetAll(0.0f);
    m_pHero->m_fMana = 100.0f;
    Learn(spell, 2.0f);
  }
  // With exactly the mana of the cost and the delay at exactly 0 it is cast.
  spell.Info()->m_Record.m_ManaCost = {cost + 12.0f, cost + 12.0f};
  // The cost depends on level and time of day, so it is asked for again after the record has
  // changed. Giving the hero precisely this amount shows that equality is enough, and the
  // subtraction then leaves exactly 0.
  const float price = spell.m_pInfo->GetManaCost(2.0f, Game()->m_Clock.GetTimeOfDay());
  m_pHero->m_fMana = price;
  ASSERT_TRUE(m_pHero->IsSpellReady(2, 3));
  EXPECT_TRUE(m_pHero->BeginCast(&spell, m_pHero, m_Here, m_Here));
  EXPECT_EQ(spell.m_iApplied, 1);
  EXPECT_EQ(spell.m_fLevel, 2.0f);
  EXPECT_EQ(m_pHero->m_fMana, 0.0f);
  // The shortest delay, kept as the running and the full delay and in the record.
  EXPECT_FLOAT_EQ(m_pHero->GetSpellDelay(2, 3), 0.2f);
  EXPECT_FLOAT_EQ(m_pHero->m_FullDelays.Get(2, 3), 0.2f);
  EXPECT_FLOAT_EQ(spell.m_fDelay, 0.2f);
  EXPECT_EQ(spell.m_iParentPage, -1);
  EXPECT_EQ(spell.m_pCaster, m_pHero);
}

TEST_F(rpgCastTest, ForcedCastsWorkAtLevelOneAndUnforcedOnesNeedTheSpellLearned) {
  RecordingSpell_c spell(1, 4);
  const float mana = m_pHero->m_fMana;
  // CastSpell is the road without costs. BeginCast, used in the test before, is the one that also
  // deals with mana, delay and ammunition.
  EXPECT_FALSE(m_pHero->CastSpell(&spell, m_pHero, false, m_Here, m_Here));
  EXPECT_EQ(spell.m_iApplied, 0);
  EXPECT_TRUE(m_pHero->CastSpell(&spell, m_pHero, true, m_Here, m_Here));
  EXPECT_EQ(spell.m_fLevel, 1.0f);
  Learn(spell, 7.0f);
  EXPECT_TRUE(m_pHero->CastSpell(&spell, m_pHero, false, m_Here, m_Here));
  EXPECT_EQ(spell.m_fLevel, 7.0f);
  // No costs: neither mana nor a delay.
  EXPECT_EQ(m_pHero->m_fMana, mana);
  EXPECT_TRUE(m_pHero->IsSpellReady(1, 4));
  EXPECT_FALSE(m_pHero->CastSpell(nullptr, m_pHero, true, m_Here, m_Here));
}

TEST_F(rpgCastTest, AmmunitionAndThrownWeaponsAreSpentAndTheEmptyOnesRemoved) {
  rpgItemClass_t bow, arrows, spear;
  bow.m_szName = "bow";
  // The number only links the two items: arrows serve a bow when their m_uClass equals its
  // m_uAmmunitionClass.
  bow.m_uAmmunitionClass = 77;
  arrows.m_szName = "arrows";
  arrows.m_uClass = 77;
  arrows.m_bStackable = 1;
  spear.m_szName = "spear";
  spear.m_bUsedUpByAttacks = 1;
  RecordingSpell_c shot(5, 1);
  shot.Info()->m_fRanged = 1.0f;
  Learn(shot, 1.0f);

  // The last arrow: the cast goes, "out_of_ammo" fires, the count 0 is sent and the arrows go.
  rpgServerItem_c* weapon = Equip(&bow, 1, kRpgEquipWeapon);
  rpgServerItem_c* quiver = Equip(&arrows, 1, kRpgEquipAmmunition);
  // The id is saved now because the quiver leaves the inventory once its count reaches 0, and the
  // pointer should not be read after that.
  const int32_t quiverId = quiver->m_iItemId;
  ToClient();
  Events().clear();
  ASSERT_TRUE(m_pHero->HasAmmunitionFor(shot.m_pInfo));
  EXPECT_TRUE(m_pHero->BeginCast(&shot, nullptr, m_Here, m_Here));
  EXPECT_EQ(shot.m_iApplied, 1);
  EXPECT_EQ(Events(), std::vector<std::string>{"out_of_ammo:-1"});
  std::vector<Bytes> packets = ToClient();
  NetMsgSetItemCount_t count = {};
  ASSERT_TRUE(Unpack(packets, NET_MSG_SET_ITEM_COUNT, &count));
  EXPECT_EQ(count.m_iItem, quiverId);
  EXPECT_EQ(count.m_iCount, 0);
  EXPECT_EQ(m_pHero->FindItemWithEquipBit(kRpgEquipAmmunition), nullptr);
  EXPECT_EQ(m_pHero->FindItemWithEquipBit(kRpgEquipWeapon), weapon);
  // Without ammunition of the bow's class the shot is refused.
  m_pHero->m_SpellDelays.SetAll(0.0f);
  // With the delays cleared above, the empty quiver is what refuses this second shot.
  EXPECT_FALSE(m_pHero->HasAmmunitionFor(shot.m_pInfo));
  EXPECT_FALSE(m_pHero->BeginCast(&shot, nullptr, m_Here, m_Here));
  EXPECT_EQ(shot.m_iApplied, 1);

  // A spear thrown with its count 1: cast, and the spear leaves the inventory.
  m_pHero->DestroyItem(Game(), weapon);
  RecordingSpell_c throwing(5, 2);
  throwing.Info()->m_fThrown = 1.0f;
  Learn(throwing, 1.0f);
  Equip(&spear, 1, kRpgEquipWeapon);
  EXPECT_TRUE(m_pHero->BeginCast(&throwing, nullptr, m_Here, m_Here));
  EXPECT_EQ(throwing.m_iApplied, 1);
  EXPECT_EQ(m_pHero->FindItemWithEquipBit(kRpgEquipWeapon), nullptr);
}

TEST_F(rpgCastTest, AWeaponThatRefusesTheCastSpendsNoAmmunition) {
  // A bow that fires arrows and is thrown as well, with no charge left of its own: the cast asks
  // for both, and the refusal of the weapon leaves the arrows as they were.
  rpgItemClass_t bow, arrows;
  bow.m_szName = "bow";
  bow.m_uAmmunitionClass = 77;
  bow.m_bUsedUpByAttacks = 1;
  arrows.m_szName = "arrows";
  arrows.m_uClass = 77;
  arrows.m_bStackable = 1;
  RecordingSpell_c shot(5, 1);
  shot.Info()->m_fRanged = 1.0f;
  shot.Info()->m_fThrown = 1.0f;
  Learn(shot, 1.0f);
  // The count is overwritten after equipping, because inside Equip the starting count is decided
  // by ServerItemCountFor and not by the argument alone.
  Equip(&bow, 1, kRpgEquipWeapon)->m_iCount = 0;
  rpgServerItem_c* quiver = Equip(&arrows, 4, kRpgEquipAmmunition);
  // The weapon has to be checked before any arrow is taken. Spending one first would leave 3 here,
  // and the two lines below make the same demand of mana and delay.
  EXPECT_FALSE(m_pHero->BeginCast(&shot, nullptr, m_Here, m_Here));
  EXPECT_EQ(quiver->m_iCount, 4);
  EXPECT_EQ(m_pHero->m_fMana, 100.0f);
  EXPECT_TRUE(m_pHero->IsSpellReady(5, 1));
}

TEST(rpgCastHitChanceTest, TheChanceFollowsTheRatingsWithinItsBounds) {
  struct Case_t {
    float m_fAttack, m_fDefence, m_fChance;
  } const cases[] = {
      {50.0f, 50.0f, 0.60f}, {130.0f, 50.0f, 0.95f}, {0.0f, 100.0f, 0.10f},
      {60.0f, 50.0f, 0.65f}, {NAN, 0.0f, 0.10f},
  };
  // The rows fit 0.60 at equal ratings plus 0.005 for each point of difference: 60 against 50
  // gives 0.65. 130 against 50 would give 1.00 and is held at 0.95, and 0 against 100 arrives at
  // the lower bound of 0.10. A rating that is no number must also end at 0.10 and not pass
  // through.
  for (const Case_t& c : cases)
    EXPECT_NEAR(rpgCharacter_c::WeaponHitChance(c.m_fAttack, c.m_fDefence), c.m_fChance, 1e-6f)
        << c.m_fAttack;
}

TEST_F(rpgCastTest, ACastIsAnnouncedToItsManagerAndAFailedOneWithKindThree) {
  RecordingSpell_c spell(3, 2);
  Learn(spell, 4.0f);
  // A second character as the target, so that caster and victim have different ids and a mix-up of
  // the two fields would show.
  rpgCharacter_c* target = Stranger();
  ToClient();
  struct Case_t {
    bool m_bApplies;
    int32_t m_iKind;
  } const cases[] = {{true, RPG_CAST_APPLIED}, {false, RPG_CAST_FAILED}};
  for (const Case_t& c : cases) {
    spell.m_bApplies = c.m_bApplies;
    // The cast position (7, 8, 9) differs from m_Here (3, 0, 4) on each axis, so the two points
    // cannot be exchanged unnoticed in the message.
    EXPECT_EQ(m_pHero->CastSpell(&spell, target, false, m_Here, D3DXVECTOR4(7, 8, 9, 1)), c.m_bApplies);
    const std::vector<Bytes> packets = ToClient();
    // One client, and it manages the cast: it alone hears it, with the copy flag clear.
    ASSERT_EQ(Count(packets, NET_MSG_CAST_CREATE), 1) << c.m_iKind;
    NetMsgCastCreate_t message = {};
    ASSERT_TRUE(Unpack(packets, NET_MSG_CAST_CREATE, &message));
    EXPECT_EQ(message.m_iPage, 3);
    EXPECT_EQ(message.m_iIndex, 2);
    // m_fFirst carries the level at which the spell was cast, 4 from the hero's book.
    EXPECT_EQ(message.m_fFirst, 4.0f);
    EXPECT_EQ(message.m_iCaster, static_cast<int32_t>(m_pHero->GetNetworkId()));
    EXPECT_EQ(message.m_iVictim, static_cast<int32_t>(target->GetNetworkId()));
    EXPECT_EQ(message.m_afPoint[0], 3.0f);
    EXPECT_EQ(message.m_afCastPosition[2], 9.0f);
    EXPECT_EQ(message.m_bManagedElsewhere, 0);
    EXPECT_EQ(message.m_iFirstSetting, -1);
    EXPECT_EQ(message.m_iMode, c.m_iKind);
    EXPECT_EQ(message.m_fCasterMana, m_pHero->m_fMana);
    EXPECT_EQ(message.m_iLast, Game()->m_Clock.GetTimeOfDay());
  }
  // A refused precondition is silent.
  spell.m_bAllow = false;
  EXPECT_FALSE(m_pHero->CastSpell(&spell, target, false, m_Here, m_Here));
  EXPECT_TRUE(ToClient().empty());
  EXPECT_TRUE(Warnings().empty());
}

TEST_F(rpgCastTest, WithTheClientOnAnotherWorldTheCastActsUnannounced) {
  RecordingSpell_c spell(3, 2);
  Learn(spell, 1.0f);
  ToClient();
  // The hero's world has no client left to take the announcement. The spell must act all the same:
  // the cast returns true and Apply runs once, and the only trace of the missing client is the
  // warning.
  Game()->GetGameClient().m_iWorld = 5;
  EXPECT_TRUE(m_pHero->CastSpell(&spell, m_pHero, false, m_Here, m_Here));
  // Put back before the packets are read, so the rest of the test and the teardown find the client
  // where it was.
  Game()->GetGameClient().m_iWorld = 0;
  EXPECT_EQ(spell.m_iApplied, 1);
  EXPECT_EQ(Count(ToClient(), NET_MSG_CAST_CREATE), 0);
  EXPECT_EQ(Warnings(), std::vector<std::string>{
                            "RpgCastNotifyClient: no random client to manage cast delivered objects!"});
}

TEST_F(rpgCastTest, ProducedCastsTakeTheCastersLevelOrTheTrapsAndSucceedWhateverTheyDo) {
  RecordingSpell_c parent(4, 1), child(4, 2);
  parent.m_pSubSpell = &child;
  Learn(parent, 3.0f);
  struct Case_t {
    const char* m_pName;
    float m_fChildLevel;  // learned by the hero; 0 not
    bool m_bChildApplies;
    bool m_bResult;
    int32_t m_iApplied;
    float m_fLevel;
  } const cases[] = {
      {"learned", 6.0f, true, true, 1, 6.0f},
      {"learned, its Apply failing", 6.0f, false, true, 1, 6.0f},
      {"never learned", 0.0f, true, false, 0, -1.0f},
  };
  for (const Case_t& c : cases) {
    // Reset for each row, since the last row expects the child not to be reached: 0 applications
    // and a level still at -1.
    child.m_iApplied = 0;
    child.m_fLevel = -1.0f;
    child.m_bApplies = c.m_bChildApplies;
    Learn(child, c.m_fChildLevel);
    EXPECT_TRUE(m_pHero->CastSpell(&parent, m_pHero, false, m_Here, m_Here)) << c.m_pName;
    // The result says whether the child was cast, not whether it had an effect: the second row has
    // a failing Apply and still gives true. Only the unlearned child, level 0 in the caster's
    // book, gives false.
    EXPECT_EQ(parent.m_bSubResult, c.m_bResult) << c.m_pName;
    EXPECT_EQ(child.m_iApplied, c.m_iApplied) << c.m_pName;
    EXPECT_EQ(child.m_fLevel, c.m_fLevel) << c.m_pName;
    if (c.m_iApplied) {
      // Page 4 is the parent's own page, which the child's record takes over as its origin.
      EXPECT_EQ(child.m_iParentPage, 4) << c.m_pName;
      EXPECT_EQ(child.m_pCaster, m_pHero) << c.m_pName;
    }
  }
  // A trap's cast has no caster: it and what it produces work at the trap's level, in nobody's name.
  child.m_iApplied = 0;
  child.m_bApplies = true;
  ToClient();
  // The hero is only the target here. After the last row he has not learned the child, yet it is
  // cast, because without a caster the given level 2.5 replaces the look-up in a spell book, for
  // the parent and for what it produces.
  EXPECT_TRUE(rpgCast_c::CastWithoutCaster(m_pWorld, &parent, 2.5f, m_pHero, m_Here, m_Here));
  EXPECT_EQ(parent.m_fLevel, 2.5f);
  EXPECT_EQ(parent.m_pCaster, nullptr);
  EXPECT_TRUE(parent.m_bSubResult);
  EXPECT_EQ(child.m_fLevel, 2.5f);
  EXPECT_EQ(child.m_pCaster, nullptr);
  NetMsgCastCreate_t message = {};
  ASSERT_TRUE(Unpack(ToClient(), NET_MSG_CAST_CREATE, &message));
  // In the message, a missing caster is id -1 with health 0.
  EXPECT_EQ(message.m_iCaster, -1);
  EXPECT_EQ(message.m_fCasterHealth, 0.0f);
  // Only a castable spell is cast without a caster; no spell produces nothing.
  parent.Info()->m_uFlags = 0;
  EXPECT_FALSE(rpgCast_c::CastWithoutCaster(m_pWorld, &parent, 2.5f, m_pHero, m_Here, m_Here));
  rpgCast_c record(m_pWorld, true);
  EXPECT_FALSE(record.ProduceSubCast(nullptr, m_pHero, m_Here, m_Here));
}

TEST_F(rpgCastTest, ASavedRecordReturnsWithItsReferencesCasterAndSpell) {
  auto* spell = new RecordingSpell_c(6, 3);
  // The spell is made with new and handed to the table. The test does not delete it but ends with
  // ServerSpellTableDelete.
  ServerSpellTableFill(spell);
  Learn(*spell, 5.0f);
  // Records made with new pass false and end through Release; the ones these tests keep on the
  // stack pass true.
  auto* cast = new rpgCast_c(m_pWorld, false);
  // The first argument is the time of day, which comes back as 4 below. The level is not passed:
  // Setup finds the 5 in the hero's book.
  cast->Setup(4, spell, m_pHero);
  cast->m_vPosition = D3DXVECTOR3(1.0f, 2.0f, 3.0f);
  cast->m_iParentPage = 2;
  cast->m_iParentIndex = 9;
  cast->m_fSpare = 0.5f;
  // With the reference it was made with, this gives a count of 3. The count is saved with the
  // record, so the one read back must report 3 as well.
  cast->AddRef();
  cast->AddRef();
  const std::string path = test::ScratchDir() + "/cast_record.bin";
  {
    Writeable_c out(path.c_str(), 0x10000);
    ASSERT_TRUE(out.Open());
    // The world and the hero go out as registered objects before the record, so that its pointers
    // to them can be restored as references. The reader below has to repeat these calls in the
    // same order, or the references would not match.
    SerializerTransferRegistry(out, false);
    SerializerTransferRegistered(out, m_pWorld);
    SerializerTransferRegistered(out, m_pHero);
    // WriteObject takes a reference to a void pointer, so a separate variable of that type is
    // needed.
    void* object = cast;
    rpgCastSerializer()->WriteObject(out, object);
    ASSERT_FALSE(out.HasError());
    ASSERT_TRUE(out.Close());
  }
  // The writer's block has closed the file by now, so the reader sees it complete.
  Readable_c in(FileOpenPath(path.c_str()), 0x10000);
  ASSERT_TRUE(in.Open());
  SerializerTransferRegistry(in, false);
  SerializerTransferRegistered(in, m_pWorld);
  SerializerTransferRegistered(in, m_pHero);
  rpgCast_c* read = nullptr;
  ASSERT_TRUE(SerializerReadObject(in, read));
  ASSERT_FALSE(in.HasError());
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetRefCount(), 3u);
  EXPECT_EQ(read->m_pWorld, m_pWorld);
  EXPECT_EQ(read->m_pSpell, spell);
  EXPECT_EQ(read->m_pCaster, m_pHero);
  EXPECT_EQ(read->m_fLevel, 5.0f);
  EXPECT_EQ(read->m_iTimeOfDay, 4);
  EXPECT_EQ(read->m_iParentIndex, 9);
  EXPECT_EQ(read->m_fSpare, 0.5f);
  EXPECT_EQ(read->m_vPosition.z, 3.0f);
  // The restored references have no owners in this test, so the record is released until its count
  // reaches 0. The original below needs the same for its three.
  while (read->Release() > 0) {
  }
  while (cast->Release() > 0) {
  }
  SerializerTableClear();
  ServerSpellTableDelete();
}
// A behaviour that counts the damage reports of its casts.
class DamageSpell_c : public RecordingSpell_c {
 public:
  using RecordingSpell_c::RecordingSpell_c;
  void OnDamageDone(const rpgDamageRecord_t& record, rpgCast_c* cast, rpgCharacter_c* target) override {
    ++m_iReports;
  }
  int32_t m_iReports = 0;
};

TEST_F(rpgCastTest, DamageDoneIsReportedWithTheItemNamesUnlessItMissed) {
  rpgItemClass_t bow;
  bow.m_szName = "long_bow";
  Equip(&bow, 1, kRpgEquipWeapon);
  DamageSpell_c spell(5, 1);
  Learn(spell, 1.0f);
  rpgCast_c cast(m_pWorld, true);
  cast.Setup(1, &spell, m_pHero);
  // The names are empty strings, not null, when nothing is worn in the place, as the ammunition
  // shows.
  EXPECT_STREQ(cast.GetWeaponName(), "long_bow");
  EXPECT_STREQ(cast.GetAmmunitionName(), "");
  rpgCharacter_c* target = Stranger();
  ToClient();
  rpgDamageRecord_t damage;
  damage.m_aChannels[RPG_PHYSICAL_DAMAGE].m_fValue = 5.0f;
  rpgCast_c::OnDamageDone(&cast, damage, target);
  NetMsgCastDamageDone_t report = {};
  ASSERT_TRUE(Unpack(ToClient(), NET_MSG_CAST_DAMAGE_DONE, &report));
  EXPECT_EQ(report.m_iPage, 5);
  EXPECT_STREQ(report.m_szFirstClass, "long_bow");
  EXPECT_STREQ(report.m_szSecondClass, "");
  EXPECT_EQ(report.m_iCharacter, static_cast<int32_t>(target->GetNetworkId()));
  // The same damage again, now marked as a miss: the client gets no report, while the spell's own
  // count rises from 1 to 2.
  damage.m_iMiss = 2;
  rpgCast_c::OnDamageDone(&cast, damage, target);
  EXPECT_EQ(Count(ToClient(), NET_MSG_CAST_DAMAGE_DONE), 0);
  EXPECT_EQ(spell.m_iReports, 2) << "the spell hears of a miss too";
  // A record names its level only for a cast of its own spell.
  EXPECT_EQ(rpgCast_c::LevelIfSpell(&cast, &spell), 1.0f);
  DamageSpell_c other(5, 2);
  EXPECT_EQ(rpgCast_c::LevelIfSpell(&cast, &other), 0.0f);
  EXPECT_EQ(rpgCast_c::LevelIfSpell(nullptr, &spell), 0.0f);
}

TEST_F(rpgCastTest, TheSphereWalkAnnouncesEachCharacterItTouches) {
  rpgCharacter_c* near = Stranger();
  near->SetPosition(D3DXVECTOR4(10.0f, 0.0f, 10.0f, 1.0f));
  rpgCharacter_c* far = Stranger();
  far->SetPosition(D3DXVECTOR4(200.0f, 0.0f, 200.0f, 1.0f));
  // The hero stands 2 units from the sphere's centre and the near character right on it, both
  // within the radius of 5. The far one is about 269 units away.
  m_pHero->SetPosition(D3DXVECTOR4(12.0f, 0.0f, 10.0f, 1.0f));
  RecordingSpell_c spell(2, 5);
  rpgCast_c cast(m_pWorld, true);
  cast.Setup(1, &spell, m_pHero);
  ToClient();
  std::vector<rpgCharacter_c*> visited;
  // The visitor is a plain function pointer and cannot capture, so the result list travels through
  // the untyped context argument and is cast back inside.
  rpgCast_c::ForEachCharacterInSphere(
      BoundingSphere_t(D3DXVECTOR4(10.0f, 0.0f, 10.0f, 1.0f), 5.0f), &cast,
      [](rpgCharacter_c* character, rpgCast_c*, void* context) {
        static_cast<std::vector<rpgCharacter_c*>*>(context)->push_back(character);
      },
      &visited);
  ASSERT_EQ(visited.size(), 2u);
  EXPECT_NE(std::find(visited.begin(), visited.end(), near), visited.end());
  EXPECT_NE(std::find(visited.begin(), visited.end(), m_pHero), visited.end());
  const std::vector<Bytes> packets = ToClient();
  // One announcement for each character touched, the caster included: the walk does not leave him
  // out.
  EXPECT_EQ(Count(packets, NET_MSG_CAST_CREATE), 2);
  NetMsgCastCreate_t message = {};
  ASSERT_TRUE(Unpack(packets, NET_MSG_CAST_CREATE, &message));
  EXPECT_EQ(message.m_iMode, RPG_CAST_TOUCHED);
}

TEST_F(rpgCastTest, DamagedSavedRecordsAreRefused) {
  auto* spell = new RecordingSpell_c(6, 3);
  ServerSpellTableFill(spell);
  struct Case_t {
    const char* m_pName;
    // Each function spoils one field of a valid record just before it is written. The two name
    // cases fill the whole buffer of kRpgCastItemName characters, so no terminating zero is left.
    void (*m_pfnDamage)(rpgCast_c* cast);
  } const cases[] = {
      {"a weapon name without its end",
       [](rpgCast_c* cast) { std::memset(cast->m_szWeapon, 'a', kRpgCastItemName); }},
      {"an ammunition name without its end",
       [](rpgCast_c* cast) { std::memset(cast->m_szAmmunition, 'b', kRpgCastItemName); }},
      {"no reference", [](rpgCast_c* cast) { cast->SetRefCount(0); }},
      {"a level that is no number", [](rpgCast_c* cast) { cast->m_fLevel = NAN; }},
  };
  const std::string path = test::ScratchDir() + "/cast_damaged.bin";
  for (const Case_t& c : cases) {
    auto* cast = new rpgCast_c(m_pWorld, false);
    // The record has no caster, so the world is the only object that must be registered ahead of
    // it, here and on reading.
    cast->Setup(2, spell, nullptr);
    c.m_pfnDamage(cast);
    {
      Writeable_c out(path.c_str(), 0x10000);
      ASSERT_TRUE(out.Open());
      SerializerTransferRegistry(out, false);
      SerializerTransferRegistered(out, m_pWorld);
      void* object = cast;
      rpgCastSerializer()->WriteObject(out, object);
      ASSERT_TRUE(out.Close());
    }
    // One case set the count to 0. Setting it to 1 for all of them lets the single Release below
    // end the record normally.
    cast->SetRefCount(1);
    cast->Release();
    Readable_c in(FileOpenPath(path.c_str()), 0x10000);
    ASSERT_TRUE(in.Open());
    SerializerTransferRegistry(in, false);
    SerializerTransferRegistered(in, m_pWorld);
    rpgCast_c* read = nullptr;
    SerializerReadObject(in, read);
    // A refusal shows in the reader's error flag. The pointer may still have been set, so a record
    // that did come back is released below.
    EXPECT_TRUE(in.HasError()) << c.m_pName;
    if (read) read->Release();
    // The serializer's table of known objects is emptied each round, so the next file does not
    // start with references from this one.
    SerializerTableClear();
  }
  ServerSpellTableDelete();
}

TEST_F(rpgCastTest, LearningNeedsTheLevelThePointsAndTheOffer) {
  auto* spell = new RecordingSpell_c(2, 3);
  spell->m_pInfo->m_Record.m_iAccessLevel = 5;
  ServerSpellTableFill(spell);
  // With access level 5, the first step needs 0 + 5 - 2 = 3, which level 3 just meets. Once
  // learned, the next step needs 1 + 5 - 2 = 4 and is refused, as the second row shows.
  m_pHero->m_fLevel = 3.0f;
  m_pHero->m_SpellBook.m_aiPoints[0] = 1;  // skill
  m_pHero->m_SpellBook.m_aiPoints[2] = 1;  // perk
  struct Case_t {
    const char* m_pName;
    int32_t m_iPage, m_iIndex;
    float m_fLearned;
    bool m_bLearnable;
  } const cases[] = {
      // 0 + 5 - 2 = 3 does not exceed the level 3.
      {"a spell page, not learned", 2, 3, 0.0f, true},
      {"a spell page, learned once", 2, 3, 1.0f, false},
      {"a spell page at 20", 2, 4, 20.0f, false},
      {"a place outside the pages", 2, 19, 0.0f, false},
      {"none", -1, -1, 0.0f, false},
      {"the skill page with both points", 0, 0, 0.0f, true},
      {"a perk not offered", 12, 3, 0.0f, false},
  };
  for (const Case_t& c : cases) {
    // The loop also calls Change for (2, 19) and (-1, -1), so it has to accept places outside the
    // book.
    m_pHero->m_SpellBook.Change(c.m_iPage, c.m_iIndex, c.m_fLearned);
    EXPECT_EQ(m_pHero->CanLearnSpell(c.m_iPage, c.m_iIndex), c.m_bLearnable) << c.m_pName;
  }
  // The skill page needs a perk point as well; a perk needs one and the offer.
  m_pHero->m_SpellBook.m_abPerkOffer[3] = 1;
  EXPECT_TRUE(m_pHero->CanLearnSpell(12, 3));
  // Taking the one perk point away refuses both pages, although the skill point and the perk's
  // offer are still there.
  m_pHero->m_SpellBook.m_aiPoints[2] = 0;
  EXPECT_FALSE(m_pHero->CanLearnSpell(0, 0));
  EXPECT_FALSE(m_pHero->CanLearnSpell(12, 3));
  m_pHero->m_bHasSpellBook = 0;
  EXPECT_FALSE(m_pHero->CanLearnSpell(2, 3));
  ServerSpellTableDelete();
}

TEST_F(rpgCastTest, StatRequirementsBindOnlyHeroes) {
  m_pHero->m_iClass = RPG_CLASS_HERO;
  m_pHero->m_aiStats[1] = 12;
  m_pHero->m_fLevel = 7.0f;
  struct Case_t {
    int32_t m_iRequirement;
    float m_fMinimum;
    bool m_bMet;
  } const cases[] = {{-1, 99.0f, true}, {1, 12.0f, true}, {1, 13.0f, false},
                     {6, 7.0f, true},   {6, 8.0f, false}, {7, 0.0f, false}};
  // Requirement -1 asks for nothing and is met even with a minimum of 99. Requirement 1 reads the
  // stat of that index, 12, and an equal value is enough. Requirement 6 compares the character's
  // level, 7. Requirement 7 is refused even with a minimum of 0.
  for (const Case_t& c : cases)
    EXPECT_EQ(m_pHero->MeetsStatRequirement(c.m_iRequirement, c.m_fMinimum), c.m_bMet) << c.m_iRequirement;
  m_pHero->m_iClass = RPG_CLASS_ANIMAL;
  // The stat is still 12 and the minimum 13; only the change of class lets it through.
  EXPECT_TRUE(m_pHero->MeetsStatRequirement(1, 13.0f));
}

// A behaviour whose attached effects may stop their bearer's casts.
class GuardSpell_c : public RecordingSpell_c {
 public:
  using RecordingSpell_c::RecordingSpell_c;
  // Asked of an effect already on the caster when he begins another cast. False keeps the new cast
  // from being performed, but its price has been paid by then.
  bool OnBeginCastAttached(rpgCast_c* cast, rpgCast_c* newCast) override {
    ++m_iAsked;
    return m_bLets;
  }
  // Asked earlier, while the cost is being settled. False refuses the whole cast before anything
  // is spent.
  bool AttachedManaCost(rpgCast_c* cast, rpgManaCost_t& cost) override { return m_bPays; }
  bool m_bLets = true;
  bool m_bPays = true;
  int32_t m_iAsked = 0;
};

// The effects bound to the character, from the head of its list.
std::vector<rpgAttachedCast_c*> EffectsOn(const rpgCharacter_c* character) {
  std::vector<rpgAttachedCast_c*> effects;
  // The records form a linked list through m_pNextCharacter. A new binding goes in at the head, so
  // the newest effect comes first in the result.
  for (rpgCastIntersect_t* record = character->m_pCastIntersects; record; record = record->m_pNextCharacter)
    effects.push_back(record->m_pAttached);
  return effects;
}

TEST_F(rpgCastTest, AnAttachedEffectReplacesTheFirstOfItsSpellOrGroup) {
  // The first two spells share effect group 4 and displace each other. The third has group -1,
  // which joins it to no group, so it gives way only to its own spell.
  GuardSpell_c first(2, 7, kCastable, 4), sameGroup(2, 8, kCastable, 4), other(2, 9, kCastable, -1);
  rpgCast_c cast(m_pWorld, true), groupCast(m_pWorld, true), otherCast(m_pWorld, true);
  cast.Setup(1, &first, m_pHero);
  groupCast.Setup(1, &sameGroup, m_pHero);
  otherCast.Setup(1, &other, m_pHero);
  ToClient();
  rpgAttachedCast_c* a = m_pHero->AttachCast(&cast);
  ASSERT_NE(a, nullptr);
  const std::vector<Bytes> packets = ToClient();
  NetMsgCastCreate_t announced = {};
  ASSERT_TRUE(Unpack(packets, NET_MSG_CAST_CREATE, &announced));
  EXPECT_EQ(announced.m_iMode, RPG_CAST_ATTACHED);
  NetMsgAttachedCastCharacter_t attached = {};
  ASSERT_TRUE(Unpack(packets, NET_MSG_ATTACHEDCAST_ATTACHED, &attached));
  EXPECT_EQ(attached.m_iCast, a->m_iNetworkId);
  EXPECT_EQ(attached.m_iCharacter, static_cast<int32_t>(m_pHero->GetNetworkId()));
  rpgAttachedCast_c* b = m_pHero->AttachCast(&otherCast);
  EXPECT_EQ(EffectsOn(m_pHero), (std::vector<rpgAttachedCast_c*>{b, a}));
  // The same spell again: the old one gives way, the other spell's stays.
  a->AddRef();
  rpgAttachedCast_c* c = m_pHero->AttachCast(&cast);
  EXPECT_TRUE(a->m_bEnded);
  a->Release();
  EXPECT_EQ(EffectsOn(m_pHero), (std::vector<rpgAttachedCast_c*>{c, b}));
  // Another spell of the group replaces it too.
  c->AddRef();
  rpgAttachedCast_c* d = m_pHero->AttachCast(&groupCast);
  EXPECT_TRUE(c->m_bEnded);
  c->Release();
  EXPECT_EQ(EffectsOn(m_pHero), (std::vector<rpgAttachedCast_c*>{d, b}));
  rpgAttachedCast_c* e = m_pHero->AttachCast(&otherCast);
  EXPECT_EQ(EffectsOn(m_pHero), (std::vector<rpgAttachedCast_c*>{e, d}));
  // With two old effects of one spell only the first found goes.
  auto* f = new rpgAttachedCast_c(m_pWorld);
  f->Begin(&otherCast);
  ASSERT_TRUE(f->Bind(m_pHero));
  m_pWorld->AddObject(static_cast<ServerObject_c*>(f));
  ASSERT_EQ(EffectsOn(m_pHero), (std::vector<rpgAttachedCast_c*>{f, e, d}));
  rpgAttachedCast_c* g = m_pHero->AttachCast(&otherCast);
  // The search starts at the head, so the newer f is the one replaced and e stays.
  EXPECT_EQ(EffectsOn(m_pHero), (std::vector<rpgAttachedCast_c*>{g, e, d}));
  m_pHero->DestroyAttachedCasts();
  EXPECT_TRUE(EffectsOn(m_pHero).empty());
}

TEST_F(rpgCastTest, WithTheBindingPoolFullAnEffectIsNotAttached) {
  GuardSpell_c spell(2, 7);
  rpgCast_c cast(m_pWorld, true);
  cast.Setup(1, &spell, m_pHero);
  rpgAttachedCast_c* holder = m_pHero->AttachCast(&cast);
  ASSERT_NE(holder, nullptr);
  rpgCharacter_c* other = Stranger();
  std::vector<rpgCastIntersect_t*> taken;
  // Takes records until the pool returns null. The holder's own binding already occupies one,
  // hence kRecords - 1 in the check below.
  while (rpgCastIntersect_t* record = m_pWorld->m_CastIntersects.Allocate(other, holder))
    taken.push_back(record);
  EXPECT_EQ(taken.size(), static_cast<size_t>(rpgCastIntersects_c::kRecords - 1));
  GuardSpell_c second(2, 8);
  rpgCast_c secondCast(m_pWorld, true);
  secondCast.Setup(1, &second, m_pHero);
  ToClient();
  // Without a free record there is no binding, so AttachCast returns null, the hero's list stays
  // as it was and no client is told of an attachment.
  EXPECT_EQ(m_pHero->AttachCast(&secondCast), nullptr);
  EXPECT_EQ(EffectsOn(m_pHero), std::vector<rpgAttachedCast_c*>{holder});
  EXPECT_EQ(Count(ToClient(), NET_MSG_ATTACHEDCAST_ATTACHED), 0);
  // The records taken by hand still name the holder, so they go back to the pool before the holder
  // itself is destroyed.
  for (rpgCastIntersect_t* record : taken) m_pWorld->m_CastIntersects.Release(record);
  m_pHero->DestroyAttachedCasts();
}

TEST_F(rpgCastTest, AnEffectOnTheCasterMayStopTheCastOrForbidItsCost) {
  GuardSpell_c guard(2, 7);
  rpgCast_c guardCast(m_pWorld, true);
  guardCast.Setup(1, &guard, m_pHero);
  ASSERT_NE(m_pHero->AttachCast(&guardCast), nullptr);
  RecordingSpell_c spell(2, 3);
  Learn(spell, 1.0f);
  // A forbidden cost: refused, nothing spent.
  guard.m_bPays = false;
  EXPECT_FALSE(m_pHero->BeginCast(&spell, m_pHero, m_Here, m_Here));
  EXPECT_TRUE(m_pHero->IsSpellReady(2, 3));
  // The effect was not even asked about the cast, which shows that the cost is settled first.
  EXPECT_EQ(guard.m_iAsked, 0);
  // A refusing effect: the cast is spent but not performed, and reported begun.
  guard.m_bPays = true;
  guard.m_bLets = false;
  // True means that the cast was begun and paid for, not that the spell acted. The delay is
  // running afterwards although Apply was not reached.
  EXPECT_TRUE(m_pHero->BeginCast(&spell, m_pHero, m_Here, m_Here));
  EXPECT_EQ(guard.m_iAsked, 1);
  EXPECT_EQ(spell.m_iApplied, 0);
  EXPECT_FALSE(m_pHero->IsSpellReady(2, 3));
  m_pHero->DestroyAttachedCasts();
}

TEST_F(rpgCastTest, AWeaponHitIsRefusedForFriendsItselfAndPeacefulSpells) {
  // In these tests flag 0x2 makes a spell hostile; the last case drops it and keeps only the
  // castable flag.
  RecordingSpell_c strike(5, 1, kCastable | 0x2);
  rpgCast_c cast(m_pWorld, true);
  cast.Setup(1, &strike, m_pHero);
  rpgCharacter_c* enemy = Stranger();
  m_pHero->m_iAlignment = 0;  // GOOD
  struct Case_t {
    const char* m_pName;
    void (*m_pfnSet)(rpgCharacter_c* hero, rpgCharacter_c* enemy, RecordingSpell_c& spell);
    bool m_bAtItself;
  } const cases[] = {
      {"itself", [](rpgCharacter_c*, rpgCharacter_c*, RecordingSpell_c&) {}, true},
      {"one team",
       [](rpgCharacter_c* hero, rpgCharacter_c* enemy, RecordingSpell_c&) {
         // A shared team outweighs opposed alignments: the hero is still good and the other evil,
         // yet the hit is refused.
         hero->m_iTeamEntry = enemy->m_iTeamEntry = 3;
       },
       false},
      {"no enemy", [](rpgCharacter_c*, rpgCharacter_c* enemy, RecordingSpell_c&) { enemy->m_iAlignment = 2; },
       false},
      {"a spell that is not hostile",
       [](rpgCharacter_c*, rpgCharacter_c*, RecordingSpell_c& spell) { spell.Info()->m_uFlags = kCastable; },
       false},
  };
  for (const Case_t& c : cases) {
    // The defaults describe a permitted hit: opposed alignments, no team (-1) and a hostile spell.
    // They are restored before each case, so that only the change made by m_pfnSet can cause the
    // refusal.
    enemy->m_iAlignment = 1;  // EVIL
    m_pHero->m_iTeamEntry = enemy->m_iTeamEntry = -1;
    strike.Info()->m_uFlags = kCastable | 0x2;
    c.m_pfnSet(m_pHero, enemy, strike);
    const float health = enemy->m_fHealth;
    EXPECT_FALSE(m_pHero->ApplyWeaponHit(c.m_bAtItself ? m_pHero : enemy, &cast)) << c.m_pName;
    EXPECT_EQ(enemy->m_fHealth, health) << c.m_pName;
  }
}

TEST_F(rpgCastTest, AStrikeAtOnceHurtsOnlyAnEnemyOfItsCaster) {
  rpgSpell_c* strike = new rpgInstantDamageSpell_c(new TestInfo_c(4, 9, kCastable | 0x2, -1));
  rpgCast_c cast(m_pWorld, true);
  cast.Setup(1, strike, m_pHero);
  // The hero has not learned this spell, so the level is set by hand instead of coming from his
  // book.
  cast.m_fLevel = 1.0f;
  m_pHero->m_iAlignment = 0;  // GOOD
  rpgCharacter_c* other = Stranger();
  // (What the hit does is the hostile road's; the demo's kill shows it whole.)
  struct Case_t {
    const char* m_pName;
    rpgCharacter_c* m_pTarget;
    int32_t m_iAlignment;  // the other's
    bool m_bApplied;
  } const cases[] = {
      {"no target", nullptr, 1, true},
      {"the caster", m_pHero, 1, false},
      {"a neutral", other, 2, false},
      {"an enemy", other, 1, true},
  };
  for (const Case_t& c : cases) {
    other->m_iAlignment = c.m_iAlignment;
    // A strike with no target counts as done, while one at the caster himself or at a neutral
    // reports failure. The alignments decide: 0 against 1 are enemies, 0 against 2 are not.
    EXPECT_EQ(strike->Apply(&cast, c.m_pTarget, m_Here), c.m_bApplied) << c.m_pName;
  }
  // This spell was not put into the spell table, so the test deletes it itself.
  delete strike;
}
}  // namespace

TEST_F(rpgCastTest, ATrapCastsItsSpellAtEveryCharacterThatComesInAndAnUnknownSpellNever) {
  auto* spell = new RecordingSpell_c(6, 3);
  ServerSpellTableFill(spell);
  const D3DXVECTOR4 at = m_pHero->GetPosition();
  // The box is built around the hero's present position, so he is inside from the start and the
  // first run already counts as an entry.
  const BoundingBox_t box(D3DXVECTOR4(at.x - 1, at.y - 1, at.z - 1, 1),
                          D3DXVECTOR4(at.x + 1, at.y + 2, at.z + 1, 1));
  auto* silent = new ServerTrap_c(box, D3DXVECTOR4(1, 2, 1, 1));
  silent->SetSpell("no_such_spell", 3.0f);
  // Page -1 marks a trap whose spell name was not found. It still goes into the world and runs,
  // but casts nothing.
  EXPECT_EQ(silent->m_iSpellPage, -1);
  auto* trap = new ServerTrap_c(box, D3DXVECTOR4(1, 2, 1, 1));
  // The spell is registered as "test_spell", so this look-up must ignore letter case. It turns the
  // name into page and index.
  trap->SetSpell("TEST_SPELL", 3.0f);
  EXPECT_EQ(trap->m_iSpellPage, 6);
  EXPECT_EQ(trap->m_iSpellIndex, 3);
  EXPECT_EQ(trap->m_fLevel, 3.0f);
  for (ServerTrap_c* zone : {silent, trap}) m_pWorld->AddObject(static_cast<ServerObject_c*>(zone));
  ToClient();
  for (int entry = 1; entry <= 2; ++entry) {
    SCOPED_TRACE(entry);
    for (ServerTrap_c* zone : {silent, trap}) zone->RunQueued(0.1);
    EXPECT_EQ(spell->m_iApplied, entry) << "only the trap with a known spell casts";
    EXPECT_EQ(spell->m_pTarget, m_pHero);
    EXPECT_EQ(spell->m_pCaster, nullptr);
    EXPECT_EQ(spell->m_fLevel, 3.0f);
    // The trap remembers who is inside, so a second run with the hero still there must not cast
    // again.
    trap->RunQueued(0.1);
    EXPECT_EQ(spell->m_iApplied, entry) << "once per entry";
    // Out and in again.
    m_pHero->SetPosition(D3DXVECTOR4(at.x + 20, at.y, at.z, 1));
    // The trap notices a departure only while it runs. Without this run the hero would still count
    // as inside when he returns, and the second entry would cast nothing.
    trap->RunQueued(0.1);
    EXPECT_FALSE(trap->IsInside(m_pHero));
    m_pHero->SetPosition(at);
  }
  NetMsgCastCreate_t message = {};
  ASSERT_TRUE(Unpack(ToClient(), NET_MSG_CAST_CREATE, &message));
  EXPECT_EQ(message.m_iCaster, -1);
  // The zones leave the world before the spell table they cast from is emptied.
  for (ServerTrap_c* zone : {silent, trap}) m_pWorld->RemoveServerObject(zone);
  ServerSpellTableDelete();
}
