// BitArray.h -- growable bit arrays and fixed bit matrices, most significant bit first.
//
// Bit i of an array lives in byte i / 8 at mask 128 >> (i mod 8). A matrix row y starts at byte
// (width / 8) * y, so only the whole bytes of a row hold bits: columns from (width / 8) * 8 on
// are outside the matrix. A matrix grows to take a bit or a row set beyond it (widths rounded up
// to whole bytes) and never shrinks but by Free; sides stop at kBitMatrixMaxSide bits, and what
// would reach past them is refused. Stored forms: an array is its u32 width and its
// (width + 7) / 8 bytes; a matrix its u32 width (whole bytes), u32 height and (width / 8) x height
// bytes. Blocks come from MemAlloc; neither container is locked.
#pragma once
#include <cstdint>

class Serializeable_c;

constexpr int32_t kBitMatrixMaxSide = 1 << 16;

class BitArray_c {
 public:
  BitArray_c() = default;
  ~BitArray_c() { Free(); }
  BitArray_c(const BitArray_c&) = delete;
  BitArray_c& operator=(const BitArray_c&) = delete;

  // False outside the array.
  bool Get(int bit) const;
  // Grows the array to hold the bit, then sets or clears it; clearing a bit outside the array,
  // or any negative bit, does nothing.
  void Set(int bit, bool value);
  // Grows only, to n bits rounded up to whole bytes; new bits are clear.
  void Resize(int bits);
  void Free();
  // The stored form in the stream's direction. Reading frees the array first and refuses (the
  // stream's error) a width beyond kBitMatrixMaxSide or bytes the stream does not hold; false
  // when the stream has an error.
  bool Transfer(Serializeable_c& stream);

  int GetSize() const { return m_iSize; }
  const uint8_t* GetData() const { return m_pData; }

 private:
  int32_t m_iSize = 0;  // always a multiple of 8
  uint8_t* m_pData = nullptr;
};

class BitMatrix_c {
 public:
  BitMatrix_c() = default;
  ~BitMatrix_c() { Free(); }
  BitMatrix_c(const BitMatrix_c&) = delete;
  BitMatrix_c& operator=(const BitMatrix_c&) = delete;

  // Makes a clear matrix of the size; a size of no bytes leaves it without rows.
  void Create(int width, int height);
  // False outside the matrix.
  bool Get(int x, int y) const;
  // Sets or clears a bit inside the matrix; outside it does nothing.
  void Set(int x, int y, bool value);
  // Grows to at least the size (the width rounded up to whole bytes), keeping the bits there are
  // and clearing the new ones; a smaller size changes nothing. Negative sizes and sides beyond
  // kBitMatrixMaxSide are refused.
  void Resize(int width, int height);
  // Every bit cleared.
  void Clear();
  // Grows to hold (x, y), then sets the bit or sets it to the value; false (nothing changed) when
  // the bit lies beyond what a matrix may hold.
  bool SetBit(int x, int y) { return SetBitValue(x, y, true); }
  bool SetBitValue(int x, int y, bool value);
  // Grows to (row width, y + 1), copies the row's bytes into row y and clears the rest of the row;
  // false (nothing changed) for a row beyond what a matrix may hold.
  bool SetRow(int y, const BitArray_c& row);
  // The stored form in the stream's direction. Reading frees the matrix first and refuses (the
  // stream's error) a width not of whole bytes, a side beyond kBitMatrixMaxSide or bytes the
  // stream does not hold; false when the stream has an error.
  bool Transfer(Serializeable_c& stream);
  // Frees the rows, then copies width, height and, when the source has rows, its bytes.
  void Assign(const BitMatrix_c& source);
  // Frees the rows and zeroes width, height and the row pointer.
  void Free();

  int GetWidth() const { return m_iWidth; }
  int GetHeight() const { return m_iHeight; }
  const uint8_t* GetData() const { return m_pData; }

 private:
  bool Inside(int x, int y) const;

  int32_t m_iWidth = 0;  // in bits
  int32_t m_iHeight = 0;
  uint8_t* m_pData = nullptr;
};
