// Win32MessageBox.h -- MessageBoxA of the Win32 stand-in, with a record that tests can read.
#pragma once
#include <string>
#include <vector>

#include "platform/win32/Win32Types.h"

#define MB_OK 0x00000000u
#define MB_OKCANCEL 0x00000001u
#define MB_YESNO 0x00000004u
#define MB_ICONHAND 0x00000010u
#define MB_ICONSTOP MB_ICONHAND
#define MB_ICONQUESTION 0x00000020u
#define MB_ICONEXCLAMATION 0x00000030u
#define MB_ICONINFORMATION 0x00000040u
#define MB_ICONWARNING MB_ICONEXCLAMATION
#define MB_SYSTEMMODAL 0x00001000u
#define MB_SETFOREGROUND 0x00010000u
#define MB_TOPMOST 0x00040000u

#define IDOK 1
#define IDCANCEL 2
#define IDYES 6
#define IDNO 7

// Shows a message box. Headless, it returns at once with its default answer (the first button)
// and writes the caption and text to standard error; with a display it is an SDL message box.
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

struct Win32MessageBoxRecord_t {
  std::string caption;
  std::string text;
  UINT type;
};

// Every message box shown by this process, oldest first (for tests).
const std::vector<Win32MessageBoxRecord_t>& Win32GetMessageBoxes();
void Win32ClearMessageBoxes();

// Chooses how message boxes are shown: false (the default) answers at once without a window.
void Win32SetInteractiveMessageBoxes(bool interactive);
