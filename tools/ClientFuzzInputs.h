// ClientFuzzInputs.h -- the input layouts of the game client's and the common server layer's fuzz
// targets, shared with the generator of their seeds. Header only: the fuzz targets link the
// engine alone.
//
// ClientPacket:     [state: even the login answer awaited (2), odd logged in (4)], then packets.
// CommonReceive:    [flags: 1 the chat registry exists, 2 the client has a raw receiver], then
//                   packets, which the client end of the link sends to the server.
// ClientSerializer: a stream file holding the serializer registry and one client record.
// Packets follow one another, each [length high byte][length low byte][bytes]; a length past the
// end takes what is left.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

enum ClientFuzzFlags_t : uint8_t {
  CLIENT_FUZZ_CHAT_REGISTRY = 1,
  CLIENT_FUZZ_RAW_RECEIVER = 2,
};

// Calls packet(bytes, length) for each packet of the stream, lengths of 0 included.
template <typename Packet_t>
void ClientFuzzForEachPacket(const uint8_t* data, size_t size, Packet_t packet) {
  size_t at = 0;
  while (at + 2 <= size) {
    size_t length = (size_t{data[at]} << 8) | data[at + 1];
    at += 2;
    if (length > size - at) length = size - at;
    packet(data + at, static_cast<int32_t>(length));
    at += length;
  }
}

// Appends one packet to a stream.
inline void ClientFuzzAppendPacket(std::vector<uint8_t>* stream, const std::vector<uint8_t>& packet) {
  stream->push_back(static_cast<uint8_t>(packet.size() >> 8));
  stream->push_back(static_cast<uint8_t>(packet.size() & 0xFF));
  stream->insert(stream->end(), packet.begin(), packet.end());
}
