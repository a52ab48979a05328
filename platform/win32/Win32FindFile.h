// Win32FindFile.h -- directory searches of the Win32 stand-in (FindFirstFile and its kin).
//
// A search takes a folder and a mask ("*", "media*.pk", or a plain name). The folder is found
// whatever its case, and names match the mask without regard to case, as on Windows. Entries come
// in a fixed order: "." and ".." first (where the folder has them), then by name without regard to
// case, so a walk meets the same files in the same order on every run.
#pragma once
#include "platform/win32/Win32File.h"

struct WIN32_FIND_DATAA {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
  DWORD dwReserved0;
  DWORD dwReserved1;
  CHAR cFileName[MAX_PATH];
  CHAR cAlternateFileName[14];
};

// INVALID_HANDLE_VALUE when nothing matches (ERROR_FILE_NOT_FOUND) or the folder does not exist
// (ERROR_PATH_NOT_FOUND).
HANDLE FindFirstFileA(const char* pattern, WIN32_FIND_DATAA* found);
// FALSE with ERROR_NO_MORE_FILES after the last entry.
BOOL FindNextFileA(HANDLE search, WIN32_FIND_DATAA* found);
BOOL FindClose(HANDLE search);
