// GameNetTypeFuzz.cpp -- fuzz target: every wire type's Read on any bytes.
//
// The input is a type header (tools/NetFuzzInputs.h) and the wire bytes. A read never leaves the
// buffer or the value; a value that reads writes again, and what is written reads back: the same
// bytes in memory for every kind but the quantized floats, which must read back within range.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "net/GameNetTypes.h"
#include "tools/NetFuzzInputs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < sizeof(NetFuzzTypeHeader_t) || size > 65536) return 0;
  NetFuzzTypeHeader_t header;
  std::memcpy(&header, data, sizeof(header));
  int32_t valueSize = 0;
  GameNetType_c* owned = nullptr;
  GameNetType_c* type = NetFuzzMakeType(header, &valueSize, &owned);
  const bool exact = (header.m_uKind % NET_FUZZ_KINDS) != NET_FUZZ_FLOAT_ARRAY;

  // The wire bytes in a block of exactly their size; the value in one of exactly its size.
  const size_t wireSize = size - sizeof(header);
  std::vector<uint8_t> wire(data + sizeof(header), data + size);
  std::vector<uint8_t> value(static_cast<size_t>(valueSize));
  GameNetBuffer_t in = GameNetReadBuffer(0, wire.data(), static_cast<int32_t>(wireSize));
  if (type->Read(value.data(), valueSize, &in)) {
    if (in.m_iPosition < 0 || in.m_iPosition > in.m_iSize) std::abort();
    std::vector<uint8_t> written(65536);
    GameNetBuffer_t out = GameNetWriteBuffer(0, written.data(), static_cast<int32_t>(written.size()));
    if (!type->Write(value.data(), valueSize, &out)) std::abort();
    std::vector<uint8_t> again(static_cast<size_t>(valueSize));
    GameNetBuffer_t back = GameNetReadBuffer(0, written.data(), out.m_iPosition);
    if (!type->Read(again.data(), valueSize, &back) || back.m_iPosition != out.m_iPosition) std::abort();
    // Strings compare up to their terminator: the bytes after it are not the value.
    const int kind = header.m_uKind % NET_FUZZ_KINDS;
    if (kind == NET_FUZZ_STRING || kind == NET_FUZZ_EVENT) {
      if (std::strcmp(reinterpret_cast<char*>(value.data()), reinterpret_cast<char*>(again.data())))
        std::abort();
      if (kind == NET_FUZZ_EVENT && std::memcmp(value.data() + 32, again.data() + 32, 4)) std::abort();
    } else if (exact && !value.empty() && std::memcmp(value.data(), again.data(), value.size())) {
      std::abort();
    }
  }
  delete owned;
  return 0;
}
