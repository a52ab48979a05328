// LandOrigin.cpp -- origins and their groups.
#include "level/LandOrigin.h"

#include <vector>

#include "core/ConsoleCommand.h"
#include "core/NamedRandomGenerators.h"
#include "core/RandomLcg.h"
#include "level/LandEffectHooks.h"
#include "level/LandRegion.h"

namespace {
std::vector<LandOriginSlot_t> g_aGroups[kLandOriginGroups + 1];

bool HasGroup(int32_t group) { return group > 0 && group <= kLandOriginGroups; }
}  // namespace

void LandOriginGroupAppend(int32_t group, const LandOriginSlot_t& slot) {
  if (HasGroup(group)) g_aGroups[group].push_back(slot);
}

bool LandOriginGroupRemove(int32_t group, int32_t index, LandOriginSlot_t* slot) {
  if (!HasGroup(group) || index < 0 || index >= static_cast<int32_t>(g_aGroups[group].size())) return false;
  *slot = g_aGroups[group][index];
  g_aGroups[group].erase(g_aGroups[group].begin() + index);
  return true;
}

int32_t LandOriginGroupCount(int32_t group) {
  return HasGroup(group) ? static_cast<int32_t>(g_aGroups[group].size()) : 0;
}

void LandOriginGroupsClear() {
  for (auto& group : g_aGroups) group.clear();
}

void LandOriginDrawSlot(LandEffectOrigin_c* origin) {
  const int32_t count = LandOriginGroupCount(origin->m_iGroup);
  if (count == 0) return;
  const auto index = static_cast<int32_t>(RandomLcgIndex(g_LandRandom.State(), static_cast<uint32_t>(count)));
  LandOriginGroupRemove(origin->m_iGroup, index, &origin->m_Slot);
}

void LandOriginPointCompute(LandEffectOrigin_c* origin) {
  const int32_t sx = g_LandRegion.m_iSlotX, sz = g_LandRegion.m_iSlotZ;
  const LandOriginSlot_t& slot = origin->m_Slot;
  const int32_t h = slot.m_iJitter / 2;
  int32_t jx = 0, jz = 0;
  if (h != 0) {
    // An index below 2h, less h; a negative jitter spans the same width.
    const uint32_t span =
        static_cast<uint32_t>(h < 0 ? -2 * static_cast<int64_t>(h) : 2 * static_cast<int64_t>(h));
    const int32_t low = h < 0 ? -h : h;
    jx = static_cast<int32_t>(RandomLcgIndex(g_LandRandom.State(), span)) - low;
    jz = static_cast<int32_t>(RandomLcgIndex(g_LandRandom.State(), span)) - low;
  }
  // A script's slot numbers may be anything: the point is worked out wide and kept within a range
  // far off any map, so what is added to it later cannot overflow either.
  const auto point = [](int64_t slotIndex, int64_t size, int64_t offset, int64_t jitter) {
    const int64_t v = slotIndex * size + size / 2 + (offset * size) / 200 + jitter;
    constexpr int64_t kFar = int64_t{1} << 24;
    return static_cast<int32_t>(v < -kFar ? -kFar : v > kFar ? kFar : v);
  };
  origin->m_iPointX = point(slot.m_iColumn, sx, slot.m_iOffsetX, jx);
  origin->m_iPointZ = point(slot.m_iRow, sz, slot.m_iOffsetZ, jz);
}

void LandEffectOrigin_c::Setup(const ConArgs_c& args) {
  m_Slot = {args.GetInt(1), args.GetInt(2), args.GetInt(3), args.GetInt(4), args.GetInt(5)};
}

void LandEffectOrigin_c::Exec() {
  g_LandRegion.m_iOriginX = m_iPointX;
  g_LandRegion.m_iOriginZ = m_iPointZ;
}

void LandEffectOrigin_c::JoinOriginGroup() { LandOriginGroupAppend(m_iGroup, m_Slot); }

void LandEffectOrigin_c::PrepareGeneration() {
  LandOriginDrawSlot(this);
  LandOriginPointCompute(this);
}

LandEffect_c* LandNewOrigin() { return new LandEffectOrigin_c; }

void LandOriginSetGroup(LandEffect_c* last, int32_t group) {
  // Only groups up to kLandOriginGroups have an array (the command warns of a larger one).
  auto* origin = dynamic_cast<LandEffectOrigin_c*>(last);
  if (origin && group <= kLandOriginGroups) origin->m_iGroup = group;
}

void LandOriginSetRadius(LandEffect_c* last, float radius) {
  if (auto* origin = dynamic_cast<LandEffectOrigin_c*>(last)) origin->m_fRadius = radius;
}
