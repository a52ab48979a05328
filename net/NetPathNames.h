// NetPathNames.h -- the checks of texts from packets that become parts of file paths.
//
// A name (of a save, a saved game, a profile or a map) is one path component: not empty, at most
// 255 bytes, no "/", "\" or ":", no byte below 32, and neither "." nor "..". A script path is
// relative: components of that kind joined by "/" or "\", none of them "..", not starting with a
// separator.
#pragma once
#include <cstring>

inline bool NetIsPlainName(const char* name) {
  const size_t length = std::strlen(name);
  if (length == 0 || length > 255 || std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
    return false;
  for (const char* at = name; *at; ++at) {
    const unsigned char c = static_cast<unsigned char>(*at);
    if (c < 32 || c == '/' || c == '\\' || c == ':') return false;
  }
  return true;
}

inline bool NetIsRelativeScriptPath(const char* path) {
  const size_t length = std::strlen(path);
  if (length == 0 || length > 255) return false;
  char component[256];
  size_t used = 0;
  for (const char* at = path;; ++at) {
    if (*at == '/' || *at == '\\' || *at == 0) {
      component[used] = 0;
      if (!NetIsPlainName(component)) return false;
      used = 0;
      if (*at == 0) return true;
    } else {
      component[used++] = *at;
    }
  }
}
