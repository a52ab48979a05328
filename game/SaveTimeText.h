// SaveTimeText.h -- the texts the save lists show: the time of a save as local time by a strftime
// pattern, and a text of the interface used as a format with its one conversion filled.
//
// The patterns come from the interface's text table, which is data: only the one conversion a
// text is meant to hold is formatted, every other "%" prints as it stands, so a stray "%n" or
// "%s" in a translation can never read or write past the arguments.
#pragma once
#include <cstdint>

#include "core/String.h"

// The save time (seconds since 1970) as local time by the pattern; "---" when the time cannot be
// converted or the text would pass 31 characters.
String_T<32> SaveTimeText(int64_t seconds, const char* pattern);
// The pattern with its first "%s" replaced by the text (cut to what fits in 255 characters).
String256_c FormatTextOnce(const char* pattern, const char* text);
// The pattern with its first "%d" replaced by the number.
String256_c FormatNumberOnce(const char* pattern, int32_t number);
