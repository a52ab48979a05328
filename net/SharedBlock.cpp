// SharedBlock.cpp -- the published blocks of each kind.
#include "net/SharedBlock.h"

#include <cstring>

#include "core/PointerArray.h"

namespace {
// Holds one reusable buffer per block kind together with the serial of its last publication.
// Publishing overwrites the bytes, so a pointer from SharedBlockFind is good only until the next
// publication of that kind.
struct SharedBuffer_t {
  GrowArray_T<uint8_t, 32768> m_Bytes;
  uint32_t m_uSerial = 0;
};

SharedBuffer_t g_aBuffers[SHARED_BLOCK_KINDS];

SharedBuffer_t* BufferOf(SharedBlockKind_t kind) {
  return kind >= 0 && kind < SHARED_BLOCK_KINDS ? &g_aBuffers[kind] : nullptr;
}
}  // namespace

SharedBlockRef_t SharedBlockPublish(SharedBlockKind_t kind, const uint8_t* bytes, int32_t length) {
  SharedBuffer_t* buffer = BufferOf(kind);
  // A refused publication returns serial 0, which SharedBlockFind never accepts.
  if (!buffer || length < 0) return {0, 0};
  buffer->m_Bytes.Resize(length);
  if (length > 0) std::memcpy(buffer->m_Bytes.Data(), bytes, static_cast<size_t>(length));
  // After 2147483647 the serial restarts at 1, so it fits the message's signed integer and 0 still
  // means nothing published.
  if (++buffer->m_uSerial > INT32_MAX) buffer->m_uSerial = 1;
  return {static_cast<int32_t>(buffer->m_uSerial), length};
}

const uint8_t* SharedBlockFind(SharedBlockKind_t kind, int32_t serial, int32_t length) {
  const SharedBuffer_t* buffer = BufferOf(kind);
  // Without the test for 0, the reference {0, 0} would match a buffer never published to.
  if (!buffer || buffer->m_uSerial == 0 || serial != static_cast<int32_t>(buffer->m_uSerial) ||
      length != buffer->m_Bytes.Count())
    return nullptr;
  // An empty block has no storage: any address does, it is never read.
  return buffer->m_Bytes.Data() ? buffer->m_Bytes.Data() : reinterpret_cast<const uint8_t*>("");
}
