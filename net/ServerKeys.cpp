// ServerKeys.cpp -- the lobby's public key from "server.keys": entries "port=N { Base64 }" in free
// text, chosen by the last digit of the server port.
#include <cstdint>
#include <cstring>

#include "core/FileSystem.h"
#include "net/GameClient.h"

namespace {
constexpr char kEntryWord[] = "port=";
constexpr int32_t kEntryWordLength = 5;
// A number that passes this before its next digit is no port: it reads as -1.
constexpr int64_t kLargestBeforeDigit = 214748364;

bool IsDigit(uint8_t byte) { return byte >= '0' && byte <= '9'; }

// Imports the Base64 text between the entry's braces, which start at or after from; false for a
// missing brace, text that does not decode into kServerKeyDecodedSize bytes or a key that is not a
// public one (freed).
bool ImportEntryKey(const uint8_t* bytes, int32_t size, int32_t from, dh_key* key) {
  int32_t at = from;
  while (at < size && bytes[at] != '{') ++at;
  if (at >= size) return false;
  for (++at; at < size && bytes[at] <= ' ';) ++at;
  const int32_t start = at;
  while (at < size && bytes[at] != '}') ++at;
  if (at >= size) return false;
  uint8_t decoded[kServerKeyDecodedSize];
  unsigned long length = sizeof(decoded);
  if (base64_decode(bytes + start, static_cast<unsigned long>(at - start), decoded, &length) != CRYPT_OK)
    return false;
  if (dh_import(decoded, length, key) != CRYPT_OK) return false;
  if (key->type == PK_PUBLIC) return true;
  dh_free(key);
  return false;
}

bool FindServerKey(const uint8_t* bytes, int32_t size, int32_t id, dh_key* key) {
  for (int32_t at = 0; at + kEntryWordLength < size;) {
    if (std::memcmp(bytes + at, kEntryWord, kEntryWordLength) != 0) {
      ++at;
      continue;
    }
    int32_t next = at + kEntryWordLength;
    int64_t number = 0;
    const int32_t firstDigit = next;
    for (; next < size && IsDigit(bytes[next]); ++next) {
      if (number < 0 || number > kLargestBeforeDigit)
        number = -1;
      else
        number = number * 10 + (bytes[next] - '0');
    }
    // Only an entry with digits names a port; the scan goes on after them.
    if (next > firstDigit && number >= 0 && number <= 65535 && number == id)
      return ImportEntryKey(bytes, size, next, key);
    at = next;
  }
  return false;
}
}  // namespace

bool LoadServerKey(dh_key* key, uint8_t* loaded, int32_t port) {
  if (*loaded) return false;
  File_c* file = FileOpen("server.keys");
  if (!file) return false;
  const bool found = file->m_uSize <= INT32_MAX &&
                     FindServerKey(file->m_pData, static_cast<int32_t>(file->m_uSize), port % 10, key);
  FileClose(file);
  if (found) *loaded = 1;
  return found;
}
