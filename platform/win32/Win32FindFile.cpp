// Win32FindFile.cpp -- FindFirstFile, FindNextFile and FindClose over readdir.
#include "platform/win32/Win32FindFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/win32/Win32Error.h"
#include "platform/win32/Win32Path.h"

namespace {

// Runs a directory search over a snapshot. FindFirstFileA splits the pattern into folder and mask,
// reads the whole folder, keeps the matching names with their attributes, sorts them and hands out
// the first. FindNextFileA then only steps an index through the stored vector, so files made or
// deleted later do not change a running search. The object lives behind the HANDLE until FindClose
// deletes it through CloseHandle.
class Win32Find_c : public Win32Object_c {
 public:
  Win32Find_c() : Win32Object_c(KIND_FIND) {}
  std::vector<WIN32_FIND_DATAA> m_entries;
  size_t m_uNext = 0;
};

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c; }

// Windows mask matching without regard to case: '*' any run, '?' one character.
bool MatchMask(const char* mask, const char* name) {
  // star is the last '*' seen and resume the place in the name where its run currently ends. On a
  // mismatch the run grows by one character and the mask restarts just after the star, so no
  // recursion is needed.
  const char* star = nullptr;
  const char* resume = nullptr;
  while (*name) {
    if (*mask == '*') {
      star = mask++;
      resume = name;
    } else if (*mask == '?' || (*mask && LowerAscii(*mask) == LowerAscii(*name))) {
      ++mask;
      ++name;
    } else if (star) {
      mask = star + 1;
      name = ++resume;
    } else {
      return false;
    }
  }
  while (*mask == '*') ++mask;
  // "name.*" also matches "name", as on Windows.
  if (mask[0] == '.' && mask[1] == '*' && mask[2] == 0) return true;
  return *mask == 0;
}

int CompareNoCase(const char* a, const char* b) {
  for (;; ++a, ++b) {
    char x = LowerAscii(*a), y = LowerAscii(*b);
    // Stops at the first difference or at the common end. The bytes are compared unsigned so that
    // characters above 127 sort after ASCII.
    if (x != y || !x) return static_cast<unsigned char>(x) - static_cast<unsigned char>(y);
  }
}

bool Dots(const char* name) { return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0; }

WIN32_FIND_DATAA MakeEntry(int folder, const char* name) {
  WIN32_FIND_DATAA entry;
  // The zero fill also ends cFileName, since strncpy adds no terminator when it copies the full
  // MAX_PATH - 1 characters.
  std::memset(&entry, 0, sizeof(entry));
  std::strncpy(entry.cFileName, name, MAX_PATH - 1);
  struct statx info;
  // The first call follows symbolic links; the second describes the link itself when its target is
  // gone. If both fail, the entry is still listed by name with zero times and size.
  if (statx(folder, name, 0, STATX_BASIC_STATS | STATX_BTIME, &info) != 0 &&
      statx(folder, name, AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME, &info) != 0) {
    entry.dwFileAttributes = FILE_ATTRIBUTE_NORMAL;
    return entry;
  }
  bool directory = S_ISDIR(info.stx_mode);
  DWORD attributes = directory ? FILE_ATTRIBUTE_DIRECTORY : 0;
  if (!(info.stx_mode & S_IWUSR)) attributes |= FILE_ATTRIBUTE_READONLY;
  entry.dwFileAttributes = attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
  // Not every file system records a birth time; stx_mask tells whether it was filled in, and the
  // modification time stands in when it was not.
  statx_timestamp born = (info.stx_mask & STATX_BTIME) ? info.stx_btime : info.stx_mtime;
  entry.ftCreationTime = Win32FileTimeFromUnix(born.tv_sec, born.tv_nsec);
  entry.ftLastAccessTime = Win32FileTimeFromUnix(info.stx_atime.tv_sec, info.stx_atime.tv_nsec);
  entry.ftLastWriteTime = Win32FileTimeFromUnix(info.stx_mtime.tv_sec, info.stx_mtime.tv_nsec);
  uint64_t size = directory ? 0 : info.stx_size;
  // The 64-bit size is split in two: 5 GiB is 0x140000000, so the low half is 0x40000000 and the
  // high half 1.
  entry.nFileSizeLow = static_cast<DWORD>(size);
  entry.nFileSizeHigh = static_cast<DWORD>(size >> 32);
  return entry;
}

}  // namespace

HANDLE FindFirstFileA(const char* pattern, WIN32_FIND_DATAA* found) {
  if (!pattern || !found) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  std::string host = Win32HostPath(pattern);
  size_t slash = host.rfind('/');
  std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : host.substr(0, slash));
  std::string mask = slash == std::string::npos ? host : host.substr(slash + 1);
  if (mask.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  std::string resolved;
  if (!Win32ResolveCase(folder, resolved)) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  DIR* dir = opendir(resolved.c_str());
  if (!dir) {
    SetLastError(errno == ENOTDIR || errno == ENOENT ? ERROR_PATH_NOT_FOUND : Win32ErrorFromErrno(errno));
    return INVALID_HANDLE_VALUE;
  }
  auto* search = new Win32Find_c();
  // MakeEntry looks names up relative to this descriptor, which belongs to dir, so all entries
  // must be made before closedir.
  int folderFd = dirfd(dir);
  bool plainName = mask.find_first_of("*?") == std::string::npos;
  while (dirent* entry = readdir(dir)) {
    if (!MatchMask(mask.c_str(), entry->d_name)) continue;
    search->m_entries.push_back(MakeEntry(folderFd, entry->d_name));
  }
  closedir(dir);
  std::sort(search->m_entries.begin(), search->m_entries.end(),
            [](const WIN32_FIND_DATAA& a, const WIN32_FIND_DATAA& b) {
              bool dotsA = Dots(a.cFileName), dotsB = Dots(b.cFileName);
              if (dotsA != dotsB) return dotsA;
              int order = CompareNoCase(a.cFileName, b.cFileName);
              // Names that differ only in case fall back to strcmp, which keeps the order fixed
              // whatever order readdir gives.
              return order ? order < 0 : std::strcmp(a.cFileName, b.cFileName) < 0;
            });
  if (plainName && search->m_entries.size() > 1) {
    // A plain name finds one entry: its exact spelling when that exists.
    auto exact = std::find_if(search->m_entries.begin(), search->m_entries.end(),
                              [&](const WIN32_FIND_DATAA& e) { return mask == e.cFileName; });
    // With "Readme" and "README" on disk, "Readme" returns its own entry, while "readme" matches
    // neither exactly and takes the first in sort order, "README".
    WIN32_FIND_DATAA keep = exact != search->m_entries.end() ? *exact : search->m_entries.front();
    search->m_entries.assign(1, keep);
  }
  if (search->m_entries.empty()) {
    delete search;
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  *found = search->m_entries[0];
  // Entry 0 has just been handed out, so FindNextFileA continues at 1.
  search->m_uNext = 1;
  SetLastError(ERROR_SUCCESS);
  return search;
}

BOOL FindNextFileA(HANDLE handle, WIN32_FIND_DATAA* found) {
  auto* search = static_cast<Win32Find_c*>(Win32Object_c::FromHandle(handle, Win32Object_c::KIND_FIND));
  if (!search || !found) return FALSE;
  if (search->m_uNext >= search->m_entries.size()) {
    SetLastError(ERROR_NO_MORE_FILES);
    return FALSE;
  }
  *found = search->m_entries[search->m_uNext++];
  return TRUE;
}

BOOL FindClose(HANDLE handle) {
  // The kind is checked first because CloseHandle would delete an object of any kind.
  if (!Win32Object_c::FromHandle(handle, Win32Object_c::KIND_FIND)) return FALSE;
  return CloseHandle(handle);
}
