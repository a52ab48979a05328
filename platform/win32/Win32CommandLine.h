// Win32CommandLine.h -- the process command line, as Win32 hands it to a program.
#pragma once
#include <string>

#include "platform/win32/Win32Types.h"

// Joins the arguments with blanks; an argument that holds a blank or a tab, or is empty, is put in
// double quotes, so that `--media "/a b/c"` reads back as on Windows.
std::string Win32JoinArguments(int count, const char* const* arguments);

// Keeps the process's arguments: main calls this first.
void Win32SetCommandLine(int argc, const char* const* argv);
// The whole line, the program first (GetCommandLineA), and the part after the program that
// WinMain receives.
LPSTR GetCommandLineA();
LPSTR Win32GetWinMainCommandLine();
