// FileArchive.h -- ".pk" archives: their entries as files of the file table.
//
// An archive is a header {entry count, version 0}, then 92-byte entry records {name (64 bytes,
// 63 used), size, packed size, offset, 4 unused bytes, creation time, flags}, all little-endian;
// an entry's stored bytes lie anywhere in the archive, found by its offset, and are a zlib stream
// when flags bit 0 is set. The archive module attaches "media.pk", the other "media*.pk" in
// ascending byte order of their names and then "addon*.pk" (whose entries join the add-on set);
// each entry replaces what the table held under its name. Records that do not fit the archive
// (past its end, or claiming more than deflate can make of their bytes) are skipped like short
// ones. Entries are read with positioned reads, so threads never race on a shared file pointer;
// each thread inflating has its own read-ahead context.
#pragma once
#include "core/File.h"
#include "core/FileTable.h"

constexpr uint32_t kArchiveRecordSize = 92;
constexpr uint32_t kArchiveCompressed = 1;
// Deflate makes at most 1032 bytes of each byte it is given.
constexpr uint64_t kArchiveMaxInflateRatio = 1032;

struct Archive_t {
  char m_szPath[256];  // as the caller wrote it
  HANDLE m_hFile;      // shared reads
  HANDLE m_hOverlapped;
  uint64_t m_uLength;
};

class FileInArchive_c : public File_c {
 public:
  FileInArchive_c(Archive_t* archive, uint32_t size, uint32_t packedSize, uint32_t offset, uint32_t flags);
  void Reload() override {}
  void GetFullPath(String256_c& out) override;
  bool ReadPart(uint32_t offset, void* buffer, uint32_t& size) override;
  FileStored_c* OpenStream() override;
  ~FileInArchive_c() override;
  bool Load(void* destination) override;
  void Unload() override;

  Archive_t* m_pArchive;
  uint32_t m_uEntrySize;
  uint32_t m_uPackedSize;
  uint32_t m_uOffset;
  uint32_t m_uFlags;
};

// A stream over an entry's stored bytes (it does not inflate), with its own archive handle.
class FileStoredInArchive_c : public FileStored_c {
 public:
  explicit FileStoredInArchive_c(FileInArchive_c* owner) : FileStored_c(owner), m_pEntry(owner) {}
  // Origin 1 from the position, origin 2 the entry's size minus the offset, otherwise from the
  // entry's start; a place before the entry's start is refused.
  bool Seek(int32_t offset, int origin) override;
  uint32_t Tell() override { return m_uPosition; }
  // Cut to what remains of the entry.
  uint32_t Read(void* buffer, uint32_t elementSize, uint32_t count) override;
  bool Open() override;

 private:
  FileInArchive_c* m_pEntry;
  uint32_t m_uPosition = 0;
};

using ArchiveInsertFunction_t = bool (*)(FileInArchive_c* entry);

// Opens one archive and enters its entries through the insert function.
bool ArchiveAttach(const char* path, ArchiveInsertFunction_t insert);
// "media" archives: the entry replaces (and deletes) the table's file of its name.
bool ArchiveInsert(FileInArchive_c* entry);
// "addon" archives: the entry replaces (and deletes) the add-on list's entry of its name.
bool ArchiveAddonInsert(FileInArchive_c* entry);
// Mounts the archives of the working folder in their order (the archive module's start).
void ArchiveMountAll();
// Deletes every archive entry, then closes every archive and frees the list (the archive module's
// shutdown, which comes before the file module's).
void ArchiveDetachAll();
int ArchiveCount();

// Inflates one zlib stream of packed bytes at the offset into size bytes, reading ahead with up to
// three overlapped reads of 131072 bytes while inflating in pieces of 32768 bytes.
bool ArchiveInflate(HANDLE file, uint64_t offset, uint32_t packedSize, void* destination, uint32_t size);
// The same for an entry whose packed bytes fit in memory: one read, one decompression.
bool ArchiveInflateWhole(HANDLE file, uint64_t offset, uint32_t packedSize, void* destination, uint32_t size);
