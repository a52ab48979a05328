// Win32Clipboard.h -- reading text from the clipboard: the window system's (SDL's) when it has
// one, else a clipboard in memory that tests fill. Main thread only.
#pragma once
#include "platform/win32/Win32Types.h"

using HGLOBAL = void*;

constexpr UINT CF_TEXT = 1;

// Opens the clipboard for reading; false while it is open already.
BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();
// The text of the open clipboard (CF_TEXT only), or null when it holds none.
HANDLE GetClipboardData(UINT format);
LPVOID GlobalLock(HGLOBAL memory);
BOOL GlobalUnlock(HGLOBAL memory);

// The memory clipboard's text (null empties it), read whenever the window system has none.
void Win32SetClipboardText(const char* text);
