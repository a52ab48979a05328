// InputBlock.h -- the user-input block: while its counter is above 0 particles are not updated
// and the current user-input object's block count holds the player's input back.
//
// Each raise is matched by one lowering; a lowering at 0 does nothing, so the counter never goes
// below 0. Each step of the counter moves the user-input object's count the same way
// (characters/UserInput.h), so nested reasons keep input blocked until the last one ends. The
// second counter is the extended block that a few callers raise along with the first. Main thread
// only.
#pragma once
#include <cstdint>

// Raises (counter + 1, particle updating off, the input object's Block(true)) or lowers the block
// (only while the counter is above 0: counter - 1, particle updating on, Block(false)). With
// second, the second counter moves the same way.
void SetInputBlock(bool raise, bool second = false);
int32_t InputBlockCount();
int32_t InputBlockSecondCount();
// Whether the current user-input object blocks input (false without one).
bool InputBlocked();
// Both counters and the input object's block count 0 (tests, and a new game).
void InputBlockReset();
