// NetFuzzInputs.h -- the input layouts of the networking fuzz targets, shared with the generator
// of their seeds. Header only: the fuzz targets link the engine alone.
//
// GameNetType:  a NetFuzzTypeHeader_t, then the wire bytes to read.
// NetMsgClass:  [class 0..9][declared size - 1 of a string], then the wire bytes.
// GameNetDispatch: [side: 0 client, 1 game server, 2 lobby], then the packet.
// NetQueue:     [capacity code][chunk code], then a stream of length-prefixed messages.
#pragma once
#include <cstdint>
#include <cstring>

#include "net/GameNetTypes.h"

enum NetFuzzTypeKind_t : uint8_t {
  NET_FUZZ_INT32,
  NET_FUZZ_BYTE,
  NET_FUZZ_WORD,
  NET_FUZZ_DWORD,
  NET_FUZZ_FLOAT,
  NET_FUZZ_DOUBLE,
  NET_FUZZ_VECTOR3,
  NET_FUZZ_BOOL,
  NET_FUZZ_STRING,
  NET_FUZZ_PASSWORD,
  NET_FUZZ_EVENT,
  NET_FUZZ_NOTE,
  NET_FUZZ_STATS,
  NET_FUZZ_CLASS,
  NET_FUZZ_SUBCLASS,
  NET_FUZZ_VARINT,
  NET_FUZZ_INT_ARRAY,
  NET_FUZZ_BOOL_ARRAY,
  NET_FUZZ_FLOAT_ARRAY,
  NET_FUZZ_KINDS,
};

// The parameters of the configured kinds travel as raw little-endian words.
struct NetFuzzTypeHeader_t {
  uint8_t m_uKind;        // NetFuzzTypeKind_t, taken modulo NET_FUZZ_KINDS
  uint8_t m_uStringSize;  // a string's declared size - 1
  uint8_t m_uCount;       // an array's element count, modulo 65
  uint8_t m_uPad;
  uint32_t m_auParameters[3];  // VarInt: maximum; IntArray: minimum, maximum; FloatArray: min, max, step
};
static_assert(sizeof(NetFuzzTypeHeader_t) == 16);

// The type a header names, with the declared size of its value. Configured kinds are created
// into *owned (the caller deletes it); shared kinds leave it null.
inline GameNetType_c* NetFuzzMakeType(const NetFuzzTypeHeader_t& header, int32_t* size,
                                      GameNetType_c** owned) {
  static GameNetType_c* const* const kShared[] = {
      &g_pGameNetType_int32,         &g_pGameNetType_BYTE,          &g_pGameNetType_WORD,
      &g_pGameNetTypeDWORD,          &g_pGameNetType_float,         &g_pGameNetType_double,
      &g_pGameNetTypeVector3slow,    &g_pGameNetType_bool,          &g_pGameNetTypeString,
      &g_pGameNetTypePassword,       &g_pGameNetTypeEvent,          &g_pGameNetTypeNote,
      &g_pGameNetTypeCharacterStats, &g_pGameNetTypeCharacterClass, &g_pGameNetTypeCharacterSubclass,
  };
  *owned = nullptr;
  const int kind = header.m_uKind % NET_FUZZ_KINDS;
  const int32_t count = header.m_uCount % 65;
  int32_t p[3];
  float f[3];
  std::memcpy(p, header.m_auParameters, sizeof(p));
  std::memcpy(f, header.m_auParameters, sizeof(f));
  switch (kind) {
    case NET_FUZZ_VARINT:
      *owned = new GameNetTypeVarInt_c(p[0]);
      *size = 4;
      return *owned;
    case NET_FUZZ_INT_ARRAY:
      *owned = new GameNetTypeIntArray_c(count, p[0], p[1]);
      *size = 4 * count;
      return *owned;
    case NET_FUZZ_BOOL_ARRAY:
      *owned = new GameNetTypeBoolArray_c(count);
      *size = count;
      return *owned;
    case NET_FUZZ_FLOAT_ARRAY:
      *owned = new GameNetTypeFloatArray_c(count, f[0], f[1], f[2]);
      *size = 4 * count;
      return *owned;
    default:
      break;
  }
  GameNetType_c* type = *kShared[kind];
  *size = kind == NET_FUZZ_STRING ? header.m_uStringSize + 1 : type->GetMaximumSize();
  return type;
}
