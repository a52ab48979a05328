// NetPacket.cpp -- writers, checks and copies of the login, logout and chat packets.
#include "net/NetPacket.h"

#include <algorithm>
#include <cstring>

#include "net/GameNetDescriptor.h"

namespace {
// Builds, checks and unpacks small text packets whose texts are located by length bytes instead of
// terminators. Writers cap each length at 255 so that it fits its byte, checkers require the size
// to equal the header plus the stated lengths, and the copy functions clamp again, so they stay
// within the packet even without a prior check.
constexpr int32_t kMaxText = 255;

// The packet's byte at the index, 0 past its size.
int32_t ByteAt(const uint8_t* packet, int32_t size, int32_t index) {
  return index < size ? packet[index] : 0;
}

// Copies count bytes from the offset, as far as the packet's size reaches.
void CopyText(const uint8_t* packet, int32_t size, int32_t offset, int32_t count, char* out) {
  const int32_t available = std::max(0, size - offset);
  // With size 10, offset 3 and count 20, available is 7, so 7 bytes are copied and out[7] is the
  // terminator. An offset past the end gives 0 and an empty string.
  const int32_t n = std::clamp(std::min(count, available), 0, kNetPacketTextSize - 1);
  if (n > 0) std::memcpy(out, packet + offset, static_cast<size_t>(n));
  out[n] = 0;
}

int32_t CappedLength(const char* text) { return text ? static_cast<int32_t>(strnlen(text, kMaxText)) : 0; }
}  // namespace

int32_t WriteLoginPacket(const char* text, uint8_t* out) {
  const int32_t n = CappedLength(text);
  out[0] = NET_PACKET_LOGIN;
  out[1] = kNetLoginVersion;
  out[2] = static_cast<uint8_t>(n);
  // Skipped for an empty text, since text may then be null.
  if (n > 0) std::memcpy(out + 3, text, static_cast<size_t>(n));
  return n + 3;
}

bool IsPrintableText(uint8_t length, const uint8_t* text) {
  for (int i = 0; i < length; ++i)
    if (text[i] < 0x20) return false;
  return true;
}

bool IsValidLoginPacket(int32_t size, const uint8_t* packet) {
  if (size < 3) return false;
  const uint8_t n = packet[2];
  // The sum is done in int, so n = 255 gives 258 and does not wrap.
  return n >= 1 && size == n + 3 && IsPrintableText(n, packet + 3);
}

int32_t WriteChatPacket(const char* name, const char* text, int32_t textLength, uint8_t* out) {
  const int32_t a = CappedLength(name);
  // A zero or negative length counts as no text.
  const int32_t b = text && textLength > 0 ? std::min(textLength, kMaxText) : 0;
  out[1] = static_cast<uint8_t>(a);
  out[2] = static_cast<uint8_t>(b);
  if (a > 0) std::memcpy(out + 3, name, static_cast<size_t>(a));
  // The text follows the name directly: "Bob" and "hi" give a = 3 and b = 2, the text at offset 6
  // and a size of 8.
  if (b > 0) std::memcpy(out + 3 + a, text, static_cast<size_t>(b));
  return a + b + 3;
}

bool IsValidChatPacket(int32_t size, const uint8_t* packet) {
  if (size < 3) return false;
  const int32_t a = packet[1], b = packet[2];
  if (size != a + b + 3) return false;
  // One pass covers both name and text, as the size test has shown that they fill the rest.
  for (int32_t i = 3; i < size; ++i)
    if (packet[i] < 0x20) return false;
  return true;
}

bool IsValidChatNamePacket(int32_t size, const uint8_t* packet) {
  if (size < 2) return false;
  const uint8_t n = packet[1];
  return size == n + 2 && IsPrintableText(n, packet + 2);
}

bool IsValidLogoutPacket(int32_t size) { return size == 2; }

bool IsValidGameMessagePacket(int32_t size, const uint8_t* packet) {
  // The size is tested first because the id is the second byte.
  return size >= 2 && packet[1] < kGameNetMessageIds;
}

void ChatPacketName(const uint8_t* packet, int32_t size, char* out) {
  CopyText(packet, size, 3, ByteAt(packet, size, 1), out);
}

void ChatPacketText(const uint8_t* packet, int32_t size, char* out) {
  // The text's start depends on the name's length byte, so a wrong one shifts the copy, but
  // CopyText still bounds it.
  CopyText(packet, size, 3 + ByteAt(packet, size, 1), ByteAt(packet, size, 2), out);
}

void LoginPacketText(const uint8_t* packet, int32_t size, char* out) {
  CopyText(packet, size, 3, ByteAt(packet, size, 2), out);
}
