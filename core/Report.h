// Report.h -- fatal errors and warnings, the two printf-style report functions of the program.
//
// Errors are returned and reported, not thrown. FatalError never returns: it shows "Application
// aborted!" and ends the process with exit code 1. Warning hands its text to g_WarningCallbacks
// and, when switched on, shows a "Warning!" box. Both format at most 1023 characters.
#pragma once
#include <cstdarg>

[[noreturn]] void FatalError(const char* format, ...) __attribute__((format(printf, 1, 2)));
int Warning(const char* format, ...) __attribute__((format(printf, 1, 2)));
int WarningV(const char* format, va_list args);
// A notice for whoever builds the game's data: a top-most "Info" box with the information icon,
// waited on (headless it answers at once and the text goes to standard error). Formats at most
// 1023 characters.
int InfoBox(const char* format, ...) __attribute__((format(printf, 1, 2)));

void SetWarningMessageBoxes(bool on);
bool GetWarningMessageBoxes();

// True while a fatal error is being reported; the window procedure passes every message on then.
bool IsFatalErrorActive();

// A hook that sees a fatal error's text before it is reported. The fuzz targets and a few tests
// install one that jumps back to the caller; when the hook returns, the error goes on as usual.
using FatalErrorHook_t = void (*)(const char* text);
void SetFatalErrorHook(FatalErrorHook_t hook);
