// Win32Cursor.h -- the program's binary resources and cursors made from animated-cursor bytes.
//
// Binary resources are compiled into the program (Win32BinaryResources.cpp) and found by type
// and name without regard to case. Cursors are handles the stand-in counts, each with its decoded
// frames; the window backend shows the current cursor's frame of the moment while the display
// counter of ShowCursor is at or above 0, and the message pump steps its animation. The current
// cursor and the counter are kept for tests to inspect. Main thread only.
#pragma once
#include "platform/win32/Win32Types.h"

struct HRSRC__;
using HRSRC = HRSRC__*;
using HGLOBAL = void*;

// A resource of the program: its type and name (compared without case) and its bytes.
struct Win32BinaryResource_t {
  const char* m_pType;
  const char* m_pName;
  const BYTE* m_pData;
  DWORD m_uSize;
};

// Null when the module is not the program's own (null) or no resource has that type and name.
HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type);
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
DWORD SizeofResource(HMODULE module, HRSRC resource);
LPVOID LockResource(HGLOBAL data);

struct Win32CursorFrame_t;

// An icon or cursor from resource bytes: the stand-in takes a RIFF "ACON" animated cursor whose
// RIFF size fits the bytes and which holds a frame that decodes, as version 0x30000; null
// otherwise.
HICON CreateIconFromResourceEx(BYTE* bytes, DWORD size, BOOL icon, DWORD version, int cx, int cy, UINT flags);
BOOL DestroyCursor(HCURSOR cursor);
// Makes the cursor current and returns the one before.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
// Raises or lowers the display counter and returns it; the cursor shows while it is at or above 0.
int ShowCursor(BOOL show);

// The message pump's step: shows the current cursor's frame of the moment.
void Win32CursorAnimate();
// The frame the window backend was last given (null: none, the system's own arrow) and whether
// it was told to show the cursor.
const Win32CursorFrame_t* Win32CursorShownFrame(bool* visible = nullptr);

// For tests: cursors made and not destroyed; a DestroyCursor of a handle already destroyed or
// never made counts as a fault.
int Win32LiveCursorCount();
int Win32CursorFaultCount();
// Puts the cursor state back to the start: no cursors, counter 0, no faults.
void Win32CursorReset();
// The resource table; tests may swap in their own (null puts the program's back).
void Win32SetBinaryResources(const Win32BinaryResource_t* table, int count);
