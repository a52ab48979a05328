// Win32File.h -- files of the Win32 stand-in: handles, reads and writes, attributes, moves.
//
// Paths are the program's: backslashes or slashes, any case (see Win32Path.h). Share modes are
// accepted and not enforced, as POSIX has no mandatory locks. Overlapped reads complete at once:
// a read with an OVERLAPPED record reads at its offset (pread) and reports the bytes in it.
#pragma once
#include "platform/win32/Win32Handle.h"

struct FILETIME {
  DWORD dwLowDateTime;
  DWORD dwHighDateTime;
};

struct SECURITY_ATTRIBUTES;

struct OVERLAPPED {
  ULONG_PTR Internal;      // the status of the request (0: done)
  ULONG_PTR InternalHigh;  // the bytes transferred
  union {
    struct {
      DWORD Offset;
      DWORD OffsetHigh;
    };
    void* Pointer;
  };
  HANDLE hEvent;
};

#define GENERIC_READ 0x80000000u
#define GENERIC_WRITE 0x40000000u

#define FILE_SHARE_READ 0x00000001u
#define FILE_SHARE_WRITE 0x00000002u
#define FILE_SHARE_DELETE 0x00000004u

#define CREATE_NEW 1u
#define CREATE_ALWAYS 2u
#define OPEN_EXISTING 3u
#define OPEN_ALWAYS 4u
#define TRUNCATE_EXISTING 5u

#define FILE_ATTRIBUTE_READONLY 0x00000001u
#define FILE_ATTRIBUTE_HIDDEN 0x00000002u
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010u
#define FILE_ATTRIBUTE_ARCHIVE 0x00000020u
#define FILE_ATTRIBUTE_NORMAL 0x00000080u
#define INVALID_FILE_ATTRIBUTES 0xFFFFFFFFu

#define FILE_FLAG_BACKUP_SEMANTICS 0x02000000u
#define FILE_FLAG_SEQUENTIAL_SCAN 0x08000000u
#define FILE_FLAG_RANDOM_ACCESS 0x10000000u
#define FILE_FLAG_OVERLAPPED 0x40000000u

#define FILE_BEGIN 0u
#define FILE_CURRENT 1u
#define FILE_END 2u
#define INVALID_SET_FILE_POINTER 0xFFFFFFFFu
#define INVALID_FILE_SIZE 0xFFFFFFFFu

#define FILE_LIST_DIRECTORY 0x00000001u
#define FILE_NOTIFY_CHANGE_FILE_NAME 0x00000001u
#define FILE_NOTIFY_CHANGE_DIR_NAME 0x00000002u
#define FILE_NOTIFY_CHANGE_LAST_WRITE 0x00000010u

#define MOVEFILE_REPLACE_EXISTING 0x00000001u
#define MOVEFILE_COPY_ALLOWED 0x00000002u
#define MOVEFILE_WRITE_THROUGH 0x00000008u

HANDLE CreateFileA(const char* fileName, DWORD access, DWORD shareMode, SECURITY_ATTRIBUTES* security,
                   DWORD disposition, DWORD flags, HANDLE templateFile);
// Reads until count bytes arrived or the file ends; at the end of the file: TRUE with 0 bytes.
BOOL ReadFile(HANDLE file, void* buffer, DWORD count, DWORD* read, OVERLAPPED* overlapped);
BOOL WriteFile(HANDLE file, const void* buffer, DWORD count, DWORD* written, OVERLAPPED* overlapped);
DWORD GetFileSize(HANDLE file, DWORD* sizeHigh);
BOOL GetFileSizeEx(HANDLE file, LARGE_INTEGER* size);
DWORD SetFilePointer(HANDLE file, LONG distance, LONG* distanceHigh, DWORD method);
BOOL SetFilePointerEx(HANDLE file, LARGE_INTEGER distance, LARGE_INTEGER* newPosition, DWORD method);
// The creation time is the file's birth time where the file system records one, else its last
// change of contents.
BOOL GetFileTime(HANDLE file, FILETIME* creation, FILETIME* lastAccess, FILETIME* lastWrite);
// -1 when a is earlier than b, 0 when equal, 1 when later (both as unsigned 64-bit counts).
LONG CompareFileTime(const FILETIME* a, const FILETIME* b);
BOOL FlushFileBuffers(HANDLE file);

// Overlapped reads with completion routines. The read itself happens at once (pread at the
// request's offset); its completion routine runs on the calling thread at its next alertable wait
// (SleepEx with alertable set), as on Windows. Reads at or past the end complete with
// ERROR_HANDLE_EOF and no bytes.
using LPOVERLAPPED_COMPLETION_ROUTINE = void (*)(DWORD errorCode, DWORD bytesTransferred,
                                                 OVERLAPPED* overlapped);
BOOL ReadFileEx(HANDLE file, void* buffer, DWORD count, OVERLAPPED* overlapped,
                LPOVERLAPPED_COMPLETION_ROUTINE completion);
// Alertable: runs the completions queued for this thread and gives WAIT_IO_COMPLETION when it ran
// any; otherwise sleeps and gives 0.
DWORD SleepEx(DWORD milliseconds, BOOL alertable);
// Reads complete at once, so nothing is left to cancel; queued completions are still delivered.
BOOL CancelIo(HANDLE file);
// Accepts a change watch on a folder handle opened with backup semantics. The stand-in never
// completes the request: nothing in the program reads the notifications.
BOOL ReadDirectoryChangesW(HANDLE folder, void* buffer, DWORD length, BOOL watchSubtree, DWORD filter,
                           DWORD* bytesReturned, OVERLAPPED* overlapped,
                           LPOVERLAPPED_COMPLETION_ROUTINE completion);

DWORD GetFileAttributesA(const char* path);
BOOL DeleteFileA(const char* path);
// Without MOVEFILE_REPLACE_EXISTING an existing target makes the move fail (ERROR_ALREADY_EXISTS);
// with it the target is replaced in one step (rename), so readers see the old or the new file.
BOOL MoveFileExA(const char* existing, const char* target, DWORD flags);
BOOL CreateDirectoryA(const char* path, SECURITY_ATTRIBUTES* security);
BOOL RemoveDirectoryA(const char* path);

// A Windows file time (100 ns steps since 1601) from seconds and nanoseconds since 1970.
FILETIME Win32FileTimeFromUnix(int64_t seconds, int64_t nanoseconds);
uint64_t Win32FileTimeToU64(const FILETIME& time);
