// Win32Path.h -- how the file stand-ins turn the program's paths into host paths.
//
// The program writes paths as the game does, with backslashes and in any case (the file table
// lower-cases every folder). Only the stand-ins turn them into host paths: every backslash
// becomes '/'. An open tries the exact name first, so a normal open costs one system call; only
// when that fails with "not found" is the name looked up without regard to case, component by
// component, in cached listings of its folders. A listing is reread when its folder's change time
// differs from the cached one, and the stand-ins drop a folder's listing whenever they change it.
// A folder resolved once is remembered by its spelling, so the next file of that folder costs one
// lookup in its listing (a remembered folder that moved is resolved again). Used by the stand-ins of
// platform/win32 only; the engine never sees host paths.
#pragma once
#include <string>

// The host form of a program path: backslashes become '/', nothing else changes.
std::string Win32HostPath(const char* path);

// The program form of a host path: '/' becomes a backslash.
std::string Win32ProgramPath(const std::string& hostPath);

// Finds the existing file or folder that a host path names when its components are compared
// without regard to case (ASCII). The exact spelling of a component wins over other spellings;
// among several other spellings the first in byte order wins. False when a component has no match.
bool Win32ResolveCase(const std::string& hostPath, std::string& resolved);

// The host path a new file or folder should be created at: the existing entry when one matches
// without regard to case, otherwise the parent folder resolved without regard to case and the
// last component as written.
std::string Win32ResolveForCreate(const std::string& hostPath);

// Runs a POSIX call (returning -1 with errno on failure) on the exact host path first and, only
// when that fails with ENOENT, once more on the path resolved without regard to case. Returns
// the call's result; errno stays that of the exact try when no other spelling exists.
template <typename Call_t>
int Win32CallWithCaseFallback(const std::string& hostPath, Call_t call);

// Drops the cached listing of the folder that holds a host path (after a create, delete or rename).
void Win32ForgetListingOf(const std::string& hostPath);

// Splits a host path into its folder ("." for a bare name) and its last component.
void Win32SplitHostPath(const std::string& hostPath, std::string& folder, std::string& leaf);

#include <cerrno>

template <typename Call_t>
int Win32CallWithCaseFallback(const std::string& hostPath, Call_t call) {
  int result = call(hostPath);
  if (result >= 0 || errno != ENOENT) return result;
  std::string resolved;
  if (!Win32ResolveCase(hostPath, resolved) || resolved == hostPath) {
    errno = ENOENT;
    return result;
  }
  return call(resolved);
}
