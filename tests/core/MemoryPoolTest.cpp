// MemoryPoolTest.cpp -- pool pages, size groups and named pools: layout, reuse, counts, misuse.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "core/MemoryPool.h"

namespace {
// Checks a three-level allocator: pages split into blocks of 32 items with one use bit each,
// groups that add and drop pages for one item size, and named pools that pass a request to the
// first group it fits. The tests drive each level directly and read its counters, masks and list
// heads as items come and go. A foreign address makes Free return false, while misuse of an
// address inside a pool ends the program, so those cases run as exit tests.
bool Aligned16(const void* p) { return (reinterpret_cast<uintptr_t>(p) & 15) == 0; }
}  // namespace

TEST(GigaPoolStaticTest, CapacityRoundsUpToWholeBlocks) {
  GigaPoolStatic_c page;
  // A block is 32 items, one for each bit of its mask, so 33 items need two blocks and the
  // capacity becomes 64.
  page.Init(33, 16);
  EXPECT_EQ(page.GetCapacity(), 64);
  EXPECT_EQ(page.GetBlockCount(), 2);
  EXPECT_EQ(page.GetFirstFreeBlock(), 0);
  EXPECT_EQ(page.GetFirstFullBlock(), GigaPoolStatic_c::kNone);
}

TEST(GigaPoolStaticTest, FillingABlockMovesItToTheFullListAndBack) {
  GigaPoolStatic_c page;
  page.Init(64, 32);
  std::vector<void*> items;
  // The page has two blocks, so these 32 items fill block 0: its mask becomes all ones, it heads
  // the full list, and block 1 is left as the first free one.
  for (int i = 0; i < 32; ++i) {
    items.push_back(page.Alloc(false));
    // Items come out lowest first, one item size apart.
    EXPECT_EQ(static_cast<uint8_t*>(items[i]) - static_cast<uint8_t*>(items[0]), i * 32);
  }
  EXPECT_EQ(page.GetUseMask(0), 0xFFFFFFFFu);
  EXPECT_EQ(page.GetFirstFullBlock(), 0);
  EXPECT_EQ(page.GetFirstFreeBlock(), 1);

  // One clear bit is enough to move the block back, and it goes ahead of block 1.
  EXPECT_TRUE(page.Free(items[7], false));
  EXPECT_EQ(page.GetFirstFullBlock(), GigaPoolStatic_c::kNone);
  EXPECT_EQ(page.GetFirstFreeBlock(), 0);
  // The freed item is the lowest clear bit, so it is handed out again.
  EXPECT_EQ(page.Alloc(false), items[7]);
  EXPECT_EQ(page.GetUsedCount(), 32);
  EXPECT_EQ(page.GetPeakUsedCount(), 32);
}

TEST(GigaPoolStaticTest, FullPageGivesNullAndOutsideAddressesAreRefused) {
  GigaPoolStatic_c page;
  page.Init(32, 16);
  void* first = page.Alloc(true);
  EXPECT_TRUE(page.IsMarked(first));
  for (int i = 1; i < 32; ++i) ASSERT_NE(page.Alloc(false), nullptr);
  EXPECT_EQ(page.Alloc(false), nullptr);
  int local = 0;
  EXPECT_FALSE(page.Free(&local, false));
  // 32 * 16 = 512 bytes on is the first address past the page's items.
  EXPECT_FALSE(page.Free(static_cast<uint8_t*>(first) + 32 * 16, false));
  EXPECT_TRUE(page.Free(first, true));
  EXPECT_FALSE(page.IsMarked(first));
}

// A page holds the larger of 262144 bytes and a sixteenth of the group's bytes, divided by the
// item size and rounded up to a multiple of 32. For 5120 items of 1024 bytes that is 327680 / 1024
// = 320. A zero count or size gives 0.
TEST(MemoryPoolGroupTest, ItemsPerPageFollowsTheRule) {
  struct Case {
    int count, size, itemsPerPage;
  } cases[] = {
      {100, 64, 4096},     // max(6400 / 16, 262144) / 64
      {5120, 1024, 320},   // 5242880 / 16 = 327680 bytes
      {65536, 64, 4096},   // 4194304 / 16 = 262144 bytes exactly
      {712, 128, 2048},    // the small floor wins
      {2, 196608, 32},     // 262144 / 196608 = 1, rounded up to 32
      {45056, 512, 2816},  // 23068672 / 16 = 1441792 bytes
      {0, 64, 0},         {10, 0, 0},
  };
  for (const Case& c : cases) {
    MemoryPoolGroup_c group(c.count, c.size);
    EXPECT_EQ(group.GetItemsPerPage(), c.itemsPerPage) << c.count << " x " << c.size;
  }
}

TEST(MemoryPoolGroupTest, EmptiedPagesBecomeTheSpareThenAreFreed) {
  MemoryPoolGroup_c group(1, 8192);  // 32 items per page
  ASSERT_EQ(group.GetItemsPerPage(), 32);
  std::vector<void*> first, second;
  for (int i = 0; i < 32; ++i) first.push_back(group.Alloc(false));
  EXPECT_EQ(group.GetFullPageCount(), 1);
  EXPECT_EQ(group.GetPartialPageCount(), 0);
  for (int i = 0; i < 5; ++i) second.push_back(group.Alloc(false));
  EXPECT_EQ(group.GetPartialPageCount(), 1);
  EXPECT_EQ(group.GetAllocCount(), 37);

  // Freeing from the full page moves it to the front of the partial list.
  EXPECT_TRUE(group.Free(first[0], false));
  EXPECT_EQ(group.GetFullPageCount(), 0);
  EXPECT_EQ(group.GetPartialPageCount(), 2);
  // Emptying the second page makes it the spare.
  for (void* item : second) EXPECT_TRUE(group.Free(item, false));
  EXPECT_TRUE(group.HasSparePage());
  EXPECT_EQ(group.GetPartialPageCount(), 1);
  // Emptying the first page while a spare exists frees it.
  for (int i = 1; i < 32; ++i) EXPECT_TRUE(group.Free(first[i], false));
  EXPECT_EQ(group.GetPartialPageCount(), 0);
  EXPECT_TRUE(group.HasSparePage());
  EXPECT_EQ(group.GetAllocCount(), 0);
  EXPECT_EQ(group.GetPeakAllocCount(), 37);

  // The spare serves the next request.
  EXPECT_NE(group.Alloc(false), nullptr);
  EXPECT_FALSE(group.HasSparePage());
  int local = 0;
  EXPECT_FALSE(group.Free(&local, false));
  EXPECT_EQ(group.GetAllocCount(), 1);
  group.Clear();
  EXPECT_EQ(group.GetAllocCount(), 0);
  EXPECT_EQ(group.GetPartialPageCount(), 0);
}

TEST(StaticMemoryPoolTest, TakesTheFirstGroupThatFitsInTheOrderAdded) {
  StaticMemoryPool_c pool("decaltris");
  // AddGroup takes the item size and then the count. A request equal to the item size fits: 3072
  // stays in group 1, and 3073 goes on to group 2.
  pool.AddGroup(192, 4);
  pool.AddGroup(3072, 192);
  pool.AddGroup(6144, 192);
  void* small = pool.Alloc(100);
  void* mid = pool.Alloc(200);
  void* exact = pool.Alloc(3072);
  void* big = pool.Alloc(3073);
  EXPECT_TRUE(pool.GetGroup(0)->Contains(small));
  EXPECT_TRUE(pool.GetGroup(1)->Contains(mid));
  EXPECT_TRUE(pool.GetGroup(1)->Contains(exact));
  EXPECT_TRUE(pool.GetGroup(2)->Contains(big));
  EXPECT_EQ(pool.GetGroup(1)->GetAllocCount(), 2);
  EXPECT_STREQ(pool.GetName(), "decaltris");

  // Not the smallest that fits: the first in the order added.
  StaticMemoryPool_c unordered("unordered");
  unordered.AddGroup(1024, 8);
  unordered.AddGroup(64, 8);
  EXPECT_TRUE(unordered.GetGroup(0)->Contains(unordered.Alloc(32)));

  for (void* item : {small, mid, exact, big}) EXPECT_TRUE(pool.Free(item));
  int local = 0;
  EXPECT_FALSE(pool.Free(&local));
  EXPECT_EQ(pool.GetGroup(1)->GetAllocCount(), 0);
}

TEST(StaticMemoryPoolTest, ItemsAreAlignedDistinctAndReused) {
  StaticMemoryPool_c pool("animinstdata");
  for (auto [size, count] : {std::pair{64, 4608}, {128, 64}, {256, 64}, {512, 45056}, {1024, 64}})
    pool.AddGroup(size, count);
  std::set<void*> seen;
  std::vector<void*> items;
  // The sizes are 16, 216, 416, 616 and 816 in turn, 1000 requests each, so the last two put 2000
  // items into the 1024-byte group, which was added with a count of 64. The count shapes the page
  // size and does not limit the group.
  for (int i = 0; i < 5000; ++i) {
    void* item = pool.Alloc(16 + (i % 5) * 200);
    ASSERT_TRUE(Aligned16(item));
    ASSERT_TRUE(seen.insert(item).second) << "handed out twice";
    items.push_back(item);
  }
  for (size_t i = 0; i < items.size(); i += 2) ASSERT_TRUE(pool.Free(items[i]));
  // Freed items come back before any new memory.
  for (size_t i = 0; i < items.size(); i += 2) {
    // The sizes repeat those of the first pass, so each request goes to a group that still has a
    // freed item.
    void* again = pool.Alloc(16 + (i % 5) * 200);
    EXPECT_TRUE(seen.count(again));
  }
  pool.Clear();
  EXPECT_EQ(pool.GetGroupCount(), 0);
}

TEST(StaticMemoryPoolTest, LongNamesAreCutAt255) {
  std::string name(300, 'n');
  StaticMemoryPool_c pool(name.c_str());
  EXPECT_EQ(std::string(pool.GetName()).size(), 255u);
  StaticMemoryPool_c unnamed(nullptr);
  EXPECT_STREQ(unnamed.GetName(), "");
}

TEST(MemoryPoolDeathTest, MisuseIsFatalWithAMessage) {
  EXPECT_EXIT(
      {
        StaticMemoryPool_c pool("scenefx");
        pool.AddGroup(1024, 5120);
        pool.Alloc(1025);
      },
      testing::ExitedWithCode(1), "pool scenefx: allocation size 1025 too big");
  EXPECT_EXIT(
      {
        StaticMemoryPool_c pool("empty");
        pool.Alloc(16);
      },
      testing::ExitedWithCode(1), "pool empty: allocation size 16 too big");
  // A count of 0 gives 0 items per page, so the request fits the group's size but the group has no
  // page to serve it from.
  EXPECT_EXIT(
      {
        StaticMemoryPool_c pool("zero");
        pool.AddGroup(64, 0);
        pool.Alloc(16);
      },
      testing::ExitedWithCode(1), "pool zero: 64 bytes group too small \\(0 items\\)");
  // The emptied page is kept as the spare, so the address still belongs to the pool and the second
  // Free is fatal instead of returning false.
  EXPECT_EXIT(
      {
        StaticMemoryPool_c pool("twice");
        pool.AddGroup(64, 100);
        void* item = pool.Alloc(64);
        pool.Free(item);
        pool.Free(item);
      },
      testing::ExitedWithCode(1), "is not in use");
  EXPECT_EXIT(
      {
        StaticMemoryPool_c pool("inner");
        pool.AddGroup(64, 100);
        void* item = pool.Alloc(64);
        pool.Free(static_cast<char*>(item) + 8);
      },
      testing::ExitedWithCode(1), "is not the start of an item");
  // A page here holds 4096 items of 64 bytes, so item 40 lies on it and at a proper start, but its
  // use bit is clear.
  EXPECT_EXIT(
      {
        StaticMemoryPool_c pool("unused");
        pool.AddGroup(64, 100);
        void* item = pool.Alloc(64);
        // An item of a live page that was never handed out.
        pool.Free(static_cast<char*>(item) + 64 * 40);
      },
      testing::ExitedWithCode(1), "is not in use");
  // A page whose blocks cannot be linked with 16-bit indices, or whose size overflows.
  EXPECT_EXIT(
      {
        GigaPoolStatic_c page;
        page.Init(65536 * 32, 16);
      },
      testing::ExitedWithCode(1), "pool page of 2097152 items of 16 bytes is too large");
  // 1 << 20 items make 32768 blocks, few enough to link, but at 4096 bytes each they come to 2^32
  // bytes, more than 32 bits can hold. The case before has 65536 blocks in only 32 MiB.
  EXPECT_EXIT(
      {
        GigaPoolStatic_c page;
        page.Init(1 << 20, 4096);
      },
      testing::ExitedWithCode(1), "is too large");
  EXPECT_EXIT(
      {
        StaticMemoryPool_c pool("many");
        for (int i = 0; i < 13; ++i) pool.AddGroup(16 * (i + 1), 1);
      },
      testing::ExitedWithCode(1), "pool many: more than 12 groups");
}
