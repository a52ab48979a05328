// SaveSlots.cpp -- profile paths and the quick and auto save slots.
#include "game/SaveSlots.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/FileSystem.h"
#include "core/Path.h"
#include "game/PlayerProfiles.h"
#include "game/SaveHeader.h"
#include "platform/win32/Win32FindFile.h"

namespace {
// Builds paths in a profile's folder and finds which saves lie there, judging by file names and
// write times. Paths go through ProfileFilePath, and a path it refuses ends as an empty name or as
// a skipped slot or file. For quick and auto saves the order is reset, one scan per kind, then the
// sort, after which the newest is the last entry. FindNewestSave instead lists the folder and
// compares the times directly. No result is cached, so a new search sees the files as they are on
// disk.
uint64_t FileTimeOf(const WIN32_FIND_DATAA& found) {
  return (uint64_t{found.ftLastWriteTime.dwHighDateTime} << 32) | found.ftLastWriteTime.dwLowDateTime;
}

String256_c BaseName(const char* path) {
  String256_c name;
  return PathGetBaseName(path, name);
}
}  // namespace

bool ProfileFilePath(const char* folder, const char* name, String256_c* path) {
  char joined[600];
  // A name that already starts with a slash gets no second one: "saves" with "/a.info" or with
  // "a.info" gives "saves/a.info".
  const char* separator = name[0] == '/' || name[0] == '\\' ? "" : "/";
  const int n = std::snprintf(joined, sizeof(joined), "%s%s%s", folder, separator, name);
  // snprintf returns the full length even when it cut the text, so 255 characters pass and 256
  // fail before path is touched.
  if (n < 0 || n > 255) return false;
  *path = joined;
  return true;
}

bool CurrentProfileFolder(String256_c* folder) {
  *folder = mq::GetCurrentProfile()->m_szFolder;
  return folder->Get()[0] != '\0';
}

bool CurrentProfileFilePath(const char* name, String256_c* path) {
  String256_c folder;
  return CurrentProfileFolder(&folder) && ProfileFilePath(folder, name, path);
}

void QuickSavesReset(mq::QuickSaveList* list) {
  for (mq::QuickSaveFile& entry : list->m_aEntries) entry = mq::QuickSaveFile();
  list->m_iCount = 0;
  list->m_bAnyExists = 0;
}

String256_c ManualSaveName(int32_t slot) {
  if (slot < 1 || slot > kManualSaveSlots) return String256_c();
  char name[16];
  std::snprintf(name, sizeof(name), "slot%d", slot);
  return String256_c(name);
}

void QuickSavesScan(mq::QuickSaveList* list, int32_t kind) {
  const int32_t slots = kind == QUICK_SAVES ? 3 : 5;
  // With a count of 0 the kind left from an earlier scan is ignored, since a reset does not clear
  // it.
  list->m_iKind = list->m_iCount > 0 && list->m_iKind != kind ? QUICK_AND_AUTO_SAVES : kind;
  for (int32_t slot = 0; slot < slots && list->m_iCount < 8; ++slot) {
    char name[32];
    std::snprintf(name, sizeof(name), kind == QUICK_SAVES ? "quicksave%d%s" : "autosave%d%s", slot, ".info");
    // The entry is taken before the file is looked for, so a missing slot still counts, with time
    // 0 and not marked as existing; one scan of each kind gives 3 + 5 = 8.
    mq::QuickSaveFile& entry = list->m_aEntries[list->m_iCount++];
    entry = mq::QuickSaveFile();
    entry.m_iSlot = slot;
    if (!CurrentProfileFilePath(name, &entry.m_szPath)) continue;
    WIN32_FIND_DATAA found = {};
    HANDLE search = FindFirstFileA(entry.m_szPath, &found);
    if (search == INVALID_HANDLE_VALUE) continue;
    FindClose(search);
    entry.m_uFileTime = FileTimeOf(found);
    entry.m_bExists = 1;
    list->m_bAnyExists = 1;
  }
}

void QuickSavesSortByTime(mq::QuickSaveList* list) {
  std::stable_sort(list->m_aEntries, list->m_aEntries + list->m_iCount,
                   [](const mq::QuickSaveFile& a, const mq::QuickSaveFile& b) {
                     return a.m_uFileTime != b.m_uFileTime ? a.m_uFileTime < b.m_uFileTime
                                                           : a.m_iSlot < b.m_iSlot;
                   });
}

String256_c QuickSaveName(const mq::QuickSaveFile& entry) { return BaseName(entry.m_szPath); }

bool FindNewestQuickSave(String256_c* saveName) {
  mq::QuickSaveList list;
  QuickSavesReset(&list);
  QuickSavesScan(&list, QUICK_SAVES);
  QuickSavesScan(&list, AUTO_SAVES);
  QuickSavesSortByTime(&list);
  // Missing entries have time 0 and sort to the front, so one existing save is enough for the last
  // entry to be a real one. If quicksave2 and autosave2 had equal times, the stable sort would
  // keep the auto save last, as it was scanned later.
  if (!list.m_bAnyExists) return false;
  *saveName = QuickSaveName(list.m_aEntries[list.m_iCount - 1]);
  return true;
}

String256_c FindNewestSave(const char* folder) {
  String256_c pattern;
  char mask[16];
  std::snprintf(mask, sizeof(mask), "*%s", ".saved");
  if (!ProfileFilePath(folder, mask, &pattern)) return String256_c();
  std::vector<mq::SaveFile> saves;
  saves.reserve(1024);
  WIN32_FIND_DATAA found = {};
  HANDLE search = FindFirstFileA(pattern, &found);
  if (search == INVALID_HANDLE_VALUE) return String256_c();
  do {
    if (std::strcmp(found.cFileName, ".") == 0 || std::strcmp(found.cFileName, "..") == 0) continue;
    mq::SaveFile save;
    save.m_uFileTime = FileTimeOf(found);
    if (ProfileFilePath(folder, found.cFileName, &save.m_szPath)) saves.push_back(save);
  } while (FindNextFileA(search, &found));
  FindClose(search);
  if (saves.empty()) return String256_c();
  const mq::SaveFile* newest = &saves[0];
  // Only a later time replaces the choice, so of equal times the first one found stays.
  for (const mq::SaveFile& save : saves)
    if (save.m_uFileTime > newest->m_uFileTime) newest = &save;
  return BaseName(newest->m_szPath);
}

String256_c SaveHeaderMapScript(const char* save, const char* folder) {
  char name[300];
  std::snprintf(name, sizeof(name), "%s.info", save);
  String256_c path;
  if (!ProfileFilePath(folder, name, &path)) return String256_c();
  mq::FileHeader_Read header;
  if (!mq::ReadSaveHeader(FileOpenPath(path), &header)) return String256_c();
  String256_c script(header.m_szMapName);
  return PathSetExtension(script, ".ls");
}
