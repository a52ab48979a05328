// CharacterCastRequestsTest.cpp -- a character's cast requests, read at the in-process link's
// server end: the checks before a cast (no spell there, another client's character, casting
// disabled, the rules' refusal, a target the spell does not take, no target and no point) and what
// a forced cast skips; a cast sent at once, one that waits for its animation's hit frame holding
// its target, a forced weapon attack sent instant before its animation; the selected spell's cast
// and its delay running down.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "characters/CharacterLinks.h"
#include "characters/CharacterRequests.h"
#include "characters/NPC.h"
#include "net/GameNetSpellMessages.h"
#include "net/GameNetTypes.h"
#include "net/ModuleGameNet.h"
#include "tests/net/handlers/ClientHandlersTestSupport.h"

namespace {
// A character whose cast animation starts or not as the test says, counting what it was asked.
class CastingNpc_c : public NPC_c {
 public:
  explicit CastingNpc_c(uint32_t id) : NPC_c(id, "mage") {}
  bool StartCastAnimation(int32_t page, int32_t index, int32_t kind) override {
    ++m_iAnimationsAsked;
    return m_bAnimationStarts;
  }
  void PlayCastAnimation(int32_t, int32_t, int32_t) override { ++m_iAnimationsPlayed; }
  int32_t m_iAnimationsAsked = 0;
  int32_t m_iAnimationsPlayed = 0;
  bool m_bAnimationStarts = true;
};

bool g_bCastAllowed = true;
bool g_bTargetValid = true;

class CharacterCastRequestsTest : public ClientHandlersTest {
 protected:
  void SetUp() override {
    ClientHandlersTest::SetUp();
    m_SavedLinks = g_CharacterLinks;
    g_bCastAllowed = g_bTargetValid = true;
    // Spells stand at pages 0..5, index 0..3.
    g_CharacterLinks.m_pfnSpellTableGet = [](int32_t page, int32_t index, int32_t* kind, uint32_t* flags) {
      if (page < 0 || page > 5 || index < 0 || index > 3) return false;
      *kind = 2, *flags = 0;
      return true;
    };
    g_CharacterLinks.m_pfnCastAllowed = [](NPC_c*, int32_t, int32_t, NPC_c*) { return g_bCastAllowed; };
    g_CharacterLinks.m_pfnRpgIsValidTarget = [](NPC_c*, int32_t, int32_t, NPC_c*) { return g_bTargetValid; };
    Sent();
  }
  void TearDown() override {
    g_CharacterLinks = m_SavedLinks;
    ClientHandlersTest::TearDown();
  }
  CastingNpc_c* Character(uint32_t id) {
    m_Characters.push_back(std::make_unique<CastingNpc_c>(id));
    return m_Characters.back().get();
  }
  // The cast requests sent since the last call.
  static std::vector<NetMsgRequestCast_t> Requests() {
    std::vector<NetMsgRequestCast_t> requests;
    for (const Bytes& packet : Sent()) {
      if (packet.size() < 2 || packet[0] != kGameNetMessageTag || packet[1] != NET_MSG_REQUEST_CAST) continue;
      NetMsgRequestCast_t request;
      std::memset(&request, 0, sizeof(request));
      GameNetBuffer_t buffer =
          GameNetReadBuffer(NET_LOG_CLIENT, packet.data() + 2, static_cast<int32_t>(packet.size()) - 2);
      request.m_uId = NET_MSG_REQUEST_CAST;
      EXPECT_TRUE(GameNetGetDescriptor(NET_MSG_REQUEST_CAST)->Read(&request, sizeof(request), &buffer));
      requests.push_back(request);
    }
    return requests;
  }

  CharacterLinks_t m_SavedLinks;
  std::vector<std::unique_ptr<CastingNpc_c>> m_Characters;
  const D3DXVECTOR4 m_From{1.0f, 2.0f, 3.0f, 1.0f};
  const D3DXVECTOR4 m_To{4.0f, 5.0f, 6.0f, 1.0f};
  const D3DXVECTOR4 m_Origin{0.0f, 0.0f, 0.0f, 1.0f};
};

TEST_F(CharacterCastRequestsTest, ACastSentAtOnceCarriesItsSpellTargetPointsAndFlags) {
  CastingNpc_c* mage = Character(7);
  CastingNpc_c* wolf = Character(9);
  ASSERT_TRUE(mage->StartCast(2, 3, wolf, false, false, true, false, m_From, m_To));
  std::vector<NetMsgRequestCast_t> sent = Requests();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].m_iCaster, 7);
  EXPECT_EQ(sent[0].m_iTarget, 9);
  EXPECT_EQ(sent[0].m_iPage, 2);
  EXPECT_EQ(sent[0].m_iIndex, 3);
  EXPECT_EQ(sent[0].m_afFirst[2], 3.0f);
  EXPECT_EQ(sent[0].m_afSecond[0], 4.0f);
  EXPECT_EQ(sent[0].m_bInstant, 1);
  EXPECT_EQ(sent[0].m_bSecond, 0);
  EXPECT_FALSE(mage->HasPendingCast());
  EXPECT_EQ(mage->m_iAnimationsAsked, 0);
  // At a point, with no target.
  ASSERT_TRUE(mage->StartCast(1, 0, nullptr, false, false, false, true, m_From, m_To));
  sent = Requests();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].m_iTarget, -1);
  EXPECT_EQ(sent[0].m_bSecond, 1);
}

TEST_F(CharacterCastRequestsTest, EveryRefusalSendsNothingAndAForcedCastSkipsTheRulesAndTargetTests) {
  struct Case_t {
    const char* m_pszName;
    int32_t m_iPage;
    bool m_bRemote, m_bDisabled, m_bAllowed, m_bValid, m_bTarget, m_bAtOrigin;
    bool m_bUnforced, m_bForced;  // whether each starts
  };
  const Case_t kCases[] = {
      {"a sound cast", 1, false, false, true, true, true, false, true, true},
      {"no spell at the place", 9, false, false, true, true, true, false, false, false},
      {"another client's character", 1, true, false, true, true, true, false, false, false},
      {"casting disabled", 1, false, true, true, true, true, false, false, false},
      {"the rules refuse it now", 1, false, false, false, true, true, false, false, true},
      {"a target the spell does not take", 1, false, false, true, false, true, false, false, true},
      {"no target and no point", 1, false, false, true, true, false, true, false, true},
      {"no target, a point", 1, false, false, true, true, false, false, true, true},
  };
  for (const Case_t& c : kCases) {
    SCOPED_TRACE(c.m_pszName);
    CastingNpc_c* mage = Character(7);
    CastingNpc_c* wolf = Character(9);
    mage->m_bNetworkManaged = c.m_bRemote ? 1 : 0;
    mage->m_bCastingDisabled = c.m_bDisabled ? 1 : 0;
    g_bCastAllowed = c.m_bAllowed, g_bTargetValid = c.m_bValid;
    NPC_c* target = c.m_bTarget ? wolf : nullptr;
    const D3DXVECTOR4& to = c.m_bAtOrigin ? m_Origin : m_To;
    EXPECT_EQ(mage->StartCast(c.m_iPage, 0, target, false, false, false, false, m_From, to), c.m_bUnforced);
    EXPECT_EQ(Requests().size(), c.m_bUnforced ? 1u : 0u);
    EXPECT_EQ(mage->StartCast(c.m_iPage, 0, target, true, false, false, false, m_From, to), c.m_bForced);
    EXPECT_EQ(Requests().size(), c.m_bForced ? 1u : 0u);
  }
}

TEST_F(CharacterCastRequestsTest, AnAnimatedCastWaitsForItsHitFrameHoldingItsTarget) {
  CastingNpc_c* mage = Character(7);
  CastingNpc_c* wolf = Character(9);
  const uint32_t references = wolf->GetRefCount();
  // The animation does not start: no cast, nothing held.
  mage->m_bAnimationStarts = false;
  EXPECT_FALSE(mage->StartCast(2, 1, wolf, false, true, false, false, m_From, m_To));
  EXPECT_FALSE(mage->HasPendingCast());
  EXPECT_EQ(wolf->GetRefCount(), references);

  mage->m_bAnimationStarts = true;
  ASSERT_TRUE(mage->StartCast(2, 1, wolf, false, true, false, false, m_From, m_To));
  EXPECT_TRUE(Requests().empty());
  EXPECT_TRUE(mage->HasPendingCast());
  EXPECT_EQ(wolf->GetRefCount(), references + 1);
  // A second cast takes the place of the first, which lets its target go.
  ASSERT_TRUE(mage->StartCast(2, 2, nullptr, false, true, false, false, m_From, m_To));
  EXPECT_EQ(wolf->GetRefCount(), references);
  ASSERT_TRUE(mage->StartCast(2, 1, wolf, false, true, false, false, m_From, m_To));

  // The hit frame makes it once.
  EXPECT_TRUE(mage->PerformPendingCast());
  std::vector<NetMsgRequestCast_t> sent = Requests();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].m_iIndex, 1);
  EXPECT_EQ(sent[0].m_iTarget, 9);
  EXPECT_EQ(sent[0].m_bInstant, 0);
  EXPECT_FALSE(mage->HasPendingCast());
  EXPECT_EQ(wolf->GetRefCount(), references);
  EXPECT_FALSE(mage->PerformPendingCast());
  EXPECT_TRUE(Requests().empty());

  // A pending cast of a character that goes lets its target go with it.
  ASSERT_TRUE(mage->StartCast(2, 1, wolf, false, true, false, false, m_From, m_To));
  EXPECT_EQ(wolf->GetRefCount(), references + 1);
  m_Characters.erase(m_Characters.begin());
  EXPECT_EQ(wolf->GetRefCount(), references);
}

TEST_F(CharacterCastRequestsTest,
       AForcedAnimatedCastGoesAtOnceAWeaponAttackInstantAndItsHitSendsNothingMore) {
  CastingNpc_c* fighter = Character(7);
  CastingNpc_c* wolf = Character(9);
  g_bCastAllowed = false;  // forced: the rules are not asked
  for (int32_t page : {5, 3}) {
    SCOPED_TRACE(page);
    ASSERT_TRUE(fighter->StartCast(page, 0, wolf, true, true, false, false, m_From, m_To));
    std::vector<NetMsgRequestCast_t> sent = Requests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].m_bInstant, page == 5 ? 1 : 0);
    EXPECT_TRUE(fighter->HasPendingCast());
    EXPECT_FALSE(fighter->PerformPendingCast());
    EXPECT_TRUE(Requests().empty());
  }
  EXPECT_EQ(fighter->m_iAnimationsPlayed, 2);
  EXPECT_EQ(fighter->m_iAnimationsAsked, 0);
  // Without a game client nothing goes and nothing plays.
  fighter->m_bNetworkManaged = 1;
  EXPECT_FALSE(fighter->StartCast(5, 0, wolf, true, true, false, false, m_From, m_To));
  EXPECT_EQ(fighter->m_iAnimationsPlayed, 2);
}

TEST_F(CharacterCastRequestsTest, TheSelectedSpellIsCastOnceItsDelayHasRunDown) {
  CastingNpc_c* mage = Character(7);
  CastingNpc_c* wolf = Character(9);
  // Nothing selected: nothing to do, and that is no failure.
  EXPECT_TRUE(CastSelectedSpell(mage, m_To, wolf));
  EXPECT_TRUE(Requests().empty());

  // The spell at page 0, index 0 goes at once; its delay holds the next cast back.
  mage->SetSpell(0, 0, true);
  mage->m_aafSpellDelays[0][0][0] = mage->m_aafSpellDelays[1][0][0] = 1.0f;
  EXPECT_FALSE(CastSelectedSpell(mage, m_To, wolf));
  mage->AdvanceSpellDelays(0.6);
  EXPECT_FLOAT_EQ(mage->m_aafSpellDelays[0][0][0], 0.4f);
  EXPECT_FALSE(CastSelectedSpell(mage, m_To, wolf));
  mage->AdvanceSpellDelays(0.6);
  EXPECT_EQ(mage->m_aafSpellDelays[0][0][0], 0.0f);
  EXPECT_EQ(mage->m_aafSpellDelays[1][0][0], 0.0f);
  EXPECT_TRUE(CastSelectedSpell(mage, m_To, wolf));
  ASSERT_EQ(Requests().size(), 1u);
  EXPECT_EQ(mage->m_iAnimationsAsked, 0);

  // Any other spell plays its cast animation first.
  mage->SetSpell(3, 2, true);
  EXPECT_TRUE(CastSelectedSpell(mage, m_To, wolf));
  EXPECT_TRUE(Requests().empty());
  EXPECT_EQ(mage->m_iAnimationsAsked, 1);
  EXPECT_TRUE(mage->PerformPendingCast());
  EXPECT_EQ(Requests().size(), 1u);
  // CastSpell casts a spell that is not selected.
  EXPECT_TRUE(CastSpell(mage, 0, 0, wolf, m_To));
  EXPECT_EQ(Requests().size(), 1u);

  // A character that may not cast, or another client's, casts nothing.
  mage->m_aBlockCounters[NPC_BLOCK_CAST] = 1;
  EXPECT_FALSE(CastSelectedSpell(mage, m_To, wolf));
  EXPECT_FALSE(CastSpell(mage, 0, 0, wolf, m_To));
  mage->m_aBlockCounters[NPC_BLOCK_CAST] = 0;
  mage->m_bNetworkManaged = 1;
  EXPECT_FALSE(CastSelectedSpell(mage, m_To, wolf));
  EXPECT_TRUE(Requests().empty());
}
}  // namespace
