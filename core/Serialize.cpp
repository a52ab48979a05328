// Serialize.cpp -- the stream header, labels, strings and the label hash shared by all streams.
#include "core/Serialize.h"

#include <bit>

#include "core/Crc32.h"
#include "core/Report.h"

uint32_t LabelHash(const char* label) {
  uint32_t hash = 0;
  for (uint32_t i = 0; label[i]; ++i) {
    int32_t c = static_cast<signed char>(label[i]);
    if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
    // Only ASCII A to Z are folded, so labels that differ in case alone match, and the rotation
    // starts over after 32 characters. "Ab" gives 0x61 unrotated XOR 0x62 rotated by 1 (0xC4),
    // which is 0xA5.
    hash ^= std::rotl(static_cast<uint32_t>(c), static_cast<int>(i & 31));
  }
  return hash;
}

bool Serializeable_c::Open() {
  if (!IsReading()) return Transfer(&m_uVersion, 4);
  // A stream too short to hold its version is broken, not of another version: the transfer has
  // set the error flag.
  uint32_t stored = 0;
  if (!Transfer(&stored, 4)) return false;
  if ((stored >> 16) != (m_uVersion >> 16)) {
    if (RefusesDamage()) {
      SetError();
      return false;
    }
    FatalError("Serializeable_c: archive '%s' is v.%d.%d, and this binary only supports v.%d.%d",
               GetFileName(), static_cast<int>(stored >> 16), static_cast<int>(stored & 0xFFFF),
               static_cast<int>(m_uVersion >> 16), static_cast<int>(m_uVersion & 0xFFFF));
  }
  // A stored 1.2 opens in a reader built for 1.3, while a stored 1.4 returns false with the error
  // flag still clear, so callers must test the result of Open and not only HasError.
  if ((stored & 0xFFFF) > (m_uVersion & 0xFFFF)) return false;
  // From here on GetVersion gives the file's version, which lets owner code tell an older layout
  // apart.
  m_uVersion = stored;
  return !HasError();
}

bool Serializeable_c::TransferLabel(const char* label) {
  uint32_t hash = LabelHash(label);
  if (!IsReading()) return Transfer(&hash, 4);
  uint32_t stored = 0;
  if (!Transfer(&stored, 4)) return false;
  if (stored == hash) return true;
  if (RefusesDamage()) {
    SetError();
    return false;
  }
  FatalError("Label '%s' expected in '%s' file.", label, GetFileName());
}

bool Serializeable_c::TransferLabelCrc32(const char* label) {
  uint32_t crc = Crc32(label, std::strlen(label));
  if (!IsReading()) return Transfer(&crc, 4);
  uint32_t stored = 0;
  if (!Transfer(&stored, 4)) return false;
  if (stored == crc) return true;
  if (RefusesDamage()) {
    SetError();
    return false;
  }
  FatalError("LabelCrc32 '%s' expected in '%s' fille.", label, GetFileName());
}

bool Serializeable_c::TransferString(char* buffer, uint32_t capacity) {
  if (HasError() || capacity == 0) {
    SetError();
    return false;
  }
  if (!IsReading()) {
    // Stopping at capacity - 1 keeps the length + 1 bytes inside the buffer even when no
    // terminator is found; "abc" goes out as the length 3 and then 4 bytes.
    uint32_t length = static_cast<uint32_t>(strnlen(buffer, capacity - 1));
    return Transfer(&length, 4) && Transfer(buffer, length + 1);
  }
  uint32_t length = 0;
  if (!Transfer(&length, 4)) return false;
  // Testing with >= leaves room for the extra byte and also stops 0xFFFFFFFF, for which length + 1
  // would wrap to 0.
  if (length >= capacity) {
    SetError();
    return false;
  }
  if (!Transfer(buffer, length + 1)) return false;
  buffer[length] = 0;
  return true;
}

uint32_t Serializeable_c::ReadU32() {
  uint32_t value = 0;
  Transfer(&value, 4);
  return value;
}

uint32_t Serializeable_c::BytesLeft() {
  uint32_t position = GetPosition();
  if (!IsReading() || position == 0xFFFFFFFFu) return 0xFFFFFFFFu;
  uint32_t size = GetSize();
  return position < size ? size - position : 0;
}

bool Serializeable_c::CheckCount(uint32_t count, uint32_t bytesEach) {
  if (HasError()) return false;
  // The product is taken in 64 bits: 0x40000000 records of 4 bytes would wrap to 0 in 32 bits and
  // pass.
  if (static_cast<uint64_t>(count) * bytesEach <= BytesLeft()) return true;
  SetError();
  return false;
}
