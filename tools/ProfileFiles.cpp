// ProfileFiles.cpp -- writes player profile files and their fuzz seeds.
#include "tools/ProfileFiles.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "core/Crc32.h"
#include "core/Serialize.h"

namespace {
// Builds profile streams from a handful of values, reads them back as bytes and turns three of
// them into seed files. The stream class writes only to a path, as used here, so the bytes are
// obtained by way of a temporary file. Each seed is then stored twice: as it is, and behind a
// checksum of its bytes.
void WriteBody(Serializeable_c& stream, uint32_t kind, const char* name, const char* second, uint32_t value1,
               uint32_t value2, uint32_t entries) {
  stream.Open();
  stream.TransferValue(kind);
  stream.BeginChunk("GameDataProfile");
  for (const char* text : {name, second}) {
    uint8_t length = static_cast<uint8_t>(std::strlen(text));
    stream.TransferValue(length);
    stream.Transfer(const_cast<char*>(text), length);
  }
  stream.TransferValue(value1);
  stream.TransferValue(value2);
  stream.TransferValue(entries);
  for (uint32_t i = 0; i < entries; ++i) {
    uint8_t entry[40] = {};
    const uint32_t value = i + 1;
    std::memcpy(entry, &value, 4);
    entry[4] = static_cast<uint8_t>(i & 1);
    stream.Transfer(entry, sizeof(entry));
  }
  stream.EndChunk();
}

// The file is closed even after a short write, and a failing close counts as failure because
// buffered bytes may reach the disk only then. An empty vector gives an empty file and true.
bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && written;
}
}  // namespace

bool WriteProfileFile(const char* path, uint32_t kind, const char* name, const char* second, uint32_t value1,
                      uint32_t value2, uint32_t entries) {
  Writeable_c stream(path, 0x00010000);
  WriteBody(stream, kind, name, second, value1, value2, entries);
  return stream.Close();
}

std::vector<uint8_t> ProfileFileBytes(uint32_t kind, const char* name, const char* second, uint32_t value1,
                                      uint32_t value2, uint32_t entries) {
  // The process id keeps parallel processes apart, but calls within one process share this path
  // and must not overlap.
  const std::string path = "/tmp/morquist-profile-" + std::to_string(::getpid()) + ".prof";
  std::vector<uint8_t> bytes;
  // An empty vector is how the caller learns that writing failed.
  if (!WriteProfileFile(path.c_str(), kind, name, second, value1, value2, entries)) return bytes;
  if (FILE* file = std::fopen(path.c_str(), "rb")) {
    uint8_t buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof(buffer), file)) > 0;)
      bytes.insert(bytes.end(), buffer, buffer + n);
    std::fclose(file);
  }
  std::remove(path.c_str());
  return bytes;
}

bool WriteProfileSeeds(const char* folder) {
  // The subfolders are made here but not their parent. The results of mkdir go unused: an existing
  // directory is fine, and a missing one shows up when the files in it cannot be opened.
  const std::string reader = std::string(folder) + "/ProfileReader",
                    raw = std::string(folder) + "/RawProfile";
  ::mkdir(reader.c_str(), 0755);
  ::mkdir(raw.c_str(), 0755);
  // Between them the seeds cover both kinds used here, an empty second text, and 0, 2 and 12
  // entries, the last being 480 bytes of entries.
  const std::vector<uint8_t> seeds[] = {ProfileFileBytes(0, "hero", "second", 3, 4, 2),
                                        ProfileFileBytes(1, "multi", "", 0, 0, 0),
                                        ProfileFileBytes(0, "many", "x", 1, 2, 12)};
  bool written = true;
  for (size_t i = 0; i < sizeof(seeds) / sizeof(seeds[0]); ++i) {
    // The write stands before the && so that it runs even after an earlier failure, which still
    // sticks in the result.
    written = WriteBytes(reader + "/seed_" + std::to_string(i) + ".bin", seeds[i]) && written;
    // The raw receiver's input: the CRC-32 the client announces, then the bytes.
    std::vector<uint8_t> upload(4);
    // The checksum covers the profile bytes alone and is stored in the host's byte order, making
    // the upload four bytes longer than its seed.
    const uint32_t crc = Crc32(seeds[i].data(), seeds[i].size());
    std::memcpy(upload.data(), &crc, 4);
    upload.insert(upload.end(), seeds[i].begin(), seeds[i].end());
    written = WriteBytes(raw + "/seed_" + std::to_string(i) + ".bin", upload) && written;
  }
  return written;
}
