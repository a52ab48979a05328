// NetThreadMemory.h -- the packet heap of the socket system: one region of blocks laid end to end.
//
// Every block starts with its size (i32, the whole block) and a guard word and ends with a copy
// of the guard: 0x78563412 while the block is free, 0xF0DEBC9A while it is in use. A free block
// also holds, after its guard, the next and previous links of the free list (32-bit offsets into
// the region; kNoBlock stands for the heap itself, which closes the ring) and, in the 4 bytes
// before its final guard, a copy of its size, so that the block behind it can find its start. A
// used block hands out the bytes from 8 into it up to its final guard, 4-aligned: callers move
// wider fields in and out with memcpy. Running out of blocks is fatal, so an allocation never
// returns empty. The socket system's thread alone uses it: no lock.
#pragma once
#include <cstdint>

#include "core/Memory.h"

class NetThreadMemory_c {
 public:
  static constexpr uint32_t kFreeGuard = 0x78563412u;
  static constexpr uint32_t kUsedGuard = 0xF0DEBC9Au;
  static constexpr int32_t kMinBlock = 24;
  static constexpr uint32_t kNoBlock = 0xFFFFFFFFu;
  // The send and receive windows of 64 connections: 64 x 14 blocks of 1392 + 12 bytes, and room.
  static constexpr int32_t kDefaultRegionSize = 1310720;

  // The region is one free block; its size is rounded down to a multiple of 4.
  explicit NetThreadMemory_c(int32_t regionSize = kDefaultRegionSize);
  ~NetThreadMemory_c();
  NetThreadMemory_c(const NetThreadMemory_c&) = delete;
  NetThreadMemory_c& operator=(const NetThreadMemory_c&) = delete;

  // Releases what the holder holds, then gives it a block of at least size bytes (fatal
  // "NetThreadMemory_c: No memory available, size=%ld" when no free block is large enough).
  void Allocate(uint8_t** holder, int32_t size);
  // Frees the holder's block and clears the holder; a null holder does nothing.
  void Release(uint8_t** holder);

  // The bytes of all free blocks, headers included.
  int32_t GetFreeBytes() const { return m_iFreeBytes; }
  int32_t GetRegionSize() const { return m_iRegionSize; }
  // Walks the region: every block's size and guards, the free blocks' size copies, no two free
  // blocks touching, and the free list holding exactly the free blocks. False at the first fault.
  bool Check() const;

  static void* operator new(size_t size) { return MemAlloc(size); }
  static void operator delete(void* block) { MemFree(block); }

 private:
  uint32_t Word(uint32_t offset) const;
  void SetWord(uint32_t offset, uint32_t value);
  uint32_t SizeOf(uint32_t block) const { return Word(block); }
  uint32_t NextOf(uint32_t block) const;
  uint32_t PrevOf(uint32_t block) const;
  void SetNext(uint32_t block, uint32_t next);
  void SetPrev(uint32_t block, uint32_t prev);
  // Writes a free block's size, guards and size copy.
  void MarkFree(uint32_t block, uint32_t size);
  void MarkUsed(uint32_t block, uint32_t size);
  void LinkHead(uint32_t block);
  void LinkTail(uint32_t block);
  void Unlink(uint32_t block);

  uint8_t* m_pRegion;
  int32_t m_iRegionSize;
  int32_t m_iFreeBytes = 0;
  uint32_t m_uHead = kNoBlock;
  uint32_t m_uTail = kNoBlock;
};
