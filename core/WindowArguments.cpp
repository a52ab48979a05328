// WindowArguments.cpp -- "--hwnd " and "--media " of the command line.
#include <cstdlib>
#include <cstring>

#include "core/FileSystem.h"
#include "core/String.h"
#include "core/WinEntry.h"

namespace {
constexpr char kHwndSwitch[] = "--hwnd ";
constexpr char kMediaSwitch[] = "--media ";
constexpr size_t kFolderBufferSize = 256;
}  // namespace

void ParseWindowArguments(const char* commandLine) {
  if (!commandLine) return;
  const char* const end = commandLine + std::strlen(commandLine);
  const char* at = commandLine;
  while (at < end) {
    if (StartsWith(at, kHwndSwitch)) {
      at += sizeof(kHwndSwitch) - 1;
      char* after = nullptr;
      unsigned long long value = std::strtoull(at, &after, 16);
      if (after != at) {
        g_hParentWnd = reinterpret_cast<HWND>(static_cast<uintptr_t>(value));
        at = after;
      }
    }
    if (StartsWith(at, kMediaSwitch)) {
      at += sizeof(kMediaSwitch) - 1;
      const char* folder = at;
      const char* folderEnd;
      if (*folder == '"') {
        ++folder;
        const char* quote = std::strchr(folder, '"');
        folderEnd = quote ? quote : end;  // an unclosed quote runs to the end of the line
      } else {
        folderEnd = folder + std::strcspn(folder, " \t");
      }
      size_t length = static_cast<size_t>(folderEnd - folder);
      if (length < kFolderBufferSize) {
        char buffer[kFolderBufferSize];
        std::memcpy(buffer, folder, length);
        buffer[length] = 0;
        if (IsDirectory(buffer)) SetMediaRootOverride(buffer);
      }
      // Past the closing quote or the blank, but never past the end of the line.
      at = folderEnd < end ? folderEnd + 1 : end;
      continue;
    }
    ++at;
  }
}
