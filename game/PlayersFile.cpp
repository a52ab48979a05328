// PlayersFile.cpp -- reading and writing "players.dat".
#include "game/PlayersFile.h"

#include <cstring>

#include "core/File.h"
#include "core/Report.h"
#include "core/Serialize.h"
#include "net/NetPathNames.h"

namespace mq {
namespace {

// A reader of the bytes that never runs past their end: a short read delivers what there is.
struct ByteReader_t {
  const uint8_t* m_pAt;
  size_t m_uLeft;
  bool Read(void* out, size_t n) {
    const size_t got = n < m_uLeft ? n : m_uLeft;
    std::memcpy(out, m_pAt, got);
    m_pAt += got;
    m_uLeft -= got;
    return got == n;
  }
};

void PutBytes(std::vector<uint8_t>& out, const void* data, size_t n) {
  const size_t at = out.size();
  out.resize(at + n);
  if (n > 0) std::memcpy(out.data() + at, data, n);
}

}  // namespace

bool ProfileNameIsSafe(const char* name) { return NetIsPlainName(name); }

std::vector<PlayersRecord_t> ReadPlayersFile(const uint8_t* bytes, size_t size) {
  std::vector<PlayersRecord_t> records;
  ByteReader_t reader = {bytes, size};
  uint32_t count = 0;
  if (!bytes || !reader.Read(&count, sizeof(count)) || count == 0) return records;
  // A count the bytes cannot hold is a damaged file: no more records are tried than the bytes
  // begin (the last may be cut).
  const size_t begun = (size - sizeof(count) + kPlayersRecordSize - 1) / kPlayersRecordSize;
  const size_t wanted = count < begun ? count : begun;
  for (size_t i = 0; i < wanted; ++i) {
    PlayersRecord_t record;
    if (!reader.Read(record.m_szName, kProfileNameChars + 1)) break;
    record.m_szName[kProfileNameChars] = '\0';
    if (!reader.Read(&record.m_iCreated, 8) || !reader.Read(&record.m_iLastUsed, 8)) break;
    if (record.m_szName[0] == '\0') break;
    // A cut counter block keeps what was read; a missing difficulty reads 1.
    reader.Read(record.m_aMapCounters, sizeof(record.m_aMapCounters));
    if (!reader.Read(&record.m_uDifficulty, sizeof(record.m_uDifficulty)) || record.m_uDifficulty > 2)
      record.m_uDifficulty = 1;
    if (!ProfileNameIsSafe(record.m_szName)) {
      Warning("players.dat: record %d names no plain folder; skipped", static_cast<int>(i));
      continue;
    }
    records.push_back(record);
  }
  return records;
}

std::vector<PlayersRecord_t> ReadPlayersFile(const File_c* file) {
  if (!file || !file->m_pData) return {};
  return ReadPlayersFile(file->m_pData, file->m_uSize);
}

std::vector<uint8_t> PlayersFileBytes(const std::vector<PlayersRecord_t>& records) {
  std::vector<uint8_t> out;
  const uint32_t count = static_cast<uint32_t>(records.size());
  PutBytes(out, &count, sizeof(count));
  for (const PlayersRecord_t& record : records) {
    char name[kProfileNameChars + 1] = {};
    std::memcpy(name, record.m_szName, strnlen(record.m_szName, kProfileNameChars));
    PutBytes(out, name, sizeof(name));
    PutBytes(out, &record.m_iCreated, 8);
    PutBytes(out, &record.m_iLastUsed, 8);
    PutBytes(out, record.m_aMapCounters, sizeof(record.m_aMapCounters));
    PutBytes(out, &record.m_uDifficulty, sizeof(record.m_uDifficulty));
  }
  return out;
}

bool WritePlayersFile(const char* path, const std::vector<PlayersRecord_t>& records) {
  std::vector<uint8_t> bytes = PlayersFileBytes(records);
  // No Open: the file is the raw records, with no version word in front.
  Writeable_c file(path, 0);
  file.Transfer(bytes.data(), static_cast<uint32_t>(bytes.size()));
  if (!file.Close()) {
    Warning("players.dat: could not write '%s'; the old file is kept", path);
    return false;
  }
  return true;
}

}  // namespace mq
