// RecvPlayerProfile.cpp -- the uploaded profile's receiver and stream.
#include "net/RecvPlayerProfile.h"

#include <cstring>

#include "core/Crc32.h"

// Gathers an uploaded profile's bytes in one buffer through RawInput, then serves them back as a
// reading stream. Open has to follow the last RawInput, because its CRC-32 covers everything
// received. After it BeginChunk, Transfer and EndChunk move one shared position forward, and Close
// rewinds that position.
RecvPlayerProfile_c::RecvPlayerProfile_c(uint32_t expectedCrc)
    : Serializeable_c(true, 0x00010000), m_uExpectedCrc(expectedCrc) {}

bool RecvPlayerProfile_c::RawInput(const uint8_t* bytes, int32_t length) {
  // Subtracting from the limit keeps the sum from overflowing: with 1000000 bytes held, 48576 more
  // fit and 48577 are refused.
  if (length < 0 || m_Buffer.Count() > kProfileUploadLimit - length) {
    SetError();
    return false;
  }
  const int32_t at = m_Buffer.Count();
  m_Buffer.Resize(at + length);
  if (length > 0) std::memcpy(m_Buffer.Data() + at, bytes, static_cast<size_t>(length));
  return true;
}

bool RecvPlayerProfile_c::Transfer(void* buffer, uint32_t n) {
  if (HasError()) return false;
  const int64_t left = static_cast<int64_t>(m_Buffer.Count()) - m_iPosition;
  if (n > left || (m_iChunkLeft >= 0 && n > static_cast<uint32_t>(m_iChunkLeft))) {
    SetError();
    return false;
  }
  if (buffer && n) std::memcpy(buffer, m_Buffer.Data() + m_iPosition, n);
  m_iPosition += static_cast<int32_t>(n);
  if (m_iChunkLeft >= 0) m_iChunkLeft -= static_cast<int32_t>(n);
  return true;
}

bool RecvPlayerProfile_c::BeginChunk(const char* label) {
  if (HasError()) return false;
  m_uChunkLabel = Crc32(label, std::strlen(label));
  uint32_t hash = 0, length = 0;
  // The header is read with no chunk open, so only the buffer bounds it. A length of 12 leaves an
  // 8-byte body; one below 4 is refused before the unsigned subtraction could wrap.
  m_iChunkLeft = -1;
  if (!Transfer(&hash, 4) || !Transfer(&length, 4) || hash != m_uChunkLabel || length < 4 ||
      length - 4 > static_cast<uint32_t>(m_Buffer.Count() - m_iPosition)) {
    SetError();
    return false;
  }
  // The length counts its own field, already read.
  m_iChunkLeft = static_cast<int32_t>(length - 4);
  return true;
}

void RecvPlayerProfile_c::EndChunk() {
  // Passes over what the reader left unread, so the next BeginChunk starts at a header.
  if (m_iChunkLeft > 0) m_iPosition += m_iChunkLeft;
  m_iChunkLeft = -1;
}

bool RecvPlayerProfile_c::Open() {
  if (HasError() || m_iPosition != 0 || m_Buffer.Count() == 0 ||
      Crc32(m_Buffer.Data(), static_cast<size_t>(m_Buffer.Count())) != m_uExpectedCrc) {
    SetError();
    return false;
  }
  uint32_t version = 0;
  if (!Transfer(&version, 4) || version != m_uVersion) {
    SetError();
    return false;
  }
  return true;
}

bool RecvPlayerProfile_c::Close() {
  m_iPosition = 0;
  m_iChunkLeft = -1;
  return !HasError();
}
