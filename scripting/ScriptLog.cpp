// ScriptLog.cpp -- the script systems' log lines.
#include "scripting/ScriptLog.h"

#include <cstdio>

#include "core/Report.h"

void ScriptLogWarningV(const char* format, va_list args) {
  char text[1024];
  std::vsnprintf(text, sizeof(text), format, args);
  Warning("Lua: %s", text);
}
