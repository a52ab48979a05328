// NetThreadMemoryTest.cpp -- the packet heap: block sizes, first fit from the tail, splitting,
// merging on release, its walk against a model, and exhaustion.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "net/NetThreadMemory.h"

namespace {
uint32_t WordAt(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
}  // namespace

TEST(NetThreadMemoryTest, BlocksAreRoundedGuardedSplitAndMergedBack) {
  NetThreadMemory_c heap(1024);
  ASSERT_TRUE(heap.Check());
  EXPECT_EQ(heap.GetFreeBytes(), 1024);

  struct Case {
    int32_t request;
    uint32_t block;
  };
  // n rounded up to 4, plus 12, at least 24.
  const Case cases[] = {{0, 24}, {1, 24}, {12, 24}, {13, 28}, {100, 112}, {1392, 1404}};
  for (const Case& c : cases) {
    NetThreadMemory_c one(4096);
    uint8_t* p = nullptr;
    one.Allocate(&p, c.request);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(WordAt(p - 8), c.block) << c.request;
    EXPECT_EQ(WordAt(p - 4), NetThreadMemory_c::kUsedGuard);
    EXPECT_EQ(WordAt(p - 8 + c.block - 4), NetThreadMemory_c::kUsedGuard);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 4, 0u);
    EXPECT_EQ(one.GetFreeBytes(), 4096 - static_cast<int32_t>(c.block));
    EXPECT_TRUE(one.Check());
  }

  // Three blocks from the front of the region; the rest stays one free block behind them.
  uint8_t *a = nullptr, *b = nullptr, *c = nullptr;
  heap.Allocate(&a, 100);
  heap.Allocate(&b, 100);
  heap.Allocate(&c, 100);
  EXPECT_EQ(b, a + 112);
  EXPECT_EQ(c, b + 112);
  EXPECT_EQ(heap.GetFreeBytes(), 1024 - 336);
  uint8_t* const regionStart = a;
  // Releasing the middle and then its neighbours merges all of it back into one block.
  heap.Release(&b);
  EXPECT_EQ(b, nullptr);
  EXPECT_TRUE(heap.Check());
  heap.Release(&a);
  EXPECT_TRUE(heap.Check());
  heap.Release(&c);
  EXPECT_TRUE(heap.Check());
  EXPECT_EQ(heap.GetFreeBytes(), 1024);
  uint8_t* whole = nullptr;
  heap.Allocate(&whole, 1024 - 12);
  EXPECT_EQ(whole, regionStart);
  // Allocating into a holder first gives its block back; a null holder releases nothing.
  heap.Allocate(&whole, 40);
  EXPECT_EQ(heap.GetFreeBytes(), 1024 - 52);
  uint8_t* none = nullptr;
  heap.Release(&none);
  heap.Release(nullptr);
  EXPECT_TRUE(heap.Check());
}

TEST(NetThreadMemoryTest, ARemainderTooSmallToSplitStaysWithTheBlock) {
  NetThreadMemory_c heap(64);
  uint8_t* p = nullptr;
  // 40 + 12 = 52: the 12 bytes left over cannot hold a free block.
  heap.Allocate(&p, 40);
  EXPECT_EQ(WordAt(p - 8), 64u);
  EXPECT_EQ(heap.GetFreeBytes(), 0);
  EXPECT_TRUE(heap.Check());
  heap.Release(&p);
  EXPECT_EQ(heap.GetFreeBytes(), 64);
  EXPECT_TRUE(heap.Check());
}

TEST(NetThreadMemoryTest, FirstFitScansFromTheTailAndReleasedBlocksGoToTheHead) {
  NetThreadMemory_c heap(2000);
  uint8_t* p[6] = {};
  for (uint8_t*& q : p) heap.Allocate(&q, 100);
  // Free 1 and 3 (not touching each other): the list becomes 3, 1, rest (the rest was the tail).
  heap.Release(&p[1]);
  heap.Release(&p[3]);
  uint8_t* q = nullptr;
  // The tail is the big remainder: a fitting request comes from it, not from the freed holes.
  heap.Allocate(&q, 100);
  EXPECT_EQ(q, p[5] + 112);
  // Use up the remainder but for two small blocks' worth, so that the holes come next.
  uint8_t* big = nullptr;
  heap.Allocate(&big, heap.GetFreeBytes() - 2 * 112 - 12);
  uint8_t* r = nullptr;
  heap.Allocate(&r, 100);
  // Scanning from the tail towards the head meets block 1 before block 3.
  EXPECT_EQ(r, p[0] + 112);
  EXPECT_TRUE(heap.Check());
}

TEST(NetThreadMemoryTest, RandomTrafficAgreesWithAModelOfLiveBlocks) {
  constexpr int32_t kRegion = 1 << 16;
  NetThreadMemory_c heap(kRegion);
  std::mt19937 random(7);
  struct Live {
    uint8_t* data;
    int32_t size;
    uint8_t fill;
  };
  std::vector<Live> live;
  int64_t used = 0;
  for (int step = 0; step < 20000; ++step) {
    const bool allocate = live.empty() || (random() % 100 < 55 && used < kRegion / 2);
    if (allocate) {
      Live block{nullptr, static_cast<int32_t>(random() % 1400), static_cast<uint8_t>(random())};
      heap.Allocate(&block.data, block.size);
      std::memset(block.data, block.fill, static_cast<size_t>(block.size));
      used += WordAt(block.data - 8);
      live.push_back(block);
    } else {
      const size_t i = random() % live.size();
      for (int32_t k = 0; k < live[i].size; ++k) ASSERT_EQ(live[i].data[k], live[i].fill) << step;
      used -= WordAt(live[i].data - 8);
      heap.Release(&live[i].data);
      live[i] = live.back();
      live.pop_back();
    }
    ASSERT_EQ(heap.GetFreeBytes(), kRegion - used) << step;
    if (step % 97 == 0) {
      ASSERT_TRUE(heap.Check()) << step;
    }
  }
  for (Live& block : live) heap.Release(&block.data);
  EXPECT_EQ(heap.GetFreeBytes(), kRegion);
  EXPECT_TRUE(heap.Check());
}

TEST(NetThreadMemoryDeathTest, ExhaustionIsFatal) {
  EXPECT_EXIT(
      {
        NetThreadMemory_c heap(256);
        uint8_t* a = nullptr;
        uint8_t* b = nullptr;
        heap.Allocate(&a, 100);
        heap.Allocate(&b, 200);
      },
      testing::ExitedWithCode(1), "NetThreadMemory_c: No memory available, size=200");
}
