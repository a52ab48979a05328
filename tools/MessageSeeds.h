// MessageSeeds.h -- what the message-family seed generators share: game messages packed as a peer
// sends them, the packet streams the packet fuzz targets read, and the generators' main.
#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "tools/NetPackets.h"

// One game message record packed into a message packet (channel 1); a record the catalogue cannot
// pack ends the program with a line naming its id.
std::vector<uint8_t> SeedMessage(const void* record);
// Packets as one input of the packet fuzz targets: each after its 2-byte little-endian length.
std::vector<uint8_t> SeedStream(const std::vector<std::vector<uint8_t>>& packets);
// The records packed one by one into such a stream.
std::vector<uint8_t> SeedStream(std::initializer_list<const void*> records);
// Calls packet(bytes, length) for each packet of such a stream, in order; the walk ends at a
// length of 0, one past the end of the input or one above maxLength.
template <typename Packet_t>
void SeedStreamForEachPacket(const uint8_t* data, size_t size, size_t maxLength, Packet_t packet) {
  for (size_t at = 0; at + 2 <= size;) {
    const size_t length = data[at] | (data[at + 1] << 8);
    at += 2;
    if (length == 0 || length > size - at || length > maxLength) return;
    packet(data + at, static_cast<int32_t>(length));
    at += length;
  }
}
// The main of a seed generator: "PROGRAM FOLDER" enters the message catalogue and writes the seeds
// under FOLDER, one subfolder per fuzz target; 0 on success.
int MessageSeedMain(int argc, char** argv, std::vector<NetSeed_t> (*makeSeeds)());
