// MemoryPool.cpp -- pool pages, size groups and named pools.
#include "core/MemoryPool.h"

#include <cstring>
#include <initializer_list>
#include <new>

#include "core/Memory.h"
#include "core/Report.h"

// ---------------------------------------------------------------------------------------------
// GigaPoolStatic_c: one page of items

void GigaPoolStatic_c::Init(int count, int itemSize) {
  Release();
  if (count < 0) count = 0;
  if (itemSize < 0) itemSize = 0;
  int64_t capacity = (static_cast<int64_t>(count) + 31) / 32 * 32;
  int64_t blocks = capacity / 32;
  // Block links are 16-bit with 65535 meaning none, and a page is one block of memory.
  if (blocks > kNone || capacity * itemSize > INT32_MAX)
    FatalError("pool page of %i items of %i bytes is too large", count, itemSize);
  m_iCapacity = static_cast<int>(capacity);
  m_iBlockCount = static_cast<int>(blocks);
  m_iItemSize = itemSize;
  m_uDivMagic = itemSize > 0 ? UINT64_MAX / static_cast<uint32_t>(itemSize) + 1 : 0;
  m_iUsedCount = 0;
  m_iPeakUsedCount = 0;
  m_uFirstFullBlock = kNone;
  m_uFirstFreeBlock = kNone;
  if (m_iBlockCount == 0) return;

  m_pData = static_cast<uint8_t*>(MemAlloc(static_cast<size_t>(capacity) * itemSize));
  m_pDataEnd = m_pData + static_cast<size_t>(capacity) * itemSize;
  m_pBlocks = static_cast<Block_t*>(MemAlloc(sizeof(Block_t) * m_iBlockCount));
  for (int b = 0; b < m_iBlockCount; ++b) {
    m_pBlocks[b].m_uUseMask = 0;
    m_pBlocks[b].m_uMarkMask = 0;
    m_pBlocks[b].m_uNext = b + 1 < m_iBlockCount ? static_cast<uint16_t>(b + 1) : kNone;
    m_pBlocks[b].m_uPrev = b > 0 ? static_cast<uint16_t>(b - 1) : kNone;
  }
  m_uFirstFreeBlock = 0;
}

void GigaPoolStatic_c::Release() {
  MemFree(m_pData);
  MemFree(m_pBlocks);
  m_pData = nullptr;
  m_pDataEnd = nullptr;
  m_pBlocks = nullptr;
  m_iBlockCount = 0;
  m_iCapacity = 0;
  m_uFirstFreeBlock = kNone;
  m_uFirstFullBlock = kNone;
  m_iUsedCount = 0;
}

void GigaPoolStatic_c::Unlink(uint16_t block, uint16_t& head) {
  Block_t& b = m_pBlocks[block];
  if (b.m_uPrev != kNone)
    m_pBlocks[b.m_uPrev].m_uNext = b.m_uNext;
  else
    head = b.m_uNext;
  if (b.m_uNext != kNone) m_pBlocks[b.m_uNext].m_uPrev = b.m_uPrev;
  b.m_uNext = kNone;
  b.m_uPrev = kNone;
}

void GigaPoolStatic_c::PushFront(uint16_t block, uint16_t& head) {
  Block_t& b = m_pBlocks[block];
  b.m_uPrev = kNone;
  b.m_uNext = head;
  if (head != kNone) m_pBlocks[head].m_uPrev = block;
  head = block;
}

void* GigaPoolStatic_c::Alloc(bool mark) {
  if (m_uFirstFreeBlock == kNone) return nullptr;
  ++m_iUsedCount;
  if (m_iUsedCount > m_iPeakUsedCount) m_iPeakUsedCount = m_iUsedCount;

  uint16_t block = m_uFirstFreeBlock;
  Block_t& b = m_pBlocks[block];
  // The lowest clear bit of the use mask; the block is on the free list, so one is clear.
  int bit = __builtin_ctz(~b.m_uUseMask);
  uint32_t bitMask = 1u << bit;
  b.m_uUseMask |= bitMask;
  if (mark) b.m_uMarkMask |= bitMask;
  if (b.m_uUseMask == 0xFFFFFFFFu) {
    Unlink(block, m_uFirstFreeBlock);
    PushFront(block, m_uFirstFullBlock);
  }
  return m_pData + (static_cast<size_t>(block) * 32 + bit) * m_iItemSize;
}

bool GigaPoolStatic_c::IsMarked(const void* item) const {
  if (!Contains(item) || m_iItemSize == 0) return false;
  size_t index = static_cast<size_t>(static_cast<const uint8_t*>(item) - m_pData) / m_iItemSize;
  return (m_pBlocks[index / 32].m_uMarkMask >> (index % 32)) & 1u;
}

bool GigaPoolStatic_c::FreeContained(void* item, bool mark) {
  // A page holds fewer than 2^31 bytes. The division by the item size is a multiplication by
  // its 64-bit reciprocal (exact for 32-bit operands); a hardware divide would be most of the
  // cost of a release.
  uint32_t offset = static_cast<uint32_t>(static_cast<uint8_t*>(item) - m_pData);
  // The reciprocal of 1 wraps to 0, and then the offset is the index.
  uint32_t index = m_uDivMagic
                       ? static_cast<uint32_t>((static_cast<unsigned __int128>(m_uDivMagic) * offset) >> 64)
                       : offset;
  if (offset * m_uDivMagic > m_uDivMagic - 1)
    FatalError("pool page of %i-byte items: %p is not the start of an item", m_iItemSize, item);
  uint16_t block = static_cast<uint16_t>(index / 32);
  uint32_t bitMask = 1u << (index % 32);
  Block_t& b = m_pBlocks[block];
  if ((b.m_uUseMask & bitMask) == 0)
    FatalError("pool page of %i-byte items: item %p is not in use (freed twice?)", m_iItemSize, item);

  --m_iUsedCount;
  if (b.m_uUseMask == 0xFFFFFFFFu) {
    Unlink(block, m_uFirstFullBlock);
    PushFront(block, m_uFirstFreeBlock);
  }
  b.m_uUseMask &= ~bitMask;
  if (mark) b.m_uMarkMask &= ~bitMask;
  return true;
}

// ---------------------------------------------------------------------------------------------
// MemoryPoolGroup_c: the pages of one item size

MemoryPoolGroup_c::MemoryPoolGroup_c(int count, int itemSize) : m_iItemSize(itemSize) {
  int64_t bytes = static_cast<int64_t>(count) * itemSize;
  if (bytes < 1 || itemSize < 1) return;
  int64_t pageBytes = bytes / 16 > 262144 ? bytes / 16 : 262144;
  int64_t items = (pageBytes / itemSize + 31) / 32 * 32;
  if (items > INT32_MAX) items = INT32_MAX / 32 * 32;
  m_iItemsPerPage = static_cast<int>(items);
}

int MemoryPoolGroup_c::CountPages(const PageNode_t* head) {
  int n = 0;
  for (; head; head = head->m_pNext) ++n;
  return n;
}

void MemoryPoolGroup_c::Unlink(PageNode_t* node, PageNode_t*& head) {
  if (node->m_pPrev)
    node->m_pPrev->m_pNext = node->m_pNext;
  else
    head = node->m_pNext;
  if (node->m_pNext) node->m_pNext->m_pPrev = node->m_pPrev;
  node->m_pNext = nullptr;
  node->m_pPrev = nullptr;
}

void MemoryPoolGroup_c::PushFront(PageNode_t* node, PageNode_t*& head) {
  node->m_pPrev = nullptr;
  node->m_pNext = head;
  if (head) head->m_pPrev = node;
  head = node;
}

// Page changes are rare; kept out of line so the item paths stay short.
__attribute__((noinline, cold)) MemoryPoolGroup_c::PageNode_t* MemoryPoolGroup_c::NewPage() const {
  auto* node = new (MemAlloc(sizeof(PageNode_t))) PageNode_t{nullptr, nullptr, {}};
  node->m_Page.Init(m_iItemsPerPage, m_iItemSize);
  return node;
}

__attribute__((noinline, cold)) void MemoryPoolGroup_c::FreePage(PageNode_t* node) {
  node->~PageNode_t();
  MemFree(node);
}

void* MemoryPoolGroup_c::Alloc(bool mark) {
  if (m_iItemsPerPage <= 0) return nullptr;
  ++m_iAllocCount;
  if (m_iAllocCount > m_iPeakAllocCount) m_iPeakAllocCount = m_iAllocCount;
  if (!m_pPartial) {
    if (!m_pSpare) m_pSpare = NewPage();
    PushFront(m_pSpare, m_pPartial);
    m_pSpare = nullptr;
  }
  PageNode_t* page = m_pPartial;
  void* item = page->m_Page.Alloc(mark);
  if (page->m_Page.GetUsedCount() >= m_iItemsPerPage) {
    Unlink(page, m_pPartial);
    PushFront(page, m_pFull);
  }
  return item;
}

bool MemoryPoolGroup_c::Free(void* item, bool mark) {
  for (PageNode_t* page = m_pPartial; page; page = page->m_pNext) {
    if (!page->m_Page.Contains(item)) continue;
    page->m_Page.FreeContained(item, mark);
    --m_iAllocCount;
    if (page->m_Page.GetUsedCount() == 0) {
      Unlink(page, m_pPartial);
      if (!m_pSpare)
        m_pSpare = page;
      else
        FreePage(page);
    }
    return true;
  }
  for (PageNode_t* page = m_pFull; page; page = page->m_pNext) {
    if (!page->m_Page.Contains(item)) continue;
    page->m_Page.FreeContained(item, mark);
    --m_iAllocCount;
    Unlink(page, m_pFull);
    PushFront(page, m_pPartial);
    return true;
  }
  // The spare page is empty, so an address in it was freed before: its page reports that.
  if (m_pSpare && m_pSpare->m_Page.Contains(item)) m_pSpare->m_Page.FreeContained(item, mark);
  return false;
}

bool MemoryPoolGroup_c::Contains(const void* address) const {
  for (PageNode_t* page = m_pPartial; page; page = page->m_pNext)
    if (page->m_Page.Contains(address)) return true;
  for (PageNode_t* page = m_pFull; page; page = page->m_pNext)
    if (page->m_Page.Contains(address)) return true;
  return false;
}

void MemoryPoolGroup_c::Clear() {
  for (PageNode_t* list : {m_pPartial, m_pFull}) {
    while (list) {
      PageNode_t* next = list->m_pNext;
      FreePage(list);
      list = next;
    }
  }
  if (m_pSpare) FreePage(m_pSpare);
  m_pPartial = nullptr;
  m_pFull = nullptr;
  m_pSpare = nullptr;
  m_iAllocCount = 0;
}

// ---------------------------------------------------------------------------------------------
// StaticMemoryPool_c: a named list of size groups

StaticMemoryPool_c::StaticMemoryPool_c(const char* name) {
  if (name) std::strncpy(m_szName, name, sizeof(m_szName) - 1);
}

void StaticMemoryPool_c::AddGroup(int itemSize, int count) {
  if (m_iGroupCount >= kMaxGroups) FatalError("pool %s: more than %i groups", m_szName, kMaxGroups);
  GroupEntry_t& entry = m_Groups[m_iGroupCount++];
  entry.m_uCount = static_cast<uint32_t>(count);
  entry.m_uItemSize = static_cast<uint32_t>(itemSize);
  entry.m_pGroup = new (MemAlloc(sizeof(MemoryPoolGroup_c))) MemoryPoolGroup_c(count, itemSize);
}

void* StaticMemoryPool_c::Alloc(int size, bool mark) {
  for (int i = 0; i < m_iGroupCount; ++i) {
    GroupEntry_t& entry = m_Groups[i];
    if (size < 0 || entry.m_uItemSize < static_cast<uint32_t>(size)) continue;
    void* item = entry.m_pGroup->Alloc(mark);
    if (!item)
      FatalError("pool %s: %i bytes group too small (%i items)", m_szName,
                 static_cast<int>(entry.m_uItemSize), static_cast<int>(entry.m_uCount));
    return item;
  }
  FatalError("pool %s: allocation size %i too big", m_szName, size);
}

bool StaticMemoryPool_c::Free(void* item, bool mark) {
  // A group's Free searches its pages and answers false when none holds the item.
  for (int i = 0; i < m_iGroupCount; ++i)
    if (m_Groups[i].m_pGroup->Free(item, mark)) return true;
  return false;
}

void StaticMemoryPool_c::Clear() {
  for (int i = 0; i < m_iGroupCount; ++i) {
    MemoryPoolGroup_c* group = m_Groups[i].m_pGroup;
    if (!group) continue;
    group->~MemoryPoolGroup_c();
    MemFree(group);
    m_Groups[i].m_pGroup = nullptr;
  }
  // A cleared pool has no groups left to search, so a stray request ends in the size error.
  m_iGroupCount = 0;
}
