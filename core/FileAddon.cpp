// FileAddon.cpp -- the add-on set: files that stand aside and replace base files while switched on.
#include <initializer_list>

#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "core/PointerArray.h"

namespace {

// Keeps two lists of files, the add-on's and the base files they replace, while g_bAddon tells
// which set stands in g_FileHash. FileSwitchAddon swaps the two sets in the table, and adding and
// clearing use the flag to find the list that stands outside it. Clearing deletes just that
// outside list, because files in the table are deleted through the table. FileAddonCollectBase
// must run before a switch, as it finds the base files by looking up the add-on names in the
// table.
GrowArray_T<File_c*, 128> g_addonFiles;
GrowArray_T<File_c*, 128> g_baseFiles;
bool g_bAddon = false;
String256_c g_gameDataFolder;
String256_c g_addonFolder;

int FindByName(GrowArray_T<File_c*, 128>& list, const char* name) {
  for (int i = 0; i < list.Count(); ++i)
    if (std::strcmp(list[i]->GetName(), name) == 0) return i;
  return -1;
}

// Removes the file's own table entry (another file's entry of the same name stays).
void RemoveEntryOf(File_c* file) {
  auto* entry = g_FileHash.Find(file->GetName());
  if (entry && entry->m_pValue == file) g_FileHash.Remove(entry);
}

// Enters the file when no other file holds its name.
void Enter(File_c* file) { FileTableInsert(file); }

}  // namespace

void FileSetGameDataFolder(const char* gameData) {
  g_gameDataFolder = gameData;
  // The texts are joined as they are, so the game data folder must end in a backslash: "data\"
  // gives "data\addon\".
  g_addonFolder = g_gameDataFolder.Concat("addon\\");
}

const char* FileGetGameDataFolder() { return g_gameDataFolder; }

bool FileIsAddonFolder(const char* folder) {
  if (g_gameDataFolder.IsEmpty()) return false;
  // With "data\" set, "c:\data\maps\" passes, while "c:\data\" and folders under "data\addon\" do
  // not. The search is case-sensitive.
  return std::strstr(folder, g_gameDataFolder) && !std::strstr(folder, g_addonFolder) &&
         !EndsWith(folder, g_addonFolder) && !EndsWith(folder, g_gameDataFolder);
}

bool FileAddonListAdd(File_c* file) {
  GrowArray_T<File_c*, 128>& list = g_bAddon ? g_baseFiles : g_addonFiles;
  if (FindByName(list, file->GetName()) >= 0) {
    file->ClearName();
    return false;
  }
  list.Push(file);
  return true;
}

void FileAddonListReplace(File_c* file) {
  int index = FindByName(g_addonFiles, file->GetName());
  if (index >= 0) {
    File_c* old = g_addonFiles[index];
    g_addonFiles.RemoveAt(index);
    RemoveEntryOf(old);
    old->ClearName();
    delete old;
  }
  // Just the list changes here; the file reaches the table at the next FileSwitchAddon(true).
  g_addonFiles.Push(file);
}

void FileAddonCollectBase() {
  for (File_c* addon : g_addonFiles) {
    File_c* base = g_FileHash.Get(addon->GetName());
    // The table may already hold the add-on file itself, which is no base file; the Find keeps a
    // second call from listing a base file twice.
    if (base && base != addon && g_baseFiles.Find(base) < 0) g_baseFiles.Push(base);
  }
}

void FileAddonForget(File_c* file) {
  while (g_addonFiles.Remove(file)) {
  }
  while (g_baseFiles.Remove(file)) {
  }
}

void FileSwitchAddon(bool on) {
  g_bAddon = on;
  GrowArray_T<File_c*, 128>& leaving = on ? g_baseFiles : g_addonFiles;
  GrowArray_T<File_c*, 128>& coming = on ? g_addonFiles : g_baseFiles;
  // The leaving set goes first, because the table refuses a name that is still held. Calling this
  // with the current state enters files listed since the last switch.
  for (File_c* file : leaving) RemoveEntryOf(file);
  for (File_c* file : coming) Enter(file);
}

void FileSetAddonFlag(bool on) { g_bAddon = on; }
bool FileGetAddonFlag() { return g_bAddon; }

void FileAddonClear() {
  GrowArray_T<File_c*, 128>& outside = g_bAddon ? g_baseFiles : g_addonFiles;
  for (File_c* file : outside) {
    // A file of this list may still be the table's own (a name no file of the other set had).
    RemoveEntryOf(file);
    file->ClearName();
    delete file;
  }
  g_addonFiles.Free();
  g_baseFiles.Free();
}

void FileAddonDeleteWhere(bool (*match)(File_c* file)) {
  for (GrowArray_T<File_c*, 128>* list : {&g_addonFiles, &g_baseFiles}) {
    // Runs backwards so that RemoveAt does not shift entries still to be visited.
    for (int i = list->Count() - 1; i >= 0; --i) {
      File_c* file = (*list)[i];
      if (!match(file)) continue;
      list->RemoveAt(i);
      if (g_FileHash.Get(file->GetName()) == file) continue;  // the table's pass deletes it
      FileAddonForget(file);
      file->ClearName();
      delete file;
    }
  }
}

File_c* FileAddonBaseOf(File_c* file) {
  if (!g_bAddon || g_addonFiles.Find(file) < 0) return file;
  int base = FindByName(g_baseFiles, file->GetName());
  // Null means the add-on file replaces nothing, so the base table has no file of that name.
  return base >= 0 ? g_baseFiles[base] : nullptr;
}

bool FileAddonHasLooseFiles() {
  for (GrowArray_T<File_c*, 128>* list : {&g_addonFiles, &g_baseFiles})
    for (File_c* file : *list)
      if (file->m_pszFolder && FileIsAddonFolder(file->m_pszFolder)) return true;
  return false;
}

void FileAddonRestoreBase() {
  for (int i = g_baseFiles.Count() - 1; i >= 0; --i) {
    File_c* base = g_baseFiles[i];
    // A base file stays listed while an add-on file still replaces it. The others return to the
    // table, so the add-on files removed must have left it before this runs.
    if (FindByName(g_addonFiles, base->GetName()) >= 0) continue;
    g_baseFiles.RemoveAt(i);
    Enter(base);
  }
}
