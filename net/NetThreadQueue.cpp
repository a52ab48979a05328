// NetThreadQueue.cpp -- the message ring buffer: pushes, the stream split, pops.
#include "net/NetThreadQueue.h"

#include <algorithm>
#include <cstring>

// Stores messages in a ring whose state is the free count and two positions. A push checks the
// room under the lock, then StoreUnlocked writes header and body through WriteRing; a pop takes
// the header with TakeHeader, then the body with ReadRing. The two ring helpers neither check room
// nor touch m_iFree, so their callers must do both within one locked section. Derived classes
// decide what Lock does.
NetThreadQueue_c::NetThreadQueue_c(int32_t capacity)
    : m_iFree(capacity),
      m_iCapacity(capacity),
      m_pBuffer(static_cast<uint8_t*>(MemAlloc(static_cast<size_t>(capacity)))) {}

// Takes no lock: the derived part is already destroyed here, so Lock would be a pure virtual call.
NetThreadQueue_c::~NetThreadQueue_c() {
  m_iFree = m_iCapacity;
  m_iRead = 0;
  m_iWrite = 0;
  MemFree(m_pBuffer);
  m_pBuffer = nullptr;
}

// Copies in at most two blocks around the end of the buffer.
void NetThreadQueue_c::WriteRing(const uint8_t* bytes, int32_t count) {
  // With capacity 10, write position 8 and 5 bytes, 2 go to the end and 3 to the start, and the
  // position becomes 13 - 10 = 3. One subtraction is enough because count never exceeds the
  // capacity.
  int32_t first = std::min(count, m_iCapacity - m_iWrite);
  std::memcpy(m_pBuffer + m_iWrite, bytes, static_cast<size_t>(first));
  std::memcpy(m_pBuffer, bytes + first, static_cast<size_t>(count - first));
  m_iWrite += count;
  if (m_iWrite >= m_iCapacity) m_iWrite -= m_iCapacity;
}

void NetThreadQueue_c::ReadRing(uint8_t* bytes, int32_t count) {
  int32_t first = std::min(count, m_iCapacity - m_iRead);
  // Null bytes skip the data: only the position moves.
  if (bytes) {
    std::memcpy(bytes, m_pBuffer + m_iRead, static_cast<size_t>(first));
    std::memcpy(bytes + first, m_pBuffer, static_cast<size_t>(count - first));
  }
  m_iRead += count;
  if (m_iRead >= m_iCapacity) m_iRead -= m_iCapacity;
}

// The caller has checked that header and body fit.
void NetThreadQueue_c::StoreUnlocked(const void* first, int32_t firstLength, const void* second,
                                     int32_t secondLength) {
  const int32_t length = firstLength + secondLength;
  m_iFree -= length + 2;
  // High byte first: a length of 300 is stored as 1, 44.
  const uint8_t header[2] = {static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length & 0xFF)};
  WriteRing(header, 2);
  if (first && firstLength > 0) WriteRing(static_cast<const uint8_t*>(first), firstLength);
  if (second && secondLength > 0) WriteRing(static_cast<const uint8_t*>(second), secondLength);
}

bool NetThreadQueue_c::Push(const void* data, int32_t length) {
  return PushTwoParts(data, length, nullptr, 0);
}

bool NetThreadQueue_c::PushTwoParts(const void* first, int32_t firstLength, const void* second,
                                    int32_t secondLength) {
  // A part without bytes counts as empty, so the header always tells what the ring holds.
  firstLength = first ? std::max(firstLength, 0) : 0;
  secondLength = second ? std::max(secondLength, 0) : 0;
  // Each part is at most 2^31 - 1 long, so the sum is taken wider than either.
  const int64_t length = int64_t{firstLength} + secondLength;
  if (length < 1) return true;
  // A longer message would not fit its 16-bit header and would desynchronise the ring.
  if (length > kNetMaxMessageSize) return false;
  Lock();
  // The two header bytes count too. An exact fit is allowed and leaves the free count at 0 with
  // both positions equal.
  if (m_iFree < length + 2) {
    Unlock();
    return false;
  }
  StoreUnlocked(first, firstLength, second, secondLength);
  Unlock();
  return true;
}

int32_t NetThreadQueue_c::PushStream(const void* bytes, int32_t length) {
  const uint8_t* stream = static_cast<const uint8_t*>(bytes);
  Lock();
  if (length < 2) {
    Unlock();
    return 0;
  }
  int32_t p = 0;
  for (;;) {
    const int32_t messageLength = stream[p] * 256 + stream[p + 1];
    p += 2;
    if (messageLength > kNetMaxMessageSize) {
      // Steps back over the header so that the returned count ends before it and the caller can
      // offer it again.
      p -= 2;
      break;
    }
    if (messageLength > 0) {
      if (p + messageLength > length || m_iFree < messageLength + 2) {
        p -= 2;
        break;
      }
      StoreUnlocked(stream + p, messageLength, nullptr, 0);
      p += messageLength;
    }
    // A lone trailing byte is half a header and stays unconsumed: for the 6 bytes 0, 3, x, y, z, 0
    // the result is 5.
    if (p + 2 > length) break;
  }
  Unlock();
  return p;
}

int32_t NetThreadQueue_c::TakeHeader() {
  int32_t length = 0;
  while (length < 1) {
    if (IsEmpty()) return 0;
    uint8_t header[2];
    ReadRing(header, 2);
    length = header[0] * 256 + header[1];
    // Frees the body's room before the body is read, so the caller must read or skip it before
    // unlocking, or a push could overwrite it.
    m_iFree += length + 2;
  }
  return length;
}

int32_t NetThreadQueue_c::Pop(void* buffer, int32_t capacity) {
  Lock();
  const int32_t length = TakeHeader();
  if (length > capacity) {
    // Steps over the body so that the next pop starts at a header.
    ReadRing(nullptr, length);
    Unlock();
    return -1;
  }
  if (length > 0) ReadRing(static_cast<uint8_t*>(buffer), length);
  Unlock();
  return length;
}

void* NetThreadQueue_c::PopAlloc(int32_t* outLength) {
  Lock();
  const int32_t length = TakeHeader();
  void* block = nullptr;
  if (length > 0) {
    // The size is known only once the header is taken, so the allocation happens under the lock.
    block = MemAlloc(static_cast<size_t>(length));
    ReadRing(static_cast<uint8_t*>(block), length);
  }
  Unlock();
  *outLength = length;
  return block;
}

int32_t NetThreadQueue_c::TakeRaw(void* buffer, int32_t count) {
  Lock();
  // Limits the count to the bytes stored; a negative count takes nothing.
  const int32_t taken = std::clamp(count, 0, m_iCapacity - m_iFree);
  ReadRing(static_cast<uint8_t*>(buffer), taken);
  m_iFree += taken;
  Unlock();
  return taken;
}

void NetThreadQueue_c::Reset() {
  Lock();
  m_iFree = m_iCapacity;
  m_iRead = 0;
  m_iWrite = 0;
  Unlock();
}

NetThreadCommonQueue_c::NetThreadCommonQueue_c(int32_t capacity) : NetThreadQueue_c(capacity) {
  InitializeCriticalSection(&m_Lock);
}

// The base destructor runs after this and does not lock, so the section can go first.
NetThreadCommonQueue_c::~NetThreadCommonQueue_c() { DeleteCriticalSection(&m_Lock); }
