// AnimatedCursor.h -- the length of one run of a RIFF "ACON" animated cursor.
#pragma once
#include <cstddef>
#include <cstdint>

// Walks the bytes (INFO strings skipped, the nine words of "anih", an optional "rate" chunk and
// the frames' LIST) and gives the seconds of one run: the rate entries of the first frames in
// sixtieths of a second when there is a rate chunk, else frames x display rate sixtieths. 0 for
// bytes that are not such a cursor; the walk never reads past size.
double AnimatedCursorDuration(const uint8_t* bytes, size_t size);
