// Win32Clipboard.cpp -- the clipboard's text through the window backend or from memory.
#include "platform/win32/Win32Clipboard.h"

#include <string>

#include "platform/win32/Win32Backend.h"

namespace {
bool g_bOpen = false;
bool g_bHasMemoryText = false;
std::string g_sMemoryText;
// What GetClipboardData handed out; it lives until the clipboard closes.
std::string g_sTaken;
}  // namespace

BOOL OpenClipboard(HWND) {
  if (g_bOpen) return FALSE;
  g_bOpen = true;
  return TRUE;
}

BOOL CloseClipboard() {
  if (!g_bOpen) return FALSE;
  g_bOpen = false;
  g_sTaken.clear();
  return TRUE;
}

HANDLE GetClipboardData(UINT format) {
  if (!g_bOpen || format != CF_TEXT) return nullptr;
  if (!Win32GetBackend().ReadClipboardText(&g_sTaken)) {
    if (!g_bHasMemoryText) return nullptr;
    g_sTaken = g_sMemoryText;
  }
  return static_cast<HANDLE>(g_sTaken.data());
}

LPVOID GlobalLock(HGLOBAL memory) { return memory; }
BOOL GlobalUnlock(HGLOBAL memory) { return memory ? TRUE : FALSE; }

void Win32SetClipboardText(const char* text) {
  g_bHasMemoryText = text != nullptr;
  g_sMemoryText = text ? text : "";
}
