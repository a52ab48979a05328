// FileInArchive.cpp -- archive entries: whole loads (stored or inflated), partial reads and streams.
#include "core/CallbackLists.h"
#include "core/FileArchive.h"
#include "core/Report.h"
#include "platform/win32/Win32File.h"

namespace {

// Packed bytes up to this size are read whole and inflated in one call; bigger ones stream.
constexpr uint32_t kWholeInflateLimit = 32u << 20;

// A positioned read of the archive: no shared file pointer moves.
bool ReadAt(HANDLE file, uint64_t offset, void* buffer, uint32_t size, DWORD& read) {
  OVERLAPPED at{};
  // The 64-bit offset is split into two halves: 0x100000010 becomes Offset 0x10 and OffsetHigh 1.
  at.Offset = static_cast<DWORD>(offset);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  read = 0;
  // A read cut short by the end of the archive can still succeed, so callers also compare read
  // with the size they asked for.
  return ReadFile(file, buffer, size, &read, &at) != FALSE;
}

}  // namespace

FileInArchive_c::FileInArchive_c(Archive_t* archive, uint32_t size, uint32_t packedSize, uint32_t offset,
                                 uint32_t flags)
    : m_pArchive(archive), m_uEntrySize(size), m_uPackedSize(packedSize), m_uOffset(offset), m_uFlags(flags) {
  // File_c's own size is the unpacked size, the number of bytes Load delivers for stored and
  // compressed entries alike.
  m_uSize = size;
}

FileInArchive_c::~FileInArchive_c() { Unload(); }

void FileInArchive_c::Unload() {
  MemFree(m_pData);
  // The null makes the next Load read the entry again. No lock is taken here, so nobody may still
  // be using the bytes.
  m_pData = nullptr;
}

void FileInArchive_c::GetFullPath(String256_c& out) { out = m_szName; }

bool FileInArchive_c::Load(void* destination) {
  Lock();
  // Bytes kept by an earlier load serve this one too. A load into a caller's destination does not
  // set m_pData, so without kept bytes each such call reads the archive again.
  if (m_pData) {
    if (destination) std::memcpy(destination, m_pData, m_uSize);
    Unlock();
    return true;
  }
  // An empty entry loads successfully with m_pData still null, so a null pointer alone does not
  // mean failure.
  if (m_uSize == 0) {
    Unlock();
    return true;
  }
  if (m_uOffset > m_pArchive->m_uLength) {
    String256_c text;
    text.Format("%s / %s: seekto %d failed", m_szName, m_pArchive->m_szPath, static_cast<int>(m_uOffset));
    // The message is built first and this call's lock released before the callbacks run; the other
    // failure paths also unlock before they report.
    Unlock();
    g_FileReadErrorCallbacks.Run(text);
    return false;
  }
  // Memory allocated here belongs to this call until the load is complete, so each failure path
  // frees it, but never the caller's destination.
  auto* target = destination ? static_cast<uint8_t*>(destination) : static_cast<uint8_t*>(MemAlloc(m_uSize));
  bool complete;
  if (m_uFlags & kArchiveCompressed) {
    // The limit is 33554432 packed bytes: an entry of exactly that size is inflated whole, one
    // byte more and it is streamed. Both ways use the overlapped handle, while stored entries use
    // m_hFile.
    complete = m_uPackedSize <= kWholeInflateLimit
                   ? ArchiveInflateWhole(m_pArchive->m_hOverlapped, m_uOffset, m_uPackedSize, target, m_uSize)
                   : ArchiveInflate(m_pArchive->m_hOverlapped, m_uOffset, m_uPackedSize, target, m_uSize);
    if (!complete) {
      // Nothing stays held: the fatal error's hook may return to its caller (the fuzz targets).
      if (!destination) MemFree(target);
      Unlock();
      FatalError("FileInArchive_c: Decompress error (file %s from archive file %s)", m_szName,
                 m_pArchive->m_szPath);
    }
  } else {
    DWORD read = 0;
    complete = ReadAt(m_pArchive->m_hFile, m_uOffset, target, m_uSize, read) && read == m_uSize;
  }
  if (complete) {
    // Set only after a complete load, so m_pData never points at partly filled memory.
    if (!destination) m_pData = target;
    Unlock();
    return true;
  }
  if (!destination) MemFree(target);
  Unlock();
  g_FileReadErrorCallbacks.Run(m_pArchive->m_szPath);
  return false;
}

// Delivers stored bytes, which for a compressed entry are still packed. The range is not cut to
// the entry, so the caller keeps it inside. On failure size becomes the number of bytes that did
// arrive.
bool FileInArchive_c::ReadPart(uint32_t offset, void* buffer, uint32_t& size) {
  if (size == 0) return true;
  DWORD read = 0;
  if (!ReadAt(m_pArchive->m_hFile, static_cast<uint64_t>(m_uOffset) + offset, buffer, size, read) ||
      read != size) {
    g_FileReadErrorCallbacks.Run(m_pArchive->m_szPath);
    size = read;
    return false;
  }
  return true;
}

FileStored_c* FileInArchive_c::OpenStream() {
  auto* stream = new FileStoredInArchive_c(this);
  if (stream->Open()) return stream;
  delete stream;
  return nullptr;
}

bool FileStoredInArchive_c::Open() {
  const char* path = m_pEntry->m_pArchive->m_szPath;
  // A relative path is resolved against the working folder of this moment, so that folder must
  // still be the one the archive was attached from.
  m_hFile = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                        FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  LARGE_INTEGER start;
  start.QuadPart = m_pEntry->m_uOffset;
  if (m_hFile == INVALID_HANDLE_VALUE || !SetFilePointerEx(m_hFile, start, nullptr, FILE_BEGIN)) {
    g_FileReadErrorCallbacks.Run(path);
    return false;
  }
  m_uPosition = 0;
  return true;
}

bool FileStoredInArchive_c::Seek(int32_t offset, int origin) {
  int64_t base = m_pEntry->m_uOffset;
  // For an entry at offset 1000 with size 200 and position 50, origin 1 with -20 gives 1030 and
  // origin 2 with 10 gives 1190. Unlike fseek, a positive offset from the end moves backwards.
  int64_t target = origin == 1   ? base + m_uPosition + offset
                   : origin == 2 ? base + static_cast<int64_t>(m_pEntry->m_uEntrySize) - offset
                                 : base + offset;
  // A place past the entry's end is accepted, and Read then returns 0. The upper limit keeps the
  // position within m_uPosition's 32 bits.
  if (target < base || target - base > UINT32_MAX) return false;
  LARGE_INTEGER place;
  place.QuadPart = target;
  if (!SetFilePointerEx(m_hFile, place, nullptr, FILE_BEGIN)) return false;
  m_uPosition = static_cast<uint32_t>(target - base);
  return true;
}

uint32_t FileStoredInArchive_c::Read(void* buffer, uint32_t elementSize, uint32_t count) {
  uint64_t wanted = static_cast<uint64_t>(elementSize) * count;
  // Testing the position first keeps the subtraction from wrapping after a seek past the end.
  uint32_t left = m_uPosition < m_pEntry->m_uEntrySize ? m_pEntry->m_uEntrySize - m_uPosition : 0;
  if (wanted > left) wanted = left;
  DWORD read = 0;
  if (!ReadFile(m_hFile, buffer, static_cast<DWORD>(wanted), &read, nullptr)) return 0;
  m_uPosition += read;
  // Counts bytes, not elements as fread does: at position 190 of 200, five elements of 4 bytes
  // return 10.
  return read;
}
