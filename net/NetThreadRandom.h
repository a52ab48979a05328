// NetThreadRandom.h -- the random numbers of the datagram transport: handshake ids and the first
// sequence numbers, from the crypto library's system random source.
#pragma once
#include <cstdint>

// A random number of 30 bits other than 0.
uint32_t NetRandomNonZero30();

// For tests and fuzzing: a source of 32-bit numbers in place of the system's; null restores it.
using NetRandomSource_t = uint32_t (*)();
void NetSetRandomSource(NetRandomSource_t source);
