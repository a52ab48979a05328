// FileSystem.cpp -- the open and close family over the file table.
#include "core/FileSystem.h"

#include "core/FileTable.h"
#include "core/Path.h"
#include "platform/win32/Win32File.h"
#include "platform/win32/Win32FindFile.h"

namespace {

// The bare name of the lower-cased name, then the whole lower-cased name.
File_c* Lookup(const char* name) {
  if (!name) return nullptr;
  String256_c lower(name);
  lower.ToLower();
  String256_c bare;
  PathGetFileName(lower, bare);
  if (File_c* file = g_FileHash.Get(bare)) return file;
  return g_FileHash.Get(lower);
}

// Loads the file when it has no data and counts a reference. A failed load leaves the count as
// it was; the result is whether references are held.
bool LoadAndCount(File_c* file) {
  file->Lock();
  bool loaded = file->m_pData || file->Load(nullptr);
  if (loaded) ++file->m_iRefCount;
  bool held = file->m_iRefCount != 0;
  file->Unlock();
  return held;
}

}  // namespace

File_c* FileOpen(const char* name) {
  File_c* file = Lookup(name);
  if (!file) return nullptr;
  return LoadAndCount(file) ? file : nullptr;
}

bool FileAddRef(File_c* file) { return file && LoadAndCount(file); }

void FileClose(File_c* file) {
  if (!file) return;
  if (file->m_bTemporary) {
    FileCloseTemporary(file);
    return;
  }
  file->Lock();
  // A close of an unloaded file changes nothing, and a count never goes below zero.
  if (file->m_pData && file->m_iRefCount > 0 && --file->m_iRefCount == 0) file->Unload();
  file->Unlock();
}

void FileCloseTemporary(File_c* file) {
  if (!file) return;
  file->Unload();
  MemFree(file->m_pszFolder);
  file->m_pszFolder = nullptr;
  delete file;
}

File_c* FileFind(const char* name) {
  if (!name) return nullptr;
  String256_c lower(name);
  lower.ToLower();
  String256_c bare;
  PathGetFileName(lower, bare);
  return g_FileHash.Get(bare);
}

void FileRemove(File_c* file) {
  if (!file) return;
  auto* entry = g_FileHash.Find(file->GetName());
  if (entry && entry->m_pValue == file) g_FileHash.Remove(entry);
  // The base list must not keep a file that an archive entry replaced.
  FileAddonForget(file);
  delete file;
}

bool FileExists(const char* name) { return FileFind(name) != nullptr; }

FileStored_c* FileOpenStream(const char* name) {
  File_c* file = Lookup(name);
  return file ? file->OpenStream() : nullptr;
}

File_c* FileOpenPath(const char* path) {
  if (!path || !FileExistsOnDisk(path)) return nullptr;
  auto* file = new FileOnDisk_c();
  String256_c part;
  file->SetName(PathGetFileName(path, part));
  file->m_pszFolder = static_cast<char*>(MemAlloc(kFileFolderSize));
  PathGetFolder(path, part);
  std::memcpy(file->m_pszFolder, part.Get(), kFileFolderSize);
  file->m_bTemporary = 1;  // before the load: a temporary file is never pinned
  if (!file->Load(nullptr)) {
    MemFree(file->m_pszFolder);
    file->m_pszFolder = nullptr;
    file->ClearName();
    delete file;
    return nullptr;
  }
  return file;
}

bool FileRegister(const char* path) {
  if (!path) return false;
  String256_c lower(path);
  lower.ToLower();
  String256_c bare;
  PathGetFileName(lower, bare);
  if (g_FileHash.Get(bare)) return true;

  String256_c folder, dir;
  PathGetDrive(lower, folder);
  folder.Append(PathGetDir(lower, dir));
  char* folderText = FileFolderText(folder);
  if (!folderText) return false;

  auto* file = new FileOnDisk_c();
  file->m_pszFolder = folderText;
  file->SetName(bare);
  // One reference proves the file readable; a pinned extension may hold a second one.
  if (FileAddRef(file) && file->m_pData) {
    FileClose(file);
    if (FileHashInsert(file)) return true;
  }
  file->ClearName();
  delete file;
  return false;
}

void FileCloseByExtension(const char* extension) {
  if (!extension) return;
  String256_c own;
  for (auto* entry = g_FileHash.First(); entry; entry = g_FileHash.Next(entry))
    if (std::strcmp(PathGetExtension(entry->m_pValue->GetName(), own), extension) == 0)
      FileClose(entry->m_pValue);
}

bool FileExistsOnDisk(const char* path) {
  if (!path) return false;
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA(path, &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  FindClose(search);
  return true;
}

bool IsDirectory(const char* path) {
  if (!path) return false;
  DWORD attributes = GetFileAttributesA(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}
