// PartyEffectsTest.cpp -- the party members' marks: the selection effect following the party
// bits (the active member's own), none for a dead, dug-in or network-managed member, the target
// effect by the state machine's state and order, and what happens to the marks when a target or
// the whole party leaves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HXParticles/SceneFx.h"
#include "characters/CharacterLinks.h"
#include "characters/Party.h"
#include "characters/PartyEffects.h"
#include "characters/Player.h"
#include "characters/PlayerCerebellum.h"
#include "rpg/rpgCharacterInfo.h"
#include "scene/CameraRegistry.h"
#include "scene/SceneFrame.h"
#include "tests/HXParticles/SceneFxTestSupport.h"

namespace {
// A state machine that only reports the state it is given.
class StateOnly_c : public PlayerCerebellum_i {
 public:
  void Run() override { ++m_iRuns; }
  void Update(double) override {}
  int32_t GetStateKind() const override { return m_iKind; }
  String_T<256> GetStateName() const override { return String_T<256>("test"); }
  void OnAttackHit() override {}
  void OnActionAnimationOver() override {}
  void RestorePartyMark() override {}

  int32_t m_iKind = PLAYER_STATE_IDLE;
  int32_t m_iRuns = 0;
};

const char* NameOf(const SceneFx_c* effect) { return effect ? effect->GetTemplate()->m_sName.Get() : ""; }

class PartyEffectsTest : public fxtest::SceneFxTest {
 protected:
  void SetUp() override {
    SceneFxTest::SetUp();
    m_KeptPortraits = g_PartyPortraitHooks;
    m_KeptScreen = g_PartyScreenHooks;
    g_PartyPortraitHooks = {};
    g_PartyScreenHooks = {};
    CameraClearAll();
    for (const char* name :
         {"SELECT_CUR_FX", "SELECT_FX", "TARGET_MOVE_FX", "TARGET_NPC_FX", "TARGET_OBJ_FX"})
      Describe(std::string("fx_new ") + name + "\nfx_light_color 1 1 1 0 0 0");
  }
  void TearDown() override {
    PartyRemoveAll();
    for (NPC_c* character : m_Made) character->Release();
    SceneFxRemoveAll();
    DeferredReleaseFlush();
    CameraClearAll();
    g_PartyPortraitHooks = m_KeptPortraits;
    g_PartyScreenHooks = m_KeptScreen;
    SceneFxTest::TearDown();
  }
  // A living member in the world (the test holds a reference), with a state machine of its own.
  Player_c* Member(const char* name, bool join = true) {
    auto* player = new Player_c(m_uNextId++, name);
    player->m_pRpgData = new rpgCharacterInfo_c;
    player->m_pRpgData->SetHealthValue(10.0f);
    player->PlaceAt(D3DXVECTOR4(static_cast<float>(m_uNextId), 0.0f, 5.0f, 1.0f));
    delete player->m_pCerebellum;
    player->m_pCerebellum = new StateOnly_c;
    m_Made.push_back(player);
    if (join) PartyAdd(player);
    return player;
  }
  static StateOnly_c* States(Player_c* player) { return static_cast<StateOnly_c*>(player->m_pCerebellum); }

  std::vector<NPC_c*> m_Made;
  uint32_t m_uNextId = 30;
  PartyPortraitHooks_t m_KeptPortraits = {};
  PartyScreenHooks_t m_KeptScreen = {};
};

TEST_F(PartyEffectsTest, TheSelectionEffectFollowsThePartyBits) {
  Player_c* ann = Member("ann");
  Player_c* bob = Member("bob");
  EXPECT_STREQ(NameOf(ann->m_pSelectFx), "SELECT_CUR_FX");
  EXPECT_STREQ(NameOf(bob->m_pSelectFx), "SELECT_FX");
  ASSERT_NE(ann->m_pSelectFx, nullptr);
  EXPECT_EQ(ann->m_pSelectFx->GetAttacher(), ann);
  EXPECT_TRUE(ann->m_pSelectFx->m_uFlags & SCENE_OBJECT_ALWAYS_UPDATED) << "it animates through a pause";

  // Another member made active: the marks change places, the old ones leave the world.
  SceneFx_c* old = ann->m_pSelectFx;
  old->AddRef();
  PartySetActive(bob);
  EXPECT_STREQ(NameOf(ann->m_pSelectFx), "SELECT_FX");
  EXPECT_STREQ(NameOf(bob->m_pSelectFx), "SELECT_CUR_FX");
  EXPECT_TRUE(old->m_uFlags & SCENE_OBJECT_REMOVED);
  EXPECT_FALSE(old->m_uFlags & SCENE_OBJECT_ALWAYS_UPDATED);
  DeferredReleaseFlush();
  EXPECT_EQ(old->GetRefCount(), 1u) << "only the test's reference is left";
  old->Release();

  // Deselected: no mark; selected again: the plain one.
  PartyDeselect(ann, false);
  EXPECT_EQ(ann->m_pSelectFx, nullptr);
  PartySelect(ann, false);
  EXPECT_STREQ(NameOf(ann->m_pSelectFx), "SELECT_FX");
  // Leaving the party takes its mark.
  PartyRemove(ann);
  EXPECT_EQ(ann->m_pSelectFx, nullptr);
}

TEST_F(PartyEffectsTest, ADeadDugInOrNetworkManagedMemberGetsNoMarks) {
  struct Case_t {
    const char* m_pszWhat;
    void (*m_pfnMake)(Player_c*);
  } const cases[] = {
      {"dead", [](Player_c* p) { p->m_pRpgData->SetHealthValue(0.0f); }},
      {"dug in", [](Player_c* p) { p->m_bDugIn = 1; }},
      {"network-managed", [](Player_c* p) { p->m_bNetworkManaged = 1; }},
  };
  for (const Case_t& c : cases) {
    SCOPED_TRACE(c.m_pszWhat);
    Player_c* member = Member(c.m_pszWhat, false);
    c.m_pfnMake(member);
    PartyAdd(member);
    member->m_uPartyFlags |= NPC_PARTY_SELECTED;
    UpdateSelectionFx(member);
    EXPECT_EQ(member->m_pSelectFx, nullptr);
    States(member)->m_iKind = PLAYER_STATE_WALK;
    member->m_Order.m_vPosition = D3DXVECTOR4(3, 0, 4, 1);
    UpdateTargetFx(member);
    EXPECT_EQ(member->m_pTargetFx, nullptr);
    PartyRemoveAll();
  }
  // Nor does a character outside the party.
  Player_c* stranger = Member("stranger", false);
  stranger->m_uPartyFlags = NPC_PARTY_SELECTED;
  UpdateSelectionFx(stranger);
  EXPECT_EQ(stranger->m_pSelectFx, nullptr);
}

TEST_F(PartyEffectsTest, TheTargetEffectShowsWhatTheCurrentOrderAimsAtByState) {
  Player_c* ann = Member("ann");
  Player_c* wolf = Member("wolf", false);
  SceneAnimMesh_c* chest = Attacher(20.0f, 1.0f, 30.0f);
  struct Case_t {
    int32_t m_iKind;
    bool m_bPosition, m_bCharacter, m_bObject;  // what the order holds
    const char* m_pszEffect;                    // "" for none
  } const cases[] = {
      {PLAYER_STATE_WALK, true, false, false, "TARGET_MOVE_FX"},
      {PLAYER_STATE_WALK, false, true, true, ""},  // a walk to no point
      {PLAYER_STATE_BASH, true, true, false, "TARGET_NPC_FX"},
      {PLAYER_STATE_TALK, false, true, false, "TARGET_NPC_FX"},
      {PLAYER_STATE_TALK, true, false, true, ""},
      {PLAYER_STATE_PICK_ITEMS, false, false, true, "TARGET_OBJ_FX"},
      {PLAYER_STATE_BREAK_CONTAINERS, false, false, true, "TARGET_OBJ_FX"},
      {PLAYER_STATE_CLICK_LEVER, false, false, true, "TARGET_OBJ_FX"},
      {PLAYER_STATE_CLICK_MOVER, true, true, true, "TARGET_OBJ_FX"},
      {PLAYER_STATE_CLICK_MOVER, true, true, false, ""},
  };
  for (const Case_t& c : cases) {
    SCOPED_TRACE(std::to_string(c.m_iKind) + " " + c.m_pszEffect);
    ann->m_Order.Clear();
    if (c.m_bPosition) ann->m_Order.m_vPosition = D3DXVECTOR4(7.0f, 0.5f, 9.0f, 1.0f);
    if (c.m_bCharacter) (ann->m_Order.m_pCharacter = wolf)->AddRef();
    if (c.m_bObject) (ann->m_Order.m_pObject = chest)->AddRef();
    States(ann)->m_iKind = c.m_iKind;
    UpdateTargetFx(ann);
    EXPECT_STREQ(NameOf(ann->m_pTargetFx), c.m_pszEffect);
    if (!ann->m_pTargetFx) continue;
    EXPECT_TRUE(ann->m_pTargetFx->m_uFlags & SCENE_OBJECT_ALWAYS_UPDATED);
    const D3DXMATRIX& at = ann->m_pTargetFx->GetTransform();
    if (c.m_iKind == PLAYER_STATE_WALK) {
      EXPECT_EQ(D3DXVECTOR4(at._41, at._42, at._43, 1.0f), D3DXVECTOR4(7.0f, 0.5f, 9.0f, 1.0f));
    } else if (c.m_iKind == PLAYER_STATE_BASH || c.m_iKind == PLAYER_STATE_TALK) {
      EXPECT_EQ(ann->m_pTargetFx->GetAttacher(), wolf);
    } else {
      EXPECT_EQ(D3DXVECTOR4(at._41, at._42, at._43, 1.0f), D3DXVECTOR4(20.0f, 1.0f, 30.0f, 1.0f));
    }
  }
  // Idle changes nothing; a finished state takes the mark.
  States(ann)->m_iKind = PLAYER_STATE_PICK_ITEMS;
  UpdateTargetFx(ann);
  SceneFx_c* shown = ann->m_pTargetFx;
  States(ann)->m_iKind = PLAYER_STATE_IDLE;
  UpdateTargetFx(ann);
  EXPECT_EQ(ann->m_pTargetFx, shown);
  RemoveTargetFx(ann);
  EXPECT_EQ(ann->m_pTargetFx, nullptr);
  ann->m_Order.Clear();
  chest->Release();
}

TEST_F(PartyEffectsTest, ATargetThatLeavesDuringABashAndAPartyEmptiedAtAMapChangeLeaveNothingBehind) {
  Player_c* ann = Member("ann");
  Player_c* bob = Member("bob");
  // Bob joined the party and is ann's target: he leaves it while she bashes him, the world lets
  // him go, and the test's reference goes too. Her order forgets him; her mark dies with him.
  (ann->m_Order.m_pCharacter = bob)->AddRef();
  States(ann)->m_iKind = PLAYER_STATE_BASH;
  UpdateTargetFx(ann);
  ASSERT_STREQ(NameOf(ann->m_pTargetFx), "TARGET_NPC_FX");
  PartyRemove(bob);
  EXPECT_EQ(ann->m_Order.m_pCharacter, nullptr);
  EXPECT_EQ(States(bob)->m_iRuns, 1) << "the leaver's state machine decides anew on no orders";
  m_Made.erase(m_Made.begin() + 1);
  bob->Release();  // the target effect still holds him as its attacher
  UpdateTargetFx(ann);
  EXPECT_EQ(ann->m_pTargetFx, nullptr) << "no target left to mark";
  SceneFxRemoveAll();
  DeferredReleaseFlush();

  // Three members with marks; the map change removes every member and every mark.
  Player_c* cid = Member("cid");
  Member("dan");
  (cid->m_Order.m_pCharacter = ann)->AddRef();
  States(cid)->m_iKind = PLAYER_STATE_TALK;
  UpdateTargetFx(cid);
  ASSERT_NE(cid->m_pTargetFx, nullptr);
  PartyRemoveAll();
  EXPECT_EQ(PartyCount(), 0);
  for (NPC_c* character : m_Made) {
    auto* player = static_cast<Player_c*>(character);
    EXPECT_EQ(player->m_pSelectFx, nullptr);
    EXPECT_EQ(player->m_pTargetFx, nullptr);
  }
  EXPECT_EQ(cid->m_Order.m_pCharacter, nullptr) << "orders are cleared on leaving";
}
TEST_F(PartyEffectsTest, ACastsEffectsReplaceTheLastOnesAndGoWhenItsAnimationEnds) {
  for (const char* name : {"GATHER_FX", "EXTRA_FX", "OBJECT_FX", "SPARK_FX"})
    Describe(std::string("fx_new ") + name + "\nfx_light_color 1 1 1 0 0 0");
  const CharacterLinks_t kept = g_CharacterLinks;
  // Spell 1 shows one effect where the caster stands and two riding it, past five nothing more,
  // and hides the weapon; spell 2 shows one; spell 3 is no spell.
  g_CharacterLinks.m_pfnSpellCastEffects = [](int32_t page, int32_t, CharacterCastEffects_t* effects) {
    if (page == 3) return false;
    *effects = CharacterCastEffects_t();
    if (page == 2) {
      effects->m_aapNames[0][0] = "SPARK_FX";
      effects->m_aiCounts[0] = 1;
      return true;
    }
    effects->m_aapNames[0][0] = "GATHER_FX";
    effects->m_aapNames[1][0] = "EXTRA_FX";
    effects->m_aapNames[1][1] = "";  // an empty name shows nothing
    for (int32_t i = 0; i < kCastEffectsPerList; ++i) effects->m_aapNames[2][i] = i == 0 ? "OBJECT_FX" : "";
    effects->m_aiCounts[0] = 1, effects->m_aiCounts[1] = 2, effects->m_aiCounts[2] = 9;
    effects->m_bFadeAttachments = 1;
    return true;
  };
  Player_c* ann = Member("ann");
  ann->StartCastEffects(1, 0);
  EXPECT_STREQ(NameOf(ann->m_aapCastFx[0][0]), "GATHER_FX");
  EXPECT_STREQ(NameOf(ann->m_aapCastFx[1][0]), "EXTRA_FX");
  EXPECT_EQ(ann->m_aapCastFx[1][1], nullptr);
  EXPECT_STREQ(NameOf(ann->m_aapCastFx[2][0]), "OBJECT_FX");
  ASSERT_NE(ann->m_aapCastFx[0][0], nullptr);
  EXPECT_EQ(ann->m_aapCastFx[0][0]->GetAttacher(), nullptr) << "where it stands";
  EXPECT_EQ(ann->m_aapCastFx[1][0]->GetAttacher(), ann) << "riding it";
  EXPECT_EQ(ann->m_bAttachmentsFaded, 1);

  // The next cast's effects replace them; the old ones leave the world.
  SceneFx_c* old = ann->m_aapCastFx[1][0];
  old->AddRef();
  ann->StartCastEffects(2, 0);
  EXPECT_STREQ(NameOf(ann->m_aapCastFx[0][0]), "SPARK_FX");
  EXPECT_EQ(ann->m_aapCastFx[1][0], nullptr);
  EXPECT_TRUE(old->m_uFlags & SCENE_OBJECT_REMOVED);
  old->Release();
  // The cast animation's end takes them, as does a cast of no spell.
  ann->OnCastAnimationOver();
  EXPECT_EQ(ann->m_aapCastFx[0][0], nullptr);
  ann->StartCastEffects(2, 0);
  ann->StartCastEffects(3, 0);
  EXPECT_EQ(ann->m_aapCastFx[0][0], nullptr);
  // Leaving the party takes them with the marks.
  ann->StartCastEffects(1, 0);
  PartyRemove(ann);
  EXPECT_EQ(ann->m_aapCastFx[0][0], nullptr);
  EXPECT_EQ(ann->m_aapCastFx[2][0], nullptr);
  g_CharacterLinks = kept;
}
}  // namespace
