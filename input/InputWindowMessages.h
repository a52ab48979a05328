// InputWindowMessages.h -- the input module's subscribers to the window's message lists.
#pragma once
#include "core/CallbackLists.h"

// Key messages become DirectInput-coded key events of the window keyboard.
void InputOnKeyMessage(MessageData_s message);
// Mouse moves, buttons and the wheel feed the window mouse.
void InputOnMouseMessage(MessageData_s message);
// The display mode changed: every device follows it.
void InputOnVideoModeChanged(MessageData_s mode);
// The window changed size: the input area follows it.
void InputOnResize();
// Sets the input area from the main window's rectangle in screen coordinates.
void InputUpdateArea();
