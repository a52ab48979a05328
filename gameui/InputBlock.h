// InputBlock.h -- the user-input block: while its count is above 0 the in-game controls see no
// buttons and no keys (the current user-input object's block count follows it) and particles
// stand still.
//
// Each raise is matched by one lowering; a lowering at 0 does nothing at all, so the count never
// goes below 0. The timed blocks of the time trackers also reach the party's characters: their
// own count tells the characters at each raise and at the last lowering. Main thread only.
#pragma once
#include <cstdint>

// Raises (count + 1) or lowers the block (only while the count is above 0: count - 1); then
// particle updating is switched off for a raise and on for a lowering and the input object is
// told. With alsoCharacters the characters' count moves the same way (never below 0) and every
// party member in play hears of a raise, and of the lowering that brings that count to 0.
void SetInputBlock(bool block, bool alsoCharacters = false);
int32_t InputBlockCount();
int32_t InputBlockCharacterCount();
// Whether the current user-input object blocks input (false without one).
bool InputBlocked();
// Both counts and the input object's block count 0 (tests, and a new game).
void InputBlockReset();
