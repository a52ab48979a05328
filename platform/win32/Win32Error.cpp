// Win32Error.cpp -- the per-thread last-error code and the errno translation of the stand-in.
#include "platform/win32/Win32Error.h"

#include <cerrno>
#include <cstdio>

namespace {
// Keeps one last-error code per thread, so a failure on one thread cannot overwrite the code
// another is about to read. Win32ErrorFromErrno only translates and stores nothing; its callers
// pass the result to SetLastError. FormatMessageA turns a code into English text and reports its
// own failures through the same per-thread code.
thread_local DWORD t_lastError = ERROR_SUCCESS;
}

DWORD GetLastError() { return t_lastError; }
void SetLastError(DWORD code) { t_lastError = code; }

// Several errno values share one code, so the translation cannot be reversed. A value without a
// case of its own becomes ERROR_GEN_FAILURE.
DWORD Win32ErrorFromErrno(int error) {
  switch (error) {
    case 0:
      return ERROR_SUCCESS;
    case ENOENT:
      return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
      return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
      return ERROR_ACCESS_DENIED;
    case EEXIST:
      return ERROR_ALREADY_EXISTS;
    case ENOTEMPTY:
      return ERROR_DIR_NOT_EMPTY;
    case EMFILE:
    case ENFILE:
      return ERROR_TOO_MANY_OPEN_FILES;
    case ENOSPC:
    case EDQUOT:
      return ERROR_DISK_FULL;
    case ENOMEM:
      return ERROR_NOT_ENOUGH_MEMORY;
    case ENAMETOOLONG:
      return ERROR_FILENAME_EXCED_RANGE;
    case EBADF:
      return ERROR_INVALID_HANDLE;
    case EINVAL:
      return ERROR_INVALID_PARAMETER;
    case EBUSY:
    case ETXTBSY:
      return ERROR_SHARING_VIOLATION;
    default:
      return ERROR_GEN_FAILURE;
  }
}

DWORD FormatMessageA(DWORD flags, const void*, DWORD messageId, DWORD, char* buffer, DWORD size, void*) {
  if (!(flags & FORMAT_MESSAGE_FROM_SYSTEM) || !buffer || size == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const char* text = nullptr;
  switch (messageId) {
    case ERROR_SUCCESS:
      text = "The operation completed successfully.";
      break;
    case ERROR_FILE_NOT_FOUND:
      text = "The system cannot find the file specified.";
      break;
    case ERROR_PATH_NOT_FOUND:
      text = "The system cannot find the path specified.";
      break;
    case ERROR_ACCESS_DENIED:
      text = "Access is denied.";
      break;
    case ERROR_INVALID_HANDLE:
      text = "The handle is invalid.";
      break;
    case ERROR_NOT_ENOUGH_MEMORY:
      text = "Not enough memory resources are available to process this command.";
      break;
    case ERROR_HANDLE_EOF:
      text = "Reached the end of the file.";
      break;
    case ERROR_INVALID_PARAMETER:
      text = "The parameter is incorrect.";
      break;
    case ERROR_DISK_FULL:
      text = "There is not enough space on the disk.";
      break;
    case ERROR_ALREADY_EXISTS:
      text = "Cannot create a file when that file already exists.";
      break;
    default:
      break;
  }
  // Declared outside the block because text may point to it until the final copy. The longest
  // result, "Error 4294967295.", takes 18 bytes with its terminator.
  char unknown[48];
  if (!text) {
    std::snprintf(unknown, sizeof(unknown), "Error %u.", static_cast<unsigned>(messageId));
    text = unknown;
  }
  int written = std::snprintf(buffer, size, "%s\r\n", text);
  // snprintf returns the length of the whole text without its terminator, so a result equal to
  // size is already cut. "Access is denied." with its line break is 19 characters and needs 20
  // bytes; with 19 the buffer is emptied.
  if (written < 0 || static_cast<DWORD>(written) >= size) {
    buffer[0] = 0;
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  return static_cast<DWORD>(written);
}
