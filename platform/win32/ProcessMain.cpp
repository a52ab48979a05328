// ProcessMain.cpp -- main: builds the Win32 command line from argv and enters WinMain.
#include <string>

#include "core/WinEntry.h"

int main(int argc, char** argv) {
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (!line.empty()) line += ' ';
    std::string arg = argv[i];
    if (arg.find_first_of(" \t") != std::string::npos) line += '"' + arg + '"';
    else line += arg;
  }
  return WinMain(nullptr, nullptr, line.data(), 1);
}
