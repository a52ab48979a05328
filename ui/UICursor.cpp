// UICursor.cpp -- the cursor handler of the main window.
#include "ui/UICursor.h"

#include "core/WinEntry.h"

LRESULT UICursorHandler() { return 0; }

void UICursorInstall() { g_pfnCursorHandler = UICursorHandler; }
