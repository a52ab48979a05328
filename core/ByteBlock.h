// ByteBlock.h -- a byte buffer on a head/tail list, with a read or write position.
//
// The network layer queues outgoing packets as such blocks. The position never passes the
// size, so the current pointer and the remaining size always describe bytes of the buffer.
#pragma once
#include <cstdint>

#include "core/Memory.h"

class ByteBlock_c {
 public:
  // A buffer of the given capacity (its bytes not yet written), position 0.
  explicit ByteBlock_c(uint32_t capacity);
  // A copy of the byte range, position 0.
  ByteBlock_c(const void* bytes, uint32_t size);
  ~ByteBlock_c();
  ByteBlock_c(const ByteBlock_c&) = delete;
  ByteBlock_c& operator=(const ByteBlock_c&) = delete;

  uint8_t* GetCurrent() { return m_pData + m_uPosition; }
  uint32_t GetRemaining() const { return m_uSize - m_uPosition; }
  // Moves the position on; a step past the end stops at the end.
  void Advance(uint32_t count);
  // Places the position; a position past the end becomes the end.
  void SetPosition(uint32_t position);

  uint8_t* GetData() { return m_pData; }
  uint32_t GetSize() const { return m_uSize; }
  uint32_t GetPosition() const { return m_uPosition; }

  static void* operator new(size_t size) { return MemAlloc(size); }
  static void operator delete(void* block) { MemFree(block); }

  ByteBlock_c* m_pNext = nullptr;
  ByteBlock_c* m_pPrev = nullptr;
  double m_dTime = 0.0;  // a time stamp of the owner's

 private:
  uint8_t* m_pData;
  uint32_t m_uSize;
  uint32_t m_uPosition = 0;
};
