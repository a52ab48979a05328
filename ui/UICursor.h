// UICursor.h -- the cursor of the main window: the user interface's answer to WM_SETCURSOR.
#pragma once
#include "platform/win32/Win32Types.h"

// Sets the current cursor image when one is loaded and visible (none is yet); answers 0.
LRESULT UICursorHandler();
// Makes UICursorHandler the main window's cursor handler.
void UICursorInstall();
