// CharacterRequestsTest.cpp -- what a character simulated on this client asks of the server, read
// at the in-process link's server end: each request's message and fields, the conditions that
// keep one from going out (another client's character, a blocked ability, no target, a dialogue
// the table does not hold), the effect text cut to its record; and the vision range by the hour
// of the game clock.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "characters/CharacterRequests.h"
#include "characters/NPC.h"
#include "characters/SenseCache.h"
#include "net/FillingDialogs.h"
#include "net/GameNetOrderMessages.h"
#include "net/GameNetScriptMessages.h"
#include "net/GameNetSpellMessages.h"
#include "tests/net/handlers/ClientHandlersTestSupport.h"

namespace {
class CharacterRequestsTest : public ClientHandlersTest {
 protected:
  void SetUp() override {
    ClientHandlersTest::SetUp();
    Sent();
    FillingDialogsFree();
    ASSERT_TRUE(FillingDialogAdd(0, "greet"));
    ASSERT_TRUE(FillingDialogAdd(5, "market_talk"));
  }
  void TearDown() override {
    FillingDialogsFree();
    ClientHandlersTest::TearDown();
  }
  NPC_c* Character(int32_t id) {
    m_Characters.push_back(std::make_unique<NPC_c>(uint32_t(id), "wolf"));
    return m_Characters.back().get();
  }
  // The one message the client sent since the last call, its packet as the record's own.
  template <typename R>
  static void ExpectSentOnly(const R& record) {
    const std::vector<Bytes> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], Packed(record));
  }

  std::vector<std::unique_ptr<NPC_c>> m_Characters;
};

TEST_F(CharacterRequestsTest, EachRequestSendsItsMessageWithItsFieldsInOrder) {
  NPC_c* wolf = Character(7);
  NPC_c* hare = Character(9);

  EXPECT_TRUE(RequestAlertCry(wolf, hare));
  ExpectSentOnly(NetMsgObjectPair_t{NET_MSG_ALERT_CRY_REQUEST, 7, 9});
  EXPECT_TRUE(RequestAlertCry(wolf, nullptr));
  ExpectSentOnly(NetMsgObjectPair_t{NET_MSG_ALERT_CRY_REQUEST, 7, -1});
  EXPECT_TRUE(RequestAlertGenerator(wolf, hare));
  ExpectSentOnly(NetMsgObjectPair_t{NET_MSG_ALERT_GENERATOR_REQUEST, 7, 9});
  EXPECT_TRUE(RequestClick(hare, wolf));
  ExpectSentOnly(NetMsgObjectPair_t{NET_MSG_CHARACTER_CLICK, 7, 9});

  EXPECT_TRUE(RequestPlayAnimation(wolf, 0x61746B31u, true, false, 0.5f));
  NetMsgPlayAnimation_t animation = {};
  animation.m_uId = NET_MSG_PLAY_ANIMATION_REQUEST;
  animation.m_iInitiator = 7;
  animation.m_uAnimation = 0x61746B31u;
  animation.m_bFirstFlag = 1;
  animation.m_fTime = 0.5f;
  ExpectSentOnly(animation);

  EXPECT_TRUE(RequestPlayEffect(wolf, hare, "FIRE_1"));
  NetMsgPlayEffect_t effect = {};
  effect.m_uId = NET_MSG_PLAY_EFFECT;
  effect.m_iOwner = 7;
  effect.m_iTarget = 9;
  std::strcpy(effect.m_szEffectName, "FIRE_1");
  ExpectSentOnly(effect);
  // A text longer than the record's is cut to 255 characters and terminated.
  const std::string longText(400, 'x');
  EXPECT_TRUE(RequestPlayEffect(wolf, hare, longText.c_str()));
  std::memset(effect.m_szEffectName, 'x', 255);
  effect.m_szEffectName[255] = 0;
  ExpectSentOnly(effect);

  // The listener first, the speaking character second, the entry's value, 1; the name is looked
  // up lower-cased, and the character waits for one more answer.
  EXPECT_TRUE(RequestFillingDialog(wolf, hare, "Market_Talk"));
  NetMsgFillingDialog_t dialog = {};
  dialog.m_uId = NET_MSG_PLAY_FILLINGDIALOG_REQUEST;
  dialog.m_iListener = 9;
  dialog.m_iSpeaker = 7;
  dialog.m_iDialog = 5;
  dialog.m_bForce = 1;
  ExpectSentOnly(dialog);
  EXPECT_EQ(wolf->m_iPendingTalkRequests, 1);
  EXPECT_TRUE(RequestFillingDialog(wolf, nullptr, "greet"));
  dialog.m_iListener = -1;
  dialog.m_iDialog = 0;
  ExpectSentOnly(dialog);
  EXPECT_EQ(wolf->m_iPendingTalkRequests, 2);
}

TEST_F(CharacterRequestsTest, NoRequestGoesOutWhenItsConditionFails) {
  NPC_c* wolf = Character(7);
  NPC_c* hare = Character(9);
  NPC_c* other = Character(11);
  other->m_bNetworkManaged = 1;
  NPC_c* blocked = Character(12);
  blocked->m_aBlockCounters[NPC_BLOCK_INTERACT] = 1;
  struct Case {
    bool sent;
    const char* why;
  };
  const Case cases[] = {
      {RequestAlertCry(other, hare), "another client's character asks nothing"},
      {RequestAlertGenerator(other, hare), "nor of its generator"},
      {RequestPlayAnimation(other, 1, false, false, 0.0f), "nor an animation"},
      {RequestClick(hare, other), "nor clicks"},
      {RequestPlayEffect(other, hare, "FIRE_1"), "nor plays effects"},
      {RequestFillingDialog(other, hare, "greet"), "nor talks"},
      {RequestClick(hare, blocked), "a clicker that may not act"},
      {RequestFillingDialog(blocked, hare, "greet"), "a speaker that may not act"},
      {RequestFillingDialog(wolf, hare, "farewell"), "a dialogue the table does not hold"},
      {RequestFillingDialog(wolf, hare, nullptr), "no dialogue"},
      {RequestPlayEffect(wolf, nullptr, "FIRE_1"), "an effect without a target"},
      {RequestClick(nullptr, wolf), "a click on nothing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_FALSE(c.sent);
  }
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(wolf->m_iPendingTalkRequests, 0);
  EXPECT_EQ(blocked->m_iPendingTalkRequests, 0);
}

class VisionRpg_c : public CharacterRpgData_i {
 public:
  bool ReplicateRpgInfo(GameReplicate_c*) override { return true; }
  bool WasRpgChanged() override { return false; }
  bool SetupInfo(const char*, const char*, float, float, bool, float) override { return true; }
  void Reset() override {}
  bool CheckAmmo(int32_t, float) override { return true; }
  void AdvanceDelays(double) override {}
  float GetHealth() const override { return 1.0f; }
  void SetHealthValue(float) override {}
  float GetSpeedFactor() const override { return 1.0f; }
  float GetVoiceCooldown() const override { return 0.0f; }
  void SetVoiceCooldown(float) override {}
  int32_t GetAlignment() const override { return 0; }
  void TransferSaved(Serializeable_c&) override {}
  bool HasRecord() const override { return true; }
  bool RecordHasNoKnockback() const override { return false; }
  float GetVisionRange(bool night) const override { return night ? 10.0f : 30.0f; }
};

TEST_F(CharacterRequestsTest, TheVisionRangeGoesFromTheNightsAtThreeToTheDaysAtFifteen) {
  NPC_c* wolf = Character(7);
  wolf->m_pRpgData = new VisionRpg_c;
  const struct {
    double hour;
    float range;
  } cases[] = {{3.0, 10.0f}, {9.0, 20.0f}, {15.0, 30.0f}, {21.0, 20.0f}, {0.0, 15.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hour);
    g_pGameClient->m_Clock.m_dTime = 86400.0 * 4 + c.hour * 3600.0;  // a later day: the same hour
    EXPECT_NEAR(VisionRangeNow(wolf), c.range, 1e-4f);
  }
}
}  // namespace
