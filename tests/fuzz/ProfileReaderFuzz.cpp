// ProfileReaderFuzz.cpp -- fuzz target: the profile list reads any ".prof" file.
//
// The input is the file's bytes, written to a scratch file that the list's reader opens by path,
// once for each kind the list may want. No file may end the program or read outside its bytes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "net/ProfileList.h"

namespace {
std::string g_path;

void Setup() {
  char folder[] = "/tmp/morquist-fuzz-XXXXXX";
  if (!mkdtemp(folder)) std::abort();
  g_path = std::string(folder) + "/fuzz.prof";
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = (Setup(), true);
  (void)ready;
  FILE* file = std::fopen(g_path.c_str(), "wb");
  if (!file) return 0;
  std::fwrite(data, 1, size, file);
  std::fclose(file);
  for (uint8_t single : {0, 1}) {
    ProfileSummary_t summary = {};
    summary.m_bSinglePlayer = single;
    ReadProfileSummary(g_path.c_str(), &summary);
    if (summary.m_iEntryCount < 0 || summary.m_iEntryCount > kProfilePartyEntries) std::abort();
    if (std::strlen(summary.m_szProfileName.Get()) > 255) std::abort();
  }
  return 0;
}
