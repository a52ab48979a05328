// WalkerStatesTest.cpp -- the walking character's states: idle kinds and their timers, turns and
// their time, hit reactions, holds, stuns, custom animations, knock-backs, attacks and their
// markers, the talk gestures, and the walk of the controller's motion.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <string>
#include <vector>

#include "characters/AIScheduler.h"
#include "characters/CharacterClasses.h"
#include "characters/CharacterHighlight.h"
#include "characters/CharacterSight.h"
#include "HXWorld/LandGrid.h"
#include "HXWorld/TesselLandObject.h"
#include "HXWorld/TesselWorld.h"
#include "characters/NavGrid.h"
#include "characters/Party.h"
#include "characters/UnseenCharacters.h"
#include "core/CallbackLists.h"
#include "core/CurrentWorld.h"
#include "scene/SceneFrame.h"
#include "core/ModuleQrnConfig.h"
#include "core/FileSystem.h"
#include "core/NamedRandomGenerators.h"
#include "core/Serializer.h"
#include "platform/crt/CrtRandom.h"
#include "rpg/rpgCharacterInfo.h"
#include "scene/ColMesh.h"
#include "scene/ColMeshClass.h"
#include "scene/RawAnimation.h"
#include "tests/characters/CharacterTestSupport.h"
#include "tools/AnimationFiles.h"
#include "tools/CollisionMeshes.h"

namespace {

constexpr uint32_t kIdle = AnimCode("idle"), kBattle = AnimCode("bidl"), kRelaxed = AnimCode("fidl");
constexpr uint32_t kLeft = AnimCode("rotl"), kRight = AnimCode("rotr"), kDamage = AnimCode("dmdg");
constexpr uint32_t kAttack = AnimCode("atck"), kCustom = AnimCode("cstm"), kWalk = AnimCode("walk");

Animation_c* Frames(int frames) {
  RawAnimationData_c* raw = AnimationFilesMakeRaw(AnimationFilesFigureWalk(frames), nullptr);
  Animation_c* animation = raw->CreateAnimation();
  raw->Release();
  return animation;
}

// The walker's pers turns at half a turn a second; its states are made in memory.
class WalkerStatesTest : public chartest::CharacterTest {
 protected:
  void FillMedia() override {
    CharacterTest::FillMedia();
    const std::string legs = "pers_anim_state { state = \"walk\" }\npers_anim_state { state = \"run \" }\n";
    test::WriteFile(
        m_sMedia + "/turner.per",
        chartest::Per("villager.msh",
                      "body_width = 0.8 walk_game_speed = 2 walk_anim_speed = 2 run_game_speed = 4 "
                      "run_anim_speed = 4 rotation_game_speed = 0.5 scale = 1",
                      legs));
    test::WriteFile(
        m_sMedia + "/stiff.per",
        chartest::Per("villager.msh",
                      "body_width = 0.8 walk_game_speed = 2 walk_anim_speed = 2 run_game_speed = 4 "
                      "run_anim_speed = 4 rotation_game_speed = 0 scale = 1",
                      legs));
  }
  void SetUp() override {
    CharacterTest::SetUp();
    FillStorage(&m_Storage, true);
    FillStorage(&m_NoTurns, false);
  }
  void TearDown() override {
    PartyRemoveAll();
    for (NPC_c* character : m_Made) character->Release();
    m_Made.clear();
    g_CharacterLinks = m_SavedLinks;
    CharacterTest::TearDown();
  }

  static void FillStorage(TesselAnimStorage_c* storage, bool turns) {
    for (const char* name :
         {"idle", "bidl", "fidl", "walk", "dmdg", "cstm", "die ", "talk", "yes ", "no  ", "duno"})
      storage->AddSingle(AnimStateFromString(name), Frames(10), 1, 0, 0, 10, -1, -1, 9);
    storage->Declare(kWalk)->SetFlag(ANIM_STATE_LOOPING, true);
    if (turns)
      for (uint32_t code : {kLeft, kRight}) {
        storage->AddSingle(code, Frames(10), 1, 0, 0, 10, -1, -1, 9);
        storage->Declare(code)->SetFlag(ANIM_STATE_LOOPING, true);
      }
    // The attack: 30 frames, its hit at frame 10 and its end marker at 20.
    storage->AddSingle(kAttack, Frames(30), 1, 0, 10, 20, -1, -1, 9);
    storage->Declare(kAttack)->m_uHalf = 1;
    storage->Normalize();
  }

  NPC_Walker_c* Make(const char* pers = "turner", bool turns = true, int32_t characterClass = 0) {
    NPC_c* made = CreateCharacter(pers, "", characterClass, 0.0f, false);
    EXPECT_NE(made, nullptr) << pers;
    auto* walker = dynamic_cast<NPC_Walker_c*>(made);
    if (!walker) return nullptr;
    m_Made.push_back(walker);
    walker->InitAnimations(turns ? &m_Storage : &m_NoTurns, 1.0f, 1.0f, 1.0f);
    Rpg(walker)->SetHealthValue(50.0f);
    walker->m_bNetworkManaged = 0;
    // The first idle frame takes the reset pose; the idle animation starts at once after it.
    walker->m_dIdleAnimDelay = 0.0;
    Step(walker, 0.0);
    return walker;
  }
  // One frame of the walker's own: its actor's update (animations and turns), then its motion step.
  static void Step(NPC_Walker_c* walker, double dt) {
    walker->TesselAnimatedActor_c::Update(dt);
    walker->MotionStep(dt);
  }
  static void Run(NPC_Walker_c* walker, double seconds, double dt = 0.05) {
    for (double t = 0.0; t < seconds - 1e-9; t += dt) Step(walker, dt);
  }

  TesselAnimStorage_c m_Storage;
  TesselAnimStorage_c m_NoTurns;
  std::vector<NPC_c*> m_Made;
};

TEST_F(WalkerStatesTest, ANewWalkerIdlesAfterItsOwnRandomDelayInTheNormalKind) {
  g_CommonRandom.SetSeed(99);
  std::vector<double> delays;
  for (int i = 0; i < 4; ++i) {
    auto* walker = new NPC_Walker_c(100 + i, "wolf");
    EXPECT_EQ(walker->m_MainState, WALKER_STATE_IDLE);
    EXPECT_EQ(walker->m_iIdleKind, WALKER_IDLE_NORMAL);
    EXPECT_EQ(walker->m_bResetPose, 1);
    EXPECT_GE(walker->m_dIdleAnimDelay, 0.0);
    EXPECT_LT(walker->m_dIdleAnimDelay, 12.0);
    delays.push_back(walker->m_dIdleAnimDelay);
    walker->Release();
  }
  // Walkers made together do not idle in step.
  EXPECT_NE(delays[0], delays[1]);
  EXPECT_NE(delays[1], delays[2]);
}

TEST_F(WalkerStatesTest, SetIdleTurnsANormalIdleIntoABattleIdleRightAfterAHostileWasSeen) {
  const struct {
    float m_fCooldown;
    int32_t m_iAsked;
    int32_t m_iKind;
  } kCases[] = {{30.0f, WALKER_IDLE_NORMAL, WALKER_IDLE_BATTLE},
                {29.5f, WALKER_IDLE_NORMAL, WALKER_IDLE_NORMAL},
                {0.0f, WALKER_IDLE_NORMAL, WALKER_IDLE_NORMAL},
                {30.0f, WALKER_IDLE_RELAXED, WALKER_IDLE_RELAXED}};
  for (const auto& each : kCases) {
    NPC_Walker_c* walker = Make();
    walker->SetAnimState(WALKER_STATE_HOLD, WALKER_STATE_NONE);
    walker->m_pRpgData->SetVoiceCooldown(each.m_fCooldown);
    walker->m_dAlertTimer = 3.0;
    walker->SetIdle(each.m_iAsked, true);
    EXPECT_EQ(walker->m_iIdleKind, each.m_iKind) << each.m_fCooldown;
    EXPECT_TRUE(walker->IsIdle(true));
    EXPECT_EQ(walker->m_dAlertTimer, 0.0);
    EXPECT_EQ(walker->m_bAttachmentsFaded, each.m_iKind == WALKER_IDLE_RELAXED ? 1 : 0);
  }
  // An idle walker stays as it is; with a secondary state running it is not idle enough.
  NPC_Walker_c* walker = Make();
  walker->m_dAlertTimer = 3.0;
  walker->SetIdle(WALKER_IDLE_BATTLE, true);
  EXPECT_EQ(walker->m_iIdleKind, WALKER_IDLE_NORMAL);
  EXPECT_EQ(walker->m_dAlertTimer, 3.0);
  walker->SetAnimState(WALKER_STATE_IDLE, WALKER_SUBSTATE_TALK);
  EXPECT_TRUE(walker->IsIdle(false));
  EXPECT_FALSE(walker->IsIdle(true));
  walker->SetIdle(WALKER_IDLE_BATTLE, false);
  EXPECT_EQ(walker->m_SubState, WALKER_SUBSTATE_TALK);
}

TEST_F(WalkerStatesTest, IdleKindsCalmAndRelaxWithTimeAndTheRelaxedIdlePlaysOnce) {
  NPC_Walker_c* walker = Make();
  Step(walker, 0.05);
  EXPECT_TRUE(walker->IsAnimStatePlaying(kIdle, true));
  walker->m_iIdleKind = WALKER_IDLE_BATTLE;
  walker->m_dAlertTimer = 0.0;
  walker->m_bAnimRestart = 1;
  Step(walker, 0.05);
  EXPECT_TRUE(walker->IsAnimStatePlaying(kBattle, true));
  // A battle idle calms after 15 s without a hostile character, a normal one relaxes after 45 s.
  Run(walker, 14.8);
  EXPECT_EQ(walker->m_iIdleKind, WALKER_IDLE_BATTLE);
  Run(walker, 0.3);
  EXPECT_EQ(walker->m_iIdleKind, WALKER_IDLE_NORMAL);
  EXPECT_LE(walker->m_dAlertTimer, 0.25);
  Run(walker, 44.5);
  EXPECT_EQ(walker->m_iIdleKind, WALKER_IDLE_NORMAL);
  Run(walker, 0.6);
  EXPECT_EQ(walker->m_iIdleKind, WALKER_IDLE_RELAXED);
  EXPECT_EQ(walker->m_bAttachmentsFaded, 1);
  // 'fidl' plays once, then the walker idles normally.
  Step(walker, 0.05);
  EXPECT_TRUE(walker->IsAnimStatePlaying(kRelaxed, true));
  EXPECT_EQ(walker->m_bRelaxPlayed, 1);
  Run(walker, 1.0);
  EXPECT_EQ(walker->m_iIdleKind, WALKER_IDLE_NORMAL);
  EXPECT_EQ(walker->m_bRelaxPlayed, 0);
  EXPECT_EQ(walker->m_bAttachmentsFaded, 0);
}

TEST_F(WalkerStatesTest, AQuarterTurnAtHalfATurnASecondTakesHalfASecondEitherWay) {
  const struct {
    float m_fX;
    int32_t m_iState;
    uint32_t m_uCode;
  } kCases[] = {{-1.0f, WALKER_STATE_TURN_RIGHT, kRight}, {1.0f, WALKER_STATE_TURN_LEFT, kLeft}};
  for (const auto& each : kCases) {
    NPC_Walker_c* walker = Make();
    walker->m_iTurnPriority = 3;
    walker->m_bTurnRequested = 1;
    walker->m_vTurnDirection = D3DXVECTOR4(each.m_fX, 0.0f, 0.0f, 0.0f);
    Step(walker, 0.0);
    EXPECT_EQ(walker->m_MainState, each.m_iState) << each.m_fX;
    EXPECT_TRUE(walker->IsAnimStatePlaying(each.m_uCode, false));
    EXPECT_EQ(walker->m_bTurnRequested, 0);
    Run(walker, 0.45);
    EXPECT_TRUE(walker->IsTurning()) << each.m_fX;
    Run(walker, 0.1);
    EXPECT_FALSE(walker->IsTurning()) << each.m_fX;
    Step(walker, 0.05);
    EXPECT_TRUE(walker->IsIdle(true)) << each.m_fX;
    EXPECT_EQ(walker->m_iTurnPriority, 0);
    D3DXVECTOR4 facing;
    walker->GetDirection(&facing);
    EXPECT_NEAR(facing.x, each.m_fX, 1e-3f);
  }
}

TEST_F(WalkerStatesTest, APersThatCannotTurnFacesAtOnceAndAMissingTurnAnimationWarnsAndTurns) {
  NPC_Walker_c* stiff = Make("stiff");
  stiff->m_bTurnRequested = 1;
  stiff->m_vTurnDirection = D3DXVECTOR4(0.0f, 0.0f, -1.0f, 0.0f);
  Step(stiff, 0.0);
  Step(stiff, 0.001);
  EXPECT_FALSE(stiff->IsTurning());
  D3DXVECTOR4 facing;
  stiff->GetDirection(&facing);
  EXPECT_NEAR(facing.z, -1.0f, 1e-3f);
  EXPECT_FALSE(std::isnan(facing.x));

  NPC_Walker_c* plain = Make("turner", false);
  Warnings().clear();
  plain->m_bTurnRequested = 1;
  plain->m_vTurnDirection = D3DXVECTOR4(1.0f, 0.0f, 0.0f, 0.0f);
  Step(plain, 0.0);
  EXPECT_EQ(plain->m_MainState, WALKER_STATE_TURN_LEFT);
  bool warned = false;
  for (const std::string& text : Warnings())
    warned |= text.find("No animation rotate left in 'turner'") != std::string::npos;
  EXPECT_TRUE(warned);
  Run(plain, 0.6);
  EXPECT_TRUE(plain->IsIdle(true));

  // A request without a direction, or for the facing itself, is no turn.
  for (const D3DXVECTOR4& direction :
       {D3DXVECTOR4(0, 0, 0, 0), D3DXVECTOR4(1, 0, 0, 0), D3DXVECTOR4(NAN, 0, 1, 0)}) {
    plain->m_bTurnRequested = 1;
    plain->m_vTurnDirection = direction;
    Step(plain, 0.05);
    EXPECT_TRUE(plain->IsIdle(true));
  }
}

TEST_F(WalkerStatesTest, AHitReactsWithTheBlocksRaisedUntilItIsOverAndACustomAnimationIgnoresHits) {
  NPC_Walker_c* walker = Make();
  walker->RequestHitReaction(true);
  Step(walker, 0.0);
  EXPECT_EQ(walker->m_MainState, WALKER_STATE_HIT_REACTION);
  EXPECT_TRUE(walker->IsAnimStatePlaying(kDamage, false));
  for (int32_t block : {NPC_BLOCK_CAST, NPC_BLOCK_MOVE, NPC_BLOCK_TURN})
    EXPECT_EQ(walker->m_aBlockCounters[block], 1);
  EXPECT_EQ(walker->m_aBlockCounters[NPC_BLOCK_INTERACT], 0);
  EXPECT_EQ(walker->m_bHitReaction, 0);
  Run(walker, 1.0);
  EXPECT_TRUE(walker->IsIdle(true));
  EXPECT_EQ(walker->m_iIdleKind, WALKER_IDLE_BATTLE);
  for (int32_t counter : walker->m_aBlockCounters) EXPECT_EQ(counter, 0);

  walker->PlayAnimation(AnimCode("wave"), false, false, 1.0f);
  Step(walker, 0.0);
  EXPECT_EQ(walker->m_MainState, WALKER_STATE_CUSTOM_ANIM);
  EXPECT_EQ(walker->m_SubState, WALKER_SUBSTATE_EMPTY);
  EXPECT_EQ(walker->m_iAnimPlaying, AnimCode("wave"));
  walker->RequestHitReaction(false);
  Step(walker, 0.05);
  EXPECT_EQ(walker->m_MainState, WALKER_STATE_CUSTOM_ANIM);
  // A knock-back ends the custom animation and reports it finished.
  const int32_t finished = walker->m_iCustomFinished;
  EXPECT_TRUE(walker->KnockBack(D3DXVECTOR4(0.0f, 0.0f, 0.0f, 0.0f)));
  EXPECT_EQ(walker->m_MainState, WALKER_STATE_KNOCKED_BACK);
  EXPECT_EQ(walker->m_iCustomFinished, finished + 1);
  EXPECT_EQ(walker->m_uLastCustomFinished, AnimCode("wave"));
  EXPECT_EQ(walker->m_iAnimPlaying, 0u);
  Run(walker, 1.0);
  EXPECT_TRUE(walker->IsIdle(true));
  for (int32_t counter : walker->m_aBlockCounters) EXPECT_EQ(counter, 0);
}

// An events object that writes down the states it hears of.
class StateLog_c : public hxEventsCharacter_c {
 public:
  explicit StateLog_c(std::vector<std::string>* log) : m_pLog(log) {}
  void OnAnimStateEnter(uint32_t code) override { m_pLog->push_back("enter " + Text(code)); }
  void OnAnimStateLeave(uint32_t code) override { m_pLog->push_back("leave " + Text(code)); }
  static std::string Text(uint32_t code) {
    return {char(code >> 24), char(code >> 16), char(code >> 8), char(code)};
  }
  std::vector<std::string>* m_pLog;
};

TEST_F(WalkerStatesTest, TheEventsObjectHearsEachCustomStateLeftBeforeTheNextEntered) {
  NPC_Walker_c* walker = Make();
  std::vector<std::string> log;
  walker->SetEvents(new StateLog_c(&log));
  walker->PlayAnimation(AnimCode("wave"), false, false, 1.0f);
  Step(walker, 0.0);
  walker->PlayAnimation(AnimCode("bow "), false, false, 1.0f);
  Step(walker, 0.05);
  EXPECT_TRUE(walker->KnockBack(D3DXVECTOR4(0.0f, 0.0f, 0.0f, 0.0f)));
  EXPECT_EQ(log, (std::vector<std::string>{"enter wave", "leave wave", "enter bow ", "leave bow "}));
}

TEST_F(WalkerStatesTest, AKnockBackIsRefusedToPlayersAndChangesNothingForTheDying) {
  NPC_Walker_c* walker = Make();
  walker->m_bPlayer = 1;
  EXPECT_FALSE(walker->KnockBack(D3DXVECTOR4(1, 0, 0, 0)));
  EXPECT_TRUE(walker->IsIdle(true));
  walker->m_bPlayer = 0;
  Rpg(walker)->SetHealthValue(0.0f);
  Step(walker, 0.05);
  EXPECT_EQ(walker->m_MainState, WALKER_STATE_DYING);
  EXPECT_TRUE(walker->KnockBack(D3DXVECTOR4(1, 0, 0, 0)));
  EXPECT_EQ(walker->m_MainState, WALKER_STATE_DYING);
  EXPECT_EQ(walker->m_vKnockback, D3DXVECTOR4(0, 0, 0, 0));
}

TEST_F(WalkerStatesTest, ATeleportFadesOutMovesWhileUnseenFadesInAndIdles) {
  NPC_Walker_c* walker = Make();
  walker->SetPosition(D3DXVECTOR4(1, 0, 1, 1));
  const D3DXVECTOR4 target(6, 0, 8, 1);
  walker->Teleport(target, false);
  EXPECT_EQ(walker->m_MainState, WALKER_STATE_TELEPORT_OUT);
  EXPECT_EQ(walker->m_vTeleportTarget, target);
  // It stays where it stood while it fades out.
  Run(walker, 0.2);
  EXPECT_EQ(walker->m_MainState, WALKER_STATE_TELEPORT_OUT);
  EXPECT_EQ(walker->GetPosition()->x, 1.0f);
  EXPECT_LT(walker->SceneSpotlitObject_c::m_fOpacity, 1.0f);
  // Faded, it is at the target and fades in; then it idles, seen again.
  Run(walker, 0.6);
  EXPECT_EQ(walker->GetPosition()->x, 6.0f);
  EXPECT_EQ(walker->GetPosition()->z, 8.0f);
  Run(walker, 0.8);
  EXPECT_TRUE(walker->IsIdle(true)) << walker->m_MainState;
  EXPECT_EQ(walker->SceneSpotlitObject_c::m_fOpacity, 1.0f);
  EXPECT_EQ(walker->m_iIdleKind, WALKER_IDLE_NORMAL);
}

TEST_F(WalkerStatesTest, OnlyALivingWalkerThatMayMoveTeleportsUnlessForcedAndAHitEndsItShownAtOnce) {
  struct Case {
    const char* m_pWhat;
    float m_fHealth;
    bool m_bBlocked, m_bForce, m_bTeleports;
  };
  const Case cases[] = {
      {"free", 50.0f, false, false, true},
      {"dead", 0.0f, false, true, false},
      {"blocked", 50.0f, true, false, false},
      {"blocked, forced", 50.0f, true, true, true},
  };
  for (const Case& c : cases) {
    NPC_Walker_c* walker = Make();
    Rpg(walker)->SetHealthValue(c.m_fHealth);
    walker->m_aBlockCounters[NPC_BLOCK_MOVE] = c.m_bBlocked ? 1 : 0;
    walker->Teleport(D3DXVECTOR4(5, 0, 5, 1), c.m_bForce);
    EXPECT_EQ(walker->m_MainState == WALKER_STATE_TELEPORT_OUT, c.m_bTeleports) << c.m_pWhat;
    walker->m_aBlockCounters[NPC_BLOCK_MOVE] = 0;
  }
  // A hit while fading out: the character shows again at once and reacts, where it stands.
  NPC_Walker_c* walker = Make();
  walker->Teleport(D3DXVECTOR4(5, 0, 5, 1), false);
  Run(walker, 0.1);
  walker->m_bHitReaction = 1;
  Step(walker, 0.05);
  EXPECT_EQ(walker->SceneSpotlitObject_c::m_fOpacity, 1.0f);
  EXPECT_EQ(walker->m_MainState, WALKER_STATE_HIT_REACTION);
  EXPECT_EQ(walker->GetPosition()->x, 0.0f);
}

TEST_F(WalkerStatesTest, AHoldStartedTwiceNeedsTwoReleasesAndTheDyingCannotBeHeld) {
  NPC_Walker_c* walker = Make();
  EXPECT_TRUE(walker->Hold(true, false));
  EXPECT_TRUE(walker->Hold(true, true));
  EXPECT_EQ(walker->m_MainState, WALKER_STATE_HOLD);
  EXPECT_TRUE(walker->IsHeld());
  EXPECT_EQ(walker->m_aBlockCounters[NPC_BLOCK_MOVE], 1);
  EXPECT_EQ(walker->m_bHoldWithHit, 0);
  Step(walker, 0.05);
  EXPECT_TRUE(walker->IsAnimStatePlaying(kBattle, false));
  EXPECT_TRUE(walker->Hold(false, false));
  EXPECT_EQ(walker->m_MainState, WALKER_STATE_HOLD);
  EXPECT_TRUE(walker->Hold(false, false));
  EXPECT_TRUE(walker->IsIdle(true));
  EXPECT_EQ(walker->m_aBlockCounters[NPC_BLOCK_MOVE], 0);
  EXPECT_TRUE(walker->Hold(false, false));
  EXPECT_EQ(walker->m_iHoldCount, 0);

  // A hold with a hit plays the hit reaction and stands still two thirds into it.
  EXPECT_TRUE(walker->Hold(true, true));
  EXPECT_TRUE(walker->IsAnimStatePlaying(kDamage, false));
  Run(walker, 0.3);
  EXPECT_EQ(walker->m_MainState, WALKER_STATE_HOLD_STILL);

  for (int32_t state :
       {WALKER_STATE_DYING, WALKER_STATE_CORPSE, WALKER_STATE_CUSTOM_ANIM, WALKER_STATE_TELEPORT_IN}) {
    walker->SetAnimState(state, WALKER_STATE_NONE);
    walker->m_iHoldCount = 2;
    EXPECT_FALSE(walker->Hold(true, false)) << state;
    EXPECT_EQ(walker->m_iHoldCount, 0);
  }
}

TEST_F(WalkerStatesTest, AStunHoldsOnItsFirstActivationOnlyAndReleasesAtItsLast) {
  NPC_Walker_c* walker = Make();
  walker->StunEffect(true);
  EXPECT_EQ(walker->m_MainState, WALKER_STATE_HELD_BY_EFFECT);
  EXPECT_EQ(walker->m_iHeldAnimTag, AnimCode("stun"));
  EXPECT_TRUE(walker->IsAnimStatePlaying(kCustom, false));
  for (int32_t counter : walker->m_aBlockCounters) EXPECT_EQ(counter, 1);
  // A second stun only counts.
  walker->StunEffect(true);
  EXPECT_EQ(walker->m_iStunCount, 2);
  for (int32_t counter : walker->m_aBlockCounters) EXPECT_EQ(counter, 1);
  walker->StunEffect(false);
  Step(walker, 0.05);
  EXPECT_EQ(walker->m_MainState, WALKER_STATE_HELD_BY_EFFECT);
  walker->StunEffect(false);
  EXPECT_EQ(walker->m_iHeldAnimTag, 0u);
  Step(walker, 0.05);
  EXPECT_TRUE(walker->IsIdle(true));
  EXPECT_FALSE(walker->IsAnimStatePlaying(kCustom, true));
  // The released walker may move again.
  for (int32_t counter : walker->m_aBlockCounters) EXPECT_EQ(counter, 0);
  EXPECT_TRUE(walker->CanMove(false));
}

// Spell information as the attack reads it, set by each test.
CharacterSpellSwing_t g_Swing;
bool g_bSpellThere = true;

TEST_F(WalkerStatesTest, AnAttackFitsTheCastTimeIntoItsAnimationAndReportsItsMarkers) {
  g_CharacterLinks.m_pfnSpellTableGet = [](int32_t, int32_t, int32_t* kind, uint32_t* flags) {
    *kind = 0, *flags = 0;
    return g_bSpellThere;
  };
  g_CharacterLinks.m_pfnSpellSwingInfo = [](NPC_c*, int32_t, int32_t, CharacterSpellSwing_t* swing) {
    *swing = g_Swing;
    return g_bSpellThere;
  };
  const struct {
    float m_fCastTime;
    float m_fRate;
  } kCases[] = {{0.5f, 60.0f}, {2.0f, 30.0f}, {0.0f, 30.0f}, {-1.0f, 30.0f}, {0.25f, 120.0f}};
  for (const auto& each : kCases) {
    NPC_Walker_c* walker = Make();
    g_Swing = CharacterSpellSwing_t();
    g_Swing.m_fCastTime = each.m_fCastTime;
    walker->PlayAttack(AnimCode("slsh"), AnimCode("stab"), 1, 2);
    EXPECT_EQ(walker->m_iAttackAnim, kAttack);
    EXPECT_EQ(walker->m_SubState, WALKER_SUBSTATE_ATTACK);
    EXPECT_FLOAT_EQ(walker->GetInstance().Get(kAttack)->m_fRate, each.m_fRate) << each.m_fCastTime;
  }

  // At 30 frames a second: the hit at frame 10, the end marker at 20, the end at 30.
  NPC_Walker_c* walker = Make();
  g_Swing.m_fCastTime = 1.0f;
  walker->PlayAttack(kAttack, 0, 1, 2);
  EXPECT_FALSE(walker->ReadyForAttack());
  Run(walker, 0.2);
  EXPECT_EQ(walker->m_iAttackHits, 0);
  Run(walker, 0.2);
  EXPECT_EQ(walker->m_iAttackHits, 1);
  EXPECT_EQ(walker->m_bEndMarkPending, 1);
  Run(walker, 0.3);
  EXPECT_EQ(walker->m_bEndMarkPending, 0);
  EXPECT_TRUE(walker->ReadyForAttack());
  Run(walker, 0.5);
  EXPECT_EQ(walker->m_SubState, WALKER_STATE_NONE);
  EXPECT_EQ(walker->m_iIdleKind, WALKER_IDLE_BATTLE);
  EXPECT_EQ(walker->m_iAttackHits, 1);

  // A cast asked for with its animation is made at the hit frame, not before; an attack that ends
  // before its hit frame makes none.
  g_CharacterLinks.m_pfnCastAllowed = [](NPC_c*, int32_t, int32_t, NPC_c*) { return true; };
  const D3DXVECTOR4 from(0.0f, 1.0f, 0.0f, 1.0f), to(4.0f, 1.0f, 4.0f, 1.0f);
  NPC_Walker_c* caster = Make();
  ASSERT_TRUE(caster->StartCast(1, 2, nullptr, false, true, false, false, from, to));
  EXPECT_EQ(caster->m_SubState, WALKER_SUBSTATE_ATTACK);
  Run(caster, 0.2);
  EXPECT_TRUE(caster->HasPendingCast());
  Run(caster, 0.2);
  EXPECT_FALSE(caster->HasPendingCast());
  EXPECT_EQ(caster->m_iAttackHits, 1);
  EXPECT_FALSE(caster->StartCast(1, 2, nullptr, false, true, false, false, from, to));  // not ready yet
  Run(caster, 1.0);
  ASSERT_TRUE(caster->StartCast(1, 2, nullptr, false, true, false, false, from, to));
  caster->EndAttack();
  EXPECT_FALSE(caster->HasPendingCast());

  // No spell there, or a dead attacker: no attack.
  g_bSpellThere = false;
  NPC_Walker_c* idle = Make();
  idle->PlayAttack(kAttack, 0, 1, 2);
  EXPECT_EQ(idle->m_SubState, WALKER_STATE_NONE);
  g_bSpellThere = true;
  idle->PlayAttack(kAttack, 0, -1, 2);
  EXPECT_EQ(idle->m_SubState, WALKER_STATE_NONE);
  Rpg(idle)->SetHealthValue(0.0f);
  idle->PlayAttack(kAttack, 0, 1, 2);
  EXPECT_EQ(idle->m_SubState, WALKER_STATE_NONE);
}

TEST_F(WalkerStatesTest, TheAttackBoostFitsTheAnimationIntoTheDelayAndARequestWaitsForTheEndMarker) {
  // The attack animation has 30 frames: one second as made.
  NPC_Walker_c* walker = Make();
  const struct {
    float m_fDelay;
    float m_fBoost;
  } kCases[] = {{0.5f, 2.0f}, {0.25f, 4.0f}, {1.0f, 1.0f}, {3.0f, 1.0f}, {0.0f, 1.0f}, {-2.0f, 1.0f}};
  for (const auto& each : kCases)
    EXPECT_FLOAT_EQ(walker->AttackAnimBoost(each.m_fDelay), each.m_fBoost) << each.m_fDelay;
  // Without an attack animation the boost is none.
  walker->m_iAttackAnim = AnimCode("none");
  EXPECT_FLOAT_EQ(walker->AttackAnimBoost(0.5f), 1.0f);

  g_CharacterLinks.m_pfnSpellTableGet = [](int32_t, int32_t, int32_t* kind, uint32_t* flags) {
    *kind = 0, *flags = 0;
    return true;
  };
  g_CharacterLinks.m_pfnSpellSwingInfo = [](NPC_c*, int32_t, int32_t, CharacterSpellSwing_t* swing) {
    *swing = CharacterSpellSwing_t();
    swing->m_fCastTime = 1.0f;
    return true;
  };
  NPC_Walker_c* attacker = Make();
  EXPECT_TRUE(attacker->RequestAttack(kAttack, 0, 1, 2));
  EXPECT_EQ(attacker->m_SubState, WALKER_SUBSTATE_ATTACK);
  // Before the end marker (frame 20) the running attack goes on; after it the next one starts.
  Run(attacker, 0.4);
  const int32_t over = attacker->m_iActionOvers;
  EXPECT_FALSE(attacker->RequestAttack(kAttack, 0, 1, 2));
  EXPECT_EQ(attacker->m_iActionOvers, over);
  Run(attacker, 0.3);
  EXPECT_TRUE(attacker->RequestAttack(kAttack, 0, 1, 2));
  EXPECT_EQ(attacker->m_iActionOvers, over + 1);
  EXPECT_EQ(attacker->m_SubState, WALKER_SUBSTATE_ATTACK);
  EXPECT_EQ(attacker->m_bEndMarkPending, 1);
}

TEST_F(WalkerStatesTest, OnlyAVisibleMeleeSwingOfATrailedSpellWithoutProjectilesDrawsATrail) {
  g_CharacterLinks.m_pfnSpellSwingInfo = [](NPC_c*, int32_t, int32_t, CharacterSpellSwing_t* swing) {
    *swing = g_Swing;
    return true;
  };
  const struct {
    int32_t m_iKind;
    uint8_t m_bNoTrail;
    int32_t m_iProjectiles;
    bool m_bVisible;
    bool m_bSwing;
  } kCases[] = {{1, 0, 0, true, true},  {10, 0, 0, true, true}, {0, 0, 0, true, false},
                {5, 0, 0, true, false}, {9, 0, 0, true, false}, {1, 1, 0, true, false},
                {1, 0, 2, true, false}, {1, 0, 0, false, false}};
  NPC_Walker_c* walker = Make();
  for (const auto& each : kCases) {
    g_Swing = CharacterSpellSwing_t();
    g_Swing.m_iKind = each.m_iKind, g_Swing.m_bNoTrail = each.m_bNoTrail,
    g_Swing.m_iProjectiles = each.m_iProjectiles;
    walker->m_uFlags = each.m_bVisible ? (walker->m_uFlags | SCENE_OBJECT_NOTIFY_NOW)
                                       : (walker->m_uFlags & ~SCENE_OBJECT_NOTIFY_NOW);
    walker->StartCastEffects(0, 0);
    EXPECT_EQ(walker->m_bTrailOn, each.m_bSwing ? 1 : 0) << each.m_iKind << " " << int(each.m_bNoTrail);
  }
}

TEST_F(WalkerStatesTest, TalkGesturesFollowTheDrawAmongTheDeclaredOnesAndNeverRepeatButTalk) {
  NPC_Walker_c* walker = Make();
  walker->m_AnimCaps = 0;
  EXPECT_EQ(walker->PickTalkGesture(), kIdle);
  walker->m_AnimCaps = NPC_ANIM_CAN_GESTURE | NPC_ANIM_CAN_TALK;
  EXPECT_EQ(walker->PickTalkGesture(), AnimCode("talk"));
  walker->m_AnimCaps =
      NPC_ANIM_CAN_GESTURE | NPC_ANIM_CAN_TALK | NPC_ANIM_CAN_YES | NPC_ANIM_CAN_NO | NPC_ANIM_CAN_DUNNO;
  crt::srand(7);
  int seen[4] = {};
  for (int i = 0; i < 400; ++i) {
    const uint32_t previous = walker->m_iTalkAnim;
    walker->m_iTalkAnim = walker->PickTalkGesture();
    if (previous != AnimCode("talk")) {
      EXPECT_NE(walker->m_iTalkAnim, previous);
    }
    const uint32_t codes[] = {AnimCode("talk"), AnimCode("yes "), AnimCode("no  "), AnimCode("duno")};
    for (int k = 0; k < 4; ++k) seen[k] += walker->m_iTalkAnim == codes[k];
  }
  for (int k = 0; k < 4; ++k) EXPECT_GT(seen[k], 20) << k;
  EXPECT_GT(seen[0], seen[1]);
  // The talk state plays the gestures on the upper layer.
  walker->SetAnimState(WALKER_STATE_IDLE, WALKER_SUBSTATE_TALK);
  Step(walker, 0.05);
  EXPECT_TRUE(walker->IsAnimStatePlaying(walker->m_iTalkAnim, false));
}

TEST_F(WalkerStatesTest, AMovingWalkerWalksByTheControllersMotionAndStopsWithIt) {
  NPC_Walker_c* walker = Make();
  walker->m_AnimCaps |= NPC_ANIM_CAN_MOVE;
  walker->SetPosition(D3DXVECTOR4(5.0f, 0.0f, 5.0f, 1.0f));
  walker->m_bGravity = 0;
  walker->BeginMoving();
  ASSERT_EQ(walker->m_bMoving, 1);
  walker->m_vMotion = D3DXVECTOR4(2.0f, 0.0f, 0.0f, 0.0f);
  Step(walker, 0.05);
  EXPECT_EQ(walker->m_MainState, WALKER_STATE_WALK);
  EXPECT_TRUE(walker->IsAnimStatePlaying(kWalk, false));
  Run(walker, 1.0);
  EXPECT_NEAR(walker->GetPosition()->x, 7.0f, 0.15f);
  EXPECT_NEAR(walker->GetPosition()->z, 5.0f, 1e-4f);
  walker->EndMoving();
  Step(walker, 0.05);
  EXPECT_TRUE(walker->IsIdle(false));
  const float x = walker->GetPosition()->x;
  Run(walker, 0.5);
  EXPECT_EQ(walker->GetPosition()->x, x);
}

TEST_F(WalkerStatesTest, TheFramesUpdateStepsOnlyAWalkerSimulatedHereThatTheAnimatedUpdateDidNotStep) {
  const struct {
    bool m_bAnimated;
    bool m_bManaged;
    bool m_bStepped;
  } kCases[] = {{false, false, true}, {true, false, false}, {false, true, false}};
  for (const auto& each : kCases) {
    NPC_Walker_c* walker = Make();
    // The animated update of a frame that has no time steps nothing, but counts as this frame's.
    if (each.m_bAnimated) walker->AnimatedUpdate(0.0);
    walker->m_bNetworkManaged = each.m_bManaged ? 1 : 0;
    walker->RequestHitReaction(false);
    walker->Update(0.05);
    EXPECT_EQ(walker->m_MainState == WALKER_STATE_HIT_REACTION, each.m_bStepped)
        << each.m_bAnimated << " " << each.m_bManaged;
    EXPECT_EQ(walker->m_bHitReaction, each.m_bStepped ? 0 : 1);
  }
}

// Role-playing data whose mark highlight, overrides and class the test sets.
class MarkRpg_c : public rpgCharacterInfo_c {
 public:
  bool HasMarkHighlight() const override { return m_bHighlight; }
  uint32_t GetMarkColourOverride(int32_t which) const override { return m_auOverride[which]; }
  int32_t GetRpgClass() const override { return m_iClass; }
  bool m_bHighlight = true;
  uint32_t m_auOverride[2] = {};
  int32_t m_iClass = 3;
};

TEST_F(WalkerStatesTest, TheMarkColourFollowsTheSideAndTheHighlightOption) {
  g_CharacterLinks.m_pfnRpgIsEnemy = [](int32_t a, int32_t b) { return a != b; };
  const int32_t savedOption = g_EngineSettings.m_iClZhighlight;
  // The party: its first member (alignment 0) is the active one.
  NPC_Walker_c* hero = Make();
  hero->m_iAlignment = 0;
  PartyAdd(hero);
  ASSERT_EQ(PartyGetActiveCharacter(), hero);
  enum Side_t { ENEMY, MEMBER, PLAYER_CLASS, OTHER };
  const struct {
    Side_t m_eSide;
    int32_t m_iOption;
    bool m_bHighlight;
    uint32_t m_uOverride;
    int32_t m_iClass;
    uint32_t m_uColour;
  } kCases[] = {
      {ENEMY, 2, true, 0, 3, 0xFFE61818u},
      {OTHER, 2, true, 0, 3, 0xFFFFFFFFu},
      {PLAYER_CLASS, 2, true, 0, 3, 0xFF00007Du},
      {MEMBER, 2, true, 0, 3, 0xFF007D00u},
      {ENEMY, 2, true, 0xFF123456u, 3, 0xFF123456u},
      {ENEMY, 1, true, 0, 3, 0xFFE61818u},
      {OTHER, 1, true, 0, 3, 0u},
      {ENEMY, 0, true, 0, 3, 0u},
      {ENEMY, 2, false, 0, 3, 0u},
      {ENEMY, 2, true, 0, 1, 0u},
  };
  for (const auto& each : kCases) {
    NPC_Walker_c* walker = Make();
    auto* rpg = new MarkRpg_c;
    rpg->m_fHealth = 10.0f;
    rpg->m_bHighlight = each.m_bHighlight;
    rpg->m_auOverride[1] = each.m_uOverride;
    rpg->m_iClass = each.m_iClass;
    delete walker->m_pRpgData;
    walker->m_pRpgData = rpg;
    walker->m_iAlignment = each.m_eSide == ENEMY ? 1 : 0;
    walker->m_bPlayer = each.m_eSide == PLAYER_CLASS ? 1 : 0;
    if (each.m_eSide == MEMBER) PartyAdd(walker);
    g_EngineSettings.m_iClZhighlight = each.m_iOption;
    walker->m_uMarkColour = 0xDEADBEEFu;
    walker->UpdateMarkColour();
    EXPECT_EQ(walker->m_uMarkColour, each.m_uColour) << each.m_eSide << " option " << each.m_iOption;
  }
  // Enemies only and no party: the mark keeps its value.
  PartyRemoveAll();
  NPC_Walker_c* walker = Make();
  g_EngineSettings.m_iClZhighlight = 1;
  walker->m_uMarkColour = 0xFF010203u;
  walker->UpdateMarkColour();
  EXPECT_EQ(walker->m_uMarkColour, 0xFF010203u);
  g_EngineSettings.m_iClZhighlight = savedOption;
}

TEST_F(WalkerStatesTest, OnlyALivingEnemyOfTheActiveMemberTakesTheControlsHoverColour) {
  g_CharacterLinks.m_pfnRpgIsEnemy = [](int32_t a, int32_t b) { return a != b; };
  const uint32_t savedHover = g_uControlsHoverColour;
  NPC_Walker_c* hero = Make();
  hero->m_iAlignment = 0;
  const struct {
    bool m_bParty;
    int32_t m_iAlignment;
    float m_fHealth;
    uint32_t m_uColour;
  } kCases[] = {
      {true, 1, 10.0f, 0xFF200000u},   // a living enemy
      {true, 0, 10.0f, 0xFF010203u},   // a friend keeps its colour
      {true, 1, 0.0f, 0xFF010203u},    // a dead enemy too
      {false, 1, 10.0f, 0xFF010203u},  // and an enemy while no member is active
  };
  for (const auto& each : kCases) {
    PartyRemoveAll();
    if (each.m_bParty) PartyAdd(hero);
    NPC_Walker_c* walker = Make();
    walker->m_pRpgData->SetHealthValue(each.m_fHealth);
    walker->m_iAlignment = each.m_iAlignment;
    walker->m_uHoverColour = 0xFF010203u;
    g_uControlsHoverColour = 0xFF200000u;
    walker->AnimatedUpdate(0.0);
    EXPECT_EQ(walker->m_uHoverColour, each.m_uColour)
        << each.m_bParty << " " << each.m_iAlignment << " " << each.m_fHealth;
  }
  g_uControlsHoverColour = savedHover;
}

// An item the walker carries.
class Item_c : public SceneObject_c {
 public:
  Item_c() : SceneObject_c(nullptr) {}
  void OnTransformChanged() override {}
};

TEST_F(WalkerStatesTest, EquippingASwordWhileWalkingRestartsTheGaitWithItsTagOnTheNextWalkFrame) {
  g_CharacterLinks.m_pfnItemAnimTag = [](SceneObject_c*) { return AnimCode("swrd"); };
  NPC_Walker_c* walker = Make();
  walker->m_AnimCaps |= NPC_ANIM_CAN_MOVE;
  walker->m_bGravity = 0;
  EXPECT_EQ(walker->WeaponAnimTag(), AnimCode("htoh"));
  walker->BeginMoving();
  Step(walker, 0.05);
  ASSERT_EQ(walker->m_MainState, WALKER_STATE_WALK);
  auto* sword = new Item_c;
  const int32_t index = walker->AddToInventory(sword);
  sword->Release();
  ASSERT_GE(index, 0);
  // A ring (slot 2) is no weapon; the sword's slot 1 is.
  walker->Equip(index, 2);
  EXPECT_EQ(walker->m_bAnimRestart, 0);
  walker->Equip(index, 1);
  EXPECT_EQ(walker->m_bAnimRestart, 1);
  EXPECT_EQ(walker->WeaponAnimTag(), AnimCode("swrd"));
  Step(walker, 0.05);
  EXPECT_EQ(walker->m_bAnimRestart, 0);
  EXPECT_TRUE(walker->IsAnimStatePlaying(kWalk, false));
  walker->Unequip(index);
  EXPECT_EQ(walker->m_bAnimRestart, 1);
  EXPECT_EQ(walker->WeaponAnimTag(), AnimCode("htoh"));
  // An idle walker in a battle idle idles normally once its equipment changes.
  walker->EndMoving();
  Step(walker, 0.05);
  walker->SetAnimState(WALKER_STATE_IDLE, WALKER_STATE_NONE);
  walker->m_iIdleKind = WALKER_IDLE_BATTLE;
  walker->Equip(index, 1);
  EXPECT_EQ(walker->m_iIdleKind, WALKER_IDLE_NORMAL);
}

TEST_F(WalkerStatesTest, TheOneFrameRequestsAreConsumedByTheStep) {
  NPC_Walker_c* walker = Make();
  walker->SetAnimState(WALKER_STATE_HOLD, WALKER_STATE_NONE);
  walker->m_iAnimRequest = AnimCode("wave");
  walker->m_bHitReaction = 1;
  walker->m_bKnockDown = 1;
  walker->m_bTurnRequested = 1;
  walker->PushBy(D3DXVECTOR4(0.5f, 0.0f, 0.0f, 0.0f));
  Step(walker, 0.05);
  EXPECT_EQ(walker->m_iAnimRequest, 0u);
  EXPECT_EQ(walker->m_bHitReaction, 0);
  EXPECT_EQ(walker->m_bKnockDown, 0);
  EXPECT_EQ(walker->m_bTurnRequested, 0);
  EXPECT_EQ(walker->m_bPushPending, 0);
  EXPECT_EQ(walker->m_vWalkPos, *walker->GetPosition());
}

// A level world over flat land at height 0 with a wall of collision mesh (class "mesh") across
// x = 8 .. 9 and a mover's platform (class "hx_mover") at x, z 3 .. 5 whose top is at 2.19.
class WalkerCollisionTest : public WalkerStatesTest {
 protected:
  class Source_c : public SceneObject_c {
   public:
    Source_c(SceneObjectClass_c* objectClass, const BoundingBox_t& box) : SceneObject_c(objectClass) {
      m_Box = box;
      m_pBox = &m_Box;
    }
    void OnTransformChanged() override {}
    BoundingBox_t m_Box;
  };
  void SetUp() override {
    WalkerStatesTest::SetUp();
    NavGridCreate(16, 16);
    new TesselObjectClass_LandObject_c(0, &g_SceneObjectClasses);
    m_pWorld = new TesselWorld_c(2, 2);
    SetCurrentTesselWorld(m_pWorld, false);
    m_pWorld->Release();
    // The land flat at 0, under the wall and the mover's platform (a new world's cells read
    // about 1024, above both).
    for (int z = 0; z < 2 * TesselWorld_c::kTileSize; ++z)
      for (int x = 0; x < 2 * TesselWorld_c::kTileSize; ++x) LandGridCell(x, z)->m_iHeight = 0;
    m_pWorld->RefreshLandObjects();
    m_pMeshes = g_SceneObjectClasses.FindClass("mesh");
    if (!m_pMeshes) m_pMeshes = new SceneObjectClass_c("mesh", 6, &g_SceneObjectClasses);
    m_pMovers = g_SceneObjectClasses.FindClass("hx_mover");
    if (!m_pMovers) m_pMovers = new SceneObjectClass_c("hx_mover", 7, &g_SceneObjectClasses);
    m_pMeshCol = new ColObjectClass_Mesh_c("colmesh", "mesh");
    m_pMoverCol = new ColObjectClass_Mesh_c("colmover", "hx_mover");
    Add(m_pMeshes, D3DXVECTOR3(8, 0, 2), D3DXVECTOR3(9, 6, 14), "wall.cms");
    Add(m_pMovers, D3DXVECTOR3(3, 1, 3), D3DXVECTOR3(5, 2.19f, 5), "mover.cms");
  }
  void TearDown() override {
    // The characters' bodies hold their characters: they leave the collision world first.
    m_pWorld->RemoveCollisionEntries();
    m_pWorld->m_pColWorld->RemoveAllObjects();
    delete m_pActorCol;
    for (Source_c* source : m_Sources) source->Release();
    for (ColMesh_t* mesh : m_Meshes) mesh->Release();
    SetCurrentTesselWorld(nullptr, false);
    delete m_pMoverCol;
    delete m_pMeshCol;
    NavGridFree();
    WalkerStatesTest::TearDown();
  }
  void Add(SceneObjectClass_c* objectClass, const D3DXVECTOR3& min, const D3DXVECTOR3& max,
           const char* file) {
    ColMesh_t* mesh =
        CollisionMeshReadBack(test::ScratchDir() + "/" + file,
                              CollisionMeshBuild(kColMeshVersion, {{0, CollisionSoupBox(min, max)}}));
    ASSERT_NE(mesh, nullptr);
    auto* source = new Source_c(
        objectClass, BoundingBox_t(D3DXVECTOR4(min.x, min.y, min.z, 1), D3DXVECTOR4(max.x, max.y, max.z, 1)));
    m_pWorld->m_pColWorld->AddObject(new ColMeshObject_c(source, mesh, nullptr, 1));
    m_Sources.push_back(source);
    m_Meshes.push_back(mesh);
  }
  // A walker of the villager's body placed with the bottom of its lower sphere at the height.
  NPC_Walker_c* Body(float x, float bottom, float z, int32_t characterClass = 0) {
    NPC_Walker_c* walker = Make("villager", true, characterClass);
    walker->SetPosition(D3DXVECTOR4(x, bottom, z, 1.0f));
    walker->OnTransformChanged();
    int count = 0;
    const BoundingSphere_t* spheres = walker->GetCollisionSpheres(&count);
    EXPECT_GT(count, 0);
    if (count > 0) {
      walker->SetPosition(D3DXVECTOR4(x, 2.0f * bottom - (spheres[0].centre.y - spheres[0].radius), z, 1.0f));
      walker->OnTransformChanged();
    }
    return walker;
  }

  TesselWorld_c* m_pWorld = nullptr;
  SceneObjectClass_c* m_pMeshes = nullptr;
  SceneObjectClass_c* m_pMovers = nullptr;
  ColObjectClass_Mesh_c* m_pMeshCol = nullptr;
  ColObjectClass_Mesh_c* m_pMoverCol = nullptr;
  ColObjectClass_Mesh_c* m_pActorCol = nullptr;  // made by the tests of bodies
  std::vector<Source_c*> m_Sources;
  std::vector<ColMesh_t*> m_Meshes;
};

namespace {
// What a thin ray (a cast at the height of the lower sphere, along +z) and a small projectile (a
// sweep along +x) meet of the actors in the current collision world.
SceneObject_c* RayAlongZ(float x, float y) {
  ColFilter_t filter;
  QueryFilterInit(&filter);
  filter.classMask = g_SceneObjectClasses.GetClass("actor")->m_uMask;
  const D3DXVECTOR4 from(x, y, 1.0f, 1.0f), to(x, y, 15.0f, 1.0f);
  ColHit_t hit = {};
  return ColRayCast(static_cast<ColWorld_c*>(g_pCurrentColWorld), &hit, &filter, &from, &to) ? hit.owner
                                                                                             : nullptr;
}
SceneObject_c* ProjectileAlongX(float y, float z) {
  ColFilter_t filter;
  QueryFilterInit(&filter);
  filter.classMask = g_SceneObjectClasses.GetClass("actor")->m_uMask;
  const BoundingSphere_t ball(D3DXVECTOR4(1.0f, y, z, 1.0f), 0.1f);
  const D3DXVECTOR4 motion(6.5f, 0.0f, 0.0f, 0.0f);
  ColHit_t hit = {};
  return ColSweepSphere(static_cast<ColWorld_c*>(g_pCurrentColWorld), &hit, &filter, &ball, &motion)
             ? hit.owner
             : nullptr;
}
}  // namespace

TEST_F(WalkerCollisionTest, ACharacterInTheWorldHasABodyOfItsSpheresThatFollowsItAndLeavesWithIt) {
  m_pActorCol = new ColObjectClass_Mesh_c("colactor", "actor");
  NPC_Walker_c* walker = Body(6.0f, 1.0f, 10.0f);
  // Out of the world it has no body.
  EXPECT_EQ(walker->m_pCollisionProxy, nullptr);
  walker->AddRef();
  m_pWorld->AddObject(walker);
  ASSERT_NE(walker->m_pCollisionProxy, nullptr);
  int count = 0;
  const float lower = walker->GetCollisionSpheres(&count)[0].centre.y;
  EXPECT_EQ(RayAlongZ(6.0f, lower), walker);
  EXPECT_EQ(ProjectileAlongX(lower, 10.0f), walker);
  // Beside its spheres (inside its box) nothing is met.
  EXPECT_EQ(RayAlongZ(6.45f, lower), nullptr);

  // It moves as a walk does: the body goes with it, nothing is left where it stood.
  walker->SetPosition(D3DXVECTOR4(3.0f, walker->GetPosition()->y, 12.0f, 1.0f));
  WorldUpdateObject(walker);
  EXPECT_EQ(RayAlongZ(6.0f, lower), nullptr);
  EXPECT_EQ(RayAlongZ(3.0f, lower), walker);
  EXPECT_EQ(ProjectileAlongX(lower, 12.0f), walker);

  // Its own queries leave it out and give its body back its exclusion: it overlaps nothing where
  // it stands, a second character beside it overlaps it there.
  NPC_Walker_c* other = Body(4.5f, 1.0f, 12.0f);
  other->AddRef();
  m_pWorld->AddObject(other);
  EXPECT_FALSE(walker->ActorOverlapTest(false, *walker->GetPosition()));
  EXPECT_TRUE(other->ActorOverlapTest(false, *walker->GetPosition()));
  EXPECT_EQ(walker->m_bCollisionDisabled, 0);
  EXPECT_EQ(static_cast<ColObject_c*>(walker->m_pCollisionProxy)->m_bDisabled, 0);
  // A body disabled before its own query stays disabled after it, and nothing meets it.
  SetCollisionDisabled(walker, 1);
  EXPECT_TRUE(walker->ActorOverlapTest(false, *other->GetPosition()));
  EXPECT_EQ(static_cast<ColObject_c*>(walker->m_pCollisionProxy)->m_bDisabled, 1);
  EXPECT_EQ(RayAlongZ(3.0f, lower), nullptr);
  EXPECT_FALSE(other->ActorOverlapTest(false, *walker->GetPosition()));
  SetCollisionDisabled(walker, 0);

  // A new pers brings a body of its own spheres: a statue has none, the villager's comes back.
  walker->TransformToPers(String_T<64>("statue"), false);
  EXPECT_EQ(walker->m_pCollisionProxy, nullptr);
  EXPECT_EQ(RayAlongZ(3.0f, lower), nullptr);
  walker->RestoreTransform();
  ASSERT_NE(walker->m_pCollisionProxy, nullptr);
  EXPECT_EQ(RayAlongZ(3.0f, lower), walker);

  // Leaving the world (as the game deletes a character from it) takes the body along.
  WorldDeleteObject(walker);
  EXPECT_EQ(walker->m_pCollisionProxy, nullptr);
  EXPECT_EQ(RayAlongZ(3.0f, lower), nullptr);
}

TEST_F(WalkerCollisionTest, EveryCharacterOfTheWorldUpdatesEachFrameSeenOrNotUnlessPaused) {
  // No view sees a tile: the scene's own update reaches no character; the seen one stands for a
  // character the scene already updated this frame.
  AISchedulerRegister();
  NPC_Walker_c* unseen = Make();
  NPC_Walker_c* seen = Make();
  for (NPC_Walker_c* walker : {unseen, seen}) {
    walker->SetPosition(D3DXVECTOR4(walker == seen ? 4.0f : 2.0f, 0.0f, 2.0f, 1.0f));
    walker->OnTransformChanged();
    walker->AddRef();
    m_pWorld->AddObject(walker);
    walker->RequestHitReaction(false);
  }
  SceneSetFrameTime(0.05, false);
  // A paused frame updates nobody.
  SceneUpdate(true, 0xFFFFFFFFu);
  SceneFrameFlip();
  EXPECT_EQ(unseen->m_bHitReaction, 1);
  seen->m_uFrameStamp = SceneGetUpdateCounter() + 1u;
  SceneUpdate(false, 0xFFFFFFFFu);
  SceneFrameFlip();
  EXPECT_EQ(unseen->m_MainState, WALKER_STATE_HIT_REACTION);
  EXPECT_EQ(unseen->m_uFrameStamp, SceneGetUpdateCounter());
  EXPECT_EQ(seen->m_bHitReaction, 1);
  EXPECT_NE(seen->m_MainState, WALKER_STATE_HIT_REACTION);
  g_FrameCallbacks.Unregister(AISchedulerRun);
  g_ScenePostUpdateCallbacks.Unregister(UpdateUnseenCharacters);
  AISchedulerClear();
}

TEST_F(WalkerCollisionTest, ACharacterIsSeenByAnObserverWhenOnlyCharactersStandBetween) {
  NPC_Walker_c* character = Body(6.0f, 1.0f, 10.0f);
  NPC_Walker_c* behindWall = Body(12.0f, 1.0f, 10.0f);
  NPC_Walker_c* nearby = Body(6.0f, 1.0f, 13.0f);
  NPC_Walker_c* between = Body(6.0f, 1.0f, 11.5f);
  for (NPC_Walker_c* walker : {character, behindWall, nearby, between}) {
    walker->AddRef();
    m_pWorld->AddObject(walker);
  }
  EXPECT_FALSE(SelfSeenTest(character, &behindWall->m_AIContext));
  EXPECT_TRUE(SelfSeenTest(character, &nearby->m_AIContext));
  EXPECT_FALSE(SelfSeenTest(nullptr, &nearby->m_AIContext));
  EXPECT_FALSE(SelfSeenTest(character, nullptr));

  // What a cast aims at: a character behind the wall is not seen, one in the open is, a point in
  // the open is; any other kind of target passes.
  CastTarget_t target;
  target.m_iKind = 1;
  target.m_pCharacter = behindWall;
  EXPECT_FALSE(CastSightCheck(character, target, &character->m_AIContext));
  target.m_pCharacter = nearby;
  EXPECT_TRUE(CastSightCheck(character, target, &character->m_AIContext));
  target.m_pCharacter = nullptr;
  EXPECT_FALSE(CastSightCheck(character, target, &character->m_AIContext));
  target.m_iKind = 0;
  target.m_vPoint = *nearby->GetPosition();
  EXPECT_TRUE(CastSightCheck(character, target, &character->m_AIContext));
  target.m_vPoint = *behindWall->GetPosition();
  EXPECT_FALSE(CastSightCheck(character, target, &character->m_AIContext));
  target.m_iKind = 2;
  EXPECT_TRUE(CastSightCheck(character, target, &character->m_AIContext));
}

TEST_F(WalkerCollisionTest, AFlightIsHeldToTwentyAcrossAndTenUpAndLosesSpeedAsItFlies) {
  NPC_Walker_c* walker = Make();
  walker->SetPosition(D3DXVECTOR4(10.0f, 2.0f, 15.0f, 1.0f));
  walker->m_vKnockback = D3DXVECTOR4(30.0f, 15.0f, 0.0f, 0.0f);
  const double dt = 0.01;
  walker->MotionStep(dt);
  const float kept = (std::sqrt(500.0f) - float(dt)) / std::sqrt(500.0f);
  EXPECT_NEAR(walker->m_vKnockback.x, 20.0f * kept, 1e-3f);
  EXPECT_NEAR(walker->m_vKnockback.y, 10.0f * kept, 1e-3f);
  EXPECT_EQ(walker->m_vKnockback.z, 0.0f);
  EXPECT_NEAR(walker->GetPosition()->x, 10.2f, 1e-3f);
  EXPECT_NEAR(walker->GetPosition()->y, 2.1f, 1e-3f);

  // A push without lift does not fly.
  NPC_Walker_c* flat = Make();
  flat->SetPosition(D3DXVECTOR4(10.0f, 2.0f, 15.0f, 1.0f));
  flat->m_vKnockback = D3DXVECTOR4(5.0f, 0.0f, 0.0f, 0.0f);
  flat->MotionStep(dt);
  EXPECT_EQ(flat->GetPosition()->x, 10.0f);
  EXPECT_EQ(flat->m_vKnockback, D3DXVECTOR4(5.0f, 0.0f, 0.0f, 0.0f));

  // Out of the grid the flight ends where it is.
  NPC_Walker_c* off = Make();
  off->SetPosition(D3DXVECTOR4(40.0f, 2.0f, 40.0f, 1.0f));
  off->m_vKnockback = D3DXVECTOR4(3.0f, 1.0f, 0.0f, 0.0f);
  off->MotionStep(dt);
  EXPECT_EQ(off->GetPosition()->x, 40.0f);
  EXPECT_EQ(off->m_vKnockback, D3DXVECTOR4(0.0f, 0.0f, 0.0f, 0.0f));
}

TEST_F(WalkerCollisionTest, AFlightIntoAWallStopsThereAndLosesItsSpeed) {
  // Barely lifted, straight at the wall: it flies up to the wall and stops there.
  NPC_Walker_c* walker = Body(6.0f, 2.2f, 8.0f);
  walker->m_vKnockback = D3DXVECTOR4(30.0f, 0.01f, 0.0f, 0.0f);
  for (int frame = 0; frame < 40 && walker->m_vKnockback.y > 0.001f; ++frame) {
    walker->MotionStep(0.02);
    walker->OnTransformChanged();
  }
  EXPECT_EQ(walker->m_vKnockback, D3DXVECTOR4(0.0f, 0.0f, 0.0f, 0.0f));
  int count = 0;
  const BoundingSphere_t* spheres = walker->GetCollisionSpheres(&count);
  ASSERT_GT(count, 0);
  // It stops within a frame's flight of the wall, never in it.
  EXPECT_GT(spheres[0].centre.x + spheres[0].radius, 7.4f);
  EXPECT_LE(spheres[0].centre.x + spheres[0].radius, 8.02f);
}

TEST_F(WalkerCollisionTest, ATossFliesByItsOwnGravityAndLandsOnWhatStopsItsFall) {
  const D3DXVECTOR4 still(0.0f, 0.0f, 0.0f, 0.0f);
  // Flies the walker from its place by the toss until it lands (or 3 s pass); the highest
  // height and the seconds flown come out.
  const auto fly = [](NPC_Walker_c* walker, const D3DXVECTOR4& toss, float gravity, float* top) {
    walker->m_vTossVelocity = toss;
    walker->m_fTossGravity = gravity;
    *top = walker->GetPosition()->y;
    double flown = 0.0;
    while (walker->m_vTossVelocity != D3DXVECTOR4(0.0f, 0.0f, 0.0f, 0.0f) && flown < 3.0) {
      walker->MotionStep(0.02);
      flown += 0.02;
      *top = std::max(*top, walker->GetPosition()->y);
    }
    return flown;
  };

  // The spire's toss, 8 up against a gravity of 19.6: 8 x 8 / (2 x 19.6) = 1.63 high, back on
  // the ground where it started after 2 x 8 / 19.6 = 0.82 s.
  NPC_Walker_c* walker = Make();
  const float ground = WorldGetGroundHeight(10.0f, 12.0f);
  walker->SetPosition(D3DXVECTOR4(10.0f, ground, 12.0f, 1.0f));
  walker->m_bOnGround = 1;
  float top = 0.0f;
  EXPECT_NEAR(fly(walker, D3DXVECTOR4(0.0f, 8.0f, 0.0f, 1.0f), 19.6f, &top), 0.82, 0.05);
  EXPECT_NEAR(top - ground, 1.63f, 0.1f);
  EXPECT_EQ(walker->m_vTossVelocity, still);
  EXPECT_EQ(walker->m_bOnGround, 1);
  EXPECT_EQ(*walker->GetPosition(), D3DXVECTOR4(10.0f, ground, 12.0f, 1.0f));
  // A gravity of no use falls as the fall does, by 9.8: twice as high, twice as long.
  EXPECT_NEAR(fly(walker, D3DXVECTOR4(0.0f, 8.0f, 0.0f, 1.0f), 0.0f, &top), 1.63, 0.05);
  EXPECT_NEAR(top - ground, 3.27f, 0.15f);

  // Thrown at the wall it never passes through it, and lands on the ground before it.
  NPC_Walker_c* thrown = Make();
  thrown->SetPosition(D3DXVECTOR4(6.5f, 0.0f, 8.0f, 1.0f));
  fly(thrown, D3DXVECTOR4(10.0f, 4.0f, 0.0f, 1.0f), 9.8f, &top);
  EXPECT_EQ(thrown->m_vTossVelocity, still);
  int count = 0;
  const BoundingSphere_t* spheres = thrown->GetCollisionSpheres(&count);
  ASSERT_GT(count, 0);
  EXPECT_LE(spheres[0].centre.x + spheres[0].radius, 8.02f);
  EXPECT_EQ(thrown->GetPosition()->y, 0.0f);

  // Tossed up on the mover's platform it comes down on the platform, not through it.
  NPC_Walker_c* onMover = Body(4.0f, 2.2f, 4.0f);
  const float standing = onMover->GetPosition()->y;
  fly(onMover, D3DXVECTOR4(0.0f, 3.0f, 0.0f, 1.0f), 9.8f, &top);
  EXPECT_EQ(onMover->m_vTossVelocity, still);
  EXPECT_GT(top, standing + 0.3f);
  EXPECT_NEAR(onMover->GetPosition()->y, standing, 0.05f);

  // A toss that is no number ends where the walker stands.
  NPC_Walker_c* broken = Make();
  broken->SetPosition(D3DXVECTOR4(12.0f, ground, 12.0f, 1.0f));
  broken->m_vTossVelocity = D3DXVECTOR4(0.0f, std::nanf(""), 0.0f, 1.0f);
  broken->MotionStep(0.02);
  EXPECT_EQ(broken->m_vTossVelocity, still);
  EXPECT_EQ(*broken->GetPosition(), D3DXVECTOR4(12.0f, ground, 12.0f, 1.0f));
}

TEST_F(WalkerCollisionTest, AFallingWalkerLandsAtOnceOnAMoverItsProbeTouchesAndFallsWhereNothingIs) {
  // Its lower sphere's bottom at 2.2, 0.01 over the platform: the probe 0.025 lower touches it.
  NPC_Walker_c* onMover = Body(4.0f, 2.2f, 4.0f);
  const float standing = onMover->GetPosition()->y;
  onMover->m_bFalling = 1;
  onMover->m_bOnGround = 0;
  onMover->m_vKnockback = D3DXVECTOR4(0.0f, -3.0f, 0.0f, 0.0f);
  EXPECT_FALSE(onMover->FallStep(0.02));
  EXPECT_EQ(onMover->m_bOnGround, 1);
  EXPECT_EQ(onMover->m_vKnockback, D3DXVECTOR4(0.0f, 0.0f, 0.0f, 0.0f));
  EXPECT_EQ(onMover->GetPosition()->y, standing);

  NPC_Walker_c* inAir = Body(12.0f, LandGetHeight(12.0f, 12.0f) + 3.0f, 12.0f);
  const float high = inAir->GetPosition()->y;
  inAir->m_bFalling = 1;
  inAir->m_vKnockback = D3DXVECTOR4(0.0f, -1.0f, 0.0f, 0.0f);
  EXPECT_FALSE(inAir->FallStep(0.1));
  EXPECT_EQ(inAir->m_bOnGround, 0);
  EXPECT_NEAR(inAir->GetPosition()->y, high - 0.1f, 1e-4f);
  EXPECT_NEAR(inAir->m_vKnockback.y, -1.98f, 1e-4f);
  // Without the falling flag nothing falls.
  inAir->m_bFalling = 0;
  EXPECT_FALSE(inAir->FallStep(0.1));
  EXPECT_NEAR(inAir->GetPosition()->y, high - 0.1f, 1e-4f);
}

// A party character's walking step runs the walker's fall, then its own test: a fast enough drop
// with nothing of the level within a unit below starts a fall. It answers false in every case.
TEST_F(WalkerCollisionTest, APlayersWalkingStepFallsAsTheWalkerThenStartsAFallWithNothingBelow) {
  constexpr int32_t kPlayerClass = 8;
  const float air = LandGetHeight(12.0f, 12.0f) + 3.0f;
  const struct {
    const char* m_pName;
    D3DXVECTOR3 m_vAt;  // the bottom of the lower sphere
    bool m_bFalling;
    float m_fSpeed;
    bool m_bFallsAfter;
    float m_fDrop;  // how far the step moves it down
  } cases[] = {
      {"over the platform", {4.0f, 2.2f, 4.0f}, false, -3.0f, false, 0.0f},
      {"in the air, dropping fast", {12.0f, air, 12.0f}, false, -3.0f, true, 0.0f},
      {"in the air, dropping slowly", {12.0f, air, 12.0f}, false, -0.5f, false, 0.0f},
      {"in the air, falling", {12.0f, air, 12.0f}, true, -1.0f, true, 0.1f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.m_pName);
    NPC_Walker_c* walker = Body(c.m_vAt.x, c.m_vAt.y, c.m_vAt.z, kPlayerClass);
    ASSERT_NE(dynamic_cast<Player_c*>(walker), nullptr);
    const float y = walker->GetPosition()->y;
    walker->m_bFalling = c.m_bFalling ? 1 : 0;
    walker->m_bOnGround = 0;
    walker->m_vKnockback = D3DXVECTOR4(0.0f, c.m_fSpeed, 0.0f, 0.0f);
    EXPECT_FALSE(walker->FallStep(0.1));
    EXPECT_EQ(walker->m_bFalling != 0, c.m_bFallsAfter);
    EXPECT_NEAR(walker->GetPosition()->y, y - c.m_fDrop, 1e-4f);
  }
}

// The walker's stored form.
class WalkerStreamTest : public WalkerStatesTest {
 protected:
  void TearDown() override {
    SerializerReset();
    WalkerStatesTest::TearDown();
  }
  std::string Write(NPC_c* character) {
    const std::string path = test::ScratchDir() + "/walker.bin";
    Writeable_c out(path.c_str(), 0x00020006);
    EXPECT_TRUE(out.Open());
    SerializerTransferRegistry(out, false);
    SerializerTransferObject(out, character);
    EXPECT_TRUE(out.Close());
    return test::ReadFile(path);
  }
  // Reads the bytes into the object (null: the stream makes it); whether the stream failed.
  bool Read(const std::string& bytes, NPC_c*& object) {
    const std::string path = test::ScratchDir() + "/walker_in.bin";
    EXPECT_TRUE(test::WriteFile(path, bytes));
    Readable_c in(FileOpenPath(path.c_str()), 0x00020006);
    EXPECT_TRUE(in.Open());
    SerializerTransferRegistry(in, false);
    SerializerTransferObject(in, object);
    return !in.HasError();
  }
  static size_t Find(const std::string& bytes, const char* label) {
    const uint32_t hash = LabelHash(label);
    return bytes.find(std::string(reinterpret_cast<const char*>(&hash), 4));
  }
  // Where the first state of the stream lies: after the label, the mesh name and 49 bytes.
  static size_t StatesAt(const std::string& bytes) {
    const size_t label = Find(bytes, "NPC_Walker_c");
    uint32_t length = 0;
    std::memcpy(&length, bytes.data() + label + 4, 4);
    return label + 4 + 4 + length + 1 + 49;
  }
  static void SetState(std::string* bytes, int slot, int32_t number) {
    const size_t at = StatesAt(*bytes) + (slot < 2 ? 16 * slot : 33 + 16 * (slot - 2));
    std::memcpy(bytes->data() + at, &number, 4);
  }
  // The stream with its walker's mesh name replaced (and the length stored for it).
  static std::string Named(const std::string& bytes, const std::string& name, uint32_t stored) {
    const size_t label = Find(bytes, "NPC_Walker_c");
    uint32_t length = 0;
    std::memcpy(&length, bytes.data() + label + 4, 4);
    return bytes.substr(0, label + 4) + std::string(reinterpret_cast<const char*>(&stored), 4) + name +
           std::string(1, '\0') + bytes.substr(label + 4 + 4 + length + 1);
  }
  // A walker without a body, as the stored fixtures are.
  NPC_Walker_c* Busy() {
    auto* walker = new NPC_Walker_c(5, "villager");
    m_Made.push_back(walker);
    walker->m_pRpgData = hxCharacterInfoCreate();
    // The stored data names its record, which must be there when it is read.
    EXPECT_TRUE(walker->m_pRpgData->SetupInfo("villager", "", 0.0f, 0.0f, false, 0.0f));
    Rpg(walker)->SetHealthValue(50.0f);
    walker->m_dAlertTimer = 3.5;
    walker->m_dIdleAnimDelay = 2.25;
    walker->m_bResetPose = 0;
    walker->m_bRelaxPlayed = 1;
    walker->m_iIdleKind = WALKER_IDLE_RELAXED;
    walker->m_vTeleportTarget = D3DXVECTOR4(1.0f, 2.0f, 3.0f, 1.0f);
    walker->m_iHoldCount = 2;
    walker->m_bHoldWithHit = 1;
    walker->m_iAttackAnim = AnimCode("slsh");
    walker->m_bDrivePose = 0;
    walker->m_bPushPending = 1;
    walker->SetAnimState(WALKER_STATE_IDLE, WALKER_SUBSTATE_ATTACK);
    walker->SetAnimState(WALKER_STATE_HOLD, WALKER_SUBSTATE_TALK);
    return walker;
  }
};

TEST_F(WalkerStreamTest, AWalkerComesBackWithItsStatesByNumberAndAMissingOneIsMadeOverItsMesh) {
  NPC_Walker_c* stored = Busy();
  const std::string bytes = Write(stored);
  const size_t walker = Find(bytes, "NPC_Walker_c"), npc = Find(bytes, "NPC_c");
  ASSERT_NE(walker, std::string::npos);
  EXPECT_LT(walker, npc);
  // Each state is its number and 12 zero bytes: hold, talk, then (after the changed flag) idle
  // and attack.
  const size_t states = StatesAt(bytes);
  const int32_t numbers[] = {WALKER_STATE_HOLD, WALKER_SUBSTATE_TALK, WALKER_STATE_IDLE,
                             WALKER_SUBSTATE_ATTACK};
  for (int slot = 0; slot < 4; ++slot) {
    const size_t at = states + (slot < 2 ? 16 * slot : 33 + 16 * (slot - 2));
    int32_t number = 0;
    std::memcpy(&number, bytes.data() + at, 4);
    EXPECT_EQ(number, numbers[slot]) << slot;
    EXPECT_EQ(bytes.substr(at + 4, 12), std::string(12, '\0')) << slot;
  }
  EXPECT_EQ(bytes[states + 32], 1);  // changed

  // Read into a walker, and made by the stream over the mesh it names.
  for (bool premade : {true, false}) {
    NPC_c* object = premade ? new NPC_Walker_c(9, "reader") : nullptr;
    ASSERT_TRUE(Read(premade ? bytes : Named(bytes, "villager.msh", 12), object)) << premade;
    auto* read = dynamic_cast<NPC_Walker_c*>(object);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->m_dAlertTimer, 3.5);
    EXPECT_EQ(read->m_dIdleAnimDelay, 2.25);
    EXPECT_EQ(read->m_bResetPose, 0);
    EXPECT_EQ(read->m_bRelaxPlayed, 1);
    EXPECT_EQ(read->m_iIdleKind, WALKER_IDLE_RELAXED);
    EXPECT_EQ(read->m_vTeleportTarget, D3DXVECTOR4(1.0f, 2.0f, 3.0f, 1.0f));
    EXPECT_EQ(read->m_iHoldCount, 2);
    EXPECT_EQ(read->m_bHoldWithHit, 1);
    EXPECT_EQ(read->m_iAttackAnim, AnimCode("slsh"));
    EXPECT_EQ(read->m_bDrivePose, 0);
    EXPECT_EQ(read->m_bPushPending, 1);
    EXPECT_EQ(read->m_MainState, WALKER_STATE_HOLD);
    EXPECT_EQ(read->m_SubState, WALKER_SUBSTATE_TALK);
    EXPECT_EQ(read->m_PrevMainState, WALKER_STATE_IDLE);
    EXPECT_EQ(read->m_PrevSubState, WALKER_SUBSTATE_ATTACK);
    EXPECT_EQ(read->m_bStateChanged, 1);
    EXPECT_FLOAT_EQ(read->GetHealth(), 50.0f);
    if (!premade) {
      ASSERT_NE(read->GetBody(), nullptr);
      EXPECT_NE(std::string(read->GetBody()->GetMeshName()).find("villager"), std::string::npos);
    }
    read->Release();
    SerializerReset();
  }
}

TEST_F(WalkerStreamTest, AStreamWithABadStateANameTooLongOrAMeshThatWillNotLoadMakesNoWalker) {
  NPC_Walker_c* stored = Busy();
  const std::string bytes = Write(stored);
  const struct {
    int m_iSlot;  // 0 main, 1 secondary, 2 previous main, 3 previous secondary
    int32_t m_iNumber;
  } kStates[] = {{0, 20},
                 {0, -1},
                 {0, WALKER_SUBSTATE_ATTACK},
                 {1, WALKER_STATE_IDLE},
                 {2, WALKER_SUBSTATE_EMPTY},
                 {3, WALKER_STATE_HOLD},
                 {1, 99}};
  for (const auto& each : kStates) {
    std::string bad = bytes;
    SetState(&bad, each.m_iSlot, each.m_iNumber);
    NPC_c* object = nullptr;
    EXPECT_FALSE(Read(bad, object)) << each.m_iSlot << " " << each.m_iNumber;
    EXPECT_EQ(object, nullptr);
    SerializerReset();
  }
  // The numbers at their limits still read.
  for (const auto& each :
       {std::pair<int, int32_t>{0, WALKER_STATE_TELEPORT_IN}, {1, WALKER_SUBSTATE_EMPTY}, {0, 0}}) {
    std::string edge = bytes;
    SetState(&edge, each.first, each.second);
    NPC_c* object = new NPC_Walker_c(9, "reader");
    EXPECT_TRUE(Read(edge, object)) << each.second;
    if (object) object->Release();
    SerializerReset();
  }

  // The mesh name: its length field at 256 and more, or a mesh that is not there.
  for (const std::string& bad :
       {Named(bytes, std::string(256, 'm'), 256), Named(bytes, std::string(300, 'm'), 300),
        Named(bytes, "ghost.msh", 9), bytes}) {
    NPC_c* object = nullptr;
    EXPECT_FALSE(Read(bad, object)) << bad.size();
    EXPECT_EQ(object, nullptr);
    SerializerReset();
  }
}

}  // namespace
