// Path.cpp -- the path split and PathSetExtension.
#include "core/Path.h"

namespace {

// Where the parts of a path begin: [0, dir) drive, [dir, name) folder part, [name, ext) base
// name, [ext, end) extension.
struct PathParts_t {
  int m_iDir;
  int m_iName;
  int m_iExt;
  int m_iEnd;
};

// For "C:\maps\a.b.txt" the offsets are 2, 8, 11 and 15. A null path leaves all four at 0, so Take
// copies nothing and does not touch the pointer.
PathParts_t Split(const char* path) {
  PathParts_t parts{0, 0, 0, 0};
  if (!path) return parts;
  int length = static_cast<int>(std::strlen(path));
  char first = path[0];
  bool letter = (first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z');
  parts.m_iDir = (letter && path[1] == ':') ? 2 : 0;
  parts.m_iName = parts.m_iDir;
  for (int i = parts.m_iDir; i < length; ++i)
    if (path[i] == '\\' || path[i] == '/') parts.m_iName = i + 1;
  parts.m_iExt = length;
  // The search stops at the start of the last component, so the dot in "a.b/c" is not taken and
  // the extension stays empty. A name such as ".cfg" is all extension.
  for (int i = length - 1; i >= parts.m_iName; --i) {
    if (path[i] == '.') {
      parts.m_iExt = i;
      break;
    }
  }
  parts.m_iEnd = length;
  return parts;
}

// The output is cleared before the source is read, so path must not point into out.
String256_c& Take(const char* path, int from, int to, String256_c& out) {
  out.Clear();
  int count = to - from;
  if (count <= 0) return out;
  if (count > 255) count = 255;
  char* buffer = out.GetBuffer();
  std::memcpy(buffer, path + from, static_cast<size_t>(count));
  buffer[count] = 0;
  return out;
}

}  // namespace

String256_c& PathGetDrive(const char* path, String256_c& out) {
  PathParts_t p = Split(path);
  return Take(path, 0, p.m_iDir, out);
}

String256_c& PathGetDir(const char* path, String256_c& out) {
  PathParts_t p = Split(path);
  return Take(path, p.m_iDir, p.m_iName, out);
}

String256_c& PathGetBaseName(const char* path, String256_c& out) {
  PathParts_t p = Split(path);
  return Take(path, p.m_iName, p.m_iExt, out);
}

String256_c& PathGetExtension(const char* path, String256_c& out) {
  PathParts_t p = Split(path);
  return Take(path, p.m_iExt, p.m_iEnd, out);
}

String256_c& PathGetFileName(const char* path, String256_c& out) {
  PathParts_t p = Split(path);
  return Take(path, p.m_iName, p.m_iEnd, out);
}

String256_c& PathGetFolder(const char* path, String256_c& out) {
  PathParts_t p = Split(path);
  return Take(path, 0, p.m_iName, out);
}

String256_c& PathSetExtension(String256_c& path, const char* extension) {
  // Built in a local because path is both source and destination and Take clears its output first.
  // The extension may even point into path, which is overwritten only after the append.
  String256_c result;
  PathParts_t p = Split(path);
  Take(path, 0, p.m_iExt, result);
  result.Append(extension);
  path = result.Get();
  return path;
}
