// ProfileReaderFuzz.cpp -- fuzz target: the profile list's reader on any ".prof" file.
//
// The input is the file's bytes, read once for each kind the list may want. Another major
// version than the profiles' is passed over, as the list does before it opens a stream.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/Serialize.h"
#include "net/ProfileList.h"
#include "tests/fuzz/FuzzInputFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  uint32_t version;
  std::memcpy(&version, data, 4);
  if ((version >> 16) != (kProfileFileVersion >> 16)) return 0;
  for (uint8_t single : {0, 1}) {
    ProfileSummary_t summary = {};
    summary.m_bSinglePlayer = single;
    auto* file = new FuzzInputFile_c("fuzz.prof", data, size);
    {
      Readable_c stream(file, kProfileFileVersion);
      ReadProfileStream(stream, &summary);
    }
    delete file;  // the stream has given its reference back
    if (summary.m_iEntryCount < 0 || summary.m_iEntryCount > kProfilePartyEntries) std::abort();
    if (std::strlen(summary.m_szProfileName.Get()) > 255) std::abort();
  }
  return 0;
}
