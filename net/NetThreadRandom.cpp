// NetThreadRandom.cpp -- random handshake ids and sequence numbers.
#include "net/NetThreadRandom.h"

#include <atomic>

#include "net/NetThreadSocket.h"
#include "platform/tomcrypt/TomCrypt.h"

namespace {
std::atomic<NetRandomSource_t> g_Source{nullptr};

uint32_t SystemRandom() {
  unsigned char bytes[4] = {};
  sprng_read(bytes, sizeof(bytes), nullptr);
  return uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 | uint32_t{bytes[3]} << 24;
}
}  // namespace

uint32_t NetRandomNonZero30() {
  for (int tries = 0;; ++tries) {
    const NetRandomSource_t source = g_Source.load();
    const uint32_t value = (source ? source() : SystemRandom()) & kNetSeqMask;
    // A source that keeps giving 0 still yields a usable number.
    if (value != 0 || tries >= 16) return value != 0 ? value : 1;
  }
}

void NetSetRandomSource(NetRandomSource_t source) { g_Source.store(source); }
