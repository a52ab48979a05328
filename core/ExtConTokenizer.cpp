// ExtConTokenizer.cpp -- reads identifiers, numbers, strings and punctuation of definition blocks.
#include "core/ExtConTokenizer.h"

#include <cstdlib>
#include <cstring>

namespace {
// Splits a text range into tokens, one for each call of Next. The first byte after the separators
// picks the kind, and the bytes are copied into a buffer of the tokenizer. The getters read those
// buffers, so a returned text lasts only until the next token of its kind.
bool IsVisible(char c) { return c > ' ' && c < 127; }
// Bytes above 127 separate whether char is signed or not: they are either negative or not below
// 127.
bool IsSeparator(char c) { return !IsVisible(c) || c == ','; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsNumberStart(char c) { return IsDigit(c) || c == '.' || c == '+' || c == '-'; }
bool IsNumberChar(char c) { return IsNumberStart(c) || c == 'e'; }
}  // namespace

ExtConTokenizer::ExtConTokenizer(const char* text, size_t length) : m_pCursor(text), m_pEnd(text + length) {
  m_acIdentifier[0] = 0;
  m_acString[0] = 0;
}

int32_t ExtConTokenizer::Next() {
  while (m_pCursor < m_pEnd && IsSeparator(*m_pCursor)) ++m_pCursor;
  if (m_pCursor >= m_pEnd) return m_iKind = TOKEN_END;

  const char* begin = m_pCursor;
  char c = *m_pCursor;
  if (IsLetter(c) || c == '_') {
    while (m_pCursor < m_pEnd && (IsLetter(*m_pCursor) || IsDigit(*m_pCursor) || *m_pCursor == '_'))
      ++m_pCursor;
    size_t length = static_cast<size_t>(m_pCursor - begin);
    // The cursor is already past the overlong word, so the next call continues after it.
    if (length > kIdentifierMax) return m_iKind = TOKEN_ERROR;
    std::memcpy(m_acIdentifier, begin, length);
    m_acIdentifier[length] = 0;
    return m_iKind = TOKEN_IDENTIFIER;
  }
  if (IsNumberStart(c)) {
    while (m_pCursor < m_pEnd && IsNumberChar(*m_pCursor)) ++m_pCursor;
    size_t length = static_cast<size_t>(m_pCursor - begin);
    if (length > kNumberMax) return m_iKind = TOKEN_ERROR;
    // strtod needs a terminated text, which the input range does not promise.
    char number[kNumberMax + 1];
    std::memcpy(number, begin, length);
    number[length] = 0;
    m_dNumber = std::strtod(number, nullptr);
    return m_iKind = TOKEN_NUMBER;
  }
  if (c == '"') {
    const char* text = ++m_pCursor;
    while (m_pCursor < m_pEnd && *m_pCursor != '"') ++m_pCursor;
    if (m_pCursor >= m_pEnd) return m_iKind = TOKEN_ERROR;
    size_t length = static_cast<size_t>(m_pCursor - text);
    // The closing quote is consumed before the length check; left behind, it would open a new
    // string on the next call.
    ++m_pCursor;
    if (length > kStringMax) return m_iKind = TOKEN_ERROR;
    std::memcpy(m_acString, text, length);
    m_acString[length] = 0;
    return m_iKind = TOKEN_STRING;
  }
  m_cPunctuation = c;
  ++m_pCursor;
  return m_iKind = TOKEN_PUNCTUATION;
}
