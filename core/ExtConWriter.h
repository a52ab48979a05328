// ExtConWriter.h -- the output buffer that definition blocks are written into.
#pragma once
#include <cstddef>
#include <cstdint>

class ExtConWriter {
 public:
  static constexpr int kPrintMax = 4095;

  ExtConWriter(char* buffer, size_t capacity);

  // One formatted print of at most 4095 characters. When it does not fit in what is left of the
  // buffer (its terminator included), the overflow flag is set and nothing more is written.
  bool Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // A line feed followed by one tab per nesting level.
  bool NewLine();

  bool HasOverflowed() const { return m_bOverflow; }
  size_t GetLength() const { return static_cast<size_t>(m_pCursor - m_pBuffer); }

  // The nesting depth shared by the writing of a block and its nested bodies.
  int32_t m_iDepth = 0;

 private:
  char* m_pBuffer;
  char* m_pCursor;
  char* m_pEnd;
  bool m_bOverflow = false;
};
