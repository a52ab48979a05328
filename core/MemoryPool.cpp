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
  // A second Init drops the old page first, so pointers to its items become invalid.
  Release();
  if (count < 0) count = 0;
  if (itemSize < 0) itemSize = 0;
  // 33 items give a capacity of 64 in two blocks. The sum is 64-bit because a count near INT32_MAX
  // would overflow an int.
  int64_t capacity = (static_cast<int64_t>(count) + 31) / 32 * 32;
  int64_t blocks = capacity / 32;
  // Block links are 16-bit with 65535 meaning none, and a page is one block of memory.
  if (blocks > kNone || capacity * itemSize > INT32_MAX)
    FatalError("pool page of %i items of %i bytes is too large", count, itemSize);
  m_iCapacity = static_cast<int>(capacity);
  m_iBlockCount = static_cast<int>(blocks);
  m_iItemSize = itemSize;
  // With 16-byte items this is 2^60: offset 48 times it, shifted down 64 bits, is index 3. Offset
  // 50 leaves a remainder in the low bits, which is how FreeContained detects an address that is
  // no item's start.
  m_uDivMagic = itemSize > 0 ? UINT64_MAX / static_cast<uint32_t>(itemSize) + 1 : 0;
  m_iUsedCount = 0;
  m_iPeakUsedCount = 0;
  m_uFirstFullBlock = kNone;
  m_uFirstFreeBlock = kNone;
  if (m_iBlockCount == 0) return;

  m_pData = static_cast<uint8_t*>(MemAlloc(static_cast<size_t>(capacity) * itemSize));
  m_pDataEnd = m_pData + static_cast<size_t>(capacity) * itemSize;
  m_pBlocks = static_cast<Block_t*>(MemAlloc(sizeof(Block_t) * m_iBlockCount));
  // Blocks are chained in index order, so a fresh page hands out its items from the lowest address
  // up.
  for (int b = 0; b < m_iBlockCount; ++b) {
    m_pBlocks[b].m_uUseMask = 0;
    m_pBlocks[b].m_uMarkMask = 0;
    m_pBlocks[b].m_uNext = b + 1 < m_iBlockCount ? static_cast<uint16_t>(b + 1) : kNone;
    m_pBlocks[b].m_uPrev = b > 0 ? static_cast<uint16_t>(b - 1) : kNone;
  }
  m_uFirstFreeBlock = 0;
}

void GigaPoolStatic_c::Release() {
  // Freeing null does nothing, so this also works on a page that was never set up or is already
  // released. The pointers are cleared below so that the destructor cannot free them again and
  // Contains rejects every address.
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

void GigaPoolStatic_c::MoveBlock(uint16_t block, uint16_t& from, uint16_t& to) {
  Block_t& b = m_pBlocks[block];
  // A block without a predecessor is taken to be the head of from, so from must be the list that
  // holds it. Its old links are used up before they are overwritten for the new list.
  if (b.m_uPrev != kNone)
    m_pBlocks[b.m_uPrev].m_uNext = b.m_uNext;
  else
    from = b.m_uNext;
  if (b.m_uNext != kNone) m_pBlocks[b.m_uNext].m_uPrev = b.m_uPrev;
  b.m_uPrev = kNone;
  b.m_uNext = to;
  if (to != kNone) m_pBlocks[to].m_uPrev = block;
  to = block;
}

void GigaPoolStatic_c::FailFree(const void* item, bool notInUse) const {
  if (notInUse)
    FatalError("pool page of %i-byte items: item %p is not in use (freed twice?)", m_iItemSize, item);
  FatalError("pool page of %i-byte items: %p is not the start of an item", m_iItemSize, item);
}

bool GigaPoolStatic_c::IsMarked(const void* item) const {
  if (!Contains(item) || m_iItemSize == 0) return false;
  // The division rounds down, so an address in the middle of an item reads that item's mark. Index
  // 40 is bit 8 of block 1.
  size_t index = static_cast<size_t>(static_cast<const uint8_t*>(item) - m_pData) / m_iItemSize;
  return (m_pBlocks[index / 32].m_uMarkMask >> (index % 32)) & 1u;
}

// ---------------------------------------------------------------------------------------------
// MemoryPoolGroup_c: the pages of one item size

MemoryPoolGroup_c::MemoryPoolGroup_c(int count, int itemSize) : m_iItemSize(itemSize) {
  int64_t bytes = static_cast<int64_t>(count) * itemSize;
  // Items per page stays 0 here, so Alloc returns null and the owning pool ends with its "group
  // too small" error.
  if (bytes < 1 || itemSize < 1) return;
  // 1000 items of 64 bytes fall under the minimum and get pages of 262144 / 64 = 4096 items.
  // 100000 such items give 400000 bytes, 6250 items, rounded up to 6272.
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

MemoryPoolGroup_c::PageNode_t* MemoryPoolGroup_c::NewPage() const {
  // MemAlloc returns raw storage, so the node is constructed in place; FreePage must run the
  // destructor by hand, which releases the page's data, before it frees the node.
  auto* node = new (MemAlloc(sizeof(PageNode_t))) PageNode_t{nullptr, nullptr, {}};
  node->m_Page.Init(m_iItemsPerPage, m_iItemSize);
  return node;
}

void MemoryPoolGroup_c::FreePage(PageNode_t* node) {
  node->~PageNode_t();
  MemFree(node);
}

void MemoryPoolGroup_c::MovePage(PageNode_t* node, PageNode_t*& from, PageNode_t*& to) {
  // Unlink comes first: PushFront overwrites the links that Unlink needs.
  Unlink(node, from);
  PushFront(node, to);
}

void MemoryPoolGroup_c::UseSparePage() {
  if (!m_pSpare) m_pSpare = NewPage();
  PushFront(m_pSpare, m_pPartial);
  // The page now belongs to the partial list; if it were still the spare too, Clear would free it
  // twice.
  m_pSpare = nullptr;
}

void MemoryPoolGroup_c::ReleaseEmptyPage(PageNode_t* page) {
  Unlink(page, m_pPartial);
  // With one empty page kept, a group whose use swings across a page boundary does not allocate
  // and free a page each time.
  if (!m_pSpare)
    m_pSpare = page;
  else
    FreePage(page);
}

bool MemoryPoolGroup_c::FreeFromFullPage(void* item, bool mark) {
  for (PageNode_t* page = m_pFull; page; page = page->m_pNext) {
    if (!page->m_Page.Contains(item)) continue;
    page->m_Page.FreeContained(item, mark);
    --m_iAllocCount;
    // A full page holds at least 32 items, so after one release it cannot be empty and needs no
    // ReleaseEmptyPage.
    MovePage(page, m_pFull, m_pPartial);
    return true;
  }
  // The spare page is empty, so an address in it was freed before: its page reports that.
  if (m_pSpare && m_pSpare->m_Page.Contains(item)) m_pSpare->m_Page.FreeContained(item, mark);
  return false;
}

// The spare page is not searched: none of its items is in use, so an address in it gives false.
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
      // The link is read before FreePage destroys the node that holds it.
      PageNode_t* next = list->m_pNext;
      FreePage(list);
      list = next;
    }
  }
  if (m_pSpare) FreePage(m_pSpare);
  m_pPartial = nullptr;
  m_pFull = nullptr;
  m_pSpare = nullptr;
  // The peak count is kept.
  m_iAllocCount = 0;
}

// ---------------------------------------------------------------------------------------------
// StaticMemoryPool_c: a named list of size groups

StaticMemoryPool_c::StaticMemoryPool_c(const char* name) {
  // At most 255 characters are copied; the last byte keeps its initial 0, so a longer name is cut
  // but still terminated.
  if (name) std::strncpy(m_szName, name, sizeof(m_szName) - 1);
}

void StaticMemoryPool_c::AddGroup(int itemSize, int count) {
  if (m_iGroupCount >= kMaxGroups) FatalError("pool %s: more than %i groups", m_szName, kMaxGroups);
  // Alloc searches in this order, so smaller sizes belong first: with 64 added before 16, a
  // 10-byte request takes a 64-byte item.
  GroupEntry_t& entry = m_Groups[m_iGroupCount++];
  entry.m_uCount = static_cast<uint32_t>(count);
  entry.m_uItemSize = static_cast<uint32_t>(itemSize);
  entry.m_pGroup = new (MemAlloc(sizeof(MemoryPoolGroup_c))) MemoryPoolGroup_c(count, itemSize);
}

void StaticMemoryPool_c::FailTooBig(int size) const {
  FatalError("pool %s: allocation size %i too big", m_szName, size);
}

void StaticMemoryPool_c::FailGroupTooSmall(int group) const {
  FatalError("pool %s: %i bytes group too small (%i items)", m_szName,
             static_cast<int>(m_Groups[group].m_uItemSize), static_cast<int>(m_Groups[group].m_uCount));
}

void StaticMemoryPool_c::Clear() {
  for (int i = 0; i < m_iGroupCount; ++i) {
    MemoryPoolGroup_c* group = m_Groups[i].m_pGroup;
    if (!group) continue;
    // The destructor frees the group's pages; MemFree then returns only the group object,
    // mirroring the placement new in AddGroup.
    group->~MemoryPoolGroup_c();
    MemFree(group);
    m_Groups[i].m_pGroup = nullptr;
  }
  // A cleared pool has no groups left to search, so a stray request ends in the size error.
  m_iGroupCount = 0;
}
