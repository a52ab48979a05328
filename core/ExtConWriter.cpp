// ExtConWriter.cpp -- bounded formatted output of definition blocks.
#include "core/ExtConWriter.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

// Appends formatted text to a caller's buffer, keeping it terminated after each successful print;
// the first print that does not fit stops all later ones.
ExtConWriter::ExtConWriter(char* buffer, size_t capacity)
    : m_pBuffer(buffer), m_pCursor(buffer), m_pEnd(buffer + capacity) {
  if (capacity)
    buffer[0] = 0;
  else
    m_bOverflow = true;
}

bool ExtConWriter::Printf(const char* format, ...) {
  if (m_bOverflow) return false;
  char text[kPrintMax + 1];
  va_list args;
  va_start(args, format);
  int length = std::vsnprintf(text, sizeof(text), format, args);
  va_end(args);
  if (length < 0) length = 0;
  // vsnprintf returns the uncut length, which can exceed what text holds.
  if (length > kPrintMax) length = kPrintMax;
  size_t room = static_cast<size_t>(m_pEnd - m_pCursor);
  // Five characters need a room of 6. The cursor then rests on the terminator, which the next
  // print overwrites.
  if (static_cast<size_t>(length) + 1 > room) {
    m_bOverflow = true;
    return false;
  }
  std::memcpy(m_pCursor, text, static_cast<size_t>(length));
  m_pCursor += length;
  *m_pCursor = 0;
  return true;
}

bool ExtConWriter::NewLine() {
  if (!Printf("\n")) return false;
  for (int i = 0; i < m_iDepth; ++i)
    if (!Printf("\t")) return false;
  return true;
}
