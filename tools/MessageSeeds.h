// MessageSeeds.h -- what the message-family seed generators share: game messages packed as a peer
// sends them, the packet streams the packet fuzz targets read, and the generators' main.
#pragma once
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
// The main of a seed generator: "PROGRAM FOLDER" enters the message catalogue and writes the seeds
// under FOLDER, one subfolder per fuzz target; 0 on success.
int MessageSeedMain(int argc, char** argv, std::vector<NetSeed_t> (*makeSeeds)());
