// InputWindowMessages.h -- the input module's subscribers to the window's message lists.
#pragma once
#include "core/CallbackLists.h"

// Key messages become DirectInput-coded key events of the window keyboard.
void InputOnKeyMessage(MessageData_s message);
// Mouse moves, buttons and the wheel feed the window mouse.
void InputOnMouseMessage(MessageData_s message);
// On g_VideoModeCallbacks {windowed flag, width, height}: when the windowed flag changed, the
// keyboard, the joystick and the mouse, in that order and each when present, follow the mode
// (full screen = flag 0); the size always becomes the input area.
void InputOnVideoModeChanged(MessageData_s mode);
// On g_ResizeCallbacks: the main window's client rectangle becomes the input area; the windowed
// flag and the devices are not touched.
void InputOnResize();
// Sets the input area from the main window's rectangle in screen coordinates.
void InputUpdateArea();
