// RawProfileFuzz.cpp -- fuzz target: the local-network lobby's receiver of an uploaded profile.
//
// The input is the CRC-32 the client announces (4 bytes), then the upload, which arrives in raw
// pieces of up to 251 bytes; the receiver then reads it as a profile.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "net/ProfileList.h"
#include "net/RecvPlayerProfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  uint32_t crc;
  std::memcpy(&crc, data, 4);
  RecvPlayerProfile_c receiver(crc);
  for (size_t at = 4; at < size;) {
    const size_t piece = std::min<size_t>(size - at, 251);
    if (!receiver.RawInput(data + at, static_cast<int32_t>(piece))) break;
    at += piece;
  }
  ProfileSummary_t summary = {};
  summary.m_bSinglePlayer = 1;
  const bool read = ReadProfileStream(receiver, &summary);
  if (read && receiver.HasError()) std::abort();
  if (summary.m_iEntryCount < 0 || summary.m_iEntryCount > kProfilePartyEntries) std::abort();
  return 0;
}
