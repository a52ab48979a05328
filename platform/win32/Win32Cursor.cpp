// Win32Cursor.cpp -- binary resources by type and name, cursor handles, the current cursor and
// the display counter.
#include "platform/win32/Win32Cursor.h"

#include <strings.h>

#include <cstdint>
#include <cstring>
#include <set>

// The program's compiled-in resources (Win32BinaryResources.cpp).
extern const Win32BinaryResource_t g_aWin32BinaryResources[];
extern const int g_iWin32BinaryResourceCount;

namespace {
const Win32BinaryResource_t* g_pTable = nullptr;
int g_iCount = 0;
std::set<uintptr_t> g_Live;
uintptr_t g_uNextHandle = 0x40000;
HCURSOR g_hCurrent = nullptr;
int g_iDisplayCounter = 0;
int g_iFaults = 0;

const Win32BinaryResource_t* Table(int* count) {
  if (!g_pTable) {
    *count = g_iWin32BinaryResourceCount;
    return g_aWin32BinaryResources;
  }
  *count = g_iCount;
  return g_pTable;
}

uint32_t ReadU32(const BYTE* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
}  // namespace

HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type) {
  if (module || !name || !type) return nullptr;
  int count;
  const Win32BinaryResource_t* table = Table(&count);
  for (int i = 0; i < count; ++i)
    if (strcasecmp(table[i].m_pName, name) == 0 && strcasecmp(table[i].m_pType, type) == 0)
      return reinterpret_cast<HRSRC>(const_cast<Win32BinaryResource_t*>(&table[i]));
  return nullptr;
}

HGLOBAL LoadResource(HMODULE, HRSRC resource) {
  if (!resource) return nullptr;
  return const_cast<BYTE*>(reinterpret_cast<const Win32BinaryResource_t*>(resource)->m_pData);
}

DWORD SizeofResource(HMODULE, HRSRC resource) {
  return resource ? reinterpret_cast<const Win32BinaryResource_t*>(resource)->m_uSize : 0;
}

LPVOID LockResource(HGLOBAL data) { return data; }

HICON CreateIconFromResourceEx(BYTE* bytes, DWORD size, BOOL icon, DWORD version, int, int, UINT) {
  if (!bytes || size < 12 || icon || version != 0x30000) return nullptr;
  if (std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "ACON", 4) != 0) return nullptr;
  if (ReadU32(bytes + 4) > size - 8) return nullptr;
  uintptr_t handle = g_uNextHandle++;
  g_Live.insert(handle);
  return reinterpret_cast<HICON>(handle);
}

BOOL DestroyCursor(HCURSOR cursor) {
  if (!g_Live.erase(reinterpret_cast<uintptr_t>(cursor))) {
    ++g_iFaults;
    return FALSE;
  }
  if (g_hCurrent == cursor) g_hCurrent = nullptr;
  return TRUE;
}

HCURSOR SetCursor(HCURSOR cursor) {
  HCURSOR previous = g_hCurrent;
  g_hCurrent = cursor;
  return previous;
}

HCURSOR GetCursor() { return g_hCurrent; }

int ShowCursor(BOOL show) {
  g_iDisplayCounter += show ? 1 : -1;
  return g_iDisplayCounter;
}

int Win32LiveCursorCount() { return static_cast<int>(g_Live.size()); }
int Win32CursorFaultCount() { return g_iFaults; }

void Win32CursorReset() {
  g_Live.clear();
  g_hCurrent = nullptr;
  g_iDisplayCounter = 0;
  g_iFaults = 0;
}

void Win32SetBinaryResources(const Win32BinaryResource_t* table, int count) {
  g_pTable = table;
  g_iCount = table ? count : 0;
}
