// GameNetLobbyMessagesTest.cpp -- the lobby, profile, game list and chat list messages: every one
// travels whole through the client's dispatcher, and the bytes of counted arrays, the password's
// presence byte and a time of -1.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <new>
#include <vector>

#include "net/GameNetLobbyMessages.h"
#include "net/ModuleGameNet.h"

namespace {
using Bytes = std::vector<uint8_t>;

// The record bytes that Keep_c copied last. It is shared by the whole file, so a test that
// compares it clears it before dispatching; otherwise a message that never reached its handler
// could match an older record.
Bytes g_received;

// A handler that stores the decoded record instead of acting on it. The inherited constructor
// takes the message id, so this one class can stand in for the handler of each message under test.
class Keep_c : public ClientMessage_c {
 public:
  using ClientMessage_c::ClientMessage_c;
  void Execute(void* record) override {
    const uint8_t* bytes = static_cast<const uint8_t*>(record);
    // The length comes from the descriptor of the handler's own id, because the record arrives as
    // an untyped pointer. The id must therefore have a descriptor before the handler runs.
    g_received.assign(bytes, bytes + GameNetGetDescriptor(m_iId)->GetRecordSize());
  }
};

// A record over zeroed bytes, so that its padding compares equal after a round trip.
template <typename R>
struct Zeroed_t {
  // The array is aligned for R because the record is constructed inside it. It must stay declared
  // before m_pRecord, since members are initialised in declaration order and the placement new
  // needs the zeroed storage. A copied Zeroed_t would still point at the source's array, so
  // samples leave as plain bytes through AsBytes.
  alignas(R) uint8_t m_abBytes[sizeof(R)] = {};
  R* m_pRecord = new (m_abBytes) R;
  Bytes AsBytes() const { return Bytes(m_abBytes, m_abBytes + sizeof(R)); }
};

// Starts and stops the network module around each test. Pack and Dispatch are the two halves of a
// round trip: record to packet, then packet to registered handler.
class GameNetLobbyMessagesTest : public testing::Test {
 protected:
  // A fatal failure here makes the framework skip the test body, so no test runs on a module that
  // did not start.
  void SetUp() override { ASSERT_TRUE(GetModuleGameNet()->Init()); }
  void TearDown() override { GetModuleGameNet()->Shutdown(); }

  // Packs into a buffer of 12000 bytes and cuts the result to the position the writer reached. On
  // failure it returns an empty vector; a caller that must tell the outcome apart passes ok, which
  // is written on both outcomes.
  static Bytes Pack(const void* record, bool* ok = nullptr) {
    Bytes data(12000);
    // The capacity given here must match the size of the vector above, because the writer sees
    // only a raw pointer.
    GameNetBuffer_t buffer = GameNetWriteBuffer(1, data.data(), 12000);
    const bool packed = GameNetPackMessage(record, &buffer);
    if (ok) *ok = packed;
    data.resize(packed ? static_cast<size_t>(buffer.m_iPosition) : 0);
    return data;
  }
  static bool Dispatch(const Bytes& packet) {
    return ClientDispatchMessage(packet.data(), static_cast<int32_t>(packet.size()));
  }
};

// Builds one record: zeroed storage first, then the id, then the fields that fill sets. Whatever
// fill leaves out stays zero, and the record is returned as raw bytes so that samples of different
// types fit in one vector.
template <typename R>
Bytes Sample(uint32_t id, const std::function<void(R&)>& fill) {
  Zeroed_t<R> zeroed;
  zeroed.m_pRecord->m_uId = id;
  fill(*zeroed.m_pRecord);
  return zeroed.AsBytes();
}

// A sample for the ids whose record is a single text. The escape ends after C4 because r is not a
// hexadecimal digit, which puts one byte above 127 in the text and shows that it travels
// unchanged.
Bytes TextSample(uint32_t id) {
  return Sample<NetMsgText_t>(id, [](NetMsgText_t& r) { std::strcpy(r.m_szText, "Hall of \xC4rn"); });
}
}  // namespace

TEST_F(GameNetLobbyMessagesTest, EveryMessageArrivesAsItWasSent) {
  const std::vector<Bytes> samples = {
      Sample<NetMsgNotify_t>(NET_MSG_NOTIFY,
                             [](NetMsgNotify_t& r) {
                               r.m_uNote = 24;
                               std::strcpy(r.m_szDetail1, "first");
                               std::strcpy(r.m_szDetail2, "second");
                             }),
      Sample<NetMsgGameRun_t>(NET_MSG_GAME_RUN,
                              [](NetMsgGameRun_t& r) {
                                std::strcpy(r.m_szGameName, "game");
                                std::strcpy(r.m_szMapName, "map01");
                                r.m_Password.SetFromText("word");
                                r.m_iDifficulty = 3;
                                r.m_iPlayerSetting = -4;
                                // 70000 does not fit in 16 bits and the setting above is negative,
                                // so a lost sign or a narrowed integer would show in the
                                // comparison.
                                r.m_iLevelSetting = 70000;
                                r.m_dTimeLimit = 3600.5;
                                r.m_bFlag = 1;
                              }),
      Sample<NetMsgGameJoin_t>(NET_MSG_GAME_JOIN,
                               [](NetMsgGameJoin_t& r) {
                                 std::strcpy(r.m_szGameName, "game");
                                 r.m_Password.SetFromText("word");
                               }),
      TextSample(NET_MSG_SERVER_CHALLENGE),
      Sample<NetMsgEmpty_t>(NET_MSG_PROFILE_REQUEST, [](NetMsgEmpty_t&) {}),
      Sample<NetMsgProfileData_t>(NET_MSG_PROFILE_DATA,
                                  [](NetMsgProfileData_t& r) {
                                    std::strcpy(r.m_szName, "hero");
                                    std::strcpy(r.m_szTime, "20261231223500");
                                    r.m_iValue1 = 12;
                                    r.m_iValue2 = -1;
                                    // Three of the entries are in use. The unused ones stay zero
                                    // in the sample, so the received record must hold zeros there
                                    // as well.
                                    r.m_iEntryCount = r.m_iFlagCount = 3;
                                    r.m_aiEntries[0] = 5;
                                    r.m_aiEntries[1] = 600;
                                    r.m_aiEntries[2] = -70000;
                                    // The flag has to be exactly 1 here: packing turns other
                                    // non-zero values into 1, and the byte comparison would then
                                    // fail.
                                    r.m_abFlags[1] = 1;
                                  }),
      Sample<NetMsgProfileSaveState_t>(NET_MSG_PROFILE_SAVE_STATE,
                                       [](NetMsgProfileSaveState_t& r) { r.m_iState = 6; }),
      TextSample(NET_MSG_GAME_START),
      Sample<NetMsgGameSave_t>(NET_MSG_GAME_SAVE,
                               [](NetMsgGameSave_t& r) {
                                 std::strcpy(r.m_szSaveName, "save 1");
                                 // The top bit is set, so the value is above the largest signed
                                 // 32-bit integer.
                                 r.m_uValue = 0xCAFEF00D;
                                 r.m_bLogout = 1;
                                 r.m_bThumbnail = 1;
                                 r.m_iThumbnailSerial = 77;
                                 r.m_iThumbnailSize = kThumbnailSize;
                               }),
      Sample<NetMsgGameLoad_t>(NET_MSG_GAME_LOAD,
                               [](NetMsgGameLoad_t& r) {
                                 std::strcpy(r.m_szSaveName, "save 1");
                                 r.m_uCrc = 0x12345678;
                               }),
      TextSample(NET_MSG_PROFILE_DELETE),
      Sample<NetMsgProfileRestart_t>(NET_MSG_PROFILE_RESTART,
                                     [](NetMsgProfileRestart_t& r) {
                                       std::strcpy(r.m_szProfile, "hero");
                                       r.m_iLevel = 9;
                                       std::strcpy(r.m_szMapName, "map02");
                                     }),
      Sample<NetMsgProfileAutosave_t>(NET_MSG_PROFILE_AUTOSAVE,
                                      [](NetMsgProfileAutosave_t& r) {
                                        r.m_afPosition[0] = 1.5f;
                                        r.m_afPosition[1] = -2.0f;
                                        r.m_afPosition[2] = 300.25f;
                                        r.m_bThumbnail = 1;
                                        r.m_bQuickSave = 1;
                                        r.m_iThumbnailSerial = 3;
                                        r.m_iThumbnailSize = kThumbnailSize;
                                      }),
      Sample<NetMsgProfileAutoload_t>(NET_MSG_PROFILE_AUTOLOAD,
                                      [](NetMsgProfileAutoload_t& r) { r.m_uCrc = 0xFFFFFFFF; }),
      Sample<NetMsgEmpty_t>(NET_MSG_LOGOUT, [](NetMsgEmpty_t&) {}),
      TextSample(NET_MSG_GAMES_REQUEST),
      Sample<NetMsgGamesData_t>(NET_MSG_GAMES_DATA,
                                [](NetMsgGamesData_t& r) {
                                  std::strcpy(r.m_Entry.m_szGameName, "game");
                                  std::strcpy(r.m_Entry.m_szMapName, "map01");
                                  r.m_Entry.m_iDifficulty = 2;
                                  r.m_Entry.m_iPlayerSetting = 4;
                                  r.m_Entry.m_iLevelSetting = 1;
                                  r.m_Entry.m_dTimeLimit = -1.0;
                                  r.m_Entry.m_bFlag = 1;
                                }),
      Sample<NetMsgGameSearch_t>(NET_MSG_GAME_SEARCH,
                                 [](NetMsgGameSearch_t& r) {
                                   std::strcpy(r.m_szMapName, "map01");
                                   r.m_iDifficulty = 1;
                                   r.m_dTime = 0.125;
                                   r.m_bFlag = 1;
                                 }),
      TextSample(NET_MSG_GAME_FOUND),
      TextSample(NET_MSG_PLIST_REQUEST),
      Sample<NetMsgPlistData_t>(NET_MSG_PLIST_DATA,
                                [](NetMsgPlistData_t& r) {
                                  std::strcpy(r.m_Entry.m_szName, "player");
                                  r.m_Entry.m_iValue = 100000;
                                }),
      Sample<NetMsgEmpty_t>(NET_MSG_CHATS_REQUEST, [](NetMsgEmpty_t&) {}),
      TextSample(NET_MSG_CHATS_DATA),
      TextSample(NET_MSG_CHAT_CLIENT_REQUEST),
      TextSample(NET_MSG_CHAT_CLIENT_DATA),
  };
  // Guards against a sample being dropped by accident; adding a message means raising this number
  // too.
  ASSERT_EQ(samples.size(), 25u);
  for (const Bytes& sample : samples) {
    uint32_t id;
    // The id is the first field of each record. Copying its bytes avoids reading an integer
    // through a pointer into a byte vector.
    std::memcpy(&id, sample.data(), sizeof(id));
    // Names the message in the output of a failure, since the loop checks them all with the same
    // lines.
    SCOPED_TRACE(static_cast<const char*>(GameNetMessageName(static_cast<int32_t>(id))));
    const GameNetMsgHandler_c* descriptor = GameNetGetDescriptor(static_cast<int32_t>(id));
    ASSERT_NE(descriptor, nullptr);
    // The descriptor and the struct must agree on the size, because Keep_c copies as many bytes as
    // the descriptor says.
    EXPECT_EQ(descriptor->GetRecordSize(), static_cast<int32_t>(sample.size()));
    GameNetRegisterClientMessage(new Keep_c(static_cast<int32_t>(id)));
    bool ok = false;
    const Bytes packed = Pack(sample.data(), &ok);
    ASSERT_TRUE(ok);
    g_received.clear();
    ASSERT_TRUE(Dispatch(packed));
    // Compares whole records, including padding, the bytes after each text's terminator and unused
    // array entries. This works because the sample began as zeros.
    EXPECT_EQ(g_received, sample);
  }
}

TEST_F(GameNetLobbyMessagesTest, ProfileEntriesPackAsIntegersThenBooleanBytesUpToTen) {
  Zeroed_t<NetMsgProfileData_t> zeroed;
  NetMsgProfileData_t& profile = *zeroed.m_pRecord;
  profile.m_uId = NET_MSG_PROFILE_DATA;
  // Both counts are set to the maximum, so the packet shows the fullest form of the two arrays.
  profile.m_iEntryCount = profile.m_iFlagCount = kProfilePartyEntries;
  for (int i = 0; i < kProfilePartyEntries; ++i) {
    profile.m_aiEntries[i] = i;
    profile.m_abFlags[i] = static_cast<uint8_t>(i % 2 ? 7 : 0);  // any non-zero value is true
  }
  const Bytes packed = Pack(&profile);
  // Tag, id, two empty texts, the values 0 and 0, then both counts of 10.
  const Bytes head = {0x0E, 134, 0x00, 0x00, 0x00, 0x00, 10, 10};
  // 8 bytes of head, 10 integers of one byte and 10 flag bytes give 28. The check is fatal because
  // the iterators below step 8 bytes into the packet.
  ASSERT_EQ(packed.size(), head.size() + 20);
  EXPECT_EQ(Bytes(packed.begin(), packed.begin() + 8), head);
  EXPECT_EQ(Bytes(packed.begin() + 8, packed.end()),
            (Bytes{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1}));

  bool ok = true;
  // One more than the arrays may hold. The packer must refuse the record, and ok starts as true so
  // that the refusal has to be reported.
  profile.m_iEntryCount = 11;
  Pack(&profile, &ok);
  EXPECT_FALSE(ok);
  // The entry count goes back to a valid 10, so the second refusal can come only from the flag
  // count.
  profile.m_iEntryCount = 10;
  profile.m_iFlagCount = 11;
  Pack(&profile, &ok);
  EXPECT_FALSE(ok);
}

TEST_F(GameNetLobbyMessagesTest, AnAbsentPasswordIsOneZeroByteAndAnUnknownPresenceByteFails) {
  GameNetRegisterClientMessage(new Keep_c(NET_MSG_GAME_JOIN));
  Zeroed_t<NetMsgGameJoin_t> zeroed;
  zeroed.m_pRecord->m_uId = NET_MSG_GAME_JOIN;
  std::strcpy(zeroed.m_pRecord->m_szGameName, "g");
  const Bytes packed = Pack(zeroed.m_pRecord);
  // Tag, id 99, a name length of 1, the letter, then the presence byte 0. No password bytes follow
  // it, so the packet is 5 bytes long.
  EXPECT_EQ(packed, (Bytes{0x0E, 99, 0x01, 'g', 0x00}));
  EXPECT_TRUE(Dispatch(packed));
  // The presence byte is either 0 or 1; 2 makes the whole message fail.
  EXPECT_FALSE(Dispatch({0x0E, 99, 0x01, 'g', 0x02}));
  Bytes present = {0x0E, 99, 0x01, 'g', 0x01};
  // With presence byte 1, the password takes 20 more bytes, for 25 in all. Their content is not
  // checked at this level, so a filler value passes.
  present.resize(present.size() + 20, 0xAB);
  EXPECT_TRUE(Dispatch(present));
  // Leaves 19 of the 20 password bytes, and the reader must reject the cut packet.
  present.pop_back();
  EXPECT_FALSE(Dispatch(present));
}

TEST_F(GameNetLobbyMessagesTest, TheEndOfTheGameListCarriesItsTimeAsTheDoubleMinusOne) {
  Zeroed_t<NetMsgGamesData_t> zeroed;
  zeroed.m_pRecord->m_uId = NET_MSG_GAMES_DATA;
  // As a double, -1 is BFF0 followed by zeros. With the low byte first that gives six zero bytes,
  // then F0 and BF, so the time takes a full 8 bytes and the packet 16.
  zeroed.m_pRecord->m_Entry.m_dTimeLimit = -1.0;
  // Tag, id, the bit field of the flag, two empty texts, three zeros, then the double.
  EXPECT_EQ(Pack(zeroed.m_pRecord),
            (Bytes{0x0E, 153, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0, 0, 0, 0, 0, 0, 0xF0, 0xBF}));
}
