// LocalizedFormat.h -- localised texts that the windows format with their own values: a text from
// the table is only handed to printf when its conversions are the ones the caller passes.
//
// A text whose conversions differ (a translator's slip, or a text that would read or write
// memory it was not given) is shown as it stands, and its key is warned about once. Main thread
// only.
#pragma once
#include <cstdint>

#include "core/String.h"

// Whether the format's conversions, in order, are exactly the kinds: 'd' an int (d, i, u, x, X,
// o, c), 'f' a double (f, F, e, E, g, G, a, A), 's' a text; "%%" is no conversion. Flags, a width
// and a precision are allowed, '*', length modifiers and every other conversion are not.
bool LocalizedFormatMatches(const char* format, const char* kinds);
// LocalizeUIText of the key when it matches the kinds (the caller then formats it), else the text
// with every '%' doubled so that formatting leaves it as it stands, and one warning for the key.
String256_c LocalizedFormat(const char* key, const char* kinds);
// Forgets the keys warned about (tests).
void LocalizedFormatResetWarnings();
