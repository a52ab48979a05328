// ConsoleWindow.h -- the text-console window: console output, and typed lines run as commands.
//
// The window is the terminal the game was started from, taken through the Win32 stand-in's
// console calls while it is open (the game toggles it with a debug key). Text is written only
// while the window is open; otherwise output calls do nothing. The input pump runs on the idle
// list: typed characters are echoed and collected, Enter runs the line. Main thread only.
#pragma once

// Writes the text to the window when it is open; false (nothing written) when it is closed.
// The one console output that other services (the profiler) print through.
bool ConsoleWrite(const char* text);

// Formats at most 1023 characters and writes them while the window is open.
void ConsolePrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// ConsolePrintf of "%s\n".
void ConsolePrint(const char* text);

// Opens the window (a console titled "Console", raw input, the control handler) or closes it.
void ConsoleShowWindow(bool show);
bool ConsoleIsWindowOpen();

// Reads up to 256 pending input events and acts on the key presses (the idle callback).
void ConsoleInputPump();
