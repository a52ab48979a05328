// FileArchive.cpp -- attaching ".pk" archives and entering their entries in the file table.
#include "core/FileArchive.h"

#include "core/FileSystem.h"
#include "core/Report.h"
#include "platform/win32/Win32File.h"
#include "platform/win32/Win32FindFile.h"

namespace {

// Turns the records of each archive into FileInArchive_c objects and hands them to an insert
// function, which puts them in the file table or the add-on list. ArchiveMountAll sets the order:
// "media.pk", the other media archives, then the add-on archives, so a later entry wins over an
// earlier one of the same name. Entries point at their Archive_t, so g_archives keeps every
// attached archive open until ArchiveDetachAll has removed the entries.
GrowArray_T<Archive_t*, 16> g_archives;

// Filled field by field rather than copied whole: a stored record has 92 bytes, but the 8-byte
// alignment of m_uCreationTime pads this struct to 96.
struct ArchiveRecord_t {
  char m_acName[64];
  uint32_t m_uSize;
  uint32_t m_uPackedSize;
  uint32_t m_uOffset;
  uint32_t m_uUnused;
  uint64_t m_uCreationTime;
  uint32_t m_uFlags;
};

uint32_t LittleU32(const uint8_t* bytes) {
  // Each byte is widened before its shift, as a plain int would run into its sign bit at 24. The
  // bytes 5C 00 00 00 give 92.
  return static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
         (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

ArchiveRecord_t DecodeRecord(const uint8_t* bytes) {
  ArchiveRecord_t record;
  std::memcpy(record.m_acName, bytes, 64);
  record.m_uSize = LittleU32(bytes + 64);
  record.m_uPackedSize = LittleU32(bytes + 68);
  record.m_uOffset = LittleU32(bytes + 72);
  record.m_uUnused = LittleU32(bytes + 76);
  record.m_uCreationTime = LittleU32(bytes + 80) | (static_cast<uint64_t>(LittleU32(bytes + 84)) << 32);
  record.m_uFlags = LittleU32(bytes + 88);
  return record;
}

// Whether a record's bytes lie inside the archive and its size is one its bytes can give.
bool Fits(const ArchiveRecord_t& record, uint64_t length) {
  if (record.m_acName[0] == 0) return false;
  if (record.m_uFlags & kArchiveCompressed) {
    // An empty entry passes whatever its offset, because Load returns before reading when the size
    // is 0.
    if (record.m_uSize == 0) return true;
    // The sum is made in 64 bits; in 32 bits, offset 0xFFFFFFF0 plus 0x20 bytes would wrap to 0x10
    // and seem to fit. For the ratio, 10 packed bytes may claim at most 10320.
    return static_cast<uint64_t>(record.m_uOffset) + record.m_uPackedSize <= length &&
           record.m_uSize <= record.m_uPackedSize * kArchiveMaxInflateRatio;
  }
  return static_cast<uint64_t>(record.m_uOffset) + record.m_uSize <= length;
}

void CloseArchive(Archive_t* archive) {
  // ArchiveAttach also calls this after a failed open, so each handle is tested by itself.
  if (archive->m_hFile != INVALID_HANDLE_VALUE) CloseHandle(archive->m_hFile);
  if (archive->m_hOverlapped != INVALID_HANDLE_VALUE) CloseHandle(archive->m_hOverlapped);
  MemFree(archive);
}

// The names of the working folder that match the mask, lower-cased, in ascending byte order (an
// equal name goes before the one present), without the one left out.
void SortedArchives(const char* mask, const char* leaveOut, GrowArray_T<String256_c*, 16>& names) {
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA(mask, &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    // Built with placement new in MemAlloc memory, so a name is given back with MemFree, not
    // delete.
    auto* name = static_cast<String256_c*>(MemAlloc(sizeof(String256_c)));
    new (name) String256_c(found.cFileName);
    name->ToLower();
    // The name is already lower-cased, so leaveOut must be lower case to match.
    if (std::strcmp(*name, leaveOut) == 0) {
      MemFree(name);
      continue;
    }
    // Finds the first place whose name is not below the new one. With "media1.pk" and "media3.pk"
    // listed, "media2.pk" lowers high to 1, then raises low to 1, and goes between them. Byte
    // order puts "media10.pk" before "media2.pk".
    int low = 0, high = names.Count();
    while (low < high) {
      int middle = (low + high) / 2;
      if (std::strcmp(*names[middle], *name) < 0)
        low = middle + 1;
      else
        high = middle;
    }
    // The push just makes room; the shift then overwrites that last slot and frees the place at
    // low.
    names.Push(name);
    for (int i = names.Count() - 1; i > low; --i) names[i] = names[i - 1];
    names[low] = name;
  } while (FindNextFileA(search, &found));
  FindClose(search);
}

// Attaches the sorted archives in order; false at the first that fails.
bool AttachAll(const char* mask, ArchiveInsertFunction_t insert) {
  GrowArray_T<String256_c*, 16> names;
  // The mask "media*.pk" also matches "media.pk", which ArchiveMountAll has attached already.
  SortedArchives(mask, "media.pk", names);
  bool attached = true;
  for (String256_c* name : names) {
    // After a failure the loop goes on without attaching, so that the remaining names are still
    // freed.
    if (attached) attached = ArchiveAttach(*name, insert);
    MemFree(name);
  }
  return attached;
}

}  // namespace

bool ArchiveAttach(const char* path, ArchiveInsertFunction_t insert) {
  auto* archive = static_cast<Archive_t*>(MemAlloc(sizeof(Archive_t)));
  String256_c copy(path);
  // Copies the full 256 bytes from the string's buffer, since path itself may be shorter than
  // that. Streams later reopen the archive by this path.
  std::memcpy(archive->m_szPath, copy.Get(), sizeof(archive->m_szPath));
  archive->m_hFile = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                 FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  archive->m_hOverlapped =
      CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
  LARGE_INTEGER length;
  if (archive->m_hFile == INVALID_HANDLE_VALUE || !GetFileSizeEx(archive->m_hFile, &length)) {
    CloseArchive(archive);
    return false;
  }
  archive->m_uLength = static_cast<uint64_t>(length.QuadPart);
  uint8_t header[8];
  DWORD read = 0;
  // Files under 8 bytes end here, which also keeps the m_uLength - 8 below from wrapping.
  if (!ReadFile(archive->m_hFile, header, 8, &read, nullptr) || read < 8) {
    CloseArchive(archive);
    return false;
  }
  uint32_t count = LittleU32(header), version = LittleU32(header + 4);
  if (version != 0) {
    Warning("ArchiveAttach: Unsupported archive version [%X] of file %s", version, path);
    CloseArchive(archive);
    return false;
  }
  // A count beyond what the archive can hold is cut to that; the records are read at once.
  uint64_t fit = (archive->m_uLength - 8) / kArchiveRecordSize;
  // An archive of 1000 bytes holds at most (1000 - 8) / 92 = 10 records, so this also bounds the
  // allocation.
  if (count > fit) count = static_cast<uint32_t>(fit);
  auto* records = static_cast<uint8_t*>(MemAlloc(static_cast<size_t>(count) * kArchiveRecordSize));
  read = 0;
  if (count && !ReadFile(archive->m_hFile, records, count * kArchiveRecordSize, &read, nullptr)) read = 0;
  // Takes only records that were read whole: 200 bytes read give two records, and the last 16
  // bytes are ignored.
  for (uint32_t i = 0; i < count && (i + 1) * kArchiveRecordSize <= read; ++i) {
    ArchiveRecord_t record = DecodeRecord(records + i * kArchiveRecordSize);
    if (!Fits(record, archive->m_uLength)) continue;
    auto* entry =
        new FileInArchive_c(archive, record.m_uSize, record.m_uPackedSize, record.m_uOffset, record.m_uFlags);
    record.m_acName[63] = 0;  // a name without its terminator uses 63 characters
    entry->SetName(record.m_acName);
    entry->m_uCreationTime = record.m_uCreationTime;
    // On true the entry belongs to the table or list it went into; on false it is deleted here.
    if (!insert(entry)) {
      entry->ClearName();
      delete entry;
    }
  }
  MemFree(records);
  g_archives.Push(archive);
  return true;
}

bool ArchiveInsert(FileInArchive_c* entry) {
  // The old file must go first, because the table refuses a second file of the same name.
  if (File_c* old = g_FileHash.Get(entry->GetName())) FileRemove(old);
  if (FileTableInsert(entry) == HASH_INSERTED) return true;
  entry->ClearName();
  return false;
}

bool ArchiveAddonInsert(FileInArchive_c* entry) {
  FileAddonListReplace(entry);
  return true;
}

void ArchiveMountAll() {
  // Detaching first lets this be called again without doubling entries or archives.
  ArchiveDetachAll();
  if (!ArchiveAttach("media.pk", ArchiveInsert)) return;
  if (!AttachAll("media*.pk", ArchiveInsert)) return;
  if (!AttachAll("addon*.pk", ArchiveAddonInsert)) return;
  // All media entries are in the table by now and the new add-on entries are just listed, so the
  // lookup finds the files they replace. With the flag on, the switch then exchanges them.
  FileAddonCollectBase();
  if (FileGetAddonFlag()) FileSwitchAddon(true);
}

static bool IsArchiveEntry(File_c* file) { return dynamic_cast<FileInArchive_c*>(file) != nullptr; }

void ArchiveDetachAll() {
  // Entries go before their archives: none is left pointing at a closed archive.
  FileAddonDeleteWhere(IsArchiveEntry);
  // Entries are gathered first because FileRemove changes the table being walked. Being static,
  // the list can be used by the lambda without a capture, and the Free below empties it for the
  // next call.
  static GrowArray_T<File_c*, 64> entries;
  FileTableForEach([](File_c* file) {
    if (IsArchiveEntry(file)) entries.Push(file);
  });
  for (File_c* file : entries) FileRemove(file);
  entries.Free();
  // Base files that archive entries of the add-on replaced are the table's own again.
  FileAddonRestoreBase();
  for (Archive_t* archive : g_archives) CloseArchive(archive);
  g_archives.Free();
}

int ArchiveCount() { return g_archives.Count(); }
