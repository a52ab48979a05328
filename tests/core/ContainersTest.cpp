// ContainersTest.cpp -- intrusive lists, byte blocks, bit arrays and matrices, the land grid.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/BitArray.h"
#include "core/ByteBlock.h"
#include "core/LandGrid.h"
#include "core/LinkedList.h"
#include "core/Memory.h"

namespace {
// The list templates work on the node's own m_pNext and m_pPrev. The words in front keep the links
// away from offset zero, so code that expects them at the start of a node would fail.
struct Node_t {
  int m_iOwnerWord[2];
  Node_t* m_pNext;
  Node_t* m_pPrev;
};

struct ChainOwner_t;
// Each node points back to its owner, which is how ChainFree can reach and clear m_pChain when
// given just the first node.
struct ChainNode_t {
  int m_iValue;
  ChainNode_t* m_pNext;
  ChainOwner_t* m_pOwner;
};
struct ChainOwner_t {
  ChainNode_t* m_pChain;
};

// Follows m_pNext alone, so the tests check m_pPrev separately. A list linked into a ring would
// never end here.
std::vector<Node_t*> Walk(Node_t* head) {
  std::vector<Node_t*> nodes;
  for (Node_t* n = head; n; n = n->m_pNext) nodes.push_back(n);
  return nodes;
}
}  // namespace

TEST(ContainersTest, TailListAppendReturnsTheHead) {
  Node_t a{}, b{}, c{};
  a.m_pPrev = &c;  // stale links are overwritten
  // The type is spelled out because it cannot be deduced from nullptr. The caller must keep the
  // returned head, since appending to an empty list makes the new node the head.
  Node_t* head = TailListAppend<Node_t>(nullptr, &a);
  EXPECT_EQ(head, &a);
  EXPECT_EQ(a.m_pPrev, nullptr);
  head = TailListAppend(head, &b);
  head = TailListAppend(head, &c);
  EXPECT_EQ(head, &a);
  EXPECT_EQ(Walk(head), (std::vector<Node_t*>{&a, &b, &c}));
  EXPECT_EQ(c.m_pPrev, &b);
}

TEST(ContainersTest, HeadTailListLinksAndUnlinksAtEveryPlace) {
  Node_t a{}, b{}, c{};
  HeadTailList_T<Node_t> list;
  list.Append(&a);
  list.Append(&b);
  list.Append(&c);
  // Unlinking joins the neighbours and nulls the node's own links, so b can be appended again
  // further down.
  list.Unlink(&b);  // middle
  EXPECT_EQ(Walk(list.m_pHead), (std::vector<Node_t*>{&a, &c}));
  EXPECT_EQ(b.m_pNext, nullptr);
  EXPECT_EQ(b.m_pPrev, nullptr);
  EXPECT_EQ(c.m_pPrev, &a);
  list.Unlink(&a);  // head
  EXPECT_EQ(list.m_pHead, &c);
  EXPECT_EQ(c.m_pPrev, nullptr);
  list.Append(&b);
  list.Unlink(&b);  // tail
  EXPECT_EQ(list.m_pTail, &c);
  list.Unlink(&c);  // the last one
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(list.m_pTail, nullptr);
}

TEST(ContainersTest, FreeingAChainClearsItsOwnersPointer) {
  ChainOwner_t owner{};
  // Built back to front, as the first node needs the second's address. The nodes come from new
  // because ChainFree deletes them.
  auto* second = new ChainNode_t{2, nullptr, &owner};
  auto* first = new ChainNode_t{1, second, &owner};
  owner.m_pChain = first;
  ChainFree(first);  // deletes both nodes (ASan reports a use after free)
  EXPECT_EQ(owner.m_pChain, nullptr);
  ChainFree<ChainNode_t>(nullptr);
}

TEST(ContainersTest, ByteBlockPositionStaysInsideTheBuffer) {
  const char text[] = "packet bytes";
  // The size counts the terminating zero, 13 bytes in all, so 6 remain after advancing by 7. The
  // block holds a copy, not the caller's pointer.
  auto* block = new ByteBlock_c(text, sizeof(text));
  EXPECT_EQ(block->GetSize(), sizeof(text));
  EXPECT_EQ(block->m_dTime, 0.0);
  EXPECT_NE(block->GetData(), reinterpret_cast<const uint8_t*>(text));
  EXPECT_EQ(std::memcmp(block->GetData(), text, sizeof(text)), 0);
  block->Advance(7);
  EXPECT_EQ(block->GetCurrent(), block->GetData() + 7);
  EXPECT_EQ(block->GetRemaining(), sizeof(text) - 7);
  block->Advance(1000);  // stops at the end
  EXPECT_EQ(block->GetRemaining(), 0u);
  // In 32 bits, 13 + 0xFFFFFFFF wraps to 12, so a limit tested on the sum would move the position
  // back instead of holding it at the end.
  block->Advance(0xFFFFFFFFu);
  EXPECT_EQ(block->GetPosition(), block->GetSize());
  block->SetPosition(3);
  EXPECT_EQ(block->GetRemaining(), sizeof(text) - 3);
  block->SetPosition(500);
  EXPECT_EQ(block->GetRemaining(), 0u);
  delete block;

  ByteBlock_c empty(64u);
  EXPECT_EQ(empty.GetPosition(), 0u);
  EXPECT_EQ(empty.GetRemaining(), 64u);
  std::memset(empty.GetCurrent(), 1, empty.GetRemaining());  // the whole buffer is writable
}

TEST(ContainersTest, BitArrayGrowsToHoldTheBitSet) {
  BitArray_c bits;
  EXPECT_FALSE(bits.Get(0));
  bits.Set(5, false);  // clearing outside the array does nothing
  EXPECT_EQ(bits.GetSize(), 0);
  // Bit 20 needs 21 bits, rounded up to 3 bytes or 24 bits. It lies in byte 20 / 8 = 2.
  bits.Set(20, true);
  EXPECT_EQ(bits.GetSize(), 24);
  EXPECT_TRUE(bits.Get(20));
  EXPECT_FALSE(bits.Get(23));
  EXPECT_FALSE(bits.Get(24));
  EXPECT_FALSE(bits.Get(-1));
  EXPECT_EQ(bits.GetData()[2], 0x08);  // most significant bit first: bit 20 is 128 >> 4
  bits.Set(0, true);
  EXPECT_EQ(bits.GetData()[0], 0x80);
  bits.Set(-3, true);  // refused, never written before the block
  bits.Set(20, false);
  EXPECT_FALSE(bits.Get(20));
  bits.Resize(8);  // grows only
  EXPECT_EQ(bits.GetSize(), 24);
  // 25 bits round up to 4 bytes, and bit 0 must survive the growth.
  bits.Resize(25);
  EXPECT_EQ(bits.GetSize(), 32);
  EXPECT_TRUE(bits.Get(0));
  bits.Free();
  EXPECT_EQ(bits.GetSize(), 0);
  EXPECT_FALSE(bits.Get(0));
}

TEST(ContainersTest, BitMatrixRowsAndAssignment) {
  BitMatrix_c m;
  m.Create(16, 3);
  m.Set(9, 2, true);
  EXPECT_TRUE(m.Get(9, 2));
  // A row of 16 bits takes 2 bytes, so row 2 starts at byte 4. Bit 9 is in the row's second byte,
  // as 128 >> 1.
  EXPECT_EQ(m.GetData()[2 * 2 + 1], 0x40);
  // Each point is one step past a different edge. Without a check on x itself, (16, 0) would land
  // on the first bit of row 1.
  for (auto [x, y] : {std::pair{-1, 0}, {16, 0}, {0, 3}, {0, -1}}) {
    EXPECT_FALSE(m.Get(x, y));
    m.Set(x, y, true);  // outside: nothing written
  }
  BitMatrix_c copy;
  copy.Create(8, 1);
  // Assign takes over the source's size, 8x1 becoming 16x3, and copies the bits into storage of
  // its own.
  copy.Assign(m);
  EXPECT_EQ(copy.GetWidth(), 16);
  EXPECT_EQ(copy.GetHeight(), 3);
  EXPECT_TRUE(copy.Get(9, 2));
  EXPECT_NE(copy.GetData(), m.GetData());

  // A width that is not whole bytes keeps only its whole bytes in each row.
  BitMatrix_c odd;
  // 12 / 8 gives one byte per row, so columns 8 to 11 have no storage: setting 11 is ignored and 7
  // is the last usable column.
  odd.Create(12, 2);
  odd.Set(11, 1, true);
  EXPECT_FALSE(odd.Get(11, 1));
  odd.Set(7, 1, true);
  EXPECT_TRUE(odd.Get(7, 1));

  BitMatrix_c none;
  // Assigning a matrix that was never created drops the old bits and leaves no data.
  copy.Assign(none);
  EXPECT_EQ(copy.GetData(), nullptr);
  m.Free();
  EXPECT_EQ(m.GetWidth(), 0);
  EXPECT_EQ(m.GetHeight(), 0);
  EXPECT_EQ(m.GetData(), nullptr);
}

TEST(ContainersTest, LandGridFreeReleasesOnce) {
  g_iLandGridRowCount = 3;
  g_iLandGridRowLength = 40;
  // The row table and the rows are separate blocks, and LandGridFree releases both kinds.
  g_ppLandGridRows = static_cast<void**>(MemAlloc(3 * sizeof(void*)));
  g_ppLandGridRows[0] = MemAlloc(40);
  g_ppLandGridRows[1] = nullptr;  // a row that is not present
  g_ppLandGridRows[2] = MemAlloc(40);
  LandGridFree();
  EXPECT_EQ(g_ppLandGridRows, nullptr);
  // The counts outlive the grid, so a null table pointer, not a zero count, marks that there is no
  // grid. The second call relies on this: it still sees a count of 3.
  EXPECT_EQ(g_iLandGridRowCount, 3);
  EXPECT_EQ(g_iLandGridRowLength, 40);
  LandGridFree();  // no grid: nothing (ASan reports a double free otherwise)
  EXPECT_EQ(g_ppLandGridRows, nullptr);
}
