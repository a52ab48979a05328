// MemoryPool.h -- named pools of fixed-size items for objects made and dropped in large numbers.
//
// A StaticMemoryPool_c holds up to 12 size groups in the order they were added; a request takes
// the first group whose item size fits. A group (MemoryPoolGroup_c) serves one item size from
// pages; a page (GigaPoolStatic_c) is one block cut into a multiple of 32 items, with one use mask
// per 32 items, so allocation and release are a few bit operations and list moves. Pages appear
// when a group runs out; an emptied page stays as the group's one spare, further empty pages are
// freed. The pool's owner creates it in its start-up and clears it at shutdown. Main thread only;
// no lock. Item sizes are multiples of 16, so every item is 16-byte aligned.
//
// Misuse is fatal with a message, never silent corruption: a request beyond every group, a
// group that cannot supply an item, and freeing an item twice or an address inside a page that
// is not an item's start. The item paths are inline; page changes and failures are not.
#pragma once
#include <cstddef>
#include <cstdint>

class GigaPoolStatic_c {
 public:
  static constexpr uint16_t kNone = 65535;

  GigaPoolStatic_c() = default;
  GigaPoolStatic_c(const GigaPoolStatic_c&) = delete;
  GigaPoolStatic_c& operator=(const GigaPoolStatic_c&) = delete;
  ~GigaPoolStatic_c() { Release(); }

  // Capacity = count rounded up to a multiple of 32; every block starts on the free list.
  void Init(int count, int itemSize);
  // Frees the page's memory; the page is empty and unusable until the next Init.
  void Release();

  // An item, or null when the page is full. With mark, the item's bit of the mark mask is set.
  void* Alloc(bool mark) {
    if (m_uFirstFreeBlock == kNone) return nullptr;
    if (++m_iUsedCount > m_iPeakUsedCount) m_iPeakUsedCount = m_iUsedCount;
    uint16_t block = m_uFirstFreeBlock;
    Block_t& b = m_pBlocks[block];
    // The lowest clear bit of the use mask; a block on the free list has one.
    int bit = __builtin_ctz(~b.m_uUseMask);
    uint32_t bitMask = 1u << bit;
    b.m_uUseMask |= bitMask;
    if (mark) b.m_uMarkMask |= bitMask;
    if (b.m_uUseMask == 0xFFFFFFFFu) MoveBlock(block, m_uFirstFreeBlock, m_uFirstFullBlock);
    return m_pData + (static_cast<size_t>(block) * 32 + bit) * m_iItemSize;
  }
  // False when the address lies outside the page's data; fatal for an address inside the data
  // that is not an item in use (freed twice, or not an item's start).
  bool Free(void* item, bool mark) { return Contains(item) && FreeContained(item, mark); }
  // Free of an address already known to lie in the page's data.
  bool FreeContained(void* item, bool mark) {
    // A page holds fewer than 2^31 bytes. The division by the item size is a multiplication by
    // its 64-bit reciprocal (exact for 32-bit operands; the reciprocal of 1 wraps to 0, and then
    // the offset is the index): a hardware divide would be most of the cost of a release.
    uint32_t offset = static_cast<uint32_t>(static_cast<uint8_t*>(item) - m_pData);
    uint32_t index = m_uDivMagic
                         ? static_cast<uint32_t>((static_cast<unsigned __int128>(m_uDivMagic) * offset) >> 64)
                         : offset;
    if (offset * m_uDivMagic > m_uDivMagic - 1) FailFree(item, false);
    uint16_t block = static_cast<uint16_t>(index / 32);
    uint32_t bitMask = 1u << (index % 32);
    Block_t& b = m_pBlocks[block];
    if ((b.m_uUseMask & bitMask) == 0) FailFree(item, true);
    --m_iUsedCount;
    if (b.m_uUseMask == 0xFFFFFFFFu) MoveBlock(block, m_uFirstFullBlock, m_uFirstFreeBlock);
    b.m_uUseMask &= ~bitMask;
    if (mark) b.m_uMarkMask &= ~bitMask;
    return true;
  }

  bool Contains(const void* address) const {
    auto* p = static_cast<const uint8_t*>(address);
    return p >= m_pData && p < m_pDataEnd;
  }
  bool IsMarked(const void* item) const;

  int GetCapacity() const { return m_iCapacity; }
  int GetBlockCount() const { return m_iBlockCount; }
  int GetItemSize() const { return m_iItemSize; }
  int GetUsedCount() const { return m_iUsedCount; }
  int GetPeakUsedCount() const { return m_iPeakUsedCount; }
  uint16_t GetFirstFreeBlock() const { return m_uFirstFreeBlock; }
  uint16_t GetFirstFullBlock() const { return m_uFirstFullBlock; }
  uint32_t GetUseMask(int block) const { return m_pBlocks[block].m_uUseMask; }

 private:
  struct Block_t {
    uint32_t m_uUseMask;
    uint32_t m_uMarkMask;
    uint16_t m_uNext;
    uint16_t m_uPrev;
  };

  // Takes the block off one list and puts it at the front of the other.
  void MoveBlock(uint16_t block, uint16_t& from, uint16_t& to);
  // An address inside the data that is no item's start, or an item not in use.
  [[noreturn]] void FailFree(const void* item, bool notInUse) const;

  Block_t* m_pBlocks = nullptr;
  uint8_t* m_pData = nullptr;
  uint8_t* m_pDataEnd = nullptr;  // first byte after the items; null with the data
  int m_iBlockCount = 0;
  int m_iCapacity = 0;
  int m_iItemSize = 0;
  uint16_t m_uFirstFreeBlock = kNone;
  uint16_t m_uFirstFullBlock = kNone;
  int m_iUsedCount = 0;
  int m_iPeakUsedCount = 0;
  uint64_t m_uDivMagic = 0;  // 2^64 / item size, rounded up: division by multiplication
};

class MemoryPoolGroup_c {
 public:
  MemoryPoolGroup_c() = default;
  // Items per page: max(count * size / 16, 262144) / size, rounded up to a multiple of 32.
  MemoryPoolGroup_c(int count, int itemSize);
  MemoryPoolGroup_c(const MemoryPoolGroup_c&) = delete;
  MemoryPoolGroup_c& operator=(const MemoryPoolGroup_c&) = delete;
  ~MemoryPoolGroup_c() { Clear(); }

  // An item, or null when the group has no page size (count or size 0).
  void* Alloc(bool mark) {
    if (m_iItemsPerPage <= 0) return nullptr;
    if (++m_iAllocCount > m_iPeakAllocCount) m_iPeakAllocCount = m_iAllocCount;
    if (!m_pPartial) UseSparePage();
    PageNode_t* page = m_pPartial;
    void* item = page->m_Page.Alloc(mark);
    if (page->m_Page.GetUsedCount() >= m_iItemsPerPage) MovePage(page, m_pPartial, m_pFull);
    return item;
  }
  // False when no page of the group holds the address.
  bool Free(void* item, bool mark) {
    for (PageNode_t* page = m_pPartial; page; page = page->m_pNext) {
      if (!page->m_Page.Contains(item)) continue;
      page->m_Page.FreeContained(item, mark);
      --m_iAllocCount;
      if (page->m_Page.GetUsedCount() == 0) ReleaseEmptyPage(page);
      return true;
    }
    return FreeFromFullPage(item, mark);
  }
  bool Contains(const void* address) const;
  // Frees every page (partial, full and the spare); the allocation count becomes 0.
  void Clear();

  int GetAllocCount() const { return m_iAllocCount; }
  int GetPeakAllocCount() const { return m_iPeakAllocCount; }
  int GetItemsPerPage() const { return m_iItemsPerPage; }
  int GetItemSize() const { return m_iItemSize; }
  int GetPartialPageCount() const { return CountPages(m_pPartial); }
  int GetFullPageCount() const { return CountPages(m_pFull); }
  bool HasSparePage() const { return m_pSpare != nullptr; }

 private:
  struct PageNode_t {
    PageNode_t* m_pNext;
    PageNode_t* m_pPrev;
    GigaPoolStatic_c m_Page;
  };

  static int CountPages(const PageNode_t* head);
  static void Unlink(PageNode_t* node, PageNode_t*& head);
  static void PushFront(PageNode_t* node, PageNode_t*& head);
  static void MovePage(PageNode_t* node, PageNode_t*& from, PageNode_t*& to);
  static void FreePage(PageNode_t* node);
  PageNode_t* NewPage() const;
  // The spare page (a new one when there is none) becomes the first partial page.
  void UseSparePage();
  // An emptied partial page becomes the spare, or is freed when there is one.
  void ReleaseEmptyPage(PageNode_t* page);
  // The rest of Free: the full pages, then the spare (where an address was freed before).
  bool FreeFromFullPage(void* item, bool mark);

  int m_iAllocCount = 0;
  int m_iPeakAllocCount = 0;
  PageNode_t* m_pFull = nullptr;
  PageNode_t* m_pPartial = nullptr;
  PageNode_t* m_pSpare = nullptr;
  int m_iItemsPerPage = 0;
  int m_iItemSize = 0;
};

class StaticMemoryPool_c {
 public:
  static constexpr int kMaxGroups = 12;

  explicit StaticMemoryPool_c(const char* name = nullptr);
  StaticMemoryPool_c(const StaticMemoryPool_c&) = delete;
  StaticMemoryPool_c& operator=(const StaticMemoryPool_c&) = delete;
  ~StaticMemoryPool_c() { Clear(); }

  // Appends a group; a thirteenth group is fatal.
  void AddGroup(int itemSize, int count);
  // An item from the first group, in the order added, whose item size is at least the size.
  void* Alloc(int size, bool mark = false) {
    for (int i = 0; i < m_iGroupCount; ++i) {
      if (size < 0 || m_Groups[i].m_uItemSize < static_cast<uint32_t>(size)) continue;
      void* item = m_Groups[i].m_pGroup->Alloc(mark);
      if (!item) FailGroupTooSmall(i);
      return item;
    }
    FailTooBig(size);
  }
  // Returns the item to the first group whose pages hold it; false when none does.
  bool Free(void* item, bool mark = false) {
    for (int i = 0; i < m_iGroupCount; ++i)
      if (m_Groups[i].m_pGroup->Free(item, mark)) return true;
    return false;
  }
  // Clears and deletes every group; the owner uses a cleared pool no more.
  void Clear();

  const char* GetName() const { return m_szName; }
  int GetGroupCount() const { return m_iGroupCount; }
  MemoryPoolGroup_c* GetGroup(int index) const { return m_Groups[index].m_pGroup; }

 private:
  struct GroupEntry_t {
    uint32_t m_uCount;
    uint32_t m_uItemSize;
    MemoryPoolGroup_c* m_pGroup;
  };

  [[noreturn]] void FailTooBig(int size) const;
  [[noreturn]] void FailGroupTooSmall(int group) const;

  GroupEntry_t m_Groups[kMaxGroups] = {};
  int m_iGroupCount = 0;
  char m_szName[256] = {};
};
