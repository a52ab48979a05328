// PlayersFile.h -- "players.dat": the list of player profiles as it is kept on disk.
//
// Little-endian, no header, no checksum: a u32 count, then one 553-byte record per profile in
// list order (newest use first): the name in 21 bytes (NUL-padded), the creation and last-use
// times (i64 seconds since 1970), 128 u32 map counters and the u32 difficulty. The tutorial flag,
// the paths and the active flag are not stored. Main thread only.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

class File_c;

namespace mq {

constexpr int kProfileNameChars = 20;
constexpr int kProfileMapCounters = 128;
constexpr size_t kPlayersRecordSize = 553;

struct PlayersRecord_t {
  char m_szName[kProfileNameChars + 1] = {};
  int64_t m_iCreated = 0;
  int64_t m_iLastUsed = 0;
  uint32_t m_aMapCounters[kProfileMapCounters] = {};
  uint32_t m_uDifficulty = 1;
};

// The records of the file's bytes. The count is bounded by what the bytes can hold; a record
// whose name is empty ends the list (it and later ones are dropped), as does one cut before its
// times; one cut later keeps what was read (the difficulty 1 when it is missing). A name ends at
// 20 characters; a name that is no single path component (see ProfileNameIsSafe) is skipped with
// a warning; a difficulty outside 0..2 reads 1.
std::vector<PlayersRecord_t> ReadPlayersFile(const uint8_t* bytes, size_t size);
// The same over a loaded file (null or not loaded: no records).
std::vector<PlayersRecord_t> ReadPlayersFile(const File_c* file);
// Writes the records through a temporary file renamed over the old one; false (warned, the old
// file kept) when that fails.
bool WritePlayersFile(const char* path, const std::vector<PlayersRecord_t>& records);
// The file's bytes for the records (what WritePlayersFile writes).
std::vector<uint8_t> PlayersFileBytes(const std::vector<PlayersRecord_t>& records);

// A profile name becomes a folder's name: one path component, not empty, no "\", "/", ":" or byte
// below 32, neither "." nor "..".
bool ProfileNameIsSafe(const char* name);

}  // namespace mq
