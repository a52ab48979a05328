// Win32Handle.cpp -- the common base of handle objects and CloseHandle.
#include "platform/win32/Win32Handle.h"

#include "platform/win32/Win32Error.h"

// Checks a HANDLE's tag and kind before it is used as an object, and closes any kind through the
// virtual destructor.
Win32Object_c::~Win32Object_c() { m_uMagic = 0; }

DWORD Win32Object_c::Wait(DWORD) {
  SetLastError(ERROR_INVALID_HANDLE);
  return 0xFFFFFFFFu;  // WAIT_FAILED
}

bool Win32Object_c::IsObject(HANDLE handle) {
  return handle && handle != INVALID_HANDLE_VALUE && static_cast<Win32Object_c*>(handle)->m_uMagic == kMagic;
}

Win32Object_c* Win32Object_c::FromHandle(HANDLE handle, Kind_e kind) {
  auto* object = static_cast<Win32Object_c*>(handle);
  // The tag test comes first, so m_eKind is not read through a null or INVALID_HANDLE_VALUE
  // handle.
  if (!IsObject(handle) || object->m_eKind != kind) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return object;
}

BOOL CloseHandle(HANDLE handle) {
  if (!Win32Object_c::IsObject(handle)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  delete static_cast<Win32Object_c*>(handle);
  return TRUE;
}
