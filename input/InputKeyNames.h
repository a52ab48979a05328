// InputKeyNames.h -- names of keys by DirectInput code, for key-binding files and the controls
// screen: a table of 107 keys, searched in order.
#pragma once

// The key's name ("escape", "lshift", "numpadenter", ...), or "" for a code the table lacks.
const char* InputKeyName(int code);
// The English name shown to the player ("ESC", "LEFT SHIFT", ...), or "???".
const char* InputKeyDisplayName(int code);
// The code of a name compared without regard to case, or -1.
int InputKeyFromName(const char* name);
