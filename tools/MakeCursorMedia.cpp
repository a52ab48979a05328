// MakeCursorMedia.cpp -- writes the program's cursor resource table (the source file given).
#include <cstdio>

#include "tools/CursorMedia.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_cursor_media platform/win32/Win32BinaryResources.cpp\n");
    return 2;
  }
  FILE* file = std::fopen(argv[1], "wb");
  if (!file) return 1;
  std::string source = CursorMediaResourceSource();
  bool written = std::fwrite(source.data(), 1, source.size(), file) == source.size();
  return std::fclose(file) == 0 && written ? 0 : 1;
}
