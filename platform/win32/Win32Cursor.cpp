// Win32Cursor.cpp -- binary resources by type and name, cursor handles, the current cursor and
// the display counter.
#include "platform/win32/Win32Cursor.h"

#include <strings.h>

#include <cstdint>
#include <cstring>
#include <map>

#include "platform/win32/Win32Backend.h"
#include "platform/win32/Win32CursorImage.h"

// The program's compiled-in resources (Win32BinaryResources.cpp).
extern const Win32BinaryResource_t g_aWin32BinaryResources[];
extern const int g_iWin32BinaryResourceCount;

namespace {
const Win32BinaryResource_t* g_pTable = nullptr;
int g_iCount = 0;
std::map<uintptr_t, Win32CursorImage_t> g_Live;
// Handles count up and are not reused, not even after Win32CursorReset, so a stale handle finds
// nothing in g_Live instead of naming a newer cursor.
uintptr_t g_uNextHandle = 0x40000;
HCURSOR g_hCurrent = nullptr;
int g_iDisplayCounter = 0;
int g_iFaults = 0;
uint64_t g_uSelectedAtMs = 0;
// What the window backend shows now: the cursor, its step and whether it is visible.
HCURSOR g_hShown = nullptr;
size_t g_uShownStep = 0;
bool g_bShownVisible = true;

// Tells the backend when the picture or the visibility changed.
void ShowCurrent(bool force) {
  // A null or unknown handle leaves image null, and the backend then gets a null frame, which
  // means the system's arrow.
  auto found = g_Live.find(reinterpret_cast<uintptr_t>(g_hCurrent));
  const Win32CursorImage_t* image = found == g_Live.end() ? nullptr : &found->second;
  size_t step = image ? Win32CursorStepAt(*image, Win32QueueNowMs() - g_uSelectedAtMs) : 0;
  bool visible = g_iDisplayCounter >= 0;
  // Lets the message pump call this on each turn without bothering the backend: a cursor with one
  // step, for example, is sent once. force sends the state even when nothing seems to have
  // changed.
  if (!force && g_hShown == g_hCurrent && g_uShownStep == step && g_bShownVisible == visible) return;
  g_hShown = g_hCurrent;
  g_uShownStep = step;
  g_bShownVisible = visible;
  const Win32CursorFrame_t* frame =
      image && step < image->m_StepFrames.size() ? &image->m_Frames[image->m_StepFrames[step]] : nullptr;
  Win32GetBackend().ApplyCursor(frame, visible);
}

const Win32BinaryResource_t* Table(int* count) {
  if (!g_pTable) {
    *count = g_iWin32BinaryResourceCount;
    return g_aWin32BinaryResources;
  }
  *count = g_iCount;
  return g_pTable;
}

uint32_t ReadU32(const BYTE* p) {
  // The top byte is cast before the shift because it would otherwise be shifted as a signed int,
  // which overflows from 0x80 up.
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
}  // namespace

HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type) {
  if (module || !name || !type) return nullptr;
  int count;
  // The HRSRC returned below is the address of the table entry itself, so it is good for as long
  // as the table is.
  const Win32BinaryResource_t* table = Table(&count);
  for (int i = 0; i < count; ++i)
    if (strcasecmp(table[i].m_pName, name) == 0 && strcasecmp(table[i].m_pType, type) == 0)
      return reinterpret_cast<HRSRC>(const_cast<Win32BinaryResource_t*>(&table[i]));
  return nullptr;
}

HGLOBAL LoadResource(HMODULE, HRSRC resource) {
  if (!resource) return nullptr;
  // The memory handle is the data pointer itself: LockResource passes it on unchanged and nothing
  // has to be freed.
  return const_cast<BYTE*>(reinterpret_cast<const Win32BinaryResource_t*>(resource)->m_pData);
}

DWORD SizeofResource(HMODULE, HRSRC resource) {
  return resource ? reinterpret_cast<const Win32BinaryResource_t*>(resource)->m_uSize : 0;
}

LPVOID LockResource(HGLOBAL data) { return data; }

HICON CreateIconFromResourceEx(BYTE* bytes, DWORD size, BOOL icon, DWORD version, int, int, UINT) {
  // The lower limit of 12 covers both tags compared next and keeps the unsigned size - 8 below
  // from wrapping.
  if (!bytes || size < 12 || icon || version != 0x30000) return nullptr;
  if (std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "ACON", 4) != 0) return nullptr;
  // The RIFF size leaves out its own 8-byte header: a resource of 100 bytes may state 92 at most.
  if (ReadU32(bytes + 4) > size - 8) return nullptr;
  Win32CursorImage_t image;
  if (!Win32DecodeAnimatedCursor(bytes, size, &image)) return nullptr;
  uintptr_t handle = g_uNextHandle++;
  g_Live.emplace(handle, std::move(image));
  return reinterpret_cast<HICON>(handle);
}

BOOL DestroyCursor(HCURSOR cursor) {
  if (!g_Live.erase(reinterpret_cast<uintptr_t>(cursor))) {
    ++g_iFaults;
    return FALSE;
  }
  // The erased image owned the frame last given to the backend, so a null frame is sent at once in
  // its place.
  if (g_hCurrent == cursor) {
    g_hCurrent = nullptr;
    ShowCurrent(true);
  }
  return TRUE;
}

HCURSOR SetCursor(HCURSOR cursor) {
  HCURSOR previous = g_hCurrent;
  // The animation restarts only when the cursor changes; setting the same one again keeps its
  // phase.
  if (cursor != previous) g_uSelectedAtMs = Win32QueueNowMs();
  g_hCurrent = cursor;
  ShowCurrent(false);
  return previous;
}

HCURSOR GetCursor() { return g_hCurrent; }

int ShowCursor(BOOL show) {
  // The counter has no limits, so calls must balance: after two hides it is at -2, and the cursor
  // shows again only after two shows.
  g_iDisplayCounter += show ? 1 : -1;
  ShowCurrent(false);
  return g_iDisplayCounter;
}

void Win32CursorAnimate() {
  if (g_hCurrent) ShowCurrent(false);
}

const Win32CursorFrame_t* Win32CursorShownFrame(bool* visible) {
  if (visible) *visible = g_bShownVisible;
  // The image is looked up anew instead of through a kept pointer, so a cursor that has been
  // destroyed gives null.
  auto found = g_Live.find(reinterpret_cast<uintptr_t>(g_hShown));
  if (found == g_Live.end() || g_uShownStep >= found->second.m_StepFrames.size()) return nullptr;
  return &found->second.m_Frames[found->second.m_StepFrames[g_uShownStep]];
}

int Win32LiveCursorCount() { return static_cast<int>(g_Live.size()); }
int Win32CursorFaultCount() { return g_iFaults; }

void Win32CursorReset() {
  g_Live.clear();
  g_hCurrent = nullptr;
  g_iDisplayCounter = 0;
  g_iFaults = 0;
  ShowCurrent(true);
}

void Win32SetBinaryResources(const Win32BinaryResource_t* table, int count) {
  g_pTable = table;
  // A null table forces the count to 0, and Table then falls back to the compiled-in resources.
  g_iCount = table ? count : 0;
}
