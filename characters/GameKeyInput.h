// GameKeyInput.h -- where the bindings' tests read the mouse and keyboard: the devices themselves
// (raw) or the current user-input object (through input), which answers nothing while blocked.
// No device, or no user-input object, reads as nothing pressed. Main thread only.
#pragma once
#include <cstdint>

uint32_t GameKeyInputButtonMask(bool throughInput);
bool GameKeyInputHasButtonEvent(bool throughInput, uint32_t event);
bool GameKeyInputKeyDown(bool throughInput, uint32_t code);
// This frame's key events hold a down event of the code.
bool GameKeyInputKeyPressed(bool throughInput, uint32_t code);
// This frame's key events hold an up event of the code.
bool GameKeyInputKeyReleased(bool throughInput, uint32_t code);
