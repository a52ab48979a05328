// InputBlock.h -- the user-input block: while its counter is above 0 particles are not updated
// and the player's input is held back.
//
// Each raise is matched by one lowering; a lowering at 0 does nothing. The second counter is the
// extended block that a few callers raise along with the first. Main thread only.
#pragma once
#include <cstdint>

// Raises (counter + 1, particle updating off, input blocked) or lowers the block (only while the
// counter is above 0: counter - 1, particle updating on, input free). With second, the second
// counter moves the same way.
void SetInputBlock(bool raise, bool second = false);
int32_t InputBlockCount();
int32_t InputBlockSecondCount();
// What input was last told: blocked or free.
bool InputBlocked();
// Both counters 0 and input free (tests, and a new game).
void InputBlockReset();
