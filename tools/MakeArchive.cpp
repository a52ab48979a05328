// MakeArchive.cpp -- make_archive FOLDER ARCHIVE [--store]: packs a folder into a ".pk" archive.
//
// Every file below the folder becomes an entry under its lower-case bare name, compressed with
// zlib when that makes it smaller (stored as it is with --store).
#include <cstdio>
#include <cstring>

#include "core/ArchiveWriter.h"

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4 || (argc == 4 && std::strcmp(argv[3], "--store") != 0)) {
    std::fprintf(stderr, "usage: %s FOLDER ARCHIVE [--store]\n", argv[0]);
    return 2;
  }
  String256_c error;
  if (!ArchivePackFolder(argv[1], argv[2], argc != 4, error)) {
    std::fprintf(stderr, "make_archive: %s\n", error.Get());
    return 1;
  }
  return 0;
}
