// ArchiveWriter.h -- writes ".pk" archives: the packer of tools/, the tests and the demo media use it.
//
// Entries are written in the order given: the header, every record, then every entry's bytes,
// compressed through zlib (flags bit 0) when asked and when that makes them smaller, stored
// otherwise. The archive is written to a temporary file that is renamed over the target.
#pragma once
#include <cstdint>

#include "core/String.h"

struct ArchiveSource_t {
  const char* m_pszName;  // as the archive stores it: lookups find lower-case names only
  const void* m_pData;
  uint32_t m_uSize;
  uint64_t m_uCreationTime;
  bool m_bCompress;
};

bool ArchiveWrite(const char* path, const ArchiveSource_t* sources, int count, int level);

// Packs every file below the folder under its lower-case bare name. False, with the reason, for a
// name longer than 63 characters, two files of one bare name, or a read or write that failed.
bool ArchivePackFolder(const char* folder, const char* path, bool compress, String256_c& error);
