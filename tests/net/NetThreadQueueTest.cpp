// NetThreadQueueTest.cpp -- the link queue: fill and wrap, empty pushes, pops, the stream split.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/Memory.h"
#include "net/NetThreadQueue.h"

namespace {
// Neighbouring bytes differ by 7 and the pattern repeats only after 256 bytes, so shifted or
// swapped pieces show up in a comparison. The seed tells messages apart.
std::vector<uint8_t> Bytes(int count, int seed) {
  std::vector<uint8_t> bytes(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) bytes[static_cast<size_t>(i)] = static_cast<uint8_t>(i * 7 + seed);
  return bytes;
}

// Pop gives 0 for an empty queue and -1 for a message longer than the buffer, and both come back
// from here as an empty vector. Tests that must tell them apart call Pop directly.
std::vector<uint8_t> PopBytes(NetThreadQueue_c& queue, int capacity = kNetMaxMessageSize) {
  std::vector<uint8_t> buffer(static_cast<size_t>(capacity));
  int32_t length = queue.Pop(buffer.data(), capacity);
  buffer.resize(length > 0 ? static_cast<size_t>(length) : 0);
  return buffer;
}

// A stream entry: the length's two bytes, high first, and the bytes.
void AppendFramed(std::vector<uint8_t>& stream, const std::vector<uint8_t>& message, int declared = -1) {
  // A declared length lets the header differ from the bytes that follow. 12001 is 0x2EE1 and is
  // written as 2E E1.
  const int length = declared < 0 ? static_cast<int>(message.size()) : declared;
  stream.push_back(static_cast<uint8_t>(length >> 8));
  stream.push_back(static_cast<uint8_t>(length & 0xFF));
  stream.insert(stream.end(), message.begin(), message.end());
}
}  // namespace

TEST(NetThreadQueueTest, AMessageOfExactlyTheFreeBytesFillsItAndNothingMoreFits) {
  NetThreadLocalQueue_c queue(64);
  // An entry is a header of two bytes and the body, so 62 bytes take up all 64.
  const std::vector<uint8_t> message = Bytes(62, 1);
  ASSERT_TRUE(queue.Push(message.data(), 62));
  EXPECT_EQ(queue.GetFree(), 0);
  // The positions are equal both when the queue is full and when it is empty, so the queue must
  // not decide emptiness from them alone.
  EXPECT_FALSE(queue.IsEmpty());
  EXPECT_EQ(queue.GetReadPosition(), queue.GetWritePosition());  // full looks like empty by position
  const uint8_t one = 9;
  EXPECT_FALSE(queue.Push(&one, 1));
  EXPECT_EQ(PopBytes(queue), message);
  EXPECT_TRUE(queue.IsEmpty());
  EXPECT_EQ(queue.GetFree(), 64);
}

TEST(NetThreadQueueTest, HeadersAndBodiesAcrossTheEndReadBackUnchanged) {
  // A first message of 13, 20 or 29 bytes puts the second one's body across the end early, late,
  // or its header's two bytes on either side of it.
  for (int lead : {13, 20, 29}) {
    // The first entry moves the start to lead + 2. With 13 the second body begins at 17 and leaves
    // one byte for the front; with 20 it begins at 24 and splits into 8 and 8; with 29 the header
    // lies at 31 and 0.
    SCOPED_TRACE(lead);
    NetThreadLocalQueue_c queue(32);
    const std::vector<uint8_t> first = Bytes(lead, 3);
    ASSERT_TRUE(queue.Push(first.data(), lead));
    ASSERT_EQ(PopBytes(queue), first);
    const std::vector<uint8_t> second = Bytes(16, 5);
    ASSERT_TRUE(queue.Push(second.data(), 16));
    const uint8_t tail[4] = {1, 2, 3, 4};
    // The two parts form one message under a single header, as the one pop of four bytes below
    // shows.
    ASSERT_TRUE(queue.PushTwoParts(tail, 2, tail + 2, 2));
    EXPECT_EQ(PopBytes(queue), second);
    EXPECT_EQ(PopBytes(queue), std::vector<uint8_t>(tail, tail + 4));
    EXPECT_EQ(queue.GetFree(), 32);
  }
}

TEST(NetThreadQueueTest, PushesOfNothingSucceedAndStoreNothing) {
  NetThreadLocalQueue_c queue(32);
  const uint8_t byte = 1;
  EXPECT_TRUE(queue.Push(&byte, 0));
  EXPECT_TRUE(queue.Push(&byte, -5));
  EXPECT_TRUE(queue.PushTwoParts(&byte, 0, &byte, -1));
  EXPECT_TRUE(queue.IsEmpty());
  // The write position has not moved, so not even a header was stored. An entry of length 0 would
  // make Pop return 0, the same as an empty queue.
  EXPECT_EQ(queue.GetWritePosition(), 0);
  // A negative part adds nothing to the other.
  ASSERT_TRUE(queue.PushTwoParts(&byte, -3, &byte, 1));
  EXPECT_EQ(PopBytes(queue), std::vector<uint8_t>{1});
  // Nor does a part without bytes, whatever length it claims: the header tells only what was
  // written, so the next message still reads back whole.
  EXPECT_TRUE(queue.Push(nullptr, 5));
  EXPECT_TRUE(queue.IsEmpty());
  // The header has to say 1 here. With 8 the next pop would run on into the entry that follows.
  ASSERT_TRUE(queue.PushTwoParts(&byte, 1, nullptr, 7));
  const std::vector<uint8_t> after = Bytes(3, 2);
  ASSERT_TRUE(queue.Push(after.data(), 3));
  EXPECT_EQ(PopBytes(queue), std::vector<uint8_t>{1});
  EXPECT_EQ(PopBytes(queue), after);
  EXPECT_TRUE(queue.IsEmpty());
}

TEST(NetThreadQueueTest, MessagesLongerThanTheHeaderAllowsAreRefusedWhole) {
  NetThreadLocalQueue_c queue;
  // One byte over the longest message, which is 12000.
  const std::vector<uint8_t> big = Bytes(12001, 2);
  EXPECT_FALSE(queue.Push(big.data(), 12001));
  // Each part would be allowed alone; their sum of 12001 is what counts.
  EXPECT_FALSE(queue.PushTwoParts(big.data(), 6001, big.data(), 6000));
  // Two parts of near 2^31 bytes each would overflow a 32-bit sum into a small length.
  EXPECT_FALSE(queue.PushTwoParts(big.data(), INT32_MAX, big.data(), INT32_MAX));
  // The refused pushes left nothing behind, neither a header nor a first part.
  EXPECT_TRUE(queue.IsEmpty());
  EXPECT_TRUE(queue.Push(big.data(), 12000));
  EXPECT_EQ(PopBytes(queue), std::vector<uint8_t>(big.begin(), big.begin() + 12000));
}

TEST(NetThreadQueueTest, PopsOfAnEmptyQueueAndIntoAShortBuffer) {
  NetThreadLocalQueue_c queue(256);
  uint8_t buffer[16];
  EXPECT_EQ(queue.Pop(buffer, sizeof(buffer)), 0);
  // A value other than 0, so that the check below shows PopAlloc writing the length even when it
  // returns null.
  int32_t length = 7;
  EXPECT_EQ(queue.PopAlloc(&length), nullptr);
  EXPECT_EQ(length, 0);

  const std::vector<uint8_t> longer = Bytes(20, 1), next = Bytes(5, 2);
  queue.Push(longer.data(), 20);
  queue.Push(next.data(), 5);
  // The buffer of 16 is too short for 20 bytes. The message is gone afterwards, so the caller
  // cannot try again with a larger buffer, and the next pop returns the next message.
  EXPECT_EQ(queue.Pop(buffer, sizeof(buffer)), -1);  // dropped whole
  EXPECT_EQ(PopBytes(queue, 16), next);
  EXPECT_TRUE(queue.IsEmpty());

  queue.Push(longer.data(), 20);
  void* block = queue.PopAlloc(&length);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(length, 20);
  EXPECT_EQ(std::memcmp(block, longer.data(), 20), 0);
  // The block from PopAlloc belongs to the caller, who gives it back with MemFree.
  MemFree(block);
}

TEST(NetThreadQueueTest, TheStreamSplitConsumesWholeMessagesOnly) {
  const std::vector<uint8_t> a = Bytes(10, 1), b = Bytes(300, 2), c = Bytes(40, 3);
  struct Case_t {
    const char* name;
    std::vector<uint8_t> stream;
    // Counts headers as well as bodies, so it is the offset at which the caller has to go on.
    int32_t consumed;
    std::vector<std::vector<uint8_t>> stored;
  };
  std::vector<uint8_t> twoAndAHalf;
  AppendFramed(twoAndAHalf, a);
  AppendFramed(twoAndAHalf, b);
  AppendFramed(twoAndAHalf, c);
  // The entries take 12, 302 and 42 bytes. Cutting 20 leaves 22 bytes of the third, which stay
  // unconsumed behind offset 314.
  twoAndAHalf.resize(twoAndAHalf.size() - 20);
  std::vector<uint8_t> badHeader;
  AppendFramed(badHeader, a);
  // The split stops in front of the bad header: the 12 bytes of the first entry are consumed, the
  // two of the header are not.
  AppendFramed(badHeader, c, 12001);
  std::vector<uint8_t> zeroEntry;
  // An entry of length 0 is consumed as its two header bytes but puts no message in the queue.
  AppendFramed(zeroEntry, {});
  AppendFramed(zeroEntry, a);
  AppendFramed(zeroEntry, {});
  std::vector<uint8_t> loneHeaderByte;
  AppendFramed(loneHeaderByte, a);
  // One byte is not enough to know the length, so it is left for the caller to offer again with
  // the rest.
  loneHeaderByte.push_back(0);
  const std::vector<Case_t> cases = {
      {"two whole and half of a third", twoAndAHalf, 2 + 10 + 2 + 300, {a, b}},
      {"a header of 12001 bytes", badHeader, 12, {a}},
      {"zero-length entries", zeroEntry, 2 + 2 + 10 + 2, {a}},
      {"half of the next header", loneHeaderByte, 12, {a}},
      {"one byte", {0}, 0, {}},
  };
  for (const Case_t& test : cases) {
    SCOPED_TRACE(test.name);
    NetThreadLocalQueue_c queue(4096);
    EXPECT_EQ(queue.PushStream(test.stream.data(), static_cast<int32_t>(test.stream.size())), test.consumed);
    for (const auto& message : test.stored) EXPECT_EQ(PopBytes(queue), message);
    EXPECT_TRUE(queue.IsEmpty());
  }
}

TEST(NetThreadQueueTest, TheStreamSplitStopsAtAMessageThatFindsNoRoom) {
  // The first entry takes 22 of the 32 bytes. The 10 that are left cannot hold the second, which
  // needs 22 as well.
  NetThreadLocalQueue_c queue(32);
  const std::vector<uint8_t> a = Bytes(20, 1), b = Bytes(20, 2);
  std::vector<uint8_t> stream;
  AppendFramed(stream, a);
  AppendFramed(stream, b);
  EXPECT_EQ(queue.PushStream(stream.data(), static_cast<int32_t>(stream.size())), 22);
  EXPECT_EQ(PopBytes(queue), a);
  // The caller offers the tail again once there is room.
  EXPECT_EQ(queue.PushStream(stream.data() + 22, 22), 22);
  EXPECT_EQ(PopBytes(queue), b);
}

TEST(NetThreadQueueTest, TheLogQueueLocksAndHoldsMessagesAsTheLinkQueueDoes) {
  // PopBytes takes a reference to NetThreadQueue_c, so this queue is read through the same
  // interface as the link queue.
  NetThreadCommonQueue_c queue;
  EXPECT_EQ(queue.GetCapacity(), 98304);
  const std::vector<uint8_t> message = Bytes(100, 4);
  ASSERT_TRUE(queue.Push(message.data(), 100));
  EXPECT_EQ(PopBytes(queue), message);
  queue.Push(message.data(), 100);
  // Reset drops the message still waiting and gives back its bytes.
  queue.Reset();
  EXPECT_TRUE(queue.IsEmpty());
  EXPECT_EQ(queue.GetFree(), 98304);
}
