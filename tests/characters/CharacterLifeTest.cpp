// CharacterLifeTest.cpp -- what a character does when it is damaged, killed, raised or timed out:
// the hit reaction's draw, who hears of the damage, the summoner and the killer on a death, the
// raiser on a raising, the corpse's block counters, and the two ends of a timeout.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ai/Behavior.h"
#include "characters/CharacterBrain.h"
#include "characters/CharacterClasses.h"
#include "characters/NPC.h"
#include "characters/NavGrid.h"
#include "characters/Party.h"
#include "core/ModuleQrnConfig.h"
#include "core/NamedRandomGenerators.h"
#include "rpg/rpgCharacterInfo.h"
#include "scene/SceneFrame.h"
#include "scene/SceneMeshObject.h"
#include "tests/HXWorld/WorldTestSupport.h"
#include "tests/ai/TestBrain.h"

namespace {
using test::BrainLog_t;
using test::TestBrain_c;

// Role-playing data whose maximum health the test sets.
class LifeRpg_c : public rpgCharacterInfo_c {
 public:
  // Read on every call, so a test can change the maximum after the character exists, to zero or
  // below as well.
  float GetMaxHealth() const override { return m_fMax; }
  float m_fMax = 100.0f;
};

// Holds plain pointers; the objects belong to the fixture's m_Characters. It sits at namespace
// scope because the lookup lambda in SetUp captures nothing and so can't reach a fixture member.
std::map<int32_t, NPC_c*> g_Table;

// Builds characters whose brains share one log, and points the brain links' character lookup at
// g_Table. Ids such as a parent's or a killer's therefore resolve only to characters a test has
// made through Character().
class CharacterLifeTest : public testing::Test {
 protected:
  void SetUp() override {
    // Installed before the copy is taken, so TearDown puts back a complete set of links and only
    // the lookup differs during a test.
    AIInstallCharacterLinks();
    m_SavedLinks = g_CharacterBrainLinks;
    g_CharacterBrainLinks.m_pfnFindCharacter = [](int32_t id) -> NPC_c* {
      auto found = g_Table.find(id);
      return found == g_Table.end() ? nullptr : found->second;
    };
    m_pLog = std::make_shared<BrainLog_t>();
    // The order matters: Character() passes a count from the front of m_Set, so "base" (9100)
    // comes alone with 1, and "timeout" (9101) joins it with 2.
    for (const char* name : {"base", "timeout"}) {
      m_Prototypes.push_back(
          std::make_unique<TestBrain_c>(name, 9100 + int32_t(m_Prototypes.size()), m_pLog));
      m_Set.push_back(m_Prototypes.back().get());
    }
    m_fSavedMult = g_EngineSettings.m_fClPlayAnimDamageMult;
    g_EngineSettings.m_fClPlayAnimDamageMult = 1.0f;
    // A fixed seed makes each test draw the same sequence on every run, whichever tests ran before
    // it.
    g_CharacterRandom.SetSeed(4711);
  }
  // The party and the table drop their plain pointers before the characters are destroyed, and the
  // characters go before the prototypes whose addresses SetBrains was given.
  void TearDown() override {
    PartyRemoveAll();
    g_Table.clear();
    m_Characters.clear();
    m_Prototypes.clear();
    g_CharacterBrainLinks = m_SavedLinks;
    g_EngineSettings.m_fClPlayAnimDamageMult = m_fSavedMult;
  }
  // A character of the id with role-playing data, in the object table, its base brain running
  // (with "timeout" among its brains when asked).
  NPC_c* Character(int32_t id, bool timeoutBrain = false) {
    // Each character is a separate heap object, so pointers handed out earlier, and those in
    // g_Table, stay valid when this vector grows.
    m_Characters.push_back(std::make_unique<NPC_c>(uint32_t(id), "wolf"));
    NPC_c* character = m_Characters.back().get();
    character->m_pRpgData = new LifeRpg_c;
    character->SetBrains(m_Set.data(), timeoutBrain ? 2 : 1, false, false);
    character->ActivateTopBrain();
    g_Table[id] = character;
    return character;
  }
  // The unchecked cast holds only for characters made by Character(), which gives each one a
  // LifeRpg_c.
  static LifeRpg_c* Rpg(NPC_c* character) { return static_cast<LifeRpg_c*>(character->m_pRpgData); }
  // Fills the one part that type indexes and leaves the rest at their defaults; type must be a
  // valid index into m_aParts.
  static CharacterDamage_t Damage(int32_t type, float amount, uint32_t flags = 0) {
    CharacterDamage_t damage;
    damage.m_aParts[type] = {amount, flags};
    return damage;
  }
  // The log line a "base" brain writes for an event: event 3 would give "notice 3 base". The log
  // is shared, so counting this line adds up the notices of several characters.
  std::string Notice(CharacterBrainEvent_t event) { return "notice " + std::to_string(event) + " base"; }

  CharacterBrainLinks_t m_SavedLinks = {};
  std::shared_ptr<BrainLog_t> m_pLog;
  std::vector<std::unique_ptr<TestBrain_c>> m_Prototypes;
  std::vector<CharacterBrain_i*> m_Set;
  std::vector<std::unique_ptr<NPC_c>> m_Characters;
  float m_fSavedMult = 1.0f;
};

TEST_F(CharacterLifeTest, TheHitReactionFollowsTheShareOfTheMaximumHealth) {
  struct Case_t {
    const char* m_pszWhat;
    float m_fMax;
    CharacterDamage_t m_Damage;
    bool m_bReacts;
    bool m_bKnockDown;
  };
  // The shares of the maximum are 0 (0 of 100) or 1 (100 of 100), or there is no positive maximum,
  // so no expected result hangs on a random draw. The first case also carries flag 1, showing that
  // the flag without damage knocks nobody down.
  const Case_t cases[] = {
      {"no damage never reacts", 100.0f, Damage(0, 0.0f, 1), false, false},
      {"the whole maximum always reacts", 100.0f, Damage(2, 100.0f), true, false},
      {"a knock-down on the fifth type", 100.0f, Damage(4, 100.0f, 1), true, true},
      {"no maximum health: damage reacts", 0.0f, Damage(1, 0.5f), true, false},
      {"a negative maximum health: damage reacts", -5.0f, Damage(1, 0.5f), true, false},
      {"no maximum health and no damage", 0.0f, Damage(1, 0.0f), false, false},
  };
  for (const Case_t& c : cases) {
    // A new victim for each case, with ids from 1 up, so a reaction flag set by one case can't
    // leak into the next.
    NPC_c* victim = Character(int32_t(m_Characters.size() + 1));
    Rpg(victim)->m_fMax = c.m_fMax;
    victim->TakeDamage(c.m_Damage, nullptr);
    EXPECT_EQ(victim->m_bHitReaction != 0, c.m_bReacts) << c.m_pszWhat;
    EXPECT_EQ(victim->m_bKnockDown != 0, c.m_bKnockDown) << c.m_pszWhat;
  }
}

TEST_F(CharacterLifeTest, DamageReachesTheBrainTheVoiceAndTheNumbersAndThePartyOnlyWithAnAttacker) {
  NPC_c* member = Character(1);
  NPC_c* other = Character(2);
  NPC_c* attacker = Character(3);
  member->m_bPartyCharacter = other->m_bPartyCharacter = 1;
  PartyAdd(member);
  PartyAdd(other);
  // Activating the brains and joining the party may log lines too; the counts below should cover
  // the hit alone.
  m_pLog->m_Lines.clear();

  member->TakeDamage(Damage(0, 4.0f), nullptr);
  EXPECT_EQ(m_pLog->Count(Notice(BRAIN_EVENT_DAMAGE)), 1);
  EXPECT_EQ(m_pLog->Count(Notice(BRAIN_EVENT_DAMAGE_INTERRUPT)), 0) << "no attacker tells no member";
  EXPECT_EQ(member->m_pRpgData->GetVoiceCooldown(), 30.0f);
  EXPECT_EQ(member->m_iLastAttacker, -1);
  // The damage was given as type 0, yet it is read back at index 1: the two indexes differ.
  EXPECT_FLOAT_EQ(member->m_afDamageAccumulators[1], 4.0f);

  // A value other than 30 tells a cooldown left running from one started again by the second hit.
  member->m_pRpgData->SetVoiceCooldown(3.0f);
  m_pLog->m_Lines.clear();
  member->TakeDamage(Damage(0, 4.0f), attacker);
  EXPECT_EQ(m_pLog->Count(Notice(BRAIN_EVENT_DAMAGE_INTERRUPT)), 2) << "every member, this one too";
  EXPECT_EQ(member->m_pRpgData->GetVoiceCooldown(), 3.0f) << "a running cooldown stays";
  EXPECT_EQ(member->m_iLastAttacker, 3);
}

TEST_F(CharacterLifeTest, DeathTellsTheSummonerTheBrainAndTheKiller) {
  NPC_c* summoner = Character(1);
  NPC_c* wolf = Character(2);
  NPC_c* killer = Character(3);
  // The link has two halves, the summoner's count and the wolf's parent id. The test sets both,
  // and the death has to undo both.
  summoner->OnSummonAdded(wolf);
  wolf->m_iParentId = 1;
  NavGridCreate(4, 4);  // the footprint it takes off is on a grid
  wolf->m_bGridMarked = 1;
  // Cleared so that the check after Die can only pass if Die sets it.
  wolf->m_bBrainRestart = 0;
  m_pLog->m_Lines.clear();

  wolf->Die(killer);
  NavGridFree();
  EXPECT_EQ(summoner->m_iSummonCount, 0);
  EXPECT_EQ(wolf->m_iParentId, -1);
  EXPECT_EQ(m_pLog->Count(Notice(BRAIN_EVENT_DEATH)), 1);
  EXPECT_TRUE(wolf->m_bBrainRestart);
  EXPECT_EQ(killer->m_iLastKilled, 2);
  EXPECT_FALSE(wolf->m_bGridMarked);
  EXPECT_TRUE(wolf->m_bDead);

  // A summoner gone from the table, and no killer: those steps are skipped.
  NPC_c* orphan = Character(4);
  // No character has id 77, so the lookup returns null; the id then stays as it was instead of
  // turning to -1.
  orphan->m_iParentId = 77;
  orphan->Die(nullptr);
  EXPECT_EQ(orphan->m_iParentId, 77);
  EXPECT_EQ(orphan->m_iKillerId, -1);
}

TEST_F(CharacterLifeTest, TheRaiserBecomesTheSummonerAndCountsIt) {
  NPC_c* raiser = Character(1);
  NPC_c* corpse = Character(2);
  corpse->Die(nullptr);
  corpse->HoldCorpseBlocks();
  // 0x5 is bits 0 and 2. Raising clears bit 0 and keeps bit 2, which leaves 0x4.
  corpse->m_uMoveStateFlags = 0x5;
  corpse->m_bBrainRestart = 0;

  corpse->Resurrect(raiser);
  EXPECT_EQ(corpse->m_iParentId, 1);
  EXPECT_EQ(raiser->m_iSummonCount, 1);
  EXPECT_TRUE(corpse->m_pRpgData->IsRaised());
  EXPECT_TRUE(corpse->m_bBrainRestart);
  EXPECT_EQ(corpse->m_uMoveStateFlags, 0x4u);
  EXPECT_TRUE(corpse->CanMove(false) && corpse->CanTurn() && corpse->CanAct() && corpse->CanCast());

  NPC_c* alone = Character(3);
  alone->Resurrect(nullptr);
  EXPECT_EQ(alone->m_iParentId, -1);
}

TEST_F(CharacterLifeTest, ACorpseEndsWithEachBlockAtOneWhateverHeldItAndLeglessToo) {
  // Each row is one start for the counters, with zero, stacked and negative values, so neither
  // adding one nor skipping nonzero counters would give the expected 1.
  const int32_t starts[][NPC_BLOCKS] = {{0, 0, 0, 0}, {3, 0, 7, 1}, {-2, -1, 5, 0}};
  for (const auto& start : starts) {
    for (const bool legless : {false, true}) {
      NPC_c* corpse = Character(int32_t(m_Characters.size() + 1));
      corpse->m_AnimCaps = legless ? 0u : NPC_ANIM_CAN_MOVE;
      for (int32_t i = 0; i < NPC_BLOCKS; ++i) corpse->m_aBlockCounters[i] = start[i];
      corpse->HoldCorpseBlocks();
      corpse->HoldCorpseBlocks();  // once only
      for (int32_t i = 0; i < NPC_BLOCKS; ++i) EXPECT_EQ(corpse->m_aBlockCounters[i], 1) << i;
      corpse->ReleaseCorpseBlocks();
      for (int32_t i = 0; i < NPC_BLOCKS; ++i) EXPECT_EQ(corpse->m_aBlockCounters[i], 0) << i;
    }
  }
}

TEST_F(CharacterLifeTest, ATimeoutRemovesAtOnceWithoutItsBrainAndPushesItWithIt) {
  NPC_c* plain = Character(1);
  plain->OnTimeout();
  EXPECT_TRUE(plain->m_bTimedOut);
  EXPECT_TRUE(plain->m_bLeftWorld);
  EXPECT_STREQ(ActiveBrainName(plain), "base");

  NPC_c* timed = Character(2, true);
  ASSERT_TRUE(timed->m_bHasTimeoutBrain);
  // Health and level start above zero, so the zeros checked below must come from the timeout.
  Rpg(timed)->m_fHealth = 40.0f;
  Rpg(timed)->m_fLevel = 4.0f;
  timed->Timeout();
  EXPECT_FALSE(timed->m_bLeftWorld) << "the brain's end removes it";
  EXPECT_STREQ(ActiveBrainName(timed), "timeout");
  EXPECT_EQ(timed->m_pRpgData->GetLifeTime(), 0.0f);
  EXPECT_EQ(Rpg(timed)->m_fHealth, 0.0f);
  EXPECT_EQ(Rpg(timed)->m_fLevel, 0.0f);
}

// An object whose last reference goes while it is still in use waits for the scene's deferred
// release: it lives through the tick that let it go and the next one.
class Watched_c : public SceneObject_c {
 public:
  // The flag is written again by the destructor, so it has to outlive the object.
  explicit Watched_c(bool* alive) : SceneObject_c(nullptr), m_pbAlive(alive) { *alive = true; }
  ~Watched_c() override { *m_pbAlive = false; }
  void OnTransformChanged() override {}
  bool* m_pbAlive;
};

TEST(SceneDeferredRelease, AnObjectLetGoOfLivesUntilTheNextTickEnds) {
  // Empties what earlier tests may have left waiting, so the two flips below concern this object
  // only.
  DeferredReleaseFlush();
  bool alive = false;
  auto* object = new Watched_c(&alive);  // the world's reference
  object->AddRef();                      // held while it updates
  // Takes over the reference added above. The count goes 2, then 1 when the world lets go, stays 1
  // through the first flip and reaches 0 at the second.
  SceneDeferRelease(object);
  object->Release();  // the world lets go
  EXPECT_TRUE(alive);
  SceneFrameFlip();
  EXPECT_TRUE(alive) << "the tick after it still holds it";
  SceneFrameFlip();
  EXPECT_FALSE(alive);
}

}  // namespace

namespace {
class CharacterLifeWorldTest : public worldtest::WorldTest {
 protected:
  void SetUp() override {
    m_pWorld = new TesselWorld_c(4, 4);
    SetCurrentTesselWorld(m_pWorld, false);
    m_pActors = new SceneObjectClass_Mesh_c("actor", 24, &g_SceneObjectClasses);
  }
  // Waiting objects are released first, while the world and the mesh class they may refer to still
  // exist; the class is deleted after the world has gone.
  void TearDown() override {
    DeferredReleaseFlush();
    SetCurrentTesselWorld(nullptr, false);
    m_pWorld->Release();
    delete m_pActors;
    WorldTest::TearDown();
  }
  TesselWorld_c* m_pWorld = nullptr;
  SceneObjectClass_Mesh_c* m_pActors = nullptr;
};

// The world holds the only reference when the timeout comes during the character's own update:
// it must outlive that update and go with the scene's deferred release.
TEST_F(CharacterLifeWorldTest, ACharacterTimedOutOutOfViewLeavesTheWorldButOutlivesItsUpdate) {
  auto* wolf = new NPC_Walker_c(7, "wolf");
  ASSERT_TRUE(wolf->SetClass(m_pActors));
  ASSERT_TRUE(wolf->EnterWorld());
  // Creation and entering the world each gave a reference, so this takes the count from 2 to 1.
  wolf->Release();  // the world's reference only
  wolf->OnTimeout();
  EXPECT_FALSE(wolf->IsInWorld());
  EXPECT_TRUE(wolf->m_bTimedOut);  // still alive: read under the address sanitizer
  EXPECT_EQ(wolf->m_fFadeSeconds, 0.5f);
  // The world has let go by now, so the one reference left is the deferred release's.
  EXPECT_EQ(wolf->GetRefCount(), 1u);
  // Drops that last reference; wolf must not be read after this.
  DeferredReleaseFlush();
}
}  // namespace
