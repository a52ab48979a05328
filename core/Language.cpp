// Language.cpp -- the installed language from the registry.
#include "core/Language.h"

#include <cstring>

#include "platform/win32/Win32Registry.h"

namespace {
const char* const kLanguages[] = {"eng", "rus", "ger", "fra", "ita"};
const char* const kDefaultLanguage = "rus";
char g_szInstalledLanguage[8];
}  // namespace

void LanguageReadInstalled() {
  g_szInstalledLanguage[0] = 0;
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\ZELT_MEDIA\\Install", 0, KEY_QUERY_VALUE, &key) != 0)
    return;
  char value[257];
  DWORD size = 256;
  DWORD type = 0;
  LSTATUS status = RegQueryValueExA(key, "Language", nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
  RegCloseKey(key);
  if (status != 0 || type != REG_SZ) return;
  value[size < 256 ? size : 256] = 0;
  for (const char* code : kLanguages) {
    if (std::strcmp(value, code) == 0) {
      std::strcpy(g_szInstalledLanguage, code);
      return;
    }
  }
}

const char* GetLanguage() { return g_szInstalledLanguage[0] ? g_szInstalledLanguage : kDefaultLanguage; }
