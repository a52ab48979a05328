// CharacterFactoryTest.cpp -- characters made by CreateCharacter from their pers: the pers of
// "tel", the classes, names, size spread, animation capabilities, collision radius and the
// looks their network ids pick; then a character's frame (speeds, walk state, voice cooldown,
// push, publishing, AI queues) and its role-playing layer (damage numbers, health, summons,
// spells, cast codes) and its stored form.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "characters/AIScheduler.h"
#include "tests/ai/TestBrain.h"
#include "characters/Party.h"
#include "core/ModuleQrnConfig.h"
#include "core/RandomGenerator.h"
#include "net/GameClient.h"
#include "net/MapInfoTable.h"
#include "tests/characters/CharacterTestSupport.h"

namespace {
using chartest::CharacterTest;

// Saves the hero's name and the client hooks, which are global, and puts them back afterwards.
// During the tests the hero is "victor".
class CharacterFactoryTest : public CharacterTest {
 protected:
  void SetUp() override {
    CharacterTest::SetUp();
    // Copied into a string, because the next line overwrites the buffer itself.
    m_sSavedHero = g_EngineSettings.m_szClCharacter;
    std::strcpy(g_EngineSettings.m_szClCharacter, "victor");
    m_SavedHooks = g_GameClientHooks;
  }
  // An ASSERT that ends a test early skips that test's own clean-up, so the party and the map
  // table are emptied here too. The base fixture is torn down last, as it was set up first.
  void TearDown() override {
    while (PartyCount()) PartyRemove(PartyMember(0));
    MapInfoTableFree();
    g_GameClientHooks = m_SavedHooks;
    std::strcpy(g_EngineSettings.m_szClCharacter, m_sSavedHero.c_str());
    CharacterTest::TearDown();
  }

  std::string m_sSavedHero;
  GameClientHooks_t m_SavedHooks = {};
};

// A global, because the hook below is a lambda without captures and could not read a local
// variable of the test.
const char* g_pszCurrentMap = "";

// The later pers needs the hero in the party, and besides that either the heightmap map as the
// current one or a record of a visit to it. Failing either condition gives plain "tel".
TEST_F(CharacterFactoryTest, TelWearsTheLaterPersOnceTheHeroIsOnOrHasVisitedTheHeightmapMap) {
  struct Case_t {
    const char* m_pszWhat;
    bool m_bHero;
    const char* m_pszMap;
    bool m_bListed;   // maps.csv lists "loc04heightmap.ls"
    bool m_bVisited;  // the hero's bit of it is set
    const char* m_pszPers;
  } const kCases[] = {
      {"the hero on the map", true, "loc04heightmap", true, false, "tel2"},
      {"the hero elsewhere, having visited it", true, "loc01heightmap", true, true, "tel2"},
      {"the hero elsewhere, never there", true, "loc01heightmap", true, false, "tel"},
      {"a table without the map counts as not visited", true, "loc01heightmap", false, true, "tel"},
      {"without the hero in the party", false, "loc04heightmap", true, true, "tel"},
  };
  // Reads the global on each call, so a case changes the map by assigning the pointer.
  g_GameClientHooks.m_pfnCurrentMapName = [] { return g_pszCurrentMap; };
  for (const Case_t& each : kCases) {
    SCOPED_TRACE(each.m_pszWhat);
    // The first row is a different map, so the table is never empty, even in the case where the
    // wanted map is not listed.
    const std::string table =
        std::string("@head,number\nloc01heightmap.ls,1\n") + (each.m_bListed ? "loc04heightmap.ls,4\n" : "");
    ASSERT_TRUE(MapInfoTableLoadMemory(table.data(), static_cast<uint32_t>(table.size())));
    // Being the hero is a matter of the name: "victor" matches the engine setting, while "ann"
    // gives a party with a player who is not the hero.
    auto* hero = new Player_c(1, each.m_bHero ? "victor" : "ann");
    hero->m_SeenMaps.Resize(2);
    // Both bits get the same value. In the case without the listed map they are set and the answer
    // is still "tel", so a set bit alone does not count as a visit.
    hero->m_SeenMaps.Set(1, each.m_bVisited);
    hero->m_SeenMaps.Set(0, each.m_bVisited);
    PartyAdd(hero);
    // Set before both the lookup and the creation, since each of them depends on the current map.
    g_pszCurrentMap = each.m_pszMap;
    EXPECT_STREQ(CharacterPersName("tel").Get(), each.m_pszPers);
    // The same rule has to hold through the factory: the character wears the chosen pers but keeps
    // the name it was asked for.
    NPC_c* tel = CreateCharacter("tel", "", 2, 0.0f, false);
    ASSERT_NE(tel, nullptr);
    EXPECT_STREQ(tel->GetPersName(), each.m_pszPers);
    EXPECT_STREQ(tel->m_szName.Get(), "tel") << "the name stays";
    tel->Release();
    // The hero leaves the party before the test gives up its own reference, and the table is freed
    // so that the next case can load another.
    PartyRemove(hero);
    hero->Release();
    MapInfoTableFree();
  }
  // A name other than "tel" comes back unchanged.
  EXPECT_STREQ(CharacterPersName("villager").Get(), "villager");
}

// The class number decides the C++ type. 10 is tried as well as 2, so that a rule such as "8 and
// above" would fail.
TEST_F(CharacterFactoryTest, ClassesEightAndNineArePlayersEveryOtherAWalker) {
  struct Case_t {
    const char* m_pszName;
    int32_t m_iClass;
    bool m_bPlayer;
  } const kCases[] = {
      {"sentry", 8, true}, {"hero", 9, true}, {"villager", 2, false}, {"villager", 10, false}};
  for (const Case_t& each : kCases) {
    NPC_c* character = CreateCharacter(each.m_pszName, "", each.m_iClass, 0.0f, false);
    ASSERT_NE(character, nullptr) << each.m_iClass;
    EXPECT_EQ(dynamic_cast<Player_c*>(character) != nullptr, each.m_bPlayer) << each.m_iClass;
    // This must succeed for players too, so Player_c has to remain a kind of NPC_Walker_c.
    EXPECT_NE(dynamic_cast<NPC_Walker_c*>(character), nullptr) << each.m_iClass;
    // The flag and the C++ type are set in different ways but must agree.
    EXPECT_EQ(character->m_bPlayer != 0, each.m_bPlayer) << each.m_iClass;
    EXPECT_NE(character->GetBody(), nullptr) << "the body mesh";
    EXPECT_EQ(character->GetClass(), m_pActors);
    character->Release();
  }
}

TEST_F(CharacterFactoryTest, NamesAreCutTo63AndAPersThatCannotBeLockedMakesNothing) {
  // A null name is refused with a null result, not a crash.
  EXPECT_EQ(CreateCharacter(nullptr, "", 2, 0.0f, false), nullptr);
  EXPECT_EQ(CreateCharacter("ghost", "", 2, 0.0f, false), nullptr) << "no pers";
  // A name of 70 characters keeps 63, even for a stand-in without a pers.
  SetCharacterDefinitionTest([](const char*) { return true; });
  const std::string name = chartest::LongName();
  // The replaced test accepts any name, so a character is made although there is no pers for it.
  // It then has neither a body mesh nor a record.
  NPC_c* longName = CreateCharacter(name.c_str(), "", 2, 0.0f, false);
  // Put back before the ASSERT below, which could otherwise leave the test with the replacement
  // still in force.
  SetCharacterDefinitionTest(nullptr);
  ASSERT_NE(longName, nullptr);
  // Characters 0 to 62 remain and the last seven of the seventy are dropped.
  EXPECT_EQ(std::string(longName->m_szName.Get()), name.substr(0, 63));
  EXPECT_EQ(longName->GetBody(), nullptr);
  EXPECT_FALSE(longName->m_pRpgData->HasRecord()) << "no row of the table has the name";
  longName->Release();

  NPC_c* villager = CreateCharacter("villager", "Olaf", 2, 0.0f, false);
  ASSERT_NE(villager, nullptr);
  EXPECT_STREQ(villager->m_szCustomName.Get(), "Olaf");
  ASSERT_NE(Rpg(villager), nullptr);
  // The number comes from the record found by the name, which shows that the factory has filled in
  // the role-playing data.
  EXPECT_EQ(Rpg(villager)->m_fLevel, 3.0f) << "the record's level";
  EXPECT_EQ(villager->m_bNoKnockback, 0);
  NPC_c* statue = CreateCharacter("statue", "", 2, 0.0f, false);
  ASSERT_NE(statue, nullptr);
  // The villager above has 0 here, so the flag follows each one's record and is not a common
  // default.
  EXPECT_EQ(statue->m_bNoKnockback, 1) << "copied from the record";
  EXPECT_FALSE(statue->CanBeKnockedBack());
  villager->Release();
  statue->Release();
}

TEST_F(CharacterFactoryTest, NonPlayersSpreadInSizeByAtMostFivePercentPlayersNever) {
  // Both start outside the allowed range on the far side, so the first villager replaces them
  // both.
  float smallest = 10.0f, largest = 0.0f;
  for (int i = 0; i < 20; ++i) {
    NPC_c* villager = CreateCharacter("villager", "", 2, 0.0f, false);
    ASSERT_NE(villager, nullptr);
    smallest = std::min(smallest, villager->GetScale());
    largest = std::max(largest, villager->GetScale());
    villager->Release();
    NPC_c* hero = CreateCharacter("hero", "", 9, 0.0f, false);
    // An exact comparison: a player's scale is not multiplied by any random factor.
    EXPECT_EQ(hero->GetScale(), 1.0f);
    hero->Release();
  }
  EXPECT_GE(smallest, 0.95f);
  EXPECT_LE(largest, 1.05f);
  // Without this check a spread that always gave 1.0 would pass the two limits above.
  EXPECT_LT(smallest, largest) << "the sizes differ";
}

// The two pers are opposites: the villager can walk, run, talk and gesture, the statue can do none
// of it and has no collision spheres.
TEST_F(CharacterFactoryTest, CapabilitiesAndTheCollisionRadiusComeFromThePers) {
  NPC_c* villager = CreateCharacter("villager", "", 2, 0.0f, false);
  NPC_c* statue = CreateCharacter("statue", "", 2, 0.0f, false);
  ASSERT_NE(villager, nullptr);
  ASSERT_NE(statue, nullptr);
  // The whole word is compared, so an extra capability fails as well as a missing one.
  EXPECT_EQ(villager->m_AnimCaps, NPC_ANIM_CAN_WALK | NPC_ANIM_CAN_RUN | NPC_ANIM_CAN_MOVE |
                                      NPC_ANIM_CAN_TALK | NPC_ANIM_CAN_GESTURE);
  EXPECT_EQ(statue->m_AnimCaps, 0u);
  // With true the character must be able to move by its own animations; with false only the block
  // counters matter of what is tried here, which is why the statue passes below.
  EXPECT_TRUE(villager->CanMove(true));
  EXPECT_FALSE(statue->CanMove(true)) << "no legs";
  EXPECT_TRUE(statue->CanMove(false));
  // A counter above 0 blocks movement even where no legs are asked for.
  statue->m_aBlockCounters[NPC_BLOCK_MOVE] = 1;
  EXPECT_FALSE(statue->CanMove(false));

  // The largest attack sphere, else the body width; shared by the pers.
  EXPECT_NEAR(villager->GetPers()->GetPhysic()->m_fCollisionRadius, 0.45f, 0.03f);
  // The statue has no spheres, so its radius falls back to the body width.
  EXPECT_EQ(statue->GetPers()->GetPhysic()->m_fCollisionRadius, 1.5f);
  int count = 0;
  EXPECT_EQ(statue->GetCollisionSpheres(&count), nullptr);
  // Without spheres the overlap test answers false and leaves a warning that names the pers, which
  // the next line looks for as the latest one.
  EXPECT_FALSE(statue->ActorOverlapTest(false, *statue->GetPosition()));
  EXPECT_TRUE(Warnings().back().find("No collision spheres in 'statue' pers") != std::string::npos);
  villager->Release();
  statue->Release();
}

// The variant follows from the network id alone, so the same id gives the same looks wherever the
// draw is repeated.
TEST_F(CharacterFactoryTest, TheNetworkIdPicksTheTunicVariant) {
  const int tunic = MeshPartFindIndex("tunic");
  // Index 0 is refused as well as a missing part, so at least one part comes before the tunic and
  // the order of draws matters.
  ASSERT_GT(tunic, 0);
  int picked[2] = {-1, -1};
  // Goes through the ids from 1 and stops as soon as each of the two variants has turned up, at
  // the latest after id 39.
  for (uint32_t id = 1; id < 40 && (picked[0] < 0 || picked[1] < 0); ++id) {
    NPC_c* villager = CreateCharacter("villager", "", 2, 0.0f, false);
    ASSERT_NE(villager, nullptr);
    ASSERT_EQ(villager->GetBody()->GetPartVariantCount(tunic), 2);
    // The id is replaced after the creation, so the variations have to be chosen again to follow
    // it.
    villager->m_uNetworkId = id;
    villager->ChooseMeshVariations();
    // One step of the generator seeded with the id, then (x >> 8) mod the count, for each part of
    // more than one variant.
    RandomGenerator_c draw(id);
    uint32_t x = 0;
    // Parts with one variant or none take no draw. The tunic has two, so the last value left in x
    // is its own.
    for (int part = 0; part <= tunic; ++part)
      if (villager->GetBody()->GetPartVariantCount(part) > 1) x = draw.Next();
    const int expected = static_cast<int>((x >> 8) % 2u);
    EXPECT_EQ(villager->m_aiMeshVariants[tunic], expected) << id;
    picked[expected] = static_cast<int>(id);
    villager->Release();
  }
  // Both variants must have appeared, otherwise only one outcome of the draw would have been
  // compared.
  EXPECT_GE(picked[0], 0);
  EXPECT_GE(picked[1], 0);
}

// A character whose walk-mode changes, hostiles and queue entries the test sees.
class CountingCharacter_c : public NPC_c {
 public:
  using NPC_c::NPC_c;
  // Keeps the number of reports and the last value. The base version is not called.
  void OnWalkModeChanged(bool walking) override { ++m_iWalkChanges, m_bLastReported = walking; }
  // Replaces the real count, so a test can say that a hostile is sensed without placing one.
  int32_t CountSensedHostiles() override { return m_iHostiles; }
  // Counts the call and still passes it on, so the usual effect of the end of the cooldown is
  // kept.
  void OnVoiceCooldownOver() override {
    ++m_iCooldownsOver;
    NPC_c::OnVoiceCooldownOver();
  }
  int32_t m_iWalkChanges = 0;
  bool m_bLastReported = false;
  int32_t m_iHostiles = 0;
  int32_t m_iCooldownsOver = 0;
};

// Characters made here are not listed anywhere, so each test releases its own.
class CharacterUpdateTest : public CharacterTest {
 protected:
  // The queues hold a reference on each character entered.
  void TearDown() override {
    AISchedulerClear();
    CharacterTest::TearDown();
  }
  // Puts a character together without the factory, because the factory would make its own classes
  // and not the counting one. Pers and role-playing data must both be set before the first Update.
  CountingCharacter_c* Make(const char* pers) {
    auto* character = new CountingCharacter_c(7, pers);
    Pers_c* locked = PersFind(pers);
    // A pers that is already there is used as it is; only one that is not found is locked.
    if (!locked) locked = PersLock(pers);
    EXPECT_NE(locked, nullptr);
    character->SetPers(locked);
    character->m_pRpgData = hxCharacterInfoCreate();
    return character;
  }
};

// The wanted speed is compared with the walk speed 2 and the run speed 4. The nearer one gives the
// walk state, and at the midpoint 3 running wins.
TEST_F(CharacterUpdateTest, TheNearerSpeedSetsTheRateAndTheWalkStateTiesGoToRunning) {
  // Walk 2, run 4.
  struct Case_t {
    const char* m_pszWhat;
    bool m_bWalk;
    float m_fMultiplier;
    float m_fSpeedFactor;  // of the rules
    // The wanted speed divided by the nearer gait's speed. Running at 0.7 gives 4 * 0.7 = 2.8,
    // nearer to 2, so the rate is 2.8 / 2 = 1.4. Walking at 1.5 gives 2 * 1.5 = 3, a tie, so it
    // runs at 3 / 4 = 0.75.
    float m_fRate;
    bool m_bWalking;
  } const kCases[] = {
      {"walking at its speed", true, 1.0f, 1.0f, 1.0f, true},
      {"running at its speed", false, 1.0f, 1.0f, 1.0f, false},
      {"running slowed to 3, halfway: a tie runs", false, 0.75f, 1.0f, 0.75f, false},
      {"running slowed to 2.8: nearer the walk", false, 0.7f, 1.0f, 1.4f, true},
      {"walking hastened by the rules", true, 1.0f, 1.25f, 1.25f, true},
      {"walking hastened to the middle: a tie runs", true, 1.0f, 1.5f, 0.75f, false},
  };
  for (const Case_t& each : kCases) {
    SCOPED_TRACE(each.m_pszWhat);
    CountingCharacter_c* character = Make("villager");
    character->m_bWalk = each.m_bWalk ? 1 : 0;
    character->m_fSpeedMultiplier = each.m_fMultiplier;
    Rpg(character)->m_fSpeedFactor = each.m_fSpeedFactor;
    character->Update(0.05);
    EXPECT_NEAR(character->GetSpeedFactor(), each.m_fRate, 1e-5f);
    // The state that results may differ from the one asked for in m_bWalk, as in the case slowed
    // to 2.8.
    EXPECT_EQ(character->m_bLastWalk != 0, each.m_bWalking);
    EXPECT_EQ(character->m_bCharacterSwitch != 0, !each.m_bWalking) << "the run switch";
    // A new character counts as not walking, so only a case that ends in walking is a change.
    EXPECT_EQ(character->m_iWalkChanges, each.m_bWalking ? 1 : 0) << "reported on a change only";
    // A second update with the same speeds must not report again.
    character->Update(0.05);
    EXPECT_EQ(character->m_iWalkChanges, each.m_bWalking ? 1 : 0);
    character->Release();
  }
  CountingCharacter_c* still = Make("still");
  still->Update(0.05);
  // With speeds of 0 there is nothing to divide by, so the rate stays 1.
  EXPECT_EQ(still->GetSpeedFactor(), 1.0f) << "game speeds of 0";
  EXPECT_EQ(still->GetPers()->GetPhysic()->WalkFactor(), 1.0f) << "anim speed 0";
  still->Release();
}

TEST_F(CharacterUpdateTest, TheVoiceCooldownHoldsWhileAHostileIsSensedThenRunsOutOnce) {
  CountingCharacter_c* character = Make("villager");
  // Starts low, so that the 30 found after one update can only have been set by the sensed
  // hostile.
  Rpg(character)->m_fVoiceCooldown = 1.0f;
  character->m_iHostiles = 1;
  character->Update(0.5);
  // While a hostile is sensed the cooldown is put back to the full 30, and the 0.5 of this update
  // is not taken off.
  EXPECT_EQ(Rpg(character)->m_fVoiceCooldown, 30.0f);
  character->m_iHostiles = 0;
  // 59 updates of 0.5 take off 29.5 and leave 0.5, so the end is not reported yet.
  for (int i = 0; i < 59; ++i) character->Update(0.5);
  EXPECT_GT(Rpg(character)->m_fVoiceCooldown, 0.0f);
  EXPECT_EQ(character->m_iCooldownsOver, 0);
  // The sixtieth update reaches 0 and reports it; the one after finds the cooldown already over
  // and stays silent.
  character->Update(0.5);
  character->Update(0.5);
  EXPECT_EQ(Rpg(character)->m_fVoiceCooldown, 0.0f);
  EXPECT_EQ(character->m_iCooldownsOver, 1);
  character->Release();
}

TEST_F(CharacterUpdateTest, APushEndsWhenTheControllerIsDoneAndOnlySimulatedCharactersQueueForAI) {
  CountingCharacter_c* character = Make("villager");
  character->m_vPush = D3DXVECTOR4(1.0f, 0.0f, 0.0f, 0.0f);
  // The bit 0x4 is still missing here, so the push has to go on.
  character->m_uMoveStateFlags = 0x18;
  character->Update(0.05);
  EXPECT_FALSE(character->HasNoPush()) << "not done yet";
  // 0x1C is 0x18 with 0x4 added. That bit ends the push, after which 0x18 is cleared and only 0x4
  // is left.
  character->m_uMoveStateFlags = 0x1C;
  character->Update(0.05);
  EXPECT_TRUE(character->HasNoPush());
  EXPECT_EQ(character->m_uMoveStateFlags, 0x4u);

  // No brain, no player: no queue; a player without a brain senses and moves.
  EXPECT_EQ(character->m_iAIQueueEntries + character->m_iAISenseMoveEntries, 0);
  // Being a player is enough to sense and move, but without a brain there is nothing to enter into
  // the brain and think queues.
  character->m_bPlayer = 1;
  character->Update(0.05);
  EXPECT_EQ(character->m_iAISenseMoveEntries, 1);
  test::TestBrain_c idle("idle", 9700, std::make_shared<test::BrainLog_t>());
  CharacterBrain_i* brains[] = {&idle};
  character->SetBrains(brains, 1, false, false);
  character->ActivateTopBrain();
  ASSERT_TRUE(character->HasActiveBrain());
  character->Update(0.05);
  // With a running brain the update enters the character in the queues itself; the test adds
  // nothing by hand.
  EXPECT_EQ(AIQueueCount(AI_QUEUE_BRAIN), 1) << "all four queues";
  EXPECT_EQ(character->m_iAIQueueEntries, 1);

  // Another client simulates it: no queue, nothing published.
  character->SetPosition(D3DXVECTOR4(5.0f, 0.0f, 5.0f, 1.0f));
  // This update publishes the position and also makes the second queue entry, which is why the
  // count below is 2.
  character->Update(0.05);
  EXPECT_EQ(character->m_vNetPosition.x, 5.0f);
  character->SetNetworkManaged(true);
  // Moved while another client is in charge: the update must neither enter a queue nor publish the
  // 9, so the old 5 stays.
  character->SetPosition(D3DXVECTOR4(9.0f, 0.0f, 9.0f, 1.0f));
  character->Update(0.05);
  EXPECT_EQ(character->m_iAIQueueEntries, 2);
  EXPECT_EQ(character->m_vNetPosition.x, 5.0f);
  character->SetNetworkManaged(false);
  // Published by the call itself, as no update comes in between.
  EXPECT_EQ(character->m_vNetPosition.x, 9.0f) << "published when the other client lets go";
  // Drops the references from the queues, so that the Release below can be the last.
  AISchedulerClear();
  character->Release();
}

// Compared with the first word, 0xFFFFFFF3, a request clears bit 0x2. The first switch is bit 0x4
// and the second 0x8, so both together give 0xFFFFFFFD.
TEST_F(CharacterUpdateTest, PlayAnimationStoresTheRequestAndItsSwitches) {
  CountingCharacter_c* character = Make("villager");
  EXPECT_EQ(character->m_AnimRequestFlags, 0xFFFFFFF3u);
  struct Case_t {
    bool m_bFirst, m_bSecond;
    uint32_t m_uWord;
  } const kCases[] = {{false, false, 0xFFFFFFF1u},
                      {true, false, 0xFFFFFFF5u},
                      {false, true, 0xFFFFFFF9u},
                      {true, true, 0xFFFFFFFDu}};
  // The same character is used throughout, so going from 0xFFFFFFF5 to 0xFFFFFFF9 also shows that
  // a switch of the previous request is cleared.
  for (const Case_t& each : kCases) {
    character->PlayAnimation(0x74616C6Bu, each.m_bFirst, each.m_bSecond, 0.5f);
    EXPECT_EQ(character->m_AnimRequestFlags, each.m_uWord);
    EXPECT_EQ(character->m_iAnimRequest, 0x74616C6Bu);
    EXPECT_EQ(character->m_fAnimParam, 0.5f);
  }
  character->Release();
}

// Catches the floating texts in a static list in place of showing them, and switches the life
// boxes on for the test.
class CharacterRpgTest : public CharacterUpdateTest {
 protected:
  void SetUp() override {
    CharacterUpdateTest::SetUp();
    // The lambda has no captures, so what it collects must be static.
    g_CharacterLinks.m_pfnShowFloatingText = [](const CharacterFloatingText_t& text) {
      s_Shown.push_back(text.m_szText + std::string(" ") + text.m_pszFrame);
      s_uColour = text.m_uColour;
    };
    // The list outlives a single test, so texts of the one before are removed.
    s_Shown.clear();
    m_bSavedLifeBoxes = g_EngineSettings.m_bClLifeBoxes;
    g_EngineSettings.m_bClLifeBoxes = 1;
  }
  void TearDown() override {
    g_EngineSettings.m_bClLifeBoxes = m_bSavedLifeBoxes;
    CharacterUpdateTest::TearDown();
  }
  uint8_t m_bSavedLifeBoxes = 0;
  // Fills the first and the last of the seven parts. A part with flag 1 is the marked kind and
  // goes to accumulator 0, one with flag 0 goes to accumulator 1.
  static CharacterDamage_t Damage(float marked, float plain) {
    CharacterDamage_t damage;
    damage.m_aParts[0] = {marked, 1u};
    damage.m_aParts[6] = {plain, 0u};
    return damage;
  }
  static inline std::vector<std::string> s_Shown;
  static inline uint32_t s_uColour = 0;
};

TEST_F(CharacterRpgTest, DamageNumbersShowRoundedOnceOverHalfTheMarkedKindFirst) {
  CountingCharacter_c* character = Make("villager");
  // 0.4 is not over a half, so nothing is shown, but the amount is kept for the next hit.
  character->AccumulateDamage(Damage(0.0f, 0.4f));
  character->Update(0.05);
  EXPECT_TRUE(s_Shown.empty()) << "0.4 shows nothing";
  // Together with the kept 0.4 this makes 2.6, shown as 3.
  character->AccumulateDamage(Damage(0.0f, 2.2f));
  character->Update(0.05);
  ASSERT_EQ(s_Shown.size(), 1u);
  EXPECT_EQ(s_Shown[0], "-3 lifebox_small") << "2.6 shows 3 and leaves 0";
  // The accumulator goes to 0 and not to the rounding difference of -0.4, so rounding is never
  // carried into the next number.
  EXPECT_EQ(character->m_afDamageAccumulators[1], 0.0f);
  EXPECT_EQ(s_uColour, 0xFFFF0000u);

  // Both kinds are pending at once, and two updates are enough to show them both.
  character->AccumulateDamage(Damage(4.0f, 1.0f));
  character->Update(0.05);
  character->Update(0.05);
  ASSERT_EQ(s_Shown.size(), 3u);
  EXPECT_EQ(s_Shown[1], "-4 lifebox_large") << "the marked kind first";
  EXPECT_EQ(s_Shown[2], "-1 lifebox_small");

  // All seven parts of a damage record count.
  CharacterDamage_t seven;
  // The flag is the lowest bit of the index: parts 1, 3 and 5 are marked and add up to 3, parts 0,
  // 2, 4 and 6 are plain and add up to 4.
  for (int i = 0; i < kCharacterDamageParts; ++i) seven.m_aParts[i] = {1.0f, static_cast<uint32_t>(i & 1)};
  character->AccumulateDamage(seven);
  EXPECT_EQ(character->m_afDamageAccumulators[0], 3.0f);
  EXPECT_EQ(character->m_afDamageAccumulators[1], 4.0f);
  // Only the alignment is changed, so the new colour comes from it and not from the kind of
  // damage.
  Rpg(character)->m_iAlignment = 1;
  character->Update(0.05);
  EXPECT_EQ(s_uColour, 0xFFFFFFFFu) << "white over an evil character";
  g_EngineSettings.m_bClLifeBoxes = 0;
  // The number of texts so far, since the list is not cleared within the test.
  const size_t shown = s_Shown.size();
  character->AccumulateDamage(Damage(0.0f, 9.0f));
  // Several updates, so that what is still pending from before has time to run down as well.
  // Nothing is left that could pop up once the switch is on again.
  for (int i = 0; i < 4; ++i) character->Update(0.05);
  EXPECT_EQ(s_Shown.size(), shown) << "the switch is off";
  EXPECT_EQ(character->m_afDamageAccumulators[1], 0.0f) << "and the numbers still run down";
  character->Release();
}

TEST_F(CharacterRpgTest, HealthSummonsAndSpellsChangeOnlyWithinTheirRules) {
  CountingCharacter_c* character = Make("villager");
  character->SetHealth(40.0f);
  EXPECT_EQ(Rpg(character)->m_fHealth, 40.0f);
  // Written straight into the data, to make the character dead before SetHealth is tried on it.
  Rpg(character)->m_fHealth = 0.0f;
  character->SetHealth(50.0f);
  EXPECT_EQ(Rpg(character)->m_fHealth, 0.0f) << "the dead stay dead";

  // A new summon answers the open request, so the flag has to go when the count rises.
  character->m_bProduceRequested = 1;
  character->OnSummonAdded();
  EXPECT_EQ(character->m_bProduceRequested, 0);
  EXPECT_EQ(character->m_iSummonCount, 1);
  // Two deaths for one summon: the second must leave the count at 0.
  character->OnSummonDied();
  character->OnSummonDied();
  EXPECT_EQ(character->m_iSummonCount, 0) << "never below 0";

  // Adding the same spell twice keeps a single entry.
  character->AddSpell(3, 4);
  character->AddSpell(3, 4);
  EXPECT_EQ(character->m_SpellSet.Count(), 1);
  EXPECT_TRUE(character->HasSpell(3, 4));
  // Each pair has one value outside: page -1 or 16, index -1 or 32. Both calls must ignore it and
  // leave the set as it was.
  for (const auto& [page, index] : {std::pair{-1, 0}, {16, 0}, {0, -1}, {0, 32}}) {
    character->AddSpell(page, index);
    character->SetSpell(page, index, true);
  }
  EXPECT_EQ(character->m_SpellSet.Count(), 1) << "outside the tables";
  EXPECT_FALSE(character->HasSelectedSpell());
  // Selecting is separate from knowing: the spell was in the set before, yet nothing was selected
  // until now.
  character->SetSpell(3, 4, true);
  EXPECT_TRUE(character->HasSelectedSpell());
  character->SetSpell(3, 4, false);
  EXPECT_FALSE(character->HasSelectedSpell());
  // Removed by the same page and index it was added with.
  character->RemoveSpell(3, 4);
  EXPECT_FALSE(character->HasSpell(3, 4));
  character->Release();
}

TEST(CharacterCastCodes, KindsAndStagesPickTheirAnimations) {
  // Four letters and the closing zero make up the five characters of each row, and the row number
  // is the kind.
  const char kKinds[][5] = {"bles", "cops", "curs", "wd_i", "i_up", "pent", "proj", "rads", "sumn", "atck"};
  for (int kind = 0; kind < 10; ++kind)
    EXPECT_EQ(NPC_Rpg_c::CastAnimationOfKind(kind), AnimCode(kKinds[kind])) << kind;
  // A kind below the table falls back to the attack animation, the same as kind 9.
  EXPECT_EQ(NPC_Rpg_c::CastAnimationOfKind(-1), AnimCode("atck"));
  // Stages 1 to 4 have codes of their own, while 0 and 5 both give the attack animation.
  const char kStages[][5] = {"atck", "cast", "clps", "strk", "pgrm", "atck"};
  for (int stage = 0; stage < 6; ++stage)
    EXPECT_EQ(NPC_Rpg_c::CastAnimationOfStage(stage), AnimCode(kStages[stage])) << stage;
}

}  // namespace
