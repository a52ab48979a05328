// LobbyAnswerSeedsTest.cpp -- the local-network lobby's recorded challenge answers, the seeds of
// its answer fuzz target: replayed into a fresh lobby, each ends as its kind should (logged in,
// with the game its messages create, or logged out), and the corpus holds them as made.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "net/CommonServer.h"
#include "net/LobbyAccounts.h"
#include "net/LobbyServer.h"
#include "net/ModuleGameNet.h"
#include "tests/TestSupport.h"
#include "tools/LobbyAnswers.h"

namespace {
class LobbyAnswerSeedsTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(GetModuleGameNet()->Init());
    LobbyRegisterMessageHandlers();
    m_sMedia = test::ScratchDir() + "/lobbyanswers" + std::to_string(++s_iRun);
    ASSERT_TRUE(test::WriteFile(m_sMedia + "/readme.txt", "media\n"));
    ASSERT_TRUE(LobbyAnswerFixtureStart(m_sMedia.c_str()));
  }
  void TearDown() override {
    LobbyAnswerFixtureStop();
    GetModuleGameNet()->Shutdown();
  }
  // The replay of the seed's bytes ends as its kind should; the accounts it makes or changes are
  // stored.
  static void ExpectOutcome(const std::string& name, const std::vector<uint8_t>& bytes) {
    static const struct {
      const char* m_pName;
      int32_t m_iState;
      bool m_bGameMade;
    } kOutcomes[] = {
        {"digest.bin", SERVER_CLIENT_LOGGED_IN, true},
        {"digest_wrong.bin", SERVER_CLIENT_FREE, false},
        {"new_digest.bin", SERVER_CLIENT_LOGGED_IN, true},
        {"new_account.bin", SERVER_CLIENT_LOGGED_IN, true},
        {"new_account_taken.bin", SERVER_CLIENT_FREE, false},
        {"alternate.bin", SERVER_CLIENT_FREE, false},
        {"plain.bin", SERVER_CLIENT_FREE, false},
    };
    SCOPED_TRACE(name);
    const auto* expected = std::find_if(std::begin(kOutcomes), std::end(kOutcomes),
                                        [&](const auto& each) { return name == each.m_pName; });
    ASSERT_NE(expected, std::end(kOutcomes));
    const LobbyAnswerOutcome_t outcome = LobbyAnswerReplay(bytes.data(), bytes.size());
    EXPECT_EQ(outcome.m_iState, expected->m_iState);
    EXPECT_EQ(outcome.m_bGameMade, expected->m_bGameMade);
    Sha1Digest_c stored, better;
    better.SetFromText("better");
    if (name == "new_digest.bin") {
      EXPECT_TRUE(LobbyFindAccount("hero", &stored) &&
                  std::memcmp(stored.GetBytes(), better.GetBytes(), 20) == 0);
    }
    if (name == "new_account.bin") {
      EXPECT_TRUE(LobbyFindAccount("newcomer", &stored));
    }
  }

  static int s_iRun;
  std::string m_sMedia;
};
int LobbyAnswerSeedsTest::s_iRun = 0;

// The corpus holds what the generator writes: its answers still verify against the fixture's
// keys and challenge, so the fuzz runs start from a login.
TEST_F(LobbyAnswerSeedsTest, EachRecordedAnswerAndItsCorpusSeedEndAsTheirKindShould) {
  const std::vector<NetSeed_t> seeds = MakeLobbyAnswerSeeds();
  ASSERT_EQ(seeds.size(), 7u);
  for (const NetSeed_t& seed : seeds) {
    ExpectOutcome(seed.m_sName, seed.m_Bytes);
    const std::string stored = test::ReadFile(test::DataPath("corpus/LobbyAnswer/" + seed.m_sName));
    EXPECT_EQ(std::vector<uint8_t>(stored.begin(), stored.end()), seed.m_Bytes) << seed.m_sName;
    ExpectOutcome(seed.m_sName, std::vector<uint8_t>(stored.begin(), stored.end()));
  }
}
}  // namespace
