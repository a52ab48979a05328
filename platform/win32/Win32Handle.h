// Win32Handle.h -- kernel objects behind HANDLE values, and CloseHandle for all of them.
#pragma once
#include "platform/win32/Win32Types.h"

// Every object a stand-in hands out as a HANDLE derives from this; CloseHandle deletes it.
// The tag lets each stand-in check that a handle is of its own kind before it uses it.
class Win32Object_c {
 public:
  enum Kind_e { KIND_FILE, KIND_FIND, KIND_REGISTRY_KEY, KIND_EVENT, KIND_THREAD, KIND_OTHER };

  explicit Win32Object_c(Kind_e kind) : m_eKind(kind) {}
  Win32Object_c(const Win32Object_c&) = delete;
  Win32Object_c& operator=(const Win32Object_c&) = delete;
  virtual ~Win32Object_c();

  Kind_e GetKind() const { return m_eKind; }
  // WaitForSingleObject on the handle: objects that can be waited for (events, threads) give a
  // body; the others fail.
  virtual DWORD Wait(DWORD milliseconds);

  // The object behind a handle when it is of the given kind, else null (last error: invalid handle).
  static Win32Object_c* FromHandle(HANDLE handle, Kind_e kind);
  // Whether a handle is a live object of any kind.
  static bool IsObject(HANDLE handle);

 private:
  uint32_t m_uMagic = kMagic;
  Kind_e m_eKind;
  static constexpr uint32_t kMagic = 0x57334F42;
};

BOOL CloseHandle(HANDLE handle);
