// StrNoCase.h -- comparison of texts without regard to the case of "A".."Z".
#pragma once

inline char AsciiToLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// True when the texts are equal without regard to case; false when either is null.
inline bool StrEqualNoCase(const char* a, const char* b) {
  if (!a || !b) return false;
  for (; *a && AsciiToLower(*a) == AsciiToLower(*b); ++a, ++b) {
  }
  return AsciiToLower(*a) == AsciiToLower(*b);
}
