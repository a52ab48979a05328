// LevelBuild.cpp -- the land description and the item lists.
#include "level/LevelBuild.h"

#include <cstring>

// Holds the process's one shared land description and splits item texts without touching it.
LandDescription_t g_LevelBuild;

void LandSize(int32_t* width, int32_t* height) {
  *width = g_LevelBuild.m_iWidth;
  *height = g_LevelBuild.m_iHeight;
}

// The list needs room for max entries; " red key ;, coin" gives "red key" and "coin", inner spaces
// kept.
int32_t ParseItemList(const char* text, String64_c* list, int32_t max) {
  int32_t count = 0;
  const char* at = text;
  while (*at && count < max) {
    while (*at == ' ' || *at == '\t' || *at == ',' || *at == ';') ++at;
    const char* start = at;
    while (*at && *at != ',' && *at != ';') ++at;
    const char* end = at;
    while (end > start && (end[-1] == ' ' || end[-1] == '\t')) --end;
    // Empty only when nothing but separators was left, so the loop then ends at the terminating
    // zero.
    if (end == start) continue;
    char item[64];
    const size_t length = static_cast<size_t>(end - start) < sizeof(item) - 1
                              ? static_cast<size_t>(end - start)
                              : sizeof(item) - 1;
    std::memcpy(item, start, length);
    item[length] = 0;
    list[count++] = item;
  }
  return count;
}
