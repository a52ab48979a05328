// Language.h -- the language of the installation: "eng", "rus", "ger", "fra" or "ita".
#pragma once
#include <cstdint>

// The language code of the system: the installed language when there is one, else "rus".
const char* GetLanguage();
// How often the language has changed: what was worked out for one language holds while this
// stays. Read on every cell of a table, so it is a plain load.
extern uint32_t g_uLanguageChanges;
inline uint32_t GetLanguageChanges() { return g_uLanguageChanges; }
// Reads the installed language again: the "Language" value of HKEY_LOCAL_MACHINE
// "Software\ZELT_MEDIA\Install", counted only when it is "eng", "rus", "ger", "fra" or "ita".
void LanguageReadInstalled();
