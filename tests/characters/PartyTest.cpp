// PartyTest.cpp -- the party's finders and counts, the next-active key over the portrait order,
// the trading refusal, hiding and showing, the walk formation, the rest time, the main hero's
// call, and what joining and leaving do to the tracked objects and the movement controller.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "HXWorld/LandGrid.h"
#include "HXWorld/TesselBuildingInfo.h"
#include "characters/NPC.h"
#include "characters/Party.h"
#include "core/ModuleQrnConfig.h"
#include "rpg/hxCharacterInfo.h"
#include "scene/CameraRegistry.h"

namespace {
std::vector<NPC_c*> g_Portraits;
NPC_c* g_pRefusedByTrade = nullptr;

NPC_c* PortraitAt(int32_t place) {
  return place >= 0 && place < static_cast<int32_t>(g_Portraits.size()) ? g_Portraits[place] : nullptr;
}
int32_t PortraitCount() { return static_cast<int32_t>(g_Portraits.size()); }
bool TradeRefuses(NPC_c* character) { return character == g_pRefusedByTrade; }

class PartyTest : public testing::Test {
 protected:
  void SetUp() override {
    m_KeptPortraits = g_PartyPortraitHooks;
    m_KeptScreen = g_PartyScreenHooks;
    g_PartyPortraitHooks = {};
    g_PartyScreenHooks = {PortraitAt, PortraitCount, TradeRefuses};
    g_Portraits.clear();
    g_pRefusedByTrade = nullptr;
    TrackedObjectListClear();
  }
  void TearDown() override {
    PartyRemoveAll();
    for (NPC_c* member : m_Made) member->Release();
    TrackedObjectListClear();
    CameraClearAll();  // the first member's focus made the player camera
    g_PartyPortraitHooks = m_KeptPortraits;
    g_PartyScreenHooks = m_KeptScreen;
  }
  // A new member (the test keeps a reference), with its portrait at the end of the row.
  NPC_c* Join(const char* name) {
    auto* member = new NPC_c(m_uNextId++, name);
    m_Made.push_back(member);
    g_Portraits.push_back(member);
    PartyAdd(member);
    return member;
  }
  static uint8_t Flags(NPC_c* member) { return member->m_uPartyFlags; }

  std::vector<NPC_c*> m_Made;
  uint32_t m_uNextId = 40;
  PartyPortraitHooks_t m_KeptPortraits = {};
  PartyScreenHooks_t m_KeptScreen = {};
};

TEST_F(PartyTest, FindersAndCountsSeeOnlyMembersInPlay) {
  NPC_c* ann = Join("ann");
  NPC_c* bob = Join("bob");
  NPC_c* stranger = new NPC_c(99, "stranger");
  m_Made.push_back(stranger);
  EXPECT_EQ(PartyFindById(41), bob);
  EXPECT_EQ(PartyFindById(99), nullptr);
  EXPECT_EQ(PartyGetFocus(), ann);
  EXPECT_EQ(PartyCountSelected(), 2);
  EXPECT_TRUE(PartyIsActive(ann));
  EXPECT_FALSE(PartyIsActive(bob));
  EXPECT_TRUE(PartyIsSelected(bob));
  stranger->m_uPartyFlags = NPC_PARTY_SELECTED | NPC_PARTY_ACTIVE;
  EXPECT_FALSE(PartyIsSelected(stranger)) << "not a member";
  EXPECT_FALSE(PartyIsActive(stranger));
  EXPECT_FALSE(PartyIsSelected(nullptr));
  // A dug-in member keeps its bits but is not counted or found as active or focused.
  ann->m_bDugIn = 1;
  EXPECT_EQ(PartyCountSelected(), 1);
  EXPECT_FALSE(PartyIsActive(ann));
  EXPECT_EQ(PartyGetFocus(), nullptr);
  EXPECT_EQ(PartyGetActiveCharacter(), nullptr);
  ann->m_bDugIn = 0;
}

TEST_F(PartyTest, TheNextActiveMemberFollowsThePortraitOrderAndWrapsAround) {
  NPC_c* ann = Join("ann");
  NPC_c* bob = Join("bob");
  NPC_c* cid = Join("cid");
  NPC_c* dan = Join("dan");
  // The row shows them in another order than they joined: cid, ann, dan, bob.
  g_Portraits = {cid, ann, dan, bob};
  PartyDeselect(dan, false);  // not selected: passed over
  struct Case_t {
    NPC_c* m_pActive;  // before the key
    NPC_c* m_pNext;
  } const cases[] = {{ann, bob}, {bob, cid}, {cid, ann}};
  for (const Case_t& c : cases) {
    SCOPED_TRACE(c.m_pActive->m_szName.Get());
    PartySetActive(c.m_pActive);
    PartyNextActive();
    EXPECT_EQ(PartyGetActiveCharacter(), c.m_pNext);
  }
  // The only selected member stays active; a dead one is passed over.
  PartySelect(cid, true);
  PartySetActive(cid);
  PartyNextActive();
  EXPECT_EQ(PartyGetActiveCharacter(), cid);
  PartySelect(bob, false);
  bob->m_bDead = 1;
  PartyNextActive();
  EXPECT_EQ(PartyGetActiveCharacter(), cid);
  bob->m_bDead = 0;
  // With no active member the search starts at the first portrait.
  PartyClearFlags(cid, NPC_PARTY_ACTIVE);
  PartyNextActive();
  EXPECT_EQ(PartyGetActiveCharacter(), cid);
}

TEST_F(PartyTest, WhileTradingAMemberFarFromThePartnerCannotBecomeActive) {
  NPC_c* ann = Join("ann");
  NPC_c* bob = Join("bob");
  g_pRefusedByTrade = bob;
  PartySetActive(bob);
  EXPECT_EQ(PartyGetActiveCharacter(), ann);
  EXPECT_EQ(Flags(bob), NPC_PARTY_SELECTED);
  g_pRefusedByTrade = nullptr;
  PartySetActive(bob);
  EXPECT_EQ(PartyGetActiveCharacter(), bob);
  EXPECT_EQ(Flags(ann), NPC_PARTY_SELECTED | NPC_PARTY_FOCUS);
}

TEST_F(PartyTest, HidingAMemberHandsItsBitsOnAndShowingItTakesOnlyWhatNobodyHas) {
  NPC_c* ann = Join("ann");
  NPC_c* bob = Join("bob");
  PartyDeselect(bob, false);
  ASSERT_EQ(Flags(ann), NPC_PARTY_SELECTED | NPC_PARTY_ACTIVE | NPC_PARTY_FOCUS);
  // Ann is the only one selected: bob takes the focus, the active bit and the selection, and
  // then, two being selected, she is deselected.
  PartyHideMember(ann);
  EXPECT_EQ(Flags(bob), NPC_PARTY_SELECTED | NPC_PARTY_ACTIVE | NPC_PARTY_FOCUS);
  EXPECT_EQ(Flags(ann), 0);
  // Shown again she is selected, and takes neither the focus nor the active bit.
  PartyShowMember(ann);
  EXPECT_EQ(Flags(ann), NPC_PARTY_SELECTED);
  EXPECT_EQ(PartyGetActiveCharacter(), bob);
  EXPECT_EQ(PartyGetFocus(), bob);
  // Hidden while another is selected, she is only deselected.
  PartyHideMember(ann);
  EXPECT_EQ(Flags(ann), 0);
  EXPECT_EQ(Flags(bob), NPC_PARTY_SELECTED | NPC_PARTY_ACTIVE | NPC_PARTY_FOCUS);
  // With no other living member a hidden one keeps everything.
  ann->m_bDead = 1;
  PartyHideMember(bob);
  EXPECT_EQ(Flags(bob), NPC_PARTY_SELECTED | NPC_PARTY_ACTIVE | NPC_PARTY_FOCUS);
}

TEST_F(PartyTest, JoiningTracksTheMemberAndMarksItsMovementAndLeavingUndoesBoth) {
  NPC_c* ann = Join("ann");
  auto* dug = new NPC_c(50, "dug");
  m_Made.push_back(dug);
  dug->m_bDugIn = 1;
  PartyAdd(dug);
  int count = 0;
  SceneObject_c* const* tracked = TrackedObjectListArray(&count);
  ASSERT_EQ(count, 1) << "a dug-in member is not tracked";
  EXPECT_EQ(tracked[0], ann);
  EXPECT_TRUE(ann->m_MoveCtl.IsPartyMember());
  EXPECT_EQ(ann->m_MoveCtl.m_iPriority, kMovePriorityParty);
  EXPECT_TRUE(dug->m_MoveCtl.IsPartyMember());
  EXPECT_EQ(ann->GetRefCount(), 3u) << "the test's, the party's and the tracked list's";

  PartyRemove(ann);
  TrackedObjectListArray(&count);
  EXPECT_EQ(count, 0);
  EXPECT_FALSE(ann->m_MoveCtl.IsPartyMember());
  EXPECT_NE(ann->m_MoveCtl.m_iPriority, kMovePriorityParty);
  EXPECT_EQ(ann->GetRefCount(), 1u);
  EXPECT_EQ(Flags(ann), 0);
}

TEST_F(PartyTest, FormationPlacesTurnWithTheDirection) {
  const D3DXVECTOR4 point(10.0f, 3.0f, 20.0f, 1.0f);
  struct Case_t {
    int32_t m_iIndex;
    D3DXVECTOR4 m_vDirection;
    float m_fX, m_fZ;  // the expected place
  } const cases[] = {
      {0, D3DXVECTOR4(0, 0, 1, 0), 10.0f, 20.0f},
      {5, D3DXVECTOR4(0, 0, 1, 0), 12.0f, 18.0f},
      {5, D3DXVECTOR4(0, 7, 3, 0), 12.0f, 18.0f},   // only the horizontal part counts
      {1, D3DXVECTOR4(0, 0, -1, 0), 11.0f, 21.0f},  // turned half round
      {2, D3DXVECTOR4(1, 0, 0, 0), 9.0f, 19.0f},    // facing +x: (1, -1) goes to (-1, -1)
      {2, D3DXVECTOR4(-1, 0, 0, 0), 11.0f, 21.0f},  // facing -x: 2 pi less the arc cosine
      {6, D3DXVECTOR4(1, 0, 0, 0), 10.0f, 20.0f},   // past the table: the point itself
      {7, D3DXVECTOR4(0, 0, 1, 0), 10.0f, 20.0f},
      {-1, D3DXVECTOR4(0, 0, 1, 0), 10.0f, 20.0f},
      {5, D3DXVECTOR4(0, 0, 0, 0), 12.0f, 18.0f},                           // no direction: yaw 0
      {5, D3DXVECTOR4(0, 5, 0, 0), 12.0f, 18.0f},                           // straight up: no horizontal part
      {5, D3DXVECTOR4(NAN, 0, 1, 0), 12.0f, 18.0f},                         // no number: yaw 0
      {3, D3DXVECTOR4(1, 0, 1, 0), 10.0f - 2.0f * std::sqrt(2.0f), 20.0f},  // (-2, -2) at 45 degrees
      {3, D3DXVECTOR4(1e-30f, 0, 1e-30f, 0), 8.0f, 18.0f},  // too small to square: no direction
  };
  for (const Case_t& c : cases) {
    SCOPED_TRACE(c.m_iIndex);
    const D3DXVECTOR4 at = FormationPosition(c.m_iIndex, c.m_vDirection, point);
    EXPECT_NEAR(at.x, c.m_fX, 1e-4f);
    EXPECT_NEAR(at.z, c.m_fZ, 1e-4f);
    EXPECT_EQ(at.y, WorldGetGroundHeight(at.x, at.z));
    EXPECT_EQ(at.w, 1.0f);
  }
}

TEST_F(PartyTest, RestTimeIsTheLongestRegenerationOfTheMembersInPlay) {
  // health, max health, health rate, mana, max mana, mana rate per member.
  struct Member_t {
    float m_afValues[6];
    bool m_bDugIn;
  };
  struct Case_t {
    const char* m_pszWhat;
    std::vector<Member_t> m_Members;
    float m_fSeconds;
  } const cases[] = {
      {"full health and mana", {{{100, 100, 1, 50, 50, 1}, false}}, 0.0f},
      {"health missing", {{{40, 100, 2, 50, 50, 1}, false}}, 30.0f},
      {"mana missing", {{{100, 100, 2, 10, 50, 0.5f}, false}}, 80.0f},
      {"dead: 90 % of both missing", {{{0, 100, 1, 0, 50, 1}, false}}, 90.0f},
      {"below 0 counts as dead", {{{-5, 100, 3, 50, 50, 1}, false}}, 30.0f},
      {"the longest member", {{{40, 100, 2, 50, 50, 1}, false}, {{10, 100, 1, 50, 50, 1}, false}}, 90.0f},
      {"a dug-in member is left out",
       {{{40, 100, 2, 50, 50, 1}, false}, {{10, 100, 1, 50, 50, 1}, true}},
       30.0f},
      {"no health regeneration", {{{10, 100, 0, 50, 50, 1}, false}}, 0.0f},
      {"negative regeneration", {{{10, 100, -2, 40, 50, -1}, false}}, 0.0f},
      {"no mana to miss", {{{100, 100, 1, -30, 0, 1}, false}}, 0.0f},
      {"negative mana maximum", {{{100, 100, 1, 0, -10, 1}, false}}, 0.0f},
  };
  for (const Case_t& c : cases) {
    SCOPED_TRACE(c.m_pszWhat);
    for (const Member_t& m : c.m_Members) {
      NPC_c* member = Join("member");
      auto* data = new hxCharacterInfo_c;
      data->m_fHealth = m.m_afValues[0];
      data->m_afCharacteristics[RPG_MAX_HP] = m.m_afValues[1];
      data->m_afCharacteristics[RPG_HP_REGENERATION] = m.m_afValues[2];
      data->m_fMana = m.m_afValues[3];
      data->m_afCharacteristics[RPG_MAX_MP] = m.m_afValues[4];
      data->m_afCharacteristics[RPG_MP_REGENERATION] = m.m_afValues[5];
      member->m_pRpgData = data;
      member->m_bDugIn = m.m_bDugIn ? 1 : 0;
    }
    EXPECT_FLOAT_EQ(PartyRestTime(), c.m_fSeconds / 60.0f / 60.0f * 24.0f);
    PartyRemoveAll();
  }
  EXPECT_EQ(PartyRestTime(), 0.0f) << "an empty party";
}

TEST_F(PartyTest, TheMainHeroCallReadsTheHerosMoneyOnlyWhileItIsAMember) {
  char kept[sizeof(g_EngineSettings.m_szClCharacter)];
  std::memcpy(kept, g_EngineSettings.m_szClCharacter, sizeof(kept));
  std::snprintf(g_EngineSettings.m_szClCharacter, sizeof(kept), "%s", "victor");
  EXPECT_EQ(PartyMainHeroCall(), 0);
  NPC_c* victor = Join("victor");
  auto* data = new hxCharacterInfo_c;
  data->m_iMoney = 321;
  victor->m_pRpgData = data;
  Join("ann");
  EXPECT_EQ(PartyMainHeroCall(), 321);
  PartyRemove(victor);
  EXPECT_EQ(PartyMainHeroCall(), 0);
  std::memcpy(g_EngineSettings.m_szClCharacter, kept, sizeof(kept));
}
}  // namespace
