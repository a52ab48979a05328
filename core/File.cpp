// File.cpp -- the File_c base and the disk stream FileStored_c.
#include "core/File.h"

#include "core/CallbackLists.h"
#include "core/FileTable.h"
#include "platform/win32/Win32File.h"

// Holds the name, folder and lock common to the file kinds, and reads disk files through a Win32
// handle. A stream asks its owner for the full path in Open, then seeks and reads on that handle
// until Close deletes it.
File_c::File_c() {
  m_szName[0] = 0;
  InitializeCriticalSection(&m_Lock);
}

File_c::~File_c() {
  DeleteCriticalSection(&m_Lock);
  FileForgetPinned(this);
  // Only this file's own entry goes: a file that the table refused had its name cleared, or
  // another file holds the name.
  if (!HasName()) return;
  auto* entry = g_FileHash.Find(m_szName);
  // The table's key points into this object's name, so the entry must not outlive it.
  if (entry && entry->m_pValue == this) g_FileHash.Remove(entry);
}

void File_c::GetFullPath(String256_c& out) {
  out.Clear();
  if (m_pszFolder) out = m_pszFolder;
  out.Append(m_szName);
}

void File_c::SetName(const char* name) {
  String64_c copy(name);
  std::memcpy(m_szName, copy.Get(), sizeof(m_szName));
}

FileStored_c::~FileStored_c() {
  if (m_hFile != INVALID_HANDLE_VALUE) CloseHandle(m_hFile);
}

bool FileStored_c::Open() {
  String256_c path;
  m_pOwner->GetFullPath(path);
  m_hFile = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                        FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (m_hFile == INVALID_HANDLE_VALUE) {
    g_FileReadErrorCallbacks.Run(m_pOwner->GetName());
    return false;
  }
  return true;
}

// The destructor closes the handle; the stream must come from new and not be used afterwards.
void FileStored_c::Close() { delete this; }

bool FileStored_c::Seek(int32_t offset, int origin) {
  DWORD method = origin == 1 ? FILE_CURRENT : origin == 2 ? FILE_END : FILE_BEGIN;
  LARGE_INTEGER distance;
  // The sign is kept in 64 bits, so -16 from the end lands 16 bytes before it.
  distance.QuadPart = offset;
  return SetFilePointerEx(m_hFile, distance, nullptr, method) != FALSE;
}

uint32_t FileStored_c::Tell() {
  LARGE_INTEGER zero, position;
  zero.QuadPart = 0;
  if (!SetFilePointerEx(m_hFile, zero, &position, FILE_CURRENT)) return 0;
  return static_cast<uint32_t>(position.QuadPart);
}

uint32_t FileStored_c::Read(void* buffer, uint32_t elementSize, uint32_t count) {
  // In 32 bits, 65536 elements of 65536 bytes would wrap to 0; here the product is seen as too
  // large and refused.
  uint64_t bytes = static_cast<uint64_t>(elementSize) * count;
  if (bytes > UINT32_MAX) return 0;
  DWORD read = 0;
  if (!ReadFile(m_hFile, buffer, static_cast<DWORD>(bytes), &read, nullptr)) return 0;
  return read;
}
