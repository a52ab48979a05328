// ByteBlock.cpp -- the byte buffer of a head/tail list.
#include "core/ByteBlock.h"

#include <cstring>

ByteBlock_c::ByteBlock_c(uint32_t capacity)
    : m_pData(static_cast<uint8_t*>(MemAlloc(capacity))), m_uSize(capacity) {}

ByteBlock_c::ByteBlock_c(const void* bytes, uint32_t size)
    : m_pData(static_cast<uint8_t*>(MemAlloc(size))), m_uSize(size) {
  // With size 0 the source pointer is not touched.
  if (size) std::memcpy(m_pData, bytes, size);
}

ByteBlock_c::~ByteBlock_c() {
  MemFree(m_pData);
  m_pData = nullptr;
  m_uSize = 0;
  m_uPosition = 0;
}

void ByteBlock_c::Advance(uint32_t count) {
  // Compares with the remainder because the sum could wrap: at position 8 of 10, a count of
  // 4294967295 would add up to 7, but stops at 10.
  SetPosition(count > GetRemaining() ? m_uSize : m_uPosition + count);
}

void ByteBlock_c::SetPosition(uint32_t position) { m_uPosition = position > m_uSize ? m_uSize : position; }
