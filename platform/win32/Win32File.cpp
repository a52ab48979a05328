// Win32File.cpp -- file handles over POSIX descriptors: open, read, write, seek, size and times.
#include "platform/win32/Win32File.h"

#include <cerrno>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/win32/Win32Error.h"
#include "platform/win32/Win32Path.h"
#include "platform/win32/Win32Thread.h"

namespace {

// Wraps POSIX descriptors in handle objects: CreateFileA opens a descriptor, the other calls reach
// it through FileFromHandle, and the destructor closes it. Transfers without an OVERLAPPED record
// use the descriptor's own position, those with one use the offset in the record. ReadFileEx reads
// at once but queues the result on the calling thread, and SleepEx later runs the queued routines
// on that same thread.
class Win32File_c : public Win32Object_c {
 public:
  Win32File_c(int fd, bool overlapped) : Win32Object_c(KIND_FILE), m_iFd(fd), m_bOverlapped(overlapped) {}
  ~Win32File_c() override {
    if (m_iFd >= 0) close(m_iFd);
  }
  int m_iFd;
  // When clear, a transfer at an explicit offset also moves the file pointer.
  bool m_bOverlapped;
};

// The cast relies on KIND_FILE being given only to Win32File_c objects; another class using that
// kind would be misread here.
Win32File_c* FileFromHandle(HANDLE handle) {
  return static_cast<Win32File_c*>(Win32Object_c::FromHandle(handle, Win32Object_c::KIND_FILE));
}

// Overlapped reads completed at once and waiting for the thread's next alertable wait.
struct Completion_t {
  LPOVERLAPPED_COMPLETION_ROUTINE m_pRoutine;
  DWORD m_uError;
  DWORD m_uBytes;
  // The caller's own record, not a copy: it must stay alive until the routine has run.
  OVERLAPPED* m_pOverlapped;
};
thread_local std::vector<Completion_t> t_completions;

// Separates the two not-found codes: for a missing a/b/c.txt it asks whether a/b exists in any
// case.
bool FolderOfExists(const std::string& hostPath) {
  std::string folder, leaf;
  Win32SplitHostPath(hostPath, folder, leaf);
  std::string resolved;
  return Win32ResolveCase(folder, resolved);
}

// Retries when a signal interrupts the open. The mode 0666 matters only with O_CREAT and is
// narrowed by the process umask.
int OpenHost(const std::string& path, int flags) {
  int fd;
  do {
    fd = open(path.c_str(), flags, 0666);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// Each half is widened before the shift, as shifting a 32-bit value by 32 is undefined. Offset
// 0x10 with OffsetHigh 1 gives 0x100000010.
uint64_t OverlappedOffset(const OVERLAPPED* overlapped) {
  return static_cast<uint64_t>(overlapped->Offset) | (static_cast<uint64_t>(overlapped->OffsetHigh) << 32);
}

}  // namespace

FILETIME Win32FileTimeFromUnix(int64_t seconds, int64_t nanoseconds) {
  constexpr int64_t kSecondsFrom1601To1970 = 11644473600LL;
  // Moves the seconds to the 1601 epoch before the unsigned cast, so times before 1970 work as
  // well. Second 0 with 250 nanoseconds gives 116444736000000002, the rest below 100 ns being
  // dropped.
  uint64_t ticks = static_cast<uint64_t>(seconds + kSecondsFrom1601To1970) * 10000000ULL +
                   static_cast<uint64_t>(nanoseconds / 100);
  return FILETIME{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

uint64_t Win32FileTimeToU64(const FILETIME& time) {
  return static_cast<uint64_t>(time.dwLowDateTime) | (static_cast<uint64_t>(time.dwHighDateTime) << 32);
}

HANDLE CreateFileA(const char* fileName, DWORD access, DWORD, SECURITY_ATTRIBUTES*, DWORD disposition,
                   DWORD flags, HANDLE) {
  if (!fileName || !*fileName) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  int oflags = O_CLOEXEC;
  bool reading = (access & GENERIC_READ) != 0, writing = (access & GENERIC_WRITE) != 0;
  // Without either generic right the descriptor is opened for reading, which lets a folder be
  // opened with FILE_LIST_DIRECTORY alone.
  oflags |= writing ? (reading ? O_RDWR : O_WRONLY) : O_RDONLY;
  switch (disposition) {
    case CREATE_NEW:
      oflags |= O_CREAT | O_EXCL;
      break;
    case CREATE_ALWAYS:
      oflags |= O_CREAT | O_TRUNC;
      break;
    case OPEN_EXISTING:
      break;
    case OPEN_ALWAYS:
      oflags |= O_CREAT;
      break;
    case TRUNCATE_EXISTING:
      if (!writing) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
      }
      oflags |= O_TRUNC;
      break;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return INVALID_HANDLE_VALUE;
  }

  std::string host = Win32HostPath(fileName);
  int fd = OpenHost(host, oflags);
  // The exact spelling is tried first, so the case search runs only after a miss.
  if (fd < 0 && errno == ENOENT) {
    // Not there under this spelling: the same name in another case, or a new file in a folder
    // that the program spelled in another case.
    std::string other;
    bool found = true;
    if (oflags & O_CREAT)
      other = Win32ResolveForCreate(host);
    else
      found = Win32ResolveCase(host, other);
    if (found && other != host) {
      fd = OpenHost(other, oflags);
      // Later steps must use the spelling that really opened, as the listing call below takes its
      // path from host.
      if (fd >= 0) host = other;
    } else {
      // The lookup may have changed errno, and the code below picks the last error from it.
      errno = ENOENT;
    }
  }
  if (fd < 0) {
    int error = errno;
    if (error == ENOENT)
      SetLastError(FolderOfExists(host) ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND);
    else if (error == EEXIST)
      SetLastError(ERROR_FILE_EXISTS);
    else
      SetLastError(Win32ErrorFromErrno(error));
    return INVALID_HANDLE_VALUE;
  }
  struct stat info;
  // POSIX opens a folder for reading without complaint, so folders are turned away here unless the
  // caller asked for backup semantics.
  if (fstat(fd, &info) == 0 && S_ISDIR(info.st_mode) && !(flags & FILE_FLAG_BACKUP_SEMANTICS)) {
    close(fd);
    SetLastError(ERROR_ACCESS_DENIED);
    return INVALID_HANDLE_VALUE;
  }
  // Runs for every successful open with O_CREAT, even if the file was already there, because open
  // does not tell whether it created one.
  if (oflags & O_CREAT) Win32ForgetListingOf(host);
  if (flags & FILE_FLAG_SEQUENTIAL_SCAN) posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
  if (flags & FILE_FLAG_RANDOM_ACCESS) posix_fadvise(fd, 0, 0, POSIX_FADV_RANDOM);
  SetLastError(ERROR_SUCCESS);
  return new Win32File_c(fd, (flags & FILE_FLAG_OVERLAPPED) != 0);
}

BOOL ReadFile(HANDLE handle, void* buffer, DWORD count, DWORD* read, OVERLAPPED* overlapped) {
  // Cleared before the checks, so a call refused for its handle or buffer reports 0 bytes.
  if (read) *read = 0;
  Win32File_c* file = FileFromHandle(handle);
  if (!file) return FALSE;
  if (!buffer && count) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  uint64_t offset = overlapped ? OverlappedOffset(overlapped) : 0;
  DWORD total = 0;
  // One read may return less than asked for, so the loop goes on from the bytes already in place:
  // 60 and then 40 bytes complete a request for 100.
  while (total < count) {
    ssize_t got = overlapped ? pread(file->m_iFd, static_cast<char*>(buffer) + total, count - total,
                                     static_cast<off_t>(offset + total))
                             : ::read(file->m_iFd, static_cast<char*>(buffer) + total, count - total);
    if (got < 0) {
      if (errno == EINTR) continue;
      // A folder handle opens but cannot be read; this case replaces the ERROR_ACCESS_DENIED that
      // the general table gives for EISDIR.
      SetLastError(errno == EISDIR ? ERROR_INVALID_FUNCTION : Win32ErrorFromErrno(errno));
      if (read) *read = total;
      return FALSE;
    }
    if (got == 0) break;
    total += static_cast<DWORD>(got);
  }
  if (read) *read = total;
  if (overlapped) {
    overlapped->Internal = 0;
    overlapped->InternalHigh = total;
    // A handle opened for plain reads moves its file pointer past what an overlapped read read.
    if (!file->m_bOverlapped) lseek(file->m_iFd, static_cast<off_t>(offset + total), SEEK_SET);
  }
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

BOOL WriteFile(HANDLE handle, const void* buffer, DWORD count, DWORD* written, OVERLAPPED* overlapped) {
  if (written) *written = 0;
  Win32File_c* file = FileFromHandle(handle);
  if (!file) return FALSE;
  if (!buffer && count) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  uint64_t offset = overlapped ? OverlappedOffset(overlapped) : 0;
  DWORD total = 0;
  while (total < count) {
    ssize_t put = overlapped ? pwrite(file->m_iFd, static_cast<const char*>(buffer) + total, count - total,
                                      static_cast<off_t>(offset + total))
                             : ::write(file->m_iFd, static_cast<const char*>(buffer) + total, count - total);
    if (put < 0) {
      if (errno == EINTR) continue;
      SetLastError(Win32ErrorFromErrno(errno));
      // Bytes written before the failure stay in the file, so the caller is told how many there
      // are.
      if (written) *written = total;
      return FALSE;
    }
    total += static_cast<DWORD>(put);
  }
  if (written) *written = total;
  if (overlapped) {
    overlapped->Internal = 0;
    overlapped->InternalHigh = total;
    // pwrite leaves the file pointer alone, so a plain handle has it moved here: 50 bytes written
    // at offset 100 leave it at 150.
    if (!file->m_bOverlapped) lseek(file->m_iFd, static_cast<off_t>(offset + total), SEEK_SET);
  }
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

BOOL GetFileSizeEx(HANDLE handle, LARGE_INTEGER* size) {
  Win32File_c* file = FileFromHandle(handle);
  if (!file || !size) return FALSE;
  struct stat info;
  if (fstat(file->m_iFd, &info) != 0) {
    SetLastError(Win32ErrorFromErrno(errno));
    return FALSE;
  }
  size->QuadPart = info.st_size;
  return TRUE;
}

DWORD GetFileSize(HANDLE handle, DWORD* sizeHigh) {
  LARGE_INTEGER size;
  if (!GetFileSizeEx(handle, &size)) return INVALID_FILE_SIZE;
  if (sizeHigh) *sizeHigh = static_cast<DWORD>(static_cast<uint64_t>(size.QuadPart) >> 32);
  // A size whose low half is 0xFFFFFFFF looks like INVALID_FILE_SIZE. The cleared error code tells
  // a file of 0x1FFFFFFFF bytes from a failure.
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(size.QuadPart);
}

BOOL SetFilePointerEx(HANDLE handle, LARGE_INTEGER distance, LARGE_INTEGER* newPosition, DWORD method) {
  Win32File_c* file = FileFromHandle(handle);
  if (!file) return FALSE;
  int whence = method == FILE_BEGIN     ? SEEK_SET
               : method == FILE_CURRENT ? SEEK_CUR
               : method == FILE_END     ? SEEK_END
                                        : -1;
  if (whence < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Finds the base position first and moves only after the sum has been checked, so a refused seek
  // leaves the pointer where it was.
  off_t target = lseek(file->m_iFd, 0, SEEK_CUR);
  if (whence == SEEK_END) {
    struct stat info;
    target = fstat(file->m_iFd, &info) == 0 ? info.st_size : -1;
  } else if (whence == SEEK_SET) {
    target = 0;
  }
  if (target < 0) {
    SetLastError(Win32ErrorFromErrno(errno));
    return FALSE;
  }
  int64_t wanted;
  // From position 100 a distance of -150 gives -50 and is refused, as is a sum beyond 64 bits. A
  // position past the end of the file is allowed.
  if (__builtin_add_overflow(static_cast<int64_t>(target), distance.QuadPart, &wanted) || wanted < 0) {
    SetLastError(ERROR_NEGATIVE_SEEK);
    return FALSE;
  }
  off_t reached = lseek(file->m_iFd, static_cast<off_t>(wanted), SEEK_SET);
  if (reached < 0) {
    SetLastError(Win32ErrorFromErrno(errno));
    return FALSE;
  }
  if (newPosition) newPosition->QuadPart = reached;
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

DWORD SetFilePointer(HANDLE handle, LONG distance, LONG* distanceHigh, DWORD method) {
  LARGE_INTEGER move;
  // With a high half the two parts form one signed 64-bit distance, and the low part must not be
  // sign-extended: -1 with high 0 moves 4294967295 bytes forward. Without a high half, -1 moves
  // one byte back.
  if (distanceHigh)
    move.QuadPart = static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(*distanceHigh)) << 32) |
                                         static_cast<uint32_t>(distance));
  else
    move.QuadPart = distance;
  LARGE_INTEGER reached;
  if (!SetFilePointerEx(handle, move, &reached, method)) return INVALID_SET_FILE_POINTER;
  if (distanceHigh) *distanceHigh = static_cast<LONG>(static_cast<uint64_t>(reached.QuadPart) >> 32);
  // At position 4294967295 this equals INVALID_SET_FILE_POINTER; SetFilePointerEx has cleared the
  // error code, so the caller can tell success from failure.
  return static_cast<DWORD>(reached.QuadPart);
}

BOOL GetFileTime(HANDLE handle, FILETIME* creation, FILETIME* lastAccess, FILETIME* lastWrite) {
  Win32File_c* file = FileFromHandle(handle);
  if (!file) return FALSE;
  struct statx info;
  // The empty path with AT_EMPTY_PATH makes statx describe the open descriptor itself.
  if (statx(file->m_iFd, "", AT_EMPTY_PATH, STATX_BASIC_STATS | STATX_BTIME, &info) != 0) {
    SetLastError(Win32ErrorFromErrno(errno));
    return FALSE;
  }
  // Asking for the birth time does not ensure an answer; stx_mask says whether it was filled in.
  statx_timestamp born = (info.stx_mask & STATX_BTIME) ? info.stx_btime : info.stx_mtime;
  if (creation) *creation = Win32FileTimeFromUnix(born.tv_sec, born.tv_nsec);
  if (lastAccess) *lastAccess = Win32FileTimeFromUnix(info.stx_atime.tv_sec, info.stx_atime.tv_nsec);
  if (lastWrite) *lastWrite = Win32FileTimeFromUnix(info.stx_mtime.tv_sec, info.stx_mtime.tv_nsec);
  return TRUE;
}

LONG CompareFileTime(const FILETIME* a, const FILETIME* b) {
  const uint64_t left = (uint64_t{a->dwHighDateTime} << 32) | a->dwLowDateTime;
  const uint64_t right = (uint64_t{b->dwHighDateTime} << 32) | b->dwLowDateTime;
  return left < right ? -1 : left > right ? 1 : 0;
}

BOOL FlushFileBuffers(HANDLE handle) {
  Win32File_c* file = FileFromHandle(handle);
  if (!file) return FALSE;
  if (fsync(file->m_iFd) != 0) {
    SetLastError(Win32ErrorFromErrno(errno));
    return FALSE;
  }
  return TRUE;
}

BOOL ReadFileEx(HANDLE handle, void* buffer, DWORD count, OVERLAPPED* overlapped,
                LPOVERLAPPED_COMPLETION_ROUTINE completion) {
  Win32File_c* file = FileFromHandle(handle);
  if (!file) return FALSE;
  // Refused before anything is queued, so a call that returns FALSE never leads to a run of the
  // routine.
  if (!overlapped || !completion || (!buffer && count)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  uint64_t offset = OverlappedOffset(overlapped);
  DWORD total = 0, error = ERROR_SUCCESS;
  while (total < count) {
    ssize_t got = pread(file->m_iFd, static_cast<char*>(buffer) + total, count - total,
                        static_cast<off_t>(offset + total));
    if (got < 0) {
      if (errno == EINTR) continue;
      error = Win32ErrorFromErrno(errno);
      break;
    }
    if (got == 0) break;
    total += static_cast<DWORD>(got);
  }
  // Only a read that got nothing counts as end of file. With 10 bytes left, a request for 100
  // succeeds with 10, and a request for 0 bytes succeeds too.
  if (error == ERROR_SUCCESS && total == 0 && count > 0) error = ERROR_HANDLE_EOF;
  overlapped->Internal = error;
  overlapped->InternalHigh = total;
  // A failed read is queued as well and the call still returns TRUE; its error reaches the caller
  // through the routine and the record.
  t_completions.push_back(Completion_t{completion, error, total, overlapped});
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

DWORD SleepEx(DWORD milliseconds, BOOL alertable) {
  // Waiting completions skip the sleep altogether. With none queued the full time is slept, since
  // only this thread can add to its own queue.
  if (alertable && !t_completions.empty()) {
    // A routine may issue new reads: they wait for the next alertable wait.
    std::vector<Completion_t> due;
    // The swap also protects the loop: a routine that calls ReadFileEx appends to t_completions,
    // which could move the elements being walked.
    due.swap(t_completions);
    for (const Completion_t& completion : due)
      completion.m_pRoutine(completion.m_uError, completion.m_uBytes, completion.m_pOverlapped);
    return 0xC0;  // WAIT_IO_COMPLETION
  }
  if (milliseconds) Sleep(milliseconds);
  return 0;
}

BOOL CancelIo(HANDLE handle) { return FileFromHandle(handle) ? TRUE : FALSE; }

BOOL ReadDirectoryChangesW(HANDLE handle, void* buffer, DWORD length, BOOL, DWORD, DWORD* bytesReturned,
                           OVERLAPPED* overlapped, LPOVERLAPPED_COMPLETION_ROUTINE) {
  Win32File_c* folder = FileFromHandle(handle);
  if (!folder) return FALSE;
  struct stat info;
  // The descriptor itself is checked, so a handle to an ordinary file is refused.
  if (!buffer || length == 0 || fstat(folder->m_iFd, &info) != 0 || !S_ISDIR(info.st_mode)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (bytesReturned) *bytesReturned = 0;
  // The record stays in this state, and the routine passed in is never queued, so SleepEx has
  // nothing to run for a watch.
  if (overlapped) overlapped->Internal = ERROR_IO_PENDING;
  return TRUE;
}
