// Localize.h -- the user interface's texts by key, from the localisation table
// ("ui_localization.csv", gameui/UITables.h).
//
// A key the table lacks gives an empty text. While the table holds no row at all (no table was
// read: tests and media without texts) a key stands for its own text, so that a screen without
// texts still says something.
#pragma once
#include "core/String.h"

// The text of the key, at most 255 characters.
String256_c LocalizeUIText(const char* key);
