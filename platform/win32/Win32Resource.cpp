// Win32Resource.cpp -- the program's string table, compiled in, and the system's shared objects.
#include "platform/win32/Win32Resource.h"

#include <cstring>

namespace {
struct StringResource_t {
  UINT m_uId;
  const char* m_pText;
};

// The program's string resources.
constexpr StringResource_t kStrings[] = {
    {201, "Morquist"},  // the main window's caption and the key of the single-instance test
};

// Shared objects of the system are opaque, never released.
HICON__* const kApplicationIcon = reinterpret_cast<HICON__*>(uintptr_t{0x30010});
HCURSOR__* const kArrowCursor = reinterpret_cast<HCURSOR__*>(uintptr_t{0x30020});
void* const kBlackBrush = reinterpret_cast<void*>(uintptr_t{0x30030});
}  // namespace

int LoadStringA(HINSTANCE, UINT id, LPSTR buffer, int size) {
  if (!buffer || size <= 0) return 0;
  buffer[0] = 0;
  for (const StringResource_t& entry : kStrings) {
    if (entry.m_uId != id) continue;
    size_t length = std::strlen(entry.m_pText);
    if (length > static_cast<size_t>(size - 1)) length = static_cast<size_t>(size - 1);
    std::memcpy(buffer, entry.m_pText, length);
    buffer[length] = 0;
    return static_cast<int>(length);
  }
  return 0;
}

HICON LoadIconA(HINSTANCE instance, LPCSTR name) {
  return !instance && name == IDI_APPLICATION ? kApplicationIcon : nullptr;
}
HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name) {
  return !instance && name == IDC_ARROW ? kArrowCursor : nullptr;
}
HGDIOBJ GetStockObject(int object) { return object == BLACK_BRUSH ? kBlackBrush : nullptr; }
