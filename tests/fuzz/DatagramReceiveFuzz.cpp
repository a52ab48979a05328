// DatagramReceiveFuzz.cpp -- fuzz target: a datagram-transport connection in each of its states
// fed arbitrary datagrams, with its sends, timers and clock running between them.
//
// Whatever arrives, nothing is read past a datagram's end, the packet heap's fatal error never
// fires (its walk holds after every datagram) and closing the connection gives the whole heap
// back. The input layout is in tools/TransportFuzzInputs.h.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "net/NetThreadRandom.h"
#include "net/NetThreadSockStates.h"
#include "net/NetThreadSockSystem.h"
#include "net/NetThreadSocket.h"
#include "platform/win32/Win32Time.h"
#include "platform/winsock/WinSock.h"
#include "tools/TransportFuzzInputs.h"

namespace {
ULONGLONG g_uClock = 0;
ULONGLONG Clock() { return g_uClock; }
int g_iDraw = 0;
uint32_t Random() { return g_iDraw++ % 2 == 0 ? kTransportFuzzLocalId : kTransportFuzzSendBase; }
int Sink(winsock::SOCKET, const void*, int length, const winsock::sockaddr_in*, int*) { return length; }

struct Harness_t {
  Harness_t() {
    Win32SetClockHook(Clock);
    NetSetRandomSource(Random);
    winsock::SetSendToHook(Sink);
  }
};

void Feed(NetThreadSocket_c& c, const std::vector<uint8_t>& bytes) {
  c.Receive(bytes.data(), static_cast<int32_t>(bytes.size()));
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Harness_t harness;
  if (size < 2 || size > 1 << 18) return 0;
  g_uClock = 1000000000000ull;
  g_iDraw = 0;
  NetThreadSockSystem_c system(winsock::INVALID_SOCKET, kTransportFuzzLocalPort);
  NetThreadMemory_c& heap = system.GetMemory();
  const int32_t heapFree = heap.GetFreeBytes();
  NetThreadLocalQueue_c outbound(1 << 16), inbound(1 << 16);
  system.ReadClock();
  {
    NetThreadSocket_c c("fuzz", &system, nullptr, &outbound, &inbound, 0);
    const winsock::sockaddr_in peer = NetMakeAddress(0x7F000001u, kTransportFuzzPeerPort);
    const int state = data[0] % TRANSPORT_FUZZ_STATES;
    const int turn = 1 + data[1] % 16;
    std::vector<uint8_t> step(18);
    switch (state) {
      case TRANSPORT_FUZZ_SERVING:
        c.StartServing(peer, kTransportFuzzPeerId);
        break;
      case TRANSPORT_FUZZ_DATAGRAM:
        c.StartDatagram(peer);
        break;
      default:
        c.StartConnect(peer);
        if (state == TRANSPORT_FUZZ_INITIAL) break;
        NetWriteHandshake(step.data(), kNetMagicServerReply, kTransportFuzzLocalId, kTransportFuzzPeerPort);
        Feed(c, step);
        if (state == TRANSPORT_FUZZ_CONNECT) break;
        step.resize(8);
        NetWriteHeader(step.data(), kTransportFuzzPeerBase, kTransportFuzzSendBase);
        Feed(c, step);
        if (!c.IsWorking()) std::abort();
        // Something to send and resend keeps the window in play.
        outbound.Push("fuzz traffic", 12);
        c.SendPending();
        if (state == TRANSPORT_FUZZ_CLOSING) c.Close();
        break;
    }
    size_t p = 2;
    for (int n = 1; p + 2 <= size; ++n) {
      const size_t length = static_cast<size_t>(data[p]) << 8 | data[p + 1];
      p += 2;
      const size_t available = size - p < length ? size - p : length;
      // A copy of exactly the datagram's bytes, so that a read past its end is caught.
      std::vector<uint8_t> datagram(data + p, data + p + available);
      p += available;
      system.ReadClock();
      c.Receive(datagram.data(), static_cast<int32_t>(datagram.size()));
      c.SendPending();
      if (n % turn == 0) {
        g_uClock += 1000000000ull;
        system.ReadClock();
        while (NetThreadSocket_c* due = system.TakeDue()) due->OnTimer();
      }
      // Whatever the connection took in, it leaves whole messages in the queue.
      for (int32_t got; (got = inbound.Pop(step.data(), 0)) != 0;)
        if (got != -1) std::abort();
      if (!heap.Check()) std::abort();
    }
    c.Abort();
  }
  if (heap.GetFreeBytes() != heapFree || !heap.Check()) std::abort();
  return 0;
}
