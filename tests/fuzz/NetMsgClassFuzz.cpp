// NetMsgClassFuzz.cpp -- fuzz target: the message module's field classes' Read on any bytes.
//
// The input is [class 0..9][string size - 1] and the wire bytes. A read stays inside the buffer
// and the value; a value that reads writes again and reads back the same.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "net/NetMsgClass.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2 || size > 65536) return 0;
  NetMsgClass_c* const kClasses[] = {g_pNetMsgClass_bool,      g_pNetMsgClass_int32,  g_pNetMsgClassString,
                                     g_pNetMsgClass_BYTE,      g_pNetMsgClass_WORD,   g_pNetMsgClass_DWORD,
                                     g_pNetMsgClass_float,     g_pNetMsgClass_double, g_pNetMsgClass_Guid,
                                     g_pNetMsgClassVector3slow};
  const int kind = data[0] % 10;
  const int32_t sizes[] = {1, 4, data[1] + 1, 1, 2, 4, 4, 8, 16, 12};
  NetMsgClass_c* field = kClasses[kind];
  const int32_t valueSize = sizes[kind];
  std::vector<uint8_t> wire(data + 2, data + size);
  std::vector<uint8_t> value(static_cast<size_t>(valueSize));
  GameNetBuffer_t in = GameNetReadBuffer(0, wire.data(), static_cast<int32_t>(wire.size()));
  if (!field->Read(value.data(), valueSize, &in)) return 0;
  uint8_t written[512];
  GameNetBuffer_t out = GameNetWriteBuffer(0, written, sizeof(written));
  if (!field->Write(value.data(), valueSize, &out)) std::abort();
  std::vector<uint8_t> again(static_cast<size_t>(valueSize));
  GameNetBuffer_t back = GameNetReadBuffer(0, written, out.m_iPosition);
  if (!field->Read(again.data(), valueSize, &back)) std::abort();
  const bool same = kind == 2 ? std::strcmp(reinterpret_cast<char*>(value.data()),
                                            reinterpret_cast<char*>(again.data())) == 0
                              : std::memcmp(value.data(), again.data(), value.size()) == 0;
  if (!same) std::abort();
  return 0;
}
