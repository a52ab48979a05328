// FileTable.cpp -- the file and folder tables, their clearing, and the pinned extensions and files.
#include "core/FileTable.h"

#include <algorithm>
#include <cstdarg>

#include "core/FileSystem.h"
#include "core/Path.h"
#include "core/PointerArray.h"
#include "core/Report.h"

constinit StringHash_T<131072, File_c> g_FileHash;
constinit StringHash_T<4096, char> g_FolderHash;
constinit GrowArray_T<char*, 64> g_OverflowFolders;

namespace {

struct PinnedExtension_t {
  char m_szText[8];  // with its dot, 7 characters at most
};

GrowArray_T<PinnedExtension_t, 32> g_pinnedExtensions;

GrowArray_T<File_c*, 128> g_pinnedFiles;
CRITICAL_SECTION g_pinnedLock;
bool g_bFileHashOverflowReported = false;
bool g_bTablesUsed = false;  // whether anything was entered since the last clear
// The file table's slots filled since the last clear, while they are few: emptying the table then
// visits these instead of all 131072 entries.
constexpr int kRememberedSlots = 4096;
int32_t g_aFilledSlots[kRememberedSlots];
int g_iFilledSlots = 0;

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

int FileTableInsert(File_c* file) {
  g_bTablesUsed = true;
  int result = g_FileHash.Insert(file, file->m_szName);
  if (result == HASH_INSERTED && g_iFilledSlots <= kRememberedSlots) {
    if (g_iFilledSlots < kRememberedSlots)
      g_aFilledSlots[g_iFilledSlots] =
          static_cast<int32_t>(g_FileHash.Find(file->m_szName) - g_FileHash.GetEntries());
    ++g_iFilledSlots;
  }
  return result;
}

void FileTableForEach(void (*visit)(File_c* file)) {
  if (g_iFilledSlots > kRememberedSlots) {
    for (auto* entry = g_FileHash.First(); entry; entry = g_FileHash.Next(entry)) visit(entry->m_pValue);
    return;
  }
  // A slot may have been filled twice: each is visited once.
  int32_t slots[kRememberedSlots];
  std::copy(g_aFilledSlots, g_aFilledSlots + g_iFilledSlots, slots);
  std::sort(slots, slots + g_iFilledSlots);
  int32_t* end = std::unique(slots, slots + g_iFilledSlots);
  auto* entries = g_FileHash.GetEntries();
  for (int32_t* slot = slots; slot != end; ++slot)
    if (File_c* file = entries[*slot].m_pValue) visit(file);
}

bool FileHashInsert(File_c* file) {
  int result = FileTableInsert(file);
  if (result == HASH_INSERTED) return true;
  if (result == HASH_TABLE_FULL && !g_bFileHashOverflowReported) {
    g_bFileHashOverflowReported = true;
    Warning("file hash overflow");
  }
  file->ClearName();
  return false;
}

char* FileFolderFind(const char* folder) {
  if (char* known = g_FolderHash.Get(folder)) return known;
  for (char* text : g_OverflowFolders)
    if (std::strcmp(text, folder) == 0) return text;
  return nullptr;
}

char* FileFolderText(const char* folder) {
  if (char* known = FileFolderFind(folder)) return known;
  auto* text = static_cast<char*>(MemAlloc(kFileFolderSize));
  String256_c copy(folder);
  std::memcpy(text, copy.Get(), kFileFolderSize);
  g_bTablesUsed = true;
  if (g_FolderHash.Insert(text, text) != HASH_INSERTED) g_OverflowFolders.Push(text);
  return text;
}

void FileSystemClear() {
  FileAddonClear();
  EnterCriticalSection(PinnedLock());
  g_pinnedFiles.Free();
  LeaveCriticalSection(PinnedLock());
  if (!g_bTablesUsed) return;
  g_bTablesUsed = false;
  if (g_iFilledSlots <= kRememberedSlots) {
    // Every slot that ever held a file since the last clear is one of these: emptying them all
    // leaves the table as cleared.
    auto* entries = g_FileHash.GetEntries();
    for (int i = 0; i < g_iFilledSlots; ++i) {
      auto& entry = entries[g_aFilledSlots[i]];
      if (File_c* file = entry.m_pValue) {
        entry.m_pValue = nullptr;
        file->ClearName();
        delete file;
      }
      entry = {};
    }
  } else {
    for (auto* entry = g_FileHash.First(); entry; entry = g_FileHash.Next(entry)) {
      File_c* file = entry->m_pValue;
      g_FileHash.Remove(entry);
      file->ClearName();  // its entry is gone already
      delete file;
    }
    g_FileHash.Clear();
  }
  g_iFilledSlots = 0;
  for (auto* entry = g_FolderHash.First(); entry; entry = g_FolderHash.Next(entry)) MemFree(entry->m_pValue);
  for (char* text : g_OverflowFolders) MemFree(text);
  g_OverflowFolders.Free();
  g_FolderHash.Clear();
}

bool FileForgetFolder(const char* folder) {
  if (!folder) return false;
  String256_c prefix(folder);
  prefix.ToLower();
  if (!EndsWith(prefix, "\\") && !EndsWith(prefix, "/")) prefix.Append("/");
  const size_t length = static_cast<size_t>(prefix.Length());
  // Either separator stands for the other: folders are named both ways.
  auto separator = [](char c) { return c == '/' || c == '\\'; };
  auto below = [&](const char* text) {
    if (!text) return false;
    for (size_t i = 0; i < length; ++i) {
      const char a = text[i], b = prefix.Get()[i];
      if (a == '\0' || (a != b && !(separator(a) && separator(b)))) return false;
    }
    return true;
  };
  bool removed = false;
  // Files still referenced after the one close stay, with their folder texts.
  GrowArray_T<char*, 64> kept;
  for (auto* entry = g_FileHash.First(); entry; entry = g_FileHash.Next(entry)) {
    File_c* file = entry->m_pValue;
    if (!below(file->m_pszFolder)) continue;
    FileClose(file);
    if (file->m_iRefCount > 0) {
      kept.Push(file->m_pszFolder);
      continue;
    }
    g_FileHash.Remove(entry);
    FileAddonForget(file);
    delete file;
    removed = true;
  }
  for (auto* entry = g_FolderHash.First(); entry; entry = g_FolderHash.Next(entry)) {
    if (!below(entry->m_pValue) || kept.Find(entry->m_pValue) >= 0) continue;
    MemFree(entry->m_pValue);
    g_FolderHash.Remove(entry);
    removed = true;
  }
  for (int i = g_OverflowFolders.Count() - 1; i >= 0; --i) {
    if (!below(g_OverflowFolders[i]) || kept.Find(g_OverflowFolders[i]) >= 0) continue;
    MemFree(g_OverflowFolders[i]);
    g_OverflowFolders.RemoveAt(i);
    removed = true;
  }
  return removed;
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
