// ProcessMain.cpp -- main: keeps the command line, chooses the window system and enters WinMain.
#include <cstring>

#include "core/WinEntry.h"
#include "platform/win32/Win32CommandLine.h"
#include "platform/win32/Win32Headless.h"
#include "platform/win32/Win32Module.h"
#include "platform/win32/Win32Window.h"

int main(int argc, char** argv) {
  Win32SetCommandLine(argc, argv);
  bool headless = false;
  for (int i = 1; i < argc; ++i) headless |= std::strcmp(argv[i], "--headless") == 0;
  Win32SelectBackend(headless);
  return WinMain(GetModuleHandleA(nullptr), nullptr, Win32GetWinMainCommandLine(), SW_SHOWNORMAL);
}
