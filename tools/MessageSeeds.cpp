// MessageSeeds.cpp -- packing, streams and the main of the message-family seed generators.
#include "tools/MessageSeeds.h"

#include <cstdio>
#include <cstdlib>

#include "net/GameNetTypes.h"
#include "net/ModuleGameNet.h"

// Packs game message records into packets, joins the packets into length-prefixed streams and runs
// the generator that stores them. SeedMessage packs into a 12000-byte buffer and cuts it to the
// position the packing reached; the record list form of SeedStream sends each record through it.
// MessageSeedMain calls makeSeeds between the catalogue's Init and Shutdown, so the records can be
// packed there.
std::vector<uint8_t> SeedMessage(const void* record) {
  std::vector<uint8_t> packet(12000);
  GameNetBuffer_t buffer = GameNetWriteBuffer(1, packet.data(), 12000);
  if (!GameNetPackMessage(record, &buffer)) {
    std::fprintf(stderr, "cannot pack message %u\n", *static_cast<const uint32_t*>(record));
    std::exit(1);
  }
  packet.resize(static_cast<size_t>(buffer.m_iPosition));
  return packet;
}

std::vector<uint8_t> SeedStream(const std::vector<std::vector<uint8_t>>& packets) {
  std::vector<uint8_t> stream;
  for (const std::vector<uint8_t>& packet : packets) {
    // The length takes 16 bits, low byte first: 300 is stored as 0x2C, 0x01. A packet must
    // therefore stay below 65536 bytes.
    stream.push_back(static_cast<uint8_t>(packet.size()));
    stream.push_back(static_cast<uint8_t>(packet.size() >> 8));
    stream.insert(stream.end(), packet.begin(), packet.end());
  }
  return stream;
}

std::vector<uint8_t> SeedStream(std::initializer_list<const void*> records) {
  std::vector<std::vector<uint8_t>> packets;
  for (const void* record : records) packets.push_back(SeedMessage(record));
  return SeedStream(packets);
}

int MessageSeedMain(int argc, char** argv, std::vector<NetSeed_t> (*makeSeeds)()) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  if (!GetModuleGameNet()->Init()) {
    std::fprintf(stderr, "cannot enter the message catalogue\n");
    return 1;
  }
  const bool written = WriteSeedFiles(argv[1], makeSeeds());
  // The shutdown comes before the result is tested, so a failed write passes through it too.
  GetModuleGameNet()->Shutdown();
  if (!written) {
    std::fprintf(stderr, "cannot write the seeds into %s\n", argv[1]);
    return 1;
  }
  return 0;
}
