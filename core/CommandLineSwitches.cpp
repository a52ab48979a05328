// CommandLineSwitches.cpp -- the words of the command line compared with the switches.
#include "core/CommandLineSwitches.h"

#include <cstring>

CommandLineSwitches_t g_CommandLineSwitches;

namespace {
void CopyWord(char* out, size_t capacity, const char* word, size_t length) {
  // One place stays free for the terminator, so capacity must be at least 1: 300 characters into
  // 256 bytes keep the first 255.
  if (length >= capacity) length = capacity - 1;
  std::memcpy(out, word, length);
  out[length] = 0;
}
}  // namespace

void ConfigReadCommandLine(const char* commandLine) {
  char line[256];
  CopyWord(line, sizeof(line), commandLine ? commandLine : "", std::strlen(commandLine ? commandLine : ""));
  // The words, each with its start and length.
  const char* words[128];
  // The words are not terminated; they point into line, so each needs its length.
  size_t lengths[128];
  int count = 0;
  for (const char* c = line; *c && count < 128;) {
    while (*c == ' ' || *c == '\t') ++c;
    if (!*c) break;
    words[count] = c;
    while (*c && *c != ' ' && *c != '\t') ++c;
    lengths[count] = static_cast<size_t>(c - words[count]);
    ++count;
  }
  // Lengths are compared first, so "-mapx" does not match "-map"; letter case counts.
  auto is = [&](int i, const char* text) {
    return lengths[i] == std::strlen(text) && std::memcmp(words[i], text, lengths[i]) == 0;
  };
  CommandLineSwitches_t& s = g_CommandLineSwitches;
  for (int i = 1; i < count; ++i) {
    if (is(i, "-safemode"))
      s.m_bSafeMode = true;
    else if (is(i, "-autodetect"))
      s.m_bAutoDetect = true;
    else if (is(i, "-batch"))
      s.m_bBatch = true;
    else if (is(i, "-checkpers"))
      s.m_bCheckPers = true;
    else if (is(i, "-smalldump"))
      s.m_bSmallDump = true;
    else if (is(i, "-once") || is(i, "-map")) {
      // Ends the whole scan, not just this switch: "-map -batch" leaves m_bBatch as it was.
      if (i + 1 >= count || words[i + 1][0] == '-') break;
      char* text = is(i, "-once") ? s.m_szOnce : s.m_szMap;
      // The size of m_szOnce serves both targets, so the two buffers must stay equally large.
      CopyWord(text, sizeof(s.m_szOnce), words[i + 1], lengths[i + 1]);
      // Steps over the text, so that it is not compared as a switch.
      ++i;
    }
  }
}
