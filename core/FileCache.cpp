// FileCache.cpp -- reading and writing the file-system cache.
#include "core/FileCache.h"

#include "core/ConsoleWindow.h"
#include "core/Crc32.h"
#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "core/Path.h"
#include "core/Report.h"
#include "core/Serialize.h"

namespace {

constexpr uint32_t kCacheVersion = 0x10002;
// The smallest records: key and an empty string; key, time, size and an empty string.
constexpr uint32_t kFolderRecordBytes = 4 + 4 + 1;
constexpr uint32_t kFileRecordBytes = 4 + 8 + 4 + 4 + 1;

String256_c g_cacheName;

// The reader's table from folder key to folder text starts probing at the key itself.
struct FolderKeyTraits_s {
  static uint32_t StartSlot(uint32_t key) { return key; }
  static bool Equal(uint32_t a, uint32_t b) { return a == b; }
};
using FolderKeyHash_t = FlaggedHash_T<4096, char*, uint32_t, FolderKeyTraits_s>;

String256_c LowerRoot() {
  String256_c root;
  GetMediaRoot(root, false).ToLower();
  return root;
}

bool Below(const char* text, const String256_c& root) {
  return text && std::strncmp(text, root, static_cast<size_t>(root.Length())) == 0;
}

// Empties the folder table; files already in the table keep a folder text of their own there.
void RenewFolderTable() {
  GrowArray_T<char*, 64> texts;
  for (auto* entry = g_FolderHash.First(); entry; entry = g_FolderHash.Next(entry))
    texts.Push(entry->m_pValue);
  for (char* text : g_OverflowFolders) texts.Push(text);
  g_FolderHash.Clear();
  g_OverflowFolders.Empty();
  FileTableForEach([](File_c* file) {
    if (file->m_pszFolder) file->m_pszFolder = FileFolderText(String256_c(file->m_pszFolder));
  });
  for (char* text : texts) MemFree(text);
}

// Reads the records into the tables; false when the stream broke (the caller drops the table).
bool ReadRecords(Readable_c& reader) {
  uint32_t folders = reader.ReadU32();
  if (!reader.CheckCount(folders, kFolderRecordBytes)) return false;
  String256_c root = LowerRoot();
  static FolderKeyHash_t keys;  // 4096 entries: too big for the stack
  keys.Clear();
  for (uint32_t i = 0; i < folders; ++i) {
    uint32_t key = reader.ReadU32();
    String256_c relative;
    if (!reader.TransferString(relative)) return false;
    String256_c text(root);
    text.Append(relative);
    // A damaged cache is no reason to end the program: it is dropped and the folder walked.
    auto* slot = keys.FindSlot(key);
    if (!slot) {
      Warning("File-system cache: the path table is full at '%s'\n", text.Get());
      return false;
    }
    if (!slot->m_bEmpty && !slot->m_bDeleted) {
      Warning("File-system cache: path key 0x%X duplicated at '%s'\n", key, text.Get());
      return false;
    }
    keys.Insert(key, FileFolderText(text));
  }
  uint32_t files = reader.ReadU32();
  if (!reader.CheckCount(files, kFileRecordBytes)) return false;
  for (uint32_t i = 0; i < files; ++i) {
    uint32_t key = reader.ReadU32();
    uint64_t created = 0;
    uint32_t size = 0;
    String64_c name;
    reader.TransferValue(created);
    reader.TransferValue(size);
    if (!reader.TransferString(name) || name.IsEmpty()) return false;
    auto* folder = keys.Lookup(key);
    if (!folder) {
      Warning("File-system cache: can't associate index 0x%X of %s with any path\n", key, name.Get());
      return false;
    }
    auto* file = new FileOnDisk_c();
    file->m_pszFolder = folder->m_Value;
    file->m_uCreationTime = created;
    file->m_uSize = size;
    file->SetName(name);
    int result = FileTableInsert(file);
    if (result != HASH_INSERTED) {
      // The file the table refused is nobody's: it goes before the report.
      file->ClearName();
      delete file;
      if (result == HASH_TABLE_FULL)
        Warning("File-system cache: the file table is full at %s\n", name.Get());
      else
        Warning("File-system cache: file duplicated: %s\n", name.Get());
      return false;
    }
  }
  return !reader.HasError();
}

// The cache holds one table, the base table: while the media folder holds files of the add-on set
// it is neither read nor written, and the folder is walked.
bool AddonFilesInMediaFolder(const char* what) {
  String256_c gameData = LowerRoot();
  gameData.Append(FileGetGameDataFolder());
  if (!FileFolderHoldsAddonFiles(gameData) && !FileAddonHasLooseFiles()) return false;
  ConsolePrintf("File-system cache not %s: \"%s\" holds add-on files\n", what, gameData.Get());
  return true;
}

}  // namespace

void SetFileSystemCacheName(const char* name) {
  if (name)
    g_cacheName = name;
  else
    g_cacheName.Clear();
}

const char* GetFileSystemCacheName() { return g_cacheName; }

bool FileSystemCacheRead() {
  if (g_cacheName.IsEmpty() || AddonFilesInMediaFolder("read")) return false;
  if (!FileRegister(g_cacheName)) {
    g_cacheName.Clear();
    return false;
  }
  File_c* file = FileOpen(g_cacheName);
  RenewFolderTable();
  Readable_c reader(file, kCacheVersion);
  bool read = reader.Open() && ReadRecords(reader);
  reader.Close();
  if (!read) {
    // A cache cut short or damaged is not half used: the folder is walked instead.
    FileSystemClear();
    return false;
  }
  return true;
}

void FileSystemCacheWrite(const char* fileName) {
  if (AddonFilesInMediaFolder("written")) return;
  String256_c root = LowerRoot();
  const int rootLength = root.Length();
  Writeable_c writer(fileName, kCacheVersion);
  writer.Open();

  GrowArray_T<char*, 64> folders;
  for (auto* entry = g_FolderHash.First(); entry; entry = g_FolderHash.Next(entry))
    if (Below(entry->m_pValue, root)) folders.Push(entry->m_pValue);
  for (char* text : g_OverflowFolders)
    if (Below(text, root)) folders.Push(text);
  uint32_t count = static_cast<uint32_t>(folders.Count());
  writer.TransferValue(count);
  for (char* text : folders) {
    String256_c relative(text + rootLength);
    uint32_t key = Crc32(relative.Get(), static_cast<size_t>(relative.Length()));
    writer.TransferValue(key);
    writer.TransferString(relative);
  }

  String256_c lower(fileName), own;
  lower.ToLower();
  PathGetFileName(lower, own);
  auto cached = [&](File_c* file) {
    return Below(file->m_pszFolder, root) && std::strcmp(file->GetName(), own) != 0;
  };
  // The base table, as the walk made it: with the add-on on, each add-on file's entry stands for
  // the base file it replaces.
  count = 0;
  for (auto* entry = g_FileHash.First(); entry; entry = g_FileHash.Next(entry)) {
    File_c* file = FileAddonBaseOf(entry->m_pValue);
    count += file && cached(file);
  }
  writer.TransferValue(count);
  for (auto* entry = g_FileHash.First(); entry; entry = g_FileHash.Next(entry)) {
    File_c* file = FileAddonBaseOf(entry->m_pValue);
    if (!file || !cached(file)) continue;
    String256_c relative(file->m_pszFolder + rootLength);
    uint32_t key = Crc32(relative.Get(), static_cast<size_t>(relative.Length()));
    String64_c name(file->GetName());
    writer.TransferValue(key);
    writer.TransferValue(file->m_uCreationTime);
    writer.TransferValue(file->m_uSize);
    writer.TransferString(name);
  }
  writer.Close();
}
