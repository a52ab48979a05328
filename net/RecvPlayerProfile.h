// RecvPlayerProfile.h -- a player profile a client uploads to the local-network lobby as raw-data
// packets, read back as a stream once it is whole.
//
// The receiver collects the bytes (at most kProfileUploadLimit; past it the stream is in error)
// and reads them as a stream of version 1.0 whose whole bytes must match the CRC-32 the client
// announced. Chunks are [CRC-32 of the label][length counting itself][body], bounded by the bytes
// received. Every failure sets the error flag, and every later read fails. Main thread only.
#pragma once
#include <cstdint>

#include "core/PointerArray.h"
#include "core/Serialize.h"
#include "net/CommonServer.h"

constexpr int32_t kProfileUploadLimit = 1 << 20;

class RecvPlayerProfile_c : public GameDataRecvState_c, public Serializeable_c {
 public:
  explicit RecvPlayerProfile_c(uint32_t expectedCrc);

  // GameDataRecvState_c: appends the bytes; false (and the error flag) past the limit.
  bool RawInput(const uint8_t* bytes, int32_t length) override;

  bool BeginChunk(const char* label) override;
  void EndChunk() override;
  // Only before anything was read and with bytes received: the CRC-32 and the version word.
  bool Open() override;
  bool Close() override;
  bool Transfer(void* buffer, uint32_t n) override;
  const char* GetFileName() override { return "uploaded profile"; }
  uint32_t GetSize() override { return static_cast<uint32_t>(m_Buffer.Count()); }

  static void* operator new(size_t size) { return MemAlloc(size); }
  static void operator delete(void* block) { MemFree(block); }

 private:
  GrowArray_T<uint8_t, 1024> m_Buffer;
  int32_t m_iPosition = 0;
  uint32_t m_uChunkLabel = 0;
  int32_t m_iChunkLeft = -1;  // -1 when no chunk is open
  uint32_t m_uExpectedCrc;
};
