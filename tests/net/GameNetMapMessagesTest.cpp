// GameNetMapMessagesTest.cpp -- the map, travel, game flow and time messages: each travels whole
// through the client's dispatcher; the longest map name, a portal index of -1 and the messages
// without fields.
#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "net/GameNetMapMessages.h"
#include "net/ModuleGameNet.h"
#include "tests/net/GameNetRecordRoundTrip.h"

namespace {
using namespace gamenettest;

// Adds the full trip of one record to the shared record fixture. The helper takes raw bytes, so a
// single loop can drive records of different types.
class GameNetMapMessagesTest : public RecordTest {
 protected:
  // Packs the record, dispatches the packet to a keeping handler and compares the bytes.
  static void RoundTrip(const Bytes& record) {
    // The id occupies the first four bytes of a record and selects the handler, the name in the
    // trace and the descriptor.
    uint32_t id;
    std::memcpy(&id, record.data(), 4);
    SCOPED_TRACE(GameNetMessageName(static_cast<int32_t>(id)).Get());
    // The handler has to be registered before the dispatch below, which finds it by id. A fatal
    // check in this helper returns from the helper alone, so the calling loop still goes on to the
    // next record.
    ASSERT_TRUE(GameNetRegisterClientMessage(new Keep_c(static_cast<int32_t>(id))));
    bool packed = false;
    const Bytes packet = Pack(record.data(), &packed);
    ASSERT_TRUE(packed);
    // Empties the result of the previous record; without this, a dispatch that skipped the handler
    // could leave old bytes to compare.
    g_received.clear();
    ASSERT_TRUE(ClientDispatchMessage(packet.data(), static_cast<int32_t>(packet.size())));
    EXPECT_EQ(g_received, record);
  }
};

// Eight different values, so that two seeds swapped or repeated on the way would show. Both
// messages that carry seeds use the same set.
void FillSeeds(NetMsgIdSeeds_t& seeds) { seeds = {11, 12, 13, 14, 15, 16, 17, 18}; }

// Builds one record per message, then sends each through RoundTrip. Fields that a lambda does not
// set stay zero and are compared too.
TEST_F(GameNetMapMessagesTest, EveryMessageArrivesAsItWasSent) {
  const std::vector<Bytes> records = {
      Sample<NetMsgMap_t>(NET_MSG_MAP,
                          [](auto& r) {
                            std::strcpy(r.m_szMapName, "loc01");
                            // Above the largest signed 32-bit integer, so the seed must travel
                            // with all 32 bits.
                            r.m_uSeed = 0xDEADBEEF;
                            r.m_iEventNamespace = 3;
                            FillSeeds(r.m_Seeds);
                            r.m_bStaticOnly = 1;
                          }),
      Sample<NetMsgMapProperties_t>(NET_MSG_MAP_PROPERTIES,
                                    [](auto& r) {
                                      // Width and height differ so that exchanging them would be
                                      // noticed.
                                      r.m_iWidth = 512;
                                      r.m_iHeight = 256;
                                      r.m_fValue = 1025.5f;
                                      r.m_bFlag = 1;
                                      std::strcpy(r.m_szMapScript, "maps/loc01");
                                    }),
      Sample<NetMsgMapGenerated_t>(NET_MSG_MAP_GENERATED,
                                   [](auto& r) {
                                     // Three distinct coordinates, one of them negative, reveal a
                                     // wrong order or a lost sign.
                                     r.m_afPosition[0] = 1.5f;
                                     r.m_afPosition[1] = -2.0f;
                                     r.m_afPosition[2] = 3.25f;
                                     r.m_bTravelled = 1;
                                   }),
      Sample<NetMsgBeforeNavigate_t>(NET_MSG_BEFORE_NAVIGATE,
                                     [](auto& r) {
                                       std::strcpy(r.m_szMapName, "loc02");
                                       std::strcpy(r.m_szTargetName, "gate");
                                     }),
      Sample<NetMsgNavigateMapRequest_t>(NET_MSG_NAVIGATE_MAP_REQUEST, [](auto& r) { r.m_iPortal = 7; }),
      Sample<NetMsgNavigateMap_t>(NET_MSG_NAVIGATE_MAP,
                                  [](auto& r) {
                                    std::strcpy(r.m_szMapName, "loc02");
                                    r.m_iPortal = 4;
                                    r.m_uSeed = 77;
                                    // A negative namespace beside the positive 3 of the map
                                    // message covers both signs of this field.
                                    r.m_iEventNamespace = -1;
                                    FillSeeds(r.m_Seeds);
                                  }),
      Sample<NetMsgFlag_t>(NET_MSG_NAVIGATE_MAP_FORCED, [](auto&) {}),
      Sample<NetMsgFlag_t>(NET_MSG_START_GAME, [](auto&) {}),
      Sample<NetMsgFlag_t>(NET_MSG_GAME_PAUSE, [](auto& r) { r.m_bFlag = 1; }),
      Sample<NetMsgFlag_t>(NET_MSG_PAUSE_SERVER, [](auto& r) { r.m_bFlag = 1; }),
      Sample<NetMsgFlag_t>(NET_MSG_GAME_OVER_START, [](auto& r) { r.m_bFlag = 1; }),
      Sample<NetMsgFlag_t>(NET_MSG_GAME_OVER_END, [](auto&) {}),
      Sample<NetMsgPortalVisit_t>(NET_MSG_PORTAL_VISIT,
                                  [](auto& r) {
                                    r.m_iPortal = 2;
                                    r.m_iCharacter = 900;
                                  }),
      Sample<NetMsgPortalSetLock_t>(NET_MSG_PORTAL_SET_LOCK,
                                    [](auto& r) {
                                      // A portal index of -1 must come back as -1 and not as a
                                      // large positive number.
                                      r.m_iPortal = -1;
                                      r.m_bAnnounce = 1;
                                    }),
      Sample<NetMsgFlag_t>(NET_MSG_GAMEPLAY_PAUSE, [](auto& r) { r.m_bFlag = 1; }),
      Sample<NetMsgGameTimeOfDay_t>(NET_MSG_GAME_TIME_OF_DAY, [](auto& r) { r.m_dTime = 57599.5; }),
      Sample<NetMsgFlag_t>(NET_MSG_GAME_ACTIVATE, [](auto& r) { r.m_bFlag = 1; }),
      Sample<NetMsgFlag_t>(NET_MSG_TURN_CLOCK, [](auto& r) { r.m_bFlag = 1; }),
      Sample<NetMsgTimeShift_t>(NET_MSG_TIMESHIFT,
                                [](auto& r) {
                                  // The two doubles differ, so reading them in the wrong order
                                  // would fail the comparison.
                                  r.m_dDuration = 10.0;
                                  r.m_dHours = 6.0;
                                  r.m_bFade = 1;
                                }),
      Sample<NetMsgTeleportRequest_t>(NET_MSG_TELEPORT_REQUEST,
                                      [](auto& r) {
                                        std::strcpy(r.m_szTargetName, "altar");
                                        r.m_iTargetId = -1;
                                      }),
      Sample<NetMsgRest_t>(NET_MSG_REST,
                           [](auto& r) {
                             r.m_iHours = 24;
                             r.m_bSpawnMonsters = 1;
                           }),
      Sample<NetMsgFlag_t>(NET_MSG_WAR_FOG_REQUEST, [](auto&) {}),
      Sample<NetMsgFlag_t>(NET_MSG_WAR_FOG_RESPONSE, [](auto&) {}),
  };
  // Keeps the list complete: a message added to or removed from the samples needs this number
  // changed with it.
  ASSERT_EQ(records.size(), 23u);
  for (const Bytes& record : records) {
    uint32_t id;
    std::memcpy(&id, record.data(), 4);
    // The messages without fields have a record of the id alone.
    const int32_t size = GameNetGetDescriptor(static_cast<int32_t>(id))->GetRecordSize();
    RoundTrip(Bytes(record.begin(), record.begin() + size));
  }
}

TEST_F(GameNetMapMessagesTest, AMapNameOf255CharactersPacksAndOneOf256DoesNot) {
  Zeroed_t<NetMsgMap_t> map;
  map.m_pRecord->m_uId = NET_MSG_MAP;
  // Fills indexes 0 to 254. The byte at index 255 is still zero from Zeroed_t and serves as the
  // terminator, so this is the longest name that fits.
  std::memset(map.m_pRecord->m_szMapName, 'm', 255);
  bool packed = false;
  Pack(map.m_pRecord, &packed);
  EXPECT_TRUE(packed);
  map.m_pRecord->m_szMapName[255] = 'm';  // no terminator inside the buffer
  // The same record with one byte changed, so the missing terminator is what turns success into
  // failure.
  Pack(map.m_pRecord, &packed);
  EXPECT_FALSE(packed);
}

TEST_F(GameNetMapMessagesTest, APortalIndexOfMinusOneIsTheSingleByteFFAndEmptyMessagesAreTwoBytes) {
  // A plain aggregate is enough here: the record is only packed, so its padding is never compared.
  NetMsgNavigateMapRequest_t request = {NET_MSG_NAVIGATE_MAP_REQUEST, -1};
  // Tag, id and one byte for the index, 3 bytes in all; a small negative number does not take the
  // full four bytes of an integer.
  EXPECT_EQ(Pack(&request), (Bytes{14, NET_MSG_NAVIGATE_MAP_REQUEST, 0xFF}));
  // For these five messages the record is the id alone, so the address of the loop variable can be
  // passed as the record. The packet is then the tag and the id, with nothing after them.
  for (uint32_t id : {NET_MSG_NAVIGATE_MAP_FORCED, NET_MSG_START_GAME, NET_MSG_GAME_OVER_END,
                      NET_MSG_WAR_FOG_REQUEST, NET_MSG_WAR_FOG_RESPONSE})
    EXPECT_EQ(Pack(&id), (Bytes{14, static_cast<uint8_t>(id)})) << id;
}
}  // namespace
