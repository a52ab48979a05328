// BitArray.cpp -- growable bit arrays and fixed bit matrices.
#include "core/BitArray.h"

#include <algorithm>
#include <cstring>

#include "core/Memory.h"
#include "core/Serialize.h"

namespace {
// Equals 2147483640, a multiple of 8, so the byte count Resize derives from it, times 8, still
// fits an int.
constexpr int kMaxBits = INT32_MAX - 7;  // n + 7 must not overflow

// Bit 0 gives 128 and bit 7 gives 1; bit 10 gives 10 & 7 = 2, so 32.
uint8_t Mask(int bit) { return static_cast<uint8_t>(128u >> (bit & 7)); }
}  // namespace

bool BitArray_c::Get(int bit) const {
  // An array without a block has size 0, so this test also keeps the null pointer from being read.
  if (bit < 0 || bit >= m_iSize) return false;
  return (m_pData[bit >> 3] & Mask(bit)) != 0;
}

void BitArray_c::Set(int bit, bool value) {
  // The upper limit keeps bit + 1 from overflowing and within what Resize can provide.
  if (bit < 0 || bit >= kMaxBits) return;
  if (bit >= m_iSize) {
    // Bits outside already read as false, so clearing one needs no memory.
    if (!value) return;
    Resize(bit + 1);
  }
  if (value)
    m_pData[bit >> 3] |= Mask(bit);
  else
    m_pData[bit >> 3] &= static_cast<uint8_t>(~Mask(bit));
}

// On an empty array, 11 bits become 2 bytes and a size of 16. Zero and negative requests end at
// the size comparison. Growth moves the block, so a pointer from GetData is stale afterwards.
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

bool BitArray_c::Transfer(Serializeable_c& stream) {
  uint32_t width = static_cast<uint32_t>(m_iSize);
  if (!stream.IsReading())
    return stream.TransferValue(width) && (!width || stream.Transfer(m_pData, width / 8));
  // Freed before the width is read, so a refused or failed width leaves an empty array, not the
  // old bits.
  Free();
  if (!stream.TransferValue(width)) return false;
  // Checked before Resize, so a damaged width cannot demand a huge block: the limit of 65536 bits
  // means 8192 bytes at most.
  if (width > static_cast<uint32_t>(kBitMatrixMaxSide) || !stream.CheckCount((width + 7) / 8, 1)) {
    stream.SetError();
    return false;
  }
  if (!width) return true;
  // Rounds up to whole bytes: a stored width of 12 gives a size of 16 and reads 2 bytes.
  Resize(static_cast<int>(width));
  return stream.Transfer(m_pData, (width + 7) / 8);
}

// The old contents go first, so a refused size leaves an empty matrix.
void BitMatrix_c::Create(int width, int height) {
  Free();
  if (width < 0 || height < 0 || width > kBitMatrixMaxSide || height > kBitMatrixMaxSide) return;
  // A width of 12 gives one byte a row while m_iWidth stays 12; a width of 5 gives no bytes, so
  // the sides are set but there is no block.
  const size_t bytes = static_cast<size_t>(width / 8) * static_cast<size_t>(height);
  m_iWidth = width;
  m_iHeight = height;
  if (!bytes) return;
  m_pData = static_cast<uint8_t*>(MemAlloc(bytes));
  std::memset(m_pData, 0, bytes);
}

bool BitMatrix_c::Inside(int x, int y) const {
  // Limits x to whole bytes: at width 12, columns 8 to 11 are outside although GetWidth reports
  // 12.
  return m_pData && x >= 0 && y >= 0 && x < (m_iWidth / 8) * 8 && y < m_iHeight;
}

bool BitMatrix_c::Get(int x, int y) const {
  if (!Inside(x, y)) return false;
  // At width 24, bit (10, 2) lies in byte 3 * 2 + 1 = 7 under mask 32.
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
  // Without this, Free would destroy the source before it is copied.
  if (&source == this) return;
  Free();
  m_iWidth = source.m_iWidth;
  m_iHeight = source.m_iHeight;
  if (!source.m_pData) return;
  const size_t bytes = static_cast<size_t>(m_iWidth / 8) * static_cast<size_t>(m_iHeight);
  m_pData = static_cast<uint8_t*>(MemAlloc(bytes));
  std::memcpy(m_pData, source.m_pData, bytes);
}

void BitMatrix_c::Resize(int width, int height) {
  if (width < 0 || height < 0 || width > kBitMatrixMaxSide || height > kBitMatrixMaxSide) return;
  const int oldRowBytes = m_iWidth / 8;
  // Each side takes the larger of old and asked, so a request that is wider but lower still keeps
  // all rows.
  const int rowBytes = std::max(oldRowBytes, (width + 7) / 8);
  const int rows = std::max(m_iHeight, height);
  if (rowBytes == oldRowBytes && rows == m_iHeight) return;
  const size_t bytes = static_cast<size_t>(rowBytes) * static_cast<size_t>(rows);
  uint8_t* data = nullptr;
  if (bytes) {
    data = static_cast<uint8_t*>(MemAlloc(bytes));
    std::memset(data, 0, bytes);
    // Rows are copied one at a time because a wider row moves the start of every row after the
    // first.
    for (int y = 0; m_pData && y < m_iHeight; ++y)
      std::memcpy(data + static_cast<size_t>(rowBytes) * y, m_pData + static_cast<size_t>(oldRowBytes) * y,
                  static_cast<size_t>(oldRowBytes));
  }
  MemFree(m_pData);
  m_pData = data;
  // A matrix created 12 wide keeps that width when only rows are added; asking for 12 columns
  // through Resize needs a second byte and makes it 16.
  if (rowBytes > oldRowBytes) m_iWidth = rowBytes * 8;
  m_iHeight = rows;
}

void BitMatrix_c::Clear() {
  if (m_pData) std::memset(m_pData, 0, static_cast<size_t>(m_iWidth / 8) * static_cast<size_t>(m_iHeight));
}

bool BitMatrix_c::SetBitValue(int x, int y, bool value) {
  if (x < 0 || y < 0 || x >= kBitMatrixMaxSide || y >= kBitMatrixMaxSide) return false;
  // Grows even when the value is false, unlike BitArray_c::Set.
  Resize(x + 1, y + 1);
  Set(x, y, value);
  return true;
}

bool BitMatrix_c::SetRow(int y, const BitArray_c& row) {
  if (y < 0 || y >= kBitMatrixMaxSide || row.GetSize() > kBitMatrixMaxSide) return false;
  Resize(row.GetSize(), y + 1);
  const size_t rowBytes = static_cast<size_t>(m_iWidth / 8);
  if (!rowBytes) return true;
  uint8_t* target = m_pData + rowBytes * static_cast<size_t>(y);
  const size_t copied = static_cast<size_t>(row.GetSize() / 8);
  if (copied) std::memcpy(target, row.GetData(), copied);
  // Clears what an earlier, longer row left behind: 16 bits put into a 32-bit row copy 2 bytes and
  // zero 2.
  std::memset(target + copied, 0, rowBytes - copied);
  return true;
}

bool BitMatrix_c::Transfer(Serializeable_c& stream) {
  uint32_t width = static_cast<uint32_t>(m_iWidth);
  uint32_t height = static_cast<uint32_t>(m_iHeight);
  const size_t bytes = static_cast<size_t>(m_iWidth / 8) * static_cast<size_t>(m_iHeight);
  if (!stream.IsReading()) {
    // Only whole bytes of a row hold bits: the stored width is theirs.
    width = static_cast<uint32_t>(m_iWidth / 8 * 8);
    return stream.TransferValue(width) && stream.TransferValue(height) &&
           (!bytes || stream.Transfer(m_pData, static_cast<uint32_t>(bytes)));
  }
  Free();
  if (!stream.TransferValue(width) || !stream.TransferValue(height)) return false;
  const uint32_t limit = static_cast<uint32_t>(kBitMatrixMaxSide);
  // With both sides within the limit, the size is at most 8192 * 65536 = 536870912 bytes, so the
  // 32-bit casts below lose nothing.
  if (width % 8 != 0 || width > limit || height > limit || !stream.CheckCount(width / 8, height)) {
    stream.SetError();
    return false;
  }
  // Free left both sides at 0, so growing gives exactly the stored size. A width of 0 still keeps
  // its height, with no bytes to read.
  Resize(static_cast<int>(width), static_cast<int>(height));
  const size_t stored = static_cast<size_t>(width / 8) * height;
  return !stored || stream.Transfer(m_pData, static_cast<uint32_t>(stored));
}

void BitMatrix_c::Free() {
  MemFree(m_pData);
  m_pData = nullptr;
  m_iWidth = 0;
  m_iHeight = 0;
}
