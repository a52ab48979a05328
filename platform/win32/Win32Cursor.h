// Win32Cursor.h -- the program's binary resources and cursors made from animated-cursor bytes.
//
// Binary resources are compiled into the program (Win32BinaryResources.cpp) and found by type
// and name without regard to case. Cursors are handles the stand-in counts; the current cursor
// and the display counter of ShowCursor are kept for tests to inspect. Main thread only.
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

// An icon or cursor from resource bytes: the stand-in takes a RIFF "ACON" animated cursor whose
// RIFF size fits the bytes, as version 0x30000; null otherwise.
HICON CreateIconFromResourceEx(BYTE* bytes, DWORD size, BOOL icon, DWORD version, int cx, int cy, UINT flags);
BOOL DestroyCursor(HCURSOR cursor);
// Makes the cursor current and returns the one before.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
// Raises or lowers the display counter and returns it; the cursor shows while it is at or above 0.
int ShowCursor(BOOL show);

// For tests: cursors made and not destroyed; a DestroyCursor of a handle already destroyed or
// never made counts as a fault.
int Win32LiveCursorCount();
int Win32CursorFaultCount();
// Puts the cursor state back to the start: no cursors, counter 0, no faults.
void Win32CursorReset();
// The resource table; tests may swap in their own (null puts the program's back).
void Win32SetBinaryResources(const Win32BinaryResource_t* table, int count);
