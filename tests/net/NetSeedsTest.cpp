// NetSeedsTest.cpp -- the generated fuzz seeds are inputs their readers accept whole.
#include <gtest/gtest.h>

#include <cstring>

#include "net/ModuleGameNet.h"
#include "net/NetPacket.h"
#include "net/NetThreadQueue.h"
#include "tools/NetFuzzInputs.h"
#include "tools/NetPackets.h"
#include "tools/NetTestMessages.h"

TEST(NetSeedsTest, TheSeedsAreWhatTheirReadersAccept) {
  // The module is started and the test messages registered before the seeds are made. The seeds
  // own their bytes, so the module can shut down before they are checked.
  ASSERT_TRUE(GetModuleGameNet()->Init());
  ASSERT_TRUE(NetTestMessagesRegister());
  const std::vector<NetSeed_t> seeds = MakeNetSeeds();
  GetModuleGameNet()->Shutdown();
  // One count for each branch below. Seeds of a corpus that no branch names fall into the last one
  // and are counted without being read.
  int counts[4] = {};
  for (const NetSeed_t& seed : seeds) {
    SCOPED_TRACE(seed.m_sCorpus + "/" + seed.m_sName);
    const uint8_t* bytes = seed.m_Bytes.data();
    const int32_t size = static_cast<int32_t>(seed.m_Bytes.size());
    // This has to stop the test for an empty seed, because the tag is read from bytes[0] next.
    ASSERT_GT(size, 0);
    if (seed.m_sCorpus == "NetPacket") {
      ++counts[0];
      const uint8_t tag = bytes[0];
      // The last arm takes whatever tag is left and checks it as a packet with a single name.
      const bool valid = tag == NET_PACKET_LOGIN    ? IsValidLoginPacket(size, bytes)
                         : tag == NET_PACKET_LOGOUT ? IsValidLogoutPacket(size)
                         : tag == NET_PACKET_CHAT || tag == NET_PACKET_PRIVATE_MESSAGE
                             ? IsValidChatPacket(size, bytes)
                         : tag == NET_PACKET_GAME_MESSAGE ? IsValidGameMessagePacket(size, bytes)
                                                          : IsValidChatNamePacket(size, bytes);
      EXPECT_TRUE(valid);
    } else if (seed.m_sCorpus == "NetQueue") {
      ++counts[1];
      NetThreadLocalQueue_c queue;
      // The first two bytes are not part of the stream. Getting the full remaining size back means
      // that no entry was cut short, refused or without room.
      EXPECT_EQ(queue.PushStream(bytes + 2, size - 2), size - 2);
    } else if (seed.m_sCorpus == "GameNetType") {
      ++counts[2];
      NetFuzzTypeHeader_t header;
      // Copied rather than cast, since the bytes need not be aligned for the header type.
      std::memcpy(&header, bytes, sizeof(header));
      int32_t valueSize = 0;
      GameNetType_c* owned = nullptr;
      GameNetType_c* type = NetFuzzMakeType(header, &valueSize, &owned);
      std::vector<uint8_t> value(static_cast<size_t>(valueSize));
      GameNetBuffer_t buffer = GameNetReadBuffer(0, bytes + sizeof(header), size - int32_t(sizeof(header)));
      EXPECT_TRUE(type->Read(value.data(), valueSize, &buffer));
      // A successful read could still leave bytes over; the position shows that the type used them
      // all.
      EXPECT_EQ(buffer.m_iPosition, buffer.m_iSize);
      // The type may be one that the test does not own. The pointer then stays null, and deleting
      // null does nothing.
      delete owned;
    } else {
      ++counts[3];
    }
  }
  // Without this an empty seed list, or a corpus that went missing, would pass the loop unnoticed.
  for (int count : counts) EXPECT_GT(count, 0);
}
