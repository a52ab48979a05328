// LevelBuild.cpp -- the level build's state, the place tags and item lists.
#include "level/LevelBuild.h"

#include <cstring>

#include "core/NamedRandomGenerators.h"
#include "core/PointerArray.h"

LevelBuildState_t g_LevelBuild;

namespace {
constexpr int32_t kPlaceTagPositions = 64;
constexpr int32_t kPlaceTags = 4096;

struct PlaceTag_t {
  char m_szName[32];
  D3DXVECTOR4 m_aPositions[kPlaceTagPositions];
  int32_t m_iCount;
};
GrowArray_T<PlaceTag_t, 16> g_PlaceTags;

PlaceTag_t* FindTag(const char* name) {
  for (PlaceTag_t& tag : g_PlaceTags)
    if (std::strncmp(tag.m_szName, name, sizeof(tag.m_szName) - 1) == 0) return &tag;
  return nullptr;
}
}  // namespace

bool PlaceTagAdd(const char* name, const D3DXVECTOR4& position) {
  PlaceTag_t* tag = FindTag(name);
  if (!tag) {
    if (g_PlaceTags.Count() >= kPlaceTags) return false;
    PlaceTag_t fresh = {};
    std::strncpy(fresh.m_szName, name, sizeof(fresh.m_szName) - 1);
    g_PlaceTags.Push(fresh);
    tag = &g_PlaceTags[g_PlaceTags.Count() - 1];
  }
  if (tag->m_iCount >= kPlaceTagPositions) return false;
  tag->m_aPositions[tag->m_iCount++] = position;
  return true;
}

bool PlaceTagGetRandom(const char* name, D3DXVECTOR4* out) {
  PlaceTag_t* tag = FindTag(name);
  if (!tag || tag->m_iCount == 0) return false;
  *out = tag->m_aPositions[(g_LandRandom.Next() >> 8) % static_cast<uint32_t>(tag->m_iCount)];
  return true;
}

void PlaceTagsClear() { g_PlaceTags.Free(); }

int32_t ParseItemList(const char* text, String64_c* list, int32_t max) {
  int32_t count = 0;
  const char* at = text;
  while (*at && count < max) {
    while (*at == ' ' || *at == '\t' || *at == ',' || *at == ';') ++at;
    const char* start = at;
    while (*at && *at != ',' && *at != ';') ++at;
    const char* end = at;
    while (end > start && (end[-1] == ' ' || end[-1] == '\t')) --end;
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
