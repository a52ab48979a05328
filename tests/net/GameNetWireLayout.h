// GameNetWireLayout.h -- what the wire layout tests share: the byte forms their fixtures are written
// in by hand (texts, raw values, the two-byte form of the variable-length integers), a case of a
// record and its packet, and the check that a packet unpacks into its record and the record packs
// into the packet byte for byte.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "net/GameNetDescriptor.h"
#include "net/GameNetLobbyMessages.h"
#include "net/ModuleGameNet.h"
#include "net/NetPacket.h"
#include "tests/net/GameNetRecordRoundTrip.h"

namespace gamenetwire {
using gamenettest::Bytes;

// The byte forms the fixtures are written in: a text is its length byte and its characters; raw
// 32- and 64-bit values go least significant byte first. Variable-length integers are written
// out as their bytes in the fixtures themselves, or as I2: the value 0x100 + n, which the code
// writes in its two-byte form 81 n.
inline Bytes Text(const std::string& text) {
  Bytes out{static_cast<uint8_t>(text.size())};
  out.insert(out.end(), text.begin(), text.end());
  return out;
}
inline Bytes U32(uint32_t value) {
  return {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value >> 16),
          static_cast<uint8_t>(value >> 24)};
}
inline Bytes F32(float value) {
  uint32_t bits = 0;
  std::memcpy(&bits, &value, 4);
  return U32(bits);
}
inline Bytes F64(double value) {
  uint64_t bits = 0;
  std::memcpy(&bits, &value, 8);
  Bytes out = U32(static_cast<uint32_t>(bits));
  const Bytes high = U32(static_cast<uint32_t>(bits >> 32));
  out.insert(out.end(), high.begin(), high.end());
  return out;
}
inline Bytes I2(uint8_t n) { return {0x81, n}; }
inline Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}
// A vector of three raw floats, and the record's side of it.
inline Bytes V3(float x, float y, float z) { return Cat({F32(x), F32(y), F32(z)}); }
inline void SetV3(float (&vector)[3], float x, float y, float z) {
  vector[0] = x;
  vector[1] = y;
  vector[2] = z;
}

// Twenty bytes 1..20 as a password proof that is present.
inline Sha1Digest_c Proof() {
  uint8_t bytes[SHA1HashSize];
  for (int i = 0; i < SHA1HashSize; ++i) bytes[i] = static_cast<uint8_t>(i + 1);
  Sha1Digest_c proof;
  proof.SetBytes(bytes);
  return proof;
}
inline Bytes ProofBytes() {
  Bytes out{1};
  for (int i = 0; i < SHA1HashSize; ++i) out.push_back(static_cast<uint8_t>(i + 1));
  return out;
}

struct WireCase_t {
  const char* name;
  Bytes record;  // the record over zeroed bytes
  Bytes wire;    // the packet: tag 0x0E, the id, then the body
};

template <typename R>
WireCase_t Case(const char* name, uint32_t id, const std::function<void(R&)>& fill, Bytes body) {
  return {name, gamenettest::Sample<R>(id, fill), Cat({{0x0E, static_cast<uint8_t>(id)}, body})};
}

inline WireCase_t TextCase(const char* name, uint32_t id) {
  return Case<NetMsgText_t>(
      name, id, [](NetMsgText_t& r) { std::strcpy(r.m_szText, "Hall"); }, Text("Hall"));
}
inline WireCase_t EmptyCase(const char* name, uint32_t id) {
  return Case<NetMsgEmpty_t>(name, id, [](NetMsgEmpty_t&) {}, {});
}

class WireLayoutTest : public gamenettest::RecordTest {
 protected:
  // Each fixture unpacks into its record (compared over every byte of the record, so every field
  // and the zeroes between them) and the record packs into the fixture.
  static void Check(const std::vector<WireCase_t>& cases) {
    for (const WireCase_t& c : cases) {
      const uint32_t id = c.wire[1];
      GameNetMsgHandler_c* descriptor = GameNetGetDescriptor(static_cast<int32_t>(id));
      if (!descriptor || static_cast<size_t>(descriptor->GetRecordSize()) != c.record.size()) {
        ADD_FAILURE() << c.name << ": no descriptor of the record's size";
        continue;
      }
      Bytes record(c.record.size() + 8, 0);
      std::memcpy(record.data(), &id, 4);
      GameNetBuffer_t in = GameNetReadBuffer(1, c.wire.data() + 2, static_cast<int32_t>(c.wire.size() - 2));
      EXPECT_TRUE(descriptor->Read(record.data(), descriptor->GetRecordSize(), &in))
          << c.name << ": unpacking";
      EXPECT_EQ(in.m_iPosition, in.m_iSize) << c.name << ": bytes left over";
      record.resize(c.record.size());
      EXPECT_EQ(record, c.record) << c.name << ": unpacked";
      bool packed = false;
      EXPECT_EQ(Pack(c.record.data(), &packed), c.wire) << c.name << ": packed";
      EXPECT_TRUE(packed) << c.name;
    }
  }
};

}  // namespace gamenetwire
