// Win32Module.cpp -- module handles and the functions that can be looked up by name.
#include "platform/win32/Win32Module.h"

#include <cstring>

#include <strings.h>

#include "platform/win32/Win32Window.h"

namespace {
// Module handles are fixed values used only as identities to compare; nothing is loaded or freed.
// Known maps a name to its handle, and GetProcAddress searches a table for the pair of handle and
// function name.
HINSTANCE__* const kProgram = reinterpret_cast<HINSTANCE__*>(uintptr_t{0x400000});
HINSTANCE__* const kUser32 = reinterpret_cast<HINSTANCE__*>(uintptr_t{0x77D10000});
HINSTANCE__* const kKernel32 = reinterpret_cast<HINSTANCE__*>(uintptr_t{0x7C800000});

struct Export_t {
  HMODULE m_hModule;
  const char* m_pName;
  FARPROC m_pfnFunction;
};

// An entry is found only with its own module's handle, so asking kernel32 for SwitchToThisWindow
// gives null.
const Export_t kExports[] = {
    {kUser32, "SwitchToThisWindow",
     reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(&SwitchToThisWindow))},
};

HMODULE Known(LPCSTR name) {
  if (!name) return kProgram;
  if (strcasecmp(name, "user32.dll") == 0 || strcasecmp(name, "user32") == 0) return kUser32;
  if (strcasecmp(name, "kernel32.dll") == 0 || strcasecmp(name, "kernel32") == 0) return kKernel32;
  return nullptr;
}
}  // namespace

HMODULE GetModuleHandleA(LPCSTR name) { return Known(name); }
// Unlike GetModuleHandleA, a null name fails here instead of naming the program.
HMODULE LoadLibraryA(LPCSTR name) { return name ? Known(name) : nullptr; }
BOOL FreeLibrary(HMODULE module) { return module ? TRUE : FALSE; }

// Function names must match in case, though module names need not.
FARPROC GetProcAddress(HMODULE module, LPCSTR name) {
  if (!module || !name) return nullptr;
  for (const Export_t& entry : kExports)
    if (entry.m_hModule == module && std::strcmp(entry.m_pName, name) == 0) return entry.m_pfnFunction;
  return nullptr;
}
