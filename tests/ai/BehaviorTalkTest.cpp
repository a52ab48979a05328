// BehaviorTalkTest.cpp -- the talk behaviours on the flat test land, with a logged-in game client
// whose filling-dialogue requests the test reads at the link's server end: the words and their
// two messages, the phrase pick, what a phrase sends and when it says nothing, the talking
// position, the talk time of TalkWith, TalkFollow's keep time and last partner, the timing of the
// waiting talk, the conversation of a speaker and its listeners and the references they hold.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ai/BehaviorCasting.h"
#include "ai/BehaviorMoves.h"
#include "ai/BehaviorTalk.h"
#include "ai/BrainFuzzy.h"
#include "characters/TurnRequests.h"
#include "core/NamedRandomGenerators.h"
#include "net/FillingDialogs.h"
#include "net/GameNetScriptMessages.h"
#include "rpg/rpgCharacterInfo.h"
#include "tests/ai/AITestSupport.h"
#include "tests/ai/BehaviorClientSupport.h"

namespace {
using behaviortest::P;

// The filling dialogues by index, and a three-phrase scheme "chat" of one name each.
constexpr int32_t kHello = 0, kHow = 1, kBye = 2;

class BehaviorTalkTest : public behaviortest::BehaviorClientTest {
 protected:
  void SetUp() override {
    BehaviorClientTest::SetUp();
    // A dialogue's index is its row in this table, which is what kHello, kHow and kBye stand for.
    // The three phrases of "chat" have one name each, so picking a phrase draws no random number
    // and the expected packets are fixed.
    WriteText("filling_dialogs.csv", "@head,Text\nhello,Hello.\nhow,How are you?\nbye,Goodbye.\n");
    WriteText("talk_schemes.csv",
              "@head,Label,TalkerAlignment,TalkerGender,ListenerAlignment,ListenerGender,Talker,Listener,Maps\n"
              "chat,chat,,,,,,,\n");
    WriteText("talk_content.csv", "@head,Weight,Phrase1,Phrase2,Phrase3\nchat,1,hello,how,bye\n");
    // The phrases of a scheme point at filling dialogues, so the dialogues are loaded before the
    // talk tables and freed after them.
    FillingDialogsLoad();
    TalkTablesLoad();
    g_CommonRandom.SetSeed(1);
    // Reading the link also empties it, so this call throws away whatever the set-up sent and each
    // test starts from silence.
    Sent();
  }
  void TearDown() override {
    TalkTablesFree();
    FillingDialogsFree();
    BehaviorClientTest::TearDown();
  }

  NPC_c* Talker(uint32_t id, const D3DXVECTOR4& at, const D3DXVECTOR4& facing) { return Person(id, at, facing); }
  // The owner's senses hold the actors, as a gathering would leave them.
  static void SetActors(NPC_c* owner, std::initializer_list<NPC_c*> actors) {
    AIContext& context = owner->m_AIContext;
    context.SenseReset();
    for (NPC_c* actor : actors) {
      // The slot in the context gets a reference of its own, apart from the one the test's
      // character list holds.
      actor->AddRef();
      context.m_apActors[context.m_iActorCount++] = actor;
    }
    // The bit marks the actors as already sensed, so the behaviours find the list set here.
    context.m_Computed |= SENSE_ACTORS;
  }
  // A brain of the behaviours running for the character (it owns the brain).
  static ai::BrainFuzzy_c* GiveBrain(NPC_c* character, std::initializer_list<ai::Behavior_c*> behaviors) {
    // The new brain becomes the active one but has no current behaviour; a test that needs one
    // sets m_pCurrent itself.
    auto* brain = new ai::BrainFuzzy_c("listener");
    for (ai::Behavior_c* behavior : behaviors) EXPECT_TRUE(brain->Add(behavior));
    character->m_apBrains[character->m_iBrainCount++] = brain;
    character->m_pActiveBrain = brain;
    return brain;
  }
  // The request of the speaker for the filling dialogue of the index, to nobody.
  static Bytes Said(int32_t speaker, int32_t dialog) {
    // The request is zeroed first so that any field not set here packs as zero, since the tests
    // compare whole packets byte for byte.
    NetMsgFillingDialog_t request = {};
    request.m_uId = NET_MSG_PLAY_FILLINGDIALOG_REQUEST;
    request.m_iListener = -1;
    request.m_iSpeaker = speaker;
    request.m_iDialog = dialog;
    request.m_bForce = 1;
    return test::PackedMessage(&request);
  }
  // Updates by dt until the behaviour finishes or the time runs out; the seconds at which each
  // phrase went out and the time it finished (-1 when it did not).
  struct Run_t {
    std::vector<double> m_Phrases;
    double m_dFinished = -1.0;
  };
  // The first update comes at t = 0 and already passes dt, so a plain countdown of one second at
  // dt 0.25 finishes on the fourth update, reported as 0.75 and not 1.0. The small margin keeps
  // the last step in when the sum of the steps is rounded.
  Run_t RunFor(ai::Behavior_c* behavior, NPC_c* owner, double seconds, double dt = 0.25) {
    Run_t run;
    for (double t = 0.0; t <= seconds + 1e-9; t += dt) {
      const bool finished = behavior->Update(dt, &owner->m_AIContext);
      // Sent() is called once, in the initialiser, because it empties the link; the loop then
      // notes the same second for as many packets as it returned.
      for (size_t i = Sent().size(); i > 0; --i) run.m_Phrases.push_back(t);
      if (finished) {
        run.m_dFinished = t;
        break;
      }
    }
    return run;
  }

  const D3DXVECTOR4 kEast{1.0f, 0.0f, 0.0f, 0.0f};
  const D3DXVECTOR4 kWest{-1.0f, 0.0f, 0.0f, 0.0f};
};

TEST_F(BehaviorTalkTest, WordsTakeTheirPatternsAndDefaults) {
  struct Case_t {
    const char* text;
    const char* error;  // "" when the word makes its behaviour
  } cases[] = {
      {"TalkWith()", ""},
      {"TalkWith(false)", ""},
      {"TalkWith(1, 3, 0.8)", ""},
      {"TalkWith(1, 3, 0.8, true)", ""},
      {"TalkWith(1, 3)", "Behavior_TalkWith args error"},
      {"TalkWith('x')", "Behavior_TalkWith args error"},
      {"TalkFollow('chat')", ""},
      {"TalkFollow('chat', false)", ""},
      {"TalkFollow('chat', 1, 3, 0.8, 2, -1)", ""},
      {"TalkFollow('chat', 1, 3, 0.8, 2, -1, false)", ""},
      {"TalkFollow()", "Behavior_TalkFollow args error"},
      {"TalkFollow('chat', 1, 3, 0.8, 2)", "Behavior_TalkFollow args error"},
      {"TalkRunaway('chat', 10, 2)", ""},
      {"TalkRunaway('chat', 10, 2, true)", ""},
      {"TalkRunaway('chat', 10)", "Behavior_TalkRunaway args error"},
      {"TalkWait('chat', 2, 5)", ""},
      {"TalkWait('chat', 2, 5, true)", "Behavior_TalkWait args error"},
      {"TalkWaitCalm('chat', 3, 5, true)", ""},
      {"TalkWaitAnxious('chat', 3)", "Behavior_TalkWaitAnxious args error"},
      {"TalkSimple('chat', 2, 5)", ""},
      {"TalkSimple(2, 2, 5)", "Behavior_TalkSimple args error"},
      {"TalkDialog('chat')", ""},
      {"TalkDialog('chat', 1, 3, 0.8, 2, false)", ""},
      {"TalkDialog('chat', 1, 3)", "Behavior_TalkDialog args error"},
      {"ListenDialog()", ""},
      {"ListenDialog(1)", "Behavior_ListenDialog error"},
      {"PlayFillingDialog('hello')", ""},
      {"PlayFillingDialog()", "Behavior_PlayFillingDialog error"},
  };
  // A row passes when three things agree: the word's result, the error list and whether the record
  // holds a behaviour.
  for (const Case_t& c : cases) {
    const bool made = c.error[0] == 0;
    EXPECT_EQ(Run(std::string("result = Behavior.") + c.text), made ? "true" : "false") << c.text;
    EXPECT_EQ(Errors(), made ? std::vector<std::string>{} : std::vector<std::string>{c.error}) << c.text;
    EXPECT_EQ(m_Record.m_pBehavior != nullptr, made) << c.text;
    // The record's behaviour is deleted and cleared before the next row. Left open, it would make
    // the next word fail with its "unexpected here" message, as the following test shows.
    delete m_Record.m_pBehavior;
    m_Record.m_pBehavior = nullptr;
  }

  Run("Behavior.TalkWith()");
  auto* with = Made<ai::BehaviorTalkWith_c>();
  ASSERT_NE(with, nullptr);
  EXPECT_EQ(with->m_fMinDistance, 2.0f);
  EXPECT_EQ(with->m_fMaxDistance, 4.0f);
  EXPECT_EQ(with->m_fFacingThreshold, 0.95f);
  EXPECT_EQ(with->m_iWalkState, 1);

  // The scheme name is kept to 31 characters, so the last five of this one are cut. The final
  // false is the walk flag and gives walk state 0, and a keep time of -1 passes through unchanged.
  Run("Behavior.TalkFollow('a_scheme_name_longer_than_thirty_one', 1, 3, 0.8, 2, -1, false)");
  auto* follow = Made<ai::BehaviorTalkFollow_c>();
  ASSERT_NE(follow, nullptr);
  EXPECT_STREQ(follow->m_szSchemeName.Get(), "a_scheme_name_longer_than_thirt");
  EXPECT_EQ(follow->m_dPause, 2.0);
  EXPECT_EQ(follow->m_dKeepTime, -1.0);
  EXPECT_EQ(follow->m_iWalkState, 0);

  Run("Behavior.TalkRunaway('chat', 10, 2)");
  EXPECT_EQ(Made<ai::BehaviorTalkRunaway_c>()->m_iWalkState, 0) << "a runaway runs by default";

  // The calm form wanders for a drawn time of 1 to 2 seconds in steps of 2 to 5. Its last argument
  // is the avoid-buildings flag, not a walk flag, so the walk state stays 1 with it set.
  Run("Behavior.TalkWaitCalm('chat', 3, 5, true)");
  auto* calm = Made<ai::BehaviorTalkWait_c>();
  EXPECT_EQ(calm->m_fWanderTimeMin, 1.0f);
  EXPECT_EQ(calm->m_fWanderTimeMax, 2.0f);
  EXPECT_EQ(calm->m_fStepMin, 2.0f);
  EXPECT_EQ(calm->m_fStepMax, 5.0f);
  EXPECT_TRUE(calm->m_bAvoidBuildings);
  EXPECT_EQ(calm->m_iWalkState, 1);
  Run("Behavior.TalkWaitAnxious('chat', 3, 5)");
  // The anxious form has equal bounds for its wander time, so there is no spread in it, and it
  // runs where the calm form walks.
  auto* anxious = Made<ai::BehaviorTalkWait_c>();
  EXPECT_EQ(anxious->m_fWanderTimeMin, 3.0f);
  EXPECT_EQ(anxious->m_fWanderTimeMax, 3.0f);
  EXPECT_EQ(anxious->m_iWalkState, 0);
  Run("Behavior.TalkWait('chat', 2, 5)");
  // The plain wait has walk state -1, neither the 0 nor the 1 that the anxious and calm forms
  // carry.
  EXPECT_EQ(Made<ai::BehaviorTalkWait_c>()->m_iWalkState, -1);

  Run("Behavior.TalkDialog('chat', false)");
  auto* dialog = Made<ai::BehaviorTalkDialog_c>();
  EXPECT_FALSE(dialog->m_bWalk);
  EXPECT_EQ(dialog->m_iWalkState, -1) << "the dialogue's walk flag is its own";
  EXPECT_EQ(dialog->m_dPause, 3.0);
}

TEST_F(BehaviorTalkTest, WithoutABrainOrWithABehaviourOpenTheWordsReportTheirSecondMessage) {
  // The last two words have a single message for both kinds of failure: the same texts appear
  // above for wrong arguments.
  const char* words[][2] = {
      {"TalkWith()", "Behavior_TalkWith unexpected here"},
      {"TalkFollow('chat')", "Behavior_TalkFollow unexpected here"},
      {"TalkRunaway('chat', 10, 2)", "Behavior_TalkRunaway unexpected here"},
      {"TalkWait('chat', 2, 5)", "Behavior_TalkWait unexpected here"},
      {"TalkWaitCalm('chat', 2, 5)", "Behavior_TalkWaitCalm unexpected here"},
      {"TalkWaitAnxious('chat', 2, 5)", "Behavior_TalkWaitAnxious unexpected here"},
      {"TalkSimple('chat', 2, 5)", "Behavior_TalkSimple unexpected here"},
      {"TalkDialog('chat')", "Behavior_TalkDialog unexpected here"},
      {"ListenDialog()", "Behavior_ListenDialog error"},
      {"PlayFillingDialog('hello')", "Behavior_PlayFillingDialog error"},
  };
  // The first pass has no brain being defined, the second has a brain with a behaviour still open
  // in it. Both must be refused in the same way.
  for (bool open : {false, true}) {
    for (const auto& word : words) {
      // The open behaviour lives on the stack for one word only, so the record has to let go of it
      // before the end of the pass.
      ai::BehaviorListenDialog_c opened;
      m_Record.m_pBrain = open ? &m_Brain : nullptr;
      m_Record.m_pBehavior = open ? &opened : nullptr;
      EXPECT_EQ(Run(std::string("result = Behavior.") + word[0]), "false") << word[0];
      EXPECT_EQ(Errors(), std::vector<std::string>{word[1]}) << word[0];
      EXPECT_EQ(m_Record.m_pBehavior, open ? &opened : nullptr) << "the brain being defined is unchanged";
      m_Record.m_pBehavior = nullptr;
    }
  }
  m_Record.m_pBrain = &m_Brain;
}

TEST_F(BehaviorTalkTest, APhrasePickNeverPassesItsLastNameAndTakesItOnlyForAnExactDraw) {
  // The draw for three names runs from 0 to 2 and its fraction is cut, so 1.9999999 picks index 1
  // and the last name needs a draw of 2 itself. Draws out of range are held at the ends (7 gives
  // 2, -0.5 gives 0), not-a-number gives 0, and an empty phrase gives -1.
  struct Case_t {
    float draw;
    int32_t count, index;
  } cases[] = {
      {0.0f, 3, 0}, {1.9999999f, 3, 1}, {2.0f, 3, 2}, {2.0000002f, 3, 2}, {7.0f, 3, 2},
      {-0.5f, 3, 0}, {NAN, 3, 0},       {0.5f, 1, 0}, {0.0f, 0, -1},
  };
  for (const Case_t& c : cases)
    EXPECT_EQ(ai::TalkPhraseIndexOfDraw(c.draw, c.count), c.index) << c.draw << " of " << c.count;

  // One name draws nothing; none says nothing.
  g_CommonRandom.SetSeed(77);
  EXPECT_EQ(ai::TalkPhraseVariant(1), 0);
  EXPECT_EQ(ai::TalkPhraseVariant(0), -1);
  // The seed is still in place, which proves that neither call drew a number. A draw here would
  // shift every later result of the shared generator.
  EXPECT_EQ(*g_CommonRandom.State(), 77u);
  // The largest draw the generator gives (every mantissa bit set) stays below the last name.
  for (uint32_t seed = 0; seed < 4096; ++seed) {
    // The unsigned product wraps, and since the multiplier is odd the 4096 seeds are all different
    // and spread over the whole range.
    g_CommonRandom.SetSeed(seed * 2654435761u);
    const int32_t index = ai::TalkPhraseVariant(3);
    ASSERT_GE(index, 0);
    ASSERT_LE(index, 2);
  }
}

TEST_F(BehaviorTalkTest, APhraseGoesOutOnlyForASpeakerSimulatedHereThatMayActAndForAKnownName) {
  NPC_c* owner = Talker(1, P(10, 0, 10), kEast);
  // This dialogue is made by hand and is not in the loaded table. It has an index, 9, yet nothing
  // may be sent for it.
  FillingDialog_t unknown = {"nobody_knows", nullptr, 9};
  const FillingDialog_t* hello = FindFillingDialog("hello");
  ASSERT_NE(hello, nullptr);
  TalkContent_t scheme;
  scheme.m_iPhraseCount = 3;
  scheme.m_aPhrases[0].Push(&unknown);
  scheme.m_aPhrases[2].Push(hello);  // the second phrase has no names
  struct Case_t {
    const char* what;
    bool remote, blocked;
    std::vector<Bytes> sent;
  } cases[] = {
      {"here", false, false, {Said(1, kHello)}},
      {"another client's", true, false, {}},
      {"blocked", false, true, {}},
  };
  for (const Case_t& c : cases) {
    // The two flags stand for the two reasons to stay silent: the character is simulated
    // elsewhere, or it is blocked from interacting.
    owner->m_bNetworkManaged = c.remote ? 1 : 0;
    owner->m_aBlockCounters[NPC_BLOCK_INTERACT] = c.blocked ? 1 : 0;
    ai::BehaviorTalkSimple_c talk("chat", 1.0, 2.0);
    ASSERT_TRUE(talk.Start(&owner->m_AIContext));
    // Start takes a scheme from the tables, so the handmade one has to be put in after it; the
    // other way round it would be replaced.
    talk.m_Scheme = TalkContentRef_t::Take(&scheme);
    // Every phrase counts and its pause runs, said or not: 0, 1, 2, then 2 more after the last.
    const Run_t run = RunFor(&talk, owner, 10.0, 0.5);
    EXPECT_EQ(talk.m_iPhraseIndex, 3) << c.what;
    // The pause is 1 and the end time 2: the phrases fall at 0, 1 and 2, and 2 + 2 = 4. All three
    // rows share this time, so being silent does not make a talk shorter.
    EXPECT_DOUBLE_EQ(run.m_dFinished, 4.0) << c.what;
    talk.Stop(&owner->m_AIContext);
  }
  // A phrase that goes out raises the pending count, and the first loop sent one in the "here"
  // row. The count is put back to 0 so that the second loop can expect exactly 1.
  owner->m_iPendingTalkRequests = 0;
  owner->m_bNetworkManaged = 0;
  owner->m_aBlockCounters[NPC_BLOCK_INTERACT] = 0;
  // What went out, phrase by phrase.
  for (const Case_t& c : cases) {
    owner->m_bNetworkManaged = c.remote ? 1 : 0;
    owner->m_aBlockCounters[NPC_BLOCK_INTERACT] = c.blocked ? 1 : 0;
    ai::TalkSayPhrase(owner, &scheme, 0);
    EXPECT_EQ(Sent(), std::vector<Bytes>{}) << c.what << ": an unknown name says nothing";
    // The phrase without names and the one with "hello" are said together, so the single packet
    // expected below must come from the latter.
    ai::TalkSayPhrase(owner, &scheme, 1);
    ai::TalkSayPhrase(owner, &scheme, 2);
    EXPECT_EQ(Sent(), c.sent) << c.what;
    EXPECT_EQ(owner->m_iPendingTalkRequests, c.sent.empty() ? 0 : 1) << c.what;
    owner->m_iPendingTalkRequests = 0;
  }
  owner->m_bNetworkManaged = 0;
  owner->m_aBlockCounters[NPC_BLOCK_INTERACT] = 0;
}

TEST_F(BehaviorTalkTest, TheTalkingPositionClosesInBacksOffAndFacesByDistanceAndFacing) {
  NPC_c* owner = Talker(1, P(10, 0, 10), kEast);
  NPC_c* partner = Talker(2, P(13, 0, 10), kWest);
  // A walk starts at the edges of the band but ends at its middle: a partner at distance 5 is
  // approached until the distance is under 3, and one at 1 is backed away from until it is over 3.
  // Stopping at an edge instead would set the owner walking again at the partner's next small
  // step.
  struct Case_t {
    const char* what;
    ai::TalkPosition_t from;
    float x;             // the partner's x; the owner stands at 10 (min 2, max 4, mid 3)
    D3DXVECTOR4 facing;  // the owner's
    ai::TalkPosition_t to;
    bool checked, walking, turning;
  } cases[] = {
      {"in place", ai::TALK_POSITION_CHECK, 13, kEast, ai::TALK_POSITION_CHECK, true, false, false},
      {"too far", ai::TALK_POSITION_CHECK, 15, kEast, ai::TALK_POSITION_CLOSE_IN, true, false, false},
      {"too near", ai::TALK_POSITION_CHECK, 11, kEast, ai::TALK_POSITION_BACK_OFF, true, false, false},
      {"looking away", ai::TALK_POSITION_CHECK, 13, kWest, ai::TALK_POSITION_FACE, true, false, false},
      {"closing in", ai::TALK_POSITION_CLOSE_IN, 15, kEast, ai::TALK_POSITION_CLOSE_IN, false, true, false},
      {"closed in", ai::TALK_POSITION_CLOSE_IN, 12.9f, kEast, ai::TALK_POSITION_CHECK, false, false, false},
      {"backing off", ai::TALK_POSITION_BACK_OFF, 11, kEast, ai::TALK_POSITION_BACK_OFF, false, true, false},
      {"backed off", ai::TALK_POSITION_BACK_OFF, 13.1f, kEast, ai::TALK_POSITION_CHECK, false, false, false},
      {"turning", ai::TALK_POSITION_FACE, 13, kWest, ai::TALK_POSITION_FACE, false, false, true},
      {"faced", ai::TALK_POSITION_FACE, 13, kEast, ai::TALK_POSITION_CHECK, false, false, false},
      {"left the band", ai::TALK_POSITION_FACE, 15, kWest, ai::TALK_POSITION_CHECK, false, false, false},
  };
  for (const Case_t& c : cases) {
    // Each row starts with no leftovers from the row before; a follow target or a turn still
    // pending would be counted as this row's walking or turning.
    MoveCtlRelease(&owner->m_MoveCtl);
    CharacterResetAction(owner);
    owner->PlaceAt(P(10, 0, 10));
    owner->SetDirection(c.facing);
    partner->PlaceAt(P(c.x, 0, 10));
    ai::TalkPosition_t state = c.from;
    // The result tells whether the step was made in the CHECK state, even when that step changes
    // the state: "too far" returns true and moves to CLOSE_IN, while "closed in" returns false on
    // its way back to CHECK.
    EXPECT_EQ(ai::TalkPositionStep(owner, partner, &state, 2.0f, 4.0f, 0.95f), c.checked) << c.what;
    EXPECT_EQ(state, c.to) << c.what;
    // Closing in may show as a follow target and backing off as a movement, so either one counts
    // as walking.
    const bool following = owner->m_MoveCtl.m_pFollowTarget == partner;
    EXPECT_EQ(following || !Idle(owner), c.walking) << c.what;
    EXPECT_EQ(owner->m_bTurnRequested != 0, c.turning) << c.what;
    if (c.turning) {
      // The partner stands to the east at x 13, so the requested direction must be east although
      // the owner still looks west.
      EXPECT_NEAR(owner->m_vTurnDirection.x, 1.0f, 1e-5f) << c.what;
    }
  }
  MoveCtlRelease(&owner->m_MoveCtl);
}

TEST_F(BehaviorTalkTest, TalkWithEndsASecondAfterItsTalkTimeWhichRunsDownOnlyInPosition) {
  NPC_c* owner = Talker(1, P(10, 0, 10), kEast);
  NPC_c* partner = Talker(2, P(25, 0, 10), kWest);
  // The partner is chosen by selection here, so the senses need no actors.
  Select(owner, partner);
  ai::BehaviorTalkWith_c with(2.0f, 4.0f, 0.95f);
  // No talk line: one second, however far the partner is.
  ASSERT_TRUE(with.Start(&owner->m_AIContext));
  EXPECT_EQ(with.m_pPartner, partner);
  // The partner is 15 away at first, outside the band of 2 to 4, and the second runs down all the
  // same: four updates of 0.25, the last at 0.75.
  EXPECT_DOUBLE_EQ(RunFor(&with, owner, 10.0).m_dFinished, 0.75);
  with.Stop(&owner->m_AIContext);
  EXPECT_EQ(with.m_pPartner, nullptr);

  // A talk line buys five seconds, counted only while the two stand face to face.
  ASSERT_TRUE(with.Start(&owner->m_AIContext));
  with.OnTalkAll(&owner->m_AIContext, {});
  EXPECT_EQ(RunFor(&with, owner, 3.0).m_dFinished, -1.0);
  EXPECT_EQ(with.m_fTalkTimer, 5.0f) << "far apart, the time stands";
  partner->PlaceAt(P(13, 0, 10));
  // The owner was closing in. Its walk is stopped and its state put back to CHECK so that the talk
  // time starts to run at the first update, with the partner now at distance 3.
  MoveCtlStop(&owner->m_MoveCtl);
  with.m_ePositionState = ai::TALK_POSITION_CHECK;
  // Five seconds of talk time and then the closing second make six, which is 24 updates of 0.25,
  // the last of them at 5.75.
  EXPECT_DOUBLE_EQ(RunFor(&with, owner, 10.0).m_dFinished, 5.75);
  // A dialogue keeps it alive when the talk time has run out.
  ASSERT_TRUE(with.Start(&owner->m_AIContext));
  with.OnDialogBeginAll(&owner->m_AIContext, {});
  EXPECT_EQ(RunFor(&with, owner, 4.0).m_dFinished, -1.0);
  with.OnDialogEndAll(&owner->m_AIContext, {});
  // The closing second starts afresh when the dialogue ends; the four seconds spent in the
  // dialogue do not count towards it.
  EXPECT_DOUBLE_EQ(RunFor(&with, owner, 4.0).m_dFinished, 0.75);
  with.Stop(&owner->m_AIContext);
}

TEST_F(BehaviorTalkTest, TalkFollowWaitsForPositionByItsKeepTime) {
  NPC_c* owner = Talker(1, P(10, 0, 10), kEast);
  NPC_c* partner = Talker(2, P(20, 0, 10), kWest);
  // The partner stands far off for the first two seconds, then in place.
  struct Case_t {
    double keep;
    std::vector<double> phrases;  // the seconds at which the phrases go out (pause 1)
  } cases[] = {
      {0.0, {2.0, 3.0, 4.0}},
      {-1.0, {0.0, 1.0, 2.0}},
      {5.0, {2.0, 3.0, 4.0}},
      {1.0, {1.0, 2.0, 3.0}},
  };
  for (const Case_t& c : cases) {
    ai::BehaviorTalkFollow_c follow("chat", 2.0f, 4.0f, 0.95f, 1.0, c.keep);
    partner->PlaceAt(P(20, 0, 10));
    Select(owner, partner);
    ASSERT_TRUE(follow.Start(&owner->m_AIContext));
    ASSERT_EQ(follow.m_pPartner, partner) << c.keep;
    std::vector<double> phrases;
    double finished = -1.0;
    for (double t = 0.0; t < 10.0; t += 0.5) {
      // Steps of 0.5 add up exactly in binary, so the comparison with 2.0 is sure to hit. The
      // partner moves before that step's update, which is why a phrase can go out at 2.0 itself.
      if (t == 2.0) partner->PlaceAt(P(13, 0, 10));
      // The owner's walk is stopped before each update, so the position depends on where the test
      // puts the partner.
      MoveCtlStop(&owner->m_MoveCtl);
      if (follow.Update(0.5, &owner->m_AIContext)) {
        finished = t;
        break;
      }
      for (size_t i = Sent().size(); i > 0; --i) phrases.push_back(t);
    }
    EXPECT_EQ(phrases, c.phrases) << "keep " << c.keep;
    EXPECT_DOUBLE_EQ(finished, c.phrases.back() + 1.0) << "keep " << c.keep << ": the pause after the last";
    follow.Stop(&owner->m_AIContext);
  }
}

TEST_F(BehaviorTalkTest, TalkFollowTurnsToSomebodyElseAfterItsLastPartnerKnownByItsId) {
  NPC_c* owner = Talker(1, P(10, 0, 10), kEast);
  NPC_c* first = Talker(2, P(13, 0, 10), kWest);
  NPC_c* second = Talker(3, P(13, 0, 12), kWest);
  // Nobody is selected in this test, so the partner comes from the sensed actors, in their order.
  ai::BehaviorTalkFollow_c follow("chat", 2.0f, 4.0f, 0.95f, 1.0, 5.0);
  SetActors(owner, {first, second});
  ASSERT_TRUE(follow.Start(&owner->m_AIContext));
  EXPECT_EQ(follow.m_pPartner, first);
  follow.Stop(&owner->m_AIContext);
  // Stop keeps the partner's id and not a pointer, so the memory outlives the character without
  // holding it.
  EXPECT_EQ(follow.m_iPreviousPartner, 2);
  ASSERT_TRUE(follow.Start(&owner->m_AIContext));
  EXPECT_EQ(follow.m_pPartner, second) << "the last partner is skipped";
  follow.Stop(&owner->m_AIContext);

  // The last partner gone: a character made after it (at whatever address) is not taken for it.
  SetActors(owner, {});
  // The run just stopped left 3 here; 2 is set by hand to make the first partner the last one
  // again.
  follow.m_iPreviousPartner = 2;
  // The senses were emptied above, then the id goes, and only then is the character destroyed. In
  // another order the senses or the id table would still point at a freed character.
  IdTableRemoveCharacter(2);
  std::erase_if(m_Characters, [first](const std::unique_ptr<NPC_c>& character) { return character.get() == first; });
  NPC_c* newcomer = Talker(4, P(13, 0, 10), kWest);
  SetActors(owner, {newcomer, second});
  ASSERT_TRUE(follow.Start(&owner->m_AIContext));
  // The newcomer stands first in the list and has id 4, so it is taken even if it happens to
  // occupy the old partner's memory.
  EXPECT_EQ(follow.m_pPartner, newcomer);
  follow.Stop(&owner->m_AIContext);

  // With no scheme for anybody it finishes at once, and Start still succeeds.
  ai::BehaviorTalkFollow_c silent("no_such_label", 2.0f, 4.0f, 0.95f, 1.0, 5.0);
  ASSERT_TRUE(silent.Start(&owner->m_AIContext));
  EXPECT_EQ(silent.m_pPartner, nullptr);
  EXPECT_TRUE(silent.Update(0.1, &owner->m_AIContext));
}

TEST_F(BehaviorTalkTest, TalkWaitSaysItsPhrasesAPauseApartAndEndsAfterTheLastPause) {
  NPC_c* owner = Talker(1, P(10, 0, 10), kEast);
  // The pause is 2 and the end time 5, so the phrases fall at 0, 2 and 4 and the talk finishes at
  // 4 + 5 = 9. All wander values are 0, so this talker stays where it is.
  ai::BehaviorTalkWait_c wait("chat", 2.0, 5.0, 0.0f, 0.0f, 0.0f, 0.0f, true);
  ASSERT_TRUE(wait.Start(&owner->m_AIContext));
  // Avoiding buildings is a switch on the character's own movement. Start turns the routes off and
  // Stop has to turn them on again, or the setting would outlast the talk.
  EXPECT_EQ(owner->m_MoveCtl.m_bAllowBuildingRoutes, 0);
  const Run_t run = RunFor(&wait, owner, 20.0);
  EXPECT_EQ(run.m_Phrases, (std::vector<double>{0.0, 2.0, 4.0}));
  EXPECT_DOUBLE_EQ(run.m_dFinished, 9.0);
  wait.Stop(&owner->m_AIContext);
  EXPECT_EQ(owner->m_MoveCtl.m_bAllowBuildingRoutes, 1);
  // Stop puts the phrase index back to -1, the state before the first phrase, so the same object
  // can be started again below.
  EXPECT_EQ(wait.m_iPhraseIndex, -1);

  // An empty scheme finishes at the first update.
  TalkContent_t empty;
  ASSERT_TRUE(wait.Start(&owner->m_AIContext));
  wait.m_Scheme = TalkContentRef_t::Take(&empty);
  EXPECT_TRUE(wait.Update(0.1, &owner->m_AIContext));
  wait.Stop(&owner->m_AIContext);

  // A wandering talker steps within a third of pi of its facing while its wander time lasts.
  ai::BehaviorTalkWait_c calm("chat", 3.0, 1.0, 1.0f, 2.0f, 2.0f, 5.0f, false);
  ASSERT_TRUE(calm.Start(&owner->m_AIContext));
  EXPECT_GE(calm.m_dWanderTime, 1.0);
  EXPECT_LE(calm.m_dWanderTime, 2.0);
  calm.Update(0.1, &owner->m_AIContext);
  ASSERT_FALSE(Idle(owner));
  // The goal less the starting place is the step itself; its length must lie between the step
  // bounds 2 and 5, with a little room for rounding.
  const D3DXVECTOR4 step = Goal(owner) - P(10, 0, 10);
  const float length = std::sqrt(step.x * step.x + step.z * step.z);
  EXPECT_GE(length, 2.0f - 1e-4f);
  EXPECT_LE(length, 5.0f + 1e-4f);
  // The facing is the unit vector along x, so the step's x over its length is the cosine of the
  // angle between them, and the cosine of 60 degrees is 0.5.
  EXPECT_GE(step.x / length, 0.5f - 1e-4f) << "facing east, within 60 degrees of it";
  calm.Stop(&owner->m_AIContext);
}

TEST_F(BehaviorTalkTest, TalkRunawayRunsFromAnEnemyTalkingUntilItIsFarEnough) {
  NPC_c* owner = Talker(1, P(10, 0, 10), kEast);
  NPC_c* friendly = Talker(2, P(12, 0, 10), kWest);
  NPC_c* enemy = Talker(3, P(13, 0, 10), kWest);
  owner->m_iAlignment = 0;  // good
  friendly->m_iAlignment = 0;
  enemy->m_iAlignment = 1;  // evil
  // The friendly actor is both first in the list and nearer, so order or distance alone would pick
  // the wrong one.
  SetActors(owner, {friendly, enemy});
  ai::BehaviorTalkRunaway_c runaway("chat", 8.0f, 1.0);
  ASSERT_TRUE(runaway.Start(&owner->m_AIContext));
  EXPECT_EQ(runaway.m_pPartner, enemy) << "only a hostile actor is run from";
  EXPECT_FALSE(runaway.Update(0.5, &owner->m_AIContext));
  EXPECT_FALSE(Idle(owner)) << "it runs";
  EXPECT_EQ(Sent(), std::vector<Bytes>{Said(1, kHello)});
  // The enemy is put 8 from where the owner started, which is just the distance asked for. The
  // update then finishes without a further phrase, as the empty link below shows.
  enemy->PlaceAt(P(18, 0, 10));
  EXPECT_TRUE(runaway.Update(0.5, &owner->m_AIContext));
  runaway.Stop(&owner->m_AIContext);
  EXPECT_EQ(runaway.m_pPartner, nullptr);
  EXPECT_EQ(Sent(), std::vector<Bytes>{});
}

TEST_F(BehaviorTalkTest, TalkDialogAlternatesSpeakersWithAListenerThatAccepted) {
  NPC_c* owner = Talker(1, P(10, 0, 10), kEast);
  NPC_c* busy = Talker(2, P(13, 0, 12), kWest);
  NPC_c* listener = Talker(3, P(13, 0, 10), kWest);
  auto* busyListen = new ai::BehaviorListenDialog_c();
  GiveBrain(busy, {busyListen});
  // A speaker already held is what makes a listener refuse. The busy one comes first in the
  // senses, so the dialogue has to ask it and go on to the next.
  ai::HoldCharacter(busyListen->m_pSpeaker, listener);  // already listening to somebody
  auto* first = new ai::BehaviorListenDialog_c();
  auto* second = new ai::BehaviorListenDialog_c();
  ai::BrainFuzzy_c* brain = GiveBrain(listener, {first, second});
  // The listener's brain has two listening behaviours, of which only the first is current.
  brain->m_pCurrent = first;
  SetActors(owner, {busy, listener});

  ai::BehaviorTalkDialog_c dialog("chat", false, 2.0f, 4.0f, 0.95f, 1.0);
  // The owner starts out walking so that the dialogue's false flag has something to change; the
  // same flag is applied to the listener.
  owner->SetWalk(true);
  ASSERT_TRUE(dialog.Start(&owner->m_AIContext));
  EXPECT_EQ(dialog.m_pPartner, listener) << "the busy listener refused";
  EXPECT_EQ(busyListen->m_pSpeaker, listener);
  EXPECT_EQ(first->m_pSpeaker, owner) << "two free listeners of a brain both take the speaker";
  EXPECT_EQ(second->m_pSpeaker, owner);
  // Holding a speaker gives the listening behaviour its weight of 1.
  EXPECT_EQ(first->GetWeight(nullptr), 1.0f);
  EXPECT_EQ(owner->m_bWalk, 0);
  EXPECT_EQ(listener->m_bWalk, 0);

  const Run_t run = RunFor(&dialog, owner, 10.0, 0.5);
  EXPECT_EQ(run.m_Phrases, (std::vector<double>{0.0, 1.0, 2.0}));
  // The phrases are counted for both speakers together: three of them, a pause of 1 apart, and one
  // more pause after the last.
  EXPECT_DOUBLE_EQ(run.m_dFinished, 3.0);
  // The dialogue stopping ends the listener's side at its next update.
  EXPECT_FALSE(first->Update(0.1, &listener->m_AIContext));
  dialog.Stop(&owner->m_AIContext);
  EXPECT_EQ(dialog.m_iPreviousPartner, 3);
  EXPECT_EQ(first->m_pSpeaker, nullptr);
  EXPECT_TRUE(first->Update(0.1, &listener->m_AIContext));
  // The second listener and the busy one are released by hand, so neither keeps a character held
  // when the test ends.
  second->Stop(&listener->m_AIContext);
  ai::HoldCharacter(busyListen->m_pSpeaker, nullptr);
}

TEST_F(BehaviorTalkTest, TheSpeakersOfTheAlternationAreTheOwnerForEvenPhrasesAndThePartnerForOdd) {
  NPC_c* owner = Talker(1, P(10, 0, 10), kEast);
  NPC_c* listener = Talker(3, P(13, 0, 10), kWest);
  auto* listen = new ai::BehaviorListenDialog_c();
  GiveBrain(listener, {listen})->m_pCurrent = listen;
  auto* dialog = new ai::BehaviorTalkDialog_c("chat", true, 2.0f, 4.0f, 0.95f, 1.0);
  // The dialogue has to be the current behaviour of the owner's active brain here, because the
  // listener's end reaches it from the other character near the end of this test.
  GiveBrain(owner, {dialog})->m_pCurrent = dialog;
  SetActors(owner, {listener});
  ASSERT_TRUE(dialog->Start(&owner->m_AIContext));
  std::vector<Bytes> sent;
  // Six updates of 0.5 with a pause of 1 put a phrase on the first, third and fifth. The middle
  // one bears the partner's id, 3, though the owner's behaviour sends it.
  for (int i = 0; i < 6; ++i) {
    dialog->Update(0.5, &owner->m_AIContext);
    for (Bytes& packet : Sent()) sent.push_back(packet);
  }
  EXPECT_EQ(sent, (std::vector<Bytes>{Said(1, kHello), Said(3, kHow), Said(1, kBye)}));

  // The last partner is passed over by the next search.
  dialog->Stop(&owner->m_AIContext);
  // The sole actor is the last partner, so nobody is found; Start still succeeds and the next
  // update ends the behaviour.
  ASSERT_TRUE(dialog->Start(&owner->m_AIContext));
  EXPECT_EQ(dialog->m_pPartner, nullptr);
  EXPECT_TRUE(dialog->Update(0.5, &owner->m_AIContext));
  // The listener stopping ends the dialogue at its next update.
  dialog->m_iPreviousPartner = -1;
  ASSERT_TRUE(dialog->Start(&owner->m_AIContext));
  ASSERT_EQ(dialog->m_pPartner, listener);
  EXPECT_EQ(listen->m_pSpeaker, owner);
  // Stop on the listener's side only sets the mark in the dialogue; the dialogue itself ends at
  // its own next update.
  listen->Stop(&listener->m_AIContext);
  EXPECT_TRUE(dialog->m_bPartnerEnded);
  EXPECT_TRUE(dialog->Update(0.5, &owner->m_AIContext));
  dialog->Stop(&owner->m_AIContext);
  // The active pointers are cleared on both characters, while the brains stay in their m_apBrains
  // lists.
  owner->m_pActiveBrain = listener->m_pActiveBrain = nullptr;
}

TEST_F(BehaviorTalkTest, HeldPartnersAndSpeakersAreDroppedOnRemovalStopAndDestruction) {
  NPC_c* owner = Talker(1, P(10, 0, 10), kEast);
  NPC_c* partner = Talker(2, P(13, 0, 10), kWest);
  Select(owner, partner);
  // The count is taken after the selection, so a reference the selection may hold is part of the
  // base and does not disturb the sums below.
  const uint32_t alone = partner->GetRefCount();
  auto references = [partner] { return partner->GetRefCount(); };
  auto with = std::make_unique<ai::BehaviorTalkWith_c>(2.0f, 4.0f, 0.95f);
  auto follow = std::make_unique<ai::BehaviorTalkFollow_c>("chat", 2.0f, 4.0f, 0.95f, 1.0, 5.0);
  auto runaway = std::make_unique<ai::BehaviorTalkRunaway_c>("chat", 8.0f, 1.0);
  auto listen = std::make_unique<ai::BehaviorListenDialog_c>();
  std::vector<ai::Behavior_c*> behaviors = {with.get(), follow.get(), runaway.get(), listen.get()};
  auto start = [&](ai::Behavior_c* behavior) {
    // A listener gets its speaker through a talk request and not through Start, so it needs a way
    // of its own to reach the holding state.
    if (behavior == listen.get()) {
      bool accepted = false;
      listen->OnTalkRequest(&owner->m_AIContext, partner, &accepted);
      EXPECT_TRUE(accepted);
    } else {
      EXPECT_TRUE(behavior->Start(&owner->m_AIContext));
    }
  };
  for (ai::Behavior_c* behavior : behaviors) {
    // The base is read anew for each behaviour because the earlier ones still hold the partner
    // from their third start: the second behaviour begins one reference higher than the first.
    const uint32_t before = references();
    start(behavior);
    EXPECT_EQ(references(), before + 1) << behavior->m_szName.Get();
    // Removal must drop the reference at once, without waiting for an update or for Stop.
    behavior->OnObjectRemoved(partner);
    EXPECT_EQ(references(), before) << behavior->m_szName.Get() << ": removal";
    // TalkWith is left out because its end hangs on its timers and not on having a partner.
    if (behavior != with.get()) {
      EXPECT_TRUE(behavior->Update(0.1, &owner->m_AIContext)) << behavior->m_szName.Get() << ": finished";
    }
    start(behavior);
    behavior->Stop(&owner->m_AIContext);
    EXPECT_EQ(references(), before) << behavior->m_szName.Get() << ": stop";
    start(behavior);  // held until the behaviour goes
  }
  // Four behaviours hold one reference each. None is stopped before it is destroyed, so the return
  // to the base count must come from the destructors.
  EXPECT_EQ(references(), alone + 4);
  with.reset();
  follow.reset();
  runaway.reset();
  listen.reset();
  EXPECT_EQ(references(), alone) << "destruction";
}

TEST_F(BehaviorTalkTest, AListenersSpeakerTravelsByIdAndAnUnknownIdNamesNobody) {
  NPC_c* speaker = Talker(5, P(13, 0, 10), kWest);
  ai::BehaviorListenDialog_c listen;
  bool accepted = false;
  // The request is taken without a context, so accepting a speaker needs none.
  listen.OnTalkRequest(nullptr, speaker, &accepted);
  test::MemoryStream out;
  ASSERT_TRUE(listen.Serialize(&out));
  struct Case_t {
    int32_t id;
    NPC_c* speaker;
  } cases[] = {{5, speaker}, {-1, nullptr}, {999, nullptr}, {6, nullptr}};
  for (const Case_t& c : cases) {
    std::vector<uint8_t> bytes = out.m_Bytes;
    // The speaker's id is the last four bytes of what the behaviour writes. The test overwrites it
    // there, so a field written after it would break this test.
    std::memcpy(bytes.data() + bytes.size() - 4, &c.id, 4);
    test::MemoryStream in(bytes);
    ai::BehaviorListenDialog_c read;
    // The reading behaviour already holds a speaker. The rows that name nobody can pass only if
    // reading lets go of it.
    ai::HoldCharacter(read.m_pSpeaker, speaker);
    // An id that belongs to no character still counts as a good read; the speaker is simply empty
    // afterwards.
    EXPECT_TRUE(read.Serialize(&in)) << c.id;
    EXPECT_EQ(read.m_pSpeaker, c.speaker) << c.id;
  }
  // Cut short, the read fails.
  test::MemoryStream cut(std::vector<uint8_t>(out.m_Bytes.begin(), out.m_Bytes.end() - 2));
  ai::BehaviorListenDialog_c read;
  EXPECT_FALSE(read.Serialize(&cut));
}

TEST_F(BehaviorTalkTest, PlayFillingDialogSaysItsLineAndEndsWhenTheCharacterHasSaidIt) {
  NPC_c* owner = Talker(1, P(10, 0, 10), kEast);
  // The table has "how" in small letters, so the lookup does not mind the case of the name.
  ai::BehaviorPlayFillingDialog_c play("How");
  ASSERT_TRUE(play.Start(&owner->m_AIContext));
  // The line goes out in Start itself, before any update.
  EXPECT_EQ(Sent(), std::vector<Bytes>{Said(1, kHow)});
  EXPECT_FALSE(play.Update(0.1, &owner->m_AIContext));
  EXPECT_EQ(play.GetWeight(nullptr), 1.0f);
  // The behaviour learns that its line has been said from this talk event; until then updates keep
  // it running at weight 1. Afterwards the weight falls to 0, and Stop sets it back to 1 for
  // another run.
  play.OnTalk(&owner->m_AIContext, {});
  EXPECT_TRUE(play.Update(0.1, &owner->m_AIContext));
  EXPECT_EQ(play.GetWeight(nullptr), 0.0f);
  EXPECT_TRUE(play.Stop(&owner->m_AIContext));
  EXPECT_EQ(play.GetWeight(nullptr), 1.0f);
  // A name the table does not hold starts all the same and sends nothing.
  ai::BehaviorPlayFillingDialog_c unknown("nobody_knows");
  EXPECT_TRUE(unknown.Start(&owner->m_AIContext));
  EXPECT_EQ(Sent(), std::vector<Bytes>{});
}
}  // namespace
