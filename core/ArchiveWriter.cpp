// ArchiveWriter.cpp -- the ".pk" writer and the folder packer.
#include "core/ArchiveWriter.h"

#include <zlib.h>

#include <string>
#include <vector>

#include "core/FileArchive.h"
#include "platform/win32/Win32File.h"
#include "platform/win32/Win32FindFile.h"

namespace {

// Emits the low byte first whatever the machine's own order: 0x01020304 goes out as 04 03 02 01.
void PutU32(std::vector<uint8_t>& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

struct Packed_t {
  std::vector<uint8_t> m_Bytes;
  bool m_bCompressed = false;
};

// Yields the bytes exactly as they will lie in the archive, with a flag telling which form they
// took. Empty entries skip zlib and are stored with no bytes.
Packed_t Pack(const ArchiveSource_t& source, int level) {
  Packed_t packed;
  const auto* bytes = static_cast<const uint8_t*>(source.m_pData);
  if (source.m_bCompress && source.m_uSize > 0) {
    // Goes in as the room available and comes back from compress2 as the length really used, hence
    // the second resize below.
    uLongf bound = compressBound(source.m_uSize);
    packed.m_Bytes.resize(bound);
    // A result that is no smaller is dropped: 100 bytes that deflate to 100 are stored as they
    // were, and the assign below overwrites the attempt.
    if (compress2(packed.m_Bytes.data(), &bound, bytes, source.m_uSize, level) == Z_OK &&
        bound < source.m_uSize) {
      packed.m_Bytes.resize(bound);
      packed.m_bCompressed = true;
      return packed;
    }
  }
  packed.m_Bytes.assign(bytes, bytes + source.m_uSize);
  return packed;
}

bool WriteAll(HANDLE file, const void* bytes, size_t size) {
  const auto* at = static_cast<const uint8_t*>(bytes);
  while (size > 0) {
    // WriteFile counts in a DWORD, so a larger size_t is cut into pieces of at most 1 GiB. A short
    // write counts as a failure.
    DWORD piece = size > (1u << 30) ? (1u << 30) : static_cast<DWORD>(size), written = 0;
    if (!WriteFile(file, at, piece, &written, nullptr) || written != piece) return false;
    at += piece;
    size -= piece;
  }
  return true;
}

struct FolderFile_t {
  std::string m_Name;
  std::vector<uint8_t> m_Bytes;
  uint64_t m_uCreationTime;
};

bool ReadWhole(const std::string& path, std::vector<uint8_t>& bytes) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD high = 0, size = GetFileSize(file, &high), read = 0;
  // The high half must be zero because sizes are 32 bits in the archive; a file of 4 GiB or more
  // is refused here.
  bool ok = size != INVALID_FILE_SIZE && high == 0;
  if (ok) {
    bytes.resize(size);
    ok = ReadFile(file, bytes.data(), size, &read, nullptr) && read == size;
  }
  CloseHandle(file);
  return ok;
}

// Walks the tree depth first. All levels append to the same list, so the duplicate test sees files
// from every folder visited so far.
bool Collect(const std::string& folder, std::vector<FolderFile_t>& files, String256_c& error) {
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return true;
  bool ok = true;
  do {
    std::string name = found.cFileName;
    // In a do-while, continue jumps to the loop condition, so the next entry is still fetched and
    // a false ok still ends the walk.
    if (name == "." || name == "..") continue;
    std::string path = folder + "\\" + name;
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      ok = Collect(path, files, error);
      continue;
    }
    // Lowered before the duplicate test, so a\Wall.tga and b\WALL.TGA collide as wall.tga. Only
    // ASCII letters change.
    for (char& c : name)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
    // A record's name field is 64 bytes including the terminator.
    if (name.size() > 63) {
      error.Format("name longer than 63 characters: %s", path.c_str());
      ok = false;
      continue;
    }
    for (const FolderFile_t& other : files) {
      if (other.m_Name == name) {
        error.Format("two files named %s", name.c_str());
        ok = false;
      }
    }
    FolderFile_t file{name, {}, Win32FileTimeToU64(found.ftCreationTime)};
    if (!ReadWhole(path, file.m_Bytes)) {
      error.Format("cannot read %s", path.c_str());
      ok = false;
    }
    files.push_back(std::move(file));
  } while (ok && FindNextFileA(search, &found));
  FindClose(search);
  return ok;
}

}  // namespace

bool ArchiveWrite(const char* path, const ArchiveSource_t* sources, int count, int level) {
  std::vector<Packed_t> packed;
  packed.reserve(static_cast<size_t>(count));
  // Everything is packed in memory first, since each record needs its packed size and the offset
  // that follows from the sizes before it.
  for (int i = 0; i < count; ++i) packed.push_back(Pack(sources[i], level));

  std::vector<uint8_t> head;
  PutU32(head, static_cast<uint32_t>(count));
  PutU32(head, 0);
  // Entry bytes begin after the 8-byte header and the records. The loop below emits 64 + 7 * 4 =
  // 92 bytes a record, and kArchiveRecordSize must equal that or each offset is off.
  uint64_t offset = 8 + static_cast<uint64_t>(count) * kArchiveRecordSize;
  for (int i = 0; i < count; ++i) {
    // Zero-filled, with at most 63 characters copied, so the field ends in a zero and holds no
    // stray stack bytes.
    char name[64] = {};
    std::strncpy(name, sources[i].m_pszName, 63);
    head.insert(head.end(), name, name + 64);
    PutU32(head, sources[i].m_uSize);
    PutU32(head, static_cast<uint32_t>(packed[i].m_Bytes.size()));
    PutU32(head, static_cast<uint32_t>(offset));
    PutU32(head, 0);
    PutU32(head, static_cast<uint32_t>(sources[i].m_uCreationTime));
    PutU32(head, static_cast<uint32_t>(sources[i].m_uCreationTime >> 32));
    PutU32(head, packed[i].m_bCompressed ? kArchiveCompressed : 0);
    offset += packed[i].m_Bytes.size();
    // Tested after the addition, so the end of the last entry must fit too. No file has been
    // created yet.
    if (offset > UINT32_MAX) return false;  // offsets are 32 bits
  }

  std::string temporary = std::string(path) + ".writing";
  HANDLE file = CreateFileA(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  bool ok = WriteAll(file, head.data(), head.size());
  for (const Packed_t& entry : packed) ok = ok && WriteAll(file, entry.m_Bytes.data(), entry.m_Bytes.size());
  // The flush stands left of && so that it runs even after a failed write. It comes before the
  // rename, so the target's name is not given to data still in the cache.
  ok = FlushFileBuffers(file) && ok;
  CloseHandle(file);
  // The handle was opened without sharing and must be closed before the move. Until the move
  // succeeds an existing target is untouched; on failure only the temporary file is deleted.
  if (!ok || !MoveFileExA(temporary.c_str(), path, MOVEFILE_REPLACE_EXISTING)) {
    DeleteFileA(temporary.c_str());
    return false;
  }
  return true;
}

bool ArchivePackFolder(const char* folder, const char* path, bool compress, String256_c& error) {
  std::vector<FolderFile_t> files;
  error.Clear();
  if (!Collect(folder, files, error)) return false;
  // The sources only point into the names and bytes held by files, so that vector must stay
  // unchanged until ArchiveWrite returns.
  std::vector<ArchiveSource_t> sources;
  for (const FolderFile_t& file : files)
    sources.push_back(ArchiveSource_t{file.m_Name.c_str(), file.m_Bytes.data(),
                                      static_cast<uint32_t>(file.m_Bytes.size()), file.m_uCreationTime,
                                      compress});
  if (!ArchiveWrite(path, sources.data(), static_cast<int>(sources.size()), Z_BEST_COMPRESSION)) {
    error.Format("cannot write %s", path);
    return false;
  }
  return true;
}
