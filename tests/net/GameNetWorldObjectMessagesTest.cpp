// GameNetWorldObjectMessagesTest.cpp -- the world object and sight messages: each travels whole
// through the client's dispatcher; event names of 31 and 32 characters in the zone and lever
// reports; a container report with two texts of 255 characters at every width of its id.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "net/GameNetWorldObjectMessages.h"
#include "net/ModuleGameNet.h"
#include "tests/net/GameNetRecordRoundTrip.h"

namespace {
using namespace gamenettest;

// The parameter is a reference to an array of exactly three floats, so a bare pointer or an array
// of another size does not compile.
void Vec(float (&v)[3], float x, float y, float z) {
  v[0] = x;
  v[1] = y;
  v[2] = z;
}

// strcpy does not look at the room in the event, so a name given here may have at most 31
// characters plus its terminator. Longer names are written with memset in the second test instead.
void Event(GameNetEvent_t& event, const char* name, int32_t argument) {
  std::strcpy(event.m_szName, name);
  event.m_iArgument = argument;
}

class GameNetWorldObjectMessagesTest : public RecordTest {};

TEST_F(GameNetWorldObjectMessagesTest, EveryMessageArrivesAsItWasSent) {
  // The three sight messages share one struct and differ only in their id, so the id is a
  // parameter here. The record number is captured by value, and the character is 3 in each.
  auto see = [](uint32_t id, int32_t record) {
    return Sample<NetMsgSee_t>(id, [record](auto& r) {
      r.m_iCharacter = 3;
      r.m_iRecord = record;
    });
  };
  // The messages are different struct types, so each is stored as plain bytes; that lets one
  // vector hold them and one loop send them.
  const std::vector<Bytes> records = {
      Sample<NetMsgTriggerZoneCreate_t>(NET_MSG_TRIGGER_ZONE_CREATE,
                                        [](auto& r) {
                                          // The two events differ in both name and argument, so
                                          // swapping them on the way would be noticed. The -1 also
                                          // has to come back with its sign.
                                          Event(r.m_EnterEvent, "zone_enter", 4);
                                          Event(r.m_LeaveEvent, "zone_leave", -1);
                                          Vec(r.m_afBoxMin, -1, 0, -2);
                                          Vec(r.m_afBoxMax, 1, 3, 2);
                                          Vec(r.m_afPosition, 100.5f, 4, -33);
                                          r.m_fAngle = 90.0f;
                                          r.m_fScale = 2.5f;
                                          r.m_bFlag = 1;
                                        }),
      Sample<NetMsgTrapZoneCreate_t>(NET_MSG_TRAP_ZONE_CREATE,
                                     [](auto& r) {
                                       // Nine different values, the last three negative, so a
                                       // swapped vector, a swapped axis or a lost sign changes the
                                       // result.
                                       Vec(r.m_afFirst, 1, 2, 3);
                                       Vec(r.m_afSecond, 4, 5, 6);
                                       Vec(r.m_afThird, -7, -8, -9);
                                       std::strcpy(r.m_szName, "trap_spikes");
                                       r.m_fValue = 12.5f;
                                     }),
      Sample<NetMsgSpawnPlaceCreate_t>(NET_MSG_SPAWNPLACE_CREATE,
                                       [](auto& r) {
                                         r.m_iNumber = 7;
                                         Vec(r.m_afBoxMin, -2, 0, -2);
                                         Vec(r.m_afBoxMax, 2, 2, 2);
                                         Vec(r.m_afPosition, 10, 0, 20);
                                         r.m_fAngle = -45.0f;
                                         // Two flags are joined with a bitwise or, and the
                                         // attached name is filled to go with the second one, so
                                         // flags and text travel in the same record.
                                         r.m_iFlags = kSpawnPlaceFlagPlaced | kSpawnPlaceFlagAttached;
                                         std::strcpy(r.m_szAttached, "campfire");
                                       }),
      Sample<NetMsgSpawnPlaceCheckpoint_t>(NET_MSG_SPAWNPLACE_CHECKPOINT,
                                           [](auto& r) {
                                             // 16383 is 2^14 - 1, fourteen one bits in a row;
                                             // losing the highest of them would give 8191.
                                             r.m_iCharacter = 16383;
                                             Vec(r.m_afPosition, 1, 2, 3);
                                           }),
      Sample<NetMsgContainerCreate_t>(NET_MSG_CONTAINER_CREATE,
                                      [](auto& r) {
                                        Vec(r.m_afBoxMin, 0, 0, 0);
                                        Vec(r.m_afBoxMax, 1, 1.5f, 1);
                                        // 4095 is 2^12 - 1, so here too a value cut by one bit
                                        // would come back different.
                                        r.m_iContainer = 4095;
                                        std::strcpy(r.m_szName, "barrel");
                                        std::strcpy(r.m_szContents, "potion_life:2,sword");
                                      }),
      Sample<NetMsgContainerDestroyed_t>(NET_MSG_CONTAINER_DESTROYED,
                                         [](auto& r) {
                                           r.m_iContainer = 12;
                                           // A negative character number must arrive as -1 and not
                                           // as a large positive value.
                                           r.m_iCharacter = -1;
                                         }),
      Sample<NetMsgContainerDestroySilent_t>(NET_MSG_CONTAINER_DESTROY_SILENT,
                                             [](auto& r) { r.m_iContainer = 13; }),
      Sample<NetMsgContainerHit_t>(NET_MSG_CONTAINER_HIT,
                                   [](auto& r) {
                                     // Container and hitter get different numbers, since equal
                                     // ones would hide an exchange of the two fields.
                                     r.m_iContainer = 12;
                                     r.m_iHitter = 3;
                                   }),
      Sample<NetMsgPlaceTagCreate_t>(NET_MSG_PLACE_TAG_CREATE,
                                     [](auto& r) {
                                       Vec(r.m_afPosition, 5, 6, 7);
                                       std::strcpy(r.m_szName, "well");
                                     }),
      Sample<NetMsgLeverCreate_t>(NET_MSG_LEVER_CREATE,
                                  [](auto& r) {
                                    Vec(r.m_afBoxMin, 0, 0, 0);
                                    Vec(r.m_afBoxMax, 0.5f, 1, 0.5f);
                                    r.m_iLever = 1023;
                                    Event(r.m_Event, "gate_lever", 2);
                                  }),
      Sample<NetMsgLeverClick_t>(NET_MSG_LEVER_CLICK,
                                 [](auto& r) {
                                   r.m_iLever = 5;
                                   r.m_iCharacter = 3;
                                 }),
      Sample<NetMsgMoverCreate_t>(NET_MSG_MOVER_CREATE,
                                  [](auto& r) {
                                    Vec(r.m_afBoxMin, -3, 0, -3);
                                    Vec(r.m_afBoxMax, 3, 6, 3);
                                    r.m_iMover = 9;
                                  }),
      Sample<NetMsgMoverState_t>(NET_MSG_MOVER_STATE,
                                 [](auto& r) {
                                   r.m_iMover = 9;
                                   r.m_iState = 2;
                                 }),
      see(NET_MSG_SEE_CHARACTER, 40),
      see(NET_MSG_SEE_ITEM, 700),
      see(NET_MSG_SEE_MAP, 3),
  };
  for (const Bytes& record : records) RoundTrip(record);
}

// Each of the three event names is filled in turn, at both lengths, which makes six packs. Only
// one name is filled per pass, so a refusal can come from that name alone.
TEST_F(GameNetWorldObjectMessagesTest, EventNamesOf31CharactersPackAndOf32DoNot) {
  // A name of 32 characters fills its 32 bytes without a terminator.
  for (const size_t length : {size_t{31}, size_t{32}}) {
    SCOPED_TRACE(length);
    for (int event = 0; event < 3; ++event) {
      // The two traces nest, so a failure reports both the length and the index of the event.
      SCOPED_TRACE(event);
      // Both records are made anew and zeroed on every pass. That zero is the terminator after 31
      // characters: bytes 0 to 30 become 'e' and byte 31 stays 0, while a length of 32 overwrites
      // byte 31 as well.
      NetMsgTriggerZoneCreate_t zone = {};
      zone.m_uId = NET_MSG_TRIGGER_ZONE_CREATE;
      zone.m_fScale = 1.0f;
      NetMsgLeverCreate_t lever = {};
      lever.m_uId = NET_MSG_LEVER_CREATE;
      // Indexes 0 and 1 point into the zone and index 2 into the lever. The choice of record in
      // the Pack call below depends on this order.
      GameNetEvent_t* const events[] = {&zone.m_EnterEvent, &zone.m_LeaveEvent, &lever.m_Event};
      std::memset(events[event]->m_szName, 'e', length);
      bool packed = false;
      // The cast gives both branches the common type const void*; pointers to two unrelated
      // structs could not stand in one conditional. The pointer no longer tells the type, which is
      // why m_uId is set in both records.
      Pack(event < 2 ? static_cast<const void*>(&zone) : &lever, &packed);
      EXPECT_EQ(packed, length == 31);
    }
  }
}

// The texts stay at full length while only the container id changes, so every difference in size
// comes from the id.
TEST_F(GameNetWorldObjectMessagesTest, AContainerWithTwoLongestTextsPacksTo539To543Bytes) {
  struct Case_t {
    int32_t container;
    size_t bytes;
  };
  // The pairs 1023 and 1024, 0x7FFFF and 0x80000, 0x7FFFFFF and 0x8000000 lie on both sides of a
  // step where the id costs one more byte. For example, 1024 up to 0x7FFFF gives 541 and the next
  // value 542. The smallest int32 is written as a subtraction because 2147483648 does not fit in
  // an int.
  const Case_t cases[] = {{0, 539},         {1023, 540},      {-2048, 540},
                          {1024, 541},      {0x7FFFF, 541},   {0x80000, 542},
                          {0x7FFFFFF, 542}, {0x8000000, 543}, {-2147483647 - 1, 543}};
  for (const Case_t& c : cases) {
    SCOPED_TRACE(c.container);
    const Bytes record = Sample<NetMsgContainerCreate_t>(NET_MSG_CONTAINER_CREATE, [&c](auto& r) {
      Vec(r.m_afBoxMax, 1, 1, 1);
      r.m_iContainer = c.container;
      // memset writes no terminator, so the byte after the 255 characters must already be zero in
      // the record that Sample passes in.
      std::memset(r.m_szName, 'n', 255);
      std::memset(r.m_szContents, 'c', 255);
    });
    // Starting from false, the check below passes only if Pack itself reports success.
    bool packed = false;
    EXPECT_EQ(Pack(record.data(), &packed).size(), c.bytes);
    EXPECT_TRUE(packed);
    // The right size does not prove the right content, so the same record also makes the full
    // trip.
    RoundTrip(record);
  }
}
}  // namespace
