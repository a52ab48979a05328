// Win32Environment.cpp -- environment variables and the working folder over the C library.
#include "platform/win32/Win32Environment.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

#include "platform/win32/Win32Error.h"
#include "platform/win32/Win32Path.h"

namespace {

// Answers queries about variables and the working folder by fetching a C library string and
// passing it to CopyOut, which sets the shared return rule. For "abc" a buffer of 4 bytes is
// filled and 3 comes back; with 3 bytes or a null buffer nothing is written and 4 comes back. The
// setters pass their failures on as last-error codes.
DWORD CopyOut(const std::string& text, char* buffer, DWORD size) {
  if (text.size() + 1 > size || !buffer) return static_cast<DWORD>(text.size() + 1);
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return static_cast<DWORD>(text.size());
}

}  // namespace

DWORD GetEnvironmentVariableA(const char* name, char* buffer, DWORD size) {
  const char* value = name ? std::getenv(name) : nullptr;
  if (!value) {
    SetLastError(ERROR_ENVVAR_NOT_FOUND);
    return 0;
  }
  // An empty variable that fits also returns 0; the cleared error code tells it from an unset one.
  SetLastError(ERROR_SUCCESS);
  return CopyOut(value, buffer, size);
}

BOOL SetEnvironmentVariableA(const char* name, const char* value) {
  if (!name || !*name || std::strchr(name, '=')) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  int result = value ? setenv(name, value, 1) : unsetenv(name);
  if (result != 0) {
    SetLastError(Win32ErrorFromErrno(errno));
    return FALSE;
  }
  return TRUE;
}

DWORD GetCurrentDirectoryA(DWORD size, char* buffer) {
  // With a null buffer getcwd allocates the string itself, so it has to be freed here.
  char* host = getcwd(nullptr, 0);
  if (!host) {
    SetLastError(Win32ErrorFromErrno(errno));
    return 0;
  }
  std::string program = Win32ProgramPath(host);
  std::free(host);
  return CopyOut(program, buffer, size);
}

BOOL SetCurrentDirectoryA(const char* path) {
  if (!path) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (Win32CallWithCaseFallback(Win32HostPath(path), [](const std::string& p) { return chdir(p.c_str()); }) !=
      0) {
    SetLastError(errno == ENOENT ? ERROR_PATH_NOT_FOUND : Win32ErrorFromErrno(errno));
    return FALSE;
  }
  return TRUE;
}
