// Win32CommandLine.cpp -- the command line from argv, quoted as Windows would hand it over.
#include "platform/win32/Win32CommandLine.h"

#include <vector>

namespace {
// Holds a lone NUL from the start, so both getters return an empty string until
// Win32SetCommandLine has run.
std::vector<char> g_fullLine(1, '\0');
size_t g_argumentsAt = 0;

std::string Quoted(const char* argument) {
  std::string text = argument ? argument : "";
  if (text.empty() || text.find_first_of(" \t") != std::string::npos) return '"' + text + '"';
  return text;
}
}  // namespace

std::string Win32JoinArguments(int count, const char* const* arguments) {
  std::string line;
  for (int i = 0; i < count; ++i) {
    if (i) line += ' ';
    line += Quoted(arguments[i]);
  }
  return line;
}

void Win32SetCommandLine(int argc, const char* const* argv) {
  std::string program = argc > 0 ? Quoted(argv[0]) : std::string();
  std::string rest = argc > 1 ? Win32JoinArguments(argc - 1, argv + 1) : std::string();
  std::string full = rest.empty() ? program : program + ' ' + rest;
  // Reassigning the vector can move its storage, so pointers the getters returned earlier must not
  // be kept across this call.
  g_fullLine.assign(full.begin(), full.end());
  g_fullLine.push_back('\0');
  // For `app -x` the program takes 3 characters and the offset is 4; with no arguments it lands on
  // the closing NUL.
  g_argumentsAt = rest.empty() ? full.size() : program.size() + 1;
}

LPSTR GetCommandLineA() { return g_fullLine.data(); }
LPSTR Win32GetWinMainCommandLine() { return g_fullLine.data() + g_argumentsAt; }
