// NetPacketFuzz.cpp -- fuzz target: the packet checks and text copies on any bytes.
//
// The input is one packet. Every check runs on it; every copy stays inside the packet and its
// 256-byte buffer, ends in a terminator, and for a packet that passes its check gives exactly the
// text bytes the packet holds.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "net/NetPacket.h"

namespace {
void CheckCopy(const char* out, const uint8_t* expected, size_t length, bool valid) {
  const size_t copied = strnlen(out, kNetPacketTextSize);
  if (copied >= static_cast<size_t>(kNetPacketTextSize)) std::abort();
  if (valid && (copied != length || std::memcmp(out, expected, length))) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > static_cast<size_t>(kNetMaxPacketSize)) return 0;
  const int32_t n = static_cast<int32_t>(size);
  char out[kNetPacketTextSize];

  const bool login = IsValidLoginPacket(n, data);
  LoginPacketText(data, n, out);
  CheckCopy(out, data + 3, login ? data[2] : 0, login);

  const bool chat = IsValidChatPacket(n, data);
  ChatPacketName(data, n, out);
  CheckCopy(out, data + 3, chat ? data[1] : 0, chat);
  ChatPacketText(data, n, out);
  CheckCopy(out, chat ? data + 3 + data[1] : data, chat ? data[2] : 0, chat);

  const bool chatName = IsValidChatNamePacket(n, data);
  if (chatName && n != data[1] + 2) std::abort();
  IsValidLogoutPacket(n);
  if (IsValidGameMessagePacket(n, data) && data[1] >= 197) std::abort();
  if (n > 0) IsPrintableText(static_cast<uint8_t>(std::min<size_t>(size - 1, 255)), data + 1);
  return 0;
}
