// FileTable.cpp -- the file and folder tables, their clearing, and the pinned extensions and files.
#include "core/FileTable.h"

#include <cstdarg>

#include "core/FileSystem.h"
#include "core/Path.h"
#include "core/PointerArray.h"
#include "core/Report.h"

constinit StringHash_T<131072, File_c> g_FileHash;
constinit StringHash_T<4096, char> g_FolderHash;

namespace {

struct PinnedExtension_t {
  char m_szText[8];  // with its dot, 7 characters at most
};

GrowArray_T<PinnedExtension_t, 32> g_pinnedExtensions;
GrowArray_T<File_c*, 128> g_pinnedFiles;
CRITICAL_SECTION g_pinnedLock;
bool g_bFileHashOverflowReported = false;

// The lock is made on first use: loads may run before any module starts.
CRITICAL_SECTION* PinnedLock() {
  static bool made = [] {
    InitializeCriticalSection(&g_pinnedLock);
    return true;
  }();
  (void)made;
  return &g_pinnedLock;
}

bool IsPinnedExtension(const char* name) {
  if (g_pinnedExtensions.Count() == 0) return false;
  String256_c extension;
  PathGetExtension(name, extension);
  if (extension.IsEmpty()) return false;
  for (const PinnedExtension_t& pinned : g_pinnedExtensions)
    if (std::strcmp(pinned.m_szText, extension) == 0) return true;
  return false;
}

}  // namespace

bool FileHashInsert(File_c* file) {
  int result = g_FileHash.Insert(file, file->m_szName);
  if (result == HASH_INSERTED) return true;
  if (result == HASH_TABLE_FULL && !g_bFileHashOverflowReported) {
    g_bFileHashOverflowReported = true;
    Warning("file hash overflow");
  }
  file->ClearName();
  return false;
}

char* FileFolderText(const char* folder) {
  if (char* known = g_FolderHash.Get(folder)) return known;
  auto* text = static_cast<char*>(MemAlloc(kFileFolderSize));
  String256_c copy(folder);
  std::memcpy(text, copy.Get(), kFileFolderSize);
  if (g_FolderHash.Insert(text, text) != HASH_INSERTED) {
    MemFree(text);
    return nullptr;
  }
  return text;
}

void FileSystemClear() {
  EnterCriticalSection(PinnedLock());
  g_pinnedFiles.Free();
  LeaveCriticalSection(PinnedLock());
  for (auto* entry = g_FileHash.First(); entry; entry = g_FileHash.Next(entry)) {
    File_c* file = entry->m_pValue;
    g_FileHash.Remove(entry);
    delete file;
  }
  for (auto* entry = g_FolderHash.First(); entry; entry = g_FolderHash.Next(entry)) MemFree(entry->m_pValue);
  g_FileHash.Clear();
  g_FolderHash.Clear();
}

void FileSetPinnedExtensions(const char* extension, ...) {
  va_list args;
  va_start(args, extension);
  for (const char* text = extension; text; text = va_arg(args, const char*)) {
    PinnedExtension_t pinned;
    String_T<8> copy(text);
    std::memcpy(pinned.m_szText, copy.Get(), sizeof(pinned.m_szText));
    g_pinnedExtensions.Push(pinned);
  }
  va_end(args);
}

void FileFreePinnedExtensions() { g_pinnedExtensions.Free(); }

void FilePinIfPinnedExtension(File_c* file) {
  // Temporary files live outside the table and are deleted at their close: never pinned.
  if (file->m_bTemporary || !IsPinnedExtension(file->GetName())) return;
  EnterCriticalSection(PinnedLock());
  g_pinnedFiles.Push(file);
  LeaveCriticalSection(PinnedLock());
  file->Lock();
  ++file->m_iRefCount;
  file->Unlock();
}

void FileForgetPinned(File_c* file) {
  EnterCriticalSection(PinnedLock());
  while (g_pinnedFiles.Remove(file)) {
  }
  LeaveCriticalSection(PinnedLock());
}

void FileReleasePinned() {
  EnterCriticalSection(PinnedLock());
  GrowArray_T<File_c*, 128> files;
  for (File_c* file : g_pinnedFiles) files.Push(file);
  g_pinnedFiles.Free();
  LeaveCriticalSection(PinnedLock());
  for (File_c* file : files) FileClose(file);
}
