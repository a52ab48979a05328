// RandomLcg.h -- seeded random ranges over a caller's 32-bit state, and ranges of the runtime's rand.
#pragma once
#include <cstdint>

// The state steps as state * 1664525 + 1013904223 (mod 2^32).
// low when equal bounds (the state is not advanced), else low + state mod (high - low), unsigned.
uint32_t RandomLcgRange(uint32_t* state, uint32_t low, uint32_t high);
// An index below count (> 0): one step, then (state >> 8) mod count, the low bits of the state
// being the generator's weakest. Every shifted draw uses it; 0 for a count of 0 (not advanced).
uint32_t RandomLcgIndex(uint32_t* state, uint32_t count);

// high when the bounds differ by less than 1.1920929e-7 (not advanced); else low + (f - 1) * (high
// - low), f being the float of exponent 0 whose mantissa is the state's low 23 bits (f - 1 in [0, 1)).
float RandomLcgFloatRange(uint32_t* state, float low, float high);

// low when equal; else the runtime's 15-bit rand mod (high - low), plus low.
int32_t RandomCrtRange(int32_t low, int32_t high);
// The runtime's 15-bit rand over its range: 0.0 to 1.0, both included.
float RandomUnit();
// low + RandomUnit() x (high - low): between the bounds, both included, in either order.
float RandomRange(float low, float high);
