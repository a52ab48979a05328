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

// Below, equal to or above 0 as a is ordered before, with or after b, byte by byte (unsigned)
// without regard to case.
inline int StrCompareNoCase(const char* a, const char* b) {
  for (; *a && AsciiToLower(*a) == AsciiToLower(*b); ++a, ++b) {
  }
  return static_cast<unsigned char>(AsciiToLower(*a)) - static_cast<unsigned char>(AsciiToLower(*b));
}
