// ScriptLog.h -- the log of the game's script systems: a script's log line as a warning.
#pragma once
#include <cstdarg>

// Writes "Lua: <text>" (at most 1023 characters of text) as a warning.
void ScriptLogWarningV(const char* format, va_list args);
