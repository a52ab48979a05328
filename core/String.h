// String.h -- fixed-capacity character strings and the helpers over plain C strings.
//
// A String_T<N> is exactly N bytes that live inside their owner (a record, a stack frame, a file
// format) and never allocate. The text holds at most N-1 characters and is always terminated;
// every operation that would write more cuts the text at N-1 characters. No length is stored.
// Assignment zero-fills the bytes after the text, so a record that writes a name buffer whole
// writes zeros after the name. Capacities in use: 32 (object, event and class names), 64 (command
// and variable names), 256 (paths, file names, messages), 1024 (console lines), 4096 (long texts).
#pragma once
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

// Index normalisation of SubstrFrom and Substr: [start, end) of a text of the given length.
void StringSubstrRange(int length, int start, int count, bool toEnd, int* outStart, int* outEnd);
// Index of needle at or after start (clamped to [0, length]); -1 when absent.
int StringFind(const char* text, const char* needle, int start);
void StringToLower(char* text);
void StringToUpper(char* text);

template <int N>
class String_T {
  static_assert(N >= 2, "a string holds at least one character and its terminator");

 public:
  String_T() { m_acText[0] = 0; }
  String_T(const char* text) {  // NOLINT: converts like the C string it holds
    m_acText[0] = 0;
    Assign(text);
  }

  // Copies at most N-1 characters, zero-fills the rest and terminates; null leaves it unchanged.
  String_T& Assign(const char* text) {
    if (!text) return *this;
    // memmove: the text may be a tail of this very buffer.
    size_t length = strnlen(text, N - 1);
    std::memmove(m_acText, text, length);
    std::memset(m_acText + length, 0, N - length);
    return *this;
  }
  String_T& operator=(const char* text) { return Assign(text); }

  // Appends as much of the text as fits; a string already N-1 characters long stays as it is.
  String_T& Append(const char* text) {
    if (!text) return *this;
    size_t length = std::strlen(m_acText);
    if (length >= N - 1) return *this;
    size_t room = N - 1 - length;
    size_t add = strnlen(text, room);
    std::memmove(m_acText + length, text, add);
    m_acText[length + add] = 0;
    return *this;
  }
  String_T& operator+=(const char* text) { return Append(text); }

  // This string's text followed by the argument, cut at N-1 characters; this string is unchanged.
  String_T Concat(const char* text) const {
    String_T result(*this);
    result.Append(text);
    return result;
  }

  // Clears the string and formats into it; output beyond N-1 characters is dropped.
  int Format(const char* format, ...) __attribute__((format(printf, 2, 3))) {
    va_list args;
    va_start(args, format);
    int result = FormatV(format, args);
    va_end(args);
    return result;
  }
  int FormatV(const char* format, va_list args) {
    m_acText[0] = 0;
    int result = std::vsnprintf(m_acText, N, format, args);
    m_acText[N - 1] = 0;
    return result;
  }

  // The tail from start; a negative start counts from the end.
  String_T SubstrFrom(int start) const {
    int from = 0, to = 0;
    StringSubstrRange(Length(), start, 0, true, &from, &to);
    return Range(from, to);
  }

  // Count characters from start; a negative count ends that many characters before the end.
  String_T Substr(int start, int count) const {
    int from = 0, to = 0;
    StringSubstrRange(Length(), start, count, false, &from, &to);
    return Range(from, to);
  }

  // Index of the first occurrence at or after start, counted from the beginning; -1 when absent.
  int Find(const char* text, int start = 0) const { return StringFind(m_acText, text, start); }

  String_T& ToLower() {
    StringToLower(m_acText);
    return *this;
  }
  String_T& ToUpper() {
    StringToUpper(m_acText);
    return *this;
  }

  void Clear() { m_acText[0] = 0; }
  int Length() const { return static_cast<int>(strnlen(m_acText, N)); }
  bool IsEmpty() const { return m_acText[0] == 0; }
  static constexpr int Capacity() { return N; }

  const char* Get() const { return m_acText; }
  char* GetBuffer() { return m_acText; }
  operator const char*() const { return m_acText; }  // NOLINT: reads as the C string it holds

 private:
  String_T Range(int from, int to) const {
    String_T result;
    int count = to - from;
    if (count > N - 1) count = N - 1;
    std::memcpy(result.m_acText, m_acText + from, static_cast<size_t>(count));
    result.m_acText[count] = 0;
    return result;
  }

  char m_acText[N];
};

using String32_c = String_T<32>;
using String64_c = String_T<64>;
using String256_c = String_T<256>;
using String1024_c = String_T<1024>;
using String4096_c = String_T<4096>;

// Makes a raw buffer the empty string and returns it.
char* StringBufferClear(char* buffer);
// Copies the text into a raw buffer of `size` bytes (at least 1), cut at size-1 characters and
// terminated; null copies as the empty string. True when the whole text fit.
bool StringCopyCut(char* out, size_t size, const char* text);
template <size_t N>
bool StringCopyCut(char (&out)[N], const char* text) {
  return StringCopyCut(out, N, text);
}

// False when b is null; otherwise true exactly when the texts are equal (byte-wise).
bool StrEqual(const char* a, const char* b);
// False when b is null; otherwise true exactly when the texts differ.
bool StrNotEqual(const char* a, const char* b);
// False for a null or longer prefix; an empty prefix matches.
bool StartsWith(const char* text, const char* prefix);
// False for a null or longer suffix.
bool EndsWith(const char* text, const char* suffix);
// Index of the last occurrence of needle in text; -1 when absent.
int StrFindLast(const char* text, const char* needle);
// Removes leading white space in place.
char* StringTrimLeft(char* text);
// Removes trailing white space in place.
char* StringTrimRight(char* text);
// The value of one hexadecimal digit: 0 to 15, or -1 for any other byte.
int HexDigitValue(int c);

// The 1024-capacity Substr into a raw 1024-byte buffer; returns the buffer.
char* StrSubstring(char* buffer1024, const char* text, int start, int count);
// The 1024-capacity Append on a raw 1024-byte buffer; returns the buffer.
char* StringAppend1024(char* buffer1024, const char* text);
