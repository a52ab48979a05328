// Language.cpp -- the installed language from the registry.
#include "core/Language.h"

#include <cstring>

#include "platform/win32/Win32Registry.h"

// LanguageReadInstalled caches the registry's code and raises the change count only when it
// differs from the cached one. GetLanguage reads just that cache, so it gives "rus" until a read
// finds a listed code.
uint32_t g_uLanguageChanges = 0;

namespace {
const char* const kLanguages[] = {"eng", "rus", "ger", "fra", "ita"};
const char* const kDefaultLanguage = "rus";
char g_szInstalledLanguage[8];

// The registry's language when it is one of the five, else "".
const char* ReadInstalledCode() {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\ZELT_MEDIA\\Install", 0, KEY_QUERY_VALUE, &key) != 0)
    return "";
  char value[257];
  DWORD size = 256;
  DWORD type = 0;
  LSTATUS status = RegQueryValueExA(key, "Language", nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
  RegCloseKey(key);
  if (status != 0 || type != REG_SZ) return "";
  // Registry strings may be stored without a terminator, so one is added: three bytes "ger" end at
  // value[3], a full 256 bytes at value[256], the spare byte.
  value[size < 256 ? size : 256] = 0;
  for (const char* code : kLanguages)
    if (std::strcmp(value, code) == 0) return code;
  return "";
}
}  // namespace

void LanguageReadInstalled() {
  const char* code = ReadInstalledCode();
  if (std::strcmp(g_szInstalledLanguage, code) == 0) return;
  std::strcpy(g_szInstalledLanguage, code);
  ++g_uLanguageChanges;
}

const char* GetLanguage() { return g_szInstalledLanguage[0] ? g_szInstalledLanguage : kDefaultLanguage; }
