// PlaceTags.cpp -- the client's place-tag table.
#include "objects/PlaceTags.h"

#include <cstring>

#include "core/PointerArray.h"
#include "core/RandomLcg.h"

RandomGenerator_c g_PlaceTagRandom(0);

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
  *out = tag->m_aPositions[RandomLcgIndex(g_PlaceTagRandom.State(), static_cast<uint32_t>(tag->m_iCount))];
  return true;
}

bool PlaceTagGetNear(const char* name, float radius, const D3DXVECTOR4& point, D3DXVECTOR4* out) {
  PlaceTag_t* tag = FindTag(name);
  if (!tag || tag->m_iCount == 0) return false;
  const auto squared = [&point](const D3DXVECTOR4& at) {
    const float dx = at.x - point.x, dy = at.y - point.y, dz = at.z - point.z;
    return dx * dx + dy * dy + dz * dz;
  };
  int32_t candidates[kPlaceTagPositions];
  int32_t count = 0;
  int32_t best = 0;
  for (int32_t i = 0; i < tag->m_iCount; ++i) {
    const float distance = squared(tag->m_aPositions[i]);
    if (distance <= radius * radius) candidates[count++] = i;
    if (squared(tag->m_aPositions[best]) >= distance) best = i;
  }
  if (count > 0) best = candidates[RandomLcgIndex(g_PlaceTagRandom.State(), static_cast<uint32_t>(count))];
  *out = tag->m_aPositions[best];
  return true;
}

void PlaceTagsClear() { g_PlaceTags.Free(); }
