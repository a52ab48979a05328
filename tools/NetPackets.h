// NetPackets.h -- seed inputs of the networking fuzz targets, made by the engine's own packet
// writers and message packer.
//
// The seeds of each corpus folder: login, logout and chat packets; packed test messages for the
// three dispatchers; link streams of those packets; encoded values of every wire type and field
// class. The message module must be running with the test messages (NetTestMessages.h) entered.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct NetSeed_t {
  std::string m_sCorpus;  // the fuzz target's name, the corpus folder
  std::string m_sName;    // the file name
  std::vector<uint8_t> m_Bytes;
};

// The packed test messages, each a whole message packet.
std::vector<std::vector<uint8_t>> NetTestMessagePackets();
// Every seed of every networking corpus.
std::vector<NetSeed_t> MakeNetSeeds();
// Writes the seeds under the folder, one subfolder per corpus; false on failure.
bool WriteNetSeeds(const std::string& folder);
// Writes each seed to FOLDER/corpus/name; false on failure.
bool WriteSeedFiles(const std::string& folder, const std::vector<NetSeed_t>& seeds);
