// NetThreadQueue.h -- ring-buffer queues of length-prefixed messages: the link's and the log's.
//
// A queue holds whole messages of 1 to 12000 bytes, each stored as a 2-byte big-endian length and
// its bytes, wrapping around the end of the buffer. The read and write positions are equal both
// when the queue is empty and when it is full; only the free count tells the two apart. The link
// queues are used on the main thread alone and take no lock; the log channels' queues lock every
// operation with a critical section.
#pragma once
#include <cstdint>

#include "core/Memory.h"
#include "platform/win32/Win32Thread.h"

// The largest message any sender writes, and the receive buffer of every receiver.
constexpr int32_t kNetMaxMessageSize = 12000;

class NetThreadQueue_c {
 public:
  explicit NetThreadQueue_c(int32_t capacity);
  // Empties the queue and releases the buffer.
  virtual ~NetThreadQueue_c();
  NetThreadQueue_c(const NetThreadQueue_c&) = delete;
  NetThreadQueue_c& operator=(const NetThreadQueue_c&) = delete;

  virtual void Lock() = 0;
  virtual void Unlock() = 0;

  // Stores one message. True without storing anything for a length below 1; false, with nothing
  // stored, when it does not fit or is longer than kNetMaxMessageSize.
  bool Push(const void* data, int32_t length);
  // Stores one message made of the two blocks in order (a block of length below 1 adds nothing);
  // otherwise as Push.
  bool PushTwoParts(const void* first, int32_t firstLength, const void* second, int32_t secondLength);
  // Splits a stream of length-prefixed messages into the queue and returns how many bytes from
  // its front it consumed. It stops before a header announcing more than kNetMaxMessageSize
  // bytes, before a message that is not complete or does not fit, and after the last complete
  // header; a zero-length entry is consumed and stores nothing.
  int32_t PushStream(const void* bytes, int32_t length);
  // Copies the next message into the buffer and returns its length; 0 when the queue is empty;
  // -1 when the message is longer than the capacity, which drops it whole.
  int32_t Pop(void* buffer, int32_t capacity);
  // The next message in a new MemAlloc block of exactly its length (the caller frees it), or
  // null with length 0 when the queue is empty.
  void* PopAlloc(int32_t* outLength);
  // Forgets every message.
  void Reset();
  // Takes up to count stored bytes, headers and bodies alike, as one stream (the datagram
  // transport sends the ring's layout as its wire format); returns how many. Free grows by as
  // many, so its invariant holds, but a queue read this way is read only this way: its front may
  // then lie inside a message.
  int32_t TakeRaw(void* buffer, int32_t count);
  // The bytes stored, headers included.
  int32_t GetStoredBytes() const { return m_iCapacity - m_iFree; }

  bool IsEmpty() const { return m_iFree >= m_iCapacity; }
  int32_t GetFree() const { return m_iFree; }
  int32_t GetCapacity() const { return m_iCapacity; }
  int32_t GetReadPosition() const { return m_iRead; }
  int32_t GetWritePosition() const { return m_iWrite; }

  static void* operator new(size_t size) { return MemAlloc(size); }
  static void operator delete(void* block) { MemFree(block); }

 private:
  void WriteRing(const uint8_t* bytes, int32_t count);
  void ReadRing(uint8_t* bytes, int32_t count);
  // Takes the header of the next message that has bytes, skipping empty entries; 0 when none.
  int32_t TakeHeader();
  void StoreUnlocked(const void* first, int32_t firstLength, const void* second, int32_t secondLength);

  int32_t m_iFree;
  int32_t m_iRead = 0;
  int32_t m_iWrite = 0;
  int32_t m_iCapacity;
  uint8_t* m_pBuffer;
};

// A queue of the main thread: no lock. The link's two queues are 1 MB each.
class NetThreadLocalQueue_c : public NetThreadQueue_c {
 public:
  static constexpr int32_t kLinkCapacity = 1048576;
  explicit NetThreadLocalQueue_c(int32_t capacity = kLinkCapacity) : NetThreadQueue_c(capacity) {}
  void Lock() override {}
  void Unlock() override {}
};

// A queue that any thread may write: every operation holds its critical section.
class NetThreadCommonQueue_c : public NetThreadQueue_c {
 public:
  static constexpr int32_t kLogCapacity = 98304;
  explicit NetThreadCommonQueue_c(int32_t capacity = kLogCapacity);
  ~NetThreadCommonQueue_c() override;
  void Lock() override { EnterCriticalSection(&m_Lock); }
  void Unlock() override { LeaveCriticalSection(&m_Lock); }

 private:
  CRITICAL_SECTION m_Lock;
};
