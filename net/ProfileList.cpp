// ProfileList.cpp -- the profiles folder, profile summaries and the profile list reply.
#include "net/ProfileList.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "core/Crc32.h"
#include "core/File.h"
#include "core/FileSystem.h"
#include "core/Serialize.h"
#include "net/NetLink.h"
#include "net/NetPacket.h"
#include "platform/win32/Win32File.h"

namespace {
constexpr int64_t kFileTimeTicksPerSecond = 10000000;
constexpr int64_t kFileTimeUnixEpoch = 11644473600LL;  // seconds from 1601 to 1970

// A text of a length byte and that many bytes.
bool ReadShortText(Serializeable_c& stream, String256_c* out) {
  // The length byte tops out at 255, so the text and the zero written after it always fit the 256
  // bytes. On a failed read the output is left untouched.
  uint8_t length = 0;
  char text[256];
  if (!stream.TransferValue(length) || !stream.Transfer(text, length)) return false;
  text[length] = 0;
  *out = text;
  return true;
}

// Turns 100 ns ticks since 1601 into a UTC text of 14 digits: 116444736000000000 ticks are
// 11644473600 s, which leaves 0 after the epoch shift and gives "19700101000000".
void FormatFileTime(const FILETIME& time, char out[15]) {
  const int64_t seconds =
      static_cast<int64_t>(Win32FileTimeToU64(time) / kFileTimeTicksPerSecond) - kFileTimeUnixEpoch;
  const time_t at = static_cast<time_t>(seconds);
  std::tm parts = {};
  gmtime_r(&at, &parts);
  FormatSaveTime(parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min,
                 parts.tm_sec, out);
}
}  // namespace

bool ProfilesFolder(String256_c* out) {
  String256_c root;
  GetMediaRoot(root, false);
  if (!root.Get()[0]) return false;
  char path[512];
  // A path over 255 characters would not fit the 256-byte string with its terminator, so it is
  // refused rather than cut.
  if (std::snprintf(path, sizeof(path), "%s/profiles", root.Get()) > 255) return false;
  // The result is ignored because the call also fails when the folder already exists; the
  // directory test below decides.
  CreateDirectoryA(path, nullptr);
  if (!IsDirectory(path)) return false;
  *out = path;
  return true;
}

bool ReadProfileSummary(const char* path, ProfileSummary_t* summary) {
  File_c* file = FileOpenPath(path);
  if (!file) return false;
  // A file of another major version, or whose first chunk is not the profile's, is passed over
  // here: the stream would end the program.
  uint32_t head[3] = {};
  uint32_t length = sizeof(head);
  // The first word carries the major version in its upper 16 bits and the third is the CRC of the
  // chunk name; the second is not tested here.
  if (!file->ReadPart(0, head, length) || length != sizeof(head) ||
      (head[0] >> 16) != (kProfileFileVersion >> 16) || head[2] != Crc32("GameDataProfile", 15)) {
    FileClose(file);
    return false;
  }
  Readable_c stream(file, kProfileFileVersion);
  return ReadProfileStream(stream, summary);
}

// The caller sets m_bSinglePlayer beforehand: it selects which kind word is accepted, 0 for single
// player and 1 otherwise. After a false return the summary may be partly filled.
bool ReadProfileStream(Serializeable_c& stream, ProfileSummary_t* summary) {
  if (!stream.Open()) return false;
  const uint32_t kind = stream.ReadU32();
  if (stream.HasError() || kind != (summary->m_bSinglePlayer ? 0u : 1u)) return false;
  if (!stream.BeginChunk("GameDataProfile")) return false;
  uint32_t count = 0;
  bool read = ReadShortText(stream, &summary->m_szProfileName) &&
              ReadShortText(stream, &summary->m_szSecondText) && stream.TransferValue(summary->m_uValue1) &&
              stream.TransferValue(summary->m_uValue2) && stream.TransferValue(count);
  // The summary and the message hold ten entries; the rest of the chunk is passed over.
  const uint32_t kept = std::min<uint32_t>(count, kProfilePartyEntries);
  // A stored count of 25 reads 10 entries and leaves 15 for EndChunk to pass over.
  for (uint32_t i = 0; read && i < kept; ++i)
    read = stream.Transfer(&summary->m_aEntries[i], kProfileEntrySize);
  summary->m_iEntryCount = read ? static_cast<int32_t>(kept) : 0;
  stream.EndChunk();
  // Close stands first so that it runs even when an earlier read failed.
  return stream.Close() && read && !stream.HasError();
}

// On success the first match is already in the found record, so a reader must look at it before
// asking for the next. The caller closes the handle.
HANDLE FindFirstProfileFile(WIN32_FIND_DATAA* found) {
  String256_c folder;
  if (!ProfilesFolder(&folder)) return INVALID_HANDLE_VALUE;
  char pattern[512];
  std::snprintf(pattern, sizeof(pattern), "%s/*.prof", folder.Get());
  return FindFirstFileA(pattern, found);
}

// The position lives in the found record between calls, so the same record must come back each
// time. The directory bit marks an entry as used: the next call skips it and fetches a new one,
// where otherwise the same file would be returned again.
bool ReadNextProfileSummary(HANDLE search, WIN32_FIND_DATAA* found, ProfileSummary_t* summary) {
  if (search == INVALID_HANDLE_VALUE) return false;
  String256_c folder;
  if (!ProfilesFolder(&folder)) return false;
  for (;;) {
    const bool skip = found->cFileName[0] == '.' || (found->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    if (!skip) {
      char path[600];
      std::snprintf(path, sizeof(path), "%s/%s", folder.Get(), found->cFileName);
      // The entry is passed either way, so the next call moves on.
      found->dwFileAttributes |= FILE_ATTRIBUTE_DIRECTORY;
      if (ReadProfileSummary(path, summary)) {
        char name[MAX_PATH];
        std::snprintf(name, sizeof(name), "%s", found->cFileName);
        const size_t length = std::strlen(name);
        // "hero.prof" has 9 characters, so the cut at index 4 leaves "hero".
        if (length > 5 && (EndsWith(name, ".prof") || EndsWith(name, ".mult"))) name[length - 5] = 0;
        summary->m_szFileName = name;
        // A copied file can keep an old write time but gets a new creation time, so the later of
        // the two is shown.
        const FILETIME& later =
            Win32FileTimeToU64(found->ftCreationTime) > Win32FileTimeToU64(found->ftLastWriteTime)
                ? found->ftCreationTime
                : found->ftLastWriteTime;
        FormatFileTime(later, summary->m_szTime);
        return true;
      }
    }
    if (!FindNextFileA(search, found)) return false;
  }
}

// Clamping keeps every field at its fixed width, so the result is always 14 digits and a
// terminator: 2024, 3, 7, 9, 5, 2 gives "20240307090502". Such texts also sort in time order.
void FormatSaveTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second,
                    char out[15]) {
  year = std::clamp(year, 1900, 9999);
  month = std::clamp(month, 1, 12);
  day = std::clamp(day, 1, 31);
  hour = std::clamp(hour, 0, 24);
  minute = std::clamp(minute, 0, 59);
  second = std::clamp(second, 0, 59);
  std::snprintf(out, 15, "%04d%02d%02d%02d%02d%02d", year, month, day, hour, minute, second);
}

// The name sent is the file's name without its extension, not the profile name stored inside.
// Clearing first leaves the entries past the count at zero.
void FillProfileData(NetMsgProfileData_t* record, const ProfileSummary_t& summary) {
  ClearProfileData(record);
  std::snprintf(record->m_szName, sizeof(record->m_szName), "%s", summary.m_szFileName.Get());
  std::snprintf(record->m_szTime, sizeof(record->m_szTime), "%s", summary.m_szTime);
  record->m_iEntryCount = record->m_iFlagCount = summary.m_iEntryCount;
  for (int32_t i = 0; i < summary.m_iEntryCount; ++i) {
    record->m_aiEntries[i] = static_cast<int32_t>(summary.m_aEntries[i].m_uValue);
    record->m_abFlags[i] = summary.m_aEntries[i].m_bFlag ? 1 : 0;
  }
  record->m_iValue1 = static_cast<int32_t>(summary.m_uValue1);
  record->m_iValue2 = static_cast<int32_t>(summary.m_uValue2);
}

void ClearProfileData(NetMsgProfileData_t* record) {
  std::memset(static_cast<void*>(record), 0, sizeof(*record));
  record->m_uId = NET_MSG_PROFILE_DATA;
}

SendSingleProfiles_c::SendSingleProfiles_c() : m_hSearch(FindFirstProfileFile(&m_Found)) {}

SendSingleProfiles_c::~SendSingleProfiles_c() {
  if (m_hSearch != INVALID_HANDLE_VALUE) FindClose(m_hSearch);
}

// Sends one record per readable profile while the client has room for a full packet, then an empty
// record that ends the list. True means call again later, false that the list is finished; a
// further call after false would send another empty record. With three profiles and room for two,
// the first call returns true and the next sends the third and the end record.
bool SendSingleProfiles_c::Continue(int32_t slot, CommonServer_c* server) {
  while (server->CanSendToClient(slot, kNetMaxPacketSize)) {
    ProfileSummary_t summary = {};
    summary.m_bSinglePlayer = 1;
    NetMsgProfileData_t record;
    if (ReadNextProfileSummary(m_hSearch, &m_Found, &summary)) {
      FillProfileData(&record, summary);
      server->SendMessageToClient(&record, slot);
      continue;
    }
    if (m_hSearch != INVALID_HANDLE_VALUE) FindClose(m_hSearch);
    // Resetting the handle keeps the destructor from closing it a second time.
    m_hSearch = INVALID_HANDLE_VALUE;
    ClearProfileData(&record);
    server->SendMessageToClient(&record, slot);
    return false;
  }
  return true;
}
