// GameNetRecordRoundTrip.h -- what the message catalogue tests share: records over zeroed bytes
// (so padding compares equal), packing into a packet, and the round trip that packs a record,
// dispatches the packet to a handler keeping the bytes it is given and compares them.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "net/ModuleGameNet.h"
#include "net/NetPacket.h"

namespace gamenettest {
using Bytes = std::vector<uint8_t>;

inline Bytes g_received;

class Keep_c : public ClientMessage_c {
 public:
  using ClientMessage_c::ClientMessage_c;
  void Execute(void* record) override {
    const uint8_t* bytes = static_cast<const uint8_t*>(record);
    g_received.assign(bytes, bytes + GameNetGetDescriptor(m_iId)->GetRecordSize());
  }
};

template <typename R>
struct Zeroed_t {
  alignas(R) uint8_t m_abBytes[sizeof(R)] = {};
  R* m_pRecord = new (m_abBytes) R;
  Bytes AsBytes() const { return Bytes(m_abBytes, m_abBytes + sizeof(R)); }
};

template <typename R, typename F>
Bytes Sample(uint32_t id, F fill) {
  Zeroed_t<R> zeroed;
  zeroed.m_pRecord->m_uId = id;
  fill(*zeroed.m_pRecord);
  return zeroed.AsBytes();
}

// The catalogue registered for each test.
class RecordTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(GetModuleGameNet()->Init()); }
  void TearDown() override { GetModuleGameNet()->Shutdown(); }

  static Bytes Pack(const void* record, bool* ok = nullptr) {
    Bytes data(kNetMaxPacketSize);
    GameNetBuffer_t buffer = GameNetWriteBuffer(1, data.data(), kNetMaxPacketSize);
    const bool packed = GameNetPackMessage(record, &buffer);
    if (ok) *ok = packed;
    data.resize(packed ? static_cast<size_t>(buffer.m_iPosition) : 0);
    return data;
  }
  // The record's descriptor and size checked, then the round trip.
  static void RoundTrip(const Bytes& record) {
    uint32_t id;
    std::memcpy(&id, record.data(), 4);
    SCOPED_TRACE(GameNetMessageName(static_cast<int32_t>(id)).Get());
    ASSERT_NE(GameNetGetDescriptor(static_cast<int32_t>(id)), nullptr);
    ASSERT_EQ(GameNetGetDescriptor(static_cast<int32_t>(id))->GetRecordSize(),
              static_cast<int32_t>(record.size()));
    ASSERT_TRUE(GameNetRegisterClientMessage(new Keep_c(static_cast<int32_t>(id))));
    bool packed = false;
    const Bytes packet = Pack(record.data(), &packed);
    ASSERT_TRUE(packed);
    g_received.clear();
    ASSERT_TRUE(ClientDispatchMessage(packet.data(), static_cast<int32_t>(packet.size())));
    EXPECT_EQ(g_received, record);
  }
};
}  // namespace gamenettest
