// TransportSeeds.cpp -- datagrams of every kind for each connection state, and proxy replies in
// pieces for each negotiation path.
#include "tools/TransportSeeds.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "net/NetThreadSocket.h"
#include "tools/TransportFuzzInputs.h"

namespace {
using Bytes = std::vector<uint8_t>;
// Both flags lie above the sequence numbers used here: the peer base 0x3FFFFFF0 fills bits 0 to 29
// at most, so a flag can be or-ed onto it without changing the number.
constexpr uint32_t kBit30 = 1u << 30;
constexpr uint32_t kBit31 = 1u << 31;

// The vector is sized to the 8 header bytes before the writer fills them, and the payload follows;
// without one the datagram is a bare header.
Bytes Packet(uint32_t a, uint32_t b, const Bytes& payload = {}) {
  Bytes bytes(8);
  NetWriteHeader(bytes.data(), a, b);
  bytes.insert(bytes.end(), payload.begin(), payload.end());
  return bytes;
}

Bytes Handshake(const char magic[4], uint32_t id, uint16_t port) {
  Bytes bytes(kNetHandshakeSize);
  NetWriteHandshake(bytes.data(), magic, id, port);
  return bytes;
}

// The length is big-endian and does not count its own two bytes: Message(2000, 7) starts with 07
// D0 and is 2002 bytes long. It must lie between 0 and 65535 for the prefix to hold it.
Bytes Message(int32_t length, uint8_t fill) {
  Bytes bytes(2 + static_cast<size_t>(length), fill);
  bytes[0] = static_cast<uint8_t>(length >> 8);
  bytes[1] = static_cast<uint8_t>(length);
  return bytes;
}

// The index takes bytes 0 to 3 and the time bytes 4 to 11, both in the host's byte order, so
// kNetPingSize must be at least 12.
Bytes Ping(uint32_t index, double time) {
  Bytes payload(kNetPingSize);
  std::memcpy(payload.data(), &index, 4);
  std::memcpy(payload.data() + 4, &time, 8);
  return payload;
}

// The mask comes after the addition, so that a sum past the last sequence number wraps. Seq(peer,
// 1) is 0x3FFFFFF1.
uint32_t Seq(uint32_t base, uint32_t ahead) { return (base + ahead) & kNetSeqMask; }

// [state][turn], then each datagram behind its big-endian length.
Bytes Input(uint8_t state, uint8_t turn, const std::vector<Bytes>& datagrams) {
  Bytes input = {state, turn};
  for (const Bytes& d : datagrams) {
    // Only the low 16 bits of the size are written, so a datagram must stay below 65536 bytes.
    input.push_back(static_cast<uint8_t>(d.size() >> 8));
    input.push_back(static_cast<uint8_t>(d.size()));
    input.insert(input.end(), d.begin(), d.end());
  }
  return input;
}

// [flags], then each reply piece behind its length.
Bytes Replies(uint8_t flags, const std::vector<Bytes>& pieces) {
  Bytes input = {flags};
  for (const Bytes& piece : pieces) {
    // One byte holds the length, so a piece may have 255 bytes at most; a whole reply with a
    // four-byte address has 10.
    input.push_back(static_cast<uint8_t>(piece.size()));
    input.insert(input.end(), piece.begin(), piece.end());
  }
  return input;
}

// The port follows the address high byte first: 3000 becomes 0B B8.
Bytes Reply(uint8_t rep, uint8_t atyp, const Bytes& address, uint16_t port) {
  Bytes reply(4 + address.size());
  reply[0] = 5, reply[1] = rep, reply[2] = 0, reply[3] = atyp;
  std::copy(address.begin(), address.end(), reply.begin() + 4);
  reply.push_back(static_cast<uint8_t>(port >> 8));
  reply.push_back(static_cast<uint8_t>(port));
  return reply;
}
}  // namespace

std::vector<NetSeed_t> MakeTransportSeeds() {
  std::vector<NetSeed_t> seeds;
  auto add = [&](const char* corpus, const std::string& name, Bytes bytes) {
    seeds.push_back({corpus, name + ".bin", std::move(bytes)});
  };
  const uint32_t own = kTransportFuzzSendBase;
  const uint32_t peer = kTransportFuzzPeerBase;
  const Bytes reply = Handshake(kNetMagicServerReply, kTransportFuzzLocalId, kTransportFuzzPeerPort);

  add("DatagramReceive", "initial_reply", Input(TRANSPORT_FUZZ_INITIAL, 4, {reply, Packet(peer, own)}));
  // Thirteen datagrams too short for a header, with turn code 1: the clock moves on a second after
  // each, 13 seconds in all.
  add("DatagramReceive", "initial_timeouts",
      Input(TRANSPORT_FUZZ_INITIAL, 1, std::vector<Bytes>(13, Bytes(3, 0))));
  add("DatagramReceive", "serving_repeat",
      Input(TRANSPORT_FUZZ_SERVING, 3,
            {Handshake(kNetMagicConnect, kTransportFuzzPeerId, kTransportFuzzPeerPort), Packet(peer, 0),
             Packet(peer, own), Packet(peer, own | kBit30)}));
  add("DatagramReceive", "connect_data",
      Input(TRANSPORT_FUZZ_CONNECT, 5,
            {Packet(peer, own + 1), Packet(Seq(peer, 1) | kBit30, own | kBit30, Message(3, 1))}));

  // The working connection has one packet of its own in flight (own + 1).
  const Bytes stream = [] {
    // 2002 and 12 bytes make a stream of 2014, cut below by payload size alone, so a piece may end
    // inside a message.
    Bytes s = Message(2000, 7);
    const Bytes tail = Message(10, 8);
    s.insert(s.end(), tail.begin(), tail.end());
    return s;
  }();
  std::vector<Bytes> spanning;
  // k starts at 1 because the first data packet follows the peer's base: the pieces carry peer +
  // 1, peer + 2 and so on.
  for (size_t at = 0, k = 1; at < stream.size(); at += kNetPayloadSize, ++k) {
    const size_t end = std::min(stream.size(), at + kNetPayloadSize);
    spanning.push_back(
        Packet(Seq(peer, static_cast<uint32_t>(k)) | kBit30, Seq(own, 1) | kBit30,
               Bytes(stream.begin() + static_cast<long>(at), stream.begin() + static_cast<long>(end))));
  }
  // Needs at least two pieces, so kNetPayloadSize must stay below the stream's 2014 bytes.
  std::swap(spanning[0], spanning[1]);  // out of order
  add("DatagramReceive", "working_stream", Input(TRANSPORT_FUZZ_WORKING, 16, spanning));
  // Sequences 7 and 8 arrive while 1 to 6 are absent, then 7 comes again with another message. The
  // last packet names own + 1, the one in flight.
  add("DatagramReceive", "working_window",
      Input(TRANSPORT_FUZZ_WORKING, 2,
            {Packet(Seq(peer, 7) | kBit30, own | kBit30, Message(1, 1)),
             Packet(Seq(peer, 8) | kBit30, own | kBit30, Message(1, 2)),
             Packet(Seq(peer, 7) | kBit30, own | kBit30, Message(2, 3)), Packet(peer | kBit31, own | kBit30),
             Packet(peer, Seq(own, 1) | kBit30)}));
  // The 32 zero bytes read as 16 messages of length zero, two prefix bytes each.
  add("DatagramReceive", "working_control",
      Input(TRANSPORT_FUZZ_WORKING, 1,
            {Packet(peer, own | kBit31, Ping(4, 1.5)), Packet(peer, own | kBit30 | kBit31, Ping(0, 0.5)),
             Packet(peer | kBit30, own, Message(5, 9)),
             Packet(Seq(peer, 1) | kBit30, own | kBit30, Bytes(32, 0)), Packet(peer, own),
             Packet(peer | kBit30, own | kBit31)}));
  // The prefix 2E E1 announces 12001 bytes, but only two follow.
  add("DatagramReceive", "working_bad_size",
      Input(TRANSPORT_FUZZ_WORKING, 8, {Packet(Seq(peer, 1) | kBit30, own | kBit30, {0x2E, 0xE1, 0, 0})}));
  add("DatagramReceive", "closing",
      Input(TRANSPORT_FUZZ_CLOSING, 1,
            {Packet(Seq(peer, 1) | kBit30, own | kBit30, Message(4, 4)), Bytes(8, 0)}));
  // The sequence bits are zero in all four packets, leaving just the flags. The last message
  // announces 9 bytes and brings one.
  add("DatagramReceive", "datagram",
      Input(TRANSPORT_FUZZ_DATAGRAM, 1,
            {Packet(kBit30, 0, Message(20, 5)), Packet(0, kBit31, Ping(3, 2.0)),
             Packet(0, kBit30 | kBit31, Ping(0, 1.0)), Packet(kBit30, 0, {0, 9, 1})}));

  const Bytes associate = Reply(0, 1, {10, 1, 2, 3}, 3000);
  const Bytes bound = Reply(0, 1, {10, 9, 9, 9}, 5000);
  // The associate reply is split after its third byte, so the address type opens the next chunk.
  // The literal 5, 0, 0 must match the first three bytes of associate.
  add("SocksReply", "no_auth",
      Replies(0, {{5, 0}, {5, 0, 0}, Bytes(associate.begin() + 3, associate.end())}));
  // The method choice 5, 2 (user name and password) arrives a byte at a time; 1, 0 then accepts
  // the login.
  add("SocksReply", "user", Replies(SOCKS_FUZZ_USER, {{5}, {2}, {1, 0}, associate}));
  add("SocksReply", "bind_name", Replies(SOCKS_FUZZ_BIND | SOCKS_FUZZ_BIND_NAME, {{5, 0}, associate, bound}));
  // The second reply stops after its address type, with no address or port.
  add("SocksReply", "bind_address",
      Replies(SOCKS_FUZZ_BIND | SOCKS_FUZZ_ANY_ADDRESS, {{5, 0}, associate, {5, 0}, {0, 1}}));
  add("SocksReply", "refused", Replies(0, {{5, 0}, Reply(5, 1, {0, 0, 0, 0}, 0)}));
  // The domain name's length byte says 9, but only two characters follow.
  add("SocksReply", "domain", Replies(0, {{5, 0}, {5, 0, 0, 3, 9, 'e', 'x'}}));
  add("SocksReply", "no_method", Replies(SOCKS_FUZZ_USER, {{5, 0xFF}}));
  return seeds;
}
