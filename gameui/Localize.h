// Localize.h -- the user interface's texts by key, from the localisation table
// ("ui_localization.csv", gameui/UITables.h).
//
// A key the table lacks (or a null key) gives an empty text.
#pragma once
#include "core/String.h"

// The text of the key, at most 255 characters.
String256_c LocalizeUIText(const char* key);
