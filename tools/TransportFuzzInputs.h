// TransportFuzzInputs.h -- the input layouts of the datagram-transport and SOCKS fuzz targets,
// shared with the generator of their seeds. Header only: the fuzz targets link the engine alone.
//
// DatagramReceive: [state 0..5][turn code], then datagrams, each [u16 big-endian length][bytes].
//   The connection starts in the state (initial, serving, connect, working, closing, datagram)
//   with the numbers below as its ids and sequences; after each datagram it sends what is
//   pending, and every turn-code-th datagram its clock moves on by a second and due timers fire.
// SocksReply: [flags: 1 a user, 2 also bind, 4 a binding name, 8 the any address], then reply
//   chunks, each [length][bytes], one chunk arriving before each turn of the negotiation.
#pragma once
#include <cstdint>

enum TransportFuzzState_t : uint8_t {
  TRANSPORT_FUZZ_INITIAL,
  TRANSPORT_FUZZ_SERVING,
  TRANSPORT_FUZZ_CONNECT,
  TRANSPORT_FUZZ_WORKING,
  TRANSPORT_FUZZ_CLOSING,
  TRANSPORT_FUZZ_DATAGRAM,
  TRANSPORT_FUZZ_STATES,
};

// What the connection under test draws from its random source, in order: its id, its send base.
constexpr uint32_t kTransportFuzzLocalId = 0x0000C0DEu;
constexpr uint32_t kTransportFuzzSendBase = 0x00001000u;
// The peer's id (the serving state's) and send base (adopted by the connect handshake).
constexpr uint32_t kTransportFuzzPeerId = 0x0000BEEFu;
constexpr uint32_t kTransportFuzzPeerBase = 0x3FFFFFF0u;  // near the wrap
constexpr uint16_t kTransportFuzzPeerPort = 40002;
constexpr uint16_t kTransportFuzzLocalPort = 40001;

enum SocksFuzzFlags_t : uint8_t {
  SOCKS_FUZZ_USER = 1,
  SOCKS_FUZZ_BIND = 2,
  SOCKS_FUZZ_BIND_NAME = 4,
  SOCKS_FUZZ_ANY_ADDRESS = 8,
};
