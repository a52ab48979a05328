// NetThreadMemory.cpp -- first-fit blocks from the free list's tail, split and merged in place.
#include "net/NetThreadMemory.h"

#include <cstring>

#include "core/Report.h"

// Layout of a block at offset b of size s: [b] size, [b + 4] guard, [b + 8] next (free),
// [b + 12] previous (free), [b + s - 8] size copy (free), [b + s - 4] guard.

NetThreadMemory_c::NetThreadMemory_c(int32_t regionSize)
    : m_pRegion(static_cast<uint8_t*>(MemAlloc(static_cast<size_t>(regionSize & ~3)))),
      m_iRegionSize(regionSize & ~3) {
  // A region under 24 bytes gets no block: the list stays empty and the free count 0.
  if (m_iRegionSize >= kMinBlock) {
    MarkFree(0, static_cast<uint32_t>(m_iRegionSize));
    LinkHead(0);
    m_iFreeBytes = m_iRegionSize;
  }
}

NetThreadMemory_c::~NetThreadMemory_c() { MemFree(m_pRegion); }

uint32_t NetThreadMemory_c::Word(uint32_t offset) const {
  uint32_t value;
  std::memcpy(&value, m_pRegion + offset, 4);
  return value;
}

void NetThreadMemory_c::SetWord(uint32_t offset, uint32_t value) {
  std::memcpy(m_pRegion + offset, &value, 4);
}

// kNoBlock acts as a block whose next is the head and whose previous is the tail, so linking and
// unlinking need no special case at either end of the list.
uint32_t NetThreadMemory_c::NextOf(uint32_t block) const {
  return block == kNoBlock ? m_uHead : Word(block + 8);
}
uint32_t NetThreadMemory_c::PrevOf(uint32_t block) const {
  return block == kNoBlock ? m_uTail : Word(block + 12);
}

void NetThreadMemory_c::SetNext(uint32_t block, uint32_t next) {
  if (block == kNoBlock)
    m_uHead = next;
  else
    SetWord(block + 8, next);
}

void NetThreadMemory_c::SetPrev(uint32_t block, uint32_t prev) {
  if (block == kNoBlock)
    m_uTail = prev;
  else
    SetWord(block + 12, prev);
}

// In the smallest block of 24 bytes the six words are exactly used up: size, guard, next,
// previous, size copy, guard. That is why kMinBlock cannot be smaller.
void NetThreadMemory_c::MarkFree(uint32_t block, uint32_t size) {
  SetWord(block, size);
  SetWord(block + 4, kFreeGuard);
  SetWord(block + size - 8, size);
  SetWord(block + size - 4, kFreeGuard);
}

// Writes no size copy, because the word at size - 8 belongs to the caller's bytes while the block
// is in use.
void NetThreadMemory_c::MarkUsed(uint32_t block, uint32_t size) {
  SetWord(block, size);
  SetWord(block + 4, kUsedGuard);
  SetWord(block + size - 4, kUsedGuard);
}

void NetThreadMemory_c::LinkHead(uint32_t block) {
  const uint32_t next = m_uHead;
  SetNext(block, next);
  SetPrev(block, kNoBlock);
  SetPrev(next, block);
  m_uHead = block;
}

void NetThreadMemory_c::LinkTail(uint32_t block) {
  const uint32_t prev = m_uTail;
  SetPrev(block, prev);
  SetNext(block, kNoBlock);
  SetNext(prev, block);
  m_uTail = block;
}

// Changes only the neighbours' links. The block keeps its free guards and size, so the caller must
// mark it anew or merge it.
void NetThreadMemory_c::Unlink(uint32_t block) {
  const uint32_t next = NextOf(block);
  const uint32_t prev = PrevOf(block);
  SetNext(prev, next);
  SetPrev(next, prev);
}

void NetThreadMemory_c::Allocate(uint8_t** holder, int32_t size) {
  // The old block goes back first, so it can serve this very request; its contents are not carried
  // over.
  Release(holder);
  const int64_t wanted = size < 0 ? 0 : size;
  // Rounds up to 4 and adds size, guard and final guard: 1392 gives 1404, while 5 gives 8 + 12 =
  // 20, raised to 24. The 64-bit sum keeps sizes near the int32 limit from overflowing.
  int64_t need = ((wanted + 3) & ~int64_t{3}) + 12;
  if (need < kMinBlock) need = kMinBlock;
  // Split remainders join at the tail and released blocks at the head, so the search tries the
  // last remainder first and the most recently released block last.
  for (uint32_t block = m_uTail; block != kNoBlock; block = PrevOf(block)) {
    const uint32_t blockSize = SizeOf(block);
    if (blockSize < need) continue;
    Unlink(block);
    uint32_t usedSize = blockSize;
    // Splits only if the rest can be a block itself. With need 24, a block of 48 is split, but one
    // of 40 is handed out whole, since 16 bytes could not hold a free block's words.
    if (blockSize >= need + kMinBlock) {
      usedSize = static_cast<uint32_t>(need);
      const uint32_t rest = block + usedSize;
      MarkFree(rest, blockSize - usedSize);
      LinkTail(rest);
    }
    MarkUsed(block, usedSize);
    m_iFreeBytes -= static_cast<int32_t>(usedSize);
    *holder = m_pRegion + block + 8;
    return;
  }
  FatalError("NetThreadMemory_c: No memory available, size=%ld", static_cast<long>(size));
}

void NetThreadMemory_c::Release(uint8_t** holder) {
  if (!holder || !*holder) return;
  uint32_t block = static_cast<uint32_t>(*holder - m_pRegion) - 8;
  *holder = nullptr;
  uint32_t size = SizeOf(block);
  // The size is checked against the region before it is used to reach the final guard, so a
  // damaged size cannot lead the read outside.
  if (Word(block + 4) != kUsedGuard || size < kMinBlock ||
      size > static_cast<uint32_t>(m_iRegionSize) - block || Word(block + size - 4) != kUsedGuard)
    FatalError("NetThreadMemory_c: Damaged block at %u", block);
  // Only this block's bytes are added; free neighbours merged below are already in the count.
  m_iFreeBytes += static_cast<int32_t>(size);
  // The first block has nothing before it.
  if (block > 0 && Word(block - 4) == kFreeGuard) {
    // The word at block - 8 is a size copy only because the guard after it says free. For a block
    // at 100 with 40 there, the one before starts at 60.
    const uint32_t before = block - Word(block - 8);
    Unlink(before);
    size += block - before;
    block = before;
  }
  const uint32_t after = block + size;
  // The last block has nothing behind it, so the bound is tested before the guard is read.
  if (after < static_cast<uint32_t>(m_iRegionSize) && Word(after + 4) == kFreeGuard) {
    Unlink(after);
    size += SizeOf(after);
  }
  // Written after both merges, so one header and one trailer span the whole range and no two free
  // blocks touch, as Check demands.
  MarkFree(block, size);
  LinkHead(block);
}

bool NetThreadMemory_c::Check() const {
  int32_t freeBlocks = 0;
  int64_t freeBytes = 0;
  bool previousFree = false;
  uint32_t block = 0;
  while (block < static_cast<uint32_t>(m_iRegionSize)) {
    const uint32_t size = SizeOf(block);
    // Comes before any read that depends on the size; a size of 0 would also keep the walk in
    // place forever.
    if (size < kMinBlock || (size & 3) || size > static_cast<uint32_t>(m_iRegionSize) - block) return false;
    const uint32_t guard = Word(block + 4);
    if (guard != kFreeGuard && guard != kUsedGuard) return false;
    if (Word(block + size - 4) != guard) return false;
    const bool isFree = guard == kFreeGuard;
    if (isFree) {
      if (previousFree || Word(block + size - 8) != size) return false;
      ++freeBlocks;
      freeBytes += size;
    }
    previousFree = isFree;
    block += size;
  }
  if (freeBytes != m_iFreeBytes) return false;
  // The list: each link's back link agrees and it names a free block; as many as walked.
  int32_t listed = 0;
  uint32_t previous = kNoBlock;
  for (uint32_t at = m_uHead; at != kNoBlock; at = NextOf(at)) {
    if (at >= static_cast<uint32_t>(m_iRegionSize) || Word(at + 4) != kFreeGuard || PrevOf(at) != previous)
      return false;
    // Bounds the walk when damaged links form a loop.
    if (++listed > freeBlocks) return false;
    previous = at;
  }
  return listed == freeBlocks && m_uTail == previous;
}
