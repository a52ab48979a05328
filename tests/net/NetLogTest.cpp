// NetLogTest.cpp -- the network log: level and channel rules, long lines, outside text, the
// settings that configure it.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/ModuleQrnConfig.h"
#include "net/NetLog.h"
#include "net/NetworkMessage.h"

namespace {
// Prints to the log's channels and compares what reaches the sink, kept as pairs of channel number
// and text. A line waits in its channel's queue until Drain or the closing of the channel delivers
// it, and Drain goes channel by channel, so expected lists are in channel order, not print order.
// Opening a channel gives it a queue; enabling it is a separate switch. SetUp only opens the
// channels, so TearDown has to put level and switches back, or the start state checked by the
// first test would depend on which tests ran before.
std::vector<std::pair<int, std::string>> g_lines;

void Collect(int32_t channel, const char* line, int32_t length) {
  g_lines.emplace_back(channel, std::string(line, static_cast<size_t>(length)));
}

class NetLogTest : public testing::Test {
 protected:
  void SetUp() override {
    g_lines.clear();
    NetLogSetSink(Collect);
    for (int channel = 0; channel < NET_LOG_CHANNELS; ++channel) NetLogOpenChannel(channel, true);
  }
  void TearDown() override {
    // Closed before the sink is removed, because closing a channel still hands its waiting lines
    // to the sink.
    for (int channel = 0; channel < NET_LOG_CHANNELS; ++channel) NetLogOpenChannel(channel, false);
    NetLogSetSink(nullptr);
    // The start state: level 0, channels 3 and 4 off.
    NetLogSetLevel(0);
    for (int channel = 0; channel < NET_LOG_CHANNELS; ++channel)
      NetLogEnableChannel(channel, channel != 3 && channel != 4);
  }
  static std::vector<std::pair<int, std::string>> Drain() {
    NetLogDrainAll();
    return std::exchange(g_lines, {});
  }
};

// Never executed here; it only serves as the handler that NetLogHandlerPrintf logs for.
class TestHandler_c : public ClientMessage_c {
 public:
  TestHandler_c() : ClientMessage_c(7) {}
  void Execute(void*) override {}
};

using Lines = std::vector<std::pair<int, std::string>>;
}  // namespace

TEST_F(NetLogTest, TheStartStateDropsDetailAndSendsErrorsOfDisabledChannelsToChannelZero) {
  EXPECT_EQ(NetLogGetLevel(), 0);
  const bool enabled[] = {true, true, true, false, false, true};
  for (int channel = 0; channel < NET_LOG_CHANNELS; ++channel)
    EXPECT_EQ(NetLogIsChannelEnabled(channel), enabled[channel]);
  EXPECT_STREQ(NetLogChannelName(0), "network.log");
  EXPECT_STREQ(NetLogChannelName(4), "repserver.log");
  // Valid channels are 0 to 5; a number beyond them has no name, and the print to channel 7 below
  // is dropped.
  EXPECT_EQ(NetLogChannelName(6), nullptr);

  NetLogPrintf(NET_LOG_CLIENT, 1, "connection step");
  NetLogPrintf(NET_LOG_CLIENT, 0, "client error %d", 1);
  NetLogPrintf(NET_LOG_REPLICATE_SERVER, 0, "replication error");
  NetLogPrintf(NET_LOG_REPLICATE_SERVER, 1, "replication step");
  NetLogPrintf(7, 0, "no such channel");
  // At level 0 both level 1 lines are dropped. The error of the disabled channel moves to channel
  // 0, so it comes out first although it was printed second.
  EXPECT_EQ(Drain(), (Lines{{0, "replication error"}, {1, "client error 1"}}));  // drained by channel
}

TEST_F(NetLogTest, ALevelPassesUpToTheLogLevel) {
  NetLogSetLevel(2);
  // There is no lower bound: a negative level passes like 0.
  EXPECT_TRUE(NetLogLevelPasses(-3));
  EXPECT_TRUE(NetLogLevelPasses(2));
  EXPECT_FALSE(NetLogLevelPasses(3));
  for (int level = 0; level <= 3; ++level) NetLogPrintf(NET_LOG_SERVER, level, "level %d", level);
  EXPECT_EQ(Drain(), (Lines{{2, "level 0"}, {2, "level 1"}, {2, "level 2"}}));
}

TEST_F(NetLogTest, OnlyAnEnabledChannelWithAQueueKeepsLines) {
  NetLogOpenChannel(NET_LOG_CLIENT, false);
  NetLogPrintf(NET_LOG_CLIENT, 0, "no queue");
  NetLogEnableChannel(NET_LOG_SQL_CLIENT, false);
  // An error on a disabled channel would move to channel 0; with that one disabled too, the line
  // is lost.
  NetLogEnableChannel(NET_LOG_GENERAL, false);
  NetLogPrintf(NET_LOG_SQL_CLIENT, 0, "nowhere to go");
  EXPECT_TRUE(Drain().empty());
  // Closing a channel hands its waiting lines to the sink first.
  NetLogPrintf(NET_LOG_SERVER, 0, "waiting");
  NetLogOpenChannel(NET_LOG_SERVER, false);
  // Reads g_lines directly, since a Drain would hide whether closing had delivered the line.
  EXPECT_EQ(g_lines, (Lines{{2, "waiting"}}));
}

TEST_F(NetLogTest, LongLinesAreCutAndAFullQueueDropsTheLine) {
  // One character more than a line may hold, so exactly the last one is cut.
  const std::string longLine(12001, 'a');
  NetLogPrintf(NET_LOG_CLIENT, 0, "%s", longLine.c_str());
  Lines lines = Drain();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].second, longLine.substr(0, 12000));

  // 98,304 bytes hold eight lines of 12000 and their headers; the ninth is dropped.
  for (int i = 0; i < 9; ++i) NetLogPrintf(NET_LOG_CLIENT, 0, "%s", longLine.c_str());
  // Eight lines take 96,000 bytes of text, which leaves at most 2,304, too little for a ninth.
  EXPECT_EQ(Drain().size(), 8u);
}

TEST_F(NetLogTest, OutsideTextIsLoggedVerbatim) {
  // Looks like format directives. It is passed as an argument, so it has to come out unchanged and
  // must not be formatted again.
  const char* name = "%s%n";
  NetLogPrintf(NET_LOG_SERVER, 0, "%s: Connected client: '%s'", "singleplayerserver", name);
  TestHandler_c handler;
  NetLogSetLevel(2);
  NetLogHandlerPrintf(&handler, "player '%s'", name);
  // Handler lines have a much lower limit than the 12,000 of NetLogPrintf: 1023 of the 2000
  // characters remain after the tab.
  NetLogHandlerPrintf(&handler, "%s", std::string(2000, 'b').c_str());
  Lines lines = Drain();
  ASSERT_EQ(lines.size(), 3u);
  // Handler lines go to channel 1 with a leading tab, so they are drained before the earlier print
  // to channel 2.
  EXPECT_EQ(lines[0], (std::pair<int, std::string>{1, "\tplayer '%s%n'"}));
  EXPECT_EQ(lines[1].second, "\t" + std::string(1023, 'b'));
  EXPECT_EQ(lines[2], (std::pair<int, std::string>{2, "singleplayerserver: Connected client: '%s%n'"}));
}

TEST_F(NetLogTest, TheSettingsClampTheLevelAndPickTheChannels) {
  struct Case_t {
    int32_t level, source, expectedLevel;
    bool channels[6];
  };
  // Levels are clamped to 0 to 3, so 7 becomes 3 and -2 becomes 0. Source 0 turns channels 1 to 4
  // off, 1 turns on only 1 and 2 of them, and 2 turns on all four; -4 acts like 0.
  const Case_t cases[] = {
      {7, 0, 3, {true, false, false, false, false, true}},
      {-2, 1, 0, {true, true, true, false, false, true}},
      {2, 2, 2, {true, true, true, true, true, true}},
      {1, -4, 1, {true, false, false, false, false, true}},
  };
  for (const Case_t& test : cases) {
    SCOPED_TRACE(test.source);
    // Channels 0 and 5 keep what they had, whatever the setting.
    NetLogEnableChannel(NET_LOG_GENERAL, true);
    NetLogEnableChannel(NET_LOG_SQL_CLIENT, true);
    g_EngineSettings.m_iNetDebugLevel = test.level;
    g_EngineSettings.m_iNetDebugSrc = test.source;
    ApplyNetConfig();
    EXPECT_EQ(NetLogGetLevel(), test.expectedLevel);
    for (int channel = 0; channel < NET_LOG_CHANNELS; ++channel)
      EXPECT_EQ(NetLogIsChannelEnabled(channel), test.channels[channel]) << channel;
  }
  // The opposite check: source 2 must not turn channel 5 on when it was off.
  NetLogEnableChannel(NET_LOG_SQL_CLIENT, false);
  g_EngineSettings.m_iNetDebugSrc = 2;
  ApplyNetConfig();
  EXPECT_FALSE(NetLogIsChannelEnabled(NET_LOG_SQL_CLIENT));
  // These settings are global and TearDown does not touch them, so they are put back here.
  g_EngineSettings.m_iNetDebugLevel = 0;
  g_EngineSettings.m_iNetDebugSrc = 0;
}
