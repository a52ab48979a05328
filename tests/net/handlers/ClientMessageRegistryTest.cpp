// ClientMessageRegistryTest.cpp -- the client's handler table holds the 142 ids once each and no
// other; a message of a group still to come is accepted and ignored; the server's behaviour
// replicate is read only through its published serial and size.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "net/ClientReplicate.h"
#include "net/GameNetBrainsMessage.h"
#include "net/GameNetMapMessages.h"
#include "net/ModuleGameNet.h"
#include "net/NetLog.h"
#include "net/ReplicateBrains.h"
#include "net/handlers/ClientMessageHandlers.h"
#include "tests/net/SizedCharacter.h"
#include "tests/net/handlers/ClientDispatchSupport.h"

namespace {
// Checks which message ids have a client handler and when a published behaviour replicate is
// accepted. The first test compares the list of registered ids with lookups in the handler table.
// The second publishes a replicate, dispatches messages that name a serial and a size, and judges
// the outcome by the log lines gathered here, which requires the sink, level and channels to be
// set up first and the log to be drained before each look.
std::vector<std::string> g_lines;
void Collect(int32_t, const char* line, int32_t length) {
  g_lines.emplace_back(line, static_cast<size_t>(length));
}

bool Dispatch(const void* record) { return test::DispatchToClient(record); }

class ClientMessageRegistryTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(GetModuleGameNet()->Init());
    ClientRegisterMessageHandlers();
  }
  void TearDown() override { GetModuleGameNet()->Shutdown(); }
};
}  // namespace

TEST_F(ClientMessageRegistryTest, The142IdsHaveAHandlerEachAndNoOtherIdHasOne) {
  std::set<int32_t> ids;
  // The insert reports false for an id already in the set, so a duplicate fails here and not just
  // in the count.
  for (int32_t i = 0; i < ClientMessageIdCount(); ++i) EXPECT_TRUE(ids.insert(ClientMessageIdAt(i)).second);
  EXPECT_EQ(ids.size(), 142u);
  for (int32_t id = 0; id <= 196; ++id)
    EXPECT_EQ(GameNetGetClientMessage(id) != nullptr, ids.count(id) == 1) << id;
  // These ids are written out because the loop above only shows that list and table agree, which
  // they would also do if both held an id too many.
  for (int32_t id : {2, 98, 133, 194, 195}) EXPECT_EQ(GameNetGetClientMessage(id), nullptr) << id;
  // A group whose handlers are still to come: its messages unpack and are ignored.
  NetMsgFlag_t gameOver = {NET_MSG_GAME_OVER_START, 1};
  EXPECT_TRUE(Dispatch(&gameOver));
}

TEST_F(ClientMessageRegistryTest, TheServersBrainsAreReadOnlyByTheirSerialAndSize) {
  g_lines.clear();
  NetLogSetSink(Collect);
  NetLogSetLevel(3);
  NetLogOpenChannel(NET_LOG_CLIENT, true);
  NetLogOpenChannel(NET_LOG_REPLICATE_CLIENT, true);
  NetLogEnableChannel(NET_LOG_REPLICATE_CLIENT, true);
  // Character 41 is registered nowhere, so a replicate that is really read ends in the line that
  // it can't be found. That line is the test's proof of reading.
  SizedCharacter_c wolf(41, 4);
  ClientReplicateCharBehaviors_c replicate;
  replicate.AppendEntry(&wolf, 0);
  ASSERT_EQ(replicate.Build(), 1);
  const ReplicateBrainsRef_t published = ReplicateBrainsPublish(REPLICATE_BRAINS_SERVER, &replicate);
  const struct {
    int32_t serial, length;
  } cases[] = {
      {published.m_iSerial, published.m_iLength},
      {published.m_iSerial - 1, published.m_iLength},  // stale
      {published.m_iSerial, published.m_iLength + 1},  // a wrong size
  };
  for (const auto& test : cases) {
    // Emptied for each case, so that a line from an earlier one cannot count.
    g_lines.clear();
    NetMsgBrains_t brains = {NET_MSG_BRAINS, test.serial, test.length};
    ASSERT_TRUE(Dispatch(&brains));
    NetLogDrainAll();
    const bool applied = std::find(g_lines.begin(), g_lines.end(),
                                   "\tCan't find character id=41 to apply behaviors") != g_lines.end();
    EXPECT_EQ(applied, test.serial == published.m_iSerial && test.length == published.m_iLength);
    const std::string refused = "\tBehavior replicate serial=" + std::to_string(test.serial) +
                                " size=" + std::to_string(test.length) + " is not the server's";
    // Exactly one of the two lines must appear: the failed search for 41 or the refusal with the
    // serial and size that were sent.
    EXPECT_EQ(std::find(g_lines.begin(), g_lines.end(), refused) != g_lines.end(), !applied);
  }
  // The log's settings are global, so the channel, sink and level are reset for the tests that
  // follow.
  NetLogEnableChannel(NET_LOG_REPLICATE_CLIENT, false);
  NetLogSetSink(nullptr);
  NetLogSetLevel(0);
}
