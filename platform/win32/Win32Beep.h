// Win32Beep.h -- MessageBeep of the Win32 stand-in: a count that tests can read.
#pragma once
#include "platform/win32/Win32Types.h"

// Plays the system sound of the type. Here no sound is played; the beeps are counted.
BOOL MessageBeep(UINT type);

// How many beeps this process has made (for tests).
int Win32GetBeepCount();
