// CrtRandom.h -- the C runtime's rand and srand as the game was written against: 15 bits, 0..32767.
//
// Callers divide by 32767 and take rand() mod N, so every caller uses this generator, never
// glibc's (whose results run to 2^31 - 1). One state for the process, as the C runtime has.
#pragma once

#define CRT_RAND_MAX 32767

namespace crt {
int rand();
void srand(unsigned int seed);
}  // namespace crt
