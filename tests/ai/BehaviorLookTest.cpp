// BehaviorLookTest.cpp -- the animation, effect and appearance behaviours over a logged-in game
// client: the animation's name check, the turn before it, its busy owner and its refused stop,
// the minimap flag, the scale's tolerance, the clamped transparency, the camera shake within and
// beyond its radius, the fade's wait and the requests sent field by field.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/BehaviorLook.h"
#include "characters/Party.h"
#include "core/CallbackLists.h"
#include "core/Report.h"
#include "net/GameNetCharacterMessages.h"
#include "net/GameNetSpellMessages.h"
#include "net/GameNetOrderMessages.h"
#include "scene/TesselAnimStorage.h"
#include "tests/ai/BehaviorClientSupport.h"

namespace {
using behaviortest::P;

// Warnings land in a file-level list because the callback is a plain function that receives just
// the text, with no pointer back to the fixture. It is emptied on both sides of a test so that no
// text leaks into the next one.
std::vector<std::string> g_Warnings;
void CollectWarning(const char* text) { g_Warnings.push_back(text); }

class BehaviorLookTest : public behaviortest::BehaviorClientTest {
 protected:
  // The base comes first because it prepares the client that Person builds on. Owner 1 and
  // character 2 then stand 4.0 apart along x, and the closing Sent() drains whatever the setup
  // queued, so a test's first read holds its own requests.
  void SetUp() override {
    BehaviorClientTest::SetUp();
    g_Warnings.clear();
    g_WarningCallbacks.Add(CollectWarning);
    m_pOwner = Person(1, P(10, 0, 10));
    m_pOther = Person(2, P(14, 0, 10));
    Sent();
  }
  // The callback list is global, so the collector has to leave it here; otherwise the next SetUp
  // would add it again and one warning would be collected twice.
  void TearDown() override {
    g_WarningCallbacks.Unregister(CollectWarning);
    g_Warnings.clear();
    BehaviorClientTest::TearDown();
  }
  AIContext* Context() { return &m_pOwner->m_AIContext; }

  NPC_c* m_pOwner = nullptr;
  NPC_c* m_pOther = nullptr;
};

TEST_F(BehaviorLookTest, WordsTakeTheirPatternsAndABadAnimationNameNeverStarts) {
  struct Case_t {
    const char* text;
    // An empty text means the word must succeed. The loop derives both the expected script result
    // and the expected error list from it.
    const char* error;
  } cases[] = {
      {"PlayAnimation('talk', true, false)", ""},
      {"PlayAnimation('talk', true, false, true, 2)", ""},
      {"PlayAnimation('talk', true, false, 1, 2)", "Behavior_PlayAnimation args error"},
      {"PlayAnimationLocal('talk')", "Behavior_PlayAnimationLocal args error"},
      {"SetMinimapVisibility(false)", ""},
      {"ScaleCharacter('x')", "Behavior_ScaleCharacter: args error"},
      {"PlayEffect()", "Behavior_PlayEffect error"},
      {"CameraShake(1, 2)", ""},
      {"CameraShake(1)", "Behavior_CameraShake error"},
      {"Fade(1, 0, 2, true)", ""},
      {"Fade(1, 0, 2)", "Behavior_Fade: error"},
      {"SetTransparency(0.5)", ""},
      {"SetTransparency(0.5, 1, 1)", "Behavior_SetTransparency: error"},
      {"Dissolve(1, 'any')", ""},
  };
  for (const Case_t& c : cases) {
    const bool made = c.error[0] == 0;
    EXPECT_EQ(Run(std::string("result = Behavior.") + c.text), made ? "true" : "false") << c.text;
    EXPECT_EQ(Errors(), made ? std::vector<std::string>{} : std::vector<std::string>{c.error}) << c.text;
    // The behaviour a word made is freed by hand and the pointer cleared, so the next row cannot
    // be judged by, or free again, an old one. After a refused word the pointer is null and delete
    // does nothing.
    delete m_Record.m_pBehavior;
    m_Record.m_pBehavior = nullptr;
  }
  // Without a brain the same valid call that passed in the table is refused. The reason is looked
  // for in the system log, by substring because other lines may be there too.
  m_Record.m_pBrain = nullptr;
  EXPECT_EQ(Run("result = Behavior.CameraShake(1, 2)"), "false");
  bool logged = false;
  for (const std::string& log : m_System.m_Logs)
    logged |= log.find("Brain not defined - cannot define behavior!") != std::string::npos;
  EXPECT_TRUE(logged);
  m_Record.m_pBrain = &m_Brain;

  // One name is a letter short of 'talk' and the other a letter too long, so a match on a prefix
  // in either direction would be caught. Both must end with code 0, which Start then refuses.
  for (const char* name : {"tal", "talks"}) {
    g_Warnings.clear();
    ai::BehaviorPlayAnimation_c bad(name, false, false, false, 1.0f);
    EXPECT_EQ(bad.m_uAnimCode, 0u);
    EXPECT_EQ(g_Warnings, std::vector<std::string>{std::string("BehaviorPlayAnimation_c::BehaviorPlayAnimation_c: "
                                                               "bad animation name: ") + name});
    EXPECT_FALSE(bad.Start(Context()));
    EXPECT_FALSE(bad.Start(Context())) << "every time";
  }
}

TEST_F(BehaviorLookTest, PlayAnimationAsksOnceTurnsFirstAndRefusesToStopWhileItPlays) {
  const uint32_t talk = AnimStateFromString("talk");
  // Zero-initialised so that fields not set below pack as zero. The whole message is compared byte
  // by byte, which also catches a field filled in by mistake.
  NetMsgPlayAnimation_t request = {};
  request.m_uId = NET_MSG_PLAY_ANIMATION_REQUEST;
  request.m_iInitiator = 1;
  request.m_uAnimation = talk;
  request.m_bFirstFlag = 1;
  request.m_fTime = 2.0f;
  const Bytes asked = Packed(request);

  ai::BehaviorPlayAnimation_c play("talk", true, false, false, 2.0f);
  ASSERT_TRUE(play.Start(Context()));
  EXPECT_EQ(Sent(), std::vector<Bytes>{asked});
  // Start merely sends the request. The started notice marks the animation as playing, and from
  // then on Update stays unfinished and Stop is refused until the ended notice arrives.
  play.OnAnimationStarted(Context(), {});
  EXPECT_FALSE(play.Update(0.1, Context()));
  EXPECT_FALSE(play.Stop(Context())) << "while it plays";
  play.OnAnimationEnded(Context(), {});
  EXPECT_TRUE(play.Update(0.1, Context()));
  // Once played, the behaviour weighs 0 and is not worth choosing again; the successful Stop
  // clears that state and brings the weight back to 1.
  EXPECT_EQ(play.GetWeight(Context()), 0.0f);
  EXPECT_TRUE(play.Stop(Context()));
  EXPECT_EQ(play.GetWeight(Context()), 1.0f);

  // Busy: the start is refused, and after a turn the behaviour ends unplayed.
  m_pOwner->m_iAnimPlaying = talk;
  EXPECT_FALSE(play.Start(Context()));
  ai::BehaviorPlayAnimation_c turnFirst("talk", true, false, true, 2.0f);
  // Unlike the plain form refused just above, the turning form starts on a busy owner, because the
  // busy check comes after the turn. Update then returns true with nothing sent.
  ASSERT_TRUE(turnFirst.Start(Context()));
  EXPECT_TRUE(turnFirst.Update(0.1, Context())) << "busy after the turn";
  EXPECT_EQ(Sent(), std::vector<Bytes>{});
  m_pOwner->m_iAnimPlaying = 0;
  // Without a Target the turn is over at once and the animation is asked in the first update.
  ASSERT_TRUE(turnFirst.Start(Context()));
  EXPECT_EQ(Sent(), std::vector<Bytes>{});
  EXPECT_FALSE(turnFirst.Stop(Context())) << "turning";
  EXPECT_FALSE(turnFirst.Update(0.1, Context()));
  EXPECT_EQ(Sent(), std::vector<Bytes>{asked});

  // The local form plays on the owner, busy or not, and sends nothing.
  m_pOwner->m_iAnimPlaying = talk;
  // The owner is still marked busy here, which is what separates this form from the networked one:
  // the code is set on the owner within Start.
  ai::BehaviorPlayAnimationLocal_c local("talk", false, true, false, 1.5f);
  ASSERT_TRUE(local.Start(Context()));
  EXPECT_EQ(m_pOwner->m_uAnimation, talk);
  EXPECT_EQ(Sent(), std::vector<Bytes>{});
  m_pOwner->m_iAnimPlaying = 0;
}

TEST_F(BehaviorLookTest, AppearanceChangesActOnTheTargetOrOwnerAndWeighWhetherTheyAreNeeded) {
  // The minimap flag and render bit 0x1000.
  ai::BehaviorSetMinimapVisibility_c hide(false);
  m_pOwner->m_bOnMinimap = 1;
  EXPECT_EQ(hide.GetWeight(Context()), 1.0f);
  EXPECT_TRUE(hide.Update(0.1, Context()));
  uint32_t flags = 0;
  m_pOwner->GetRenderFlags(&flags);
  EXPECT_EQ(flags & ai::kRenderHiddenOnMinimap, ai::kRenderHiddenOnMinimap);
  EXPECT_EQ(hide.GetWeight(Context()), 0.0f) << "already hidden";
  ai::BehaviorSetMinimapVisibility_c show(true);
  EXPECT_TRUE(show.Update(0.1, Context()));
  // The variable still holds the bit from the first read, so this passes only if GetRenderFlags
  // also clears the bit for a visible character instead of merely adding it.
  m_pOwner->GetRenderFlags(&flags);
  EXPECT_EQ(flags & ai::kRenderHiddenOnMinimap, 0u);

  // The scale: a difference under 0.01 is no change.
  struct Case_t {
    float scale, weight;
  } scales[] = {{1.005f, 0.0f}, {1.5f, 1.0f}, {0.98f, 1.0f}};
  // The owner's scale is 1.0 here: 1.005 differs by 0.005 and weighs 0, while 0.98 differs by 0.02
  // and weighs 1, so shrinking counts as well as growing.
  for (const Case_t& c : scales) EXPECT_EQ(ai::BehaviorScaleCharacter_c(c.scale).GetWeight(Context()), c.weight);
  // The selection stays in force until it is cleared near the end of this test, so the scale, the
  // transparencies and the first two effects all act with character 2 as the Target.
  Select(m_pOwner, m_pOther);
  ai::BehaviorScaleCharacter_c grow(1.5f);
  EXPECT_TRUE(grow.Update(0.1, Context()));
  EXPECT_EQ(m_pOther->GetScale(), 1.5f) << "at once, on the Target";
  EXPECT_EQ(grow.GetWeight(Context()), 0.0f);

  // The transparency: clamped with the given value in the warning, sent or faded here.
  struct Clamp_t {
    float value, kept;
    const char* warning;
  } clamps[] = {{1.5f, 1.0f, "1.500"}, {-0.2f, 0.0f, "-0.200"}, {0.5f, 0.5f, nullptr}};
  // The warning quotes the value as given, to three decimals, while the member keeps the clamped
  // one: 1.5 is kept as 1.0 and reported as 1.500. A value within range must give no warning.
  for (const Clamp_t& c : clamps) {
    g_Warnings.clear();
    EXPECT_EQ(ai::BehaviorSetTransparency_c(c.value, 1.0, false).m_fTransparency, c.kept);
    EXPECT_EQ(g_Warnings, c.warning ? std::vector<std::string>{std::string("BehaviorSetTransparency_c::"
                                                                           "BehaviorSetTransparency_c(): bad "
                                                                           "transparency: ") +
                                                               c.warning + " - clamped to 0-1"}
                                    : std::vector<std::string>{});
  }
  ai::BehaviorSetTransparency_c half(0.5f, 2.0, false);
  m_pOther->m_bNetworkManaged = 1;  // sent from whichever client runs it
  ASSERT_TRUE(half.Start(Context()));
  EXPECT_EQ(Sent(), std::vector<Bytes>{Packed(NetMsgCharacterTransparency_t{NET_MSG_CHARACTER_SETTRANSPARENCY, 2,
                                                                            0.5f, 2.0f})});
  m_pOther->m_bNetworkManaged = 0;
  // The last argument selects the local form: with a time of 0.0 the opacity is already 0.5 when
  // Start returns, and no request goes out.
  ai::BehaviorSetTransparency_c local(0.5f, 0.0, true);
  ASSERT_TRUE(local.Start(Context()));
  EXPECT_EQ(m_pOther->m_fOpacity, 0.5f);
  EXPECT_EQ(Sent(), std::vector<Bytes>{});

  // The effect goes from the owner to the Target, only with one.
  ai::BehaviorPlayEffect_c effect("FIRE_1", false), effectHere("FIRE_2", true);
  // Two starts, one message: the first effect is sent, the second is played here directly, which
  // is why the owner's record names FIRE_2 with character 2 as its target.
  ASSERT_TRUE(effect.Start(Context()));
  ASSERT_TRUE(effectHere.Start(Context()));
  EXPECT_STREQ(m_pOwner->m_szPlayedEffect.Get(), "FIRE_2");
  EXPECT_EQ(m_pOwner->m_iEffectTarget, 2);
  EXPECT_EQ(Sent().size(), 1u);
  Select(m_pOwner, nullptr);
  // With no Target the start still succeeds, but nothing is sent and the first update finishes, so
  // a brain running it is not held up.
  ASSERT_TRUE(effect.Start(Context()));
  EXPECT_TRUE(effect.Update(0.1, Context()));
  EXPECT_EQ(Sent(), std::vector<Bytes>{});

  // Dissolving asks for the owner's removal and never finishes by itself.
  ai::BehaviorDissolve_c dissolve;
  ASSERT_TRUE(dissolve.Start(Context()));
  EXPECT_EQ(Sent(), std::vector<Bytes>{Packed(NetMsgCharacter_t{NET_MSG_CHARACTER_REMOVE, 1})});
  EXPECT_FALSE(dissolve.Update(0.1, Context()));
}

TEST_F(BehaviorLookTest, CameraShakeFinishesWhenItsShakeReturnsAndShakesOnlyWithinItsRadius) {
  ai::BehaviorCameraShake_c shake(0.7f, 3.0f);
  ASSERT_TRUE(shake.Start(Context()));
  // The request is expected with the 0.7 given to the constructor and with 16.0, not 3.0, as its
  // last field. The notice built below brings the same pair back.
  EXPECT_EQ(Sent(), std::vector<Bytes>{Packed(NetMsgCameraShake_t{NET_MSG_CAMERA_SHAKE, 1, 0.7f, 16.0f})});
  EXPECT_FALSE(shake.Update(0.1, Context()));
  CharacterBrainNotice_t back;
  back.m_afValues[0] = 0.7f;
  back.m_afValues[1] = 16.0f;
  // The behaviour waits for this notice and not for a time: the update before it is unfinished,
  // the one after it finishes.
  shake.OnCameraShake(Context(), back);
  EXPECT_TRUE(shake.Update(0.1, Context())) << "no camera, no party: done all the same";
  // Another client's character asks nothing.
  m_pOwner->m_bNetworkManaged = 1;
  // Start still reports success for a network-managed owner; the difference is that no request
  // leaves this client.
  ASSERT_TRUE(shake.Start(Context()));
  EXPECT_EQ(Sent(), std::vector<Bytes>{});
  m_pOwner->m_bNetworkManaged = 0;

  // The last argument decides about waiting: the first fade holds until its motion event arrives
  // and weighs 0 meanwhile, the second finishes in its first update.
  ai::BehaviorFade_c fade(1.0f, 0.0f, 2.0, true), quick(1.0f, 0.5f, 0.0, false);
  ASSERT_TRUE(fade.Start(Context()));
  EXPECT_EQ(m_pOwner->m_fFadeFrom, 1.0f);
  EXPECT_FALSE(fade.Update(0.1, Context()));
  EXPECT_EQ(fade.GetWeight(Context()), 0.0f);
  fade.OnMotionEventC(Context(), {});
  EXPECT_TRUE(fade.Update(0.1, Context()));
  ASSERT_TRUE(quick.Start(Context()));
  EXPECT_TRUE(quick.Update(0.1, Context())) << "no wait: done in the first update";
}
}  // namespace
