// FileSystem.cpp -- the file table and the media root.
#include "core/FileSystem.h"

#include <cstring>
#include <sys/stat.h>

static char s_mediaRootOverride[256];

bool IsDirectory(const char* path) {
  struct stat st;
  return path && stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

void SetMediaRootOverride(const char* folder) {
  if (!folder) {
    s_mediaRootOverride[0] = 0;
    return;
  }
  std::strncpy(s_mediaRootOverride, folder, sizeof(s_mediaRootOverride) - 1);
  s_mediaRootOverride[sizeof(s_mediaRootOverride) - 1] = 0;
}

const char* GetMediaRootOverride() { return s_mediaRootOverride; }
