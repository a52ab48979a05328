// FileWatch.cpp -- the change watch on the media folder.
#include "core/FileSystem.h"
#include "core/Report.h"
#include "platform/win32/Win32File.h"
#include "platform/win32/Win32Sync.h"

namespace {

// The system writes to the request and buffer after the arming call has returned, so both must
// outlive that call.
struct ChangeWatch_t {
  String256_c m_szFolder;
  HANDLE m_hFolder = INVALID_HANDLE_VALUE;
  HANDLE m_hEvent = nullptr;
  OVERLAPPED m_Request{};
  uint8_t m_aBuffer[4096];
};

ChangeWatch_t g_watch;

}  // namespace

void FileTrackChanges(const char* folder) {
  FileTrackChangesClose();
  g_watch.m_szFolder = folder;
  // Opening a directory handle needs FILE_FLAG_BACKUP_SEMANTICS; the overlapped flag lets the
  // change request return without waiting for a change.
  g_watch.m_hFolder =
      CreateFileA(g_watch.m_szFolder, FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED, nullptr);
  if (g_watch.m_hFolder == INVALID_HANDLE_VALUE)
    Warning("FileTrackChanges - Can't open directory \"%s\" handle... \n", g_watch.m_szFolder.Get());
  g_watch.m_hEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  std::memset(g_watch.m_aBuffer, 0, sizeof(g_watch.m_aBuffer));
  g_watch.m_Request = OVERLAPPED{};
  g_watch.m_Request.hEvent = g_watch.m_hEvent;
  // The length passed is 4094 of the 4096 bytes, so the last two stay zero from the memset above.
  // TRUE includes the whole tree below the folder.
  if (g_watch.m_hFolder != INVALID_HANDLE_VALUE)
    ReadDirectoryChangesW(g_watch.m_hFolder, g_watch.m_aBuffer, sizeof(g_watch.m_aBuffer) - 2, TRUE,
                          FILE_NOTIFY_CHANGE_LAST_WRITE, nullptr, &g_watch.m_Request, nullptr);
}

void FileTrackChangesClose() {
  if (g_watch.m_hFolder != INVALID_HANDLE_VALUE) CloseHandle(g_watch.m_hFolder);
  if (g_watch.m_hEvent) CloseHandle(g_watch.m_hEvent);
  // Resetting both makes a repeated close harmless. The empty values differ because a failed
  // CreateFileA gives INVALID_HANDLE_VALUE and a failed CreateEventA gives null.
  g_watch.m_hFolder = INVALID_HANDLE_VALUE;
  g_watch.m_hEvent = nullptr;
}
