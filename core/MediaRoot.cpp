// MediaRoot.cpp -- where the media folder is: command line, environment, registry, working folder.
#include "core/FileSystem.h"
#include "core/Report.h"
#include "platform/win32/Win32Environment.h"
#include "platform/win32/Win32Error.h"
#include "platform/win32/Win32Registry.h"

namespace {

// Finds the media folder by trying sources in turn: the override, the environment variable, the
// registry value, then the working folder if it holds media.pk. A source that names no existing
// folder is passed over, an override included. When all fail, the caller's flag chooses between a
// fatal error and an empty result.
String256_c g_mediaRootOverride;

bool FromEnvironment(String256_c& out) {
  char value[256];
  DWORD length = GetEnvironmentVariableA("ZELT_MEDIA", value, sizeof(value));
  // For a value that does not fit, the call returns the size it needs, so 256 or more means the
  // buffer holds no usable text.
  if (length == 0 || length >= sizeof(value)) return false;
  if (!IsDirectory(value)) return false;
  out = value;
  return true;
}

bool FromRegistry(String256_c& out) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\ZELT_MEDIA", 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
    return false;
  char value[256] = {};
  // One byte is held back because a registry string may be stored without its terminating null;
  // the last byte is then set to 0.
  DWORD size = sizeof(value) - 1, type = REG_NONE;
  LSTATUS status = RegQueryValueExA(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
  RegCloseKey(key);
  if (status != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return false;
  value[sizeof(value) - 1] = 0;
  if (!value[0] || !IsDirectory(value)) return false;
  out = value;
  return true;
}

}  // namespace

void SetMediaRootOverride(const char* folder) {
  if (!folder)
    g_mediaRootOverride.Clear();
  else
    g_mediaRootOverride = folder;
}

const char* GetMediaRootOverride() { return g_mediaRootOverride; }

String256_c& GetMediaRoot(String256_c& out, bool fatal) {
  out.Clear();
  if (!g_mediaRootOverride.IsEmpty() && IsDirectory(g_mediaRootOverride)) {
    out = g_mediaRootOverride.Get();
  } else if (!FromEnvironment(out) && !FromRegistry(out)) {
    if (FileExistsOnDisk("media.pk")) {
      out = ".";
    } else if (fatal) {
      FatalError(
          "Error: no MEDIA.PK file, no ZELT_MEDIA environment variable, no registry key.\n"
          "Please check your installation.");
    } else {
      return out;
    }
  }
  // One trailing separator goes; a host root "/" stays what it is.
  int length = out.Length();
  if (length > 0 && out[length - 1] == '\\')
    out.GetBuffer()[length - 1] = 0;
  else if (length > 1 && out[length - 1] == '/')
    out.GetBuffer()[length - 1] = 0;
  return out;
}
