// RpgHostility.h -- hostility between characters by their alignments.
#pragma once
#include <cstdint>

// Whether a character of alignment a is hostile to one of alignment b (RpgStrToAlignment's
// values): good and evil are hostile both ways, a chatter character to an evil one (but not the
// other way); an alignment never to itself.
bool RpgIsEnemy(int32_t a, int32_t b);
