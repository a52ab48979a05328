// BitArray.cpp -- growable bit arrays and fixed bit matrices.
#include "core/BitArray.h"

#include <cstring>

#include "core/Memory.h"

namespace {
constexpr int kMaxBits = INT32_MAX - 7;  // n + 7 must not overflow

uint8_t Mask(int bit) { return static_cast<uint8_t>(128u >> (bit & 7)); }
}  // namespace

bool BitArray_c::Get(int bit) const {
  if (bit < 0 || bit >= m_iSize) return false;
  return (m_pData[bit >> 3] & Mask(bit)) != 0;
}

void BitArray_c::Set(int bit, bool value) {
  if (bit < 0 || bit >= kMaxBits) return;
  if (bit >= m_iSize) {
    if (!value) return;
    Resize(bit + 1);
  }
  if (value)
    m_pData[bit >> 3] |= Mask(bit);
  else
    m_pData[bit >> 3] &= static_cast<uint8_t>(~Mask(bit));
}

void BitArray_c::Resize(int bits) {
  if (bits > kMaxBits) bits = kMaxBits;
  const int bytes = (bits + 7) / 8;
  const int oldBytes = m_iSize / 8;
  if (bytes <= oldBytes) return;
  auto* data = static_cast<uint8_t*>(MemAlloc(static_cast<size_t>(bytes)));
  std::memset(data, 0, static_cast<size_t>(bytes));
  if (oldBytes) std::memcpy(data, m_pData, static_cast<size_t>(oldBytes));
  MemFree(m_pData);
  m_pData = data;
  m_iSize = bytes * 8;
}

void BitArray_c::Free() {
  MemFree(m_pData);
  m_pData = nullptr;
  m_iSize = 0;
}

void BitMatrix_c::Create(int width, int height) {
  Free();
  if (width < 0 || height < 0) return;
  const size_t bytes = static_cast<size_t>(width / 8) * static_cast<size_t>(height);
  m_iWidth = width;
  m_iHeight = height;
  if (!bytes) return;
  m_pData = static_cast<uint8_t*>(MemAlloc(bytes));
  std::memset(m_pData, 0, bytes);
}

bool BitMatrix_c::Inside(int x, int y) const {
  return m_pData && x >= 0 && y >= 0 && x < (m_iWidth / 8) * 8 && y < m_iHeight;
}

bool BitMatrix_c::Get(int x, int y) const {
  if (!Inside(x, y)) return false;
  return (m_pData[static_cast<size_t>(m_iWidth / 8) * y + (x >> 3)] & Mask(x)) != 0;
}

void BitMatrix_c::Set(int x, int y, bool value) {
  if (!Inside(x, y)) return;
  uint8_t& byte = m_pData[static_cast<size_t>(m_iWidth / 8) * y + (x >> 3)];
  if (value)
    byte |= Mask(x);
  else
    byte &= static_cast<uint8_t>(~Mask(x));
}

void BitMatrix_c::Assign(const BitMatrix_c& source) {
  if (&source == this) return;
  Free();
  m_iWidth = source.m_iWidth;
  m_iHeight = source.m_iHeight;
  if (!source.m_pData) return;
  const size_t bytes = static_cast<size_t>(m_iWidth / 8) * static_cast<size_t>(m_iHeight);
  m_pData = static_cast<uint8_t*>(MemAlloc(bytes));
  std::memcpy(m_pData, source.m_pData, bytes);
}

void BitMatrix_c::Free() {
  MemFree(m_pData);
  m_pData = nullptr;
  m_iWidth = 0;
  m_iHeight = 0;
}
