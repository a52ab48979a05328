// Win32FileSystem.cpp -- path operations of the file stand-in: attributes, delete, move, folders.
#include <cerrno>
#include <cstdio>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/win32/Win32Error.h"
#include "platform/win32/Win32File.h"
#include "platform/win32/Win32Path.h"

namespace {

// Maps Win32 path calls onto POSIX ones and reports failure through SetLastError with FALSE or
// INVALID_FILE_ATTRIBUTES. A path first goes through Win32HostPath; names that must exist then get
// a lookup that tolerates other letter case, while names to be made go through
// Win32ResolveForCreate. Calls that change a folder end with Win32ForgetListingOf on the spelling
// they really touched, and only after success.
BOOL Fail(int error) {
  SetLastError(Win32ErrorFromErrno(error));
  return FALSE;
}

// ENOENT of a path whose folder is missing is "path not found", as Win32 reports it.
BOOL FailNotFound(const std::string& host) {
  std::string folder, leaf, resolved;
  Win32SplitHostPath(host, folder, leaf);
  // With folder /a and leaf b.txt, a /a that resolves in some spelling gives ERROR_FILE_NOT_FOUND;
  // if /a itself is missing the code is ERROR_PATH_NOT_FOUND.
  SetLastError(Win32ResolveCase(folder, resolved) ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND);
  return FALSE;
}

}  // namespace

DWORD GetFileAttributesA(const char* path) {
  if (!path || !*path) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return INVALID_FILE_ATTRIBUTES;
  }
  struct stat info;
  std::string host = Win32HostPath(path);
  if (Win32CallWithCaseFallback(host, [&](const std::string& p) { return stat(p.c_str(), &info); }) != 0) {
    if (errno == ENOENT)
      FailNotFound(host);
    else
      Fail(errno);
    return INVALID_FILE_ATTRIBUTES;
  }
  DWORD attributes = S_ISDIR(info.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : 0;
  // Read-only comes from the owner's write bit alone, not from what the current user may do.
  if (!(info.st_mode & S_IWUSR)) attributes |= FILE_ATTRIBUTE_READONLY;
  // NORMAL stands only when no other bit is set: a writable file gives NORMAL, a folder without
  // owner write gives DIRECTORY and READONLY.
  return attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
}

BOOL DeleteFileA(const char* path) {
  if (!path) return Fail(EINVAL);
  std::string host = Win32HostPath(path);
  std::string removed = host;
  int result = Win32CallWithCaseFallback(host, [&](const std::string& p) {
    // The fallback may try a second spelling, so the last one tried is kept: after success it
    // names the entry that is gone.
    removed = p;
    return unlink(p.c_str());
  });
  if (result != 0) return errno == ENOENT ? FailNotFound(host) : Fail(errno);
  Win32ForgetListingOf(removed);
  return TRUE;
}

BOOL MoveFileExA(const char* existing, const char* target, DWORD flags) {
  if (!existing || !target) return Fail(EINVAL);
  std::string from = Win32HostPath(existing);
  std::string resolved;
  struct stat info;
  // lstat looks at a symbolic link itself, so a link whose target is missing can still be moved.
  if (lstat(from.c_str(), &info) != 0) {
    if (errno != ENOENT || !Win32ResolveCase(from, resolved)) return FailNotFound(from);
    from = resolved;
  }
  std::string to = Win32ResolveForCreate(Win32HostPath(target));
  // Without the replace flag the kernel tests for an existing target and renames in one step, so
  // no file made in between can be overwritten.
  int result = (flags & MOVEFILE_REPLACE_EXISTING)
                   ? rename(from.c_str(), to.c_str())
                   : renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
  if (result != 0) {
    if (errno == EEXIST) {
      SetLastError(ERROR_ALREADY_EXISTS);
      return FALSE;
    }
    // rename cannot cross file systems; nothing is copied here and the source stays where it was.
    if (errno == EXDEV) {
      SetLastError(17);  // ERROR_NOT_SAME_DEVICE
      return FALSE;
    }
    return errno == ENOENT ? FailNotFound(to) : Fail(errno);
  }
  // A rename is a change to the folder, so it is the target's folder, not the file, that is
  // synced.
  if (flags & MOVEFILE_WRITE_THROUGH) {
    std::string folder, leaf;
    Win32SplitHostPath(to, folder, leaf);
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
      fsync(fd);
      close(fd);
    }
  }
  Win32ForgetListingOf(from);
  Win32ForgetListingOf(to);
  return TRUE;
}

BOOL CreateDirectoryA(const char* path, SECURITY_ATTRIBUTES*) {
  if (!path || !*path) return FailNotFound("");
  std::string host = Win32ResolveForCreate(Win32HostPath(path));
  if (mkdir(host.c_str(), 0777) != 0) {
    if (errno == EEXIST) {
      SetLastError(ERROR_ALREADY_EXISTS);
      return FALSE;
    }
    // The last name is the one being made, so ENOENT can only mean a missing parent and
    // FailNotFound is not needed.
    if (errno == ENOENT) {
      SetLastError(ERROR_PATH_NOT_FOUND);
      return FALSE;
    }
    return Fail(errno);
  }
  Win32ForgetListingOf(host);
  return TRUE;
}

BOOL RemoveDirectoryA(const char* path) {
  if (!path) return Fail(EINVAL);
  std::string host = Win32HostPath(path);
  std::string removed = host;
  int result = Win32CallWithCaseFallback(host, [&](const std::string& p) {
    removed = p;
    return rmdir(p.c_str());
  });
  if (result != 0) return errno == ENOENT ? FailNotFound(host) : Fail(errno);
  Win32ForgetListingOf(removed);
  return TRUE;
}
