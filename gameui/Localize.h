// Localize.h -- the user interface's texts by key.
//
// Until the interface's text table is read, a key stands for its own text.
#pragma once
#include <cstdint>

#include "core/String.h"

// The text of the key, at most 255 characters; the key itself while no table holds it.
String256_c LocalizeUIText(const char* key);

// A text used as a pattern: its first "%d" (or "%s") takes the number (or the text); every other
// "%" prints as it stands, so a text table's line can never read arguments that are not there.
// At most 255 characters.
String256_c FormatTextNumber(const char* pattern, int32_t number);
String256_c FormatTextString(const char* pattern, const char* text);
