// PlayersFileFuzz.cpp -- the reader of "players.dat" on any bytes: it never reads past the file,
// never keeps more records than the bytes begin, and each kept record has a plain name of at most
// 20 characters and a difficulty of 0 to 2.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "game/PlayersFile.h"
#include "tests/fuzz/FuzzInputFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInputFile_c file("players.dat", data, size);
  const std::vector<mq::PlayersRecord_t> records = mq::ReadPlayersFile(&file);
  if (size < 4 && !records.empty()) std::abort();
  if (size >= 4 && records.size() > (size - 4 + mq::kPlayersRecordSize - 1) / mq::kPlayersRecordSize)
    std::abort();
  for (const mq::PlayersRecord_t& record : records) {
    if (strnlen(record.m_szName, sizeof(record.m_szName)) > 20 || !mq::ProfileNameIsSafe(record.m_szName))
      std::abort();
    if (record.m_uDifficulty > 2) std::abort();
  }
  // What was read writes back to the same records.
  const std::vector<uint8_t> bytes = mq::PlayersFileBytes(records);
  const std::vector<mq::PlayersRecord_t> again = mq::ReadPlayersFile(bytes.data(), bytes.size());
  if (again.size() != records.size()) std::abort();
  for (size_t i = 0; i < records.size(); ++i) {
    const mq::PlayersRecord_t& a = again[i];
    const mq::PlayersRecord_t& b = records[i];
    if (std::strcmp(a.m_szName, b.m_szName) != 0 || a.m_iCreated != b.m_iCreated ||
        a.m_iLastUsed != b.m_iLastUsed || a.m_uDifficulty != b.m_uDifficulty ||
        std::memcmp(a.m_aMapCounters, b.m_aMapCounters, sizeof(a.m_aMapCounters)) != 0)
      std::abort();
  }
  return 0;
}
