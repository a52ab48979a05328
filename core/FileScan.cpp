// FileScan.cpp -- search paths: the walk of a folder tree into the file table, and its exclusions.
#include "core/CallbackLists.h"
#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "platform/win32/Win32FindFile.h"

namespace {

StringHash_T<4096, char> g_excludedFolders;
StringHash_T<4096, char> g_excludedFiles;

void AddExclusion(StringHash_T<4096, char>& set, const char* name) {
  String256_c lower(name);
  lower.ToLower();
  if (set.Get(lower)) return;
  auto* text = static_cast<char*>(MemAlloc(kFileFolderSize));
  std::memcpy(text, lower.Get(), kFileFolderSize);
  if (set.Insert(text, text) != HASH_INSERTED) MemFree(text);
}

bool IsExcluded(StringHash_T<4096, char>& set, const char* name) {
  String256_c lower(name);
  lower.ToLower();
  return set.Get(lower) != nullptr;
}

void FreeExclusions(StringHash_T<4096, char>& set) {
  for (auto* entry = set.First(); entry; entry = set.Next(entry)) MemFree(entry->m_pValue);
  set.Clear();
}

// With folder-relative names a file is named by its folder below the media root and its name,
// and its folder text is the root's, so that folder and name still give the file's path. A
// folder outside the root keeps bare names.
bool RelativeName(const char* folder, const String256_c& root, const char* name, String64_c& out) {
  int rootLength = root.Length();
  if (rootLength == 0 || std::strncmp(folder, root, static_cast<size_t>(rootLength)) != 0) return false;
  int skip = rootLength + ((folder[rootLength] == '\\' || folder[rootLength] == '/') ? 1 : 0);
  String256_c relative(folder + skip);
  relative.Append(name);
  out = relative.Get();
  return true;
}

}  // namespace

void FileExcludeFolderName(const char* name) { AddExclusion(g_excludedFolders, name); }
void FileExcludeFileName(const char* name) { AddExclusion(g_excludedFiles, name); }

void FileFreeExclusions() {
  FreeExclusions(g_excludedFolders);
  FreeExclusions(g_excludedFiles);
}

void AddSubfoldersToHash(const String256_c& folder, bool recurse, bool relativeNames,
                         FileInsertFunction_t insert) {
  g_FolderScanCallbacks.Run(folder.Get());
  char* folderText = FileFolderText(folder);
  String256_c root;
  char* rootText = nullptr;
  if (relativeNames) {
    GetMediaRoot(root, false).ToLower();
    rootText = FileFolderText(root.Concat("\\"));
  }
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA(folder.Concat("*"), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
      if (IsExcluded(g_excludedFiles, found.cFileName)) continue;
      auto* file = new FileOnDisk_c();
      file->m_pszFolder = folderText;
      String64_c name(found.cFileName);
      if (rootText && RelativeName(folderText, root, found.cFileName, name)) file->m_pszFolder = rootText;
      name.ToLower();
      file->SetName(name);
      file->m_uSize = found.nFileSizeLow;
      file->m_uCreationTime = Win32FileTimeToU64(found.ftCreationTime);
      if (!insert(file)) {
        file->ClearName();
        delete file;
      }
      continue;
    }
    if (!recurse) continue;
    if (std::strcmp(found.cFileName, ".") == 0 || std::strcmp(found.cFileName, "..") == 0) continue;
    if (IsExcluded(g_excludedFolders, found.cFileName)) continue;
    String256_c sub(folderText);
    sub.Append(found.cFileName);
    sub.Append("\\");
    sub.ToLower();
    // Only the folder itself is tested; its own sub-folders are tested when they are met.
    AddSubfoldersToHash(sub, recurse, relativeNames,
                        FileIsAddonFolder(sub) ? FileAddonListAdd : FileHashInsert);
  } while (FindNextFileA(search, &found));
  FindClose(search);
}

bool FileFolderHoldsAddonFiles(const String256_c& folder) {
  String256_c lower(folder);
  lower.ToLower();
  const bool addon = FileIsAddonFolder(lower);
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA(lower.Concat("*"), &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  bool holds = false;
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
      holds = addon && !IsExcluded(g_excludedFiles, found.cFileName);
    } else if (std::strcmp(found.cFileName, ".") != 0 && std::strcmp(found.cFileName, "..") != 0 &&
               !IsExcluded(g_excludedFolders, found.cFileName)) {
      holds = FileFolderHoldsAddonFiles(lower.Concat(found.cFileName).Concat("\\"));
    }
  } while (!holds && FindNextFileA(search, &found));
  FindClose(search);
  return holds;
}

bool FileAddSearchPath(const char* folder, bool recurse, bool relativeNames) {
  if (!IsDirectory(folder)) return false;
  String256_c text(folder);
  text.ToLower();
  // A backslash is appended unless the last one ends the text or is followed by a blank.
  const char* last = std::strrchr(text, '\\');
  if (!last || (last[1] != 0 && last[1] != ' ')) text.Append("\\");
  AddSubfoldersToHash(text, recurse, relativeNames, FileHashInsert);
  return true;
}
