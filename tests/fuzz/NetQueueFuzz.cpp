// NetQueueFuzz.cpp -- fuzz target: the link queue's stream split and pops on any bytes.
//
// The input is [capacity code][chunk code] and a stream of length-prefixed messages, offered to
// PushStream in chunks (the unconsumed tail again with the next chunk, as a reader of a byte
// stream does), with pops between the chunks into buffers of varying size. What comes out must
// be exactly the consumed stream's messages in order (a message longer than the buffer dropped
// whole, reported -1), the free count must stay within the capacity, and nothing may be stored
// past a full queue.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <vector>

#include "net/NetThreadQueue.h"

namespace {
struct Checker_t {
  NetThreadLocalQueue_c queue;
  std::deque<std::vector<uint8_t>> expected;
  explicit Checker_t(int32_t capacity) : queue(capacity) {}

  void Consumed(const uint8_t* bytes, int32_t count) {
    for (int32_t p = 0; p + 2 <= count;) {
      const int32_t length = bytes[p] * 256 + bytes[p + 1];
      p += 2;
      if (p + length > count) std::abort();  // a message consumed only in part
      if (length > 0) expected.emplace_back(bytes + p, bytes + p + length);
      p += length;
    }
  }

  void PopOne(int32_t capacity) {
    static std::vector<uint8_t> buffer(kNetMaxMessageSize);
    const int32_t length = queue.Pop(buffer.data(), capacity);
    if (length == 0) {
      if (!expected.empty() || !queue.IsEmpty()) std::abort();
      return;
    }
    if (expected.empty()) std::abort();
    const std::vector<uint8_t> next = expected.front();
    expected.pop_front();
    if (length == -1) {
      if (static_cast<int32_t>(next.size()) <= capacity) std::abort();
    } else if (length != static_cast<int32_t>(next.size()) ||
               std::memcmp(buffer.data(), next.data(), next.size())) {
      std::abort();
    }
  }

  void CheckFree() const {
    int64_t used = 0;
    for (const auto& message : expected) used += static_cast<int64_t>(message.size()) + 2;
    if (queue.GetFree() < 0 || queue.GetFree() != queue.GetCapacity() - used) std::abort();
  }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2 || size > 1 << 20) return 0;
  const int32_t capacity = 16 + data[0] * 64;
  const int32_t chunk = 1 + data[1] * 16;
  Checker_t checker(capacity);
  std::vector<uint8_t> pending;
  size_t offset = 2;
  int round = 0;
  while (offset < size || !pending.empty()) {
    const size_t take = std::min(size - offset, static_cast<size_t>(chunk));
    pending.insert(pending.end(), data + offset, data + offset + take);
    offset += take;
    const int32_t consumed = checker.queue.PushStream(pending.data(), static_cast<int32_t>(pending.size()));
    if (consumed < 0 || consumed > static_cast<int32_t>(pending.size())) std::abort();
    checker.Consumed(pending.data(), consumed);
    pending.erase(pending.begin(), pending.begin() + consumed);
    checker.CheckFree();
    // Pop one or two messages into buffers from tiny to whole.
    const int32_t popCapacity = (round % 3 == 0) ? 8 : kNetMaxMessageSize;
    checker.PopOne(popCapacity);
    if (round % 2) checker.PopOne(kNetMaxMessageSize);
    checker.CheckFree();
    ++round;
    // A stalled stream (a bad header, or a message that can never fit) ends the input once the
    // queue is drained.
    if (offset >= size && consumed == 0 && checker.queue.IsEmpty()) break;
  }
  while (!checker.queue.IsEmpty()) checker.PopOne(kNetMaxMessageSize);
  if (!checker.expected.empty()) std::abort();
  return 0;
}
