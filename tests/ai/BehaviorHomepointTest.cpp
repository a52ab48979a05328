// BehaviorHomepointTest.cpp -- the item, homepoint, turning and timed area-spell behaviours with
// the spell fixture: the words' ranges and durations, the walk to an item the senses chose and the
// request for it, the guard's outward casts (on the homepoint, unable to cast, a spell of another
// kind), the steps round the homepoint from on, off and inside the circle, the turns to a place
// (the home tag waiting for its record) and to the Target, and the timed behaviours' casts and
// ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ai/BehaviorHomepoint.h"
#include "ai/BehaviorCasting.h"
#include "ai/BehaviorTimedSpells.h"
#include "HXWorld/LandGrid.h"
#include "characters/ApproachOrders.h"
#include "characters/TurnRequests.h"
#include "core/CallbackLists.h"
#include "core/ModuleQrnConfig.h"
#include "core/Report.h"
#include "objects/PlaceTags.h"
#include "net/GameNetItemMessages.h"
#include "net/GameNetSpellMessages.h"
#include "objects/hxItem.h"
#include "tests/ai/BehaviorCastSupport.h"
#include "tests/net/handlers/ClientDispatchSupport.h"

namespace {
using behaviortest::P;

// The callback is a plain function without access to the fixture, so the texts are collected in a
// global that SetUp and TearDown both empty.
std::vector<std::string> g_Warnings;
void CollectWarning(const char* text) { g_Warnings.push_back(text); }

class BehaviorHomepointTest : public behaviortest::BehaviorCastTest {
 protected:
  using Bytes = std::vector<uint8_t>;
  // The packets the client sent since the last call.
  static std::vector<Bytes> Sent() {
    std::vector<Bytes> packets;
    uint8_t buffer[12000];
    // Reads until the link has nothing more to give, so the next call sees only packets sent after
    // this one.
    for (int32_t n; (n = g_pNetServer->Receive(0, buffer, sizeof(buffer))) > 0;)
      packets.emplace_back(buffer, buffer + n);
    return packets;
  }
  void SetUp() override {
    BehaviorCastTest::SetUp();
    g_Warnings.clear();
    // Added before the tests build their behaviours, because the warnings about a spell's kind and
    // a missing spell come from the constructor.
    g_WarningCallbacks.Add(CollectWarning);
    // 7 and 1 are the page and index that the cast messages below carry; bless differs from it in
    // the index, 2.
    m_pSweep = Spell("sweep", 7, 1, SPELL_TYPE_HORIZONTAL_ATTACK);
    m_pBless = Spell("bless", 7, 2, SPELL_TYPE_BLESS);
    m_pOwner = Caster(1, P(10, 0, 10));
    Learn(m_pOwner, m_pSweep);
    Learn(m_pOwner, m_pBless);
  }
  void TearDown() override {
    // The callback list outlives the test. Left in place, the function would be registered again
    // by the next SetUp.
    g_WarningCallbacks.Unregister(CollectWarning);
    g_Warnings.clear();
    BehaviorCastTest::TearDown();
  }
  AIContext* Context() { return &m_pOwner->m_AIContext; }
  // Runs a word that has to succeed and returns what it made. T may be a base class, as in the
  // table of durations, where one type serves several words.
  template <typename T>
  T* Word(const std::string& text) {
    EXPECT_EQ(Run("result = Behavior." + text), "true") << text;
    return Made<T>();
  }

  hxSpell_c* m_pSweep = nullptr;
  hxSpell_c* m_pBless = nullptr;
  NPC_c* m_pOwner = nullptr;
};

TEST_F(BehaviorHomepointTest, WordsReadTheirRangesCountsAndDurations) {
  EXPECT_EQ(Word<ai::BehaviorGoForItem_c>("GoForItem(3)")->m_fRange, 3.0f);
  EXPECT_EQ(Word<ai::BehaviorGoForItem_c>("GoForItem('x')")->m_fRange, g_EngineSettings.m_fClNpcItemSearchRange)
      << "a string is no error and leaves the configured range";
  EXPECT_EQ(Word<ai::BehaviorDefendHomepointHorizontal_c>("DefendHomepointHorizontal('sweep')")->m_iCastCount, 1);
  // The count is cut to a whole number, not rounded: 2.9 gives 2. Without a count it is one cast.
  EXPECT_EQ(Word<ai::BehaviorDefendHomepointHorizontal_c>("DefendHomepointHorizontal('sweep', 2.9)")->m_iCastCount,
            2);
  auto* around = Word<ai::BehaviorRunAroundHomepoint_c>("RunAroundHomepoint(5, 30, true)");
  EXPECT_EQ(around->m_fRadius, 5.0f);
  EXPECT_TRUE(around->m_bTurnPositive);
  EXPECT_FALSE(Word<ai::BehaviorRunAroundHomepoint_c>("RunAroundHomepoint(5, 30)")->m_bTurnPositive);
  // The arguments are not looked at: a number and a string are taken without complaint.
  EXPECT_NE(Word<ai::BehaviorRotateToCharacter_c>("RotateToCharacter(1, 'any')"), nullptr);
  // A duration is taken only from a list of exactly one number. No argument, a string, or two
  // numbers as in CircleOfLight(3, 4) all give -1, which ends the behaviour in its first update.
  struct Case_t {
    const char* text;
    double duration;
  } timed[] = {{"CircleOfLight()", -1.0},
               {"CircleOfLight('x')", -1.0},
               {"CircleOfLight(3)", 3.0},
               {"CircleOfLight(3, 4)", -1.0},
               {"WaterSphere(2)", 2.0},
               {"PentagramLastBreath()", -1.0}};
  for (const Case_t& c : timed)
    EXPECT_EQ(Word<ai::BehaviorTimedSpell_c>(c.text)->m_dDuration, c.duration) << c.text;
  EXPECT_TRUE(Errors().empty());
  struct Bad_t {
    const char* text;
    const char* error;
  } bad[] = {
      {"DefendHomepointHorizontal()", "Behavior_DefendHomepointHorizontal: error"},
      {"RunAroundHomepoint(5)", "Behavior_RunAroundHomepoint: error"},
      {"RotateToPlace(1)", "Behavior_RotateToPlace: error"},
  };
  for (const Bad_t& b : bad) {
    EXPECT_EQ(Run(std::string("result = Behavior.") + b.text), "false") << b.text;
    EXPECT_EQ(Errors(), std::vector<std::string>{b.error}) << b.text;
  }
  m_Record.m_pBrain = nullptr;
  for (const char* text : {"GoForItem()", "RotateToCharacter()", "WaterSphere()"}) {
    EXPECT_EQ(Run(std::string("result = Behavior.") + text), "false") << text;
    // Only the number of messages is checked here, one for each word, not their text.
    EXPECT_EQ(Errors().size(), 1u) << text;
  }
  m_Record.m_pBrain = &m_Brain;
}

TEST_F(BehaviorHomepointTest, GoForItemStartsOnlyWithAnItemInSightAndAsksForItOnceThere) {
  ai::BehaviorGoForItem_c fetch(3.0f);
  EXPECT_FALSE(fetch.Start(Context())) << "no item";
  // The class is registered only if it is not there yet. made stays null otherwise, so the delete
  // at the end removes no more than this test added.
  SceneObjectClass_c* made = nullptr;
  if (!g_SceneObjectClasses.FindClass("hx_item"))
    made = new SceneObjectClass_Mesh_c("hx_item", 25, &g_SceneObjectClasses);
  auto* item = new hxItem_c(nullptr);
  item->m_iNetworkId = 42;
  // The senses chose it: far off first, then at the owner's feet.
  item->PlaceAt(P(16, 0, 10));
  // The pointer is put into the senses by hand, so the reference that goes with it is added by
  // hand too. The test's own reference is dropped by the Release at the end.
  item->AddRef();
  Context()->m_pNearestItem = item;
  ASSERT_TRUE(test::StartLoggedInClient());
  // The item is 6 away and the range is 3, yet Start succeeds: an item held by the senses is
  // enough, and the distance is not tested again.
  ASSERT_TRUE(fetch.Start(Context()));
  EXPECT_FALSE(fetch.Update(0.1, Context())) << "it walks to the item first";
  EXPECT_EQ(m_pOwner->m_vApproachA, P(16, 0, 10));
  // 42 is the network id given to the item above. The message is packed and compared as whole
  // bytes, so a change in any field shows.
  const NetMsgPickDropItem_t pick = {NET_MSG_PICKDROP_ITEM, 1, 0, 1, 42, 0, -1, 1};
  std::vector<Bytes> sent = Sent();
  // The request must not go out while the owner is still walking. The packet is searched for, not
  // expected alone, so other traffic on the link does no harm.
  EXPECT_EQ(std::find(sent.begin(), sent.end(), test::PackedMessage(&pick)), sent.end());
  item->PlaceAt(P(10, 0, 10));
  EXPECT_TRUE(fetch.Update(0.1, Context())) << "there, it asks for the item and is done";
  sent = Sent();
  EXPECT_NE(std::find(sent.begin(), sent.end(), test::PackedMessage(&pick)), sent.end());
  test::StopLoggedInClient();
  // The item gone from its senses, the behaviour is over.
  Context()->SenseReset();
  EXPECT_TRUE(fetch.Update(0.1, Context()));
  EXPECT_FALSE(fetch.Start(Context()));
  // The walk that fetch ordered is cleared before the item is released.
  ClearApproach(m_pOwner, false);
  item->Release();
  delete made;
}

TEST_F(BehaviorHomepointTest, TheGuardCastsOutwardFromItsHomepointUnlessItStandsOnIt) {
  ai::BehaviorDefendHomepointHorizontal_c defend("sweep", 2);
  EXPECT_TRUE(g_Warnings.empty());
  // The homepoint is the owner's own place, so there is no outward direction. The behaviour
  // finishes without a cast, and its weight stays 0 until Stop sets it back to 1.
  m_pOwner->m_Home = P(10, 0, 10);
  ASSERT_TRUE(defend.Start(Context()));
  EXPECT_TRUE(defend.Update(0.1, Context())) << "on the homepoint";
  EXPECT_EQ(TakeCast(m_pOwner).m_iPage, -1);
  EXPECT_EQ(defend.GetWeight(Context()), 0.0f);
  defend.Stop(Context());
  EXPECT_EQ(defend.GetWeight(Context()), 1.0f);

  m_pOwner->m_Home = P(7, 0, 6);  // the owner stands 3 east and 4 south of it
  ASSERT_TRUE(defend.Start(Context()));
  // A blocked cast is neither skipped nor counted: Update returns false and the count of casts
  // stays 0, so both casts are still to come once the block is lifted.
  Rpg(m_pOwner)->m_iCastBlock = 1;
  EXPECT_FALSE(defend.Update(0.1, Context())) << "it waits while it cannot cast";
  EXPECT_EQ(defend.m_iCastsDone, 0);
  Rpg(m_pOwner)->m_iCastBlock = 0;
  // The cast goes to the server at once, with no animation: read at the link's server end.
  ASSERT_TRUE(test::StartLoggedInClient());
  EXPECT_FALSE(defend.Update(0.1, Context()));
  // The owner is (3, 4) from its homepoint, a length of 5, so outward is (0.6, 0.8). The aim lies
  // 10 further on: 10 + 6 = 16 and 10 + 8 = 18. Both points are raised by 1, the aim above the
  // height of the land there. The target stays -1, as the cast goes to a place.
  NetMsgRequestCast_t cast = {};
  cast.m_uId = NET_MSG_REQUEST_CAST;
  cast.m_iCaster = 1;
  cast.m_afFirst[0] = 10.0f, cast.m_afFirst[1] = 1.0f, cast.m_afFirst[2] = 10.0f;
  cast.m_afSecond[0] = 16.0f, cast.m_afSecond[1] = LandGetHeight(16.0f, 18.0f) + 1.0f, cast.m_afSecond[2] = 18.0f;
  cast.m_iTarget = -1;
  cast.m_iPage = 7;
  cast.m_iIndex = 1;
  std::vector<Bytes> sent = Sent();
  EXPECT_NE(std::find(sent.begin(), sent.end(), test::PackedMessage(&cast)), sent.end());
  // The cast leaves its spell selected on the owner: 1 is the index of sweep.
  EXPECT_EQ(m_pOwner->m_aiSelectedSpell[1], 1);
  EXPECT_TRUE(defend.Update(0.1, Context())) << "the second of two casts";
  // Drops the packets of the second cast, so the next check reads only what blessing sends.
  Sent();

  // Another kind warns and is cast all the same; no spell never starts.
  ai::BehaviorDefendHomepointHorizontal_c blessing("bless", 1);
  EXPECT_EQ(g_Warnings, std::vector<std::string>{"BehaviorDefendHomepointHorizontal_c: Spell 'bless' isn't "
                                                 "SPELL_TYPE_HORIZONTAL_ATTACK"});
  ASSERT_TRUE(blessing.Start(Context()));
  EXPECT_TRUE(blessing.Update(0.1, Context()));
  // Owner and homepoint have not moved, so the two points are the same and only the index changes.
  cast.m_iIndex = 2;
  sent = Sent();
  EXPECT_NE(std::find(sent.begin(), sent.end(), test::PackedMessage(&cast)), sent.end());
  test::StopLoggedInClient();
  ai::BehaviorDefendHomepointHorizontal_c none("nothing", 1);
  EXPECT_EQ(g_Warnings.back(), "BehaviorDefendHomePointHorizontal_c: No such spell 'nothing'");
  EXPECT_FALSE(none.Start(Context()));
  // A level of 0 takes the spell away again. The same behaviour started before, so the knowledge
  // is checked at each Start and not once in the constructor.
  Learn(m_pOwner, m_pSweep, 0.0f);
  EXPECT_FALSE(defend.Start(Context())) << "a spell it does not know";
}

// The circle has radius 5 round (16, 16). A step of 30 degrees from its east point leads to about
// (20.33, 18.5), and the three cases all end there: directly from the circle, or after a first leg
// that brings the owner onto it.
TEST_F(BehaviorHomepointTest, RunAroundHomepointStepsAlongTheCircleFromOnOffAndInsideIt) {
  m_pOwner->m_Home = P(16, 0, 16);
  struct Case_t {
    const char* what;
    D3DXVECTOR4 from;
    D3DXVECTOR4 first;  // the first goal
    bool onCircle;
  } cases[] = {
      // 5.3 east: on the circle, 30 degrees on (negative: x' = x cos a - z sin a... about y).
      {"on the circle", P(21.3f, 0, 16), P(16 + 5 * std::cos(0.5235988f), 0, 16 + 5 * std::sin(0.5235988f)), true},
      {"outside", P(24, 0, 16), P(21, 0, 16), false},
      {"on the homepoint", P(16, 0, 16), P(21, 0, 16), false},  // along its facing (+x)
  };
  for (const Case_t& c : cases) {
    ai::BehaviorRunAroundHomepoint_c around(5.0f, 30.0f, false);
    m_pOwner->PlaceAt(c.from);
    ASSERT_TRUE(around.Start(Context())) << c.what;
    // 21.3 is 5.3 from the centre and still counts as on the circle, while 24, at 8, does not. The
    // goal is set on the radius of 5 in either case, so a small drift is corrected by the step.
    EXPECT_EQ(around.m_bOnCircle, c.onCircle) << c.what;
    EXPECT_NEAR(around.m_vGoal.x, c.first.x, 1e-3f) << c.what;
    EXPECT_NEAR(around.m_vGoal.z, c.first.z, 1e-3f) << c.what;
    EXPECT_FALSE(around.Update(0.1, Context())) << c.what << ": walking";
    Arrive(m_pOwner, around.m_vGoal);
    if (c.onCircle) {
      EXPECT_TRUE(around.Update(0.1, Context())) << c.what << ": one leg";
    } else {
      // The first leg only reached the circle, so arriving there sets the next goal instead of
      // ending the behaviour.
      EXPECT_FALSE(around.Update(0.1, Context())) << c.what << ": the step along the circle";
      EXPECT_NEAR(around.m_vGoal.x, 16 + 5 * std::cos(0.5235988f), 1e-3f) << c.what;
      EXPECT_NEAR(around.m_vGoal.z, 16 + 5 * std::sin(0.5235988f), 1e-3f) << c.what;
      Arrive(m_pOwner, around.m_vGoal);
      EXPECT_TRUE(around.Update(0.1, Context())) << c.what;
    }
    around.Stop(Context());
  }
  // Turning the positive way goes round the other side.
  ai::BehaviorRunAroundHomepoint_c positive(5.0f, 30.0f, true);
  m_pOwner->PlaceAt(P(21, 0, 16));
  ASSERT_TRUE(positive.Start(Context()));
  // The other sense of turning mirrors the step in z: 16 - 2.5 = 13.5 instead of 18.5.
  EXPECT_NEAR(positive.m_vGoal.z, 16 - 5 * std::sin(0.5235988f), 1e-3f);
  positive.Stop(Context());
}

TEST_F(BehaviorHomepointTest, RotationsTurnToThePlaceOrTheTargetAndTheHomeTagWaitsForItsRecord) {
  ASSERT_TRUE(PlaceTagAdd("well", P(10, 0, 20)));
  ai::BehaviorRotateToPlace_c well("well");
  ASSERT_TRUE(well.Start(Context()));
  EXPECT_TRUE(m_pOwner->m_bTurnRequested);
  // The place is straight ahead in z, from (10, 10) to (10, 20), so the direction is a unit vector
  // along +z.
  EXPECT_NEAR(m_pOwner->m_vTurnDirection.z, 1.0f, 1e-5f);
  EXPECT_FALSE(well.Update(0.1, Context())) << "turning";
  // Clears the turn request by hand, standing in for a turn that has been completed. Update ends
  // the behaviour once no turn is pending.
  CharacterResetAction(m_pOwner);
  EXPECT_TRUE(well.Update(0.1, Context()));

  ai::BehaviorRotateToPlace_c home("home_tag");
  // The tag's name alone is not enough: Start refuses until SetPlace has handed over a record of
  // that name. Then the turn goes from x = 10 towards x = 4, along -x.
  EXPECT_FALSE(home.Start(Context())) << "no record yet";
  PlaceTagPick_t record;
  record.m_Current = P(4, 0, 10);
  record.m_szName = "home_tag";
  EXPECT_TRUE(home.SetPlace(Context(), &record));
  ASSERT_TRUE(home.Start(Context()));
  EXPECT_NEAR(m_pOwner->m_vTurnDirection.x, -1.0f, 1e-5f);
  // Without this reset the request of the last turn would still be set, and the check below that
  // no turn was requested would fail.
  CharacterResetAction(m_pOwner);
  ai::BehaviorRotateToPlace_c missing("nowhere");
  EXPECT_FALSE(missing.Start(Context()));

  ai::BehaviorRotateToCharacter_c toCharacter;
  // Having no Target does not refuse the start, unlike an unknown place. It starts, asks for no
  // turn and is over in the first update.
  ASSERT_TRUE(toCharacter.Start(Context()));
  EXPECT_FALSE(m_pOwner->m_bTurnRequested);
  EXPECT_TRUE(toCharacter.Update(0.1, Context())) << "no Target: no turn";
  NPC_c* other = Caster(2, P(10, 0, 4));
  Select(m_pOwner, other);
  ASSERT_TRUE(toCharacter.Start(Context()));
  EXPECT_NEAR(m_pOwner->m_vTurnDirection.z, -1.0f, 1e-5f);
  EXPECT_FALSE(toCharacter.Update(0.1, Context()));
  CharacterResetAction(m_pOwner);
}

TEST_F(BehaviorHomepointTest, TheTimedBehavioursHoldForTheirDurationCountedFromTheCast) {
  // The circle of light casts the selected spell at the owner's own position in its first update.
  ASSERT_TRUE(ai::SelectCharacterSpell(m_pOwner, m_pBless));
  ai::BehaviorCircleOfLight_c circle(3.0);
  // The second run uses the same object, so it shows that Start clears both the mark of the cast
  // and the time counted.
  for (int run = 0; run < 2; ++run) {
    ASSERT_TRUE(circle.Start(Context()));
    EXPECT_FALSE(circle.m_bCast);
    EXPECT_FALSE(circle.Update(0.5, Context()));
    EXPECT_TRUE(circle.m_bCast) << run;
    const behaviortest::CastSeen_t cast = TakeCast(m_pOwner);
    EXPECT_EQ(cast.m_iIndex, 2) << run;
    EXPECT_NEAR(cast.m_vTo.x, 10.0f, 1e-5f) << run;
    int updates = 1;
    while (!circle.Update(0.5, Context()) && updates < 100) ++updates;
    // The count is of updates that returned false: the one with the cast and six more of 0.5
    // seconds, which make up the 3 seconds. The call after them ends it. The limit of 100 keeps a
    // behaviour that never ends from hanging the test.
    EXPECT_EQ(updates, 7) << "3 seconds after the cast: " << run;
  }
  // A negative duration ends in the first update, with its cast; without a castable selected
  // spell it casts nothing.
  ai::BehaviorCircleOfLight_c once(-1.0);
  ASSERT_TRUE(once.Start(Context()));
  EXPECT_TRUE(once.Update(0.5, Context()));
  EXPECT_EQ(TakeCast(m_pOwner).m_iIndex, 2);
  Rpg(m_pOwner)->m_iCastBlock = 1;
  ai::BehaviorCircleOfLight_c blocked(1.0);
  ASSERT_TRUE(blocked.Start(Context()));
  // Ten updates are 5 seconds, five times the duration, and still it waits, because the clock
  // starts with the cast.
  for (int i = 0; i < 10; ++i) EXPECT_FALSE(blocked.Update(0.5, Context()));
  EXPECT_EQ(blocked.m_dElapsed, 0.0) << "the time counts only after the cast";
  Rpg(m_pOwner)->m_iCastBlock = 0;

  ai::BehaviorWaterSphere_c sphere(2.0);
  ASSERT_TRUE(sphere.Start(Context()));
  // 20 updates make 10 seconds against a duration of 2, so the sphere does not end on its time.
  for (int i = 0; i < 20; ++i) EXPECT_FALSE(sphere.Update(0.5, Context())) << "never by itself";
  ai::BehaviorPentagramLastBreath_c breath(-1.0);
  ASSERT_TRUE(breath.Start(Context()));
  EXPECT_TRUE(breath.Update(0.5, Context()));
  // A negative duration ends this one at once too, but unlike the circle of light it casts
  // nothing. The circle's cast was already taken above, so a page of -1 means that no new one
  // came.
  EXPECT_EQ(TakeCast(m_pOwner).m_iPage, -1);
}
}  // namespace
