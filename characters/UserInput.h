// UserInput.h -- the current user-input object as movement reads it: the pick ray of the pointer.
//
// For now the ray is the one the controls last set (none until they do); the object itself, with
// its block count and the pointer's ray through the camera, comes with the player's controls.
// Main thread only.
#pragma once

struct ScreenPickRay_t;

// The pointer's pick ray; false (the ray untouched) while none is set.
bool GetPickRay(ScreenPickRay_t* ray);
// The controls set the ray of the pointer's last order; null clears it.
void SetPickRay(const ScreenPickRay_t* ray);
