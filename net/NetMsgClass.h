// NetMsgClass.h -- the message module's field classes: a second, smaller set of typed wire values
// with the encodings of the game-message types for the kinds both sets have.
//
// One static object per kind writes a value of a declared size into a GameNetBuffer_t and reads
// it back; a write or read that does not fit fails without a partial copy. Nothing in the system
// as configured calls them.
#pragma once
#include <cstdint>

#include "core/Memory.h"
#include "net/GameNetTypes.h"

// A 16-byte identifier.
class Guid_c {
 public:
  uint8_t m_abBytes[16];
};

class NetMsgClass_c {
 public:
  constexpr NetMsgClass_c(int32_t minimumSize, int32_t maximumSize)
      : m_iMinimumSize(minimumSize), m_iMaximumSize(maximumSize), m_pSelf(this) {}
  virtual ~NetMsgClass_c() = default;
  NetMsgClass_c(const NetMsgClass_c&) = delete;
  NetMsgClass_c& operator=(const NetMsgClass_c&) = delete;

  virtual bool Write(const void* value, int32_t size, GameNetBuffer_t* buffer) = 0;
  virtual bool Read(void* value, int32_t size, GameNetBuffer_t* buffer) = 0;

  bool AcceptsSize(int32_t size) const { return size >= m_iMinimumSize && size <= m_iMaximumSize; }

  static void* operator new(size_t size) { return MemAlloc(size); }
  static void operator delete(void* block) { MemFree(block); }

 protected:
  int32_t m_iMinimumSize;
  int32_t m_iMaximumSize;
  NetMsgClass_c* m_pSelf;
};

// A kind whose encoding is a game-message type's.
class NetMsgClassEncoded_c : public NetMsgClass_c {
 public:
  constexpr NetMsgClassEncoded_c(GameNetType_c* const* encoder, int32_t minimumSize, int32_t maximumSize)
      : NetMsgClass_c(minimumSize, maximumSize), m_ppEncoder(encoder) {}
  bool Write(const void* value, int32_t size, GameNetBuffer_t* buffer) override;
  bool Read(void* value, int32_t size, GameNetBuffer_t* buffer) override;

 private:
  GameNetType_c* const* m_ppEncoder;
};

// One byte 0 or 1.
class NetMsgClass_bool_c : public NetMsgClassEncoded_c {
 public:
  constexpr NetMsgClass_bool_c() : NetMsgClassEncoded_c(&g_pGameNetType_bool, 1, 1) {}
};
// The variable-length integer of the game messages.
class NetMsgClass_int32_c : public NetMsgClassEncoded_c {
 public:
  constexpr NetMsgClass_int32_c() : NetMsgClassEncoded_c(&g_pGameNetType_int32, 4, 4) {}
};
// A length byte below the buffer's size N and the characters, as the game-message string.
class NetMsgClassString_c : public NetMsgClassEncoded_c {
 public:
  constexpr NetMsgClassString_c() : NetMsgClassEncoded_c(&g_pGameNetTypeString, 1, 256) {}
};
// x, y, z as three raw floats.
class NetMsgClassVector3slow_c : public NetMsgClassEncoded_c {
 public:
  constexpr NetMsgClassVector3slow_c() : NetMsgClassEncoded_c(&g_pGameNetTypeVector3slow, 12, 12) {}
};

// The value's bytes as they lie in memory (least significant first). The 4-byte unsigned kind is
// NetMsgClass_T<uint32_t>.
template <typename T>
class NetMsgClass_T : public NetMsgClass_c {
 public:
  constexpr NetMsgClass_T() : NetMsgClass_c(sizeof(T), sizeof(T)) {}
  bool Write(const void* value, int32_t size, GameNetBuffer_t* buffer) override {
    return AcceptsSize(size) && buffer->WriteBytes(sizeof(T), value);
  }
  bool Read(void* value, int32_t size, GameNetBuffer_t* buffer) override {
    return AcceptsSize(size) && buffer->ReadBytes(sizeof(T), value);
  }
};

extern NetMsgClass_c* const g_pNetMsgClass_bool;
extern NetMsgClass_c* const g_pNetMsgClass_int32;
extern NetMsgClass_c* const g_pNetMsgClassString;
extern NetMsgClass_c* const g_pNetMsgClass_BYTE;
extern NetMsgClass_c* const g_pNetMsgClass_WORD;
extern NetMsgClass_c* const g_pNetMsgClass_DWORD;
extern NetMsgClass_c* const g_pNetMsgClass_float;
extern NetMsgClass_c* const g_pNetMsgClass_double;
extern NetMsgClass_c* const g_pNetMsgClass_Guid;
extern NetMsgClass_c* const g_pNetMsgClassVector3slow;
