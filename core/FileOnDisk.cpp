// FileOnDisk.cpp -- loose files: whole loads, partial reads and streams straight from the disk.
#include "core/CallbackLists.h"
#include "core/File.h"
#include "core/FileTable.h"
#include "platform/win32/Win32File.h"

namespace {

// Shares the file for reading only, so the open fails while another handle has it open for
// writing.
HANDLE OpenForReading(File_c* file) {
  String256_c path;
  file->GetFullPath(path);
  return CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN,
                     nullptr);
}

}  // namespace

FileOnDisk_c::~FileOnDisk_c() { Unload(); }

void FileOnDisk_c::Unload() {
  MemFree(m_pData);
  m_pData = nullptr;
}

// Load returns at once when data is present, so the old bytes must go first. Load takes the lock
// again, so its owner must be able to re-enter it.
void FileOnDisk_c::Reload() {
  Lock();
  if (m_pData) {
    Unload();
    Load(nullptr);
  }
  Unlock();
}

bool FileOnDisk_c::Load(void* destination) {
  Lock();
  if (m_pData) {
    if (destination) std::memcpy(destination, m_pData, m_uSize);
    Unlock();
    return true;
  }
  HANDLE handle = OpenForReading(this);
  if (handle == INVALID_HANDLE_VALUE) {
    Unlock();
    return false;
  }
  DWORD high = 0;
  DWORD size = GetFileSize(handle, &high);
  FILETIME creation;
  if (GetFileTime(handle, &creation, nullptr, nullptr)) m_uCreationTime = Win32FileTimeToU64(creation);
  // A file of 4 GB or more cannot be held; a destination was sized for the size known before.
  bool fits = size != INVALID_FILE_SIZE && high == 0 && (!destination || size == m_uSize);
  uint8_t* target = nullptr;
  DWORD read = 0;
  // If the known size is 1000 and the file now has 1200 bytes, a load into a destination reads
  // nothing, leaves m_uSize at 1000 and fails.
  if (fits) {
    m_uSize = size;
    target = destination ? static_cast<uint8_t*>(destination) : static_cast<uint8_t*>(MemAlloc(size));
    if (!ReadFile(handle, target, size, &read, nullptr)) read = 0;
  }
  CloseHandle(handle);
  if (fits && read == size) {
    // Bytes read into a caller's buffer are not kept here, so they neither set m_pData nor pin the
    // file.
    if (!destination) {
      m_pData = target;
      FilePinIfPinnedExtension(this);
    }
    Unlock();
    return true;
  }
  if (!destination) MemFree(target);
  Unlock();
  // Runs after the unlock, so this call's lock is not held during callbacks.
  g_FileReadErrorCallbacks.Run(GetName());
  return false;
}

// On a short read size returns the bytes obtained: 100 asked at offset 950 of a 1000-byte file
// gives false and 50. A failed open or seek leaves size unchanged.
bool FileOnDisk_c::ReadPart(uint32_t offset, void* buffer, uint32_t& size) {
  if (size == 0) return true;
  HANDLE handle = OpenForReading(this);
  if (handle == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER position;
  position.QuadPart = offset;
  if (!SetFilePointerEx(handle, position, nullptr, FILE_BEGIN)) {
    CloseHandle(handle);
    g_FileReadErrorCallbacks.Run(GetName());
    return false;
  }
  DWORD read = 0;
  if (!ReadFile(handle, buffer, size, &read, nullptr)) read = 0;
  CloseHandle(handle);
  if (read == size) return true;
  g_FileReadErrorCallbacks.Run(GetName());
  size = read;
  return false;
}

FileStored_c* FileOnDisk_c::OpenStream() {
  auto* stream = new FileStored_c(this);
  if (stream->Open()) return stream;
  delete stream;
  return nullptr;
}
