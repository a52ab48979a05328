// PartyEffects.h -- the marks a party member shows: its selection effect (under the active
// member "SELECT_CUR_FX", under the other selected ones "SELECT_FX") and the target effect on
// what its current order aims at ("TARGET_MOVE_FX" where a walk leads, "TARGET_NPC_FX" on a
// character it bashes or talks to, "TARGET_OBJ_FX" at a world object it picks, breaks or clicks).
//
// A member holds one reference on each of its effects; every effect made here keeps animating
// while the game is paused (SCENE_OBJECT_ALWAYS_UPDATED). Only a living member in play that this
// client simulates shows marks. Main thread only.
#pragma once

class NPC_c;

// Renews the member's selection effect after a change of its party bits.
void UpdateSelectionFx(NPC_c* character);
// Renews the member's target effect from its state machine's state and current order; nothing
// while it is idle. The state machine calls it after each decision.
void UpdateTargetFx(NPC_c* character);
// The member's target effect goes (a state finished).
void RemoveTargetFx(NPC_c* character);
// Both effects go (the member leaves the party or is destroyed).
void ReleaseFx(NPC_c* character);
