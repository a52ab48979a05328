// Language.h -- the language of the installation: "eng", "rus", "ger", "fra" or "ita".
#pragma once

// The language code of the system: the installed language when there is one, else "rus".
const char* GetLanguage();
// Reads the installed language again: the "Language" value of HKEY_LOCAL_MACHINE
// "Software\ZELT_MEDIA\Install", counted only when it is "eng", "rus", "ger", "fra" or "ita".
void LanguageReadInstalled();
