// FuzzConsoleLines.h -- blanks the lines of a fuzz input that start with a command a target keeps
// to itself, walking the lines as the console does: a line ends at CR or LF, and its command starts
// after the blanks, control bytes, bytes above 126 and quotes the console passes over.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// The input with every line for which 'blank' (given the text, the command's start and the line's
// end) answers true turned into spaces.
template <typename Blank_T>
std::string FuzzBlankConsoleLines(const uint8_t* data, size_t size, Blank_T blank) {
  std::string text(reinterpret_cast<const char*>(data), size);
  size_t line = 0;
  while (line < text.size()) {
    size_t end = text.find_first_of("\r\n", line);
    if (end == std::string::npos) end = text.size();
    size_t at = line;
    while (at < end && (static_cast<uint8_t>(text[at]) <= ' ' || static_cast<uint8_t>(text[at]) >= 127 ||
                        text[at] == '"'))
      ++at;
    if (blank(text, at, end))
      for (size_t i = line; i < end; ++i) text[i] = ' ';
    line = end + 1;
  }
  return text;
}

// True when the line's command starts with the word (lower case) in any case: the console
// lower-cases names.
inline bool FuzzCommandStartsWith(const std::string& text, size_t at, size_t end, const char* word) {
  for (size_t i = 0; word[i]; ++i) {
    if (at + i >= end) return false;
    char c = text[at + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c | 0x20);
    if (c != word[i]) return false;
  }
  return true;
}
