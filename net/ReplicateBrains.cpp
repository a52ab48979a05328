// ReplicateBrains.cpp -- the two sides' behaviour replicate buffers.
#include "net/ReplicateBrains.h"

#include <cstring>

#include "core/PointerArray.h"
#include "net/GameReplicate.h"

namespace {
struct BrainsBuffer_t {
  GrowArray_T<uint8_t, 32768> m_Bytes;
  uint32_t m_uSerial = 0;
};

BrainsBuffer_t g_aBuffers[2];
}  // namespace

ReplicateBrainsRef_t ReplicateBrainsPublish(ReplicateBrainsSide_t side, GameReplicate_c* replicate) {
  BrainsBuffer_t& buffer = g_aBuffers[side == REPLICATE_BRAINS_SERVER];
  const int32_t length = static_cast<int32_t>(replicate->GetSize());
  buffer.m_Bytes.Resize(length);
  if (length > 0) std::memcpy(buffer.m_Bytes.Data(), replicate->GetData(), static_cast<size_t>(length));
  if (++buffer.m_uSerial > INT32_MAX) buffer.m_uSerial = 1;
  return {static_cast<int32_t>(buffer.m_uSerial), length};
}

const uint8_t* ReplicateBrainsFind(ReplicateBrainsSide_t side, int32_t serial, int32_t length) {
  const BrainsBuffer_t& buffer = g_aBuffers[side == REPLICATE_BRAINS_SERVER];
  if (buffer.m_uSerial == 0 || serial != static_cast<int32_t>(buffer.m_uSerial) ||
      length != buffer.m_Bytes.Count())
    return nullptr;
  // An empty body has no block: any address does, it is never read.
  return buffer.m_Bytes.Data() ? buffer.m_Bytes.Data() : reinterpret_cast<const uint8_t*>("");
}
