// Localize.h -- the user interface's texts by key.
//
// Until the interface's text table is read, a key stands for its own text.
#pragma once
#include "core/String.h"

// The text of the key, at most 255 characters; the key itself while no table holds it.
String256_c LocalizeUIText(const char* key);
