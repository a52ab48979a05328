// Localize.cpp -- the user interface's texts by key.
#include "gameui/Localize.h"

String256_c LocalizeUIText(const char* key) { return String256_c(key ? key : ""); }
