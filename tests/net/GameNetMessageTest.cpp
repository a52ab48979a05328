// GameNetMessageTest.cpp -- message descriptors on test messages: packing byte for byte, the bit
// field, counted arrays, registration checks, the three dispatchers and the module's tables.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/Profiler.h"
#include "net/ModuleGameNet.h"
#include "net/NetLog.h"
#include "tools/NetTestMessages.h"

namespace {
using Bytes = std::vector<uint8_t>;

// Holds the channel and text of each log line, in the order Collect received them. Lines() empties
// it, so one case never sees the lines of the case before.
std::vector<std::pair<int, std::string>> g_lines;
std::vector<std::string> g_executed;
int g_iDestroyed = 0;
// A copy of the last record a handler was given, as long as its descriptor says, so a test can
// compare it once the dispatch has returned. SetUp does not clear it; a test that relies on its
// size clears it first.
Bytes g_lastRecord;
int g_iProfiledId = -1;

// The line is copied by its length, so the copy does not depend on a terminator or on the log
// keeping its buffer.
void Collect(int32_t channel, const char* line, int32_t length) {
  g_lines.emplace_back(channel, std::string(line, static_cast<size_t>(length)));
}

void Remember(const char* side, const void* record, int32_t id) {
  g_executed.push_back(std::string(side) + " " + std::to_string(id));
  // The record size comes from the descriptor under this id, and there is no null check: a handler
  // may only run for an id that has a descriptor.
  const GameNetMsgHandler_c* descriptor = GameNetGetDescriptor(id);
  const uint8_t* bytes = static_cast<const uint8_t*>(record);
  g_lastRecord.assign(bytes, bytes + descriptor->GetRecordSize());
}

class TestClient_c : public ClientMessage_c {
 public:
  using ClientMessage_c::ClientMessage_c;
  ~TestClient_c() override { ++g_iDestroyed; }
  void Execute(void* record) override {
    const ProfilerSection_t* section = ProfilerGetSection(PROFILER_CURRENT_SECTION);
    // m_iTop indexes the innermost open sample and is -1 when none is open, so -1 here means the
    // handler ran outside the profiler.
    g_iProfiledId = section->m_iTop >= 0 ? static_cast<int>(section->m_aStack[section->m_iTop].m_uId) : -1;
    Remember("client", record, m_iId);
  }
};

class TestServer_c : public ServerMessage_c {
 public:
  using ServerMessage_c::ServerMessage_c;
  ~TestServer_c() override { ++g_iDestroyed; }
  void Execute(void* record, int32_t slot, GameServer_c* server) override {
    Remember("server", record, m_iId);
    // Remember has just pushed this entry, so back() is it; the result reads like "server 1 slot
    // 0". The lobby handler leaves the slot out.
    g_executed.back() += " slot " + std::to_string(slot);
  }
};

class TestLobby_c : public LobbyMessage_c {
 public:
  using LobbyMessage_c::LobbyMessage_c;
  ~TestLobby_c() override { ++g_iDestroyed; }
  void Execute(void* record, int32_t slot, LobbyServer_c* server) override {
    Remember("lobby", record, m_iId);
  }
};

class GameNetMessageTest : public testing::Test {
 protected:
  // The module comes up first because the test messages and handlers go into its tables. The
  // counters and lists are cleared after the registrations, so nothing that happens during set-up
  // counts in a test.
  void SetUp() override {
    ASSERT_TRUE(GetModuleGameNet()->Init());
    ASSERT_TRUE(NetTestMessagesRegister());
    // Id 2 gets a handler on all three sides but has no descriptor. A refusal of id 2 therefore
    // comes from the missing descriptor and not from a missing handler.
    const int32_t shared[] = {NET_TEST_EVERYTHING,
                              NET_TEST_NINE_FLAGS,
                              NET_TEST_DIVIDE,
                              NET_TEST_EMPTY,
                              NET_TEST_NOTE_ADD,
                              NET_TEST_TEN_FLAGS,
                              2};
    for (int32_t id : shared) {
      GameNetRegisterClientMessage(new TestClient_c(id));
      GameNetRegisterServerMessage(new TestServer_c(id));
      GameNetRegisterLobbyMessage(new TestLobby_c(id));
    }
    // Only the lobby gets a handler for this id, which is how one packet can be refused by the
    // game server and accepted by the lobby. With the seven ids above, 7 * 3 + 1 = 22 handlers are
    // registered.
    GameNetRegisterLobbyMessage(new TestLobby_c(NET_TEST_LOBBY_REQUEST));
    g_lines.clear();
    g_executed.clear();
    g_iDestroyed = 0;
    NetLogSetSink(Collect);
    NetLogOpenChannel(NET_LOG_CLIENT, true);
    NetLogOpenChannel(NET_LOG_SERVER, true);
  }
  // Channels, sink and level are global and outlast the fixture, so they go back to closed, none
  // and 0 here. Some tests raise the level to 2 or 3.
  void TearDown() override {
    NetLogOpenChannel(NET_LOG_CLIENT, false);
    NetLogOpenChannel(NET_LOG_SERVER, false);
    NetLogSetSink(nullptr);
    NetLogSetLevel(0);
    GetModuleGameNet()->Shutdown();
  }

  // Returns just the bytes written, or an empty vector when packing fails. The result goes to ok
  // on each call, so one variable can serve several calls. A small capacity lets a test run the
  // buffer full.
  static Bytes Pack(const void* record, bool* ok = nullptr, int32_t capacity = 12000) {
    Bytes data(static_cast<size_t>(capacity));
    GameNetBuffer_t buffer = GameNetWriteBuffer(1, data.data(), capacity);
    const bool packed = GameNetPackMessage(record, &buffer);
    if (ok) *ok = packed;
    data.resize(packed ? static_cast<size_t>(buffer.m_iPosition) : 0);
    return data;
  }
  // Lines reach the sink when the log is drained, so the drain has to come before g_lines is
  // taken. The exchange leaves an empty list for the next call.
  static std::vector<std::pair<int, std::string>> Lines() {
    NetLogDrainAll();
    return std::exchange(g_lines, {});
  }
  static bool Client(const Bytes& packet) {
    return ClientDispatchMessage(packet.data(), static_cast<int32_t>(packet.size()));
  }
};

using LogLines = std::vector<std::pair<int, std::string>>;
}  // namespace

TEST_F(GameNetMessageTest, KnownMessagesPackByteForByte) {
  // The 1 stored last in the record travels first, as the 0x01 right behind the id. 1000 is 0x03E8
  // and takes two bytes, the first with its top bit set: 0x83 0xE8.
  NetTestDivide_t divide{NET_TEST_DIVIDE, 1000, 1};
  EXPECT_EQ(Pack(&divide), (Bytes{0x0E, 0x4A, 0x01, 0x83, 0xE8}));
  // Only as many elements as the count says are sent: after the count of 2 come 1 and 2, and the
  // two 77s stay behind. -1 fits in one byte, 0xFF.
  NetTestNoteAdd_t note{NET_TEST_NOTE_ADD, 5, -1, 2, {1, 2, 77, 77}};
  EXPECT_EQ(Pack(&note), (Bytes{0x0E, 0xA9, 0x05, 0xFF, 0x02, 0x01, 0x02}));
  note.m_iArgumentCount = 0;
  EXPECT_EQ(Pack(&note), (Bytes{0x0E, 0xA9, 0x05, 0xFF, 0x00}));
  NetTestEmpty_t empty{NET_TEST_EMPTY};
  EXPECT_EQ(Pack(&empty), (Bytes{0x0E, 0x85}));
}

TEST_F(GameNetMessageTest, BooleanFieldsFormABitFieldAfterTheId) {
  // Flag i goes to bit i % 8 of byte i / 8. Flag 1 gives 0x02 in the first byte, and flag 8 gives
  // 0x01 in the second.
  NetTestNineFlags_t nine{NET_TEST_NINE_FLAGS, {0, 1, 0, 0, 0, 0, 0, 0, 1}};
  const Bytes packed = Pack(&nine);
  EXPECT_EQ(packed, (Bytes{0x0E, 60, 0x02, 0x01}));
  ASSERT_TRUE(Client(packed));
  // The comparison stops behind the ninth flag, because any padding after it in the local record
  // has no defined value.
  EXPECT_EQ(std::memcmp(g_lastRecord.data(), &nine, offsetof(NetTestNineFlags_t, m_abFlags) + 9), 0);
  EXPECT_FALSE(Client({0x0E, 60, 0x02, 0x02}));  // a spare bit of the second byte
  EXPECT_FALSE(Client({0x0E, 60, 0x02}));

  // The six flags before the number and the four behind it share one bit field, which precedes the
  // text. The last two are flags 8 and 9, so the second byte is 0x03; the final 0x03 is the number
  // itself.
  NetTestTenFlags_t ten{NET_TEST_TEN_FLAGS, "Rogue", {0, 0, 0, 0, 0, 0}, 3, {0, 0, 1, 1}};
  EXPECT_EQ(Pack(&ten), (Bytes{0x0E, 190, 0x00, 0x03, 0x05, 'R', 'o', 'g', 'u', 'e', 0x03}));
}

TEST_F(GameNetMessageTest, EveryKindOfFieldTravelsIntoAZeroedRecord) {
  const NetTestEverything_t sample = NetTestEverythingSample();
  const Bytes packed = Pack(&sample);
  ASSERT_FALSE(packed.empty());
  // The plus sign turns each lambda into a plain function pointer. Without it the three would have
  // different types and could not share one list.
  for (const auto dispatch :
       {+[](const Bytes& p) { return ClientDispatchMessage(p.data(), int32_t(p.size())); },
        +[](const Bytes& p) { return GameServerDispatchMessage(p.data(), int32_t(p.size()), 0, nullptr); },
        +[](const Bytes& p) { return LobbyDispatchMessage(p.data(), int32_t(p.size()), 0, nullptr); }}) {
    // Cleared so that a dispatcher returning true without running its handler fails the size check
    // instead of passing on the previous record.
    g_lastRecord.clear();
    ASSERT_TRUE(dispatch(packed));
    ASSERT_EQ(g_lastRecord.size(), sizeof(sample));
    EXPECT_EQ(std::memcmp(g_lastRecord.data(), &sample, sizeof(sample)), 0);
  }
  EXPECT_EQ(g_executed, (std::vector<std::string>{"client 1", "server 1 slot 0", "lobby 1"}));
}

namespace {
// Booleans side by side, a text and a run of integers: packed straight into a buffer with room,
// field by field into one without.
struct TextAndRun_t {
  uint32_t m_uId;
  // The flags take bytes 4 to 8 and the text bytes 9 to 48. The integers need four-byte alignment
  // and start at 52, which leaves three padding bytes in between.
  uint8_t m_abFlags[5];
  char m_szText[40];
  int32_t m_aiValues[6];
};

class TextAndRunDescriptor_c : public GameNetMsgHandler_c {
 public:
  // Each flag and each integer is entered as a field of its own, in ascending offset, so the table
  // holds runs of neighbouring fields rather than arrays with a count.
  explicit TextAndRunDescriptor_c(int32_t id) : GameNetMsgHandler_c(sizeof(TextAndRun_t), id, "NET_MSG_TEST_TEXT_RUN") {
    for (int i = 0; i < 5; ++i) AddField(g_pGameNetType_bool, offsetof(TextAndRun_t, m_abFlags) + i, 1);
    GAMENET_FIELD(g_pGameNetTypeString, TextAndRun_t, m_szText);
    for (int i = 0; i < 6; ++i) AddField(g_pGameNetType_int32, offsetof(TextAndRun_t, m_aiValues) + 4 * i, 4);
  }
};

// Registers the text-and-run message and a client handler under an id left free; -1 when none is.
int32_t RegisterTextAndRun() {
  // The search runs down from the highest id to the first without a descriptor. The handler is
  // registered only after the descriptor has been accepted, since Remember looks the descriptor
  // up.
  int32_t id = kGameNetMessageIds - 1;
  while (id >= 0 && GameNetGetDescriptor(id)) --id;
  if (id < 0 || !GameNetRegisterDescriptor(new TextAndRunDescriptor_c(id))) return -1;
  GameNetRegisterClientMessage(new TestClient_c(id));
  return id;
}
}  // namespace

TEST_F(GameNetMessageTest, TextsAndIntegerRunsPackAsTheirTypesWriteThemWithOrWithoutRoom) {
  const int32_t id = RegisterTextAndRun();
  ASSERT_GE(id, 0);
  // Positive and negative values of very different size, so the encoded lengths vary. Each round
  // takes six in a row, wrapping at twelve: length 7 uses entries 7 to 11 and then 0. Over the 40
  // rounds each value stands in each of the six members.
  const int32_t values[] = {0, -64, 127, -2048, 1023, 524287, -524289, 134217727, INT32_MIN, INT32_MAX, 1000, -1};
  for (int32_t length = 0; length < 40; ++length) {
    SCOPED_TRACE(length);
    TextAndRun_t record;
    // Zeroes the padding and the unused end of the text as well, because the whole record is later
    // compared with one received into zeroed memory.
    std::memset(&record, 0, sizeof(record));
    record.m_uId = static_cast<uint32_t>(id);
    // Odd positions get characters from 0x21 up and even ones bytes from 0x80 up. None is below
    // 0x20, which the receiver would refuse, and at 39 characters a terminator still fits.
    for (int32_t i = 0; i < length; ++i) record.m_szText[i] = static_cast<char>(i % 2 ? 0x20 + i : 0x80 + i);
    for (int i = 0; i < 6; ++i) record.m_aiValues[i] = values[(length + i) % 12];
    // The flags of every pattern; a set flag of any value travels as 1.
    uint8_t bits = 0;
    for (int i = 0; i < 5; ++i) {
      const bool set = (length >> i) & 1;
      // A set flag is nonzero but rarely 1: flag 0 is 0x81, flag 1 is 0x44, flag 4 is 0x08 after
      // the cast. Taking only the low bit would lose four of the five. Length 5 sets flags 0 and
      // 2, so bits becomes 0x05.
      record.m_abFlags[i] = set ? static_cast<uint8_t>(0x80 >> i | 1 << (i * 2)) : 0;
      bits = static_cast<uint8_t>(bits | set << i);
    }
    TextAndRun_t received = record;
    for (uint8_t& flag : received.m_abFlags) flag = flag != 0;
    // What the bit field and the text and integer types write, one after the other.
    Bytes expected = {0x0E, static_cast<uint8_t>(id), bits};
    uint8_t field[64];
    GameNetBuffer_t buffer = GameNetWriteBuffer(1, field, sizeof(field));
    // The type is given the size of the whole member, not the length of the text, so it finds the
    // end itself, as it must when a message is packed.
    ASSERT_TRUE(g_pGameNetTypeString->Write(record.m_szText, sizeof(record.m_szText), &buffer));
    for (const int32_t& value : record.m_aiValues) ASSERT_TRUE(g_pGameNetType_int32->Write(&value, 4, &buffer));
    expected.insert(expected.end(), field, field + buffer.m_iPosition);

    // The same bytes must come out with plenty of room and with exactly enough. One byte less has
    // to fail rather than give a shortened packet.
    EXPECT_EQ(Pack(&record), expected);
    EXPECT_EQ(Pack(&record, nullptr, static_cast<int32_t>(expected.size())), expected);
    bool ok = true;
    Pack(&record, &ok, static_cast<int32_t>(expected.size()) - 1);
    EXPECT_FALSE(ok);
    // Back into a zeroed record; cut anywhere, the packet is refused.
    g_lastRecord.clear();
    ASSERT_TRUE(Client(expected));
    ASSERT_EQ(g_lastRecord.size(), sizeof(record));
    EXPECT_EQ(std::memcmp(g_lastRecord.data(), &received, sizeof(received)), 0);
    // Starts at 2, where the id is whole and the bit field is missing, and ends one byte short of
    // the full packet.
    for (size_t cut = 2; cut < expected.size(); ++cut)
      EXPECT_FALSE(Client(Bytes(expected.begin(), expected.begin() + static_cast<std::ptrdiff_t>(cut))));
    // Five flags use bits 0 to 4, so these three bits belong to no flag and must be zero in a
    // received packet.
    for (uint8_t spare : {0x20, 0x40, 0x80}) {
      Bytes packet = expected;
      packet[2] = static_cast<uint8_t>(packet[2] | spare);
      EXPECT_FALSE(Client(packet));
    }
  }
  // A text that fills its member without an end is not sent.
  TextAndRun_t full;
  // Fills the text to its last byte, and the id too, which is why the id is set afterwards. The
  // default capacity leaves ample room, so a full buffer cannot be the reason for the failure.
  std::memset(&full, 'x', sizeof(full));
  full.m_uId = static_cast<uint32_t>(id);
  bool ok = true;
  Pack(&full, &ok);
  EXPECT_FALSE(ok);
}

TEST_F(GameNetMessageTest, AControlCharacterAnywhereInAReceivedTextRefusesIt) {
  const int32_t id = RegisterTextAndRun();
  ASSERT_GE(id, 0);
  // Lengths on and around 4, 8, 16 and 32, with 39 as the longest text the member holds. The
  // control character visits each position, so a check that works in blocks is tried at the block
  // edges and in the remainder.
  for (int32_t length : {1, 3, 4, 7, 8, 9, 15, 16, 17, 31, 32, 33, 39}) {
    for (int32_t at = 0; at < length; ++at) {
      for (uint8_t control : {uint8_t{0x00}, uint8_t{0x0A}, uint8_t{0x1F}}) {
        // Puts length, position and character into one decimal number: 170510 is length 17,
        // position 5, character 10.
        SCOPED_TRACE(length * 10000 + at * 100 + control);
        Bytes packet = {0x0E, static_cast<uint8_t>(id), 0x00, static_cast<uint8_t>(length)};
        // The other characters are 0x20, the lowest one accepted, and 0xFF, the highest byte there
        // is, so only the control character can cause a refusal.
        for (int32_t i = 0; i < length; ++i) packet.push_back(i == at ? control : (i % 3 ? 0x20 : 0xFF));
        for (int i = 0; i < 6; ++i) packet.push_back(0x01);
        EXPECT_FALSE(Client(packet));
        // The text starts behind the 0x0E, the id, the flags and the length, hence the 4. With
        // this one byte replaced the same packet passes, which ties the refusal to that byte.
        packet[4 + at] = 0x20;
        EXPECT_TRUE(Client(packet));
      }
    }
  }
}

TEST_F(GameNetMessageTest, ArrayCountsOutsideTheirArrayFailBothWays) {
  NetTestNoteAdd_t note{NET_TEST_NOTE_ADD, 5, -1, 5, {}};
  bool ok = true;
  Pack(&note, &ok);
  EXPECT_FALSE(ok);
  note.m_iArgumentCount = -1;
  Pack(&note, &ok);
  EXPECT_FALSE(ok);
  // A received count of 5 is refused before any element is read: none follows.
  EXPECT_FALSE(Client({0x0E, 0xA9, 0x05, 0xFF, 0x05}));
  // The last 0xFF is a count of -1. The line after it shows the upper limit: a count of 4 with its
  // four elements is accepted.
  EXPECT_FALSE(Client({0x0E, 0xA9, 0x05, 0xFF, 0xFF}));
  EXPECT_TRUE(Client({0x0E, 0xA9, 0x05, 0xFF, 0x04, 1, 2, 3, 4}));
}

TEST_F(GameNetMessageTest, PackingFailsForAnUnknownOrAliasingIdOrAFullBuffer) {
  // 74 + 256 = 330, whose low byte is again 74. The id must be checked as a whole before it is cut
  // to the byte that travels.
  NetTestDivide_t divide{NET_TEST_DIVIDE + 256, 1000, 1};  // its low byte is a registered id
  bool ok = true;
  Pack(&divide, &ok);
  EXPECT_FALSE(ok);
  NetTestEmpty_t unknown{2};
  Pack(&unknown, &ok);
  EXPECT_FALSE(ok);
  divide.m_uId = NET_TEST_DIVIDE;
  // The message is exactly five bytes long, so a capacity of 5 works and 4 does not.
  EXPECT_EQ(Pack(&divide, &ok, 5).size(), 5u);
  Pack(&divide, &ok, 4);
  EXPECT_FALSE(ok);
}

TEST_F(GameNetMessageTest, ADispatchReportsWhatItRefuses) {
  NetLogSetLevel(2);
  struct Case_t {
    const char* name;
    Bytes packet;
    int side;  // 0 client, 1 game server, 2 lobby
    bool ok;
    // Compared as a whole, so a missing line and an extra one both fail. An empty list means the
    // refusal must be silent.
    LogLines lines;
  };
  // Client lines go to channel 1, those of both servers to channel 2. Ids 194 and 195 lie within
  // the range but are not implemented, while 197 and above are invalid. A packet that cannot be
  // unpacked logs only the error, not the plain name first.
  const Case_t cases[] = {
      {"empty message", {0x0E, 0x85}, 0, true, {{1, "NET_MSG_TEST_EMPTY"}}},
      {"bytes left over", {0x0E, 0x85, 0x00}, 0, false, {{1, "NET_MSG_TEST_EMPTY: Cannot unpack message"}}},
      {"id 2 without descriptor", {0x0E, 2}, 0, false, {{1, "Message with tag=2 not implemented on client"}}},
      {"id 194", {0x0E, 194}, 1, false, {{2, "Message with tag=194 not implemented on game server"}}},
      {"id 195", {0x0E, 195}, 2, false, {{2, "Message with tag=195 not implemented on lobby server"}}},
      {"id 197", {0x0E, 197}, 0, false, {{1, "Invalid message tag=197 on client"}}},
      {"id 255", {0x0E, 255}, 1, false, {{2, "Invalid message tag=255 on game server"}}},
      {"id 200 on the lobby", {0x0E, 200}, 2, false, {{2, "Invalid message tag=200 on lobby server"}}},
      {"a lobby message on the game server",
       {0x0E, 152, 0x03, 'a', 'l', 'l'},
       1,
       false,
       {{2, "Message with tag=152 not implemented on game server"}}},
      {"the same on the lobby",
       {0x0E, 152, 0x03, 'a', 'l', 'l'},
       2,
       true,
       {{2, "NET_MSG_TEST_LOBBY_REQUEST"}}},
      {"under two bytes", {0x0E}, 0, false, {}},
      {"nothing", {}, 2, false, {}},
  };
  for (const Case_t& test : cases) {
    SCOPED_TRACE(test.name);
    const int32_t length = static_cast<int32_t>(test.packet.size());
    bool ok;
    if (test.side == 0)
      ok = ClientDispatchMessage(test.packet.data(), length);
    else if (test.side == 1)
      ok = GameServerDispatchMessage(test.packet.data(), length, 0, nullptr);
    else
      ok = LobbyDispatchMessage(test.packet.data(), length, 0, nullptr);
    EXPECT_EQ(ok, test.ok);
    EXPECT_EQ(Lines(), test.lines);
  }
}

TEST_F(GameNetMessageTest, PackingLogsAtLevelThreeAndTheClientRunsItsHandlerInAProfilerSample) {
  NetLogSetLevel(3);
  NetTestEmpty_t empty{NET_TEST_EMPTY};
  const Bytes packed = Pack(&empty);
  EXPECT_EQ(Lines(), (LogLines{{1, "Sending NET_MSG_TEST_EMPTY"}}));
  // Reset first, since the variable keeps its value from test to test and an old 5 would hide a
  // handler that never ran.
  g_iProfiledId = -1;
  ASSERT_TRUE(Client(packed));
  // 5 is the id of the profiler sample, not of the message, whose own id is 133.
  EXPECT_EQ(g_iProfiledId, 5);
  const ProfilerSection_t* section = ProfilerGetSection(PROFILER_CURRENT_SECTION);
  EXPECT_EQ(section->m_iTop, -1);  // closed again
}

TEST_F(GameNetMessageTest, ABatchOfClientMessagesRunsInOneProfilerSample) {
  NetTestEmpty_t empty{NET_TEST_EMPTY};
  const Bytes packed = Pack(&empty);
  const ProfilerSection_t* section = ProfilerGetSection(PROFILER_CURRENT_SECTION);
  // Opens the sample for the whole batch. Until the matching end call, a dispatch finds it open
  // and adds none, so begin and end have to be paired for the stack to return to -1.
  ClientDispatchBatchBegin();
  const int32_t top = section->m_iTop;
  ASSERT_GE(top, 0);
  EXPECT_EQ(section->m_aStack[top].m_uId, 5u);
  for (int message = 0; message < 3; ++message) {
    g_iProfiledId = -1;
    ASSERT_TRUE(Client(packed));
    EXPECT_EQ(g_iProfiledId, 5);
    EXPECT_EQ(section->m_iTop, top);  // no sample of its own
  }
  ClientDispatchBatchEnd();
  EXPECT_EQ(section->m_iTop, -1);
  // Outside a batch each message takes its sample again.
  g_iProfiledId = -1;
  ASSERT_TRUE(Client(packed));
  EXPECT_EQ(g_iProfiledId, 5);
  EXPECT_EQ(section->m_iTop, -1);
}

TEST_F(GameNetMessageTest, MessageNames) {
  EXPECT_STREQ(GameNetMessageName(NET_TEST_DIVIDE), "NET_MSG_TEST_DIVIDE");
  // Three answers are told apart: the name, a text for ids outside the range on either side, and
  // another for an id inside it that has no descriptor.
  EXPECT_STREQ(GameNetMessageName(200), "[invalid message code]");
  EXPECT_STREQ(GameNetMessageName(-1), "[invalid message code]");
  EXPECT_STREQ(GameNetMessageName(194), "[not implemented]");
}

namespace {
// The members lie at 0, 4, 8 and 24 and the record is 40 bytes long. The bounds in the cases below
// follow from these numbers.
struct BadRecord_t {
  uint32_t m_uId;
  int32_t m_iCount;
  int32_t m_aiValues[4];
  char m_szText[16];
};

// A descriptor whose table the test sets up field by field.
class BadDescriptor_c : public GameNetMsgHandler_c {
 public:
  // The using declarations let the lambdas of the test call AddArray and AddField from outside the
  // class. Neither call reports an error here; a bad table shows when it is registered.
  BadDescriptor_c(int32_t size, int32_t id) : GameNetMsgHandler_c(size, id, "NET_MSG_TEST_BAD") {}
  using GameNetMsgHandler_c::AddArray;
  using GameNetMsgHandler_c::AddField;
};
}  // namespace

TEST_F(GameNetMessageTest, RegistrationRefusesTablesThatDoNotFitTheirRecord) {
  const int32_t size = sizeof(BadRecord_t), id = 100;
  struct Case_t {
    const char* name;
    BadDescriptor_c* descriptor;
  };
  auto make = [](int32_t recordSize, int32_t messageId, auto&& fill) {
    auto* d = new BadDescriptor_c(recordSize, messageId);
    fill(*d);
    return d;
  };
  // All descriptors are built before the first is registered. A field at 40 - 2 = 38 would end at
  // 42, and a record of 3 bytes cannot hold the four-byte id.
  const Case_t cases[] = {
      {"a record over 64 KB", make(65537, id, [](BadDescriptor_c&) {})},
      {"a record without room for its id", make(3, id, [](BadDescriptor_c&) {})},
      {"id 197", make(size, 197, [](BadDescriptor_c&) {})},
      {"id -1", make(size, -1, [](BadDescriptor_c&) {})},
      {"a field past the end",
       make(size, id,
            [](BadDescriptor_c& d) { d.AddField(g_pGameNetType_int32, sizeof(BadRecord_t) - 2, 4); })},
      {"a field over the id",
       make(size, id, [](BadDescriptor_c& d) { d.AddField(g_pGameNetType_int32, 0, 4); })},
      {"a size the type refuses", make(size, id,
                                       [](BadDescriptor_c& d) {
                                         // The field lies within the record; it is the size of 2
                                         // that does not suit a four-byte integer.
                                         d.AddField(g_pGameNetType_int32, offsetof(BadRecord_t, m_iCount), 2);
                                       })},
      {"a text longer than its type",
       make(size, id, [](BadDescriptor_c& d) { d.AddField(g_pGameNetTypeString, 4, 257); })},
      {"an array past the end", make(size, id,
                                     [](BadDescriptor_c& d) {
                                       // Nine integers from offset 8 would end at 44, beyond the
                                       // 40 bytes, although the count itself is in bounds.
                                       d.AddArray(g_pGameNetType_int32, offsetof(BadRecord_t, m_aiValues),
                                                  offsetof(BadRecord_t, m_iCount), 9);
                                     })},
      {"a count past the end", make(size, id,
                                    [](BadDescriptor_c& d) {
                                      // Here the array fits and its count does not: four bytes
                                      // from 38 would end at 42.
                                      d.AddArray(g_pGameNetType_int32, offsetof(BadRecord_t, m_aiValues),
                                                 sizeof(BadRecord_t) - 2, 4);
                                    })},
      {"a taken id", make(size, NET_TEST_DIVIDE, [](BadDescriptor_c&) {})},
  };
  for (const Case_t& test : cases) {
    SCOPED_TRACE(test.name);
    // Registration takes the descriptor over even when it refuses it, so the pointer must not be
    // used after this call.
    EXPECT_FALSE(GameNetRegisterDescriptor(test.descriptor));  // deleted: the sanitizers check
  }
  EXPECT_EQ(GameNetGetDescriptor(id), nullptr);
  // The refused newcomer must not have displaced the descriptor that already held the id.
  EXPECT_STREQ(GameNetGetDescriptor(NET_TEST_DIVIDE)->GetName(), "NET_MSG_TEST_DIVIDE");
  // The same table in bounds enters.
  EXPECT_TRUE(GameNetRegisterDescriptor(make(size, id, [](BadDescriptor_c& d) {
    d.AddField(g_pGameNetType_int32, offsetof(BadRecord_t, m_iCount), 4);
    d.AddArray(g_pGameNetType_int32, offsetof(BadRecord_t, m_aiValues), offsetof(BadRecord_t, m_iCount), 4);
    // The text ends at 24 + 16 = 40, exactly the end of the record, so the limit itself is
    // allowed.
    d.AddField(g_pGameNetTypeString, offsetof(BadRecord_t, m_szText), 16);
  })));
}

TEST_F(GameNetMessageTest, HandlersAreReplacedByIdAndDeletedByTheModuleAlone) {
  // The id is out of range, so the handler is destroyed at once and the caller has nothing to
  // delete.
  EXPECT_FALSE(GameNetRegisterClientMessage(new TestClient_c(197)));
  EXPECT_EQ(g_iDestroyed, 1);
  ASSERT_TRUE(GameNetRegisterClientMessage(new TestClient_c(NET_TEST_DIVIDE)));
  EXPECT_EQ(g_iDestroyed, 2);  // the one it replaced

  const Bytes packet = {0x0E, 0x4A, 0x01, 0x83, 0xE8};
  ASSERT_TRUE(Client(packet));
  GetModuleGameNet()->Shutdown();
  // Two were destroyed before. The replacement took over an existing place, so 7 * 3 + 1 = 22
  // handlers were still registered, which makes 24.
  EXPECT_EQ(g_iDestroyed, 2 + 7 * 3 + 1);
  EXPECT_EQ(GameNetGetDescriptor(NET_TEST_DIVIDE), nullptr);
  EXPECT_EQ(GameNetGetClientMessage(NET_TEST_DIVIDE), nullptr);
  // With the tables empty a dispatch has to return false; it must not reach for a deleted handler.
  EXPECT_FALSE(Client(packet));
  EXPECT_FALSE(GameServerDispatchMessage(packet.data(), 5, 0, nullptr));
  // A fresh start holds no test message: the id is the catalogue's again.
  ASSERT_TRUE(GetModuleGameNet()->Init());
  ASSERT_NE(GameNetGetDescriptor(NET_TEST_DIVIDE), nullptr);
  EXPECT_STREQ(GameNetGetDescriptor(NET_TEST_DIVIDE)->GetName(), "NET_MSG_CHARACTER_DIVIDE");
}
