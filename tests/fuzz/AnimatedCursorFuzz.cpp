// AnimatedCursorFuzz.cpp -- fuzz target: the animated-cursor walk on any bytes, held in a block of
// exactly their size, and the cursor made from them.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/win32/Win32Cursor.h"
#include "ui/AnimatedCursor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto* bytes = static_cast<uint8_t*>(std::malloc(size ? size : 1));
  if (size) std::memcpy(bytes, data, size);
  double duration = AnimatedCursorDuration(bytes, size);
  if (!(duration >= 0.0)) std::abort();
  HICON cursor = CreateIconFromResourceEx(bytes, static_cast<DWORD>(size), FALSE, 0x30000, 0, 0, 0);
  if (cursor && !DestroyCursor(reinterpret_cast<HCURSOR>(cursor))) std::abort();
  std::free(bytes);
  return 0;
}
