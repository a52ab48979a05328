// BehaviorPentagramsTest.cpp -- the pentagram stances: the words with 0 to 4 arguments (later ones
// read only at their exact counts), the durations (a first update past them finishes), the
// protection's time that a new run does not reset, the self web held past its duration while the
// skill cannot be cast and casting nothing while no free spot is found, its one cast at a free spot
// on a land with standing room (read at the in-process link), and the web's one cast at its target.
#include <gtest/gtest.h>

#include <cmath>

#include "ai/BehaviorCasting.h"
#include "ai/BehaviorMoves.h"
#include "ai/BehaviorPentagrams.h"
#include "characters/CharacterLinks.h"
#include "core/NamedRandomGenerators.h"
#include "net/GameNetSpellMessages.h"
#include "rpg/RpgSpellLinks.h"
#include "spells/SpellRegistry.h"
#include "tests/ai/BehaviorCastSupport.h"
#include "tests/ai/BehaviorPlacedSupport.h"
#include "tests/net/handlers/ClientDispatchSupport.h"

namespace {
using behaviortest::P;
using Errors_t = std::vector<std::string>;

class BehaviorPentagramsTest : public behaviortest::BehaviorCastTest {
 protected:
  // Owner and enemy stand 4.0 apart, and the enemy is set on the owner last, once both exist.
  // Neither knows a spell yet; the tests teach what they need.
  void SetUp() override {
    BehaviorCastTest::SetUp();
    m_pOwner = Caster(1, P(16, 0, 16), 1);
    m_pEnemy = Caster(2, P(20, 0, 16), 0);
    SetEnemy(m_pOwner, m_pEnemy);
  }
  AIContext* Context() { return &m_pOwner->m_AIContext; }
  NPC_c* m_pOwner = nullptr;
  NPC_c* m_pEnemy = nullptr;
};

TEST_F(BehaviorPentagramsTest, TheWordsNeverFailOnTheirArguments) {
  // The spell has to exist before the table runs, because the rows naming 'web' look it up when
  // their behaviour is made.
  Spell("web", 7, 1, SPELL_TYPE_PENTAGRAMS);
  const struct {
    const char* m_pszCall;
    const char* m_pszName;
    // A duration of -1 is what remains when the argument was not read. PentagramPetersGate(2, 1)
    // shows it: one argument too many, and even the valid 2 is ignored.
    double m_dDuration;
    double m_dOther;  // the delay, the spread or the second number
  } kCases[] = {
      {"PentagramProtection()", "PentagramProtection", -1.0, 0.0},
      {"PentagramProtection(5, 3)", "PentagramProtection", 5.0, 3.0},
      {"PentagramPetersGate()", "PentagramPetersGate", -1.0, 0.0},
      {"PentagramPetersGate(2)", "PentagramPetersGate", 2.0, 0.0},
      {"PentagramPetersGate(2, 1)", "PentagramPetersGate", -1.0, 0.0},
      {"PentagramDemonWebSelf()", "PentagramDemonWebSelf", -1.0, 8.0},
      {"PentagramDemonWebSelf(10, 1)", "PentagramDemonWebSelf", 10.0, 8.0},
      {"PentagramDemonWebSelf(10, 1, 3)", "PentagramDemonWebSelf", 10.0, 3.0},
      {"PentagramDemonWebSelf(10, 1, 3, 7)", "PentagramDemonWebSelf", 10.0, 8.0},
      {"PentagramDemonWeb('x')", "PentagramDemonWeb", -1.0, 1.0},
      {"PentagramDemonWeb(4, 'web', 2)", "PentagramDemonWeb", 4.0, 2.0},
      {"PentagramDemonWeb(4, 'web', 2, 0)", "PentagramDemonWeb", 4.0, 1.0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.m_pszCall);
    EXPECT_EQ(Run(std::string("result = Behavior.") + c.m_pszCall), "true");
    EXPECT_EQ(Errors(), Errors_t{});
    ai::Behavior_c* made = Made<ai::Behavior_c>();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->m_szName.Get(), std::string(c.m_pszName));
    // The cast that succeeds tells which stance was made and so what the second number means. For
    // the self web, three arguments set the spread to 3, while two or four leave it at 8.
    if (auto* p = dynamic_cast<ai::BehaviorPentagramProtection_c*>(made)) {
      EXPECT_EQ(p->m_dDuration, c.m_dDuration);
      EXPECT_EQ(p->m_dSecond, c.m_dOther);
    } else if (auto* g = dynamic_cast<ai::BehaviorPentagramPetersGate_c*>(made)) {
      EXPECT_EQ(g->m_dDuration, c.m_dDuration);
    } else if (auto* s = dynamic_cast<ai::BehaviorPentagramDemonWebSelf_c*>(made)) {
      EXPECT_EQ(s->m_dDuration, c.m_dDuration);
      EXPECT_EQ(s->m_fSpread, c.m_dOther);
    } else if (auto* w = dynamic_cast<ai::BehaviorPentagramDemonWeb_c*>(made)) {
      EXPECT_EQ(w->m_dDuration, c.m_dDuration);
      EXPECT_EQ(w->m_dDelay, c.m_dOther);
      // In the table a duration of 4 occurs just in the rows that name 'web', so it doubles as the
      // sign that a spell must have been found.
      EXPECT_EQ(w->m_pSpell != nullptr, c.m_dDuration == 4.0);
    }
  }
  m_Record.m_pBrain = nullptr;
  for (const char* word : {"PentagramProtection", "PentagramDemonWeb", "PentagramDemonWebSelf", "PentagramPetersGate"}) {
    EXPECT_EQ(Run(std::string("result = Behavior.") + word + "()"), "false");
    EXPECT_EQ(Errors(), Errors_t{std::string("Behavior_") + word + ": error"});
  }
  m_Record.m_pBrain = &m_Brain;
}

TEST_F(BehaviorPentagramsTest, TheDurationsAndTheProtectionsTimeThatRunsOn) {
  ai::BehaviorPentagramPetersGate_c gate(2.0);
  ASSERT_TRUE(gate.Start(Context()));
  // Four updates of 0.5 add up to exactly 2.0, which is not yet past the duration; the next 0.01
  // is. Halves add without rounding, so the boundary is exact.
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(gate.Update(0.5, Context())) << i;
  EXPECT_TRUE(gate.Update(0.01, Context()));
  ai::BehaviorPentagramPetersGate_c none(-1.0);
  ASSERT_TRUE(none.Start(Context()));
  // Even an update of zero length finishes it, because an elapsed time of 0 is already past -1.
  EXPECT_TRUE(none.Update(0.0, Context()));

  ai::BehaviorPentagramProtection_c protection(5.0, 0.0);
  ASSERT_TRUE(protection.Start(Context()));
  // Ten halves reach 5.0 exactly and do not finish. The following update makes it 5.5, and then
  // only the character's movement keeps the stance running.
  for (int i = 0; i < 10; ++i) EXPECT_FALSE(protection.Update(0.5, Context()));
  MoveCtlFollow(&m_pOwner->m_MoveCtl, m_pEnemy, 1.0f, D3DXVECTOR4(0, 0, 0, 0));
  // The idle flag is cleared by hand so that the owner counts as moving without any movement being
  // simulated.
  m_pOwner->m_MoveCtl.m_uFlags &= ~MOVECTL_IDLE;
  EXPECT_FALSE(protection.Update(0.5, Context())) << "past its time, but the character moves";
  EXPECT_TRUE(protection.Stop(Context()));
  EXPECT_TRUE(Idle(m_pOwner)) << "the stop stops the character";
  ASSERT_TRUE(protection.Start(Context()));
  // The 5.5 gathered in the first run still counts, so 0.1 is enough now that the owner stands
  // still. Start must not be relied on to begin a fresh period.
  EXPECT_TRUE(protection.Update(0.1, Context())) << "a later run finishes at once: the time is not reset";
}

TEST_F(BehaviorPentagramsTest, TheSelfWebWaitsForTheSkillAndForAFreeSpot) {
  hxSpell_c* skill = Spell("teleport", 0, 0, SPELL_TYPE_OTHER);
  // The arguments are duration, delay and spread. Two updates of 0.6 make 1.2, past the delay of
  // 1.0, and after the third the time is 21.2, well past the duration of 10; the cast still owed
  // keeps the behaviour unfinished.
  ai::BehaviorPentagramDemonWebSelf_c web(10.0, 1.0, 8.0f);
  ASSERT_TRUE(web.Start(Context()));
  EXPECT_FALSE(web.Update(0.6, Context()));
  EXPECT_FALSE(web.Update(0.6, Context())) << "due, but the skill is not learnt";
  EXPECT_FALSE(web.Update(20.0, Context())) << "a due cast keeps it past its duration";
  // This land has no standing room to find: the update casts nothing and the next one tries again.
  Learn(m_pOwner, skill);
  ai::BehaviorPentagramDemonWebSelf_c room(100.0, 1.0, 8.0f);
  ASSERT_TRUE(room.Start(Context()));
  // The skill is learnt and the delay over, so the search for a spot is what fails. Nothing may be
  // selected before a spot is found, or the owner would lose its own selection without a cast.
  EXPECT_FALSE(room.Update(2.0, Context()));
  EXPECT_FALSE(room.m_bCast);
  EXPECT_EQ(m_pOwner->m_aiSelectedSpell[0], -1) << "nothing selected, nothing cast";
  EXPECT_EQ(TakeCast(m_pOwner).m_iPage, -1);
  ai::BehaviorPentagramDemonWebSelf_c never(1.0, -1.0, 8.0f);
  ASSERT_TRUE(never.Start(Context()));
  // With no cast owed, nothing holds the stance past its duration of 1.0, so this single update
  // finishes it.
  EXPECT_TRUE(never.Update(2.0, Context()));
  EXPECT_FALSE(never.m_bCast) << "a negative delay never casts";
}

TEST_F(BehaviorPentagramsTest, TheWebCastsOnceAtItsTarget) {
  hxSpell_c* spell = Spell("web", 7, 1, SPELL_TYPE_PENTAGRAMS);
  Learn(m_pOwner, spell);
  ai::BehaviorPentagramDemonWeb_c web(4.0, "web", 1.0);
  ASSERT_TRUE(web.Start(Context()));
  EXPECT_FALSE(web.Update(0.5, Context()));
  EXPECT_FALSE(web.m_bCast);
  // The time is now 1.1, past the delay of 1.0, so this update casts. The last update brings it to
  // 4.1, past the duration of 4.0.
  EXPECT_FALSE(web.Update(0.6, Context()));
  EXPECT_TRUE(web.m_bCast);
  EXPECT_EQ(m_pOwner->m_aiSelectedSpell[1], 1);
  EXPECT_TRUE(web.Update(3.0, Context()));
}

// The self web on a land with standing room: the game's spells, their links, and a logged-in client
// on the in-process link whose requests the test reads at its server end.
class BehaviorPentagramsPlacedTest : public behaviortest::PlacedTest {
 protected:
  void SetUp() override {
    PlacedTest::SetUp();
    // The links are saved before RpgSpellLinksInstall replaces them; they are global, and TearDown
    // puts this copy back.
    m_SavedSpellLinks = g_RpgSpellLinks;
    SpellTableInitPages();
    SpellRegisterAll(nullptr);
    RpgSpellLinksInstall();
    ASSERT_TRUE(test::StartLoggedInClient());
    g_CharacterLinks.m_pfnCreateRpgData = hxCharacterInfoCreate;
    // An unknown page or index returns false and leaves kind and flags unwritten, so a caller has
    // to look at the result before using them.
    g_CharacterLinks.m_pfnSpellTableGet = [](int32_t page, int32_t index, int32_t* kind, uint32_t* flags) {
      const hxSpell_c* spell = SpellTableGet(page, index);
      if (!spell) return false;
      *kind = spell->m_pInfo->m_iKind, *flags = spell->m_pInfo->m_uFlags;
      return true;
    };
    // The target argument is ignored here: whether a cast is allowed rests on the spell and its
    // caster alone.
    g_CharacterLinks.m_pfnCastAllowed = [](NPC_c* caster, int32_t page, int32_t index, NPC_c*) {
      return ai::CanCastNow(SpellTableGet(page, index), caster);
    };
  }
  void TearDown() override {
    test::StopLoggedInClient();
    SpellDestroyAll();
    g_RpgSpellLinks = m_SavedSpellLinks;
    PlacedTest::TearDown();
  }
  // Reading empties the server's queue, so a call also marks the point from which the next one
  // counts. Messages of other kinds are dropped, and the length is checked before the second byte,
  // which holds the id.
  static std::vector<std::vector<uint8_t>> SentCasts() {
    std::vector<std::vector<uint8_t>> casts;
    uint8_t buffer[12000];
    for (int32_t n; (n = g_pNetServer->Receive(0, buffer, sizeof(buffer))) > 0;)
      if (n > 1 && buffer[1] == NET_MSG_REQUEST_CAST) casts.emplace_back(buffer, buffer + n);
    return casts;
  }

  RpgSpellLinks_t m_SavedSpellLinks = {};
};

TEST_F(BehaviorPentagramsPlacedTest, TheSelfWebCastsTheSkillOnceAtAFreeSpotWithinItsSpread) {
  NPC_c* mage = Made(1, behaviortest::P(100, kLandY, 100));
  auto* rpg = dynamic_cast<rpgCharacterInfo_c*>(mage->m_pRpgData);
  ASSERT_NE(rpg, nullptr);
  // The book must exist before the skill at page 0, index 0 is entered in it. Together with the
  // mana this makes CanTeleportNow true, which is asserted so that a later missing cast cannot be
  // blamed on the setup.
  rpg->CreateSpellBook();
  rpg->m_SpellBook.Change(0, 0, 1.0f);
  rpg->m_fMana = 100.0f;
  ASSERT_TRUE(ai::CanTeleportNow(mage));
  SentCasts();
  // The spot the search finds from the same draw.
  D3DXVECTOR4 spot;
  g_CharacterRandom.SetSeed(31);
  ASSERT_TRUE(ai::FindFreeSpot(mage, 100.0f, 100.0f, 3.0f, &spot));
  // The spread bounds x and z separately, so a spot can lie in the corner of a square: up to 3
  // times the root of 2, about 4.24, from the mage.
  EXPECT_LE(std::hypot(spot.x - 100.0f, spot.z - 100.0f), 3.0f * std::sqrt(2.0f) + 1e-3f);
  // Seeding again makes the behaviour's own search repeat the draw made above, so the spot in its
  // request can be predicted exactly.
  g_CharacterRandom.SetSeed(31);

  ai::BehaviorPentagramDemonWebSelf_c web(10.0, 1.0, 3.0f);
  ASSERT_TRUE(web.Start(&mage->m_AIContext));
  EXPECT_FALSE(web.Update(0.5, &mage->m_AIContext));
  EXPECT_EQ(SentCasts().size(), 0u) << "not before the delay";
  EXPECT_FALSE(web.Update(0.6, &mage->m_AIContext));
  EXPECT_TRUE(web.m_bCast);
  NetMsgRequestCast_t request = {};
  request.m_uId = NET_MSG_REQUEST_CAST;
  request.m_iCaster = 1;
  const D3DXVECTOR4 eye = mage->GetEyePosition();
  // The first point is the mage's eye and the second the free spot. The target is -1 because the
  // cast goes to a place, not to a character.
  request.m_afFirst[0] = eye.x, request.m_afFirst[1] = eye.y, request.m_afFirst[2] = eye.z;
  request.m_afSecond[0] = spot.x, request.m_afSecond[1] = spot.y, request.m_afSecond[2] = spot.z;
  request.m_iTarget = -1;
  request.m_iPage = 0;
  request.m_iIndex = 0;
  EXPECT_EQ(SentCasts(), std::vector<std::vector<uint8_t>>{test::PackedMessage(&request)})
      << "the teleport skill at once, at the free spot";
  EXPECT_EQ(mage->m_aiSelectedSpell[0], 0);
  EXPECT_EQ(mage->m_aiSelectedSpell[1], 0);
  // At 2.1 the delay is long over, yet nothing more is sent, since the cast of this run is done.
  // The last update brings the time to 11.1, past the duration of 10.
  EXPECT_FALSE(web.Update(1.0, &mage->m_AIContext));
  EXPECT_EQ(SentCasts().size(), 0u) << "once per run";
  EXPECT_TRUE(web.Update(9.0, &mage->m_AIContext)) << "its duration over";
}
}  // namespace
