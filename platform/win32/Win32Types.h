// Win32Types.h -- the basic Win32 types and constants, sized as the engine expects on x86-64 Linux.
#pragma once
#include <cstddef>
#include <cstdint>

using BYTE = uint8_t;
using WORD = uint16_t;
using DWORD = uint32_t;
using UINT = uint32_t;
using INT = int32_t;
using LONG = int32_t;
using ULONG = uint32_t;
using BOOL = int32_t;
using BOOLEAN = uint8_t;
using SHORT = int16_t;
using USHORT = uint16_t;
using CHAR = char;
using UCHAR = uint8_t;
using FLOAT = float;
using LONGLONG = int64_t;
using ULONGLONG = uint64_t;
using UINT_PTR = uintptr_t;
using INT_PTR = intptr_t;
using LONG_PTR = intptr_t;
using ULONG_PTR = uintptr_t;
using DWORD_PTR = uintptr_t;
using SIZE_T = size_t;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
using HRESULT = int32_t;
using ATOM = uint16_t;
using LPVOID = void*;
using LPCVOID = const void*;
using LPSTR = char*;
using LPCSTR = const char*;
using LPDWORD = DWORD*;

// These structs are never defined here; they only make each handle a distinct pointer type, so
// passing an HMENU where an HWND is wanted does not compile.
struct HWND__;
struct HINSTANCE__;
struct HHOOK__;
struct HICON__;
struct HCURSOR__;
struct HBRUSH__;
struct HMENU__;
struct HDC__;
struct HKL__;
using HWND = HWND__*;
using HINSTANCE = HINSTANCE__*;
using HMODULE = HINSTANCE__*;
using HHOOK = HHOOK__*;
using HICON = HICON__*;
using HCURSOR = HCURSOR__*;
using HBRUSH = HBRUSH__*;
using HMENU = HMENU__*;
using HDC = HDC__*;
using HKL = HKL__*;
using HANDLE = void*;
using HGDIOBJ = void*;

// A function looked up by name in a module; callers cast it to its real type.
using FARPROC = intptr_t (*)();

// COM results: negative values are failures.
#define S_OK static_cast<HRESULT>(0)
// A success code although it is not S_OK: SUCCEEDED(S_FALSE) is true, so comparing with S_OK is a
// stricter test.
#define S_FALSE static_cast<HRESULT>(1)
// The failure codes have the top bit set, which the cast to a signed 32-bit type turns into a
// negative number.
#define E_PENDING static_cast<HRESULT>(0x8000000Au)
#define E_FAIL static_cast<HRESULT>(0x80004005u)
#define E_OUTOFMEMORY static_cast<HRESULT>(0x8007000Eu)
#define E_INVALIDARG static_cast<HRESULT>(0x80070057u)
#define E_NOINTERFACE static_cast<HRESULT>(0x80004002u)
// The cast lets an unsigned value be tested as well; without it, 0x80004005u >= 0 would hold and a
// failure would pass as success.
#define SUCCEEDED(hr) (static_cast<HRESULT>(hr) >= 0)
#define FAILED(hr) (static_cast<HRESULT>(hr) < 0)

// The fields pack into 16 bytes without padding: 4 + 2 + 2 + 8.
struct GUID {
  DWORD Data1;
  WORD Data2;
  WORD Data3;
  BYTE Data4[8];
};

inline bool IsEqualGUID(const GUID& a, const GUID& b) {
  if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) return false;
  for (int i = 0; i < 8; ++i)
    if (a.Data4[i] != b.Data4[i]) return false;
  return true;
}

#ifndef TRUE
// BOOL is a 32-bit integer, so any nonzero value counts as true; compare with FALSE rather than
// with TRUE.
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif
// All bits set, and therefore not null: a null check alone does not catch it.
#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1)))
#define MAX_PATH 260

#define WINAPI
#define CALLBACK
#define APIENTRY

// Both views share the same 8 bytes. On a little-endian machine a QuadPart of 0x100000002 reads as
// LowPart 2 and HighPart 1; the sign is in HighPart.
union LARGE_INTEGER {
  struct {
    DWORD LowPart;
    LONG HighPart;
  };
  LONGLONG QuadPart;
};

struct POINT {
  LONG x;
  LONG y;
};

struct RECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
};

inline WORD LOWORD(uintptr_t v) { return static_cast<WORD>(v & 0xFFFF); }
// Uses bits 16 to 31 and drops anything above: 0x00050003 gives 5 here and 3 from LOWORD.
inline WORD HIWORD(uintptr_t v) { return static_cast<WORD>((v >> 16) & 0xFFFF); }
inline WPARAM MAKEWPARAM(WORD low, WORD high) {
  // Widened before the shift, because a WORD would be promoted to int and a high word of 0x8000 or
  // more would reach its sign bit.
  return static_cast<WPARAM>(low) | (static_cast<WPARAM>(high) << 16);
}
inline LPARAM MAKELPARAM(WORD low, WORD high) {
  // Combined as an unsigned 32-bit value, so the upper half of the 64-bit result is zero: two
  // words of 0xFFFF give 0xFFFFFFFF, not -1.
  return static_cast<LPARAM>(static_cast<DWORD>(low) | (static_cast<DWORD>(high) << 16));
}
// The signed coordinates of a mouse message's lParam.
inline int GET_X_LPARAM(LPARAM v) { return static_cast<SHORT>(LOWORD(static_cast<uintptr_t>(v))); }
// The cast to SHORT restores the sign: a high word of 0xFFFB is -5, not 65531.
inline int GET_Y_LPARAM(LPARAM v) { return static_cast<SHORT>(HIWORD(static_cast<uintptr_t>(v))); }
