// String.cpp -- the index rules of the fixed strings and the helpers over plain C strings.
#include "core/String.h"

#include <cctype>

namespace {
constexpr int kBuffer1024 = 1024;

bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
}  // namespace

void StringSubstrRange(int length, int start, int count, bool toEnd, int* outStart, int* outEnd) {
  // For length 10, start -3 becomes 7, and a count of 2 then gives the range [7, 9). A start still
  // negative after the shift becomes 0.
  if (start < 0) {
    start += length;
    if (start < 0) start = 0;
  }
  if (start > length) start = length;
  int end = length;
  if (!toEnd) {
    // A negative count is measured from the end: length 10, start 2 and count -3 give [2, 7).
    end = count >= 0 ? start + count : length + count;
    // start + count may pass INT_MAX for a huge count; the whole tail is meant then.
    if (count >= 0 && start > length - count) end = length;
    if (end < 0) end = 0;
    if (end > length) end = length;
    // An end before the start becomes an empty range, so callers can convert the difference to
    // size_t without it wrapping.
    if (end < start) end = start;
  }
  *outStart = start;
  *outEnd = end;
}

int StringFind(const char* text, const char* needle, int start) {
  if (!text || !needle) return -1;
  int length = static_cast<int>(std::strlen(text));
  if (start < 0) start = 0;
  // With start at the length, the search sees only the terminator: an empty needle is found there
  // and any other gives -1.
  if (start > length) start = length;
  const char* hit = std::strstr(text + start, needle);
  return hit ? static_cast<int>(hit - text) : -1;
}

void StringToLower(char* text) {
  // The cast is needed because tolower accepts only unsigned char values and EOF, while a plain
  // char above 127 may be negative.
  for (; *text; ++text) *text = static_cast<char>(std::tolower(static_cast<unsigned char>(*text)));
}

void StringToUpper(char* text) {
  for (; *text; ++text) *text = static_cast<char>(std::toupper(static_cast<unsigned char>(*text)));
}

char* StringBufferClear(char* buffer) {
  buffer[0] = 0;
  return buffer;
}

bool StringCopyCut(char* out, size_t size, const char* text) {
  if (!text) text = "";
  // One byte is kept for the terminator; a size of 0 would wrap here, hence the minimum of 1.
  const size_t length = strnlen(text, size - 1);
  // memmove: the text may be a tail of the buffer itself.
  std::memmove(out, text, length);
  out[length] = 0;
  // The character after the copied part tells whether the text was cut: with size 4, "abcd" is
  // stored as "abc" and text[3] is 'd', so the result is false.
  return text[length] == 0;
}

bool StrEqual(const char* a, const char* b) {
  if (!b) return false;
  // A null first text counts as empty, so null equals "".
  return std::strcmp(a ? a : "", b) == 0;
}

bool StrNotEqual(const char* a, const char* b) {
  // Not the negation of StrEqual: with a null second text both return false.
  if (!b) return false;
  return std::strcmp(a ? a : "", b) != 0;
}

bool StartsWith(const char* text, const char* prefix) {
  if (!prefix || !text) return false;
  size_t length = std::strlen(prefix);
  if (length > std::strlen(text)) return false;
  return std::memcmp(text, prefix, length) == 0;
}

bool EndsWith(const char* text, const char* suffix) {
  if (!suffix || !text) return false;
  size_t length = std::strlen(suffix);
  size_t textLength = std::strlen(text);
  // Must come before the subtraction below, which is unsigned and would wrap for a longer suffix.
  if (length > textLength) return false;
  return std::memcmp(text + textLength - length, suffix, length) == 0;
}

int StrFindLast(const char* text, const char* needle) {
  if (!text || !needle) return -1;
  int last = -1;
  // Advancing by one character also finds overlapping matches: "aa" in "aaa" gives 1.
  for (const char* hit = std::strstr(text, needle); hit; hit = std::strstr(hit + 1, needle)) {
    last = static_cast<int>(hit - text);
    if (!*hit) break;  // an empty needle matches at the terminator last
  }
  return last;
}

char* StringTrimLeft(char* text) {
  char* first = text;
  while (*first && IsSpace(*first)) ++first;
  // The extra byte moves the terminator along with the text.
  if (first != text) std::memmove(text, first, std::strlen(first) + 1);
  return text;
}

char* StringTrimRight(char* text) {
  size_t length = std::strlen(text);
  while (length > 0 && IsSpace(text[length - 1])) --length;
  text[length] = 0;
  return text;
}

int HexDigitValue(int c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

char* StrSubstring(char* buffer1024, const char* text, int start, int count) {
  if (!text) return StringBufferClear(buffer1024);
  // Only the first 1023 characters count, so the result fits with its terminator. A negative start
  // is measured from that cut length: in a text of 2000 characters, -3 starts at 1020.
  int length = static_cast<int>(strnlen(text, kBuffer1024 - 1));
  int from = 0, to = 0;
  StringSubstrRange(length, start, count, false, &from, &to);
  std::memmove(buffer1024, text + from, static_cast<size_t>(to - from));
  buffer1024[to - from] = 0;
  return buffer1024;
}

char* StringAppend1024(char* buffer1024, const char* text) {
  if (!text) return buffer1024;
  size_t length = strnlen(buffer1024, kBuffer1024);
  // Also covers a buffer with no terminator, where strnlen returns 1024: it is terminated at its
  // last byte and nothing is appended.
  if (length >= kBuffer1024 - 1) {
    buffer1024[kBuffer1024 - 1] = 0;
    return buffer1024;
  }
  // With 1020 characters present, at most 3 more are taken, leaving the last byte for the
  // terminator.
  size_t add = strnlen(text, kBuffer1024 - 1 - length);
  std::memmove(buffer1024 + length, text, add);
  buffer1024[length + add] = 0;
  return buffer1024;
}
