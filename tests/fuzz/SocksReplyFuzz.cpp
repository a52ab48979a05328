// SocksReplyFuzz.cpp -- fuzz target: a SOCKS5 negotiation fed arbitrary reply bytes in arbitrary
// pieces, with and without a user, a UDP BIND, a binding name and the any address.
//
// No reply counter ever passes its buffer, the negotiation never reads more than a reply still
// lacks, and the handle gives its link back whatever happened. The input layout is in
// tools/TransportFuzzInputs.h.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/ConsoleCommand.h"
#include "net/ModuleSocks.h"
#include "net/NetThreadSocket.h"
#include "tools/TransportFuzzInputs.h"

namespace {
class Link_c : public SocksTcpLink_c {
 public:
  State_e GetState() override { return STATE_CONNECTED; }
  int32_t Send(const void*, int32_t length) override { return length; }
  int32_t Receive(void* buffer, int32_t capacity) override {
    if (capacity <= 0) std::abort();  // asked for nothing: a reply already complete
    const int32_t n = std::min<int32_t>(capacity, static_cast<int32_t>(m_Available.size()));
    std::copy(m_Available.begin(), m_Available.begin() + n, static_cast<uint8_t*>(buffer));
    m_Available.erase(m_Available.begin(), m_Available.begin() + n);
    return n;
  }
  uint32_t GetLocalAddress() override { return 0x0100000Au; }
  std::vector<uint8_t> m_Available;
};

struct Harness_t {
  Harness_t() { GetModuleSocks()->Init(); }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Harness_t harness;
  if (size < 1 || size > 1 << 16) return 0;
  const uint8_t flags = data[0];
  SocksResetSettings();
  ConsoleCommandCall("socks_user_pass", (flags & SOCKS_FUZZ_USER) ? "fuzzer" : "", "pass");
  ConsoleCommandCall("socks_binding", (flags & SOCKS_FUZZ_BIND_NAME) ? "relay.example" : "10.0.0.9", 0.0);
  Link_c link;
  {
    const uint32_t address = (flags & SOCKS_FUZZ_ANY_ADDRESS) ? 0 : 0x7F000001u;
    SocksHandle_c* handle =
        new SocksHandle_c(NetMakeAddress(address, 5000), &link, (flags & SOCKS_FUZZ_BIND) != 0);
    const int16_t sizes[SocksHandle_c::STEP_COUNT] = {2, 2, 10, 10};
    for (size_t p = 1; p < size;) {
      const size_t length = std::min<size_t>(data[p], size - p - 1);
      link.m_Available.insert(link.m_Available.end(), data + p + 1, data + p + 1 + length);
      p += 1 + length;
      handle->DoWork();
      for (int step = 0; step < SocksHandle_c::STEP_COUNT; ++step)
        if (handle->GetProgress(step) > sizes[step]) std::abort();
      if (handle->IsComplete() && !handle->HasLink()) std::abort();
    }
    delete handle;
  }
  if (link.GetRefCount() != 1) std::abort();
  return 0;
}
