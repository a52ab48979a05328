// SaveSlots.cpp -- profile paths and the quick and auto save slots.
#include "game/SaveSlots.h"

#include <algorithm>
#include <cstdio>

#include "core/FileSystem.h"
#include "platform/win32/Win32FindFile.h"

bool ProfileFilePath(const char* folder, const char* name, String256_c* path) {
  char joined[600];
  const char* separator = name[0] == '/' || name[0] == '\\' ? "" : "/";
  const int n = std::snprintf(joined, sizeof(joined), "%s%s%s", folder, separator, name);
  if (n < 0 || n > 255) return false;
  *path = joined;
  return true;
}

bool CurrentProfileFolder(String256_c* folder) {
  GetMediaRoot(*folder, false);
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

void QuickSavesScan(mq::QuickSaveList* list, int32_t kind) {
  const int32_t slots = kind == QUICK_SAVES ? 3 : 5;
  for (int32_t slot = 0; slot < slots && list->m_iCount < 8; ++slot) {
    char name[32];
    std::snprintf(name, sizeof(name), kind == QUICK_SAVES ? "quicksave%d%s" : "autosave%d%s", slot, ".info");
    mq::QuickSaveFile& entry = list->m_aEntries[list->m_iCount++];
    entry = mq::QuickSaveFile();
    entry.m_iSlot = slot;
    if (!CurrentProfileFilePath(name, &entry.m_szPath)) continue;
    WIN32_FIND_DATAA found = {};
    HANDLE search = FindFirstFileA(entry.m_szPath, &found);
    if (search == INVALID_HANDLE_VALUE) continue;
    FindClose(search);
    entry.m_uFileTime =
        (uint64_t{found.ftLastWriteTime.dwHighDateTime} << 32) | found.ftLastWriteTime.dwLowDateTime;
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

String256_c QuickSaveName(const mq::QuickSaveFile& entry) {
  const char* path = entry.m_szPath.Get();
  const char* base = path;
  for (const char* c = path; *c; ++c)
    if (*c == '/' || *c == '\\') base = c + 1;
  String256_c name(base);
  char* text = name.GetBuffer();
  if (char* dot = std::strrchr(text, '.')) *dot = '\0';
  return name;
}
