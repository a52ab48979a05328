// FileCacheReaderFuzz.cpp -- fuzz target: a file-system cache of any bytes, read into the file table.
//
// A cache that breaks off or is inconsistent (a folder key twice or unknown, a name twice, a full
// table) is dropped and the table stays empty; only a cache of another major version ends in the
// stream's fatal error.
#include <csetjmp>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/FileCache.h"
#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "core/MissingFile.h"
#include "core/Report.h"
#include "platform/win32/Win32File.h"
#include "platform/win32/Win32Thread.h"

namespace {

jmp_buf g_Return;
bool g_bArmed = false;

void ReturnFromFatal(const char* text) {
  static const char* const kExpected[] = {"Serializeable_c: archive '"};
  bool expected = false;
  for (const char* prefix : kExpected) expected |= std::strncmp(text, prefix, std::strlen(prefix)) == 0;
  if (!g_bArmed || !expected) std::abort();
  // The loaders the jump leaves never close their scopes of who asks for files.
  MissingFileAskersClear();
  std::longjmp(g_Return, 1);
}

std::string MediaRoot() {
  const char* folder = std::getenv("TMPDIR");
  std::string root = std::string(folder && *folder ? folder : "/tmp") + "/fuzz-cache-" +
                     std::to_string(GetCurrentThreadId());
  CreateDirectoryA(root.c_str(), nullptr);
  return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string root = [] {
    SetFatalErrorHook(ReturnFromFatal);
    return MediaRoot();
  }();
  static const std::string cache = root + "/filesystemcache.bin";
  HANDLE file = CreateFileA(cache.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 0;
  DWORD written = 0;
  WriteFile(file, data, static_cast<DWORD>(size), &written, nullptr);
  CloseHandle(file);
  SetMediaRootOverride(root.c_str());
  SetFileSystemCacheName(cache.c_str());
  g_bArmed = true;
  if (setjmp(g_Return) == 0) FileSystemCacheRead();
  g_bArmed = false;
  FileSystemClear();
  return 0;
}
